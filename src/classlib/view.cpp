#include "classlib/view.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "classlib/view_keys.h"
#include "db/literal.h"
#include "db/read_snapshot.h"
#include "runtime/text.h"

namespace classlib {

namespace {

db::Status badRequest(std::string text) {
  return db::Status(db::Code::BadRequest, std::move(text));
}

std::string valueText(const rt::expr::Value& v) {
  return v.isNumber() ? rt::expr::numberText(v.number()) : std::string(rt::clip(v.text()));
}

// The main-table columns an expression names.
void namedColumns(const rt::expr::Node& n, const ViewNames& names, std::set<int>& out) {
  if (n.op == rt::expr::Op::Name) {
    if (const int c = names.mainColumn(n.name); c >= 0) out.insert(c);
  }
  for (const auto& a : n.args) namedColumns(*a, names, out);
}

const SortOrder kPrimaryOrder{};

// Rows of the views this thread has closed, for the views it opens next to fill again: opening
// a list then allocates nothing per row either. Bounded, so that a big list closed long ago
// holds no memory.
constexpr size_t kThreadSpareRows = 1024;
std::vector<ViewRow>& threadSpareRows() {
  thread_local std::vector<ViewRow> rows;
  return rows;
}

// Filters parsed on this thread, by their text: a window's lists set the same filters each time
// it opens, and a parsed expression is never changed, so the views share it. Bounded: texts
// that hold values of the moment do not pile up.
constexpr size_t kParsedFilters = 256;
const rt::expr::Result<rt::expr::Expr>& parsedFilter(std::string_view text) {
  thread_local std::unordered_map<std::string, rt::expr::Result<rt::expr::Expr>> parsed;
  const std::string key(text);
  if (auto it = parsed.find(key); it != parsed.end()) return it->second;
  if (parsed.size() >= kParsedFilters) parsed.clear();
  return parsed.emplace(key, rt::expr::parse(text)).first->second;
}

}  // namespace

BrowseView::BrowseView(db::Table& main)
    : main_(main),
      rowNames_(main, related_, rowValues_, ViewNames::Mode::Row),
      filterNames_(main, related_, rowValues_, ViewNames::Mode::Filter),
      orderNames_(main, related_, rowValues_, ViewNames::Mode::Order) {
  if (const db::Key* pk = primaryKey()) {
    for (const db::KeyPart& p : pk->parts) keyColumns_.push_back(p.column);
  } else {
    for (size_t c = 0; c < main_.decl().columns().size(); ++c)
      keyColumns_.push_back(static_cast<int>(c));
  }
}

BrowseView::~BrowseView() {
  std::vector<ViewRow>& spare = threadSpareRows();
  for (std::vector<ViewRow>* rows : {&rows_, &spare_})
    for (ViewRow& r : *rows) {
      if (spare.size() >= kThreadSpareRows) return;
      spare.push_back(std::move(r));
    }
}

std::vector<BrowseView::Field> BrowseView::fields() const {
  std::vector<Field> out;
  auto add = [&](const db::Table& t) {
    for (size_t c = 0; c < t.decl().columns().size(); ++c)
      out.push_back({&t, static_cast<int>(c), t.decl().label(static_cast<int>(c))});
  };
  add(main_);
  for (const db::Table* t : related_) add(*t);
  return out;
}

// --- Sort orders. ---

int BrowseView::addOrder(const db::Key* key, LocatorKind locator, std::string_view locatorField) {
  SortOrder o;
  o.key = key;
  o.locatorColumn = locatorField.empty() ? -1 : labelColumn(main_, locatorField);
  o.locator = o.locatorColumn >= 0 ? locator : LocatorKind::None;
  orders_.push_back(o);
  orderChanged();  // the first order added replaces the primary key's
  return static_cast<int>(orders_.size());
}

db::Status BrowseView::setOrder(int n) {
  if (n < 1 || n > static_cast<int>(orders_.size()))
    return badRequest("the list has no sort order " + std::to_string(n));
  current_ = n - 1;
  orderChanged();
  orderText_.clear();
  order_.clear();
  exprLocator_ = -1;
  return db::Status::OK();
}

const SortOrder& BrowseView::sortOrder() const {
  return orders_.empty() ? kPrimaryOrder : orders_[current_];
}

int BrowseView::locatorColumn() const {
  if (sortOrder().locator == LocatorKind::None) return -1;
  return orderReplaced() ? exprLocator_ : sortOrder().locatorColumn;
}

db::Status BrowseView::applyOrder(std::string_view expression) {
  const std::string text(rt::clip(expression));
  orderChanged();
  if (text.find_first_not_of(' ') == std::string::npos) {
    orderText_.clear();
    order_.clear();
    exprLocator_ = -1;
    return db::Status::OK();
  }
  rt::expr::Result<rt::expr::Order> parsed = rt::expr::parseOrder(text);
  if (!parsed.ok()) return badRequest("order " + text + ": " + parsed.status().message());
  std::string previousText = std::move(orderText_);
  rt::expr::Order previous = std::move(order_);
  orderText_ = text;
  order_ = *parsed;
  if (order_.empty() || !expressionTerms()) {
    orderText_ = std::move(previousText);
    order_ = std::move(previous);
    orderChanged();
    return badRequest("order " + text +
                      " cannot be read from the database; the list keeps its order");
  }
  // The locator now positions on the first term, through the one column it names.
  std::set<int> columns;
  namedColumns(order_.front().expr.root(), rowNames_, columns);
  exprLocator_ = columns.size() == 1 ? *columns.begin() : -1;
  return db::Status::OK();
}

OrderTerm BrowseView::columnTerm(int column, bool descending) const {
  OrderTerm t;
  t.sql = main_.decl().qualifiedName(column);
  t.descending = descending;
  t.numeric = numericColumn(main_, column);
  t.column = column;
  return t;
}

bool BrowseView::inRange(int column) const {
  return std::any_of(range_.begin(), range_.end(),
                     [&](const RangePart& r) { return r.column == column; });
}

void BrowseView::appendTieBreakers(std::vector<OrderTerm>& terms,
                                   const std::vector<bool>& covered) const {
  const db::Key* pk = primaryKey();
  const std::vector<int>& cols = keyColumns();
  for (size_t i = 0; i < cols.size(); ++i) {
    const int c = cols[i];
    if (covered[c] || inRange(c)) continue;
    terms.push_back(columnTerm(c, pk ? pk->parts[i].descending : false));
  }
}

std::vector<OrderTerm> BrowseView::keyTerms() const {
  std::vector<OrderTerm> terms;
  std::vector<bool> covered(main_.decl().columns().size(), false);
  const db::Key* key = sortOrder().key;
  if (key) {
    for (const db::KeyPart& p : key->parts) {
      covered[p.column] = true;
      if (!inRange(p.column)) terms.push_back(columnTerm(p.column, p.descending));
    }
    // A unique key orders completely by itself (range components are constant).
    if (key->unique) return terms;
  }
  appendTieBreakers(terms, covered);
  return terms;
}

std::optional<std::vector<OrderTerm>> BrowseView::expressionTerms() {
  std::vector<OrderTerm> terms;
  std::vector<bool> covered(main_.decl().columns().size(), false);
  for (const rt::expr::OrderTerm& written : order_) {
    const rt::expr::Order one{{written.expr, false}};
    std::optional<std::string> sql = rt::expr::toSqlOrder(one, orderNames_, db::sqlLiteral);
    if (!sql) return std::nullopt;
    if (sql->empty()) continue;  // a term without a column orders nothing
    OrderTerm t;
    t.sql = *sql;
    t.descending = written.descending;
    t.expr = written.expr;
    if (written.expr.root().op == rt::expr::Op::Name)
      t.column = rowNames_.mainColumn(written.expr.root().name);
    if (t.column >= 0) {
      t.numeric = numericColumn(main_, t.column);
      covered[t.column] = true;
    } else {
      // The kind of a computed term is the kind of its value (UPPER gives a text).
      rt::expr::Result<rt::expr::Value> v = rt::expr::evaluate(written.expr, rowNames_);
      t.numeric = v.ok() && v->isNumber();
    }
    terms.push_back(std::move(t));
  }
  appendTieBreakers(terms, covered);
  return terms;
}

// --- Range and filter. ---

void BrowseView::setRange(int components) {
  range_.clear();
  orderChanged();
  const db::Key* key = sortOrder().key;
  if (!key) key = primaryKey();
  if (!key) return;
  const int n = std::min(components, static_cast<int>(key->parts.size()));
  for (int i = 0; i < n; ++i) {
    const int c = key->parts[i].column;
    range_.push_back({c, sqlValue(main_, c), main_.fieldText(c)});
  }
}

void BrowseView::setRange(const std::vector<std::string>& values) {
  const db::Key* key = sortOrder().key;
  if (!key) key = primaryKey();
  if (!key) return;
  const size_t n = std::min(values.size(), key->parts.size());
  for (size_t i = 0; i < n; ++i) main_.setFieldText(key->parts[i].column, values[i]);
  setRange(static_cast<int>(n));
}

void BrowseView::refreshRange() {
  for (RangePart& r : range_) {
    r.sqlValue = sqlValue(main_, r.column);
    r.field = main_.fieldText(r.column);
  }
}

void BrowseView::primeRange() {
  for (const RangePart& r : range_) main_.setFieldText(r.column, r.field);
}

db::Status BrowseView::setFilter(std::string_view text) {
  if (rt::clip(text).find_first_not_of(' ') == std::string_view::npos) {
    filterText_.clear();
    filter_ = rt::expr::Expr();
    return db::Status::OK();
  }
  const rt::expr::Result<rt::expr::Expr>& parsed = parsedFilter(text);
  if (!parsed.ok())
    return badRequest("filter " + std::string(text) + ": " + parsed.status().message());
  filterText_ = std::string(text);
  filter_ = *parsed;
  return db::Status::OK();
}

void BrowseView::setNames(rt::expr::Resolver* parent) {
  rowNames_.setParent(parent);
  filterNames_.setParent(parent);
  orderNames_.setParent(parent);
  orderChanged();
}

void BrowseView::addRowValue(std::string_view name) {
  rowValues_.insert(rt::upper(name));
  orderChanged();
}

// --- Reading. ---

bool BrowseView::expressionOfColumns() const {
  std::function<bool(const rt::expr::Node&)> columnsOnly = [&](const rt::expr::Node& n) {
    if (n.op == rt::expr::Op::Name && rowNames_.mainColumn(n.name) < 0) return false;
    for (const auto& a : n.args)
      if (!columnsOnly(*a)) return false;
    return true;
  };
  for (const rt::expr::OrderTerm& t : order_)
    if (!columnsOnly(t.expr.root())) return false;
  return true;
}

const BrowseView::OrderPlan& BrowseView::orderPlan() {
  if (orderPlan_.valid) return orderPlan_;
  std::optional<std::vector<OrderTerm>> terms;
  if (orderReplaced()) terms = expressionTerms();
  orderPlan_.terms = terms ? std::move(*terms) : keyTerms();
  orderPlan_.parts = pageParts(main_.decl(), orderPlan_.terms);
  orderPlan_.orderBy = orderPlan_.parts.forward;
  // An expression that reads a procedure's name is made again at each read, with its value.
  orderPlan_.valid = !orderReplaced() || expressionOfColumns();
  return orderPlan_;
}

BrowseView::Plan BrowseView::makePlan() {
  // The conditions are made for every read: bound names in the filter are read as they are now.
  const OrderPlan& order = orderPlan();
  Plan plan{order.terms, order.orderBy, order.parts, {}, {}, {}};
  plan.conditions.reserve(range_.size() + 2);
  for (const RangePart& r : range_)
    plan.conditions.push_back(
        main_.decl().qualifiedName(r.column) + " = " +
        placeholder(plan.values, boundValue(r.sqlValue, numericColumn(main_, r.column))));
  if (!filter_.empty()) {
    // The filter's texts are bound like every other value of the statement.
    auto bind = [&](std::string_view text) {
      return placeholder(plan.values, db::SqlValue::ofText(text));
    };
    rt::expr::SqlSplit split = rt::expr::splitForSql(filter_, filterNames_, bind);
    if (!split.sql.empty()) plan.conditions.push_back(split.sql);
    plan.perRow = std::move(split.perRow);
  }
  if (sqlCondition_)
    if (std::string c = sqlCondition_(); !c.empty()) plan.conditions.push_back("(" + c + ")");
  return plan;
}

db::Status BrowseView::readRows(const Plan& plan, const Position& from, int dir, int want,
                                std::vector<ViewRow>& out) {
  // The page and what the fill hook reads for each of its rows (a figure or two a row) read one
  // snapshot: one read transaction for them all instead of one each. A page without the hook
  // is a statement or two, which a snapshot of their own would not make cheaper.
  std::optional<db::ReadSnapshot> snapshot;
  if (fill_) snapshot.emplace();
  out.reserve(out.size() + want);
  if (std::optional<db::Status> st = readRowsByKeys(plan, from, dir, want, out)) return *st;
  Position pos = from;
  int limit = want;
  while (want > 0) {
    // The statement is written over the last one: its text and values keep their room.
    lastStatement_.values = plan.values;
    const std::string position = positionCondition(plan.terms, pos.values, pos.count, pos.inclusive,
                                                   dir, lastStatement_.values);
    writePageStatement(plan.parts, plan.conditions, position, dir, limit, lastStatement_.text);
    std::vector<ViewRow>& batch = batch_;
    batch.reserve(limit);
    if (db::Status st = readBatch(plan, batch); !st.ok()) return st;
    // The rows ended when the batch came back short.
    const bool ended = static_cast<int>(batch.size()) < limit || batch.empty();
    if (!ended)
      pos = Position{batch.back().orderValues, static_cast<int>(plan.terms.size()), false};
    if (db::Status st = admit(plan, batch, want, out); !st.ok()) return st;
    if (ended) break;
    // Rows the per-row filter leaves out are read in growing batches.
    limit = plan.perRow.empty() ? want : std::min(std::max(want, limit * 2), 1024);
  }
  return db::Status::OK();
}

db::Status BrowseView::readBatch(const Plan& plan, std::vector<ViewRow>& batch, std::string* mark) {
  batch.clear();
  if (db::Status st = main_.sql(lastStatement_.text, lastStatement_.values); !st.ok()) return st;
  // The whole batch is read before the hooks run, so that they may read other tables while
  // no statement of ours is open. Its rows are those of earlier pages, filled again.
  db::Status st;
  while ((st = main_.next()).ok()) {
    if (main_.extraColumns().size() != plan.terms.size() + (mark ? 1 : 0))
      return badRequest("the list's statement gave no order values: " + lastStatement());
    ViewRow& r = addSpareRow(batch);
    r.record.take(main_);
    main_.swapExtraColumns(r.orderValues);
    if (mark) {
      *mark = std::move(r.orderValues.back());
      r.orderValues.pop_back();
    }
    keyInto(r.key);
    r.shown.clear();
  }
  return st.code() == db::Code::EndOfData ? db::Status::OK() : st;
}

db::Status BrowseView::admit(const Plan& plan, std::vector<ViewRow>& batch, int& want,
                             std::vector<ViewRow>& out) {
  const bool hooks = fill_ || capture_ || !plan.perRow.empty();
  size_t next = 0;
  for (; next < batch.size() && want > 0; ++next) {
    ViewRow& r = batch[next];
    if (hooks) r.record.restore(main_);
    if (fill_) fill_();
    bool pass = true;
    for (const rt::expr::Expr& e : plan.perRow) {
      rt::expr::Result<bool> verdict = rt::expr::test(e, rowNames_);
      if (!verdict.ok())
        return badRequest("filter " + filterText_ + ": " + verdict.status().message());
      if (!*verdict) {
        pass = false;
        break;
      }
    }
    if (!pass) {
      recycle(batch.begin() + next, batch.begin() + next + 1);  // left out: for later reads
      continue;
    }
    if (capture_) capture_(r);
    out.push_back(std::move(r));
    --want;
  }
  recycle(batch.begin() + next, batch.end());  // beyond the rows wanted
  batch.clear();
  return db::Status::OK();
}

db::Status BrowseView::fillFrom(const Plan& plan, const Position& from, int size, int& firstAt) {
  std::vector<ViewRow> forward, backward;
  if (db::Status st = readRows(plan, from, +1, size, forward); !st.ok()) return st;
  if (static_cast<int>(forward.size()) < size) {
    // Near the end: the rows before the position fill the page up.
    const Position before = forward.empty() ? Position{from.values, from.count, !from.inclusive}
                                            : Position{forward.front().orderValues,
                                                       static_cast<int>(plan.terms.size()), false};
    const int more = size - static_cast<int>(forward.size());
    if (db::Status st = readRows(plan, before, -1, more, backward); !st.ok()) return st;
    std::reverse(backward.begin(), backward.end());
  }
  firstAt = static_cast<int>(backward.size());
  recycle(rows_.begin(), rows_.end());
  rows_ = std::move(backward);
  for (ViewRow& r : forward) rows_.push_back(std::move(r));
  pageOrder_ = plan.orderBy;
  return db::Status::OK();
}

db::Status BrowseView::readPage(Page page, int size) {
  if (size < 1) return badRequest("a page holds at least one row");
  const Plan plan = makePlan();
  located_ = -1;
  const int n = static_cast<int>(plan.terms.size());
  // Paging continues from the page shown only while the order is the one it was read in.
  if (rows_.empty() || pageOrder_ != plan.orderBy) {
    if (page == Page::Next) page = Page::First;
    if (page == Page::Previous) page = Page::Last;
  }
  std::vector<ViewRow> fresh;
  switch (page) {
    case Page::First:
    case Page::Last: {
      const int dir = page == Page::First ? +1 : -1;
      if (db::Status st = readRows(plan, Position{}, dir, size, fresh); !st.ok()) return st;
      if (dir < 0) std::reverse(fresh.begin(), fresh.end());
      recycle(rows_.begin(), rows_.end());
      rows_ = std::move(fresh);
      break;
    }
    case Page::Next: {
      const Position after{rows_.back().orderValues, n, false};
      if (db::Status st = readRows(plan, after, +1, size, fresh); !st.ok()) return st;
      if (fresh.empty()) break;  // the last page stays
      for (ViewRow& r : fresh) rows_.push_back(std::move(r));
      if (static_cast<int>(rows_.size()) > size) {
        recycle(rows_.begin(), rows_.end() - size);
        rows_.erase(rows_.begin(), rows_.end() - size);
      }
      break;
    }
    case Page::Previous: {
      const Position before{rows_.front().orderValues, n, false};
      if (db::Status st = readRows(plan, before, -1, size, fresh); !st.ok()) return st;
      if (fresh.empty()) break;  // the first page stays
      std::reverse(fresh.begin(), fresh.end());
      for (ViewRow& r : rows_) fresh.push_back(std::move(r));
      if (static_cast<int>(fresh.size()) > size) {
        recycle(fresh.begin() + size, fresh.end());
        fresh.resize(size);
      }
      rows_ = std::move(fresh);
      break;
    }
  }
  pageOrder_ = plan.orderBy;
  return db::Status::OK();
}

int BrowseView::locatorTerm(const Plan& plan) const {
  if (plan.terms.empty()) return -1;
  if (orderReplaced()) return 0;
  const int column = sortOrder().locatorColumn;
  for (size_t i = 0; i < plan.terms.size(); ++i)
    if (plan.terms[i].column == column) return static_cast<int>(i);
  return -1;  // the locator's column is held by the range
}

db::Status BrowseView::locate(std::string_view value, int size) {
  if (size < 1) return badRequest("a page holds at least one row");
  const Plan plan = makePlan();
  const int target = locatorTerm(plan);
  if (target < 0) return readPage(Page::First, size);
  // The terms before the locator's keep the buffer's values, as a positioned read would.
  auto termValue = [&](const OrderTerm& t) {
    if (t.column >= 0) return sqlValue(main_, t.column);
    rt::expr::Result<rt::expr::Value> v = rt::expr::evaluate(t.expr, rowNames_);
    return v.ok() ? valueText(*v) : std::string();
  };
  Position from;
  for (int i = 0; i < target; ++i) from.values.push_back(termValue(plan.terms[i]));
  const int column = orderReplaced() ? exprLocator_ : sortOrder().locatorColumn;
  if (column >= 0) {
    // The value goes through the field, so it is cut and converted as the field takes it.
    const RecordCopy saved = RecordCopy::of(main_);
    main_.setFieldText(column, value);
    from.values.push_back(termValue(plan.terms[target]));
    saved.restore(main_);
  } else {
    from.values.push_back(std::string(value));
  }
  from.count = target + 1;
  from.inclusive = true;
  int firstAt = 0;
  if (db::Status st = fillFrom(plan, from, size, firstAt); !st.ok()) return st;
  located_ = rows_.empty() ? -1 : std::min(firstAt, static_cast<int>(rows_.size()) - 1);
  return db::Status::OK();
}

db::Status BrowseView::reload(int size) {
  if (size < 1) return badRequest("a page holds at least one row");
  const Plan plan = makePlan();
  if (rows_.empty() || pageOrder_ != plan.orderBy) return readPage(Page::First, size);
  const Position from{rows_.front().orderValues, static_cast<int>(plan.terms.size()), true};
  int firstAt = 0;
  if (db::Status st = fillFrom(plan, from, size, firstAt); !st.ok()) return st;
  located_ = -1;
  return db::Status::OK();
}

db::Status BrowseView::readAround(int size, const std::vector<std::string>* where) {
  if (size < 1) return badRequest("a page holds at least one row");
  const Plan plan = makePlan();
  const std::vector<std::string> key = bufferKey();
  const int n = static_cast<int>(plan.terms.size());
  int firstAt = 0;
  // Through the sorted keys of an order no index serves the row's order values are in them,
  // unless the keys were read again meanwhile (another connection's commit): then the
  // database's, as for any other order.
  for (bool byKeys = true;; byKeys = false) {
    Position from;
    std::optional<std::vector<std::string>> known;
    if (byKeys) known = orderValuesInKeys(plan, key);
    if (known) {
      from = Position{std::move(*known), n, true};
    } else {
      // The row's order values, computed by the database like those of every page.
      std::vector<std::string> conditions;
      const std::vector<int>& cols = keyColumns();
      std::vector<db::SqlValue> values;
      for (size_t i = 0; i < cols.size(); ++i)
        conditions.push_back(
            columnTerm(cols[i], false).sql + " = " +
            placeholder(values, boundValue(key[i], numericColumn(main_, cols[i]))));
      if (db::Status st =
              run(pageStatement(main_.decl(), plan.terms, conditions, +1, 1), std::move(values));
          !st.ok())
        return st;
      db::Status st = main_.next();
      if (st.ok()) {
        from = Position{main_.extraColumns(), n, true};
      } else if (st.code() != db::Code::EndOfData) {
        return st;
      } else if (where && where->size() == plan.terms.size() && pageOrder_ == plan.orderBy) {
        from = Position{*where, static_cast<int>(where->size()), true};
      } else {
        return readPage(Page::First, size);
      }
    }
    const uint64_t rereads = keysReadAgain();
    if (db::Status fs = fillFrom(plan, from, size, firstAt); !fs.ok()) return fs;
    if (!known || keysReadAgain() == rereads) break;
  }
  const int found = find(key);
  located_ = found >= 0
                 ? found
                 : (rows_.empty() ? -1 : std::min(firstAt, static_cast<int>(rows_.size()) - 1));
  return db::Status::OK();
}

db::Status BrowseView::forEachRow(int batch, const std::function<bool(const ViewRow&)>& each) {
  if (batch < 1) return badRequest("a batch holds at least one row");
  const Plan plan = makePlan();
  Position from;
  std::vector<ViewRow> rows;
  for (;;) {
    recycle(rows.begin(), rows.end());
    rows.clear();
    if (db::Status st = readRows(plan, from, +1, batch, rows); !st.ok()) return st;
    for (const ViewRow& r : rows)
      if (!each(r)) return db::Status::OK();
    if (static_cast<int>(rows.size()) < batch) return db::Status::OK();
    from = Position{rows.back().orderValues, static_cast<int>(plan.terms.size()), false};
  }
}

db::BoundStatement BrowseView::countStatement() {
  Plan plan = makePlan();
  db::BoundStatement count{"SELECT COUNT(*) FROM " + main_.decl().name(), std::move(plan.values)};
  for (size_t i = 0; i < plan.conditions.size(); ++i)
    count.text += (i == 0 ? " WHERE " : " AND ") + plan.conditions[i];
  return count;
}

db::Status BrowseView::run(std::string statement, std::vector<db::SqlValue> values) {
  lastStatement_.text = std::move(statement);
  lastStatement_.values = std::move(values);
  return main_.sql(lastStatement_.text, lastStatement_.values);
}

std::string BrowseView::lastStatement() const {
  return db::statementWithValues(lastStatement_.text, lastStatement_.values);
}

void BrowseView::restore(int index) {
  if (index < 0 || index >= static_cast<int>(rows_.size())) return;
  rows_[index].record.restore(main_);
  if (fill_ && refill_ == Refill::OnRestore) fill_();
}

std::vector<std::string> BrowseView::bufferKey() const {
  std::vector<std::string> key;
  keyInto(key);
  return key;
}

void BrowseView::keyInto(std::vector<std::string>& key) const {
  key.resize(keyColumns_.size());
  for (size_t i = 0; i < keyColumns_.size(); ++i) sqlValueInto(main_, keyColumns_[i], key[i]);
}

ViewRow& BrowseView::addSpareRow(std::vector<ViewRow>& to) {
  std::vector<ViewRow>& from = spare_.empty() ? threadSpareRows() : spare_;
  if (from.empty()) return to.emplace_back();
  to.push_back(std::move(from.back()));
  from.pop_back();
  return to.back();
}

void BrowseView::recycle(std::vector<ViewRow>::iterator first,
                         std::vector<ViewRow>::iterator last) {
  // As many as a few batches need; more would only hold memory.
  for (auto it = first; it != last && spare_.size() < 2048; ++it) spare_.push_back(std::move(*it));
}

int BrowseView::find(const std::vector<std::string>& key) const {
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].key == key) return static_cast<int>(i);
  return -1;
}

}  // namespace classlib
