/*
 * Tests a push button that can also toggle within a group, wear a skin, show a glyph strip and
 * open a menu. Look is checked partly through properties and partly through pixels of a grabbed
 * face; behaviour is checked by driving mouse and keyboard and then reading Down, Hot, Focused and
 * click counts. Many tests run one button through a chain of states, so a step often relies on
 * what the steps before it left. The last test also puts the button kinds, in their states, on a
 * contact sheet.
 */
#include "CONTROLS/vxControls/KelPublic.h"
#include "CONTROLS/vxControls/KelSpeedButton.h"

#include "Platform/UI/Edit.h"
#include "Platform/UI/Resources.h"
#include "Platform/UI/TestDriver/ContactSheet.h"
#include "Platform/UI/TestDriver/UITest.h"
#include "Platform/UI/UIApplication.h"

#include <gtest/gtest.h>

namespace {

// A button of a derived class still takes part in its group.
class TDerivedButton : public TKelSpeedButton {
 public:
  using TKelSpeedButton::TKelSpeedButton;
};

// Supplies a white form and a helper for buttons; width and height are left alone, so the buttons
// have their default 60 x 32.
class SpeedButton : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    form = NewForm(400, 200);
    form->SetBounds(20, 20, 400, 200);
    form->SetColor(clWhite);
  }
  // The class is a parameter so that a test can also create a button of a derived class. Lefts 70
  // apart leave a gap of 10 between buttons of default width.
  template <class B = TKelSpeedButton>
  B* Button(const QString& name, int left, int top = 20) {
    auto* b = new B(form);
    b->SetName(name);
    b->SetParent(form);
    b->SetLeft(left);
    b->SetTop(top);
    return b;
  }
  static TColor PixelOf(const QImage& image, int x, int y) { return FromQColor(QColor(image.pixel(x, y))); }
  TForm* form = nullptr;
};

}  // namespace

TEST_F(SpeedButton, ANewButton) {
  TKelSpeedButton* b = Button(QStringLiteral("btnNew"), 10);
  EXPECT_EQ(b->Width(), 60);
  EXPECT_EQ(b->Height(), 32);
  EXPECT_TRUE(b->TabStop());
  EXPECT_EQ(b->ButtonKind(), mbkNormal);
  EXPECT_EQ(b->Style(), bsModern);
  EXPECT_EQ(b->Layout(), blGlyphLeft);
  EXPECT_EQ(b->Alignment(), taCenter);
  EXPECT_EQ(b->ButtonSize(), bsCustom);
  // Blue is in the high byte: 0xF48542 is red 0x42, green 0x85, blue 0xF4.
  EXPECT_EQ(b->Color(), 0xF48542u);
  EXPECT_EQ(b->ColorWhenDown(), 0xDB7435u);
  EXPECT_EQ(b->ShadowColor(), 0xBC8263u);
  EXPECT_EQ(b->DisableFontColor(), 0x878787u);
  EXPECT_EQ(b->BorderFocusColor(), 0xEEC477u);
  EXPECT_TRUE(b->HasBorder());
  // -1 stands for no skin.
  EXPECT_EQ(b->SkinIndex(), -1);
  EXPECT_EQ(b->Font()->Name(), QStringLiteral("微软雅黑"));
  // A negative font height gives the character height in pixels, without the internal leading.
  EXPECT_EQ(b->Font()->Height(), -14);
}

