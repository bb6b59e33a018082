#pragma once

// The declaration record of the non-resident withholding report, its
// manager and the monthly summary of its totals.

#include <QString>
#include <cstdint>

#include "DeclareFileGeneratorIntf.h"
#include "f_Kel_FJM_DeclareIntf.h"

#include "Business/NonResident/Summary/MonthTotals.h"
#include "Common/Framework/DBMechanismIntf.h"

// The report category of the non-resident withholding report.
inline constexpr const char16_t* kFJMReportCode = u"SB0703";

// What a new declaration record takes from its surroundings.
struct TDeclareInfoDefaults {
  int32_t KJYWRID = 0;  // the current withholding agent
  QString NSRSBH;       // the agent's taxpayer identification number
  QString SDYF;         // the income month of the declaration manager
  QString KJYF;         // the withholding month of the host's current period
  TDateTime Now;        // the time of creation
};

// The host's current withholding agent and withholding month, the local
// clock, and the declaration manager's income month. Raises when the host has
// no current agent.
TDeclareInfoDefaults CurrentDeclareInfoDefaults(const QString& sdyf);

// The unique declaration number "SB0703_<taxpayer number>_<yyyyMMddhhnnsszzz
// of now>_<SBLX>_<SBCS, two digits at least>". The number later names files,
// so a taxpayer number that is not made of digits and capital letters alone
// raises an Exception.
QString MakeWYSBH(const QString& nsrsbh, TDateTime now, int32_t sblx, int32_t sbcs);

class TFJMDeclareInfo : public TInterfaced<TKel_DeclareInfo, IFJMDeclareInfo> {
  BREVIK_PUBLISHED(TFJMDeclareInfo, TKel_DeclareInfo)

 public:
  // An empty record, to take a row of the database or a copy of another record.
  TFJMDeclareInfo();
  // The first declaration of the defaults' month: SBCS 1, ZFBZ -2, the
  // months, the agent, the creation time and a new WYSBH.
  explicit TFJMDeclareInfo(const TDeclareInfoDefaults& defaults);
  // A correction of the given kind and count: ZFBZ -2, the income month, the
  // agent, the withholding month of the creation time, the creation time and
  // a new WYSBH.
  TFJMDeclareInfo(int32_t sblx, int32_t sbcs, const TDeclareInfoDefaults& defaults);

  TDateTime GetSCSJ() override { return FSCSJ; }
  TDateTime GetZFSJ() override { return FZFSJ; }
  int32_t GetReserved() override { return FReserved; }
  void SetSCSJ(TDateTime value) override { FSCSJ = value; }
  void SetZFSJ(TDateTime value) override { FZFSJ = value; }
  void SetReserved(int32_t value) override { FReserved = value; }

 private:
  TDateTime FSCSJ;
  TDateTime FZFSJ;
  int32_t FReserved = 0;
};

// The declaration manager of the non-resident withholding report: keeps the
// current month's record in Kel_FJM_SBZB and carries it through declaring,
// feedback, voiding and corrections. It never shows anything: failures go
// into its error list, which every action empties first.
class TFJMDeclareManager : public TInterfaced<TBusinessObject, IFJMDeclareManager> {
 public:
  TFJMDeclareManager();

  // Where the files of each request come from.
  void SetFileGeneratorFactory(TFJMDeclareFileGeneratorFactory factory) { FNewGenerator = std::move(factory); }

  int32_t Init() override;
  QString GetSDYF() override;
  IntfPtr<IErrorInfo> GetErrorInfo() override { return FErrorInfo; }
  IntfPtr<IKel_DeclareInfo> GetDeclareInfo() override;
  void SetSDYF(const QString& month) override;
  IntfPtr<IKel_DeclareInfo> NewDeclareInfo() override;
  IntfPtr<IKel_DeclareInfos> NewDeclareInfos() override;
  // Keeps what the error list holds: the feedback parser and the summary
  // save through it in the middle of their own work.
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
  void ReSet() override;
  bool GenerateQueryFile(IKel_DeclareInfo* info, QString& fileName, int32_t kind) override;
  bool IsAmendment() override;

 private:
  struct TActionSpec;
  using TWorker = bool (TFJMDeclareManager::*)(IFJMDeclareInfo& info, IProgressView& progress);
  int32_t RunAction(const TActionSpec& spec, IKel_DeclareInfo* info, IProgressView* progress, TWorker worker);

  bool DoDeclare(IFJMDeclareInfo& info, IProgressView& progress);
  bool DoFeedBack(IFJMDeclareInfo& info, IProgressView& progress);
  bool DoInvalidDeclare(IFJMDeclareInfo& info, IProgressView& progress);
  bool DoStartAmendDeclare(IFJMDeclareInfo& info, IProgressView& progress);
  bool DoRevokeAmend(IFJMDeclareInfo& info, IProgressView& progress);
  bool DoSendRequest(IFJMDeclareInfo& info, const QString& businessCode, IProgressView& progress, QStringList& files);
  bool CheckDeclareData(const QString& sdyf);
  bool SaveHQFKXX(IFJMDeclareInfo& info, const QString& file, IProgressView& progress);
  int32_t DoSaveDeclareInfo(IKel_DeclareInfo& info, int32_t mark);
  bool DeleteDeclareInfo(IFJMDeclareInfo& info);
  bool LockSBB(IFJMDeclareInfo& info);
  bool UnLockSBB(IFJMDeclareInfo& info);
  // The generator of one operation; raises when none is installed.
  std::unique_ptr<IFJMDeclareFileGenerator> NewGenerator();
  void WriteOperLog(IFJMDeclareInfo& info, const QString& action);

  bool FInitialized = false;
  QString FSDYF;
  IntfPtr<IErrorInfo> FErrorInfo;
  IntfPtr<IFJMDeclareInfo> FDeclareInfo;
  TFJMDeclareFileGeneratorFactory FNewGenerator;
};

// Recomputes the month's persons, person-times and totals of the record from
// the tax tables of every enabled report and saves it through the manager;
// the record then holds the saved values. known, when given, holds one
// table's month totals that the caller has just read; that table is not read
// again. False with the reason in errors.
bool Summarize(IKel_DeclareInfo* declare, IErrorInfo* errors, IKel_DeclareManager& manager,
               const TKnownTableTotals* known = nullptr);
