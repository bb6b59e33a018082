/*
 * Sends business requests to the tax office over HTTP and turns the answer into a response text,
 * saved files and a result code. A request is created by the channel, filled by the caller and
 * passed to Send, which clears the calling thread's old error and then runs DoSend under a lock.
 * Failures go through Fail, which stores code and text for that thread and returns the code, so
 * GetLastError must be called on the thread that sent. Two locks are used: one lets a channel's
 * requests through singly, the other guards the error map for short moments.
 */
#include "NetManager.h"

#include "BaseFuncs.h"
#include "HostConfig.h"
#include "HostPaths.h"
#include "NetConfig.h"
#include "NetProtocol.h"
#include "ParamText.h"
#include "SubAppInfo.h"
#include "ZipArchive.h"

#include "Common/Framework/HostObjects.h"
#include "Platform/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUuid>

#include <httplib.h>

namespace {

// The file name of an answer's file, without any folder; empty when unusable.
QString SafeFileName(const QString& name) {
  // Backslashes become slashes first, so both path styles lose their folders: "..\a\b.xml" gives
  // "b.xml". A name ending in a slash gives an empty one.
  QString base = name;
  base.replace(QLatin1Char('\\'), QLatin1Char('/'));
  base = base.section(QLatin1Char('/'), -1);
  if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String("..")) return {};
  return base;
}

std::string Utf8(const QString& text) { return text.toStdString(); }

}  // namespace

IntfPtr<INetFileItem> TNetFileItems::GetItem(int32_t index) {
  if (index < 0 || index >= GetCount()) return nullptr;
  return FItems[static_cast<size_t>(index)];
}

void TNetFileItems::Add(INetFileItem* item) {
  if (item) FItems.emplace_back(item);
}

void THttpHead::SetParams(const QString& params) {
  // Splits "a=1;b=x=y" into a and b at the first equals sign, so b gets "x=y". Pairs without a
  // name are dropped, and a repeated name takes the last value.
  for (const QString& pair : params.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const qsizetype eq = pair.indexOf(QLatin1Char('='));
    if (eq > 0) SetValue(pair.left(eq).trimmed(), UnescapeParamValue(pair.mid(eq + 1)));
  }
}

QString THttpHead::GetParams() {
  QString params;
  // QMap iterates in key order, so the text comes out sorted by name, not in the order the values
  // were set.
  for (auto it = FValues.cbegin(); it != FValues.cend(); ++it) WriteParam(params, it.key(), it.value());
  return params;
}

TNetRequest::TNetRequest(QString businessCode)
    : FBusinessCode(std::move(businessCode)),
      FUploadFiles(new TNetFileItems()),
      FResponseFiles(new TNetFileItems()),
      FHead(new THttpHead()) {}

IntfPtr<INetRequest> TNetManager::NewRequest(const QString& businessCode) {
  return IntfPtr<INetRequest>(new TNetRequest(businessCode.trimmed()));
}

TNetManager::TThreadErrors& TNetManager::ThreadErrors() {
  // The first call on a thread creates its entry. References into a std::map stay valid when other
  // threads add theirs.
  TThreadErrors& errors = FErrors[std::this_thread::get_id()];
  if (!errors.errorInfo) CreateErrorInfo(errors.errorInfo);
  return errors;
}

QString TNetManager::GetLastError() {
  const std::lock_guard guard(FErrorLock);
  return ThreadErrors().lastError;
}

IntfPtr<IErrorInfo> TNetManager::GetErrorInfo() {
  const std::lock_guard guard(FErrorLock);
  return ThreadErrors().errorInfo;
}

int32_t TNetManager::Fail(int32_t code, const QString& text) {
  // FErrorLock is not recursive, so no caller may hold it here. That is why Send clears the old
  // error in a block of its own.
  const std::lock_guard guard(FErrorLock);
  TThreadErrors& errors = ThreadErrors();
  errors.lastError = text;
  if (errors.errorInfo) errors.errorInfo->Add(code, text);
  return code;
}

