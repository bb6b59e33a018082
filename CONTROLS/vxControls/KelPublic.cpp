/*
 * Supplies the kit's shared colours and draws its frame and arrow. DrawRoundedFrame lays two
 * nested rectangles with Line and then overwrites the corners from a single table, mirrored for
 * each corner. Its drawing changes the canvas's brush colour and does not put it back.
 */
#include "KelPublic.h"

namespace {

constexpr TKelStateColors kStateColors = {
    0xE8E4E3,  // NormalBorder
    0xF9F8F8,  // NormalHalo
    0xF48542,  // FocusBorder
    0xFBD3BB,  // FocusHalo
    0xE8E4E3,  // ReadOnlyBorder
    0xF9F8F8,  // ReadOnlyHalo
    0x4155FC,  // ErrorBorder
    0x9CA6FE,  // ErrorHalo
};

struct TCornerPixel {
  int dx;
  int dy;
  int kind;  // 0 white, 1 halo, 2 border
};

// The pixels that round the top-left corner, measured from its outermost pixel.
constexpr TCornerPixel kCorner[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 2, 0},
                                    {2, 1, 1}, {1, 2, 1}, {2, 3, 1}, {3, 2, 1}, {2, 2, 2}};

// Both ends are included, while FillRect leaves out its right and bottom edges, hence the + 1.
void Line(TCanvas* canvas, int left, int top, int right, int bottom, TColor color) {
  canvas->Brush()->SetColor(color);
  canvas->FillRect(Rect(left, top, right + 1, bottom + 1));
}

}  // namespace

const TKelStateColors* const KelStateColors = &kStateColors;

void DrawRoundedFrame(TCanvas* canvas, const TRect& rect, TColor border, TColor halo) {
  const int L = rect.Left, T = rect.Top, R = rect.Right - 1, B = rect.Bottom - 1;
  Line(canvas, L, T, R, T, halo);
  Line(canvas, L, B, R, B, halo);
  Line(canvas, L, T, L, B, halo);
  Line(canvas, R, T, R, B, halo);
  // The inner frame needs a rectangle at least 3 pixels wide and high.
  if (R - 1 >= L + 1 && B - 1 >= T + 1) {
    Line(canvas, L + 1, T + 1, R - 1, T + 1, border);
    Line(canvas, L + 1, B - 1, R - 1, B - 1, border);
    Line(canvas, L + 1, T + 1, L + 1, B - 1, border);
    Line(canvas, R - 1, T + 1, R - 1, B - 1, border);
  }
  const TColor colors[] = {0xFFFFFF, halo, border};
  // Top-left, bottom-left, bottom-right, top-right: in a small rectangle later corners win.
  const int signs[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
  for (const auto& s : signs) {
    const int ox = s[0] > 0 ? L : R, oy = s[1] > 0 ? T : B;
    // Signs mirror the offsets: in a 100 by 30 rectangle at (0, 0), the entry (2, 2) becomes (97,
    // 27) at the bottom right.
    for (const TCornerPixel& p : kCorner) canvas->SetPixel(ox + s[0] * p.dx, oy + s[1] * p.dy, colors[p.kind]);
  }
}

void DrawChevron(TCanvas* canvas, const TPoint& apex, bool pointsUp, TColor color) {
  // Row 0 is the apex itself, and row 4 has its two pixels 8 columns apart.
  for (int i = 0; i <= 4; ++i) {
    const int y = pointsUp ? apex.Y + i : apex.Y - i;
    canvas->SetPixel(apex.X - i, y, color);
    canvas->SetPixel(apex.X + i, y, color);
  }
}

TRect BoundsToRect(int x, int y, int width, int height) { return Rect(x, y, x + width, y + height); }
