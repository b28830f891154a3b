// The pages of a run kept as files in a work folder: for each page its page image (a
// metafile) and its description (the dump the preview draws PNG images from), and the whole
// run as one PDF. Memory holds one page at a time.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/report/layout.h"
#include "runtime/report/render.h"

namespace rt::report {

class PageFiles : public PageSink {
 public:
  // `folder` exists and belongs to this run; files are named "page0001.wmf" ...
  explicit PageFiles(std::string folder);
  ~PageFiles() override;

  void page(const Page& page) override;
  // Ends the PDF; false when a file could not be written.
  bool finish();

  const std::string& folder() const { return folder_; }
  // The page images in page order.
  const std::vector<std::string>& images() const { return images_; }
  std::string pdf() const { return folder_ + "/pages.pdf"; }
  // The description of page n (from 1), read back; nullopt when it is not there.
  std::optional<Page> load(int n) const;
  std::string descriptionFile(int n) const;
  // The PNG a preview draws page n into at a zoom (percent), beside the page's own files, and
  // the description of the page such a PNG shows ("" for a file that is no preview image): a
  // script that looks at the preview reads what the page says.
  std::string previewImage(int n, int zoom) const;
  static std::string descriptionOfPreviewImage(std::string_view png);
  bool ok() const { return ok_; }

 private:
  std::string folder_;
  std::vector<std::string> images_;
  std::unique_ptr<PdfWriter> pdf_;
  bool ok_ = true;
};

}  // namespace rt::report
