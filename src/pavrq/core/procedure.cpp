#include "pavrq/core/procedure.h"

#include <algorithm>
#include <set>

#include "runtime/text.h"

namespace pavrq::core {

namespace {

std::vector<Registered>& registry() {
  static std::vector<Registered> procedures;
  return procedures;
}

}  // namespace

// Filled while the module's files are linked in, before main; read only afterwards.
const std::vector<Registered>& declaredProcedures() {
  return registry();
}

void registerProcedure(Registered r) {
  registry().push_back(std::move(r));
}

namespace detail {

std::vector<std::string> missingLabels(const std::vector<std::string>& defined,
                                       const std::vector<std::string>& named) {
  std::vector<std::string> problems;
  std::set<std::string> seen;
  for (const std::string& use : defined)
    if (!seen.insert(use).second) problems.push_back(use + " (defined twice)");
  for (const std::string& use : named)
    if (!seen.count(use) && std::find(problems.begin(), problems.end(), use) == problems.end())
      problems.push_back(use);
  return problems;
}

}  // namespace detail

}  // namespace pavrq::core
