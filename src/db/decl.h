// Table declarations: a table's name, prefix, columns (type, width, place in the record
// struct) and keys (components, directions, uniqueness). Declared once per table; the schema,
// the SQL the table layer writes and the generic field access all come from here.
#pragma once

#include <cassert>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/date.h"
#include "runtime/text.h"

namespace db {

enum class Type : uint8_t { Text, Date, Real, Long, Short, Byte };

struct Column {
  std::string name;  // "NRO_RQU"; the field label is prefix + ":" + name
  Type type;
  uint32_t width;  // characters of a text; 0 for the other types
  size_t offset;   // where the member lives in the record struct
};

// A column's kind as the documents name it: "text 40", "date", "real", "long", "short", "byte".
std::string kindOf(const Column& c);

struct KeyPart {
  int column;
  bool descending;
};

class TableDecl;

struct Key {
  std::string name;  // "RQULLAVE0"
  std::vector<KeyPart> parts;
  bool unique;
  const TableDecl* table;
  int index;  // position in the table's keys
};

class TableDecl {
 public:
  TableDecl(std::string name, std::string prefix)
      : name_(std::move(name)), prefix_(std::move(prefix)) {}
  TableDecl(const TableDecl&) = delete;
  TableDecl& operator=(const TableDecl&) = delete;

  const std::string& name() const { return name_; }
  const std::string& prefix() const { return prefix_; }
  const std::vector<Column>& columns() const { return columns_; }
  const std::vector<std::unique_ptr<Key>>& keys() const { return keys_; }
  // The column index of a name ("NRO_RQU", or the label "RQU:NRO_RQU"), case-insensitive;
  // -1 when the table has no such column.
  int columnIndex(std::string_view name) const;
  const Key* key(std::string_view name) const;
  // The first unique key: it names a row for update and delete and breaks ties in key order.
  const Key* primary() const { return primary_; }
  // "RQU:NRO_RQU"
  std::string label(int column) const { return prefix_ + ":" + columns_[column].name; }
  // "RQU.NRO_RQU", the column as the statements of lists name it.
  const std::string& qualifiedName(int column) const { return qualified_[column]; }
  // "CNSRQU, NRO_RQU, ...": every column in row order, as a SELECT lists them.
  const std::string& columnList() const { return columnList_; }
  // A process-wide number for caches keyed by table.
  uint32_t id() const { return id_; }

  void addColumn(Column c) { columns_.push_back(std::move(c)); }
  // Components are column names, "-NAME" for a descending one.
  const Key& addKey(std::string name, std::initializer_list<std::string_view> components,
                    bool unique);
  void finish();  // called once all columns and keys are in

  // An index no key says: over the folded text (rt::fold) of some columns, for the lists that
  // order by folded texts. Components are column names, "~NAME" for the folded text of one.
  struct FoldedIndex {
    std::string name;
    std::vector<std::pair<int, bool>> parts;  // column, folded
  };
  void addFoldedIndex(std::string name, std::initializer_list<std::string_view> components);
  const std::vector<FoldedIndex>& foldedIndexes() const { return foldedIndexes_; }

 private:
  std::string name_, prefix_;
  std::vector<Column> columns_;
  std::vector<std::unique_ptr<Key>> keys_;
  std::vector<FoldedIndex> foldedIndexes_;
  const Key* primary_ = nullptr;
  uint32_t id_ = 0;
  // Made once by finish(): every statement of the table names its columns this way.
  std::vector<std::string> qualified_;
  std::string columnList_;
};

// Builds the declaration of a table over a record struct R, in row order:
//   Decl<RQURecord>("RQU", "RQU").text(&RQURecord::CNSRQU, "CNSRQU").date(...)
//       .key("RQULLAVE0", {"CNSRQU"}, kUnique).build();
constexpr bool kUnique = true;
constexpr bool kDuplicates = false;

template <class R>
class Decl {
 public:
  Decl(std::string name, std::string prefix)
      : d_(std::make_unique<TableDecl>(std::move(name), std::move(prefix))) {}

  template <size_t N>
  Decl& text(rt::Text<N> R::*m, std::string name) {
    return add(offsetOf(m), std::move(name), Type::Text, N);
  }
  Decl& date(rt::Date R::*m, std::string name) {
    return add(offsetOf(m), std::move(name), Type::Date, 0);
  }
  Decl& real(double R::*m, std::string name) {
    return add(offsetOf(m), std::move(name), Type::Real, 0);
  }
  Decl& lng(int32_t R::*m, std::string name) {
    return add(offsetOf(m), std::move(name), Type::Long, 0);
  }
  Decl& shrt(int16_t R::*m, std::string name) {
    return add(offsetOf(m), std::move(name), Type::Short, 0);
  }
  Decl& byte(uint8_t R::*m, std::string name) {
    return add(offsetOf(m), std::move(name), Type::Byte, 0);
  }
  Decl& key(std::string name, std::initializer_list<std::string_view> components, bool unique) {
    d_->addKey(std::move(name), components, unique);
    return *this;
  }
  Decl& foldedIndex(std::string name, std::initializer_list<std::string_view> components) {
    d_->addFoldedIndex(std::move(name), components);
    return *this;
  }
  std::unique_ptr<TableDecl> build() {
    d_->finish();
    return std::move(d_);
  }

 private:
  template <class M>
  static size_t offsetOf(M R::*m) {
    // The distance of the member from the start of a record; records are plain structs.
    static const R probe{};
    return static_cast<size_t>(reinterpret_cast<const char*>(&(probe.*m)) -
                               reinterpret_cast<const char*>(&probe));
  }
  Decl& add(size_t offset, std::string name, Type type, uint32_t width) {
    d_->addColumn(Column{std::move(name), type, width, offset});
    return *this;
  }
  std::unique_ptr<TableDecl> d_;
};

// The key of a declaration by name, for the key members of the table managers. A manager naming
// a key its declaration does not have is a mistake in its library (checked in debug builds).
inline const Key& keyOf(const TableDecl& decl, std::string_view name) {
  const Key* key = decl.key(name);
  assert(key && "the table declares no key of that name");
  return *key;
}

}  // namespace db
