/*
 * Turns an operator sign and two cell texts into the new text of a cell. ColumnOperatorOf maps the
 * sign to an operator; ColumnComputed parses both texts as int64 or Currency by data type and
 * hands them to the shared Apply template.
 */
#include "ColumnArithmetic.h"

#include "ColumnInfo.h"

#include "Platform/Conversions.h"
#include "Platform/Currency.h"
#include "Platform/Exceptions.h"

#include <utility>

namespace {

template <class T>
T Apply(TColumnOperator op, T a, T b) {
  switch (op) {
    case TColumnOperator::Add:
      return a + b;
    case TColumnOperator::Subtract:
      return a - b;
    case TColumnOperator::Multiply:
      return a * b;
    default:
      break;
  }
  // Set and Unknown also end up here, so a caller must deal with them before asking for a computed
  // value.
  if (b == T()) throw EZeroDivide(QStringLiteral("Division by zero"));
  return a / b;  // whole numbers: toward zero
}

}  // namespace

TColumnOperator ColumnOperatorOf(const QString& text) {
  static const std::pair<const char16_t*, TColumnOperator> kOperators[] = {
      {u"=", TColumnOperator::Set},      {u"＋", TColumnOperator::Add},   {u"－", TColumnOperator::Subtract},
      {u"×", TColumnOperator::Multiply}, {u"÷", TColumnOperator::Divide},
  };
  for (const auto& [name, op] : kOperators)
    if (text == QStringView(name)) return op;
  return TColumnOperator::Unknown;
}

QString ColumnComputed(TColumnOperator op, int dataType, const QString& oldText, const QString& value) {
  // The fallback of 1 makes an unreadable divisor harmless: 7 ÷ "abc" stays 7, while a typed "0"
  // still raises.
  const bool divides = op == TColumnOperator::Divide;
  if (dataType == kColumnInteger) {
    const int64_t old = StrToInt64Def(oldText.trimmed(), 0);
    return QString::number(Apply<int64_t>(op, old, StrToInt64Def(value.trimmed(), divides ? 1 : 0)));
  }
  Currency a, b;
  if (!Currency::TryParse(oldText.trimmed(), a)) a = Currency();
  if (!Currency::TryParse(value.trimmed(), b)) b = divides ? Currency(1) : Currency();
  return Apply<Currency>(op, a, b).ToString();
}
