// The one main of the benchmarks: the environment, then the benchmark's own work.

#include "BenchSupport.h"

int main(int argc, char** argv) {
  PrepareBenchEnvironment();
  return RunBenchmark(argc, argv);
}
