#pragma once

// What every benchmark shares. The one main (BenchMain.cpp) prepares the
// run's environment and calls the benchmark's RunBenchmark with its own work;
// a benchmark written as tests links BrevikBenchTests, whose RunBenchmark
// runs them. Beside it: the counted argument some benchmarks take, the clock,
// the ratio against a baseline of the same run and the peak-memory line, so
// that every benchmark prints its figures in the same form.

#include <QElapsedTimer>
#include <QString>

// The benchmark's own work, called with the program's arguments once the
// environment is prepared; its result is the program's exit code.
int RunBenchmark(int argc, char** argv);

// What main does before RunBenchmark, each only when it is not set already:
// BREVIK_STAGE_DIR the build's staged installation, BREVIK_DATA_ROOT a
// folder below the temporary one, QT_QPA_PLATFORM offscreen (no display
// needed).
void PrepareBenchEnvironment();

// The count given as the first argument (rows, persons), or fallback when
// there is none; -1, with a message naming the argument on stderr, when it
// is not a whole number above 0.
int CountArgument(int argc, char** argv, int fallback, const char* what);

// Seconds since the timer started.
double Seconds(const QElapsedTimer& timer);
// The same, the timer started again for the next step.
double Lap(QElapsedTimer& timer);

// The measured time over the baseline's; a baseline that took no measurable
// time counts as a microsecond, so that the ratio stays a number.
double Ratio(double measured, double baseline);

// One line: "<what>: 1.234 s; <baseline>: 0.567 s; ratio 2.18".
void PrintAgainstBaseline(const QString& what, double seconds, const QString& baseline, double baselineSeconds);

// The peak resident memory of the process so far, in MB.
double PeakResidentMB();
// One line: "peak resident memory: 190 MB".
void PrintPeakResidentMemory();
