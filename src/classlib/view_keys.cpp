// A browse view in an order no index serves (UPPER() of a column, a column without an index)
// keeps the sorted keys of the rows it selects for as long as the order, the range and the
// filter stay: built once with one scan, followed through the table layer's writes, read again
// after another connection's commit to the table, and each page then read by the rows' places
// in the table, checked against their keys (docs/browse.md, "Orders no index serves"). A range
// of few rows keeps none.
#include <algorithm>

#include "classlib/view.h"
#include "classlib/view_keys.h"
#include "db/database.h"
#include "db/outside_writes.h"
#include "db/row_changes.h"
#include "runtime/fold.h"

namespace classlib {

namespace {

// Applying more written rows than this one by one costs more than reading the keys again.
constexpr size_t kMostRowsApplied = 256;

// The keys of a view whose bounds change: none kept and none refused, read again at the next read.
ViewKeys& forgotten(std::unique_ptr<ViewKeys>& keys) {
  if (!keys) keys = std::make_unique<ViewKeys>();
  keys->keys.reset();
  keys->signature.clear();
  keys->refused.clear();
  return *keys;
}

}  // namespace

void BrowseView::setSortedKeysLimit(size_t bytes) {
  forgotten(keys_).limit = bytes;
}

void BrowseView::setSortedKeysFloor(size_t rows) {
  forgotten(keys_).floor = rows;
}

size_t BrowseView::sortedKeysBytes() const {
  return keys_ && keys_->keys ? keys_->keys->bytes() : 0;
}

bool BrowseView::servedByIndex(const Plan& plan) const {
  if (plan.terms.empty()) return true;
  // An index whose first component beyond the range is the first term reads the rows in its
  // order; the database then sorts only runs of equal values.
  const OrderTerm& first = plan.terms.front();
  for (const auto& key : main_.decl().keys()) {
    for (const db::KeyPart& p : key->parts) {
      if (inRange(p.column)) continue;
      if (p.column == first.column) return true;
      break;
    }
  }
  // The same for an index over folded texts, which a FOLD() term reads in its order.
  for (const db::TableDecl::FoldedIndex& index : main_.decl().foldedIndexes()) {
    for (const auto& [column, folded] : index.parts) {
      if (!folded && inRange(column)) continue;
      const std::string sql = columnTerm(column, false).sql;
      if (first.sql == (folded ? std::string(rt::kFoldSqlFunction) + "(" + sql + ")" : sql))
        return true;
      break;
    }
  }
  return false;
}

std::vector<size_t> BrowseView::keyPlacesBeyondRange() const {
  std::vector<size_t> places;
  for (size_t i = 0; i < keyColumns().size(); ++i)
    if (!inRange(keyColumns()[i])) places.push_back(i);
  return places;
}

std::string BrowseView::keyCondition(const std::vector<std::vector<std::string>>& keys,
                                     std::vector<db::SqlValue>& values) const {
  std::vector<int> cols;
  for (size_t i : keyPlacesBeyondRange()) cols.push_back(keyColumns()[i]);
  if (cols.empty() || keys.empty()) return "";
  auto literal = [&](size_t i, const std::string& v) {
    return placeholder(values, boundValue(v, numericColumn(main_, cols[i])));
  };
  std::string s;
  if (cols.size() == 1) {
    s = columnTerm(cols[0], false).sql + " IN (";
    for (size_t k = 0; k < keys.size(); ++k) s += (k ? ", " : "") + literal(0, keys[k][0]);
    return s + ")";
  }
  std::vector<std::string> names;
  for (int c : cols) names.push_back(columnTerm(c, false).sql);
  for (size_t k = 0; k < keys.size(); ++k) {
    s += k ? " OR (" : "((";
    for (size_t i = 0; i < cols.size(); ++i)
      s += (i ? " AND " : "") + names[i] + " = " + literal(i, keys[k][i]);
    s += ")";
  }
  return s + ")";
}

SortedKeys* BrowseView::keysFor(const Plan& plan, bool& built) {
  built = false;
  if (!orderReplaced() || servedByIndex(plan)) {
    if (keys_) keys_->keys.reset();
    return nullptr;
  }
  if (!keys_) keys_ = std::make_unique<ViewKeys>();
  ViewKeys& vk = *keys_;
  std::string signature = orderByList(plan.terms, 1);
  // The conditions with their values: keys of another range or filter value are others.
  for (const std::string& c : plan.conditions)
    signature += "\n" + db::statementWithValues(c, plan.values);
  if (vk.limit == 0 || vk.refused == signature) return nullptr;
  const std::string& table = main_.decl().name();
  // Other connections' writes (another user's, another program's on the same file) are not in
  // this process's log: when the database tells of a commit to the table by another connection
  // since the keys were read, they are read again. The page's statement reads the mark with
  // its rows (readEntries) where the database gives it so; it is asked here before the keys
  // are read, and before each page where it cannot.
  vk.markSql = db::outsideWriteMarkSql(table);
  std::string outside;
  if (vk.keys && vk.markSql.empty()) {
    outside = db::outsideWriteMark(table);
    if (outside.empty() || outside != vk.outside) vk.keys.reset();
  }
  // The usual read: the keys are those of this order and nothing was written since.
  if (vk.keys && vk.signature == signature && db::lastWriteTo(table) == vk.seen)
    return vk.keys.get();

  // The key columns beyond the range: with the range's conditions they name a row.
  const std::vector<int>& all = keyColumns();
  const std::vector<size_t> logged = keyPlacesBeyondRange();  // also places in a logged key
  std::vector<int> cols;
  for (size_t i : logged) cols.push_back(all[i]);
  // The terms, then the key columns that no term is (the primary key's tie-breakers are).
  const bool sqlite = db::backend() == db::Backend::Sqlite;
  std::string select = "SELECT ";
  for (size_t i = 0; i < plan.terms.size(); ++i) select += (i ? ", " : "") + plan.terms[i].sql;
  std::vector<int> keyFrom;
  int columns = static_cast<int>(plan.terms.size());
  for (int c : cols) {
    const std::string sql = columnTerm(c, false).sql;
    auto term = std::find_if(plan.terms.begin(), plan.terms.end(),
                             [&](const OrderTerm& t) { return t.sql == sql; });
    if (term != plan.terms.end()) {
      keyFrom.push_back(static_cast<int>(term - plan.terms.begin()));
    } else {
      keyFrom.push_back(columns++);
      select += ", " + sql;
    }
  }
  // The row's place in the table last: a page reads its rows by it (readRowsByKeys).
  const int addressFrom = columns;
  select += ", " + main_.decl().name() + (sqlite ? ".rowid" : ".ctid");
  select += " FROM " + main_.decl().name();
  std::string where;  // the range, the filter's SQL part, the SQL condition
  for (const std::string& c : plan.conditions)
    if (!c.empty()) where += (where.empty() ? "" : " AND ") + c;

  if (vk.keys && vk.signature == signature) {
    const uint64_t last = db::lastWriteTo(table);
    if (last == vk.seen) return vk.keys.get();
    std::vector<std::vector<std::string>> written;
    if (db::rowsWrittenSince(table, vk.seen, written) && written.size() <= kMostRowsApplied &&
        !vk.keys->worthRebuilding()) {
      // Each row written is dropped and read again: it may have moved, left or come in.
      std::sort(written.begin(), written.end());
      written.erase(std::unique(written.begin(), written.end()), written.end());
      std::vector<std::vector<std::string>> keys;
      for (const std::vector<std::string>& w : written) {
        if (w.size() != all.size()) continue;
        std::vector<std::string> k;
        for (size_t i : logged) k.push_back(w[i]);
        keys.push_back(std::move(k));
      }
      vk.keys->erase(keys);
      bool ok = true;
      db::Status st;
      std::vector<db::SqlValue> values = plan.values;
      const std::string rows = keyCondition(keys, values);
      if (!keys.empty())
        // Kept prepared: its text is the same for as many rows written, which is mostly one.
        st = db::scanRows(
            select + " WHERE " + rows + (where.empty() ? "" : " AND " + where), values,
            [&](const db::ScanValue* values, int n) {
              ok = vk.keys->insert(values, n);
              return ok;
            },
            db::ScanStatement::Kept);
      vk.keys->settle();
      if (st.ok() && ok) {
        vk.seen = last;
        return vk.keys.get();
      }
    }
  }

  // Build the keys: the write number first, so that a write during the scan is applied after.
  KeyShape shape;
  for (const OrderTerm& t : plan.terms) {
    shape.termNumeric.push_back(t.numeric);
    shape.descending.push_back(t.descending);
  }
  for (int c : cols) shape.keyNumeric.push_back(numericColumn(main_, c));
  shape.keyFrom = keyFrom;
  shape.addressFrom = addressFrom;
  vk.keys.reset();
  vk.signature = signature;
  if (!vk.markSql.empty() || outside.empty()) outside = db::outsideWriteMark(table);
  vk.seen = db::lastWriteTo(table);
  vk.outside = outside;
  auto keys = std::make_unique<SortedKeys>(std::move(shape), vk.limit);
  SortedKeys::Outcome outcome;
  if (db::Status st = keys->build(table, select, where, plan.values, outcome);
      !st.ok() || outcome != SortedKeys::Outcome::Built) {
    // Too many rows, a value of another kind, or the statement refused: the database sorts.
    vk.refused = signature;
    return nullptr;
  }
  // A small range: each page as the database sorts it, until the order, the range or the
  // filter change.
  if (keys->size() < vk.floor) {
    vk.refused = signature;
    return nullptr;
  }
  vk.keys = std::move(keys);
  built = true;
  return vk.keys.get();
}

std::string BrowseView::addressCondition(const SortedKeys& keys, const std::vector<size_t>& entries,
                                         std::vector<db::SqlValue>& values) const {
  const std::string& table = main_.decl().name();
  if (db::backend() == db::Backend::Sqlite) {
    std::string s = table + ".rowid IN (";
    for (size_t i = 0; i < entries.size(); ++i) {
      db::SqlValue v;
      v.kind = db::SqlValue::Kind::Integer;
      v.integer = static_cast<long long>(keys.addressOf(entries[i]));
      s += (i ? ", " : "") + placeholder(values, std::move(v));
    }
    return s + ")";
  }
  // One array of row places ("(block,n)"), so that the statement's text is the same whatever
  // the rows; the server reads them straight from their blocks.
  std::string array = "{";
  for (size_t i = 0; i < entries.size(); ++i) {
    const uint64_t a = keys.addressOf(entries[i]);
    array +=
        (i ? ",\"(" : "\"(") + std::to_string(a >> 16) + "," + std::to_string(a & 0xffff) + ")\"";
  }
  array += "}";
  return table + ".ctid = ANY(" + placeholder(values, db::SqlValue::ofText(array)) + "::tid[])";
}

bool BrowseView::inEntryOrder(const SortedKeys& keys, const std::vector<size_t>& entries,
                              std::vector<ViewRow>& batch) {
  if (batch.size() != entries.size()) return false;
  const std::vector<size_t> beyond = keyPlacesBeyondRange();
  // The rows by their keys, in the form the entries hold them.
  std::vector<std::pair<std::string, size_t>> got;
  got.reserve(batch.size());
  std::vector<std::string> parts(beyond.size());
  for (size_t r = 0; r < batch.size(); ++r) {
    for (size_t i = 0; i < beyond.size(); ++i) parts[i] = batch[r].key[beyond[i]];
    got.emplace_back(keys.encodedKey(parts), r);
  }
  std::sort(got.begin(), got.end());
  // Keys are unique: each entry finds its own row, or the batch is not theirs.
  std::vector<size_t> from;
  from.reserve(entries.size());
  for (size_t e : entries) {
    const std::string_view want = keys.encodedKeyOf(e);
    auto it = std::lower_bound(got.begin(), got.end(), want,
                               [](const auto& g, std::string_view k) { return g.first < k; });
    if (it == got.end() || it->first != want) return false;
    from.push_back(it->second);
  }
  std::vector<ViewRow>& arranged = arranged_;
  arranged.clear();
  for (size_t r : from) arranged.push_back(std::move(batch[r]));
  batch.swap(arranged);
  arranged.clear();
  return true;
}

db::Status BrowseView::readEntries(const Plan& plan, const SortedKeys& keys,
                                   const std::vector<size_t>& entries, int dir,
                                   std::vector<ViewRow>& batch, bool checkMark, bool& stale) {
  const int n = static_cast<int>(entries.size());
  // With the rows, the mark of other connections' commits, when the database gives it so.
  const std::string& markSql = keys_->markSql;
  std::string mark;
  // The statement's parts, with the mark's column, made once per order and mark.
  ViewKeys& vk = *keys_;
  if (vk.partsFor != plan.orderBy || vk.partsMark != markSql) {
    vk.parts = pageParts(main_.decl(), plan.terms);
    if (!markSql.empty()) {
      const std::string from = " FROM " + main_.decl().name();
      vk.parts.head.insert(vk.parts.head.size() - from.size(), ", " + markSql);
    }
    vk.unordered = vk.parts;
    vk.unordered.ordered = false;
    vk.partsFor = plan.orderBy;
    vk.partsMark = markSql;
  }
  auto read = [&](const std::string& condition, std::vector<db::SqlValue> values, bool ordered) {
    writePageStatement(ordered ? vk.parts : vk.unordered, plan.conditions, condition, dir, n,
                       lastStatement_.text);
    lastStatement_.values = std::move(values);
    return readBatch(plan, batch, markSql.empty() ? nullptr : &mark);
  };
  // A mark that moved since the keys were read: the rows are read again after the keys.
  auto moved = [&] {
    if (!checkMark || markSql.empty()) return false;
    if (batch.empty()) mark = db::outsideWriteMark(main_.decl().name());
    return mark != keys_->outside;
  };
  if (keys.hasAddresses()) {
    std::vector<db::SqlValue> values = plan.values;
    std::string condition = addressCondition(keys, entries, values);
    // The rows come in the order of the database's choosing and are put in the entries' order,
    // which is the order's: the database need not sort them.
    if (db::Status st = read(std::move(condition), std::move(values), false); !st.ok()) return st;
    stale = moved();
    // Every row asked for, and no other: what reading them by key would have read.
    if (stale || inEntryOrder(keys, entries, batch)) return db::Status::OK();
    recycle(batch.begin(), batch.end());
  }
  // By key: a place no longer held the row it held when the keys were read, a row left the
  // range or the filter, or the keys hold no places.
  std::vector<std::vector<std::string>> byKey;
  for (size_t e : entries) byKey.push_back(keys.keyOf(e));
  std::vector<db::SqlValue> values = plan.values;
  std::string condition = keyCondition(byKey, values);
  if (db::Status st = read(std::move(condition), std::move(values), true); !st.ok()) return st;
  stale = moved();
  return db::Status::OK();
}

std::optional<std::vector<std::string>> BrowseView::orderValuesInKeys(
    const Plan& plan, const std::vector<std::string>& key) {
  bool built = false;
  SortedKeys* keys = keysFor(plan, built);
  if (!keys || key.size() != keyColumns().size()) return std::nullopt;
  std::vector<std::string> parts;  // the key's columns beyond the range, as the keys hold them
  for (size_t i : keyPlacesBeyondRange()) parts.push_back(key[i]);
  const std::optional<size_t> at = keys->find(parts);
  if (!at) return std::nullopt;
  return keys->orderValuesOf(*at);
}

uint64_t BrowseView::keysReadAgain() const {
  return keys_ ? keys_->readAgain : 0;
}

std::optional<db::Status> BrowseView::readRowsByKeys(const Plan& plan, const Position& from,
                                                     int dir, int want, std::vector<ViewRow>& out) {
  for (;;) {
    bool built = false;
    SortedKeys* keys = keysFor(plan, built);
    if (!keys) return std::nullopt;
    // The next entry to take: going back, the entries before `at`.
    size_t at = 0;
    if (from.count == 0)
      at = dir > 0 ? 0 : keys->size();
    else
      at = keys->firstFrom(from.values, from.count, dir > 0 ? from.inclusive : !from.inclusive);
    const size_t had = out.size();
    int left = want, limit = want;
    bool stale = false;
    std::vector<size_t> entries;
    while (left > 0 && !stale) {
      entries.clear();
      while (static_cast<int>(entries.size()) < limit && (dir > 0 ? at < keys->size() : at > 0))
        entries.push_back(dir > 0 ? at++ : --at);
      if (entries.empty()) break;
      std::vector<ViewRow>& batch = batch_;
      // Keys just read are as new as the mark they were read at: a commit since then shows at
      // the next read, as it would have had it come a moment later.
      if (db::Status st = readEntries(plan, *keys, entries, dir, batch, !built, stale); !st.ok())
        return st;
      if (stale) break;
      if (db::Status st = admit(plan, batch, left, out); !st.ok()) return st;
      // Rows the per-row filter leaves out are read in growing batches.
      limit = plan.perRow.empty() ? left : std::min(std::max(left, limit * 2), 1024);
    }
    if (!stale) return db::Status::OK();
    // Another connection committed to the table since the keys were read: the rows read from
    // them go, and the keys are read again.
    recycle(batch_.begin(), batch_.end());
    batch_.clear();
    recycle(out.begin() + static_cast<ptrdiff_t>(had), out.end());
    out.resize(had);
    keys_->keys.reset();
    ++keys_->readAgain;
  }
}

}  // namespace classlib
