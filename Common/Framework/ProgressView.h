#pragma once

// The progress view that long-running operations report to. The host's
// user-interface service makes the visible one.

#include "Platform/IntfPtr.h"

#include <QString>

class IProgressView : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{561CB6B8-48AF-45E4-8D55-826A5F8A4BF3}")
  virtual QString GetCaption() = 0;
  virtual void SetCaption(const QString& caption) = 0;
  virtual int GetPosition() = 0;
  virtual int GetMax() = 0;
  virtual void SetMax(int max) = 0;
  virtual int GetMin() = 0;
  virtual void SetMin(int min) = 0;
  // The position the bar shows, which may lag behind while it runs.
  virtual int GetProgress() = 0;
  virtual QString GetHint() = 0;
  virtual void SetHint(const QString& hint) = 0;
  virtual QString GetTitle() = 0;
  virtual void SetTitle(const QString& title) = 0;
  virtual int GetStep() = 0;
  virtual void SetStep(int step) = 0;
  // The phase set by SetRange is done: the position moves to its upper bound.
  virtual void StepIt() = 0;
  virtual bool IsShowing() = 0;
  // The phase now running; -1 when none.
  virtual int GetStageIndex() = 0;
  virtual void SetValue(int value) = 0;
  // One step forward.
  virtual void Step() = 0;
  virtual void SetStepCount(int count) = 0;
  virtual int GetStepCount() = 0;
  virtual void SetPosition(int position) = 0;
  // The bounds of the coming phase of the bar, in percent (0 and 50 for the
  // first half of a two-phase operation).
  virtual void SetRange(int from, int to) = 0;
  // Lets the user interface handle pending window messages.
  virtual void ProcessMessages() = 0;
  virtual bool IsCancelled() = 0;
  virtual void SetCancelEnabled(bool enabled) = 0;
  virtual void ShowText(const QString& text) = 0;
  virtual void Hide() = 0;
  virtual void BringToFront() = 0;
  virtual void SetTopMost(bool topMost) = 0;
  virtual void Show() = 0;
  // Shows the view with a caption, the maximum and a hint or title.
  virtual void Start(const QString& caption, int max, const QString& hint) = 0;
  // Closes the view.
  virtual void Finish() = 0;
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  virtual void BeginBatch() = 0;
  // Lets the position run from one value towards another while a long step runs.
  virtual void SetProgress(int from, int to) = 0;
  virtual void EndProgress() = 0;
};

// Whether a loop over `count` rows shows row `index` (from 0) in its progress
// view: every kProgressStride rows and the last, so that a long loop does not
// format a caption or hand control to the user interface for every row.
constexpr int kProgressStride = 100;
inline bool IsProgressRow(int index, int count) { return index % kProgressStride == 0 || index + 1 == count; }
