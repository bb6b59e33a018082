#pragma once

// The text rules of the taxML files: elements with escaped values, the
// forms of amounts, and the files written piece by piece.

#include "DeclareFileInputs.h"

#include "Platform/Currency.h"

#include <QByteArray>
#include <QFile>
#include <QString>

class IBaseFuncs;
class IDBValue;

// "&", "<", ">" and both quotes as their entities.
QString XmlText(const QString& text);
// "<name>value</name>" with the value escaped.
void AddElement(QString& out, QLatin1String name, const QString& value);
void AddElement(QString& out, QLatin1String name, int32_t value);
// The document-type and country elements of a person, from sfzjlxdm to zrrdah.
void AddPersonElements(QString& out, const TDeclarePerson& person);

// Money of business objects: the shortest form, no trailing zeros (1200, 12.5, 0.05).
QString MoneyText(Currency value);
// Totals: exactly two decimals (1234.50).
QString TotalText(Currency value);
// A value read from the tax tables. NULL gives "0" as an amount and empty
// text otherwise; with a divisor other than 0 and 1 the quotient, rounded at
// the sixth decimal so that a rate in percent such as 7.5 keeps every digit
// (0.075), in its shortest form; otherwise the database's text of the value.
QString FormatDBValue(IDBValue& value, bool asAmount, double divisor, IBaseFuncs& funcs);

// The XML declaration and the opening root element of a business file.
QString TaxMLRootText(QLatin1String type, QLatin1String schemaFile, int blanksBeforeXmlns);

// A file of the work folder written piece by piece, each piece flushed at
// once; readable by the user alone. Raises EInOutError when it cannot be
// opened or written; closed by the destructor.
class TTaxMLFileWriter {
 public:
  explicit TTaxMLFileWriter(const QString& path);
  void Write(const QByteArray& bytes);
  void Write(const QString& text) { Write(text.toUtf8()); }
  const QString& Path() const { return FPath; }

 private:
  QString FPath;
  QFile FFile;
};

// Writes a whole file readable by the user alone, replacing an existing one.
void WritePrivateFile(const QString& path, const QByteArray& bytes);
// The sub-application's work folder, made readable by the user alone.
QString PrivateWorkFolder();
