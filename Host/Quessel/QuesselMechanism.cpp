/*
 * Wraps the host's SQLite mechanism and adds the rules of this library. Connection texts are taken
 * apart here and only the file path is passed down, and connecting is refused before SQLite is
 * reached when the database is enciphered or missing.
 */
#include "QuesselMechanism.h"

#include "Host/Services/DBMechanism.h"
#include "Platform/Exceptions.h"

#include <QFileInfo>

TQuesselMechanism::TQuesselMechanism(const TQuesselConnection& connection)
    : FConnection(connection), FDatabase(new TDBMechanism(connection.DatabaseFile, nullptr)) {}

// A refusal made here comes before the inner database's own error.
QString TQuesselMechanism::GetLastError() { return FLastError.isEmpty() ? FDatabase->GetLastError() : FLastError; }

QString TQuesselMechanism::GetConnectionText() {
  return QStringLiteral("Provider=%1;Data Source=%2").arg(FConnection.Provider, FConnection.DatabaseFile);
}

void TQuesselMechanism::SetConnectionText(const QString& text) {
  if (GetConnected()) throw Exception(QStringLiteral("数据库已连接，不能更改连接。"));
  // The provider is SQLite itself, wherever the text says its library lies.
  TQuesselConnection changed = FConnection;
  for (const QString& pair : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const qsizetype eq = pair.indexOf(QLatin1Char('='));
    // Parts without a name before the equals sign are skipped, and keys left out of the text keep
    // their present values.
    if (eq <= 0) continue;
    const QString key = pair.left(eq).trimmed();
    const QString value = pair.mid(eq + 1).trimmed();
    if (key.compare(QLatin1String("Provider"), Qt::CaseInsensitive) == 0) changed.Provider = value;
    if (key.compare(QLatin1String("Data Source"), Qt::CaseInsensitive) == 0) changed.DatabaseFile = value;
  }
  // The inner database takes the path first, so if it throws, FConnection still matches it.
  FDatabase->SetConnectionText(changed.DatabaseFile);
  FConnection = changed;
}

void TQuesselMechanism::SetConnected(bool connected) {
  // An error from an earlier attempt must not outlive a new one.
  FLastError.clear();
  if (connected && !GetConnected()) {
    if (FConnection.Enciphered)
      FLastError =
          QStringLiteral("数据库【%1】已加密，当前数据库组件不能打开加密的数据库。").arg(FConnection.DatabaseFile);
    else if (!QFileInfo(FConnection.DatabaseFile).isFile())
      FLastError = QStringLiteral("数据库文件【%1】不存在。").arg(FConnection.DatabaseFile);
    if (!FLastError.isEmpty()) throw Exception(FLastError);
  }
  FDatabase->GetConnection()->SetConnected(connected);
}
