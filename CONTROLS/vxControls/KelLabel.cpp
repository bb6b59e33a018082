/*
 * Draws a label's caption either as plain text or as mark-up. Paint chooses the path: plain
 * captions go through the base class, for which DoDrawText adds the asterisk, the link font and
 * the disabled look, while mark-up goes to DrawMarkup, which has none of these. DrawMarkup walks
 * the text once, and ApplyTag changes the canvas's font and brush and the writing position as tags
 * are met. Hover messages set the flag that DoDrawText reads, so they end in a repaint of links.
 */
#include "KelLabel.h"

#include "Platform/Conversions.h"

// --- mark-up

namespace {

// The font's attributes a closing tag puts back, and the background colour.
struct TMarkupMemory {
  int Size;
  QString Face;
  TColor FontColor;
  TColor BackColor;
};

struct TTagStyle {
  const char* Name;
  TFontStyle Style;
};
constexpr TTagStyle kStyleTags[] = {{"B", fsBold}, {"I", fsItalic}, {"U", fsUnderline}};

// Reads one tag (upper case, without its brackets) into the canvas's state.
void ApplyTag(TCanvas* canvas, const QString& tag, TMarkupMemory& memory, int& x, int& y, int left, int h) {
  TFont* font = canvas->Font();
  for (const TTagStyle& t : kStyleTags) {
    if (tag == QLatin1String(t.Name)) {
      font->SetStyle(font->Style() | t.Style);
      return;
    }
    if (tag == QLatin1Char('/') + QLatin1String(t.Name)) {
      font->SetStyle(font->Style() & ~TFontStyles(t.Style));
      return;
    }
  }
  if (tag == QLatin1String("BR")) {
    x = left;
    y += h;
    return;
  }
  // Without an opening tag these put back the values the canvas had when DrawMarkup began.
  if (tag == QLatin1String("/FS")) return font->SetSize(memory.Size);
  if (tag == QLatin1String("/FF")) return font->SetName(memory.Face);
  if (tag == QLatin1String("/FC")) return font->SetColor(memory.FontColor);
  if (tag == QLatin1String("/COLOR")) return canvas->Brush()->SetColor(memory.BackColor);
  const qsizetype eq = tag.indexOf(QLatin1Char('='));
  if (eq < 0) return;
  const QString name = tag.left(eq), value = tag.mid(eq + 1);
  if (value.isEmpty()) return;
  if (name == QLatin1String("FS")) {
    // The size is remembered even when the value is not a number and the font stays as it is.
    memory.Size = font->Size();
    int32_t size = 0;
    if (TryStrToInt(value, size)) font->SetSize(size);
  } else if (name == QLatin1String("FF")) {
    memory.Face = font->Name();
    font->SetName(value);
  } else if (name == QLatin1String("FC")) {
    memory.FontColor = font->Color();
    TColor color = font->Color();
    StringToColor(value, color);
    font->SetColor(color);
  } else if (name == QLatin1String("COLOR")) {
    memory.BackColor = canvas->Brush()->Color();
    TColor color = canvas->Brush()->Color();
    StringToColor(value, color);
    canvas->Brush()->SetColor(color);
  }
}

}  // namespace

int DrawMarkup(TCanvas* canvas, const TRect& rect, const QString& text) {
  TFont* font = canvas->Font();
  int x = rect.Left, y = rect.Top;
  // Measured once with the starting font, so a later size tag does not change the line spacing.
  const int h = canvas->TextHeight(QStringLiteral("Ag"));
  TMarkupMemory memory{font->Size(), font->Name(), font->Color(), canvas->Brush()->Color()};
  const TBrushStyle brushStyle = canvas->Brush()->Style();
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n;) {
    const QChar c = text[i];
    if (c == QLatin1Char('<')) {
      qsizetype close = text.indexOf(QLatin1Char('>'), i + 1);
      // An unclosed tag takes the rest of the text, and the loop then ends.
      if (close < 0) close = n;
      ApplyTag(canvas, text.mid(i + 1, close - i - 1).toUpper(), memory, x, y, rect.Left, h);
      i = close + 1;
      continue;
    }
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      // A carriage return followed by a line feed is one line end.
      i += c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n') ? 2 : 1;
      x = rect.Left;
      y += h;
      continue;
    }
    if (c.unicode() < 32) {
      ++i;
      continue;
    }
    // A surrogate pair is measured and written as one character.
    const qsizetype len = c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate() ? 2 : 1;
    const QString ch = text.mid(i, len);
    i += len;
    const TSize extent = canvas->TextExtent(ch);
    if (y < rect.Bottom && x < rect.Right) {
      // Characters of different sizes share the line's bottom.
      canvas->Brush()->SetStyle(bsClear);
      // With a line height of 16, a character 10 high starts at y + 6, and one 24 high at y - 8.
      canvas->TextOut(x, y + h - extent.cy, ch);
      canvas->Brush()->SetStyle(brushStyle);
    }
    x += extent.cx;
  }
  return x;
}

