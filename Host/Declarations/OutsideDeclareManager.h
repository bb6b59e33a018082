#pragma once

// The declaration manager of a report this client keeps records of but does
// not fill: the records of the report's own table, read and stored as the
// non-resident manager keeps its own, and every action with the tax office
// refused with "本客户端不办理<report name>的申报。".

#include "Common/Framework/f_Kel_DeclareInfoIntf.h"

// What tells one such report from another.
struct TOutsideReport {
  const char16_t* Code;   // the report code, "SB0702"
  const char16_t* Table;  // the table of its records, "Kel_FLSD_SBZB"
};

inline constexpr TOutsideReport kFLSDReport{u"SB0702", u"Kel_FLSD_SBZB"};
inline constexpr TOutsideReport kXSGZRReport{u"SB0636", u"Kel_XSGZR_SBZB"};

// A record of the report.
class TOutsideDeclareInfo : public TInterfaced<TKel_DeclareInfo, IKel_DeclareInfo> {
 public:
  explicit TOutsideDeclareInfo(const QString& reportCode) { SetBBLB(reportCode); }
};

// The operations of a declaration manager for one report. Intf is the
// interface the service is known by: IKel_DeclareManager itself, or a
// service interface derived from it.
class TOutsideDeclareManagerBase {
 public:
  explicit TOutsideDeclareManagerBase(const TOutsideReport& report);

  int32_t DoInit();
  QString DoGetSDYF();
  IntfPtr<IErrorInfo> DoGetErrorInfo() { return FErrorInfo; }
  IntfPtr<IKel_DeclareInfo> DoGetDeclareInfo();
  void DoSetSDYF(const QString& month);
  IntfPtr<IKel_DeclareInfo> DoNewDeclareInfo();
  int32_t DoSaveDeclareInfo(IKel_DeclareInfo* info);
  void DoLoadData(const QString& month, IntfPtr<IKel_DeclareInfo>& info);
  int32_t DoLoadDataList(IntfPtr<IKel_DeclareInfos>& infos);
  // Every action with the tax office: -1 with the refusal.
  int32_t Refuse();
  bool DoIsDeclared();
  bool DoIsAmendment();
  void DoReSet();

 private:
  QString Method(const char* name) const;
  QString ReportName() const;

  TOutsideReport FReport;
  IntfPtr<IErrorInfo> FErrorInfo;
  QString FSDYF;
  bool FInitialized = false;
  IntfPtr<IKel_DeclareInfo> FDeclareInfo;
};

template <class Base, class Intf>
class TOutsideDeclareManager : public TInterfaced<Base, Intf>, private TOutsideDeclareManagerBase {
 public:
  explicit TOutsideDeclareManager(const TOutsideReport& report) : TOutsideDeclareManagerBase(report) {}

  int32_t Init() override { return DoInit(); }
  QString GetSDYF() override { return DoGetSDYF(); }
  IntfPtr<IErrorInfo> GetErrorInfo() override { return DoGetErrorInfo(); }
  IntfPtr<IKel_DeclareInfo> GetDeclareInfo() override { return DoGetDeclareInfo(); }
  void SetSDYF(const QString& month) override { DoSetSDYF(month); }
  IntfPtr<IKel_DeclareInfo> NewDeclareInfo() override { return DoNewDeclareInfo(); }
  IntfPtr<IKel_DeclareInfos> NewDeclareInfos() override { return IntfPtr<IKel_DeclareInfos>(new TKel_DeclareInfos()); }
  int32_t SaveDeclareInfo(IKel_DeclareInfo* info) override { return DoSaveDeclareInfo(info); }
  void LoadData(const QString& month, IntfPtr<IKel_DeclareInfo>& info) override { DoLoadData(month, info); }
  int32_t LoadDataList(int32_t, IntfPtr<IKel_DeclareInfos>& infos) override { return DoLoadDataList(infos); }
  int32_t Declare(IKel_DeclareInfo*, IProgressView*) override { return Refuse(); }
  int32_t FeedBack(IKel_DeclareInfo*, IProgressView*) override { return Refuse(); }
  int32_t StartAmend(IKel_DeclareInfo*, IProgressView*) override { return Refuse(); }
  int32_t RevokeAmend(IKel_DeclareInfo*, IProgressView*) override { return Refuse(); }
  int32_t InvalidDeclare(IKel_DeclareInfo*, IProgressView*) override { return Refuse(); }
  bool IsDeclared() override { return DoIsDeclared(); }
  bool CanDeclare() override { return Refuse() == 0; }
  void ReSet() override { DoReSet(); }
  bool GenerateQueryFile(IKel_DeclareInfo*, QString& fileName, int32_t) override {
    fileName.clear();
    return Refuse() == 0;
  }
  bool IsAmendment() override { return DoIsAmendment(); }
};
