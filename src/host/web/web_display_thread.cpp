#include "host/web/web_display_thread.h"

#include <exception>
#include <string>

#include "runtime/window/display.h"

namespace host {

ProcedureThread::ProcedureThread(std::function<void()> procedure, std::shared_ptr<FileOffers> files,
                                 WebDisplay::Options options, std::function<void()> onEnd)
    : display_(std::move(files), options) {
  thread_ = std::thread([this, procedure = std::move(procedure), onEnd = std::move(onEnd)] {
    std::string failure;
    {
      rt::ScopedDisplay use(display_);
      // An exception aborts the procedure; it must not take the whole worker with it, and the
      // browser is told why the windows went away.
      try {
        procedure();
      } catch (const std::exception& e) {
        failure = e.what();
      } catch (...) {
        failure = "the procedure was aborted";
      }
    }
    display_.procedureEnded(failure);
    if (onEnd) onEnd();
  });
}

ProcedureThread::~ProcedureThread() {
  display_.abandon();
  if (thread_.joinable()) thread_.join();
}

}  // namespace host
