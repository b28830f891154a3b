// The pages drawn with cairo and pango: into a PDF document for printing and saving, and into
// PNG images for the preview. Both follow the same page description as the metafiles.
#pragma once

#include <memory>
#include <string>

#include "runtime/report/page.h"

namespace rt::report {

// A PDF written page by page; each page is drawn and let go before the next one comes.
class PdfWriter {
 public:
  explicit PdfWriter(const std::string& path);
  ~PdfWriter();
  PdfWriter(const PdfWriter&) = delete;
  PdfWriter& operator=(const PdfWriter&) = delete;

  void add(const Page& page);
  // Ends the document; false when it could not be written.
  bool finish();

 private:
  struct State;
  std::unique_ptr<State> s_;
};

// The page as a PNG at `dpi` dots per inch; false when it could not be written.
bool writePng(const Page& page, const std::string& path, double dpi = 96);

}  // namespace rt::report
