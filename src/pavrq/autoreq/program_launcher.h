// Opening a file with the program the system associates with its type. On these hosts the
// thread's Display does it (the browser opens the file in a new tab); the answer is a code in
// the manner of a shell: above 32 the file was opened, 32 or less names why it was not.
#pragma once

#include <string>
#include <string_view>

namespace pavrq::autoreq {

// Opens `path`; answers 2 when there is no such file, 3 when its folder does not exist, 31
// when the display has no way to open it, 33 when it was opened.
int openWithProgram(std::string_view path);

// The text for a failure code, empty for codes that have none.
std::string_view launcherText(int code);

// Opens `path` and, when that fails with a code that has a text, shows the text with the file's
// name (without its folder: paths stay on the host) on the line below.
void launchProgram(std::string_view path);

}  // namespace pavrq::autoreq
