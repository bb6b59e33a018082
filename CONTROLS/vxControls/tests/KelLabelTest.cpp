/*
 * Tests mark-up drawing and the label control built on it by looking at pixels. For DrawMarkup, a
 * plain reference painter writes the runs a text should produce onto a second, identical bitmap,
 * and both the images and the returned x must agree. Further tests draw several times on one
 * canvas to see which font and brush settings stay behind after a call. The control tests put
 * labels on a form, grab them as images and count pixels of a colour family, so they need the form
 * shown and pending messages handled before a grab.
 */
#include "CONTROLS/vxControls/KelLabel.h"

#include "Platform/UI/Graphic.h"
#include "Platform/UI/TestDriver/ContactSheet.h"
#include "Platform/UI/TestDriver/UITest.h"

#include <gtest/gtest.h>

namespace {

// The colour is neither black nor a colour the mark-up cases ask for, so "keeps the colour" and
// "is black" give different pictures. TColor holds blue in the high byte: 0x336699 is red 0x99,
// green 0x66, blue 0x33.
constexpr int kW = 240, kH = 60;
constexpr TColor kStartColor = 0x336699;

// A white bitmap whose canvas starts with the label's font at 10 points.
std::unique_ptr<TBitmap> Page() {
  auto b = std::make_unique<TBitmap>(kW, kH, pf24bit);
  TCanvas* c = b->Canvas();
  c->Brush()->SetColor(clWhite);
  c->FillRect(Rect(0, 0, kW, kH));
  SetHouseFont(c->Font());
  c->Font()->SetSize(10);
  c->Font()->SetColor(kStartColor);
  return b;
}

// A run of the expected output: its text in one font, on a line.
struct TRun {
  QString Text;
  int Size = 10;
  TFontStyles Style = {};
  TColor Color = kStartColor;
  int Line = 0;
};

// Writes the runs as mark-up should: character by character, each on the
// line's bottom, the line height that of "Ag" in the start font, nothing
// that starts at or past the rectangle's right or bottom edge.
int DrawRuns(TCanvas* c, const QList<TRun>& runs, const TRect& rect) {
  const int h = c->TextHeight(QStringLiteral("Ag"));
  int x = rect.Left, line = 0;
  for (const TRun& r : runs) {
    // Only a change of line puts x back to the left edge; runs on the same line continue where the
    // last one ended.
    if (r.Line != line) x = rect.Left, line = r.Line;
    c->Font()->SetSize(r.Size);
    c->Font()->SetStyle(r.Style);
    c->Font()->SetColor(r.Color);
    for (QChar ch : r.Text) {
      // The extent depends on the size and style just set, so it has to be taken after the font
      // changes.
      const TSize e = c->TextExtent(QString(ch));
      const int y = rect.Top + line * h;
      // With a clear brush TextOut leaves the background alone, so a character cell cannot paint
      // over its neighbours.
      c->Brush()->SetStyle(bsClear);
      if (y < rect.Bottom && x < rect.Right) c->TextOut(x, y + h - e.cy, QString(ch));
      // x moves on even for a character that was not drawn. The result is therefore the full width
      // of the last line, including what fell outside the rectangle.
      x += e.cx;
    }
  }
  return x;
}

// Gives the DrawMarkup tests their own suite name; they draw on bitmaps from Page() and need no
// form.
class Markup : public UITest {};

}  // namespace

