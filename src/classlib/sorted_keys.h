// The sorted keys of one order of a list: for every row the list selects, the values of its
// order terms and of its primary key, kept in the order the database sorts them, so that a page
// in an order no index serves is a binary search and a read of `size` rows by key instead of a
// sort of the whole range (docs/browse.md, "Orders no index serves").
//
// Entries lie one after the other in one byte buffer: the order terms written so that comparing
// two entries byte by byte compares them in the order (texts byte by byte, as both databases
// compare this system's columns, numbers as numbers, descending terms inverted), then the key
// columns. The order is an array of the entries' offsets, and a hash table of offsets finds an
// entry by its key. A value of any other kind (NULL, a blob, a text where a number is
// expected) refuses the build. A build ends once its runs are sorted: their merge into the
// order goes on on threads of their own, and an entry can be read as soon as the merge has
// placed it (the first page does not wait for the rest of the order).
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "db/row_scan.h"
#include "db/status.h"

namespace classlib {

struct KeyShape {
  std::vector<bool> termNumeric;  // per order term: compares as a number
  std::vector<bool> descending;   // per order term
  std::vector<bool> keyNumeric;   // per key column
  std::vector<int> keyFrom;  // per key column: its column in the query (a term's, if one is it)
  // The query's column with the row's place in the table (SQLite's rowid, PostgreSQL's ctid),
  // -1 for none: a page's rows are read by their places, which then must be checked (a place
  // can change: PostgreSQL gives a changed row a new one, a vacuum may move rows).
  int addressFrom = -1;
};

// Bytes whose room, when they grow, is left as it is rather than filled with zeros first: the
// build makes room for all its entries at once and copies them in on several threads, each
// then touching its own share of the memory.
template <class T>
struct Unfilled : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = Unfilled<U>;
  };
  Unfilled() = default;
  template <class U>
  Unfilled(const Unfilled<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};
using EntryBytes = std::vector<char, Unfilled<char>>;

class SortedKeys {
 public:
  enum class Outcome { Built, TooLarge, Unsuitable };

  // Offsets into the buffer are 32-bit: the bound stays below 2 GiB whatever is asked.
  SortedKeys(KeyShape shape, size_t byteLimit)
      : shape_(std::move(shape)), limit_(std::min(byteLimit, size_t{1} << 31)) {}

  // Reads the entries from `select` ("SELECT <order terms>, <key columns no term holds> FROM
  // table") under `where`, in parts at once on a large table (db::scanRowsInParts), and sorts
  // them in runs; their merge into the order goes on once it returns. TooLarge when they would
  // take more than the byte limit, Unsuitable when a value is not of its term's kind (the keys
  // are then empty).
  // `values` are bound to the placeholders of `where`.
  db::Status build(std::string_view table, std::string_view select, std::string_view where,
                   const std::vector<db::SqlValue>& values, Outcome& outcome);

  size_t size() const { return order_.size(); }
  // Keys that go stop the index being made for them rather than wait for it.
  ~SortedKeys() {
    stopIndexing_ = true;
    awaitIndex();
  }
  SortedKeys(const SortedKeys&) = delete;
  SortedKeys& operator=(const SortedKeys&) = delete;

  // The bytes the entries, the order and the index by key take.
  size_t bytes() const {
    awaitIndex();
    return arena_.capacity() + (order_.capacity() + slots_.capacity()) * sizeof(uint32_t);
  }
  // Whether changes left more than half of the buffer unused (build again to compact it).
  bool worthRebuilding() const {
    awaitIndex();
    return unused_ * 2 > arena_.size();
  }

  // The index of the first entry at or after (`inclusive`) or after the position given by the
  // values of the first `count` terms (texts, numbers in decimal), in the order: size() when
  // none is.
  size_t firstFrom(const std::vector<std::string>& values, int count, bool inclusive) const;
  // The key-column values of entry i, as texts (numbers in their shortest form).
  std::vector<std::string> keyOf(size_t i) const;
  // The order values of entry i, as a position takes them (texts, numbers in their shortest
  // form), and the entry of a key's values (nothing when none has them).
  std::vector<std::string> orderValuesOf(size_t i) const;
  std::optional<size_t> find(const std::vector<std::string>& key);
  // Entry i's key columns as the entries hold them, and a key's values (texts, numbers in
  // decimal) in the same form: equal exactly when the keys are.
  std::string_view encodedKeyOf(size_t i) const { return keyBytes(entry(i)); }
  std::string encodedKey(const std::vector<std::string>& key) const { return encodeKey(key); }
  // The place of entry i's row when the row was read (see KeyShape::addressFrom): SQLite's
  // rowid, or PostgreSQL's block number times 65,536 plus the row's number in its block.
  bool hasAddresses() const { return shape_.addressFrom >= 0; }
  uint64_t addressOf(size_t i) const;

  // Drops the entries whose key columns hold one of `keys` (found through a hash table of the
  // entries by key, made on a thread of its own once the keys are built).
  void erase(const std::vector<std::vector<std::string>>& keys);
  // Adds an entry from a row of a query like the build's; false when a value is not of its kind.
  bool insert(const db::ScanValue* values, int count);
  // Ends a change: the places of the entries dropped are left for the inserts that follow, so
  // that a row that moves a little moves only the entries between; settle() closes the rest,
  // which the other operations need.
  void settle();

 private:
  struct Run;
  // The offset of the entry at place i of the order, once the merge has put it there.
  uint32_t entry(size_t i) const {
    awaitEntry(i);
    return order_[i];
  }
  void awaitEntry(size_t i) const;
  void awaitOrder() const;
  // Appends the entry of a row of the build's query to `arena`; false when a value is not of
  // its kind (nothing is appended then).
  bool append(EntryBytes& arena, const db::ScanValue* values, int count) const;
  static std::string_view orderBytesIn(const EntryBytes& arena, uint32_t offset);
  std::string_view orderBytes(uint32_t offset) const { return orderBytesIn(arena_, offset); }
  std::string_view keyBytes(uint32_t offset) const;
  uint32_t keyEnd(uint32_t offset) const;
  uint32_t entryEnd(uint32_t offset) const;
  std::string positionBytes(const std::vector<std::string>& values, int count) const;
  std::string encodeKey(const std::vector<std::string>& key) const;
  // Where in the order the entry at `offset` stands (order_.end() when it is not there).
  std::vector<uint32_t>::iterator placeOf(uint32_t offset);

  KeyShape shape_;
  size_t limit_;
  EntryBytes arena_;
  std::vector<uint32_t> order_;
  size_t unused_ = 0;  // bytes of dropped entries
  // The index by key: open addressing over the entries' offsets plus one (0 empty).
  static constexpr uint32_t kErased = UINT32_MAX;
  std::vector<uint32_t> slots_;
  size_t used_ = 0, erased_ = 0;
  // The merge after a build: each part fills the places [from, to) of the order in turn and
  // tells how many it has filled.
  struct MergePart {
    size_t from = 0, to = 0;
    std::atomic<size_t> done{0};
  };
  static constexpr size_t kMergeParts = 4;
  std::array<MergePart, kMergeParts> merging_;
  size_t mergeParts_ = 0;               // 0: the order is whole
  mutable std::future<void> indexing_;  // the merge, then the index, after a build
  std::atomic<bool> stopIndexing_{false};
  void awaitIndex() const;
  void reindex(size_t slots);
  size_t slotOf(std::string_view key) const;
  std::vector<size_t> holes_;  // places of dropped entries not yet filled, in order (settle())
};

}  // namespace classlib
