// The build of sorted keys: the scan in parts, runs of entries sorted as they fill, their buffers
// put into one, and the merge of the runs into the order, which goes on after the build returns
// (see sorted_keys.h).
#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <deque>
#include <future>
#include <memory>
#include <utility>

#include "classlib/sorted_keys.h"

namespace classlib {

namespace {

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

// Small runs: a part's last run is sorted only once the part's scan ends, and the first page
// waits for it.
constexpr size_t kRunRows = size_t{1} << 15;
// How often a part of the merge tells how far it is, and looks whether the keys still matter.
constexpr size_t kMergeStep = 1024;

}  // namespace

// A part of the rows as the scan reads them: its entries and their sort, done by a thread of
// its own while the scan reads on.
struct SortedKeys::Run {
  EntryBytes arena;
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
  mergeParts_ = 0;
  // Each row also takes its place in the order, and its 24 sort bytes while the build runs.
  constexpr size_t kPerRow = sizeof(uint32_t) + sizeof(Sorting);
  // Eight parts, however many processors there are: a part waits for its database as it reads
  // (for the server about half of its time on PostgreSQL), and on four processors eight parts
  // took no longer than four, on fifteen less than two thirds of the time.
  constexpr int kParts = 8;
  std::vector<std::deque<Run>> scanned(kParts);
  std::atomic<size_t> used{0};
  struct alignas(64) Tally {  // a part's bytes and rows not yet added, on a line of its own
    size_t bytes = 0, rows = 0;
  };
  std::vector<Tally> counted(kParts);
  std::atomic<int> refusal{0};  // 1: a value of another kind, 2: over the bound
  // The order of entries of `arena`: their first 16 bytes as numbers, then all their bytes.
  auto byOrder = [](const EntryBytes& arena) {
    return [&arena](const Sorting& a, const Sorting& b) {
      if (a.high != b.high) return a.high < b.high;
      if (a.low != b.low) return a.low < b.low;
      return orderBytesIn(arena, a.offset) < orderBytesIn(arena, b.offset);
    };
  };
  auto sortRun = [byOrder](Run& run) {
    run.sorted = std::async(std::launch::async, [&run, byOrder] {
      std::sort(run.sorting.begin(), run.sorting.end(), byOrder(run.arena));
    });
  };
  db::Status st = db::scanRowsInParts(
      table, select, where, values, kParts, [&](int part, const db::ScanValue* values, int count) {
        std::deque<Run>& runs = scanned[part];
        if (runs.empty() || runs.back().sorting.size() == kRunRows) {
          // A run's buffer takes about what the last one took, without growing into it.
          const size_t last = runs.empty() ? 0 : runs.back().arena.size();
          if (!runs.empty()) sortRun(runs.back());
          runs.emplace_back();
          runs.back().sorting.reserve(kRunRows);
          runs.back().arena.reserve(last + last / 8);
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

  // One buffer for every run, the runs copied into it by up to four threads at once.
  std::vector<size_t> base(runs.size() + 1, 0);
  for (size_t r = 0; r < runs.size(); ++r) base[r + 1] = base[r] + runs[r]->arena.size();
  arena_.resize(bytes);  // left unwritten: the copies are the first to touch it
  auto copy = [&](size_t first, size_t step) {
    for (size_t r = first; r < runs.size(); r += step) {
      Run& run = *runs[r];
      std::memcpy(arena_.data() + base[r], run.arena.data(), run.arena.size());
      EntryBytes().swap(run.arena);
      for (Sorting& e : run.sorting) e.offset += static_cast<uint32_t>(base[r]);
    }
  };
  const size_t copiers = std::clamp<size_t>(runs.size(), 1, 4);
  std::vector<std::future<void>> copies;
  for (size_t c = 1; c < copiers; ++c)
    copies.push_back(std::async(std::launch::async, copy, c, copiers));
  copy(0, copiers);
  for (std::future<void>& c : copies) c.wait();

  // The merge: the runs' sorts, in parts that fill the order at once, each on a thread of its
  // own. Entries sampled along every run split the order, and every run is cut where the
  // splitters would stand in it.
  auto merge = std::make_shared<std::vector<std::vector<Sorting>>>();
  for (Run* run : runs) merge->push_back(std::move(run->sorting));
  scanned.clear();
  const std::vector<std::vector<Sorting>>& sorted = *merge;
  const auto less = byOrder(arena_);
  const size_t parts = std::clamp<size_t>(rows / kRunRows, 1, kMergeParts);
  std::vector<Sorting> samples;
  for (const std::vector<Sorting>& run : sorted)
    for (size_t k = 0; k < 16 && !run.empty(); ++k) samples.push_back(run[run.size() * k / 16]);
  std::sort(samples.begin(), samples.end(), less);
  auto cuts = std::make_shared<std::vector<std::vector<size_t>>>(
      parts + 1, std::vector<size_t>(sorted.size(), 0));
  for (size_t r = 0; r < sorted.size(); ++r) (*cuts)[parts][r] = sorted[r].size();
  for (size_t p = 1; p < parts; ++p) {
    const Sorting& splitter = samples[samples.size() * p / parts];
    for (size_t r = 0; r < sorted.size(); ++r)
      (*cuts)[p][r] = static_cast<size_t>(
          std::lower_bound(sorted[r].begin(), sorted[r].end(), splitter, less) - sorted[r].begin());
  }
  order_.resize(rows);
  for (size_t p = 0, out = 0; p < parts; ++p) {
    MergePart& m = merging_[p];
    m.from = out;
    for (size_t r = 0; r < sorted.size(); ++r) out += (*cuts)[p + 1][r] - (*cuts)[p][r];
    m.to = out;
    m.done.store(0, std::memory_order_relaxed);
  }
  mergeParts_ = parts;

  // A part's merge: a tournament over the runs' heads, each step one comparison per level.
  auto mergePart = [this, merge, cuts, less](size_t p) {
    const std::vector<std::vector<Sorting>>& sorted = *merge;
    struct Head {
      const Sorting* at;
      const Sorting* end;
    };
    const size_t leaves = std::bit_ceil(std::max<size_t>(sorted.size(), 1));
    std::vector<Head> heads(leaves, Head{nullptr, nullptr});
    for (size_t r = 0; r < sorted.size(); ++r)
      heads[r] = {sorted[r].data() + (*cuts)[p][r], sorted[r].data() + (*cuts)[p + 1][r]};
    auto winner = [&](uint32_t a, uint32_t b) {
      if (heads[a].at == heads[a].end) return b;
      if (heads[b].at == heads[b].end) return a;
      return less(*heads[b].at, *heads[a].at) ? b : a;
    };
    std::vector<uint32_t> tree(2 * leaves);
    for (size_t i = 0; i < leaves; ++i) tree[leaves + i] = static_cast<uint32_t>(i);
    for (size_t n = leaves - 1; n >= 1; --n) tree[n] = winner(tree[2 * n], tree[2 * n + 1]);
    MergePart& m = merging_[p];
    const size_t count = m.to - m.from;
    uint32_t* out = order_.data() + m.from;
    for (size_t done = 0; done < count;) {
      Head& h = heads[tree[1]];
      out[done++] = (h.at++)->offset;
      for (size_t n = (leaves + tree[1]) / 2; n >= 1; n /= 2)
        tree[n] = winner(tree[2 * n], tree[2 * n + 1]);
      if (done % kMergeStep == 0 || done == count) {
        m.done.store(done, std::memory_order_release);
        m.done.notify_all();
        if (stopIndexing_.load(std::memory_order_relaxed)) return;
      }
    }
  };
  // The index by key is only needed once a row is written: it is made after the merge, while
  // the pages are read.
  indexing_ = std::async(std::launch::async, [this, merge, mergePart, parts,
                                              slots = std::bit_ceil(rows + rows / 2 + 16)] {
    std::vector<std::future<void>> others;
    for (size_t p = 1; p < parts; ++p)
      others.push_back(std::async(std::launch::async, mergePart, p));
    mergePart(0);
    for (std::future<void>& o : others) o.wait();
    // The runs' sort bytes go before the index takes its slots.
    std::vector<std::vector<Sorting>>().swap(*merge);
    if (!stopIndexing_.load(std::memory_order_relaxed)) reindex(slots);
  });
  return db::Status::OK();
}

}  // namespace classlib
