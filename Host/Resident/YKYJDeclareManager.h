#pragma once

// The resident declaration manager's record side: the records of the
// resident report ("SB0701") in Kel_YKYJ_SBZB, the month's record with its
// totals over the ten kinds' rows, and the record list. A month without a
// stored record reads as a new first record, stored only once the month's
// data or state changes. The declaration's actions are not offered here.

#include "Common/Framework/YKYJTaxItemManagerIntf.h"

// The resident report's code.
inline constexpr char16_t kYKYJReportCode[] = u"SB0701";

class TYKYJDeclareInfo : public TInterfaced<TKel_DeclareInfo, IKel_DeclareInfo> {
 public:
  TYKYJDeclareInfo();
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
  int32_t RefuseAction(const char* action);

  IntfPtr<IErrorInfo> FErrorInfo;
  QString FSDYF;
  bool FInitialized = false;
  IntfPtr<IKel_DeclareInfo> FDeclareInfo;
};
