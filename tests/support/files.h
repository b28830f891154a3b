// Small helpers of the tests that run commands and read what they wrote.
#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

// `s` as one word for the shell: in single quotes, with every single quote written '\''.
std::string quoted(const std::string& s);
// The bytes of a file as they stand; "" when it cannot be read.
std::string slurp(const std::filesystem::path& p);

}  // namespace testsupport
