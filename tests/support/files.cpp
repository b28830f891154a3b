/*
 * Quotes words for the shell and reads whole files, handing both back as strings.
 */
#include "support/files.h"

#include <fstream>
#include <sstream>

namespace testsupport {

std::string quoted(const std::string& s) {
  std::string q = "'";
  // The quote is closed, an escaped one added and the quote reopened: it's becomes 'it'\''s'.
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace testsupport
