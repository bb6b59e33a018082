#pragma once

// The company manager service: the withholding-agent companies of the client
// and the road into one of them. Registered under IDKDJCompanyManager. One
// class in several files:
//   f_DKDJCompanyMgrImpl.cpp        construction, the views, the company
//                                   lists, saving, unregistering, downloads
//   DKDJCompanyManagerUpgrade.cpp   the database upgrade at start-up
//   DKDJCompanyManagerUpdate.cpp    the company information update
//   DKDJCompanyManagerDJXH.cpp      the registration-number update
//   DKDJCompanyManagerPreLogin.cpp  the start road (SystemLogin) and the
//                                   pre-login objects below
//   DKDJCompanyManagerLogin.cpp     the login into one company
//   DKDJCompanyManagerRegiste.cpp   the registration of a company
// The portal is kept in step by the portal reaction (PelmoraReact.h).

#include "PelmoraReact.h"
#include "f_DKDJCompanyManageHelper.h"

#include <functional>
#include <memory>

class TDKDJCompanyManager final : public TInterfaced<TBusinessObject, IDKDJCompanyManager> {
  BREVIK_PUBLISHED(TDKDJCompanyManager, TBusinessObject)

 public:
  TDKDJCompanyManager();
  ~TDKDJCompanyManager() override;

  IntfPtr<IErrorInfo> GetLastError() override { return FErrorInfo; }
  IntfPtr<IDKDJMutilSelector> GetMutilSelector() override { return FMutilSelector; }
  IntfPtr<IDKDJCompanyPicker> GetCompanyPicker() override { return FCompanyPicker; }
  IntfPtr<IDKDJBranchSetter> GetBranchSetter() override { return FBranchSetter; }
  IntfPtr<IDKDJRegisteView> GetRegisteView() override { return FRegisteView; }
  IntfPtr<IDKDJLoginView> GetLoginView() override { return FLoginView; }
  IntfPtr<IDKDJBranchSelector> GetBranchSelector() override { return FBranchSelector; }
  IntfPtr<IDKDJOperatorCollector> GetOperatorCollector() override { return FOperatorCollector; }
  IntfPtr<IDKDJWelcomeView> GetWelcomeView() override { return FWelcomeView; }
  TDKDJLoginedEvent GetOnLogined() override { return FOnLogined; }
  void SetMutilSelector(IDKDJMutilSelector* view) override;
  void SetCompanyPicker(IDKDJCompanyPicker* view) override;
  void SetBranchSetter(IDKDJBranchSetter* view) override;
  void SetRegisteView(IDKDJRegisteView* view) override;
  void SetLoginView(IDKDJLoginView* view) override;
  void SetBranchSelector(IDKDJBranchSelector* view) override;
  void SetOperatorCollector(IDKDJOperatorCollector* view) override;
  void SetWelcomeView(IDKDJWelcomeView* view) override { FWelcomeView = view; }
  void SetOnLogined(TDKDJLoginedEvent handler) override { FOnLogined = handler; }

  // The list of all companies, loaded once; the same list object every time.
  void GetAllCompanies(IntfPtr<IKjywrInfos>& companies) override;
  // A new list of the valid companies, holding the same records.
  void GetValidCompanies(IntfPtr<IKjywrInfos>& companies) override;
  // Sets the named published properties of the change text; 0 or -1.
  int32_t SaveCompany(IKjywrInfo* company, const QString& changes) override;
  bool UnRegisteCompany(IKjywrInfo* company) override;
  bool DownLoadCompany(const QString& code, IntfPtr<IKjywrInfos>& companies, IProgressView* progress) override;
  void RefreshCustomedFrameInfo(IKjywrInfo* company) override;
  void NewRegisteInfo(IntfPtr<IDKDJRegisteInfo>& info) override;

  // DKDJCompanyManagerPreLogin.cpp: the road from a fresh start to a logged-in
  // company; false with the reasons in the error list (none when cancelled).
  bool SystemLogin(IProgressView* progress) override;
  void RegisteCompany(IDKDJRegisteInfo* info, IProgressView* progress, IntfPtr<IKjywrInfo>& company) override;
  bool Login(IKjywrInfo* company, IProgressView* progress) override;

  // DKDJCompanyManagerUpgrade.cpp
  bool ExecuteDBUpgrade() override;
  // DKDJCompanyManagerUpdate.cpp
  int32_t UpdateCompanyInfo(IKjywrInfo* company, const QString& params, IProgressView* progress) override;
  // DKDJCompanyManagerDJXH.cpp
  int32_t UpdateDJXH(IKjywrInfo* company, IProgressView* progress) override;

  // True when the version text has the form "V<n>.<n>..." and is not below
  // "V3.1.000", comparing the numbers part by part (a missing part is 0).
  static bool IsUpgradeVersion(const QString& version);
  // The regions that check the registration number at every login.
  static bool IsDJXHRegion(const QString& region);

 private:
  void InitDKDJBaseInfo(const QString& params);
  // The index of the record instance in the list of all companies, or -1.
  int32_t IndexOfCompany(IKjywrInfo* company);
  // The record is in the list of all companies or is the global current company.
  bool IsKnownCompany(IKjywrInfo* company);
  bool IsCurrentCompany(IKjywrInfo* company);
  void LogCompanies();
  void CopyToLogined(IKjywrInfo& source, const QString& assertion);

  // DKDJCompanyManagerPreLogin.cpp
  void InitPreLoginInfo();

  // DKDJCompanyManagerLogin.cpp
  bool DoLogin(IKjywrInfo& company, IProgressView& progress);
  // 0 lets the login go on; -1 stops it with the reasons in the error list.
  int32_t SecurityCheck(IKjywrInfo& company, IProgressView& progress);
  // Prepares the taxpayer store and every income category for the current company.
  bool InitDKDJBusinessInfo(QString& message, IProgressView* progress);
  // True when the portal holds other sub-applications that need their own company choice.
  bool IsMutilSubAppExist();

