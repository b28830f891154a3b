#include "pavrq/core/procedure.h"

#include <algorithm>
#include <unordered_set>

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

std::vector<std::string> missingLabels(const std::vector<std::string_view>& defined,
                                       const std::vector<std::string_view>& named) {
  std::vector<std::string> problems;
  // Every window checks its labels as it opens: the labels are looked at where the
  // declaration holds them, not copied.
  std::unordered_set<std::string_view> seen;
  seen.reserve(defined.size());
  for (std::string_view use : defined)
    if (!seen.insert(use).second) problems.push_back(std::string(use) + " (defined twice)");
  for (std::string_view use : named)
    if (!seen.count(use) && std::find(problems.begin(), problems.end(), use) == problems.end())
      problems.emplace_back(use);
  return problems;
}

}  // namespace detail

}  // namespace pavrq::core
