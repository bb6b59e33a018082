#pragma once

// JSON documents: a reader that reports where a text stops being JSON, and
// values that keep the order of their members, so that what is written goes
// out in the order it was built. Members are found by name or by a dotted
// path ("data.token"); a value that is not a string reads as its JSON text.

#include "Exceptions.h"
#include "PlatformExport.h"

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

BREVIK_DECLARE_EXCEPTION(EJsonError, Exception)

class PLATFORM_API TJsonValue {
 public:
  enum TKind { jkNull, jkBoolean, jkNumber, jkString, jkArray, jkObject };
  using TMember = std::pair<QString, TJsonValue>;

  TJsonValue() = default;
  TJsonValue(const QString& text);                                            // NOLINT: a string value
  TJsonValue(const char16_t* text) : TJsonValue(QString::fromUtf16(text)) {}  // NOLINT
  TJsonValue(bool value);                                                     // NOLINT
  TJsonValue(int64_t value);                                                  // NOLINT
  TJsonValue(int32_t value) : TJsonValue(static_cast<int64_t>(value)) {}      // NOLINT
  static TJsonValue Object();
  static TJsonValue Array();
  // A number from its JSON text; raises EJsonError when it is not one.
  static TJsonValue Number(const QString& text);

  // Reads a whole text; raises EJsonError naming the position (counted in
  // characters from 1) where it stops being JSON.
  static TJsonValue Parse(const QString& text);
  // The same, without raising: false with the message.
  static bool TryParse(const QString& text, TJsonValue& value, QString& error);

  TKind Kind() const { return FKind; }
  bool IsNull() const { return FKind == jkNull; }
  bool IsObject() const { return FKind == jkObject; }
  bool IsArray() const { return FKind == jkArray; }
  bool IsString() const { return FKind == jkString; }

  // A string's value; any other value as its JSON text.
  QString Text() const;
  // A number or a numeric string as an integer (the class library's rules), else the default.
  int64_t ToInt(int64_t defaultValue = 0) const;
  bool ToBool() const { return FKind == jkBoolean && FBoolean; }

  // Members of an object, in their order; empty for other values.
  const std::vector<TMember>& Members() const { return FMembers; }
  // The member of that name, or null when absent (or not an object).
  const TJsonValue* Find(const QString& name) const;
  // The value at a dotted path of member names, or null.
  const TJsonValue* FindPath(const QString& path) const;
  // The text at a dotted path; empty when absent.
  QString TextAt(const QString& path) const;
  // Replaces the member of that name where it stands, or appends it; makes a
  // null value an object first.
  TJsonValue& Set(const QString& name, TJsonValue value);
  bool Remove(const QString& name);

  // Elements of an array (members of an object count too).
  int32_t Count() const;
  // The element at an index; a null value outside the array.
  const TJsonValue& At(int32_t index) const;
  // Appends to an array; makes a null value an array first.
  TJsonValue& Append(TJsonValue value);

  // The compact JSON text: no blanks, members in their order, characters
  // outside ASCII as they are.
  QString ToJson() const;
  // The same with every character outside ASCII as "\uXXXX"
  // (lower-case hex; a character above U+FFFF as its surrogate pair).
  QString ToAsciiJson() const;

 private:
  void AppendJson(QString& out, bool asciiOnly) const;

  TKind FKind = jkNull;
  bool FBoolean = false;
  QString FText;  // a string's value or a number's text
  std::vector<TJsonValue> FElements;
  std::vector<TMember> FMembers;

  friend class TJsonReader;
};
