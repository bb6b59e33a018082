#pragma once

// The special additional deductions of the current agent's persons: the
// report state of the register, the download through "J102" into
// Kel_ZXFJKC_XZB, the prefill's check and rule, and the deductions an
// outside program hands over.

#include "Common/Framework/ZXFJKCCategoryManagerIntf.h"

#include "Platform/Json.h"

class TKel_ZXFJKC_CategoryManager : public TInterfaced<TBusinessObject, IKel_ZXFJKC_CategoryManager> {
  BREVIK_PUBLISHED(TKel_ZXFJKC_CategoryManager, TBusinessObject)

 public:
  TKel_ZXFJKC_CategoryManager();

  IntfPtr<IErrorInfo> GetErrorInfo() override { return FErrorInfo; }
  int32_t GetNsrReportState() override;
  int32_t CheckUnreportedNsrs(const QString& option, IntfPtr<INsrItems>& persons, IProgressView* progress) override;
  int32_t DownloadZXFJKCByNsrs(INsrItems* persons, const QString& option, IProgressView* progress) override;
  int32_t DownloadZXFJKC(const QString& option, IProgressView* progress) override;
  bool CheckCanPrefill(int32_t agent, const QString& year) override;
  int32_t PrefillZXFJKC(IInterface* unused, IProgressView* progress) override;
  bool SaveZXFJKCInfos(const QString& text, IInterface* unused) override;

 private:
  // Which stored records a store replaces: the year's, those of the
  // records' persons, or what the agent collected for them.
  enum class TReplace { Year, Persons, AgentCollected };
  // Asks "J102" for the year's records of the persons (all when none) and
  // stores them in place of the persons' earlier ones, or of the year's.
  int32_t Download(INsrItems* persons, TReplace replace, IProgressView* progress);
  // Stores the records (the "J102" form) of the register's persons, in one
  // transaction, with the source when given (else the record's own); the
  // number of persons stored; false with the reason.
  bool Store(const TJsonValue& records, const QString& year, const QString& source, TReplace replace, int& persons);

  IntfPtr<IErrorInfo> FErrorInfo;
};
