// A fresh database with the library's tables, and the KEO: variables of a signed-in user.
#pragma once

#include <gtest/gtest.h>

#include "db/schema.h"
#include "gxdata/globals.h"
#include "keoserv/admin.h"
#include "keoserv/tables.h"
#include "support/test_database.h"

namespace keotest {

class KeoservTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tdb.ok()) << tdb.error();
    const db::Status st = db::createSchema(keoserv::keoservTables());
    ASSERT_TRUE(st.ok()) << st.text();
    KEO::USUARIO = "ana";
    KEO::APLICACION = "PAVRQ";
    KEO::GRUPO = "COMP";
    KEO::PROCESO = "pavrq:FrmRQU";
  }
  // Fails the test at once when a write of the fixture is refused.
  static void ok(const db::Status& st) { ASSERT_TRUE(st.ok()) << st.text(); }

  testsupport::TestDatabase tdb;
};

inline constexpr keoserv::Rights kAll{1, 1, 1, 0};
inline constexpr keoserv::Rights kNone{0, 0, 0, 0};

}  // namespace keotest
