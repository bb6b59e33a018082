// The take-over report as a user sees it: opened by the host's windowed
// user-interface service in its message box.

#include "BulkTestSupport.h"

#include "Common/Framework/ErrorInfo.h"
#include "Host/Frame/MessageBoxForm.h"
#include "Host/Frame/WindowedUIService.h"
#include "Platform/TextCodec.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/UIApplication.h"

#include <QFile>
#include <QTimer>

namespace {

// Takes a report from a real import and shows it in the real message box, with a timer playing the
// user who reads it and presses the button.
class TakeOverReportView : public BulkTest {
 protected:
  void SetUp() override {
    BulkTest::SetUp();
    // The application must exist before the first form is created.
    TFormDriver::EnsureApplication();
    manager = new TTestManager<IKel_FJM_TaxItemManagerLWBC>();
    ASSERT_EQ(manager->Init(), 0) << manager->GetErrorInfo()->GetText().toStdString();
  }
  void TearDown() override {
    manager = nullptr;
    BulkTest::TearDown();
  }
  void AddRow(const char* nsrid, int sre) {
    Exec(QStringLiteral("INSERT INTO Kel_FJM_LDSDB (KJYWRID, NSRID, SDYF, KJYF, SDXM, SRE, YKJSE, QSRQ, ZZRQ) "
                        "VALUES (%1, '%2', '201902', '201902', '0401', %3, 0, '201902', '201902')")
             .arg(kTestAgent)
             .arg(QLatin1String(nsrid))
             .arg(sre));
  }
  // The text the windowed service's box shows for the file; saves its picture when named.
  static QString Shown(const QString& fileName, const QString& picture = {}) {
    QString text;
    // Execute blocks until the box is closed, so the reading and the click are queued beforehand
    // and run from the box's own event loop. The captured references stay valid because Execute
    // returns only after that.
    QTimer::singleShot(0, [&] {
      for (int i = 0; i < Screen().FormCount(); ++i) {
        auto* box = dynamic_cast<TMessageBoxForm*>(Screen().Forms(i));
        if (!box || !box->Visible()) continue;
        text = box->TextLabel()->Caption();
        EXPECT_LE(box->TextLabel()->Left() + box->TextLabel()->Width(), box->ClientWidth()) << "no line runs out";
        if (!picture.isEmpty()) TFormDriver::SavePng(box, picture);
        // Pressing the first button closes the box and makes Execute return 1; without the click
        // the test would hang.
        TFormDriver::Click(box->Buttons(0));
      }
    });
    const IntfPtr<IUIService> ui(new TWindowedUIService());
    EXPECT_EQ(ui->NewMessageDialog()->Execute(fileName, QStringLiteral("确定"), QStringLiteral("复制往月信息")), 1);
    return text;
  }
  IntfPtr<TTestManager<IKel_FJM_TaxItemManagerLWBC>> manager;
};

TEST_F(TakeOverReportView, TheWindowedServiceShowsTheReportsChineseLines) {
  AddPersons({QStringLiteral("N1|Alice|E001"), QStringLiteral("N3|Carol|E003|1")});
  AddRow("N1", 1000);
  AddRow("N2", 2000);  // the person left the register
  AddRow("N3", 3000);  // abnormal now
  // The import succeeds although two of its three rows fail; the failures appear in the report
  // only.
  ASSERT_EQ(manager->ImportFromPreMonth(QStringLiteral("201902"), 0, nullptr, nullptr), 0)
      << manager->GetErrorInfo()->GetText().toStdString();
  const IntfPtr<IErrorInfo> errors = manager->GetErrorInfo();
  QString report;
  // The report's file name travels as the text of the error entry with the report code, so it is
  // looked up by code and not by position.
  for (int i = 0; i < errors->GetCount(); ++i)
    if (errors->GetErrorCode(i) == kReportFileErrorCode) report = errors->GetErrorText(i);
  ASSERT_FALSE(report.isEmpty());

  const QString shown = Shown(report, QStringLiteral("nonresident-takeover-report.png"));
  for (const char* line : {"复制往月信息", "成功复制【1】条，失败【2】条", "失败明细信息如下：",
                           "姓名[Carol] 证照类型[外国护照] 证照号码[E003]，人员状态为[非正常]。"}) {
    EXPECT_TRUE(shown.contains(Utf8(line))) << line << " in " << shown.toStdString();
  }

  // A report of an earlier version, in GBK, still shows.
  const QString earlier = TempPath(QStringLiteral("earlier-report.~tmp"));
  QFile file(earlier);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  // The text just shown is written back in GBK, so the second box must find the encoding by itself
  // to show the same characters.
  file.write(EncodeText(shown, "GBK"));
  file.close();
  EXPECT_EQ(Shown(earlier), shown);
}

}  // namespace
