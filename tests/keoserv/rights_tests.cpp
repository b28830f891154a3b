// The access check: who may run a procedure, with which rights, and that nobody is let in by a
// missing row.
#include <gtest/gtest.h>

#include <string>

#include "db/schema.h"
#include "fixture.h"
#include "keoserv/keoserv.h"
#include "runtime/window/display.h"
#include "runtime/window/script_display.h"

namespace {

using keoserv::Rights;
using keotest::KeoservTest;

// Rows laid on top of the fresh tables of KeoservTest, the same before each test. ana and beto are
// active in COMP, ciro is in COMP but inactive, and dora is active in VEND, which gets no rights
// row here.
class AccessTest : public KeoservTest {
 protected:
  void SetUp() override {
    KeoservTest::SetUp();
    // saveUser refuses a password in clear, so the rows need a text in the form of a hash. The
    // access checks below pass no password.
    const std::string hash = "$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA";
    ok(keoserv::saveUser("ana", "Ana", "COMP", hash, true));
    ok(keoserv::saveUser("beto", "Beto", "COMP", hash, true));
    // Same group as ana, so the inactive flag is the one thing that can get ciro refused where she
    // is let in.
    ok(keoserv::saveUser("ciro", "Ciro", "COMP", hash, false));
    ok(keoserv::saveUser("dora", "Dora", "VEND", hash, true));
    ok(keoserv::setGroupRights("PAVRQ", "pavrq:FrmRQU", "COMP", Rights{1, 1, 0, 0}));
    // Beto's own row, spelled otherwise, wins over his group's.
    ok(keoserv::setUserRights("pavrq", "PAVRQ:FRMRQU", "beto", Rights{0, 0, 0, 1}));
    // Four zeros are still a row: the procedure may run, with no single right. That differs from
    // having no row, which refuses.
    ok(keoserv::setGroupRights("PAVRQ", "Pavrq:SlcART", "COMP", keotest::kNone));
    ok(keoserv::setGroupRights("PAVRQ", "KEO045", "COMP", Rights{0, 1, 0, 0}));
    // A name of the full column width: a longer one must not be read as this one.
    ok(keoserv::setGroupRights("PAVRQ", "pavrq:ABCDEFGHIJKLMNOPQRS", "COMP", keotest::kAll));
  }
};

// One call of O_VERIFI and what it must leave behind. rights is compared after refusals too, where
// {} stands for four zeros.
struct Case {
  const char* what;
  const char* user;
  const char* application;
  const char* procedure;
  bool allowed;
  Rights rights;
};

// O_VERIFI answers twice, by its result and by the four KEO::A_ variables. Both are checked in
// each case, because zeros alone cannot tell a refusal from an allowed row without rights.
TEST_F(AccessTest, RightsComeFromTheUsersRowElseTheGroupsAndNeverFromNoRow) {
  const Case cases[] = {
      {"unknown user", "zoe", "PAVRQ", "pavrq:FrmRQU", false, {}},
      {"blank user", "", "PAVRQ", "pavrq:FrmRQU", false, {}},
      {"inactive user with a group row", "ciro", "PAVRQ", "pavrq:FrmRQU", false, {}},
      {"group without a row", "dora", "PAVRQ", "pavrq:FrmRQU", false, {}},
      {"procedure without a row", "ana", "PAVRQ", "pAVRQ:BrwGSAP", false, {}},
      {"other application", "ana", "OTRA", "pavrq:FrmRQU", false, {}},
      {"name cut to the column would match",
       "ana",
       "PAVRQ",
       "pavrq:ABCDEFGHIJKLMNOPQRSX",
       false,
       {}},
      {"user names compare exactly", "Ana", "PAVRQ", "pavrq:FrmRQU", false, {}},
      {"group row", "ana", "PAVRQ", "pavrq:FrmRQU", true, {1, 1, 0, 0}},
      {"names ignore case", "ana", "pavrq", "PAVRQ:frmrqu", true, {1, 1, 0, 0}},
      {"user row wins", "beto", "PAVRQ", "pavrq:FrmRQU", true, {0, 0, 0, 1}},
      {"all-zero row allows with sum 0", "ana", "PAVRQ", "PAVRQ:SLCART", true, {}},
      {"KEO045 like any procedure", "beto", "PAVRQ", "KEO045", true, {0, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // 7 appears in no expected row, so a variable that the check fails to overwrite shows up, also
    // when the user is refused.
    KEO::A_ADI = KEO::A_MOD = KEO::A_BOR = KEO::A_VERONLY = 7;  // left by an earlier check
    EXPECT_EQ(keoserv::O_VERIFI(c.user, c.application, c.procedure), c.allowed);
    EXPECT_EQ(KEO::A_ADI, c.rights.A_ADI);
    EXPECT_EQ(KEO::A_MOD, c.rights.A_MOD);
    EXPECT_EQ(KEO::A_BOR, c.rights.A_BOR);
    EXPECT_EQ(KEO::A_VERONLY, c.rights.A_VERONLY);
  }
}

// beto starts with his own {0, 0, 0, 1}. Once that row is gone the group's {1, 1, 0, 0} applies,
// so A_ADI turns 1 and A_VERONLY turns 0.
TEST_F(AccessTest, RemovingTheUsersRowFallsBackToTheGroup) {
  // A blank group with a user names the user's own row. It was stored as PAVRQ:FRMRQU, so the
  // removal has to ignore case as the check does.
  ok(keoserv::removeRights("PAVRQ", "pavrq:FrmRQU", "", "beto"));
  EXPECT_TRUE(keoserv::O_VERIFI("beto", "PAVRQ", "pavrq:FrmRQU"));
  EXPECT_EQ(KEO::A_ADI, 1);
  EXPECT_EQ(KEO::A_VERONLY, 0);
  // A blank user with a group names the group's row. With both rows gone nothing is left to allow
  // beto.
  ok(keoserv::removeRights("PAVRQ", "pavrq:FrmRQU", "COMP", ""));
  EXPECT_FALSE(keoserv::O_VERIFI("beto", "PAVRQ", "pavrq:FrmRQU"));
}

TEST_F(AccessTest, ChangingAUsersGroupChangesTheRights) {
  ok(keoserv::saveUser("ana", "Ana", "VEND", "", true));
  // The row of COMP still stands and the test leaves KEO::GRUPO at COMP, so the refusal shows that
  // the group comes from the stored user.
  EXPECT_FALSE(keoserv::O_VERIFI("ana", "PAVRQ", "pavrq:FrmRQU"));
  ok(keoserv::setGroupRights("PAVRQ", "pavrq:FrmRQU", "VEND", Rights{0, 0, 1, 0}));
  EXPECT_TRUE(keoserv::O_VERIFI("ana", "PAVRQ", "pavrq:FrmRQU"));
  EXPECT_EQ(KEO::A_BOR, 1);
  EXPECT_EQ(KEO::A_ADI, 0);
}

TEST_F(AccessTest, ATableThatCannotBeReadRefusesAndSaysSo) {
  // Without its table the read fails instead of finding no row. Both refuse, but the failure also
  // has to show a message.
  ok(db::dropSchema({&keoserv::KDER_decl()}));
  rt::ScriptDisplay s;
  s.answer(rt::Button::Ok);  // the error message
  {
    rt::ScopedDisplay use(s);
    // Starts at 1 so that the 0 checked at the end proves that the failed check cleared it.
    KEO::A_ADI = 1;
    EXPECT_FALSE(keoserv::O_VERIFI("ana", "PAVRQ", "pavrq:FrmRQU"));
  }
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(KEO::A_ADI, 0);
}

TEST_F(AccessTest, TheRestrictionsFlagReadWithTheRightsIsLEERSPRs) {
  ok(keoserv::setProcedureFlag("PAVRQ", "pavrq:FrmRQU", true));
  ok(keoserv::setProcedureFlag("PAVRQ", "pavrq:SlcART", false));
  struct FlagCase {
    const char* user;
    const char* procedure;
  };
  // Flag on, flag off, no flag row; the user's own row and the group's.
  for (const FlagCase& c : {FlagCase{"ana", "PAVRQ:FRMRQU"}, FlagCase{"ana", "pavrq:SlcART"},
                            FlagCase{"ana", "KEO045"}, FlagCase{"beto", "pavrq:FrmRQU"}}) {
    SCOPED_TRACE(std::string(c.user) + " " + c.procedure);
    // LEERSPR answers 1, 0 or a blank for these cases, so a flag that O_VERIFI leaves alone stays
    // a question mark and fails the comparison.
    std::string flag = "?";
    EXPECT_TRUE(keoserv::O_VERIFI(c.user, "pavrq", c.procedure, &flag));
    EXPECT_EQ(flag, keoserv::LEERSPR("PAVRQ", c.procedure));
  }
}

// Losing the flags table is milder than losing the rights table: the message appears, but the user
// is still let in with the group's rights.
TEST_F(AccessTest, AFlagThatCannotBeReadLeavesTheRightsAndIsToldAsTheFlags) {
  ok(db::dropSchema({&keoserv::KPRF_decl()}));
  rt::ScriptDisplay s;
  s.answer(rt::Button::Ok);  // the error message of the flag
  std::string flag = "?";
  {
    rt::ScopedDisplay use(s);
    EXPECT_TRUE(keoserv::O_VERIFI("ana", "PAVRQ", "pavrq:FrmRQU", &flag));
  }
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(KEO::A_ADI, 1);
  // The same blank that is read when no flag is stored.
  EXPECT_EQ(flag, " ");
}

}  // namespace
