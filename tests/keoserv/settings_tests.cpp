// The screen settings and control restrictions as the frame reads them: at fixed character
// positions, blank-padded when nothing is stored, for the exact group asked.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "keoserv/codes.h"
#include "keoserv/keoserv.h"
#include "keoserv/settings.h"

namespace {

using keoserv::chars;
using keotest::KeoservTest;

// Length in characters of a UTF-8 text.
size_t charCount(const std::string& s) {
  // Counts the bytes that start a character. Continuation bytes have the form 10xxxxxx and are
  // skipped: ó is C3 B3, where C3 counts and B3 does not.
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

using SettingsTest = KeoservTest;

// A row of table settings is 25 characters, all blank when none is stored. Positions are counted
// from 1 and both ends are included.
TEST_F(SettingsTest, TableFlagsSitAtCharacters19To21) {
  EXPECT_EQ(keoserv::LEERSFL("RQU", 0), std::string(25, ' '));
  ok(keoserv::setTableFlags("RQU", {true, false, true}));
  // RQUI begins with RQU, so a lookup by prefix would mix up the two rows.
  ok(keoserv::setTableFlags("RQUI", {true, true, false}));
  // Stored as RQU and asked in lower case: the table name ignores case.
  const std::string rqu = keoserv::LEERSFL("rqu", 0);
  EXPECT_EQ(rqu.size(), 25u);
  EXPECT_EQ(chars(rqu, 19, 21), "101");
  EXPECT_EQ(chars(rqu, 1, 18), std::string(18, ' '));
  // The third flag is written as a blank when off, while the second one in RQU above is written as
  // 0. Code that reads these places must take both as off.
  EXPECT_EQ(chars(keoserv::LEERSFL("RQUI", 0), 19, 21), "11 ");
  const keoserv::TableFlags back = keoserv::tableFlagsOf(rqu);
  EXPECT_TRUE(back.settingsOn);
  EXPECT_FALSE(back.byGroup);
  EXPECT_TRUE(back.closeForms);
}

// The caption fills characters 1 to 20 and the flags 21 to 25. Here hidden is character 24 and
// disabledOnChange is character 25.
TEST_F(SettingsTest, FieldSettingIsCaptionThenFlagsCountedInCharacters) {
  keoserv::FieldFlags flags;
  flags.hidden = true;
  flags.disabledOnChange = true;
  ok(keoserv::setFieldSetting("RQU", "?RQU:OBSERVACIONES", "COMP",
                              keoserv::fieldSettingText("Observación", flags)));
  const std::string s = keoserv::LEERSFC("rqu", "?rqu:observaciones", "COMP");
  // Observación has 11 characters in 12 bytes, so the 25 characters take 26 bytes and size() would
  // give the wrong count.
  EXPECT_EQ(charCount(s), 25u);
  EXPECT_EQ(rt::clip(chars(s, 1, 20)), "Observación");
  EXPECT_EQ(chars(s, 21, 25), "   11");
  EXPECT_EQ(keoserv::fieldCaptionOf(s), "Observación");
  EXPECT_TRUE(keoserv::fieldFlagsOf(s).hidden);
  EXPECT_FALSE(keoserv::fieldFlagsOf(s).disabled);

  // Only the group asked: the caller picks the blank group itself.
  EXPECT_EQ(keoserv::LEERSFC("RQU", "?RQU:OBSERVACIONES", ""), std::string(25, ' '));
  EXPECT_EQ(keoserv::LEERSFC("RQU", "?RQU:BODEGA", "COMP"), std::string(25, ' '));

  // Flags without a caption keep their places.
  flags = {};
  flags.required = true;
  ok(keoserv::setFieldSetting("RQU", "?RQU:BODEGA", "", keoserv::fieldSettingText("", flags)));
  // required sits at character 23: 20 blanks of caption, two flags that are off, the 1, then two
  // more that are off.
  EXPECT_EQ(keoserv::LEERSFC("RQU", "?RQU:BODEGA", ""), std::string(22, ' ') + "1  ");

  // A blank setting removes the row.
  ok(keoserv::setFieldSetting("RQU", "?RQU:BODEGA", "", ""));
  EXPECT_EQ(keoserv::LEERSFC("RQU", "?RQU:BODEGA", ""), std::string(25, ' '));
}

// The flag has three answers: a blank when nothing is stored, 1 when set on and 0 when set off. A
// caller can thus tell a flag turned off from one that was never set.
TEST_F(SettingsTest, ProcedureFlagAndRestrictionCodes) {
  EXPECT_EQ(keoserv::LEERSPR("PAVRQ", "pavrq:FrmRQU"), " ");
  ok(keoserv::setProcedureFlag("PAVRQ", "pavrq:FrmRQU", true));
  ok(keoserv::setProcedureFlag("PAVRQ", "Pavrq:SlcART", false));
  EXPECT_EQ(keoserv::LEERSPR("pavrq", "PAVRQ:FRMRQU"), "1");
  EXPECT_EQ(keoserv::LEERSPR("PAVRQ", "pavrq:SlcART"), "0");

  ok(keoserv::setRestriction("PAVRQ", "pavrq:FrmRQU", "?Button5", "COMP", "1d"));
  ok(keoserv::setRestriction("PAVRQ", "pavrq:FrmRQU", "?OK", "COMP", "2x"));
  const struct {
    const char* use;
    const char* group;
    const char* code;
  } cases[] = {
      {"?button5", "COMP", "1d"},  // stored as given: the frame upper-cases the second character
      {"?OK", "COMP", "2x"},      {"?Button5", "VEND", "  "},
      {"?Button5", "", "  "},     {"?Cancel", "COMP", "  "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.use);
    // The procedure is asked in another case than it was stored. Another group, the blank group or
    // another control gives two blanks, with no fallback to the row of COMP.
    EXPECT_EQ(keoserv::LEERSCC("PAVRQ", "PAVRQ:frmrqu", c.use, c.group), c.code);
  }
  // Storing an empty code makes the control read as if it had never been restricted.
  ok(keoserv::setRestriction("PAVRQ", "pavrq:FrmRQU", "?OK", "COMP", ""));
  EXPECT_EQ(keoserv::LEERSCC("PAVRQ", "pavrq:FrmRQU", "?OK", "COMP"), "  ");
}

TEST(SettingChars, PositionsCountCharactersAndPadWithBlanks) {
  EXPECT_EQ(chars("ñandú", 2, 3), "an");
  // The word has 5 characters in 7 bytes. Character 5 is ú, and 6 and 7 lie past the end, so they
  // come back as blanks.
  EXPECT_EQ(chars("ñandú", 5, 7), "ú  ");
  EXPECT_EQ(chars("", 19, 21), "   ");
  // The cut also counts characters: the first 20 end with í, which stays whole although it takes
  // two bytes.
  EXPECT_EQ(keoserv::padded("Descripción del artículo", 20), "Descripción del artí");
}

using AdminTest = KeoservTest;

TEST_F(AdminTest, APasswordInClearIsNeverStored) {
  EXPECT_EQ(keoserv::saveUser("ana", "Ana", "COMP", "secreto", true).code(), db::Code::BadRequest);
  keoserv::KUSR_Record user;
  // The refusal comes before any write, so no user row is left without a password either.
  EXPECT_EQ(keoserv::readUser("ana", user).code(), db::Code::NotFound);

  const std::string hash = "$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA";
  ok(keoserv::saveUser("ana", "Ana", "COMP", hash, true));
  ok(keoserv::saveUser("ana", "Ana María", "VEND", hash, false));  // rewrites the row
  ASSERT_TRUE(keoserv::readUser("ana", user).ok());
  EXPECT_EQ(user.NOMBRE, "Ana María");
  EXPECT_EQ(user.GRUPO, "VEND");
  EXPECT_EQ(user.CLAVE, hash);
  // The active flag is stored as text, so false is read back as 0 in a string.
  EXPECT_EQ(user.ACTIVO, "0");
}

TEST_F(AdminTest, NamesLongerThanTheirColumnAreRefusedNotCut) {
  // This name has 27 characters. The 25 of pavrq:ABCDEFGHIJKLMNOPQRS, stored by the access tests,
  // fill the column. Cutting it would give the rights to another procedure.
  EXPECT_EQ(keoserv::setGroupRights("PAVRQ", "pavrq:ABCDEFGHIJKLMNOPQRSTU", "COMP", {}).code(),
            db::Code::BadRequest);
  EXPECT_EQ(keoserv::saveUser(std::string(31, 'u'), "", "COMP", "", true).code(),
            db::Code::BadRequest);
  // The group is the part that is too long here: COMPRAS has seven characters.
  EXPECT_EQ(keoserv::setRestriction("PAVRQ", "pavrq:FrmRQU", "?OK", "COMPRAS", "1D").code(),
            db::Code::BadRequest);
}

// A workplace is found only when user and all three codes match; changing just the last code or
// just the user gives NotFound.
TEST_F(AdminTest, WorkplacesOfAUser) {
  ok(keoserv::addWorkplace("ana", "C1", "S1", "01"));
  ok(keoserv::addWorkplace("ana", "C1", "S1", "01"));  // again: no second row, no error
  EXPECT_TRUE(keoserv::checkWorkplace("ana", "C1", "S1", "01").ok());
  EXPECT_EQ(keoserv::checkWorkplace("ana", "C1", "S1", "02").code(), db::Code::NotFound);
  EXPECT_EQ(keoserv::checkWorkplace("beto", "C1", "S1", "01").code(), db::Code::NotFound);
}

}  // namespace
