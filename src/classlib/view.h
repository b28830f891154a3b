// A browse view: the rows a list shows, read a page at a time from one main table.
//
// The view reads in the order of one of its designed sort orders (a key) or of an order
// expression that replaces it, limited by a range (the leading key components held at fixed
// values) and a filter. Each page is ONE statement handed to the main table:
//
//   SELECT <columns>, <order terms> FROM T WHERE <range> AND <filter SQL> AND <position>
//   ORDER BY <order terms> LIMIT n
//
// and the next page continues from the order values of the last row (keyset paging), taken
// from the extra result columns of that statement. The primary key ends every order, so that
// the order is total and no row is skipped or shown twice. The part of the filter that does
// not translate into SQL is tested per row, after the fill hook, and rows that fail it do not
// count to the page. docs/browse.md tells the whole story.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "classlib/record_copy.h"
#include "classlib/view_names.h"
#include "classlib/view_sql.h"
#include "classlib/view_values.h"
#include "db/status.h"
#include "db/table.h"
#include "runtime/expr/expr.h"

namespace classlib {

class SortedKeys;
struct ViewKeys;

enum class LocatorKind {
  None,
  Step,   // the user types one character on the list
  Entry,  // the user types a value into the locator's entry field
};

struct SortOrder {
  const db::Key* key = nullptr;  // nullptr: the order of the primary key
  LocatorKind locator = LocatorKind::None;
  int locatorColumn = -1;  // a component of the key; -1 without a locator
};

enum class Page { First, Last, Next, Previous };

// When the fill hook runs: for each row read and again when a row is put back into the buffer
// (restore), or for each row read only, for a hook that computes nothing but what the row
// shows (its cells are kept from the read).
enum class Refill { OnRead, OnRestore };

// One row of the page.
struct ViewRow {
  RecordCopy record;                     // the main table's fields
  std::vector<std::string> orderValues;  // the order terms, as the database computed them
  std::vector<std::string> key;          // the primary key's values, to find the row again
  std::vector<std::string> shown;        // what the capture hook keeps (a list's cells)
};

class BrowseView {
 public:
  explicit BrowseView(db::Table& main);
  ~BrowseView();
  BrowseView(const BrowseView&) = delete;
  BrowseView& operator=(const BrowseView&) = delete;

  db::Table& table() { return main_; }
  const db::Table& table() const { return main_; }
  // A table the fill hook reads for each row: its fields are fields of the view (columns may
  // show them, filters may test them per row), but never part of the statement.
  void addRelated(db::Table& t) {
    related_.push_back(&t);
    orderChanged();
  }

  struct Field {
    const db::Table* table;
    int column;
    std::string label;  // "GSAP:UPG"
  };
  // The fields of the view's tables: the main table's, then each related table's.
  std::vector<Field> fields() const;
  // The primary key of the main table (the header sort appends its components).
  const db::Key* primaryKey() const { return main_.decl().primary(); }

  // --- Sort orders. ---
  // Adds a designed order and answers its number (from 1). `locatorField` is the label of a
  // component of the key ("RQU:NRO_RQU"); a locator needs one.
  int addOrder(const db::Key* key, LocatorKind locator = LocatorKind::None,
               std::string_view locatorField = "");
  // Chooses designed order n; an order expression in force is dropped. The first order added
  // is chosen at the start.
  db::Status setOrder(int n);
  int order() const { return current_ + 1; }
  const SortOrder& sortOrder() const;

  // Replaces the designed order by an order expression ("+UPPER(GSAP:IDTERCERO),-GSAP:INDICE"),
  // keeping the locator: it then positions on the first term. An empty text restores the
  // designed order. An expression that does not parse, or whose terms do not all translate
  // into SQL (a related table's field, a function SQL does not have), is refused with a
  // BadRequest status and the designed order stays in force.
  db::Status applyOrder(std::string_view expression);
  bool orderReplaced() const { return !orderText_.empty(); }
  const std::string& orderExpression() const { return orderText_; }
  // The locator of the order in use and the main-table column it positions on (-1 for none).
  LocatorKind locator() const { return sortOrder().locator; }
  int locatorColumn() const;

