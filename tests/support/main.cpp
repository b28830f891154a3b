// The main of every test program. A data test run on PostgreSQL without a server to use
// (PAVRQ_TEST_PG unset) skips with CTest's skip code instead of failing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <iostream>

int main(int argc, char** argv) {
  const char* backend = std::getenv("PAVRQ_TEST_BACKEND");
  if (backend && std::strcmp(backend, "postgresql") == 0 && !std::getenv("PAVRQ_TEST_PG")) {
    std::cerr << "PAVRQ_TEST_PG is not set: no PostgreSQL server to test on, skipped\n";
    return 77;
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
