// Takes consecutive numbers from another process: ogengcss_worker CONNECTION COMPANY PREFIX N
// prints the N numbers it was given, one per line.
#include <cstdio>
#include <cstdlib>

#include "brix/brix.h"
#include "db/database.h"
#include "gxdata/globals.h"

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  if (!db::open(argv[1]).ok()) return 3;
  GLO::CIAUSR = argv[2];
  const int n = std::atoi(argv[4]);
  for (int i = 0; i < n; ++i) std::printf("%s\n", brix::OGENGCSS(argv[3]).c_str());
  return 0;
}
