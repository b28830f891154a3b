// A report declared as data and laid out into pages. The report has a paper, a detail area
// (its AT rectangle), a page header above the area and a page footer below it; bands are
// printed into the detail area one under the other, and a band that does not fit starts a new
// page (footer of the old one, header of the new one). Bands hold controls at positions in
// thousandths of an inch relative to the band: fixed texts, values read when the band prints,
// lines, boxes, images and the page number. Finished pages go to a PageSink one at a time, so
// a long report holds one page in memory.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/report/page.h"

namespace rt::report {

struct Item {
  enum class Kind { String, Value, Line, Box, Image, PageNumber };
  Kind kind = Kind::String;
  std::string use;  // "?String1", "?LOC:ARTICULO": names the control in settings and dumps
  int x = 0, y = 0, width = 0, height = 0;
  std::string text;                    // String; PageNumber: the text before the number
  std::function<std::string()> value;  // Value, Image (the file; empty or missing: nothing)
  Align align = Align::Left;
  std::optional<Font> font;  // the report's font when not set
  int pen = 10;

  static Item string(std::string use, int x, int y, int w, int h, std::string text,
                     Align align = Align::Left);
  static Item field(std::string use, int x, int y, int w, int h, std::function<std::string()> v,
                    Align align = Align::Left);
  static Item line(std::string use, int x, int y, int w, int h, int pen = 10);
  static Item box(std::string use, int x, int y, int w, int h, int pen = 10);
  static Item image(std::string use, int x, int y, int w, int h, std::function<std::string()> f);
  static Item pageNumber(std::string use, int x, int y, int w, int h, std::string before,
                         Align align = Align::Left);
  Item&& bold() &&;
  Item&& size(int points) &&;
};

struct Band {
  std::string name;  // "detail", "header", "footer", "group header"...
  int height = 0;
  std::vector<Item> items;
  bool pageAfter = false;  // the next band starts a new page
};

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
};

struct Paper {
  std::string name = "LETTER";  // "LETTER", or "USER" with its own size
  int width = 8500, height = 11000;
  static Paper letter() { return {}; }
  static Paper user(int w, int h) { return {"USER", w, h}; }
};

struct ReportSpec {
  std::string name;  // "RptRQIRES"
  Paper paper;
  bool landscape = false;
  Rect at;              // the detail area on the sheet
  int headerTop = 219;  // where the page header starts
  Band header, detail, footer;
  Font font;

  // "#REPORT,AT(x,y,w,h),PAPER(PAPER:LETTER)#DETAIL,AT(,,,h)", the line that other programs
  // of the application read at the top of a page-image list.
  std::string geometryLine() const;
};

class PageSink {
 public:
  virtual ~PageSink() = default;
  virtual void page(const Page& page) = 0;
};

class Layout {
 public:
  Layout(const ReportSpec& spec, PageSink& sink);

  // Every control takes this font (the user's choice in the output dialog).
  void overrideFont(const Font& font) { override_ = font; }
  void setLandscape(bool on) { landscape_ = on; }

  // Prints a band into the detail area, starting a page when needed.
  void print(const Band& band);
  void print() { print(spec_.detail); }
  // The next band starts a new page.
  void breakPage() { breakPending_ = open_; }
  // Ends the last page; a report that printed nothing still has one page with its header and
  // footer.
  void finish();
  // Ends the last page if one is open, without adding an empty one (a cancelled run).
  void stop();

  int pagesDone() const { return pagesDone_; }
  int pageWidth() const;
  int pageHeight() const;

 private:
  void openPage();
  void closePage();
  void draw(const Band& band, int top, int left);
  int areaBottom() const;

  const ReportSpec& spec_;
  PageSink& sink_;
  std::optional<Font> override_;
  bool landscape_ = false;
  Page page_;
  bool open_ = false;
  bool breakPending_ = false;
  int y_ = 0;
  int pagesDone_ = 0;
};

}  // namespace rt::report
