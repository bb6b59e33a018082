#pragma once

// The resident declaration manager: the records of the resident report
// ("SB0701") in Kel_YKYJ_SBZB, the month's record with its totals over the
// ten kinds' rows, and the record list (YKYJDeclareManager.cpp); the checks
// before sending (YKYJDeclareChecks.cpp); the actions with the tax office,
// each allowed by the record's row of the state table
// (Common/Framework/YKYJDeclareStates.h): declare, feedback, void
// (YKYJDeclareActions.cpp), start and revoke a correction with the month's
// back-ups (YKYJDeclareAmend.cpp); the files (YKYJDeclarePackage.h). A month
// without a stored record reads as a new first record, stored only once the
// month's data or state changes.

#include "Common/Framework/YKYJTaxItemManagerIntf.h"

// The resident report's code.
inline constexpr char16_t kYKYJReportCode[] = u"SB0701";

class TYKYJDeclareInfo : public TInterfaced<TKel_DeclareInfo, IKel_DeclareInfo> {
 public:
  TYKYJDeclareInfo();

  // The actions of the record's row of the state table.
  TDeclareActions GetOperations() override;
  // "申报发送中" while the package goes out, else the shared texts.
  QString GetSBZTText() override;
};

class TYKYJDeclareManager : public TInterfaced<TBusinessObject, IYKYJDeclareManager> {
  BREVIK_PUBLISHED(TYKYJDeclareManager, TBusinessObject)

 public:
  TYKYJDeclareManager();

  int32_t Init() override;
  QString GetSDYF() override;
  IntfPtr<IErrorInfo> GetErrorInfo() override { return FErrorInfo; }
  IntfPtr<IKel_DeclareInfo> GetDeclareInfo() override;
  void SetSDYF(const QString& month) override;
  IntfPtr<IKel_DeclareInfo> NewDeclareInfo() override;
  IntfPtr<IKel_DeclareInfos> NewDeclareInfos() override;
  int32_t SaveDeclareInfo(IKel_DeclareInfo* info) override;
  void LoadData(const QString& month, IntfPtr<IKel_DeclareInfo>& info) override;
  int32_t LoadDataList(int32_t unused, IntfPtr<IKel_DeclareInfos>& infos) override;
  int32_t Declare(IKel_DeclareInfo* info, IProgressView* progress) override;
  int32_t FeedBack(IKel_DeclareInfo* info, IProgressView* progress) override;
  int32_t StartAmend(IKel_DeclareInfo* info, IProgressView* progress) override;
  int32_t RevokeAmend(IKel_DeclareInfo* info, IProgressView* progress) override;
  int32_t InvalidDeclare(IKel_DeclareInfo* info, IProgressView* progress) override;
  bool IsDeclared() override;
  bool CanDeclare() override;
  void ReSet() override { FDeclareInfo = nullptr; }
  bool GenerateQueryFile(IKel_DeclareInfo* info, QString& fileName, int32_t kind) override;
  bool IsAmendment() override;
  int32_t UpdateTotals() override;

 private:
  // A first record of the month, with the month's totals; not stored.
  IntfPtr<IKel_DeclareInfo> NewMonthRecord(const QString& month);
  // The month's totals over the ten kinds' rows into the record.
  void ReadTotals(IKel_DeclareInfo& info);
  struct TActionSpec;
  using TWorker = bool (TYKYJDeclareManager::*)(IKel_DeclareInfo& info, IProgressView& progress);
  // Clears the error list, refuses an action the record's row does not
  // offer, and runs the worker with a progress view.
  int32_t RunAction(const TActionSpec& spec, IKel_DeclareInfo* info, IProgressView* progress, TWorker worker);
  bool DoDeclare(IKel_DeclareInfo& info, IProgressView& progress);
  bool DoFeedBack(IKel_DeclareInfo& info, IProgressView& progress);
  bool DoInvalidDeclare(IKel_DeclareInfo& info, IProgressView& progress);
  bool DoStartAmend(IKel_DeclareInfo& info, IProgressView& progress);
  bool DoRevokeAmend(IKel_DeclareInfo& info, IProgressView& progress);
  // The checks of Declare before anything goes out; false with the reasons.
  bool CheckBeforeDeclare(IKel_DeclareInfo& info);
  // The month's problems per kind as the JSON object CanDeclare reports; empty when none.
  QString CheckKinds();
  // Sends the request; false with the channel's or the office's reason.
  bool Send(const QString& code, IKel_DeclareInfo& info, const QString& file, QString& response);
  // Stores the record; false with the reason.
  bool Store(IKel_DeclareInfo& info);
  // A new declaration number for the record's kind and count.
  void Renumber(IKel_DeclareInfo& info);
  // Moves the month's rows between the tables and their back-ups.
  bool CopyMonth(const QString& month, bool restore);
  void WriteOperLog(IKel_DeclareInfo& info, const QString& action);

  IntfPtr<IErrorInfo> FErrorInfo;
  QString FSDYF;
  bool FInitialized = false;
  IntfPtr<IKel_DeclareInfo> FDeclareInfo;
};

// The refusal of a change of the month's data ("yyyyMM") once its record is
// declared, as the managers word it; empty while the month is open.
QString DeclaredMonthRefusal(const QString& month);