TEST_F(SpeedButton, FacesFollowTheKindAndTheState) {
  TKelSpeedButton* normal = Button(QStringLiteral("btnNormal"), 10);
  TKelSpeedButton* ok = Button(QStringLiteral("btnOK"), 80);
  TKelSpeedButton* cancel = Button(QStringLiteral("btnCancel"), 150);
  TKelSpeedButton* next = Button(QStringLiteral("btnNext"), 220);
  TKelSpeedButton* disabled = Button(QStringLiteral("btnDisabled"), 290);
  ok->SetButtonKind(mbkOK);
  cancel->SetButtonKind(mbkCancel);
  next->SetButtonKind(mbkNext);
  disabled->SetButtonKind(mbkOK);
  disabled->SetEnabled(false);
  // Only the first element spells out std::pair; it fixes the type that the other braces are
  // converted to.
  for (auto [b, caption] :
       {std::pair{normal, "保存"}, {ok, "确定"}, {cancel, "取消"}, {next, "下一步"}, {disabled, "确定"}})
    b->SetCaption(QString::fromUtf8(caption));
  TFormDriver::Show(form);

  // fill is read at (4, 4), near the corner and away from the centred caption; halo is read at
  // (30, 0), the middle of the top edge.
  struct Expect {
    TKelSpeedButton* button;
    bool hot;
    TColor fill, halo;
  };
  const Expect expects[] = {
      {normal, false, 0xDB7435, 0xF48542},   {normal, true, 0xDB7435, 0xF48542},  // blue, hot or not
      {ok, false, 0xDB7435, 0xF48542},       {ok, true, 0xDB7435, 0xF48542},
      {cancel, false, 0xFFFFFF, 0xF9F8F8},   {cancel, true, 0xFFF4EA, 0xFBD3BB},  // outlined
      {next, false, 0xFFFFFF, 0xF9F8F8},     {next, true, 0xE6F0FF, 0xFBD3BB},
      {disabled, false, 0xF5F2F0, 0xE8E4E3}, {disabled, true, 0xF5F2F0, 0xE8E4E3},  // grey, ignores hot
  };
  for (const Expect& e : expects) {
    // The pointer is placed for each row, so no row depends on the one before. A disabled button
    // gets MouseEnter too, to show that it does not react.
    if (e.hot)
      TFormDriver::MouseEnter(e.button);
    else
      TFormDriver::MouseLeave(e.button);
    const QImage face = TFormDriver::Grab(e.button);
    EXPECT_EQ(PixelOf(face, 4, 4), e.fill) << e.button->Name().toStdString() << (e.hot ? " hot" : "");
    EXPECT_EQ(PixelOf(face, 30, 0), e.halo) << e.button->Name().toStdString() << (e.hot ? " hot" : "");
  }
  // The loop ended with the pointer elsewhere; this makes the cancel button hot for the saved
  // picture.
  TFormDriver::MouseEnter(cancel);
  form->SetName(QStringLiteral("SpeedButtonFaces"));
  TContactSheet::SaveForm(QStringLiteral("vxControls"), form);
}

TEST_F(SpeedButton, GroupsToggleAndUngroupedButtonsAreDownWhileHeld) {
  TKelSpeedButton* a = Button(QStringLiteral("btnA"), 10);
  TKelSpeedButton* b = Button(QStringLiteral("btnB"), 80);
  auto* c = Button<TDerivedButton>(QStringLiteral("btnC"), 150);
  TKelSpeedButton* loose = Button(QStringLiteral("btnLoose"), 220);
  // The cast is needed because the elements of a braced list must all have one type.
  for (TKelSpeedButton* x : {a, b, static_cast<TKelSpeedButton*>(c)}) x->SetGroupIndex(1);
  TFormDriver::Show(form);

  TFormDriver::Click(a);
  EXPECT_TRUE(a->Down());
  // Sets the state from code, without a click, and still has to release the others in the group.
  c->SetDown(true);
  EXPECT_FALSE(a->Down()) << "setting one button down releases the others of its group, derived ones too";
  TFormDriver::Click(b);
  EXPECT_TRUE(b->Down());
  EXPECT_FALSE(c->Down());
  TFormDriver::Click(b);
  EXPECT_TRUE(b->Down()) << "a grouped button that is down stays down";
  // While this is off, a click cannot release the button that is down, so a group keeps its
  // selection once it has one.
  b->SetAllowAllUp(true);
  TFormDriver::Click(b);
  EXPECT_FALSE(b->Down()) << "unless all may be up";

  // This button was given no group, so it is down only between press and release and keeps no
  // state.
  TFormDriver::MouseDown(loose, {5, 5});
  EXPECT_TRUE(loose->Down());
  TFormDriver::MouseUp(loose, {5, 5});
  EXPECT_FALSE(loose->Down());
}

