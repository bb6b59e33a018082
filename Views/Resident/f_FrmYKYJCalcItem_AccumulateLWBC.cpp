// The cumulative labour detail dialog: the period's row from the general
// labour table, the income, deduction and other rows, and the grids' texts.

#include "f_FrmYKYJCalcItem_AccumulateLWBC.h"

#include "CONTROLS/vxControls/KelEdit.h"
#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Platform/UI/Panel.h"
#include "Platform/VirtualTrees/VirtualStringTree.h"

#include <QRegularExpression>

namespace Wendle {

namespace {

// Key ties a column to its value: LoadRow stores each amount under this same name and CellText
// looks it up by it, so a key changed here has to change in LoadRow too.
struct TColumnRow {
  const char16_t* Caption;
  const char* Key;
};
// A grid is known by its index in kGrids. The constructor, CellText and InitUIData all count 0, 1,
// 2 in this order, so moving a row here means reordering their arrays and branches as well.
struct TGridRow {
  const char* Panel;
  const char* Grid;
  const char16_t* Title;
  std::vector<TColumnRow> Columns;
  int Extra;  // the block's height beyond its rows
};

// clang-format off
const TGridRow kGrids[3] = {
    {"pnlMSSR", "VSTMSSR", u"收入及免税",
     {{u"本期收入", "bqsre"}, {u"本期费用", "bqfy"}, {u"本期免税收入", "bqmssr"}, {u"上期累计收入", "wyljsre"},
      {u"上期累计费用", "wyljfy"}, {u"上期累计免税收入", "wyljmssr"}}, 76},
    {"pnlQTKC", "VSTQTKC", u"本期其他扣除信息",
     {{u"商业健康保险", "syjkbx"}, {u"税延养老保险", "syylbx"}, {u"展业成本", "zycb"}, {u"允许扣除的税费", "yxkcdsf"},
      {u"其他", "qt"}}, 116},
    {"pnlOther", "VSTOther", u"扣除信息",
     {{u"", "xm"}, {u"减除费用", "jcfy"}, {u"其他扣除", "qtkc"}, {u"准予扣除的捐赠额", "zykcdjze"},
      {u"减免税额", "jmse"}}, 116},
};
// The period's row, in the order the values are read.
const char kRowSQL[] =
    "SELECT SRE, MSSD, FY, NJ, SYJKBX, SYYLBX, ZYCB, YXKCDSF, QT, BQQTKCHJ, JCFY, ZYKCDJZE, JMSE FROM %1 "
    "WHERE KJYWRID = :KJYWRID AND SDYF = :SDYF AND SDXM = :SDXM AND NSRID = :NSRID";
// Each enumerator is the zero-based position of its column in the SELECT list above: rcSRE is 0,
// rcQT is 8 and rcJMSE is 12. A column inserted in only one of the two shifts every later amount
// into the wrong field.
enum TRowColumn { rcSRE, rcMSSD, rcFY, rcNJ, rcSYJKBX, rcSYYLBX, rcZYCB, rcYXKCDSF, rcQT, rcBQQTKCHJ, rcJCFY,
                  rcZYKCDJZE, rcJMSE };
// clang-format on

const QString kClassName = QStringLiteral("Tfrm_CalcItem_AccumulateLWBC");

// Two decimals with no grouping or unit, so 1234.5 becomes "1234.50". Arithmetic is done on
// Currency before the value comes here, since this step goes through a double.
QString Amount(const Currency& value) { return QString::asprintf("%.2f", value.ToDouble()); }

// Letters, digits and underscores, not starting with a digit: "A_1" passes, while "1A", "A.B" and
// an empty name fail. A table name with a schema prefix is therefore refused.
bool IsPlainIdentifier(const QString& name) {
  static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  return identifier.match(name).hasMatch();
}

}  // namespace

namespace f_FrmYKYJCalcItem_AccumulateLWBC {

// Only the making of the form is specific to this dialog. The lambda builds it without an owner,
// so no other component releases it.
int32_t ShowYKYJCalcItemMX(IYKYJCalcItem* item) {
  return ShowCalcItemDialog(item, "ShowYKYJCalcItemMX",
                            [] { return CreateForm<Tfrm_CalcItem_AccumulateLWBC>(nullptr); });
}

}  // namespace f_FrmYKYJCalcItem_AccumulateLWBC

Tfrm_CalcItem_AccumulateLWBC::Tfrm_CalcItem_AccumulateLWBC(TComponent* owner) : TCalcItemDlgBase(owner, kClassName) {
  lblSysTitle->SetCaption(QStringLiteral("劳务报酬所得(保险营销员、证券经纪人)明细查看"));
  lblSysTitle->SetWidth(500);
  BuildPersonBlock();
  BuildTaxBlock(true);
  // Addresses of the member pointers, so that the loop can fill the fields by index. Both arrays
  // must keep the order of kGrids.
  TPanel** panels[] = {&pnlMSSR, &pnlQTKC, &pnlOther};
  TVirtualStringTree** grids[] = {&VSTMSSR, &VSTQTKC, &VSTOther};
  for (int g = 0; g < 3; ++g) {
    const TGridRow& spec = kGrids[g];
    TPanel* block = AddBlock(spec.Panel, QString::fromUtf16(spec.Title), spec.Extra);
    std::vector<TGridColumn> columns;
    for (const TColumnRow& c : spec.Columns) columns.push_back({QString::fromUtf16(c.Caption)});
    TVirtualStringTree* grid = AddGrid(block, spec.Grid, columns, RowTop(0));
    // g is captured by value because the handler runs long after the loop has ended. The text is
    // fetched from the stored rows whenever the grid asks, so loading needs no copying into nodes.
    grid->OnGetText = [this, g](TVirtualStringTree*, TVirtualNode* node, int column, TVSTTextType, QString& text) {
      Run("GetText", [&] { text = CellText(g, static_cast<int>(node->Index), column); });
    };
    *panels[g] = block;
    *grids[g] = grid;
  }
}

// Without a labour manager the name is empty. LoadRow then rejects it as an identifier and reports
// the failed query instead of running a statement without a table.
QString Tfrm_CalcItem_AccumulateLWBC::RowTableName() {
  const IntfPtr<IKel_YKYJ_TaxItemManager> labour = Kel_YKYJ_CategoryManager()->GetLWBCManager();
  return labour ? labour->GetTableName() : QString();
}

bool Tfrm_CalcItem_AccumulateLWBC::LoadRow() {
  // Set to true only after the last row is stored. The returns below leave just the lambda, so
  // each of them makes LoadRow answer false.
  bool loaded = false;
  Run("DoLoadData", [&] {
    IYKYJCalcItem* item = Item();
    const QString table = RowTableName();
    // The table name is the one part of the statement that cannot be bound.
    if (!IsPlainIdentifier(table)) {
      GetUIService()->ShowInfo(QStringLiteral("查询数据失败，请联系服务提供商。"), QString());
      LogMessage(QStringLiteral("%1.DoLoadData 表名【%2】不是标识符。").arg(kClassName, table));
      return;
    }
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    query->SetSQL(QLatin1String(kRowSQL).arg(table));
    const IntfPtr<IDBParams> params = query->GetParams();
    params->SetParam(QStringLiteral("KJYWRID"), item->GetKJYWRID());
    params->SetTextParam(QStringLiteral("SDYF"), item->GetSDYF());
    params->SetTextParam(QStringLiteral("SDXM"), item->GetSDXM());
    params->SetTextParam(QStringLiteral("NSRID"), item->GetNSRID());
    if (!query->Open()) {
      GetUIService()->ShowInfo(QStringLiteral("查询数据失败，请联系服务提供商。"), QString());
      LogMessage(QStringLiteral("Tfrm_CalcItem_AccumulateLWBC.DoLoadData 执行SQL【%1】异常，原因：%2。")
                     .arg(query->GetSQL(), query->GetLastError()));
      return;
    }
    // No row, or more than one, ends the load without a message, unlike a failed query. The
    // amounts are not summed or picked from several rows.
    if (query->RecordCount() != 1) return;
    const auto value = [&](TRowColumn column) { return query->Fields(column)->AsCurrency(); };
    FIncome.Set(QStringLiteral("bqsre"), Amount(value(rcSRE)));
    FIncome.Set(QStringLiteral("bqmssr"), Amount(value(rcMSSD)));
    FIncome.Set(QStringLiteral("bqfy"), Amount(value(rcFY)));
    // The item holds the year's sum including this period, so the earlier periods are the
    // difference: 30000.00 for the year less 5000.00 in the row gives "25000.00".
    FIncome.Set(QStringLiteral("wyljsre"), Amount(item->GetSRE() - value(rcSRE)));
    FIncome.Set(QStringLiteral("wyljmssr"), Amount(item->GetMSSD() - value(rcMSSD)));
    FIncome.Set(QStringLiteral("wyljfy"), Amount(item->GetFY() - value(rcFY)));
    FDeduction.Set(QStringLiteral("syjkbx"), Amount(value(rcSYJKBX)));
    FDeduction.Set(QStringLiteral("syylbx"), Amount(value(rcSYYLBX)));
    FDeduction.Set(QStringLiteral("zycb"), Amount(value(rcZYCB)));
    FDeduction.Set(QStringLiteral("yxkcdsf"), Amount(value(rcYXKCDSF)));
    FDeduction.Set(QStringLiteral("qt"), Amount(value(rcQT)));
    TJsonValue period = TJsonValue::Object();
    period.Set(QStringLiteral("xm"), QStringLiteral("本期"));
    period.Set(QStringLiteral("jcfy"), Amount(value(rcJCFY)));
    period.Set(QStringLiteral("qtkc"), Amount(value(rcBQQTKCHJ)));
    period.Set(QStringLiteral("zykcdjze"), Amount(value(rcZYKCDJZE)));
    period.Set(QStringLiteral("jmse"), Amount(value(rcJMSE)));
    // The order of the two pushes is the order on screen: CellText uses the node index directly,
    // so row 0 is this period and row 1 the year.
    FOtherRows.push_back(std::move(period));
    TJsonValue year = TJsonValue::Object();
    year.Set(QStringLiteral("xm"), QStringLiteral("累计"));
    year.Set(QStringLiteral("jcfy"), Amount(item->GetJCFY()));
    year.Set(QStringLiteral("qtkc"), Amount(item->GetQTKC()));
    year.Set(QStringLiteral("zykcdjze"), Amount(item->GetZYKCDJZE()));
    year.Set(QStringLiteral("jmse"), Amount(item->GetJMSE()));
    FOtherRows.push_back(std::move(year));
    loaded = true;
  });
  return loaded;
}

QString Tfrm_CalcItem_AccumulateLWBC::CellText(int grid, int row, int column) const {
  if (grid < 0 || grid >= 3) return QString();
  const std::vector<TColumnRow>& columns = kGrids[grid].Columns;
  if (column < 0 || column >= static_cast<int>(columns.size())) return QString();
  // Grids 0 and 1 show a single object each and ignore the row. Only grid 2 picks by row, and a
  // row outside FOtherRows, as when nothing was loaded, gives an empty text.
  const TJsonValue* object = grid == 0   ? &FIncome
                             : grid == 1 ? &FDeduction
                             : (row >= 0 && row < static_cast<int>(FOtherRows.size()))
                                 ? &FOtherRows[static_cast<size_t>(row)]
                                 : nullptr;
  return object ? object->TextAt(QLatin1String(columns[static_cast<size_t>(column)].Key)) : QString();
}

// Has to run after the load, because the third grid's row count is taken from FOtherRows: two
// after a successful LoadRow on a new form, none after a failed one. The first two grids keep
// their one row either way.
void Tfrm_CalcItem_AccumulateLWBC::InitUIData() {
  // Only the item's own person: this dialog looks nobody up.
  FillPerson(false);
  FillTax();
  const int rows[] = {1, 1, static_cast<int>(FOtherRows.size())};
  TPanel* panels[] = {pnlMSSR, pnlQTKC, pnlOther};
  TVirtualStringTree* grids[] = {VSTMSSR, VSTQTKC, VSTOther};
  for (int g = 0; g < 3; ++g) {
    const int rowHeight = grids[g]->DefaultNodeHeight();
    // With a node height of 24, the income block gets 1 * 24 + 76 = 100 and the third block with
    // two rows 2 * 24 + 116 = 164.
    panels[g]->SetHeight(rows[g] * rowHeight + kGrids[g].Extra);
    grids[g]->SetHeight(grids[g]->Header()->Height() + rows[g] * rowHeight);
    grids[g]->SetRootNodeCount(static_cast<unsigned>(rows[g]));
  }
  // Comes last, since the blocks can only be placed once their new heights are set.
  Relayout();
}

}  // namespace Wendle
