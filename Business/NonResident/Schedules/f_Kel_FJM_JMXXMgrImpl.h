#pragma once

// The reduction and tax-treaty manager. Its parts:
// - f_Kel_FJM_JMXXMgrImpl.cpp: registration, the lists and factories, the
//   check before declaring, the filtered queries and the removal of invalid
//   stored matters;
// - JMXXManagerLoad.cpp: loading a month from the income rows and the stored
//   matters (Init and its steps);
// - JMXXManagerSave.cpp: the checks of edited summaries and the saves;
// - JMXXManagerExcel.cpp: the import template and the export to Excel;
// - JMXXManagerImport.cpp: the import of reduction matters from Excel.

#include "f_Kel_FJM_JMXXMgrIntf.h"

#include "Business/NonResident/Declare/f_Kel_FJM_JMXXItemImpl.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class IDBCommand;
class IExcelSheet;
class TLogScope;

class TKel_FJM_JMXXManager final : public TInterfaced<TBusinessObject, IKel_FJM_JMXXManager> {
  BREVIK_PUBLISHED(TKel_FJM_JMXXManager, TBusinessObject)

 public:
  TKel_FJM_JMXXManager();

  void GetErrorInfo(IntfPtr<IErrorInfo>& errorInfo) override { errorInfo = FErrorInfo; }
  void GetJMSESummarys(IntfPtr<IKel_FJM_JMSummarys>& summarys) override { summarys = FJMSESummarys; }
  void GetMSSDSummarys(IntfPtr<IKel_FJM_JMSummarys>& summarys) override { summarys = FMSSDSummarys; }
  void GetSSXDItems(IntfPtr<IKel_FJM_SSXDItems>& items) override { items = FSSXDItems; }
  void GetZeroJMSummarys(IntfPtr<IKel_FJM_JMSummarys>& summarys) override { summarys = FZeroJMSummarys; }
  void GetZeroSSXDItems(IntfPtr<IKel_FJM_SSXDItems>& items) override { items = FZeroSSXDItems; }
  bool GetCanDeclare() override;
  int32_t Init(const QString& month, const QString& option) override;
  void NewJMItem(IntfPtr<IKel_FJM_JMItem>& item) override { item = new TKel_FJM_JMItem(); }
  void NewJMItems(IntfPtr<IKel_FJM_JMItems>& items) override { items = new TKel_FJM_JMItems(); }
  void NewJMSummary(IntfPtr<IKel_FJM_JMSummary>& summary) override { summary = new TKel_FJM_JMSummary(); }
  void NewJMSummarys(IntfPtr<IKel_FJM_JMSummarys>& summarys) override { summarys = new TKel_FJM_JMSummarys(); }
  void NewSSXDItem(IntfPtr<IKel_FJM_SSXDItem>& item) override { item = new TKel_FJM_SSXDItem(); }
  void NewSSXDItems(IntfPtr<IKel_FJM_SSXDItems>& items) override { items = new TKel_FJM_SSXDItems(); }
  void NewQueryCondition(IntfPtr<IKel_FJM_JMQueryCondition>& condition) override {
    condition = new TKel_FJM_JMQueryCondition();
  }
  int32_t LoadObjects(IKel_FJM_JMQueryCondition* condition, IKel_FJM_JMSummarys* summarys,
                      IProgressView* progress) override;
  int32_t LoadSSXDObjects(IKel_FJM_JMQueryCondition* condition, IKel_FJM_SSXDItems* items,
                          IProgressView* progress) override;
  int32_t SaveObject(IKel_FJM_JMSummary* summary, const QString& option) override;
  int32_t SaveObjects(IKel_FJM_JMSummarys* summarys, const QString& option, IProgressView* progress) override;
  int32_t SaveSSXDObject(IKel_FJM_SSXDItem* item, const QString& option) override;
  int32_t SaveSSXDObjects(IKel_FJM_SSXDItems* items, const QString& option, IProgressView* progress) override;
  int32_t VerifyJMSummarys(IKel_FJM_JMSummarys* summarys, QString& message) override;
  int32_t VerifyJMSummary(IKel_FJM_JMSummary* summary) override;
  int32_t ImportJMFromFile(const QString& fileName, IntfPtr<IKel_FJM_JMSummarys>& summarys,
                           IProgressView* progress) override;
  int32_t ExportTemplate(const QString& fileName, IProgressView* progress) override;
  int32_t ExportObjects(IKel_FJM_JMSummarys* reductions, IKel_FJM_JMSummarys* taxFree, const QString& fileName,
                        IKel_FJM_SSXDItems* treaties) override;
  int32_t ClearZeroList() override;

