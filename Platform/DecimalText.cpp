/*
 * Reads a decimal number from text without going through floating point, and scales it to a 64-bit
 * integer. Parse reduces the text to a sign, significant digits and a power of ten. Scaled relies
 * on that form having no zeros at either end, both to judge the size by the digit count and to
 * recognise an exact half.
 */
#include "DecimalText.h"

#include <limits>

namespace {

// Exponents beyond this make every value overflow or vanish; clamping keeps
// the arithmetic below in range for any text.
constexpr int kExponentLimit = 100000;

bool IsBlank(QChar c) { return c.unicode() <= u' '; }
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

std::optional<TDecimalText> TDecimalText::Parse(QStringView text) {
  qsizetype pos = 0;
  qsizetype end = text.size();
  while (pos < end && IsBlank(text[pos])) ++pos;
  while (end > pos && IsBlank(text[end - 1])) --end;

  TDecimalText result;
  if (pos < end && (text[pos] == u'+' || text[pos] == u'-')) {
    result.FNegative = text[pos] == u'-';
    ++pos;
  }

  QByteArray digits;  // integer and fraction digits as written
  int fractionDigits = 0;
  // One side of the point is enough: "5." and ".5" pass, "." does not.
  bool anyDigit = false;
  while (pos < end && IsDigit(text[pos])) {
    digits.append(static_cast<char>(text[pos++].unicode()));
    anyDigit = true;
  }
  if (pos < end && text[pos] == u'.') {
    ++pos;
    while (pos < end && IsDigit(text[pos])) {
      digits.append(static_cast<char>(text[pos++].unicode()));
      ++fractionDigits;
      anyDigit = true;
    }
  }
  if (!anyDigit) return std::nullopt;

  long long exponent = 0;
  if (pos < end && (text[pos] == u'e' || text[pos] == u'E')) {
    ++pos;
    bool negativeExponent = false;
    if (pos < end && (text[pos] == u'+' || text[pos] == u'-')) {
      negativeExponent = text[pos] == u'-';
      ++pos;
    }
    if (pos >= end || !IsDigit(text[pos])) return std::nullopt;
    while (pos < end && IsDigit(text[pos])) {
      // Stops growing at the limit while the remaining digits are still consumed, so a very long
      // exponent cannot overflow.
      if (exponent < kExponentLimit) exponent = exponent * 10 + (text[pos].unicode() - u'0');
      ++pos;
    }
    if (negativeExponent) exponent = -exponent;
  }
  if (pos != end) return std::nullopt;

  qsizetype first = 0;
  while (first < digits.size() && digits[first] == '0') ++first;
  qsizetype last = digits.size();
  int trailingZeros = 0;
  while (last > first && digits[last - 1] == '0') {
    --last;
    ++trailingZeros;
  }
  result.FDigits = digits.mid(first, last - first);
  if (result.FDigits.isEmpty()) {
    // Zero has no sign, so "-0" is not negative.
    result.FNegative = false;
    return result;
  }
  // For "1.50" the digits 150 become 15; one trailing zero less two fraction digits gives exponent
  // -1.
  exponent += trailingZeros - fractionDigits;
  if (exponent > kExponentLimit) exponent = kExponentLimit;
  if (exponent < -kExponentLimit) exponent = -kExponentLimit;
  result.FExponent = static_cast<int>(exponent);
  return result;
}

std::optional<int64_t> TDecimalText::Scaled(int decimals) const {
  if (FDigits.isEmpty()) return int64_t{0};
  const long long shift = static_cast<long long>(FExponent) + decimals;
  const long long digitCount = FDigits.size();
  // Digits that stay in front of the decimal point after scaling.
  const long long kept = digitCount + shift;
  if (kept > 19) return std::nullopt;  // at least 10^19: beyond 64 bits

  __extension__ using uint128 = unsigned __int128;
  uint128 magnitude = 0;
  // The kept digits are taken first, then zeros fill up: 15 with shift 2 gives 1500.
  for (long long i = 0; i < kept && i < digitCount; ++i) magnitude = magnitude * 10 + (FDigits[i] - '0');
  for (long long i = digitCount; i < kept; ++i) magnitude *= 10;

  // The dropped digits decide the rounding: above, below or exactly half.
  if (kept < digitCount) {
    // A negative kept means zeros stand before the first digit, as in 0.05 with no decimals: less
    // than one half, so it rounds to 0.
    const long long firstDropped = kept < 0 ? -1 : kept;  // -1: the half digit is an implied leading zero
    int cmp = 0;                                          // dropped part compared with one half
    if (firstDropped < 0) {
      cmp = -1;
    } else {
      const int d = FDigits[firstDropped] - '0';
      if (d > 5)
        cmp = 1;
      else if (d < 5)
        cmp = -1;
      else
        cmp = (firstDropped + 1 < digitCount) ? 1 : 0;  // significant digits never end in 0
    }
    // 2.5 goes to 2 and 3.5 to 4, but 2.51 goes to 3 because a digit follows the 5.
    if (cmp > 0 || (cmp == 0 && (magnitude & 1) != 0)) magnitude += 1;
  }

  const uint128 limit = FNegative ? uint128{1} << 63 : (uint128{1} << 63) - 1;
  if (magnitude > limit) return std::nullopt;
  // 2^63 does not fit a positive int64_t, so the minimum is returned directly instead of by
  // negation.
  if (FNegative)
    return magnitude == (uint128{1} << 63) ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(magnitude);
  return static_cast<int64_t>(magnitude);
}
