#pragma once

// The resident cumulative tax calculation of the current agent's income
// month over the ten income kinds. Integer results are 0 for success and -1
// for failure, with the reasons in the error list.

#include "YKYJCalcItemIntf.h"
#include "YKYJTaxItemManagerIntf.h"

class IKel_YKYJ_CalcManager : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{972B290D-71ED-4B56-8E55-90C86EC47CDC}")
  virtual IntfPtr<IErrorInfo> GetErrorInfo() = 0;
  // Makes the earlier months ready for the calculation; true.
  virtual bool PrepareCalcData(IProgressView* progress) = 0;
  // 0, or -1 listing the items with errors and the persons the kinds refuse.
  virtual int32_t CheckBeforeCalc(IProgressView* progress) = 0;
  // Computes the tax of every item of the month: the tax back into the
  // item rows (GXBZ 0), the computed rows into the calculation tables and
  // the record's totals, in one transaction (the caller's when one is open).
  virtual int32_t CalcTax(IProgressView* progress) = 0;
  // The month's items saved since their tax was computed, or never computed.
  virtual int32_t GetUncalculatedItems(IntfPtr<IKel_YKYJ_TaxItems>& items) = 0;
  virtual void NewCalcItems(IntfPtr<IYKYJCalcItems>& items) = 0;
  // Fills items (emptied first) with the month's computed items of the
  // kind of the income item; for labour remuneration the option
  // ("LWBC=INDIVIDUAL;" or "LWBC=ACCUMULATE;") names the kind. count is the
  // number loaded.
  virtual int32_t LoadCalcItems(const QString& sdxm, IYKYJCalcItems* items, const QString& option,
                                IBusinessObject* reserved, int32_t& count) = 0;
  // Writes the items, one kind's, to an .xls workbook with the columns the
  // kind's calculation column file exports; false with the reason in the
  // error list. The last argument is unused.
  virtual bool ExportCalcItems(IYKYJCalcItems* items, const QString& fileName, IProgressView* progress,
                               const QString& reserved) = 0;
};
