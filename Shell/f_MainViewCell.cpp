/*
 * Builds the home page's cells from one table row per kind and runs the host function behind a
 * cell when it is clicked. The constructor takes caption, border, hand cursor and description from
 * the row; FunctionCode later derives the code from the same row, at the moment of the click. The
 * natural-person cell adds its own three lines, two of which are templates filled with counts from
 * the taxpayer store whenever the cell asks for their text.
 */
#include "f_MainViewCell.h"

#include "Business/Senior/Dunmere/MenuManagerIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostServiceIntfs.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/TaxNsrManagerIntf.h"
#include "Common/Framework/TraceHelpers.h"

namespace {

constexpr TColor kDescriptionColor = 0x999999;

// One row of kCells. RowOf uses the enumerator's number as the index, so the rows must stand in
// the order of TMainCellKind, and a new kind needs its row at the matching place.
struct TCellRow {
  TMainCellKind Kind;
  const char* Caption;
  const char* Description;  // the one element of a business cell; null for none
  const char* Function;     // appended to the sub-application code; null for a menu code or none
  bool Business;
};

// clang-format off
constexpr TCellRow kCells[] = {
  {TMainCellKind::Plain, "", nullptr, nullptr, false},
  {TMainCellKind::Title, "", nullptr, nullptr, false},
  {TMainCellKind::SingleSub, "", "", nullptr, false},
  {TMainCellKind::NaturalPerson, "人员信息采集", nullptr, nullptr, true},
  {TMainCellKind::DeductionCollection, "专项附加扣除信息采集", "子女教育支出，住房租金支出等信息采集", "300-08-03-00-00", true},
  {TMainCellKind::IntegratedDeclare, "综合所得申报", "工资薪金、劳务报酬、稿酬、特许权使用费等月度申报", "300-06-01-00-00", true},
  {TMainCellKind::ClassifiedDeclare, "分类所得申报", "利息股息红利、财产租赁、财产转让等月度申报", "300-05-01-00-00", true},
  {TMainCellKind::NonResidentDeclare, "非居民所得申报", "工资薪金、劳务报酬、稿酬、特许权使用费等月度申报", "300-09-01-00-00", true},
  {TMainCellKind::PayTax, "税款缴纳", "个人所得税税款在线缴纳", nullptr, true},
};
// clang-format on

const TCellRow& RowOf(TMainCellKind kind) { return kCells[static_cast<int>(kind)]; }

IntfPtr<ISubElement> NewElement(const QString& caption, TColor color) {
  IntfPtr<ISubElement> element(new TSubElement());
  element->SetCaption(caption);
  element->SetColor(color);
  return element;
}

}  // namespace

TMainViewCell::TMainViewCell(TComponent* owner, TMainCellKind kind) : TFlowGridCell(owner), FKind(kind) {
  const TCellRow& row = RowOf(kind);
  const IntfPtr<IFlowCell> cell = GetFlowCell();
  cell->SetCaption(QString::fromUtf8(row.Caption));
  cell->SetBordered(row.Business);
  cell->SetHandCursor(row.Business);
  // Null and empty differ here: Plain and Title get no element, while SingleSub's "" adds one
  // blank element in the darker colour, for its text to be set later.
  if (row.Description) {
    const IntfPtr<ISubElement> element =
        NewElement(QString::fromUtf8(row.Description), row.Business ? kDescriptionColor : 0x333333);
    if (row.Business) element->SetHotTrack(false);
    cell->GetSubList()->Add(element.get());
  }
  if (row.Business) cell->SetOnClick([this](TObject*) { RunFunction(); });
}

// Empty for a kind that is no business cell. Two business rows have no function of their own,
// NaturalPerson and PayTax; their codes come from the menu manager, so a business row added
// without a function would get PayTax's code.
QString TMainViewCell::FunctionCode() const {
  const TCellRow& row = RowOf(FKind);
  if (!row.Business) return {};
  if (row.Function) return GetSubAppInfo()->GetAppCode() + QLatin1String(row.Function);
  const IntfPtr<IMenuManager> menus = MenuManager();
  return FKind == TMainCellKind::NaturalPerson ? menus->GetCode_300_02_01_00_00() : menus->GetCode_300_07_01_00_00();
}

void TMainViewCell::RunFunction() {
  QString params;
  PlatformManager()->RunFunction(0, FunctionCode(), params);
}

// The kind's row has no description, so the list is still empty here and the three lines take the
// indexes 0, 1 and 2.
TNaturalPersonCell::TNaturalPersonCell(TComponent* owner) : TMainViewCell(owner, TMainCellKind::NaturalPerson) {
  const IntfPtr<ISubList> list = GetFlowCell()->GetSubList();
  const char* const lines[][2] = {
      {"自然人基础信息登记、报送和公安系统身份验证", ""}, {"", "%d人实名认证未通过"}, {"", "%d人未报送"}};
  for (int i = 0; i < 3; ++i) {
    const IntfPtr<ISubElement> element = NewElement(QString::fromUtf8(lines[i][0]), kDescriptionColor);
    element->SetMarkFlag(1);
    element->SetHotTrack(false);
    if (i == 0) {
      // Hidden but still added: it holds index 0, so that the two count lines keep the indexes 1
      // and 2 that FormatCount tests.
      element->SetVisible(false);
    } else {
      element->SetTemplate(QString::fromUtf8(lines[i][1]));
      element->SetOnFormat(
          [this](int index, const QString& templ, QString& caption) { FormatCount(index, templ, caption); });
    }
    list->Add(element.get());
  }
  // Sets the click anew after the base constructor, running the same function but inside a log
  // scope and a guard.
  GetFlowCell()->SetOnClick([this](TObject*) {
    const TLogScope scope(QStringLiteral("TNaturalPersonCell.OnClerkCellClick"));
    Guarded(scope, nullptr, [&] {
      QString params;
      PlatformManager()->RunFunction(0, FunctionCode(), params);
    });
  });
}

// Fills the "%d" of a count line: index 1 takes the unverified persons, index 2 the unsent ones,
// so 3 unsent turn "%d人未报送" into "3人未报送". For any other index the caption stays as passed in. The
// count is read from the store at each call, not kept in the cell.
void TNaturalPersonCell::FormatCount(int index, const QString& templ, QString& caption) {
  const IntfPtr<IFlowCell> cell = GetFlowCell();
  if (!cell || !cell->GetSubList() || index < 0 || index >= cell->GetSubList()->Count()) return;
  if (index != 1 && index != 2) return;
  const IntfPtr<ITaxNsrManager> store = TaxNsrManager();
  const int32_t count = index == 1 ? store->GetUnverifiedCount() : store->GetUnsentCount();
  caption = QString(templ).replace(QLatin1String("%d"), QString::number(count));
}
