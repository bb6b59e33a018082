// The guard of an operation at the library boundary: a body's failure becomes
// the text TLogScope::LogFailure writes and the operation's documented result.

#include "RecordingDebugger.h"

#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/Exceptions.h"
#include "Platform/InterfacedObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// An error list that keeps its entries as they come.
class TEntries final : public TInterfaced<TInterfacedObject, IErrorInfo> {
 public:
  // An empty list answers code 0; otherwise the first entry added decides the code, however many
  // follow.
  int GetCode() override { return Entries.empty() ? 0 : Entries.front().first; }
  QString GetText() override { return {}; }
  int GetCount() override { return static_cast<int>(Entries.size()); }
  // The checked at() throws std::out_of_range for a bad index; a negative one becomes a huge
  // unsigned value and is refused the same way.
  int GetErrorCode(int index) override { return Entries.at(static_cast<std::size_t>(index)).first; }
  QString GetErrorText(int index) override { return Entries.at(static_cast<std::size_t>(index)).second; }
  void AddErrors(IErrorInfo*) override {}
  void Clear() override { Entries.clear(); }
  void Add(int code, const QString& text) override { Entries.emplace_back(code, text); }
  // The format is kept unexpanded and its arguments are dropped, so an entry made this way would
  // show its placeholders.
  void AddFmt(int code, const QString& format, TFormatArgs) override { Add(code, format); }
  QString GetTraceText() override { return {}; }
  void SetCode(int) override {}
  void SetText(const QString&) override {}

  std::vector<std::pair<int, QString>> Entries;
};

using TEntry = std::pair<int, QString>;

// One way to fail: raise throws when called, and text is the complete line expected for it, method
// prefix included.
struct TFailure {
  const char* kind;
  std::function<void()> raise;
  QString text;  // as logged and entered
};

// The three cases cover a class library exception, a standard one and a thrown int, which carries
// no message and so gets a fixed text. The list is built on the first call and shared by reference
// afterwards.
const std::vector<TFailure>& Failures() {
  static const std::vector<TFailure> failures = {
      {"class library", [] { throw EConvertError(QStringLiteral("'x' is not a valid integer value")); },
       QStringLiteral("[TKel_FJM_TaxItemManager.Init]'x' is not a valid integer value")},
      {"standard", [] { throw std::runtime_error("磁盘已满"); },
       QStringLiteral("[TKel_FJM_TaxItemManager.Init]磁盘已满")},
      {"unknown", [] { throw 42; }, QStringLiteral("[TKel_FJM_TaxItemManager.Init]Unknown exception")},
  };
  return failures;
}

// The expected texts in Failures() spell this name out in their brackets, so the two have to
// change together.
const QString kMethod = QStringLiteral("TKel_FJM_TaxItemManager.Init");

// What LogFailure writes for a failure, in the debugger and the error list.
std::pair<QStringList, std::vector<TEntry>> AsLogFailureWritesIt(const TFailure& failure) {
  // Declared before the log scope, so the factory is still published when that scope closes.
  // Tracing is off, which leaves only the error line to compare.
  TRecordingDebuggerScope debugger(false);
  const IntfPtr<TEntries> errors(new TEntries());
  {
    // The inner block closes the log scope before the lines are read, so anything written on
    // leaving would be part of the result.
    const TLogScope scope(kMethod);
    try {
      failure.raise();
    } catch (...) {
      // LogFailure is given no exception, so it has to be called while the handler is still
      // active.
      scope.LogFailure(errors.get());
    }
  }
  // Both lists are copied into the pair here, before the debugger and the error list they belong
  // to are released.
  return {debugger.Lines(), errors->Entries};
}

}  // namespace

