#pragma once

// Device contexts: what a canvas draws on. A context stands for a painter on
// a widget during its paint event, or on an off-screen image, and carries
// the state the original's device functions keep (viewport origin, saved
// states, clipping).

#include "Colors.h"
#include "Platform/PlatformExport.h"
#include "Types.h"

#include <QPoint>

#include <memory>

class QImage;
class QPaintDevice;
class QPainter;

using HDC = uintptr_t;

class PLATFORM_API TDeviceContext {
 public:
  // A context over a paint device; the painter begins on first use.
  explicit TDeviceContext(QPaintDevice* device);
  ~TDeviceContext();
  TDeviceContext(const TDeviceContext&) = delete;
  TDeviceContext& operator=(const TDeviceContext&) = delete;

  HDC Handle() const { return FHandle; }
  QPaintDevice* Device() const { return FDevice; }
  // The image drawn on, when the device is one.
  QImage* Image() const;
  // The active painter, begun now when needed; null when the device cannot be painted.
  QPainter* Painter();
  // Ends the painter (the device is then free for another painter); the
  // next drawing begins a new one with the same origin.
  void Suspend();
  bool IsPainting() const { return FPainter != nullptr; }

  TPoint ViewportOrigin() const { return FOrigin; }
  void SetViewportOrigin(const TPoint& origin);
  int Save();
  bool Restore(int savedIndex);
  void IntersectClip(const TRect& rect);
  TRect ClipBox();

 private:
  void ApplyOrigin();

  HDC FHandle = 0;
  QPaintDevice* FDevice;
  std::unique_ptr<QPainter> FPainter;
  TPoint FOrigin;
  QList<TPoint> FSavedOrigins;
};

// The live context behind a handle, or null.
PLATFORM_API TDeviceContext* FindDeviceContext(HDC dc);

PLATFORM_API int SaveDC(HDC dc);
// savedIndex -1 restores the state saved last.
PLATFORM_API bool RestoreDC(HDC dc, int savedIndex);
PLATFORM_API bool SetViewportOrgEx(HDC dc, int x, int y, TPoint* previous = nullptr);
PLATFORM_API bool GetViewportOrgEx(HDC dc, TPoint& origin);
PLATFORM_API bool OffsetViewportOrgEx(HDC dc, int dx, int dy, TPoint* previous = nullptr);
PLATFORM_API int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
PLATFORM_API int GetClipBox(HDC dc, TRect& rect);
PLATFORM_API bool FillRect(HDC dc, const TRect& rect, TColor color);

inline constexpr uint32_t SRCCOPY = 0x00CC0020;
// Copies pixels of an image-backed source context (SRCCOPY only).
PLATFORM_API bool BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy,
                         uint32_t rop = SRCCOPY);
