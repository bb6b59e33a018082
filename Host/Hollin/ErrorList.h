#pragma once

#include "Common/Framework/ErrorInfo.h"
#include "Platform/InterfacedObject.h"

#include <optional>
#include <utility>
#include <vector>

// The error list the factory's routine "NewErrorInfo" makes.
class TErrorList final : public TInterfaced<TInterfacedObject, IErrorInfo> {
 public:
  int GetCode() override;
  QString GetText() override;
  int GetCount() override { return static_cast<int>(FEntries.size()); }
  int GetErrorCode(int index) override;
  QString GetErrorText(int index) override;
  void AddErrors(IErrorInfo* other) override;
  void Clear() override;
  void Add(int code, const QString& text) override { FEntries.emplace_back(code, text); }
  void AddFmt(int code, const QString& format, TFormatArgs args) override;
  QString GetTraceText() override;
  void SetCode(int code) override { FCode = code; }
  void SetText(const QString& text) override { FText = text; }

 private:
  bool Contains(int index) const { return index >= 0 && index < static_cast<int>(FEntries.size()); }
  std::vector<std::pair<int, QString>> FEntries;
  std::optional<int> FCode;      // the list's own code, when set
  std::optional<QString> FText;  // the list's own text, when set
};

// The routine "NewErrorInfo".
void NewErrorInfo(IntfPtr<IErrorInfo>& errorInfo);
