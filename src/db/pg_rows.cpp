#include "db/detail/pg_rows.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <stdexcept>

#include "db/detail/fields.h"
#include "db/detail/session.h"
#include "db/detail/sql_text.h"
#include "db/table.h"

namespace db::detail {

namespace {

// Type numbers of the result columns (pg_type), as far as the layer reads them.
enum : Oid {
  kBool = 16,
  kInt8 = 20,
  kInt2 = 21,
  kInt4 = 23,
  kOid = 26,
  kFloat4 = 700,
  kFloat8 = 701,
  kNumeric = 1700
};

enum class Kind { Text, Whole, Real };

Kind kindOf(Oid t) {
  switch (t) {
    case kBool:
    case kInt8:
    case kInt2:
    case kInt4:
    case kOid:
      return Kind::Whole;
    case kFloat4:
    case kFloat8:
    case kNumeric:
      return Kind::Real;
    default:
      return Kind::Text;
  }
}

double realOf(const char* s) {
  while (*s == ' ') ++s;
  double v = 0;
  std::from_chars(s, s + std::strlen(s), v);
  return v;
}

long long wholeOf(const char* s) {
  if (s[0] == 't') return 1;  // a boolean
  if (s[0] == 'f') return 0;
  long long v = 0;
  std::from_chars(s, s + std::strlen(s), v);
  return v;
}

std::string shortest(double v) {
  char buf[64];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// A text value is sent untyped, so that the server reads it as it would read a literal of it
// (as the column's type it is compared with); numbers go as 64-bit integers and doubles, as
// wide as any column they meet, so that an index on the column still serves.
Oid typeOf(SqlValue::Kind k) {
  switch (k) {
    case SqlValue::Kind::Integer:
      return kInt8;
    case SqlValue::Kind::Real:
      return kFloat8;
    case SqlValue::Kind::Text:
      break;
  }
  return 0;
}

Status errorOf(PGconn* conn, PGresult* r, std::string_view statement) {
  std::string text = r ? PQresultErrorMessage(r) : "";
  if (text.empty()) text = PQerrorMessage(conn);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return fromDriver(
      std::runtime_error(text + " while executing \"" + std::string(statement) + "\""));
}

bool succeeded(PGresult* r) {
  const ExecStatusType st = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
  return st == PGRES_TUPLES_OK || st == PGRES_COMMAND_OK;
}

// A prepared statement the server no longer has, or whose result changed shape with the
// schema: prepared again (outside a transaction, where a failed statement spoils nothing).
bool worthPreparingAgain(PGconn* conn, PGresult* r) {
  if (!r || PQtransactionStatus(conn) != PQTRANS_IDLE) return false;
  const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
  return state && (std::string_view(state) == "26000" || std::string_view(state) == "0A000");
}

}  // namespace

void deallocate(void* conn, const std::string& name) {
  PQclear(PQexec(static_cast<PGconn*>(conn), ("DEALLOCATE " + name).c_str()));
}

bool limitedToAPage(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == ';' || s.back() == '\n')) s.remove_suffix(1);
  size_t digits = s.size();
  while (digits > 0 && s[digits - 1] >= '0' && s[digits - 1] <= '9') --digits;
  if (digits == s.size() || digits < 7) return false;
  std::string_view word = s.substr(digits - 7, 7);
  auto upper = [](char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  };
  const char* want = " LIMIT ";
  for (int i = 0; i < 7; ++i)
    if (upper(word[i]) != want[i]) return false;
  long n = 0;
  std::from_chars(s.data() + digits, s.data() + s.size(), n);
  return n <= kWholeLimit;
}

PgParams::PgParams(const std::vector<SqlValue>& values)
    : types(values.size()), texts(values.size()), params(values.size()) {
  for (size_t i = 0; i < values.size(); ++i) {
    const SqlValue& v = values[i];
    types[i] = typeOf(v.kind);
    if (v.kind == SqlValue::Kind::Integer)
      texts[i] = std::to_string(v.integer);
    else if (v.kind == SqlValue::Kind::Real)
      texts[i] = shortest(v.real);
    params[i] = v.kind == SqlValue::Kind::Text ? v.text.c_str() : texts[i].c_str();
  }
}

