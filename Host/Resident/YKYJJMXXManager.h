#pragma once

// The relief-matters schedule manager: the month's summaries from the ten
// kinds' tax items and the relief items stored in Kel_YKYJ_JMSXB, their
// checks against the relief dictionary, and their saves, refused once the
// month is declared (YKYJJMXXManager.cpp); the schedule in Excel
// (YKYJJMXXManagerExcel.cpp). What it shares with the insurance schedules
// is in YKYJScheduleBase.h.

#include "YKYJJMXXItems.h"
#include "YKYJScheduleBase.h"

#include <vector>

class IDBQuery;

class TKel_YKYJ_JMXXManager : public TInterfaced<TBusinessObject, IKel_YKYJ_JMXXManager>, private TYKYJScheduleBase {
  BREVIK_PUBLISHED(TKel_YKYJ_JMXXManager, TBusinessObject)

 public:
  TKel_YKYJ_JMXXManager();

  IntfPtr<IErrorInfo> GetErrorInfo() override { return FErrorInfo; }
  int32_t LoadSummarys(const QString& month, int32_t reserved) override;
  IntfPtr<IKel_YKYJ_JMSummarys> GetJMSESummarys() override { return FJMSE; }
  IntfPtr<IKel_YKYJ_JMSummarys> GetMSSDSummarys() override { return FMSSD; }
  IntfPtr<IKel_YKYJ_JMSummarys> GetInvalidSummarys() override { return FInvalid; }
  int32_t ClearInvalidSummarys() override;
  IntfPtr<IKel_YKYJ_JMSummarys> NewJMSummarys() override;
  IntfPtr<IKel_YKYJ_JMSummary> NewJMSummary() override;
  IntfPtr<IKel_YKYJ_JMItem> NewJMItem() override;
  int32_t VerifyJMSummary(IKel_YKYJ_JMSummary* summary) override;
  int32_t SaveJMSummary(IKel_YKYJ_JMSummary* summary, IInterface* reserved) override;
  int32_t SaveJMSummarys(IKel_YKYJ_JMSummarys* summarys, const QString& option, IProgressView* progress) override;
  bool CanDeclare() override;
  // Excel (YKYJJMXXManagerExcel.cpp).
  int32_t ExportTemplate(const QString& fileName, IProgressView* progress) override;
  int32_t ExportObjects(IKel_YKYJ_JMSummarys* reductions, IKel_YKYJ_JMSummarys* taxFree,
                        const QString& fileName) override;
  int32_t ImportJMFromFile(const QString& fileName, IKel_YKYJ_JMSummarys* summarys, IProgressView* progress) override;

  // The relief items of the month's valid summaries with items, for the
  // declaration package, of the month loaded anew.
  std::vector<IntfPtr<IKel_YKYJ_JMSummary>> FilledSummarys(const QString& month);

 private:
  // The faults of a summary's items, a line each, into errors.
  void Check(IKel_YKYJ_JMSummary& summary, IErrorInfo& errors);
  // Replaces the stored items of each summary by its items, in one transaction; -1 with the reason.
  int32_t Store(const std::vector<IntfPtr<IKel_YKYJ_JMSummary>>& summarys, IProgressView* progress);
  // The loaded summary of the saved one's keys takes its items, so the loaded
  // lists show what was saved.
  void Reflect(IKel_YKYJ_JMSummary& saved);
  bool Loaded();

  IntfPtr<IKel_YKYJ_JMSummarys> FJMSE;
  IntfPtr<IKel_YKYJ_JMSummarys> FMSSD;
  IntfPtr<IKel_YKYJ_JMSummarys> FInvalid;
};
