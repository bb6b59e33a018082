/*
 * Drives a button that opens a drop-down of entries, with real clicks and mouse messages. The
 * fixture fills the button through Add, opens it through Open and reaches rows and labels through
 * the drop-down form. Opening and closing finish only as messages are processed, so the tests wait
 * for the result before they look at it. They cover layout, selection, a handler that replaces the
 * entries during its own event, the custom click, and the painted faces.
 */
#include "CONTROLS/vxControls/f_FrmPopMenuControl.h"
#include "CONTROLS/vxControls/f_PopMenuControl.h"

#include "Platform/UI/TestDriver/ContactSheet.h"
#include "Platform/UI/TestDriver/UITest.h"

#include <gtest/gtest.h>

namespace {

class PopMenu : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    form = NewForm(400, 300);
    form->SetColor(clWhite);
    button = new TPopControl(form);
    button->SetParent(form);
    button->SetBounds(20, 20, 120, 32);
    button->SetText(QStringLiteral("导入"));
  }
  void Add(const QString& caption, const QString& key, bool visible = true, bool enabled = true) {
    // The button takes over ownership of the entry, so a test keeps no pointer to it.
    button->AddItem(std::make_unique<TPopRec>(TPopRec{caption, key, visible, enabled}));
  }
  // The form can be asked for before the first opening; the first test reads its size on a button
  // that was never shown.
  TFrmPopMenuControl* DropDown() const { return button->DropDownForm(); }
  // Opens by a click and waits until the rows of the entries are built.
  void Open(int rows) {
    // A click toggles the drop-down, so it must be closed when this is called; otherwise the click
    // would close it.
    TFormDriver::Click(button);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(TFormDriver::WaitFor([&] { return DropDown()->Shown() && DropDown()->Rows().size() == rows; }));
  }
  // The pointer moves over a row, beside its label (as the row's window sees it).
  void HoverRow(int i) {
    DropDown()->Rows()[i]->Perform(WM_MOUSEMOVE, 0, MakeLParam(100, 2));
    TFormDriver::ProcessMessages();
  }
  // Relies on the label being the first child control of its row.
  TLabel* RowLabel(int i) const { return dynamic_cast<TLabel*>(DropDown()->Rows()[i]->Controls(0)); }
  static TColor PixelOf(const QImage& image, int x, int y) { return FromQColor(QColor(image.pixel(x, y))); }
  TForm* form = nullptr;
  TPopControl* button = nullptr;
};

}  // namespace

TEST_F(PopMenu, ANewButton) {
  auto* b = new TPopControl(form);
  EXPECT_EQ(b->Width(), 120);
  EXPECT_EQ(b->Height(), 32);
  EXPECT_EQ(b->ItemHeight(), 26);
  EXPECT_EQ(b->ShowMaxCount(), 1000);
  EXPECT_EQ(b->BorderColor(), 0xF28541u);
  EXPECT_EQ(b->ButtonKind(), bkUsually);
  EXPECT_EQ(b->Font()->Color(), clWhite);
  EXPECT_TRUE(b->TabStop());
  // The kind also sets the font colour: white on the filled face, the border colour on the
  // outlined one.
  b->SetButtonKind(bkUnUsually);
  EXPECT_EQ(b->Font()->Color(), 0xF28541u);
  EXPECT_EQ(b->DropDownForm()->Width(), 176);
  EXPECT_EQ(b->DropDownForm()->Height(), 145);
}

