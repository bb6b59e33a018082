#include "Windows.h"

#include <QHash>

#include <mutex>

namespace {

struct WindowClassTable {
  std::mutex lock;
  QHash<QString, LONG_PTR> classes;  // keyed by the upper-cased name: class names ignore case
};

WindowClassTable& Table() {
  static WindowClassTable table;
  return table;
}

}  // namespace

bool RegisterWindowClass(const QString& className, LONG_PTR windowProc) {
  if (className.isEmpty()) return false;
  WindowClassTable& t = Table();
  std::lock_guard guard(t.lock);
  const QString key = className.toUpper();
  if (t.classes.contains(key)) return false;
  t.classes.insert(key, windowProc);
  return true;
}

bool GetWindowClassInfo(const QString& className, LONG_PTR& windowProc) {
  WindowClassTable& t = Table();
  std::lock_guard guard(t.lock);
  const auto it = t.classes.constFind(className.toUpper());
  if (it == t.classes.constEnd()) return false;
  windowProc = it.value();
  return true;
}

bool UnregisterWindowClass(const QString& className) {
  WindowClassTable& t = Table();
  std::lock_guard guard(t.lock);
  return t.classes.remove(className.toUpper()) > 0;
}
