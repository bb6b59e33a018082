#include "Windows.h"
#include "WindowClassEpoch.h"

#include <QFile>
#include <QHash>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <dlfcn.h>

namespace {

struct WindowClassTable {
  std::mutex lock;
  QHash<QString, TWndClass> classes;  // keyed by the upper-cased name: class names ignore case
};

WindowClassTable& Table() {
  static WindowClassTable table;
  return table;
}

std::atomic<uint64_t> gClassEpoch{1};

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

// --- window classes

bool RegisterClass(const TWndClass& wndClass) {
  if (wndClass.lpszClassName.isEmpty()) return false;
  WindowClassTable& t = Table();
  std::lock_guard guard(t.lock);
  const QString key = ClassKey(wndClass.lpszClassName);
  if (t.classes.contains(key)) return false;
  t.classes.insert(key, wndClass);
  gClassEpoch.fetch_add(1, std::memory_order_release);
  return true;
}

bool GetClassInfo(HMODULE instance, const QString& className, TWndClass& wndClass) {
  WindowClassTable& t = Table();
  std::lock_guard guard(t.lock);
  const auto it = t.classes.constFind(ClassKey(className));
  if (it == t.classes.constEnd()) return false;
  if (!(it->style & CS_GLOBALCLASS) && it->hInstance != instance) return false;
  wndClass = it.value();
  return true;
}

bool UnregisterClass(const QString& className, HMODULE instance) {
  WindowClassTable& t = Table();
  std::lock_guard guard(t.lock);
  const auto it = t.classes.find(ClassKey(className));
  if (it == t.classes.end() || it->hInstance != instance) return false;
  t.classes.erase(it);
  gClassEpoch.fetch_add(1, std::memory_order_release);
  return true;
}

bool RegisterWindowClass(const QString& className, LONG_PTR windowProc) {
  return RegisterClass(TWndClass{CS_GLOBALCLASS, windowProc, nullptr, className});
}

bool GetWindowClassInfo(const QString& className, LONG_PTR& windowProc) {
  // Every service call asks for the factory's class by the same name: its
  // key is kept for the name last asked for on the thread. The kept name is
  // a copy of its own, so that it outlives a caller's text.
  thread_local QString lastName;
  thread_local QString lastKey;
  if (className != lastName || lastKey.isEmpty()) {
    lastKey = ClassKey(className);
    lastName = QString(className.constData(), className.size());
  }
  WindowClassTable& t = Table();
  std::lock_guard guard(t.lock);
  const auto it = t.classes.constFind(lastKey);
  if (it == t.classes.constEnd() || ((it->style & CS_GLOBALCLASS) == 0 && it->hInstance != nullptr)) return false;
  windowProc = it->lpfnWndProc;
  return true;
}

bool UnregisterWindowClass(const QString& className) { return UnregisterClass(className, nullptr); }

uint64_t WindowClassEpoch() { return gClassEpoch.load(std::memory_order_acquire); }

// --- libraries

HMODULE LoadLibrary(const QString& path) {
  if (path.isEmpty()) return nullptr;
  return dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
}

void* GetProcAddress(HMODULE module, const char* name) { return module && name ? dlsym(module, name) : nullptr; }

bool FreeLibrary(HMODULE module) { return module && dlclose(module) == 0; }

HMODULE ModuleOfAddress(const void* address) {
  Dl_info info{};
  if (!address || !dladdr(address, &info) || !info.dli_fname) return nullptr;
  // The handle of a library already loaded; the look-up's own reference is given back.
  HMODULE module = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
  if (module) dlclose(module);
  return module;
}

QString ModuleFileOfAddress(const void* address) {
  Dl_info info{};
  if (!address || !dladdr(address, &info) || !info.dli_fname) return {};
  return QFile::decodeName(info.dli_fname);
}

// --- system strings

namespace {

// The length in bytes stands in front of the characters, as the platform's does.
constexpr size_t kPrefix = sizeof(uint32_t);

}  // namespace

BSTR SysAllocStringLen(const char16_t* text, uint32_t length) {
  const size_t bytes = size_t(length) * sizeof(char16_t);
  auto* block = static_cast<char*>(std::malloc(kPrefix + bytes + sizeof(char16_t)));
  if (!block) return nullptr;
  const uint32_t stored = static_cast<uint32_t>(bytes);
  std::memcpy(block, &stored, kPrefix);
  auto* chars = reinterpret_cast<char16_t*>(block + kPrefix);
  if (text && length)
    std::memcpy(chars, text, bytes);
  else if (length)
    std::memset(chars, 0, bytes);
  chars[length] = u'\0';
  return chars;
}

void SysFreeString(BSTR text) {
  if (text) std::free(reinterpret_cast<char*>(text) - kPrefix);
}

uint32_t SysStringLen(BSTR text) {
  if (!text) return 0;
  uint32_t bytes = 0;
  std::memcpy(&bytes, reinterpret_cast<char*>(text) - kPrefix, kPrefix);
  return bytes / sizeof(char16_t);
}

void SysAssignString(BSTR& target, const QString& text) {
  SysFreeString(target);
  target = nullptr;
  target = SysAllocStringLen(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<uint32_t>(text.size()));
}

QString SysStringToQString(BSTR text) {
  return text ? QString::fromUtf16(text, static_cast<qsizetype>(SysStringLen(text))) : QString();
}

// --- COM

namespace {

thread_local int32_t tComCount = 0;

}  // namespace

int32_t CoInitialize() { return tComCount++ == 0 ? 0 : 1; }

void CoUninitialize() {
  if (tComCount > 0) --tComCount;
}

int32_t CoInitializeCount() { return tComCount; }
