/*
 * Views add themselves through TFJMViewRow constructors, which append to one shared list.
 * FJMViewCenter walks that list, turns the caller's handle text into a window and runs the creator
 * of the first row whose code matches, handing back the form's handle. A row must be in the list
 * before its code is asked for.
 */
#include "FJMViewCenter.h"

#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/TraceHelpers.h"
#include "Platform/Conversions.h"
#include "Platform/Exceptions.h"
#include "Platform/UI/WinUser.h"

#include <vector>

namespace {

struct TRow {
  QString Code;
  QString Name;
  TFJMViewCreator Creator;
};

// Built on first use, so a row added by a static object in another unit finds the list ready,
// whatever the order of static initialisation.
std::vector<TRow>& Rows() {
  static std::vector<TRow> rows;
  return rows;
}

}  // namespace

TFJMViewRow::TFJMViewRow(const char* code, const char* name, TFJMViewCreator creator) {
  Rows().push_back({QString::fromLatin1(code), QString::fromLatin1(name), std::move(creator)});
}

HWND WindowOfHandleText(const QString& text) {
  int64_t value = 0;
  if (!TryStrToInt64(text.trimmed(), value) || value <= 0) return 0;
  const HWND window = static_cast<HWND>(value);
  return IsWindow(window) ? window : 0;
}

// The first match ends the search, so a second row with the same code is not reached. A creator
// that returns null gives -1 as well, but without a log line.
intptr_t FJMViewCenter(const QString& functionCode, const QString& params) {
  for (const TRow& row : Rows()) {
    if (row.Code != functionCode) continue;
    const TLogScope scope(row.Name);
    // The log line of a failed creator is its name in brackets and a colon.
    try {
      TFJMViewArgs args;
      args.Params = params;
      args.Handle = WindowOfHandleText(GetBaseFuncs()->GetParamValue(params, QStringLiteral("Handle")));
      TCustomForm* form = row.Creator(args);
      return form ? static_cast<intptr_t>(form->Handle()) : -1;
    } catch (...) {
      LogMessage(QStringLiteral("[%1]:%2").arg(row.Name, ExceptionMessage(std::current_exception())));
      return -1;
    }
  }
  return -1;
}
