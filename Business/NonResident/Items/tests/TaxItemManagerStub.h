/*
 * Answers the manager interface with fixed results and keeps no state between calls. Pointers come
 * back null, texts and flags empty or false, and counts and sums zero, while the operations that
 * report a status code return -1. The setters drop what they are given, so a getter reads the same
 * before and after them. Out parameters follow two habits: some methods reset them, others leave
 * the caller's value in place. A double derived from this should override the operations its test
 * depends on, including the getter that belongs to an overridden setter.
 */
#pragma once

// A base for test doubles of a tax-item manager: every operation answers
// nothing or failure, so that a double overrides only what its test asks.

#include "Business/NonResident/Items/TaxItemManagerIntf.h"

// IKind goes into the base list beside the common manager interface, so one template serves the
// managers of different kinds. Pure virtual methods that IKind adds beyond those below must be
// implemented by the double before it can be created.
template <class IKind>
class TTaxItemManagerStub : public TInterfaced<TBusinessObject, IKind, IKel_FJM_TaxItemManager> {
 public:
  IntfPtr<IColumnInfos> GetColumnInfos() override { return nullptr; }
  QString GetTableName() override { return {}; }
  QString GetBackupTableName() override { return {}; }
  QString GetSDXM() override { return {}; }
  QString GetSDXMName() override { return {}; }
  bool IsInited() override { return false; }
  IntfPtr<IPageInfo> GetItemList() override { return nullptr; }
  IntfPtr<IKel_FJM_TaxQueryCondition> GetQueryCondition() override { return nullptr; }
  IntfPtr<IKel_FJM_TaxItems> GetTaxItems() override { return nullptr; }
  IntfPtr<IKel_FJM_TaxItems> GetPageTaxItems() override { return nullptr; }
  bool IsDataChanged() override { return false; }
  // The text is cleared so that a caller reusing one string does not read the previous answer. The
  // item is not touched, so a null one will do.
  void GetDisplayValueByName(IKel_FJM_TaxItem*, const QString&, QString& text) override { text.clear(); }
  void GetDisplayValueByIndex(IKel_FJM_TaxItem*, int, QString& text) override { text.clear(); }
  void GetDisplayValueByCaption(IKel_FJM_TaxItem*, const QString&, QString& text) override { text.clear(); }
  IntfPtr<IErrorInfo> GetErrorInfo() override { return nullptr; }
  void GetNsrInfos(IntfPtr<INsrItems>& persons) override { persons = nullptr; }
  // IsDataChanged still answers false after SetDataChanged(true); a double that tests the flag
  // overrides both.
  void SetDataChanged(bool) override {}
  void SetSDXM(const QString&) override {}
  void SetColumnValueByName(IKel_FJM_TaxItem*, const QString&, const QString&) override {}
  void SetColumnValueByIndex(IKel_FJM_TaxItem*, int, const QString&) override {}
  void SetColumnValueByCaption(IKel_FJM_TaxItem*, const QString&, const QString&) override {}
  void AddColumnInfo(IColumnInfo*) override {}
  // Failure is told twice, by the code and by the emptied pointer, so a caller checking either one
  // stops.
  int32_t NewTaxItem(IntfPtr<IKel_FJM_TaxItem>& item, const QString&) override {
    item = nullptr;
    return -1;
  }
  void NewTaxItems(IntfPtr<IKel_FJM_TaxItems>& items) override { items = nullptr; }
  void NewTaxItemList(IntfPtr<IPagedItems>& list) override { list = nullptr; }
  void NewQueryCondition(IntfPtr<IKel_FJM_TaxQueryCondition>& condition) override { condition = nullptr; }
  // Unlike in NewTaxItem, the item stays as the caller passed it, and only the -1 tells of the
  // failure.
  int32_t UpdateTaxItemBasicData(IntfPtr<IKel_FJM_TaxItem>&, IInterface*, bool) override { return -1; }
  int32_t UpdateNsrInfo(const QString&, IKel_FJM_TaxItem*, bool, int32_t, int32_t) override { return -1; }
  int32_t QueryNsrInfos(const QString&, IntfPtr<INsrItems>&) override { return -1; }
  int32_t Init() override { return -1; }
  // The call is virtual, so a double that overrides DoReSet alone sees calls made through either
  // name.
  void ReSet() override { this->DoReSet(); }
  void DoReSet() override {}
  int32_t VerifyObject(IKel_FJM_TaxItem*, const QString&) override { return -1; }
  // The flag is set even though the call fails, so a caller that ignores the code still reads a
  // definite answer.
  int32_t LoadExistData(IKel_FJM_TaxItem*, bool& exists) override {
    exists = false;
    return -1;
  }
  int32_t LoadObjects(IntfPtr<IKel_FJM_TaxItems>&, bool, bool, IKel_FJM_TaxQueryCondition*, IProgressView*,
                      IKel_FJM_TaxItems*) override {
    return -1;
  }
  int32_t QueryObjects(IntfPtr<IKel_FJM_TaxItems>&, IKel_FJM_TaxItems*, bool, bool, IKel_FJM_TaxQueryCondition*,
                       IProgressView*) override {
    return -1;
  }
  int32_t ClearMemItems() override { return -1; }
  bool IsSupportSDXM(const QString&) override { return false; }
  // The text parameter is not written: the caller gets -1 together with whatever the string held
  // before.
  int32_t SaveObjects(IKel_FJM_TaxItems*, QString&, IProgressView*) override { return -1; }
  int32_t SaveObject(IKel_FJM_TaxItem*, QString&) override { return -1; }
  int32_t UpdateSBCB() override { return -1; }
  // The totals answer zero instead of -1, as a negative number here would be read as a count.
  int32_t GetSumSBRS() override { return 0; }
  int32_t GetSumSBRC() override { return 0; }
  Currency GetSumSRE() override { return {}; }
  Currency GetSumMSSD() override { return {}; }
  Currency GetSumYNSE() override { return {}; }
  Currency GetSumYBTSE() override { return {}; }
  Currency GetSumYKJSE() override { return {}; }
  Currency GetSumYINGKJSE() override { return {}; }
  void GetTempletFile(QString& path) override { path.clear(); }
  int32_t DownLoadTemplet() override { return -1; }
  int32_t ExportObjects(IPagedItems*, IProgressView*) override { return -1; }
  int32_t ExportObjectsByFilter(IPagedItems*, IColumnInfos*, IProgressView*) override { return -1; }
  int32_t ExportErrorObjects(IPagedItems*, const TExcelColumnInfoRecs&, IProgressView*) override { return -1; }
  int32_t ImportExcelObjects(const QString&, IKel_FJM_TaxItems*, IKel_FJM_TaxItems*, bool, const TExcelColumnInfoRecs&,
                             IProgressView*) override {
    return -1;
  }
  int32_t ModifyEntireColumn(IKel_FJM_TaxItems*, const QString&, const QString&, const QString&,
                             IProgressView*) override {
    return -1;
  }
  int32_t GenerateZeroSRObjects(INsrItems*, IKel_FJM_TaxItems*, const QString&, IProgressView*) override { return -1; }
  int32_t LoadNsrByOption(IntfPtr<INsrItems>&, bool, const QString&, int32_t, IProgressView*,
                          IKel_FJM_TaxItems*) override {
    return -1;
  }
};
