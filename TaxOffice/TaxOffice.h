#pragma once

// The tax office: answers the declaration requests "6012" (declare), "6022"
// (feedback) and "6047" (void) from what it received and keeps, and the
// company services ("J034", "J035", "J036", "J042"), the identity services
// ("J069", "J071", "J072") from its company register and the person report
// ("J110") into its register of persons, in its own SQLite file
// in the data folder. Safe to call from several threads: what a request
// carries is read in parallel, the stores are used one at a time.

#include "CompanyRegistry.h"
#include "DeclarationStore.h"
#include "DynamicPasswordStore.h"
#include "FeedbackPackage.h"
#include "PaymentStore.h"
#include "PersonRegister.h"
#include "ResidentStore.h"
#include "ZipPackage.h"

#include <QMap>
#include <QString>

#include <QDateTime>

#include <map>
#include <mutex>
#include <optional>
#include <vector>

struct TTaxRequest {
  QString businessCode;
  QMap<QString, QString> head;
  QString requestText;
  std::vector<TZipEntry> files;
};

struct TTaxAnswer {
  int code = 0;
  QString message;
  QString response;
  std::vector<TZipEntry> files;
};

class TTaxOffice {
 public:
  // Opens or creates <dataFolder>/taxoffice.db; raises Exception when it cannot.
  explicit TTaxOffice(const QString& dataFolder);

  TTaxAnswer Handle(const TTaxRequest& request);

  // The next `times` requests of the business code (of any code when empty)
  // are answered with the failure code and message, and not processed.
  void InjectFailure(const QString& businessCode, int code, const QString& message = {}, int times = 1);
  void ClearFailures();

  std::optional<TStoredDeclaration> Declaration(const QString& wysbh);
  QStringList DeclarationFiles(const QString& wysbh);
  QByteArray DeclarationFile(const QString& wysbh, const QString& name);
  std::optional<TStoredVoid> VoidRequest(const QString& wysbh, const QString& zfpch);

  // The resident report (ResidentServices.cpp): a fresh declaration or void
  // answers "processing" for this many seconds after it arrived (0 unless set).
  void SetResidentProcessingSeconds(int seconds);
  // The main report of a resident declaration as it was received; empty when unknown.
  QByteArray ResidentReport(const QString& wysbh);
  // The persons and special additional deductions "J102" answers from
  // (DeductionServices.cpp, format in TaxOfficeProtocol.h); raises Exception
  // for a text of another shape, keeping what was there.
  void SetDeductionFixture(const QString& json);

  // Payment (PaymentServices.cpp): adds an agreement to the company's (the "6042" fields and "balance").
  void AddAgreement(const QString& djxh, const TJsonValue& agreement);
  // The levy lines of a declaration as assessed; empty when none.
  std::vector<TLevyLine> Levies(const QString& wysbh);
  // The declaration's lines as given, paid as far as they say (a test pays a month again).
  void SetLevies(const QString& wysbh, const std::vector<TLevyLine>& lines);
  // Every "6042", "6043" and "6044" request received, in order.
  std::vector<TTaxRequest> PaymentRequests();
  // The balance of the account behind a company's agreement, in cents (PaymentDeduction.cpp).
  qint64 Balance(const QString& djxh, const QString& sfxyh);
  void SetBalance(const QString& djxh, const QString& sfxyh, qint64 cents);
  // How the bank of the account answers from now on (PaymentStore.h); a
  // payment waiting for it is settled at the next request concerning it.
  void SetBankAnswer(const QString& djxh, const QString& sfxyh, const TBankAnswer& answer);
  // The seconds after its arrival the bank answers an asynchronous payment;
  // "[Bank] AnswerDelay" of taxoffice.ini in the data folder, 3 unless set.
  void SetBankAnswerDelay(int seconds);
  // A certificate (DER) whose signature proves the company's payments ("J053").
  void AddSigner(const QString& djxh, const QByteArray& certificate);
  // The asynchronous payment of the serial (PaymentAsync.cpp).
  std::optional<TAsyncPayment> AsyncPayment(const QString& yblsh);

  // The company register (CompanyServices.cpp).
  QString IssueTicket(const QString& nsrsbh, int minutes = 10);
  void AddOnlineUser(const QString& name, const QString& password, const QStringList& codes);
  void SetRuleSet(const QString& djxh, const QString& name, const QString& text);
  // Enters a company into the register with the basic information given and no other.
  void AddCompany(const QString& nsrsbh, const QString& djxh, const QString& nsrmc);
  // Gives the company of djxh a declaration password (kept as the register keeps it).
  void SetDeclarePassword(const QString& djxh, const QString& password);
  // The company's information file for declaring on media: a zip holding
  // hdxx.json, the data of a "J042" answer. Raises Exception for an unknown code.
  QByteArray MediaFile(const QString& nsrsbh);
  // Every "J" request received, in order, with its head and text (a
  // password in the text is masked).
  std::vector<TTaxRequest> JsonRequests();
  // The registration number the office gave a reported person; empty when never reported.
  QString PersonRegistrationNumber(const QString& zzlx, const QString& zzhm);

  // The identity services (IdentityServices.cpp).
  // While on, every "J" request is refused with the response {"errorCode":"19007"}.
  void SetMaintenance(bool on);
  // The lifetime of the codes issued from now on; 300 seconds unless set.
  void SetQRCodeLifetime(int seconds);
  // Where a QR code leads: the confirmation page's address without the
  // code's identifier ("http://127.0.0.1:<port>/quillon/qr/"); set by the server.
  void SetConfirmationAddress(const QString& address);
  // From now on "J072" answers the status for the code, whatever happens to it.
  void ForceQRCodeStatus(const QString& wybs, const QString& status);
  // The phone opened the code's confirmation page: a waiting code is marked
  // scanned. False for an unknown or expired code.
  bool OpenQRCode(const QString& wybs);
  enum class TQRCodeAnswer { Confirmed, Cancelled, WrongAccount, Unusable };
  // The phone confirms as the person whose account and password match, or cancels.
  TQRCodeAnswer AnswerQRCode(const QString& wybs, bool confirm, const QString& account, const QString& password);

