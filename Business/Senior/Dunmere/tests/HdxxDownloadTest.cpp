/*
 * Fetches a company's rule sets from a local tax office, or imports them from a media file, and
 * checks the rows that reach PZB_NEW. The fixture supplies the loader and a hand-made company
 * record; the tests call the loader and compare snapshots of the table. The record is both input
 * and output, since a download fills in data that the next request uses. Tests that provoke
 * several errors in a row clear the loader's error list in between.
 */
#include "DunmereTestSupport.h"

#include "Business/Senior/Dunmere/DKDJHdxxDownLoader.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "TaxOffice/TaxOfficeServer.h"

#include <QCryptographicHash>
#include <QFile>

namespace {

// The first company of the office's shipped register, and one known by an earlier code.
const QString kCode = QStringLiteral("91110108MA0000001X");
const QString kEarlierCode = QStringLiteral("110108000000000");
const QString kDjxh = QStringLiteral("10111010800000001");
constexpr int32_t kCompanyId = 7;

// The defaulted comparison lets whole snapshots be compared at once. It covers the time of writing
// too, so a row rewritten with the same content still counts as changed.
struct TStoredSet {
  QString gzxx, md5bm, gxsj;
  bool operator==(const TStoredSet&) const = default;
};

class HdxxDownload : public DunmereOfficeTest {
 protected:
  void SetUp() override {
    DunmereOfficeTest::SetUp();
    downloader = IntfPtr<TDKDJHdxxDownLoader>(new TDKDJHdxxDownLoader());
    company = GlobalVars()->NewKjywrInfo();
    company->SetKJYWRID(kCompanyId);
    company->SetKJYWRBM(kCode);
    company->SetDJXH(kDjxh);
  }
  // The loader and the record are released while the host that serves them is still up.
  void TearDown() override {
    company = nullptr;
    downloader = nullptr;
    DunmereOfficeTest::TearDown();
  }

  // Keyed by the name of the set, so two rows with the same LXID would collapse into one entry. A
  // test that must rule out doubled rows needs a COUNT(*) besides this.
  std::map<QString, TStoredSet> Stored() {
    std::map<QString, TStoredSet> sets;
    const IntfPtr<IDBQuery> query =
        Select(QStringLiteral("SELECT LXID, GZXX, MD5BM, GXSJ FROM PZB_NEW WHERE KJYWRID = %1").arg(kCompanyId));
    for (query->First(); !query->Eof(); query->Next())
      sets[query->Fields(0)->AsString()] = {query->Fields(1)->AsString(), query->Fields(2)->AsString(),
                                            query->Fields(3)->AsString()};
    return sets;
  }
  QString Errors() { return downloader->GetLastError()->GetText(); }

