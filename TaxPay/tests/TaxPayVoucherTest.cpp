// Bank-side payment vouchers against the tax office: the records of the
// month, printed to PDF and recorded, printed again; the steps that refuse
// an answer.

#include "TaxPayVoucherFixture.h"

#include "Host/ReportPrint/tests/PdfReading.h"
#include "Platform/DataRoot.h"
#include "TaxPay/TaxPayVoucherAnswer.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <qrencode.h>

#include <functional>
#include <memory>

namespace {

// One declaration with three vouchers must end as one YHDJKPZXXB row, not three: the row carries
// the comma-joined numbers, the summed amount and the print count. The second half prints the same
// record again and checks that the count moves and the numbers do not.
TEST_F(TaxPayVoucher, ThreeVouchersArePrintedRecordedOnceAndCountedAgainWhenPrintedAgain) {
  const QString wysbh = DeclareWithLines({110, 220, 330});
  Load();
  ASSERT_EQ(items->GetCount(), 1);
  EXPECT_EQ(items->GetItem(0)->GetDYCS(), 0);
  ASSERT_EQ(Manager()->PrintYHJKPZ(items.get(), nullptr), 0) << ErrorText();

  const QStringList numbers = OfficeNumbers(wysbh);
  ASSERT_EQ(numbers.size(), 3);
  ASSERT_EQ(Printed().size(), 3);
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM YHDJKPZXXB WHERE WYSBH = '%1'").arg(wysbh)), 1);
  EXPECT_EQ(RowNumbers(wysbh), numbers.join(QLatin1Char(',')));
  // SJJE is the sum over the declaration's vouchers: 110 + 220 + 330 cents make 6.60.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SJJE FROM YHDJKPZXXB WHERE WYSBH = '%1'").arg(wysbh)).toDouble(), 6.6);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT DYCS FROM YHDJKPZXXB WHERE WYSBH = '%1'").arg(wysbh)), QStringLiteral("1"));
  EXPECT_EQ(DeclarationNumbers(wysbh), numbers.join(QLatin1Char(',')));

  // The first voucher as the user sees it.
  const QString first = Printed().front();
  const QString text = PdfReading::Text(first);
  for (const QString& shown :
       {QStringLiteral("北京海淀测试一有限公司"), kAgentCode, numbers.front(), QStringLiteral("壹元壹角整"),
        QStringLiteral("￥1.10"), QStringLiteral("第 1 次打印"), QStringLiteral("个人所得税")})
    EXPECT_TRUE(text.contains(shown)) << shown.toStdString() << "\n" << text.toStdString();
  EXPECT_FALSE(PdfReading::FirstPageAsPng(first, QStringLiteral("taxpay-voucher")).isEmpty());

  // The picture written for the last voucher holds libqrencode's modules of its text.
  const QImage picture(GetSubAppInfo()->GetWorkPath() + wysbh + QStringLiteral(".bmp"));
  // The file name holds the WYSBH but no voucher number, so the three vouchers share one picture
  // file and the last one printed is what remains to compare.
  ASSERT_FALSE(picture.isNull());
  const TBankVoucher last = office->Office().BankVouchersOf(wysbh, TBankVoucher::vsIssued).back();
  // The encoded text is voucher number, amount and jkqx joined by bars; the third line of 330
  // cents gives the 3.30.
  const QString qrText = last.dzsphm + QStringLiteral("|3.30|") + last.jkqx;
  // Version 0 lets libqrencode pick the smallest symbol that fits, and the last argument keeps the
  // text case-sensitive. The result is heap memory that has to go back through QRcode_free, and is
  // null on failure.
  const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
      QRcode_encodeString(qrText.toUtf8().constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), &QRcode_free);
  ASSERT_TRUE(code);
  // Each module is 4 pixels wide, with a margin of 4 modules on both sides: a symbol of 21 modules
  // gives (21 + 8) * 4 = 116 pixels.
  ASSERT_EQ(picture.width(), (code->width + 8) * 4);
  int differing = 0;
  for (int y = 0; y < code->width; ++y)
    for (int x = 0; x < code->width; ++x) {
      // Samples one pixel inside the module, past the margin: module (0, 0) is read at pixel (17,
      // 17). In libqrencode's data only the lowest bit tells dark from light; the higher bits
      // describe the module's role, hence the mask.
      const bool dark = qGray(picture.pixel((x + 4) * 4 + 1, (y + 4) * 4 + 1)) < 128;
      differing += dark != bool(code->data[y * code->width + x] & 1);
    }
  EXPECT_EQ(differing, 0);

