/*
 * Moves rows between a caller's record and the database through prepared statements. A typical
 * operation gets the session, asks the fault plan, finds or prepares its statement in cache_,
 * loads the inputs, executes, and leaves its answer in last_. set only stores a position in
 * cursor_, which next and previous read from in batches; sql puts a statement reader in the same
 * place, so one replaces the other. identity_ remembers the primary key of the row last read or
 * written, so update and remove reach that row even after the record's key fields have been
 * changed.
 */
#include "db/table.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "db/detail/fields.h"
#include "db/detail/pg_rows.h"
#include "db/detail/prepared.h"
#include "db/detail/session.h"
#include "db/detail/sql_text.h"
#include "db/detail/sqlite_rows.h"
#include "db/fault_plan.h"
#include "db/row_changes.h"

namespace db {

using detail::fieldInt;
using detail::Prepared;
using detail::setFieldInt;

namespace {

// Slots of the statement cache: one per operation, key and variant.
enum Op : uint64_t { kInsert = 1, kUpdate, kDelete, kGet, kChunk, kUpdateColumns };
// Columns an update of some columns names by bit in its slot's variant.
constexpr int kMaskColumns = 40;

// The operation sits in bits 56 and up, the key in bits 40 to 55 and the variant below.
// slotOf(kGet, 3) is 4 << 56 | 3 << 40. A variant must stay under 2^40, or it would run into the
// key; kMaskColumns keeps to that limit.
uint64_t slotOf(Op op, uint64_t key = 0, uint64_t variant = 0) {
  return (op << 56) | (key << 40) | variant;
}

// The shortest text that reads back as the same double, such as 0.1 or 5. identity_ relies on this
// when a Real key value goes to text and back.
std::string shortest(double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// Reads as far as the text forms a number: " 12abc" gives 12. Text that does not start with a
// number, or one out of range, leaves 0.
double parseNumber(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  double v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

}  // namespace

// A position in key order: the values of the ordering columns of the last row read (or of the
// position given to set), and the batch being served.
struct Table::Cursor {
  // Only the address is kept, so the Key given to set must outlive the cursor.
  const Key* key = nullptr;
  std::vector<int> order;           // ordering columns: the key's, then the tie-breakers
  std::vector<bool> descending;     // per ordering column
  // Has a slot for each ordering column from the start; only the first posCount of them hold
  // values.
  std::vector<detail::InSlot> pos;  // values of the ordering columns at the position
  int posCount = 0;                 // how many leading ordering columns the position holds
  bool inclusive = true;            // whether rows equal to the position are read
  int dir = 0;                      // direction of the batch being served; 0 = none
  // Borrowed from cache_, so it must be cleared before the cache is.
  Prepared* batch = nullptr;
  int nextRow = 0;
  int limit = 0;
  // Rows of an SQL statement handed to the table.
  bool sqlMode = false;
  // Null once dropStatements has run; reading then answers EndOfData.
  std::unique_ptr<detail::StatementRows> rows;
};

Table::Table(const TableDecl& decl, void* record) : decl_(decl), record_(record) {}

Table::~Table() {
  dropStatements();
}

void Table::dropStatements() {
  // A cursor keeps its position but loses its statements; its next read prepares them again.
  if (cursor_) {
    cursor_->batch = nullptr;
    cursor_->dir = 0;
    cursor_->rows.reset();
  }
  // Prepared statements belong to one session, so they go with it. The cursor let go of its batch
  // above, since that points into this cache.
  cache_.clear();
  if (session_) session_->tables.erase(this);
  session_ = nullptr;
}

Status Table::fail(Status s) {
  last_ = s;
  return s;
}

// A planned fault ends the operation before its SQL runs. The plan may also ask for this thread's
// connection to be dropped, so callers return at once and do not use their session pointer again.
Status Table::planned(FaultOp op) {
  Status s = FaultPlan::check(decl_.name(), op);
  if (s.ok()) return s;
  if (FaultPlan::takeDropRequest()) disconnectThisThread();
  return fail(s);
}

detail::Session* Table::sessionOrFail() {
  Status err;
  detail::Session* s = detail::session(err);
  if (!s) {
    last_ = err;
    return nullptr;
  }
  // Statements prepared on another session are useless on this one. dropStatements must run before
  // session_ is replaced, because it takes the table off the old session's list.
  if (s != session_) {
    dropStatements();
    session_ = s;
    s->tables.insert(this);
  }
  return s;
}

void Table::clear() {
  const auto& cols = decl_.columns();
  for (size_t c = 0; c < cols.size(); ++c) {
    void* p = fieldAddress(static_cast<int>(c));
    switch (cols[c].type) {
      case Type::Text:
        static_cast<rt::TextBase*>(p)->clear();
        break;
      case Type::Real:
        *static_cast<double*>(p) = 0;
        break;
      default:
        // A Date is cleared as a plain Long, so the zero is stored as it stands.
        setFieldInt(p, cols[c].type == Type::Date ? Type::Long : cols[c].type, 0);
    }
  }
}

// Null for a column that is not Text, so callers check the type before using the result.
rt::TextBase* Table::textField(int column) {
  if (decl_.columns()[column].type != Type::Text) return nullptr;
  return static_cast<rt::TextBase*>(fieldAddress(column));
}

const rt::TextBase* Table::textField(int column) const {
  if (decl_.columns()[column].type != Type::Text) return nullptr;
  return static_cast<const rt::TextBase*>(fieldAddress(column));
}

std::string Table::fieldText(int column) const {
  const Column& c = decl_.columns()[column];
  const void* p = fieldAddress(column);
  switch (c.type) {
    case Type::Text:
      return static_cast<const rt::TextBase*>(p)->str();
    case Type::Real:
      return shortest(*static_cast<const double*>(p));
    // Gives the rt::Date number itself, not yyyymmdd; loadIdentity counts on that when it turns
    // the text back.
    case Type::Date:
      return std::to_string(*static_cast<const rt::Date*>(p));
    default:
      return std::to_string(fieldInt(p, c.type));
  }
}

double Table::fieldNumber(int column) const {
  const Column& c = decl_.columns()[column];
  const void* p = fieldAddress(column);
  switch (c.type) {
    case Type::Text:
      return parseNumber(static_cast<const rt::TextBase*>(p)->view());
    case Type::Real:
      return *static_cast<const double*>(p);
    case Type::Date:
      return *static_cast<const rt::Date*>(p);
    default:
      return fieldInt(p, c.type);
  }
}

// Any field that is not Text goes through parseNumber, so "12abc" stores 12 and a Date takes the
// number as an rt::Date value.
void Table::setFieldText(int column, std::string_view value) {
  const Column& c = decl_.columns()[column];
  void* p = fieldAddress(column);
  if (c.type == Type::Text)
    static_cast<rt::TextBase*>(p)->assign(value, c.width);
  else
    setFieldNumber(column, parseNumber(value));
}

void Table::setFieldNumber(int column, double value) {
  const Column& c = decl_.columns()[column];
  void* p = fieldAddress(column);
  switch (c.type) {
    case Type::Text:
      static_cast<rt::TextBase*>(p)->assign(shortest(value), c.width);
      break;
    case Type::Real:
      *static_cast<double*>(p) = value;
      break;
    case Type::Date:
      *static_cast<rt::Date*>(p) = static_cast<rt::Date>(value);
      break;
    default:
      // Fractions are cut toward zero: 2.9 stores 2 and -2.9 stores -2.
      setFieldInt(p, c.type, static_cast<long long>(std::trunc(value)));
  }
}

namespace {

// Copies row `r` of a batch into the record, column by column in declaration order.
void copyRow(const Prepared& p, int r, Table& t) {
  const auto& cols = t.decl().columns();
  for (size_t c = 0; c < p.out.size(); ++c) {
    const detail::OutColumn& oc = p.out[c];
    // The record has no NULL: it arrives as an empty text or 0.
    const bool null = p.inds[c][r] == soci::i_null;
    void* f = t.fieldAddress(static_cast<int>(c));
    if (oc.type == Type::Text) {
      auto* tb = static_cast<rt::TextBase*>(f);
      if (null)
        tb->clear();
      else
        tb->assign(p.texts[oc.store][r], cols[c].width);
    } else if (oc.type == Type::Real) {
      *static_cast<double*>(f) = null ? 0 : p.reals[oc.store][r];
    } else {
      setFieldInt(f, oc.type, null ? 0 : p.ints[oc.store][r]);
    }
  }
}

// The value of a record field as a statement input (texts without trailing blanks).
void loadSlot(detail::InSlot& s, const Table& t, int column) {
  const void* f = t.fieldAddress(column);
  // Slots are built with their column's type, so switching on the slot's type also matches how the
  // field is laid out.
  switch (s.type) {
    case Type::Text: {
      std::string_view v = static_cast<const rt::TextBase*>(f)->clipped();
      s.s.assign(v.data(), v.size());
      break;
    }
    case Type::Real:
      s.d = *static_cast<const double*>(f);
      break;
    default:
      s.i = fieldInt(f, s.type);
  }
}

// The value of a batch row's column as a statement input.
void loadSlotFromBatch(detail::InSlot& s, const Prepared& p, int r, int column) {
  // Read from the batch and not from the record, so the position holds the value the database
  // returned.
  const detail::OutColumn& oc = p.out[column];
  const bool null = p.inds[column][r] == soci::i_null;
  switch (oc.type) {
    case Type::Text: {
      std::string_view v = null ? std::string_view() : rt::clip(p.texts[oc.store][r]);
      s.s.assign(v.data(), v.size());
      break;
    }
    case Type::Real:
      s.d = null ? 0 : p.reals[oc.store][r];
      break;
    default:
      s.i = null ? 0 : p.ints[oc.store][r];
  }
}

std::vector<Type> columnTypes(const TableDecl& d) {
  std::vector<Type> v;
  for (const auto& c : d.columns()) v.push_back(c.type);
  return v;
}

}  // namespace

Status Table::get(const Key& key) {
  cursor_.reset();  // first, so that a statement of ours still streaming is not kept for nothing
  detail::Session* s = sessionOrFail();
  if (!s) return last_;
  if (Status f = planned(FaultOp::Get); !f.ok()) return f;
  const uint64_t slot = slotOf(kGet, key.index);
  try {
    // A reference into the cache: if prepare throws, the slot stays empty and the next call tries
    // again.
    std::unique_ptr<Prepared>& p = cache_[slot];
    if (!p) {
      std::vector<Type> in;
      std::vector<int> src;
      for (const KeyPart& kp : key.parts) {
        in.push_back(decl_.columns()[kp.column].type);
        src.push_back(kp.column);
      }
      p = detail::prepare(s->sql, detail::selectByKey(decl_, key), in, src, columnTypes(decl_), 2);
    }
    // The key values come from the record itself, so the caller fills the key fields before get; a
    // row that is found then overwrites the whole record.
    for (size_t i = 0; i < p->in.size(); ++i) loadSlot(p->in[i], *this, p->inSource[i]);
    p->execute();
    // Not finding a row leaves both the record and identity_ as they were.
    if (p->rows == 0)
      return fail(Status(Code::NotFound, "no " + decl_.name() + " row with that " + key.name));
    copyRow(*p, 0, *this);
    detail::countRowsRead(1);
    rememberIdentity();
  } catch (const std::exception& e) {
    return fail(detail::fromDriver(e));
  }
  last_ = Status::OK();
  return last_;
}

// No components means no starting condition: next begins at the first row in key order, previous
// at the last.
Status Table::set(const Key& key) {
  return set(key, 0);
}

// Runs no SQL. The leading key fields are copied from the record now, so later changes to the
// record do not move the position.
Status Table::set(const Key& key, int components) {
  if (!sessionOrFail()) return last_;
  if (components < 0 || components > static_cast<int>(key.parts.size()))
    return fail(Status(Code::BadRequest, "key " + key.name + " has " +
                                             std::to_string(key.parts.size()) + " components"));
  cursor_ = std::make_unique<Cursor>();
  Cursor& c = *cursor_;
  c.key = &key;
  for (const KeyPart& kp : key.parts) {
    c.order.push_back(kp.column);
    c.descending.push_back(kp.descending);
  }
  // Rows with equal key values need a fixed order among themselves; otherwise a batch ending
  // between them could skip or repeat one.
  for (int col : detail::tieBreakers(decl_, key)) {
    c.order.push_back(col);
    c.descending.push_back(false);
  }
  for (size_t i = 0; i < c.order.size(); ++i) c.pos.emplace_back(decl_.columns()[c.order[i]].type);
  for (int i = 0; i < components; ++i) loadSlot(c.pos[i], *this, c.order[i]);
  c.posCount = components;
  c.inclusive = true;
  last_ = Status::OK();
  return last_;
}

Status Table::next() {
  return readDirection(+1);
}
Status Table::previous() {
  return readDirection(-1);
}

Status Table::startBatch(int dir) {
  Cursor& c = *cursor_;
  detail::Session* s = sessionOrFail();
  if (!s) return last_;
  if (Status f = planned(FaultOp::Read); !f.ok()) return f;
  // Batches grow as the reader keeps reading: a list page costs a small batch, a long run
  // reads in large ones.
  c.limit = c.limit == 0 ? 32 : std::min(c.limit * 4, 2048);
  // The statement's text depends on all four values, so each combination has its own slot. Reading
  // forward past a full two-column position with limit 32 gives 1 << 32 | 2 << 24 | 0 << 16 | 32.
  // The limit fits its 16 bits because it stops at 2048.
  const uint64_t variant =
      (static_cast<uint64_t>(dir > 0) << 32) | (static_cast<uint64_t>(c.posCount) << 24) |
      (static_cast<uint64_t>(c.inclusive) << 16) | static_cast<uint64_t>(c.limit);
  const uint64_t slot = slotOf(kChunk, c.key->index, variant);
  std::unique_ptr<Prepared>& p = cache_[slot];
  if (!p) {
    detail::PositionSql ps = detail::positionCondition(decl_, c.order, c.descending, c.posCount,
                                                       c.inclusive, dir, s->backend);
    std::string text =
        detail::selectOrdered(decl_, c.order, c.descending, dir, ps.condition, c.limit);
    std::vector<Type> in;
    // Here the sources are indexes into c.order, not column numbers as in get, because these
    // inputs come from the position and not from the record.
    for (int pi : ps.sources) in.push_back(decl_.columns()[c.order[pi]].type);
    p = detail::prepare(s->sql, text, in, ps.sources, columnTypes(decl_), c.limit + 1);
  }
  // The values are copied in for every batch. Once the limit stays at 2048, the next batch can use
  // the same Prepared and overwrite the rows just served, which works because pos has its own
  // copies.
  for (size_t i = 0; i < p->in.size(); ++i) {
    const detail::InSlot& v = c.pos[p->inSource[i]];
    p->in[i].s = v.s;
    p->in[i].i = v.i;
    p->in[i].d = v.d;
  }
  p->execute();
  c.batch = p.get();
  c.nextRow = 0;
  c.dir = dir;
  return Status::OK();
}

Status Table::readDirection(int dir) {
  if (!cursor_)
    return fail(Status(Code::BadRequest, "read of " + decl_.name() + " without a position"));
  Cursor& c = *cursor_;
  try {
    if (c.sqlMode) {
      if (dir < 0)
        return fail(Status(Code::BadRequest, "the rows of an SQL statement are read forward only"));
      return readSqlRow();
    }
    // The position is the last row handed out, not the end of the batch. With keys 1 to 5, next
    // and next give 1 and 2, and previous then gives 1; the unread rest of the old batch is
    // dropped.
    if (c.dir != dir || !c.batch) {
      // A new direction starts again from the position, with a small batch.
      c.limit = 0;
      if (Status st = startBatch(dir); !st.ok()) return st;
    }
    // A batch of exactly 32 rows does not prove the end, so another is asked for with limit 128;
    // if it comes back empty, 0 < 128 ends the read. The position stays on the last row, so
    // previous still works from there.
    while (c.nextRow >= c.batch->rows) {
      // A batch shorter than its limit was the end of the rows.
      if (c.batch->rows < c.limit)
        return fail(Status(Code::EndOfData, "no more " + decl_.name() + " rows"));
      if (Status st = startBatch(dir); !st.ok()) return st;
    }
    const int r = c.nextRow++;
    copyRow(*c.batch, r, *this);
    detail::countRowsRead(1);
    // The row read is the new position: the next batch starts after it.
    for (size_t i = 0; i < c.order.size(); ++i)
      loadSlotFromBatch(c.pos[i], *c.batch, r, c.order[i]);
    // After set with one component, posCount is 1 and equal rows are included. From the first row
    // read, it covers every ordering column and that row itself is left out.
    c.posCount = static_cast<int>(c.order.size());
    c.inclusive = false;
    rememberIdentity();
  } catch (const std::exception& e) {
    return fail(detail::fromDriver(e));
  }
  last_ = Status::OK();
  return last_;
}

// Keeps the primary key as texts without trailing blanks, so padding alone does not count as a
// changed key in rewrite. Without a primary key no row can be named.
void Table::rememberIdentity() {
  const Key* pk = decl_.primary();
  identity_.clear();
  if (!pk) {
    haveIdentity_ = false;
    return;
  }
  for (const KeyPart& kp : pk->parts)
    identity_.push_back(std::string(rt::clip(fieldText(kp.column))));
  haveIdentity_ = true;
}

Status Table::insert() {
  detail::Session* s = sessionOrFail();
  if (!s) return last_;
  if (Status f = planned(FaultOp::Insert); !f.ok()) return f;
  // Counted before the statement runs, so a failed insert counts too.
  detail::countWrite();
  try {
    std::unique_ptr<Prepared>& p = cache_[slotOf(kInsert)];
    if (!p) {
      std::vector<int> src;
      for (size_t i = 0; i < decl_.columns().size(); ++i) src.push_back(static_cast<int>(i));
      p = detail::prepare(s->sql, detail::insertRow(decl_), columnTypes(decl_), src, {}, 0);
    }
    for (size_t i = 0; i < p->in.size(); ++i) loadSlot(p->in[i], *this, p->inSource[i]);
    p->execute();
    // Must precede noteRowWritten, which is given identity_. It also lets an update right after
    // the insert find the new row.
    rememberIdentity();
    detail::noteRowWritten(decl_, identity_);
  } catch (const std::exception& e) {
    return fail(detail::fromDriver(e));
  }
  last_ = Status::OK();
  return last_;
}

namespace {
// Inputs of the WHERE clause that names the row: the remembered primary-key values.
void loadIdentity(Prepared& p, size_t first, const Table& t,
                  const std::vector<std::string>& identity) {
  // The caller has made sure that there is a primary key and that identity holds one text for each
  // of its parts.
  const Key* pk = t.decl().primary();
  for (size_t k = 0; k < pk->parts.size(); ++k) {
    detail::InSlot& s = p.in[first + k];
    const std::string& v = identity[k];
    // A Date was remembered as the text of its rt::Date number, so it is parsed and then turned
    // into yyyymmdd for the statement.
    if (s.type == Type::Text)
      s.s = v;
    else if (s.type == Type::Real)
      s.d = parseNumber(v);
    else if (s.type == Type::Date)
      s.i = rt::yyyymmddOf(static_cast<rt::Date>(parseNumber(v)));
    else
      s.i = static_cast<int>(parseNumber(v));
  }
}
}  // namespace

Status Table::update() {
  return rewrite(0, true);
}

Status Table::update(std::initializer_list<std::string_view> columns) {
  uint64_t mask = 0;
  for (std::string_view name : columns) {
    const int c = decl_.columnIndex(name);
    if (c < 0)
      return fail(Status(Code::BadRequest, decl_.name() + " has no column " + std::string(name)));
    // The statement's slot holds the columns as bits: a table wider than that writes them all,
    // which for a row just read is the same.
    if (c >= kMaskColumns) return rewrite(0, true);
    // Columns 0 and 3 give 1 | 8 = 9, and a name given twice sets the same bit. The 64-bit 1
    // matters, as c can reach 39.
    mask |= uint64_t{1} << c;
  }
  if (mask == 0)
    return fail(Status(Code::BadRequest, "an update of " + decl_.name() + " names no column"));
  return rewrite(mask, false);
}

Status Table::rewrite(uint64_t columns, bool every) {
  detail::Session* s = sessionOrFail();
  if (!s) return last_;
  if (Status f = planned(FaultOp::Update); !f.ok()) return f;
  detail::countWrite();
  const Key* pk = decl_.primary();
  if (!pk) return fail(Status(Code::BadRequest, decl_.name() + " has no unique key to name a row"));
  // Without an earlier read, the record's current key fields name the row, so a caller can fill
  // the record and update directly.
  if (!haveIdentity_) rememberIdentity();
  try {
    std::unique_ptr<Prepared>& p =
        cache_[every ? slotOf(kUpdate) : slotOf(kUpdateColumns, 0, columns)];
    if (!p) {
      std::vector<Type> in;
      std::vector<int> src;
      for (size_t i = 0; i < decl_.columns().size(); ++i) {
        // Columns are taken in declaration order whatever order the caller named them in, so one
        // set of columns always matches one statement text.
        if (!every && !(columns >> i & 1)) continue;
        in.push_back(decl_.columns()[i].type);
        src.push_back(static_cast<int>(i));
      }
      const std::string text = detail::updateColumns(decl_, src);
      for (const KeyPart& kp : pk->parts) {
        in.push_back(decl_.columns()[kp.column].type);
        // -1 marks an input taken from identity_ and not from a record field.
        src.push_back(-1);
      }
      p = detail::prepare(s->sql, text, in, src, {}, 0);
    }
    // Counts the inputs before the first -1. For mask 9 and a one-column key, inSource is 0, 3,
    // -1, so written is 2 and loadIdentity fills input 2.
    size_t written = 0;
    while (written < p->in.size() && p->inSource[written] >= 0) ++written;
    for (size_t i = 0; i < written; ++i) loadSlot(p->in[i], *this, p->inSource[i]);
    loadIdentity(*p, written, *this, identity_);
    p->execute();
    // No exception is raised when the WHERE clause matches nothing, so the affected row count is
    // what tells that the row is gone.
    if (p->st->get_affected_rows() == 0)
      return fail(
          Status(Code::NotFound, "the " + decl_.name() + " row to change no longer exists"));
    // A changed primary key moves the row: both names are written.
    const std::vector<std::string> was = identity_;
    detail::noteRowWritten(decl_, identity_);
    rememberIdentity();
    if (identity_ != was) detail::noteRowWritten(decl_, identity_);
  } catch (const std::exception& e) {
    return fail(detail::fromDriver(e));
  }
  last_ = Status::OK();
  return last_;
}

Status Table::remove() {
  detail::Session* s = sessionOrFail();
  if (!s) return last_;
  if (Status f = planned(FaultOp::Remove); !f.ok()) return f;
  detail::countWrite();
  const Key* pk = decl_.primary();
  if (!pk) return fail(Status(Code::BadRequest, decl_.name() + " has no unique key to name a row"));
  if (!haveIdentity_) rememberIdentity();
  try {
    std::unique_ptr<Prepared>& p = cache_[slotOf(kDelete)];
    if (!p) {
      std::vector<Type> in;
      std::vector<int> src;
      for (const KeyPart& kp : pk->parts) {
        in.push_back(decl_.columns()[kp.column].type);
        src.push_back(-1);
      }
      p = detail::prepare(s->sql, detail::deleteRow(decl_), in, src, {}, 0);
    }
    // Starts at input 0, as a delete has no column values ahead of the key. The row deleted is the
    // remembered one, even if the record's key fields now differ.
    loadIdentity(*p, 0, *this, identity_);
    p->execute();
    if (p->st->get_affected_rows() == 0)
      return fail(
          Status(Code::NotFound, "the " + decl_.name() + " row to delete no longer exists"));
    detail::noteRowWritten(decl_, identity_);
    // The row is gone, so a later update or remove takes its key from the record again.
    haveIdentity_ = false;
  } catch (const std::exception& e) {
    return fail(detail::fromDriver(e));
  }
  last_ = Status::OK();
  return last_;
}

// Fills the buffer's fields in order from the next result row of an SQL statement.
Status Table::readSqlRow() {
  Cursor& c = *cursor_;
  Status st = c.rows ? c.rows->readInto(*this) : Status(Code::EndOfData, "no more rows");
  if (!st.ok()) return fail(st);  // past the end, or the driver failed on the next row
  last_ = Status::OK();
  return last_;
}

// Closes only a reader opened by sql; a position made by set stays.
void Table::endStatement() {
  if (cursor_ && cursor_->sqlMode) cursor_.reset();
}

Status Table::sql(std::string_view statement) {
  static const std::vector<SqlValue> none;
  return sql(statement, none);
}

Status Table::sql(std::string_view statement, const std::vector<SqlValue>& values) {
  cursor_.reset();  // first, so that a statement of ours still streaming is not kept for nothing
  detail::Session* s = sessionOrFail();
  if (!s) return last_;
  extra_.clear();
  if (Status f = planned(FaultOp::Sql); !f.ok()) return f;
  detail::countStatement();
  if (!detail::isQuery(statement)) {
    detail::countWrite();
    // A statement may write any table and names no row.
    detail::noteEveryTableWritten();
  }
  // Three ways from here: no rows and no values goes straight to the session; no rows but values
  // runs within start and the reader is then let go; rows keep the reader in a new cursor for
  // next.
  const bool rows = detail::returnsRows(statement);
  try {
    if (!rows && values.empty()) {
      // Schema work and settings, run once as they stand (several statements may be one text).
      s->sql << std::string(statement);
      last_ = Status::OK();
      return last_;
    }
    std::unique_ptr<detail::StatementRows> reader;
    if (s->backend == Backend::Sqlite)
      reader = std::make_unique<detail::SqliteRows>();
    else
      reader = std::make_unique<detail::PgRows>();
    Status err;
    // On failure no cursor exists, so a following next answers BadRequest instead of reading from
    // an earlier statement.
    if (!reader->start(*s, statement, values, err)) return fail(err);
    if (rows) {
      cursor_ = std::make_unique<Cursor>();
      cursor_->sqlMode = true;
      // The record is not filled yet; the first next does that.
      cursor_->rows = std::move(reader);
    }
  } catch (const std::exception& e) {
    cursor_.reset();
    return fail(detail::fromDriver(e));
  }
  last_ = Status::OK();
  return last_;
}

}  // namespace db
