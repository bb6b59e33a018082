/*
 * Keeps a summary row as plain fields behind virtual getters and setters, gathers such rows in a
 * list, and declares the service that creates, loads and saves them. Callers get fresh rows and
 * lists from the manager, fill the rows through the setters, and pass them back to SaveObjects or
 * SaveObject with an option text. Row and manager each have a member for an error list.
 */
#pragma once

// The summary row, its list and the summary manager service, registered
// under the string form of the manager interface's GUID.

#include "f_Kel_FJM_SBCBIntf.h"

class TKel_FJM_SBCBItem final : public TInterfaced<TBusinessObject, IKel_FJM_SBCBItem> {
  BREVIK_PUBLISHED(TKel_FJM_SBCBItem, TBusinessObject)

 public:
  TKel_FJM_SBCBItem();

  int32_t GetKJYWRID() override { return FKJYWRID; }
  QString GetSDYF() override { return FSDYF; }
  QString GetKJYF() override { return FKJYF; }
  QString GetSDXM() override { return FSDXM; }
  int32_t GetSBRC() override { return FSBRC; }
  int32_t GetSBRS() override { return FSBRS; }
  Currency GetSRE() override { return FSRE; }
  Currency GetYINGKJSE() override { return FYINGKJSE; }
  Currency GetYKJSE() override { return FYKJSE; }
  Currency GetYBTSE() override { return FYBTSE; }
  Currency GetMSSD() override { return FMSSD; }
  IntfPtr<IErrorInfo> GetErrorInfo() override { return FErrorInfo; }
  Currency GetYNSE() override { return FYNSE; }
  void SetKJYWRID(int32_t value) override { FKJYWRID = value; }
  void SetSDYF(const QString& value) override { FSDYF = value; }
  void SetKJYF(const QString& value) override { FKJYF = value; }
  void SetSDXM(const QString& value) override { FSDXM = value; }
  void SetSBRC(int32_t value) override { FSBRC = value; }
  void SetSBRS(int32_t value) override { FSBRS = value; }
  void SetSRE(Currency value) override { FSRE = value; }
  void SetYINGKJSE(Currency value) override { FYINGKJSE = value; }
  void SetYKJSE(Currency value) override { FYKJSE = value; }
  void SetYBTSE(Currency value) override { FYBTSE = value; }
  void SetMSSD(Currency value) override { FMSSD = value; }
  void SetYNSE(Currency value) override { FYNSE = value; }
  void AssignSBCB(IKel_FJM_SBCBItem* source) override;

 private:
  // Set once by the constructor and left alone by AssignSBCB, so copying a row does not make two
  // rows share one error list.
  IntfPtr<IErrorInfo> FErrorInfo;
  // The integers need their explicit 0: a new row must read as empty, and a plain int member
  // without an initializer would hold an arbitrary value.
  int32_t FKJYWRID = 0;
  QString FSDYF;
  QString FKJYF;
  QString FSDXM;
  int32_t FSBRS = 0;
  int32_t FSBRC = 0;
  Currency FYBTSE;
  Currency FYNSE;
  Currency FSRE;
  Currency FYINGKJSE;
  Currency FYKJSE;
  Currency FMSSD;
};

class TKel_FJM_SBCBItems final : public TInterfaced<TItems, IKel_FJM_SBCBItems> {
 public:
  using TItems::GetItem;
  // Declaring this overload hides the inherited GetItem, which is why the using line above brings
  // TItems::GetItem back into scope.
  void GetItem(int index, IntfPtr<IKel_FJM_SBCBItem>& item) override;
  int IndexOf(IKel_FJM_SBCBItem* item) override;
};

class TKel_FJM_SBCBManager final : public TInterfaced<TBusinessObject, IKel_FJM_SBCBManager> {
  BREVIK_PUBLISHED(TKel_FJM_SBCBManager, TBusinessObject)

 public:
  TKel_FJM_SBCBManager();

  void GetErrorInfo(IntfPtr<IErrorInfo>& errorInfo) override { errorInfo = FErrorInfo; }
  void NewSBCBItem(IntfPtr<IKel_FJM_SBCBItem>& item) override;
  void NewSBCBItems(IntfPtr<IKel_FJM_SBCBItems>& items) override;
  int32_t SaveObjects(IKel_FJM_SBCBItems* items, const QString& option) override;
  int32_t SaveObject(IKel_FJM_SBCBItem* item, const QString& option, IDBCommand* command) override;
  int32_t GetSBCBItems(IntfPtr<IKel_FJM_SBCBItems>& items, const QString& sdyf) override;
  int32_t GetSBCBItem(IntfPtr<IKel_FJM_SBCBItem>& item, const QString& sdyf, const QString& sdxm) override;

 private:
  // The commands of one save, one per statement, each prepared once.
  struct TCommands;
  // Takes the row by reference, so a null item has to be ruled out before the call. The commands
  // come from the caller, which lets the rows of one save share them.
  int32_t DoSaveObject(IKel_FJM_SBCBItem& item, const QString& saveType, TCommands& commands);
  // Opens the statement; false (with the message and the log line) when it cannot be opened.
  bool OpenQuery(IDBQuery& query, const QString& sql);

  IntfPtr<IErrorInfo> FErrorInfo;
};
