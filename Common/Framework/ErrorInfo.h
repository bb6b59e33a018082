#pragma once

// The error list of a manager or a host service: entries of a code and a text.

#include "Platform/Format.h"
#include "Platform/IntfPtr.h"

#include <QString>

// Codes every part of the system uses. The other codes belong to the
// operations that add them.
inline constexpr int kMessageErrorCode = 1;          // a message for the user
inline constexpr int kReportFileErrorCode = 2;       // the text is the path of a report file
inline constexpr int kExceptionErrorCode = 1000001;  // a caught failure: "[Class.Method]message"

class IErrorInfo : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{47E59546-745A-4695-BB19-1B2166794D00}")
  // The code of the first entry; 0 when the list is empty.
  virtual int GetCode() = 0;
  // The texts of all entries, one a line.
  virtual QString GetText() = 0;
  virtual int GetCount() = 0;
  // Code and text of the entry at index; 0 and empty text outside the list.
  virtual int GetErrorCode(int index) = 0;
  virtual QString GetErrorText(int index) = 0;
  // Appends every entry of another list.
  virtual void AddErrors(IErrorInfo* other) = 0;
  virtual void Clear() = 0;
  virtual void Add(int code, const QString& text) = 0;
  // The entry's text is the format filled with the arguments (the format
  // routine's rules); a format that does not fit its arguments is kept as it stands.
  virtual void AddFmt(int code, const QString& format, TFormatArgs args) = 0;
  // All entries as one line for a trace: "code:text" joined by "; ".
  virtual QString GetTraceText() = 0;
  // The list's own code and text, which GetCode and GetText answer in place
  // of the entries' until Clear.
  virtual void SetCode(int code) = 0;
  virtual void SetText(const QString& text) = 0;
};

// The service library's routine "NewErrorInfo": a new, empty error list.
using TNewErrorInfoProc = void (*)(IntfPtr<IErrorInfo>& errorInfo);
inline constexpr const char16_t* kNewErrorInfoProcName = u"NewErrorInfo";
