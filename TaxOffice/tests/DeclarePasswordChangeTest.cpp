// The tax office's change of a company's declaration password ("6029").

#include "TaxOffice/TaxOffice.h"
#include "TaxOffice/TaxOfficeProtocol.h"

#include <QCryptographicHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// This code and 110108000000001, used in one case below, both belong to the company registered
// under kDjxh.
const QString kCode = QStringLiteral("91110108MA0000001X");
const QString kDjxh = QStringLiteral("10111010800000001");

// Gives 32 lowercase hex digits, the form in which the requests carry passwords.
QString Md5(const char* password) {
  return QString::fromLatin1(QCryptographicHash::hash(password, QCryptographicHash::Md5).toHex());
}

// The number and both digests travel in the head; the request text stays empty.
TTaxRequest Change(const QString& nsrsbh, const QString& oldDigest, const QString& newDigest) {
  TTaxRequest request;
  request.businessCode = QLatin1String(kCodeChangeDeclarePassword);
  request.head.insert(QLatin1String(kHeadNsrsbh), nsrsbh);
  request.head.insert(QLatin1String(kHeadOldPasswordDigest), oldDigest);
  request.head.insert(QLatin1String(kHeadNewPasswordDigest), newDigest);
  return request;
}

TEST(DeclarePasswordChange, OnlyTheCompanysOldPasswordChangesIt) {
  QTemporaryDir folder;
  TTaxOffice office(folder.path());
  // Set in plain text, while the requests only ever show its digest.
  office.SetDeclarePassword(kDjxh, QStringLiteral("Old-2024a"));
  // The cases share one office and depend on their order. The fourth replaces Old-2024a by
  // New-2025b, so the fifth fails with the old digest and the sixth succeeds with the new one. The
  // refusals before them must leave the password unchanged, or the fourth would fail.
  const struct {
    const char* rule;
    QString nsrsbh, oldDigest, newDigest;
    int code;
  } cases[] = {
      {"an unknown company", QStringLiteral("91110108MA00000099"), Md5("Old-2024a"), Md5("New-2025b"),
       kTaxOfficeRefused},
      {"a value that is no digest", kCode, QStringLiteral("Old-2024a"), Md5("New-2025b"), kTaxOfficeRefused},
      {"a wrong old password", kCode, Md5("Other-1"), Md5("New-2025b"), kOldDeclarePasswordWrong},
      {"the right one, by any of the company's codes", QStringLiteral("110108000000001"), Md5("Old-2024a"),
       Md5("New-2025b"), 0},
      {"the old one no longer holds", kCode, Md5("Old-2024a"), Md5("Third-3c"), kOldDeclarePasswordWrong},
      {"the new one does", kCode, Md5("New-2025b"), Md5("Third-3c"), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    EXPECT_EQ(office.Handle(Change(c.nsrsbh, c.oldDigest, c.newDigest)).code, c.code);
  }
}

}  // namespace
