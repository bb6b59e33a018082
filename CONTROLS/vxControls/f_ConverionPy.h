#pragma once

// Pinyin-initial search keys: every Chinese character of a text stands for
// the lower-case initials of its readings, and a text gives one key for
// every combination of them, so that a user who types "zqyh" finds 重庆银行
// although 重 is also read with the initial c. Characters find their
// initials through their GBK code in the tables of PinyinInitialsTables.h.

#include <QString>
#include <QStringList>

#include <cstdint>

// The letters of the entry of a GBK double-byte code (one to three; a single
// blank for a position without a reading), or an empty text for a code
// outside the five tables.
QString InitialsOfCode(uint8_t lead, uint8_t trail);

// The initials of one character: the letters of its GBK code's entry up to
// the first blank (a single blank for an unassigned position); the
// character itself when it lies outside the tables or GBK cannot hold it.
QString GetCharInitials(QStringView character);

// A text's alternatives, one list per character (a character of a surrogate
// pair is one): its initials letter by letter, or the character itself.
QList<QStringList> TextAlternatives(QStringView text);

// Every combination of the alternatives of the text's characters, as comma
// text (a key with a blank, a comma, a quote or a control character
// quoted). A text gets at most kMaxInitialKeys keys: once the next
// character would pass that number, it and every later character add only
// their main reading. The first key is always the text's main readings.
QString GetTextInitialKeys(QStringView text);

inline constexpr int kMaxInitialKeys = 256;
