#pragma once

// The bank-side payment vouchers the tax office issued ("6060"), kept in its
// SQLite file: each voucher's number, its declaration, the levy lines it
// pays and its state. A declaration's vouchers are issued once and keep
// their numbers until they are cancelled ("J015") or paid at the bank.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

struct sqlite3;

struct TBankVoucher {
  enum TState { vsIssued = 0, vsPaid = 1, vsCancelled = 2 };
  QString dzsphm;
  QString wysbh;
  QString nsrsbh;
  QList<int> lines;  // the yzpzmxxh of the levy lines, in order
  qint64 yjse = 0;   // cents
  QString jkqx;
  TState state = vsIssued;
};

class TVoucherStore {
 public:
  // Opens or creates the file; raises Exception when it cannot.
  explicit TVoucherStore(const QString& path);
  ~TVoucherStore();
  TVoucherStore(const TVoucherStore&) = delete;
  TVoucherStore& operator=(const TVoucherStore&) = delete;

  // The declaration's vouchers in the state, in the order they were issued.
  std::vector<TBankVoucher> VouchersOf(const QString& wysbh, TBankVoucher::TState state);
  std::optional<TBankVoucher> Voucher(const QString& dzsphm);
  // Issues the vouchers under new numbers, which it fills in.
  void Issue(std::vector<TBankVoucher>& vouchers);
  void SetState(const QString& dzsphm, TBankVoucher::TState state);

 private:
  sqlite3* FDb = nullptr;
};