  // --- Range and filter. ---
  // Holds the first `components` components of the designed order's key at the values the
  // buffer has now (RQU:COMPANIA and RQU:BODEGA, or RQUI:CNSRQU of the highlighted
  // requisition). The range stays on those columns when the order changes.
  void setRange(int components);
  // The same with the values given, as the fields take them; they are put into the buffer.
  void setRange(const std::vector<std::string>& values);
  void clearRange() {
    range_.clear();
    orderChanged();
  }
  // Takes the range columns' values from the buffer again (a list that follows another).
  void refreshRange();
  // Puts the range values into the buffer (before an insert, so the new row is in range).
  void primeRange();
  int rangeComponents() const { return static_cast<int>(range_.size()); }

  // A filter in the expression language; empty text for none. A text that does not parse is
  // refused (BadRequest with the parser's message) and the filter stays as it was.
  db::Status setFilter(std::string_view text);
  const std::string& filter() const { return filterText_; }
  // A condition in SQL on the main table's row, asked for at each read and added to the page's
  // statement as it is ("" for none): for what the filter language cannot say, such as whether
  // a related row exists. Its values must come through the SQL literal function (the
  // statement is then prepared once per distinct text).
  void setSqlCondition(std::function<std::string()> condition) {
    sqlCondition_ = std::move(condition);
  }
  // The procedure's names (GLO:, LOC:...), asked for everything the view's tables do not hold.
  void setNames(rt::expr::Resolver* parent);
  // A name the fill hook computes for each row (LOC:EXIST): filters that use it are tested
  // per row instead of being read as a constant into the statement.
  void addRowValue(std::string_view name);
  // The names of the current row: the view's fields, then the procedure's names.
  rt::expr::Resolver& names() { return rowNames_; }

  // Called for each row read, with the row in the buffer, before the per-row filter: reads the
  // related tables and computes the row's values. It must not read the main table.
  void setFillRow(std::function<void()> fill, Refill refill = Refill::OnRestore) {
    fill_ = std::move(fill);
    refill_ = refill;
  }
  // Called for each row that passes the filter, with it (and what the fill hook read) still in
  // the buffers: a list formats its cells into row.shown here.
  void setCapture(std::function<void(ViewRow&)> capture) { capture_ = std::move(capture); }

  // --- Reading. ---
  // The first or last page, or the page after or before the one read. A page holds `size` rows
  // whenever the view has that many: paging down near the end shows the last `size` rows,
  // and paging down from the last page (or up from the first) leaves the page as it is.
  db::Status readPage(Page page, int size);
  // The page from the first row at or after `value` in the order in use (the locator's column
  // takes the value as the field would; with an order expression, the first term is computed
  // from it). Near the end the page is filled with the rows before it; past the end it is the
  // last page. located() names the row found.
  db::Status locate(std::string_view value, int size);
  // The page again from its first row, with what the table holds now.
  db::Status reload(int size);
  // The page at the row whose primary key the buffer holds (after a form changed or inserted
  // it). When that row is gone, the page starts where `where` (a row's order values) stood, or
  // is the first page when none is given.
  db::Status readAround(int size, const std::vector<std::string>* where = nullptr);

  // Every row the view selects (its order, range and filter), from the first, read in batches
  // of `batch` rows that continue by key values as pages do. `each` sees each row with what
  // the fill hook read still in the buffers (row.shown holds the capture's cells) and answers
  // false to stop. The page read stays as it was; the buffer holds the last row seen.
  db::Status forEachRow(int batch, const std::function<bool(const ViewRow&)>& each);
  // "SELECT COUNT(*) FROM T WHERE ..." over the range and the SQL part of the filter, with its
  // values: the rows forEachRow reads, before the per-row part of the filter leaves some out.
  db::BoundStatement countStatement();

