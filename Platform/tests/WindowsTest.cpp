#include "Platform/Application.h"
#include "Platform/Windows.h"

#include <gtest/gtest.h>

TEST(WindowClass, RegisterLookUpAndUnregister) {
  const QString name = QStringLiteral("_test.window.class");
  LONG_PTR field = 0;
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
