#pragma once

#include "ProgressView.h"

#include "Platform/InterfacedObject.h"

// The view an operation makes for itself when its caller gave none, so that
// it can report progress unconditionally: it shows nothing and answers 0,
// false or empty text (the stage index -1). A test may derive from it to
// watch one operation.
class TDefaultProgressView : public TInterfaced<TInterfacedObject, IProgressView> {
 public:
  QString GetCaption() override { return {}; }
  void SetCaption(const QString&) override {}
  int GetPosition() override { return 0; }
  int GetMax() override { return 0; }
  void SetMax(int) override {}
  int GetMin() override { return 0; }
  void SetMin(int) override {}
  int GetProgress() override { return 0; }
  QString GetHint() override { return {}; }
  void SetHint(const QString&) override {}
  QString GetTitle() override { return {}; }
  void SetTitle(const QString&) override {}
  int GetStep() override { return 0; }
  void SetStep(int) override {}
  void StepIt() override {}
  bool IsShowing() override { return false; }
  int GetStageIndex() override { return -1; }
  void SetValue(int) override {}
  void Step() override {}
  void SetStepCount(int) override {}
  int GetStepCount() override { return 0; }
  void SetPosition(int) override {}
  void SetRange(int, int) override {}
  void ProcessMessages() override {}
  bool IsCancelled() override { return false; }
  void SetCancelEnabled(bool) override {}
  void ShowText(const QString&) override {}
  void Hide() override {}
  void BringToFront() override {}
  void SetTopMost(bool) override {}
  void Show() override {}
  void Start(const QString&, int, const QString&) override {}
  void Finish() override {}
  void BeginUpdate() override {}
  void EndUpdate() override {}
  void BeginBatch() override {}
  void SetProgress(int, int) override {}
  void EndProgress() override {}
};

// The caller's view, or a new default view when it gave none.
inline IntfPtr<IProgressView> ProgressViewOrDefault(IProgressView* view) {
  return view ? IntfPtr<IProgressView>(view) : IntfPtr<IProgressView>(new TDefaultProgressView());
}

// Finishes the view when the scope ends, however it ends.
class TProgressFinish {
 public:
  explicit TProgressFinish(IProgressView& view) : FView(view) {}
  ~TProgressFinish() { FView.Finish(); }
  TProgressFinish(const TProgressFinish&) = delete;
  TProgressFinish& operator=(const TProgressFinish&) = delete;

 private:
  IProgressView& FView;
};
