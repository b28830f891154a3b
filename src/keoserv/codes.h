// How the library stores the names it is asked about, and the fixed-width texts it answers.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace keoserv {

// Application codes, procedure names, table prefixes and use labels are the program's own names,
// and the callers spell them in mixed case ("pavrq:FrmRQU", "Pavrq:SlcART"): they are stored and
// looked up upper-cased, without trailing blanks. User names and group codes are data and stay
// as they are.
std::string nameKey(std::string_view name);

// Whether `name`, without trailing blanks, fits a column of `width` characters. A longer name is
// never looked up cut: it could name another row.
bool fits(std::string_view name, size_t width);

// `text` blank-padded (or cut) to exactly `chars` characters; characters, not bytes, because a
// caption may hold accented letters.
std::string padded(std::string_view text, size_t chars);

// Characters `first` to `last` of a setting text (counted from 1, in characters), blanks where
// the text is shorter: chars(LEERSFL("RQU", 0), 19, 21) are the table flags.
std::string chars(std::string_view text, size_t first, size_t last);

}  // namespace keoserv
