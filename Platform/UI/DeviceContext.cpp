/*
 * Keeps a table of live drawing contexts by numeric handle and carries handle-based drawing calls
 * over to them. A context enters the table when built and leaves it when destroyed; the free
 * functions look it up there and answer 0 or false for an unknown handle. Its QPainter begins at
 * the first call that needs it and stays active until Suspend, while the viewport origin lives in
 * the context and outlasts the painter.
 */
#include "DeviceContext.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <mutex>

namespace {

// The lock covers next and contexts only; a context found through the table must be kept alive by
// its owner while in use.
struct TContextTable {
  std::mutex lock;
  HDC next = 0x00A00000;
  QHash<HDC, TDeviceContext*> contexts;
};

TContextTable& Contexts() {
  static TContextTable table;
  return table;
}

}  // namespace

TDeviceContext::TDeviceContext(QPaintDevice* device) : FDevice(device) {
  TContextTable& t = Contexts();
  std::lock_guard guard(t.lock);
  // Handles count up by 4, 0x00A00000 then 0x00A00004, and removal frees none for reuse, so a
  // stale handle finds no newer context.
  FHandle = t.next;
  t.next += 4;
  t.contexts.insert(FHandle, this);
}

TDeviceContext::~TDeviceContext() {
  Suspend();
  TContextTable& t = Contexts();
  std::lock_guard guard(t.lock);
  t.contexts.remove(FHandle);
}

QImage* TDeviceContext::Image() const {
  return FDevice && FDevice->devType() == QInternal::Image ? static_cast<QImage*>(FDevice) : nullptr;
}

QPainter* TDeviceContext::Painter() {
  if (FPainter) return FPainter.get();
  if (!FDevice || FDevice->width() <= 0 || FDevice->height() <= 0) return nullptr;
  if (FDevice->paintingActive()) return nullptr;  // the toolkit's own painter is at work
  auto painter = std::make_unique<QPainter>();
  if (!painter->begin(FDevice)) return nullptr;
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->setRenderHint(QPainter::TextAntialiasing, true);
  FPainter = std::move(painter);
  // A new painter starts untranslated, so the kept origin is put back; clipping from before a
  // Suspend is not.
  ApplyOrigin();
  return FPainter.get();
}

void TDeviceContext::Suspend() {
  if (!FPainter) return;
  FPainter->end();
  FPainter.reset();
  // The painter's saved states go with it, so indexes handed out by Save are void from here on.
  FSavedOrigins.clear();
}

void TDeviceContext::ApplyOrigin() {
  if (FPainter) FPainter->setTransform(QTransform::fromTranslate(FOrigin.X, FOrigin.Y));
}

void TDeviceContext::SetViewportOrigin(const TPoint& origin) {
  FOrigin = origin;
  ApplyOrigin();
}

int TDeviceContext::Save() {
  QPainter* p = Painter();
  if (!p) return 0;
  p->save();
  // Grows in step with the painter's own state stack; the first save returns 1, which leaves 0
  // free for failure.
  FSavedOrigins.append(FOrigin);
  return static_cast<int>(FSavedOrigins.size());
}

bool TDeviceContext::Restore(int savedIndex) {
  if (!FPainter || FSavedOrigins.isEmpty()) return false;
  const int count = static_cast<int>(FSavedOrigins.size());
  // A negative index counts from the newest save: with 3 saved, -1 gives 3 and undoes one, -3
  // gives 1 and undoes all.
  const int target = savedIndex < 0 ? count + savedIndex + 1 : savedIndex;
  if (target < 1 || target > count) return false;
  while (FSavedOrigins.size() >= target) {
    FPainter->restore();
    FOrigin = FSavedOrigins.takeLast();
  }
  ApplyOrigin();
  return true;
}

void TDeviceContext::IntersectClip(const TRect& rect) {
  if (QPainter* p = Painter())
    p->setClipRect(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()), Qt::IntersectClip);
}

TRect TDeviceContext::ClipBox() {
  QPainter* p = Painter();
  if (!p) return {};
  // Both cases are in logical coordinates: unclipped, a 100 by 50 device with origin (10, 20)
  // gives left -10, top -20.
  QRect r = p->hasClipping() ? p->clipBoundingRect().toAlignedRect()
                             : QRect(-FOrigin.X, -FOrigin.Y, FDevice->width(), FDevice->height());
  return Bounds(r.x(), r.y(), r.width(), r.height());
}

TDeviceContext* FindDeviceContext(HDC dc) {
  TContextTable& t = Contexts();
  std::lock_guard guard(t.lock);
  return t.contexts.value(dc, nullptr);
}

int SaveDC(HDC dc) {
  TDeviceContext* c = FindDeviceContext(dc);
  return c ? c->Save() : 0;
}

bool RestoreDC(HDC dc, int savedIndex) {
  TDeviceContext* c = FindDeviceContext(dc);
  return c && c->Restore(savedIndex);
}

bool SetViewportOrgEx(HDC dc, int x, int y, TPoint* previous) {
  TDeviceContext* c = FindDeviceContext(dc);
  if (!c) return false;
  if (previous) *previous = c->ViewportOrigin();
  c->SetViewportOrigin({x, y});
  return true;
}

bool GetViewportOrgEx(HDC dc, TPoint& origin) {
  TDeviceContext* c = FindDeviceContext(dc);
  if (!c) return false;
  origin = c->ViewportOrigin();
  return true;
}

bool OffsetViewportOrgEx(HDC dc, int dx, int dy, TPoint* previous) {
  TDeviceContext* c = FindDeviceContext(dc);
  if (!c) return false;
  const TPoint o = c->ViewportOrigin();
  if (previous) *previous = o;
  c->SetViewportOrigin({o.X + dx, o.Y + dy});
  return true;
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
  TDeviceContext* c = FindDeviceContext(dc);
  if (!c) return 0;
  c->IntersectClip({left, top, right, bottom});
  return 2;  // a simple region
}

int GetClipBox(HDC dc, TRect& rect) {
  TDeviceContext* c = FindDeviceContext(dc);
  if (!c) return 0;
  rect = c->ClipBox();
  return rect.IsEmpty() ? 1 : 2;
}

bool FillRect(HDC dc, const TRect& rect, TColor color) {
  TDeviceContext* c = FindDeviceContext(dc);
  QPainter* p = c ? c->Painter() : nullptr;
  if (!p) return false;
  p->fillRect(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()), ToQColor(color));
  return true;
}

bool BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, uint32_t rop) {
  if (rop != SRCCOPY) return false;
  TDeviceContext* d = FindDeviceContext(dest);
  TDeviceContext* s = FindDeviceContext(source);
  if (!d || !s || !s->Image()) return false;
  const TPoint so = s->ViewportOrigin();
  s->Suspend();  // the source image is read whole
  QPainter* p = d->Painter();
  if (!p) return false;
  // Source mode copies alpha instead of blending; the painter is kept for later calls, so the mode
  // has to go back afterwards.
  p->setCompositionMode(QPainter::CompositionMode_Source);
  // The source rectangle is in image pixels, so the origin is added by hand: sx 5 with origin 10
  // reads from column 15. The target's x and y go through its painter's translation.
  p->drawImage(QPoint(x, y), *s->Image(), QRect(sx + so.X, sy + so.Y, width, height));
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  return true;
}
