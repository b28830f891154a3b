// The check of an "openFile" expectation: which file the procedure opened last and, when the
// script gives them, the lines that file holds.
#pragma once

#include <string>
#include <string_view>

#include "runtime/window/script_step.h"

namespace rt {

// What is wrong with the expectation `step` when `lastOpened` is the path of the file the
// procedure opened last ("" for none); "" when it holds. A file expected by a name without a
// folder matches the last file of that name in any folder, so that a script need not know
// where the procedure keeps its files.
std::string openFileWrong(const Step& step, std::string_view lastOpened);

}  // namespace rt
