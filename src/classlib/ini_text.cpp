/*
 * Reads and edits settings text held as raw lines, with no index beside them. Each query or change
 * parses the lines again from the top, so an edit has only the line list to keep right. Lookups
 * walk the lines while tracking whether the latest header names the wanted section, and edits then
 * replace, insert or erase a single line at the index found. Joining the lines again gives the
 * text to store.
 */
#include "classlib/ini_text.h"

#include "runtime/text.h"

namespace classlib {

namespace {

std::string_view trimmed(std::string_view s) {
  const size_t first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

bool sameName(std::string_view a, std::string_view b) {
  return rt::upper(a) == rt::upper(b);
}

bool writableName(std::string_view name) {
  return name.find_first_of("\r\n=[]") == std::string_view::npos;
}

}  // namespace

IniText::IniText(std::string_view content) {
  size_t start = 0;
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    if (end == std::string_view::npos) end = content.size();
    std::string_view line = content.substr(start, end - start);
    // One CR LF ending is enough to switch the whole text: text() then ends each line with CR LF,
    // including those read with a bare LF.
    if (!line.empty() && line.back() == '\r') {
      crlf_ = true;
      line.remove_suffix(1);
    }
    lines_.emplace_back(line);
    start = end + 1;
  }
}

IniText::Parsed IniText::parse(std::string_view line) {
  const std::string_view t = trimmed(line);
  Parsed p;
  if (t.empty() || t.front() == ';' || t.front() == '#') return p;
  // The name ends at the first "]" and the rest of the line is ignored, so "[ Main ] x" names
  // "Main". A header without "]" stays Other and does not end the section before it.
  if (t.front() == '[') {
    const size_t close = t.find(']');
    if (close == std::string_view::npos) return p;
    p.kind = Kind::Section;
    p.name = std::string(trimmed(t.substr(1, close - 1)));
    return p;
  }
  // Only the first "=" separates, so "a = b=c" is key "a" with value "b=c".
  const size_t eq = t.find('=');
  if (eq == std::string_view::npos) return p;
  p.kind = Kind::Entry;
  p.name = std::string(trimmed(t.substr(0, eq)));
  p.value = std::string(trimmed(t.substr(eq + 1)));
  return p;
}

// The flag is set anew at each header, so the search goes on into later occurrences of the same
// section. Callers trim both names first, since only the parsed side is trimmed here.
std::optional<size_t> IniText::find(std::string_view section, std::string_view key) const {
  bool inSection = section.empty();  // entries before any header belong to ""
  for (size_t i = 0; i < lines_.size(); ++i) {
    const Parsed p = parse(lines_[i]);
    if (p.kind == Kind::Section) {
      inSection = sameName(p.name, section);
    } else if (p.kind == Kind::Entry && inSection && sameName(p.name, key)) {
      return i;
    }
  }
  return std::nullopt;
}

std::optional<std::string> IniText::get(std::string_view section, std::string_view key) const {
  const auto at = find(trimmed(section), trimmed(key));
  if (!at) return std::nullopt;
  return parse(lines_[*at]).value;
}

bool IniText::put(std::string_view section, std::string_view key, std::string_view value) {
  section = trimmed(section);
  key = trimmed(key);
  // Names are checked before a line is touched. One holding "=" or a bracket would parse back as
  // something else, and a key starting with ";" or "#" would read as a comment.
  if (key.empty() || key.front() == ';' || key.front() == '#' || !writableName(key) ||
      !writableName(section))
    return false;
  std::string v(trimmed(value));
  for (char& c : v)
    if (c == '\r' || c == '\n') c = ' ';

  if (const auto at = find(section, key)) {
    // Keep the key as the file spells it, and its spacing around "=".
    std::string& line = lines_[*at];
    // find returns only entry lines, so "=" is present. With the value 7, "Key = 5" becomes "Key =
    // 7" and "Key=5" becomes "Key=7".
    const size_t eq = line.find('=');
    const bool spaced = eq + 1 < line.size() && line[eq + 1] == ' ';
    line = line.substr(0, eq + 1) + (spaced ? " " : "") + v;
    return true;
  }
  const std::string entry = std::string(key) + "=" + v;

  // The section's place: after its last entry, or right after its header.
  std::optional<size_t> insertAt;
  bool inSection = section.empty();
  // Without entries before the first header, a key of section "" goes to the very top, because
  // further down it would fall under a header.
  if (inSection) insertAt = 0;
  for (size_t i = 0; i < lines_.size(); ++i) {
    const Parsed p = parse(lines_[i]);
    if (p.kind == Kind::Section) {
      // In the lines "[A]", "x=1", "", "[B]", a new key of A gets index 2: below its sibling and
      // above the blank line that sets off the next section.
      if (inSection && insertAt) break;  // the first occurrence of the section ends here
      inSection = sameName(p.name, section);
      if (inSection) insertAt = i + 1;
    } else if (p.kind == Kind::Entry && inSection) {
      insertAt = i + 1;
    }
  }
  if (insertAt) {
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(*insertAt), entry);
    return true;
  }
  // Reached only with a named section, as "" always has a place. A blank line is put before the
  // new header unless the text is empty or already ends with one.
  if (!lines_.empty() && !trimmed(lines_.back()).empty()) lines_.emplace_back();
  lines_.push_back("[" + std::string(section) + "]");
  lines_.push_back(entry);
  return true;
}

bool IniText::remove(std::string_view section, std::string_view key) {
  const auto at = find(trimmed(section), trimmed(key));
  if (!at) return false;
  // Only the first match goes; if the key was written twice, the later line is the one get finds
  // from now on.
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*at));
  return true;
}

std::vector<std::string> IniText::sections() const {
  std::vector<std::string> names;
  for (const std::string& line : lines_) {
    const Parsed p = parse(line);
    if (p.kind != Kind::Section) continue;
    bool seen = false;
    for (const std::string& n : names) seen = seen || sameName(n, p.name);
    if (!seen) names.push_back(p.name);
  }
  return names;
}

std::vector<std::string> IniText::keys(std::string_view section) const {
  section = trimmed(section);
  std::vector<std::string> names;
  bool inSection = section.empty();
  for (const std::string& line : lines_) {
    const Parsed p = parse(line);
    if (p.kind == Kind::Section) inSection = sameName(p.name, section);
    if (p.kind != Kind::Entry || !inSection) continue;
    bool seen = false;
    for (const std::string& n : names) seen = seen || sameName(n, p.name);
    if (!seen) names.push_back(p.name);
  }
  return names;
}

std::string IniText::text() const {
  const char* eol = crlf_ ? "\r\n" : "\n";
  std::string out;
  for (const std::string& line : lines_) {
    out += line;
    out += eol;
  }
  return out;
}

}  // namespace classlib
