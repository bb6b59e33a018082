/*
 * Converts, adds and compares values tagged with a kind, and writes floats and date-times as text.
 * The kind in FType decides which field holds the value: integers in FInt, floats and dates in
 * FFloat, money in FCurr. Addition and comparison settle on a common kind first and then read both
 * sides through the conversions, so a conversion error can surface from them too. AsInteger and
 * AsObject build on AsInt64, while AsCurrency and AsDateTime fall back on AsDouble.
 */
#include "Variant.h"

#include "Conversions.h"
#include "DateTimeText.h"

#include <QtGlobal>

#include <cmath>

// The variant's conversions follow the class library: integers from floats
// round with halves to even, texts are read with the class library's
// readers, and addition widens to the wider of the two kinds.

EVariantError::~EVariantError() = default;

namespace {

QString TypeName(TVarType type) {
  // Indexed by the enum's value, so the names must keep the order of TVarType and a new kind needs
  // its entry here.
  static const char* const kNames[] = {"Empty",  "Null",     "Integer", "Int64",  "Single",
                                       "Double", "Currency", "Date",    "String", "Object"};
  return QString::fromLatin1(kNames[type]);
}

[[noreturn]] void CannotConvert(TVarType from, TVarType to) {
  throw EVariantError(
      QStringLiteral("Could not convert variant of type (%1) into type (%2)").arg(TypeName(from), TypeName(to)));
}

int64_t RoundToEven(double value) {
  const double r = std::nearbyint(value);  // the default rounding mode rounds halves to even
  // The upper bound is exclusive because 2^63 is a double but INT64_MAX is not. The negated test
  // also sends NaN to the error, as its comparisons are false; the cast would be undefined for it.
  if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0))
    throw EOverflow(QStringLiteral("Floating point overflow"));
  return static_cast<int64_t>(r);
}

