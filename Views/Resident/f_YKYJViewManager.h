#pragma once

// The resident views' entrance: the host opens a view by function code
// through InternalViewCenter, and the main view embeds its step views
// through ShowYKYJFunction. Both look the code up in a table of their own,
// to which the view units add their rows; a view that needs a function of
// the host hands it back through ExecuteYKYJFunction::CallFunc.

#include "Platform/UI/Form.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace Wendle {

// --- the host's entrance

// Makes the view of a function code: the host's argument and the parameter
// text in, the view's window handle out (-1 when none was made).
using TYKYJViewCreator = std::function<intptr_t(int32_t hostArgument, const QString& params)>;

// Adds a row to the entrance's table: the function code, compared exactly.
struct TYKYJViewRow {
  TYKYJViewRow(const char* code, TYKYJViewCreator creator);
};

// The window handle of the code's new view, or -1 for a code that is not in
// the table and for a creator that raised.
intptr_t YKYJViewCenter(int32_t hostArgument, const QString& functionCode, const QString& params);

// The resident main view for the host: its window handle, or -1 (logged
// "[ShowFillYKYJReport]" and the message).
intptr_t ShowFillYKYJReport(int32_t hostArgument);

// The fill view of the kind "SDXM" names (the labour pair told apart by
// "NbFuncCode"), its main view from "FYKYJMainForm": its window handle, or -1.
intptr_t ShowReportFillExt(int32_t hostArgument, const QString& params);

// --- the main view's dispatcher

// Does a step's function inside the main view's client panel: the handle of
// the embedded view, or -1 for a function handed to the host or not done.
using TYKYJFunctionAction = std::function<intptr_t(int32_t hostArgument, TWinControl* parent, const QString& params)>;

// Adds a row to the dispatcher's table: the value of "Code", compared exactly.
struct TYKYJFunctionRow {
  TYKYJFunctionRow(const char* code, TYKYJFunctionAction action);
};

// Dispatches the parameter text's "Code"; -1 for a code without a row, and
// without a parent (logged "主界面不存在").
intptr_t ShowYKYJFunction(int32_t hostArgument, TWinControl* parent, const QString& params);

// Embeds a selection view: the one held in instance goes first, then make
// gives the new one, owned by parent, which fills it. Its window handle, or
// -1 (logged "[ShowSelectReport]" and the message). The view clears instance
// when it goes.
intptr_t ShowSelectReport(TCustomForm*& instance, TWinControl* parent,
                          const std::function<TCustomForm*(TWinControl* parent)>& make);

// --- handing a function to the host

class ExecuteYKYJFunction {
 public:
  // Runs "300-" and the code, completed with the sub-application's prefix,
  // through the host with the parameter text; a refusal shows the text the
  // host left under "ExecuteMsg". Never raises.
  static void CallFunc(const QString& functionCode, const QString& params);
};

// The window of a handle text, or 0 when the text is no number or no window.
HWND YKYJWindowOfText(const QString& text);

}  // namespace Wendle