  // The dynamic-password services (DynamicPasswordServices.cpp).
  // The codes sent for the taxpayer number, oldest first.
  QStringList DynamicPasswordOutbox(const QString& nsrsbh);
  // The company's filing password, and whether it is the initial one.
  void SetFilingPassword(const QString& djxh, const QString& password, bool initial);
  // How long a code holds and how long before another may be sent; 300 and 60 seconds unless set.
  void SetDynamicPasswordTimes(int lifetimeSeconds, int intervalSeconds);

  // The pass-through route (PassThroughRoute.cpp): the headers each request
  // came with (a token masked), oldest first, with its code.
  void KeepPassThroughHead(const QString& code, const QMap<QString, QString>& head);
  std::vector<std::pair<QString, QMap<QString, QString>>> PassThroughHeads();

 private:
  struct TFailure {
    QString businessCode;
    int code;
    QString message;
    int times;
  };

  TTaxAnswer Declare(const TTaxRequest& request);
  TTaxAnswer Feedback(const TTaxRequest& request);
  TTaxAnswer Void(const TTaxRequest& request);
  TTaxAnswer CompanyService(const TTaxRequest& request);
  // "6029" (DeclarePasswordChange.cpp), under the lock.
  TTaxAnswer ChangeDeclarePassword(const TTaxRequest& request);
  TTaxAnswer CompaniesAnswer(const std::vector<TRegisteredCompany>& companies, bool withKzxx);
  TJsonValue HdxxData(const TRegisteredCompany& company);
  std::optional<TTaxAnswer> InjectedFailure(const QString& businessCode);
  TTaxAnswer IdentityService(const QString& code, const TJsonValue& json);
  TTaxAnswer ResidentDeclare(const TTaxRequest& request);
  TTaxAnswer ResidentFeedback(const TTaxRequest& request);
  TTaxAnswer ResidentVoid(const TTaxRequest& request);
  TTaxAnswer PreviousMonths(const TTaxRequest& request);
  TTaxAnswer Deductions(const TTaxRequest& request);
  TTaxAnswer InsuranceRecords(const TTaxRequest& request);
  // Payment (PaymentServices.cpp): "6042" and "6043", and the levy lines an
  // accepted declaration with tax to pay is assessed with (under the lock).
  TTaxAnswer AgreementsOf(const TTaxRequest& request);
  TTaxAnswer OwedTax(const TTaxRequest& request);
  // "6044" (PaymentDeduction.cpp).
  TTaxAnswer PayTax(const TTaxRequest& request);
  // What a payment asks for, checked: the company, a valid agreement of its
  // own and its own vouchers with their lines, none being deducted.
  struct TPaymentOrder {
    QString djxh;
    QString sfxyh;
    std::vector<std::vector<TLevyLine>> vouchers;
  };
  TPaymentOrder CheckPaymentOrder(const QString& agent, const QString& sfxyh, const QStringList& vouchers);
  bool IsBeingDeducted(const QString& voucher);
  // The order's lines deducted as the account's bank answers (not a timeout).
  std::vector<TLineDeduction> Deduct(TPaymentOrder& order);
  // "J026", "J053" and "J023" (PaymentAsync.cpp).
  TTaxAnswer PayTaxAsync(const TTaxRequest& request);
  TTaxAnswer PaymentResult(const TTaxRequest& request);
  // Every waiting payment whose bank has answered is deducted and its result kept.
  void SettleDuePayments();
  // The payment of a declaration whose tax was paid for; none before any
  // payment (under the lock).
  std::optional<TPaymentResult> PaymentOf(const QString& wysbh);
  struct TAssessedRow {
    QString sdxm;
    QString rate;  // a fraction; empty when the report gives none
    qint64 ybtse = 0;
  };
  void Assess(const QString& wysbh, const QString& nsrsbh, const QString& ssqq, const QString& ssqz,
              const std::vector<TAssessedRow>& rows);
  static bool IsDynamicPasswordCode(const QString& code);
  TTaxAnswer DynamicPasswordService(const TTaxRequest& request);

  struct TQRCode {
    QDateTime expires;
    QString status;
    QString forcedStatus;
    std::optional<TRegisteredPerson> person;
  };
  // The code, or none when unknown; an expired waiting code is marked "00".
  TQRCode* FindQRCode(const QString& wybs);

  std::mutex FLock;
  TDeclarationStore FStore;
  TResidentStore FResidentStore;
  TPaymentStore FPayments;
  std::vector<TTaxRequest> FPaymentRequests;
  int FTicketSerial = 0;
  qint64 FBankAnswerDelayMs = 3000;
  qint64 FResidentProcessingMs = 0;
  TJsonValue FDeductions;
  TCompanyRegistry FRegistry;
  TPersonRegister FPersons;
  std::vector<TTaxRequest> FJsonRequests;
  std::vector<TFailure> FFailures;
  std::map<QString, TQRCode> FQRCodes;
  bool FMaintenance = false;
  int FQRCodeLifetime = 300;
  QString FConfirmationAddress;
  TDynamicPasswordStore FDynamicPasswords;
  int FDynamicPasswordLifetimeSeconds = 300;
  int FDynamicPasswordIntervalSeconds = 60;
  std::vector<std::pair<QString, QMap<QString, QString>>> FPassThroughHeads;
};