TEST_F(SpeedButton, ButtonSizeColourStyleAndSkins) {
  TKelSpeedButton* b = Button(QStringLiteral("btn"), 10);
  const std::pair<TKelSpeedButtonSize, int> sizes[] = {{bsSmall, 60}, {bsMedium, 88}, {bsLarge, 144}};
  for (const auto& [size, width] : sizes) {
    b->SetButtonSize(size);
    EXPECT_EQ(b->Width(), width);
  }
  b->SetButtonSize(bsSmall);
  // 88 is the medium width, but the size is not derived from it: the button stays bsSmall. Only a
  // width outside 60, 88 and 144, such as 90, turns the size into bsCustom.
  b->SetWidth(88);
  EXPECT_EQ(b->ButtonSize(), bsSmall) << "one of the three widths keeps the size";
  b->SetWidth(90);
  EXPECT_EQ(b->ButtonSize(), bsCustom);
  // bsCustom has no width of its own, so the current one stays.
  b->SetButtonSize(bsCustom);
  EXPECT_EQ(b->Width(), 90);

  // Applying a style writes its colours into the ordinary colour properties; afterwards the
  // property reads lcsCustom again.
  b->SetColorStyle(lcsBlue);
  EXPECT_EQ(b->ColorStyle(), lcsCustom) << "the style is applied, not kept";
  EXPECT_EQ(b->Color(), 0xFF8000u);
  EXPECT_EQ(b->LightColor(), 0xFFFF00u);
  EXPECT_EQ(b->ColorWhenDown(), clNone);

  // A skin sets more than colours: it also switches the style to bsNormal and the font to white.
  b->SetSkinIndex(3);
  EXPECT_EQ(b->Color(), 0x475BD2u);
  EXPECT_EQ(b->HotTrackColor(), 0x5166EAu);
  EXPECT_EQ(b->Style(), bsNormal);
  EXPECT_EQ(b->Font()->Color(), 0xFFFFFFu);
  EXPECT_EQ(b->ShadowColor(), 0x000000u);
  b->SetEnabled(false);
  EXPECT_EQ(b->Color(), 0xCCCCCCu) << "disabled, a skin below 9 looks like skin 6";
  // Enabling brings back skin 3's own colour, so the look of skin 6 was only borrowed while the
  // button was disabled.
  b->SetEnabled(true);
  EXPECT_EQ(b->Color(), 0x475BD2u);
  b->SetHotTrackColor(0x123456);
  EXPECT_EQ(b->SkinIndex(), -1) << "a stored colour of its own drops the skin";
  // An index out of range is refused with an exception rather than cut to the nearest skin.
  EXPECT_THROW(b->SetSkinIndex(18), ERangeError);
  b->SetSkinIndex(12);
  b->SetEnabled(false);
  EXPECT_EQ(b->Color(), 0xF8F8F8u) << "from skin 9 on, disabled looks like skin 16";
}

TEST_F(SpeedButton, GlyphStripFramesByState) {
  TKelSpeedButton* b = Button(QStringLiteral("btnGlyph"), 10);
  TBitmap glyph;
  glyph.LoadFromData(ResourceData(QStringLiteral("TestGlyph"), QStringLiteral("PNG")));
  b->SetGlyph(&glyph);
  // The count is worked out from the picture: 64 / 16 = 4 square frames.
  EXPECT_EQ(b->NumGlyphs(), 4) << "a 64 x 16 strip holds four frames";
  TFormDriver::Show(form);

  // The glyph sits centred: x (60 - 16) / 2 = 22, y (32 - 16) / 2 = 8; the frames' colours tell them apart.
  const TColor frames[] = {RGB(0x33, 0x99, 0xFF), RGB(0x99, 0x99, 0x99), RGB(0x22, 0x66, 0xCC), RGB(0xFF, 0x88, 0x00)};
  // Samples the middle of the 16 x 16 glyph, (30, 16), or (31, 17) with an offset of 1 for the
  // pressed state. It returns the frame whose colour is found there, or -1 if none matches. The
  // frames are in the order normal, disabled, pressed, hot.
  auto frameShown = [&](int offset) {
    const TColor c = PixelOf(TFormDriver::Grab(b), 22 + 8 + offset, 8 + 8 + offset);
    for (int i = 0; i < 4; ++i)
      if (c == frames[i]) return i;
    return -1;
  };
  EXPECT_EQ(frameShown(0), 0);
  TFormDriver::MouseEnter(b);
  EXPECT_EQ(frameShown(0), 3) << "hot";
  TFormDriver::MouseDown(b, {5, 5});
  EXPECT_EQ(frameShown(1), 2) << "pressed (and moved by a pixel)";
  // Release and leave are both needed: after the release alone the pointer would still be over the
  // button.
  TFormDriver::MouseUp(b, {5, 5});
  TFormDriver::MouseLeave(b);
  b->SetEnabled(false);
  EXPECT_EQ(frameShown(0), 1) << "disabled";
  // A null glyph removes the picture, and the frame count falls to 0 with it.
  b->SetGlyph(nullptr);
  EXPECT_EQ(b->NumGlyphs(), 0);
}