TEST_F(Markup, WritesLikeTheRunsItDescribes) {
  const TRect all = Rect(0, 0, kW, kH);
  // One mark-up text, the runs it must look like and the rectangle both painters get; rule names
  // the case when a check fails.
  struct Case {
    const char* rule;
    QString text;
    QList<TRun> runs;
    TRect rect;
  };
  // The remembered size is the least obvious case. From 10 points, <FS=12> remembers 10, then
  // <FS=14> overwrites that with 12. The first </FS> goes back to 12 and so does the second, so
  // "d" is written at 12, not 10. Where a tag is ignored, its neighbours are expected as a single
  // run, as in "abc".
  const QList<Case> cases = {
      {"bold only between its tags",
       QStringLiteral("a<B>b</B>c"),
       {{.Text = "a"}, {.Text = "b", .Style = fsBold}, {.Text = "c"}},
       all},
      {"italic and underline too",
       QStringLiteral("<i>a</I><u>b</u>"),
       {{.Text = "a", .Style = fsItalic}, {.Text = "b", .Style = fsUnderline}},
       all},
      {"sizes share the line's bottom",
       QStringLiteral("<FS=20>X</FS>Y"),
       {{.Text = "X", .Size = 20}, {.Text = "Y"}},
       all},
      {"one remembered size, not a stack",
       QStringLiteral("<FS=12>a<FS=14>b</FS>c</FS>d"),
       {{.Text = "a", .Size = 12}, {.Text = "b", .Size = 14}, {.Text = "cd", .Size = 12}},
       all},
      {"a size that is no number keeps the size", QStringLiteral("<FS=big>a"), {{.Text = "a"}}, all},
      {"a colour by number",
       QStringLiteral("<FC=#FF0000>a</FC>b"),
       {{.Text = "a", .Color = clRed}, {.Text = "b"}},
       all},
      {"a colour by name, any case", QStringLiteral("<fc=clblue>a"), {{.Text = "a", .Color = clBlue}}, all},
      {"digits that are not hexadecimal keep the colour", QStringLiteral("<FC=#GG0000>a"), {{.Text = "a"}}, all},
      {"an unknown name keeps the colour", QStringLiteral("<FC=clNoSuch>a"), {{.Text = "a"}}, all},
      {"a text that is no number is black", QStringLiteral("<FC=abc>a"), {{.Text = "a", .Color = clBlack}}, all},
      {"tags without a value and unknown tags do nothing", QStringLiteral("<FS=>a<XY=1>b<Q>c"), {{.Text = "abc"}}, all},
      {"a < without > swallows the rest", QStringLiteral("ab<cd"), {{.Text = "ab"}}, all},
      {"<BR> starts a new line", QStringLiteral("ab<BR>c"), {{.Text = "ab"}, {.Text = "c", .Line = 1}}, all},
      {"so does a line feed", QStringLiteral("ab\nc"), {{.Text = "ab"}, {.Text = "c", .Line = 1}}, all},
      {"and a carriage return", QStringLiteral("ab\rc"), {{.Text = "ab"}, {.Text = "c", .Line = 1}}, all},
      {"and both together, once", QStringLiteral("ab\r\nc"), {{.Text = "ab"}, {.Text = "c", .Line = 1}}, all},
      {"other control characters are skipped", QStringLiteral("a\tb\x01"), {{.Text = "ab"}}, all},
      {"nothing starts at or past the right edge",
       QStringLiteral("abcdefgh"),
       {{.Text = "abcdefgh"}},
       Rect(0, 0, 20, kH)},
      {"nor on a line at the bottom",
       QStringLiteral("ab<BR>cd"),
       {{.Text = "ab"}, {.Text = "cd", .Line = 1}},
       Rect(0, 0, kW, 10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    // Both pages are new for every case, because an unclosed tag leaves its font on the canvas and
    // would leak into the next one.
    auto got = Page();
    auto want = Page();
    const int x = DrawMarkup(got->Canvas(), c.rect, c.text);
    const int wantX = DrawRuns(want->Canvas(), c.runs, c.rect);
    // Compares where the pens stopped. This also covers characters beyond the rectangle, which
    // leave no trace in the picture.
    EXPECT_EQ(x, wantX);
    // Comparing whole images catches a wrong position, size, style or colour alike, without naming
    // single pixels.
    EXPECT_TRUE(got->Image() == want->Image());
  }
}

// All the calls share one canvas on purpose: what one call leaves behind is the starting point of
// the next, so their order matters.
TEST_F(Markup, FacesAndBackgroundsAreRemembered) {
  auto page = Page();
  TCanvas* c = page->Canvas();
  const QString face = c->Font()->Name();
  DrawMarkup(c, Rect(0, 0, kW, kH), QStringLiteral("<FF=Arial>a"));
  // The tag was not closed, so the face outlives the call, and its name comes back in capitals.
  EXPECT_EQ(c->Font()->Name(), QStringLiteral("ARIAL"));
  DrawMarkup(c, Rect(0, 0, kW, kH), QStringLiteral("<FF=Courier>a</FF>"));
  // The closing tag returns to the face in use before <FF=Courier>, which is the one left by the
  // first call.
  EXPECT_EQ(c->Font()->Name(), QStringLiteral("ARIAL"));
  // Sets a known background, so that the red found afterwards can only come from the tag.
  c->Brush()->SetColor(clWhite);
  DrawMarkup(c, Rect(0, 0, kW, kH), QStringLiteral("<COLOR=clRed>a"));
  EXPECT_EQ(c->Brush()->Color(), clRed);
  DrawMarkup(c, Rect(0, 0, kW, kH), QStringLiteral("<COLOR=$0000FF00>a</COLOR>"));
  // $0000FF00 is green. Had </COLOR> done nothing, the brush would be green here instead of the
  // red left by the call before.
  EXPECT_EQ(c->Brush()->Color(), clRed);
}

namespace {

// Supplies a white form and labels of a fixed size. White has equal red, green and blue, so the
// background never counts as one of the colour families below.
class Label : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    form = NewForm(300, 160);
    form->SetColor(clWhite);
  }
  TKelLabel* NewLabel(const QString& caption, int top) {
    auto* l = new TKelLabel(form);
    l->SetParent(form);
    // Without auto-sizing the label keeps its 200 x 24 whatever the caption, so the grabbed area
    // is known.
    l->SetAutoSize(false);
    l->SetBounds(10, top, 200, 24);
    SetHouseFont(l->Font());
    l->SetCaption(caption);
    return l;
  }
  // Pixels of a colour family: the asterisk's orange, or pure blue or red text.
  static int Count(const QImage& image, const std::function<bool(const QColor&)>& is) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += is(QColor(image.pixel(x, y)));
    return n;
  }
  // The default mark colour 0x2079FF is red 255, green 121, blue 32: the difference is 223 and
  // green is below 200, so it counts.
  static bool Orange(const QColor& c) { return c.red() - c.blue() > 120 && c.green() < 200; }
  static bool Blue(const QColor& c) { return c.blue() - c.red() > 120; }
  // Stricter on green than Orange: the mark's green of 121 just misses the limit of 120, so an
  // asterisk is not taken for red text.
  static bool Red(const QColor& c) { return c.red() - c.blue() > 120 && c.green() < 120; }
  TForm* form = nullptr;
};

}  // namespace

