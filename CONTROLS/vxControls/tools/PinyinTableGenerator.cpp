// Writes the pinyin-initial tables of the GBK code page as a C++ source,
// from the readings of the Unicode Han database (Unihan_Readings.txt.bz2 of
// Debian's unicode-data package). Each code position is decoded from GBK;
// its entry holds the initials of the character's readings in the order
// kMandarin (the customary reading), kXHC1983, kTGHZ2013, without
// diacritics, distinct, at most three. In the first level the letter of the
// position's pinyin range comes first. A handful of positions are fixed as
// the client has always had them. Fails (exit 1) when a range letter is
// missing from a first-level position's readings, an entry holds i, u or v,
// or a table's size is not its own.
//
//   PinyinTableGenerator <Unihan_Readings.txt.bz2> <output.cpp>

#include "Platform/TextCodec.h"

#include <bzlib.h>

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdio>
#include <vector>

namespace {

struct TTable {
  const char* Name;
  int FirstLead;
  int LastLead;
  bool Wide;  // trail bytes 40-7E and 80-A0 (96 a row), else A1-FE (94 a row)
  int Size;
};

// clang-format off
constexpr std::array<TTable, 5> kTables = {{
    {"InitialsLevel1",   0xB0, 0xD7, false, 11280},
    {"InitialsLevel2",   0xD8, 0xF7, false, 9024},
    {"InitialsGbkUpper", 0x81, 0xA0, false, 9024},
    {"InitialsGbkLower", 0x81, 0xA0, true,  9216},
    {"InitialsGbkExt",   0xB0, 0xFD, true,  22464},
}};

// The first level follows the pinyin order: the last code of each letter's range.
struct TRange { char Letter; int Last; };
constexpr std::array<TRange, 23> kLevel1Ranges = {{
    {'a', 0xB0C4}, {'b', 0xB2C0}, {'c', 0xB4ED}, {'d', 0xB6E9}, {'e', 0xB7A1}, {'f', 0xB8C0},
    {'g', 0xB9FD}, {'h', 0xBBF6}, {'j', 0xBFA5}, {'k', 0xC0AB}, {'l', 0xC2E7}, {'m', 0xC4C2},
    {'n', 0xC5B5}, {'o', 0xC5BD}, {'p', 0xC6D9}, {'q', 0xC8BA}, {'r', 0xC8F5}, {'s', 0xCBF9},
    {'t', 0xCDD9}, {'w', 0xCEF3}, {'x', 0xD1B8}, {'y', 0xD4D0}, {'z', 0xD7F9},
}};

// Entries the client has always had, kept as they are.
struct TFixed { int Code; const char* Letters; };
constexpr std::array<TFixed, 12> kFixed = {{
    {0xB0A2, "ae"}, {0xB3A4, "cz"}, {0xB3A7, "cha"}, {0xD6D8, "zc"}, {0xD0D0, "xh"}, {0xC0D6, "ly"},
    {0xD5C5, "z"},  {0xD8A1, "c"},  {0xD8AA, "lg"},  {0x8140, "k"},  {0x8180, "y"},  {0xB04F, "lj"},
}};
// clang-format on

constexpr std::array<const char*, 3> kFields = {"kMandarin", "kXHC1983", "kTGHZ2013"};

bool ReadBzip2(const char* path, QByteArray& out) {
  FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  int error = BZ_OK;
  BZFILE* bz = BZ2_bzReadOpen(&error, file, 0, 0, nullptr, 0);
  char buffer[65536];
  while (error == BZ_OK) {
    const int n = BZ2_bzRead(&error, bz, buffer, sizeof buffer);
    if (n > 0) out.append(buffer, n);
  }
  const bool ok = error == BZ_STREAM_END;
  BZ2_bzReadClose(&error, bz);
  std::fclose(file);
  return ok;
}

// The letter a reading starts with, without its diacritics ("chǎng" gives c).
char InitialOf(const QString& reading) {
  const QString plain = reading.left(1).normalized(QString::NormalizationForm_D);
  if (plain.isEmpty()) return 0;
  const char c = plain.at(0).toLower().toLatin1();
  return c >= 'a' && c <= 'z' ? c : 0;
}

// Per character, the initials of its readings in field order, each once.
using TReadings = QHash<char32_t, std::array<QStringList, 3>>;

TReadings ParseReadings(const QByteArray& data) {
  TReadings readings;
  for (const QByteArray& line : data.split('\n')) {
    if (!line.startsWith("U+")) continue;
    const QList<QByteArray> parts = line.split('\t');
    if (parts.size() < 3) continue;
    int field = -1;
    for (int i = 0; i < 3; ++i)
      if (parts[1] == kFields[i]) field = i;
    if (field < 0) continue;
    const char32_t code = parts[0].mid(2).toUInt(nullptr, 16);
    // kMandarin lists plain readings; the dictionaries list "page.position[,...]:reading".
    for (const QString& item : QString::fromUtf8(parts[2]).split(u' ', Qt::SkipEmptyParts)) {
      const qsizetype colon = item.lastIndexOf(u':');
      readings[code][field].append(colon >= 0 ? item.mid(colon + 1) : item);
    }
  }
  return readings;
}

QString Letters(const TReadings& readings, char32_t code, char first, int most = 3) {
  QString letters;
  if (first) letters += QLatin1Char(first);
  const auto found = readings.constFind(code);
  if (found == readings.constEnd()) return letters;
  for (const QStringList& field : *found)
    for (const QString& reading : field) {
      const char c = InitialOf(reading);
      if (c && !letters.contains(QLatin1Char(c)) && letters.size() < most) letters += QLatin1Char(c);
    }
  return letters;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <Unihan_Readings.txt.bz2> <output.cpp>\n", argv[0]);
    return 2;
  }
  QByteArray data;
  if (!ReadBzip2(argv[1], data)) {
    std::fprintf(stderr, "cannot read %s (install unicode-data: scripts/setup.sh)\n", argv[1]);
    return 1;
  }
  static const QRegularExpression versionLine(QStringLiteral("^# Unicode version: (\\S+)"),
                                              QRegularExpression::MultilineOption);
  const QString version = versionLine.match(QString::fromLatin1(data.left(400))).captured(1);
  const TReadings readings = ParseReadings(data);
  QHash<int, QString> fixed;
  for (const TFixed& f : kFixed) fixed.insert(f.Code, QString::fromLatin1(f.Letters));

