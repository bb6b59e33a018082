#pragma once

// The batch change of a column: its operators as the batch edit dialog
// names them, and the new text of a whole-number or decimal cell.

#include <QString>

enum class TColumnOperator { Set, Add, Subtract, Multiply, Divide, Unknown };

// "=", "＋", "－", "×" and "÷"; Unknown for any other text.
TColumnOperator ColumnOperatorOf(const QString& text);

// The old text changed by the value: whole numbers (kColumnInteger) divide
// toward zero, money rounds to four decimals; a text that is no number counts
// as 0 (as 1 for a divisor). Raises EZeroDivide for a division by zero.
QString ColumnComputed(TColumnOperator op, int dataType, const QString& oldText, const QString& value);
