#include "classlib/sorted_keys.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <charconv>
#include <cstring>
#include <functional>
#include <utility>

namespace classlib {

namespace {

// An entry: its state, the length of its order bytes, the order bytes, the key columns.
constexpr char kLive = 0;
constexpr char kDropped = 1;

// Numbers as both databases compare them: -0 and 0 are one value.
double canonical(double n) {
  return n == 0 ? 0.0 : n;
}

// A position's number as its literal reads in the page statement (view_values.h).
double numberOf(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  double n = 0;
  std::from_chars(s.data(), s.data() + s.size(), n);
  return n;
}

// Bytes added at the end of an entry buffer or of a text.
template <class Out>
void add(Out& out, std::string_view s) {
  out.insert(out.end(), s.begin(), s.end());
}

template <class Out>
void putLength(Out& out, size_t n) {
  // Base 128, low digits first.
  do {
    const char digit = static_cast<char>(n & 0x7f);
    n >>= 7;
    out.push_back(static_cast<char>(digit | (n ? 0x80 : 0)));
  } while (n);
}

size_t takeLength(const char*& p) {
  size_t n = 0;
  int shift = 0;
  unsigned char c;
  do {
    c = static_cast<unsigned char>(*p++);
    n |= static_cast<size_t>(c & 0x7f) << shift;
    shift += 7;
  } while (c & 0x80);
  return n;
}

// Order bytes of a term: a number as its 8 bytes made to sort as unsigned (big-endian); a text
// with its zero bytes written 0 255 and ended by 0 0, so that a shorter text sorts first and no
// term's bytes are the start of another's. A descending term is inverted.
template <class Out>
void putOrderNumber(Out& out, double n, bool descending) {
  uint64_t bits = std::bit_cast<uint64_t>(canonical(n));
  bits = (bits >> 63) ? ~bits : bits | (uint64_t{1} << 63);
  if (descending) bits = ~bits;
  for (int shift = 56; shift >= 0; shift -= 8) out.push_back(static_cast<char>(bits >> shift));
}

template <class Out>
void putOrderText(Out& out, std::string_view s, bool descending) {
  const char flip = descending ? static_cast<char>(0xff) : 0;
  const size_t start = out.size();
  if (s.find('\0') == std::string_view::npos) {
    add(out, s);  // the usual text, copied whole
  } else {
    for (char c : s) {
      out.push_back(c);
      if (c == 0) out.push_back(static_cast<char>(0xff));
    }
  }
  out.insert(out.end(), 2, '\0');
  if (descending)
    for (size_t i = start; i < out.size(); ++i) out[i] = static_cast<char>(out[i] ^ flip);
}

template <class Out>
void putNumber(Out& out, double n) {
  n = canonical(n);
  char b[sizeof n];
  std::memcpy(b, &n, sizeof n);
  add(out, {b, sizeof n});
}

template <class Out>
void putText(Out& out, std::string_view s) {
  putLength(out, s.size());
  add(out, s);
}

// A row's place as the scan gives it: an integer (SQLite's rowid) or PostgreSQL's "(block,n)".
bool addressOfValue(const db::ScanValue& v, uint64_t& out) {
  if (v.kind == db::ScanValue::Kind::Number) {
    if (v.number < 0) return false;
    out = static_cast<uint64_t>(v.integer);
    return true;
  }
  if (v.kind != db::ScanValue::Kind::Other || v.text.size() < 5 || v.text.front() != '(')
    return false;
  const char* p = v.text.data() + 1;
  const char* end = v.text.data() + v.text.size();
  uint64_t block = 0, n = 0;
  auto b = std::from_chars(p, end, block);
  if (b.ec != std::errc() || b.ptr == end || *b.ptr != ',') return false;
  auto r = std::from_chars(b.ptr + 1, end, n);
  if (r.ec != std::errc() || r.ptr == end || *r.ptr != ')' || n > 0xffff) return false;
  out = block << 16 | n;
  return true;
}

int sign(int c) {
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

bool SortedKeys::append(EntryBytes& arena, const db::ScanValue* values, int count) const {
  const size_t terms = shape_.termNumeric.size();
  for (int from : shape_.keyFrom)
    if (from < 0 || from >= count) return false;
  const size_t offset = arena.size();
  // The length of the order bytes comes first: reckoned before they are written.
  size_t length = 0;
  bool ok = true;
  for (size_t i = 0; ok && i < terms; ++i) {
    const db::ScanValue& v = values[i];
    if (shape_.termNumeric[i] && v.kind == db::ScanValue::Kind::Number)
      length += sizeof(double);
    else if (!shape_.termNumeric[i] && v.kind == db::ScanValue::Kind::Text)
      length +=
          v.text.size() + 2 + static_cast<size_t>(std::count(v.text.begin(), v.text.end(), '\0'));
    else
      ok = false;  // NULL, another kind, or a text where the term is a number
  }
  if (!ok) return false;
  arena.push_back(kLive);
  putLength(arena, length);
  for (size_t i = 0; i < terms; ++i) {
    if (shape_.termNumeric[i])
      putOrderNumber(arena, values[i].number, shape_.descending[i]);
    else
      putOrderText(arena, values[i].text, shape_.descending[i]);
  }
  for (size_t i = 0; ok && i < shape_.keyNumeric.size(); ++i) {
    const db::ScanValue& v = values[shape_.keyFrom[i]];
    if (shape_.keyNumeric[i] && v.kind == db::ScanValue::Kind::Number)
      putNumber(arena, v.number);
    else if (!shape_.keyNumeric[i] && v.kind == db::ScanValue::Kind::Text)
      putText(arena, v.text);
    else
      ok = false;
  }
  if (ok && shape_.addressFrom >= 0) {
    uint64_t address = 0;
    ok = shape_.addressFrom < count && addressOfValue(values[shape_.addressFrom], address);
    char b[sizeof address];
    std::memcpy(b, &address, sizeof address);
    add(arena, {b, sizeof address});
  }
  if (!ok) arena.resize(offset);
  return ok;
}

std::string_view SortedKeys::orderBytesIn(const EntryBytes& arena, uint32_t offset) {
  const char* p = arena.data() + offset + 1;
  const size_t n = takeLength(p);
  return {p, n};
}

std::string_view SortedKeys::keyBytes(uint32_t offset) const {
  const std::string_view order = orderBytes(offset);
  const char* start = order.data() + order.size();
  return {start, static_cast<size_t>(arena_.data() + keyEnd(offset) - start)};
}

uint32_t SortedKeys::keyEnd(uint32_t offset) const {
  const std::string_view order = orderBytes(offset);
  const char* p = order.data() + order.size();
  for (bool numeric : shape_.keyNumeric) {
    if (numeric) {
      p += sizeof(double);
    } else {
      const size_t n = takeLength(p);
      p += n;
    }
  }
  return static_cast<uint32_t>(p - arena_.data());
}

uint32_t SortedKeys::entryEnd(uint32_t offset) const {
  return keyEnd(offset) + (shape_.addressFrom >= 0 ? sizeof(uint64_t) : 0);
}

uint64_t SortedKeys::addressOf(size_t i) const {
  uint64_t address = 0;
  if (shape_.addressFrom >= 0)
    std::memcpy(&address, arena_.data() + keyEnd(entry(i)), sizeof address);
  return address;
}

std::string SortedKeys::positionBytes(const std::vector<std::string>& values, int count) const {
  std::string out;
  for (int i = 0; i < count; ++i) {
    if (shape_.termNumeric[i])
      putOrderNumber(out, numberOf(values[i]), shape_.descending[i]);
    else
      putOrderText(out, values[i], shape_.descending[i]);
  }
  return out;
}

std::string SortedKeys::encodeKey(const std::vector<std::string>& key) const {
  std::string out;
  for (size_t i = 0; i < shape_.keyNumeric.size() && i < key.size(); ++i) {
    if (shape_.keyNumeric[i])
      putNumber(out, numberOf(key[i]));
    else
      putText(out, key[i]);
  }
  return out;
}

size_t SortedKeys::firstFrom(const std::vector<std::string>& values, int count,
                             bool inclusive) const {
  count = std::min<int>(count, static_cast<int>(shape_.termNumeric.size()));
  if (count <= 0) return inclusive ? 0 : order_.size();
  awaitOrder();
  const std::string position = positionBytes(values, count);
  // No term's bytes are the start of another's: an entry that begins with the position's
  // bytes is equal to it on those terms.
  auto before = [&](uint32_t entry) {
    const std::string_view e = orderBytes(entry).substr(0, position.size());
    const int c = sign(e.compare(position));
    return inclusive ? c < 0 : c <= 0;
  };
  return std::partition_point(order_.begin(), order_.end(), before) - order_.begin();
}

std::vector<std::string> SortedKeys::keyOf(size_t i) const {
  std::vector<std::string> key;
  const std::string_view bytes = keyBytes(entry(i));
  const char* p = bytes.data();
  for (bool numeric : shape_.keyNumeric) {
    if (numeric) {
      double n;
      std::memcpy(&n, p, sizeof n);
      p += sizeof n;
      char buf[64];
      auto r = std::to_chars(buf, buf + sizeof buf, n);
      key.emplace_back(buf, r.ptr);
    } else {
      const size_t n = takeLength(p);
      key.emplace_back(p, n);
      p += n;
    }
  }
  return key;
}

std::vector<std::string> SortedKeys::orderValuesOf(size_t i) const {
  std::vector<std::string> values;
  const std::string_view bytes = orderBytes(entry(i));
  size_t p = 0;
  for (size_t t = 0; t < shape_.termNumeric.size(); ++t) {
    const unsigned char flip = shape_.descending[t] ? 0xff : 0;
    auto at = [&](size_t k) { return static_cast<unsigned char>(bytes[k] ^ flip); };
    if (shape_.termNumeric[t]) {
      // putOrderNumber read back.
      uint64_t bits = 0;
      for (int k = 0; k < 8; ++k) bits = bits << 8 | at(p + k);
      p += 8;
      bits = (bits >> 63) ? bits & ~(uint64_t{1} << 63) : ~bits;
      char buf[64];
      auto r = std::to_chars(buf, buf + sizeof buf, std::bit_cast<double>(bits));
      values.emplace_back(buf, r.ptr);
    } else {
      // putOrderText read back: 0 255 is a zero byte, 0 0 the end.
      std::string text;
      for (; at(p) != 0 || at(p + 1) != 0; ++p) {
        text.push_back(static_cast<char>(at(p)));
        if (at(p) == 0) ++p;
      }
      p += 2;
      values.push_back(std::move(text));
    }
  }
  return values;
}

std::optional<size_t> SortedKeys::find(const std::vector<std::string>& key) {
  awaitIndex();
  if (slots_.empty()) return std::nullopt;
  const std::string bytes = encodeKey(key);
  for (size_t s = slotOf(bytes);; s = (s + 1) & (slots_.size() - 1)) {
    const uint32_t v = slots_[s];
    if (v == 0) return std::nullopt;
    if (v == kErased || keyBytes(v - 1) != bytes) continue;
    auto it = placeOf(v - 1);
    if (it == order_.end()) return std::nullopt;
    return static_cast<size_t>(it - order_.begin());
  }
}

std::vector<uint32_t>::iterator SortedKeys::placeOf(uint32_t offset) {
  const std::string_view order = orderBytes(offset);
  auto it = std::partition_point(order_.begin(), order_.end(),
                                 [&](uint32_t e) { return orderBytes(e) < order; });
  // Entries of equal order bytes (a table without a primary key) lie together.
  while (it != order_.end() && *it != offset && orderBytes(*it) == order) ++it;
  return it != order_.end() && *it == offset ? it : order_.end();
}

void SortedKeys::awaitIndex() const {
  if (indexing_.valid()) indexing_.wait();
}

void SortedKeys::awaitEntry(size_t i) const {
  for (size_t p = 0; p < mergeParts_; ++p) {
    const MergePart& m = merging_[p];
    if (i >= m.to) continue;
    for (size_t done = m.done.load(std::memory_order_acquire); m.from + done <= i;
         done = m.done.load(std::memory_order_acquire))
      m.done.wait(done, std::memory_order_acquire);
    return;
  }
}

void SortedKeys::awaitOrder() const {
  for (size_t p = 0; p < mergeParts_; ++p) awaitEntry(merging_[p].to - 1);
}

size_t SortedKeys::slotOf(std::string_view key) const {
  return std::hash<std::string_view>{}(key) & (slots_.size() - 1);
}

void SortedKeys::reindex(size_t slots) {
  slots_.assign(slots, 0);
  used_ = erased_ = 0;
  // Along the buffer, which reads it in order, rather than along the order.
  size_t seen = 0;
  for (uint32_t offset = 0; offset < arena_.size(); offset = entryEnd(offset)) {
    if ((++seen & 0xfff) == 0 && stopIndexing_.load(std::memory_order_relaxed)) return;
    if (arena_[offset] != kLive) continue;
    size_t s = slotOf(keyBytes(offset));
    while (slots_[s] != 0) s = (s + 1) & (slots_.size() - 1);
    slots_[s] = offset + 1;
    ++used_;
  }
}

void SortedKeys::erase(const std::vector<std::vector<std::string>>& keys) {
  awaitIndex();
  for (const std::vector<std::string>& k : keys) {
    const std::string key = encodeKey(k);
    if (slots_.empty()) return;
    for (size_t s = slotOf(key);; s = (s + 1) & (slots_.size() - 1)) {
      const uint32_t v = slots_[s];
      if (v == 0) break;  // not among the keys
      if (v == kErased || keyBytes(v - 1) != key) continue;
      const uint32_t offset = v - 1;
      auto it = placeOf(offset);
      if (it != order_.end()) {
        // The place stays, its entry still in order, until an insert near it fills it: a row
        // that moves a little moves only the entries between.
        const auto place = static_cast<size_t>(it - order_.begin());
        holes_.insert(std::lower_bound(holes_.begin(), holes_.end(), place), place);
      }
      arena_[offset] = kDropped;
      unused_ += entryEnd(offset) - offset;
      slots_[s] = kErased;
      --used_;
      ++erased_;
      break;
    }
  }
}

bool SortedKeys::insert(const db::ScanValue* values, int count) {
  awaitIndex();
  const auto offset = static_cast<uint32_t>(arena_.size());
  if (!append(arena_, values, count)) return false;
  if ((used_ + erased_ + 1) * 4 > slots_.size() * 3) {
    reindex(std::bit_ceil((used_ + 1) * 2 + 16));  // the new entry is indexed with the rest
  } else {
    size_t s = slotOf(keyBytes(offset));
    while (slots_[s] != 0 && slots_[s] != kErased) s = (s + 1) & (slots_.size() - 1);
    if (slots_[s] == kErased) --erased_;
    slots_[s] = offset + 1;
    ++used_;
  }
  const std::string_view order = orderBytes(offset);
  const auto at =
      static_cast<size_t>(std::partition_point(order_.begin(), order_.end(),
                                               [&](uint32_t e) { return orderBytes(e) <= order; }) -
                          order_.begin());
  // The nearest hole on either side; none lies between it and the new place.
  auto after = std::lower_bound(holes_.begin(), holes_.end(), at);
  auto nearest = holes_.end();
  if (after != holes_.end()) nearest = after;
  if (after != holes_.begin() && (nearest == holes_.end() || at - *(after - 1) <= *after - at))
    nearest = after - 1;
  if (nearest == holes_.end()) {
    order_.insert(order_.begin() + static_cast<ptrdiff_t>(at), offset);
    for (size_t& h : holes_) h += h >= at ? 1 : 0;
    return true;
  }
  const size_t hole = *nearest;
  holes_.erase(nearest);
  if (hole < at) {
    std::move(order_.begin() + hole + 1, order_.begin() + at, order_.begin() + hole);
    order_[at - 1] = offset;
  } else {
    std::move_backward(order_.begin() + at, order_.begin() + hole, order_.begin() + hole + 1);
    order_[at] = offset;
  }
  return true;
}

void SortedKeys::settle() {
  awaitIndex();
  if (holes_.empty()) return;
  // One pass from the first hole closes them all.
  size_t to = holes_.front(), next = 0;
  for (size_t from = holes_.front(); from < order_.size(); ++from) {
    if (next < holes_.size() && holes_[next] == from) {
      ++next;
      continue;
    }
    order_[to++] = order_[from];
  }
  order_.resize(to);
  holes_.clear();
}

}  // namespace classlib
