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

// The key of a class name. Names are nearly always ASCII and are looked up
// on every service call, so those are upper-cased without Unicode tables.
QString ClassKey(const QString& name) {
  QString key(name.size(), Qt::Uninitialized);
  QChar* out = key.data();
  for (qsizetype i = 0; i < name.size(); ++i) {
    const char16_t c = name[i].unicode();
    if (c >= 0x80) return name.toUpper();
    out[i] = QChar(c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - (u'a' - u'A')) : c);
  }
  return key;
}

}  // namespace

bool RegisterWindowClass(const QString& className, LONG_PTR windowProc) {
  if (className.isEmpty()) return false;
  WindowClassTable& t = Table();
  std::lock_guard guard(t.lock);
  const QString key = ClassKey(className);
  if (t.classes.contains(key)) return false;
  t.classes.insert(key, windowProc);
  return true;
}

bool GetWindowClassInfo(const QString& className, LONG_PTR& windowProc) {
  WindowClassTable& t = Table();
  std::lock_guard guard(t.lock);
  const auto it = t.classes.constFind(ClassKey(className));
  if (it == t.classes.constEnd()) return false;
  windowProc = it.value();
  return true;
}

bool UnregisterWindowClass(const QString& className) {
  WindowClassTable& t = Table();
  std::lock_guard guard(t.lock);
  return t.classes.remove(ClassKey(className)) > 0;
}
