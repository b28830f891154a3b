// Exporting a list: Ctrl+E writes every row the list's range, filter and order select (not the
// page) as CSV that Python's csv module reads back as the list shows it, with hostile cells
// quoted as text; stopping removes the file; the page and highlighted row stay.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "browse_test_tables.h"
#include "classlib/browse_list.h"
#include "classlib/list_export.h"
#include "runtime/expr/binding_table.h"
#include "runtime/window/script_display.h"
#include "support/test_database.h"

using namespace browsetest;

namespace {

// A script that keeps the path of the file the procedure opens.
class KeepingDisplay : public rt::ScriptDisplay {
 public:
  bool openFile(std::string_view path) override {
    opened = std::string(path);
    return ScriptDisplay::openFile(path);
  }
  std::string opened;
};

std::string jsonText(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

// A cell as a spreadsheet user should read it: blanks around it aside, and a leading quote on
// what would otherwise be a formula (a number with a sign is still a number).
std::string spreadsheetText(std::string c) {
  c.erase(0, c.find_first_not_of(' '));
  c.erase(c.find_last_not_of(' ') + 1);
  const bool number = c.find_first_not_of("+-0123456789.,") == std::string::npos;
  if (!c.empty() && std::string("=+-@").find(c[0]) != std::string::npos && !number) c = "'" + c;
  return c;
}

class ListExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tdb.ok()) << tdb.error();
    ASSERT_TRUE(createTables().ok());
    const char* names[] = {"=cmd|' /C calc'!A0", "+suma",         "-resta", "@arroba",
                           "Punto; y coma",      "Dice \"hola\"", "Ñandú",  "Zeta"};
    for (int i = 0; i < 8; ++i)
      ASSERT_TRUE(insert(t, {"R" + std::to_string(i + 1), "C1", "01", names[i], "1",
                             i == 2 ? -1234.5 : 1.5 * (i + 1), rt::dateOf(2026, 1, 2) + i, "G1"})
                      .ok());
    ASSERT_TRUE(insert(t, {"O1", "C2", "01", "Otra", "1", 1, 0, "G1"}).ok());     // out of range
    ASSERT_TRUE(insert(t, {"X1", "C1", "01", "Anulada", "X", 1, 0, "G1"}).ok());  // filtered
    rt::Window& w = win.window();
    w.add(rt::Control::listBox(
        "?Browse:1",
        {rt::column("Codigo", "@s10", 10, "BRW:ID"), rt::column("Nombre", "@s30", 30, "BRW:NOMBRE"),
         rt::column("Numero", "@n-12.2", 12, "BRW:NUM", rt::Justify::Right),
         rt::column("Fecha", "@d6.", 10, "BRW:FECHA"), rt::column("Cia", "@s4", 0, "BRW:CIA")}));
    w.at(w.idOf("?Browse:1")).list.groups = {{"Datos", 3, 4}};
    view.addOrder(&t.BRWLLAVE, classlib::LocatorKind::Step, "BRW:NOMBRE");
    t.CIA = "C1";
    t.BOD = "01";
    view.setRange(2);
    ASSERT_TRUE(view.setFilter("BRW:ESTADO = '1'").ok());
    list = std::make_unique<classlib::BrowseList>(win, "?Browse:1", view);
    list->setPageSize(3);
    win.addComponent(*list);
  }

  testsupport::TestDatabase tdb;
  Rows t;
  classlib::BrowseView view{t};
  classlib::WindowManager win{"Lista de Prueba"};
  std::unique_ptr<classlib::BrowseList> list;
};

