/*
 * Tests a combo box that paints its own frame, from two sides. Frame draws a look, a plain set of
 * sizes and colours, into a bitmap, so the lines, button and arrow can be checked pixel by pixel
 * without a window. The control itself is then checked for defaults, the switch of colours when
 * disabled, text placement, list items and real painting. Tests that grab the box, move the focus
 * or open the list show the form first.
 */
#include "CONTROLS/vxControls/KelComboBoxEx.h"
#include "CONTROLS/vxControls/KelCommon.h"

#include "Platform/UI/TestDriver/ContactSheet.h"
#include "Platform/UI/TestDriver/UITest.h"

#include <gtest/gtest.h>

namespace {

class ComboBoxEx : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    form = NewForm(300, 160);
    form->SetColor(clWhite);
    box = new TKelComboBoxEx(form);
    box->SetParent(form);
    box->SetBounds(20, 20, 130, 26);
    for (const char* item : {"工资薪金所得", "劳务报酬所得", "稿酬所得"}) box->Items()->Add(QString::fromUtf8(item));
  }
  static TColor PixelOf(const QImage& image, int x, int y) { return FromQColor(QColor(image.pixel(x, y))); }
  // The frame of a look drawn alone, 130 x 26.
  static QImage Frame(const TKelComboBoxExLook& look) {
    // The bitmap has exactly the size of the look, so pixel positions in the tests are positions
    // in the frame.
    TBitmap bitmap(look.Width, look.Height, pf24bit);
    DrawKelComboBoxExFrame(bitmap.Canvas(), look);
    return bitmap.Image();
  }
  // Fields not named here keep the defaults of the struct. A test changes its own copy.
  static TKelComboBoxExLook BaseLook() {
    return {.Width = 130, .Height = 26, .Color = clWhite, .OutBack = 0xEEEEEE, .Border = 0x800000, .Button = 0xDEBCBC};
  }
  TForm* form = nullptr;
  TKelComboBoxEx* box = nullptr;
};

// The border colour of BaseLook, and also the control's default UnSelectBorderColor.
constexpr TColor kBorder = 0x800000;

}  // namespace

TEST_F(ComboBoxEx, ANewBox) {
  EXPECT_EQ(box->Width(), 130);
  EXPECT_EQ(box->SideLines(), AllSideLines);
  EXPECT_EQ(box->SideWidth(), 1);
  EXPECT_FALSE(box->SideFocus());
  EXPECT_EQ(box->SideBlendColor(), clWhite);
  EXPECT_EQ(box->TextLeftSpace(), 4);
  EXPECT_EQ(box->TextRightSpace(), 20);
  EXPECT_EQ(box->TextTopOffset(), 0);
  EXPECT_EQ(box->TextAreaHeight(), 20);
  EXPECT_EQ(box->UnSelectBorderColor(), kBorder);
  EXPECT_EQ(box->UnSelectButtonColor(), 0xDEBCBCu);
  EXPECT_EQ(box->SelectButtonColor(), 0xC78D8Du);
  EXPECT_EQ(box->FocusButtonColor(), 0xDEBCBCu);
  EXPECT_EQ(box->DisableColor(), 0x808080u);
  EXPECT_EQ(box->DisableBackGroundColor(), clWindow);
  EXPECT_EQ(box->OutBackGroudColor(), cl3DLight);
  EXPECT_FALSE(box->TransparentButton());
  EXPECT_TRUE(box->DrawButtonBorder());
  EXPECT_EQ(box->SelectItemTextColor(), clWhite);
  EXPECT_EQ(box->SelectItemBackColor(), clHighlight);
  EXPECT_TRUE(box->TabOnEnter());
}

TEST_F(ComboBoxEx, BorderLinesFadeOutwards) {
  TKelComboBoxExLook look = BaseLook();
  look.Lines = look.SideWidth = 3;
  look.BlendStep = 60;
  const QImage image = Frame(look);
  // The weight drops by the blend step with each line outwards: 255 - 60 = 195, then 195 - 60 =
  // 135. The outer line is mixed from the middle one, not from the border colour, so the order of
  // these two lines matters.
  const TColor middle = MixColors(kBorder, clWhite, 195);
  const TColor outer = MixColors(middle, clWhite, 135);
  // Innermost to outermost on the left and on the top; the window's outline outside them.
  EXPECT_EQ(PixelOf(image, 3, 13), kBorder);
  EXPECT_EQ(PixelOf(image, 2, 13), middle);
  EXPECT_EQ(PixelOf(image, 1, 13), outer);
  EXPECT_EQ(PixelOf(image, 0, 13), 0xEEEEEEu);
  EXPECT_EQ(PixelOf(image, 50, 3), kBorder);
  EXPECT_EQ(PixelOf(image, 50, 2), middle);
  EXPECT_EQ(PixelOf(image, 50, 1), outer);
  // At the bottom the outline takes row 25 and the three lines rows 24 to 22, so 22 is the
  // innermost.
  EXPECT_EQ(PixelOf(image, 50, 22), kBorder);
  EXPECT_EQ(PixelOf(image, 4, 13), clWhite);
}

