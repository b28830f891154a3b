#include <atomic>

#include "brix/brix.h"

namespace brix {
// The helpers keep no state between calls: starting and ending only mark the library as in use.
namespace {
std::atomic<int> started{0};
}
void start(classlib::ErrorObject*, classlib::Settings*) {
  ++started;
}
void end() {
  --started;
}
}  // namespace brix

namespace brixal {
namespace {
std::atomic<int> started{0};
}
void start(classlib::ErrorObject*, classlib::Settings*) {
  ++started;
}
void end() {
  --started;
}
}  // namespace brixal
