// The play script fuzz target reads scripts and never runs them: the two expectations on a
// report's output are built as steps that look at nothing, so the target does not link the
// output folder, the settings and the report pages that running them needs.
#include "host/play/play_outputs.h"

namespace host {

rt::Step expectPageTexts(std::vector<std::string>, std::vector<std::string>) {
  rt::Step s;
  s.kind = rt::StepKind::ExpectAt;
  s.at = [](const rt::Moment&) { return std::string(); };
  return s;
}

rt::Step expectOutputFile(std::string, bool, std::optional<std::vector<std::string>>) {
  return expectPageTexts({}, {});
}

}  // namespace host
