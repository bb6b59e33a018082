// The wage detail dialog: its blocks, the detail's rows and the grids' texts.

#include "YKYJCalcItemGZXJMX.h"

#include "YKYJViewParts.h"

#include "CONTROLS/vxControls/KelEdit.h"
#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Platform/Json.h"
#include "Platform/UI/Panel.h"
#include "Platform/VirtualTrees/VirtualStringTree.h"

namespace Wendle {

namespace {

// The detail's keys a row keeps.
const char* const kRecordKeys[] = {"SRE",      "LJSRE",    "MSSD",         "LSMSSR",   "JBYLAOBXF",  "JBYLBXF",
                                   "SYBXF",    "ZFGJJ",    "BQZXKCHJ",     "ZNJYZCLJ", "ZFDKLXZCLJ", "ZFZJZCLJ",
                                   "SYLRZCLJ", "JXJYZCLJ", "BQZXFJKCHJLJ", "NJ",       "SYJKBX",     "SYYLBX",
                                   "QT",       "BQQTKCHJ", "ZYKCDJZE"};

// A column's position in its list is the index the grid reports, hidden ones included: in the
// third grid "ZFDKLXZCLJ" is column 3 because the hidden "DBYL" holds 2. A key that no record
// holds shows as "0.00".
struct TGridColumnRow {
  const char16_t* Caption;
  const char* Key;  // nullptr: the income item's name
  bool Hidden;
};
// The order of kGrids is repeated by the panel and grid arrays in the constructor and in
// InitUIData, and its index is the grid number CellText takes; change them together.
struct TGridRow {
  const char* Panel;
  const char* Grid;
  const char16_t* Title;
  std::vector<TGridColumnRow> Columns;
  int Extra;  // below the grid: 0 for the income block, 40 for the totals' row
};

// clang-format off
const TGridRow kGrids[4] = {
    {"pnlMSSR", "VSTMSSR", u"收入及免税",
     {{u"所得项目名称", nullptr, false}, {u"本期收入", "SRE", false}, {u"上期累计收入", "LJSRE", false},
      {u"本期免税收入", "MSSD", false}, {u"上期累计免税收入", "LSMSSR", false}}, 0},
    {"pnlZXKC", "VSTZXKC", u"专项扣除",
     {{u"所得项目名称", nullptr, false}, {u"基本养老保险费", "JBYLAOBXF", false}, {u"基本医疗保险费", "JBYLBXF", false},
      {u"失业保险费", "SYBXF", false}, {u"住房公积金", "ZFGJJ", false}, {u"本期合计", "BQZXKCHJ", false}}, 40},
    {"pnlZXFJKC", "VSTZXFJKC", u"累计专项附加扣除",
     {{u"所得项目名称", nullptr, false}, {u"子女教育", "ZNJYZCLJ", false}, {u"大病医疗", "DBYL", true},
      {u"住房贷款利息", "ZFDKLXZCLJ", false}, {u"住房租金", "ZFZJZCLJ", false}, {u"赡养老人", "SYLRZCLJ", false},
      {u"继续教育", "JXJYZCLJ", false}}, 40},
    {"pnlQTKC", "VSTQTKC", u"其他扣除等信息",
     {{u"所得项目名称", nullptr, false}, {u"年金", "NJ", false}, {u"商业健康险", "SYJKBX", false},
      {u"税延养老险", "SYYLBX", false}, {u"其他", "QT", false}, {u"准予扣除的捐赠额", "ZYKCDJZE", false}}, 40},
};
// clang-format on

constexpr int kGridTop = 40;

}  // namespace

// The lambda only creates the dialog. The shared routine then has the detail parsed into FRows by
// LoadDetailText, and the show event sizes the grids and fills the fields in InitUIData.
int32_t ShowYKYJCalcItemMX(IYKYJCalcItem* item) {
  return ShowCalcItemDialog(item, "ShowYKYJCalcItemMX", [] { return CreateForm<Tfrm_CalcItem_GZXJMX>(nullptr); });
}

Tfrm_CalcItem_GZXJMX::Tfrm_CalcItem_GZXJMX(TComponent* owner)
    : TCalcItemDlgBase(owner, QStringLiteral("Tfrm_CalcItem_GZXJMX")) {
  lblSysTitle->SetCaption(QStringLiteral("工资薪金明细查看"));
  lblSysTitle->SetWidth(400);
  BuildPersonBlock();
  BuildTaxBlock(true);
  // Addresses of the members, so the loop can set each one by the index it uses for kGrids.
  TPanel** panels[] = {&pnlMSSR, &pnlZXKC, &pnlZXFJKC, &pnlQTKC};
  TVirtualStringTree** grids[] = {&VSTMSSR, &VSTZXKC, &VSTZXFJKC, &VSTQTKC};
  for (int g = 0; g < 4; ++g) {
    const TGridRow& spec = kGrids[g];
    // Title 40 plus header 36 gives 76, or 116 with a totals row: the height for no rows.
    // InitUIData repeats these two sums as plain numbers, so a new header height or kGridTop has
    // to be carried over there.
    TPanel* block = AddBlock(spec.Panel, QString::fromUtf16(spec.Title), kGridTop + 36 + spec.Extra);
    std::vector<TGridColumn> columns;
    for (const TGridColumnRow& c : spec.Columns) columns.push_back({QString::fromUtf16(c.Caption), c.Hidden});
    TVirtualStringTree* grid = AddGrid(block, spec.Grid, columns, kGridTop);
    // The grid number is captured by value because the handler outlives the loop. The grids hold
    // no data of their own: the node's index picks the record in FRows at each request.
    grid->OnGetText = [this, g](TVirtualStringTree*, TVirtualNode* node, int column, TVSTTextType, QString& text) {
      Run("GetText", [&] { text = CellText(g, static_cast<int>(node->Index), column); });
    };
    *panels[g] = block;
    *grids[g] = grid;
  }
  // The totals stand in a row under each grid, which keeps to the bottom of its block.
  const auto totals = [this](TPanel* block, const char* name) {
    // Bottom alignment keeps the totals under the grid when InitUIData changes the block's height.
    TPanel* row = MakePanel(this, block, name, alBottom);
    row->SetHeight(kGridTop);
    return row;
  };
  TPanel* zxkc = totals(pnlZXKC, "pnlZXKCSum");
  TPanel* zxfjkc = totals(pnlZXFJKC, "pnlZXFJKCSum");
  TPanel* qtkc = totals(pnlQTKC, "pnlQTKCSum");
  // A top of 6 centres the 28 pixel edit in the 40 pixel row.
  edtZXKC = AddField(zxkc, "edtZXKC", QStringLiteral("累计专项扣除："), 0, 6);
  edtZXFJKC = AddField(zxfjkc, "edtZXFJKC", QStringLiteral("累计专项附加扣除合计："), 0, 6);
  edtQTKC = AddField(qtkc, "edtQTKC", QStringLiteral("累计其他扣除："), 0, 6);
  edtJC = AddField(qtkc, "edtJC", QStringLiteral("累计减除费用："), 1, 6);
  edtLJZYKCDJZE = AddField(qtkc, "edtLJZYKCDJZE", QStringLiteral("累计准予扣除的捐赠额："), 2, 6);
}

void Tfrm_CalcItem_GZXJMX::LoadDetailText(const QString& text) {
  // A second load replaces the rows instead of adding to them.
  FRows.clear();
  const TJsonValue detail = TJsonValue::Parse(text);
  for (int i = 0; i < detail.Count(); ++i) {
    const TJsonValue& object = detail.At(i);
    TShowRecord record;
    record.SDXM = object.TextAt(QStringLiteral("SDXM"));
    for (const char* key : kRecordKeys) {
      // Declared inside the loop, so no amount carries over from the key before; the parse result
      // is not checked.
      Currency value;
      Currency::TryParse(object.TextAt(QLatin1String(key)), value);
      record.Amounts.insert(QLatin1String(key), value);
    }
    // Set, not read: the hidden column shows 0 even if the detail has such a key.
    record.Amounts.insert(QStringLiteral("DBYL"), Currency());
    FRows.push_back(std::move(record));
  }
}

QString Tfrm_CalcItem_GZXJMX::CellText(int grid, int row, int column) const {
  // The checks come before any indexing, so a column of -1 or a row beyond the loaded records
  // gives an empty text.
  if (grid < 0 || grid >= 4 || row < 0 || row >= static_cast<int>(FRows.size())) return QString();
  const std::vector<TGridColumnRow>& columns = kGrids[grid].Columns;
  if (column < 0 || column >= static_cast<int>(columns.size())) return QString();
  const TShowRecord& record = FRows[static_cast<size_t>(row)];
  if (!columns[static_cast<size_t>(column)].Key) return GetSDXMCodeDict()->GetCaption(record.SDXM);
  return Money(record.Amounts.value(QLatin1String(columns[static_cast<size_t>(column)].Key)));
}

void Tfrm_CalcItem_GZXJMX::InitUIData() {
  // The grids show the rows, their panels sized to them, also without a person.
  const int rows = static_cast<int>(FRows.size());
  TPanel* panels[] = {pnlMSSR, pnlZXKC, pnlZXFJKC, pnlQTKC};
  TVirtualStringTree* grids[] = {VSTMSSR, VSTZXKC, VSTZXFJKC, VSTQTKC};
  for (int g = 0; g < 4; ++g) {
    const int rowHeight = grids[g]->DefaultNodeHeight();
    // Three rows of 30 make a panel of 90 + 76 = 166, or 206 with totals.
    panels[g]->SetHeight(rowHeight * rows + (kGrids[g].Extra ? 116 : 76));
    // The grid is exactly as high as its header and rows, so the scrolling is left to the outer
    // panel.
    grids[g]->SetHeight(grids[g]->Header()->Height() + rowHeight * rows);
    grids[g]->SetRootNodeCount(static_cast<unsigned>(rows));
  }
  // The panels have just changed height, so the blocks below must move before anything is seen.
  Relayout();
  // Without a person the tax and totals fields stay blank while the grids keep their rows. Past
  // this line the item is not null, which the reads below rely on.
  if (!FillPerson(true)) return;
  FillTax();
  IYKYJCalcItem* item = Item();
  edtZXKC->SetText(Money(item->GetZXKC()));
  edtZXFJKC->SetText(Money(item->GetZXFJKC()));
  edtQTKC->SetText(Money(item->GetQTKC()));
  edtJC->SetText(Money(item->GetJCFY()));
  edtLJZYKCDJZE->SetText(Money(item->GetZYKCDJZE()));
}

}  // namespace Wendle
