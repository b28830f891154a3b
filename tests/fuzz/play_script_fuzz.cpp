// Fuzzes the script reader of `pavrq play`: any file is read as a script of JSON lines. A file
// that does not read is refused with a message naming its line; nothing may crash, leak or
// throw.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "host/play/play_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::string error;
  const std::optional<host::PlayScript> script = host::readPlayScript(in, error);
  if (!script && error.empty()) __builtin_trap();  // a refusal always says why
  if (script)
    for (const host::PlayItem& item : script->items)
      if (item.kind == host::PlayItem::Kind::Run && !item.request.empty())
        (void)host::requestCode(item.request);
  return 0;
}
