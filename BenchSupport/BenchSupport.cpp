// The benchmarks' shared environment, argument, clock and figures.

#include "BenchSupport.h"

#include "Platform/Conversions.h"

#include <QDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

// A variable that is set but empty counts as not set and gets the default; any other value from
// the caller's environment is kept.
void PrepareBenchEnvironment() {
  if (qEnvironmentVariableIsEmpty("BREVIK_STAGE_DIR")) qputenv("BREVIK_STAGE_DIR", BREVIK_BENCH_STAGE_DIR);
  if (qEnvironmentVariableIsEmpty("BREVIK_DATA_ROOT"))
    qputenv("BREVIK_DATA_ROOT", (QDir::tempPath() + QStringLiteral("/brevik-bench")).toLocal8Bit());
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

int CountArgument(int argc, char** argv, int fallback, const char* what) {
  // The fallback is returned unchecked, so the range above 0 holds only for a count that was typed
  // in.
  if (argc < 2) return fallback;
  int32_t count = 0;
  // Zero and negative numbers convert but still reach the message, which leaves -1 free to mean a
  // refused argument.
  if (TryStrToInt(QString::fromLocal8Bit(argv[1]), count) && count > 0) return count;
  std::fprintf(stderr, "%s: the %s must be a whole number above 0, not \"%s\"\n", argv[0], what, argv[1]);
  return -1;
}

double Seconds(const QElapsedTimer& timer) { return static_cast<double>(timer.nsecsElapsed()) / 1e9; }

double Lap(QElapsedTimer& timer) {
  // The time is read before the restart, which sets the timer back to zero.
  const double seconds = Seconds(timer);
  timer.restart();
  return seconds;
}

// With a baseline of 0 s, a measured 0.5 s gives 0.5 / 0.000001 = 500000 instead of a division by
// zero.
double Ratio(double measured, double baseline) { return measured / std::max(baseline, 1e-6); }

void PrintAgainstBaseline(const QString& what, double seconds, const QString& baseline, double baselineSeconds) {
  std::printf("%s: %.3f s; %s: %.3f s; ratio %.2f\n", what.toUtf8().constData(), seconds, baseline.toUtf8().constData(),
              baselineSeconds, Ratio(seconds, baselineSeconds));
}

double PeakResidentMB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux reports ru_maxrss in kilobytes, so 194560 becomes 190 MB.
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void PrintPeakResidentMemory() { std::printf("peak resident memory: %.0f MB\n", PeakResidentMB()); }
