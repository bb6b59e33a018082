#pragma once

// The tax office's company register, in its own SQLite file: the companies
// with their basic (jcxx) and extended (kzxx) information and the codes they
// were known by, the rule sets prescribed to each, the online-tax users with
// PBKDF2 hashes of their passwords, the tickets that start the client for a
// company, and the natural persons who log in to the client with the
// companies each may act for. Seeded from fixtures/registry.json when the
// file is new.

#include "Platform/Json.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

struct sqlite3;
class TOfficeStatement;

struct TRegisteredCompany {
  QString djxh;
  TJsonValue jcxx;
  TJsonValue kzxx;
};

// A natural person and the registration numbers (djxh) of the companies the
// person may act for, in the order registered.
struct TRegisteredPerson {
  QString zrrdah;
  QString xm;
  QStringList companies;
};

class TCompanyRegistry {
 public:
  // Opens or creates the file; a new one is seeded from the fixture. Raises
  // Exception when it cannot.
  explicit TCompanyRegistry(const QString& path);
  ~TCompanyRegistry();
  TCompanyRegistry(const TCompanyRegistry&) = delete;
  TCompanyRegistry& operator=(const TCompanyRegistry&) = delete;

  // Adds a company from an entry of the fixture's form ({"jcxx", "kzxx",
  // "codes": earlier codes, "djxhs": earlier registration numbers, merged
  // into its own}), replacing one of the same djxh.
  void AddCompany(const TJsonValue& entry);
  // Every company known by the code: its taxpayer number, credit code or an earlier code.
  std::vector<TRegisteredCompany> CompaniesByCode(const QString& code);
  std::optional<TRegisteredCompany> CompanyByDjxh(const QString& djxh);
  // The current registration number of the company that has or had djxh;
  // none for a number the register never knew.
  std::optional<QString> CurrentDjxh(const QString& djxh);
  // True when the code is one the company of djxh is or was known by.
  bool IsCodeOf(const QString& djxh, const QString& code);

  // The stored texts of the company's rule sets, in their order.
  std::vector<std::pair<QString, QString>> RuleSets(const QString& djxh);
  void SetRuleSet(const QString& djxh, const QString& name, const QString& text);

  // An online-tax user of the companies (by code); the password is kept as a
  // PBKDF2 hash only.
  void AddUser(const QString& name, const QString& password, const QStringList& codes);
  // The user's companies when the password matches, else none.
  std::optional<std::vector<TRegisteredCompany>> UserCompanies(const QString& name, const QString& password);

  // The company's declaration password, given as its MD5 text (32
  // hexadecimal digits, either case) and kept as a PBKDF2 hash of it only.
  void SetDeclarePassword(const QString& djxh, const QString& digest);
  // True when the company has a declaration password whose MD5 text is the digest.
  bool CheckDeclarePassword(const QString& djxh, const QString& digest);

  // A person from an entry of the fixture's form {zrrdah, xm, zjhm (identity
  // document), sjhm (mobile), yhm (user name), password, qylb}: each of the
  // three accounts logs the person in; the password is kept as a PBKDF2 hash.
  void AddPerson(const TJsonValue& entry);
  // The person of the account (document number, mobile or user name) when the
  // password matches, else none.
  std::optional<TRegisteredPerson> PersonByAccount(const QString& account, const QString& password);

  // A new ticket for the company of the code, valid for the minutes given.
  QString IssueTicket(const QString& code, int minutes = 10);
  // The company a ticket that has not expired was issued for.
  std::optional<TRegisteredCompany> CompanyByTicket(const QString& ticket);

  // Keeps a request of a "J" code with its head and text.
  void KeepRequest(const QString& code, const QString& head, const QString& text);

 private:
  void Seed();
  std::vector<TRegisteredCompany> Companies(TOfficeStatement& statement);

  sqlite3* FDb = nullptr;
};

// A fresh random text of hexadecimal digits (tokens and tickets).
QString RandomHex(int bytes);
