/*
 * Works an edit box the way a user does, by clicking, typing, pasting and composing with an input
 * method, and checks its text, value, error balloon and frame. The fixture holds two boxes: the
 * first is tested, and a click on the second takes the focus away. That change of focus matters in
 * many tests, since numeric text loses its sign on entry, is formatted again on leaving, and the
 * balloon lives only while the box has the focus. Frame colours are compared with the shared
 * KelStateColors table. Some tests replace a window procedure for a while to watch messages and
 * put the old one back afterwards.
 */
#include "CONTROLS/vxControls/KelEdit.h"
#include "CONTROLS/vxControls/KelPublic.h"
#include "CONTROLS/vxControls/KelUnicodeEdit.h"

#include "Platform/UI/Clipboard.h"
#include "Platform/UI/TestDriver/ContactSheet.h"
#include "Platform/UI/TestDriver/Recorder.h"
#include "Platform/UI/TestDriver/UITest.h"
#include "Platform/UI/WinUser.h"

namespace {

class KelEditTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    form = NewForm(420, 300);
    form->SetColor(clWhite);
    // The order of creation counts: EnterMovesToTheNextControl expects the second box to follow
    // the first.
    box = Box(QStringLiteral("edtBox"), 20, 20);
    other = Box(QStringLiteral("edtOther"), 160, 20);
  }
  // Sets only the position, so a box keeps its default size, which ANewBox checks. The form is the
  // owner, and tests do not free the boxes.
  template <class E = TKelEdit>
  E* Box(const QString& name, int left, int top) {
    auto* e = new E(form);
    e->SetName(name);
    e->SetParent(form);
    e->SetLeft(left);
    e->SetTop(top);
    return e;
  }
  void Leave() { TFormDriver::Click(other); }
  static TColor PixelOf(const QImage& image, int x, int y) { return FromQColor(QColor(image.pixel(x, y))); }
  TForm* form = nullptr;
  TKelEdit* box = nullptr;
  TKelEdit* other = nullptr;
};

}  // namespace

TEST_F(KelEditTest, ANewBox) {
  EXPECT_EQ(box->Width(), 120);
  EXPECT_EQ(box->Height(), 32);
  EXPECT_EQ(box->InputStyle(), ISText);
  EXPECT_TRUE(box->TabOnEnter());
  // With this default a hint text is enough to put a box into the error state, as
  // FramesFollowTheState relies on.
  EXPECT_EQ(box->CustomedHintType(), htErr);
  EXPECT_EQ(box->SideLines(), AllSideLines);
  EXPECT_EQ(box->BorderColor(), 0xCDC6C4u);
  EXPECT_EQ(box->Font()->Name(), QStringLiteral("微软雅黑"));
}

TEST_F(KelEditTest, NumericStylesFormatEnterAndLeave) {
  // A case follows one box through a full visit: the text before entry, on entry, and after
  // leaving. An amount of 5 reads "￥5.00", turns to "5.00" on entry, and after typing 7.25 ends as
  // "￥7.25".
  struct Case {
    const char* name;
    TInputStyle style;
    int decimals;
    long double value;
    const char* shown;
    const char* entered;
    const char* typed;  // replaces the text; empty: the text is deleted
    const char* left;
    long double valueAfter;
  };
  // clang-format off
  const Case cases[] = {
    {"a number with two decimals", ISNumber, 2, 1234.5L, "1234.50", "1234.50", "99.5", "99.50", 99.5L},
    {"a percentage shows its sign only while left", ISPercent, 0, 12, "12%", "12", "", "0%", 0},
    {"an amount of money", IsCurrency, 2, 5, "￥5.00", "5.00", "7.25", "￥7.25", 7.25L},
    {"a lone point is no number: 0", ISNumber, 2, 3, "3.00", "3.00", ".", "0.00", 0},
  };
  // clang-format on
  TFormDriver::Show(form);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The style has to come before the value, because a text box ignores SetValue.
    box->SetInputStyle(c.style);
    box->SetDecimalLength(c.decimals);
    box->SetValue(c.value);
    EXPECT_EQ(box->GetText(), QString::fromUtf8(c.shown));
    int changes = 0;
    // Set after SetValue, so only changes made during the visit are counted.
    box->OnChange = [&](TObject*) { ++changes; };
    TFormDriver::Click(box);
    EXPECT_EQ(box->GetText(), QString::fromUtf8(c.entered));
    EXPECT_EQ(box->SelText(), box->GetText()) << "the first release selects all";
    if (*c.typed)
      TFormDriver::TypeText(QString::fromUtf8(c.typed));
    else
      TFormDriver::KeyPress(VK_BACK);
    const int changesTyping = changes;
    Leave();
    EXPECT_EQ(box->GetText(), QString::fromUtf8(c.left));
    EXPECT_EQ(static_cast<double>(box->Value()), static_cast<double>(c.valueAfter));
    EXPECT_EQ(changes, changesTyping) << "leaving re-formats without OnChange";
    // The handler refers to a counter that ends with this pass of the loop, while the box lives on
    // and changes again in the next.
    box->OnChange = nullptr;
  }
}

