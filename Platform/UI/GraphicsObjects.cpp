/*
 * Implements the font, pen and brush a canvas draws with. A setter that alters a value ends in
 * Changed, which calls OnChange at once or, between BeginUpdate and EndUpdate, holds a single
 * notification back until the outermost EndUpdate. Assign copies the drawing values but not
 * OnChange, so the target keeps reporting to its own owner. ToQFont turns the font's fields into a
 * toolkit font on each call, after the face substitutes have been registered.
 */
#include "GraphicsObjects.h"

#include <QFontDatabase>
#include <QStringList>

#include <cmath>
#include <mutex>

namespace {

// The faces the forms name and the installed face that stands for them.
void RegisterFontSubstitutes() {
  // The substitution table belongs to the whole process, so one registration serves every font.
  static std::once_flag once;
  std::call_once(once, [] {
    const QString chinese = QStringLiteral("WenQuanYi Micro Hei");
    const QString latin = QStringLiteral("DejaVu Sans");
    for (const char* face : {"微软雅黑", "Microsoft YaHei", "宋体", "SimSun", "新宋体", "NSimSun", "黑体", "SimHei"})
      QFont::insertSubstitution(QString::fromUtf8(face), chinese);
    // Latin faces list the Chinese face second, so characters the first face lacks can still be
    // found.
    for (const char* face : {"Arial", "Tahoma", "MS Sans Serif", "Segoe UI", "Verdana"})
      QFont::insertSubstitutions(QString::fromLatin1(face), {latin, chinese});
  });
}

// The original's MulDiv: the product divided with rounding, halves away from zero.
int MulDiv(int number, int numerator, int denominator) {
  // Widened before multiplying so that the product can't overflow int.
  const long long p = static_cast<long long>(number) * numerator;
  const long long q = denominator;
  const long long half = q / 2;
  // Integer division truncates toward zero, so half the divisor is first added away from zero: 10
  // points give (10 * 96 + 36) / 72 = 13 pixels.
  return static_cast<int>(p >= 0 ? (p + half) / q : (p - half) / q);
}

}  // namespace

QString DefaultFontName() { return QString::fromUtf8("宋体"); }
// Twelve pixels of character height, which is 9 points at 96 pixels per inch.
int DefaultFontHeight() { return -12; }

// Goes through the setters, so each value that really differs sends its own notification.
void SetHouseFont(TFont* font, int height, TColor color, TFontStyles style) {
  font->SetName(QStringLiteral("微软雅黑"));
  font->SetHeight(height);
  font->SetColor(color);
  font->SetStyle(style);
  font->SetCharset(GB2312_CHARSET);
}

void TGraphicsObject::Changed() {
  if (FUpdating > 0) {
    FPending = true;
    return;
  }
  if (OnChange) OnChange(this);
}

void TGraphicsObject::EndUpdate() {
  // FPending is cleared first, and FUpdating is already 0, so this Changed reaches OnChange.
  // Nested pairs report only when the last one closes.
  if (--FUpdating == 0 && FPending) {
    FPending = false;
    Changed();
  }
}

TFont::TFont() : FName(DefaultFontName()), FHeight(DefaultFontHeight()) {}

void TFont::Assign(const TPersistent* source) {
  const auto* f = dynamic_cast<const TFont*>(source);
  if (!f) {
    TPersistent::Assign(source);
    return;
  }
  // Equal fonts, including the font itself, cause no notification.
  if (*f == *this) return;
  FName = f->FName;
  FHeight = f->FHeight;
  FColor = f->FColor;
  FStyle = f->FStyle;
  FCharset = f->FCharset;
  FPitch = f->FPitch;
  Changed();
}

bool operator==(const TFont& a, const TFont& b) {
  return a.FName == b.FName && a.FHeight == b.FHeight && a.FColor == b.FColor && a.FStyle == b.FStyle &&
         a.FCharset == b.FCharset && a.FPitch == b.FPitch;
}

