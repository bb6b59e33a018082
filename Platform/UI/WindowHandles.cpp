/*
 * Keeps one table for the process, guarded by a mutex, that maps handles to window targets and
 * widgets to handles. A window gets its number from AllocateWindowHandle, may be tied to a widget
 * by BindWindowWidget, and can be found until ReleaseWindowHandle takes it out of both maps.
 * AllocateHWnd and DeallocateHWnd add ownership: they create and delete the target themselves. The
 * lock covers the lookup, not the later use of the target that is returned.
 */
#include "WindowHandles.h"

#include "MessageQueue.h"
#include "Regions.h"
#include "WinUser.h"

#include <QHash>
#include <QMap>
#include <QWidget>

#include <mutex>

namespace {

struct THandleTable {
  std::mutex lock;
  // Handles are handed out in increasing order and never reused, so that a
  // stale handle can never reach a newer window.
  HWND next = 0x00010010;
  QMap<HWND, TWindowTarget*> targets;
  QHash<const QWidget*, HWND> byWidget;
};

THandleTable& Table() {
  // Built on first use, so static objects of other files can allocate handles during start-up.
  static THandleTable table;
  return table;
}

// The window of AllocateHWnd.
class TUtilityWindow final : public TWindowTarget {
 public:
  explicit TUtilityWindow(TWndMethod method) : FMethod(std::move(method)) {}
  void WindowMessage(TMessage& message) override {
    if (FMethod) FMethod(message);
  }
  QString WindowClassName() const override { return QStringLiteral("TPUtilWindow"); }
  void DestroyWindowHandle() override {}

 private:
  TWndMethod FMethod;
};

}  // namespace

TWindowTarget::~TWindowTarget() = default;

void TWindowTarget::SetWindowText(const QString& text) {
  if (QWidget* w = WindowWidget()) w->setWindowTitle(text);
}

void TWindowTarget::ApplyWindowPos(const WINDOWPOS& pos) { ApplyWidgetWindowPos(WindowWidget(), pos); }

void TWindowTarget::ShowWindowCommand(int command) {
  if (QWidget* w = WindowWidget()) w->setVisible(command != SW_HIDE);
}

void TWindowTarget::DestroyWindowHandle() {}

HWND AllocateWindowHandle(TWindowTarget* target) {
  THandleTable& t = Table();
  std::lock_guard guard(t.lock);
  const HWND handle = t.next;
  // The handles run 0x00010010, 0x00010012 and so on; they stay even, so the odd value -1 cannot
  // come up.
  t.next += 2;
  t.targets.insert(handle, target);
  return handle;
}

void ReleaseWindowHandle(HWND handle) {
  if (handle == 0) return;
  {
    THandleTable& t = Table();
    std::lock_guard guard(t.lock);
    t.targets.remove(handle);
    // The hash is keyed by widget, so finding the entries of a handle takes a full scan.
    for (auto it = t.byWidget.begin(); it != t.byWidget.end();) {
      if (it.value() == handle)
        it = t.byWidget.erase(it);
      else
        ++it;
    }
  }
  // Called after the lock is dropped: the mutex is not recursive, so a call back into the table
  // would deadlock.
  KillWindowTimers(handle);
  ForgetWindowRegion(handle);
  ForgetLayeredWindow(handle);
}

TWindowTarget* FindWindowTarget(HWND handle) {
  THandleTable& t = Table();
  std::lock_guard guard(t.lock);
  return t.targets.value(handle, nullptr);
}

void BindWindowWidget(HWND handle, const QWidget* widget) {
  THandleTable& t = Table();
  std::lock_guard guard(t.lock);
  if (widget) t.byWidget.insert(widget, handle);
}

HWND WindowHandleOfWidget(const QWidget* widget) {
  THandleTable& t = Table();
  std::lock_guard guard(t.lock);
  return t.byWidget.value(widget, 0);
}

QList<HWND> AllWindowHandles() {
  THandleTable& t = Table();
  std::lock_guard guard(t.lock);
  return t.targets.keys();
}

HWND AllocateHWnd(TWndMethod method) { return AllocateWindowHandle(new TUtilityWindow(std::move(method))); }

void DeallocateHWnd(HWND handle) {
  TWindowTarget* target = FindWindowTarget(handle);
  // An unknown handle gives null and fails the cast too, so a second call does nothing.
  if (!dynamic_cast<TUtilityWindow*>(target)) return;
  // Released before the delete, so that no new lookup finds a dead target.
  ReleaseWindowHandle(handle);
  delete target;
}
