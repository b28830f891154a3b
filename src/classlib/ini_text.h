// The text of a settings (INI) file, kept as its lines so that a change rewrites one line and
// leaves comments, blank lines, spelling and order as they were.
//
//   ; a comment (also "#")
//   [Section]
//   Key=Value
//
// Sections and keys compare without regard to case; blanks around names and values do not
// count. Entries before the first section belong to the section "". A section written twice
// is one section; of a key written twice, the first counts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace classlib {

class IniText {
 public:
  IniText() = default;
  explicit IniText(std::string_view content);

  std::optional<std::string> get(std::string_view section, std::string_view key) const;
  // Sets the value: the key's line is rewritten in place, a new key goes after the last entry
  // of its section, a new section at the end. Line breaks in the value become blanks. Answers
  // false, changing nothing, for a name that cannot be written (an empty key, a name with a
  // line break, "=", "[" or "]", a key starting with ";" or "#").
  bool put(std::string_view section, std::string_view key, std::string_view value);
  // Removes the key's line; false when there was none.
  bool remove(std::string_view section, std::string_view key);
  // Section names in file order (each once), and the keys of one section.
  std::vector<std::string> sections() const;
  std::vector<std::string> keys(std::string_view section) const;

  // The file's text: the lines as read, with the changes, in the file's own line ending.
  std::string text() const;

 private:
  enum class Kind { Other, Section, Entry };
  struct Parsed {
    Kind kind = Kind::Other;
    std::string name;   // section name or key
    std::string value;  // entries
  };
  static Parsed parse(std::string_view line);
  // Index of the key's line, or of where its section's entries end (npos when no section).
  std::optional<size_t> find(std::string_view section, std::string_view key) const;

  std::vector<std::string> lines_;  // without their line endings
  bool crlf_ = false;
};

}  // namespace classlib
