#pragma once

// The assessed-information download ("J042"): the company's current data into
// its record, and its rule sets, each stored whole in PZB_NEW, replaced set
// by set in one transaction; then the code dictionaries are read anew. A
// media file carries the same information for a company declaring on media.

#include "f_DKDJCompanyMgrIntf.h"

#include "Platform/Json.h"

class IDBCommand;
class IDBQuery;

// The rule sets of an answer, in the order they are stored.
extern const char* const kDKDJRuleSetNames[27];

class TDKDJHdxxDownLoader final : public TInterfaced<TInterfacedObject, IDKDJHdxxDownLoader> {
 public:
  TDKDJHdxxDownLoader();

  IntfPtr<IErrorInfo> GetLastError() override { return FErrorInfo; }
  int32_t DoDownLoad(IKjywrInfo* company, IProgressView* progress) override;
  // A media file is a zip holding hdxx.json, the data of a "J042" answer.
  int32_t DoImportMedia(IKjywrInfo* company, const QString& fileName, IProgressView* progress) override;

 private:
  int32_t PhraseRequest(const QString& response, IKjywrInfo& company);
  // The data of an answer or a media file: the company, its rule sets, the dictionaries.
  int32_t DealWithData(const TJsonValue& data, IKjywrInfo& company);
  int32_t DealWithQyxx(const TJsonValue& qyxx, IKjywrInfo& company);
  int32_t DealWithGzxx(const TJsonValue& gzwj, IKjywrInfo& company);
  // The statements of one download's rule sets, prepared once for all of them.
  struct TGzxxStatements {
    IntfPtr<IDBQuery> Select;
    IntfPtr<IDBCommand> Insert;
    IntfPtr<IDBCommand> Update;
  };
  int32_t _SaveGzxx(TGzxxStatements& statements, const TJsonValue& gzwj, IKjywrInfo& company, const QString& name);

  IntfPtr<IErrorInfo> FErrorInfo;
};
