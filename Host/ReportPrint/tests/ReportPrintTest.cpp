// The report library through the host's platform service: the shipped voucher
// report printed to a PDF in Print/, read back; and what it refuses.

#include "PdfReading.h"

#include "Host/Services/tests/HostTestSupport.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostServiceIntfs.h"
#include "Common/Framework/f_ServiceIntf.h"
#include "Platform/DataRoot.h"

#include <QColor>
#include <QDir>
#include <QImage>

namespace {

// Holds what a print call takes: a parameter list, a picture list and an open data set without
// rows. Each test fills in what it needs and calls Print.
class ReportPrint_ : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    GetListService(lists);
    lists->NewStringList(params);
    lists->NewStringList(pictures);
    data = GetBaseFuncs()->NewDataSet();
    // The names must be those of the template's band fields, and the sizes must not exceed the
    // data description's, or the library refuses the print.
    data->AddField(QStringLiteral("ZSXMMC"), kDataSetFieldText, 64);
    data->AddField(QStringLiteral("ZSPMMC"), kDataSetFieldText, 64);
    data->AddField(QStringLiteral("YJSE"), kDataSetFieldText, 32);
    data->Open();
  }
  void TearDown() override {
    // The interfaces are let go before the base class takes the host down.
    params = pictures = nullptr;
    data = nullptr;
    lists = nullptr;
    HostTest::TearDown();
  }
  // The rows differ only in the amount, so a test can tell them apart in the PDF's text by it.
  void AddLine(const QString& amount) {
    data->Append();
    data->SetFieldText(QStringLiteral("ZSXMMC"), QStringLiteral("个人所得税"));
    data->SetFieldText(QStringLiteral("ZSPMMC"), QStringLiteral("工资薪金所得"));
    data->SetFieldText(QStringLiteral("YJSE"), amount);
    data->Post();
  }
  static QString Report(const char* name) { return StageDir() + QStringLiteral("/Report/") + QLatin1String(name); }
  // The defaults are the voucher's own template and description; a refusal test replaces one of
  // them. The message receives the PDF's path on success and the reason otherwise.
  bool Print(QString& message, const QString& templatePath = Report("rpt_DKDJYHDJKPZ.rav"),
             const QString& dataPath = Report("rpt_DKDJYHDJKPZ.xml")) {
    return GetPlatform()->PrintReport(templatePath, dataPath, Report("PrinterSet.xml"), true, false, 0, data.get(),
                                      params.get(), message, pictures.get());
  }
  // The PDF files now in Print/; the list is also empty when the folder does not exist.
  static QStringList Printed() {
    return QDir(DataRootPath() + QStringLiteral("Print")).entryList({QStringLiteral("*.pdf")}, QDir::Files);
  }

  IntfPtr<IListService> lists;
  IntfPtr<IStringList> params;
  IntfPtr<IStringList> pictures;
  IntfPtr<IDataSet> data;
};

