/*
 * Keeps Qt regions in a table behind numeric handles, with one mutex guarding the whole table. The
 * Create functions add entries, and the other calls look handles up and change or measure the
 * regions in place. Window outlines live in a second map: SetWindowRgn moves a region there from
 * the handle map, and GetWindowRgn copies it back into an existing handle. Painters and widgets
 * are used only after the lock is released.
 */
#include "Regions.h"

#include "WindowHandles.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QWidget>

#include <mutex>

namespace {

struct TRegionTable {
  std::mutex lock;
  // The next handle to give out. It only counts up, so deleting a region does not free its handle
  // for reuse; 0 is left to mean no region.
  HRGN next = 0x00C00000;
  QHash<HRGN, QRegion> regions;
  QHash<HWND, QRegion> windows;
};

TRegionTable& Regions() {
  // Built on first use, which C++ makes safe across threads.
  static TRegionTable table;
  return table;
}

HRGN Add(const QRegion& region) {
  TRegionTable& t = Regions();
  // The mutex is not recursive, so Add must not be called with the lock held.
  std::lock_guard guard(t.lock);
  const HRGN handle = t.next;
  t.next += 4;
  t.regions.insert(handle, region);
  return handle;
}

int KindOf(const QRegion& region) {
  if (region.isEmpty()) return NULLREGION;
  // An L shape needs two rectangles and is therefore complex.
  return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

QRegion FromPath(const QPainterPath& path) { return QRegion(path.toFillPolygon().toPolygon()); }

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  // Right and bottom are exclusive: 10 to 20 covers the pixels 10 to 19.
  return Add(QRegion(QRect(left, top, right - left, bottom - top)));
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) {
  QPainterPath path;
  // The corner sizes are full ellipse diameters while Qt wants radii, so 20 becomes 10.
  path.addRoundedRect(QRectF(left, top, right - left, bottom - top), cornerWidth / 2.0, cornerHeight / 2.0);
  return Add(FromPath(path));
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
  return Add(QRegion(QRect(left, top, right - left, bottom - top), QRegion::Ellipse));
}

bool DeleteRgn(HRGN region) {
  TRegionTable& t = Regions();
  std::lock_guard guard(t.lock);
  return t.regions.remove(region) > 0;
}

int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode) {
  TRegionTable& t = Regions();
  std::lock_guard guard(t.lock);
  // Handles are checked before use because operator[] would insert an empty region for an unknown
  // one. RGN_COPY does not look at b.
  if (!t.regions.contains(dest) || !t.regions.contains(a) || (mode != RGN_COPY && !t.regions.contains(b)))
    return REGION_ERROR;
  const QRegion& ra = t.regions[a];
  QRegion result;
  switch (mode) {
    case RGN_AND:
      result = ra.intersected(t.regions[b]);
      break;
    case RGN_OR:
      result = ra.united(t.regions[b]);
      break;
    case RGN_XOR:
      result = ra.xored(t.regions[b]);
      break;
    case RGN_DIFF:
      result = ra.subtracted(t.regions[b]);
      break;
    case RGN_COPY:
      result = ra;
      break;
    default:
      return REGION_ERROR;
  }
  // Stored only once the result is complete, so dest may be the same handle as a or b.
  t.regions[dest] = result;
  return KindOf(result);
}

int OffsetRgn(HRGN region, int dx, int dy) {
  TRegionTable& t = Regions();
  std::lock_guard guard(t.lock);
  auto it = t.regions.find(region);
  if (it == t.regions.end()) return REGION_ERROR;
  it->translate(dx, dy);
  return KindOf(*it);
}

bool PtInRegion(HRGN region, int x, int y) {
  TRegionTable& t = Regions();
  std::lock_guard guard(t.lock);
  // An unknown handle yields an empty region, which contains no point.
  return t.regions.value(region).contains(QPoint(x, y));
}

int GetRgnBox(HRGN region, TRect& box) {
  TRegionTable& t = Regions();
  std::lock_guard guard(t.lock);
  auto it = t.regions.constFind(region);
  if (it == t.regions.constEnd()) return REGION_ERROR;
  const QRect r = it->boundingRect();
  box = Bounds(r.x(), r.y(), r.width(), r.height());
  return KindOf(*it);
}

int SelectClipRgn(HDC dc, HRGN region) {
  TDeviceContext* c = FindDeviceContext(dc);
  QPainter* p = c ? c->Painter() : nullptr;
  if (!p) return REGION_ERROR;
  if (region == 0) {
    p->setClipping(false);
    return SIMPLEREGION;
  }
  QRegion r;
  {
    TRegionTable& t = Regions();
    std::lock_guard guard(t.lock);
    if (!t.regions.contains(region)) return REGION_ERROR;
    // Copied under the lock so that the painter can work without holding it.
    r = t.regions[region];
  }
  // A region is in device coordinates, as in the original.
  const TPoint o = c->ViewportOrigin();
  // With the viewport origin at (10, 20), device point (15, 25) becomes (5, 5) for the painter.
  // The new clip replaces the old one instead of narrowing it.
  p->setClipRegion(r.translated(-o.X, -o.Y), Qt::ReplaceClip);
  return KindOf(r);
}

int SetWindowRgn(HWND window, HRGN region, bool redraw) {
  TWindowTarget* target = FindWindowTarget(window);
  QWidget* w = target ? target->WindowWidget() : nullptr;
  if (!w) return 0;
  QRegion r;
  {
    TRegionTable& t = Regions();
    std::lock_guard guard(t.lock);
    if (region) {
      // Taking the region out ends the handle's life: the caller must neither use nor delete it
      // afterwards.
      r = t.regions.take(region);  // the window owns the region from now on
      t.windows.insert(window, r);
    } else {
      t.windows.remove(window);
    }
  }
  if (region)
    w->setMask(r);
  else
    w->clearMask();
  if (redraw) w->update();
  return 1;
}

int GetWindowRgn(HWND window, HRGN dest) {
  TRegionTable& t = Regions();
  std::lock_guard guard(t.lock);
  auto it = t.windows.constFind(window);
  if (it == t.windows.constEnd() || !t.regions.contains(dest)) return REGION_ERROR;
  t.regions[dest] = *it;
  return KindOf(*it);
}

void ForgetWindowRegion(HWND window) {
  TRegionTable& t = Regions();
  std::lock_guard guard(t.lock);
  // A leftover entry would be reported for a later window that got the same handle.
  t.windows.remove(window);
}
