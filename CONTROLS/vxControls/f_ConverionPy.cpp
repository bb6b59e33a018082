#include "f_ConverionPy.h"

#include "PinyinInitialsTables.h"
#include "Platform/TextCodec.h"
#include "Platform/UI/Strings.h"

#include <QHash>

#include <mutex>

#include <array>

namespace {

struct TTableRange {
  const char* Table;
  uint8_t FirstLead;
  uint8_t LastLead;
  bool Wide;  // trail bytes 40-7E and 80-A0, else A1-FE
};

// clang-format off
constexpr std::array<TTableRange, 5> kTables = {{
    {InitialsLevel1,   0xB0, 0xD7, false},
    {InitialsLevel2,   0xD8, 0xF7, false},
    {InitialsGbkUpper, 0x81, 0xA0, false},
    {InitialsGbkLower, 0x81, 0xA0, true},
    {InitialsGbkExt,   0xB0, 0xFD, true},
}};
// clang-format on

// The entry's index in its table, or -1 when the trail byte has no slot there.
int EntryIndex(const TTableRange& t, uint8_t lead, uint8_t trail) {
  const int row = lead - t.FirstLead;
  if (!t.Wide) return trail >= 0xA1 && trail <= 0xFE ? row * 94 + (trail - 0xA1) : -1;
  if (trail >= 0x40 && trail <= 0x7E) return row * 96 + (trail - 0x40);
  if (trail >= 0x80 && trail <= 0xA0) return row * 96 + (trail - 0x41);
  return -1;
}

}  // namespace

QString InitialsOfCode(uint8_t lead, uint8_t trail) {
  for (const TTableRange& t : kTables) {
    if (lead < t.FirstLead || lead > t.LastLead) continue;
    const int index = EntryIndex(t, lead, trail);
    if (index < 0) continue;
    const char* entry = t.Table + 3 * index;
    if (entry[0] == ' ') return QStringLiteral(" ");
    int length = 1;
    while (length < 3 && entry[length] != ' ') ++length;
    return QString::fromLatin1(entry, length);
  }
  return QString();
}

namespace {

QString LookUpCharInitials(QStringView character) {
  bool held = true;
  const QByteArray gbk = EncodeText(character, "GBK", [&](char32_t) {
    held = false;
    return QByteArray("?");
  });
  if (!held || gbk.size() != 2) return character.toString();
  const QString letters = InitialsOfCode(static_cast<uint8_t>(gbk[0]), static_cast<uint8_t>(gbk[1]));
  return letters.isEmpty() ? character.toString() : letters;
}

}  // namespace

QString GetCharInitials(QStringView character) {
  // Each character is converted to GBK once: candidates repeat their characters often. One guarded
  // cache, not one per thread: a thread-local with a destructor would keep the library that holds it
  // loaded after it is closed, and a library opened again would then find its state of before.
  static std::mutex guard;
  static QHash<QString, QString> known;
  const QString key = character.toString();
  const std::lock_guard lock(guard);
  auto found = known.constFind(key);
  if (found == known.constEnd()) found = known.insert(key, LookUpCharInitials(character));
  return *found;
}

QList<QStringList> TextAlternatives(QStringView text) {
  QList<QStringList> result;
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
    const QStringView character = text.mid(i, length);
    i += length;
    if (character[0].unicode() < 0x80) {
      result.append(QStringList{character.toString()});
      continue;
    }
    const QString initials = GetCharInitials(character);
    const bool letters = initials != character && initials != QStringLiteral(" ");
    QStringList alternatives;
    if (letters)
      for (const QChar c : initials) alternatives.append(QString(c));
    else
      alternatives.append(initials);
    result.append(alternatives);
  }
  return result;
}

QString GetTextInitialKeys(QStringView text) {
  const QList<QStringList> alternatives = TextAlternatives(text);
  // Key k takes from character j the alternative of its j-th digit in the mixed radix of the
  // alternatives' counts, the first character's digit varying fastest: the order in which
  // appending each alternative to every earlier key makes them. Past the bound a character
  // has the radix 1, its main reading.
  QList<int> radix;
  int count = 1;
  bool bounded = false;
  bool plain = true;
  for (const QStringList& choice : alternatives) {
    if (!bounded && !radix.isEmpty() && count * choice.size() > kMaxInitialKeys) bounded = true;
    radix.append(bounded ? 1 : static_cast<int>(choice.size()));
    count *= radix.last();
    for (const QString& a : choice.mid(0, radix.last()))
      for (const QChar c : a)
        if (c == u' ' || c == u',' || c == u'"' || c.unicode() < 0x20) plain = false;
  }
  if (alternatives.isEmpty()) return QString();
  const auto key = [&](int k, QString& out) {
    for (qsizetype j = 0; j < alternatives.size(); ++j) {
      out += alternatives[j][k % radix[j]];
      k /= radix[j];
    }
  };
  if (plain) {
    QString keys;
    keys.reserve(count * (text.size() + 1));
    for (int k = 0; k < count; ++k) {
      if (k > 0) keys += u',';
      key(k, keys);
    }
    return keys;
  }
  // Keys with blanks, commas or quotes take the comma text's quoting.
  TStringList list;
  for (int k = 0; k < count; ++k) {
    QString one;
    key(k, one);
    list.Add(one);
  }
  return list.CommaText();
}
