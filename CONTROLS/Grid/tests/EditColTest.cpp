// The batch column edit, run modally with a script: the columns it offers,
// the value's rules by column, the checks of OK and the result record.

#include "CONTROLS/Grid/f_FrmEditCol.h"
#include "CONTROLS/Grid/f_VstGridView.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Host/Services/RecordingUIService.h"
#include "Host/Services/tests/HostTestSupport.h"

#include "Platform/UI/Clipboard.h"
#include "Platform/UI/KeyCodes.h"
#include "Platform/UI/TestDriver/ContactSheet.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/Timer.h"
#include "Platform/UI/UIApplication.h"

#include <functional>
#include <memory>

namespace {

// Tests the batch column edit in two ways. Run builds the dialog itself, fills it from the
// viewer's columns and the fixture's focused, selected and pension fields, and runs it modally
// with a script. Show goes through ShowEditCol, which creates the dialog from the viewer, so a
// timer has to find it. Tests add their columns and set those fields first, then type, pick
// operators and press OK inside the script, and check the message, the modal result or the result
// record.
class EditColTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    TFormDriver::EnsureApplication();
    form = CreateForm<TForm>(nullptr);
    form->SetBounds(10, 10, 600, 300);
    viewer = std::make_unique<TVSTGridViewer>(form);
    recorder = GetUIService().As<IUIRecorder>();
    ASSERT_TRUE(recorder);
  }
  // The viewer was built on the form, so it goes first, and leftover messages are processed while
  // the host still exists.
  void TearDown() override {
    viewer.reset();
    FreeObject(form);
    TFormDriver::ProcessMessages();
    recorder = nullptr;  // before the host's services go
    HostTest::TearDown();
  }
  TVSTColumn* Column(const QString& caption, const QString& field, uint8_t kind, bool readOnly = false) {
    TVSTColumn* c = viewer->Columns()->Add();
    c->SetCaption(caption);
    c->SetFieldName(field);
    c->SetValueKind(kind);
    c->SetReadOnly(readOnly);
    return c;
  }
  // The dialog filled from the grid as ShowEditCol fills it, run with the script.
  TModalResult Run(const std::function<void(TFrm_EditCol*)>& script, bool basicDeduction = false) {
    // The form has no owner, so it is freed here, after the modal result has been taken. The
    // script has to end with OK or Cancel to give that result.
    auto* d = CreateForm<TFrm_EditCol>(nullptr);
    std::vector<TEditColColumn> columns;
    for (int i = 0; i < viewer->Columns()->Count(); ++i) {
      const TVSTColumn* c = viewer->Columns()->GetColumn(i);
      columns.push_back({c->Caption(), c->FieldName(), c->Visible(), c->Fixed(), c->ReadOnly(), c->ValueKind()});
    }
    d->FillColumns(columns, focused, selected, basicDeduction, pension);
    // This amount is what the basic deduction test later finds as "5000.00" in the value.
    d->FillDeductionStandards(Currency(5000), QString());
    dialog = d;
    const TModalResult result = TFormDriver::RunModal(d, [&] { script(d); });
    FreeObject(d);
    dialog = nullptr;
    return result;
  }
  // The list includes the prompt －请选择－ as its first entry, even when no column qualifies.
  QStringList Offered(TFrm_EditCol* d) {
    QStringList items;
    for (int i = 0; i < d->CBoxCol->Items()->Count(); ++i) items << d->CBoxCol->Items()->Strings(i);
    return items;
  }
  // Clicks OK and answers the message it showed, or empty when it closed.
  QString Ok(TFrm_EditCol* d) {
    // Cleared first, so that the last message below belongs to this click. With no message there
    // is nothing to take, and the text stays empty.
    recorder->ClearShown();
    TFormDriver::Click(d->OkButton());
    const QStringList shown = recorder->Shown();
    return shown.isEmpty() ? QString() : shown.last().section(u'|', 2);
  }
  // ShowEditCol on the viewer, the script run once its dialog shows.
  bool Show(TEditColResult& result, const std::function<void(TFrm_EditCol*)>& script) {
    TTimer timer(nullptr);
    timer.SetInterval(50);
    timer.OnTimer = [&](TObject*) {
      TFrm_EditCol* d = nullptr;
      // ShowEditCol hands out no pointer to its dialog, so it is looked up by type among the open
      // forms. Until it is visible, each tick returns and the next one tries again.
      for (int i = 0; i < Screen().FormCount() && !d; ++i) d = dynamic_cast<TFrm_EditCol*>(Screen().Forms(i));
      if (!d || !d->Visible()) return;
      // Stopped before the script runs, so that a later tick can't start it again while it is
      // working.
      timer.SetEnabled(false);
      script(d);
    };
    timer.SetEnabled(true);
    return ShowEditCol(viewer.get(), QStringLiteral("批量修改"), result, false);
  }
  // Empties the box and then sends keystrokes, so the dialog's key rules apply to the text.
  // Setting the text directly would bypass them.
  void Type(TFrm_EditCol* d, const QString& text) {
    d->EditValue->SetText(QString());
    d->EditValue->SetFocus();
    TFormDriver::TypeText(text);
  }

  TForm* form = nullptr;
  std::unique_ptr<TVSTGridViewer> viewer;
  IntfPtr<IUIRecorder> recorder;
  TFrm_EditCol* dialog = nullptr;
  // The caption of the column the dialog should start on, not its field name.
  QString focused;
  // The number of selected rows; it decides the scope the dialog starts with.
  int selected = 0;
  bool pension = false;
};

}  // namespace

