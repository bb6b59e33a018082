/*
 * Runs a tax office server for each test, writes its port into the application's network settings
 * and offers the steps that bring a declared month into being. A non-resident month is inserted as
 * finished rows, while a resident one is entered and computed through the services; both end in
 * one shared declare step that answers the declaration's number. That number is the key with which
 * the other helpers read the stored voucher numbers or ask the office what it issued. The server
 * has to run and its port has to be written before anything is declared, which is why both happen
 * in the set-up.
 */
#pragma once

// The tax office on a free port beside the host, and the months declared
// there: a non-resident month through Quarrin, a resident month through the
// resident services.

#include "TaxPayTestSupport.h"

#include "Common/Framework/YKYJCalcManagerIntf.h"
#include "Host/Services/NetProtocol.h"
#include "Platform/DataRoot.h"
#include "TaxOffice/TaxOfficeServer.h"

#include <QDir>

#include <memory>

inline const QString kMonth = QStringLiteral("202403");
inline const QString kAgentDjxh = QStringLiteral("10111010800000001");

class TaxPayOfficeTest : public TaxPayTest {
 protected:
  void SetUp() override {
    TaxPayTest::SetUp();
    office = std::make_unique<TTaxOfficeServer>(root.Path() + QStringLiteral("/taxoffice"));
    const IntfPtr<ISubAppInfo> app = GetSubAppInfo();
    // Start(0) lets the system choose the port and answers the one taken, so test runs side by
    // side do not compete for a fixed number. The client learns it only through this setting.
    app->WriteConfigText(QLatin1String(kNetConfigSection), QStringLiteral("Port"), QString::number(office->Start(0)));
    app->WriteConfigText(QLatin1String(kNetConfigSection), QStringLiteral("Timeout"), QStringLiteral("5"));
  }
  // The office may still be null if the set-up ended early. It is stopped before the base class
  // takes down what the set-up built first.
  void TearDown() override {
    if (office) office->Stop();
    TaxPayTest::TearDown();
  }

  // The non-resident month (the current one): one labour row at 3 percent and one at 20.
  QString DeclareNonResident(const QString& month = kMonth) {
    // OR IGNORE lets one test declare several months: a person already stored is kept and the
    // insert does not fail.
    Exec(
        QStringLiteral("INSERT OR IGNORE INTO NSRJCXXZB (KJYWRID, NSRID, XM, ZZLX, ZZHM, GJ, ZZRDJXH) VALUES "
                       "(7, 'P1', 'Person P1', '208', 'E1001', '840', 'R0001')"));
    // The person went straight into the table, past the service, so the service is reset before
    // the declaration needs that person.
    TaxNsrManager()->Reset();
    // The rows owe 1000 * 3% = 30 and 5000 * 20% = 1000, together the 1030 that the payment tests
    // expect. Each arg call fills the lowest marker still open, in every place it occurs, so the
    // income lands in both SRE and YNSSDE and the tax in both YNSE and YBTSE.
    for (const auto& [sdxm, rate, sre, tax] : {std::tuple{"0400", 3, 1000, 30}, {"0102", 20, 5000, 1000}})
      Exec(QStringLiteral("INSERT INTO Kel_FJM_LDSDB (KJYWRID, NSRID, SDYF, SDXM, SRE, YNSSDE, SL, YNSE, YKJSE, YBTSE) "
                          "VALUES (7, 'P1', '%1', '%2', %3, %3, %4, %5, 0, %5)")
               .arg(month, QLatin1String(sdxm))
               .arg(sre)
               .arg(rate)
               .arg(tax));
    return Declare(ManagerOf(Kel_FJM_CategoryManager()));
  }

  // The resident month: one wage item computed; fed back unless told not to.
  QString DeclareResident(bool feedBack = true) {
    Exec(
        QStringLiteral("INSERT INTO NSRJCXXZB (KJYWRID, NSRID, GH, XM, ZZLX, ZZHM, RZSGCYLX, RZSGRQ, NSRZT) "
                       "VALUES (7, 'A', 'A', '张三', '201', '110105199003071239', 10, '2020-01-01', 0)"));
    TaxNsrManager()->Reset();
    const IntfPtr<IKel_YKYJ_TaxItemManager> wages = Kel_YKYJ_CategoryManager()->GetGZXJManager();
    IntfPtr<IKel_YKYJ_TaxItem> item;
    EXPECT_EQ(wages->NewTaxItem(item, {}), 0);
    IntfPtr<INsrItem> person;
    TaxNsrManager()->FindNsrItem(QStringLiteral("A"), person);
    item->SetNsr(person.get());
    item->SetValue(QStringLiteral("SRE"), QStringLiteral("20000"));
    EXPECT_EQ(wages->SaveTaxItem(item.get(), QStringLiteral("SAVETYPE=INSERT;")), 0)
        << wages->GetErrorInfo()->GetText().toStdString();
    // The wage item carries only its income of 20000; the tax has to be computed before the month
    // is declared.
    EXPECT_EQ(Kel_YKYJ_CalcManager()->CalcTax(nullptr), 0);
    return Declare(ManagerOf(Kel_YKYJ_CategoryManager()), feedBack);
  }

