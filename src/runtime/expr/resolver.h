// How the evaluator learns what a name stands for. Names reach a resolver in capitals, with a
// table and its column joined by ':' ("RQU:ESTADO", "GLO:CIAUSR").
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/expr/value.h"

namespace rt::expr {

struct Resolver {
  virtual ~Resolver() = default;
  // The name's current value; nullopt when the name is unknown here.
  virtual std::optional<Value> value(std::string_view name) = 0;
  // The SQL column the name stands for ("RQU.ESTADO") when it is a field of the query being
  // built; nullopt for variables and for fields outside the query.
  virtual std::optional<std::string> sqlColumn(std::string_view name) = 0;
};

}  // namespace rt::expr
