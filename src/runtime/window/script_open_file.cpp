/*
 * Checks an open-file expectation in up to two stages: the path against the expected name when the
 * flag is set, then the file's lines against the expected ones when the step gives them. The first
 * difference ends the check and comes back as a message. The file is read from disk during the
 * check, so what counts is its content at that moment.
 */
#include "runtime/window/script_open_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace rt {

namespace {

std::string inQuotes(std::string_view s) {
  return "\"" + std::string(s) + "\"";
}

bool sameFile(std::string_view opened, std::string_view expected) {
  if (opened == expected) return true;
  // A name with a '/' has to equal the whole path; a bare "a.txt" goes on and matches "out/a.txt"
  // by its last component.
  if (expected.empty() || expected.find('/') != std::string_view::npos) return false;
  return std::filesystem::path(std::string(opened)).filename().string() == expected;
}

// The file's lines without the blanks (and carriage returns) that end them.
bool readLines(const std::string& path, std::vector<std::string>& lines) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  for (std::string l; std::getline(in, l);) {
    // A line of nothing but blanks gives npos and is kept as an empty line, so the line numbers
    // reported stay those of the file.
    const size_t end = l.find_last_not_of(" \r");
    lines.push_back(end == std::string::npos ? std::string() : l.substr(0, end + 1));
  }
  return true;
}

}  // namespace

std::string openFileWrong(const Step& step, std::string_view lastOpened) {
  if (step.flag && !sameFile(lastOpened, step.text))
    return lastOpened.empty() ? "expected file " + inQuotes(step.text) + " opened, none was"
                              : "expected file " + inQuotes(step.text) + " opened, the last was " +
                                    inQuotes(lastOpened);
  if (!step.lines) return "";
  if (lastOpened.empty()) return "expected a file opened, none was";
  std::vector<std::string> held;
  if (!readLines(std::string(lastOpened), held))
    return "the file " + inQuotes(lastOpened) + " opened last cannot be read";
  const std::vector<std::string>& wanted = *step.lines;
  for (size_t i = 0; i < std::max(wanted.size(), held.size()); ++i) {
    // Real lines get quotes and "no line" does not, so a missing line differs even from an empty
    // one.
    const std::string want = i < wanted.size() ? inQuotes(wanted[i]) : "no line";
    const std::string has = i < held.size() ? inQuotes(held[i]) : "no line";
    if (want != has)
      return "line " + std::to_string(i + 1) + " of the file opened: expected " + want +
             ", it holds " + has;
  }
  return "";
}

}  // namespace rt
