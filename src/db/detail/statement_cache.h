// The statements a session has prepared, by their text: at most `capacity` of them, the one
// used least recently going first when a new one needs the room. A statement that is being
// read is never dropped. Internal to the table layer; the session says how a statement is
// dropped (finalized on SQLite, deallocated on the PostgreSQL server).
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace db::detail {

struct CachedStatement {
  std::string key;         // the text, with the kinds of its values where the backend needs them
  void* handle = nullptr;  // SQLite: the prepared statement
  std::string name;        // PostgreSQL: the server's name for it
  bool busy = false;       // being read; a second reader of the same text prepares its own
  // SQLite: the value each placeholder takes, found on the first bind (SQLite names the
  // placeholders by walking a list, so asking each one's name costs the square of their count).
  std::vector<size_t> valueOf;
};

class StatementCache {
 public:
  using Drop = std::function<void(CachedStatement&)>;
  StatementCache(size_t capacity, Drop drop) : capacity_(capacity), drop_(std::move(drop)) {}
  ~StatementCache() { clear(); }
  StatementCache(const StatementCache&) = delete;
  StatementCache& operator=(const StatementCache&) = delete;

  // The statement kept for the key, now the most recently used; nullptr when none is.
  CachedStatement* find(std::string_view key);
  // Keeps a statement just prepared, dropping the least recently used idle ones beyond the
  // capacity.
  CachedStatement* add(CachedStatement s);
  // Forgets a statement without dropping it (the caller drops it).
  void forget(CachedStatement* s);
  // Drops every statement; `dropEach` false when the connection goes with them anyway.
  void clear(bool dropEach = true);
  size_t size() const { return lru_.size(); }
  size_t capacity() const { return capacity_; }
  // How many statements were prepared and how many times one was found, for tests and docs.
  uint64_t prepared() const { return prepared_; }
  uint64_t reused() const { return reused_; }

 private:
  size_t capacity_;
  Drop drop_;
  std::list<CachedStatement> lru_;  // most recently used first
  std::unordered_map<std::string_view, std::list<CachedStatement>::iterator> index_;
  uint64_t prepared_ = 0, reused_ = 0;
};

}  // namespace db::detail