TEST(EditColOperator, Texts) {
  // The operators run from 1 to 5, and 0 and 6 on either side give an empty text. Plus and minus
  // are full-width characters, so the ASCII signs would not match.
  const char16_t* const expected[] = {u"", u"=", u"＋", u"－", u"×", u"÷", u""};
  for (uint8_t op = 0; op <= 6; ++op) EXPECT_EQ(GetEditColOperatorText(op), QString::fromUtf16(expected[op]));
}

TEST_F(EditColTest, AGridWithoutEditableNumbersOffersNothing) {
  // Each column fails for its own reason: 姓名 is text, and 收入额 is a number but read-only.
  Column(QStringLiteral("姓名"), QStringLiteral("XM"), vkText);
  Column(QStringLiteral("收入额"), QStringLiteral("SRE"), vkNumber, true);
  const TModalResult r = Run([&](TFrm_EditCol* d) {
    EXPECT_EQ(Offered(d), QStringList{QStringLiteral("－请选择－")});
    // OK with the prompt still chosen is refused and leaves the dialog open, so the script can go
    // on to cancel.
    EXPECT_EQ(Ok(d), QStringLiteral("请选择需要编辑的列！"));
    TFormDriver::Click(d->CancelButton());
  });
  EXPECT_EQ(r, mrCancel);
}

TEST_F(EditColTest, DivisionByZeroIsRefusedAndLettersCannotBeTyped) {
  Column(QStringLiteral("收入额"), QStringLiteral("SRE"), vkNumber);
  focused = QStringLiteral("收入额");
  const TModalResult r = Run([&](TFrm_EditCol* d) {
    // Letters, the minus and the slash are all dropped, which leaves the "1".
    Type(d, QStringLiteral("a-b/c1"));
    EXPECT_EQ(d->EditValue->GetText(), QStringLiteral("1"));
    // Menu positions count from 0 and operators from 1, so item 4 is operator 5.
    d->pm1->Items()->Items(4)->Click();  // ÷
    Type(d, QStringLiteral("0"));
    EXPECT_EQ(Ok(d), QStringLiteral("除数不能为零，请重新输入！"));
    // The same "0" is accepted once the operator is ×, so the refusal depends on the operator and
    // not on the value alone.
    d->pm1->Items()->Items(3)->Click();  // ×
    EXPECT_EQ(Ok(d), QString());
  });
  EXPECT_EQ(r, mrOk);
}

