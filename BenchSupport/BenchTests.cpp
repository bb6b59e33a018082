// The work of a benchmark written as tests: every test it holds, with
// GoogleTest's own arguments (--gtest_filter picks one part).

#include "BenchSupport.h"

#include <gtest/gtest.h>

int RunBenchmark(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
