#include "classlib/sorted_keys.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <charconv>
#include <cstring>
#include <deque>
#include <functional>
#include <future>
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

void putLength(std::string& out, size_t n) {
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
void putOrderNumber(std::string& out, double n, bool descending) {
  uint64_t bits = std::bit_cast<uint64_t>(canonical(n));
  bits = (bits >> 63) ? ~bits : bits | (uint64_t{1} << 63);
  if (descending) bits = ~bits;
  for (int shift = 56; shift >= 0; shift -= 8) out.push_back(static_cast<char>(bits >> shift));
}

void putOrderText(std::string& out, std::string_view s, bool descending) {
  const char flip = descending ? static_cast<char>(0xff) : 0;
  const size_t start = out.size();
  if (s.find('\0') == std::string_view::npos) {
    out.append(s);  // the usual text, copied whole
  } else {
    for (char c : s) {
      out.push_back(c);
      if (c == 0) out.push_back(static_cast<char>(0xff));
    }
  }
  out.append(2, '\0');
  if (descending)
    for (size_t i = start; i < out.size(); ++i) out[i] = static_cast<char>(out[i] ^ flip);
}

void putNumber(std::string& out, double n) {
  n = canonical(n);
  char b[sizeof n];
  std::memcpy(b, &n, sizeof n);
  out.append(b, sizeof n);
}

void putText(std::string& out, std::string_view s) {
  putLength(out, s.size());
  out.append(s);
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

// The first 16 order bytes as two numbers: most comparisons of the sort end there.
struct Sorting {
  uint64_t high;
  uint64_t low;
  uint32_t offset;
};

uint64_t bigEndian(std::string_view s, size_t from) {
  unsigned char b[8] = {};
  if (from < s.size()) std::memcpy(b, s.data() + from, std::min<size_t>(8, s.size() - from));
  uint64_t v = 0;
  for (unsigned char c : b) v = (v << 8) | c;
  return v;
}

}  // namespace

bool SortedKeys::append(std::string& arena, const db::ScanValue* values, int count) const {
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
    arena.append(b, sizeof address);
  }
  if (!ok) arena.resize(offset);
  return ok;
}