bool PgRows::start(Session& s, std::string_view statement, const std::vector<SqlValue>& values,
                   Status& err) {
  finish();
  auto* conn = static_cast<PGconn*>(s.native);
  const int n = static_cast<int>(values.size());
  const PgParams bound(values);
  const Oid* types = bound.types.data();
  const char* const* params = bound.params.data();
  // The text, then the kinds of its values: a statement's parameter types are fixed when the
  // server prepares it. Made in the session's own string, which keeps its room between runs.
  std::string& key = s.pgKey;
  key.assign(statement);
  key += '\x1f';
  for (const SqlValue& v : values) key += static_cast<char>('0' + static_cast<int>(v.kind));
  const bool query = cachedByText(statement);
  // Statements with values have a shape of their own and are kept from the first run; a text
  // with its literals is kept from the second, so that one-off texts cost one round trip.
  bool keep = n > 0;
  if (!keep && query) {
    const size_t h = std::hash<std::string_view>{}(statement);
    if (s.seenTexts.size() > 4 * kStatementCacheSize) s.seenTexts.clear();
    keep = !s.seenTexts.insert(h).second;
  }
  const bool stream = query && !limitedToAPage(statement);
  statement_.assign(statement);  // for messages, and with the zero the driver wants
  const std::string& text = statement_;
  PGresult* r = nullptr;
  for (int attempt = 0; attempt < 2; ++attempt) {
    CachedStatement* c = nullptr;
    if (keep) {
      c = s.statements->find(key);
      if (!c) {
        const std::string name = "pavrq_" + std::to_string(++s.statementNames);
        ++s.roundTrips;
        PGresult* p = PQprepare(conn, name.c_str(), text.c_str(), n, types);
        if (!succeeded(p)) {
          err = errorOf(conn, p, statement);
          PQclear(p);
          return false;
        }
        PQclear(p);
        c = s.statements->add({key, nullptr, name, false, {}});
      }
    }
    ++s.roundTrips;
    const int sent =
        c ? PQsendQueryPrepared(conn, c->name.c_str(), n, params, nullptr, nullptr, 0)
          : PQsendQueryParams(conn, text.c_str(), n, types, params, nullptr, nullptr, 0);
    if (!sent) {
      err = errorOf(conn, nullptr, statement);
      return false;
    }
    if (stream) PQsetSingleRowMode(conn);
    r = PQgetResult(conn);
    const ExecStatusType st = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (st == PGRES_SINGLE_TUPLE) break;  // more rows follow
    // The whole answer is in: the query is over once libpq says so.
    for (PGresult* more; (more = PQgetResult(conn));) PQclear(more);
    if (succeeded(r) || attempt > 0 || !c || !worthPreparingAgain(conn, r)) break;
    ++s.roundTrips;
    deallocate(conn, c->name);
    s.statements->forget(c);
    PQclear(r);
    r = nullptr;
  }
  if (!r || (!succeeded(r) && PQresultStatus(r) != PGRES_SINGLE_TUPLE)) {
    err = errorOf(conn, r, statement);
    PQclear(r);
    return false;
  }
  session_ = &s;
  result_ = r;
  row_ = 0;
  rows_ = PQresultStatus(r) == PGRES_COMMAND_OK ? 0 : PQntuples(r);
  streaming_ = PQresultStatus(r) == PGRES_SINGLE_TUPLE;
  if (streaming_) s.streaming = this;
  return true;
}

bool PgRows::advance() {
  if (result_) PQclear(static_cast<PGresult*>(result_));
  result_ = nullptr;
  row_ = rows_ = 0;
  if (!streaming_) return false;
  auto* conn = static_cast<PGconn*>(session_->native);
  PGresult* r = PQgetResult(conn);
  if (r && PQresultStatus(r) == PGRES_SINGLE_TUPLE) {
    result_ = r;
    rows_ = 1;
    return true;
  }
  if (r && PQresultStatus(r) != PGRES_TUPLES_OK) error_ = errorOf(conn, r, statement_);
  PQclear(r);
  endStream();
  return false;
}

void PgRows::endStream() {
  if (!streaming_) return;
  for (PGresult* r; (r = PQgetResult(static_cast<PGconn*>(session_->native)));) PQclear(r);
  streaming_ = false;
  if (session_->streaming == this) session_->streaming = nullptr;
}

void PgRows::settle() {
  if (!streaming_) return;
  auto* conn = static_cast<PGconn*>(session_->native);
  // The row being read stays in result_; the ones still to come are kept cell by cell.
  for (;;) {
    PGresult* r = PQgetResult(conn);
    if (!r || PQresultStatus(r) != PGRES_SINGLE_TUPLE) {
      if (r && PQresultStatus(r) != PGRES_TUPLES_OK) error_ = errorOf(conn, r, statement_);
      PQclear(r);
      break;
    }
    const int columns = PQnfields(r);
    if (types_.empty())
      for (int i = 0; i < columns; ++i) types_.push_back(PQftype(r, i));
    for (int i = 0; i < columns; ++i) {
      keptNull_.push_back(PQgetisnull(r, 0, i) ? 1 : 0);
      kept_.emplace_back(PQgetvalue(r, 0, i), PQgetlength(r, 0, i));
    }
    PQclear(r);
  }
  endStream();
}

namespace {
// The cells of one row: a row of a result, or one that settle() kept.
struct Cells {
  const PGresult* r = nullptr;
  int row = 0;
  const std::vector<std::string>* kept = nullptr;
  const std::vector<char>* keptNull = nullptr;
  const std::vector<unsigned>* types = nullptr;

