#pragma once

// The company manager's interfaces: the service IDKDJCompanyManager, the view
// interfaces that the application shell implements with its dialogs, the
// login callback, the registration information the shell fills before a
// company is registered, and the interfaces of the company and
// assessed-information downloaders, the pre-login object and the login helpers.
//
// The view and helper interfaces carry identities of their own, though no
// caller looks them up, because every interface of the tree has one.

#include "Common/Framework/BusinessObject.h"
#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/ProgressView.h"

#include "Platform/InterfacedObject.h"

#include <QString>

#include <cstdint>

// The manager clears the message before the call and ignores the result.
using TDKDJLoginedEvent = int32_t (*)(QString& message);

// Registration kinds of IDKDJRegisteInfo::GetRegisteType.
enum TDKDJRegisteType : uint8_t {
  rtByCode = 0,        // by the withholding-agent code
  rtByStartParam = 1,  // by the start parameter or a ticket
  rtByNetAccount = 2,  // by the online-tax user name and password
  rtByPassword = 3,    // by the code and the declaration password
};

class IDKDJRegisteInfo : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{7AB69F08-552A-4A67-AD89-7443F120B255}")
  virtual QString GetKJYWRBM() = 0;
  virtual QString GetKJYWRMC() = 0;
  // The password of kind 2 (online tax system) or 3 (declaration password).
  virtual QString GetPassword() = 0;
  // The declaration mode: 1 network, 0 media.
  virtual uint8_t GetSBMS() = 0;
  virtual uint8_t GetRegisteType() = 0;
  // The start parameter (kind 1), the online-tax user name (kind 2), or a ticket.
  virtual QString GetAccount() = 0;
  virtual void SetKJYWRBM(const QString& value) = 0;
  virtual void SetKJYWRMC(const QString& value) = 0;
  virtual void SetPassword(const QString& value) = 0;
  virtual void SetSBMS(uint8_t value) = 0;
  virtual void SetRegisteType(uint8_t value) = 0;
  virtual void SetAccount(const QString& value) = 0;
  // Empties the texts; the mode becomes 1 and the kind 0.
  virtual void Clear() = 0;
  // Checks what the kind needs; false with the first complaint in message.
  virtual bool Verify(QString& message) = 0;
};

class TDKDJRegisteInfo final : public TInterfaced<TInterfacedObject, IDKDJRegisteInfo> {
 public:
  QString GetKJYWRBM() override { return FKJYWRBM; }
  QString GetKJYWRMC() override { return FKJYWRMC; }
  QString GetPassword() override { return FPassword; }
  uint8_t GetSBMS() override { return FSBMS; }
  uint8_t GetRegisteType() override { return FRegisteType; }
  QString GetAccount() override { return FAccount; }
  void SetKJYWRBM(const QString& value) override { FKJYWRBM = value; }
  void SetKJYWRMC(const QString& value) override { FKJYWRMC = value; }
  void SetPassword(const QString& value) override { FPassword = value; }
  void SetSBMS(uint8_t value) override { FSBMS = value; }
  void SetRegisteType(uint8_t value) override { FRegisteType = value; }
  void SetAccount(const QString& value) override { FAccount = value; }
  void Clear() override;
  bool Verify(QString& message) override;

 private:
  QString FKJYWRBM;
  QString FKJYWRMC;
  QString FPassword;
  uint8_t FSBMS = 1;
  uint8_t FRegisteType = rtByCode;
  QString FAccount;
};

// --- the shell's views (one modal dialog each)

class IDKDJLoginView : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{D5140A07-DD9C-438C-9E32-6130C37A8D21}")
  // True when the user logged in, false to abandon the login road.
  virtual bool ShowLongin(QString& message) = 0;
};

class IDKDJRegisteView : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{F8D99E0E-EE59-4B78-B3E4-86F4FA7DA8B3}")
  // 0 with the company registered (and logged in) in the dialog; 3 cancelled; -1 otherwise.
  virtual int32_t ShowRegiste(IDKDJRegisteInfo* info, IntfPtr<IKjywrInfo>& company) = 0;
};

class IDKDJMutilSelector : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{E7C44730-6711-4800-BC93-31714A8E4EF3}")
  // The chosen company, or none.
  virtual void Select(IKjywrInfos* companies, IntfPtr<IKjywrInfo>& company) = 0;
};

class IDKDJCompanyPicker : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{A7E9CF4A-266B-46D5-922D-FC8CCFC0A788}")
  // The chosen company of one download, or none when cancelled.
  virtual void Pick(IKjywrInfos* companies, IntfPtr<IKjywrInfo>& company) = 0;
};

class IDKDJBranchSelector : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{54557871-201B-4B81-9EB1-81E98F84861F}")
  // The chosen department of one company, or none.
  virtual void Select(IKjywrInfos* departments, IntfPtr<IKjywrInfo>& company) = 0;
};

class IDKDJBranchSetter : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{20516F6D-A83E-43BE-923D-33E7785E8D07}")
  virtual bool BranchSet(IKjywrInfo* company) = 0;
};

class IDKDJOperatorCollector : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{DD9E1E8D-C001-44B0-8154-9AACA72CEBDE}")
  virtual int32_t CheckInput() = 0;
};

class IDKDJWelcomeView : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{E0651271-1A76-413C-890B-C3CCC84AF0CB}")
  virtual int32_t ShowModal() = 0;
};