std::string_view SortedKeys::orderBytesIn(const std::string& arena, uint32_t offset) {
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
    std::memcpy(&address, arena_.data() + keyEnd(order_[i]), sizeof address);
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

// A part of the rows as the scan reads them: its entries and their sort, done by a thread of
// its own while the scan reads on.
struct SortedKeys::Run {
  std::string arena;
  std::vector<Sorting> sorting;
  std::future<void> sorted;
};

db::Status SortedKeys::build(std::string_view table, std::string_view select,
                             std::string_view where, const std::vector<db::SqlValue>& values,
                             Outcome& outcome) {
  awaitIndex();
  slots_.clear();
  arena_.clear();
  order_.clear();
  unused_ = 0;
  // Each row also takes its place in the order, and its 24 sort bytes while the build runs.
  constexpr size_t kPerRow = sizeof(uint32_t) + sizeof(Sorting);
  constexpr size_t kRunRows = size_t{1} << 17;
  constexpr int kParts = 4;
  std::vector<std::deque<Run>> scanned(kParts);
  std::atomic<size_t> used{0};
  struct alignas(64) Tally {  // a part's bytes and rows not yet added, on a line of its own
    size_t bytes = 0, rows = 0;
  };
  std::vector<Tally> counted(kParts);
  std::atomic<int> refusal{0};  // 1: a value of another kind, 2: over the bound
  auto sortRun = [](Run& run) {
    run.sorted = std::async(std::launch::async, [&run] {
      std::sort(run.sorting.begin(), run.sorting.end(), [&](const Sorting& a, const Sorting& b) {
        if (a.high != b.high) return a.high < b.high;
        if (a.low != b.low) return a.low < b.low;
        return orderBytesIn(run.arena, a.offset) < orderBytesIn(run.arena, b.offset);
      });
    });
  };
  db::Status st = db::scanRowsInParts(
      table, select, where, values, kParts, [&](int part, const db::ScanValue* values, int count) {
        std::deque<Run>& runs = scanned[part];
        if (runs.empty() || runs.back().sorting.size() == kRunRows) {
          if (!runs.empty()) sortRun(runs.back());
          runs.emplace_back();
          runs.back().sorting.reserve(kRunRows);
        }
        Run& run = runs.back();
        const size_t before = run.arena.size();
        if (!append(run.arena, values, count)) {
          refusal = 1;
          return false;
        }
        const auto offset = static_cast<uint32_t>(before);
        const std::string_view order = orderBytesIn(run.arena, offset);
        run.sorting.push_back({bigEndian(order, 0), bigEndian(order, 8), offset});
        // The bound is checked every 1,024 rows of a part, so that parts share no counter per row.
        Tally& mine = counted[part];
        mine.bytes += run.arena.size() - before + kPerRow;
        if (++mine.rows < 1024) return true;
        mine.rows = 0;
        if (refusal.load(std::memory_order_relaxed)) return false;
        if (used.fetch_add(std::exchange(mine.bytes, 0)) > limit_) {
          int none = 0;
          refusal.compare_exchange_strong(none, 2);
          return false;
        }
        return true;
      });
  std::vector<Run*> runs;
  size_t bytes = 0, rows = 0;
  for (std::deque<Run>& part : scanned) {
    if (!part.empty() && !part.back().sorted.valid()) sortRun(part.back());
    for (Run& run : part) {
      run.sorted.wait();
      runs.push_back(&run);
      bytes += run.arena.size();
      rows += run.sorting.size();
    }
  }
  // The parts checked the bound now and then; the whole is checked here.
  if (refusal == 0 && bytes + rows * kPerRow > limit_) refusal = 2;
  outcome =
      refusal == 1 ? Outcome::Unsuitable : (refusal == 2 ? Outcome::TooLarge : Outcome::Built);
  if (!st.ok() || outcome != Outcome::Built) return st;

  // One buffer for every run, then the runs merged.
  arena_.reserve(bytes);
  std::vector<const std::vector<Sorting>*> sorted;
  for (Run* run : runs) {
    const auto base = static_cast<uint32_t>(arena_.size());
    arena_.append(run->arena);
    std::string().swap(run->arena);
    for (Sorting& e : run->sorting) e.offset += base;
    sorted.push_back(&run->sorting);
  }
  auto less = [&](const Sorting& a, const Sorting& b) {
    if (a.high != b.high) return a.high < b.high;
    if (a.low != b.low) return a.low < b.low;
    return orderBytes(a.offset) < orderBytes(b.offset);
  };
  // The merge in parts, each on a thread of its own: entries of the first run at even steps
  // split the order, and every run is cut where they would stand in it.
  const size_t parts = std::clamp<size_t>(rows / kRunRows, 1, 4);
  std::vector<std::vector<size_t>> cuts(parts + 1, std::vector<size_t>(sorted.size(), 0));
  for (size_t r = 0; r < sorted.size(); ++r) cuts[parts][r] = sorted[r]->size();
  for (size_t p = 1; p < parts; ++p) {
    const Sorting splitter = (*sorted[0])[sorted[0]->size() * p / parts];
    for (size_t r = 0; r < sorted.size(); ++r)
      cuts[p][r] = static_cast<size_t>(
          std::lower_bound(sorted[r]->begin(), sorted[r]->end(), splitter, less) -
          sorted[r]->begin());
  }
  order_.resize(rows);
  auto merge = [&](size_t p, size_t out) {
    // Each step takes the least of the runs' heads.
    std::vector<std::pair<size_t, size_t>> heads;  // (run, next entry of its sort)
    for (size_t r = 0; r < sorted.size(); ++r)
      if (cuts[p][r] < cuts[p + 1][r]) heads.emplace_back(r, cuts[p][r]);
    while (!heads.empty()) {
      size_t best = 0;
      for (size_t h = 1; h < heads.size(); ++h)
        if (less((*sorted[heads[h].first])[heads[h].second],
                 (*sorted[heads[best].first])[heads[best].second]))
          best = h;
      auto& [run, next] = heads[best];
      order_[out++] = (*sorted[run])[next].offset;
      if (++next == cuts[p + 1][run]) heads.erase(heads.begin() + static_cast<ptrdiff_t>(best));
    }
  };
  std::vector<std::future<void>> merges;
  for (size_t p = 0, out = 0; p < parts; ++p) {
    merges.push_back(std::async(std::launch::async, merge, p, out));
    for (size_t r = 0; r < sorted.size(); ++r) out += cuts[p + 1][r] - cuts[p][r];
  }
  for (std::future<void>& m : merges) m.wait();
  // The index by key is only needed once a row is written: it is made while the page is read.
  indexing_ = std::async(std::launch::async,
                         [this, slots = std::bit_ceil(rows + rows / 2 + 16)] { reindex(slots); });
  return db::Status::OK();
}

size_t SortedKeys::firstFrom(const std::vector<std::string>& values, int count,
                             bool inclusive) const {
  count = std::min<int>(count, static_cast<int>(shape_.termNumeric.size()));
  if (count <= 0) return inclusive ? 0 : order_.size();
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
  const std::string_view bytes = keyBytes(order_[i]);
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
  const std::string_view bytes = orderBytes(order_[i]);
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
