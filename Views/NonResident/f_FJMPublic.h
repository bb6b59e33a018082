#pragma once

// What the non-resident views share: showing a manager's error list, the
// money text, the fill-status colour, the pop-menu helpers and the read-only
// property values of tax items for the income-kind grids. Opening another
// host function is TFrmFJMMgr::CallFunc (f_FrmFJMMgr.h), kept here too.

#include "CONTROLS/Grid/PropValueObject.h"
#include "CONTROLS/vxControls/f_DKDJPublics.h"
#include "CONTROLS/vxControls/f_PopMenuControl.h"
#include "FJMButtons.h"

#include "Business/NonResident/Items/TaxItemManagerIntf.h"
#include "Common/Framework/ErrorInfo.h"
#include "Platform/Currency.h"
#include "Platform/InterfacedObject.h"
#include "Platform/UI/Colors.h"

#include <QHash>

#include <memory>
#include <vector>

class IFJMDeclareManager;
class INsrItem;
class TComponent;
class TControl;
class TForm;
class TWinControl;
class TPopupMenu;

// Shows the result of a manager operation: a code-2 list names a result file,
// shown in the host's message dialog with the buttons and caption, then
// deleted when it lies in the host's work or temporary folder (any other file
// is shown and kept); another code shows the list's text when there is one.
void ShowErrorResult(const QString& caption, IErrorInfo* errorInfo, const QString& buttons);

// The value with "," between thousands, "." and two decimals, no symbol.
QString FormatMoneyText(Currency value);

// The font colour of a fill-status text: 0x333333 for every text.
TColor GetFillStatusColor(const QString& status);

// A named control of the owner on the parent, at its bounds.
template <class C>
C* MakeChild(TComponent* owner, TWinControl* parent, const char* name, int left, int top, int width, int height) {
  auto* c = new C(owner);
  c->SetName(QString::fromLatin1(name));
  c->SetParent(parent);
  c->SetBounds(left, top, width, height);
  return c;
}

// The month's declaration manager; none without the report-category service.
IntfPtr<IFJMDeclareManager> FJMDeclareManager();
// True when the month's declaration has been sent (its views are read only).
bool FJMMonthDeclared();

// The person columns of the schedule grids: 0 GH, 1 XM, 2 the name of ZZLX,
// 3 ZZHM; empty for another column or no person.
QString PersonColumnText(INsrItem* person, int column);

// True when the file lies under the host's work or temporary folder, where the
// client may delete the result files it was handed.
bool IsHostResultFile(const QString& fileName);

using TPopRecs = std::vector<std::unique_ptr<TPopRec>>;
// One entry per menu item (caption, name, visible, enabled), in menu order,
// added to the pop control and kept in the list.
void FillPopControl(TPopRecs& records, TPopupMenu* menu, TPopControl* control);
// Disposes of the records, last first.
void FreePopRecs(TPopRecs& records);
// Clicks the first menu item of the form (in creation order) named as the record.
void RunPopMenuItem(TForm* form, const TPopRec* record);

// The grids' read-only view of tax items: every value is the manager's
// display text of the item for the column caption; nothing is ever written.
class TKel_FJM_TaxItemValueObject final : public TInterfaced<TInterfacedObject, IPropValueObject> {
 public:
  explicit TKel_FJM_TaxItemValueObject(IKel_FJM_TaxItemManager* manager) : FManager(manager) {}
  Variant GetPropValue(TObject* obj, const QString& propName) override;
  void SetPropValue(TObject* obj, const QString& propName, const Variant& value) override;

 private:
  QString DisplayText(TObject* obj, const QString& propName);
  IntfPtr<IKel_FJM_TaxItemManager> FManager;
  // By name asked: the column of that caption and the column of that field, -1 for none.
  QHash<QString, std::pair<int, int>> FColumns;
};

// The error list's view of tax items: the readable error texts, the income
// item's and the document type's names, any other property as text.
class TTaxItemBaseErrorValueObject final : public TInterfaced<TInterfacedObject, IPropValueObject> {
 public:
  explicit TTaxItemBaseErrorValueObject(IKel_FJM_TaxItemManager* manager) : FManager(manager) {}
  Variant GetPropValue(TObject* obj, const QString& propName) override;
  void SetPropValue(TObject*, const QString&, const Variant&) override {}
  // "[caption]错误：message" for each record that is no hint, without separator.
  QString FormatErrorMsg(IKel_FJM_TaxItem* item);

 private:
  IntfPtr<IKel_FJM_TaxItemManager> FManager;
};

// The tax item a grid row's object is, or none.
IntfPtr<IKel_FJM_TaxItem> TaxItemOfObject(TObject* obj);

// Frees a form the class library's way (BeforeDestruction, then the
// destructor), for forms held by a unique_ptr.
struct TFreeForm {
  void operator()(TObject* object) const;
};

class TVSTGridViewer;
// Shows the items in the grid, in list order, inside the grid's update.
void ShowTaxItems(TVSTGridViewer* grid, IKel_FJM_TaxItems* items);
