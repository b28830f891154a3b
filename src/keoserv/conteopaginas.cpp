// CONTEOPAGINAS: the count of printed pages.
#include <atomic>

#include "keoserv/output.h"

namespace keoserv {

namespace {
std::atomic<int64_t> counted{0};
}

void CONTEOPAGINAS(std::string pageImage, int32_t pages, int32_t page) {
  (void)pageImage;
  if (page >= 1 && page <= pages) ++counted;
}

int64_t pagesCounted() {
  return counted.load();
}

}  // namespace keoserv
