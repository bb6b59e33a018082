#pragma once

// The drawing tools a canvas holds: font, pen and brush. Each tells its
// owner of a change through OnChange.

#include "Classes.h"
#include "Colors.h"

#include <QFlags>
#include <QFont>

enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFontStyles)

using TFontCharset = uint8_t;
inline constexpr TFontCharset ANSI_CHARSET = 0;
inline constexpr TFontCharset DEFAULT_CHARSET = 1;
inline constexpr TFontCharset GB2312_CHARSET = 134;

enum class TFontPitch { fpDefault, fpVariable, fpFixed };
using enum TFontPitch;

class PLATFORM_API TGraphicsObject : public TPersistent {
 public:
  TNotifyEvent OnChange;

 protected:
  void Changed();
  // Changes made between the two calls report once.
  void BeginUpdate() { ++FUpdating; }
  void EndUpdate();

 private:
  int FUpdating = 0;
  bool FPending = false;
};

// A font by face name, character height in pixels (negative, as the form
// definitions store it) or size in points, colour, style and character set.
class PLATFORM_API TFont : public TGraphicsObject {
 public:
  TFont();
  void Assign(const TPersistent* source) override;

  const QString& Name() const { return FName; }
  void SetName(const QString& name);
  // Negative: the character height in pixels; positive: the cell height.
  int Height() const { return FHeight; }
  void SetHeight(int height);
  // Points at the screen's 96 pixels per inch.
  int Size() const;
  void SetSize(int points);
  TColor Color() const { return FColor; }
  void SetColor(TColor color);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles style);
  TFontCharset Charset() const { return FCharset; }
  void SetCharset(TFontCharset charset);
  TFontPitch Pitch() const { return FPitch; }
  void SetPitch(TFontPitch pitch);
  int PixelsPerInch() const { return 96; }

  // The toolkit font this font stands for.
  QFont ToQFont() const;
  friend bool operator==(const TFont& a, const TFont& b);

 private:
  QString FName;
  int FHeight;
  TColor FColor = clWindowText;
  TFontStyles FStyle;
  TFontCharset FCharset = DEFAULT_CHARSET;
  TFontPitch FPitch = fpDefault;
};

enum class TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
using enum TPenStyle;

class PLATFORM_API TPen : public TGraphicsObject {
 public:
  void Assign(const TPersistent* source) override;
  TColor Color() const { return FColor; }
  void SetColor(TColor color);
  int Width() const { return FWidth; }
  void SetWidth(int width);
  TPenStyle Style() const { return FStyle; }
  void SetStyle(TPenStyle style);

 private:
  TColor FColor = clBlack;
  int FWidth = 1;
  TPenStyle FStyle = psSolid;
};

enum class TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };
using enum TBrushStyle;

class TBitmap;

class PLATFORM_API TBrush : public TGraphicsObject {
 public:
  void Assign(const TPersistent* source) override;
  // A pattern bitmap, repeated over what the brush fills in place of its
  // colour and style; not owned (the caller keeps it alive while it is set).
  TBitmap* Bitmap() const { return FBitmap; }
  void SetBitmap(TBitmap* bitmap);
  TColor Color() const { return FColor; }
  // Setting a colour makes a clear brush solid again, as in the original.
  void SetColor(TColor color);
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle style);

 private:
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
  TBitmap* FBitmap = nullptr;
};

// The default font of new controls and canvases.
PLATFORM_API QString DefaultFontName();
PLATFORM_API int DefaultFontHeight();
// The house font of the client's forms and controls, host and kit alike:
// face "微软雅黑", character set GB2312, with the height, colour and style
// given (14 pixels, 0x333333, plain unless told otherwise).
PLATFORM_API void SetHouseFont(TFont* font, int height = -14, TColor color = 0x333333, TFontStyles style = {});
