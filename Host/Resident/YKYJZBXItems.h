/*
 * Holds downloaded insurance records in memory, between the manager that fills them and the
 * deduction, export and print code that reads them. A record offers getters only, so its values
 * arrive through the published field names. The list adds typed access to the general item list,
 * and the condition carries three texts that narrow a load. The person behind a record is not
 * loaded with it but looked up on first use.
 */
#pragma once

// The downloaded insurance lists' objects: a record, its list and the query condition.

#include "Common/Framework/YKYJZBXManagerIntf.h"

class TKel_YKYJ_ZBXItem final : public TInterfaced<TBusinessObject, IKel_YKYJ_ZBXItem> {
  BREVIK_PUBLISHED(TKel_YKYJ_ZBXItem, TBusinessObject)

 public:
  int64_t GetID() override { return FID; }
  QString GetNSRID() override { return FNSRID; }
  QString GetXM() override { return FXM; }
  QString GetZZLX() override { return FZZLX; }
  QString GetZZHM() override { return FZZHM; }
  IntfPtr<INsrItem> GetNsr() override;
  QString GetSYSBM() override { return FSYSBM; }
  Currency GetNDBF() override { return FNDBF; }
  Currency GetNDKDKBF() override { return FNDKDKBF; }
  Currency GetYDBF() override { return FYDBF; }
  Currency GetYDKDKBF() override { return FYDKDKBF; }
  QString GetBDSXRQ() override { return FBDSXRQ; }
  QString GetDKZT() override { return FDKZT; }
  QString GetSJXGSJ() override { return FSJXGSJ; }

 private:
  // Receives the table's rowid through the published name "ID"; AutoDeduct later finds the row to
  // mark by it.
  int32_t FID = 0;
  QString FNSRID;
  QString FXM;
  QString FZZLX;
  QString FZZHM;
  QString FSYSBM;
  Currency FNDBF;
  Currency FNDKDKBF;
  Currency FYDBF;
  Currency FYDKDKBF;
  QString FBDSXRQ;
  QString FDKZT;
  QString FSJXGSJ;
  IntfPtr<INsrItem> FNsr;
  // Tells a search that found nothing from one not yet made, as FNsr is null in both cases.
  bool FNsrLooked = false;
};

class TKel_YKYJ_ZBXItems final : public TInterfaced<TItems, IKel_YKYJ_ZBXItems> {
 public:
  IntfPtr<IKel_YKYJ_ZBXItem> GetZBXItem(int index) override { return ItemAs<IKel_YKYJ_ZBXItem>(*this, index); }
  int AddZBXItem(IKel_YKYJ_ZBXItem* item) override { return TItems::Add(item); }
};

class TKel_YKYJ_ZBXQueryCondition final : public TInterfaced<TBusinessObject, IKel_YKYJ_ZBXQueryCondition> {
  BREVIK_PUBLISHED(TKel_YKYJ_ZBXQueryCondition, TBusinessObject)

 public:
  QString GetXM() override { return FXM; }
  void SetXM(const QString& value) override { FXM = value; }
  QString GetFilter1() override { return FFilter1; }
  void SetFilter1(const QString& value) override { FFilter1 = value; }
  QString GetFilter2() override { return FFilter2; }
  void SetFilter2(const QString& value) override { FFilter2 = value; }

 private:
  QString FXM;
  QString FFilter1;
  QString FFilter2;
};
