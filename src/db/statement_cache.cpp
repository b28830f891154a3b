/*
 * Keeps prepared statements by key so that a repeated one need not be prepared again. lru_ owns
 * the entries, most recently used first, and index_ points each key at its list node, so both must
 * change together.
 */
#include "db/detail/statement_cache.h"

#include <sqlite3.h>

#include "db/detail/pg_rows.h"
#include "db/detail/session.h"

namespace db::detail {

CachedStatement* StatementCache::find(std::string_view key) {
  auto it = index_.find(key);
  if (it == index_.end()) return nullptr;
  // splice relinks the node without moving the entry, so iterators and handed-out pointers stay
  // valid.
  lru_.splice(lru_.begin(), lru_, it->second);
  ++reused_;
  return &*it->second;
}

CachedStatement* StatementCache::add(CachedStatement s) {
  ++prepared_;
  lru_.push_front(std::move(s));
  index_[lru_.front().key] = lru_.begin();
  // Make room from the least recently used end; statements being read stay.
  auto it = lru_.end();
  while (lru_.size() > capacity_ && it != lru_.begin()) {
    --it;
    // The head was just added and is being returned. With the others busy, the list stays above
    // capacity.
    if (it->busy || it == lru_.begin()) continue;
    drop_(*it);
    index_.erase(it->key);
    it = lru_.erase(it);
  }
  return &lru_.front();
}

// Unlike eviction, this does not call drop_ on the statement.
void StatementCache::forget(CachedStatement* s) {
  auto it = index_.find(s->key);
  if (it == index_.end()) return;
  auto node = it->second;
  index_.erase(it);
  lru_.erase(node);
}

void StatementCache::clear(bool dropEach) {
  if (dropEach)
    for (CachedStatement& s : lru_) drop_(s);
  index_.clear();
  lru_.clear();
}

std::unique_ptr<StatementCache> statementCacheFor(Backend backend, void* native,
                                                  uint64_t* roundTrips) {
  StatementCache::Drop drop;
  if (backend == Backend::Sqlite)
    drop = [](CachedStatement& s) { sqlite3_finalize(static_cast<sqlite3_stmt*>(s.handle)); };
  else
    drop = [native, roundTrips](CachedStatement& s) {
      ++*roundTrips;
      deallocate(native, s.name);
    };
  return std::make_unique<StatementCache>(kStatementCacheSize, std::move(drop));
}

}  // namespace db::detail
