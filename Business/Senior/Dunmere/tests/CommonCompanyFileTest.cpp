// The company file shared with the other tax programs: the installation's
// section found by its folder or added, the declaration editions' sections,
// unsafe codes and a system drive without the shared folder.

#include "DunmereTestSupport.h"
#include "RecordingPlatformManager.h"

#include "Business/Senior/Dunmere/CommonCompanyFile.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/GlobalVarsIntf.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Platform/IniFile.h"
#include "TaxOffice/TaxOfficeServer.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Each test starts from a present shared folder and one company record, which is released before
// the base fixture goes down. The code set here is the key the tests look up, and the registration
// number is the one kValue expects.
class CommonCompanyFile : public PortalTest {
 protected:
  void SetUp() override {
    PortalTest::SetUp();
    // The file's folder has to exist first: the last test shows that a write without it is
    // refused.
    QDir().mkpath(QFileInfo(CommonCompanyFilePath()).path());
    company = GlobalVars()->NewKjywrInfo();
    company->SetKJYWRBM(QStringLiteral("91310000MA1K-01"));
    company->SetDJXH(QStringLiteral("10013101000012345"));
  }
  void TearDown() override {
    company = nullptr;
    PortalTest::TearDown();
  }
  // The installation's root folder without its trailing separator.
  QString Root() {
    // The root path may end in a separator, so it is cut off here and each case can add its own.
    QString folder = GetSubAppInfo()->GetRootPath();
    while (folder.endsWith(QLatin1Char('/'))) folder.chop(1);
    return folder;
  }
  // The key is the company's code at the time of the call, so a test that changes the code also
  // changes what is looked up. A missing section or key reads as an empty string.
  QString Stored(const QString& section) {
    return TIniFile(CommonCompanyFilePath()).ReadString(section, company->GetKJYWRBM(), QString());
  }

  IntfPtr<IKjywrInfo> company;
};

// The registration number is fixed by SetUp while the time depends on the clock, so the time is
// checked for its shape alone.
const QRegularExpression kValue(
    QStringLiteral("^DJXH=10013101000012345;TIME=\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"));

TEST_F(CommonCompanyFile, TheInstallationsFolderIsFoundWithOrWithoutItsSeparatorOrAdded) {
  struct TCase {
    const char* name;
    bool rootListed;      // the root stands as the second key
    bool withSeparator;   // as it stands there
    const char* section;  // where the company goes
  };
  const TCase cases[] = {
      {"listed with separator", true, true, "PelmoraPath_DS2"},
      {"listed without separator", true, false, "PelmoraPath_DS2"},
      {"a third folder", false, false, "PelmoraPath_DS3"},
  };
  for (const TCase& row : cases) {
    SCOPED_TRACE(row.name);
    // Without this, the section added by one case would still be there for the next and spoil the
    // key count.
    QFile::remove(CommonCompanyFilePath());
    TIniFile ini(CommonCompanyFilePath());
    ini.WriteString(QStringLiteral("PelmoraPath_DS"), QStringLiteral("PelmoraPath_DS1"), QStringLiteral("D:\\Other\\"));
    // In the unlisted case both keys name other folders, so the root matches neither and has to
    // get the next number, 3.
    ini.WriteString(QStringLiteral("PelmoraPath_DS"), QStringLiteral("PelmoraPath_DS2"),
                    row.rootListed ? Root() + (row.withSeparator ? QStringLiteral("/") : QString())
                                   : QStringLiteral("/opt/another/"));
    ASSERT_TRUE(WriteQYXXToCommonFile(*company));
    EXPECT_TRUE(kValue.match(Stored(QLatin1String(row.section))).hasMatch()) << Stored(QLatin1String(row.section));
    const QStringList keys = ini.ReadSection(QStringLiteral("PelmoraPath_DS"));
    // Two keys mean the listed folder was reused whatever its ending; three mean exactly one was
    // added.
    EXPECT_EQ(keys.size(), row.rootListed ? 2 : 3);
    if (!row.rootListed) {
      // The added folder is stored with a trailing separator, even though a listed one is also
      // recognised without it.
      EXPECT_EQ(ini.ReadString(QStringLiteral("PelmoraPath_DS"), QStringLiteral("PelmoraPath_DS3"), QString()),
                Root() + QLatin1Char('/'));
    }
  }
}

TEST_F(CommonCompanyFile, DeclarationEditionsWriteTheirOwnSection) {
  portal->TVR2 = true;
  ASSERT_TRUE(WriteQYXXToCommonFile(*company));
  EXPECT_TRUE(kValue.match(Stored(QStringLiteral("TVR_DS"))).hasMatch());
  // TVR2 stays true, so InnerVerType alone moves the section from TVR_DS to TVR_GS.
  portal->InnerVerType = 1;
  // With the first file gone, an empty TVR_DS below proves that the second write left that section
  // alone.
  QFile::remove(CommonCompanyFilePath());
  ASSERT_TRUE(WriteQYXXToCommonFile(*company));
  EXPECT_TRUE(kValue.match(Stored(QStringLiteral("TVR_GS"))).hasMatch());
  EXPECT_TRUE(Stored(QStringLiteral("TVR_DS")).isEmpty());
}

TEST_F(CommonCompanyFile, UnsafeCodesAndAMissingFolderWriteNothing) {
  UseCountingFactory();
  // The code becomes an ini key, and a line break with brackets in it would upset the structure of
  // the file.
  company->SetKJYWRBM(QStringLiteral("A]\n[X"));
  EXPECT_FALSE(WriteQYXXToCommonFile(*company));
  EXPECT_FALSE(QFile::exists(CommonCompanyFilePath()));
  // The code is harmless again, so the removed folder is the one reason left for the refusal.
  company->SetKJYWRBM(QStringLiteral("C1"));
  QDir(QFileInfo(CommonCompanyFilePath()).path()).removeRecursively();
  EXPECT_FALSE(WriteQYXXToCommonFile(*company));
  EXPECT_FALSE(QFile::exists(CommonCompanyFilePath()));
  // Each of the two refusals leaves its own log line naming the function.
  EXPECT_EQ(Counter().Logged().filter(QStringLiteral("WriteQYXXToCommonFile")).size(), 2)
      << Counter().Logged().join(QLatin1Char('\n'));
}

}  // namespace
