/*
 * Collects code and text pairs in the order they were added and answers for the list as a whole. A
 * code or text set on the list itself takes precedence over what the entries would give, until
 * Clear drops both.
 */
#include "ErrorList.h"

#include "Platform/Exceptions.h"

#include <QStringList>

int TErrorList::GetCode() {
  // A code set to 0 still counts as set and hides the entries; otherwise the first entry decides,
  // and an empty list gives 0.
  if (FCode) return *FCode;
  return FEntries.empty() ? 0 : FEntries.front().first;
}

QString TErrorList::GetText() {
  if (FText) return *FText;
  QStringList texts;
  for (const auto& entry : FEntries) texts << entry.second;
  return texts.join(QLatin1Char('\n'));
}

void TErrorList::Clear() {
  FEntries.clear();
  FCode.reset();
  FText.reset();
}

int TErrorList::GetErrorCode(int index) {
  return Contains(index) ? FEntries[static_cast<std::size_t>(index)].first : 0;
}

QString TErrorList::GetErrorText(int index) {
  return Contains(index) ? FEntries[static_cast<std::size_t>(index)].second : QString();
}

void TErrorList::AddErrors(IErrorInfo* other) {
  if (!other) return;
  const int count = other->GetCount();  // read first: other may be this list
  for (int i = 0; i < count; ++i) Add(other->GetErrorCode(i), other->GetErrorText(i));
}

void TErrorList::AddFmt(int code, const QString& format, TFormatArgs args) {
  QString text;
  try {
    text = Format(format, args);
  } catch (const EConvertError&) {
    text = format;  // the message is kept even when its arguments do not fit
  }
  Add(code, text);
}

QString TErrorList::GetTraceText() {
  QStringList parts;
  // Line breaks become spaces so the trace stays on one line: entries (5, "a\nb") and (7, "c")
  // give "5:a b; 7:c". The list's own code and text do not appear.
  for (const auto& [code, text] : FEntries) {
    QString line = text;
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    parts << QString::number(code) + QLatin1Char(':') + line;
  }
  return parts.join(QStringLiteral("; "));
}

void NewErrorInfo(IntfPtr<IErrorInfo>& errorInfo) { errorInfo = new TErrorList(); }