  // Brings either category's declare manager to the common interface, so that one Declare serves
  // both kinds of month. The temporary pointer lives until the new one has been built from it.
  template <class Category>
  static IntfPtr<IKel_DeclareManager> ManagerOf(const IntfPtr<Category>& category) {
    return IntfPtr<IKel_DeclareManager>(category->GetDeclareManager().get());
  }

  // Declared and fed back accepted; the declaration's number.
  QString Declare(const IntfPtr<IKel_DeclareManager>& manager, bool feedBack = true) {
    manager->ReSet();
    const IntfPtr<IKel_DeclareInfo> info = manager->GetDeclareInfo();
    EXPECT_TRUE(info);
    // EXPECT_TRUE records the failure but goes on, so this return keeps the lines below from using
    // a null record. The caller then gets an empty number.
    if (!info) return {};
    EXPECT_EQ(manager->Declare(info.get(), nullptr), 0) << manager->GetErrorInfo()->GetText().toStdString();
    // The number is already known once the declaration is sent; whether the office accepted it
    // stays unchecked on this path.
    if (!feedBack) return info->GetWYSBH();
    EXPECT_EQ(manager->FeedBack(info.get(), nullptr), 0) << manager->GetErrorInfo()->GetText().toStdString();
    EXPECT_EQ(info->GetSBFKBZ(), SBFKBZ_Accepted) << manager->GetErrorInfo()->GetText().toStdString();
    return info->GetWYSBH();
  }

  // The hosting platform's type as the user's settings give it.
  void SetPlatformType(const char* type) {
    const QString path = root.Path() + QStringLiteral("/config/SysConfig.ini");
    QByteArray settings = ReadFile(path);
    // A section written by an earlier call is cut out first, so that the file holds one [Platform]
    // section. Only the exact texts for C4 and M9 are matched, so a further type needs its own
    // replacement here.
    settings.replace("[Platform]\nType=C4\n", "").replace("[Platform]\nType=M9\n", "");
    WriteFile(path, settings + "\n[Platform]\nType=" + type + "\n");
  }

  // The order by number lets a test compare the whole list at once.
  QStringList StoredAgreements() {
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    EXPECT_TRUE(query->OpenSQL(QStringLiteral("SELECT SFXYDJUUID FROM SFXY WHERE KJYWRID = 7 ORDER BY SFXYDJUUID")));
    QStringList found;
    for (; !query->Eof(); query->Next()) found << query->Fields(0)->AsString();
    return found;
  }

  // --- bank vouchers: the records of the prints, what the office issued, the printed files
  // The current print's numbers (largest count) and the declaration's.
  QString RowNumbers(const QString& wysbh) {
    return Scalar(
        QStringLiteral("SELECT YHDZSPHM FROM YHDJKPZXXB WHERE WYSBH = '%1' ORDER BY DYCS DESC LIMIT 1").arg(wysbh));
  }
  // The default table holds the non-resident declarations; for a resident month the caller has to
  // name Kel_YKYJ_SBZB.
  QString DeclarationNumbers(const QString& wysbh, const char* table = "Kel_FJM_SBZB") {
    return Scalar(QStringLiteral("SELECT YHDZSPHM FROM %1 WHERE WYSBH = '%2' ORDER BY SBCS DESC")
                      .arg(QLatin1String(table), wysbh));
  }
  // Asked of the office itself and not of the database, so a test can compare what was issued with
  // what the client stored.
  QStringList OfficeNumbers(const QString& wysbh) {
    QStringList numbers;
    for (const TBankVoucher& voucher : office->Office().BankVouchersOf(wysbh, TBankVoucher::vsIssued))
      numbers << voucher.dzsphm;
    return numbers;
  }
  static QStringList Printed() {
    QStringList files =
        QDir(DataRootPath() + QStringLiteral("Print")).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    // entryList answers bare file names; the directory is put in front so that each entry can be
    // opened as it stands.
    for (QString& file : files) file.prepend(DataRootPath() + QStringLiteral("Print/"));
    return files;
  }

  // Null until the set-up has made it. Through Office() a test changes balances, bank answers and
  // failures while the server runs.
  std::unique_ptr<TTaxOfficeServer> office;
};
