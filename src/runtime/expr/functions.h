// The functions of the expression language. Names are matched in capitals; positions and
// lengths count characters (UTF-8), not bytes, and start at 1.
#pragma once

#include <string_view>
#include <vector>

#include "runtime/expr/status.h"
#include "runtime/expr/value.h"

namespace rt::expr {

struct Function {
  std::string_view name;
  size_t minArgs;
  size_t maxArgs;
  Value (*call)(const std::vector<Value>& args);  // args.size() is within the bounds above
};

// nullptr when the language has no function of that name (given in capitals).
const Function* findFunction(std::string_view name);

}  // namespace rt::expr