TEST_F(KelEditTest, TheValueOfATextBoxIsIgnored) {
  box->SetText(QStringLiteral("张三"));
  box->SetValue(5);
  EXPECT_EQ(box->GetText(), QStringLiteral("张三"));
  EXPECT_EQ(static_cast<double>(box->Value()), 0.0);
}

TEST_F(KelEditTest, NumericBoxesRefuseWhatIsNoPartOfANumber) {
  box->SetInputStyle(ISNumber);
  box->SetDecimalLength(1);
  box->SetValue(1.5L);
  TFormDriver::Show(form);
  TFormDriver::Click(box);
  // Drops the selection made by the click. Otherwise a typed character that got through would
  // replace the number instead of being added to it.
  TFormDriver::KeyPress(VK_END);
  // Each character is refused for its own reason: there is already a point, a letter is no part of
  // a number, and a minus cannot stand at the end.
  TFormDriver::TypeText(QStringLiteral(".a-"));
  EXPECT_EQ(box->GetText(), QStringLiteral("1.5"));
  TFormDriver::TypeText(QStringLiteral("２"));  // a full-width digit, as an input method commits it
  EXPECT_EQ(box->GetText(), QStringLiteral("1.5"));

  // Pasted text is filtered as typed text is.
  Clipboard()->SetAsText(QStringLiteral("1,234.5x"));
  box->SelectAll();
  TFormDriver::KeyPress('V', ssCtrl);
  // The comma and the x are dropped and the rest is kept, so a paste with some wrong characters is
  // not refused as a whole.
  EXPECT_EQ(box->GetText(), QStringLiteral("1234.5"));
  Leave();
  EXPECT_EQ(box->GetText(), QStringLiteral("1234.5"));
  EXPECT_EQ(static_cast<double>(box->Value()), 1234.5);
}