  // Printed again: the same numbers, counted as the second print.
  Load();
  ASSERT_EQ(Manager()->PrintYHJKPZ(items.get(), nullptr), 0) << ErrorText();
  ASSERT_EQ(Printed().size(), 6);
  EXPECT_TRUE(PdfReading::Text(Printed().at(3)).contains(QStringLiteral("第 2 次打印")));
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM YHDJKPZXXB WHERE WYSBH = '%1' AND DYCS = 2 AND YHDZSPHM = '%2'")
                      .arg(wysbh, numbers.join(QLatin1Char(',')))),
            1);
  EXPECT_EQ(items->GetItem(0)->GetDYCS(), 2);
}

// Four declarations separate the filters: EARLIER falls out by its month and PAID by
// KKFKBZ_Deducted, while FAILED stays because a failed deduction still leaves the tax to be paid.
TEST_F(TaxPayVoucher, OnlyTheCurrentMonthsAcceptedUnpaidDeclarationsGetRecords) {
  AddDeclaration({.table = "Kel_FJM_SBZB", .month = "202403", .wysbh = "UNPAID"});
  AddDeclaration({.table = "Kel_FJM_SBZB", .month = "202402", .wysbh = "EARLIER"});
  AddDeclaration({.table = "Kel_YKYJ_SBZB", .month = "202403", .wysbh = "PAID", .kkfkbz = KKFKBZ_Deducted});
  AddDeclaration({.table = "Kel_FLSD_SBZB", .month = "202403", .wysbh = "FAILED", .kkfkbz = KKFKBZ_Failed});
  // Of the two rows for id 7 the one with the later DYSJ must win, giving A1,A2, 2 and 7.5. The
  // row of id 8 has the same WYSBH and the highest DYCS, so it would show up if the lookup left
  // out KJYWRID.
  Exec(
      QStringLiteral("INSERT INTO YHDJKPZXXB (KJYWRID, WYSBH, YHDZSPHM, DYCS, DYSJ, SJJE) VALUES "
                     "(7, 'UNPAID', 'A1', 1, '2024-04-02 10:00:00', 5), (7, 'UNPAID', 'A1,A2', 2, "
                     "'2024-04-03 10:00:00', 7.5), (8, 'UNPAID', 'X', 9, '2024-04-03 10:00:00', 1)"));
  Load();
  ASSERT_EQ(items->GetCount(), 2);
  QStringList found;
  for (int i = 0; i < items->GetCount(); ++i) found << items->GetItem(i)->GetDeclareInfo()->GetWYSBH();
  found.sort();
  EXPECT_EQ(found, (QStringList{QStringLiteral("FAILED"), QStringLiteral("UNPAID")}));
  for (int i = 0; i < items->GetCount(); ++i) {
    const IntfPtr<ITaxPayYHDJKPZItem> item = items->GetItem(i);
    SCOPED_TRACE(item->GetDeclareInfo()->GetWYSBH().toStdString());
    const bool printed = item->GetDeclareInfo()->GetWYSBH() == QLatin1String("UNPAID");
    // FAILED has no print row, so its number, count and amount stay at their empty values.
    EXPECT_EQ(item->GetYHDZSPHM(), printed ? QStringLiteral("A1,A2") : QString());
    EXPECT_EQ(item->GetDYCS(), printed ? 2 : 0);
    EXPECT_EQ(item->GetSJJE(), printed ? Currency(7.5) : Currency());
  }
}