TEST_F(Label, ANewLabel) {
  TKelLabel* l = NewLabel(QStringLiteral("纳税人识别号"), 10);
  EXPECT_TRUE(l->Transparent());
  EXPECT_EQ(l->Layout(), tlCenter);
  EXPECT_EQ(l->MarkColor(), 0x2079FFu);
  EXPECT_EQ(l->MarkPadding(), 8);
  EXPECT_FALSE(l->Marked());
  EXPECT_FALSE(l->IsHtml());
  // Made without NewLabel, which changes the label's font after construction; here both fonts are
  // still as the constructor left them.
  auto* fresh = new TKelLabel(form);
  EXPECT_EQ(fresh->LinkFont()->Name(), fresh->Font()->Name());  // a copy of the label's font
  EXPECT_EQ(fresh->LinkFont()->Size(), fresh->Font()->Size());
}

// All three labels are marked and differ in one respect each, so a missing asterisk can be put
// down to the alignment or to the mark-up.
TEST_F(Label, TheAsteriskOnlyOnLeftAlignedPlainCaptions) {
  TKelLabel* left = NewLabel(QStringLiteral("纳税人识别号"), 10);
  TKelLabel* right = NewLabel(QStringLiteral("纳税人识别号"), 40);
  TKelLabel* markup = NewLabel(QStringLiteral("<B>纳税人识别号</B>"), 70);
  for (TKelLabel* l : {left, right, markup}) l->SetMarked(true);
  right->SetAlignment(taRightJustify);
  markup->SetIsHtml(true);
  TFormDriver::Show(form);
  EXPECT_GT(Count(TFormDriver::Grab(left), Orange), 0);
  EXPECT_EQ(Count(TFormDriver::Grab(right), Orange), 0);
  EXPECT_EQ(Count(TFormDriver::Grab(markup), Orange), 0);
}

