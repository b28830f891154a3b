/*
 * Stores each page as it arrives, as a metafile and a text description, and adds it to one PDF for
 * the run. A failed write is remembered in ok_ while later pages are still written; finish()
 * completes the PDF and gives the overall result.
 */
#include "runtime/report/page_files.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "runtime/report/wmf.h"

namespace rt::report {

namespace {

std::string numbered(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d", n);
  return buf;
}

bool writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Flushing first makes errors from buffered writes show in the result.
  return static_cast<bool>(out.flush());
}

}  // namespace

// pdf() reads folder_, so folder_ must stay declared before pdf_ in the class.
PageFiles::PageFiles(std::string folder)
    : folder_(std::move(folder)), pdf_(std::make_unique<PdfWriter>(pdf())) {}

PageFiles::~PageFiles() = default;

std::string PageFiles::descriptionFile(int n) const {
  return folder_ + "/page" + numbered(n) + ".txt";
}

std::string PageFiles::previewImage(int n, int zoom) const {
  return folder_ + "/page" + numbered(n) + "-" + std::to_string(zoom) + ".png";
}

std::string PageFiles::descriptionOfPreviewImage(std::string_view png) {
  // ".../pageNNNN-ZOOM.png" shows the page described in ".../pageNNNN.txt".
  const size_t name = png.rfind("/page");
  // "/page" and four digits take nine characters, so the dash must be at name + 9:
  // "/page0012-150.png" gives "/page0012.txt".
  const size_t dash = png.rfind('-');
  if (name == std::string_view::npos || dash == std::string_view::npos || dash != name + 9 ||
      !png.ends_with(".png"))
    return "";
  return std::string(png.substr(0, dash)) + ".txt";
}

void PageFiles::page(const Page& page) {
  const std::string image = folder_ + "/page" + numbered(page.number) + ".wmf";
  // The write stands before && so that it runs even after an earlier failure.
  ok_ = writeFile(image, wmfBytes(page)) && ok_;
  ok_ = writeFile(descriptionFile(page.number), dump(page)) && ok_;
  images_.push_back(image);
  pdf_->add(page);
}

bool PageFiles::finish() {
  ok_ = pdf_->finish() && ok_;
  return ok_;
}

std::optional<Page> PageFiles::load(int n) const {
  std::ifstream in(descriptionFile(n), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return parseDump(text.str());
}

}  // namespace rt::report