// Ctrl+V makes the value read-only until the key is released, so nothing is pasted.
TEST_F(EditColTest, PastingIntoTheValueIsBlocked) {
  Column(QStringLiteral("收入额"), QStringLiteral("SRE"), vkNumber);
  focused = QStringLiteral("收入额");
  Clipboard()->SetAsText(QStringLiteral("12ab"));
  Run([&](TFrm_EditCol* d) {
    // A digit is there first, so a paste that got through would show as a changed text.
    Type(d, QStringLiteral("7"));
    TFormDriver::KeyDown('V', ssCtrl);
    EXPECT_TRUE(d->EditValue->ReadOnly());
    EXPECT_EQ(d->EditValue->GetText(), QStringLiteral("7"));
    TFormDriver::KeyUp('V', ssCtrl);
    EXPECT_FALSE(d->EditValue->ReadOnly());
    // Typing after the release proves that the box accepts input again: "7" becomes "75".
    TFormDriver::TypeText(QStringLiteral("5"));
    EXPECT_EQ(d->EditValue->GetText(), QStringLiteral("75"));
    TFormDriver::Click(d->CancelButton());
  });
}

// Counts of copies, days and months are whole numbers: the point cannot be typed.
TEST_F(EditColTest, CountColumnsTakeWholeNumbersOnly) {
  for (const char16_t* caption : {u"所属月份", u"天数", u"份数"}) {
    SCOPED_TRACE(QString::fromUtf16(caption).toStdString());
    // The viewer outlives each pass, so the previous column has to go first. The field stays YF
    // throughout and only the caption changes.
    viewer->Columns()->Clear();
    Column(QString::fromUtf16(caption), QStringLiteral("YF"), vkNumber);
    focused = QString::fromUtf16(caption);
    const TModalResult r = Run([&](TFrm_EditCol* d) {
      EXPECT_FALSE(d->OperatorButton()->Enabled());
      // With the button disabled, the operator stays at 1, "=".
      EXPECT_EQ(d->Operator(), 1);
      Type(d, QStringLiteral("3.5"));
      EXPECT_EQ(d->EditValue->GetText(), QStringLiteral("35"));
      EXPECT_EQ(Ok(d), QString());
    });
    EXPECT_EQ(r, mrOk);
  }
}

TEST_F(EditColTest, DateColumnsTakeEightDigitDatesAndNoSigns) {
  Column(QStringLiteral("起始日期"), QStringLiteral("QSRQ"), vkDate);
  focused = QStringLiteral("起始日期");
  const TModalResult r = Run([&](TFrm_EditCol* d) {
    EXPECT_FALSE(d->OperatorButton()->Enabled());
    // The signs are dropped while typing, which leaves eight digits. The length is right but month
    // 13 isn't, so the refusal comes from OK and not from the keys.
    Type(d, QStringLiteral("2019-13/01"));
    EXPECT_EQ(d->EditValue->GetText(), QStringLiteral("20191301"));
    EXPECT_EQ(Ok(d), QStringLiteral("您输入的日期不符合要求，请重新输入！"));
    Type(d, QStringLiteral("20190301"));
    EXPECT_EQ(Ok(d), QString());
  });
  EXPECT_EQ(r, mrOk);
}

TEST_F(EditColTest, TheScopeStartsFromTheSelection) {
  Column(QStringLiteral("收入额"), QStringLiteral("SRE"), vkNumber);
  // Two selected rows start the dialog on scope 0, a single one on scope 1.
  for (const auto& [rows, scope] : {std::pair{2, uint8_t{0}}, std::pair{1, uint8_t{1}}}) {
    selected = rows;
    Run([&](TFrm_EditCol* d) {
      EXPECT_EQ(d->Scope(), scope);
      TFormDriver::Click(d->CancelButton());
    });
  }
}

