#pragma once

// Runs forms without a display for tests: makes the application object,
// shows forms, sends mouse and keyboard input through the toolkit (so it
// reaches the controls as window messages, as a user's would), finds and
// reads controls, and saves what a form looks like as a PNG.

#include "Platform/UI/Dialogs.h"
#include "Platform/UI/Form.h"
#include "Platform/UI/Menus.h"

#include <QImage>
#include <QStringList>

#include <functional>

class TFormDriver {
 public:
  // The application object, made on first use (call on the main thread).
  static void EnsureApplication();
  // The same, the application made with these program arguments (the first
  // is the program's name) when there is none yet.
  static void EnsureApplication(const QStringList& arguments);
  // Shows the form, makes it the active window and waits until it is on the screen.
  static void Show(TCustomForm* form);
  static void ProcessMessages();
  // Handles messages until the condition holds; false when the time ran out.
  static bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 2000);

  // Mouse input at a client point of the control (its centre when none is given).
  static void Click(TControl* control, TMouseButton button = mbLeft, TShiftState shift = {});
  static void ClickAt(TControl* control, const TPoint& at, TMouseButton button = mbLeft, TShiftState shift = {});
  static void DoubleClick(TControl* control, const TPoint& at);
  static void MouseDown(TControl* control, const TPoint& at, TMouseButton button = mbLeft, TShiftState shift = {});
  static void MouseUp(TControl* control, const TPoint& at, TMouseButton button = mbLeft, TShiftState shift = {});
  static void MouseMove(TControl* control, const TPoint& at);
  // The pointer comes over the control, or goes away from it.
  static void MouseEnter(TControl* control);
  static void MouseLeave(TControl* control);
  // The wheel turned over a client point of the control: delta in eighths of a
  // degree, 120 a notch, positive away from the user.
  static void MouseWheel(TControl* control, const TPoint& at, int delta, TShiftState shift = {});

  // Keys to the control that has the focus (the active window when none has).
  static void KeyDown(uint16_t key, TShiftState shift = {});
  static void KeyUp(uint16_t key, TShiftState shift = {});
  static void KeyPress(uint16_t key, TShiftState shift = {});
  static void TypeText(const QString& text);
  // An input method's composition of the preedit text, then its commit.
  static void ComposeText(const QString& preedit, const QString& commit);
  // The windowed control that has the input focus, or null.
  static TWinControl* Focused();
  // Where the popup menu's open window lies on the screen; fails when it is not open.
  static TPoint OpenMenuPos(const TPopupMenu* menu);

  // A component of an owner by name; null when there is none or it is of another class.
  template <class T>
  static T* Find(TComponent* owner, const QString& name) {
    return dynamic_cast<T*>(owner->FindComponent(name));
  }

  // What the control shows now.
  static QImage Grab(TControl* control);
  // What the open list of a combo box shows; an empty image when it is closed.
  static QImage GrabOpenList(TControl* combo);
  // Saves what the control shows in the test output folder; returns the file's path.
  static QString SavePng(TControl* control, const QString& fileName);
  static QString SavePng(const QImage& image, const QString& fileName);
  // The test output folder: BREVIK_TEST_OUTPUT, else test-output in the working folder.
  static QString OutputDir();

  // File dialogs never show in tests: each one takes the next queued answer,
  // and one with none queued is cancelled. A filter index of 0 keeps the dialog's.
  static void AnswerNextFileDialog(const QString& fileName, int filterIndex = 0);
  static void CancelNextFileDialog();
  // What the last file dialog asked; its Kind is fdkOpen with empty texts before any.
  static TFileDialogRequest LastFileDialog();
  // Answers still queued (a test that queued more than its dialogs took can tell).
  static int QueuedFileDialogAnswers();

  // Shows the form modally and runs the script once it is up; a script that
  // leaves the form open ends it with mrAbort after the timeout.
  static TModalResult RunModal(TCustomForm* form, const std::function<void()>& script, int timeoutMs = 10000);
};
