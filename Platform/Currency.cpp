/*
 * Does fixed-point money arithmetic on raw 64-bit integers and converts them to and from text and
 * doubles. Integer operations widen to 128 bits, so sums and products are exact, and come back
 * through CheckedRaw, directly or by way of RoundedQuotient. Operations with a double factor or
 * divisor go through RoundedRaw in long double instead. Both routes raise EOverflow rather than
 * wrap. Text output works on the unsigned magnitude and puts the sign on last.
 */
#include "Currency.h"

#include "DecimalText.h"
#include "Exceptions.h"

#include <cmath>
#include <cstdlib>

namespace {

__extension__ using int128 = __int128;

constexpr long double kTwoTo63 = 9223372036854775808.0L;

int64_t CheckedRaw(int128 raw) {
  if (raw > INT64_MAX || raw < INT64_MIN) throw EOverflow(QStringLiteral("Floating point overflow"));
  return static_cast<int64_t>(raw);
}

// num / den rounded to the nearest integer, halves to the even neighbour.
int64_t RoundedQuotient(int128 num, int128 den) {
  if (den == 0) throw EZeroDivide(QStringLiteral("Floating point division by zero"));
  int128 q = num / den;
  const int128 r = num % den;
  if (r != 0) {
    const int128 twice = (r < 0 ? -r : r) * 2;
    const int128 absDen = den < 0 ? -den : den;
    // The direction comes from the operands, as a quotient truncated to 0 has lost its sign. For
    // 25000 / 10000 the remainder is exactly half and 2 is even, so it stays 2; 15000 / 10000
    // moves from the odd 1 to 2.
    if (twice > absDen || (twice == absDen && (q & 1) != 0)) q += ((num < 0) != (den < 0)) ? -1 : 1;
  }
  return CheckedRaw(q);
}

// A scaled value computed in extended precision, rounded as the FPU does.
int64_t RoundedRaw(long double scaled) {
  // NaN needs its own test because both range comparisons below are false for it; infinities are
  // caught there.
  if (std::isnan(scaled)) throw EOverflow(QStringLiteral("Floating point overflow"));
  const long double rounded = std::nearbyint(scaled);
  // The bounds differ because -2^63 fits an int64_t and 2^63 does not.
  if (rounded >= kTwoTo63 || rounded < -kTwoTo63) throw EOverflow(QStringLiteral("Floating point overflow"));
  return static_cast<int64_t>(rounded);
}

// Adds 1 before negating, since the lowest int64_t has no positive counterpart: -5 becomes 4, then
// 5.
uint64_t Magnitude(int64_t raw) { return raw < 0 ? static_cast<uint64_t>(-(raw + 1)) + 1 : static_cast<uint64_t>(raw); }

}  // namespace

void Currency::RaiseOverflow() { throw EOverflow(QStringLiteral("Floating point overflow")); }

namespace {

// The raw value of an amount read back as a double (a stored amount is
// nearly a whole number of ten-thousandths): in double precision when the
// product lies clearly beside a whole number, where extended precision
// could not round it to another; else in extended precision.
int64_t RawOfDouble(double value) {
  const double scaled = value * 10000.0;
  // Below this bound, just under 2^52, the product's rounding error is at most 0.25, so a result
  // less than 0.25 from a whole number has its exact value less than 0.5 from it. 0.1 gives 1000
  // here, while 0.00005 lands near 0.5 and takes the extended path. NaN and infinities fail this
  // test and raise in RoundedRaw.
  if (std::fabs(scaled) < 4.5e15) {
    const double whole = std::nearbyint(scaled);
    if (std::fabs(scaled - whole) < 0.25) return static_cast<int64_t>(whole);
  }
  return RoundedRaw(static_cast<long double>(value) * 10000);
}

}  // namespace

Currency::Currency(double value) : FValue(RawOfDouble(value)) {}

// Divides in long double because a raw value above 2^53 may not fit a double exactly.
double Currency::ToDouble() const { return static_cast<double>(static_cast<long double>(FValue) / Scale); }