TEST_F(PopMenu, OpensBelowTheButtonWithARowPerVisibleEntry) {
  Add(QStringLiteral("导入数据"), QStringLiteral("M_ImportFile"));
  Add(QStringLiteral("隐藏"), QStringLiteral("hidden"), false);
  Add(QStringLiteral("下载模板"), QStringLiteral("pmDownload"));
  TFormDriver::Show(form);
  Open(2);
  const TPoint below = button->ClientToScreen({0, button->Height()});
  EXPECT_EQ(DropDown()->Left(), below.X);
  EXPECT_EQ(DropDown()->Top(), below.Y);
  EXPECT_EQ(DropDown()->Width(), 120);
  // Two rows of 26 with 10 pixels above and below make 72; the second row therefore starts at 10 +
  // 26 = 36.
  EXPECT_EQ(DropDown()->Height(), 2 * 26 + 20);
  // Rows and copies count only visible entries, so index 1 is the third entry added.
  EXPECT_EQ(DropDown()->ShownCopies()[1].Key, QStringLiteral("pmDownload"));
  EXPECT_EQ(DropDown()->Rows()[1]->Top(), 36);
  EXPECT_EQ(DropDown()->Rows()[1]->Width(), 116);
  EXPECT_EQ(RowLabel(1)->Left(), 16);
  EXPECT_EQ(RowLabel(1)->Caption(), QStringLiteral("下载模板"));
  // The frame, and the row under the mouse highlighted.
  HoverRow(0);
  EXPECT_EQ(DropDown()->Rows()[0]->Color(), 0xF9F6F4u);
  EXPECT_EQ(DropDown()->Rows()[1]->Color(), clWhite);
  const QImage image = TFormDriver::Grab(DropDown());
  // The frame is two pixels thick, an outer and an inner colour, which is why rows are 116 wide in
  // a form of 120. Height 72 puts the inner bottom line at 70.
  EXPECT_EQ(PixelOf(image, 0, 30), 0xEBEBEBu);
  EXPECT_EQ(PixelOf(image, 1, 30), 0xD8D3D4u);
  EXPECT_EQ(PixelOf(image, 119, 30), 0xEBEBEBu);
  EXPECT_EQ(PixelOf(image, 60, 70), 0xD8D3D4u);
  // A second click closes it.
  TFormDriver::Click(button);
  EXPECT_TRUE(TFormDriver::WaitFor([&] { return !DropDown()->Shown(); }));
}

TEST_F(PopMenu, SizesFollowTheEntries) {
  {
    SCOPED_TRACE("only invisible entries: it opens and builds no rows");
    Add(QStringLiteral("隐藏"), QStringLiteral("a"), false);
    TFormDriver::Show(form);
    Open(0);
    TFormDriver::Click(button);
    ASSERT_TRUE(TFormDriver::WaitFor([&] { return !DropDown()->Shown(); }));
  }
  {
    SCOPED_TRACE("no more rows than ShowMaxCount");
    // The blocks share one button, so each begins with a closed drop-down and clears the entries
    // of the one before.
    button->ClearItems();
    for (int i = 0; i < 5; ++i) Add(QStringLiteral("第%1项").arg(i), QString::number(i));
    button->SetShowMaxCount(2);
    Open(2);
    EXPECT_EQ(DropDown()->Height(), 2 * 26 + 20);
    TFormDriver::Click(button);
    ASSERT_TRUE(TFormDriver::WaitFor([&] { return !DropDown()->Shown(); }));
  }
  {
    SCOPED_TRACE("a caption wider than the button widens the drop-down");
    button->ClearItems();
    const QString wide = QStringLiteral("下载扣缴所得税报告表导入模板");
    Add(wide, QStringLiteral("wide"));
    Open(1);
    TCanvas measure;
    measure.SetFont(button->Font());
    EXPECT_EQ(DropDown()->Width(), measure.TextWidth(wide) + 36);
  }
}

