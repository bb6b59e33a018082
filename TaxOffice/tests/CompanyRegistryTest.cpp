// The tax office's company register on its own file.

#include "TaxOffice/CompanyRegistry.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Every test runs on a fixture object of its own, so each starts in a new temporary folder with no
// register file in it yet.
class CompanyRegistry : public ::testing::Test {
 protected:
  QTemporaryDir folder;
  // Must stay declared after the folder, because members are initialized in order of declaration
  // and this path is taken from it.
  QString path = folder.filePath(QStringLiteral("taxoffice.db"));
};

// Looks up one company by three different codes and expects the same djxh each time, with exactly
// one hit per code. IsCodeOf is asked the same question the other way round, so both directions of
// the lookup have to agree.
TEST_F(CompanyRegistry, ANewRegisterKnowsTheFixturesCompaniesByEveryCodeAndTheirRuleSets) {
  TCompanyRegistry registry(path);
  for (const char* code : {"110108000000001", "91110108MA0000001X", "110108000000000"}) {
    SCOPED_TRACE(code);
    const std::vector<TRegisteredCompany> found = registry.CompaniesByCode(QLatin1String(code));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].djxh, QStringLiteral("10111010800000001"));
    EXPECT_TRUE(registry.IsCodeOf(found[0].djxh, QLatin1String(code)));
  }
  EXPECT_TRUE(registry.CompaniesByCode(QStringLiteral("110108000000002"))
                  .front()
                  .jcxx.TextAt(QStringLiteral("shxydm"))
                  .isEmpty());
  // The code is a registered one, but it belongs to 10111010800000002, so it must not count as a
  // code of this company.
  EXPECT_FALSE(registry.IsCodeOf(QStringLiteral("10111010800000001"), QStringLiteral("110108000000002")));
  const auto sets = registry.RuleSets(QStringLiteral("10111010800000001"));
  // The count is asserted first, since front and back below need a list that is not empty. Those
  // two then pin the order in which the sets are returned.
  ASSERT_EQ(sets.size(), 27u);
  EXPECT_EQ(sets.front().first, QStringLiteral("sdxxGz"));
  EXPECT_EQ(sets.back().first, QStringLiteral("jxjylxGz"));
}

// The earlier number 20111010800000003 leads to 10111010800000003, a current number leads to
// itself, and an unknown number gives no value.
TEST_F(CompanyRegistry, AMergedRegistrationNumberLeadsToItsCompanysCurrentOne) {
  TCompanyRegistry registry(path);
  EXPECT_EQ(registry.CurrentDjxh(QStringLiteral("20111010800000003")), QStringLiteral("10111010800000003"));
  EXPECT_EQ(registry.CurrentDjxh(QStringLiteral("10111010800000003")), QStringLiteral("10111010800000003"));
  EXPECT_FALSE(registry.CurrentDjxh(QStringLiteral("99999999999999999")));
  // An earlier number is no number of a company of its own.
  EXPECT_FALSE(registry.CompanyByDjxh(QStringLiteral("20111010800000003")));
}

// The inner block ends the registry's life before its file is read back as raw bytes. The user is
// tied to a company by one of its codes and comes back with that company's djxh.
TEST_F(CompanyRegistry, APasswordIsKeptOnlyAsItsHash) {
  {
    TCompanyRegistry registry(path);
    registry.AddUser(QStringLiteral("zhang"), QStringLiteral("Geheim-7731"), {QStringLiteral("110108000000002")});
    // Differs from the stored password only in the case of its first letter, so the comparison has
    // to be exact.
    EXPECT_FALSE(registry.UserCompanies(QStringLiteral("zhang"), QStringLiteral("geheim-7731")).has_value());
    EXPECT_FALSE(registry.UserCompanies(QStringLiteral("li"), QStringLiteral("Geheim-7731")).has_value());
    const auto companies = registry.UserCompanies(QStringLiteral("zhang"), QStringLiteral("Geheim-7731"));
    ASSERT_TRUE(companies.has_value());
    ASSERT_EQ(companies->size(), 1u);
    EXPECT_EQ(companies->front().djxh, QStringLiteral("10111010800000002"));
  }
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_FALSE(file.readAll().contains("Geheim-7731"));
}

TEST_F(CompanyRegistry, APersonLogsInByAnyOfTheirAccountsWithTheirPassword) {
  {
    TCompanyRegistry registry(path);
    for (const char* account : {"110108198001010011", "13800000001", "wangbs"}) {
      SCOPED_TRACE(account);
      const std::optional<TRegisteredPerson> person =
          registry.PersonByAccount(QLatin1String(account), QStringLiteral("Wang@2026"));
      ASSERT_TRUE(person.has_value());
      EXPECT_EQ(person->zrrdah, QStringLiteral("10011010800000101"));
      EXPECT_EQ(person->xm, QStringLiteral("王办税"));
      EXPECT_EQ(person->companies.size(), 3);
    }
    // Wrong case, another account name and an unknown account all give no value instead of raising
    // an error.
    EXPECT_FALSE(registry.PersonByAccount(QStringLiteral("wangbs"), QStringLiteral("wang@2026")).has_value());
    EXPECT_FALSE(registry.PersonByAccount(QStringLiteral("likj"), QStringLiteral("Wang@2026")).has_value());
    EXPECT_FALSE(registry.PersonByAccount(QStringLiteral("nobody"), QStringLiteral("Wang@2026")).has_value());
  }
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_FALSE(file.readAll().contains("Wang@2026"));
}

TEST_F(CompanyRegistry, ATicketNamesItsCompanyUntilItExpires) {
  TCompanyRegistry registry(path);
  const QString valid = registry.IssueTicket(QStringLiteral("110108000000002"));
  // A lifetime of -1 yields a ticket that has already expired when issued, so the test need not
  // wait.
  const QString expired = registry.IssueTicket(QStringLiteral("110108000000002"), -1);
  EXPECT_NE(valid, expired);
  ASSERT_TRUE(registry.CompanyByTicket(valid).has_value());
  EXPECT_EQ(registry.CompanyByTicket(valid)->djxh, QStringLiteral("10111010800000002"));
  EXPECT_FALSE(registry.CompanyByTicket(expired).has_value());
  EXPECT_FALSE(registry.CompanyByTicket(QStringLiteral("unknown")).has_value());
  // A code that leads to no company raises an error here, whereas looking up an unknown ticket
  // above merely gives no value.
  EXPECT_ANY_THROW(registry.IssueTicket(QStringLiteral("999")));
}

}  // namespace
