#pragma once

// The database-request object of the gateway: it brings up, inside the
// payroll program's process, what the host program would provide (the
// service library, the configuration, the platform proxy, the global
// variables, the database upgrade), enters the company and month of the
// first request, and stops the service library again. Parts:
//   OptionWithDataBase.cpp         construction, parsing, the start-up steps, the stop
//   OptionWithDataBaseCompany.cpp  entering the company and its business information
//   OptionWithDataBasePersonQuery.cpp   kind 1, listing the register's persons
//   OptionWithDataBasePersonUpdate.cpp  kind 2, changing persons of the register
//   OptionWithDataBasePersonAdd.cpp     kinds 3 and 4, adding and verifying new persons
//   OptionWithDataBaseTaxItems.cpp      kinds 7 and 8, reading and writing salary items
//   OptionWithDataBaseDeclarations.cpp  kinds 5, 6, 9 and 10: deductions, declaration
//                                       state and file, registration number

#include "Platform/IntfPtr.h"
#include "Platform/Json.h"
#include "Platform/Windows.h"

#include <QString>

class IErrorInfo;
class IKjywrInfo;
class IKel_YKYJ_TaxItemManager;
class INsrItems;

class TOptionWithDataBase {
 public:
  // Takes the folders from the library that holds this code.
  TOptionWithDataBase();
  TOptionWithDataBase(QString libraryFolder, QString clientRoot);

  // The service library, the global variables and the database; on failure
  // the answer (10000101 and the step's text) is assigned to result.
  bool InitDKDJEnvironment(const QString& request, QString& result);
  // Enters the request's company and month; the result always holds the answer.
  bool EnterCompany(const QString& request, QString& result);
  // Parses the request; a text that is no JSON object gets the 10000001 answer.
  bool InitParams(const QString& request, QString& result);
  bool FinalDKDJEnvironment();

  // The person requests: each parses the request, answers in result and
  // switches the database connection off. Kind 1 is true once parsed; kind 2
  // false when a person is missing, the save failed or an exception ended
  // it; kind 3 false when the save failed or an exception ended it; kind 4
  // false only after an exception.
  bool QueryPersonInfos(const QString& request, QString& result);
  bool UpdatePersonInfos(const QString& request, QString& result);
  bool AddPersonInfos(const QString& request, QString& result);
  bool VerifyPersonInfos(const QString& request, QString& result);
  // The salary-item requests: kind 7 reads the items of an income item, kind
  // 8 writes salary or bonus items; true when carried out (also with rejected
  // entries). Neither switches the connection off.
  bool GetSDXMInfos(const QString& request, QString& result);
  bool AddGZXJInfos(const QString& request, QString& result);
  // Kind 5 is true when the deductions were saved, kind 6 when the record
  // was found, kind 9 when the file was produced, kind 10 when the number
  // was refreshed. Kinds 5 and 10 switch the connection off.
  bool AddZXFJKCInfos(const QString& request, QString& result);
  bool GetDeclareStateInfo(const QString& request, QString& result);
  bool GetDeclareInfos(const QString& request, QString& result);
  bool UpdateDJXH(const QString& request, QString& result);

  const QString& LibraryFolder() const { return FLibraryFolder; }
  const QString& ClientRoot() const { return FClientRoot; }
  const QString& LastError() const { return FLastError; }
  const TJsonValue& Request() const { return FRequest; }

  // The common ending of the database requests: the connection goes off.
  static void DisconnectDatabase();
  // The text of an error list; a file list (kind 2) gives the file's content, and the file goes.
  static QString ErrorText(IErrorInfo* errors);
  // "yyyy-MM" or "yyyyMM" in the period's form "yyyyMM"; empty when it is no month.
  static QString PeriodMonth(const QString& sdyf);

 private:
  bool LoadHollin();
  bool InitDKDJBasicFrame();
  bool UpgradeDatabase();
  bool DoEnterCompany(QString& result);
  bool InitDKDJBusinessInfo(const QString& month, const QString& resetFlag);
  bool ExecDeviceConfigured() const;
  bool CheckAccess(const QString& nsrsbh) const;
  // The valid company of a taxpayer number; none when not registered or not valid.
  static IntfPtr<IKjywrInfo> FindValidCompany(const QString& nsrsbh);
  bool DoAddZXFJKCInfos(QString& result);
  bool DoGetDeclareStateInfo(QString& result);
  bool DoGetDeclareInfos(QString& result);
  bool DoUpdateDJXH(QString& result);
  bool DoQueryPersonInfos(QString& result);
  bool DoUpdatePersonInfos(QString& result);
  bool DoAddPersonInfos(QString& result);
  bool DoVerifyPersonInfos(QString& result);
  // Builds and checks a new person for every entry the register does not
  // hold; those that pass go to verified. Sets "success" and, with the
  // rejected entries, "data" of the answer; true when none was rejected.
  bool DoVerifyNsrItems(const TJsonValue& list, INsrItems& verified, TJsonValue& answer);
  // Kinds 3 and 4: the check of the request's entries, then, when saving and
  // none was rejected, the save of the new persons.
  bool RunNewPersons(bool save, const QString& method, QString& result);
  // 0 when done (for kind 8 also when entries were rejected and nothing was
  // saved); -1 with the failure in the answer.
  int32_t DoReadTaxItemInfos(IKel_YKYJ_TaxItemManager& manager, const QString& sdxm, TJsonValue& answer);
  int32_t DoWriteTaxItemInfos(IKel_YKYJ_TaxItemManager& manager, const QString& sdxm, TJsonValue& answer);

  QString FClientRoot;     // with "/", the installation root
  QString FLibraryFolder;  // with "/"
  QString FLastError;
  HMODULE FServiceLibrary = nullptr;
  bool FFactoryStarted = false;  // one start of the service library, stopped once
  TJsonValue FRequest;
};

// The installation root of the library folder: the part before
// "AppModules/KelKHD/", or the folder itself for an installation in one folder.
QString GatewayClientRoot(const QString& libraryFolder);
// The installation's static configuration, as the client root names it.
QString PelmoraStaticFile(const QString& clientRoot);
