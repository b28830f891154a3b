// Fuzzes the event reader of the window protocol: any bytes a browser could post are read as
// JSON and, when they are, as an event and its script steps. Malformed input is refused with a
// message; nothing may crash, leak or throw.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "host/protocol/protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const nlohmann::json json = nlohmann::json::parse(data, data + size, nullptr, false);
  if (json.is_discarded()) return 0;
  std::string error;
  const std::optional<host::Incoming> event = host::parseEvent(json, error);
  if (!event) {
    if (error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
  }
  (void)host::incomingKindName(event->kind);
  (void)event->control.describe();
  (void)host::stepsOf(*event, error);
  return 0;
}
