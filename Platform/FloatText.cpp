/*
 * Rounds in decimal text instead of binary arithmetic. The value becomes a string of significant
 * digits and an exponent, the string is padded or cut to the places wanted, a round-up is carried
 * through it by hand, and the result is split at the decimal point.
 */
#include "FloatText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

QString FormatFloatFixed(double value, int decimals) {
  if (std::isnan(value)) return QStringLiteral("NAN");
  if (std::isinf(value)) return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
  if (decimals < 0) decimals = 0;

  // 18 significant digits, "d.ddddddddddddddddde±x".
  char buffer[64];
  const std::to_chars_result r =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 17);
  const std::string text(buffer, r.ptr);
  const std::size_t e = text.find('e');
  std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
  const int exponent = std::atoi(text.c_str() + e + 1);

  // Digits in front of the point: exponent + 1 (may be zero or negative).
  int integerDigits = exponent + 1;
  // 0.005 has exponent -3, so two zeros go in front: 005. With 2 decimals 00 is kept, the 5 rounds
  // it up to 01, and the result is 0.01.
  if (integerDigits < 0) {
    digits.insert(0, static_cast<std::size_t>(-integerDigits), '0');
    integerDigits = 0;
  }
  const std::size_t keep = static_cast<std::size_t>(integerDigits + decimals);
  if (digits.size() < keep) digits.append(keep - digits.size(), '0');
  bool roundUp = digits.size() > keep && digits[keep] >= '5';
  digits.resize(keep);
  for (std::size_t i = keep; roundUp && i > 0; --i) {
    if (digits[i - 1] == '9') {
      digits[i - 1] = '0';
    } else {
      ++digits[i - 1];
      roundUp = false;
    }
  }
  // The carry ran through every kept digit: 9.996 with 2 decimals keeps 999, which turns to 000
  // and then 1000, read as 10.00. It also covers no kept digits at all, as when 0.5 becomes 1.
  if (roundUp) {
    digits.insert(digits.begin(), '1');
    ++integerDigits;
  }

  std::string integerPart = digits.substr(0, static_cast<std::size_t>(integerDigits));
  const std::string fraction = digits.substr(static_cast<std::size_t>(integerDigits));
  const std::size_t firstNonZero = integerPart.find_first_not_of('0');
  integerPart = firstNonZero == std::string::npos ? "0" : integerPart.substr(firstNonZero);
  // Checked after rounding, so -0.001 with 2 decimals gives 0.00 without a sign.
  const bool isZero = integerPart == "0" && fraction.find_first_not_of('0') == std::string::npos;

  std::string result = (value < 0 && !isZero) ? "-" : "";
  result += integerPart;
  if (decimals > 0) result += '.' + fraction;
  return QString::fromLatin1(result);
}
