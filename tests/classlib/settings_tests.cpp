// The settings file: entries read and written by section and key whatever their case, a
// rewrite that keeps comments, spelling and order, and a file replaced whole.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "classlib/ini_text.h"
#include "classlib/settings.h"
#include "support/files.h"

namespace {

using classlib::IniText;
using classlib::Settings;

// Tests the settings in two layers: IniText edits a text held in memory, and Settings applies the
// same lookups and edits to a file in a temporary folder. Most checks compare whole texts, so a
// change to a line that was not edited shows up. This sample mixes both comment signs, spaces
// around one equals sign, blank lines between sections and a value with its own equals sign, which
// gives a careless rewrite something to disturb.
const char* const kFile =
    "; Configuracion de PAVRQ\n"
    "[Datos]\n"
    "Database = sqlite:pavrq.db\n"
    "\n"
    "# vista previa\n"
    "[RptRQURQUI]\n"
    "X=10\n"
    "Y=20\n"
    "\n"
    "[Otros]\n"
    "Clave=valor con = adentro\n";

TEST(IniTextTest, ReadsByNameWhateverTheCase) {
  const IniText ini(kFile);
  EXPECT_EQ(ini.get("datos", "DATABASE").value_or("?"), "sqlite:pavrq.db");
  EXPECT_EQ(ini.get("RPTRQURQUI", "y").value_or("?"), "20");
  // The line splits at its first equals sign; the second belongs to the value.
  EXPECT_EQ(ini.get("Otros", "Clave").value_or("?"), "valor con = adentro");
  // X exists, but under RptRQURQUI: a lookup does not stray into other sections.
  EXPECT_FALSE(ini.get("Datos", "X").has_value());
  EXPECT_FALSE(ini.get("Nada", "X").has_value());
  EXPECT_EQ(ini.sections(), (std::vector<std::string>{"Datos", "RptRQURQUI", "Otros"}));
  EXPECT_EQ(ini.keys("rptrquRQUI"), (std::vector<std::string>{"X", "Y"}));
  EXPECT_EQ(IniText(kFile).text(), kFile) << "an unchanged text is written back as it was read";
}

TEST(IniTextTest, ChangesTouchOnlyTheirLineAndKeepTheRest) {
  IniText ini(kFile);
  // The spaces around the equals sign survive as well, since just the value is replaced.
  ASSERT_TRUE(ini.put("DATOS", "database", "postgresql://db/pavrq"));  // spelled as the file
  ASSERT_TRUE(ini.put("RptRQURQUI", "Width", "640"));                  // after Y, before the gap
  ASSERT_TRUE(ini.put("Nueva", "Uno", "1"));                           // a new section at the end
  // Clave is the only entry of Otros, and its heading stays behind with nothing under it.
  ASSERT_TRUE(ini.remove("otros", "clave"));
  EXPECT_EQ(ini.text(),
            "; Configuracion de PAVRQ\n"
            "[Datos]\n"
            "Database = postgresql://db/pavrq\n"
            "\n"
            "# vista previa\n"
            "[RptRQURQUI]\n"
            "X=10\n"
            "Y=20\n"
            "Width=640\n"
            "\n"
            "[Otros]\n"
            "\n"
            "[Nueva]\n"
            "Uno=1\n");
}

TEST(IniTextTest, RefusesNamesThatWouldBreakTheFileAndKeepsLineEndings) {
  IniText ini("[A]\r\nk=v\r\n");
  // Written out, none of these would read back as the same key: "a=b" would become key a with
  // value "b=1", and the others would give an empty name, a second line, a comment or a heading.
  for (const char* key : {"", "a=b", "x\ny", ";comentario", "[s]"})
    EXPECT_FALSE(ini.put("A", key, "1")) << key;
  EXPECT_FALSE(ini.put("A]\n[B", "k", "1"));
  // A line break in a value is accepted but becomes a space, so the entry stays on one line; the
  // file's CRLF endings remain.
  ASSERT_TRUE(ini.put("A", "k", "dos\nlineas"));
  EXPECT_EQ(ini.text(), "[A]\r\nk=dos lineas\r\n");
}

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp() writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/pavrq-settings-XXXXXX";
    dir = mkdtemp(tmpl);
    path = dir + "/PAVRQ.INI";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // The temporary stream closes at the end of the statement, so the text is in the file when
  // write() returns.
  void write(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  std::string read() { return testsupport::slurp(path); }
  std::string dir, path;
};

TEST_F(SettingsTest, PutWritesTheFileAndAnotherObjectReadsIt) {
  write(kFile);
  Settings settings(path);
  EXPECT_EQ(settings.get("Datos", "Database"), "sqlite:pavrq.db");
  EXPECT_EQ(settings.get("Datos", "Falta", "por omision"), "por omision");
  EXPECT_EQ(settings.getNumber("RptRQURQUI", "X", -1), 10);
  EXPECT_EQ(settings.getNumber("Otros", "Clave", -1), -1) << "not a number";
  ASSERT_TRUE(settings.putNumber("RptRQURQUI", "Height", 480).ok());

  Settings again(path);
  EXPECT_EQ(again.getNumber("rptrquruqi", "height", 0), 0) << "a misspelled section";
  EXPECT_EQ(again.getNumber("rptrqurqui", "height", 0), 480);
  EXPECT_NE(read().find("; Configuracion de PAVRQ\n[Datos]\n"), std::string::npos);
  // Only the file itself is left in the folder: the temporary file replaced it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(SettingsTest, AMissingFileIsEmptyAndAPutKeepsWhatOthersWroteMeanwhile) {
  Settings settings(path);
  EXPECT_TRUE(settings.loadStatus().ok());
  EXPECT_EQ(settings.get("Datos", "Database", "ninguna"), "ninguna");
  write("[Otro]\nEscrito=por otro proceso\n");
  // The object was built before the file existed, so put() has to read the file again before it
  // writes, or the other process's section would be lost.
  ASSERT_TRUE(settings.put("Datos", "Database", "sqlite:x.db").ok());
  EXPECT_EQ(read(), "[Otro]\nEscrito=por otro proceso\n\n[Datos]\nDatabase=sqlite:x.db\n");
  EXPECT_EQ(settings.get("otro", "escrito"), "por otro proceso");
}

TEST_F(SettingsTest, AFolderThatCannotBeWrittenIsReported) {
  Settings settings(dir + "/no/such/folder/PAVRQ.INI");
  const db::Status st = settings.put("A", "b", "c");
  EXPECT_FALSE(st.ok());
  EXPECT_NE(st.text().find("cannot create"), std::string::npos) << st.text();
  // The folder is still missing, yet the answer is BadRequest: a bad name is refused ahead of the
  // failure to create the file.
  EXPECT_EQ(settings.put("A", "b=c", "d").code(), db::Code::BadRequest);
}

}  // namespace
