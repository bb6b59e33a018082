#pragma once

// The company download: the company data the tax authority keeps for a
// company being registered, fetched by code ("J034"), start parameter or
// ticket ("J035") or online-tax account ("J036") and turned into company
// records. Also what the assessed-information download shares with it: the
// parse of one company of an answer, and the current company standing in for
// the company being downloaded while a request is under way.

#include "f_DKDJCompanyMgrIntf.h"

#include "Platform/Json.h"

#include <optional>

class INetRequest;

// The token the last company download by start parameter was given; empty
// until then. Read by the login; never logged or shown.
QString DKDJSessionToken();

// While it lives, the host's current company carries the code in KJYWRBM and
// SWDJZH, because the request channel names the company by them, and the
// registration number in DJXH when one is given; its own values come back
// when it goes, whatever happened.
class TDKDJCurrentCompanySwap {
 public:
  explicit TDKDJCurrentCompanySwap(const QString& code, std::optional<QString> djxh = std::nullopt);
  ~TDKDJCurrentCompanySwap();
  TDKDJCurrentCompanySwap(const TDKDJCurrentCompanySwap&) = delete;
  TDKDJCurrentCompanySwap& operator=(const TDKDJCurrentCompanySwap&) = delete;

 private:
  IntfPtr<IKjywrInfo> FCurrent;
  QString FKJYWRBM;
  QString FSWDJZH;
  std::optional<QString> FDJXH;  // the record's own, when the number was swapped
};

class TDKDJCompanyDownLoader final : public TInterfaced<TInterfacedObject, IDKDJCompanyDownLoader> {
 public:
  TDKDJCompanyDownLoader();

  IntfPtr<IErrorInfo> GetLastError() override { return FErrorInfo; }
  int32_t DoDownLoad(IDKDJRegisteInfo* info, IntfPtr<IKjywrInfos>& companies, IProgressView* progress) override;

  // Fills the record from one company of an answer ({jcxx, kzxx}); 0, or -1
  // after a failure (logged, not entered in an error list).
  static int32_t PhraseQyxx(const TJsonValue& element, IKjywrInfo& company);

 private:
  IntfPtr<INetRequest> OrganizeRequest(IDKDJRegisteInfo& info);
  IntfPtr<INetRequest> OrganizeRequest_Qyxxxz(IDKDJRegisteInfo& info);
  IntfPtr<INetRequest> OrganizeRequest_Bjdddl(IDKDJRegisteInfo& info);
  IntfPtr<INetRequest> OrganizeRequest_Zjyhrz(IDKDJRegisteInfo& info);
  int32_t DoSend(IDKDJRegisteInfo& info, IntfPtr<IKjywrInfos>& companies);
  int32_t PhraseResponse(IDKDJRegisteInfo& info, INetRequest& request, IntfPtr<IKjywrInfos>& companies);

  IntfPtr<IErrorInfo> FErrorInfo;
};
