/*
 * Gets a new password as one line from stdin or, typed twice with the echo off, from a terminal,
 * and applies the same checks to both. A failure leaves its reason in error and answers nullopt;
 * printing it is the caller's part.
 */
#include "host/cli/password_input.h"

#include <termios.h>
#include <unistd.h>

#include <iostream>

#include "runtime/text.h"

namespace host {

namespace {

bool readLine(std::string& line) {
  if (!std::getline(std::cin, line)) return false;
  // A line with a Windows ending keeps its carriage return after getline, and it would become part
  // of the password.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// One line typed on the terminal with the echo off, restored whatever happens.
bool readHidden(std::ostream& prompt, const char* question, std::string& line) {
  prompt << question << std::flush;
  termios saved{};
  const bool terminal = tcgetattr(STDIN_FILENO, &saved) == 0;
  if (terminal) {
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    // TCSAFLUSH also drops input typed before this point, so it cannot end up in the password.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  }
  const bool read = readLine(line);
  if (terminal) tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
  prompt << "\n";
  return read;
}

}  // namespace

std::optional<std::string> readNewPassword(bool fromStdin, std::ostream& prompt,
                                           std::string& error) {
  std::string password;
  // A pipe or file is read as one line even without the flag, since nobody is there to type it
  // twice.
  if (fromStdin || !isatty(STDIN_FILENO)) {
    if (!readLine(password)) {
      error = "no password on stdin";
      return std::nullopt;
    }
  } else {
    std::string again;
    if (!readHidden(prompt, "New password: ", password) || !readHidden(prompt, "Again: ", again)) {
      error = "no password typed";
      return std::nullopt;
    }
    if (password != again) {
      error = "the two passwords differ";
      return std::nullopt;
    }
  }
  if (rt::clip(password).empty()) {
    error = "the password is empty";
    return std::nullopt;
  }
  if (password.size() < kMinPasswordLength) {
    error = "the password is shorter than " + std::to_string(kMinPasswordLength) + " characters";
    return std::nullopt;
  }
  return password;
}

}  // namespace host
