#pragma once

// The non-resident views the host opens by function code: one table of code
// and creator, to which each view unit adds its own row, and the view centre
// that looks a code up in it.

#include "Platform/UI/Form.h"

#include <QString>

#include <cstdint>
#include <functional>

// What a creator gets: the caller's window from "Handle" (0 when it is no
// window) and the whole parameter text.
struct TFJMViewArgs {
  HWND Handle = 0;
  QString Params;
};

// Makes the view's form, owned by the application; raises on failure.
using TFJMViewCreator = std::function<TCustomForm*(const TFJMViewArgs& args)>;

// Adds a row to the table: the function code, compared exactly, and the
// creator with the name it logs under ("ShowFJMMgr").
struct TFJMViewRow {
  TFJMViewRow(const char* code, const char* name, TFJMViewCreator creator);
};

// The window handle of a new view of the code, or -1 for a code that is not
// in the table and for a creator that failed (logged as "[name]:" and the message).
intptr_t FJMViewCenter(const QString& functionCode, const QString& params);

// The window of a handle text, or 0 when the text is no number or no window.
HWND WindowOfHandleText(const QString& text);
