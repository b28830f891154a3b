// The conditions of the classified summary: order, dates in the database's picture, literals.
#include <gtest/gtest.h>

#include "pavrq/reports/summary_filter.h"
#include "runtime/date.h"

namespace {

// Starts from summaryFields() and overwrites only the fields named in `set`; the others keep the
// values they come with. A name that matches no CLASIFICA is dropped silently, so a misspelt one
// shows up only as a condition absent from the result.
rt::Queue<gxdata::QCL_Row> fields(
    std::initializer_list<std::tuple<const char*, int, const char*, const char*>> set) {
  rt::Queue<gxdata::QCL_Row> q;
  for (gxdata::QCL_Row r : pavrq::reports::summaryFields()) {
    for (const auto& [name, priority, from, to] : set)
      if (r.CLASIFICA.str() == name) {
        r.CNS = r.SORTPRIO = priority;
        r.DESDE = from;
        r.HASTA = to;
      }
    q.add(r);
  }
  // The second case names Articulos first with priority 2 and NroRequisicion second with priority
  // 1; after this sort the requisition number leads, as its expected text does.
  q.sort(&gxdata::QCL_Row::SORTPRIO);
  return q;
}

TEST(SummaryFilter, ConditionsFollowThePrioritiesAndDatesTakeThePicture) {
  // Date bounds travel in the queue as day numbers written as text. The picture passed to
  // summaryFilter decides their final form: 1 March 2026 gives 20260301 under @D12 and 2026/03/01
  // under @D10.
  const std::string d1 = std::to_string(rt::dateOf(2026, 3, 1));
  const std::string d2 = std::to_string(rt::dateOf(2026, 3, 31));
  struct Case {
    rt::Queue<gxdata::QCL_Row> q;
    const char* picture;
    std::string expected;
  };
  const Case cases[] = {
      {fields({}), "@D12", ""},
      {fields({{"Articulos", 2, "A001", "A009"}, {"NroRequisicion", 1, "0001", "0009"}}), "@D12",
       "RQU.NRO_RQU >= '0001' AND RQU.NRO_RQU <= '0009' AND RQUI.ARTICULO >= 'A001' AND "
       "RQUI.ARTICULO <= 'A009'"},
      {fields({{"Fecha Solicitud", 1, d1.c_str(), d2.c_str()}, {"Grupo Articulo", 2, "G1", "G1"}}),
       "@D12",
       "RQU.F_SOLICITUD >= '20260301' AND RQU.F_SOLICITUD <= '20260331' AND ART.GRUPOART >= "
       "'G1' AND ART.GRUPOART <= 'G1'"},
      {fields({{"Fecha Solicitud", 1, d1.c_str(), d1.c_str()}}), "@D10",
       "RQU.F_SOLICITUD >= '2026/03/01' AND RQU.F_SOLICITUD <= '2026/03/01'"},
      {fields({{"Articulos", 1, "A' OR '1'='1", "Z"}}), "@D12",
       "RQUI.ARTICULO >= 'A'' OR ''1''=''1' AND RQUI.ARTICULO <= 'Z'"},
  };
  for (const Case& c : cases) EXPECT_EQ(pavrq::reports::summaryFilter(c.q, c.picture), c.expected);
}

TEST(SummaryFilter, AColumnThatIsNoColumnOfTheSummaryLimitsNothing) {
  rt::Queue<gxdata::QCL_Row> q = fields({{"Articulos", 1, "A", "B"}});
  // Articulos is the one field given a priority here, so an empty filter proves that its whole
  // condition was left out, bounds included.
  for (size_t i = 0; i < q.size(); ++i)
    if (q.at(i).CLASIFICA.str() == "Articulos") q.at(i).CAMPO = "RQUI.ARTICULO; DROP TABLE RQU";
  EXPECT_EQ(pavrq::reports::summaryFilter(q, "@D12"), "");
}

}  // namespace
