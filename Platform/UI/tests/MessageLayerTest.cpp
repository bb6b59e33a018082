#include "Platform/UI/Form.h"
#include "Platform/UI/MessageQueue.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/WinUser.h"

#include <gtest/gtest.h>

TEST(Smoke, FormShows) {
  TFormDriver::EnsureApplication();
  TForm* form = CreateForm<TForm>(nullptr);
  TFormDriver::Show(form);
  EXPECT_TRUE(IsWindow(form->Handle()));
  FreeObject(form);
}
