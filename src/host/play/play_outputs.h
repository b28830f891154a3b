// What a script sees of a report's output: the texts of the page the preview shows, and the
// files the report wrote in the user's output folder. Both are checked as expectations on the
// moment (rt::StepKind::ExpectAt), so a file can be looked at once the report has returned.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/window/script_step.h"

namespace host {

// The page shown by the report preview that waits ("Vista Previa") holds `texts` in this
// order, each the whole text of one item (blanks around it do not count, other items may come
// between), and none of `absent`.
rt::Step expectPageTexts(std::vector<std::string> texts, std::vector<std::string> absent);

// The file `name` (a plain name) of the user's output folder: with `exists` false, that there
// is none; else that it exists and, when `lines` is given, holds these lines. A line that
// begins with the output folder names a file of it by its name only, since the folder is the
// runner's, not the script's.
rt::Step expectOutputFile(std::string name, bool exists,
                          std::optional<std::vector<std::string>> lines);

}  // namespace host
