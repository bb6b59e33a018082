/*
 * Stands in front of the host's platform manager. Some methods answer from the public members or
 * with fixed values, and the rest pass to FInner with their arguments unchanged. Operations on
 * companies and users are written to Calls before they answer, but they hardly change the answers
 * that follow: AddBsyUser turns HasTaxOfficer on, while adding, deleting or switching a company
 * leaves PortalCodes and CompanyCode as the test set them.
 */
#pragma once

// A portal for the company manager's tests: the host's platform manager with
// the portal's answers set by the test (its companies, its tax officer, its
// kind of edition, a failing company message) and every portal call kept in
// order as "Operation|argument|...". Registered as the factory's instance
// "Default" of IPlatformManager before the manager first asks for it.

#include "Common/Framework/HostServiceIntfs.h"
#include "Common/Framework/ServiceRegistry.h"
#include "Common/Framework/f_ServiceIntf.h"

#include "Platform/InterfacedObject.h"

#include <QStringList>

#include <optional>

// The members are read at the moment of each call, so a test can change an answer between two
// calls of the code it drives.
class TRecordingPlatformManager final : public TInterfaced<TInterfacedObject, IPlatformManager> {
 public:
  // inner must not be null, since the forwarding methods use it without a check.
  explicit TRecordingPlatformManager(IntfPtr<IPlatformManager> inner) : FInner(std::move(inner)) {}

  // What the portal answers.
  QStringList PortalCodes;  // the QYSBH of the portal's companies
  // Decides an order in the portal reaction: with true the missing tax officer is added before the
  // company, with false after it.
  bool MultiVersion = true;
  bool HasTaxOfficer = true;
  bool WriteFails = false;
  // Independent of TVR2 below: changing this text does not change what IsTVR2 answers, so set both
  // where the tested code asks for both.
  QString PlatformType = QStringLiteral("M9");
  QString Region = QStringLiteral("110000");
  QString CompanyCode;  // the portal's current company
  // GetStartParams gives the whole text and GetStartParam one key of it. GetStartParamText still
  // comes from the host.
  QString StartParams;  // "key=value;" pairs of the start
  bool TVR2 = false;    // a declaration edition of the host
  int32_t InnerVerType = 0;
  // Unset and empty differ: unset asks the host, while an empty list means that there are no
  // sub-applications.
  std::optional<QStringList> SubApps;  // the host's sub-applications when set
  // What the client asked, in order.
  QStringList Calls;

  QString GetPlatformType() override { return PlatformType; }
  QString GetCurrentXZQHDM() override { return Region; }
  QString GetCurrentCompanyID() override { return QStringLiteral("77"); }
  QString GetCurrentCompanyCode() override { return CompanyCode; }
  bool IsMutilVersion() override { return MultiVersion; }
  int32_t SwitchCompanyContext(const QString& companyCode) override {
    // CompanyCode is not changed, so GetCurrentCompanyCode gives the same answer after a switch as
    // before it.
    Calls << QStringLiteral("SwitchCompanyContext|") + companyCode;
    return 0;
  }
  void GetCompanyIDByCode(const QString& companyCode, QString& companyId) override {
    // Each code gets an id, even one that is not in PortalCodes, and its letter case is kept: c1
    // gives ID-c1. The lookup is not recorded.
    companyId = QStringLiteral("ID-") + companyCode;
  }
  bool GetCompanyList(IStringList* companies) override {
    // Entries are added to what the list already holds, one text of key=value; pairs for each
    // code, all with the same company name.
    for (const QString& code : PortalCodes) companies->Add(QStringLiteral("QYSBH=%1;QYMC=门户企业;").arg(code));
    return true;
  }
  bool ChangeCompanyCode(const QString& oldCode, const QString& newCode, QString& buffer) override {
    Calls << QStringList{QStringLiteral("ChangeCompanyCode"), oldCode, newCode, buffer}.join(QLatin1Char('|'));
    // The change is recorded and then refused, with buffer left as the caller passed it.
    return false;
  }
  int32_t GetBsyUser(QString& userId, QString&, QString& third, QString&, QString&) override {
    // A result other than 0 means that there is no tax officer, and the out parameters then stay
    // untouched. With 0 only the first and the third are filled.
    if (!HasTaxOfficer) return 1;
    userId = QStringLiteral("BSY");
    third = QStringLiteral("T3");
    return 0;
  }
  int32_t AddBsyUser(const QString& mobile, const QString& text, const QString& role, const QString& userName,
                     int32_t flag, const QString& value, QString& userId, QString& params) override {
    // params is written down as the caller sent it. userId only carries an answer back, so it is
    // not part of the record.
    Calls << QStringList{QStringLiteral("AddBsyUser"), mobile, text,  role, userName,
                         QString::number(flag),        value,  params}
                 .join(QLatin1Char('|'));
    userId = QStringLiteral("BSY");
    // From here on GetBsyUser finds the officer, under the same id BSY that this call returns. A
    // test that needs the officer missing again has to reset the flag.
    HasTaxOfficer = true;
    return 0;
  }
  int32_t AddCompany(int32_t, const QString& user, const QString& code, const QString& name, const QString& codeTail,
                     QString& result, QString& params) override {
    // The leading number is not recorded, so user comes right after the operation's name. The
    // result is built from the code, C1 giving R-C1, so a test can follow it into a later call.
    Calls << QStringList{QStringLiteral("AddCompany"), user, code, name, codeTail, params}.join(QLatin1Char('|'));
    result = QStringLiteral("R-") + code;
    return 0;
  }
  int32_t DeleteCompany(const QString& companyId, int32_t, QString& text, const QString& user) override {
    // The number is left out of the record. PortalCodes keeps the deleted code, so GetCompanyList
    // would still report it.
    Calls << QStringList{QStringLiteral("DeleteCompany"), companyId, text, user}.join(QLatin1Char('|'));
    return 0;
  }
  void SetCompanyRegion(const QString&, const QString& code, const QString& codeTail, QString& params,
                        int32_t) override {
    // The first text and the closing number are not recorded; the company shows only by its code.
    Calls << QStringList{QStringLiteral("SetCompanyRegion"), code, codeTail, params}.join(QLatin1Char('|'));
  }
  void RefreshFrameCompanyInfo(int32_t flag, const QString& caption) override {
    Calls << QStringLiteral("RefreshFrameCompanyInfo|%1|%2").arg(flag).arg(caption);
  }
  bool WriteCompanyInfo(const QString& companyId, int32_t kind, QString& json) override {
    // json goes in last because each arg call also looks at text inserted before it. In this order
    // a %1 inside the message stays as it is.
    Calls << QStringLiteral("WriteCompanyInfo|%1|%2|%3").arg(companyId).arg(kind).arg(json);
    if (!WriteFails) return true;
    // json carries the message in and the error text out. The record was made before this line, so
    // Calls keeps what the caller sent.
    json = QStringLiteral("门户写入企业信息失败。");
    return false;
  }
  bool GetCurrentVOParam(const QString& key, QString& value) override { return FInner->GetCurrentVOParam(key, value); }

