#pragma once

// The company records store: the withholding-agent companies in the tables
// KJYWRXXB (one row per company, keyed by KJYWRBM) and KJYWRXXBMFB (one row
// per department, keyed by KJYWRID), turned into company records and back
// through one field map. A record is one department row joined with its
// company's row, so a company of two departments loads as two records.
//
// The statements are generated from the map once; every value is bound.

#include "f_DKDJCompanyMgrIntf.h"

#include "Common/Framework/Items.h"

#include <functional>

class IDBCommand;
class IDBRecord;

// Where a column is stored.
enum TFieldTableKind : uint8_t { ftkMain = 0, ftkVice = 1, ftkBoth = 2 };
// How a column is written: only 0 (integer) is told apart; the rest are texts.
enum TFieldDataType : uint8_t { fdtInteger = 0, fdtAmount = 1, fdtText = 2, fdtFlag = 3 };

class IFieldItem : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{52818D66-6D1F-4A55-981E-B55C0944E6D8}")
  virtual QString GetFieldName() = 0;
  virtual QString GetPropName() = 0;
  virtual uint8_t GetTableKind() = 0;
  virtual uint8_t GetDataType() = 0;
  virtual void SetFieldName(const QString& name) = 0;
  virtual void SetPropName(const QString& name) = 0;
  virtual void SetTableKind(uint8_t kind) = 0;
  virtual void SetDataType(uint8_t type) = 0;
};

class TFieldItem final : public TInterfaced<TInterfacedObject, IFieldItem> {
 public:
  TFieldItem(QString fieldName, QString propName, uint8_t tableKind, uint8_t dataType)
      : FFieldName(std::move(fieldName)), FPropName(std::move(propName)), FTableKind(tableKind), FDataType(dataType) {}
  QString GetFieldName() override { return FFieldName; }
  QString GetPropName() override { return FPropName; }
  uint8_t GetTableKind() override { return FTableKind; }
  uint8_t GetDataType() override { return FDataType; }
  void SetFieldName(const QString& name) override { FFieldName = name; }
  void SetPropName(const QString& name) override { FPropName = name; }
  void SetTableKind(uint8_t kind) override { FTableKind = kind; }
  void SetDataType(uint8_t type) override { FDataType = type; }

 private:
  QString FFieldName;
  QString FPropName;
  uint8_t FTableKind;
  uint8_t FDataType;
};

// The field map; Add of the item list appends.
class IFieldItems : public virtual IItems {
 public:
  BREVIK_INTERFACE(IItems, "{0D6480EE-B3DE-421F-92B2-D7941E838078}")
  // Null outside 0 .. count - 1.
  virtual IntfPtr<IFieldItem> GetFieldItem(int32_t index) = 0;
  virtual void SetFieldItem(int32_t index, IFieldItem* item) = 0;
};

class TFieldItems final : public TInterfaced<TItems, IFieldItems> {
 public:
  IntfPtr<IFieldItem> GetFieldItem(int32_t index) override;
  void SetFieldItem(int32_t index, IFieldItem* item) override { SetItem(index, item); }
};

class IDKDJManageHelper : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{AD4325FA-C0C8-4BE3-83D5-8A4F7CBE3775}")
  // Entries accumulate over calls; the store never clears them.
  virtual IntfPtr<IErrorInfo> GetLastError() = 0;
  // Every department row with its company's row, into the list (made when
  // none, else emptied first); false leaves the caller without a list.
  virtual bool LoadCompanies(IntfPtr<IKjywrInfos>& companies) = 0;
  // Inserts or updates the company's row and the department's row in one
  // transaction; false leaves both tables as they were.
  virtual bool SaveCompany(IKjywrInfo* company) = 0;
};

class TDKDJManageHelper final : public TInterfaced<TInterfacedObject, IDKDJManageHelper> {
 public:
  // allCompanies gives the company manager's list of all companies, valid or not.
  explicit TDKDJManageHelper(std::function<IntfPtr<IKjywrInfos>()> allCompanies);

  IntfPtr<IErrorInfo> GetLastError() override { return FErrorInfo; }
  bool LoadCompanies(IntfPtr<IKjywrInfos>& companies) override;
  bool SaveCompany(IKjywrInfo* company) override;

  IntfPtr<IFieldItems> FieldMap() const { return FFieldItems; }

 private:
  // The statements of one table, generated from the map.
  struct TStatements {
    QString Insert;
    QString Update;
  };

  void Init();
  void InitBothField();
  void InitMainFiled();
  void InitViceField();
  void AddItem(const QString& fieldName, const QString& propName, uint8_t tableKind, uint8_t dataType);
  TStatements MakeStatements(uint8_t tableKind);
  bool FillCompanyByDBRecord(IKjywrInfo& company, IDBRecord& record);
  void DoAfterCommonFill(IKjywrInfo& company);
  // Binds the record's values of one table's columns to a prepared statement.
  void BindValues(IDBCommand& command, IKjywrInfo& company, uint8_t tableKind);
  int32_t IndexOfSameCompany(IKjywrInfos& companies, IKjywrInfo& company);
  bool DoSaveCompany(IKjywrInfo& company);
  bool Fail(const QString& message, const QString& log);

  IntfPtr<IErrorInfo> FErrorInfo;
  IntfPtr<IFieldItems> FFieldItems;
  std::function<IntfPtr<IKjywrInfos>()> FAllCompanies;
  TStatements FMain;
  TStatements FVice;
};
