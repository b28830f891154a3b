// The browse benchmark's anchors: the keyset pages a browse view reads over BRWM (the range
// CIA = 'C1' AND BOD = '01', the filter ESTADO = '1', the name order with the id as its
// tie-breaker), written with the plain C APIs: each statement prepared once, its values bound,
// every column of a row copied out as the list would keep it.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace browseraw {

struct RawRow {
  std::vector<std::string> cells;  // the eight columns, then the two order values
};

class RawPages {
 public:
  virtual ~RawPages() = default;
  // The first page, the page after or before the one read, and the page at the first name at
  // or after `value` (filled with the rows before it near the end). Each answers the rows it
  // read, and fewer than a page only at an end.
  virtual int first() = 0;
  virtual int next() = 0;
  virtual int previous() = 0;
  virtual int last() = 0;
  virtual int locate(const std::string& value) = 0;
  const std::vector<RawRow>& rows() const { return rows_; }

 protected:
  std::vector<RawRow> rows_;
  std::vector<RawRow> batch_;
};

// Over the SQLite file at `path`, on a connection of its own.
std::unique_ptr<RawPages> sqlitePages(const std::string& path, int pageSize);
// Over the PostgreSQL database at `uri` (libpq, named prepared statements).
std::unique_ptr<RawPages> postgresPages(const std::string& uri, int pageSize);

}  // namespace browseraw
