/*
 * Turns text into 32-bit and 64-bit integers and doubles. ParseInteger and ParseFloat hold the
 * grammar and range checks and report failure as an empty optional. The public functions differ
 * only in what they make of that: the Try forms return false, the plain forms raise EConvertError
 * quoting the text, and the Def forms return the caller's default. A change to ParseFloat
 * therefore reaches three public functions, and one to ParseInteger six.
 */
#include "Conversions.h"

#include "DecimalText.h"
#include "Exceptions.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>

namespace {

// Compares against the ASCII ranges, so digits of other scripts are refused. The -1 makes
// ParseInteger reject the whole text, as for the trailing blank in "12 ".
int DigitValue(QChar c, bool hex) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (!hex) return -1;
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  return -1;
}

// An integer of TInt's width; hexadecimal digits may fill all its bits.
template <class TInt>
std::optional<TInt> ParseInteger(QStringView text) {
  using TBits = std::make_unsigned_t<TInt>;
  const qsizetype end = text.size();
  qsizetype pos = 0;
  // Only blanks before the number: what follows the last digit is an error.
  while (pos < end && text[pos] == u' ') ++pos;
  bool negative = false;
  if (pos < end && (text[pos] == u'+' || text[pos] == u'-')) {
    negative = text[pos] == u'-';
    ++pos;
  }
  bool hex = false;
  if (pos < end && text[pos] == u'$') {
    hex = true;
    ++pos;
  } else if (pos + 1 < end && text[pos] == u'0' && (text[pos + 1] == u'x' || text[pos + 1] == u'X')) {
    hex = true;
    pos += 2;
  }
  // Empty text, blanks alone, a lone sign and a bare "$" or "0x" end here, so the loop below has
  // at least one character to read.
  if (pos >= end) return std::nullopt;
  const TBits largest = static_cast<TBits>(std::numeric_limits<TInt>::max());
  // After a minus sign the decimal limit is one higher, 2147483648 in 32 bits, because the
  // negative range is one longer.
  const TBits limit = hex ? std::numeric_limits<TBits>::max() : negative ? largest + 1 : largest;
  const TBits base = hex ? 16 : 10;
  TBits value = 0;
  for (; pos < end; ++pos) {
    const int digit = DigitValue(text[pos], hex);
    if (digit < 0) return std::nullopt;
    // Tests before multiplying, since unsigned overflow would wrap unnoticed. With the limit
    // 2147483647 and value 214748364, digit 7 passes (2147483640 / 10 is 214748364) and digit 8
    // fails (2147483639 / 10 is 214748363).
    if (value > (limit - static_cast<TBits>(digit)) / base) return std::nullopt;
    value = value * base + static_cast<TBits>(digit);
  }
  // Negates while unsigned, because int32_t cannot hold 2147483648; the cast below then yields
  // -2147483648. The sign counts for hexadecimal too: "-$1" is -1.
  if (negative) value = static_cast<TBits>(0u - value);
  return static_cast<TInt>(value);
}

// A number of at most 15 digits without exponent ("-1234.56"), as the
// quotient of two doubles that hold its digits and its power of ten exactly:
// that quotient is correctly rounded, as the toolkit's reader rounds. Nothing
// for any other form.
std::optional<double> PlainDecimal(QStringView number) {
  // Keeps the digits and the powers below 2^53, the reach of exact integers in a double; a higher
  // limit would add a second rounding.
  constexpr int kMaxDigits = 15;
  static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  qsizetype i = 0;
  const bool negative = !number.isEmpty() && number[0] == u'-';
  if (!number.isEmpty() && (number[0] == u'-' || number[0] == u'+')) ++i;
  int64_t digits = 0;
  int count = 0;
  // -1 means no point seen yet; after it, this counts the digits behind the point. "-1234.56" ends
  // with digits 123456 and decimals 2, so the quotient is 123456 / 100.
  int decimals = -1;
  for (; i < number.size(); ++i) {
    const char16_t c = number[i].unicode();
    if (c == u'.' && decimals < 0) {
      decimals = 0;
      continue;
    }
    // A second point, an exponent letter or a sixteenth digit, leading zeros included, leaves the
    // text to the caller's general reader.
    if (c < u'0' || c > u'9' || ++count > kMaxDigits) return std::nullopt;
    digits = digits * 10 + (c - u'0');
    if (decimals >= 0) ++decimals;
  }
  if (count == 0) return std::nullopt;
  const double value = static_cast<double>(digits) / kPowers[std::max(decimals, 0)];
  // The sign is applied last so that "-0" gives negative zero, which the integer digits cannot
  // express.
  return negative ? -value : value;
}

std::optional<double> ParseFloat(const QString& text) {
  if (!TDecimalText::Parse(text)) return std::nullopt;
  // The text is a number of the class library's form, which the locale-free
  // reader of the toolkit takes alike; it fails only beyond a double's range.
  QStringView number(text);
  while (!number.isEmpty() && number.front().unicode() <= u' ') number = number.mid(1);
  while (!number.isEmpty() && number.back().unicode() <= u' ') number.chop(1);
  if (const std::optional<double> plain = PlainDecimal(number)) return plain;
  bool ok = false;
  const double value = number.toDouble(&ok);
  if (!ok) return std::nullopt;
  return value;
}

}  // namespace

bool TryStrToInt(const QString& text, int32_t& value) {
  const std::optional<int32_t> parsed = ParseInteger<int32_t>(text);
  if (parsed) value = *parsed;
  return parsed.has_value();
}

int32_t StrToInt(const QString& text) {
  const std::optional<int32_t> parsed = ParseInteger<int32_t>(text);
  if (!parsed) throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
  return *parsed;
}

// The default stands in for a number out of range as well as for malformed text.
int32_t StrToIntDef(const QString& text, int32_t defaultValue) {
  return ParseInteger<int32_t>(text).value_or(defaultValue);
}

bool TryStrToInt64(const QString& text, int64_t& value) {
  const std::optional<int64_t> parsed = ParseInteger<int64_t>(text);
  if (parsed) value = *parsed;
  return parsed.has_value();
}

int64_t StrToInt64(const QString& text) {
  const std::optional<int64_t> parsed = ParseInteger<int64_t>(text);
  if (!parsed) throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
  return *parsed;
}

int64_t StrToInt64Def(const QString& text, int64_t defaultValue) {
  return ParseInteger<int64_t>(text).value_or(defaultValue);
}

bool TryStrToFloat(const QString& text, double& value) {
  const std::optional<double> parsed = ParseFloat(text);
  if (parsed) value = *parsed;
  return parsed.has_value();
}

double StrToFloat(const QString& text) {
  const std::optional<double> parsed = ParseFloat(text);
  if (!parsed) throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
  return *parsed;
}

double StrToFloatDef(const QString& text, double defaultValue) { return ParseFloat(text).value_or(defaultValue); }
