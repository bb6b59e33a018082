/*
 * Shows application hints as balloons drawn into a bitmap that becomes the content of a layered
 * window. For each hint ActivateHint has the text measured, sizes and clears the bitmap, picks the
 * arrow's side, draws the frame and then the text over it, and shows the window without activating
 * it. Fonts, colours and the hint pauses are carried by the labels and edits of a settings form
 * that the hint window owns. SetCustomHintEnabled counts its holders, so that the application's
 * former hint class and ShowHint come back with the last one.
 */
#include "f_VXDKDJHint.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/Conversions.h"
#include "Platform/TextCodec.h"
#include "Platform/UI/GraphicsPath.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/WinUser.h"

#include <cstring>

namespace {

// Follows the life of a TCustomHint, not the holder count: its constructor sets this and its
// destructor clears it. While it is false, ActivateHint and Paint fall back to the plain hint
// window.
bool gBalloonHintsOn = false;

// The holders of the balloon hints, and what the application had before the first.
int gHolders = 0;
// Meaningful only while gHolders is above zero; the first holder fills it and the last one's
// release reads it.
THintWindowClass gSavedClass = nullptr;
bool gSavedShowHint = true;

THintWindow* CreateCustomHint(TComponent* owner) { return new TCustomHint(owner); }

// The marker is cut out of the text by the split, so a capital A in a hint is not drawn but starts
// a new line.
constexpr QChar kLineMarker = u'A';

TLabel* SettingsLabel(TForm* form, const char* name, const QString& caption) {
  auto* label = new TLabel(form);
  label->SetName(QLatin1String(name));
  label->SetParent(form);
  label->SetCaption(caption);
  return label;
}

// The height is given as a positive number and negated: by the Windows font convention a negative
// height is that of the characters, not of the whole cell.
void SetLabelFont(TLabel* label, const QString& face, int height, TColor color) {
  label->Font()->SetName(face);
  label->Font()->SetHeight(-height);
  label->Font()->SetColor(color);
}

// False as well when the host gives no information object, so a hint can be drawn without a host.
bool PortalStyle() {
  try {
    const IntfPtr<ISubAppInfo> info = GetSubAppInfo();
    return info && info->IsPortalStyle();
  } catch (...) {
    return false;  // no host to ask: the client's own style
  }
}

}  // namespace

// --- settings

Tfrm_VXDKDJHint::Tfrm_VXDKDJHint(TComponent* owner) : TForm(owner) {
  SetName(QStringLiteral("frm_VXDKDJHint"));
  const QString face = QStringLiteral("微软雅黑");
  // The labels serve as value carriers: the setting is the label's font or font colour, and the
  // caption merely says what it is. Colours are in TColor order, blue-green-red, so 0xCB8C44 has
  // red 0x44.
  lbl_Font = SettingsLabel(this, "lbl_Font", QStringLiteral("字体"));
  SetLabelFont(lbl_Font, face, 13, 0x333333);
  lbl_BorderColor = SettingsLabel(this, "lbl_BorderColor", QStringLiteral("边框"));
  lbl_BorderColor->Font()->SetColor(0xCB8C44);
  lbl_BgkColor = SettingsLabel(this, "lbl_BgkColor", QStringLiteral("背景"));
  lbl_BgkColor->Font()->SetColor(0xCCA586);
  lbl_ng_Font = SettingsLabel(this, "lbl_ng_Font", QStringLiteral("字体"));
  SetLabelFont(lbl_ng_Font, face, 19, 0x6E6E6E);
  lbl_ng_BorderColor = SettingsLabel(this, "lbl_ng_BorderColor", QStringLiteral("边框"));
  lbl_ng_BorderColor->Font()->SetColor(0xA8D2C1);
  lbl_ng_BgkColor = SettingsLabel(this, "lbl_ng_BgkColor", QStringLiteral("背景"));
  lbl_ng_BgkColor->Font()->SetColor(clWhite);
  edt_HHPause = new TEdit(this);
  edt_HHPause->SetName(QStringLiteral("edt_HHPause"));
  edt_HHPause->SetParent(this);
  edt_HHPause->SetText(QStringLiteral("600000"));
  edt_HintPause = new TEdit(this);
  edt_HintPause->SetName(QStringLiteral("edt_HintPause"));
  edt_HintPause->SetParent(this);
  edt_HintPause->SetText(QStringLiteral("100"));
  lbl1 = SettingsLabel(this, "lbl1", QStringLiteral("hint停留时间"));
  lbl2 = SettingsLabel(this, "lbl2", QStringLiteral("hint出现时间"));
  lbl3 = SettingsLabel(this, "lbl3", QStringLiteral("字体颜色"));
  lbl4 = SettingsLabel(this, "lbl4", QStringLiteral("边框颜色"));
  lbl5 = SettingsLabel(this, "lbl5", QStringLiteral("背景颜色"));
}

