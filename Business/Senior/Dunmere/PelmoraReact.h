#pragma once

// The portal reaction: keeps the host portal in step with the client's
// companies through the platform manager. It makes sure the portal knows a
// company (registering it, or repairing an entry whose code differs only in
// letter case), switches to it, writes its basic and tax information, shows
// it in the frame caption, removes it, and starts the portal's change of a
// taxpayer number. Owned by the company manager; failures accumulate in its
// error list, which it never clears.

#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/KjywrInfoIntf.h"

#include "Platform/IntfPtr.h"

#include <QString>

// Where a company stands in the portal (CompanyExistStatusInPelmora).
enum TPelmoraStatus : int32_t {
  psUnreadable = -1,  // the portal's list could not be read
  psAbsent = 0,
  psSameCode = 1,
  psOtherCase = 2,  // listed under a code that differs only in letter case
};

class TPelmoraReact {
 public:
  TPelmoraReact();

  IntfPtr<IErrorInfo> GetLastError() const { return FErrorInfo; }

  bool BaseInfoPerfection(IKjywrInfo* company);
  bool UpdateCompanyInfo(IKjywrInfo* company);
  void RefreshFrameCompanyInfo(IKjywrInfo* company);
  void DeletePelmoraCompany(IKjywrInfo* company);
  void ChangeKJYWRBM(IKjywrInfo* oldCompany, IKjywrInfo* newCompany);

  // The messages written into the portal, exposed for their exact text.
  static QString JCXXText(IKjywrInfo& company);
  QString DSXXText(IKjywrInfo& company);
  // The frame caption of a company in a region.
  static QString FrameCaption(IKjywrInfo& company, const QString& region);

 private:
  TPelmoraStatus CompanyExistStatusInPelmora(IKjywrInfo& company, QString& portalCode);
  bool ProcessCaseSensitive(IKjywrInfo* company, const QString& portalCode);
  bool RegistePelmora(IKjywrInfo& company);
  bool DoRegisteMutilVersion(IKjywrInfo& company, QString& params);
  bool DoRegisteSingleVersion(IKjywrInfo& company, QString& params);
  bool DoRegistePelmora(IKjywrInfo& company, const QString& user, QString& params, QString& result);
  bool CheckBSYExist(QString& user, QString& value);
  bool RewritetoPelmora(IKjywrInfo& company);
  bool RewriteJCXX(IKjywrInfo& company);
  bool RewriteDSXX(IKjywrInfo& company);
  bool WriteCompanyInfo(int32_t kind, QString text);
  // Adds a refusal under code 1 and logs the line followed by the error text.
  bool Refuse(const QString& message, const QString& log);

  IntfPtr<IErrorInfo> FErrorInfo;
};