TEST_F(TaxPayVoucher, AFailureOnTheSecondRecordLeavesTheFirstPrintedAndRecorded) {
  const QString wysbh = DeclareWithLines({110});
  // A restricted-share declaration comes after the non-resident one.
  AddDeclaration({.table = "Kel_XSGZR_SBZB", .month = "202403", .wysbh = "NOT-AT-THE-OFFICE"});
  Load();
  ASSERT_EQ(items->GetCount(), 2);
  // One failing record makes the whole call return -1, yet what was done for the record before it
  // is kept.
  EXPECT_EQ(Manager()->PrintYHJKPZ(items.get(), nullptr), -1);
  EXPECT_EQ(Printed().size(), 1);
  EXPECT_EQ(RowNumbers(wysbh), OfficeNumbers(wysbh).join(QLatin1Char(',')));
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM YHDJKPZXXB WHERE WYSBH = 'NOT-AT-THE-OFFICE'")), 0);
  EXPECT_FALSE(Errors()->GetText().isEmpty());
}

// The office knows of the payment before the local declaration does. Until the feedback has run,
// loading still offers the record and the office has to refuse it; afterwards loading leaves it
// out.
TEST_F(TaxPayVoucher, VouchersPaidAtTheBankAreFedBackAndNotIssuedAgain) {
  const QString wysbh = DeclareWithLines({110, 220});
  Load();
  ASSERT_EQ(Manager()->PrintYHJKPZ(items.get(), nullptr), 0) << ErrorText();
  for (const QString& number : OfficeNumbers(wysbh)) ASSERT_TRUE(office->Office().PayVoucherAtCounter(number));

  // The office refuses the paid declaration and says why.
  Load();
  ASSERT_EQ(items->GetCount(), 1);
  EXPECT_EQ(Manager()->PrintYHJKPZ(items.get(), nullptr), -1);
  EXPECT_TRUE(Errors()->GetText().contains(QStringLiteral("已缴款或无欠税"))) << ErrorText();

  // The declaration's feedback reports the payment.
  const IntfPtr<IKel_DeclareManager> manager = ManagerOf(Kel_FJM_CategoryManager());
  manager->ReSet();
  const IntfPtr<IKel_DeclareInfo> info = manager->GetDeclareInfo();
  ASSERT_EQ(manager->FeedBack(info.get(), nullptr), 0) << manager->GetErrorInfo()->GetText().toStdString();
  EXPECT_EQ(info->GetKKFKBZ(), KKFKBZ_Deducted);
  Load();
  EXPECT_EQ(items->GetCount(), 0) << "a paid declaration has no vouchers to print";
}

// Drives single steps of the print with answer files written by hand, so that malformed or sparse
// answers can be tried without the office.
class TaxPayVoucherSteps : public TaxPayStepsTest {
 protected:
  void TearDown() override {
    items = nullptr;
    TaxPayStepsTest::TearDown();
  }
  // Gives null when nothing was loaded, so callers assert the pointer first. EXPECT is used
  // because gtest's ASSERT macros need a function returning void. The items member keeps the list
  // alive while the test holds its item.
  IntfPtr<ITaxPayYHDJKPZItem> Record(const char* wysbh) {
    AddDeclaration({.table = "Kel_FJM_SBZB", .month = "202403", .wysbh = wysbh});
    items = manager->NewYHDJKPZItems();
    EXPECT_EQ(manager->LoadTaxPayYHDJKPZObject(items.get()), 0);
    return items->GetCount() > 0 ? items->GetItem(0) : nullptr;
  }
  QString Answer(const QByteArray& vouchers) {
    return WriteFile(root.Path() + QStringLiteral("/answer.xml"),
                     "<taxML><jkxxGrid>" + vouchers + "</jkxxGrid></taxML>");
  }
  IntfPtr<ITaxPayYHDJKPZItems> items;
};

// The first voucher is complete, yet the missing dzsphm of the second refuses the whole answer: N1
// reaches neither the table nor the declaration.
TEST_F(TaxPayVoucherSteps, AVoucherWithoutNumberIsRefusedAndNothingRecorded) {
  const IntfPtr<ITaxPayYHDJKPZItem> item = Record("W1");
  ASSERT_TRUE(item);
  const QString answer =
      Answer("<jkxxGridlb><dzsphm>N1</dzsphm><yjse>1.10</yjse></jkxxGridlb><jkxxGridlb><yjse>2.20</yjse></jkxxGridlb>");
  EXPECT_EQ(manager->DoSaveYHDZSPHM(answer, *item), -1);
  EXPECT_EQ(manager->GetErrorInfo()->GetText(), QStringLiteral("银行端缴款凭证解析出错"));
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM YHDJKPZXXB")), 0);
  EXPECT_EQ(item->GetDeclareInfo()->GetYHDZSPHM(), QString());
}