TEST_F(PopMenu, SelectingReportsEnabledEntriesOnly) {
  Add(QStringLiteral("导入数据"), QStringLiteral("M_ImportFile"));
  Add(QStringLiteral("下载模板"), QStringLiteral("pmDownload"), true, false);
  QStringList keys;
  button->OnPopSelect = [&](TObject*, const TPopRec* entry) {
    // The drop-down is already hidden when the event arrives, so a handler may open a dialog
    // without the list in front of it.
    EXPECT_FALSE(DropDown()->Shown());
    keys << entry->Key;
  };
  TFormDriver::Show(form);
  Open(2);
  EXPECT_EQ(RowLabel(1)->Font()->Color(), 0x999999u);
  // Clicking a disabled entry closes the list like any other row but raises no event.
  TFormDriver::Click(DropDown()->Rows()[1]);
  ASSERT_TRUE(TFormDriver::WaitFor([&] { return !DropDown()->Shown(); }));
  EXPECT_TRUE(keys.isEmpty());
  Open(2);
  // The label covers part of the row, so a click on it has to select just as a click on the row
  // does.
  TFormDriver::Click(RowLabel(0));
  ASSERT_TRUE(TFormDriver::WaitFor([&] { return !DropDown()->Shown(); }));
  EXPECT_EQ(keys, QStringList({"M_ImportFile"}));
}

TEST_F(PopMenu, TheHandlerMayClearAndRefillTheEntries) {
  Add(QStringLiteral("导入数据"), QStringLiteral("M_ImportFile"));
  Add(QStringLiteral("下载模板"), QStringLiteral("pmDownload"));
  QString key, senderClass;
  button->OnPopSelect = [&](TObject* sender, const TPopRec* entry) {
    // Clearing drops the entries the button owns, among them the one being reported. The event
    // must therefore run on something that survives this call.
    button->ClearItems();
    button->AddItem(std::make_unique<TPopRec>(TPopRec{QStringLiteral("重新导入"), QStringLiteral("again")}));
    // The sender and the entry outlive the clearing while the event runs.
    senderClass = sender->ClassName();
    key = entry->Key;
  };
  TFormDriver::Show(form);
  Open(2);
  TFormDriver::Click(DropDown()->Rows()[1]);
  // Waits for the handler's result rather than for the closing, because the event comes after the
  // drop-down is hidden.
  ASSERT_TRUE(TFormDriver::WaitFor([&] { return !key.isEmpty(); }));
  EXPECT_EQ(key, QStringLiteral("pmDownload"));
  EXPECT_EQ(senderClass, QStringLiteral("TPanel"));
  Open(1);
  EXPECT_EQ(RowLabel(0)->Caption(), QStringLiteral("重新导入"));
}

TEST_F(PopMenu, ACustomClickNeverOpens) {
  Add(QStringLiteral("导入数据"), QStringLiteral("M_ImportFile"));
  int custom = 0;
  button->OnCustomClick = [&](TObject* sender) {
    EXPECT_EQ(sender, button);
    ++custom;
  };
  TFormDriver::Show(form);
  TFormDriver::Click(button);
  // The condition never holds, so this only lets messages run for the given time; a drop-down
  // opened late would show up in the check below.
  TFormDriver::WaitFor([] { return false; }, 100);
  EXPECT_EQ(custom, 1);
  EXPECT_FALSE(DropDown()->Shown());
}

