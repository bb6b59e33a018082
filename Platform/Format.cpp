/*
 * Fills the placeholders of a format string from typed arguments, taken in order. Format copies
 * the plain text and finds each percent sign, ParsePlaceholder reads flag, width, precision and
 * type letter, and Convert checks the letter against the argument's kind and makes the text, which
 * Format then pads. A malformed placeholder, a wrong kind or too few arguments throws
 * EConvertError; surplus arguments are ignored.
 */
#include "Format.h"

#include "Exceptions.h"
#include "FloatText.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

// Fixed-point text of a floating-point or money argument, with "," between
// thousands when asked.
QString FixedText(const TFormatArg& arg, int decimals, bool thousands) {
  // A Currency argument is rebuilt from its raw integer and so never passes through a double.
  QString text = arg.Kind() == TFormatArg::TKind::Currency ? Currency::FromRaw(arg.Integer()).ToFixed(decimals)
                                                           : FormatFloatFixed(arg.Extended(), decimals);
  if (thousands) {
    const qsizetype first = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point < 0) point = text.size();
    // The digit test leaves NAN and INF alone. Commas go in from right to left, so positions still
    // to come stay valid: 1234567.89 gets them at 4 and 1 and becomes 1,234,567.89. Because i must
    // exceed first, -123.45 gets none after its sign.
    if (text.size() > first && text[first].isDigit())
      for (qsizetype i = point - 3; i > first; i -= 3) text.insert(i, QLatin1Char(','));
  }
  return text;
}

std::string ShortestText(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  // Also catches negative zero, which would otherwise be written with a sign.
  if (value == 0) return "0";
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return std::string(buffer, result.ptr);
}

// The digits of an integer, with at least minDigits of them.
std::string IntegerText(bool negative, uint64_t magnitude, int base, int minDigits) {
  std::string digits;
  // Runs at least once, so that 0 gives one digit.
  do {
    digits.insert(digits.begin(), "0123456789ABCDEF"[magnitude % static_cast<uint64_t>(base)]);
    magnitude /= static_cast<uint64_t>(base);
  } while (magnitude != 0);
  if (static_cast<int>(digits.size()) < minDigits)
    digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
  // The sign goes on after the padding and doesn't count as a digit: -5 with at least 3 digits is
  // -005.
  return negative ? "-" + digits : digits;
}

[[noreturn]] void InvalidFormat(const QString& format) {
  throw EConvertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(format));
}

// A precision of -1 keeps %f, which falls back to 2 decimals, apart from %.0f, which asks for
// none.
struct TPlaceholder {
  bool leftJustify = false;
  int width = 0;
  int precision = -1;  // none
  QChar type;
};

// Parses the placeholder that starts at format[pos] ("%"); pos moves behind it.
bool ParsePlaceholder(const QString& format, qsizetype& pos, TPlaceholder& placeholder) {
  const qsizetype n = format.size();
  // Reads a run of digits, giving 0 if there are none and -1 above 100000, a limit that also keeps
  // the int from overflowing. The test against 128 is needed because isDigit accepts digits of
  // other scripts, for which subtracting '0' gives no digit value.
  const auto number = [&]() {
    int value = 0;
    while (pos < n && format[pos].isDigit() && format[pos].unicode() < 128) {
      value = value * 10 + (format[pos].unicode() - '0');
      if (value > 100000) return -1;
      ++pos;
    }
    return value;
  };
  ++pos;
  if (pos < n && format[pos] == QLatin1Char('-')) {
    placeholder.leftJustify = true;
    ++pos;
  }
  placeholder.width = number();
  if (placeholder.width < 0) return false;
  if (pos < n && format[pos] == QLatin1Char('.')) {
    ++pos;
    placeholder.precision = number();
    if (placeholder.precision < 0) return false;
  }
  if (pos >= n) return false;
  // Lower-cased, so %D and %X work like %d and %x; hex digits come out in capitals either way.
  placeholder.type = format[pos++].toLower();
  return true;
}

QString Convert(const TPlaceholder& placeholder, const TFormatArg& arg, const QString& format) {
  using K = TFormatArg::TKind;
  const bool isInteger = arg.Kind() == K::Integer || arg.Kind() == K::Int64;
  const bool isNumber = arg.Kind() == K::Extended || arg.Kind() == K::Currency;
  const int precision = placeholder.precision;
  switch (placeholder.type.unicode()) {
    case 'd':
      if (!isInteger) InvalidFormat(format);
      // The magnitude is negated as an unsigned number, since the smallest int64_t has no positive
      // counterpart. A missing precision of -1 adds no zeros.
      return QString::fromStdString(IntegerText(
          arg.Integer() < 0,
          arg.Integer() < 0 ? 0 - static_cast<uint64_t>(arg.Integer()) : static_cast<uint64_t>(arg.Integer()), 10,
          precision));
    case 'u':
    case 'x': {
      if (!isInteger) InvalidFormat(format);
      // An Integer is cut to 32 bits first, so -1 with %x gives FFFFFFFF, while an Int64 of -1
      // gives sixteen F's.
      const uint64_t bits =
          arg.Kind() == K::Integer ? static_cast<uint32_t>(arg.Integer()) : static_cast<uint64_t>(arg.Integer());
      return QString::fromStdString(
          IntegerText(false, bits, placeholder.type == QLatin1Char('x') ? 16 : 10, precision));
    }
    case 'f':
    case 'n':
      if (!isNumber) InvalidFormat(format);
      return FixedText(arg, precision < 0 ? 2 : std::min(precision, 18), placeholder.type == QLatin1Char('n'));
    case 's':
      if (arg.Kind() != K::String) InvalidFormat(format);
      // For strings the precision is a maximum length: %.3s of abcdef gives abc.
      return precision >= 0 ? arg.String().left(precision) : arg.String();
    default:
      InvalidFormat(format);
  }
}

}  // namespace

QString TFormatArg::ToString() const {
  switch (FKind) {
    case TKind::Integer:
    case TKind::Int64:
      return QString::number(FInteger);
    case TKind::Extended:
      return QString::fromStdString(ShortestText(FExtended));
    case TKind::Currency:
      return Currency::FromRaw(FInteger).ToString();
    case TKind::String:
      // A string needs no conversion and leaves the switch for the return below.
      break;
  }
  return FString;
}

QString Format(const QString& format, TFormatArgs args) {
  QString result;
  result.reserve(format.size() + 16);
  std::size_t next = 0;
  const qsizetype n = format.size();
  qsizetype pos = 0;
  while (pos < n) {
    const qsizetype percent = format.indexOf(QLatin1Char('%'), pos);
    if (percent < 0) {
      result += QStringView(format).mid(pos);
      break;
    }
    result += QStringView(format).mid(pos, percent - pos);
    pos = percent;
    // Handled before parsing, so a doubled percent sign takes no argument: 50%% gives 50%.
    if (pos + 1 < n && format[pos + 1] == QLatin1Char('%')) {
      result += QLatin1Char('%');
      pos += 2;
      continue;
    }
    TPlaceholder placeholder;
    if (!ParsePlaceholder(format, pos, placeholder)) InvalidFormat(format);
    if (next >= args.size()) throw EConvertError(QStringLiteral("No argument for format '%1'").arg(format));
    const QString text = Convert(placeholder, args[next++], format);
    // The width is a minimum and longer text isn't cut. With 42, %5d puts three spaces in front
    // and %-5d puts them behind.
    if (text.size() >= placeholder.width)
      result += text;
    else if (placeholder.leftJustify)
      result += text.leftJustified(placeholder.width);
    else
      result += text.rightJustified(placeholder.width);
  }
  return result;
}
