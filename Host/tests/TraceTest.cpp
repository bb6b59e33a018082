// The trace and log helpers writing through the real service library's debugger.

#include "Common/Framework/f_BusinessIntf.h"
#include "Common/Framework/f_CommonIntf.h"
#include "Host/Loader/PluginHost.h"

#include "Platform/DataRoot.h"
#include "Platform/Exceptions.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Runs the trace and log helpers against the real service library and compares the log file with
// the expected lines. Start removes an old log and sets BREVIK_DEBUG before the library starts,
// then TraceAnOperation calls the helpers, and LogLines reads back what was written. TearDown
// shuts the host down before it clears the variable and the file.
QString LogPath() { return DataFolder(QStringLiteral("logs")) + QStringLiteral("debug.log"); }

// The log lines without their time stamps.
QStringList LogLines() {
  QFile file(LogPath());
  if (!file.open(QIODevice::ReadOnly)) return {};
  QStringList lines;
  // The stamp takes the first 24 characters. Skipping empty parts drops the piece after the last
  // line break, while an empty message keeps its line because of its stamp.
  for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    lines << line.mid(24);
  return lines;
}

// Every helper once, as an operation of a manager would call them.
void TraceAnOperation() {
  // A line break, CRLF or LF, is expected as one space, so a statement stays on one log line.
  TraceSQL(QStringLiteral("SELECT *\r\nFROM Kel_FJM_LDSDB\nWHERE XM = 'a'"));
  TraceFmt(QStringLiteral("%s=%d"), {"KJYWRID", 5}, QStringLiteral("src"), 2);
  // A text given for %d does not fit, and the format is expected unchanged: "%d rows".
  TraceFmt(QStringLiteral("%d rows"), {"many"});
  TraceMsg(QStringLiteral("plain"));
  TraceSeparator();
  // Lives to the end of the function, so its LEAVE line comes after all the lines below.
  TLogScope scope(QStringLiteral("TKel_FJM_TaxItemManager.Init"));
  LogMessage(QStringLiteral("[TKel_FJM_TaxItemManager.Init]boom"));
  LogMessage(QStringLiteral("a log line"));
  LogMessage(QString());
  // Starts with a bracket but is expected as LOG, unlike "[A.B]failed" in the next call, which
  // becomes ERROR.
  LogMessageFmt(QStringLiteral("%s"), {"[not an error]"});
  LogMessageFmt(QStringLiteral("[%s]%s"), {"A.B", "failed"});
  LogSQLError(QStringLiteral("UPDATE T\r\nSET A = 1"), QStringLiteral("no such table: T"));
}

class Tracing : public ::testing::Test {
 protected:
  void Start(bool enabled) {
    QFile::remove(LogPath());
    qputenv("BREVIK_DEBUG", enabled ? "1" : "0");
    ASSERT_TRUE(host.StartServiceLibrary()) << host.LastError().toStdString();
  }
  void TearDown() override {
    host.Shutdown();
    qunsetenv("BREVIK_DEBUG");
    QFile::remove(LogPath());
  }
  TPluginHost host{qEnvironmentVariable("BREVIK_STAGE_DIR")};
};

}  // namespace

TEST_F(Tracing, EnabledDebuggerWritesEveryLineToTheLogUnderTheDataRoot) {
  Start(true);
  TraceAnOperation();
  const QStringList expected = {
      QStringLiteral("[TRACE] L0 SQL:SELECT * FROM Kel_FJM_LDSDB WHERE XM = 'a'"),
      QStringLiteral("[TRACE] L2 (src) KJYWRID=5"),
      QStringLiteral("[TRACE] L0 %d rows"),
      QStringLiteral("[TRACE] L0 plain"),
      QStringLiteral("[TRACE] L0 ----------------------------------------"),
      QStringLiteral("[ENTER] L0 TKel_FJM_TaxItemManager.Init"),
      QStringLiteral("[ERROR] L0 [TKel_FJM_TaxItemManager.Init]boom"),
      QStringLiteral("[LOG] L0 a log line"),
      QStringLiteral("[LOG] L0 "),
      QStringLiteral("[LOG] L0 [not an error]"),
      QStringLiteral("[ERROR] L0 [A.B]failed"),
      QStringLiteral("[TEXT] L0 【UPDATE T SET A = 1】:no such table: T"),
      QStringLiteral("[LEAVE] L0 TKel_FJM_TaxItemManager.Init"),
  };
  // Compares the whole list, so a changed order or an extra line fails too.
  EXPECT_EQ(LogLines(), expected);
}

TEST_F(Tracing, DisabledDebuggerWritesNothing) {
  Start(false);
  TraceAnOperation();
  // Start removed any older log, so a file found here would come from this run.
  EXPECT_FALSE(QFile::exists(LogPath()));
}
