/*
 * Builds the scripts as text, one JSON object per line, for a player that works the program's
 * windows. scriptOf puts the lines of the chosen run first and then appends requisitions from
 * requisitionLines. Some decisions depend on what the database holds when they are made, so a
 * script should be built just before it is played, after the previous run has ended.
 */
#include "crash/workloads.h"

#include "crash/invariants.h"

namespace crashtest {
namespace {

// Two articles of the demo's warehouse 01.
constexpr const char* kArticles[] = {"FE-0008", "SI-0003"};

std::string automaticRun() {
  return R"({"open": "&Automaticas"}
{"event": "accept", "control": "?LOC:SOLICITANTE", "value": "DHERRERA"}
{"event": "accept", "control": "?LOC:COTIZACIONES", "value": "2"}
{"event": "press", "control": "?OkButton"}
{"event": "answer", "button": "Ok"}
)";
}

std::string assignmentRun() {
  return R"({"open": "&Asignación"}
{"event": "press", "control": "?Button1"}
{"event": "pick", "control": "?Browse:1", "row": 3}
{"event": "press", "control": "?Button6"}
{"event": "mouse", "action": "down", "control": "?List", "row": 1, "column": 1}
{"event": "mouse", "action": "down", "control": "?List", "row": 2, "column": 1}
{"event": "press", "control": "?Button7"}
{"event": "close"}
{"event": "close"}
)";
}

// Whether warehouse 01 has assignments a quotation run would quote.
bool quotationsPending() {
  return count(
             "SELECT COUNT(*) FROM RQUZ, RQU, RQUI WHERE RQUZ.CNSRQU = RQU.CNSRQU AND "
             "RQUI.CNSRQU = RQUZ.CNSRQU AND RQUI.ITEM_RQU = RQUZ.ITEM_RQU AND "
             "RQU.COMPANIA = 'C01' AND RQU.BODEGA = '01' AND COALESCE(RQUZ.CNSCTZ, '') = ''") > 0;
}

// The window closes by itself after its run: one message, or two when nothing is pending ("No
// generadas cotizaciones ", then "Cotizaciones Generadas").
std::string quotationRun() {
  std::string s = R"({"open": "&Generación de Cotizaciones"}
{"event": "press", "control": "?Button2"}
{"event": "answer", "button": "Ok"}
)";
  // With nothing pending a second message appears, and it needs an answer of its own. The count is
  // taken while the script is built, not while it plays.
  if (!quotationsPending()) s += "{\"event\": \"answer\", \"button\": \"Ok\"}\n";
  return s;
}

}  // namespace

// Follows the order of the enum: run 0 is Items, 1 Assignment, 2 Quotations, 3 Automatic, and run
// 5 is Assignment again. A workload added to the enum needs the divisor raised too.
Workload workloadOf(int run) {
  return static_cast<Workload>(run % 4);
}

// A failed count gives -1, which also answers false, so the caller picks another workload.
bool assignmentPossible() {
  return count(
             "SELECT COUNT(*) FROM RQUZ, RQU WHERE RQUZ.CNSRQU = RQU.CNSRQU AND "
             "RQU.COMPANIA = 'C01' AND RQU.BODEGA = '01' AND RQU.NRO_RQU = '00000006'") == 0;
}

const char* workloadName(Workload w) {
  switch (w) {
    case Workload::Items:
      return "requisitions with items";
    case Workload::Automatic:
      return "automatic generation";
    case Workload::Assignment:
      return "global assignment";
    case Workload::Quotations:
      return "quotation generation";
  }
  return "";
}

// The marker goes unescaped into both JSON and SQL, so it must hold no quotes or backslashes. It
// should also be unique in the database, because the items follow a SELECT that finds the
// requisition by it.
std::string requisitionLines(const std::string& marker, int items) {
  std::string s = R"({"call": "PAVRQ:FRMRQU", "request": "insert"}
{"event": "accept", "control": "?RQU:USUARIO", "value": "APEREZ"}
{"event": "accept", "control": "?RQU:OBSERVACIONES", "value": ")" +
                  marker + R"("}
{"event": "press", "control": "?OK"}
)";
  if (items == 0) return s;
  s += R"({"sql": "SELECT * FROM RQU WHERE RQU.OBSERVACIONES = ')" + marker +
       R"('", "table": "RQU"})" + "\n";
  // Articles alternate and quantities rise from 1: two items give FE-0008 with quantity 1 and
  // SI-0003 with quantity 2.
  for (int i = 0; i < items; ++i)
    s += R"({"call": "PAVRQ:FRMRQUI", "request": "insert"}
{"event": "accept", "control": "?RQUI:ARTICULO", "value": ")" +
         std::string(kArticles[i % 2]) + R"("}
{"event": "accept", "control": "?RQUI:Q_SOLICITADA", "value": ")" +
         std::to_string(i + 1) + R"("}
{"event": "tab", "control": "?Tab:2"}
{"event": "accept", "control": "?RQUI:CCOSTO", "value": "1100"}
{"event": "accept", "control": "?RQUI:PROYECTO", "value": "GEN"}
{"event": "press", "control": "?OK"}
)";
  return s;
}

// The chosen run comes first so that an early kill can land in it; the requisitions after it keep
// the process writing. Run 5 marks its requisitions K5-0, K5-1 and so on, which keeps markers
// apart between runs on one database.
std::string scriptOf(Workload w, int run, int requisitions) {
  std::string s;
  switch (w) {
    case Workload::Items:
      break;
    case Workload::Automatic:
      s += automaticRun();
      break;
    case Workload::Assignment:
      s += assignmentRun();
      break;
    case Workload::Quotations:
      s += quotationRun();
      break;
  }
  for (int n = 0; n < requisitions; ++n)
    s += requisitionLines("K" + std::to_string(run) + "-" + std::to_string(n), 2);
  return s;
}

}  // namespace crashtest
