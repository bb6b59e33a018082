// The import options of a resident month: the options offered, the OK
// button's caption and size, and the month and mode handed back.

#include "CONTROLS/Grid/f_FrmImport_AccuLabor_Config.h"
#include "CONTROLS/vxControls/KelSpeedButton.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Host/Services/RecordingUIService.h"
#include "Host/Services/tests/HostTestSupport.h"

#include "Platform/UI/TestDriver/ContactSheet.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/Timer.h"
#include "Platform/UI/UIApplication.h"

#include <functional>

namespace {

// Checks what the import options dialog offers and hands back by operating its controls while it
// is open. Run builds and prepares the dialog itself and keeps its month and mode, while Show goes
// through ShowPromtImp and has to find the dialog among the open forms. Either way the script runs
// inside the modal loop and must end it, by a button or a modal result, or the call does not
// return. The labour kind's dialog is read right after Prepare, without being shown.
class ImportConfig : public HostTest {
 protected:
  void SetUp() override {
    TFormDriver::EnsureApplication();
    HostTest::SetUp();
    recorder = GetUIService().As<IUIRecorder>();
  }
  void TearDown() override {
    UIApplication().DestroyComponents();
    TFormDriver::ProcessMessages();
    recorder = nullptr;
    HostTest::TearDown();
  }
  // The dialog prepared with the months, run with the script.
  TModalResult Run(const QString& months, const std::function<void(TFrm_ImportConfig*)>& script) {
    auto* d = CreateForm<TFrm_ImportConfig>(nullptr);
    d->Prepare(QStringLiteral("正常工资薪金所得"), months, QStringLiteral("201903"));
    const TModalResult result = TFormDriver::RunModal(d, [&] { script(d); });
    // Copied into the fixture before the form is freed, so that a test can compare them after Run
    // has returned.
    resultMonth = d->ResultMonth();
    mode = d->Mode();
    FreeObject(d);
    return result;
  }
  // ShowPromtImp without a wage-and-salary manager: the dialog opens as far as it was prepared.
  bool Show(QString& month, uint8_t& chosen, const std::function<void(TFrm_ImportConfig*)>& script) {
    // ShowPromtImp blocks until its dialog closes and hands out no pointer to it, so a timer looks
    // through the screen's forms every 50 ms until the dialog is visible.
    TTimer timer(nullptr);
    timer.SetInterval(50);
    timer.OnTimer = [&](TObject*) {
      TFrm_ImportConfig* d = nullptr;
      for (int i = 0; i < Screen().FormCount() && !d; ++i) d = dynamic_cast<TFrm_ImportConfig*>(Screen().Forms(i));
      if (!d || !d->Visible()) return;
      // Stopped before the script runs: the script's clicks may process messages, and another tick
      // would then start it a second time.
      timer.SetEnabled(false);
      script(d);
    };
    timer.SetEnabled(true);
    return ShowPromtImp(month, chosen, nullptr);
  }

  IntfPtr<IUIRecorder> recorder;
  QString resultMonth;
  uint8_t mode = 0;
};

}  // namespace

TEST_F(ImportConfig, WithoutMonthsTheTemplateImportIsChosen) {
  EXPECT_EQ(Run(QString(),
                [](TFrm_ImportConfig* d) {
                  EXPECT_FALSE(d->pnlTop->Visible());
                  EXPECT_TRUE(d->RBtnImport->Checked());
                  EXPECT_EQ(d->btnOk->Caption(), QStringLiteral("导入"));
                  EXPECT_EQ(d->btnOk->Width(), 60);
                  // "立即生成数据" in a 14-pixel font: 6 × 14 + 24.
                  d->btnOk->Font()->SetHeight(-14);
                  d->RBtn0GZ->Click();
                  EXPECT_EQ(d->btnOk->Caption(), QStringLiteral("立即生成数据"));
                  EXPECT_EQ(d->btnOk->Width(), 108);
                  // The wider button must still end 12 pixels before the close button.
                  EXPECT_EQ(d->btnOk->Left() + d->btnOk->Width() + 12, d->btnBtnClose->Left());
                  d->SetModalResult(mrCancel);
                }),
            mrCancel);
}

TEST_F(ImportConfig, CancellingLeavesTheMonthAndZeroRowsGiveModeThree) {
  QString month = QStringLiteral("201903");
  // 9 is neither of the modes expected below, so the 0 after cancelling shows that the mode is
  // written even when the call returns false.
  uint8_t chosen = 9;
  EXPECT_FALSE(Show(month, chosen, [](TFrm_ImportConfig* d) { TFormDriver::Click(d->btnBtnClose); }));
  EXPECT_EQ(month, QStringLiteral("201903"));
  EXPECT_EQ(chosen, 0);
  EXPECT_TRUE(Show(month, chosen, [](TFrm_ImportConfig* d) {
    d->RBtn0GZ->Click();
    TFormDriver::Click(d->btnOk);
  }));
  EXPECT_EQ(chosen, 3);
  EXPECT_EQ(month, QStringLiteral("201903"));
}

// The month copied is the combo box's entry when confirming; the month being filled is not offered.
TEST_F(ImportConfig, CopyingReturnsTheMonthChosenInTheComboBox) {
  EXPECT_EQ(Run(QStringLiteral("201901\n201902\n201903\n"),
                [&](TFrm_ImportConfig* d) {
                  EXPECT_TRUE(d->pnlTop->Visible());
                  EXPECT_TRUE(d->RBtnLSYF->Checked());
                  EXPECT_TRUE(d->btnHistory->Visible());
                  // Entry 0 is no month, and 201903, the month being filled, is left out: the
                  // three months given make 1 + 2 entries, the first month at index 1.
                  ASSERT_EQ(d->cbxExistsYF->Items()->Count(), 3);
                  EXPECT_EQ(d->cbxExistsYF->Items()->Strings(1), QStringLiteral("2019年01月"));
                  EXPECT_EQ(d->cbxExistsYF->ItemIndex(), 1);
                  TContactSheet::SaveForm(QStringLiteral("Grid"), d);
                  d->cbxExistsYF->SetItemIndex(0);
                  // Drops earlier messages, so that entry 0 below is the one this click brings up.
                  recorder->ClearShown();
                  TFormDriver::Click(d->btnOk);
                  EXPECT_TRUE(d->Visible());
                  EXPECT_EQ(recorder->Shown().value(0).section(u'|', 2), QStringLiteral("请选择需要复制的月份。"));
                  // Index 2 is the second month offered, handed back as 201902.
                  d->cbxExistsYF->SetItemIndex(2);
                  TFormDriver::Click(d->btnOk);
                }),
            mrOk);
  EXPECT_EQ(resultMonth, QStringLiteral("201902"));
  EXPECT_EQ(mode, 1);
}

TEST_F(ImportConfig, TheLabourKindOffersNoCopying) {
  auto* d = CreateForm<TFrm_AccuLaborImportConfig>(nullptr);
  d->Prepare(QStringLiteral("劳务报酬"), QString(), QStringLiteral("201903"));
  EXPECT_FALSE(d->pnlTop->Visible());
  EXPECT_EQ(d->Mode(), 2);
  EXPECT_EQ(d->RBtn0GZ->Caption(), QStringLiteral("  生成零报酬记录，用户手工修改"));
  FreeObject(d);
}