  const std::vector<ViewRow>& rows() const { return rows_; }
  std::vector<ViewRow>& rows() { return rows_; }
  // The row the last locate() or readAround() positioned on; -1 after the other reads.
  int located() const { return located_; }
  // Puts row i of the page back into the buffer and runs the fill hook for it (unless the hook
  // runs on reads only).
  void restore(int index);
  // The primary-key values of the buffer, and the page row that has them (-1 when none).
  std::vector<std::string> bufferKey() const;
  int find(const std::vector<std::string>& key) const;
  // How many bytes the sorted keys of an order no index serves may take (view_keys.h); an order
  // whose keys would take more is read as the database sorts it, page by page. 0: never.
  void setSortedKeysLimit(size_t bytes);
  // Fewer rows than this in the range and the filter's SQL part keep no keys: the database
  // sorts each page (view_keys.h; 0 keeps keys however few).
  void setSortedKeysFloor(size_t rows);
  // What the sorted keys of the order in use take now (0 when the view keeps none).
  size_t sortedKeysBytes() const;

  // The statement of the last page read with its values written in, for messages.
  std::string lastStatement() const;
  // The same as it was run: the text with placeholders, and the values bound to them.
  const db::BoundStatement& lastBoundStatement() const { return lastStatement_; }

 private:
  struct RangePart {
    int column;
    std::string sqlValue;  // as the database holds it
    std::string field;     // as the buffer holds it
  };
  struct Position {
    std::vector<std::string> values;
    int count = 0;
    bool inclusive = true;
  };
  // The terms of the order in use and their ORDER BY text (which tells whether a page was read
  // in this order), made once per order and range.
  struct OrderPlan {
    std::vector<OrderTerm> terms;
    std::string orderBy;
    PageParts parts;  // the page statement's text that stays with the order
    bool valid = false;
  };
  struct Plan {
    const std::vector<OrderTerm>& terms;  // see OrderPlan
    const std::string& orderBy;
    const PageParts& parts;
    std::vector<std::string> conditions;  // range, then the filter's SQL part
    std::vector<db::SqlValue> values;     // bound to the conditions' placeholders
    std::vector<rt::expr::Expr> perRow;
  };