int32_t TNetManager::Send(INetRequest* request) {
  {
    const std::lock_guard guard(FErrorLock);
    TThreadErrors& errors = ThreadErrors();
    errors.lastError.clear();
    if (errors.errorInfo) errors.errorInfo->Clear();
  }
  // The cast also gives null for a null request, so both cases end in the same failure. DoSend
  // needs the concrete class for SetResponseText and Head, which INetRequest lacks.
  auto* req = dynamic_cast<TNetRequest*>(request);
  if (!req) return Fail(nrFailed, QStringLiteral("请求不是由本通道创建的。"));
  if (req->GetBusinessCode().isEmpty()) return Fail(nrFailed, QStringLiteral("请求缺少业务代码。"));
  // Held for the whole exchange, so a slow answer keeps other threads' requests on this channel
  // waiting.
  const std::lock_guard guard(FSendLock);
  return DoSend(*req);
}

int32_t TNetManager::DoSend(TNetRequest& request) {
  TNetRequest* req = &request;
  try {
    // A request sent again must not show the text or files of its previous answer if this attempt
    // fails.
    req->SetResponseText(QString());
    req->GetResponseFiles()->Clear();

    const TNetServer server = ReadNetServer();
    // ReadNetServer does not check the address, so a configured value that never went through
    // CheckNetServer is stopped here, before any upload is read.
    if (!IsLoopbackHost(server.Host))
      return Fail(nrFailed, QStringLiteral("税务机关服务器地址%1不是本机地址，请求未发送。").arg(server.Host));

    httplib::MultipartFormDataItems items;
    items.push_back({kNetFieldBusinessCode, Utf8(req->GetBusinessCode()), "", ""});
    QJsonObject head;
    // The company code is asked for only when the request has no "nsrsbh" of its own; the name is
    // compared with case.
    if (FCompanyCode && !req->Head().Values().contains(QStringLiteral("nsrsbh")))
      head.insert(QStringLiteral("nsrsbh"), FCompanyCode());
    for (auto it = req->Head().Values().cbegin(); it != req->Head().Values().cend(); ++it)
      head.insert(it.key(), it.value());
    items.push_back(
        {kNetFieldHead, QJsonDocument(head).toJson(QJsonDocument::Compact).toStdString(), "", "application/json"});
    items.push_back({kNetFieldRequest, Utf8(req->GetRequestText()), "", "text/plain; charset=utf-8"});
    const IntfPtr<INetFileItems> uploads = req->GetUploadFiles();
    for (int32_t i = 0; i < uploads->GetCount(); ++i) {
      const IntfPtr<INetFileItem> item = uploads->GetItem(i);
      QFile file(item->GetLocalPath());
      if (!file.open(QIODevice::ReadOnly))
        return Fail(nrFailed, QStringLiteral("上传文件%1不存在或无法读取。").arg(item->GetLocalPath()));
      const QString name = item->GetName().isEmpty() ? QFileInfo(item->GetLocalPath()).fileName() : item->GetName();
      QByteArray data = file.readAll();
      // An upload named as a zip whose file is none travels packed, under its own name.
      if (name.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive) && !data.startsWith("PK\x03\x04")) {
        // Declared before the packed file, so that file is closed before the folder is removed at
        // the end of this block. The bytes must therefore be read into data here.
        QTemporaryDir packing;
        QString error;
        const QString zip = packing.filePath(QStringLiteral("upload.zip"));
        QFile packed(zip);
        // The order matters: the folder must exist before ZipFiles writes into it, and the archive
        // can be opened only after that.
        if (!packing.isValid() || !ZipFiles({item->GetLocalPath()}, zip, error) || !packed.open(QIODevice::ReadOnly))
          return Fail(nrFailed, QStringLiteral("上传文件%1无法压缩：%2").arg(item->GetLocalPath(), error));
        data = packed.readAll();
      }
      items.push_back({kNetFieldFile, data.toStdString(), Utf8(name), "application/octet-stream"});
    }

    httplib::Client client(Utf8(server.Host), server.Port);
    // Each limit applies to its own phase, so a request can take longer than Timeout in all.
    client.set_connection_timeout(server.Timeout, 0);
    client.set_read_timeout(server.Timeout, 0);
    client.set_write_timeout(server.Timeout, 0);
    const std::string path = std::string(kNetPathPrefix) + Utf8(FChannel);
    const httplib::Result result = client.Post(path, items);
    if (!result) {
      const QString where = QStringLiteral("%1:%2").arg(server.Host).arg(server.Port);
      switch (result.error()) {
        case httplib::Error::Connection:
        case httplib::Error::ConnectionTimeout:
          return Fail(nrNoConnection, QStringLiteral("无法连接到税务机关服务器%1，请检查网络设置。").arg(where));
        case httplib::Error::Read:
          return Fail(nrTimeout, QStringLiteral("税务机关服务器%1未在%2秒内应答。").arg(where).arg(server.Timeout));
        default:
          return Fail(nrUnexpected, QStringLiteral("与税务机关服务器%1通讯失败：%2")
                                        .arg(where, QString::fromStdString(httplib::to_string(result.error()))));
      }
    }
    // Failures the server reports itself come with status 200 and a "code" in the body; other
    // statuses are refused without reading the body.
    if (result->status != 200)
      return Fail(nrBadAnswer, QStringLiteral("税务机关服务器返回了错误状态%1。").arg(result->status));

    QJsonParseError parseError{};
    const QJsonDocument answer = QJsonDocument::fromJson(QByteArray::fromStdString(result->body), &parseError);
    if (parseError.error != QJsonParseError::NoError || !answer.isObject())
      return Fail(nrBadAnswer, QStringLiteral("税务机关服务器的应答无法识别。"));
    const QJsonObject body = answer.object();
    req->SetResponseText(body.value(QLatin1String(kNetAnswerResponse)).toString());

    const QJsonArray files = body.value(QLatin1String(kNetAnswerFiles)).toArray();
    if (!files.isEmpty()) {
      // A new folder for each answer keeps files of the same name from different answers apart.
      const QString folder = HostDataFolder(QStringLiteral("Work")) + QStringLiteral("Net/") +
                             QUuid::createUuid().toString(QUuid::Id128).toUpper() + QLatin1Char('/');
      if (!QDir().mkpath(folder)) return Fail(nrUnexpected, QStringLiteral("无法创建应答文件夹%1。").arg(folder));
      for (const QJsonValue& value : files) {
        const QJsonObject entry = value.toObject();
        const QString name = SafeFileName(entry.value(QLatin1String(kNetAnswerFileName)).toString());
        if (name.isEmpty()) return Fail(nrBadAnswer, QStringLiteral("税务机关服务器的应答文件名无效。"));
        // With this option a character outside the base64 alphabet makes the result false instead
        // of being skipped, so a damaged file is refused, not saved.
        const auto decoded =
            QByteArray::fromBase64Encoding(entry.value(QLatin1String(kNetAnswerFileData)).toString().toLatin1(),
                                           QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) return Fail(nrBadAnswer, QStringLiteral("税务机关服务器的应答文件%1无法识别。").arg(name));
        QFile out(folder + name);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            out.write(decoded.decoded) != decoded.decoded.size())
          return Fail(nrUnexpected, QStringLiteral("无法保存应答文件%1。").arg(out.fileName()));
        const IntfPtr<INetFileItem> item = req->GetResponseFiles()->NewItem();
        item->SetName(name);
        item->SetLocalPath(out.fileName());
        req->GetResponseFiles()->Add(item.get());
      }
    }

    // Read after the text and files, so those stay available to the caller even when the server
    // reports a failure. A missing or non-integer code counts as nrBadAnswer.
    const int code = body.value(QLatin1String(kNetAnswerCode)).toInt(nrBadAnswer);
    if (code != nrSuccess) {
      const QString message = body.value(QLatin1String(kNetAnswerMessage)).toString();
      return Fail(code, message.isEmpty() ? QStringLiteral("税务机关服务器返回失败代码%1。").arg(code) : message);
    }
    return nrSuccess;
  } catch (...) {
    // Turns whatever was thrown into a code and a stored text, so callers have one way of seeing
    // failures.
    return Fail(nrUnexpected, ExceptionMessage(std::current_exception()));
  }
}