TEST_F(ListExportTest, CtrlEWritesEveryRowAsTheListShowsItAndPythonReadsItBack) {
  // What the list shows, page by page, cells trimmed: the file must say the same.
  std::vector<std::vector<std::string>> shown;
  KeepingDisplay s;
  s.window("Lista de Prueba")
      .expect([&](rt::Window& w) {
        // The popup menu offers the export whatever else it offers.
        const auto& popup = w.at(w.idOf("?Browse:1")).list.popup;
        return !popup.empty() && popup.back().text == "Exportar" ? "" : std::string("no Exportar");
      })
      .focus("?Browse:1")
      .alertKey(classlib::browse_key::kExport)
      .window("Lista de Prueba")
      .expectRowCount("?Browse:1", 3)
      .expectSelected("?Browse:1", 1)
      .closeWindow();
  {
    rt::ScopedDisplay use(s);
    win.run();
  }
  ASSERT_TRUE(s.passed()) << s.report();
  ASSERT_FALSE(s.opened.empty());
  EXPECT_EQ(std::filesystem::path(s.opened).filename(), "Lista de Prueba.csv");

  // The rows of the view from the first, in the list's order, as their cells read.
  ASSERT_TRUE(view.forEachRow(100,
                              [&](const classlib::ViewRow& r) {
                                std::vector<std::string> cells;
                                for (size_t i = 0; i + 1 < r.shown.size();
                                     ++i)  // the hidden Cia aside
                                  cells.push_back(spreadsheetText(r.shown[i]));
                                shown.push_back(cells);
                                return true;
                              })
                  .ok());
  ASSERT_EQ(shown.size(), 8u);
  std::ostringstream json;
  json << "[[\"Codigo\", \"Nombre\", \"Datos Numero\", \"Datos Fecha\"]";
  for (const auto& row : shown) {
    json << ",[";
    for (size_t i = 0; i < row.size(); ++i) json << (i ? "," : "") << jsonText(row[i]);
    json << "]";
  }
  json << "]";
  const std::string expected = s.opened + ".json";
  std::ofstream(expected) << json.str();
  const std::string command = "python3 " + std::string(PAVRQ_SOURCE_DIR) +
                              "/tests/classlib/check_export.py '" + s.opened + "' '" + expected +
                              "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;

  // The hostile cells and the separators, as the bytes stand.
  std::ifstream in(s.opened, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("'=cmd|' /C calc'!A0"), std::string::npos);
  EXPECT_NE(text.find(";'+suma;"), std::string::npos);
  EXPECT_NE(text.find(";'-resta;-1,234.50;"), std::string::npos);  // a negative number stays one
  EXPECT_NE(text.find(";\"Punto; y coma\";"), std::string::npos);
  EXPECT_NE(text.find(";\"Dice \"\"hola\"\"\";"), std::string::npos);
  EXPECT_EQ(text.find("Otra"), std::string::npos);
  EXPECT_EQ(text.find("Anulada"), std::string::npos);
  std::filesystem::remove_all(std::filesystem::path(s.opened).parent_path());
}

TEST_F(ListExportTest, StoppingRemovesTheFileAndKeepsThePage) {
  rt::ScriptDisplay s;
  s.window("Lista de Prueba").closeWindow();
  {
    rt::ScopedDisplay use(s);
    win.run();
  }
  const std::string path = ::testing::TempDir() + "/stopped.csv";
  int calls = 0;
  const classlib::ExportResult r = classlib::writeListCsv(
      *list, path, [&](int64_t) { return ++calls < 2; }, 2);
  EXPECT_TRUE(r.status.ok()) << r.status.text();
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(r.rows, 4);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(list->model().rows.size(), 3u);
}

TEST(CsvField, QuotesSeparatorsAndKeepsFormulasAsText) {
  struct Case {
    const char* cell;
    const char* field;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"=1+1", "'=1+1"},
      {"+1", "+1"},
      {"-12.50", "-12.50"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"-x", "'-x"},
      {"a;b", "\"a;b\""},
      {"\"q\"", "\"\"\"q\"\"\""},
      {"\tx", "'\tx"},
      {"=a;b", "\"'=a;b\""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(classlib::csvField(c.cell), c.field) << c.cell;
}

}  // namespace
