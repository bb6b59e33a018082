#pragma once

// What the ten resident income kinds differ in for the views, as data: one
// row per kind (YKYJViewKinds.cpp), in the order the income-item selection
// view lists them.
//
// Where each part of a kind lives:
//   - its row here: function code, category-manager getter, income item,
//     the selection row's name, its place in the data-state checks, the
//     summary form and the columns only some kinds have;
//   - its manager and items in the resident services (Host/Resident,
//     interfaces in Common/Framework/YKYJTaxItemManagerIntf.h);
//   - its column file (Host/Config, "Kel_YKYJ_*.dat");
//   - its fill view: TFrm_YKYJView_ReportFill, made for the kind by the view
//     centre (f_YKYJViewManager.cpp);
//   - its report editor's layout and binding: YKYJReportEditKinds.cpp.

#include "YKYJReportEditKinds.h"

#include "Common/Framework/CodeDictIntf.h"
#include "Common/Framework/YKYJTaxItemManagerIntf.h"

#include <QString>

namespace Wendle {

enum TYKYJViewKind : int {
  vkGZXJ,            // normal wages and salaries
  vkQNJ,             // annual one-off bonus
  vkNJLQ,            // annuity received
  vkJCHT,            // compensation for ending a labour contract
  vkLWBCAccumulate,  // labour remuneration of salespersons and brokers, taxed cumulatively
  vkLWBC,            // general labour remuneration
  vkGCSD,            // author's remuneration
  vkTXQSD,           // royalties
  vkTQTX,            // early-retirement lump sum
  vkGQJL,            // equity incentive
  vkCount
};

// How the selection view names a kind's row.
enum class TYKYJRowName {
  Dictionary,   // the income item's caption
  ManagerName,  // the manager's GetSDXMName
  WithSuffix,   // the income item's caption and the row's suffix
};

// Which totals the fill view shows above its grid.
enum class TYKYJSummaryForm { Normal, Equity };

// How a kind brings items in (the fill view's import, zero rows and the
// offer made after an empty first load).
enum class TYKYJImportRoad {
  Excel,   // the workbook alone
  Salary,  // the import choice of wages: an earlier month, a workbook, zero rows
  Labour,  // the import choice of cumulative labour: a workbook, zero rows
};

using TYKYJManagerGetter = IntfPtr<IKel_YKYJ_TaxItemManager> (IKel_YKYJ_CategoryManager::*)();

struct TYKYJViewKindRow {
  TYKYJViewKind Kind = vkGZXJ;
  const char* FunctionCode = nullptr;  // "06-02-01-00"
  TYKYJManagerGetter Manager = nullptr;
  TSDXMMember Member = smZCGZXJ;  // the income item the code dictionary names
  TYKYJRowName RowName = TYKYJRowName::Dictionary;
  const char16_t* NameSuffix = u"";
  // The kind's place (0 first) in the selection view's data-state checks.
  int CheckOrder = 0;
  TYKYJSummaryForm Summary = TYKYJSummaryForm::Normal;
  // The kinds that share an income item tell their views apart by function code.
  bool SharesIncomeItem = false;
  // --- the columns only some kinds have
  bool Prefill = false;           // "预填专项附加扣除"
  bool InsuranceEntries = false;  // "商业健康保险扣除", "税延养老保险扣除"
  TYKYJImportRoad Import = TYKYJImportRoad::Excel;
  bool AfterLoadOffer = false;  // the import offer of an empty month
  // --- the report editor: the kind's layout and binding (YKYJReportEditKinds.cpp)
  const TYKYJEditLayout* Edit = nullptr;
};

const TYKYJViewKindRow& YKYJViewKind(TYKYJViewKind kind);

// The kind of a function code; vkCount for none.
TYKYJViewKind YKYJViewKindOfCode(const QString& functionCode);

// The kind of an income-item code, the labour pair told apart by the
// function code ("NbFuncCode"); vkCount for an item of no kind.
TYKYJViewKind YKYJViewKindOfItem(const QString& sdxm, const QString& nbFuncCode);

// The kinds in the order the data-state checks ask them.
const TYKYJViewKind* YKYJCheckOrder();

// The income-item code of a kind, from the code dictionary.
QString YKYJKindItemCode(TYKYJViewKind kind);

// The kind's manager from the category manager; none when it is not offered.
IntfPtr<IKel_YKYJ_TaxItemManager> YKYJKindManager(IKel_YKYJ_CategoryManager* categories, TYKYJViewKind kind);

// The name of the kind's selection row: the salary manager's own name, the
// dictionary's caption, or the caption with the row's suffix.
QString YKYJKindRowName(TYKYJViewKind kind, IKel_YKYJ_TaxItemManager* manager);

}  // namespace Wendle