 private:
  // --- loading (JMXXManagerLoad.cpp)
  // Init without emptying the error list first.
  int32_t DoInit(const QString& month, const QString& option);
  // Loads the declaration manager's month for the current agent unless it is
  // the one loaded; false when that load failed.
  bool EnsureDeclareMonth();
  bool InitJSSX(const QString& month, int32_t agentId, IKel_FJM_JMSummarys& summarys);
  bool InitSSXD(const QString& month, int32_t agentId, IKel_FJM_SSXDItems& items);
  bool GetJSSummarysFromDB(const QString& month, int32_t agentId, IKel_FJM_JMSummarys& summarys);
  IntfPtr<IKel_FJM_JMItems> GetJMSXMXItemsFromDB(const QString& month, int32_t agentId, int32_t jmfs);
  void DealWithJMSXMXItems(IKel_FJM_JMItems& stored, IKel_FJM_JMSummarys& summarys);
  bool GetSSXDListFromDB(const QString& month, int32_t agentId, IKel_FJM_SSXDItems& items);
  IntfPtr<IKel_FJM_SSXDItems> GetSSXDMXItemsFromDB(const QString& month, int32_t agentId);
  void DealWithSSXDMXItems(IKel_FJM_SSXDItems& stored, IKel_FJM_SSXDItems& items);

  // --- saving (JMXXManagerSave.cpp)
  int32_t CheckCJLSGLJMSE(IKel_FJM_JMSummary* summary);
  // One summary's stored matters replaced (or only deleted) through the
  // batch's prepared commands.
  struct TSaveCommands;
  int32_t InOwnTransaction(const TLogScope& scope, const std::function<int32_t()>& save);
  int32_t DoSaveObject(IKel_FJM_JMSummary* summary, TSaveCommands& commands, bool deleteOnly);
  int32_t DoSaveSSXDObject(IKel_FJM_SSXDItem* item, TSaveCommands& commands);
  // --- importing (JMXXManagerImport.cpp)
  // The rows of the sheet checked into matters; the refused rows' lines and
  // the number of non-empty rows read.
  int32_t GetJMItemsFromExcel(IExcelSheet& sheet, IKel_FJM_JMItems& items, IProgressView& progress, QString& lines,
                              int& read);
  // The matters grouped onto copies of the month's summaries and the
  // summaries checked whole; those that pass fill the list.
  int32_t DoJMSummaryVerify(IKel_FJM_JMSummarys& summarys, IKel_FJM_JMItems& items, IProgressView& progress,
                            int& accepted, QString& lines);

  // Enter saved summaries or treaty matters into the month's lists.
  void EnterSummarys(const QList<IntfPtr<IKel_FJM_JMSummary>>& saved);
  void EnterSSXDItems(const QList<IntfPtr<IKel_FJM_SSXDItem>>& saved);

  IntfPtr<IErrorInfo> FErrorInfo;
  IntfPtr<IKel_FJM_JMSummarys> FJMSESummarys{new TKel_FJM_JMSummarys()};
  IntfPtr<IKel_FJM_JMSummarys> FMSSDSummarys{new TKel_FJM_JMSummarys()};
  IntfPtr<IKel_FJM_JMSummarys> FZeroJMSummarys{new TKel_FJM_JMSummarys()};
  IntfPtr<IKel_FJM_SSXDItems> FSSXDItems{new TKel_FJM_SSXDItems()};
  IntfPtr<IKel_FJM_SSXDItems> FZeroSSXDItems{new TKel_FJM_SSXDItems()};
  bool FLoaded = false;
  int32_t FAgentId = 0;
  QString FMonth;
};

// "TKel_FJM_JMXXManager.<step>", the name of a step in traces and messages.
QString JMXXMethod(const char* step);

// The keys by which the month's lists match entries, the first of a key
// winning as in the lists' own finds: a summary's person, income item and
// way; a treaty matter's person, agent, income item, month and income row.
QString JMSummaryKey(const QString& nsrid, const QString& sdxm, int32_t jmfs);
QString JMSummaryKey(IKel_FJM_JMSummary& summary);
QString SSXDItemKey(IKel_FJM_SSXDItem& item);
