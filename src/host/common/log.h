// The host's log: one line per event on stderr, with the time and the process. What goes in is
// chosen by the callers, who never pass a password, a cookie, a CSRF token or a worker secret.
#pragma once

#include <string_view>

namespace host {

void logLine(std::string_view text);

}  // namespace host
