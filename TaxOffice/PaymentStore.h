#pragma once

// What the tax office keeps for payment in its own SQLite file: each
// company's tripartite agreements with the balance of the account behind
// each, and the levy lines an accepted declaration with tax to pay was
// assessed with. A new file takes the agreements of the register's fixture.

#include "Platform/Json.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

struct sqlite3;

// One levy line of a declaration's assessment voucher; amounts in cents.
struct TLevyLine {
  QString wysbh;
  QString nsrsbh;
  QString yzpzxh;  // the assessment-voucher number
  int yzpzmxxh = 0;
  QString zspmDm;
  QString zspmMc;
  QString sl;      // the rate as a fraction, "0.2"
  QString skssqq;  // yyyy-mm-dd
  QString skssqz;
  QString jkqx;
  qint64 ybtse = 0;
  qint64 yjse = 0;  // what is paid of it
  QString dzsphm;   // the e-ticket of its deduction; empty while not deducted
};

// How the bank behind an account answers a deduction: it deducts (the
// default), refuses every line with a reason, or does not answer at all.
struct TBankAnswer {
  enum TKind { baSuccess, baRefuse, baTimeout };
  TKind kind = baSuccess;
  QString reason;
};

// A payment asked for asynchronously ("J026", "J053") under its serial: its
// vouchers wait for the bank, and once settled the result is kept as the
// "kkfkLb" answer of "J023".
struct TAsyncPayment {
  QString yblsh;
  QString djxh;
  QString sfxyh;
  QStringList vouchers;
  qint64 arrivedMs = 0;
  bool settled = false;
  QString result;  // the JSON text of the data answered; empty while waiting
};

// What the bank made of one line of a payment: deducted with the amount, or
// refused with the reason; a line paid before tells its earlier deduction.
struct TLineDeduction {
  TLevyLine line;
  bool deducted = false;
  QString text;
  qint64 amount = 0;
};

// A levy line as a deduction answer gives it (the "6044" file's szmxGridlb,
// the "J023" answer's szmxLb), fields in their order; and cents as yuan.
std::vector<std::pair<const char*, QString>> PaymentLineFields(const TLevyLine& line);
QString PaymentYuan(qint64 cents);

class TPaymentStore {
 public:
  // Opens or creates the file; raises Exception when it cannot.
  explicit TPaymentStore(const QString& path);
  ~TPaymentStore();
  TPaymentStore(const TPaymentStore&) = delete;
  TPaymentStore& operator=(const TPaymentStore&) = delete;

  // The company's agreements in their order, each an object of the "6042"
  // fields (every one a text) and "balance", the account's balance in yuan.
  std::vector<TJsonValue> Agreements(const QString& djxh);
  // Adds an agreement to the company's.
  void AddAgreement(const QString& djxh, const TJsonValue& agreement);

  // The declaration's lines replace any earlier assessment of it.
  void SaveLevies(const QString& wysbh, const std::vector<TLevyLine>& lines);
  std::vector<TLevyLine> Levies(const QString& wysbh);
  // The lines of an assessment voucher.
  std::vector<TLevyLine> LeviesOfVoucher(const QString& yzpzxh);
  // The line's paid tax and e-ticket.
  void MarkPaid(const TLevyLine& line);

  // The balance of the account behind an agreement, in cents; 0 when unknown.
  qint64 Balance(const QString& djxh, const QString& sfxyh);
  void SetBalance(const QString& djxh, const QString& sfxyh, qint64 cents);
  TBankAnswer BankAnswer(const QString& djxh, const QString& sfxyh);
  void SetBankAnswer(const QString& djxh, const QString& sfxyh, const TBankAnswer& answer);

  // Asynchronous payments; false when the serial is used already.
  bool AddAsyncPayment(const TAsyncPayment& payment);
  std::optional<TAsyncPayment> AsyncPayment(const QString& yblsh);
  std::vector<TAsyncPayment> WaitingPayments();
  void SettleAsyncPayment(const QString& yblsh, const QString& result);

  // The certificates (DER) that sign a company's payment proofs.
  void AddSigner(const QString& djxh, const QByteArray& certificate);
  bool IsSigner(const QString& djxh, const QByteArray& certificate);

 private:
  void Seed();

  sqlite3* FDb = nullptr;
};
