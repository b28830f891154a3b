/*
 * Resolves the names of a table's columns and keys and derives from them what the SQL of the table
 * needs. Key and index components become column positions as they are added, so the columns they
 * name must be in first. finish() comes last: it takes an id from the shared atomic counter,
 * builds the name lists and picks the primary key. Column kinds and status codes get their display
 * texts here too.
 */
#include "db/decl.h"
#include "db/status.h"

#include <atomic>
#include <cassert>

namespace db {
namespace {
std::atomic<uint32_t> nextTableId{1};

// Table, column and key names are ASCII identifiers: they compare ignoring ASCII case, without
// the C locale (whose toupper is a call per character, and is asked for every label a list or
// an expression looks up).
char upperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
bool sameName(std::string_view a, std::string_view b) {
  // Equal lengths let the loop index b with a's positions.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (upperAscii(a[i]) != upperAscii(b[i])) return false;
  return true;
}
}  // namespace

std::string kindOf(const Column& c) {
  switch (c.type) {
    case Type::Text:
      return "text " + std::to_string(c.width);
    case Type::Date:
      return "date";
    case Type::Real:
      return "real";
    case Type::Long:
      return "long";
    case Type::Short:
      return "short";
    case Type::Byte:
      return "byte";
  }
  return "";
}

int TableDecl::columnIndex(std::string_view name) const {
  // "RQU:NRO_RQU" splits at the last colon: "RQU" must match prefix_, then "NRO_RQU" is searched.
  // Another table's prefix answers -1 even if a column of that name exists here.
  if (auto colon = name.rfind(':'); colon != std::string_view::npos) {
    if (!sameName(name.substr(0, colon), prefix_)) return -1;
    name = name.substr(colon + 1);
  }
  for (size_t i = 0; i < columns_.size(); ++i)
    if (sameName(columns_[i].name, name)) return static_cast<int>(i);
  return -1;
}

const Key* TableDecl::key(std::string_view name) const {
  // Unlike columnIndex(), this drops the prefix without comparing it.
  if (auto colon = name.rfind(':'); colon != std::string_view::npos) name = name.substr(colon + 1);
  for (const auto& k : keys_)
    if (sameName(k->name, name)) return k.get();
  return nullptr;
}

const Key& TableDecl::addKey(std::string name, std::initializer_list<std::string_view> components,
                             bool unique) {
  // Each key has its own allocation, so the returned reference and primary_ stay valid when keys_
  // grows.
  auto k = std::make_unique<Key>();
  k->name = std::move(name);
  k->unique = unique;
  k->table = this;
  k->index = static_cast<int>(keys_.size());
  for (std::string_view c : components) {
    // "-NRO_RQU" gives a descending part; "+NRO_RQU" and "NRO_RQU" both give an ascending one.
    const bool desc = !c.empty() && c[0] == '-';
    if (desc || (!c.empty() && c[0] == '+')) c.remove_prefix(1);
    const int col = columnIndex(c);
    // A key over a column the table does not have is a mistake in the declaration.
    assert(col >= 0 && "key component is not a column of the table");
    k->parts.push_back({col, desc});
  }
  keys_.push_back(std::move(k));
  return *keys_.back();
}

void TableDecl::addFoldedIndex(std::string name,
                               std::initializer_list<std::string_view> components) {
  FoldedIndex index{std::move(name), {}};
  for (std::string_view c : components) {
    const bool folded = !c.empty() && c.front() == '~';
    const int col = columnIndex(folded ? c.substr(1) : c);
    assert(col >= 0 && "folded index component is not a column of the table");
    index.parts.emplace_back(col, folded);
  }
  foldedIndexes_.push_back(std::move(index));
}

void TableDecl::finish() {
  // Ids start at 1, so 0 marks a declaration not yet finished.
  id_ = nextTableId++;
  for (const Column& c : columns_) {
    // Both lists are appended to, so a second call would repeat every column.
    qualified_.push_back(name_ + "." + c.name);
    columnList_ += (columnList_.empty() ? "" : ", ") + c.name;
  }
  // Declaration order decides among several unique keys; with none, primary_ stays null.
  for (const auto& k : keys_)
    if (k->unique) {
      primary_ = k.get();
      break;
    }
}

const char* codeName(Code c) {
  switch (c) {
    case Code::Ok:
      return "ok";
    case Code::NotFound:
      return "not found";
    case Code::EndOfData:
      return "end of data";
    case Code::DuplicateKey:
      return "duplicate key";
    case Code::LockTimeout:
      return "lock timeout";
    case Code::SqlError:
      return "SQL error";
    case Code::NoConnection:
      return "no connection";
    case Code::BadRequest:
      return "bad request";
  }
  return "?";
}

}  // namespace db
