// The report engine: bands laid out into pages, the page images as metafiles that libwmf
// reads, and the PDF and PNG drawn from the same page.
#include <cairo.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/report/layout.h"
#include "runtime/report/page_files.h"
#include "runtime/report/render.h"
#include "runtime/report/wmf.h"

namespace {

using namespace rt::report;
namespace fs = std::filesystem;

// Keeps a copy of each page handed over by the layout, so a test can look at them after the run.
struct Collect : PageSink {
  std::vector<Page> pages;
  void page(const Page& p) override { pages.push_back(p); }
};

// The detail area starts at y 1000 and is 1000 high, so bands of 250 land at 1000, 1250, 1500 and
// 1750 and the footer at 2000. Header and footer hold one item each, which makes a page's
// operations header, details, footer in that order.
ReportSpec smallReport() {
  ReportSpec r;
  r.name = "Prueba";
  r.paper = Paper::user(8500, 11000);
  r.at = {200, 1000, 8000, 1000};  // four 250 bands to a page
  r.header.height = 800;
  r.header.items = {Item::pageNumber("?Page", 0, 0, 2000, 200, "Pagina ")};
  r.footer.height = 300;
  r.footer.items = {Item::string("?Foot", 0, 0, 2000, 200, "Almacenista")};
  r.detail.height = 250;
  return r;
}

// Returns what the command writes to its standard output; a caller that wants the errors too must
// add 2>&1. The exit status is dropped, and a pipe that cannot be opened gives an empty string, so
// callers judge by the output or by the files produced.
std::string run(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  pclose(p);
  return out;
}

// The shell's own lookup ends with status 0 when the tool is on the path; its output is discarded.
bool have(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// The process id keeps test programs running at the same time apart, and removing the folder first
// clears whatever an earlier process with the same id left behind.
fs::path freshFolder(const char* name) {
  fs::path dir = fs::temp_directory_path() / (std::string(name) + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

TEST(ReportLayout, BandsThatDoNotFitStartAPageWithHeaderAndFooter) {
  ReportSpec spec = smallReport();
  int n = 0;
  // The field holds n by reference and is read when its band prints, so each band shows the loop's
  // current value. After the loop n is 10, which would show up in the texts if they were read
  // late.
  spec.detail.items = {Item::field("?N", 0, 0, 1000, 200, [&n] { return std::to_string(n); })};
  Collect sink;
  Layout layout(spec, sink);
  // Nine bands at four to a page fill two pages and leave one band on the third.
  for (n = 1; n <= 9; ++n) layout.print();
  layout.finish();
  ASSERT_EQ(sink.pages.size(), 3u);
  for (const Page& p : sink.pages) {
    EXPECT_EQ(p.ops.front().text, "Pagina " + std::to_string(p.number));
    EXPECT_EQ(p.ops.back().text, "Almacenista");
    EXPECT_EQ(p.ops.back().y, 2000);  // the footer right under the detail area
  }
  EXPECT_EQ(sink.pages[0].ops[1].text, "1");
  EXPECT_EQ(sink.pages[0].ops[1].y, 1000);
  // Operation 0 is the header, so operation 4 is the fourth band: 1000 + 3 * 250 = 1750.
  EXPECT_EQ(sink.pages[0].ops[4].y, 1750);
  EXPECT_EQ(sink.pages[2].ops.size(), 3u);  // header, line 9, footer
}

TEST(ReportLayout, PageBreaksEmptyReportsAndStoppedRuns) {
  ReportSpec spec = smallReport();
  spec.detail.pageAfter = true;
  {
    Collect sink;
    Layout layout(spec, sink);
    layout.print();
    layout.print();
    layout.finish();
    EXPECT_EQ(sink.pages.size(), 2u) << "a band with a page break after it; no empty last page";
  }
  {
    Collect sink;
    Layout layout(spec, sink);
    layout.finish();
    ASSERT_EQ(sink.pages.size(), 1u) << "an empty report still has its header and footer";
    EXPECT_EQ(sink.pages[0].ops.size(), 2u);
  }
  {
    Collect sink;
    Layout layout(spec, sink);
    // Unlike finish() on a report with no bands, stop() must not produce the page with just header
    // and footer.
    layout.stop();
    EXPECT_TRUE(sink.pages.empty()) << "a run stopped before printing has no page";
  }
}

TEST(ReportLayout, LandscapeSwapsTheSheetAndKeepsTheFooterOnIt) {
  ReportSpec spec = smallReport();
  // From y 1000 this area would reach 10000, past the 8500 height of the turned sheet. The footer
  // therefore cannot go right under the area and is expected at 8500 - 300 = 8200.
  spec.at.height = 9000;
  Collect sink;
  Layout layout(spec, sink);
  layout.setLandscape(true);
  for (int i = 0; i < 40; ++i) layout.print();
  layout.finish();
  ASSERT_FALSE(sink.pages.empty());
  EXPECT_EQ(sink.pages[0].width, 11000);
  EXPECT_EQ(sink.pages[0].height, 8500);
  EXPECT_EQ(sink.pages[0].ops.back().y, 8500 - 300);
}

TEST(ReportLayout, GeometryLines) {
  ReportSpec user = smallReport();
  user.at = {219, 1583, 8021, 8521};
  // A user paper writes its size, while the letter paper below writes just its name. The detail
  // band leaves position and width empty and gives its height.
  EXPECT_EQ(user.geometryLine(),
            "#REPORT,AT(219,1583,8021,8521),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,250)");
  ReportSpec letter = user;
  letter.paper = Paper::letter();
  letter.at = {219, 1583, 10260, 5354};
  EXPECT_EQ(letter.geometryLine(),
            "#REPORT,AT(219,1583,10260,5354),PAPER(PAPER:LETTER)#DETAIL,AT(,,,250)");
}

// A page with the cases that writers must handle: accented letters, quotes and a percent sign, a
// right-aligned number, a line without height and a box. The same text operation is changed and
// added twice, so the second text keeps the x, width and height of the first but gets a default
// font.
Page samplePage() {
  Page p;
  p.number = 1;
  Op t;
  t.kind = OpKind::Text;
  t.x = 500, t.y = 500, t.width = 4000, t.height = 300;
  t.text = "Dirección Comercial \"ñandú\" 100%";
  t.font.size = 14;
  t.font.weight = 700;
  p.ops.push_back(t);
  t.text = "1,234.50";
  t.align = Align::Right;
  t.y = 900;
  t.font = Font{};
  p.ops.push_back(t);
  Op line;
  line.kind = OpKind::Line;
  line.x = 500, line.y = 1300, line.width = 7000;
  p.ops.push_back(line);
  Op box = line;
  box.kind = OpKind::Box;
  box.y = 1500, box.height = 2000;
  p.ops.push_back(box);
  return p;
}

TEST(ReportPages, DumpsReadBack) {
  const Page p = samplePage();
  const std::optional<Page> back = parseDump(dump(p));
  ASSERT_TRUE(back);
  // Comparing the two dumps covers whatever the dump writes without naming the fields of each
  // operation here.
  EXPECT_EQ(dump(*back), dump(p));
  EXPECT_FALSE(parseDump("pagina 1"));
}

TEST(ReportPages, MetafilesReadByLibwmf) {
  if (!have("wmf2svg")) GTEST_SKIP() << "wmf2svg (libwmf-bin) is not installed";
  const fs::path dir = freshFolder("wmf-test-");
  PageFiles files(dir.string());
  files.page(samplePage());
  ASSERT_TRUE(files.finish());
  ASSERT_EQ(files.images().size(), 1u);
  const std::string out = (dir / "page.svg").string();
  // The tool's error output is joined to the SVG text below, so the search for "ERROR" sees both
  // and a failure prints both.
  const std::string errors = run("wmf2svg -o '" + out + "' '" + files.images()[0] + "' 2>&1");
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  const std::string svg = text.str() + errors;
  EXPECT_NE(svg.find("<svg"), std::string::npos) << svg;
  EXPECT_NE(svg.find("1,234.50"), std::string::npos) << svg;
  EXPECT_EQ(svg.find("ERROR"), std::string::npos) << svg;
  fs::remove_all(dir);
}

// The PNG of the preview and the PDF of printing are one drawing: rasterised at the same
// resolution they differ only by anti-aliasing.
TEST(ReportPages, PdfPageMatchesItsPng) {
  if (!have("pdftoppm")) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
  const fs::path dir = freshFolder("pdf-test-");
  PageFiles files(dir.string());
  files.page(samplePage());
  ASSERT_TRUE(files.finish());
  const std::string png = (dir / "direct.png").string();
  // Drawn at 50, the same resolution given to pdftoppm below; otherwise the sizes would differ and
  // the pixels could not be paired.
  ASSERT_TRUE(writePng(samplePage(), png, 50));
  // With -singlefile the tool adds no page number to the name, so the result is fromPdf.png, the
  // file opened next.
  run("pdftoppm -r 50 -png -singlefile '" + files.pdf() + "' '" + (dir / "fromPdf").string() + "'");
  cairo_surface_t* a = cairo_image_surface_create_from_png(png.c_str());
  cairo_surface_t* b = cairo_image_surface_create_from_png((dir / "fromPdf.png").c_str());
  ASSERT_EQ(cairo_surface_status(a), CAIRO_STATUS_SUCCESS);
  ASSERT_EQ(cairo_surface_status(b), CAIRO_STATUS_SUCCESS);
  const int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
  // The loop indexes both images with the size of the first, so equal sizes must be established
  // before it runs.
  ASSERT_EQ(w, cairo_image_surface_get_width(b));
  ASSERT_EQ(h, cairo_image_surface_get_height(b));
  double diff = 0;
  long dark = 0;
  for (int y = 0; y < h; ++y) {
    // The stride counts bytes and may include padding, so the row offset is added to the byte
    // pointer before the cast to 32-bit pixels.
    const auto* ra = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(a) +
                                                       y * cairo_image_surface_get_stride(a));
    const auto* rb = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(b) +
                                                       y * cairo_image_surface_get_stride(b));
    for (int x = 0; x < w; ++x) {
      // The low byte of cairo's 32-bit pixel is the blue channel, taken here as the brightness: 0
      // is dark, 255 is light.
      const int ga = ra[x] & 0xFF, gb = rb[x] & 0xFF;
      diff += std::abs(ga - gb);
      if (ga < 128) ++dark;
    }
  }
  // Two blank pages would match perfectly, so the drawing must first prove to have enough dark
  // pixels for the mean difference to mean something.
  EXPECT_GT(dark, 300) << "the page has its texts and lines";
  EXPECT_LT(diff / (w * h), 3.0) << "mean difference per pixel";
  cairo_surface_destroy(a);
  cairo_surface_destroy(b);
  fs::remove_all(dir);
}

}  // namespace
