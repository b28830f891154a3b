// Signing a person in with the user name and password they typed: the user must exist, be
// active and have the password. The answer does not tell which of these failed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/common/workplaces.h"

namespace host {

struct SignedIn {
  std::string user, name;
  std::vector<Workplace> workplaces;
};

enum class SignIn {
  Ok,
  Refused,  // unknown user, inactive user or wrong password
  Failed,   // the users could not be read; `error` says why (for the log)
};

SignIn signIn(std::string_view user, std::string_view password, SignedIn& out, std::string& error);

}  // namespace host
