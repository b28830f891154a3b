/*
 * Builds report controls and flows bands down a sheet, turning them into pages of drawing
 * operations. print() opens a page when none is open, draws the band at y_ and moves y_ down;
 * openPage() adds the header, closePage() adds the footer and hands the page to the sink. A run
 * has to end with finish() or stop(), because the last page reaches the sink only when it is
 * closed.
 */
#include "runtime/report/layout.h"

#include <algorithm>
#include <filesystem>

namespace rt::report {

Item Item::string(std::string use, int x, int y, int w, int h, std::string text, Align align) {
  Item i;
  i.kind = Kind::String;
  i.use = std::move(use);
  i.x = x, i.y = y, i.width = w, i.height = h;
  i.text = std::move(text);
  i.align = align;
  return i;
}

// The function is only stored here; draw() calls it each time the band prints, so the text follows
// the data of that moment.
Item Item::field(std::string use, int x, int y, int w, int h, std::function<std::string()> v,
                 Align align) {
  Item i = string(std::move(use), x, y, w, h, "", align);
  i.kind = Kind::Value;
  i.value = std::move(v);
  return i;
}

Item Item::line(std::string use, int x, int y, int w, int h, int pen) {
  Item i = string(std::move(use), x, y, w, h, "");
  i.kind = Kind::Line;
  i.pen = pen;
  return i;
}

Item Item::box(std::string use, int x, int y, int w, int h, int pen) {
  Item i = line(std::move(use), x, y, w, h, pen);
  i.kind = Kind::Box;
  return i;
}

Item Item::image(std::string use, int x, int y, int w, int h, std::function<std::string()> f) {
  Item i = field(std::move(use), x, y, w, h, std::move(f));
  i.kind = Kind::Image;
  return i;
}

Item Item::pageNumber(std::string use, int x, int y, int w, int h, std::string before,
                      Align align) {
  Item i = string(std::move(use), x, y, w, h, std::move(before), align);
  i.kind = Kind::PageNumber;
  return i;
}

// Works on a temporary, so calls chain: Item::string(...).bold().size(12). A control without a
// font starts from the defaults of Font, not from the report's font.
Item&& Item::bold() && {
  if (!font) font = Font{};
  font->weight = 700;
  return std::move(*this);
}

Item&& Item::size(int points) && {
  if (!font) font = Font{};
  font->size = points;
  return std::move(*this);
}

// Only USER paper carries its size, as in PAPER(PAPER:USER,4000,6000); other papers are given by
// name alone.
std::string ReportSpec::geometryLine() const {
  std::string paperText = "PAPER:" + paper.name;
  if (paper.name == "USER")
    paperText += "," + std::to_string(paper.width) + "," + std::to_string(paper.height);
  return "#REPORT,AT(" + std::to_string(at.x) + "," + std::to_string(at.y) + "," +
         std::to_string(at.width) + "," + std::to_string(at.height) + "),PAPER(" + paperText +
         ")#DETAIL,AT(,,," + std::to_string(detail.height) + ")";
}

// Keeps references to both arguments, so the spec and the sink must outlive the layout.
Layout::Layout(const ReportSpec& spec, PageSink& sink)
    : spec_(spec), sink_(sink), landscape_(spec.landscape) {}

// The orientation picks the longer or shorter side, however the paper was declared: 8500 by 11000
// in landscape is 11000 wide and 8500 high.
int Layout::pageWidth() const {
  const int w = spec_.paper.width, h = spec_.paper.height;
  return landscape_ ? std::max(w, h) : std::min(w, h);
}

int Layout::pageHeight() const {
  const int w = spec_.paper.width, h = spec_.paper.height;
  return landscape_ ? std::min(w, h) : std::max(w, h);
}

// The area ends at its own bottom, or earlier where the footer would leave the sheet (a report
// made for portrait turned landscape).
int Layout::areaBottom() const {
  // With a landscape height of 8500, a footer of 300 and an area from 1000 to 10500, the bottom is
  // 8200.
  return std::min(spec_.at.y + spec_.at.height, pageHeight() - spec_.footer.height);
}

void Layout::openPage() {
  page_ = Page{};
  // Set before the header is drawn, since page number controls read it.
  page_.number = pagesDone_ + 1;
  page_.width = pageWidth();
  page_.height = pageHeight();
  open_ = true;
  breakPending_ = false;
  draw(spec_.header, spec_.headerTop, spec_.at.x);
  y_ = spec_.at.y;
}

void Layout::closePage() {
  draw(spec_.footer, areaBottom(), spec_.at.x);
  open_ = false;
  ++pagesDone_;
  sink_.page(page_);
  // The sink got a reference to this same page, so it must copy what it wants to keep before
  // page() returns.
  page_.ops.clear();
}

void Layout::print(const Band& band) {
  // The fit is not tested again on the new page, so a band taller than the whole area still prints
  // once and runs past the bottom. A band that ends exactly at the bottom stays on the page.
  if (open_ && (breakPending_ || y_ + band.height > areaBottom())) closePage();
  if (!open_) openPage();
  draw(band, y_, spec_.at.x);
  y_ += band.height;
  // Only a mark: the page closes at the next print(), so a break after the last band leaves no
  // empty page.
  if (band.pageAfter) breakPending_ = true;
}

void Layout::finish() {
  if (!open_ && pagesDone_ == 0) openPage();
  if (open_) closePage();
}

void Layout::stop() {
  if (open_) closePage();
}

void Layout::draw(const Band& band, int top, int left) {
  for (const Item& item : band.items) {
    Op op;
    op.x = left + item.x;
    op.y = top + item.y;
    op.width = item.width;
    op.height = item.height;
    op.align = item.align;
    op.pen = item.pen;
    // The override wins over the control's own font, which wins over the report's font.
    op.font = override_ ? *override_ : item.font ? *item.font : spec_.font;
    switch (item.kind) {
      case Item::Kind::String:
        op.text = item.text;
        break;
      case Item::Kind::Value:
        op.text = item.value ? item.value() : "";
        break;
      case Item::Kind::PageNumber:
        op.text = item.text + std::to_string(page_.number);
        break;
      case Item::Kind::Line:
        op.kind = OpKind::Line;
        break;
      case Item::Kind::Box:
        op.kind = OpKind::Box;
        break;
      case Item::Kind::Image: {
        op.kind = OpKind::Image;
        op.text = item.value ? item.value() : "";
        std::error_code ec;
        // The error_code form keeps a file system error from throwing; continue goes to the next
        // control, so nothing is drawn for this one.
        if (op.text.empty() || !std::filesystem::is_regular_file(op.text, ec)) continue;
        break;
      }
    }
    if (op.kind == OpKind::Text && op.text.empty()) continue;
    page_.ops.push_back(std::move(op));
  }
}

}  // namespace rt::report
