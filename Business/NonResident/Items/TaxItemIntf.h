#pragma once

// The non-resident tax item: one taxpayer's income of one income kind in one
// income month for one withholding agent, with the amounts its tax
// computation derives and the messages its checks leave. Every list, form,
// import, export and summary of the non-resident business works on items
// through these interfaces; the published properties of the same names are
// the columns of the tax tables.

#include "Common/Framework/BusinessObject.h"
#include "Common/Framework/NsrItemIntf.h"

#include "Platform/Currency.h"
#include "Platform/DateTime.h"

#include <QString>

#include <cstdint>

// Finds the person record of a taxpayer identifier, or none; installed on
// new items by the manager that makes them.
using TNsrLoader = void (*)(const QString& nsrId, IntfPtr<INsrItem>& nsr);

class IKel_FJM_TaxItem : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{BFA28A12-8F18-44AB-985B-91D6C94EE75C}")
  // "KJYWRID_NSRID_SDYF_SDXM"; NSRID as read (the person's when there is one).
  virtual void GetUniqueKey(QString& key) = 0;

  virtual QString GetErrorMsg() = 0;
  // The person record, loaded once through the loader when none is held.
  virtual IntfPtr<INsrItem> GetNsr() = 0;
  // The person fields answer the person record's values when there is one.
  virtual QString GetGH() = 0;
  virtual QString GetXM() = 0;
  virtual QString GetZZLX() = 0;
  virtual QString GetZZHM() = 0;
  virtual QString GetGJ() = 0;
  virtual QString GetNSRID() = 0;
  virtual QString GetTag() = 0;
  virtual QString GetSDYF() = 0;
  virtual QString GetKJYF() = 0;
  virtual TDate GetQSRQ() = 0;
  virtual QString GetSDXM() = 0;
  virtual TDate GetZZRQ() = 0;
  virtual Currency GetSRE() = 0;
  virtual Currency GetSREHS() = 0;
  virtual int32_t GetSJLY() = 0;
  virtual Currency GetSL() = 0;
  virtual Currency GetYBTSE() = 0;
  virtual Currency GetSJJZE() = 0;
  virtual Currency GetYKJSE() = 0;
  virtual Currency GetZYKCDJZE() = 0;
  virtual Currency GetZYKCJZE_SX() = 0;
  virtual Currency GetYNSSDE() = 0;
  virtual Currency GetYNSE() = 0;
  virtual Currency GetJMSE() = 0;
  virtual TNsrLoader GetNsrLoader() = 0;
  virtual int32_t GetKJYWRID() = 0;
  // True for the labour kinds of Kel_FJM_LDSDB.
  virtual bool IsLDSD() = 0;
  virtual Currency GetMSSD() = 0;
  virtual QString GetBZ() = 0;
  virtual Currency GetKCJJCXMHJ() = 0;
  virtual Currency GetSQKCXMHJ() = 0;
  virtual int32_t GetJZLX() = 0;
  virtual Currency GetMSXMHJ() = 0;
  virtual Currency GetSSKCS() = 0;
  virtual Currency GetJCFY() = 0;
  virtual Currency GetQT() = 0;
  virtual Currency GetYINGKJSE() = 0;
  virtual QString GetExcelContent() = 0;

  virtual void SetYINGKJSE(Currency value) = 0;
  virtual void SetExcelContent(const QString& value) = 0;
  virtual void SetErrorMsg(const QString& value) = 0;
  virtual void SetQT(Currency value) = 0;
  virtual void SetJCFY(Currency value) = 0;
  virtual void SetSSKCS(Currency value) = 0;
  virtual void SetMSXMHJ(Currency value) = 0;
  virtual void SetJZLX(int32_t value) = 0;
  virtual void SetSQKCXMHJ(Currency value) = 0;
  virtual void SetKCJJCXMHJ(Currency value) = 0;
  virtual void SetBZ(const QString& value) = 0;
  // Setting none lets the next read load the person again.
  virtual void SetNsr(const IntfPtr<INsrItem>& value) = 0;
  // The person fields keep their own values; GJ has no writer.
  virtual void SetGH(const QString& value) = 0;
  virtual void SetXM(const QString& value) = 0;
  virtual void SetZZLX(const QString& value) = 0;
  virtual void SetZZHM(const QString& value) = 0;
  virtual void SetNSRID(const QString& value) = 0;
  virtual void SetSDYF(const QString& value) = 0;
  virtual void SetKJYF(const QString& value) = 0;
  virtual void SetSDXM(const QString& value) = 0;
  virtual void SetQSRQ(TDate value) = 0;
  virtual void SetZZRQ(TDate value) = 0;
  virtual void SetTag(const QString& value) = 0;
  virtual void SetSRE(Currency value) = 0;
  virtual void SetSREHS(Currency value) = 0;
  virtual void SetSJLY(int32_t value) = 0;
  virtual void SetSL(Currency value) = 0;
  virtual void SetYBTSE(Currency value) = 0;
  virtual void SetSJJZE(Currency value) = 0;
  virtual void SetYKJSE(Currency value) = 0;
  virtual void SetZYKCDJZE(Currency value) = 0;
  virtual void SetZYKCJZE_SX(Currency value) = 0;
  virtual void SetYNSSDE(Currency value) = 0;
  virtual void SetYNSE(Currency value) = 0;
  virtual void SetJMSE(Currency value) = 0;
  virtual void SetNsrLoader(TNsrLoader loader) = 0;
  virtual void SetKJYWRID(int32_t value) = 0;
  virtual void SetMSSD(Currency value) = 0;

  // Checks the item; 0 when it passed, -1 when messages were recorded in
  // ErrorMsg. An empty row identifier is written "-1" into the records.
  virtual int32_t Verify(const QString& rowId) = 0;
  // Computes the tax from the entered amounts; 0 when the computation ran to
  // the end, -1 when it stopped. The parameter text may name the column the
  // user just changed ("COL_USERCHANGE=SRE;").
  virtual int32_t CalcTax(const QString& params) = 0;
  // The rates offered for the item, one a line; "XDSL" asks for the treaty
  // rates where the kind has them. 0, or -1 on failure.
  virtual int32_t GetSLList(QString& list, int32_t& defaultIndex) = 0;
  // Clears the income item, the amounts and the messages; the person, the
  // months and the deductions stay.
  virtual void ClearTaxData() = 0;
  virtual void ClearVerifyInfo() = 0;
  // The parameter text in Tag.
  virtual void SetTagValue(const QString& name, const QString& value) = 0;
  virtual void GetTagValue(const QString& name, QString& value) = 0;
  virtual bool HasTagValue(const QString& name) = 0;
  virtual void DeleteTagValue(const QString& name) = 0;
  // Brings entered values in line with each other before a save; 0.
  virtual int32_t DoAdjustData() = 0;
  virtual void AddErrorInfo(const QString& propName, const QString& message, const QString& rowId, int32_t isHint) = 0;
  // The message of the first record; empty when there is none.
  virtual void GetErrorText(QString& text) = 0;
};

// The items of the non-labour kinds, stored in Kel_FJM_FLDSDB, where every row
// has an identifier of its own.
class IKel_FJM_TaxItemFLDSD : public virtual IKel_FJM_TaxItem {
 public:
  BREVIK_INTERFACE(IKel_FJM_TaxItem, "{604202C3-CFCD-411F-B9B3-55DCCA3E9C73}")
  virtual QString GetWYID() = 0;
  virtual void SetWYID(const QString& value) = 0;
};
