// Properties every table declaration must have for the table layer to name, find and order
// its rows, and the names that SQL text elsewhere relies on.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "gxdata/tables.h"

namespace {

TEST(Declarations, EveryTableIsNamedByItsPrefixAndHasAUniqueFirstKey) {
  std::set<std::string> names;
  for (const db::TableDecl* d : gxdata::allTables()) {
    SCOPED_TRACE(d->name());
    EXPECT_TRUE(names.insert(d->name()).second) << "declared twice";
    EXPECT_EQ(d->name(), d->prefix());
    ASSERT_FALSE(d->keys().empty());
    // The first key is the primary one: it names a row for update and delete.
    EXPECT_TRUE(d->keys().front()->unique);
    EXPECT_EQ(d->primary(), d->keys().front().get());
    std::set<std::string> columns;
    for (const db::Column& c : d->columns())
      EXPECT_TRUE(columns.insert(c.name).second) << c.name << " declared twice";
  }
}

TEST(Declarations, ManagersAreTheirTablesInTheSameOrder) {
  const auto& decls = gxdata::allTables();
  const auto managers = gxdata::tablesOfThisThread();
  ASSERT_EQ(managers.size(), decls.size());
  for (size_t i = 0; i < decls.size(); ++i) EXPECT_EQ(&managers[i]->decl(), decls[i]);
}

TEST(Declarations, ColumnsOtherPartsReadByNameExist) {
  // Columns that SQL text and lists elsewhere name; a rename here would break them silently.
  const char* labels[] = {
      "RQUZ:NRO_RQU",   "CTZ:NRO_CTZ",    "CTZI:ITEM_CTZ", "OCPI:Q_RECIBIDA", "OCPI:ITEM_CTZ",
      "RMRI:CNSOCP",    "RMRI:ITEM_OC",   "RMR:RMR",       "TRR:TRANS",       "DTUP:CODIGOPAPA",
      "ART:GRUPOART",   "GRA:GRUPOART",   "UNC:UNDCIAL",   "VCO:VIA",         "SAI:EXIST",
      "VSV:IDVARIABLE", "RQUI:IDTERCERO", "GSAP:INDICE",   "DTR:PORCIA",      "GCSS:ULTIMO",
  };
  for (const char* label : labels) {
    std::string prefix(label, std::string(label).find(':'));
    const db::TableDecl* decl = nullptr;
    for (const db::TableDecl* d : gxdata::allTables())
      if (d->prefix() == prefix) decl = d;
    ASSERT_NE(decl, nullptr) << label;
    EXPECT_GE(decl->columnIndex(label), 0) << label;
  }
}

}  // namespace