TEST_F(SpeedButton, TabbingOntoTheButtonMakesItHot) {
  auto* edit = new TEdit(form);
  edit->SetParent(form);
  edit->SetBounds(10, 100, 100, 24);
  TKelSpeedButton* b = Button(QStringLiteral("btnTab"), 10);
  int entered = 0, exited = 0;
  b->OnMouseEnter = [&](TObject*) { ++entered; };
  b->OnMouseExit = [&](TObject*) { ++exited; };
  TFormDriver::Show(form);
  // The focus has to start on the edit, so that the first Tab is what brings it to the button.
  edit->SetFocus();
  ASSERT_TRUE(TFormDriver::WaitFor([&] { return edit->Focused(); }));
  TFormDriver::KeyPress(VK_TAB);
  EXPECT_EQ(TFormDriver::Focused(), b);
  EXPECT_EQ(entered, 1) << "the focus counts as the mouse coming in, although it did not move";
  EXPECT_TRUE(b->Hot());
  // The edit and the button are the only controls here, so the second Tab takes the focus off the
  // button again.
  TFormDriver::KeyPress(VK_TAB);
  EXPECT_EQ(exited, 1);
  EXPECT_FALSE(b->Hot());
}

// clicks is never reset: Space, Enter, the accelerator and the mouse raise it to 1, 2, 3 and 4 in
// turn.
TEST_F(SpeedButton, KeysAcceleratorAndPopupMenuClick) {
  TKelSpeedButton* b = Button(QStringLiteral("btnSave"), 10);
  // The & makes S the accelerator, so Alt+S clicks the button.
  b->SetCaption(QStringLiteral("保存(&S)"));
  TKelSpeedButton* other = Button(QStringLiteral("btnOther"), 100);
  int clicks = 0;
  b->OnClick = [&](TObject*) { ++clicks; };
  TFormDriver::Show(form);

  b->SetFocus();
  ASSERT_TRUE(TFormDriver::WaitFor([&] { return b->Focused(); }));
  // Press and release are sent separately to see the state in between; the click already counts on
  // the press.
  TFormDriver::KeyDown(VK_SPACE);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(b->Down()) << "down while the key is held";
  TFormDriver::KeyUp(VK_SPACE);
  EXPECT_FALSE(b->Down());
  TFormDriver::KeyPress(VK_RETURN);
  EXPECT_EQ(clicks, 2);

  // Moves the focus away first. Otherwise the accelerator could not be shown to bring it back.
  other->SetFocus();
  ASSERT_TRUE(TFormDriver::WaitFor([&] { return other->Focused(); }));
  TFormDriver::KeyPress('S', ssAlt);
  EXPECT_EQ(clicks, 3) << "the accelerator clicks";
  EXPECT_TRUE(b->Focused()) << "a click takes the focus";
  EXPECT_FALSE(b->Down()) << "and the button comes back up";

  TPopupMenu menu(form);
  auto* item = new TMenuItem(&menu);
  item->SetCaption(QStringLiteral("下载模板"));
  menu.Items()->Add(item);
  b->SetPopupMenu(&menu);
  TFormDriver::Click(b);
  // The menu comes in addition to the click, not instead of it: OnClick still runs.
  EXPECT_EQ(clicks, 4);
  ASSERT_TRUE(menu.IsOpen()) << "the menu opens on click";
  // Client coordinates start at the button's top left, so {0, Height} is its bottom-left corner;
  // the menu's position is in screen coordinates.
  const TPoint corner = b->ClientToScreen({0, b->Height()});
  EXPECT_EQ(TFormDriver::OpenMenuPos(&menu), corner) << "below the button's bottom-left corner";
  // The menu is a local object, so it is closed before it goes out of scope.
  menu.CloseMenu();
}