// The pauses are application-wide. The defaults 60000 and 500 apply only when an edit's text is
// not a number; the texts set by the constructor give 600000 and 100.
void Tfrm_VXDKDJHint::DoCreate() {
  TForm::DoCreate();
  UIApplication().SetHintHidePause(StrToIntDef(edt_HHPause->GetText(), 60000));
  UIApplication().SetHintPause(StrToIntDef(edt_HintPause->GetText(), 500));
}

// --- text

QStringList TDrawHint::Lines() const {
  // Cuts a part into lines of up to 54 bytes and keeps the rest as the last one: 60 Chinese
  // characters (120 bytes) give 27, 27 and 6. Exactly 54 bytes stay on one line, and an empty part
  // still gives an empty line.
  const auto pieces = [](QString part, QStringList& lines) {
    // A piece never ends inside a double-byte character: that character begins the next piece.
    while (GbkWidth(part) > kLineBytes) {
      const QString piece = GbkLeft(part, kLineBytes);
      lines << piece;
      part = part.mid(piece.size());
    }
    lines << part;
  };
  QStringList lines;
  if (!Text.contains(kLineMarker)) {
    pieces(Text, lines);
    return lines;
  }
  const QStringList parts = Text.split(kLineMarker);
  // An empty part after the last marker is left out, but empty parts elsewhere stay as blank
  // lines: "xAyA" gives two lines, "xAAy" three.
  for (qsizetype i = 0; i < parts.size(); ++i)
    if (i + 1 < parts.size() || !parts[i].isEmpty()) pieces(parts[i], lines);
  return lines;
}

// A tenth of the character height is added as spacing and truncated: 17 gives 18. It measures with
// whatever font the canvas holds, so the font must be set first.
int TDrawHint::LineHeight() const {
  const int em = Canvas->TextHeight(QStringLiteral("中"));
  return em + static_cast<int>(em * 0.1);
}

// Text without a marker and under 54 bytes is a single line with its true width. Otherwise the
// width is fixed at 27 Chinese characters, which is 54 bytes, with half a character to spare when
// there is no marker; the height follows from the same Lines() that HintTextOut writes.
void TDrawHint::Measure() {
  Canvas->SetFont(Font);
  const int emWidth = Canvas->TextWidth(QStringLiteral("中"));
  const int emHeight = Canvas->TextHeight(QStringLiteral("中"));
  if (Text.contains(kLineMarker)) {
    Width = 27 * emWidth;
    Height = LineHeight() * static_cast<int>(Lines().size());
  } else if (GbkWidth(Text) < kLineBytes) {
    Width = Canvas->TextWidth(Text);
    Height = emHeight;
  } else {
    Width = 27 * emWidth + emWidth / 2;
    Height = LineHeight() * static_cast<int>(Lines().size());
  }
}

