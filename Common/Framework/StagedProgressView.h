#pragma once

// The bookkeeping the progress views share, whatever shows them: the
// caption, the step and step count, and the stages. SetRange names the
// percentages of the bar the coming stage covers and StepIt runs to its end;
// SetProgress and EndProgress run one phase from one position to another.
// The view under it keeps the position and the range.

#include "ProgressView.h"

#include "Platform/InterfacedObject.h"

class TStagedProgressView : public TInterfaced<TInterfacedObject, IProgressView> {
 public:
  QString GetCaption() override { return FCaption; }
  void SetCaption(const QString& caption) override { FCaption = caption; }
  int GetStep() override { return FStep; }
  void SetStep(int step) override { FStep = step; }
  void StepIt() override { SetPosition(StageBound(FStageTo)); }
  int GetStageIndex() override { return FStage; }
  void SetValue(int value) override { SetPosition(value); }
  void Step() override { SetPosition(GetPosition() + FStep); }
  void SetStepCount(int count) override { FStepCount = count; }
  int GetStepCount() override { return FStepCount; }
  void SetRange(int from, int to) override {
    ++FStage;
    FStageTo = to;
    SetPosition(StageBound(from));
  }
  void BeginUpdate() override {}
  void EndUpdate() override {}
  void BeginBatch() override {}
  void SetProgress(int from, int to) override {
    FRunTo = to;
    SetPosition(from);
  }
  void EndProgress() override { SetPosition(FRunTo); }

 protected:
  // A new run under the caption, before its first stage.
  void StartStages(const QString& caption) {
    FCaption = caption;
    FStage = -1;
  }
  // The run is over: no stage is current.
  void EndStages() { FStage = -1; }

 private:
  // A percentage of the bar as a position.
  int StageBound(int percent) { return GetMin() + (GetMax() - GetMin()) * percent / 100; }

  QString FCaption;
  int FStep = 1, FStepCount = 0, FStage = -1, FStageTo = 100, FRunTo = 0;
};
