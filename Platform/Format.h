#pragma once

// The class library's format routine: "%s", "%d", "%u", "%x", "%f", "%n"
// with widths, precision and "%%", independent of the machine's locale.

#include "Currency.h"
#include "PlatformExport.h"

#include <QChar>
#include <QString>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <type_traits>
#include <vector>

namespace format_detail {
template <class T>
concept Character = std::same_as<T, char> || std::same_as<T, signed char> || std::same_as<T, unsigned char> ||
    std::same_as<T, char8_t> || std::same_as<T, char16_t> || std::same_as<T, char32_t> || std::same_as<T, wchar_t>;
template <class T>
concept Integer = std::integral<T> && !std::same_as<T, bool> && !Character<T>;
}  // namespace format_detail

// One argument of Format: an integer, a 64-bit integer, a floating-point
// number, money (fixed point with four decimals) or text.
class PLATFORM_API TFormatArg {
 public:
  enum class TKind { Integer, Int64, Extended, Currency, String };

  // Integers up to 32 bits signed are Integer, wider ones Int64. Unsigned
  // 64-bit values must be cast: they may not fit.
  template <format_detail::Integer T>
  TFormatArg(T value) {
    if constexpr (std::is_signed_v<T> ? sizeof(T) <= 4 : sizeof(T) < 4) {
      FKind = TKind::Integer;
    } else {
      static_assert(std::is_signed_v<T> || sizeof(T) < 8, "cast an unsigned 64-bit value to a signed type");
      FKind = TKind::Int64;
    }
    FInteger = static_cast<int64_t>(value);
  }
  TFormatArg(double value) : FKind(TKind::Extended), FExtended(value) {}
  TFormatArg(const QString& value) : FKind(TKind::String), FString(value) {}
  TFormatArg(const char* utf8) : FKind(TKind::String), FString(QString::fromUtf8(utf8)) {}
  TFormatArg(const char16_t* text) : FKind(TKind::String), FString(QString::fromUtf16(text)) {}
  TFormatArg(QChar value) : FKind(TKind::String), FString(value) {}
  TFormatArg(Currency value) : FKind(TKind::Currency), FInteger(value.Raw()) {}
  TFormatArg(bool) = delete;  // as in the class library, Booleans do not format

  TKind Kind() const { return FKind; }
  // Integer, Int64, and the value times 10,000 of Currency.
  int64_t Integer() const { return FInteger; }
  double Extended() const { return FExtended; }
  const QString& String() const { return FString; }
  // The value as plain text: integers in decimal, numbers in their shortest
  // exact form, money without trailing zeros, text as it stands.
  QString ToString() const;

 private:
  TKind FKind;
  int64_t FInteger = 0;
  double FExtended = 0;
  QString FString;
};

// The arguments of one call: a view of a braced list or of a vector. It does
// not own them, so it lives only as long as the call it is passed to.
class TFormatArgs {
 public:
  TFormatArgs() = default;
  TFormatArgs(std::initializer_list<TFormatArg> args) : FArgs(args.begin(), args.size()) {}
  TFormatArgs(const std::vector<TFormatArg>& args) : FArgs(args) {}

  const TFormatArg* begin() const { return FArgs.data(); }
  const TFormatArg* end() const { return FArgs.data() + FArgs.size(); }
  std::size_t size() const { return FArgs.size(); }
  const TFormatArg& operator[](std::size_t i) const { return FArgs[i]; }

 private:
  std::span<const TFormatArg> FArgs;
};

// Fills the placeholders "%[-][width][.precision]type" of a format with the
// arguments in order. Types: d (decimal; precision is the least number of
// digits), u (unsigned decimal), x (upper-case hexadecimal), f (fixed point;
// precision the decimals, 2 by default; a floating-point value is taken to 18
// significant digits, then rounded half away from zero; money is exact), n
// (as f with "," between thousands), s (text; precision the most characters).
// "%%" is one "%". Decimal separator is always ".". A missing argument or one
// of the wrong kind raises EConvertError.
PLATFORM_API QString Format(const QString& format, TFormatArgs args);
