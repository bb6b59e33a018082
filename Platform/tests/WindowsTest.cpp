/*
 * Checks counterparts of Windows calls: window classes, the application handle, loaded modules,
 * strings that carry their length and the per-thread COM count. Much of this state outlives a
 * single test, so each test undoes what it did: classes are unregistered, the handle is put back,
 * strings are freed and initialisations are balanced.
 */
#include "Platform/Application.h"
#include "Platform/Windows.h"

#include <gtest/gtest.h>

TEST(WindowClass, RegisterLookUpAndUnregister) {
  const QString name = QStringLiteral("_test.window.class");
  LONG_PTR field = 0;
  // Nothing may be registered under this name beforehand, which is why the test unregisters it at
  // the end.
  EXPECT_FALSE(GetWindowClassInfo(name, field));
  EXPECT_TRUE(RegisterWindowClass(name, 1234));
  EXPECT_FALSE(RegisterWindowClass(name.toUpper(), 99)) << "a class name is registered once, without regard to case";
  ASSERT_TRUE(GetWindowClassInfo(name, field));
  EXPECT_EQ(field, 1234);
  EXPECT_TRUE(UnregisterWindowClass(name));
  EXPECT_FALSE(GetWindowClassInfo(name, field));
  EXPECT_FALSE(UnregisterWindowClass(name));
}

TEST(Application, HandleIsSetAndRead) {
  const HWND before = Application().Handle();
  Application().SetHandle(77);
  EXPECT_EQ(Application().Handle(), 77u);
  Application().SetHandle(before);
}

TEST(WindowClass, ALocalClassIsFoundOnlyByItsModuleAndAGlobalOneByAny) {
  // Only the addresses matter: they serve as two distinct module handles.
  int moduleA = 0, moduleB = 0;
  const TWndClass local{0, 11, &moduleA, QStringLiteral("_test.local.class")};
  const TWndClass global{CS_GLOBALCLASS, 22, &moduleA, QStringLiteral("_test.global.class")};
  ASSERT_TRUE(RegisterClass(local));
  ASSERT_TRUE(RegisterClass(global));
  TWndClass found;
  EXPECT_TRUE(GetClassInfo(&moduleA, local.lpszClassName, found));
  EXPECT_FALSE(GetClassInfo(&moduleB, local.lpszClassName, found));
  ASSERT_TRUE(GetClassInfo(&moduleB, global.lpszClassName, found));
  EXPECT_EQ(found.lpfnWndProc, 22);
  EXPECT_EQ(found.style, CS_GLOBALCLASS);
  EXPECT_EQ(found.hInstance, &moduleA);
  EXPECT_FALSE(UnregisterClass(global.lpszClassName, &moduleB)) << "only the registering module unregisters";
  EXPECT_TRUE(UnregisterClass(global.lpszClassName, &moduleA));
  EXPECT_TRUE(UnregisterClass(local.lpszClassName, &moduleA));
}

TEST(Libraries, AModuleIsFoundByAnAddressInsideItAndLoadedByItsFile) {
  // SysFreeString is part of the platform library, so its address must lead to that library's file
  // and not to the test program.
  const QString file = ModuleFileOfAddress(reinterpret_cast<const void*>(&SysFreeString));
  EXPECT_TRUE(file.endsWith(QStringLiteral("libbrevik_platform.so"))) << file.toStdString();
  const HMODULE module = ModuleOfAddress(reinterpret_cast<const void*>(&SysFreeString));
  ASSERT_NE(module, nullptr);
  const HMODULE loaded = LoadLibrary(file);
  EXPECT_EQ(loaded, module) << "a loaded library answers the handle it has";
  EXPECT_EQ(GetProcAddress(loaded, "NoSuchExport"), nullptr);
  // Gives back the one LoadLibrary above; ModuleOfAddress is not paired with a release here.
  EXPECT_TRUE(FreeLibrary(loaded));
  EXPECT_EQ(LoadLibrary(QStringLiteral("/nonexistent/library.so")), nullptr);
  EXPECT_FALSE(FreeLibrary(nullptr));
}

TEST(SystemStrings, CarryTheirLengthAndAreReplacedByAssignment) {
  const QString text = QStringLiteral("纳税人") + QChar(u'\0') + QLatin1Char('x');
  BSTR value = nullptr;
  EXPECT_EQ(SysStringLen(value), 0u);
  SysAssignString(value, text);
  // Three characters, the zero and the x make five; a length found by searching for the terminator
  // would be 3.
  EXPECT_EQ(SysStringLen(value), 5u) << "an embedded zero is part of the text";
  EXPECT_EQ(SysStringToQString(value), text);
  SysAssignString(value, QStringLiteral("ok"));  // the old string is freed first (the sanitizer sees a leak otherwise)
  EXPECT_EQ(SysStringToQString(value), QStringLiteral("ok"));
  SysFreeString(value);
  // Even an empty string is allocated here and has to be freed, while the null one above simply
  // counts as length 0.
  BSTR empty = SysAllocStringLen(nullptr, 0);
  EXPECT_EQ(SysStringLen(empty), 0u);
  SysFreeString(empty);
}

TEST(Com, InitialisesArePerThreadAndCounted) {
  const int32_t before = CoInitializeCount();
  // Answers 0 for the first initialisation on the thread and 1 when it already was initialised, so
  // the expectation depends on the count found at the start.
  EXPECT_EQ(CoInitialize(), before == 0 ? 0 : 1);
  EXPECT_EQ(CoInitialize(), 1);
  EXPECT_EQ(CoInitializeCount(), before + 2);
  // Both calls need their own release, including the one that answered 1.
  CoUninitialize();
  CoUninitialize();
  EXPECT_EQ(CoInitializeCount(), before);
}