TEST_F(SpeedButton, EveryKindInEveryStateOnTheContactSheet) {
  struct Kind {
    TModalButtonKind kind;
    const char* caption;
  };
  const Kind kinds[] = {{mbkCustom, "自定义"}, {mbkNormal, "保存"}, {mbkCancel, "取消"},  {mbkOK, "确定"},
                        {mbkYes, "是"},        {mbkNo, "否"},       {mbkIgnore, "忽略"},  {mbkSearch, "查询"},
                        {mbkReset, "重置"},    {mbkPrint, "打印"},  {mbkPreview, "预览"}, {mbkImport, "导入"},
                        {mbkExport, "导出"},   {mbkClose, "关闭"},  {mbkInsert, "新增"},  {mbkDelete, "删除"},
                        {mbkModify, "修改"},   {mbkNext, "下一步"}};
  const QStringList states = {QStringLiteral("常态"), QStringLiteral("悬停"), QStringLiteral("按下"),
                              QStringLiteral("焦点"), QStringLiteral("禁用")};
  TKelSpeedButton* b = Button(QStringLiteral("btnSheet"), 10);
  b->SetWidth(80);
  // Gives the focus somewhere to go when the focus state is left.
  TKelSpeedButton* elsewhere = Button(QStringLiteral("btnElsewhere"), 200);
  TFormDriver::Show(form);
  TContactSheet sheet(QStringLiteral("vxControls"), QStringLiteral("KelSpeedButton"), states);
  // Taken after the width is set to 80, which with the default height gives {40, 16}.
  const TPoint centre{b->Width() / 2, b->Height() / 2};
  for (const Kind& k : kinds) {
    b->SetButtonKind(k.kind);
    b->SetCaption(QString::fromUtf8(k.caption));
    // Called with leave false to enter a state and true to undo it. Each case has to undo itself
    // fully, since the same button goes on to the next state and the next kind.
    sheet.AddRow(QString::fromUtf8(k.caption), b, [&](int state, bool leave) {
      switch (state) {
        case 1:  // the pointer over it
          leave ? TFormDriver::MouseLeave(b) : TFormDriver::MouseEnter(b);
          break;
        case 2:  // held down
          if (leave) {
            // Undone in reverse: the button is released while the pointer is still over it, then
            // the pointer leaves.
            TFormDriver::MouseUp(b, centre);
            TFormDriver::MouseLeave(b);
          } else {
            TFormDriver::MouseEnter(b);
            TFormDriver::MouseDown(b, centre);
          }
          break;
        case 3:  // with the focus
          leave ? elsewhere->SetFocus() : b->SetFocus();
          // Waits for the focus when entering (leave false, so Focused() must be true) and for its
          // loss when leaving.
          EXPECT_TRUE(TFormDriver::WaitFor([&] { return b->Focused() != leave; }));
          break;
        case 4:
          // leave serves as the value: disabled on entry, enabled again on the way out.
          b->SetEnabled(leave);
          break;
        default:
          TFormDriver::MouseLeave(b);
      }
    });
  }
  const QImage picture = sheet.Image();
  // 18 kinds at 32 pixels make 576, so the picture must be higher than that to hold them all.
  EXPECT_GT(picture.height(), static_cast<int>(std::size(kinds)) * b->Height()) << "a row for every kind";
  EXPECT_FALSE(sheet.Save().isEmpty());
  EXPECT_TRUE(sheet.FileName().endsWith(QStringLiteral("vxControls-KelSpeedButton-states.png")));
}
