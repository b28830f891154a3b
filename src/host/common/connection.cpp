#include "host/common/connection.h"

#include <filesystem>
#include <vector>

#include "db/database.h"

namespace host {
namespace {

constexpr std::string_view kHidden = "***";

struct Span {
  size_t at, size;
};

// Where the passwords of a connection string are: in the user part of a URI
// (postgresql://user:password@host...) and as "password" parameters (...?password=...&...).
std::vector<Span> passwordSpans(std::string_view cs) {
  std::vector<Span> spans;
  const size_t scheme = cs.find("://");
  if (scheme == std::string_view::npos) return spans;
  const size_t start = scheme + 3;
  const size_t end = std::min(cs.find_first_of("/?", start), cs.size());
  const std::string_view authority = cs.substr(start, end - start);
  // The password runs from the first ':' of the user part to the last '@'.
  if (const size_t at = authority.rfind('@'); at != std::string_view::npos) {
    if (const size_t colon = authority.find(':'); colon < at)
      spans.push_back({start + colon + 1, at - colon - 1});
  }
  if (const size_t query = cs.find('?', start); query != std::string_view::npos) {
    for (size_t p = cs.find("password=", query); p != std::string_view::npos;
         p = cs.find("password=", p + 1)) {
      if (cs[p - 1] != '?' && cs[p - 1] != '&') continue;
      const size_t value = p + 9;
      spans.push_back({value, std::min(cs.find('&', value), cs.size()) - value});
    }
  }
  return spans;
}

void replaceAll(std::string& text, std::string_view what, std::string_view with) {
  if (what.empty()) return;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

}  // namespace

std::string printableConnection(std::string_view connection) {
  std::string out(connection);
  const std::vector<Span> spans = passwordSpans(connection);
  // From the last to the first, so the earlier positions stay where they are.
  for (auto s = spans.rbegin(); s != spans.rend(); ++s) out.replace(s->at, s->size, kHidden);
  return out;
}

db::Status openDatabase(std::string_view connection, bool mustExist) {
  const std::string shown = printableConnection(connection);
  if (mustExist && connection.rfind("sqlite:", 0) == 0) {
    const std::string path(connection.substr(7));
    std::error_code ec;
    if (path != ":memory:" && !std::filesystem::exists(path, ec))
      return db::Status(
          db::Code::NotFound,
          "no database at " + path + " (create it with: pavrq db init --db " + shown + ")");
  }
  db::Status st = db::open(connection);
  if (st.ok()) return st;
  // A driver's message may repeat the connection string or the password.
  std::string text = st.text();
  replaceAll(text, connection, shown);
  for (const Span& s : passwordSpans(connection))
    if (s.size > 0) replaceAll(text, connection.substr(s.at, s.size), kHidden);
  return db::Status(st.code(), text);
}

}  // namespace host