// --- the company manager

class IDKDJCompanyManager : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{D68E0B5B-4805-4120-9E24-DFAF1E6903EA}")
  virtual IntfPtr<IErrorInfo> GetLastError() = 0;
  virtual IntfPtr<IDKDJMutilSelector> GetMutilSelector() = 0;
  virtual IntfPtr<IDKDJCompanyPicker> GetCompanyPicker() = 0;
  virtual IntfPtr<IDKDJBranchSetter> GetBranchSetter() = 0;
  virtual IntfPtr<IDKDJRegisteView> GetRegisteView() = 0;
  virtual IntfPtr<IDKDJLoginView> GetLoginView() = 0;
  virtual IntfPtr<IDKDJBranchSelector> GetBranchSelector() = 0;
  virtual IntfPtr<IDKDJOperatorCollector> GetOperatorCollector() = 0;
  virtual void GetAllCompanies(IntfPtr<IKjywrInfos>& companies) = 0;
  virtual void GetValidCompanies(IntfPtr<IKjywrInfos>& companies) = 0;
  virtual TDKDJLoginedEvent GetOnLogined() = 0;
  virtual void SetMutilSelector(IDKDJMutilSelector* view) = 0;
  virtual void SetCompanyPicker(IDKDJCompanyPicker* view) = 0;
  virtual void SetBranchSetter(IDKDJBranchSetter* view) = 0;
  virtual void SetRegisteView(IDKDJRegisteView* view) = 0;
  virtual void SetLoginView(IDKDJLoginView* view) = 0;
  virtual void SetBranchSelector(IDKDJBranchSelector* view) = 0;
  virtual void SetOperatorCollector(IDKDJOperatorCollector* view) = 0;
  virtual void SetOnLogined(TDKDJLoginedEvent handler) = 0;
  virtual bool SystemLogin(IProgressView* progress) = 0;
  virtual void RegisteCompany(IDKDJRegisteInfo* info, IProgressView* progress, IntfPtr<IKjywrInfo>& company) = 0;
  virtual bool Login(IKjywrInfo* company, IProgressView* progress) = 0;
  virtual bool UnRegisteCompany(IKjywrInfo* company) = 0;
  virtual int32_t UpdateCompanyInfo(IKjywrInfo* company, const QString& params, IProgressView* progress) = 0;
  virtual void RefreshCustomedFrameInfo(IKjywrInfo* company) = 0;
  virtual void NewRegisteInfo(IntfPtr<IDKDJRegisteInfo>& info) = 0;
  virtual int32_t SaveCompany(IKjywrInfo* company, const QString& changes) = 0;
  virtual bool ExecuteDBUpgrade() = 0;
  virtual IntfPtr<IDKDJWelcomeView> GetWelcomeView() = 0;
  virtual void SetWelcomeView(IDKDJWelcomeView* view) = 0;
  virtual bool DownLoadCompany(const QString& code, IntfPtr<IKjywrInfos>& companies, IProgressView* progress) = 0;
  virtual int32_t UpdateDJXH(IKjywrInfo* company, IProgressView* progress) = 0;
};

// --- the downloaders, the pre-login object and the login helpers

// Results of IDKDJCompanyDownLoader::DoDownLoad.
enum TDKDJDownLoadResult : int32_t {
  drDownloaded = 0,  // companies downloaded
  drNoCompany = 1,   // the answer lists no company
  drNoAnswer = 2,    // nothing came back
  drFailed = -1,
};

class IDKDJCompanyDownLoader : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{E349BDCC-52F2-47A9-805B-9C055C2BAD71}")
  virtual IntfPtr<IErrorInfo> GetLastError() = 0;
  // Downloads the companies the registration names into the list (made when none).
  virtual int32_t DoDownLoad(IDKDJRegisteInfo* info, IntfPtr<IKjywrInfos>& companies, IProgressView* progress) = 0;
};

class IDKDJHdxxDownLoader : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{F1645AFF-FDA2-4AEE-8FBD-DBEBFC12F664}")
  virtual IntfPtr<IErrorInfo> GetLastError() = 0;
  // Downloads the company's assessed information into the record and its rule
  // sets into the database; 0 or -1.
  virtual int32_t DoDownLoad(IKjywrInfo* company, IProgressView* progress) = 0;
  // Imports an information file (a media file) for the company; 0 or -1.
  virtual int32_t DoImportMedia(IKjywrInfo* company, const QString& fileName, IProgressView* progress) = 0;
};

enum TPreLoginType { ptShortcut, ptPelmora, ptThird, ptValueAdd };

class IDKDJPreLogin : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{FD05CC57-A03E-4C73-A993-148BAF115040}")
  virtual IntfPtr<IErrorInfo> GetLastError() = 0;
  virtual TPreLoginType GetPreLoginType() = 0;
  // The region code read at construction.
  virtual QString GetXZQHDM() = 0;
  virtual void PreLoginProcess(IProgressView* progress, IntfPtr<IKjywrInfo>& company) = 0;
};

class ISystemLoginHelper : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{F41CAB41-CD2D-41D8-824F-19D7EAEB5069}")
  virtual IntfPtr<IErrorInfo> GetLastError() = 0;
  virtual void Process(IDKDJRegisteInfo* info, IProgressView* progress, IntfPtr<IKjywrInfo>& company) = 0;
};
