// ProcedureThread: one procedure (a menu entry, an export) running on a thread of its own with
// a WebDisplay as that thread's display. A session keeps one per entry the user started, so
// several run at once; each has its own record buffers, as those are per thread.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "host/web/web_display.h"
#include "host/web/web_display_files.h"

namespace host {

class ProcedureThread {
 public:
  // Starts `procedure` at once. `onEnd`, when given, is called on the procedure's thread after
  // the display has published the end.
  explicit ProcedureThread(std::function<void()> procedure,
                           std::shared_ptr<FileOffers> files = nullptr,
                           WebDisplay::Options options = {}, std::function<void()> onEnd = {});
  // Gives the procedure up (every wait closes or cancels) and waits for it to return.
  ~ProcedureThread();
  ProcedureThread(const ProcedureThread&) = delete;
  ProcedureThread& operator=(const ProcedureThread&) = delete;

  WebDisplay& display() { return display_; }
  const WebDisplay& display() const { return display_; }
  bool ended() const { return display_.ended(); }

 private:
  WebDisplay display_;  // declared before the thread: it outlives every window on it
  std::thread thread_;
};

}  // namespace host
