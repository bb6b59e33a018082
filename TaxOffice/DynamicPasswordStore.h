#pragma once

// The tax office's dynamic passwords, in its SQLite file: the one-time codes
// it sends a company (kept as salted HMAC digests with their time, tries and
// use), the outbox of what it sent, the company's filing password (a PBKDF2
// hash of its MD5 digest, with the flag of the initial one) and the access
// tokens it handed out (kept as digests).

#include <QString>
#include <QStringList>

#include <cstdint>

struct sqlite3;

class TDynamicPasswordStore {
 public:
  // Raises Exception when the file cannot be opened.
  explicit TDynamicPasswordStore(const QString& path);
  ~TDynamicPasswordStore();
  TDynamicPasswordStore(const TDynamicPasswordStore&) = delete;
  TDynamicPasswordStore& operator=(const TDynamicPasswordStore&) = delete;

  // When the company was last sent a code (milliseconds since the epoch), 0 when never.
  qint64 LastIssued(const QString& djxh);
  // Keeps the code's digest for the company and puts the code in the outbox
  // of the taxpayer number it was asked for.
  void Issue(const QString& djxh, const QString& nsrsbh, const QString& code, qint64 now);
  enum class TCodeCheck { Matches, Wrong, None };
  // Checks the code against the company's latest unused code issued after
  // notBefore; a wrong code counts a try, and the try limit spends it.
  TCodeCheck CheckCode(const QString& djxh, const QString& code, qint64 notBefore, int maxTries);
  // A wrong filing password with the right code counts a try of that code too.
  void CountWrongPassword(const QString& djxh, int maxTries);
  // Spends the company's open codes.
  void SpendCodes(const QString& djxh);
  // The codes sent for the taxpayer number, oldest first.
  QStringList Outbox(const QString& nsrsbh);

  void SetFilingPassword(const QString& djxh, const QString& password, bool initial);
  // True when the company has a filing password and it matches.
  bool FilingPasswordMatches(const QString& djxh, const QString& password);
  // True while the company's filing password is its initial one.
  bool FilingPasswordIsInitial(const QString& djxh);

  // A fresh token for the company, kept as a digest.
  QString NewToken(const QString& djxh);

 private:
  void CountTry(qint64 seq, qint64 tries, int maxTries);

  sqlite3* FDb = nullptr;
};