  Plan makePlan();
  const OrderPlan& orderPlan();
  void orderChanged() { orderPlan_.valid = false; }
  // Whether the order expression names nothing but the main table's columns, so that its
  // terms read the same at every read (another name is read as its value of the moment).
  bool expressionOfColumns() const;
  // A row of an earlier page to fill again (its strings keep their room), put at the end of
  // `to`; and rows given back.
  ViewRow& addSpareRow(std::vector<ViewRow>& to);
  void recycle(std::vector<ViewRow>::iterator first, std::vector<ViewRow>::iterator last);
  // The primary-key values of the buffer into `key`, over what it held.
  void keyInto(std::vector<std::string>& key) const;
  std::vector<OrderTerm> keyTerms() const;
  std::optional<std::vector<OrderTerm>> expressionTerms();
  void appendTieBreakers(std::vector<OrderTerm>& terms, const std::vector<bool>& covered) const;
  OrderTerm columnTerm(int column, bool descending) const;
  bool inRange(int column) const;
  // The primary key's columns, or every column without one.
  const std::vector<int>& keyColumns() const { return keyColumns_; }
  // Reads up to `want` rows that pass the per-row filter, from `from` in direction dir, in the
  // order read.
  db::Status readRows(const Plan& plan, const Position& from, int dir, int want,
                      std::vector<ViewRow>& out);
  // A page from `from` forward, filled up with the rows before it near the end; answers the
  // index of the first row at or after `from` (rows.size() when none is).
  db::Status fillFrom(const Plan& plan, const Position& from, int size, int& firstAt);
  int locatorTerm(const Plan& plan) const;
  // Runs the page statement in lastStatement_ and reads its rows with their order values; with
  // `mark`, the statement's last column is a mark of other connections' writes (the same in
  // every row), kept there.
  db::Status readBatch(const Plan& plan, std::vector<ViewRow>& batch, std::string* mark = nullptr);
  // Runs the fill hook and the per-row filter on the rows of a batch in turn, moving those that
  // pass into `out` until `want` is down to 0.
  db::Status admit(const Plan& plan, std::vector<ViewRow>& batch, int& want,
                   std::vector<ViewRow>& out);
  // readRows through the sorted keys of the order (view_keys.cpp); nothing when the order is
  // read as the database sorts it.
  std::optional<db::Status> readRowsByKeys(const Plan& plan, const Position& from, int dir,
                                           int want, std::vector<ViewRow>& out);
  // The order values of the row with the primary key `key` as the sorted keys of the order
  // hold them (nothing when the order keeps none, or they do not hold the row).
  std::optional<std::vector<std::string>> orderValuesInKeys(const Plan& plan,
                                                            const std::vector<std::string>& key);
  // How many times a page found the sorted keys outdated by another connection's commit.
  uint64_t keysReadAgain() const;
  // The keys of the order (nullptr: the database sorts); `built` tells they were read now.
  SortedKeys* keysFor(const Plan& plan, bool& built);
  bool servedByIndex(const Plan& plan) const;
  // The places in keyColumns() of the key's columns beyond the range: with the range's
  // conditions they name a row, and they are what a sorted key holds.
  std::vector<size_t> keyPlacesBeyondRange() const;
  // The rows of the keys, their values appended to `values`.
  std::string keyCondition(const std::vector<std::vector<std::string>>& keys,
                           std::vector<db::SqlValue>& values) const;
  // The rows of sorted-key entries by their places in the table, their values appended.
  std::string addressCondition(const SortedKeys& keys, const std::vector<size_t>& entries,
                               std::vector<db::SqlValue>& values) const;
  // Puts a batch's rows in the order of the entries; false unless it holds the rows of the
  // entries, each once, and no other.
  bool inEntryOrder(const SortedKeys& keys, const std::vector<size_t>& entries,
                    std::vector<ViewRow>& batch);
  // Reads the rows of the entries into `batch` (by their places, checked, else by key);
  // `stale` when, with `checkMark`, the database tells of a commit to the table by another
  // connection since the keys were read.
  db::Status readEntries(const Plan& plan, const SortedKeys& keys,
                         const std::vector<size_t>& entries, int dir, std::vector<ViewRow>& batch,
                         bool checkMark, bool& stale);
  // Hands the main table a statement of the view with its values (kept for lastStatement()).
  db::Status run(std::string statement, std::vector<db::SqlValue> values);

  db::Table& main_;
  std::vector<db::Table*> related_;
  std::set<std::string, std::less<>> rowValues_;
  ViewNames rowNames_, filterNames_, orderNames_;

  std::vector<SortOrder> orders_;
  int current_ = 0;
  std::vector<RangePart> range_;
  std::string filterText_;
  rt::expr::Expr filter_;
  std::string orderText_;
  rt::expr::Order order_;
  int exprLocator_ = -1;  // the column an order expression's locator positions on

  std::function<void()> fill_;
  Refill refill_ = Refill::OnRestore;
  std::function<void(ViewRow&)> capture_;
  std::function<std::string()> sqlCondition_;

  std::unique_ptr<ViewKeys> keys_;  // the sorted keys of an order no index serves

  std::vector<ViewRow> rows_;
  std::vector<ViewRow> batch_;     // the rows of one statement, before the hooks and the filter
  std::vector<ViewRow> arranged_;  // a batch read by sorted keys, put in their order
  std::vector<ViewRow> spare_;     // rows of earlier pages, filled again by later reads
  std::vector<int> keyColumns_;
  OrderPlan orderPlan_;
  std::string pageOrder_;  // the order the page was read in; another order starts afresh
  int located_ = -1;
  db::BoundStatement lastStatement_;
};

}  // namespace classlib
