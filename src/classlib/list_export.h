// Exporting a list: every row the list's order, range and filter select — not only the page
// shown — as a CSV file that spreadsheets open as they stand: UTF-8 with a byte-order mark,
// ";" between fields, CR LF at the end of each line, a header line with the headers of the
// columns shown (a column under a group header gets "group column"), then one line per row
// with the cells as the list formats them by their pictures, blanks around them left out.
//
// Rows are read in batches continued by key values, like pages, so memory does not grow with
// the rows. A field holding ";", a quote or a line break is quoted, its quotes doubled. A cell
// that a spreadsheet would read as a formula (it begins with "=", "+", "-", "@", a tab or a
// carriage return) is written with a leading "'" so that it stays a text; a cell that is
// just a number ("-12.50", "1,234.00") is left as it is.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "db/status.h"

namespace classlib {

class BrowseList;
class WindowManager;

// One cell as a CSV field.
std::string csvField(std::string_view cell);

struct ExportResult {
  db::Status status;
  int64_t rows = 0;      // data lines written
  bool stopped = false;  // `progress` answered false
};

// Writes the file. `progress` is called after every batch with the rows written so far and
// answers false to stop (the file is then removed). The list's page and highlighted row stay.
ExportResult writeListCsv(BrowseList& list, const std::string& path,
                          const std::function<bool(int64_t rows)>& progress = {}, int batch = 2000);

// What "Exportar" (popup menu, Ctrl+E) does: a progress window with "Cancel" while the file is
// written into a folder of its own, then the file is handed to the display to open (the
// browser downloads it). Failures are shown to the user.
void exportList(WindowManager& owner, BrowseList& list);

}  // namespace classlib
