// A month's payment from end to end through the real libraries, the host and
// the tax office: a non-resident and a resident declaration accepted, the
// agreements and the owed tax downloaded, the first paid in one exchange
// after the bank refused it, the second asynchronously with its result
// arriving later, the payment lists exported, and a third month declared to
// be paid at the bank with its vouchers printed; each declaration then says
// what the office holds.

#include "TaxPayExportSupport.h"
#include "TaxPayPaymentFixture.h"

#include "Common/Framework/ReportFile.h"
#include "Host/ReportPrint/tests/PdfReading.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>

namespace {

// The month after, paid at the bank counter.
const QString kBankMonth = QStringLiteral("202404");

class TaxPayRoad : public TaxPayPaymentTest {
 protected:
  void TearDown() override {
    nonResident = resident = nullptr;
    vouchers = nullptr;
    TaxPayPaymentTest::TearDown();
  }
  IntfPtr<IKel_DeclareInfo> RecordOf(bool residentReport, const QString& month = kMonth) {
    IntfPtr<IKel_DeclareInfo> info;
    (residentReport ? ManagerOf(Kel_YKYJ_CategoryManager()) : ManagerOf(Kel_FJM_CategoryManager()))
        ->LoadData(month, info);
    return info;
  }
  // The batch of the report among the downloaded ones, alone in a list of its own.
  IntfPtr<ITaxPayG3PCItems> BatchOf(const char* report) {
    const IntfPtr<ITaxPayG3PCItems> list = Manager()->NewPCItems();
    for (int i = 0; i < batches->GetCount(); ++i)
      if (batches->GetItem(i)->GetBBLB() == QLatin1String(report)) list->Add(batches->GetItem(i).get());
    EXPECT_EQ(list->GetCount(), 1) << report;
    return list;
  }
  void DownloadOwedTax() {
    ASSERT_EQ(Manager()->DownLoadMX(batches, Months(kMonth, kMonth).get(), nullptr), 0) << ErrorText();
  }
  // What the office holds of a declaration's payment, as the declaration's state says it.
  QString OfficeState(const QString& number) {
    const std::vector<TLevyLine> lines = office->Office().Levies(number);
    if (lines.empty()) return QStringLiteral("申报成功,未扣款");
    bool paid = true;
    for (const TLevyLine& line : lines) paid = paid && line.yjse == line.ybtse && !line.dzsphm.isEmpty();
    return paid ? QStringLiteral("申报成功,扣款成功") : QStringLiteral("申报成功,未扣款");
  }
  int PaidLines() { return Count(QStringLiteral("SELECT COUNT(*) FROM JKMX WHERE KJYWRID = 7 AND SJSE > 0")); }
  int OfficePaidLines(const QString& number) {
    int paid = 0;
    for (const TLevyLine& line : office->Office().Levies(number)) paid += line.yjse > 0;
    return paid;
  }
  int32_t Export(const char* kind, IInterface* list, const QString& fileName) {
    Errors()->Clear();
    return Manager()->ExprotObjects(ExportInfoOf(QLatin1String(kind), list, fileName).get(), nullptr);
  }

