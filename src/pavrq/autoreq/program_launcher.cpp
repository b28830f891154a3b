/*
 * Opens a file through the thread's display and turns a failure into a message. The path is
 * checked first and yields a code, the code is looked up in a fixed table, and launchProgram joins
 * the two. A code without a text ends silently.
 */
#include "pavrq/autoreq/program_launcher.h"

#include <array>
#include <filesystem>
#include <utility>

#include "runtime/text.h"
#include "runtime/window/display.h"

namespace pavrq::autoreq {

namespace {

constexpr int kOpened = 33;

constexpr std::array<std::pair<int, std::string_view>, 17> kTexts{{
    {0, "Out of memory or file is corrupt when running program"},
    {2, "File not found"},
    {3, "Path not found"},
    {5, "Sharing violation"},
    {6, "Data segment error"},
    {8, "Not enough memory to run program"},
    {10, "Incorrect Windows version"},
    {11, "Invalid program file.  Non Windows or corrupt .exe file"},
    {12, "Not a Windows program"},
    {13, "MS-DOS 4.0 program"},
    {14, "Unknown program type"},
    {15, "Can not run a real mode program"},
    {16, "This program is already running and can only have one instance running"},
    {19, "This is a compressed program file"},
    {20, "One or more run time libraries are missing or corrupt"},
    {21, "This program requires 32bit extension for Windows"},
    {31, "No program associated with this file"},
}};

}  // namespace

int openWithProgram(std::string_view path) {
  std::error_code ec;
  const std::filesystem::path file{std::string(rt::clip(path))};
  // The folder is tested before the file, so "gone/a.txt" gives 3 although the file is missing
  // too. A bare name such as "a.txt" has no parent and skips this test.
  if (file.has_parent_path() && !std::filesystem::is_directory(file.parent_path(), ec)) return 3;
  if (!std::filesystem::is_regular_file(file, ec)) return 2;
  return rt::display().openFile(file.string()) ? kOpened : 31;
}

std::string_view launcherText(int code) {
  // Codes are not contiguous, so the table is searched instead of indexed: 5 finds a text, 4 falls
  // through to the empty view.
  for (const auto& [c, text] : kTexts)
    if (c == code) return text;
  return {};
}

void launchProgram(std::string_view path) {
  const int code = openWithProgram(path);
  if (code > 32) return;
  const std::string_view text = launcherText(code);
  if (text.empty()) return;
  const std::string name = std::filesystem::path(std::string(rt::clip(path))).filename().string();
  rt::message(std::string(text) + "|" + name);
}

}  // namespace pavrq::autoreq