TEST_F(Label, TheLinkFontUnderTheMouseInPlainModeOnly) {
  TKelLabel* plain = NewLabel(QStringLiteral("查看帮助"), 10);
  TKelLabel* markup = NewLabel(QStringLiteral("查看帮助"), 40);
  markup->SetIsHtml(true);
  for (TKelLabel* l : {plain, markup}) {
    l->SetIsLink(true);
    // The link font differs from the normal one in colour alone, so red pixels show that it is in
    // use.
    l->LinkFont()->Assign(l->Font());
    l->LinkFont()->SetColor(clRed);
  }
  TFormDriver::Show(form);
  EXPECT_EQ(Count(TFormDriver::Grab(plain), Red), 0);
  TFormDriver::MouseEnter(plain);
  // Hovering is waited for rather than assumed. ASSERT ends the test if it never comes, since the
  // counts below would then mean nothing.
  ASSERT_TRUE(TFormDriver::WaitFor([&] { return plain->Hovered(); }));
  // Lets the pending repaint run before the label is grabbed.
  TFormDriver::ProcessMessages();
  EXPECT_GT(Count(TFormDriver::Grab(plain), Red), 0);
  TFormDriver::MouseLeave(plain);
  ASSERT_TRUE(TFormDriver::WaitFor([&] { return !plain->Hovered(); }));
  TFormDriver::ProcessMessages();
  EXPECT_EQ(Count(TFormDriver::Grab(plain), Red), 0);
  TFormDriver::MouseEnter(markup);
  // The mark-up label does notice the mouse; only its drawing ignores the link font.
  ASSERT_TRUE(TFormDriver::WaitFor([&] { return markup->Hovered(); }));
  TFormDriver::ProcessMessages();
  EXPECT_EQ(Count(TFormDriver::Grab(markup), Red), 0);
}

// Both labels are blue and disabled, so the mode is the only difference: plain text loses its
// blue, mark-up keeps it.
TEST_F(Label, ADisabledMarkupLabelKeepsItsColours) {
  TKelLabel* plain = NewLabel(QStringLiteral("已停用"), 10);
  TKelLabel* markup = NewLabel(QStringLiteral("已停用"), 40);
  markup->SetIsHtml(true);
  for (TKelLabel* l : {plain, markup}) {
    l->Font()->SetColor(clBlue);
    l->SetEnabled(false);
  }
  TFormDriver::Show(form);
  EXPECT_EQ(Count(TFormDriver::Grab(plain), Blue), 0);
  EXPECT_GT(Count(TFormDriver::Grab(markup), Blue), 0);
}

TEST_F(Label, ContactSheet) {
  TKelLabel* l = NewLabel(QStringLiteral("扣缴义务人名称"), 10);
  TFormDriver::Show(form);
  TContactSheet sheet(QStringLiteral("vxControls"), QStringLiteral("KelLabel"),
                      {QStringLiteral("正常"), QStringLiteral("必填"), QStringLiteral("禁用")});
  auto states = [&](int state, bool leave) {
    // Entering state 1 marks the label and entering state 2 disables it. With leave set, both
    // lines give an unmarked, enabled label whatever the state, so no state carries over into the
    // next.
    l->SetMarked(state == 1 && !leave);
    l->SetEnabled(state != 2 || leave);
    TFormDriver::ProcessMessages();
  };
  sheet.AddRow(QStringLiteral("标签"), l, states);
  // The same label is reused for the remaining rows. As mark-up it draws no asterisk, even in the
  // column that marks it.
  l->SetIsHtml(true);
  l->SetCaption(QStringLiteral("<B>扣缴</B>义务人<FC=#FF0000>名称</FC><FS=14>大</FS>小"));
  sheet.AddRow(QStringLiteral("标记文本"), l, states);
  l->SetCaption(QStringLiteral("第一行<BR><I>第二行</I> <U>下划线</U>"));
  // The usual 24 pixels are too low for two lines.
  l->SetHeight(44);
  sheet.AddRow(QStringLiteral("两行"), l, states);
  EXPECT_FALSE(sheet.Save().isEmpty());
}
