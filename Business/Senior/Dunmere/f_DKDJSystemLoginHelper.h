#pragma once

// The login helpers of the start road: each picks the company to enter for
// one kind of start (desktop, portal or third program by code, third program
// with a ticket), showing the company manager's login dialog, registration
// wizard or company selector where needed. Made by the pre-login objects of
// f_DKDJCompanyMgrImpl; the company manager then logs the company in.

#include "f_DKDJCompanyMgrIntf.h"

#include "Common/Framework/FactoryVariables.h"
#include "Common/Framework/f_ServiceIntf.h"

// The factory variable naming the company the registration wizard has
// already registered and logged in.
extern const QString kSystemLoginedName;

// The start ticket that lets a start choose its company by code; a setting
// ("Login"/"SwitchTicket") with the shipped value as its default.
QString SwitchTicket();

// Whether the road must ask for the login dialog: the identity login is
// configured (state not 0) or the operator's login password is on.
bool LoginDialogRequired();

class TDKDJSystemLoginHelperBase : public TInterfaced<TInterfacedObject, ISystemLoginHelper> {
 public:
  explicit TDKDJSystemLoginHelperBase(IDKDJCompanyManager& owner);

  IntfPtr<IErrorInfo> GetLastError() override { return FErrorInfo; }
  // The company of the start in company, or none with the reasons in the
  // helper's error list (none when the user cancelled).
  void Process(IDKDJRegisteInfo* info, IProgressView* progress, IntfPtr<IKjywrInfo>& company) override;

  // A new list of the companies whose code equals code exactly, in list
  // order; filtered stays unset without a list.
  static void FilterByKJYWRBM(IKjywrInfos* companies, const QString& code, IntfPtr<IKjywrInfos>& filtered);
  // The company of the smallest id, the earlier of equal ones; none for an
  // empty list.
  static void SelectMinKJYWR(IKjywrInfos* companies, IntfPtr<IKjywrInfo>& company);

 protected:
  virtual void DoProcess(IProgressView& progress, IntfPtr<IKjywrInfo>& company) = 0;
  // The valid companies, or none with the manager's errors appended.
  IntfPtr<IKjywrInfos> ValidCompanies();
  // Shows the login dialog when the rule asks for it; false stops the road
  // (a missing dialog with an error, a refused login without one).
  bool LoginWhenRequired(const char* site);
  // Error 1 "系统错误，请联系服务提供商。" for a view the shell did not set.
  void MissingView(const char* site, const char* view);

  IDKDJCompanyManager& FOwner;
  IntfPtr<IErrorInfo> FErrorInfo;
  IntfPtr<IDKDJRegisteInfo> FRegInfo;
};

// Desktop start: login dialog by its rule, then the wizard, the one company,
// the switch code's company, the selector or the smallest id; the welcome
// view for a chosen company.
class TDKDJSystemLoginHelperCommon final : public TDKDJSystemLoginHelperBase {
 public:
  using TDKDJSystemLoginHelperBase::TDKDJSystemLoginHelperBase;

 protected:
  void DoProcess(IProgressView& progress, IntfPtr<IKjywrInfo>& company) override;
};

// Portal start and third-program start by code: the registered company of
// the code, or its registration.
class TDKDJSystemLoginHelperNSRSBH final : public TDKDJSystemLoginHelperBase {
 public:
  using TDKDJSystemLoginHelperBase::TDKDJSystemLoginHelperBase;

 protected:
  void DoProcess(IProgressView& progress, IntfPtr<IKjywrInfo>& company) override;
};

// Third-program start with a ticket: the registration checks the ticket with
// the tax office and answers an already registered company as it stands.
class TDKDJSystemLoginHelperTicket final : public TDKDJSystemLoginHelperBase {
 public:
  using TDKDJSystemLoginHelperBase::TDKDJSystemLoginHelperBase;

 protected:
  void DoProcess(IProgressView& progress, IntfPtr<IKjywrInfo>& company) override;
};
