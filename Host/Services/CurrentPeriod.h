#pragma once

#include "Common/Framework/GlobalVarsIntf.h"
#include "Platform/InterfacedObject.h"

#include <QDate>

// The current period: by default the income month before today's month,
// withheld and declared in today's month.
class TCurrentPeriod final : public TInterfaced<TInterfacedObject, ICurrentPeriod> {
 public:
  TCurrentPeriod();
  QString GetIncomeMonth() override;
  QString GetWithholdingMonth() override;
  bool ChangeIncomeMonth(const QString& month, int32_t flags, IProgressView* progress) override;
  IntfPtr<IErrorInfo> GetErrorInfo() override;

  // The first day of a month "yyyyMM"; invalid for text that is no month.
  static QDate ParseMonth(const QString& month);

 private:
  QDate FIncomeMonth;  // the first day of the month
  IntfPtr<IErrorInfo> FErrorInfo;
};