template <class T>
int Sign(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

Variant Variant::Null() {
  Variant v;
  v.FType = varNull;
  return v;
}

// --- conversions

int64_t Variant::AsInt64() const {
  switch (FType) {
    case varEmpty:
      return 0;
    case varInteger:
    case varInt64:
      return FInt;
    case varSingle:
    case varDouble:
    case varDate:
      return RoundToEven(FFloat);
    case varCurrency:
      return RoundToEven(FCurr.ToDouble());
    case varString: {
      int64_t i = 0;
      // Whole numbers are tried first because a double holds integers exactly only up to 2^53.
      // Other texts go through a float: "2.5" gives 2 and "3.5" gives 4.
      if (TryStrToInt64(FText, i)) return i;
      return RoundToEven(StrToFloat(FText));
    }
    case varObject:
      return static_cast<int64_t>(reinterpret_cast<intptr_t>(FObject));
    default:
      CannotConvert(FType, varInt64);
  }
}

int32_t Variant::AsInteger() const {
  const int64_t v = AsInt64();
  // A value outside 32 bits raises an error instead of losing its high bits in the cast.
  if (v < INT32_MIN || v > INT32_MAX) throw ERangeError(QStringLiteral("Range check error"));
  return static_cast<int32_t>(v);
}

double Variant::AsDouble() const {
  switch (FType) {
    case varEmpty:
      return 0;
    case varInteger:
    case varInt64:
      return static_cast<double>(FInt);
    case varSingle:
    case varDouble:
    case varDate:
      return FFloat;
    case varCurrency:
      return FCurr.ToDouble();
    case varString:
      return StrToFloat(FText);
    default:
      CannotConvert(FType, varDouble);
  }
}

Currency Variant::AsCurrency() const {
  switch (FType) {
    case varCurrency:
      return FCurr;
    case varEmpty:
      return Currency();
    case varInteger:
    case varInt64:
      return Currency(FInt);
    case varString:
      // Read exactly, so that "1234567.89" is that amount and no neighbour of it.
      return Currency::Parse(FText.trimmed());
    // Null and objects land here too and raise the error of AsDouble, which names Double as the
    // target type.
    default:
      return Currency(AsDouble());
  }
}

TDateTime Variant::AsDateTime() const {
  if (FType == varString) {
    TDateTime value;
    if (TryStrToDateTime(FText, value)) return value;
  }
  // A text that does not read as a date-time is taken as a number of days.
  return TDateTime(AsDouble());
}

QString Variant::AsString() const {
  switch (FType) {
    case varEmpty:
      return {};
    case varInteger:
    case varInt64:
      return QString::number(FInt);
    case varSingle:
      // The float's own digits show, without tidying: 0.1f comes out as 0.100000001490116.
      return FloatToStr(static_cast<double>(static_cast<float>(FFloat)));
    case varDouble:
      return FloatToStr(FFloat);
    case varCurrency:
      return FCurr.ToString();
    case varDate:
      return DateTimeToStr(TDateTime(FFloat));
    case varString:
      return FText;
    case varObject:
      return QString::number(reinterpret_cast<intptr_t>(FObject));
    default:
      CannotConvert(FType, varString);
  }
}

TObject* Variant::AsObject() const {
  if (FType == varObject) return FObject;
  if (FType == varEmpty) return nullptr;
  // Other kinds are read as an address in integer form, the reverse of what AsInt64 gives for an
  // object. Null raises there.
  return reinterpret_cast<TObject*>(static_cast<intptr_t>(AsInt64()));
}

// --- arithmetic and comparison

int Variant::NumericRank(TVarType type) {
  switch (type) {
    case varInteger:
      return 0;
    case varInt64:
      return 1;
    case varCurrency:
      return 2;
    case varSingle:
      return 3;
    case varDate:
      return 4;
    default:
      return 5;  // double, and texts read as numbers
  }
}

Variant operator+(const Variant& a, const Variant& b) {
  // Null is tested before empty, so null plus empty is null.
  if (a.IsNull() || b.IsNull()) return Variant::Null();
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  // Only two texts are joined: "1" + "2" is "12", while "1" + 2 has rank 5 and gives the double 3.
  if (a.FType == varString && b.FType == varString) return Variant(a.FText + b.FText);
  // A date plus a number is a later date.
  const bool date = a.FType == varDate || b.FType == varDate;
  const int rank = std::max(Variant::NumericRank(a.FType), Variant::NumericRank(b.FType));
  if (date) return Variant(TDateTime(a.AsDouble() + b.AsDouble()));
  switch (rank) {
    case 0:
    case 1: {
      const int64_t sum = a.AsInt64() + b.AsInt64();
      // Two 32-bit integers are summed in 64 bits and widen only when they must: 2147483647 + 1
      // becomes the Int64 2147483648. With an Int64 on either side the result stays Int64.
      if (rank == 0 && sum >= INT32_MIN && sum <= INT32_MAX) return Variant(static_cast<int32_t>(sum));
      return Variant(sum);
    }
    case 2:
      return Variant(a.AsCurrency() + b.AsCurrency());
    case 3:
      return Variant(static_cast<float>(a.AsDouble() + b.AsDouble()));
    default:
      return Variant(a.AsDouble() + b.AsDouble());
  }
}

int Variant::Compare(const Variant& a, const Variant& b) {
  // Empty and null count as 0 and a value as 1, so the two tie here; operator== still tells them
  // apart by kind.
  if (a.IsClear() || b.IsClear()) return Sign(a.IsClear() ? 0 : 1, b.IsClear() ? 0 : 1);
  if (a.FType == varString && b.FType == varString) return Sign(QString::compare(a.FText, b.FText), 0);
  if (a.FType == varCurrency && b.FType == varCurrency) return Sign(a.FCurr, b.FCurr);
  // Relies on varInteger and varInt64 being neighbours in the enum. Comparing FInt directly keeps
  // large values exact, which a double would not.
  if (a.FType <= varInt64 && b.FType <= varInt64 && a.FType >= varInteger && b.FType >= varInteger)
    return Sign(a.FInt, b.FInt);
  if (a.FType == varObject || b.FType == varObject) return Sign(a.AsInt64(), b.AsInt64());
  return Sign(a.AsDouble(), b.AsDouble());
}

// --- texts

QString FloatToStr(double value) {
  if (std::isnan(value)) return QStringLiteral("NAN");
  if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
  // Catches negative zero as well, which would otherwise print with its sign.
  if (value == 0) return QStringLiteral("0");
  // The 'g' form turns to an exponent below 1e-4 and from 1e15 on: 0.0001 stays plain, while
  // 0.00001 comes as "1e-05" and leaves as "1E-5".
  QString text = QString::number(value, 'g', 15);
  const qsizetype e = text.indexOf(u'e');
  if (e < 0) return text;
  // "1.5e+20" -> "1.5E20", "1e-07" -> "1E-7".
  QString mantissa = text.left(e);
  QString exponent = text.mid(e + 1);
  const bool negative = exponent.startsWith(u'-');
  if (exponent.startsWith(u'+') || negative) exponent.remove(0, 1);
  while (exponent.size() > 1 && exponent.startsWith(u'0')) exponent.remove(0, 1);
  return mantissa + u'E' + (negative ? QStringLiteral("-") : QString()) + exponent;
}

QString DateTimeToStr(TDateTime value) {
  const double days = value;
  const double whole = std::trunc(days);
  const TFormatSettings& s = DefaultFormatSettings();
  // Exactly 0 is left out here and so prints as a date. 0.25 gives the time alone, 2.0 the date
  // alone and 2.25 both.
  if (whole == 0 && days != 0) return FormatDateTime(s.LongTimeFormat, value);
  if (days == whole) return FormatDateTime(s.ShortDateFormat, value);
  return FormatDateTime(s.ShortDateFormat + u' ' + s.LongTimeFormat, value);
}