  IntfPtr<TDKDJHdxxDownLoader> downloader;
  IntfPtr<IKjywrInfo> company;
};

TEST_F(HdxxDownload, StoresTheTwentySevenRuleSetsWithTheOfficesDigestsAndUpdatesThemLater) {
  ASSERT_EQ(downloader->DoDownLoad(company.get(), nullptr), 0) << Errors();
  const std::map<QString, TStoredSet> first = Stored();
  ASSERT_EQ(first.size(), 27u);
  for (const auto& [name, set] : first) {
    SCOPED_TRACE(name);
    // The digest is the office's: that of the set as it keeps it, without its md5.
    TJsonValue kept = TJsonValue::Parse(set.gzxx);
    EXPECT_EQ(kept.TextAt(QStringLiteral("md5")), set.md5bm);
    // The stored text contains its own digest, which cannot have been part of what was hashed.
    // With the member removed, ToJson must give back the office's text byte for byte, including
    // the order of members, or the MD5 will differ.
    kept.Remove(QStringLiteral("md5"));
    EXPECT_EQ(set.md5bm,
              QString::fromLatin1(QCryptographicHash::hash(kept.ToJson().toUtf8(), QCryptographicHash::Md5).toHex()));
  }
  EXPECT_TRUE(first.at(QStringLiteral("xtcsGz")).gzxx.contains(QStringLiteral(R"({"dm":"smdlkg","nr":"Y"})")));
  // The record carries the downloaded company; the office saw the company's code in the head.
  EXPECT_EQ(company->GetNSRMC(), QStringLiteral("北京甲科技有限公司"));
  const std::vector<TTaxRequest> seen = office->Office().JsonRequests();
  ASSERT_EQ(seen.size(), 1u);
  // The record has no tax office yet, so the first request carries eleven zeros in swjgdm.
  EXPECT_EQ(seen[0].requestText, QStringLiteral(R"({"djxh":"10111010800000001","swjgdm":"00000000000","hqkzxx":"Y"})"));
  EXPECT_EQ(seen[0].head.value(QStringLiteral("nsrsbh")), kCode);

  // Again, now with the tax office the first download brought: the same rows, written later.
  ASSERT_EQ(downloader->DoDownLoad(company.get(), nullptr), 0) << Errors();
  EXPECT_EQ(office->Office().JsonRequests().back().requestText,
            QStringLiteral(R"({"djxh":"10111010800000001","swjgdm":"11101080000","hqkzxx":"Y"})"));
  const std::map<QString, TStoredSet> second = Stored();
  ASSERT_EQ(second.size(), 27u);
  for (const auto& [name, set] : second) {
    SCOPED_TRACE(name);
    EXPECT_EQ(set.gzxx, first.at(name).gzxx);
    // The times are compared as text, which works only while the stored format sorts in order of
    // time and is fine enough to tell two downloads in quick succession apart.
    EXPECT_GT(set.gxsj, first.at(name).gxsj);
  }
  // Shows that the second download updated the rows instead of adding to them; the map above could
  // not reveal doubles.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM PZB_NEW")), QStringLiteral("27"));
}

// The rule sets must be stored all together or not at all. The first download supplies the rows,
// since the trigger fires on updates and would not touch a first insert.
TEST_F(HdxxDownload, AFailingTenthSetLeavesEveryStoredSetAsItWas) {
  ASSERT_EQ(downloader->DoDownLoad(company.get(), nullptr), 0) << Errors();
  const std::map<QString, TStoredSet> before = Stored();
  // Gives the office a changed set, so the second download has new content that would be visible
  // if part of it were kept.
  office->Office().SetRuleSet(kDjxh, QStringLiteral("sdxxGz"), QStringLiteral(R"({"gzLb":[{"dm":"01","nr":"改过"}]})"));
  Exec(
      QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON PZB_NEW WHEN NEW.LXID = 'jmxxGz' "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  EXPECT_EQ(downloader->DoDownLoad(company.get(), nullptr), -1);
  // Compares text, digest and time of all sets, so even a set written before the refused one must
  // have been rolled back.
  EXPECT_EQ(Stored(), before);
  EXPECT_EQ(downloader->GetLastError()->GetErrorText(0), QStringLiteral("执行数据库操作失败，请联系服务商。"));
  // A transaction left open after the failure would take in whatever the next caller writes.
  EXPECT_FALSE(GetDBMechanism()->InTransaction());
}

TEST_F(HdxxDownload, AnEmptyAnswerAndARefusalFail) {
  // An answer without text: -1 without a reason of its own.
  office->Office().InjectFailure(QStringLiteral("J042"), 0);
  EXPECT_EQ(downloader->DoDownLoad(company.get(), nullptr), -1);
  // Callers cannot count on an error text after -1: here the list is empty.
  EXPECT_EQ(downloader->GetLastError()->GetCount(), 0);
  // Another company's code: the office refuses, and says why.
  company->SetKJYWRBM(QStringLiteral("110108000000002"));
  // The registration number in the record still belongs to the first company, so code and number
  // no longer fit together and the office's own message is passed on.
  EXPECT_EQ(downloader->DoDownLoad(company.get(), nullptr), -1);
  EXPECT_EQ(Errors(), QStringLiteral("请求企业与登记序号不符。"));
  // An earlier code of the company is its own.
  company->SetKJYWRBM(kEarlierCode);
  EXPECT_EQ(downloader->DoDownLoad(company.get(), nullptr), 0) << Errors();
}

TEST_F(HdxxDownload, TheOfficesMediaFileStoresWhatTheDownloadWould) {
  const QString media =
      WriteFile(root.Path() + QStringLiteral("/media/RevenueFile.dat"), office->Office().MediaFile(kCode));
  ASSERT_EQ(downloader->DoImportMedia(company.get(), media, nullptr), 0) << Errors();
  const std::map<QString, TStoredSet> imported = Stored();
  ASSERT_EQ(imported.size(), 27u);
  // Empties the table so that the comparison below sees rows written by the download and not those
  // left by the import.
  Exec(QStringLiteral("DELETE FROM PZB_NEW"));
  ASSERT_EQ(downloader->DoDownLoad(company.get(), nullptr), 0) << Errors();
  for (const auto& [name, set] : Stored()) {
    SCOPED_TRACE(name);
    // Text and digest must agree, while the time is left out because the two runs write at
    // different moments.
    EXPECT_EQ(set.gzxx, imported.at(name).gzxx);
    EXPECT_EQ(set.md5bm, imported.at(name).md5bm);
  }
}

TEST_F(HdxxDownload, AMissingOrForeignMediaFileStoresNothing) {
  const QString missing = root.Path() + QStringLiteral("/none.dat");
  EXPECT_EQ(downloader->DoImportMedia(company.get(), missing, nullptr), -1);
  EXPECT_EQ(Errors(), QStringLiteral("介质文件【%1】不存在。").arg(missing));

  const QString plain = WriteFile(root.Path() + QStringLiteral("/plain.dat"), "not a zip");
  downloader->GetLastError()->Clear();
  EXPECT_EQ(downloader->DoImportMedia(company.get(), plain, nullptr), -1);
  EXPECT_EQ(Errors(), QStringLiteral("介质文件【%1】格式不正确。").arg(plain));

  // A zip without hdxx.json.
  const QString other = WriteFile(root.Path() + QStringLiteral("/other.txt"), "{}");
  const QString zip = root.Path() + QStringLiteral("/other.zip");
  // This archive is well formed and lacks only the expected entry, yet it gets the same message as
  // the file that is no zip at all.
  ASSERT_TRUE(GetBaseFuncs()->CompressFile(other, zip));
  downloader->GetLastError()->Clear();
  EXPECT_EQ(downloader->DoImportMedia(company.get(), zip, nullptr), -1);
  EXPECT_EQ(Errors(), QStringLiteral("介质文件【%1】格式不正确。").arg(zip));
  // Checked once at the end for all three failed imports.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM PZB_NEW")), QStringLiteral("0"));
}

}  // namespace

namespace {

// The dictionaries are read after the rule sets have been stored. A failure there returns -1 with
// all 27 sets in place, unlike a database failure, which leaves the old ones.
TEST_F(HdxxDownload, TheDictionariesAreReadAnewAndAFailureOfThatFailsTheDownload) {
  const QString install = root.Path() + QStringLiteral("/install");
  CopyShippedCodeDicts(install);
  UseInstallDir(install);
  // Asserted, because if the file had not been there to remove, the failure below would prove
  // nothing about this dictionary.
  ASSERT_TRUE(QFile::remove(install + QStringLiteral("/Config/CodeDict/SL.txt")));
  EXPECT_EQ(downloader->DoDownLoad(company.get(), nullptr), -1);
  EXPECT_TRUE(Errors().contains(QStringLiteral("SL.txt"))) << Errors();
  // The rule sets themselves were stored.
  EXPECT_EQ(Stored().size(), 27u);

  // Puts SL.txt back. The same loader then succeeds, so the earlier failure leaves nothing behind
  // that blocks a retry.
  CopyShippedCodeDicts(install);
  downloader->GetLastError()->Clear();
  EXPECT_EQ(downloader->DoDownLoad(company.get(), nullptr), 0) << Errors();
  EXPECT_TRUE(CodeDictManager()->GetRateCodeDict());
  UseInstallDir({});
}

}  // namespace