TEST_F(EditColTest, TheBasicDeductionColumnNeedsItsFlagAndFixesTheOperator) {
  Column(QStringLiteral("基本减除费用"), QStringLiteral("BQQTKC.JCFY"), vkNumber);
  Column(QStringLiteral("减除费用"), QStringLiteral("JCFY"), vkNumber);
  Column(QStringLiteral("税延养老保险"), QStringLiteral("BQQTKC.SYYLBX"), vkNumber);
  Run([&](TFrm_EditCol* d) {
    // With both flags off, none of the three columns is offered, although all are editable
    // numbers.
    EXPECT_EQ(Offered(d), QStringList{QStringLiteral("－请选择－")});
    TFormDriver::Click(d->CancelButton());
  });
  pension = true;
  focused = QStringLiteral("基本减除费用");
  Run(
      [&](TFrm_EditCol* d) {
        // Both flags are on now, yet 减除费用 is still left out: its field is plain JCFY, without the
        // BQQTKC prefix.
        EXPECT_EQ(Offered(d), (QStringList{"－请选择－", "基本减除费用", "税延养老保险"}));
        // The standard is picked from a combo box that replaces the edit, but the value is still
        // read from the hidden edit.
        EXPECT_FALSE(d->EditValue->Visible());
        EXPECT_TRUE(d->cbxKCBZ->Visible());
        EXPECT_EQ(d->Operator(), 1);
        EXPECT_EQ(d->EditValue->GetText(), QStringLiteral("5000.00"));
        TFormDriver::Click(d->CancelButton());
      },
      true);
}

// The tax-deferred pension column is offered only while the system setting for it is on.
TEST_F(EditColTest, ThePensionColumnFollowsItsSetting) {
  Column(QStringLiteral("收入额"), QStringLiteral("SRE"), vkNumber);
  Column(QStringLiteral("税延养老保险"), QStringLiteral("BQQTKC.SYYLBX"), vkNumber);
  // ShowEditCol reads the viewer itself, so the columns are initialised before it is called.
  viewer->InitColumns();
  for (const auto& [setting, offered] : {std::pair{"0", false}, std::pair{"1", true}}) {
    SCOPED_TRACE(setting);
    // Written before the dialog opens. Both passes share one host, so the second proves that the
    // setting is read anew each time.
    GetSubAppInfo()->WriteConfigText(QStringLiteral("SysConfig"), QStringLiteral("TaxDeferredPension"),
                                     QString::fromLatin1(setting));
    TEditColResult result;
    EXPECT_FALSE(Show(result, [&](TFrm_EditCol* d) {
      EXPECT_EQ(Offered(d).contains(QStringLiteral("税延养老保险")), offered);
      // The ordinary column is there in both passes, so a missing pension column can't be
      // explained by an empty list.
      EXPECT_TRUE(Offered(d).contains(QStringLiteral("收入额")));
      TFormDriver::Click(d->CancelButton());
    }));
  }
}

TEST_F(EditColTest, ShowEditColGivesTheResultRecord) {
  Column(QStringLiteral("姓名"), QStringLiteral("XM"), vkText);
  Column(QStringLiteral("收入额"), QStringLiteral("SRE"), vkNumber);
  viewer->InitColumns();
  // Column 1 is 收入额. The script picks no column, so the dialog has to start on the focused one.
  viewer->MainTree()->SetFocusedColumn(1);
  TEditColResult result;
  ASSERT_TRUE(Show(result, [&](TFrm_EditCol* d) {
    d->pm1->Items()->Items(1)->Click();  // ＋
    Type(d, QStringLiteral("100"));
    TContactSheet::SaveForm(QStringLiteral("Grid"), d);
    TFormDriver::Click(d->OkButton());
  }));
  EXPECT_EQ(result.ColumnCaption, QStringLiteral("收入额"));
  // The position in the grid, where 姓名 takes 0 although the dialog doesn't offer it.
  EXPECT_EQ(result.ColumnIndex, 1);
  EXPECT_EQ(result.Value, QStringLiteral("100"));
  // Menu item 1 is ＋, which is operator 2.
  EXPECT_EQ(result.Operator, 2);
  EXPECT_EQ(result.Scope, 1);
}