TEST_F(ComboBoxEx, SidesWithoutLinesAreNotShrunk) {
  TKelComboBoxExLook look = BaseLook();
  // The left side is left out, so column 1, where a left line would run, has the box's own colour.
  look.Sides = TSideLines{SL_TOP, SL_RIGHT, SL_BUTTOM};
  const QImage image = Frame(look);
  EXPECT_EQ(PixelOf(image, 1, 13), clWhite);
  EXPECT_EQ(PixelOf(image, 50, 1), kBorder);
  box->SetSideLines(look.Sides);
  box->SetSideWidth(2);
  EXPECT_EQ(box->ClientArea(), Rect(0, 2, 128, 24));
}

TEST_F(ComboBoxEx, TheButton) {
  TKelComboBoxExLook look = BaseLook();
  const TKelComboBoxExParts parts = KelComboBoxExParts(look);
  // Thumb width + 1 at the right of the lines; a strip of the box's colour, then its edge.
  EXPECT_EQ(parts.Button, Rect(128 - 18, 2, 128, 24));
  QImage image = Frame(look);
  EXPECT_EQ(PixelOf(image, 112, 6), clWhite);
  EXPECT_EQ(PixelOf(image, 115, 6), kBorder);
  EXPECT_EQ(PixelOf(image, 124, 6), 0xDEBCBCu);
  // The arrow: 11 from the client's right, filled.
  const int x = 129 - 11, y = (26 - 3) / 2;
  EXPECT_EQ(PixelOf(image, x + 3, y + 1), clBlack);
  {
    SCOPED_TRACE("a transparent button has no edge, and the arrow in the border colour");
    look.TransparentButton = true;
    image = Frame(look);
    EXPECT_EQ(PixelOf(image, 115, 6), clWhite);
    EXPECT_EQ(PixelOf(image, 124, 6), clWhite);
    // Without the edge the arrow sits 5 further left, so the probe moves to (116, 12).
    EXPECT_EQ(PixelOf(image, x - 5 + 3, y + 1), kBorder);
  }
}

TEST_F(ComboBoxEx, DisablingSwitchesTheBackgroundAndEnablingRestoresIt) {
  box->SetColor(0xEEFFDD);
  box->SetDisableBackGroundColor(0xF0F0F0);
  box->SetEnabled(false);
  EXPECT_EQ(box->Color(), 0xF0F0F0u);
  // A new disabled background takes effect at once while the box is disabled, and must not
  // overwrite the colour kept for enabling.
  box->SetDisableBackGroundColor(0xE0E0E0);
  EXPECT_EQ(box->Color(), 0xE0E0E0u);
  box->SetEnabled(true);
  EXPECT_EQ(box->Color(), 0xEEFFDDu);
  EXPECT_EQ(box->Look().Border, kBorder);
  box->SetEnabled(false);
  // The border of a disabled box comes from DisableColor, 0x808080 by default.
  EXPECT_EQ(box->Look().Border, 0x808080u);
}

TEST_F(ComboBoxEx, PaintsItsFrameAndAnswersTheEraseFromIt) {
  // The same width and step as in the test of the fading lines, this time through the properties,
  // so the middle line must again have weight 195.
  box->SetSideWidth(3);
  box->SetSideBlendStep(60);
  box->SetOutBackGroudColor(0xEEEEEE);
  TFormDriver::Show(form);
  const QImage image = TFormDriver::Grab(box);
  EXPECT_EQ(PixelOf(image, 0, 13), 0xEEEEEEu);
  EXPECT_EQ(PixelOf(image, 3, 13), kBorder);
  EXPECT_EQ(PixelOf(image, 2, 13), MixColors(kBorder, clWhite, 195));
  ASSERT_NE(box->PaintedBitmap(), nullptr);
  // The erase goes to a bitmap the box has never painted on, so the frame colours found there can
  // only come from answering the message.
  TBitmap target(130, 26, pf24bit);
  const HDC dc = target.Canvas()->Handle();
  box->Perform(WM_ERASEBKGND, dc, static_cast<LPARAM>(dc));
  const QImage erased = target.Image();
  EXPECT_EQ(PixelOf(erased, 0, 13), 0xEEEEEEu);
  EXPECT_EQ(PixelOf(erased, 3, 13), kBorder);
}

