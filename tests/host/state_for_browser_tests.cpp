// The front's two fields written into the worker's state text: after the members there are,
// with no comma for an empty object, and the token as a JSON string.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "host/web/state_feed.h"

namespace {

TEST(StateForBrowser, AddsStartedAndTheTokenAtTheEndOfTheText) {
  struct Case {
    const char* state;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"version":3,"threads":[{"id":1}]})",
       R"({"version":3,"threads":[{"id":1}],"started":true,"csrf":"ab12"})"},
      {"{}", R"({"started":true,"csrf":"ab12"})"},
      {"{ }\n", R"({ "started":true,"csrf":"ab12"})"},
  };
  for (const Case& c : cases) {
    const std::string out = host::stateForBrowser(c.state, "ab12");
    EXPECT_EQ(out, c.expected) << c.state;
    EXPECT_FALSE(nlohmann::json::parse(out, nullptr, false).is_discarded()) << out;
  }
  // A token is written as a string whatever it holds.
  const auto odd = nlohmann::json::parse(host::stateForBrowser("{}", "a\"b"));
  EXPECT_EQ(odd["csrf"], "a\"b");
}

}  // namespace
