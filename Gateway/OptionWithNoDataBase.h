#pragma once

// The HTTP pass-through ("khdId" 20): a payroll program's own request posted
// to the tax authority's server with the client's server configuration,
// transport and identity. One object per request: it starts the service
// library (or joins the factory a company entered before keeps running), posts
// through the host's HTTP client, packs the answer as asked and stops the
// library again. Parts:
//   OptionWithNoDataBase.cpp        construction, HttpPost, the environment, file names
//   OptionWithNoDataBasePost.cpp    the checks of the caller, the client's set-up, the post, the answer
//   OptionWithNoDataBaseConfig.cpp  the regional configuration files and the checks of the fields

#include "Platform/Json.h"
#include "Platform/Windows.h"

#include <QString>

class IHttpClient;

class TOptionWithNoDataBase {
 public:
  // The folders from the library that holds this code; the request as a JSON
  // object (a text that is no object gives an empty one).
  explicit TOptionWithNoDataBase(const QString& request);
  TOptionWithNoDataBase(const QString& request, QString modulePath);

  // The whole request: true when the post went through and the answer was
  // built; the answer is in result either way. Nothing raises out of it.
  static bool HttpPost(const QString& request, QString& result);

  // Starts the service library (or joins the factory already running),
  // selects "Default" and makes sure the platform service answers; on
  // failure the 10000203 answer goes to result.
  bool InitDKDJEnvironment(QString& result);
  // Puts back the application that was current and stops the library when
  // this request started it.
  bool FinalDKDJEnvironment();
  // Checks, posts and packs; the answer text always goes to result.
  bool DoHttpPost(QString& result);
  // The server, transport, headers and log folder of the host's client.
  // Raises for an "sSSLVersion" that is no number.
  bool InitHttpClient(IHttpClient& client);
  // The identity the client sends as headers: DJXH, NSRSBH, VERSION,
  // REQSOURCE, and token when the request carries one.
  void InitServiceFactoryParams();
  // The plain text of an encoded request field; empty when it does not decode.
  QString AnalysisRequestParam(const QString& fieldName) const;
  // A new file name in the temporary folder's subfolder (created, owner-only).
  QString MakeTempFileName(const QString& extension, const QString& subfolder) const;

  const QString& RootPath() const { return FRootPath; }
  const QString& ModulePath() const { return FModulePath; }
  // Below the data root: "temp/gateway/", owner-only.
  const QString& TempPath() const { return FTempPath; }

 private:
  // The caller's pairing key and the company's registration number; the
  // fields that name folders. False with the failure set on the answer.
  bool CheckRequest(TJsonValue& answer);
  bool CheckCaller(TJsonValue& answer);
  // The network log folder of the request; empty when it would leave its parent.
  QString NetworkLogFolder() const;
  // The answer's "data" from the answer text, packed as the header asks;
  // false with the failure set on the answer.
  bool PackAnswer(const QString& answerText, TJsonValue& answer);
  bool PackEncrypted(const QString& jsonFile, bool encoding, TJsonValue& answer);

  QString FRootPath;
  QString FModulePath;
  QString FTempPath;
  QString FCommonPath;
  TJsonValue FRequest;
  HMODULE FLibraryHandle = nullptr;
  bool FStarted = false;  // this request started the factory, so it stops it
  QString FPreviousApp;   // the application to put back after the request
};
