// The print preview of a report: one page at a time as an image, the page number, buttons to
// the first, previous, next and last page, a zoom, "Imprimir" (the report's own print action)
// and "Descargar PDF" (the whole report as a PDF, offered to the user as a file).
#pragma once

#include <functional>
#include <string>

#include "classlib/settings.h"
#include "classlib/window_manager.h"
#include "runtime/report/page_files.h"

namespace classlib {

class PreviewWindow : public WindowManager {
 public:
  // `pdfCopy`: where the PDF is copied before it is offered (a file the user may keep).
  PreviewWindow(const rt::report::PageFiles& pages, int pageCount, std::function<void()> print,
                std::function<std::string()> pdfCopy);

  Level init() override;
  Level takeAccepted(rt::ControlId control) override;

  int page() const { return page_; }
  // Keeps the zoom in the settings under the report's section ("Zoom").
  void keepSettings(Settings* settings, std::string section) {
    settings_ = settings;
    section_ = std::move(section);
  }

 private:
  void show();

  const rt::report::PageFiles& pages_;
  int count_;
  std::function<void()> print_;
  std::function<std::string()> pdfCopy_;
  Settings* settings_ = nullptr;
  std::string section_;
  int page_ = 1;
  rt::Text<4> zoom_;
  rt::Text<40> pageText_;
  rt::ControlId image_ = rt::kNoControl, first_ = rt::kNoControl, previous_ = rt::kNoControl,
                next_ = rt::kNoControl, last_ = rt::kNoControl, zoomList_ = rt::kNoControl,
                printButton_ = rt::kNoControl, pdf_ = rt::kNoControl;
};

}  // namespace classlib