// Relies on Measure having run with the same Text and Font: the filled area is the measured one,
// while the lines are worked out anew. The text colour is chosen here by style and replaces the
// colour of the label's font.
void TDrawHint::HintTextOut(int x, int y, bool portalStyle) {
  try {
    Canvas->SetFont(Font);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(BackColor);
    Canvas->Font()->SetColor(portalStyle ? 0x6E6E6E : 0x333333);
    Canvas->FillRect(Bounds(x, y, Width, Height));
    const QStringList lines = Lines();
    const int lineHeight = LineHeight();
    for (qsizetype i = 0; i < lines.size(); ++i) Canvas->TextOut(x, y + lineHeight * static_cast<int>(i), lines[i]);
  } catch (...) {
    LogMessage(FailureText(QStringLiteral("TDrawHint.HintTextOut"), std::current_exception()));
  }
}

// --- frame

TRect TDrawFrame::InnerRect() const {
  TRect r = Rect;
  r.Left += 2;
  r.Right -= 4;
  // Leaves room on the arrow's side for its 9 pixels and the pen. A 130 by 56 picture gives (2,
  // 11, 126, 54) with the arrow on top, its tip at y = 2; with the arrow below, the bottom is 43
  // and the tip is at 52.
  if (ArrowPos == kArrowTop) {
    r.Top += 11;
    r.Bottom -= 2;
  } else {
    r.Bottom -= 13;
  }
  return r;
}

// The outline runs clockwise from the top left corner, so the arrow's two lines must come between
// the arcs of the edge they interrupt, and in opposite directions on the top and the bottom. The
// fill comes before the pen, which would otherwise be half covered.
void TDrawFrame::Draw(TCanvas* canvas) const {
  const TRect r = InnerRect();
  const int x0 = r.Left + (r.Width() - 16) / 2;
  TGraphicsPath path;
  path.AddArc(r.Left, r.Top, 2, 2, 180, 90);
  if (ArrowPos == kArrowTop) {
    path.AddLine(x0, r.Top, x0 + 8, r.Top - 9);
    path.AddLine(x0 + 8, r.Top - 9, x0 + 16, r.Top);
  }
  path.AddArc(r.Right - 2, r.Top, 2, 2, 270, 90);
  path.AddArc(r.Right - 2, r.Bottom - 2, 2, 2, 0, 90);
  if (ArrowPos == kArrowBottom) {
    path.AddLine(x0 + 16, r.Bottom, x0 + 8, r.Bottom + 9);
    path.AddLine(x0 + 8, r.Bottom + 9, x0, r.Bottom);
  }
  path.AddArc(r.Left, r.Bottom - 2, 2, 2, 90, 90);
  path.CloseFigure();
  const bool smooth = canvas->Antialiasing();
  canvas->SetAntialiasing(true);
  canvas->FillPath(path, MakeAlphaColor(255, FillColor));
  canvas->DrawPath(path, MakeAlphaColor(255, BorderColor), 2);
  canvas->SetAntialiasing(smooth);
}

// --- the hint window

TCustomHint::TCustomHint(TComponent* owner)
    : THintWindow(owner),
      FSettings(CreateForm<Tfrm_VXDKDJHint>(nullptr)),
      FFrame(std::make_unique<TDrawFrame>()),
      FDrawer(std::make_unique<TDrawHint>()),
      FBitmap(std::make_unique<TBitmap>(1, 1, pf32bit)) {
  gBalloonHintsOn = true;
}

TCustomHint::~TCustomHint() {
  gBalloonHintsOn = false;
  // The form was created without an owner, so nothing else frees it.
  FreeObject(FSettings);
}

void TCustomHint::CreateParams(TCreateParams& params) {
  THintWindow::CreateParams(params);
  // No border and no drop shadow: the balloon is a translucent window, transparent around its frame.
  params.Style &= ~WS_BORDER;
  // UpdateLayeredWindow in ActivateHint works only on a window with this style.
  params.ExStyle |= WS_EX_LAYERED;
}

