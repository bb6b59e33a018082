/*
 * Checks how a check box chooses its picture, toggles by mouse and Space, and shows the grey
 * state; a radio button joins in for one default and for the picture sheet. The box can paint from
 * picture strips with five frames or, when both pictures are empty, draw itself. For the first way
 * the tests load strips of solid colours and tell the frame from the colour in the middle of the
 * box. Boxes sit on a panel, so their parent can be disabled without touching them, and the form
 * is shown before input or grabs.
 */
#include "CONTROLS/vxControls/KelCheckBox.h"
#include "CONTROLS/vxControls/KelRadioButton.h"
#include "KelCheckTestSupport.h"

#include "Platform/UI/Panel.h"
#include "Platform/UI/TestDriver/ContactSheet.h"

namespace {

class KelCheckBoxTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    form = NewForm(360, 200);
    form->SetColor(clWhite);
    panel = new TPanel(form);
    panel->SetParent(form);
    panel->SetBounds(0, 0, 360, 200);
    panel->SetColor(clWhite);
    box = NewBox(10, 10);
    next = NewBox(10, 40);
  }
  TKelCheckBox* NewBox(int left, int top) {
    auto* b = new TKelCheckBox(form);
    b->SetParent(panel);
    b->SetBounds(left, top, 150, 24);
    b->SetColor(clWhite);
    b->SetCaption(QStringLiteral("已扣缴"));
    return b;
  }
  // Both pictures get the same strip, so the frame number read back does not depend on whether the
  // box is checked.
  void UseSolidStrips(TKelCheckBox* b) {
    TPicture strip;
    SetSolidStrip(&strip);
    b->SetGlyph(&strip);
    b->SetCheckedGlyph(&strip);
  }
  // Empty pictures make the box draw itself in its colour properties.
  void UseDrawnBox(TKelCheckBox* b) {
    TPicture none;
    b->SetGlyph(&none);
    b->SetCheckedGlyph(&none);
  }
  TForm* form = nullptr;
  TPanel* panel = nullptr;
  TKelCheckBox* box = nullptr;
  TKelCheckBox* next = nullptr;
};

}  // namespace

TEST_F(KelCheckBoxTest, ANewBoxHasTheBuiltInPictures) {
  // Five frames of 18 pixels lie side by side in the strip.
  EXPECT_EQ(box->Glyph()->Width(), 90);
  EXPECT_EQ(box->CheckedGlyph()->Height(), 18);
  EXPECT_GE(box->ThumbWidth(), 18);
  EXPECT_EQ(box->IconSpace(), 8);
  EXPECT_EQ(box->HookColor(), 0x800000u);
  EXPECT_EQ(box->UnFocusBorderColor(), 0x008000u);
  EXPECT_EQ(TKelRadioButton(nullptr).UnFocusBorderColor(), 0x800000u);
  // A width of 0 is not kept as such; the box still reports at least 2.
  box->SetThumbWidth(0);
  EXPECT_GE(box->ThumbWidth(), 2);
}

TEST_F(KelCheckBoxTest, TheFrameFollowsFocusHoverPressAndTheParent) {
  UseSolidStrips(box);
  TFormDriver::Show(form);
  EXPECT_EQ(ShownFrame(box), 0);
  TFormDriver::MouseEnter(box);
  EXPECT_EQ(ShownFrame(box), 2) << "hot";
  TFormDriver::MouseDown(box, {9, 12});
  EXPECT_EQ(ShownFrame(box), 3) << "pressed";
  TFormDriver::MouseUp(box, {9, 12});
  EXPECT_TRUE(box->Checked());
  // Hover wins over focus, so the mouse has to leave before the focused frame can be seen.
  TFormDriver::MouseLeave(box);
  EXPECT_EQ(TFormDriver::Focused(), box);
  EXPECT_EQ(ShownFrame(box), 1) << "focused";
  TFormDriver::MouseEnter(box);
  EXPECT_EQ(ShownFrame(box), 2) << "hot while focused";
  TFormDriver::KeyDown(VK_SPACE);
  EXPECT_EQ(ShownFrame(box), 2) << "Space does not change the frame";
  TFormDriver::KeyUp(VK_SPACE);

  TFormDriver::MouseLeave(box);
  // Only the parent is disabled. The box's own Enabled stays true, yet it must look disabled.
  panel->SetEnabled(false);
  EXPECT_TRUE(box->Enabled());
  EXPECT_EQ(ShownFrame(box), 4) << "the parent is disabled";
}

TEST_F(KelCheckBoxTest, OneSpacePressTogglesOnceAndShowsThePressedColours) {
  UseDrawnBox(box);
  int clicks = 0;
  box->OnClick = [&](TObject*) { ++clicks; };
  TFormDriver::Show(form);
  box->SetFocus();
  // A box 24 high gives 12, so the fill below is read at (1, 6), near the left edge and above the
  // middle.
  const int middle = box->Height() / 2;
  TFormDriver::KeyDown(VK_SPACE);
  // The toggle comes with the key going down; the release only ends the pressed look.
  EXPECT_TRUE(box->Checked());
  EXPECT_EQ(ColorAt(box, 1, middle - 6), box->CheckedAreaSelectColor()) << "the pressed fill";
  TFormDriver::KeyUp(VK_SPACE);
  EXPECT_TRUE(box->Checked()) << "the release does not toggle again";
  EXPECT_EQ(clicks, 1);
  TFormDriver::KeyPress(VK_SPACE);
  EXPECT_FALSE(box->Checked());
  EXPECT_EQ(clicks, 2);
}