// --- the label

TKelLabel::TKelLabel(TComponent* owner) : TCustomLabel(owner), FLinkFont(std::make_unique<TFont>()) {
  SetTransparent(true);
  SetLayout(tlCenter);
  // Copied before the handler is set, so this first change asks for no repaint.
  FLinkFont->Assign(Font());
  FLinkFont->OnChange = [this](TObject*) { RepaintLink(); };
}

TKelLabel::~TKelLabel() = default;

void TKelLabel::SetIsHtml(bool on) {
  if (on == FIsHtml) return;
  FIsHtml = on;
  Invalidate();
}

void TKelLabel::SetIsLink(bool on) {
  FIsLink = on;
  Invalidate();
}

void TKelLabel::SetMarked(bool on) {
  FMarked = on;
  Invalidate();
}

void TKelLabel::SetMarkColor(TColor color) {
  FMarkColor = color;
  Invalidate();
}

void TKelLabel::SetMarkPadding(int padding) {
  FMarkPadding = padding;
  Invalidate();
}

void TKelLabel::RepaintLink() {
  // Only a link looks different under the mouse, and without the parent's window there is nothing
  // to redraw.
  if (FIsLink && Parent() && Parent()->HandleAllocated()) Invalidate();
}

void TKelLabel::Paint() {
  if (!FIsHtml) return TCustomLabel::Paint();
  TCanvas* canvas = Canvas();
  const TRect client = ClientRect();
  if (!Transparent()) {
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(client);
  }
  // DrawMarkup leaves the last tags' attributes in the canvas's font, so each paint starts again
  // from the label's own.
  canvas->SetFont(Font());
  DrawMarkup(canvas, client, Caption());
}

void TKelLabel::DoDrawText(TRect& rect, uint32_t flags) {
  TCanvas* canvas = Canvas();
  if (FMarked && Alignment() == taLeftJustify) {
    const TColor color = canvas->Font()->Color();
    canvas->Font()->SetColor(FMarkColor);
    TRect mark = rect.Offset(0, 2);
    canvas->DrawText(QStringLiteral("*"), mark, flags);
    // With the default padding of 8 the caption starts 9 pixels further right; rect is the
    // caller's, which sees the shift too.
    rect.Left += FMarkPadding + 1;
    canvas->Font()->SetColor(color);
  }
  if (FIsLink && FHovered) canvas->SetFont(FLinkFont.get());
  const QString text = Caption();
  if (Enabled()) {
    canvas->DrawText(text, rect, flags);
    return;
  }
  // The disabled look is engraved: a light copy one pixel down and right, then the grey caption
  // over it. Both colours replace the link font's.
  TRect shadow = rect.Offset(1, 1);
  canvas->Font()->SetColor(clBtnHighlight);
  canvas->DrawText(text, shadow, flags);
  canvas->Font()->SetColor(clBtnShadow);
  canvas->DrawText(text, rect, flags);
}

void TKelLabel::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case CM_MOUSEENTER:
      FHovered = true;
      RepaintLink();
      break;
    case CM_MOUSELEAVE:
      FHovered = false;
      RepaintLink();
      break;
    default:
      break;
  }
  TCustomLabel::Dispatch(message);
}
