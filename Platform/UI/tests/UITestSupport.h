#pragma once

// Shared pieces of the user-interface layer's tests.

#include "Platform/UI/ControlWidget.h"
#include "Platform/UI/Form.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/UIApplication.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

// Every form test runs with the application object and frees its forms.
class UITest : public ::testing::Test {
 protected:
  void SetUp() override {
    TFormDriver::EnsureApplication();
    UIApplication().ResetTerminated();
  }
  void TearDown() override {
    for (TCustomForm* f : FForms) FreeObject(f);
    TFormDriver::ProcessMessages();
  }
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

// A windowed control that records the messages its window procedure gets.
class TRecorder : public TCustomControl {
 public:
  explicit TRecorder(TComponent* owner) : TCustomControl(owner) {
    SetBounds(0, 0, 50, 30);
    SetTabStop(true);
  }
  QList<UINT> Messages;
  // Only the messages in [From, To] are kept.
  UINT From = WM_APP;
  UINT To = WM_APP + 0xFF;

 protected:
  void WndProc(TMessage& m) override {
    if (m.Msg >= From && m.Msg <= To) Messages.append(m.Msg);
    if (m.Msg >= WM_APP && m.Msg <= WM_APP + 0xFF) {
      m.Result = static_cast<LRESULT>(m.WParam + m.LParam);
      return;
    }
    TCustomControl::WndProc(m);
  }
};