  int columns() const { return r ? PQnfields(r) : static_cast<int>(types->size()); }
  bool null(int i) const { return r ? PQgetisnull(r, row, i) != 0 : (*keptNull)[i] != 0; }
  const char* value(int i) const { return r ? PQgetvalue(r, row, i) : (*kept)[i].c_str(); }
  int length(int i) const {
    return r ? PQgetlength(r, row, i) : static_cast<int>((*kept)[i].size());
  }
  Oid type(int i) const { return r ? PQftype(r, i) : static_cast<Oid>((*types)[i]); }
};
}  // namespace

Status PgRows::readInto(Table& t) {
  Cells cells;
  std::vector<std::string> kept;
  std::vector<char> keptNull;
  if (row_ >= rows_ && !kept_.empty()) {
    for (size_t i = 0; i < types_.size(); ++i) {
      kept.push_back(std::move(kept_.front()));
      kept_.pop_front();
      keptNull.push_back(keptNull_.front());
      keptNull_.pop_front();
    }
    cells.kept = &kept;
    cells.keptNull = &keptNull;
    cells.types = &types_;
  } else if (row_ < rows_ || advance()) {
    cells.r = static_cast<const PGresult*>(result_);
    cells.row = row_++;
  } else {
    Status end = error_.ok() ? Status(Code::EndOfData, "no more rows") : error_;
    finish();
    return end;
  }
  const int columns = cells.columns();
  const int fields = static_cast<int>(t.decl().columns().size());
  const int n = std::min(columns, fields);
  for (int i = 0; i < n; ++i) {
    const Type ft = t.fieldType(i);
    void* f = t.fieldAddress(i);
    if (cells.null(i)) {
      if (ft == Type::Text)
        t.textField(i)->clear();
      else
        t.setFieldNumber(i, 0);
      continue;
    }
    const char* v = cells.value(i);
    // Whole numbers from the database are dates in their YYYYMMDD form.
    auto whole = [&](long long w) {
      if (ft == Type::Date || ft == Type::Long || ft == Type::Short || ft == Type::Byte)
        setFieldInt(f, ft, w);
      else
        t.setFieldNumber(i, static_cast<double>(w));
    };
    switch (kindOf(cells.type(i))) {
      case Kind::Text:
        if (ft == Type::Text)
          t.textField(i)->assign(std::string_view(v, cells.length(i)), t.decl().columns()[i].width);
        else if (ft == Type::Real)
          t.setFieldNumber(i, realOf(v));
        else
          whole(static_cast<long long>(realOf(v)));
        break;
      case Kind::Real:
        if (ft == Type::Real || ft == Type::Text)
          t.setFieldNumber(i, realOf(v));
        else
          whole(static_cast<long long>(realOf(v)));
        break;
      case Kind::Whole:
        whole(wholeOf(v));
        break;
    }
  }
  // Written over the texts of the row before, so that each keeps its room.
  std::vector<std::string>& extra = extraOf(t);
  extra.resize(static_cast<size_t>(std::max(columns - n, 0)));
  for (int i = n; i < columns; ++i) {
    std::string& out = extra[i - n];
    if (cells.null(i)) {
      out.clear();
      continue;
    }
    const char* v = cells.value(i);
    char buf[64];
    switch (kindOf(cells.type(i))) {
      case Kind::Text:
        out.assign(v, cells.length(i));
        break;
      case Kind::Real:
        out.assign(buf, std::to_chars(buf, buf + sizeof buf, realOf(v)).ptr);
        break;
      case Kind::Whole:
        out.assign(buf, std::to_chars(buf, buf + sizeof buf, wholeOf(v)).ptr);
        break;
    }
  }
  countRowsRead(1);
  return Status::OK();
}

void PgRows::finish() {
  if (result_) PQclear(static_cast<PGresult*>(result_));
  result_ = nullptr;
  row_ = rows_ = 0;
  if (streaming_) {
    // A reader that stops early: the rows on their way are read and dropped; when more than a
    // few remain the server is told to stop sending them, unless a transaction is open (a
    // cancelled statement would spoil it), where the rest is read and dropped too.
    auto* conn = static_cast<PGconn*>(session_->native);
    for (int i = 0; i < 256 && streaming_; ++i) {
      PGresult* r = PQgetResult(conn);
      const bool row = r && PQresultStatus(r) == PGRES_SINGLE_TUPLE;
      PQclear(r);
      if (!row) endStream();
    }
    if (streaming_ && session_->transactionDepth == 0) {
      if (PGcancel* cancel = PQgetCancel(conn)) {
        char buf[256];
        PQcancel(cancel, buf, sizeof buf);
        PQfreeCancel(cancel);
      }
    }
    endStream();
  }
  kept_.clear();
  keptNull_.clear();
  types_.clear();
  error_ = Status::OK();
}

}  // namespace db::detail
