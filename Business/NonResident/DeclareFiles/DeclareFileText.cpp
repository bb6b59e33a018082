/*
 * Builds the XML text of the declaration files and writes it to disk. The element helpers append
 * to the caller's string and pass values through XmlText. The writer creates or empties its file
 * on construction, sets owner-only permissions before any content goes in, and throws EInOutError
 * when opening or writing fails.
 */
#include "DeclareFileText.h"

#include "DeclareFileSettings.h"

#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Platform/Exceptions.h"

#include <QDir>

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Format g drops trailing zeros, and 15 digits hide binary noise: 0.1 + 0.2 gives 0.3. Below
// 0.0001 it switches to exponent form.
QString ShortestNumber(double value) { return QString::number(value, 'g', 15); }

}  // namespace

QString XmlText(const QString& text) {
  // toHtmlEscaped leaves the apostrophe alone. Replacing it afterwards keeps the new entity's
  // ampersand from being escaped again.
  return text.toHtmlEscaped().replace(QLatin1Char('\''), QLatin1String("&apos;"));
}

void AddElement(QString& out, QLatin1String name, const QString& value) {
  // Only the value is escaped, so name must already be a valid tag name.
  out += QLatin1Char('<') + name + QLatin1Char('>') + XmlText(value) + QLatin1String("</") + name + QLatin1Char('>');
}

void AddElement(QString& out, QLatin1String name, int32_t value) { AddElement(out, name, QString::number(value)); }

void AddPersonElements(QString& out, const TDeclarePerson& person) {
  AddElement(out, QLatin1String("sfzjlxdm"), person.ZZLXDM);
  AddElement(out, QLatin1String("sfzjlxmc"), person.ZZLXMC);
  AddElement(out, QLatin1String("sfzjhm"), person.ZZHM);
  AddElement(out, QLatin1String("gjhdqszdm"), person.GJDM);
  AddElement(out, QLatin1String("gjhdqmc"), person.GJMC);
  AddElement(out, QLatin1String("djxh"), person.DJXH);
  AddElement(out, QLatin1String("zrrdah"), person.ZRRDAH);
}

QString MoneyText(Currency value) { return value.ToString(); }

QString TotalText(Currency value) { return value.ToFixed(2); }

QString FormatDBValue(IDBValue& value, bool asAmount, double divisor, IBaseFuncs& funcs) {
  if (value.IsNull()) return asAmount ? QStringLiteral("0") : QString();
  // A divisor of 0 or 1 means no scaling: the stored text passes through unrounded, and no
  // division by zero can occur.
  if (!asAmount || divisor == 0 || divisor == 1) return value.AsString();
  return ShortestNumber(funcs.RoundTo(6, value.AsFloat() / divisor));
}

QString TaxMLRootText(QLatin1String type, QLatin1String schemaFile, int blanksBeforeXmlns) {
  const QString ns = TaxMLDataspecNamespace();
  return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<taxML xsi:type=\"") + type +
         QStringLiteral("\" bbh=\"String\" xmlbh=\"String\" xmlmc=\"String\" xsi:schemaLocation=\"") + XmlText(ns) +
         QLatin1Char(' ') + schemaFile + QLatin1Char('"') + QString(blanksBeforeXmlns, QLatin1Char(' ')) +
         QStringLiteral("xmlns=\"") + XmlText(ns) +
         QStringLiteral("\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">");
}

TTaxMLFileWriter::TTaxMLFileWriter(const QString& path) : FPath(path), FFile(path) {
  if (!FFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw EInOutError(QStringLiteral("无法创建文件%1：%2").arg(path, FFile.errorString()));
  FFile.setPermissions(kOwnerOnly);
}

void TTaxMLFileWriter::Write(const QByteArray& bytes) {
  // The flush belongs to the test because QFile buffers: a full disk may show only when the buffer
  // is written out.
  if (FFile.write(bytes) != bytes.size() || !FFile.flush())
    throw EInOutError(QStringLiteral("写文件%1失败：%2").arg(FPath, FFile.errorString()));
}

void WritePrivateFile(const QString& path, const QByteArray& bytes) { TTaxMLFileWriter(path).Write(bytes); }

QString PrivateWorkFolder() {
  QString folder = GetSubAppInfo()->GetWorkPath();
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  if (!QDir().mkpath(folder)) throw EInOutError(QStringLiteral("无法创建文件夹%1").arg(folder));
  // A folder also needs the execute bit, or its owner could not enter it.
  QFile::setPermissions(folder, kOwnerOnly | QFileDevice::ExeOwner);
  return folder;
}
