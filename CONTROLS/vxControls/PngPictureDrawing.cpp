/*
 * Composes a picture control's face in an off-screen bitmap: first the picture, then the arrow,
 * then the icon, and last one copy to the control's canvas. Tiling takes precedence over
 * stretching, and fixed bands count only when stretching. The band stretching works in two passes,
 * rows before columns, each pass feeding its result to the next.
 */
#include "PngPictureDrawing.h"

#include <algorithm>

namespace {

// Copies the rows (or columns) [0, band) and [extent - band, extent) of the
// source unscaled and scales the middle into what is left of the target.
void StretchBands(const TPNGObject& source, TPNGObject& target, int band, bool rows) {
  const int sw = source.Width(), sh = source.Height();
  const int tw = target.Width(), th = target.Height();
  if (rows) {
    source.DrawInto(&target, Rect(0, 0, sw, band), Rect(0, 0, sw, band));
    // Only this middle part is scaled, and only vertically in practice, since the caller makes the
    // row target as wide as the source.
    source.DrawInto(&target, Rect(0, band, tw, th - band), Rect(0, band, sw, sh - band));
    source.DrawInto(&target, Rect(0, th - band, tw, th), Rect(0, sh - band, sw, sh));
  } else {
    source.DrawInto(&target, Rect(0, 0, band, th), Rect(0, 0, band, sh));
    source.DrawInto(&target, Rect(band, 0, tw - band, th), Rect(band, 0, sw - band, sh));
    source.DrawInto(&target, Rect(tw - band, 0, tw, th), Rect(sw - band, 0, sw, sh));
  }
}

}  // namespace

TRect CenteredPictureRect(int clientWidth, int clientHeight, int pictureWidth, int pictureHeight) {
  // The added 1 rounds an odd gap up: a 32 pixel picture in a 101 pixel client starts at 35, not
  // 34. A picture larger than the client starts at 0.
  const int left = std::max(clientWidth - pictureWidth + 1, 0) / 2;
  const int top = std::max(clientHeight - pictureHeight + 1, 0) / 2;
  return Rect(left, top, std::min(left + pictureWidth, clientWidth), std::min(top + pictureHeight, clientHeight));
}

void StretchWithFixedBands(const TPNGObject& picture, int targetWidth, int targetHeight, int fixedWidth,
                           int fixedHeight, TPNGObject& result) {
  // Starting from a copy means that a skipped pass leaves its dimension at the picture's size,
  // which the caller's StretchDraw then scales.
  result.Assign(&picture);
  // The strict comparisons leave at least one middle row in both source and target. With bands of
  // 10, a 40 by 40 picture for a 100 by 60 target becomes 40 by 60 here and 100 by 60 after the
  // columns, its corners unscaled.
  if (fixedHeight > 0 && 2 * fixedHeight < targetHeight && 2 * fixedHeight < picture.Height()) {
    TPNGObject rows;
    rows.CreateBlank(result.Width(), targetHeight);
    StretchBands(result, rows, fixedHeight, true);
    result.Assign(&rows);
  }
  if (fixedWidth > 0 && 2 * fixedWidth < targetWidth && 2 * fixedWidth < picture.Width()) {
    TPNGObject columns;
    columns.CreateBlank(targetWidth, result.Height());
    StretchBands(result, columns, fixedWidth, false);
    result.Assign(&columns);
  }
}

void DrawPngPicture(TCanvas* canvas, const TPngPaintState& s) {
  if (!canvas || s.Width <= 0 || s.Height <= 0) return;
  const TRect client = Rect(0, 0, s.Width, s.Height);
  if (!s.Picture || s.Picture->Empty()) {
    canvas->Pen()->SetColor(clBlack);
    canvas->Pen()->SetStyle(psDash);
    canvas->Brush()->SetStyle(bsClear);
    canvas->Rectangle(client);
    return;
  }
  // Everything is composed off screen first and copied over what lies under the control.
  TBitmap work(s.Width, s.Height, pf32bit);
  TCanvas* out = work.Canvas();
  const TPNGObject& picture = *s.Picture;
  const TRect target = s.Stretch ? client : CenteredPictureRect(s.Width, s.Height, picture.Width(), picture.Height());
  if (s.Tile) {
    TBitmap pattern;
    pattern.SetPixelFormat(pf32bit);
    pattern.SetImage(picture.Image());
    out->Brush()->SetBitmap(&pattern);
    out->FillRect(client);
    // The brush must let go of the pattern before this block ends and destroys it.
    out->Brush()->SetBitmap(nullptr);
  } else if (s.Stretch && (s.FixedHeight > 0 || s.FixedWidth > 0)) {
    TPNGObject banded;
    StretchWithFixedBands(picture, target.Width(), target.Height(), s.FixedWidth, s.FixedHeight, banded);
    out->StretchDraw(target, &banded);
  } else {
    out->StretchDraw(target, &picture);
  }
  if (s.PopupArrow && !s.PopupArrow->Empty()) {
    // Leaves 5 pixels at the right edge: an 8 pixel arrow in a width of 100 starts at 87 before
    // its offset.
    const int x = s.Width + s.PopupArrowOffsetX - s.PopupArrow->Width() - 5;
    const int y = (s.Height - s.PopupArrow->Height()) / 2 + s.PopupArrowOffsetY;
    out->Draw(x, y, s.PopupArrow);
  }
  if (s.Icon && !s.Icon->Empty()) {
    out->Draw((s.Width - s.Icon->Width()) / 2 + s.IconOffsetX, (s.Height - s.Icon->Height()) / 2 + s.IconOffsetY,
              s.Icon);
  }
  canvas->Draw(0, 0, &work);
}
