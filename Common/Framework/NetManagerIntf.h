#pragma once

// The host's request channels to the tax authority's servers: one request per
// business code, with head values, a request text and files going up, and an
// answer text and files coming back.

#include "ErrorInfo.h"

#include "Platform/IntfPtr.h"

#include <QString>

#include <cstdint>

// One file of a request or of an answer.
class INetFileItem : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{885A3904-682D-48F6-A71B-60383D8FBDB4}")
  // The name the file travels under (no folders).
  virtual QString GetName() = 0;
  virtual void SetName(const QString& name) = 0;
  virtual QString GetLocalPath() = 0;
  virtual void SetLocalPath(const QString& path) = 0;
};

class INetFileItems : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{1C0CB35E-2C8A-4624-92B7-9FE9D5C7E498}")
  virtual int32_t GetCount() = 0;
  // Null outside 0 to count - 1.
  virtual IntfPtr<INetFileItem> GetItem(int32_t index) = 0;
  // A new item, not yet in the list.
  virtual IntfPtr<INetFileItem> NewItem() = 0;
  virtual void Add(INetFileItem* item) = 0;
  virtual void Clear() = 0;
};

// The head of a request: named values that travel beside the business code.
class IHttpHead : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{C64CD93B-1C5B-4553-A3AF-ECB38D098658}")
  virtual QString GetValue(const QString& name) = 0;
  virtual void SetValue(const QString& name, const QString& value) = 0;
  // The declaration number, or a comma-separated list of them.
  virtual QString GetWYSBH() = 0;
  virtual void SetWYSBH(const QString& wysbh) = 0;
  // Sets every pair of a parameter text "KEY=value;" as a head value.
  virtual void SetParams(const QString& params) = 0;
  // The head values as a parameter text.
  virtual QString GetParams() = 0;
};

class INetRequest : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{3AB283E3-0158-45E6-9992-9369CE786FB3}")
  virtual QString GetBusinessCode() = 0;
  virtual QString GetRequestText() = 0;
  virtual void SetRequestText(const QString& text) = 0;
  // Empty when nothing came back.
  virtual QString GetResponseText() = 0;
  virtual IntfPtr<INetFileItems> GetUploadFiles() = 0;
  // The answer's files in the order the server sent them, saved in the work folder.
  virtual IntfPtr<INetFileItems> GetResponseFiles() = 0;
  virtual IntfPtr<IHttpHead> GetHead() = 0;
};

// Results of INetManager::Send besides the server's own answer code.
enum TNetResult : int32_t {
  nrSuccess = 0,
  nrFailed = -1,          // the request could not be made (no business code, a missing file)
  nrBadAnswer = 8001,     // the server answered, but not with a readable answer
  nrNoConnection = 9001,  // the server could not be reached
  nrTimeout = 9002,       // the server did not answer in time
  nrUnexpected = 9999,    // anything else (the answer's files could not be kept, ...)
};

class INetManager : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{AFE0DE50-13C0-40D2-8625-BAEDA0A46CBF}")
  virtual IntfPtr<INetRequest> NewRequest(const QString& businessCode) = 0;
  // 0 on success; -1, 8001, 9001, 9002, 9999 or the server's own non-zero
  // code on failure, with the reason in GetLastError.
  virtual int32_t Send(INetRequest* request) = 0;
  // The text of the last failure; empty after a success.
  virtual QString GetLastError() = 0;
  // The same as an error list: one entry with the result code and the text
  // after a failure, none after a success.
  virtual IntfPtr<IErrorInfo> GetErrorInfo() = 0;
};

// Head values of the declaration traffic ("6012", "6022", "6047") besides the
// declaration number (IHttpHead::SetWYSBH).
inline constexpr const char16_t* kNetHeadPackageName = u"BWMC";  // the package file name
inline constexpr const char16_t* kNetHeadVoidBatch = u"ZFPCH";   // the void batch number, or "N"
inline constexpr const char16_t* kNetHeadDigest = u"MD5BM";      // the digest of the declaration's feedback