  QString nonResidentNumber, residentNumber, bankNumber;
  IntfPtr<ITaxPayG3PCItems> nonResident, resident;
  IntfPtr<ITaxPayYHDJKPZItems> vouchers;
};

TEST_F(TaxPayRoad, ThreeMonthsArePaidAtOnceAsynchronouslyAndAtTheBankWithTheirListsAndVouchers) {
  // Declared and accepted at the office.
  nonResidentNumber = DeclareNonResident();
  residentNumber = DeclareResident();
  ASSERT_FALSE(nonResidentNumber.isEmpty());
  ASSERT_FALSE(residentNumber.isEmpty());
  EXPECT_EQ(RecordOf(false)->GetSBZTText(), QStringLiteral("申报成功,未扣款"));
  EXPECT_EQ(RecordOf(true)->GetSBZTText(), QStringLiteral("申报成功,未扣款"));

  // The agreements and the month's owed tax: a batch for each declaration.
  ASSERT_EQ(Manager()->DownLoadXY(agreements, nullptr), 0) << ErrorText();
  agreement = agreements->GetItem(agreements->IndexOfSFXYH(kAgreement));
  ASSERT_TRUE(agreement);
  DownloadOwedTax();
  ASSERT_EQ(batches->GetCount(), 2);

  // The detail print of what is to pay.
  const QString folder = root.Path() + QStringLiteral("/导出");
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString print = folder + QStringLiteral("/缴款明细打印.xls");
  ASSERT_EQ(Export("JKMX", batches.get(), print), 0) << ErrorText();
  EXPECT_EQ(ReportFileText(*Errors()), QStringLiteral("保存成功。文件路径：") + print);
  int levyItems = 0;
  for (int i = 0; i < batches->GetCount(); ++i) levyItems += batches->GetItem(i)->GetZSPMItems()->GetCount();
  EXPECT_EQ(SheetRows(print, 3, 9).size(), 2 + levyItems) << "a row per batch and per levy item";

  // The first, at once: the bank refuses, nothing is marked paid.
  const qint64 before = Balance();
  office->Office().SetBankAnswer(kAgentDjxh, kAgreement, {TBankAnswer::baRefuse, QStringLiteral("账户已冻结")});
  nonResident = BatchOf("SB0703");
  EXPECT_EQ(Manager()->PayTax(agreement.get(), nonResident, nullptr), -1);
  EXPECT_EQ(RecordOf(false)->GetKKFKBZ(), KKFKBZ_Failed);
  EXPECT_EQ(RecordOf(false)->GetSBZTText(), QStringLiteral("申报成功,扣款失败"));
  EXPECT_EQ(PaidLines(), 0);
  EXPECT_EQ(OfficePaidLines(nonResidentNumber), 0);
  EXPECT_EQ(Balance(), before);

  // Queried again once the bank deducts, and paid.
  office->Office().SetBankAnswer(kAgentDjxh, kAgreement, {TBankAnswer::baSuccess, {}});
  DownloadOwedTax();
  nonResident = BatchOf("SB0703");
  ASSERT_EQ(Manager()->PayTax(agreement.get(), nonResident, nullptr), 0) << ErrorText();
  EXPECT_EQ(RecordOf(false)->GetKKFKBZ(), KKFKBZ_Deducted);
  EXPECT_EQ(Balance(), before - 103000);

  // The second, asynchronously: the bank answers two seconds after the request.
  office->Office().SetBankAnswerDelay(2);
  DownloadOwedTax();
  ASSERT_EQ(batches->GetCount(), 1) << "the paid declaration owes nothing";
  resident = BatchOf("SB0701");
  QElapsedTimer sent;
  sent.start();
  ASSERT_EQ(Manager()->PayTax_YB(agreement.get(), resident, nullptr), 0) << ErrorText();
  EXPECT_EQ(RecordOf(true)->GetKKFKBZ(), KKFKBZ_Processing);
  EXPECT_EQ(RecordOf(true)->GetSBZTText(), QStringLiteral("申报成功,扣款处理中"));
  const int32_t early = Manager()->FeedBack_YB(nullptr, resident.get(), nullptr);
  if (sent.elapsed() < 2000) {
    EXPECT_EQ(early, -1) << "the bank has not answered yet";
    EXPECT_EQ(RecordOf(true)->GetKKFKBZ(), KKFKBZ_Processing);
  }
  // The result arrives later: asked for under the month until it comes.
  int32_t asked = early;
  for (QElapsedTimer waited; asked != 0 && (!waited.isValid() || waited.elapsed() < 20000);) {
    if (!waited.isValid()) waited.start();
    QThread::msleep(250);
    asked = Manager()->FeedBack_YB(Months(kMonth, kMonth).get(), nullptr, nullptr);
  }
  ASSERT_EQ(asked, 0) << ErrorText();
  EXPECT_EQ(RecordOf(true)->GetKKFKBZ(), KKFKBZ_Deducted);

  // The batch list as the query view loads it, exported.
  IntfPtr<ITaxPayG3PCItems> stored;
  const IntfPtr<ITaxPayG3PCQueryCondition> all = Months(kMonth, kMonth);
  all->Reset();
  ASSERT_EQ(Manager()->LoadObjects(all.get(), stored, nullptr), 0) << ErrorText();
  ASSERT_EQ(stored->GetCount(), 2);
  const QString list = folder + QStringLiteral("/缴款批次查询.xls");
  ASSERT_EQ(Export("LSCX_PC", stored.get(), list), 0) << ErrorText();
  const QStringList rows = SheetRows(list, 1, 7);
  ASSERT_EQ(rows.size(), 2);
  for (const QString& row : rows) {
    SCOPED_TRACE(row.toStdString());
    EXPECT_TRUE(row.contains(QStringLiteral("2024年03月"))) << "its income month";
    EXPECT_TRUE(row.endsWith(QStringLiteral("缴款成功"))) << "its state";
  }
  QStringList reports = {rows[0].section(u',', 2, 2), rows[1].section(u',', 2, 2)};
  reports.sort();
  EXPECT_EQ(reports, QStringList({QStringLiteral("综合所得预扣预缴表"), QStringLiteral("非居民代扣代缴表")}));
  stored = nullptr;

  // The next month, to be paid at the bank: declared and accepted.
  Manager()->SetPayTaxModel(QStringLiteral("YHD"));
  ASSERT_TRUE(GetCurrentPeriod()->ChangeIncomeMonth(kBankMonth, 0, nullptr));
  bankNumber = DeclareNonResident(kBankMonth);
  ASSERT_FALSE(bankNumber.isEmpty());
  EXPECT_EQ(RecordOf(false, kBankMonth)->GetSBZTText(), QStringLiteral("申报成功,未扣款"));

  // Its vouchers fetched from the office and printed: both levy lines on one voucher.
  vouchers = Manager()->NewYHDJKPZItems();
  ASSERT_EQ(Manager()->LoadTaxPayYHDJKPZObject(vouchers.get()), 0) << ErrorText();
  ASSERT_EQ(vouchers->GetCount(), 1) << "the month's one unpaid declaration";
  EXPECT_EQ(vouchers->GetItem(0)->GetDeclareInfo()->GetWYSBH(), bankNumber);
  ASSERT_EQ(Manager()->PrintYHJKPZ(vouchers.get(), nullptr), 0) << ErrorText();
  const QStringList numbers = OfficeNumbers(bankNumber);
  ASSERT_EQ(numbers.size(), 1);
  ASSERT_EQ(Printed().size(), 1);
  EXPECT_EQ(RowNumbers(bankNumber), numbers.front());
  EXPECT_EQ(DeclarationNumbers(bankNumber), numbers.front());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SJJE FROM YHDJKPZXXB WHERE WYSBH = '%1'").arg(bankNumber)).toDouble(), 1030);
  EXPECT_EQ(vouchers->GetItem(0)->GetDYCS(), 1);
  vouchers = nullptr;

  // The voucher as the user sees it.
  const QString voucher = Printed().front();
  const QString text = PdfReading::Text(voucher);
  for (const QString& shown : {QStringLiteral("银行端缴税凭证"), QStringLiteral("北京海淀测试一有限公司"), kAgentCode,
                               QStringLiteral("国家税务总局北京市海淀区税务局"), numbers.front(),
                               QStringLiteral("壹仟零叁拾元整"), QStringLiteral("￥1,030.00"),
                               QStringLiteral("1,000.00"), QStringLiteral("个人所得税"), QStringLiteral("第 1 次打印")})
    EXPECT_TRUE(text.contains(shown)) << shown.toStdString() << "\n" << text.toStdString();
  EXPECT_FALSE(PdfReading::FirstPageAsPng(voucher, QStringLiteral("taxpay-road-voucher")).isEmpty());

  // Each declaration says what the office holds: the first two paid, the third not yet.
  for (const auto& [residentReport, month, number, state] :
       {std::tuple{false, kMonth, nonResidentNumber, "申报成功,扣款成功"},
        std::tuple{true, kMonth, residentNumber, "申报成功,扣款成功"},
        std::tuple{false, kBankMonth, bankNumber, "申报成功,未扣款"}}) {
    SCOPED_TRACE(number.toStdString());
    ASSERT_FALSE(office->Office().Levies(number).empty());
    EXPECT_EQ(RecordOf(residentReport, month)->GetSBZTText(), OfficeState(number));
    EXPECT_EQ(OfficeState(number), QString::fromUtf8(state));
  }
}

}  // namespace
