#pragma once

// The class library's variant: one value of a few kinds (empty, null,
// integers, floating point, money, date-time, text, object reference) with
// the conversions, addition and comparison of the class library. Null means
// "no value"; empty means "never assigned".

#include "Currency.h"
#include "DateTime.h"
#include "Object.h"
#include "PlatformExport.h"

#include <QString>

#include <cstdint>

#include "Exceptions.h"

// A variant of one kind asked for as another it cannot become.
BREVIK_DECLARE_EXCEPTION(EVariantError, Exception)

enum TVarType : uint8_t {
  varEmpty,
  varNull,
  varInteger,
  varInt64,
  varSingle,
  varDouble,
  varCurrency,
  varDate,
  varString,
  varObject,
};

class PLATFORM_API Variant {
 public:
  Variant() = default;
  static Variant Null();
  Variant(int32_t value) : FType(varInteger), FInt(value) {}
  Variant(int64_t value) : FType(varInt64), FInt(value) {}
  Variant(bool value) = delete;  // say which: an integer 0 or 1, or text
  Variant(float value) : FType(varSingle), FFloat(value) {}
  Variant(double value) : FType(varDouble), FFloat(value) {}
  Variant(Currency value) : FType(varCurrency), FCurr(value) {}
  Variant(TDateTime value) : FType(varDate), FFloat(value) {}
  Variant(const QString& value) : FType(varString), FText(value) {}
  Variant(const char16_t* value) : Variant(QString::fromUtf16(value)) {}
  Variant(TObject* value) : FType(varObject), FObject(value) {}

  TVarType Type() const { return FType; }
  bool IsEmpty() const { return FType == varEmpty; }
  bool IsNull() const { return FType == varNull; }
  // Empty or null.
  bool IsClear() const { return FType <= varNull; }
  bool IsNumeric() const { return FType >= varInteger && FType <= varCurrency; }

  // Conversions. Empty converts to 0 and the empty text; null raises
  // EVariantError "Could not convert variant of type (Null) into type (...)";
  // a text that is no number raises EConvertError; a float to an integer is
  // rounded with halves to the even neighbour, as the class library does.
  int32_t AsInteger() const;
  int64_t AsInt64() const;
  double AsDouble() const;
  Currency AsCurrency() const;
  TDateTime AsDateTime() const;
  // Integers in decimal, floats in the general form with 15 significant
  // digits, money as Currency::ToString, date-times as the short date, the
  // long time or both (DateTimeToStr), objects as their address.
  QString AsString() const;
  TObject* AsObject() const;

  // The class library's + : empty adds as nothing, null makes the result null,
  // two texts are joined, a text meeting a number is read as a number; the
  // result takes the wider kind (integer < Int64 < money < single < double; a
  // date plus a number stays a date).
  friend PLATFORM_API Variant operator+(const Variant& a, const Variant& b);
  // -1, 0 or 1. Numbers and dates by value, two texts by their characters, a
  // text against a number as a number; null and empty come before every value.
  static int Compare(const Variant& a, const Variant& b);
  friend bool operator==(const Variant& a, const Variant& b) { return a.FType == b.FType && Compare(a, b) == 0; }

 private:
  // The rank of a numeric kind in the widening order of addition.
  static int NumericRank(TVarType type);

  TVarType FType = varEmpty;
  int64_t FInt = 0;
  double FFloat = 0;
  Currency FCurr;
  QString FText;
  TObject* FObject = nullptr;
};

// The class library's FloatToStr: the general form with 15 significant
// digits, an exponent ("1E20", "1E-7") only where plain digits would need
// more than that.
PLATFORM_API QString FloatToStr(double value);
// DateTimeToStr: the short date alone at midnight, the long time alone on
// day 0, both otherwise ("2019/3/1", "8:30:00", "2019/3/1 8:30:00").
PLATFORM_API QString DateTimeToStr(TDateTime value);
