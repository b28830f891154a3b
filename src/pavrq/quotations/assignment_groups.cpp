/*
 * Turns the rows of a selection into start, item and finish calls on a builder, one group of equal
 * rows at a time. cutQuotations() reads one row ahead through the thread's RQUZ buffer, and a
 * group ends when the next row's groupValue() differs or no row is left. Only neighbouring rows
 * are compared, so the statement must sort by the grouping fields, or equal rows lying apart would
 * become two quotations. Planner gathers the same calls in memory, so a preview is cut by the same
 * loop as a real run.
 */
#include "pavrq/quotations/assignment_groups.h"

#include <algorithm>

#include "db/status.h"

namespace pavrq::quotations {

namespace {

// The view's failures carry the class library's number for a view that cannot be opened or
// read.
constexpr const char* kViewFailed = "No se pudo leer la vista de asignaciones (error 43)";

template <size_t N>
void appendField(std::string& out, const rt::Text<N>& t) {
  std::string v(t.clipped());
  // Padding to N gives a blank field its full place too, so the fields after it keep their
  // offsets.
  v.resize(N, ' ');
  out += v;
}

// The reading step: the next assignment whose requisition item exists, with the item in the
// RQUI buffer. False at the end of the view or when it failed (reported).
bool readNext(gxdata::RQUZ_Table& RQUZ, classlib::ErrorObject& errors, int64_t& read, int64_t total,
              const std::function<void(int)>& progress) {
  auto& RQUI = gxdata::RQUI();
  for (;;) {
    const db::Status st = RQUZ.next();
    if (st.code() == db::Code::EndOfData) return false;
    if (!st.ok()) {
      errors.throwMessage(st, kViewFailed);
      return false;
    }
    RQUI.clear();
    RQUI.CNSRQU = RQUZ.CNSRQU;
    RQUI.ITEM_RQU = RQUZ.ITEM_RQU;
    if (!RQUI.get(RQUI.RQUILLAVE).ok()) continue;
    ++read;
    // The total also counts rows skipped above for want of an item, so 10 rows with 2 skipped end
    // at 8 * 100 / 10 = 80. A total of 0 skips the call and the division.
    if (progress && total > 0)
      progress(static_cast<int>(std::min<int64_t>(100, read * 100 / total)));
    return true;
  }
}

int64_t countRows(const Selection& s) {
  // A manager of its own for the count, so the thread's buffer keeps its row.
  gxdata::WDUM_Table counter;
  // A failed count gives 0, which only silences the percentages of readNext(); the rows are still
  // read.
  if (!counter.sql(s.count).ok() || !counter.next().ok()) return 0;
  return static_cast<int64_t>(counter.fieldNumber(0));
}

}  // namespace

std::string groupValue(const gxdata::RQUZ_Record& r) {
  std::string v;
  appendField(v, r.COMPRADOR);
  appendField(v, r.IDTERCERO);
  appendField(v, r.VIA);
  appendField(v, r.UPG);
  appendField(v, r.TIPO_REQ);
  return v;
}

void cutQuotations(const Selection& selection, QuotationBuilder& builder,
                   classlib::ErrorObject& errors, const std::function<void(int)>& progress) {
  auto& RQUZ = gxdata::RQUZ();
  const int64_t total = countRows(selection);
  if (progress) progress(0);
  if (const db::Status st = RQUZ.sql(selection.statement); !st.ok()) {
    errors.throwMessage(st, kViewFailed);
    return;
  }
  int64_t read = 0;
  auto requisitionNumber = [&] {
    return RQUZ.extraColumns().empty() ? std::string() : RQUZ.extraColumns().front();
  };
  bool have = readNext(RQUZ, errors, read, total, progress);
  if (have) builder.start();
  while (have) {
    const std::string group = groupValue(RQUZ);
    // A copy, because the buffer already holds a later row, or none, when finish() needs the
    // group's first one.
    const gxdata::RQUZ_Record first = RQUZ.record();
    do {
      builder.item(requisitionNumber());
      // Must follow item(), which works on the RQUZ and RQUI buffers that this read overwrites.
      have = readNext(RQUZ, errors, read, total, progress);
    } while (have && groupValue(RQUZ) == group);
    builder.finish(first);
    if (have) builder.start();
  }
}

namespace {

class Planner : public QuotationBuilder {
 public:
  void start() override { plans.emplace_back(); }
  void item(const std::string& number) override {
    // There is a plan to take because cutQuotations() calls start() before the first item of a
    // group.
    PlannedQuotation& p = plans.back();
    ++p.items;
    if (std::find(p.requisitions.begin(), p.requisitions.end(), number) == p.requisitions.end())
      p.requisitions.push_back(number);
  }
  void finish(const gxdata::RQUZ_Record& first) override {
    PlannedQuotation& p = plans.back();
    p.buyer = first.COMPRADOR.clipped();
    p.supplier = first.IDTERCERO.clipped();
    p.route = first.VIA.clipped();
    p.group = first.UPG.clipped();
    p.type = first.TIPO_REQ.clipped();
  }
  std::vector<PlannedQuotation> plans;
};

}  // namespace

std::vector<PlannedQuotation> planQuotations(const Selection& selection,
                                             classlib::ErrorObject& errors) {
  Planner planner;
  cutQuotations(selection, planner, errors, {});
  return std::move(planner.plans);
}

}  // namespace pavrq::quotations