void TCustomHint::ActivateHint(const TRect& rect, const QString& text) {
  if (!gBalloonHintsOn) {
    THintWindow::ActivateHint(rect, text);
    return;
  }
  SetCaption(text);
  FDrawer->Font = FSettings->lbl_Font->Font();
  FDrawer->Text = text;
  FDrawer->Canvas = FBitmap->Canvas();
  FDrawer->Measure();
  // The margins are 15 on each side, and 24 on the arrow's side against 15 opposite, so a text of
  // 100 by 17 needs 130 by 56. FTextTop below must agree with this split.
  const int width = FDrawer->Width + 30;
  const int height = FDrawer->Height + 39;
  FBitmap->SetSize(width, height);
  // Measuring needed a canvas before the final size was known; after the resize the drawer is
  // given the bitmap's canvas again.
  FDrawer->Canvas = FBitmap->Canvas();
  // Zero in all four bytes is a fully transparent pixel, and this also wipes the previous hint
  // from the reused bitmap.
  for (int y = 0; y < height; ++y) std::memset(FBitmap->ScanLine(y), 0, static_cast<size_t>(width) * 4);

  // Centred on the mouse, below it; above it with the arrow at the bottom where the desktop ends.
  TRect bounds = Rect(rect.Left - (width / 2 - 1), rect.Top, rect.Left + width - width / 2, rect.Top + height);
  const TRect desktop = Screen().WorkAreaRect();
  FTextTop = 24;
  FArrowPos = TDrawFrame::kArrowTop;
  // With a work area ending at 1040, a balloon 56 high placed at 1000 would end at 1056, so it
  // moves up by 71 to 929 and ends at 985, 15 above the given point.
  if (bounds.Bottom > desktop.Top + desktop.Height()) {
    bounds = bounds.Offset(0, -(height + 15));
    FArrowPos = TDrawFrame::kArrowBottom;
    FTextTop = 15;
  }
  FFrame->Rect = Rect(0, 0, width, height);
  FFrame->ArrowPos = FArrowPos;
  const bool portal = PortalStyle();
  FFrame->BorderColor = portal ? FSettings->lbl_ng_BorderColor->Font()->Color() : 0xE8E4E3;
  FFrame->FillColor = portal ? FSettings->lbl_ng_BgkColor->Font()->Color() : clWhite;
  // The text's background must equal the balloon's fill, or the filled text rectangle would show
  // as a box.
  FDrawer->BackColor = FFrame->FillColor;
  FFrame->Draw(FBitmap->Canvas());
  FDrawer->HintTextOut(15, FTextTop, portal);

  // The arrow's tip falls on rect.Left: a balloon 130 wide begins 64 to its left, and Draw puts
  // the tip at 64 in the picture.
  SetBounds(bounds.Left, bounds.Top, width, height);
  const TPoint at{bounds.Left, bounds.Top};
  const TSize size{width, height};
  UpdateLayeredWindow(Handle(), &at, &size, FBitmap->Canvas()->Handle(), nullptr, 255);
  // Neither this call nor the next activates the balloon, so the keyboard focus stays where the
  // user is typing.
  SetWindowPos(Handle(), HWND_TOPMOST, bounds.Left, bounds.Top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
  ShowWindow(Handle(), SW_SHOWNOACTIVATE);
}

void TCustomHint::Paint() {
  if (!gBalloonHintsOn) {
    THintWindow::Paint();
    return;
  }
  Canvas()->Draw(0, 0, FBitmap.get());
}

void TCustomHint::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_PRINT:
      return;  // ignored
    default:
      THintWindow::Dispatch(message);
  }
}

// --- switching

bool CustomHintsOn() { return gBalloonHintsOn; }

// With two holders, the first on saves the old state, the second only raises the count, the first
// off lowers it to 1 and returns, and the second restores. An off without a holder does nothing.
// The class is changed while ShowHint is off, in both directions.
void SetCustomHintEnabled(bool flag, TUIApplication& application) {
  if (flag) {
    if (gHolders++ == 0) {
      gSavedClass = application.HintWindowClass();
      gSavedShowHint = application.ShowHint();
    }
    application.SetShowHint(false);
    if (application.HintWindowClass() != CreateCustomHint) application.SetHintWindowClass(CreateCustomHint);
    application.SetShowHint(true);
    return;
  }
  if (gHolders == 0 || --gHolders > 0) return;
  application.SetShowHint(false);
  application.SetHintWindowClass(gSavedClass);
  application.SetShowHint(gSavedShowHint);
}