TEST_F(PopMenu, TheFaces) {
  TFormDriver::Show(form);
  QImage image = TFormDriver::Grab(button);
  const int w = 120, h = 32;
  // The bkUsually corners as drawn pixel by pixel (the table reads red first).
  struct Pixel {
    int x, y;
    TColor rrggbb;
  };
  const Pixel corners[] = {{0, 0, 0xFFFFFF},         {3, 0, 0x447FDE},         {1, 1, 0x437EDE},
                           {0, 3, 0x3C79DC},         {w - 4, 0, 0x447FDE},     {w - 1, 2, 0x548AE1},
                           {w - 2, 1, 0x467FDE},     {0, h - 1, 0xFFFFFF},     {1, h - 1, 0xC6D8F5},
                           {0, h - 3, 0x5B8EE2},     {w - 1, h - 1, 0xFFFFFF}, {w - 2, h - 2, 0x417DDD},
                           {w - 1, h - 3, 0x447FDE}, {w - 2, h - 1, 0xB5CCF1}};
  // The table has red in the high byte, TColor in the low one. RGB swaps them: 0x447FDE is
  // compared as 0xDE7F44.
  for (const Pixel& p : corners)
    EXPECT_EQ(PixelOf(image, p.x, p.y), RGB(p.rrggbb >> 16, p.rrggbb >> 8, p.rrggbb)) << p.x << "," << p.y;
  // Inside the corners the face's own blue.
  EXPECT_EQ(PixelOf(image, 3, 3), 0xDB7435u);
  EXPECT_EQ(PixelOf(image, 60, 2), 0xDB7435u);
  // The chevron's tip 15 pixels from the right edge, its arms up from it.
  const int b = (h - 5) / 2 + 5;
  EXPECT_EQ(PixelOf(image, w - 15, b), clWhite);
  EXPECT_EQ(PixelOf(image, w - 19, b - 4), clWhite);
  EXPECT_EQ(PixelOf(image, w - 11, b - 4), clWhite);
  EXPECT_EQ(PixelOf(image, w - 15, b - 2), 0xDB7435u);

  button->SetButtonKind(bkUnUsually);
  button->SetText(QString());
  button->SetDefaultText(QStringLiteral("请选择"));
  TFormDriver::ProcessMessages();
  image = TFormDriver::Grab(button);
  // Counts hint-coloured pixels in the latest grab, as image is captured by reference. The border
  // and the 25 columns on the right with the chevron are left out.
  auto greys = [&] {
    int n = 0;
    for (int y = 2; y < h - 2; ++y)
      for (int x = 2; x < w - 25; ++x) n += PixelOf(image, x, y) == 0x999999u;
    return n;
  };
  EXPECT_EQ(PixelOf(image, 60, 0), 0xF28541u);
  EXPECT_EQ(PixelOf(image, 60, 2), clWhite);
  // Only the presence of grey is checked, since the number of full-colour pixels depends on how
  // the font is rendered.
  EXPECT_GT(greys(), 0);
  EXPECT_EQ(PixelOf(image, w - 15, b), 0xF28541u);
  button->SetText(QStringLiteral("导入"));
  TFormDriver::ProcessMessages();
  image = TFormDriver::Grab(button);
  EXPECT_EQ(greys(), 0);

  button->SetEnabled(false);
  TFormDriver::ProcessMessages();
  image = TFormDriver::Grab(button);
  EXPECT_EQ(PixelOf(image, 60, 2), 0xF5F2F0u);
  EXPECT_EQ(PixelOf(image, 60, 0), 0xE4E4E4u);
  EXPECT_EQ(PixelOf(image, w - 15, b), 0xD5D5D5u);
}

TEST_F(PopMenu, ContactSheet) {
  Add(QStringLiteral("导入数据"), QStringLiteral("M_ImportFile"));
  Add(QStringLiteral("下载模板"), QStringLiteral("pmDownload"));
  Add(QStringLiteral("停用的项"), QStringLiteral("off"), true, false);
  TFormDriver::Show(form);
  TContactSheet sheet(QStringLiteral("vxControls"), QStringLiteral("PopMenuControl"),
                      {QStringLiteral("正常"), QStringLiteral("提示文字"), QStringLiteral("禁用")});
  auto states = [&](int state, bool leave) {
    // Every call sets text, hint and enabled state together, so no state carries over into the
    // next one. Leaving the last state enables the button again, which the click in Open further
    // down needs.
    button->SetText(state == 1 && !leave ? QString() : QStringLiteral("导入"));
    button->SetDefaultText(QStringLiteral("请选择"));
    button->SetEnabled(state != 2 || leave);
    TFormDriver::ProcessMessages();
  };
  sheet.AddRow(QStringLiteral("实心"), button, states);
  button->SetButtonKind(bkUnUsually);
  sheet.AddRow(QStringLiteral("描边"), button, states);
  EXPECT_FALSE(sheet.Save().isEmpty());
  // The disabled entry is visible and so has a row too: three entries, three rows.
  Open(3);
  HoverRow(1);
  DropDown()->SetName(QStringLiteral("FrmPopMenuControl"));
  EXPECT_FALSE(TContactSheet::SaveForm(QStringLiteral("vxControls"), DropDown()).isEmpty());
}