TEST(Guarded, EveryKindOfFailureIsLoggedAndEnteredAsLogFailureDoesAndGivesTheFailedResult) {
  for (const TFailure& failure : Failures()) {
    SCOPED_TRACE(failure.kind);
    // The reference run opens and closes its own debugger scope before the next one opens below.
    // The two must not overlap, because the recorder keeps a single current factory.
    const auto [lines, entries] = AsLogFailureWritesIt(failure);
    // These are assertions that stop the test, because front() is called on both lists further
    // down and must not meet an empty one.
    ASSERT_EQ(lines, QStringList{QStringLiteral("Error: ") + failure.text});
    ASSERT_EQ(entries, (std::vector<TEntry>{{kExceptionErrorCode, failure.text}}));

    TRecordingDebuggerScope debugger(false);
    const IntfPtr<TEntries> errors(new TEntries());
    const TLogScope scope(kMethod);
    // The body would return 0 if it got past the failure, so -1 can only be the failed result
    // handed to the guard.
    EXPECT_EQ(Guarded(scope, errors.get(), -1,
                      [&] {
                        failure.raise();
                        return 0;
                      }),
              -1);
    EXPECT_FALSE(Guarded(scope, errors.get(), false, [&] {
      failure.raise();
      return true;
    }));
    bool after = false;
    // A body without a result needs no failed result; the flag shows whether control went on after
    // the throw.
    Guarded(scope, errors.get(), [&] {
      failure.raise();
      after = true;
    });
    EXPECT_FALSE(after) << "the body stops where it fails";
    // Three guarded calls ran under one scope, so exactly three copies of the reference line are
    // expected. A call that logged twice or not at all would change the count.
    EXPECT_EQ(debugger.Lines(), QStringList(3, lines.front()));
    EXPECT_EQ(errors->Entries, std::vector<TEntry>(3, entries.front()));
  }
}

TEST(Guarded, TheBodysOwnResultIsPassedThroughAndNothingIsLogged) {
  TRecordingDebuggerScope debugger(false);
  const IntfPtr<TEntries> errors(new TEntries());
  const TLogScope scope(kMethod);
  bool stepped = false;
  const auto step = [&] { stepped = true; };
  // The body's own refusals are results like any other.
  EXPECT_EQ(Guarded(scope, errors.get(), -1, step, [] { return 3; }), 3);
  // Here the body's result equals the failed result, so the value alone cannot tell them apart.
  // The unset flag and the empty logs checked at the end do.
  EXPECT_EQ(Guarded(scope, errors.get(), -1, step, [] { return -1; }), -1);
  EXPECT_TRUE(Guarded(scope, errors.get(), false, step, [] { return true; }));
  const IntfPtr<IErrorInfo> given(new TEntries());
  // An interface pointer passes through too, and the comparison expects the very object the body
  // returned.
  EXPECT_EQ(Guarded(scope, errors.get(), IntfPtr<IErrorInfo>(), [&] { return given; }), given);
  int runs = 0;
  Guarded(scope, errors.get(), step, [&] { ++runs; });
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(stepped) << "the failure step runs only on failure";
  EXPECT_TRUE(debugger.Lines().isEmpty());
  EXPECT_TRUE(errors->Entries.empty());
}

TEST(Guarded, TheFailureStepRunsAfterTheFailureIsLoggedAndMayTakeItsText) {
  TRecordingDebuggerScope debugger(false);
  const TLogScope scope(kMethod);
  const QString expected = QStringLiteral("[TKel_FJM_TaxItemManager.Init]boom");
  QStringList seen;
  // The step stores the text it is handed and then the lines logged so far. Run before the
  // logging, it would leave one string in seen instead of two.
  const auto keep = [&](const QString& failure) { seen << failure << debugger.Lines(); };
  // The body only throws, so its return type is written out; otherwise it would be deduced as void
  // and not fit the -1. The null error list shows that logging does not depend on one.
  EXPECT_EQ(Guarded(scope, nullptr, -1, keep, []() -> int { throw Exception(QStringLiteral("boom")); }), -1);
  EXPECT_EQ(seen, (QStringList{expected, QStringLiteral("Error: ") + expected}));
  int steps = 0;
  // A failure step may also take no argument when it has no use for the text.
  const auto count = [&] { ++steps; };
  Guarded(scope, nullptr, count, [] { throw Exception(QStringLiteral("boom")); });
  EXPECT_EQ(steps, 1);
}

TEST(Guarded, AnOperationWithoutAScopeLogsUnderItsMethodName) {
  TRecordingDebuggerScope debugger(false);
  const IntfPtr<TEntries> errors(new TEntries());
  // The guard gets a name instead of a scope, and that name must appear in the brackets of both
  // the log line and the entry.
  EXPECT_EQ(Guarded(QStringLiteral("TKel_FJM_CategoryManager.ReSet"), errors.get(), -1,
                    []() -> int { throw Exception(QStringLiteral("boom")); }),
            -1);
  const QString text = QStringLiteral("[TKel_FJM_CategoryManager.ReSet]boom");
  EXPECT_EQ(debugger.Lines(), QStringList{QStringLiteral("Error: ") + text});
  EXPECT_EQ(errors->Entries, (std::vector<TEntry>{{kExceptionErrorCode, text}}));
}