TEST_F(KelCheckBoxTest, EnterMovesOn) {
  TFormDriver::Show(form);
  box->SetFocus();
  TFormDriver::KeyPress(VK_RETURN);
  EXPECT_TRUE(TFormDriver::WaitFor([&] { return TFormDriver::Focused() == next; }));
  EXPECT_FALSE(box->Checked());
}

TEST_F(KelCheckBoxTest, TheGreyState) {
  UseDrawnBox(box);
  box->SetAllowGrayed(true);
  box->SetState(cbGrayed);
  UseSolidStrips(next);
  TPicture checkedStrip;
  // The checked strip is shifted by one colour, so its frame 0 would read as 1. The 0 expected at
  // the end therefore proves that the unchecked picture is shown.
  SetSolidStrip(&checkedStrip, 1);
  next->SetCheckedGlyph(&checkedStrip);
  next->SetAllowGrayed(true);
  next->SetState(cbGrayed);
  TFormDriver::Show(form);
  const int middle = box->Height() / 2;
  EXPECT_EQ(ColorAt(box, 2, middle - 6), TColor(0xC0C0C0)) << "a silver box";
  // The tick's exact place is left open: one pixel of its grey anywhere in the first 18 columns is
  // enough.
  bool greyTick = false;
  const QImage face = TFormDriver::Grab(box);
  for (int x = 0; x < 18; ++x)
    for (int y = 0; y < face.height(); ++y) greyTick |= FromQColor(QColor(face.pixel(x, y))) == TColor(0x808080);
  EXPECT_TRUE(greyTick) << "a grey tick";
  EXPECT_EQ(ShownFrame(next), 0) << "with pictures: the unchecked picture";
}

TEST_F(KelCheckBoxTest, Sheet) {
  TContactSheet sheet(QStringLiteral("vxControls"), QStringLiteral("KelCheckRadio"),
                      {QStringLiteral("正常"), QStringLiteral("焦点"), QStringLiteral("悬停"), QStringLiteral("按下"),
                       QStringLiteral("禁用")});
  auto* radio = new TKelRadioButton(form);
  radio->SetParent(panel);
  radio->SetBounds(10, 80, 150, 24);
  radio->SetColor(clWhite);
  radio->SetCaption(QStringLiteral("居民个人"));
  TFormDriver::Show(form);
  // Carries the checked state from entering the pressed state to leaving it, which are two
  // separate calls.
  bool pressedChecked = false;
  auto states = [&](TControl* c) {
    // The inner function runs after the outer one has returned, so the control is captured by
    // value; pressedChecked lives in the test and can be captured by reference.
    return [this, c, &pressedChecked](int state, bool leave) {
      auto* w = dynamic_cast<TWinControl*>(c);
      switch (state) {
        case 1:
          if (leave)
            next->SetFocus();
          else
            w->SetFocus();
          break;
        case 2:
          leave ? TFormDriver::MouseLeave(c) : TFormDriver::MouseEnter(c);
          break;
        case 3:
          if (leave) {
            // A radio button's release checks it: the row keeps the state it shows.
            const bool was = pressedChecked;
            // The release is sent to (500, 500), well outside the control of 150 by 24.
            c->Perform(WM_LBUTTONUP, 0, MakeLParam(500, 500));
            if (auto* r = dynamic_cast<TKelRadioButton*>(c)) r->SetChecked(was);
          } else {
            // Read before the press, so it is the state the row is meant to show.
            pressedChecked = dynamic_cast<TButtonControl*>(c)->Checked();
            c->Perform(WM_LBUTTONDOWN, 0, MakeLParam(9, 12));
          }
          break;
        case 4:
          panel->SetEnabled(leave);
          break;
      }
    };
  };
  sheet.AddRow(QStringLiteral("复选框"), box, states(box));
  box->SetChecked(true);
  sheet.AddRow(QStringLiteral("复选框·选中"), box, states(box));
  sheet.AddRow(QStringLiteral("单选按钮"), radio, states(radio));
  radio->SetChecked(true);
  sheet.AddRow(QStringLiteral("单选按钮·选中"), radio, states(radio));
  // The self-drawn rows come last because the emptied pictures stay empty for the rest of the
  // test.
  UseDrawnBox(box);
  box->SetAllowGrayed(true);
  box->SetState(cbGrayed);
  sheet.AddRow(QStringLiteral("绘制·灰色"), box, states(box));
  box->SetState(cbChecked);
  sheet.AddRow(QStringLiteral("绘制·选中"), box, states(box));
  sheet.Save();
}