TEST_F(KelEditTest, ValueFollowsTheTextAndParsesWithAPoint) {
  struct Case {
    const char* text;
    TInputStyle style;
    bool number;
    double value;
  };
  // clang-format off
  const Case cases[] = {
    {"12.5", ISNumber, true, 12.5}, {"", ISNumber, true, 0}, {"abc", ISNumber, false, 0},
    {"12,5", ISNumber, false, 0}, {"￥3.10", IsCurrency, true, 3.1}, {"45%", ISPercent, true, 45},
    {"1.2.3", ISNumber, false, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Starts at a value no case expects, so the 0 after a failed parse proves that the function
    // writes its result even when it returns false.
    long double value = -1;
    EXPECT_EQ(ParseStyledValue(QString::fromUtf8(c.text), c.style, value), c.number);
    EXPECT_EQ(static_cast<double>(value), c.value);
  }
  box->SetInputStyle(ISNumber);
  box->SetText(QStringLiteral("42.25"));
  // The value is taken from the current text at once, without the box being entered or left.
  EXPECT_EQ(static_cast<double>(box->Value()), 42.25);
}

TEST_F(KelEditTest, EnterMovesToTheNextControl) {
  TFormDriver::Show(form);
  TFormDriver::Click(box);
  TFormDriver::KeyPress(VK_RETURN);
  EXPECT_TRUE(TFormDriver::WaitFor([&] { return TFormDriver::Focused() == other; }));
  // Enter only moves the focus; no line break ends up in the text.
  EXPECT_EQ(box->GetText(), QString());
}

TEST_F(KelEditTest, TheErrorBalloonShowsWhileTheBoxHasTheFocus) {
  box->SetCustomedHintText(QStringLiteral("纳税人姓名不能为空"));
  TFormDriver::Show(form);
  const HWND active = GetActiveWindow();
  TFormDriver::Click(box);
  ASSERT_NE(box->Balloon(), nullptr);
  EXPECT_TRUE(TFormDriver::WaitFor([&] { return IsWindowVisible(box->Balloon()->Handle()); }));
  EXPECT_EQ(GetActiveWindow(), active);
  EXPECT_EQ(TFormDriver::Focused(), box);
  TRect r;
  GetWindowRect(box->Handle(), r);
  // The anchor is the box's rectangle on the screen, not its place in the form.
  EXPECT_EQ(box->Balloon()->Anchor(), r);
  Leave();
  // Leaving gives up the balloon, so a pointer to it must not be kept beyond that.
  EXPECT_EQ(box->Balloon(), nullptr);
}

TEST_F(KelEditTest, AnInputMethodComposesIntoATextBoxOnly) {
  box->SetCustomedHintText(QStringLiteral("请输入开户银行"));
  TKelEdit* number = Box(QStringLiteral("edtNumber"), 20, 120);
  number->SetInputStyle(ISNumber);
  TFormDriver::Show(form);
  TFormDriver::Click(box);
  ASSERT_NE(box->Balloon(), nullptr);
  QList<WPARAM> follows;
  TControlMsgHint* balloon = box->Balloon();
  const TWndMethod previous = balloon->WindowProc;
  // Notes the follow messages and passes every message on, so the balloon goes on working while it
  // is watched.
  balloon->WindowProc = [&](TMessage& m) {
    if (m.Msg == WM_FOLLOWHINT_MSG) follows.append(m.WParam);
    previous(m);
  };
  TFormDriver::ComposeText(QStringLiteral("chongqing"), QStringLiteral("重庆银行"));
  EXPECT_EQ(box->GetText(), QStringLiteral("重庆银行"));
  ASSERT_TRUE(TFormDriver::WaitFor([&] { return !follows.isEmpty(); }));
  // The message carries the window handle of the box to follow.
  EXPECT_EQ(follows.first(), box->Handle());
  // Must come before the click on the other box: that takes the focus away and ends the balloon,
  // and the replacement refers to variables of this test.
  balloon->WindowProc = previous;

  TFormDriver::Click(number);
  const QString before = number->GetText();
  TFormDriver::ComposeText(QStringLiteral("chongqing"), QStringLiteral("重庆银行"));
  // Composed text does not go through single key presses, so the numeric box has to refuse it
  // separately.
  EXPECT_EQ(number->GetText(), before);
}

TEST_F(KelEditTest, FramesFollowTheState) {
  const TKelStateColors& c = *KelStateColors;
  TKelEdit* readOnly = Box(QStringLiteral("edtReadOnly"), 20, 70);
  readOnly->SetReadOnly(true);
  TKelEdit* disabled = Box(QStringLiteral("edtDisabled"), 160, 70);
  disabled->SetEnabled(false);
  TKelEdit* error = Box(QStringLiteral("edtError"), 20, 120);
  error->SetCustomedHintText(QStringLiteral("金额不能为负"));
  TKelEdit* bottom = Box(QStringLiteral("edtBottom"), 160, 120);
  bottom->SetSideLines(TSideLines{SL_BUTTOM});
  TFormDriver::Show(form);

  EXPECT_EQ(readOnly->Color(), 0xF5F2F0u);
  EXPECT_EQ(disabled->Color(), 0xF5F2F0u);
  // Column 1 is the inner ring of the frame, and row 16 is half way down a box 32 high, clear of
  // the rounded corners.
  EXPECT_EQ(PixelOf(TFormDriver::Grab(box), 1, 16), c.NormalBorder);
  EXPECT_EQ(PixelOf(TFormDriver::Grab(error), 1, 16), c.ErrorBorder);
  TFormDriver::MouseEnter(readOnly);
  EXPECT_EQ(PixelOf(TFormDriver::Grab(readOnly), 1, 16), c.NormalBorder) << "read-only stays normal while hovered";
  EXPECT_EQ(PixelOf(TFormDriver::Grab(readOnly), 60, 16), TColor(0xF5F2F0));
  TFormDriver::MouseEnter(box);
  EXPECT_EQ(PixelOf(TFormDriver::Grab(box), 1, 16), c.FocusBorder);
  TFormDriver::MouseLeave(box);
  EXPECT_EQ(PixelOf(TFormDriver::Grab(box), 1, 16), c.NormalBorder);
  const QImage underline = TFormDriver::Grab(bottom);
  // With only the bottom side the line lies on the very last row, 31, and the left and top edges
  // show the form's white.
  EXPECT_EQ(PixelOf(underline, 60, 31), c.NormalBorder);
  EXPECT_EQ(PixelOf(underline, 0, 16), clWhite);
  EXPECT_EQ(PixelOf(underline, 60, 0), clWhite);

  // Another error text keeps the frame and does not repaint; none at all brings the normal frame back.
  int paints = 0;
  const TWndMethod previous = error->WindowProc;
  error->WindowProc = [&](TMessage& m) {
    if (m.Msg == WM_PAINT) ++paints;
    previous(m);
  };
  error->SetCustomedHintText(QStringLiteral("金额超过上限"));
  // Gives a repaint time to arrive before the count is checked.
  TFormDriver::WaitFor([] { return false; }, 100);
  EXPECT_EQ(paints, 0);
  // The counter belongs to this test, so the old procedure goes back before anything else can
  // paint the box.
  error->WindowProc = previous;
  error->SetCustomedHintText(QString());
  EXPECT_EQ(PixelOf(TFormDriver::Grab(error), 1, 16), c.NormalBorder);
}

TEST_F(KelEditTest, PasswordsAreNotCopied) {
  TKelUnicodeEdit* password = Box<TKelUnicodeEdit>(QStringLiteral("edtPassword"), 20, 70);
  password->SetPasswordChar(QChar(0x25CF));
  // The character asked for is not kept: whatever was set here, the box reports an asterisk.
  EXPECT_EQ(password->PasswordChar(), QLatin1Char('*'));
  password->SetText(QStringLiteral("secret"));
  TFormDriver::Show(form);
  // A known text on the clipboard makes a copy visible: had either key worked, "secret" would have
  // replaced it.
  Clipboard()->SetAsText(QStringLiteral("before"));
  TFormDriver::Click(password);
  password->SelectAll();
  TFormDriver::KeyPress('C', ssCtrl);
  TFormDriver::KeyPress('X', ssCtrl);
  EXPECT_EQ(Clipboard()->AsText(), QStringLiteral("before"));
  // Cutting must not delete the text either, or the password would be lost without being on the
  // clipboard.
  EXPECT_EQ(password->GetText(), QStringLiteral("secret"));
  TFormDriver::KeyPress('V', ssCtrl);
  // Pasting stays allowed. Everything is still selected, so the pasted text replaces the password
  // instead of joining it.
  EXPECT_EQ(password->GetText(), QStringLiteral("before"));
}

TEST_F(KelEditTest, Sheet) {
  TKelEdit* e = Box(QStringLiteral("edtSheet"), 20, 200);
  e->SetText(QStringLiteral("北京市海淀区"));
  TFormDriver::Show(form);
  TContactSheet sheet(QStringLiteral("vxControls"), QStringLiteral("KelEdit"),
                      {QStringLiteral("正常"), QStringLiteral("悬停"), QStringLiteral("焦点"), QStringLiteral("只读"),
                       QStringLiteral("禁用"), QStringLiteral("错误")});
  // Puts the box into the state of a column, or takes it out again when leave is true, so that one
  // state does not run into the next. State 0 is the normal look and needs no step.
  auto states = [&](int state, bool leave) {
    switch (state) {
      case 1:
        leave ? TFormDriver::MouseLeave(e) : TFormDriver::MouseEnter(e);
        break;
      case 2:
        TFormDriver::Click(leave ? static_cast<TControl*>(other) : e);
        break;
      case 3:
        e->SetReadOnly(!leave);
        break;
      case 4:
        e->SetEnabled(leave);
        break;
      case 5:
        e->SetCustomedHintText(leave ? QString() : QStringLiteral("不能为空"));
        break;
    }
  };
  sheet.AddRow(QStringLiteral("四边"), e, states);
  e->SetSideLines(TSideLines{SL_BUTTOM});
  sheet.AddRow(QStringLiteral("仅底边"), e, states);
  // The sides are restored first, so the row for amounts differs from the first row in its content
  // only.
  e->SetSideLines(AllSideLines);
  // As a text box it would ignore the SetValue below and keep the address on show.
  e->SetInputStyle(IsCurrency);
  e->SetDecimalLength(2);
  e->SetValue(1234.5L);
  sheet.AddRow(QStringLiteral("金额"), e, states);
  sheet.Save();
}
