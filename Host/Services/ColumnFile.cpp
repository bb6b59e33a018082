/*
 * Turns the text of a column file into column objects and stops at the first line that does not
 * fit. ReadColumnFile checks the encoding and the format line, then passes the remaining lines to
 * ParseLine, which builds one column or gives a reason. The reason is joined with the file name
 * and line number into the caller's error. A failure leaves the caller with an empty list, so a
 * file counts as a whole or not at all.
 */
#include "ColumnFile.h"

#include "ColumnDescriptions.h"

#include <QFile>
#include <QSet>
#include <QStringDecoder>
#include <QStringList>

#include <array>

namespace {

const QString kFormatLine = QStringLiteral("COLUMNS 1");
constexpr int kFieldCount = 6;

struct TFlagName {
  const char* Name;
  TColumnFlag Flag;
};

// Names are matched exactly, so "visible" is an unknown flag. A flag missing here cannot be set
// from a file.
constexpr std::array<TFlagName, 10> kFlagNames{{
    {"Visible", TColumnFlag::Visible},
    {"Fixed", TColumnFlag::Fixed},
    {"Required", TColumnFlag::Required},
    {"Importable", TColumnFlag::Importable},
    {"MustImport", TColumnFlag::MustImport},
    {"MustShow", TColumnFlag::MustShow},
    {"Configurable", TColumnFlag::Configurable},
    {"Editable", TColumnFlag::Editable},
    {"Exported", TColumnFlag::Exported},
    {"EditOnClick", TColumnFlag::EditOnClick},
}};

// Accepts blanks around the number but no other text: "80 " gives 80, while "80px" and an empty
// field fail. The value is overwritten even on failure.
bool ReadNumber(const QString& text, int low, int high, int& value) {
  bool ok = false;
  value = text.trimmed().toInt(&ok);
  return ok && value >= low && value <= high;
}

// One column of a line, or the reason why the line is no column.
IntfPtr<IColumnInfo> ParseLine(const QString& line, QString& reason) {
  // Empty fields are kept, so a column without flags still needs its fifth tab.
  const QStringList fields = line.split(QLatin1Char('\t'));
  if (fields.size() != kFieldCount) {
    reason = QStringLiteral("应有%1项，实有%2项").arg(kFieldCount).arg(fields.size());
    return nullptr;
  }
  const QString fieldName = fields[0].trimmed();
  if (fieldName.isEmpty()) {
    reason = QStringLiteral("字段名为空");
    return nullptr;
  }
  int dataType = 0, width = 0, sum = 0;
  if (!ReadNumber(fields[2], 0, 255, dataType) || !ReadNumber(fields[3], 0, 10000, width) ||
      !ReadNumber(fields[4], -1, 1, sum)) {
    reason = QStringLiteral("数据类型、宽度或合计设置不是有效的数字");
    return nullptr;
  }
  const IntfPtr<IColumnInfo> column(new TColumnInfo());
  column->SetCode(fieldName);
  column->SetFieldName(fieldName);
  column->SetCaption(fields[1].trimmed());
  column->SetDataType(dataType);
  column->SetWidth(width);
  column->SetSumSetting(sum);
  // Skips empty parts and trims the others, so "Visible, Fixed," sets two flags.
  for (const QString& flag : fields[5].split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const QString name = flag.trimmed();
    const auto known = std::find_if(kFlagNames.begin(), kFlagNames.end(),
                                    [&](const TFlagName& f) { return name == QLatin1String(f.Name); });
    if (known == kFlagNames.end()) {
      reason = QStringLiteral("未知的列标志[%1]").arg(name);
      return nullptr;
    }
    column->SetFlag(known->Flag, true);
  }
  return column;
}

}  // namespace

bool ReadColumnFile(const QString& fileName, std::vector<IntfPtr<IColumnInfo>>& columns, QString& error) {
  columns.clear();
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    error = QStringLiteral("无法读取列信息配置文件[%1]：%2").arg(fileName, file.errorString());
    return false;
  }
  QStringDecoder decoder(QStringDecoder::Utf8);
  QString text = decoder(file.readAll());
  // Has to follow the assignment to a QString: the decoder converts only then, and reports no
  // error before.
  if (decoder.hasError()) {
    error = QStringLiteral("列信息配置文件[%1]不是UTF-8文本。").arg(fileName);
    return false;
  }
  // A byte order mark is not white space to trimmed(), so one left here would make the format line
  // differ.
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  const QStringList lines = text.split(QLatin1Char('\n'));
  if (lines.isEmpty() || lines.first().trimmed() != kFormatLine) {
    error = QStringLiteral("列信息配置文件[%1]的首行应为[%2]。").arg(fileName, kFormatLine);
    return false;
  }
  QSet<QString> seen;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    QString line = lines[i];
    // Takes off the carriage return alone; trimming the line would also remove a last tab and
    // leave five fields instead of six.
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    QString reason;
    const IntfPtr<IColumnInfo> column = ParseLine(line, reason);
    // Compares in upper case because the lookup by field name ignores case: after "Name", a line
    // for "NAME" could not be found.
    if (column && seen.contains(column->GetFieldName().toUpper())) reason = QStringLiteral("字段名重复");
    if (!reason.isEmpty()) {
      columns.clear();
      error = QStringLiteral("列信息配置文件[%1]第%2行有误：%3。").arg(fileName).arg(i + 1).arg(reason);
      return false;
    }
    seen.insert(column->GetFieldName().toUpper());
    columns.push_back(column);
  }
  if (columns.empty()) {
    error = QStringLiteral("列信息配置文件[%1]没有列信息。").arg(fileName);
    return false;
  }
  return true;
}
