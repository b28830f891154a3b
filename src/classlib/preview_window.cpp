/*
 * Shows a report page by page, with zoom, printing and a PDF download. Handlers only change the
 * page number or the zoom text; a single refresh step then brings the page into range, updates the
 * buttons and caption, and supplies the image. Page images are drawn when first asked for and
 * reused from disk afterwards. The controls must exist before that step runs, so the
 * initialisation adds them all and refreshes last.
 */
#include "classlib/preview_window.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "runtime/report/render.h"
#include "runtime/window/control.h"
#include "runtime/window/display.h"

namespace classlib {

PreviewWindow::PreviewWindow(const rt::report::PageFiles& pages, int pageCount,
                             std::function<void()> print, std::function<std::string()> pdfCopy)
    : WindowManager("Vista Previa"),
      pages_(pages),
      count_(pageCount),
      print_(std::move(print)),
      pdfCopy_(std::move(pdfCopy)) {}

Level PreviewWindow::init() {
  rt::Window& w = window();
  zoom_ = "100";
  if (settings_) {
    const std::string kept = settings_->get(section_, "Zoom", "100");
    // A kept value is taken only if the drop list offers it; otherwise the zoom stays at 100.
    for (const char* z : {"50", "75", "100", "150", "200"})
      if (kept == z) zoom_ = z;
  }
  first_ = w.add(rt::Control::button("?Preview:First", "|<").withTip("Primera página"));
  previous_ = w.add(rt::Control::button("?Preview:Previous", "<").withTip("Página anterior"));
  w.add(rt::Control::displayText("?Preview:PageText", "", rt::Binding::of(pageText_), "@s40"));
  next_ = w.add(rt::Control::button("?Preview:Next", ">").withTip("Página siguiente"));
  last_ = w.add(rt::Control::button("?Preview:Last", ">|").withTip("Última página"));
  w.add(rt::Control::prompt("?Preview:Zoom:Prompt", "Zoom :"));
  zoomList_ = w.add(rt::Control::dropList(
      "?Preview:Zoom",
      {{"50%", "50"}, {"75%", "75"}, {"100%", "100"}, {"150%", "150"}, {"200%", "200"}},
      rt::Binding::of(zoom_)));
  image_ = w.add(rt::Control::image("?Preview:Page", ""));
  printButton_ = w.add(rt::Control::button("?Preview:Print", "Imprimir"));
  pdf_ = w.add(rt::Control::button("?Preview:Pdf", "Descargar PDF"));
  setCancelControl(w.add(rt::Control::button("?Close", "Cerrar")));
  show();
  return Level::Benign;
}

void PreviewWindow::show() {
  // Handlers may step past either end because the range is restored here. With no pages the number
  // is 1, which disables all four navigation buttons.
  page_ = std::clamp(page_, 1, std::max(count_, 1));
  pageText_ = "Página " + std::to_string(page_) + " de " + std::to_string(count_);
  rt::Window& w = window();
  w.at(first_).enabled = w.at(previous_).enabled = page_ > 1;
  w.at(next_).enabled = w.at(last_).enabled = page_ < count_;
  // The text is turned into a number and bounded; text that is no number reads as 0 and becomes
  // 25.
  const int zoom = std::clamp(std::atoi(std::string(rt::clip(zoom_.view())).c_str()), 25, 400);
  // The path is asked for by page and zoom, and a file already there is shown without loading the
  // page. If the check itself fails, the error code keeps it from throwing and the image is drawn
  // again.
  const std::string png = pages_.previewImage(page_, zoom);
  std::error_code ec;
  if (!std::filesystem::exists(png, ec)) {
    // The scale grows with the zoom: 150 gives 96.0 * 150 / 100.0 = 144.0.
    if (const std::optional<rt::report::Page> p = pages_.load(page_))
      rt::report::writePng(*p, png, 96.0 * zoom / 100.0);
  }
  w.at(image_).text = png;
  w.display();
}

Level PreviewWindow::takeAccepted(rt::ControlId control) {
  if (control == first_) {
    page_ = 1;
  } else if (control == previous_) {
    --page_;
  } else if (control == next_) {
    ++page_;
  } else if (control == last_) {
    page_ = count_;
  } else if (control == zoomList_) {
    // A setting that cannot be written costs only the remembered zoom.
    if (settings_) (void)settings_->put(section_, "Zoom", std::string(rt::clip(zoom_.view())));
  } else if (control == printButton_) {
    // Printing and the PDF return early because neither changes the page or the zoom, so there is
    // nothing to refresh.
    if (print_) print_();
    return Level::Benign;
  } else if (control == pdf_) {
    // The caller's function takes precedence over the PDF of the pages themselves. An empty path
    // means there is no copy; it goes straight to the message without reaching the display.
    const std::string copy = pdfCopy_ ? pdfCopy_() : pages_.pdf();
    if (copy.empty() || !rt::display().openFile(copy))
      rt::message("No se pudo ofrecer el PDF del reporte", "Vista Previa", rt::Icon::Exclamation);
    return Level::Benign;
  } else {
    // Controls not handled here, the close button among them, are left to the base class, and the
    // page is not refreshed.
    return WindowManager::takeAccepted(control);
  }
  show();
  return Level::Benign;
}

}  // namespace classlib
