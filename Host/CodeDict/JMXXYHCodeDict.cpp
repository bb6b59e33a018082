/*
 * Reads the relief matters and their natures from one file into a list in file order and an index
 * by matter code, then answers captions and codes from them. The matters are read first, because a
 * nature row is refused unless its matter is already indexed. Lookups that take a kind and an
 * income item go through Allowed, so a matter of the other kind or for other items gives an empty
 * answer. The two lookups between a matter's code and caption skip that test.
 */
#include "JMXXYHCodeDict.h"

#include "Platform/Exceptions.h"

#include <QStringList>

namespace {

void CheckRow(const TCodeDictFile& file, const QStringList& row, int count) {
  if (row.size() < count)
    throw EConvertError(QStringLiteral("%1: 行[%2]的字段不足。").arg(file.FileName(), row.join(QLatin1Char('|'))));
}

}  // namespace

TJMXXYHCodeDict::TJMXXYHCodeDict(const TCodeDictFile& file) {
  for (const QStringList& row : file.Rows(QStringLiteral("YHJMSX"))) {
    CheckRow(file, row, 4);
    if (row[0] != QLatin1String("0") && row[0] != QLatin1String("1"))
      throw EConvertError(QStringLiteral("%1: 减免事项[%2]的类型无效。").arg(file.FileName(), row[1]));
    TMatter matter{.Kind = row[0].toInt(), .Code = row[1], .Caption = row[2], .Items = {}, .Natures = {}};
    // "*" leaves the set empty, which Allowed takes as any income item. "0101, 0102" gives two
    // trimmed entries.
    if (row[3] != QLatin1String("*"))
      for (const QString& item : row[3].split(QLatin1Char(','), Qt::SkipEmptyParts))
        matter.Items.insert(item.trimmed());
    // The size before the append is the new matter's position. A position is kept and not a
    // pointer, because the list may move its elements as it grows.
    FIndex.insert(matter.Code, FMatters.size());
    FMatters << matter;
  }
  for (const QStringList& row : file.Rows(QStringLiteral("YHJMXZ"))) {
    CheckRow(file, row, 3);
    const qsizetype at = FIndex.value(row[0], -1);
    if (at < 0) throw EConvertError(QStringLiteral("%1: 减免性质[%2]的减免事项不存在。").arg(file.FileName(), row[1]));
    FMatters[at].Natures << TNature{row[1], row[2]};
  }
}

const TJMXXYHCodeDict::TMatter* TJMXXYHCodeDict::Allowed(int32_t kind, const QString& sdxm, const QString& jmsx) const {
  const qsizetype at = FIndex.value(jmsx, -1);
  if (at < 0) return nullptr;
  const TMatter& matter = FMatters[at];
  if (matter.Kind != kind || (!matter.Items.isEmpty() && !matter.Items.contains(sdxm))) return nullptr;
  return &matter;
}

QString TJMXXYHCodeDict::GetJMSXList(int32_t kind, const QString& sdxm) {
  QStringList captions;
  for (const TMatter& matter : FMatters)
    if (Allowed(kind, sdxm, matter.Code)) captions << matter.Caption;
  return captions.join(QStringLiteral("\r\n"));
}

QString TJMXXYHCodeDict::GetJMXZList(int32_t kind, const QString& sdxm, const QString& jmsx) {
  QStringList captions;
  if (const TMatter* matter = Allowed(kind, sdxm, jmsx))
    for (const TNature& nature : matter->Natures) captions << nature.Caption;
  return captions.join(QStringLiteral("\r\n"));
}

QString TJMXXYHCodeDict::GetJMSXCaption(const QString& jmsx) {
  const qsizetype at = FIndex.value(jmsx, -1);
  return at < 0 ? QString() : FMatters[at].Caption;
}

// Captions are not indexed: the first match in file order wins, whatever its kind.
QString TJMXXYHCodeDict::GetJMSXCode(const QString& caption) {
  for (const TMatter& matter : FMatters)
    if (matter.Caption == caption) return matter.Code;
  return {};
}

QString TJMXXYHCodeDict::GetJMXZCaption(int32_t kind, const QString& sdxm, const QString& jmsx, const QString& jmxz) {
  if (const TMatter* matter = Allowed(kind, sdxm, jmsx))
    for (const TNature& nature : matter->Natures)
      if (nature.Code == jmxz) return nature.Caption;
  return {};
}

QString TJMXXYHCodeDict::GetJMXZCode(int32_t kind, const QString& sdxm, const QString& jmsx, const QString& caption) {
  if (const TMatter* matter = Allowed(kind, sdxm, jmsx))
    for (const TNature& nature : matter->Natures)
      if (nature.Caption == caption) return nature.Code;
  return {};
}