void TFont::SetName(const QString& name) {
  // An empty name is ignored and the previous face stays.
  if (name.isEmpty() || name == FName) return;
  FName = name;
  Changed();
}

void TFont::SetHeight(int height) {
  if (height == FHeight) return;
  FHeight = height;
  Changed();
}

int TFont::Size() const { return -MulDiv(FHeight, 72, PixelsPerInch()); }

// The sign is turned because a point size means character height: 9 points are stored as -12, and
// Size gives 9 back.
void TFont::SetSize(int points) { SetHeight(-MulDiv(points, PixelsPerInch(), 72)); }

void TFont::SetColor(TColor color) {
  if (color == FColor) return;
  FColor = color;
  Changed();
}

void TFont::SetStyle(TFontStyles style) {
  if (style == FStyle) return;
  FStyle = style;
  Changed();
}

void TFont::SetCharset(TFontCharset charset) {
  if (charset == FCharset) return;
  FCharset = charset;
  Changed();
}

void TFont::SetPitch(TFontPitch pitch) {
  if (pitch == FPitch) return;
  FPitch = pitch;
  Changed();
}

QFont TFont::ToQFont() const {
  // Must come before the QFont is used, or the form's face names would resolve without their
  // substitutes.
  RegisterFontSubstitutes();
  QFont font(FName);
  // A negative height is the character height, which the toolkit's pixel
  // size stands for; a positive one is the cell, of which the character
  // takes about four fifths.
  const int pixels = FHeight < 0 ? -FHeight : std::max(1, static_cast<int>(std::lround(FHeight * 0.8)));
  // The toolkit accepts only pixel sizes above 0, so height 0 becomes 1; -12 gives 12 and a cell
  // height of 20 gives 16.
  font.setPixelSize(std::max(1, pixels));
  font.setBold(FStyle.testFlag(fsBold));
  font.setItalic(FStyle.testFlag(fsItalic));
  font.setUnderline(FStyle.testFlag(fsUnderline));
  font.setStrikeOut(FStyle.testFlag(fsStrikeOut));
  if (FPitch == fpFixed) font.setFixedPitch(true);
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

void TPen::Assign(const TPersistent* source) {
  const auto* p = dynamic_cast<const TPen*>(source);
  if (!p) {
    TPersistent::Assign(source);
    return;
  }
  FColor = p->FColor;
  FWidth = p->FWidth;
  FStyle = p->FStyle;
  // Unlike TFont, notifies even when the values were equal.
  Changed();
}

void TPen::SetColor(TColor color) {
  if (color == FColor) return;
  FColor = color;
  Changed();
}

void TPen::SetWidth(int width) {
  // A negative width is ignored; 0 is accepted.
  if (width == FWidth || width < 0) return;
  FWidth = width;
  Changed();
}

void TPen::SetStyle(TPenStyle style) {
  if (style == FStyle) return;
  FStyle = style;
  Changed();
}

void TBrush::Assign(const TPersistent* source) {
  const auto* b = dynamic_cast<const TBrush*>(source);
  if (!b) {
    TPersistent::Assign(source);
    return;
  }
  FColor = b->FColor;
  FStyle = b->FStyle;
  // Only the pointer is taken over, so the bitmap must outlive its use in both brushes.
  FBitmap = b->FBitmap;
  Changed();
}

void TBrush::SetBitmap(TBitmap* bitmap) {
  if (bitmap == FBitmap) return;
  FBitmap = bitmap;
  Changed();
}

void TBrush::SetColor(TColor color) {
  // The same colour still counts as a change on a clear brush, since it turns the brush solid.
  // Code that wants a clear brush must therefore set the style after the colour.
  if (color == FColor && FStyle != bsClear) return;
  FColor = color;
  if (FStyle == bsClear) FStyle = bsSolid;
  Changed();
}

void TBrush::SetStyle(TBrushStyle style) {
  if (style == FStyle) return;
  FStyle = style;
  Changed();
}
