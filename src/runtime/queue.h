// Queues: typed in-memory lists of rows, as the system keeps them for list contents, saved
// settings and work lists. A Queue is a plain value: it is not locked, so a queue shared between
// threads needs its owner's care.
//
// Two ways of counting, kept apart by their names:
//   - a *position* counts from 1, as the system does: get, insert, erase, find and addSorted
//     speak in positions, and npos means "no such row";
//   - an *index* counts from 0, as C++ containers do: operator[], at() and the iterators.
//
// Sorting and keyed lookup take fields: a member pointer (&Row::code) or any function of the
// row, ascending unless wrapped in descending(...). Texts (rt::Text, std::string, string views)
// compare as the system compares them, ignoring trailing blanks; numbers by value.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/text.h"

namespace rt {

// One sort field: how to get the value from a row, and its direction.
template <class Key>
struct SortField {
  Key key;
  bool descending = false;
};
template <class Key>
SortField<Key> ascending(Key key) {
  return {key, false};
}
template <class Key>
SortField<Key> descending(Key key) {
  return {key, true};
}

namespace queue_detail {

template <class T>
concept TextLike = std::convertible_to<const T&, std::string_view>;

// Integers that std::cmp_less accepts (no bool, no character types).
template <class T>
concept PlainInteger = std::integral<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
                       !std::is_same_v<T, wchar_t> && !std::is_same_v<T, char8_t> &&
                       !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t>;

// -1, 0 or 1.
template <class A, class B>
int compareValues(const A& a, const B& b) {
  if constexpr (TextLike<A> && TextLike<B>) {
    const auto c = compareText(std::string_view(a), std::string_view(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  } else if constexpr (PlainInteger<A> && PlainInteger<B>) {
    // Signed and unsigned fields compare by value, not by C++'s conversions.
    return std::cmp_less(a, b) ? -1 : (std::cmp_less(b, a) ? 1 : 0);
  } else {
    return a < b ? -1 : (b < a ? 1 : 0);
  }
}

template <class T>
struct IsSortField : std::false_type {};
template <class Key>
struct IsSortField<SortField<Key>> : std::true_type {};

template <class F>
auto asSortField(F f) {
  if constexpr (IsSortField<F>::value) {
    return f;
  } else {
    return SortField<F>{f, false};
  }
}

template <class Row, class Key>
int compareField(const Row& a, const Row& b, const SortField<Key>& field) {
  const int c = compareValues(std::invoke(field.key, a), std::invoke(field.key, b));
  return field.descending ? -c : c;
}

// Compares two rows field by field; the first field that differs decides.
template <class Row, class... Fields>
int compareRows(const Row& a, const Row& b, const Fields&... fields) {
  int c = 0;
  (void)(((c = compareField(a, b, fields)) != 0) || ...);
  return c;
}

}  // namespace queue_detail

template <class Row>
class Queue {
 public:
  static constexpr size_t npos = static_cast<size_t>(-1);

  size_t records() const { return rows_.size(); }
  size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }

  // By index (0-based). operator[] does not check; at() throws std::out_of_range.
  Row& operator[](size_t index) { return rows_[index]; }
  const Row& operator[](size_t index) const { return rows_[index]; }
  Row& at(size_t index) { return rows_.at(index); }
  const Row& at(size_t index) const { return rows_.at(index); }

  // By position (1-based); nullptr when there is no such row, which is not an error.
  Row* get(size_t position) { return valid(position) ? &rows_[position - 1] : nullptr; }
  const Row* get(size_t position) const { return valid(position) ? &rows_[position - 1] : nullptr; }

  // Appends a row; answers its position.
  size_t add(Row row) {
    rows_.push_back(std::move(row));
    return rows_.size();
  }
  // Puts a row at `position`, moving the rows from there on down; a position past the end
  // appends and 0 counts as 1. Answers the row's position.
  size_t insert(size_t position, Row row) {
    const size_t index = std::min(position == 0 ? 0 : position - 1, rows_.size());
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(index), std::move(row));
    return index + 1;
  }
  // Deletes the row at `position`; false when there is none.
  bool erase(size_t position) {
    if (!valid(position)) return false;
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(position - 1));
    return true;
  }
  void clear() { rows_.clear(); }

  // Stable sort by one or more fields: sort(&Row::group, descending(&Row::rank)).
  template <class... Fields>
  void sort(Fields... fields) {
    static_assert(sizeof...(Fields) > 0, "sort needs at least one field");
    std::stable_sort(rows_.begin(), rows_.end(), [&](const Row& a, const Row& b) {
      return queue_detail::compareRows(a, b, queue_detail::asSortField(fields)...) < 0;
    });
  }
  // Stable sort by any strict ordering (less(a, b) is true when a goes before b).
  template <class Less>
  void sortWith(Less less) {
    std::stable_sort(rows_.begin(), rows_.end(), less);
  }

  // Position of the first row whose field equals `value`, or npos.
  template <class Key, class Value>
  size_t find(Key key, const Value& value) const {
    return findIf([&](const Row& row) {
      return queue_detail::compareValues(std::invoke(key, row), value) == 0;
    });
  }
  // Position of the first row for which pred(row) is true, or npos.
  template <class Pred>
  size_t findIf(Pred pred) const {
    const auto it = std::find_if(rows_.begin(), rows_.end(), pred);
    return it == rows_.end() ? npos : static_cast<size_t>(it - rows_.begin()) + 1;
  }

  // Inserts a row into a queue sorted by these fields, after the rows equal to it, so that the
  // queue stays sorted and rows added in turn keep their order. Answers the row's position.
  template <class... Fields>
  size_t addSorted(Row row, Fields... fields) {
    static_assert(sizeof...(Fields) > 0, "addSorted needs at least one field");
    const auto it =
        std::upper_bound(rows_.begin(), rows_.end(), row, [&](const Row& a, const Row& b) {
          return queue_detail::compareRows(a, b, queue_detail::asSortField(fields)...) < 0;
        });
    const auto index = it - rows_.begin();
    rows_.insert(it, std::move(row));
    return static_cast<size_t>(index) + 1;
  }

  auto begin() { return rows_.begin(); }
  auto end() { return rows_.end(); }
  auto begin() const { return rows_.begin(); }
  auto end() const { return rows_.end(); }

 private:
  bool valid(size_t position) const { return position >= 1 && position <= rows_.size(); }

  std::vector<Row> rows_;
};

}  // namespace rt
