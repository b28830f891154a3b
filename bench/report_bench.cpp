// The report engine over long reports: pages laid out from a detail band of six fields and
// written as page images (metafiles), page descriptions and one PDF, for 100 and 1,000 pages.
// Prints pages per second and the peak resident size after each run; the peak stays flat in
// the page count, since only the page being laid out is held in memory.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "runtime/report/layout.h"
#include "runtime/report/page_files.h"

namespace {

using rt::report::Align;
using rt::report::Item;

rt::report::ReportSpec spec(int& line) {
  rt::report::ReportSpec r;
  r.name = "Bench";
  r.paper = rt::report::Paper::user(8500, 11000);
  r.at = {219, 1583, 8021, 8521};
  r.header.height = 1364;
  r.header.items = {Item::string("?Empresa", 0, 0, 5000, 220, "Industrias del Valle S.A.").bold(),
                    Item::pageNumber("?Pagina", 6500, 0, 1500, 200, "Pagina ", Align::Right),
                    Item::line("?Line", 0, 1354, 8021, 0)};
  r.detail.height = 250;
  auto text = [&line](int k) { return [&line, k] { return "Valor " + std::to_string(line * k); }; };
  r.detail.items = {Item::field("?A", 0, 20, 1500, 200, text(1)),
                    Item::field("?B", 1550, 20, 3700, 200, text(3)),
                    Item::field("?C", 5300, 20, 1200, 200, text(7), Align::Right),
                    Item::field("?D", 6600, 20, 1400, 200, text(11), Align::Right)};
  r.footer.height = 700;
  r.footer.items = {Item::line("?Sign", 150, 430, 2300, 0),
                    Item::string("?Caption", 150, 460, 2300, 200, "Almacenista", Align::Center)};
  return r;
}

long peakKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

void run(int pages) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("report-bench-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  int line = 0;
  const rt::report::ReportSpec s = spec(line);
  const auto start = std::chrono::steady_clock::now();
  {
    rt::report::PageFiles files(dir.string());
    rt::report::Layout layout(s, files);
    // 34 detail lines fill a page of this report.
    for (line = 1; line <= pages * 34; ++line) layout.print();
    layout.finish();
    files.finish();
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%5d pages (%d lines): %.2f s, %.0f pages/s, peak resident size %ld KiB\n", pages,
              pages * 34, seconds, pages / seconds, peakKb());
  (void)line;
  std::filesystem::remove_all(dir);
}

}  // namespace

int main() {
  run(100);
  run(1000);
  return 0;
}