  // The rest as the host answers.
  void Slot01Interface(IntfPtr<IInterface>& value) override { FInner->Slot01Interface(value); }
  void Slot02Notify() override { FInner->Slot02Notify(); }
  QString GetMACAddresses() override { return FInner->GetMACAddresses(); }
  bool IsTVR() override { return FInner->IsTVR(); }
  // Comes from the test although IsTVR above comes from the host, so the two answers need not
  // agree.
  bool IsTVR2() override { return TVR2; }
  QString Slot09AgentCode() override { return FInner->Slot09AgentCode(); }
  QString GetStartParamText() override { return FInner->GetStartParamText(); }
  QString GetPlatformPath() override { return FInner->GetPlatformPath(); }
  bool GetHttpServerInfo(QString& address, QString& action, int32_t& port, int32_t& timeOut,
                         const QString& moduleId) override {
    return FInner->GetHttpServerInfo(address, action, port, timeOut, moduleId);
  }
  bool Slot14Interface(IntfPtr<IInterface>& value) override { return FInner->Slot14Interface(value); }
  void Slot15Interface(const QString& argument, IntfPtr<IInterface>& value) override {
    FInner->Slot15Interface(argument, value);
  }
  void Slot16Interface(IntfPtr<IInterface>& value) override { FInner->Slot16Interface(value); }
  int32_t Slot17TwoTexts(const QString& first, const QString& second) override {
    return FInner->Slot17TwoTexts(first, second);
  }
  int32_t Slot18NumberAndTwoTexts(int32_t number, const QString& first, const QString& second) override {
    return FInner->Slot18NumberAndTwoTexts(number, first, second);
  }
  QString GetCurrentCryptType() override { return FInner->GetCurrentCryptType(); }
  QString GetStartParams() override { return StartParams; }
  // Searches the text that GetStartParams returns, so both give the same picture; the host's own
  // parameters are not asked.
  QString GetStartParam(const QString& key) override { return GetParamValue(StartParams, key); }
  void NotifyTableChanged(const QString& tableName, const QString& djxh, const QString& keyValue,
                          const QString& keyName, const QString& nsrsbh, const QString& kjywrId) override {
    FInner->NotifyTableChanged(tableName, djxh, keyValue, keyName, nsrsbh, kjywrId);
  }
  bool CheckOption(const QString& code) override { return FInner->CheckOption(code); }
  QString GetAppTitle() override { return FInner->GetAppTitle(); }
  QString GetModulePath(const QString& moduleId) override { return FInner->GetModulePath(moduleId); }
  QString GetSubAppPath() override { return FInner->GetSubAppPath(); }
  QString GetProductCode() override { return FInner->GetProductCode(); }
  QString GetSubAppVersion() override { return FInner->GetSubAppVersion(); }
  QString GetPlatformVersion() override { return FInner->GetPlatformVersion(); }
  QString GetSubAppDBFile() override { return FInner->GetSubAppDBFile(); }
  QString GetSysConfigFile() override { return FInner->GetSysConfigFile(); }
  QString GetUserConfigFile() override { return FInner->GetUserConfigFile(); }
  void Slot33TextOut(const QString& argument, QString& value) override { FInner->Slot33TextOut(argument, value); }
  void Slot34ModuleCode(IInterface* receiver) override { FInner->Slot34ModuleCode(receiver); }
  bool PrintReport(const QString& templatePath, const QString& dataPath, const QString& printerPath, bool firstFlag,
                   bool secondFlag, intptr_t windowHandle, IInterface* dataSet, IStringList* params, QString& message,
                   IStringList* pictures) override {
    return FInner->PrintReport(templatePath, dataPath, printerPath, firstFlag, secondFlag, windowHandle, dataSet,
                               params, message, pictures);
  }
  IntfPtr<IStringList> GetMenuCodes() override { return FInner->GetMenuCodes(); }
  void SetMenuVisible(const QString& commaCodes, int32_t flag) override { FInner->SetMenuVisible(commaCodes, flag); }
  // Goes to the host without a record, so opened help leaves no trace in Calls.
  bool ShowOnlineHelps(const QString& address, int32_t kind) override { return FInner->ShowOnlineHelps(address, kind); }
  void CloseOnlineHelps() override { FInner->CloseOnlineHelps(); }
  void SetOnlineHelpParam(QString& params, const QString& key, const QString& value) override {
    FInner->SetOnlineHelpParam(params, key, value);
  }
  // Not recorded, which keeps the plain password text out of Calls and of any failure message that
  // prints them.
  void EncodePassword(const QString& text, QString& encoded) override { FInner->EncodePassword(text, encoded); }
  bool NotifyLoginFailed(QString& text) override {
    // Recorded first, because the host gets text by reference and may change it.
    Calls << QStringLiteral("NotifyLoginFailed|") + text;
    return FInner->NotifyLoginFailed(text);
  }
  void SelectCompany(const QString& companyId, int32_t flag) override {
    // Recorded and then still carried out by the host, unlike SwitchCompanyContext, which only
    // answers 0.
    Calls << QStringLiteral("SelectCompany|%1|%2").arg(companyId).arg(flag);
    FInner->SelectCompany(companyId, flag);
  }
  void GetSubAppList(IStringList* subApps) override {
    // An unset SubApps leaves the whole answer to the host. Otherwise the host is not asked, and
    // the test's codes are added in their order to what the list already holds.
    if (!SubApps) return FInner->GetSubAppList(subApps);
    for (const QString& code : *SubApps) subApps->Add(code);
  }
  int32_t Slot55Number() override { return FInner->Slot55Number(); }
  int32_t Slot56Number() override { return FInner->Slot56Number(); }
  void Slot57TwoArguments(const QString& first, const QString& second) override {
    FInner->Slot57TwoArguments(first, second);
  }
  void Slot58ThreeArguments(const QString& first, const QString& second, const QString& third) override {
    FInner->Slot58ThreeArguments(first, second, third);
  }
  int32_t Slot59Number() override { return FInner->Slot59Number(); }
  int32_t Slot60Number() override { return FInner->Slot60Number(); }
  bool RunFunction(int32_t argument, const QString& functionCode, QString& params) override {
    return FInner->RunFunction(argument, functionCode, params);
  }
  bool Slot63Flag() override { return FInner->Slot63Flag(); }
  void Slot64Notify() override { FInner->Slot64Notify(); }
  void Slot65FiveArguments(const QString& first, const QString& second, const QString& third, const QString& fourth,
                           const QString& fifth) override {
    FInner->Slot65FiveArguments(first, second, third, fourth, fifth);
  }
  void Slot66TextOut(const QString& argument, QString& value) override { FInner->Slot66TextOut(argument, value); }
  int32_t Slot67Number() override { return FInner->Slot67Number(); }
  void Slot68Notify() override { FInner->Slot68Notify(); }
  void OnDialogShow() override { FInner->OnDialogShow(); }
  void Slot70Notify() override { FInner->Slot70Notify(); }
  QString GetCryptType(const QString& userKey) override { return FInner->GetCryptType(userKey); }
  void SetCryptType(const QString& userKey, const QString& cryptType) override {
    FInner->SetCryptType(userKey, cryptType);
  }
  // Answered from the test's member, 0 unless set, and not from the host.
  int32_t GetInnerVerType() override { return InnerVerType; }
  bool Slot74Flag() override { return FInner->Slot74Flag(); }
  bool Slot77Text(const QString& text) override { return FInner->Slot77Text(text); }
  int32_t Slot78Number() override { return FInner->Slot78Number(); }
  int32_t Slot79Number() override { return FInner->Slot79Number(); }
  void Slot80Notify() override { FInner->Slot80Notify(); }
  int32_t Slot81Number() override { return FInner->Slot81Number(); }
  void Slot82Notify() override { FInner->Slot82Notify(); }
  bool RSAStringEncrypt(const QString& text, QString& base64) override {
    return FInner->RSAStringEncrypt(text, base64);
  }

 private:
  // Set once by the constructor and not replaced later. Forwarded calls hand it the caller's own
  // reference arguments, so what the host writes there reaches the caller directly.
  IntfPtr<IPlatformManager> FInner;
};