  // DKDJCompanyManagerRegiste.cpp
  bool DoDownloadCompany(IDKDJRegisteInfo& info, IntfPtr<IKjywrInfos>& companies);
  void DoRegisteCompany(IDKDJRegisteInfo& info, IKjywrInfos& downloaded, IntfPtr<IKjywrInfo>& company,
                        IProgressView& progress);
  // The registered companies that match the downloaded ones by code, or by
  // registration number where the codes differ: valid ones and unregistered ones.
  void MatchList(IKjywrInfos& downloaded, IKjywrInfos& all, IntfPtr<IKjywrInfos>& valid, IntfPtr<IKjywrInfos>& invalid);
  // The id of a new company: one above the largest department id, 0 for an
  // empty table, -1 when the table cannot be read.
  int32_t MaxValidKJYWRID();
  // Checks the registration's declaration password with the company made
  // current for the check; the current company is put back.
  bool DeclarePasswordCheck(IKjywrInfo& company, IDKDJRegisteInfo& info, IProgressView& progress);

  // DKDJCompanyManagerUpgrade.cpp
  QString GetDKDJVersion();
  bool DoExecuteDBUpgrade(const QString& fileName, const QString& version);
  void AnalyzeStatistics();

  // DKDJCompanyManagerUpdate.cpp
  int32_t DoUpdateCompanyInfo(IKjywrInfo& company, const QString& params, IProgressView& progress);
  bool IsCompanyHasHDXX();

  // DKDJCompanyManagerDJXH.cpp
  int32_t DoUpdateDJXH(IKjywrInfo& company, IKjywrInfo& copy, IProgressView* progress);
  bool UpdateDXXHBZToDB(int32_t kjywrId, const QString& djxh);
  bool IsDJXHUpdateRegion();

  IntfPtr<IErrorInfo> FErrorInfo;
  IntfPtr<IKjywrInfos> FCompanyList;
  IntfPtr<IDKDJPreLogin> FPreLogin;
  IntfPtr<IDKDJCompanyDownLoader> FCompanyDownLoader;
  IntfPtr<IDKDJCompanyPicker> FCompanyPicker;
  IntfPtr<IDKDJMutilSelector> FMutilSelector;
  IntfPtr<IDKDJRegisteView> FRegisteView;
  IntfPtr<IDKDJBranchSetter> FBranchSetter;
  IntfPtr<IDKDJLoginView> FLoginView;
  IntfPtr<IDKDJBranchSelector> FBranchSelector;
  IntfPtr<IDKDJOperatorCollector> FOperatorCollector;
  IntfPtr<IDKDJManageHelper> FManagHelper;
  std::unique_ptr<TPelmoraReact> FPelmoraReact;
  IntfPtr<IDKDJHdxxDownLoader> FHDXXDownloader;
  bool FCompaniesLogged = false;
  bool FFirstLogin = true;
  TDKDJLoginedEvent FOnLogined = nullptr;
  IntfPtr<IKjywrInfo> FLoginedKJYWR;
  IntfPtr<IDKDJWelcomeView> FWelcomeView;
};

// --- the pre-login objects (DKDJCompanyManagerPreLogin.cpp)

// Prepares the registration information of one kind of start and chooses
// the login helper that picks its company. Init runs once per object.
class TDKDJPreLoginBase : public TInterfaced<TInterfacedObject, IDKDJPreLogin> {
 public:
  TDKDJPreLoginBase(IDKDJCompanyManager& owner, TPreLoginType type);

  IntfPtr<IErrorInfo> GetLastError() override { return FErrorInfo; }
  TPreLoginType GetPreLoginType() override { return FPreLoginType; }
  QString GetXZQHDM() override { return FXZQHDM; }
  // The company of the start, or none with the reasons in the error list.
  void PreLoginProcess(IProgressView* progress, IntfPtr<IKjywrInfo>& company) override;
  IntfPtr<IDKDJRegisteInfo> GetRegInfo() { return FRegInfo; }

 protected:
  // True once initialised; each kind prepares its information and helper.
  virtual bool Init() { return FInited; }
  virtual bool CheckRegInfo();
  // A kind's Init: prepare runs once, under the kind's log name; a failure is
  // recorded and answers false.
  bool InitOnce(const QString& logName, const std::function<void()>& prepare);

  IDKDJCompanyManager& FOwner;
  bool FInited = false;
  IntfPtr<IErrorInfo> FErrorInfo;
  TPreLoginType FPreLoginType;
  IntfPtr<ISystemLoginHelper> FLoginHelper;
  IntfPtr<IDKDJRegisteInfo> FRegInfo;
  QString FXZQHDM;
};

class TDKDJPreLoginShortCut final : public TDKDJPreLoginBase {
 public:
  explicit TDKDJPreLoginShortCut(IDKDJCompanyManager& owner) : TDKDJPreLoginBase(owner, ptShortcut) {}

 protected:
  bool Init() override;
  bool CheckRegInfo() override { return true; }
};

class TDKDJPreLoginPelmora final : public TDKDJPreLoginBase {
 public:
  explicit TDKDJPreLoginPelmora(IDKDJCompanyManager& owner) : TDKDJPreLoginBase(owner, ptPelmora) {}

 protected:
  bool Init() override;
};

class TDKDJPreLoginThird final : public TDKDJPreLoginBase {
 public:
  explicit TDKDJPreLoginThird(IDKDJCompanyManager& owner) : TDKDJPreLoginBase(owner, ptThird) {}

 protected:
  bool Init() override;
};