  QByteArray out;
  out += "// Generated by CONTROLS/vxControls/tools/PinyinTableGenerator.cpp: do not edit.\n";
  out += "// Source: the readings (kMandarin, kXHC1983, kTGHZ2013) of the Unicode Han database,\n";
  out += "// Unihan_Readings.txt, Unicode version " + version.toLatin1() + " (Debian's unicode-data).\n\n";
  out += "#include \"CONTROLS/vxControls/PinyinInitialsTables.h\"\n";
  bool failed = false;
  for (const TTable& table : kTables) {
    QByteArray entries;
    int several = 0, three = 0;
    for (int lead = table.FirstLead; lead <= table.LastLead; ++lead) {
      std::vector<int> trails;
      if (table.Wide) {
        for (int b = 0x40; b <= 0xA0; ++b)
          if (b != 0x7F) trails.push_back(b);
      } else {
        for (int b = 0xA1; b <= 0xFE; ++b) trails.push_back(b);
      }
      for (const int trail : trails) {
        const int code = lead << 8 | trail;
        char first = 0;
        bool assigned = true;
        if (table.FirstLead == 0xB0 && !table.Wide) {
          assigned = code <= kLevel1Ranges.back().Last;
          for (const TRange& r : kLevel1Ranges)
            if (code <= r.Last) {
              first = r.Letter;
              break;
            }
        }
        QString letters;
        const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        const QString text = DecodeText(QByteArray(bytes, 2), "GBK");
        const bool decoded = text.size() >= 1 && text != QStringLiteral("\uFFFD");
        if (fixed.contains(code)) {
          letters = fixed.value(code);
        } else if (assigned && decoded) {
          const char32_t ch = text.toUcs4().value(0);
          letters = Letters(readings, ch, first);
          if (first && Letters(readings, ch, 0, 26).indexOf(QLatin1Char(first)) < 0) {
            std::fprintf(stderr, "%04X: the range letter %c is not among the readings\n", code, first);
            failed = true;
          }
        }
        for (const QChar c : letters)
          if (c == u'i' || c == u'u' || c == u'v') {
            std::fprintf(stderr, "%04X: the initial %c\n", code, c.toLatin1());
            failed = true;
          }
        if (letters.size() > 1) ++several;
        if (letters.size() == 3) ++three;
        entries += letters.leftJustified(3, u' ').toLatin1();
      }
    }
    std::printf("%s: %d entries with several letters (%d of three)\n", table.Name, several, three);
    if (entries.size() != table.Size) {
      std::fprintf(stderr, "%s: %lld bytes where %d belong\n", table.Name, static_cast<long long>(entries.size()),
                   table.Size);
      failed = true;
    }
    out += "\nextern const char " + QByteArray(table.Name) + "[] =";
    for (qsizetype i = 0; i < entries.size(); i += 96) out += "\n    \"" + entries.mid(i, 96) + "\"";
    out += ";\n";
  }
  if (failed) return 1;
  QFile file(QString::fromLocal8Bit(argv[2]));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(out) != out.size()) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
