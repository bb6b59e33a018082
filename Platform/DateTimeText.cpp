/*
 * Turns date and time values into text by a format string, and text back into values. A writer
 * walks the format run by run, appends to one result string and calls itself for specifiers that
 * stand for a whole format from the settings. A reader moves one position through the text, trying
 * a date with an optional time first and a time alone second. Both serve a single call and are
 * built afresh by the public functions.
 */
#include "DateTimeText.h"

#include "Exceptions.h"

namespace {

QChar AsciiUpper(QChar c) { return (c >= u'a' && c <= u'z') ? QChar(c.unicode() - 32) : c; }

bool StartsWithNoCase(QStringView text, qsizetype pos, QStringView word) {
  return text.size() - pos >= word.size() && text.mid(pos, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// --- Writing

class TDateTimeWriter {
 public:
  // The settings are held by reference and must outlive the writer. The parts are decoded once, so
  // nested formats show the same moment.
  TDateTimeWriter(TDateTime value, const TFormatSettings& settings) : FValue(value), FSettings(settings) {
    DecodeDate(value, FYear, FMonth, FDay);
    DecodeTime(value, FHour, FMin, FSec, FMSec);
  }

  QString Write(QStringView format) {
    Append(format, 0);
    return FResult;
  }

 private:
  // Pads but does not cut: 5 with two digits gives 05, 12 with one digit stays 12.
  void AppendNumber(int number, int digits) {
    FResult += QString::number(number).rightJustified(digits, QLatin1Char('0'));
  }

  // Looks through the whole format in advance, since the marker may follow the hour it affects.
  // Quoted text is skipped, and an unclosed quote makes the rest plain text, so no marker can
  // follow it. The markers must stay the same as in AppendAmPm.
  static bool UsesTwelveHourClock(QStringView format) {
    for (qsizetype i = 0; i < format.size(); ++i) {
      const QChar c = format[i];
      if (c == u'\'' || c == u'"') {
        const qsizetype close = format.indexOf(c, i + 1);
        if (close < 0) return false;
        i = close;
      } else if (StartsWithNoCase(format, i, u"am/pm") || StartsWithNoCase(format, i, u"a/p") ||
                 StartsWithNoCase(format, i, u"ampm")) {
        return true;
      }
    }
    return false;
  }

  void Append(QStringView format, int level) {
    if (level > 2) return;  // formats that name each other
    const bool twelveHour = UsesTwelveHourClock(format);
    // Only letters update this, so the colon in "hh:mm" does not hide the hour and mm means
    // minutes. The token is then N, so a later mm is the month again.
    QChar lastToken = u' ';
    qsizetype i = 0;
    while (i < format.size()) {
      const QChar starter = format[i];
      QChar token = AsciiUpper(starter);
      if (token >= u'A' && token <= u'Z') {
        if (token == u'M' && lastToken == u'H') token = u'N';
        lastToken = token;
      }
      qsizetype count = 1;
      while (i + count < format.size() && format[i + count] == starter) ++count;

      switch (token.unicode()) {
        case u'Y':
          if (count <= 2)
            AppendNumber(FYear % 100, 2);
          else
            AppendNumber(FYear, 4);
          break;
        case u'M':
          if (count <= 2)
            AppendNumber(FMonth, static_cast<int>(count));
          else
            FResult += (count == 3 ? FSettings.ShortMonthNames : FSettings.LongMonthNames).value(FMonth - 1);
          break;
        case u'N':
          AppendNumber(FMin, count >= 2 ? 2 : 1);
          break;
        case u'D':
          if (count <= 2)
            AppendNumber(FDay, static_cast<int>(count));
          else if (count == 3)
            FResult += FSettings.ShortDayNames.value(DayOfWeek(FValue) - 1);
          else if (count == 4)
            FResult += FSettings.LongDayNames.value(DayOfWeek(FValue) - 1);
          else
            Append(count == 5 ? FSettings.ShortDateFormat : FSettings.LongDateFormat, level + 1);
          break;
        case u'H': {
          int hour = FHour;
          // 0 and 12 both show as 12, and 13 shows as 1.
          if (twelveHour) {
            hour %= 12;
            if (hour == 0) hour = 12;
          }
          AppendNumber(hour, count >= 2 ? 2 : 1);
          break;
        }
        case u'S':
          AppendNumber(FSec, count >= 2 ? 2 : 1);
          break;
        case u'Z':
          AppendNumber(FMSec, count >= 3 ? 3 : 1);
          break;
        case u'T':
          Append(count == 1 ? FSettings.ShortTimeFormat : FSettings.LongTimeFormat, level + 1);
          break;
        // Each c counts by itself, so "cc" writes the value twice. At exactly midnight only the
        // date is written.
        case u'C':
          count = 1;
          Append(FSettings.ShortDateFormat, level + 1);
          if (FHour != 0 || FMin != 0 || FSec != 0 || FMSec != 0) {
            FResult += QLatin1Char(' ');
            Append(FSettings.LongTimeFormat, level + 1);
          }
          break;
        case u'A':
          count = AppendAmPm(format, i);
          break;
        case u'/':
          // One character per pass; if the whole run were counted, "//" would give a single
          // separator.
          count = 1;
          FResult += FSettings.DateSeparator;
          break;
        case u':':
          count = 1;
          FResult += FSettings.TimeSeparator;
          break;
        case u'\'':
        case u'"': {
          // For 'at' at position 0, close is 3, two characters are copied and count is 4. Without
          // a closing quote the rest of the format is text.
          const qsizetype close = format.indexOf(starter, i + 1);
          const qsizetype end = close < 0 ? format.size() : close;
          FResult += format.mid(i + 1, end - i - 1);
          count = (close < 0 ? end : end + 1) - i;
          break;
        }
        default:
          count = 1;
          FResult += starter;
          break;
      }
      i += count;
    }
  }

  // Writes the marker that starts at pos and answers its length; a lone "a" is text.
  qsizetype AppendAmPm(QStringView format, qsizetype pos) {
    const bool pm = FHour >= 12;
    if (StartsWithNoCase(format, pos, u"am/pm")) {
      // Copied from the format, so the marker keeps the case it has there.
      FResult += format.mid(pm ? pos + 3 : pos, 2);
      return 5;
    }
    if (StartsWithNoCase(format, pos, u"a/p")) {
      FResult += format[pm ? pos + 2 : pos];
      return 3;
    }
    if (StartsWithNoCase(format, pos, u"ampm")) {
      FResult += pm ? FSettings.TimePMString : FSettings.TimeAMString;
      return 4;
    }
    FResult += format[pos];
    return 1;
  }

  TDateTime FValue;
  const TFormatSettings& FSettings;
  int FYear = 0, FMonth = 0, FDay = 0, FHour = 0, FMin = 0, FSec = 0, FMSec = 0;
  QString FResult;
};

// --- Reading

enum class TDateOrder { MDY, DMY, YMD };

// The first y, m or d decides: "dd/mm/yyyy" gives DMY. With none of them the order is MDY.
TDateOrder DateOrderOf(QStringView shortDateFormat) {
  for (QChar c : shortDateFormat) {
    switch (AsciiUpper(c).unicode()) {
      case u'Y':
        return TDateOrder::YMD;
      case u'M':
        return TDateOrder::MDY;
      case u'D':
        return TDateOrder::DMY;
      default:
        break;
    }
  }
  return TDateOrder::MDY;
}

// A failed read of a number, character or word moves past blanks at most, so callers can try
// alternatives one after another.
class TDateTimeReader {
 public:
  TDateTimeReader(QStringView text, const TFormatSettings& settings) : FText(text), FSettings(settings) {}

  // A failed date attempt goes back to the start: with "/" as the date separator, "8:30" fails
  // after the 8 and is then read as a time.
  bool ReadDateTime(TDateTime& value) {
    TDateTime date;
    TDateTime time;
    FPos = 0;
    if (ReadDate(date) && (AtEnd() || ReadTime(time))) {
      // Before day zero the time counts away from zero: day -1 at 06:00 is -1.25, not -0.75.
      value = date >= 0 ? date + time : date - time;
      return true;
    }
    FPos = 0;
    return ReadTime(value);
  }

 private:
  bool AtEnd() const { return FPos >= FText.size(); }

  void SkipBlanks() {
    while (!AtEnd() && FText[FPos] == u' ') ++FPos;
  }

  // Up to four digits are read, fewer once the number reaches 1000.
  bool ReadNumber(int& number, int& digits) {
    SkipBlanks();
    const qsizetype start = FPos;
    int n = 0;
    while (!AtEnd() && FText[FPos] >= u'0' && FText[FPos] <= u'9' && n < 1000) {
      n = n * 10 + (FText[FPos].unicode() - u'0');
      ++FPos;
    }
    if (FPos == start) return false;
    number = n;
    // Counts characters, leading zeros included: "0024" has four digits and stays year 24, while
    // "24" is given a century.
    digits = static_cast<int>(FPos - start);
    return true;
  }

  bool ReadChar(QChar c) {
    SkipBlanks();
    if (AtEnd() || FText[FPos] != c) return false;
    ++FPos;
    return true;
  }

  bool ReadWord(QStringView word) {
    // An empty AM string in the settings would otherwise match any text and make every time a
    // morning one.
    if (word.isEmpty()) return false;
    SkipBlanks();
    if (!StartsWithNoCase(FText, FPos, word)) return false;
    FPos += word.size();
    return true;
  }

  int CurrentYear() const {
    int year = 0, month = 0, day = 0;
    DecodeDate(Now(), year, month, day);
    return year;
  }

  bool ReadDate(TDateTime& date) {
    int n1 = 0, n2 = 0, n3 = 0, l1 = 0, l2 = 0, l3 = 0;
    if (!ReadNumber(n1, l1) || !ReadChar(FSettings.DateSeparator) || !ReadNumber(n2, l2)) return false;
    const TDateOrder order = DateOrderOf(FSettings.ShortDateFormat);
    int year = 0, month = 0, day = 0, yearDigits = 0;
    if (ReadChar(FSettings.DateSeparator)) {
      if (!ReadNumber(n3, l3)) return false;
      switch (order) {
        case TDateOrder::MDY:
          year = n3, yearDigits = l3, month = n1, day = n2;
          break;
        case TDateOrder::DMY:
          year = n3, yearDigits = l3, month = n2, day = n1;
          break;
        case TDateOrder::YMD:
          year = n1, yearDigits = l1, month = n2, day = n3;
          break;
      }
      // The window sets the earliest year a short one can mean. With current year 2030 and window
      // 50 the base is 1980: 85 becomes 1985 and stays, 24 becomes 1924, lies before the base and
      // moves to 2024. A window of 0 keeps the current century.
      if (yearDigits <= 2) {
        const int window = FSettings.TwoDigitYearCenturyWindow;
        const int centuryBase = CurrentYear() - window;
        year += centuryBase / 100 * 100;
        if (window > 0 && year < centuryBase) year += 100;
      }
    } else {
      // Two numbers carry no year; under YMD they are read as month and day, as under MDY.
      year = CurrentYear();
      if (order == TDateOrder::DMY)
        day = n1, month = n2;
      else
        month = n1, day = n2;
    }
    // A separator after the last number is accepted too. Blanks are passed so that AtEnd tells
    // ReadDateTime whether a time follows.
    ReadChar(FSettings.DateSeparator);
    SkipBlanks();
    return TryEncodeDate(year, month, day, date);
  }

  // baseHour is -1 without a marker, 0 for AM and 12 for PM. Minutes and seconds are optional, but
  // a separator demands a number after it: "8" is a time, "8:" is not.
  bool ReadTime(TDateTime& time) {
    int baseHour = -1;
    if (ReadWord(FSettings.TimeAMString) || ReadWord(u"AM"))
      baseHour = 0;
    else if (ReadWord(FSettings.TimePMString) || ReadWord(u"PM"))
      baseHour = 12;
    int hour = 0, min = 0, sec = 0, msec = 0, digits = 0;
    if (!ReadNumber(hour, digits)) return false;
    if (ReadChar(FSettings.TimeSeparator)) {
      if (!ReadNumber(min, digits)) return false;
      if (ReadChar(FSettings.TimeSeparator)) {
        if (!ReadNumber(sec, digits)) return false;
        if (ReadChar(FSettings.DecimalSeparator) && !ReadNumber(msec, digits)) return false;
      }
    }
    // Looked for only if no marker came first; in "AM 8 PM" the PM is left over and the text is
    // refused.
    if (baseHour < 0) {
      if (ReadWord(FSettings.TimeAMString) || ReadWord(u"AM"))
        baseHour = 0;
      else if (ReadWord(FSettings.TimePMString) || ReadWord(u"PM"))
        baseHour = 12;
    }
    if (baseHour >= 0) {
      // With a marker the hour must be 1 to 12: 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes
      // 13.
      if (hour == 0 || hour > 12) return false;
      if (hour == 12) hour = 0;
      hour += baseHour;
    }
    SkipBlanks();
    return AtEnd() && TryEncodeTime(hour, min, sec, msec, time);
  }

  QStringView FText;
  const TFormatSettings& FSettings;
  qsizetype FPos = 0;
};

}  // namespace

QString FormatDateTime(QStringView format, TDateTime value, const TFormatSettings& settings) {
  return TDateTimeWriter(value, settings).Write(format);
}

bool TryStrToDateTime(QStringView text, TDateTime& value, const TFormatSettings& settings) {
  return TDateTimeReader(text, settings).ReadDateTime(value);
}

TDateTime StrToDateTime(QStringView text, const TFormatSettings& settings) {
  TDateTime value;
  if (!TryStrToDateTime(text, value, settings))
    throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(text));
  return value;
}
