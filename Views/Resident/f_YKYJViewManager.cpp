// The resident views' entrance and the main view's dispatcher: two tables of
// code and action, and handing functions back to the host.

#include "f_YKYJViewManager.h"

#include "Business/Senior/Dunmere/MenuManagerIntf.h"
#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Platform/Conversions.h"
#include "Platform/UI/WinUser.h"

#include <vector>

namespace Wendle {

namespace {

// Keeps two tables that map a function code to an action, one for views the host opens and one for
// functions run inside the main view, and runs the action found. Row objects fill the tables while
// static objects are constructed; YKYJViewCenter and ShowYKYJFunction only read them and answer -1
// for a code without a row. An action returns a window handle, or hands its function to the host
// through CallFunc and returns -1.
template <class Action>
struct TCodeRow {
  QString Code;
  Action Do;
};

// The table is a function-local static because row objects in several source files push into it
// during start-up, in an order C++ leaves open between files. It is built on first use, whichever
// row comes first.
std::vector<TCodeRow<TYKYJViewCreator>>& ViewRows() {
  static std::vector<TCodeRow<TYKYJViewCreator>> rows;
  return rows;
}

std::vector<TCodeRow<TYKYJFunctionAction>>& FunctionRows() {
  static std::vector<TCodeRow<TYKYJFunctionAction>> rows;
  return rows;
}

template <class Action>
const Action* Find(const std::vector<TCodeRow<Action>>& rows, const QString& code) {
  // The first match wins, so a second row with the same code would never run. The pointer aims
  // into the vector and holds only until another row is added.
  for (const TCodeRow<Action>& row : rows)
    if (row.Code == code) return &row.Do;
  return nullptr;
}

QString Param(const QString& params, const char* key) {
  return GetBaseFuncs()->GetParamValue(params, QString::fromLatin1(key));
}

// --- the dispatcher's own rows: the other functions go to the host

intptr_t CallNbFunc(int32_t, TWinControl*, const QString& params) {
  ExecuteYKYJFunction::CallFunc(Param(params, "NbFuncCode"), params);
  return -1;
}

intptr_t CallCode(int32_t, TWinControl*, const QString& params) {
  ExecuteYKYJFunction::CallFunc(Param(params, "Code"), params);
  return -1;
}

const TYKYJFunctionRow kKindFill("06-02-01-00", CallNbFunc);
const TYKYJFunctionRow kReliefFill("06-03-01-00", CallCode);
const TYKYJFunctionRow kHealthFill("06-03-02-00", CallCode);
const TYKYJFunctionRow kPensionFill("06-03-03-00", CallCode);

}  // namespace

TYKYJViewRow::TYKYJViewRow(const char* code, TYKYJViewCreator creator) {
  ViewRows().push_back({QString::fromLatin1(code), std::move(creator)});
}

TYKYJFunctionRow::TYKYJFunctionRow(const char* code, TYKYJFunctionAction action) {
  FunctionRows().push_back({QString::fromLatin1(code), std::move(action)});
}

HWND YKYJWindowOfText(const QString& text) {
  int64_t value = 0;
  // Zero, negative and non-numeric text give 0 here; IsWindow below then drops a number that names
  // no existing window.
  if (!TryStrToInt64(text.trimmed(), value) || value <= 0) return 0;
  const HWND window = static_cast<HWND>(value);
  return IsWindow(window) ? window : 0;
}

intptr_t YKYJViewCenter(int32_t hostArgument, const QString& functionCode, const QString& params) {
  const TYKYJViewCreator* creator = Find(ViewRows(), functionCode);
  return creator ? (*creator)(hostArgument, params) : -1;
}

intptr_t ShowYKYJFunction(int32_t hostArgument, TWinControl* parent, const QString& params) {
  if (!parent) {
    LogMessage(QStringLiteral("主界面不存在"));
    return -1;
  }
  const TYKYJFunctionAction* action = Find(FunctionRows(), Param(params, "Code"));
  return action ? (*action)(hostArgument, parent, params) : -1;
}

intptr_t ShowSelectReport(TCustomForm*& instance, TWinControl* parent,
                          const std::function<TCustomForm*(TWinControl* parent)>& make) {
  const TLogScope scope(QStringLiteral("ShowSelectReport"));
  return Guarded(scope, nullptr, intptr_t(-1), [&]() -> intptr_t {
    if (instance) FreeObject(instance);
    // Cleared before make runs: if make throws, the caller is not left with a pointer to the freed
    // view.
    instance = nullptr;
    TCustomForm* view = make(parent);
    // Stored before the view is parented and shown, so that if one of those steps throws, the next
    // call still finds the view and frees it.
    instance = view;
    view->SetParent(parent);
    view->SetAlign(alClient);
    view->Show();
    return static_cast<intptr_t>(view->Handle());
  });
}

void ExecuteYKYJFunction::CallFunc(const QString& functionCode, const QString& params) {
  const TLogScope scope(QStringLiteral("ExecuteYKYJFunction.CallFunc"));
  Guarded(scope, nullptr, [&] {
    // The code "06-03-01-00" becomes "300-06-03-01-00" before the prefix is added.
    const QString fullCode = MenuManager()->AddCodePrefix(QStringLiteral("300-") + functionCode);
    // The host leaves its reason for a refusal in the parameter text.
    QString text = params;
    if (GetPlatform()->RunFunction(0, fullCode, text)) return;
    GetUIService()->ShowInfo(Param(text, "ExecuteMsg"), QString());
  });
}

}  // namespace Wendle
