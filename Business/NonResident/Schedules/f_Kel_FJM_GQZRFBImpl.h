#pragma once

// The equity-transfer schedule manager. Its parts:
// - f_Kel_FJM_GQZRFBImpl.cpp: registration, the factories of records and
//   lists, the check before declaring and the emptying of the lists;
// - GQZRFBManagerLoad.cpp: loading a month (Init, the keys of the income
//   rows, the stored schedules matched to them);
// - GQZRFBManagerSave.cpp: storing and deleting schedules, one or a list;
// - GQZRFBManagerExport.cpp: the export of the schedules to workbooks.

#include "GQZRRecords.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class TFJM_GQZRFB_Manager final : public TInterfaced<TBusinessObject, IFJM_GQZRFB_Manager> {
  BREVIK_PUBLISHED(TFJM_GQZRFB_Manager, TBusinessObject)

 public:
  TFJM_GQZRFB_Manager();

  void GetErrorInfo(IntfPtr<IErrorInfo>& errorInfo) override { errorInfo = FErrorInfo; }
  void GetItems(IntfPtr<IFJM_GQZR_Items>& items) override { items = FItems; }
  void GetInvalidItems(IntfPtr<IFJM_GQZR_Items>& items) override { items = FInvalidItems; }
  bool GetCanDeclare() override;
  bool Init(const QString& params, IProgressView* progress) override;
  void NewItem(IntfPtr<IFJM_GQZR_Item>& item) override { item = new TFJM_GQZR_Item(); }
  void NewItems(IntfPtr<IFJM_GQZR_Items>& items) override { items = new TFJM_GQZR_Items(); }
  void NewTransferorItem(IntfPtr<IFJM_GQZR_TRANSFEROR_Item>& item) override { item = new TFJM_GQZR_TRANSFEROR_Item(); }
  void NewTransfereeItem(IntfPtr<IFJM_GQZR_TRANSFEREE_Item>& item) override { item = new TFJM_GQZR_TRANSFEREE_Item(); }
  int32_t SaveObject(IFJM_GQZR_Item* item, bool deleted) override;
  int32_t SaveObjects(IFJM_GQZR_Items* items, bool deleted, IProgressView* progress) override;
  int32_t ExportObjects(IFJM_GQZR_Items* items, const QString& folder, int32_t flags, IProgressView* progress) override;
  void ClearItems() override;

 private:
  // --- loading (GQZRFBManagerLoad.cpp)
  // Init: the lists and the error list emptied, the declaration manager's
  // month of the current agent loaded.
  bool DoInit(IProgressView* progress);
  // The keys "WYID=NSRID" of the month's equity-transfer income rows whose
  // person is in the store and not abnormal.
  bool LoadSourceData(IProgressView& progress, const QString& month, int32_t agentId);
  // The stored schedules of the month placed on the keys, and a new schedule
  // for each key without one.
  bool LoadExistData(const QString& month, int32_t agentId);

  // --- saving (GQZRFBManagerSave.cpp)
  int32_t DoSaveObjects(IFJM_GQZR_Items& items, bool deleted, IProgressView& progress);
  // Writes one schedule in a transaction of its own (joining the caller's
  // when one is open); false with the message in the error list.
  bool DoSave(IFJM_GQZR_Item& item, bool deleted);

  // --- export (GQZRFBManagerExport.cpp)
  bool DoExportObjects(const QString& folder, IProgressView& progress);

  IntfPtr<IErrorInfo> FErrorInfo;
  IntfPtr<IFJM_GQZR_Items> FItems{new TFJM_GQZR_Items()};
  IntfPtr<IFJM_GQZR_Items> FInvalidItems{new TFJM_GQZR_Items()};
  QStringList FKeys;
  // The month and agent of the last load that succeeded.
  bool FLoaded = false;
  QString FMonth;
  int32_t FAgentId = 0;
};

// "TFJM_GQZRFB_Manager.<step>", the name of a step in traces and messages.
QString GQZRFBMethod(const char* step);
// The income month of the non-resident declaration manager; empty without one.
QString GQZRFBDeclareMonth();
// The message of a failed database statement, code 1.
inline const QString kGQZRFBDatabaseFailure = QStringLiteral("执行数据库操作失败，请联系服务商。");
// Enters the database failure in the list and logs the step's line with the
// statement and the database's reason.
void GQZRFBStatementFailed(IErrorInfo& errors, const char* step, const QString& sql, const QString& reason);
