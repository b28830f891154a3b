// The keys a window or a control reports: a few dozen at most, kept sorted in one block. A list
// allows its 36 step keys and its 8 list keys at every open, and each window copies and drops
// its controls' sets; a tree of nodes made and freed one key at a time cost more than the list.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace rt {

class KeySet {
 public:
  using const_iterator = std::vector<int>::const_iterator;
  using iterator = const_iterator;

  // Adds `key`; false when it was there already.
  bool insert(int key) {
    const size_t before = keys_.size();
    insert(lower_bound(key), key);
    return keys_.size() != before;
  }
  // Adds `key` at `hint` when it belongs there (keys added in order go in without a search);
  // answers where the key is.
  iterator insert(iterator hint, int key) {
    const bool fits =
        (hint == keys_.end() || *hint > key) && (hint == keys_.begin() || hint[-1] < key);
    if (!fits) {
      hint = std::lower_bound(keys_.cbegin(), keys_.cend(), key);
      if (hint != keys_.end() && *hint == key) return hint;
    }
    return keys_.insert(hint, key);
  }
  size_t erase(int key) {
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key);
    if (at == keys_.end() || *at != key) return 0;
    keys_.erase(at);
    return 1;
  }
  size_t count(int key) const { return std::binary_search(keys_.begin(), keys_.end(), key); }
  iterator lower_bound(int key) const { return std::lower_bound(keys_.begin(), keys_.end(), key); }
  bool empty() const { return keys_.empty(); }
  size_t size() const { return keys_.size(); }
  iterator begin() const { return keys_.begin(); }
  iterator end() const { return keys_.end(); }
  bool operator==(const KeySet&) const = default;

 private:
  std::vector<int> keys_;  // ascending, each once
};

}  // namespace rt
