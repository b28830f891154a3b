#include "db/detail/pg_rows.h"

#include <libpq-fe.h>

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

bool PgRows::start(Session& s, std::string_view statement, const std::vector<SqlValue>& values,
                   Status& err) {
  finish();
  auto* conn = static_cast<PGconn*>(s.native);
  const int n = static_cast<int>(values.size());
  std::vector<Oid> types(n);
  std::vector<std::string> texts(n);
  std::vector<const char*> params(n);
  // The text, then the kinds of its values: a statement's parameter types are fixed when the
  // server prepares it.
  std::string key(statement);
  key += '\x1f';
  for (int i = 0; i < n; ++i) {
    const SqlValue& v = values[i];
    types[i] = typeOf(v.kind);
    key += static_cast<char>('0' + static_cast<int>(v.kind));
    if (v.kind == SqlValue::Kind::Integer)
      texts[i] = std::to_string(v.integer);
    else if (v.kind == SqlValue::Kind::Real)
      texts[i] = shortest(v.real);
    params[i] = v.kind == SqlValue::Kind::Text ? v.text.c_str() : texts[i].c_str();
  }
  // Statements with values have a shape of their own and are kept from the first run; a text
  // with its literals is kept from the second, so that one-off texts cost one round trip.
  bool keep = n > 0;
  if (!keep && cachedByText(statement)) {
    const size_t h = std::hash<std::string_view>{}(statement);
    if (s.seenTexts.size() > 4 * kStatementCacheSize) s.seenTexts.clear();
    keep = !s.seenTexts.insert(h).second;
  }
  PGresult* r = nullptr;
  if (!keep) {
    r = PQexecParams(conn, std::string(statement).c_str(), n, types.data(), params.data(), nullptr,
                     nullptr, 0);
  } else {
    for (int attempt = 0; attempt < 2; ++attempt) {
      CachedStatement* c = s.statements->find(key);
      if (!c) {
        const std::string name = "pavrq_" + std::to_string(++s.statementNames);
        PGresult* p =
            PQprepare(conn, name.c_str(), key.substr(0, statement.size()).c_str(), n, types.data());
        if (!succeeded(p)) {
          err = errorOf(conn, p, statement);
          PQclear(p);
          return false;
        }
        PQclear(p);
        c = s.statements->add({key, nullptr, name, false});
      }
      r = PQexecPrepared(conn, c->name.c_str(), n, params.data(), nullptr, nullptr, 0);
      if (succeeded(r) || attempt > 0 || !worthPreparingAgain(conn, r)) break;
      deallocate(conn, c->name);
      s.statements->forget(c);
      PQclear(r);
      r = nullptr;
    }
  }
  if (!succeeded(r)) {
    err = errorOf(conn, r, statement);
    PQclear(r);
    return false;
  }
  result_ = r;
  row_ = 0;
  rows_ = PQresultStatus(r) == PGRES_TUPLES_OK ? PQntuples(r) : 0;
  return true;
}

Status PgRows::readInto(Table& t) {
  if (row_ >= rows_) {
    finish();
    return Status(Code::EndOfData, "no more rows");
  }
  auto* r = static_cast<PGresult*>(result_);
  const int r0 = row_++;
  const int columns = PQnfields(r);
  const int fields = static_cast<int>(t.decl().columns().size());
  const int n = std::min(columns, fields);
  for (int i = 0; i < n; ++i) {
    const Type ft = t.fieldType(i);
    void* f = t.fieldAddress(i);
    if (PQgetisnull(r, r0, i)) {
      if (ft == Type::Text)
        t.textField(i)->clear();
      else
        t.setFieldNumber(i, 0);
      continue;
    }
    const char* v = PQgetvalue(r, r0, i);
    // Whole numbers from the database are dates in their YYYYMMDD form.
    auto whole = [&](long long w) {
      if (ft == Type::Date || ft == Type::Long || ft == Type::Short || ft == Type::Byte)
        setFieldInt(f, ft, w);
      else
        t.setFieldNumber(i, static_cast<double>(w));
    };
    switch (kindOf(PQftype(r, i))) {
      case Kind::Text:
        if (ft == Type::Text)
          t.textField(i)->assign(std::string_view(v, PQgetlength(r, r0, i)),
                                 t.decl().columns()[i].width);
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
  std::vector<std::string>& extra = extraOf(t);
  extra.clear();
  for (int i = n; i < columns; ++i) {
    if (PQgetisnull(r, r0, i)) {
      extra.emplace_back();
      continue;
    }
    const char* v = PQgetvalue(r, r0, i);
    switch (kindOf(PQftype(r, i))) {
      case Kind::Text:
        extra.emplace_back(v, PQgetlength(r, r0, i));
        break;
      case Kind::Real:
        extra.push_back(shortest(realOf(v)));
        break;
      case Kind::Whole:
        extra.push_back(std::to_string(wholeOf(v)));
        break;
    }
  }
  countRowsRead(1);
  // Past the last row the result goes at once.
  if (row_ >= rows_) finish();
  return Status::OK();
}

void PgRows::finish() {
  if (result_) PQclear(static_cast<PGresult*>(result_));
  result_ = nullptr;
  row_ = rows_ = 0;
}

}  // namespace db::detail