TEST_F(TaxPayVoucherSteps, AVoucherWithoutQRCodeIsPrintedWithoutPicture) {
  const IntfPtr<ITaxPayYHDJKPZItem> item = Record("W2");
  ASSERT_TRUE(item);
  const QString answer = Answer(
      "<jkxxGridlb><dzsphm>N2</dzsphm><yjse>1.10</yjse><cnyjse>壹元壹角整</cnyjse><szxxGrid><szxxGridlb>"
      "<zsxmMc>个人所得税</zsxmMc><sjje>1.1</sjje></szxxGridlb></szxxGrid></jkxxGridlb>");
  ASSERT_EQ(manager->DoPrintYHJKPZ(answer, *item), 0) << manager->GetErrorInfo()->GetText().toStdString();
  const QStringList printed =
      QDir(DataRootPath() + QStringLiteral("Print")).entryList({QStringLiteral("*.pdf")}, QDir::Files);
  ASSERT_EQ(printed.size(), 1);
  EXPECT_TRUE(PdfReading::Text(DataRootPath() + QStringLiteral("Print/") + printed.front())
                  .contains(QStringLiteral("壹元壹角整")));
  // An answer whose QR text is no strict base64 bitmap writes no picture either.
  IntfPtr<IListService> lists;
  GetListService(lists);
  IntfPtr<IStringList> pictures;
  lists->NewStringList(pictures);
  TVoucher forged;
  forged.QrCode = QStringLiteral("PHN2Zz4=");
  // A refused picture returns -1 and leaves BmpQRCode at the bare work folder, with no file name
  // behind it.
  EXPECT_EQ(manager->InitYHJKPZPrintQRCode(*pictures, *item, forged), -1);
  EXPECT_EQ(pictures->GetValue(QStringLiteral("BmpQRCode")), GetSubAppInfo()->GetWorkPath());
}

TEST_F(TaxPayVoucherSteps, AMissingReportTemplateFailsWithThePrintersReason) {
  const IntfPtr<ITaxPayYHDJKPZItem> item = Record("W3");
  ASSERT_TRUE(item);
  const QString answer = Answer("<jkxxGridlb><dzsphm>N3</dzsphm><yjse>1.10</yjse></jkxxGridlb>");
  // An installation whose report folder lacks the voucher's template.
  const QString install = root.Path() + QStringLiteral("/install/");
  QDir().mkpath(install + QStringLiteral("VXCORE/Base"));
  QDir().mkpath(install + QStringLiteral("Report"));
  // The plug-in and both XML files are copied so that the missing .rav template is what stops the
  // print.
  ASSERT_TRUE(QFile::copy(StageDir() + QStringLiteral("/VXCORE/Base/PelmoraReportPrint.so"),
                          install + QStringLiteral("VXCORE/Base/PelmoraReportPrint.so")));
  for (const char* file : {"rpt_DKDJYHDJKPZ.xml", "PrinterSet.xml"})
    ASSERT_TRUE(QFile::copy(StageDir() + QStringLiteral("/Report/") + QLatin1String(file),
                            install + QStringLiteral("Report/") + QLatin1String(file)));
  IntfPtr<IServiceFactory> factory;
  GetServiceFactory(factory);
  IntfPtr<IVariables> variables;
  factory->GetVariables(variables);
  const QString before = variables->GetValue(QStringLiteral("InstallDir"));
  variables->SetValue(QStringLiteral("InstallDir"), install);
  // An EXPECT, so that a failure does not leave the test before InstallDir is put back; later code
  // in the process reads the same variable.
  EXPECT_EQ(manager->DoPrintYHJKPZ(answer, *item), -1);
  variables->SetValue(QStringLiteral("InstallDir"), before);
  EXPECT_EQ(manager->GetErrorInfo()->GetText(),
            QStringLiteral("报表模板文件[%1Report/rpt_DKDJYHDJKPZ.rav]不存在。").arg(install));
}

}  // namespace
