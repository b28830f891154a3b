// Reading a new password for `pavrq user add` and `pavrq user passwd`: one line from stdin when
// asked to or when stdin is not a terminal (scripts), else typed twice on the terminal without
// echo. A password is never taken from the command line, where other users could read it.
#pragma once

#include <optional>
#include <ostream>
#include <string>

namespace host {

inline constexpr size_t kMinPasswordLength = 8;

// The password, or nullopt with `error` (empty, too short, the two typings differ).
std::optional<std::string> readNewPassword(bool fromStdin, std::ostream& prompt,
                                           std::string& error);

}  // namespace host
