#pragma once

// One run of a tax item's checks: every failed check adds its message to the
// item's records and fails the run; no check stops the others.

#include "CodeDicts.h"
#include "TaxItemIntf.h"

#include "Platform/Currency.h"

#include <QRegularExpression>
#include <QString>

#include <cstdint>

class TVerifyRun {
 public:
  // The largest amount an entry may hold.
  static constexpr Currency MaxAmount() { return Currency::FromRaw(99999999999999999); }

  TVerifyRun(IKel_FJM_TaxItem& item, const QString& rowId)
      : FItem(item), FRowId(rowId.isEmpty() ? QStringLiteral("-1") : rowId) {}

  IKel_FJM_TaxItem& Item() { return FItem; }
  const QString& RowId() const { return FRowId; }
  int32_t Result() const { return FResult; }
  void SetResult(int32_t result) { FResult = result; }
  // The income items' dictionary, looked up once for the run; raises as
  // SDXMDict when the host offers none.
  ISDXMCodeDict& Items();

  // Records the message on the property; a hint fails the run as well.
  void Fail(const char* propName, const QString& message, bool isHint = false);
  // "项目[caption]不能小于零！" when the value is below 0.
  void NotNegative(const char* propName, Currency value, const QString& caption);
  // "项目[caption]数据超过了最大范围，请检查！" when the value is above MaxAmount.
  void WithinRange(const char* propName, Currency value, const QString& caption);
  static QString OutOfRangeText(const QString& caption);

  // Checks that several kinds share.
  // The tax-free income may not exceed the income after the expense.
  void TaxFreeWithinIncome(Currency income, Currency expense, Currency taxFree);
  // The treaty rate must be one the item's treaty-rate list offers (-1 for "不享受").
  void ValidTreatyRate(Currency treatyRate);

 private:
  IKel_FJM_TaxItem& FItem;
  QString FRowId;
  int32_t FResult = 0;
  IntfPtr<ISDXMCodeDict> FItems;
};

// CR LF, LF or CR: the line breaks of the dictionaries' lists.
const QRegularExpression& LineBreaks();