// Checks the result twice: the texts through pdftotext, and the picture through one pixel of the
// rendered page.
TEST_F(ReportPrint_, TheVoucherReportIsWrittenIntoPrintWithItsParametersRowsAndPicture) {
  params->SetValue(QStringLiteral("DZSPHM"), QStringLiteral("320260115000001"));
  params->SetValue(QStringLiteral("NSRMC"), QStringLiteral("北京测试有限公司"));
  params->SetValue(QStringLiteral("JEHJDX"), QStringLiteral("壹元壹角整"));
  params->SetValue(QStringLiteral("JEHJXX"), QStringLiteral("￥1.10"));
  // A parameter is text only: a placeholder inside a value stays as it is.
  params->SetValue(QStringLiteral("DYCS"), QStringLiteral("第 1 次打印 ${NSRMC}"));
  // The image is black all over, so any point inside the drawn picture can be sampled.
  QImage square(21, 21, QImage::Format_RGB32);
  square.fill(Qt::black);
  const QString bmp = root.Path() + QStringLiteral("/qr.bmp");
  ASSERT_TRUE(square.save(bmp, "BMP"));
  // The value is the path of an image file, found by the name that the template's picture carries.
  pictures->SetValue(QStringLiteral("BmpQRCode"), bmp);
  AddLine(QStringLiteral("1.10"));

  QString message;
  ASSERT_TRUE(Print(message)) << message.toStdString();
  // Only the beginning is compared because the rest of the name comes from the current time.
  EXPECT_TRUE(message.startsWith(DataRootPath() + QStringLiteral("Print/rpt_DKDJYHDJKPZ_"))) << message.toStdString();
  const QString text = PdfReading::Text(message);
  // The last text still shows its placeholder although NSRMC has a value in the list, which proves
  // that values are not substituted again.
  for (const char* shown : {"银行端缴税凭证", "320260115000001", "北京测试有限公司", "壹元壹角整", "￥1.10",
                            "工资薪金所得", "第 1 次打印 ${NSRMC}"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << "\n" << text.toStdString();
  const QString png = PdfReading::FirstPageAsPng(message, QStringLiteral("reportprint-voucher"));
  ASSERT_FALSE(png.isEmpty());
  // The picture's box (x 162..190 mm, y 92..120 mm inside 10 mm margins) is black.
  const QImage page(png);
  // The page is taken as 210 mm wide, so the pixel position does not depend on the picture's
  // resolution.
  const double dotsPerMm = page.width() / 210.0;
  // The box's centre is at 176 and 106 mm; the 10 mm margins move it to 186 and 116 on the page.
  // The point is therefore the middle of the picture.
  EXPECT_EQ(QColor(page.pixel(int(186 * dotsPerMm), int(116 * dotsPerMm))).lightness(), 0);
}

TEST_F(ReportPrint_, RowsBeyondABandsPageContinueOnTheNextAndAMissingPictureLeavesItsBoxEmpty) {
  // The amounts run from 1.00 to 7.00, so finding 7.00 shows that the last row was printed. Seven
  // rows make two pages when the band holds 4 to 6 rows and one copy is printed.
  for (int i = 0; i < 7; ++i) AddLine(QStringLiteral("%1.00").arg(i + 1));
  // The path names a folder, from which no image can be loaded; the print must succeed all the
  // same.
  pictures->SetValue(QStringLiteral("BmpQRCode"), root.Path() + QLatin1Char('/'));
  QString message;
  ASSERT_TRUE(Print(message)) << message.toStdString();
  EXPECT_EQ(PdfReading::PageCount(message), 2);
  EXPECT_TRUE(PdfReading::Text(message).contains(QStringLiteral("7.00")));
}

TEST_F(ReportPrint_, RefusalsSayWhyAndLeaveNoFile) {
  AddLine(QStringLiteral("1.10"));
  // The content is that of the valid template, so only its place can be the reason for the
  // refusal.
  const QString outside =
      WriteFile(root.Path() + QStringLiteral("/elsewhere.rav"), ReadFile(Report("rpt_DKDJYHDJKPZ.rav")));
  // It lies in the report folder to pass the check of the place. It describes ZSXMMC alone, so the
  // reason names ZSPMMC.
  const QString narrowDescription =
      WriteFile(StageDir() + QStringLiteral("/Report/test_narrow.xml"),
                "<DataDescription><Field name=\"ZSXMMC\" kind=\"1\" size=\"64\"/></DataDescription>");
  struct TCase {
    const char* Rule;
    QString Template;
    QString Description;
    QString Reason;
  };
  const TCase cases[] = {
      {"a template that is not there", Report("rpt_none.rav"), Report("rpt_DKDJYHDJKPZ.xml"),
       QStringLiteral("报表模板文件[%1]不存在。").arg(Report("rpt_none.rav"))},
      {"a template outside the report folder", outside, Report("rpt_DKDJYHDJKPZ.xml"),
       QStringLiteral("报表文件[%1]不在报表目录中。").arg(outside)},
      {"a field the description lacks", Report("rpt_DKDJYHDJKPZ.rav"), narrowDescription,
       QStringLiteral("报表数据描述中没有字段[ZSPMMC]。")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Rule);
    // A text set beforehand shows that the refusal really replaces the message.
    QString message = QStringLiteral("before");
    EXPECT_FALSE(Print(message, c.Template, c.Description));
    EXPECT_EQ(message, c.Reason);
    // These refusals are raised before the renderer opens a PDF, so nothing may appear in Print/.
    EXPECT_TRUE(Printed().isEmpty()) << Printed().join(QLatin1Char(',')).toStdString();
  }
  // Failed expectations do not end the test, so this removal is reached after them too.
  QFile::remove(narrowDescription);

  // Without a data set the band has nothing to print from.
  QString message;
  // The missing picture list does not change the reason, because the data set is checked before
  // any picture is drawn.
  EXPECT_FALSE(GetPlatform()->PrintReport(Report("rpt_DKDJYHDJKPZ.rav"), Report("rpt_DKDJYHDJKPZ.xml"),
                                          Report("PrinterSet.xml"), false, false, 0, nullptr, params.get(), message,
                                          nullptr));
  EXPECT_EQ(message, QStringLiteral("没有报表数据集。"));
}

}  // namespace
