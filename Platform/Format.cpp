#include "Format.h"

#include "Exceptions.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

// A number as decimal digits: value = 0.digits × 10^point, sign apart.
struct TDecimal {
  bool negative = false;
  std::string digits;  // no leading zeros; empty for zero
  int point = 0;       // digits before the decimal point
};

// The value to 18 significant digits, as the class library takes a
// floating-point number before it rounds it for text.
TDecimal DecimalOfDouble(double value) {
  TDecimal d;
  d.negative = std::signbit(value);
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 17);
  const std::string text(buffer, result.ptr);
  const std::size_t e = text.find('e');
  for (std::size_t i = 0; i < e; ++i)
    if (text[i] != '.') d.digits += text[i];
  d.point = std::stoi(text.substr(e + 1)) + 1;
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.point = 0;
  return d;
}

TDecimal DecimalOfScaled(int64_t scaled, int scale) {
  TDecimal d;
  d.negative = scaled < 0;
  const uint64_t magnitude = d.negative ? 0 - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);
  d.digits = std::to_string(magnitude);
  d.point = static_cast<int>(d.digits.size()) - scale;
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits == "0" || d.digits.empty()) d = TDecimal{d.negative, {}, 0};
  return d;
}

// Fixed-point text with the given number of decimals, rounded half away from zero.
std::string FixedText(TDecimal d, int decimals, bool thousands) {
  const int keep = d.point + decimals;  // digits that stay
  if (keep < 0) {
    d.digits.clear();
  } else if (keep < static_cast<int>(d.digits.size())) {
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
      int i = keep - 1;
      while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') d.digits[static_cast<std::size_t>(i--)] = '0';
      if (i >= 0) {
        ++d.digits[static_cast<std::size_t>(i)];
      } else {
        d.digits.insert(d.digits.begin(), '1');
        ++d.point;
      }
    }
  }
  const auto digitAt = [&d](int i) {
    return i >= 0 && i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(i)] : '0';
  };
  std::string whole;
  for (int i = 0; i < d.point; ++i) whole += digitAt(i);
  if (whole.empty()) whole = "0";
  if (thousands)
    for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3) whole.insert(static_cast<std::size_t>(i), 1, ',');
  std::string fraction;
  for (int i = 0; i < decimals; ++i) fraction += digitAt(d.point + i);

  const bool allZero = d.digits.find_first_not_of('0') == std::string::npos;
  std::string text = d.negative && !allZero ? "-" : "";
  text += whole;
  if (decimals > 0) text += '.' + fraction;
  return text;
}

std::string FixedText(const TFormatArg& arg, int decimals, bool thousands) {
  if (arg.Kind() == TFormatArg::TKind::Currency) return FixedText(DecimalOfScaled(arg.Integer(), 4), decimals, thousands);
  const double value = arg.Extended();
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  return FixedText(DecimalOfDouble(value), decimals, thousands);
}

std::string ShortestText(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return "0";
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return std::string(buffer, result.ptr);
}

std::string CurrencyText(int64_t scaled) {
  const TDecimal d = DecimalOfScaled(scaled, 4);
  const int decimals = std::max(0, static_cast<int>(d.digits.size()) - d.point);
  return FixedText(d, decimals, false);
}

// The digits of an integer, with at least minDigits of them.
std::string IntegerText(bool negative, uint64_t magnitude, int base, int minDigits) {
  std::string digits;
  do {
    digits.insert(digits.begin(), "0123456789ABCDEF"[magnitude % static_cast<uint64_t>(base)]);
    magnitude /= static_cast<uint64_t>(base);
  } while (magnitude != 0);
  if (static_cast<int>(digits.size()) < minDigits)
    digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
  return negative ? "-" + digits : digits;
}

[[noreturn]] void InvalidFormat(const QString& format) {
  throw EConvertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(format));
}

struct TSpec {
  bool leftJustify = false;
  int width = 0;
  int precision = -1;  // none
  QChar type;
};

// Parses the placeholder that starts at format[pos] ("%"); pos moves behind it.
bool ParseSpec(const QString& format, qsizetype& pos, TSpec& spec) {
  const qsizetype n = format.size();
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
    spec.leftJustify = true;
    ++pos;
  }
  spec.width = number();
  if (spec.width < 0) return false;
  if (pos < n && format[pos] == QLatin1Char('.')) {
    ++pos;
    spec.precision = number();
    if (spec.precision < 0) return false;
  }
  if (pos >= n) return false;
  spec.type = format[pos++].toLower();
  return true;
}

QString Convert(const TSpec& spec, const TFormatArg& arg, const QString& format) {
  using K = TFormatArg::TKind;
  const bool isInteger = arg.Kind() == K::Integer || arg.Kind() == K::Int64;
  const bool isNumber = arg.Kind() == K::Extended || arg.Kind() == K::Currency;
  const int precision = spec.precision;
  switch (spec.type.unicode()) {
    case 'd':
      if (!isInteger) InvalidFormat(format);
      return QString::fromStdString(
          IntegerText(arg.Integer() < 0,
                      arg.Integer() < 0 ? 0 - static_cast<uint64_t>(arg.Integer()) : static_cast<uint64_t>(arg.Integer()),
                      10, precision));
    case 'u':
    case 'x': {
      if (!isInteger) InvalidFormat(format);
      const uint64_t bits = arg.Kind() == K::Integer ? static_cast<uint32_t>(arg.Integer())
                                                     : static_cast<uint64_t>(arg.Integer());
      return QString::fromStdString(IntegerText(false, bits, spec.type == QLatin1Char('x') ? 16 : 10, precision));
    }
    case 'f':
    case 'n':
      if (!isNumber) InvalidFormat(format);
      return QString::fromStdString(
          FixedText(arg, precision < 0 ? 2 : std::min(precision, 18), spec.type == QLatin1Char('n')));
    case 's':
      if (arg.Kind() != K::String) InvalidFormat(format);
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
      return QString::fromStdString(CurrencyText(FInteger));
    case TKind::String:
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
    if (pos + 1 < n && format[pos + 1] == QLatin1Char('%')) {
      result += QLatin1Char('%');
      pos += 2;
      continue;
    }
    TSpec spec;
    if (!ParseSpec(format, pos, spec)) InvalidFormat(format);
    if (next >= args.size()) throw EConvertError(QStringLiteral("No argument for format '%1'").arg(format));
    const QString text = Convert(spec, args[next++], format);
    if (text.size() >= spec.width)
      result += text;
    else if (spec.leftJustify)
      result += text.leftJustified(spec.width);
    else
      result += text.rightJustified(spec.width);
  }
  return result;
}
