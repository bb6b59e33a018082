#pragma once

// The fixture every control, view and shell test starts from: the
// application object before the test, its forms freed after it.

#include "Platform/UI/Form.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/UIApplication.h"

#include <gtest/gtest.h>

#include <QList>

class UITest : public ::testing::Test {
 protected:
  void SetUp() override {
    TFormDriver::EnsureApplication();
    UIApplication().ResetTerminated();
  }
  void TearDown() override {
    for (TCustomForm* f : FForms) FreeObject(f);
    FForms.clear();
    TFormDriver::ProcessMessages();
  }
  // A form at (10, 10) of the size given, freed when the test ends.
  template <class F = TForm>
  F* NewForm(int width = 300, int height = 200) {
    F* form = CreateForm<F>(nullptr);
    form->SetBounds(10, 10, width, height);
    FForms.append(form);
    return form;
  }

 private:
  QList<TCustomForm*> FForms;
};
