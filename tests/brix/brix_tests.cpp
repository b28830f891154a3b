/*
 * Runs the brix and brixal routines against a real database and checks both what they return and
 * what they leave behind. Each test plants its rows through the shared table buffers, calls the
 * routine, then reads the result, the buffer or a global such as GLO::PREFIJOCNS. The current
 * company in GLO::CIAUSR steers several lookups, so tests switch it to show that another company's
 * rows are not found. The order of calls matters inside a test, since counters advance and buffers
 * keep the last row read.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <future>
#include <set>
#include <thread>

#include "brix/brix.h"
#include "db/schema.h"
#include "gxdata/globals.h"
#include "gxdata/tables.h"
#include "gxdata/tables/dtr.h"
#include "gxdata/tables/gcss.h"
#include "gxdata/tables/ocp.h"
#include "gxdata/tables/ocpi.h"
#include "gxdata/tables/rqu.h"
#include "gxdata/tables/rqui.h"
#include "gxdata/tables/sai.h"
#include "gxdata/tables/vsv.h"
#include "gxdata/tables/wdum.h"
#include "runtime/picture.h"
#include "support/test_database.h"

using namespace gxdata;

namespace {

// GoogleTest builds a new fixture for each test, so tdb and the rows in it are not shared between
// tests.
class BrixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tdb.ok()) << tdb.error();
    ASSERT_TRUE(db::createSchema(allTables()).ok());
    // The company is a global that outlives the fixture; tests that end on "C02" rely on this
    // reset for the next one.
    GLO::CIAUSR = "C01";
  }
  // Plants one counter. `last` is the last number already given, so 41 makes the next one 42, and
  // `digits` is the padded width, with 0 for none. A blank company makes a counter that all
  // companies share. A failed assertion here leaves only this helper, not the calling test.
  void counter(const char* company, const char* prefix, int last, int16_t digits) {
    auto& g = GCSS();
    g.clear();
    g.COMPANIA = company;
    g.PREFIJO = prefix;
    g.ULTIMO = last;
    g.LONGITUD = digits;
    ASSERT_TRUE(g.insert().ok()) << g.lastStatus().text();
  }
  testsupport::TestDatabase tdb;
};

// Whatever a value holds, its literal ends where the value ends: stored through the literal and
// read back, it is the same text.
TEST_F(BrixTest, LiteralsRoundTripHostileValues) {
  // 9000 characters of quotes and backslashes, far beyond the 250 stored and the 255 compared, so
  // the literal's own length is exercised too.
  const std::string longQuotes = [] {
    std::string s;
    for (int i = 0; i < 3000; ++i) s += "a'\\";
    return s;
  }();
  // `expected` differs from `value` only where text is cut: at a zero byte or at trailing blanks.
  struct Case {
    std::string value, expected;
  };
  // The zero-byte case passes its length, 15, because a std::string built from the bare literal
  // would already stop at "abc" and test nothing.
  const Case cases[] = {
      {"O'Brien", "O'Brien"},
      {"''", "''"},
      {"\\", "\\"},
      {"\\'", "\\'"},
      {"x\\' OR 1=1 --", "x\\' OR 1=1 --"},
      {"'; DROP TABLE VSV; --", "'; DROP TABLE VSV; --"},
      {std::string("abc\0' OR '1'='1", 15), "abc"},  // a text ends at its zero byte
      {"ñandú \"doble\" %_*", "ñandú \"doble\" %_*"},
      {"line\nbreak\ttab", "line\nbreak\ttab"},
      {"  leading kept, trailing cut   ", "  leading kept, trailing cut"},
      {longQuotes, longQuotes},
  };
  auto& w = WDUM();
  int n = 0;
  for (const Case& c : cases) {
    ++n;
    const std::string key = "K" + std::to_string(n);
    // The cut to 250 is made on the raw value, before quoting, so it cannot split an escape
    // sequence or lose the closing quote.
    ASSERT_TRUE(w.sql("INSERT INTO VSV (IDVARIABLE, VALOR, DESCRIPCION, TIPO) VALUES (" +
                      brix::FNSQLFMT(key) + ", " + brix::FNSQLFMT(c.value.substr(0, 250)) +
                      ", '', '')")
                    .ok())
        << w.lastStatus().text();
    // Here the value goes in whole; only the comparison below is limited, to the first 255
    // characters.
    ASSERT_TRUE(w.sql("SELECT " + brix::FNSQLFMT(c.value)).ok()) << w.lastStatus().text();
    ASSERT_TRUE(w.next().ok());
    EXPECT_EQ(w.CAMPO1.str(), c.expected.substr(0, 255)) << "case " << n;
    // Found again by a literal of the same value: the comparison sees the same text.
    auto& v = VSV();
    ASSERT_TRUE(v.sql("SELECT * FROM VSV WHERE VSV.IDVARIABLE = " + brix::FNSQLFMT(key) +
                      " AND VSV.VALOR = " + brix::FNSQLFMT(c.value.substr(0, 250)))
                    .ok());
    ASSERT_TRUE(v.next().ok()) << "case " << n;
    EXPECT_EQ(v.VALOR.str(), std::string(rt::clip(c.expected.substr(0, 250)))) << "case " << n;
  }
  // Nothing was dropped or injected on the way.
  ASSERT_TRUE(w.sql("SELECT COUNT(*) FROM VSV").ok());
  ASSERT_TRUE(w.next().ok());
  EXPECT_EQ(w.CAMPO1.str(), std::to_string(n));
}

// The date picture's 'YYYYMMDD' literal compares with a date column as the dates do.
TEST_F(BrixTest, D12LiteralsCompareWithDateColumns) {
  auto& r = RQU();
  for (int d = 1; d <= 10; ++d) {
    r.clear();
    r.CNSRQU = "R" + std::to_string(d);
    r.F_SOLICITUD = rt::dateOf(2026, 12, d * 3);  // Dec 3 .. Dec 30
    ASSERT_TRUE(r.insert().ok());
  }
  auto& w = WDUM();
  // Both bounds fall on days that have a row, so the count also proves that the ends are included:
  // without the 9th and the 21st it would be 3, not 5.
  const std::string from = brix::FNSQLFMT(rt::format(rt::dateOf(2026, 12, 9), "@D12"));
  const std::string to = brix::FNSQLFMT(rt::format(rt::dateOf(2026, 12, 21), "@D12"));
  ASSERT_EQ(from, "'20261209'");
  ASSERT_TRUE(w.sql("SELECT COUNT(*) FROM RQU WHERE RQU.F_SOLICITUD >= " + from +
                    " AND RQU.F_SOLICITUD <= " + to)
                  .ok());
  ASSERT_TRUE(w.next().ok());
  EXPECT_EQ(w.CAMPO1.str(), "5");  // the 9th, 12th, 15th, 18th and 21st
}

TEST_F(BrixTest, ConsecutivesAreTakenInTurnAndPadded) {
  counter("C01", "RQU", 41, 8);
  // Shared by all companies, starting from nothing and unpadded, so its first number is "1".
  counter("", "CTZ", 0, 0);
  EXPECT_EQ(brix::OGENGCSS("RQU", "1", "").str(), "00000042");
  // The call also leaves the prefix it used in this global.
  EXPECT_EQ(GLO::PREFIJOCNS.str(), "RQU");
  EXPECT_EQ(brix::OGENGCSS("RQU").str(), "00000043");
  EXPECT_EQ(brix::OGENGCSS("CTZ").str(), "1");  // a counter shared by every company
  EXPECT_TRUE(brix::OGENGCSS("NOPE").blank());
  // RQU still has its C01 counter; changing the company is enough to put it out of reach.
  GLO::CIAUSR = "C02";
  EXPECT_TRUE(brix::OGENGCSS("RQU").blank());  // no counter of its own, none shared
}

// Threads of this process and two other processes draw numbers at once: none is given twice.
TEST_F(BrixTest, ConcurrentConsecutivesNeverRepeat) {
  // The 260 numbers drawn below fit in six digits, so the width plays no part in the result.
  counter("C01", "RQU", 0, 6);
  constexpr int kThreads = 6, kPerThread = 30, kPerProcess = 40;
  std::vector<std::future<std::vector<std::string>>> threads;
  // Starts a worker process and collects the numbers it prints, one per line. Reading happens in
  // its own async task, so both workers run alongside the threads. The int argument is not used.
  auto spawn = [&](int) {
    std::string cmd = std::string(PAVRQ_OGENGCSS_WORKER) + " '" + tdb.connectionString() +
                      "' C01 RQU " + std::to_string(kPerProcess);
    return std::async(std::launch::async, [cmd] {
      std::vector<std::string> got;
      FILE* p = popen(cmd.c_str(), "r");
      char line[64];
      // If popen fails, p is null and the list stays empty, which the total below reports as
      // missing numbers. strcspn drops the newline and rt::clip the padding.
      while (p && std::fgets(line, sizeof line, p))
        got.push_back(std::string(rt::clip(std::string(line, std::strcspn(line, "\n")))));
      if (p) pclose(p);
      return got;
    });
  };
  // The workers are launched before the threads and collected after them, so that the draws can
  // overlap.
  auto proc1 = spawn(1), proc2 = spawn(2);
  for (int t = 0; t < kThreads; ++t)
    threads.push_back(std::async(std::launch::async, [] {
      std::vector<std::string> got;
      for (int i = 0; i < kPerThread; ++i) got.push_back(brix::OGENGCSS("RQU").str());
      // The connection belongs to the thread, so it is given up before the thread ends.
      db::disconnectThisThread();
      return got;
    }));
  // A multiset keeps repeats, so its size is the number of draws, while the set built from it
  // below shrinks if a number came twice.
  std::multiset<std::string> all;
  for (auto& f : threads)
    for (auto& n : f.get()) all.insert(n);
  for (auto* f : {&proc1, &proc2})
    for (auto& n : f->get()) all.insert(n);
  // 6 * 30 from the threads plus 2 * 40 from the processes: 260.
  const size_t expected = kThreads * kPerThread + 2 * kPerProcess;
  EXPECT_EQ(all.size(), expected);
  EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), expected)
      << "a number was given twice";
  // OGENGCSS answers blank when it gets no number; a single blank would pass the uniqueness check,
  // so blanks are counted apart.
  EXPECT_EQ(all.count(""), 0u) << "a number could not be taken";
}

// A stored variable wins over the default given in the call; a missing one answers the default and
// is stored with it.
TEST_F(BrixTest, SystemVariablesAnswerTheirValueOrTheirDefault) {
  auto& v = VSV();
  v.clear();
  v.IDVARIABLE = "Sys:FormatFecha";
  v.VALOR = "@D10";
  ASSERT_TRUE(v.insert().ok());
  // Asked for in capitals though stored in mixed case: the name matches whatever its case, and the
  // stored "@D10" beats the default "@D12".
  EXPECT_EQ(brix::LEERVSV("SYS:FORMATFECHA", 0, "Formato Fecha Mssql=@D12 Oracle=@D10",
                          "Alfanumerica", "@D12", "", ""),
            "@D10");
  EXPECT_EQ(brix::LEERVSV("RQUI:Imp_Unidad", 0, "Imprimir Unidad Ccial ó Bodega", "Alfanumerica",
                          "UNI", "", ""),
            "UNI");
  // Clearing first ensures that the values checked below come from the row just read, not from
  // what the buffer held.
  v.clear();
  v.IDVARIABLE = "RQUI:Imp_Unidad";
  ASSERT_TRUE(v.get(v.VSVLLAVE).ok()) << "the unknown variable is registered with its default";
  EXPECT_EQ(v.VALOR.str(), "UNI");
  EXPECT_EQ(v.DESCRIPCION.str(), "Imprimir Unidad Ccial ó Bodega");
}

// VERDTR answers the dimension's name, or its code when the name is blank, and leaves the row in
// DTR's buffer for the caller to read further fields.
TEST_F(BrixTest, DimensionNamesAndTheRowLeftInTheBuffer) {
  auto& d = DTR();
  d.clear();
  d.INDICE = "CCOSTO";
  d.NOMBRE = "Centro de Costo";
  ASSERT_TRUE(d.insert().ok());
  d.clear();
  d.INDICE = "DPTO";
  d.PORCIA = 1;
  ASSERT_TRUE(d.insert().ok());

  EXPECT_EQ(brix::VERDTR("CCOSTO", 0).str(), "Centro de Costo");
  EXPECT_EQ(DTR().INDICE.str(), "CCOSTO");
  EXPECT_EQ(brix::VERDTR("DPTO").str(), "DPTO");  // a dimension without a name still answers
  EXPECT_EQ(DTR().PORCIA, 1);
  EXPECT_TRUE(brix::VERDTR("PROYECTO").blank());
  // A miss empties the buffer, so the DPTO row from the call before cannot be taken for PROYECTO.
  EXPECT_TRUE(DTR().INDICE.blank());
  EXPECT_TRUE(brix::VERDTR("").blank());
}

// VEREXIST takes the latest period up to the one asked for and adds up that period's balances that
// match the dimensions in the group.
TEST_F(BrixTest, StockOnHandComesFromTheLatestPeriodAndItsDimensions) {
  auto& s = SAI();
  auto balance = [&](const char* bodega, const char* ano, const char* mes, const char* ccosto,
                     double exist) {
    s.clear();
    s.COMPANIA = "C01";
    s.BODEGA = bodega;
    s.ARTICULO = "TORN-01";
    s.ANO = ano;
    s.MES = mes;
    s.CCOSTO = ccosto;
    // Set on each row but absent from the totals: the answer is 55, not 57, so only EXIST is
    // added.
    s.Q_INICIAL = 1;
    s.EXIST = exist;
    s.COSTO = 2.5;
    ASSERT_TRUE(s.insert().ok()) << s.lastStatus().text();
  };
  balance("01", "2026", "10", "", 100);
  balance("01", "2026", "11", "", 40);
  balance("01", "2026", "11", "CC10", 15);
  balance("01", "2027", "01", "", 999);  // a later period is never counted
  balance("02", "2026", "11", "", 7);

  PCTO_Group g;
  // With the group blank, all cost centres count: 40 + 15 = 55. October's 100 is left out, since
  // balances are not added across periods.
  g.clear();
  EXPECT_DOUBLE_EQ(brixal::VEREXIST("01", "TORN-01", "2026", "12", g),
                   55);  // December: November's stock
  // The buffer tells the caller which period was used, and its EXIST holds the sum rather than one
  // row's balance.
  EXPECT_EQ(SAI().MES.str(), "11");
  EXPECT_DOUBLE_EQ(SAI().EXIST, 55);
  EXPECT_DOUBLE_EQ(brixal::VEREXIST("01", "TORN-01", "2026", "10", g), 100);
  // A balance kept without a cost centre counts for an item charged to any cost centre.
  g.CCOSTO = "CC10";
  EXPECT_DOUBLE_EQ(brixal::VEREXIST("01", "TORN-01", "2026", "12", g), 55);
  g.CCOSTO = "CC20";
  // CC20 has no balance of its own and CC10's 15 is not its stock, which leaves the 40 kept
  // without a cost centre.
  EXPECT_DOUBLE_EQ(brixal::VEREXIST("01", "TORN-01", "2026", "12", g), 40);
  g.clear();
  EXPECT_DOUBLE_EQ(brixal::VEREXIST("01", "TORN-01", "2026", "09", g), 0);  // nothing yet
  // With no period found, the buffer is blank as well, so the row of the previous call does not
  // linger.
  EXPECT_TRUE(SAI().ARTICULO.blank());
  EXPECT_DOUBLE_EQ(brixal::VEREXIST("02", "TORN-01", "2026", "12", g), 7);
  GLO::CIAUSR = "C02";
  EXPECT_DOUBLE_EQ(brixal::VEREXIST("01", "TORN-01", "2026", "12", g), 0);
}

// VERORDENADA adds up what is still to come: ordered less received on purchase orders or, with
// "R", asked less ordered on requisitions. Documents in state "X" are left out.
TEST_F(BrixTest, QuantitiesOnOrderFromOrdersAndFromOpenRequisitions) {
  // Writes an order header and its single item; company, warehouse and state are on the header,
  // article and quantities on the item.
  auto order = [](const char* cns, const char* estado, double ordered, double received) {
    auto& o = OCP();
    o.clear();
    o.CNSOCP = cns;
    o.COMPANIA = "C01";
    o.BODEGA = "01";
    o.ESTADO = estado;
    ASSERT_TRUE(o.insert().ok());
    auto& i = OCPI();
    i.clear();
    i.CNSOCP = cns;
    i.ITEM_OC = "0001";
    i.ARTICULO = "TORN-01";
    i.Q_ORDENADA = ordered;
    i.Q_RECIBIDA = received;
    ASSERT_TRUE(i.insert().ok());
  };
  order("O1", "1", 10, 4);  // 6 still to come
  order("O2", "1", 5, 5);   // all received
  order("O3", "X", 50, 0);  // annulled
  auto requisition = [](const char* cns, const char* estado, double asked, double ordered,
                        const char* ccosto) {
    auto& r = RQU();
    r.clear();
    r.CNSRQU = cns;
    r.COMPANIA = "C01";
    r.BODEGA = "01";
    r.ESTADO = estado;
    ASSERT_TRUE(r.insert().ok());
    auto& i = RQUI();
    i.clear();
    i.CNSRQU = cns;
    i.ITEM_RQU = "0001";
    i.ARTICULO = "TORN-01";
    i.Q_SOLICITADA = asked;
    i.Q_ORDENADA = ordered;
    i.CCOSTO = ccosto;
    ASSERT_TRUE(i.insert().ok());
  };
  requisition("R1", "1", 8, 0, "CC10");
  requisition("R2", "2", 5, 2, "");
  requisition("R3", "X", 100, 0, "");

  PCTO_Group g;
  g.clear();
  EXPECT_DOUBLE_EQ(brixal::VERORDENADA("01", "TORN-01", g), 6);
  // R1 gives 8 - 0 and R2 gives 5 - 2, so 11; states "1" and "2" both count, and R3's 100 does
  // not.
  EXPECT_DOUBLE_EQ(brixal::VERORDENADA("01", "TORN-01", g, "R"), 11);
  g.CCOSTO = "CC10";
  // Only R1 is charged to CC10. Unlike stock on hand, a quantity without a cost centre (R2's 3) is
  // not added for a given one.
  EXPECT_DOUBLE_EQ(brixal::VERORDENADA("01", "TORN-01", g, "R"), 8);
  g.clear();
  // Another warehouse, then an unknown article: no matching rows give 0.
  EXPECT_DOUBLE_EQ(brixal::VERORDENADA("02", "TORN-01", g), 0);
  EXPECT_DOUBLE_EQ(brixal::VERORDENADA("01", "OTRO", g, "R"), 0);
}

}  // namespace
