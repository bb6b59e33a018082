#pragma once

// The resident grids' property-value objects, one per kind of row object:
// tax items of the fill grid, tax items that failed their checks, relief
// summaries that failed theirs, and computed items. Each reads a cell's text
// by field name, turning codes into captions and check records into readable
// text; none writes a value back.

#include "CONTROLS/Grid/PropValueObject.h"

#include "Common/Framework/YKYJTaxItemManagerIntf.h"

namespace Wendle {

// The manager's display text of a tax item.
class TTaxItemValueObject final : public TInterfaced<TInterfacedObject, IPropValueObject> {
 public:
  explicit TTaxItemValueObject(IKel_YKYJ_TaxItemManager* manager) : FManager(manager) {}
  Variant GetPropValue(TObject* obj, const QString& propName) override;
  void SetPropValue(TObject* obj, const QString& propName, const Variant& value) override;

 private:
  IntfPtr<IKel_YKYJ_TaxItemManager> FManager;
};

// A tax item in error: "ERRORMSG" its errors, "SDXM" and "ZZLX" as captions.
class TTaxItemBaseErrorValueObject final : public TInterfaced<TInterfacedObject, IPropValueObject> {
 public:
  explicit TTaxItemBaseErrorValueObject(IKel_YKYJ_TaxItemManager* manager) : FManager(manager) {}
  Variant GetPropValue(TObject* obj, const QString& propName) override;
  void SetPropValue(TObject*, const QString&, const Variant&) override {}
  // Every error record of the verification text as "[caption]错误：message", one after the other.
  QString FormatErrorMsg(IKel_YKYJ_TaxItem* item);

 private:
  IntfPtr<IKel_YKYJ_TaxItemManager> FManager;
};

// A relief summary in error: its reason, or that its person is not in the register.
class TJMSXItemBaseErrorValueObject final : public TInterfaced<TInterfacedObject, IPropValueObject> {
 public:
  Variant GetPropValue(TObject* obj, const QString& propName) override;
  void SetPropValue(TObject*, const QString&, const Variant&) override {}
};

// A computed item: its person's texts, its income item as a caption.
class TTaxCalcItemValueObject final : public TInterfaced<TInterfacedObject, IPropValueObject> {
 public:
  Variant GetPropValue(TObject* obj, const QString& propName) override;
  void SetPropValue(TObject*, const QString&, const Variant&) override {}
};

}  // namespace Wendle
