#pragma once

#include "Common/Framework/NetManagerIntf.h"
#include "Platform/InterfacedObject.h"

#include <QMap>

#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

class TNetFileItem final : public TInterfaced<TInterfacedObject, INetFileItem> {
 public:
  QString GetName() override { return FName; }
  void SetName(const QString& name) override { FName = name; }
  QString GetLocalPath() override { return FLocalPath; }
  void SetLocalPath(const QString& path) override { FLocalPath = path; }

 private:
  QString FName;
  QString FLocalPath;
};

class TNetFileItems final : public TInterfaced<TInterfacedObject, INetFileItems> {
 public:
  int32_t GetCount() override { return static_cast<int32_t>(FItems.size()); }
  IntfPtr<INetFileItem> GetItem(int32_t index) override;
  IntfPtr<INetFileItem> NewItem() override { return IntfPtr<INetFileItem>(new TNetFileItem()); }
  void Add(INetFileItem* item) override;
  void Clear() override { FItems.clear(); }

 private:
  std::vector<IntfPtr<INetFileItem>> FItems;
};

class THttpHead final : public TInterfaced<TInterfacedObject, IHttpHead> {
 public:
  QString GetValue(const QString& name) override { return FValues.value(name); }
  void SetValue(const QString& name, const QString& value) override { FValues.insert(name, value); }
  QString GetWYSBH() override { return GetValue(QStringLiteral("WYSBH")); }
  void SetWYSBH(const QString& wysbh) override { SetValue(QStringLiteral("WYSBH"), wysbh); }
  void SetParams(const QString& params) override;
  QString GetParams() override;
  const QMap<QString, QString>& Values() const { return FValues; }

 private:
  QMap<QString, QString> FValues;
};

class TNetRequest final : public TInterfaced<TInterfacedObject, INetRequest> {
 public:
  explicit TNetRequest(QString businessCode);
  QString GetBusinessCode() override { return FBusinessCode; }
  QString GetRequestText() override { return FRequestText; }
  void SetRequestText(const QString& text) override { FRequestText = text; }
  QString GetResponseText() override { return FResponseText; }
  IntfPtr<INetFileItems> GetUploadFiles() override { return FUploadFiles; }
  IntfPtr<INetFileItems> GetResponseFiles() override { return FResponseFiles; }
  IntfPtr<IHttpHead> GetHead() override { return FHead; }

  void SetResponseText(const QString& text) { FResponseText = text; }
  THttpHead& Head() { return *FHead; }

 private:
  QString FBusinessCode;
  QString FRequestText;
  QString FResponseText;
  IntfPtr<TNetFileItems> FUploadFiles;
  IntfPtr<TNetFileItems> FResponseFiles;
  IntfPtr<THttpHead> FHead;
};

// One request channel to the tax office (NetProtocol.h). Requests may come
// from several threads (the QR-code poll beside the user-interface thread):
// they go one at a time, and the last failure is kept for each thread apart,
// so that no thread reads another's error.
class TNetManager final : public TInterfaced<TInterfacedObject, INetManager> {
 public:
  // companyCode, when given, names the company every request is made for:
  // it goes as the head value "nsrsbh" unless the request sets one itself.
  explicit TNetManager(QString channel, std::function<QString()> companyCode = {})
      : FChannel(std::move(channel)), FCompanyCode(std::move(companyCode)) {}
  IntfPtr<INetRequest> NewRequest(const QString& businessCode) override;
  int32_t Send(INetRequest* request) override;
  QString GetLastError() override;
  IntfPtr<IErrorInfo> GetErrorInfo() override;

 private:
  struct TThreadErrors {
    QString lastError;
    IntfPtr<IErrorInfo> errorInfo;
  };

  int32_t DoSend(TNetRequest& request);
  int32_t Fail(int32_t code, const QString& text);
  // The calling thread's failure state; FErrorLock must be held.
  TThreadErrors& ThreadErrors();

  QString FChannel;
  std::function<QString()> FCompanyCode;
  std::mutex FSendLock;
  std::mutex FErrorLock;
  std::map<std::thread::id, TThreadErrors> FErrors;
};
