// The learning-centre program stand-in ("TrevasseClassroom.exe" in the
// platform's folder): notes the parameter text it was started with in
// logs/classroom.log under the data root, and opens the inner address
// ("bstInnerURL") with the desktop's browser when it is an http or https
// address. Its one argument is the parameter text in GBK.

#include "Platform/DataRoot.h"
#include "Platform/ProgramStart.h"
#include "Platform/TextCodec.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QUrl>

namespace {

// The value of a key in a parameter text "key=value;...", with "=" and ";"
// written "&eq%" and "&lim%" inside values.
QString ParamValue(const QString& params, const QString& key) {
  for (const QString& pair : params.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const qsizetype eq = pair.indexOf(QLatin1Char('='));
    if (eq < 0 || pair.left(eq) != key) continue;
    QString value = pair.mid(eq + 1);
    return value.replace(QStringLiteral("&eq%"), QStringLiteral("="))
        .replace(QStringLiteral("&lim%"), QStringLiteral(";"));
  }
  return QString();
}

}  // namespace

int main(int argc, char* argv[]) {
  const QString params = argc > 1 ? DecodeText(QByteArray(argv[1]), "GBK") : QString();
  const QString logs = DataRoot() + QStringLiteral("/logs");
  QDir().mkpath(logs);
  QFile log(logs + QStringLiteral("/classroom.log"));
  if (log.open(QIODevice::Append)) {
    log.write(params.toUtf8() + '\n');
    log.close();
  }
  const QUrl address(ParamValue(params, QStringLiteral("bstInnerURL")), QUrl::StrictMode);
  if (address.isValid() && (address.scheme() == QLatin1String("http") || address.scheme() == QLatin1String("https")))
    StartProgram(QStringLiteral("/usr/bin/xdg-open"), {address.toEncoded()});
  return 0;
}