bool Currency::TryParse(QStringView text, Currency& value) {
  const std::optional<TDecimalText> number = TDecimalText::Parse(text);
  if (!number) return false;
  const std::optional<int64_t> raw = number->Scaled(4);
  if (!raw) return false;
  value = FromRaw(*raw);
  return true;
}

Currency Currency::Parse(QStringView text) {
  Currency value;
  if (!TryParse(text, value)) throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
  return value;
}

QString Currency::ToString() const {
  const uint64_t magnitude = Magnitude(FValue);
  QString text = QString::number(magnitude / Scale);
  uint64_t fraction = magnitude % Scale;
  if (fraction != 0) {
    // Counts the places left once trailing zeros are gone, so the padding restores leading ones:
    // raw -30500 has fraction 500, cut to 5 with two digits, giving "-3.05".
    int digits = 4;
    while (fraction % 10 == 0) {
      fraction /= 10;
      --digits;
    }
    text += QLatin1Char('.') + QString::number(fraction).rightJustified(digits, QLatin1Char('0'));
  }
  return FValue < 0 ? QLatin1Char('-') + text : text;
}

QString Currency::ToFixed(int decimals) const {
  if (decimals < 0) decimals = 0;
  const uint64_t magnitude = Magnitude(FValue);
  const int kept = decimals < 4 ? decimals : 4;
  uint64_t divisor = 1;
  for (int i = kept; i < 4; ++i) divisor *= 10;
  uint64_t units = magnitude / divisor;               // the value in units of 10^-kept
  // Raw 12350 at two decimals gives 123 with remainder 50, and 100 >= 100 lifts it to "1.24". With
  // four decimals the divisor is 1 and nothing rounds.
  if ((magnitude % divisor) * 2 >= divisor) ++units;  // halves away from zero

  uint64_t unitScale = 1;
  for (int i = 0; i < kept; ++i) unitScale *= 10;
  QString text = QString::number(units / unitScale);
  if (decimals > 0) {
    text += QLatin1Char('.');
    if (kept > 0) text += QString::number(units % unitScale).rightJustified(kept, QLatin1Char('0'));
    text += QString(decimals - kept, QLatin1Char('0'));
  }
  return (FValue < 0 && units != 0) ? QLatin1Char('-') + text : text;
}

// Negating in 128 bits lets Min() reach the range check, where it raises EOverflow.
Currency Currency::operator-() const { return FromRaw(CheckedRaw(-static_cast<int128>(FValue))); }

Currency operator+(Currency a, Currency b) {
  return Currency::FromRaw(CheckedRaw(static_cast<int128>(a.FValue) + b.FValue));
}

Currency operator-(Currency a, Currency b) {
  return Currency::FromRaw(CheckedRaw(static_cast<int128>(a.FValue) - b.FValue));
}

Currency operator*(Currency a, Currency b) {
  // The product carries the scale twice, so one is divided out: 1.5 * 2 is 15000 * 20000 / 10000 =
  // 30000.
  return Currency::FromRaw(RoundedQuotient(static_cast<int128>(a.FValue) * b.FValue, Currency::Scale));
}

Currency operator*(Currency a, double factor) {
  return Currency::FromRaw(RoundedRaw(static_cast<long double>(a.FValue) * factor));
}

Currency operator/(Currency a, Currency b) {
  // Scaling the dividend first keeps four decimals: 1 / 3 is 100000000 / 30000 = 3333, or 0.3333.
  return Currency::FromRaw(RoundedQuotient(static_cast<int128>(a.FValue) * Currency::Scale, b.FValue));
}

Currency operator/(Currency a, double divisor) {
  if (divisor == 0) throw EZeroDivide(QStringLiteral("Floating point division by zero"));
  return Currency::FromRaw(RoundedRaw(static_cast<long double>(a.FValue) / divisor));
}

Currency Currency::MulInt(Currency a, long long n) { return FromRaw(CheckedRaw(static_cast<int128>(a.FValue) * n)); }

// A plain integer has no scale to cancel, so the raw value is divided directly; zero raises in
// RoundedQuotient.
Currency Currency::DivInt(Currency a, long long n) { return FromRaw(RoundedQuotient(a.FValue, n)); }