TEST_F(ComboBoxEx, TheEditableTextIsPlacedInItsSpaces) {
  box->SetStyle(csDropDown);
  box->SetTextLeftSpace(6);
  box->SetTextRightSpace(24);
  box->SetTextTopOffset(1);
  TCanvas measure;
  measure.SetFont(box->Font());
  const int h = measure.TextHeight(QStringLiteral("高"));
  // 20 is the default TextAreaHeight. The text is centred in it, moved down by the offset of 1 and
  // kept at 1 or below: a height of 16 gives (20 - 16) / 2 + 1 = 3.
  const int top = std::max(1, (20 - h) / 2 + 1);
  // Left is the outline's 1 plus the left space of 6; right is 130 - 1 - 24 = 105.
  EXPECT_EQ(box->TextRect(), Rect(7, top, 130 - 1 - 24, std::min(25, top + h)));
}

TEST_F(ComboBoxEx, ItemsInTheSelectedColoursUnlessTheFormDrawsThem) {
  box->SetStyle(csOwnerDrawFixed);
  box->SetItemHeight(24);
  box->SetSelectItemBackColor(0x00AA00);
  box->SetItemIndex(1);
  TFormDriver::Show(form);
  // Opens the list, counts the pixels in the selected background colour and closes it again. It
  // waits for the closing, so that a second call opens the list afresh.
  auto greens = [&] {
    box->SetDroppedDown(true);
    EXPECT_TRUE(TFormDriver::WaitFor([&] { return box->DroppedDown(); }));
    const QImage list = TFormDriver::GrabOpenList(box);
    box->SetDroppedDown(false);
    TFormDriver::WaitFor([&] { return !box->DroppedDown(); });
    int n = 0;
    for (int y = 0; y < list.height(); ++y)
      for (int x = 0; x < list.width(); ++x) n += PixelOf(list, x, y) == 0x00AA00u;
    return n;
  };
  EXPECT_GT(greens(), 0);
  int drawn = 0;
  // The handler paints nothing, so any green left would come from the box drawing items in spite
  // of it.
  box->OnDrawItem = [&](TWinControl*, int, const TRect&, TOwnerDrawState) { ++drawn; };
  // This call opens the list, so it has to come before the check of the drawn count.
  EXPECT_EQ(greens(), 0);
  EXPECT_GT(drawn, 0);
}

TEST_F(ComboBoxEx, ContactSheet) {
  box->SetSideWidth(2);
  box->SetSideBlendStep(100);
  box->SetUnSelectBorderColor(0xD8D3D1);
  box->SetSelectBorderColor(0xF48542);
  box->SetFocusBorderColor(0xF48542);
  box->SetItemIndex(0);
  // A second box to take the focus when the row leaves the focused state; it stands clear of the
  // first, which ends at 150.
  auto* other = new TKelComboBoxEx(form);
  other->SetParent(form);
  other->SetLeft(170);
  TFormDriver::Show(form);
  TContactSheet sheet(QStringLiteral("vxControls"), QStringLiteral("KelComboBoxEx"),
                      {QStringLiteral("空闲"), QStringLiteral("悬停"), QStringLiteral("焦点"), QStringLiteral("禁用")});
  auto states = [&](int state, bool leave) {
    switch (state) {
      case 1:
        if (leave)
          TFormDriver::MouseLeave(box);
        else
          TFormDriver::MouseEnter(box);
        break;
      case 2:
        if (leave)
          other->SetFocus();
        else
          box->SetFocus();
        // Entering waits until the box has the focus, leaving until it has lost it, so the picture
        // shows a settled state.
        TFormDriver::WaitFor([&] { return box->Focused() == !leave; });
        break;
      case 3:
        box->SetEnabled(leave);
        break;
    }
    TFormDriver::ProcessMessages();
  };
  sheet.AddRow(QStringLiteral("渐隐边框"), box, states);
  box->SetTransparentButton(true);
  sheet.AddRow(QStringLiteral("透明按钮"), box, states);
  box->SetTransparentButton(false);
  // Set last, since the style is not put back afterwards.
  box->SetStyle(csOwnerDrawFixed);
  sheet.AddRow(QStringLiteral("列表样式"), box, states);
  EXPECT_FALSE(sheet.Save().isEmpty());
}
