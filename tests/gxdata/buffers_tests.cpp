// Record buffers and the request variables belong to the thread: two procedures running at the
// same time on two threads never see each other's values.
#include <gtest/gtest.h>

#include <latch>
#include <string>
#include <thread>

#include "gxdata/request.h"
#include "gxdata/tables.h"

namespace {

TEST(Buffers, EachThreadHasItsOwnBufferAndRequest) {
  // Both threads write before either reads, so a shared buffer would show the other's value.
  std::latch written(2);
  std::string seen[2];
  uint8_t request[2] = {};
  auto work = [&](int n) {
    auto& RQU = gxdata::RQU();
    RQU.NRO_RQU = n == 0 ? "N-ZERO" : "N-ONE";
    gxdata::GLOBALREQUEST = n == 0 ? gxdata::kInsert : gxdata::kSelect;
    written.arrive_and_wait();
    seen[n] = gxdata::RQU().NRO_RQU.str();
    request[n] = gxdata::GLOBALREQUEST;
  };
  std::thread a(work, 0), b(work, 1);
  a.join();
  b.join();
  EXPECT_EQ(seen[0], "N-ZERO");
  EXPECT_EQ(seen[1], "N-ONE");
  EXPECT_EQ(request[0], gxdata::kInsert);
  EXPECT_EQ(request[1], gxdata::kSelect);
  // This thread's buffer was never touched.
  EXPECT_TRUE(gxdata::RQU().NRO_RQU.blank());
}

}  // namespace
