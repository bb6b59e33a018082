// The seven grid-less calculation detail dialogs, as a table.

#include "YKYJCalcItemDialogs.h"

#include "CONTROLS/vxControls/KelEdit.h"
#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Platform/Json.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Panel.h"

#include <vector>

namespace Wendle {

// Where a field's text comes from.
enum TCalcFieldSource : int {
  // FieldText turns each of these into text; only the first two use the row's Key.
  fsItem,     // an amount of the computed item
  fsDetail,   // a value of the detail's last object
  fsFixed,    // the deduction of a year of early retirement, "60000.00"
  fsYears,    // the years of early retirement and "年"
  fsPerYear,  // the taxable income of a year of early retirement
};

// A hidden field is still created and filled, but takes no place in the grid and adds nothing to
// the block's height.
struct TCalcFieldRow {
  const char* Name;
  const char16_t* Caption;
  TCalcFieldSource Source;
  const char* Key = "";
  bool Hidden = false;
};

// DetailKeys must name each key used by an fsDetail field, because LoadDetailText stores no others
// and a missing one shows as the amount of an empty Currency. The rows below hold vectors and are
// built at program start, so no dialog may be created from another static initialiser.
struct TCalcItemDialogRow {
  const char* ClassName;
  const char16_t* Title;
  bool LoadsDetail;
  std::vector<const char*> DetailKeys;
  std::vector<TCalcFieldRow> Income;
  std::vector<TCalcFieldRow> Deduction;
  // Fields behind the tax block's eight.
  std::vector<TCalcFieldRow> TaxExtra = {};
  bool RateDisabled = false;
  // The title by the item's income item: author's remuneration or royalties.
  bool TitleBySDXM = false;
};

namespace {

// Serves both as the amount shown for a year and as the divisor that turns a total deduction back
// into years, so the two cannot drift apart.
constexpr int kYearDeduction = 60000;

// clang-format off
const TCalcItemDialogRow kTQTX = {
    .ClassName = "Tfrm_CalcItem_TQTXMX", .Title = u"提前退休一次性补贴所得明细查看", .LoadsDetail = true,
    .DetailKeys = {"QT", "ZYKCDJZE"},
    .Income = {{"edtSRE", u"一次性补贴收入：", fsItem, "SRE"}, {"edtMSSD", u"免税收入：", fsItem, "MSSD"}},
    .Deduction = {{"edtNJJCFY", u"年均减除费用：", fsFixed}, {"edtFTNDS", u"分摊年度数：", fsYears},
                  {"edtQT", u"其他：", fsDetail, "QT"}, {"edtJCFY", u"减除费用：", fsItem, "JCFY"},
                  {"edtQTKC", u"小计：", fsItem, "QTKC"}, {"edtZYKCDJZE", u"准予扣除的捐赠额：", fsDetail, "ZYKCDJZE"}},
    .TaxExtra = {{"DEZEditNJYNSSDE", u"年均应纳税额：", fsPerYear}},
};
// The expenses stand in the income block here and come from the item, while the insurance amounts
// and the donation are read from the detail.
const TCalcItemDialogRow kLWBC = {
    .ClassName = "Tfrm_CalcItem_LWBCMX", .Title = u"劳务报酬所得明细查看", .LoadsDetail = true,
    .DetailKeys = {"SYJKBX", "SYYLBX", "QT", "ZYKCDJZE"},
    .Income = {{"edtSRE", u"当期收入：", fsItem, "SRE"}, {"edtMSSD", u"免税收入：", fsItem, "MSSD"},
               {"edtFY", u"费用：", fsItem, "FY"}},
    .Deduction = {{"edtSYJKBX", u"商业健康保险：", fsDetail, "SYJKBX"}, {"edtSYYLBX", u"税延养老保险：", fsDetail, "SYYLBX"},
                  {"edtQT", u"其他：", fsDetail, "QT"}, {"edtJCFY", u"减除费用：", fsItem, "JCFY"},
                  {"edtQTKC", u"小计：", fsItem, "QTKC"}, {"edtZYKCDJZE", u"准予扣除的捐赠额：", fsDetail, "ZYKCDJZE"}},
};
// The title holds only until InitUIData chooses one by the income item; a code that matches
// neither of its two cases keeps this one.
const TCalcItemDialogRow kQT = {
    .ClassName = "Tfrm_CalcItem_QTMX", .Title = u"标题", .LoadsDetail = true,
    .DetailKeys = {"QT", "ZYKCDJZE"},
    .Income = {{"edtSRE", u"当期收入：", fsItem, "SRE"}, {"edtMSSD", u"免税收入：", fsItem, "MSSD"},
               {"edtFY", u"费用：", fsItem, "FY"}},
    .Deduction = {{"edtQT", u"其他：", fsDetail, "QT"}, {"edtJCFY", u"减除费用：", fsItem, "JCFY"},
                  {"edtZYKCDJZE", u"准予扣除的捐赠额：", fsDetail, "ZYKCDJZE"}},
    .TitleBySDXM = true,
};
// Four of the fields are hidden, which leaves two visible ones in the income block and three in
// the deduction block, one line each. The donation comes from the item here, so its key is absent
// from DetailKeys.
const TCalcItemDialogRow kQNJ = {
    .ClassName = "Tfrm_CalcItem_QNJ", .Title = u"全年一次性奖金收入明细查看", .LoadsDetail = true,
    .DetailKeys = {"SYJKBX", "SYYLBX", "QT", "NJ", "YGZXJSDYJCFYECE"},
    .Income = {{"edtSRE", u"全年一次奖金收入：", fsItem, "SRE"}, {"edtMSSD", u"免税收入：", fsItem, "MSSD"},
               {"edtYGZXJSDYJCFYECE", u"当月工资薪金所得低于减除费用差额", fsDetail, "YGZXJSDYJCFYECE", true}},
    .Deduction = {{"edtQT", u"其他：", fsDetail, "QT"}, {"edtQTKC", u"小计：", fsItem, "QTKC"},
                  {"edtZYKCDJZE", u"准予扣除的捐赠额：", fsItem, "ZYKCDJZE"},
                  {"edtSYJKBX", u"商业健康保险：", fsDetail, "SYJKBX", true},
                  {"edtSYYLBX", u"税延养老保险：", fsDetail, "SYYLBX", true},
                  {"edtNJ", u"企业(职业)年金：", fsDetail, "NJ", true}},
    .RateDisabled = true,
};
const TCalcItemDialogRow kNJLQ = {
    .ClassName = "Tfrm_CalcItem_NJLQMX", .Title = u"年金领取所得明细查看", .LoadsDetail = true,
    .DetailKeys = {"SYJKBX", "SYYLBX", "QT", "ZYKCDJZE"},
    .Income = {{"edtSRE", u"当期收入：", fsItem, "SRE"}, {"edtMSSD", u"免税收入：", fsItem, "MSSD"}},
    .Deduction = {{"edtSYJKBX", u"商业健康保险：", fsDetail, "SYJKBX"}, {"edtSYYLBX", u"税延养老保险：", fsDetail, "SYYLBX"},
                  {"edtQT", u"其他：", fsDetail, "QT"}, {"edtJCFY", u"减除费用：", fsItem, "JCFY"},
                  {"edtQTKC", u"小计：", fsItem, "QTKC"}, {"edtZYKCDJZE", u"准予扣除的捐赠额：", fsDetail, "ZYKCDJZE"}},
};
const TCalcItemDialogRow kJCHT = {
    .ClassName = "Tfrm_CalcItem_JCHTMX", .Title = u"解除劳动合同一次性补偿金明细查看", .LoadsDetail = true,
    .DetailKeys = {"QT", "ZYKCDJZE"},
    .Income = {{"edtSRE", u"一次性补偿收入：", fsItem, "SRE"}, {"edtMSSD", u"免税收入：", fsItem, "MSSD"}},
    .Deduction = {{"edtQT", u"其他：", fsDetail, "QT"}, {"edtQTKC", u"小计：", fsItem, "QTKC"},
                  {"edtZYKCDJZE", u"准予扣除的捐赠额：", fsDetail, "ZYKCDJZE"}},
};
// With every field taken from the item, DetailKeys is empty and LoadsDetail is false. A field
// added from the detail would need both changed.
const TCalcItemDialogRow kGQJL = {
    .ClassName = "Tfrm_CalcItem_GQJL", .Title = u"个人股权激励收入明细查看", .LoadsDetail = false,
    .DetailKeys = {},
    .Income = {{"edtSRE", u"本月行权收入：", fsItem, "SRE"}, {"edtLJSRE", u"本年累计行权收入（不含本月）：", fsItem, "LJSRE"},
               {"edtMSSD", u"本年累计免税收入：", fsItem, "MSSD"}},
    .Deduction = {{"edtQT", u"本年累计其他：", fsItem, "QT"}, {"edtZYKCDJZE", u"本年累计准予扣除的捐赠额：", fsItem, "ZYKCDJZE"}},
    .RateDisabled = true,
};
// clang-format on

int VisibleCount(const std::vector<TCalcFieldRow>& fields) {
  // Hidden fields are left out so that no empty line is reserved for them.
  int n = 0;
  for (const TCalcFieldRow& field : fields) n += field.Hidden ? 0 : 1;
  return n;
}

// Three fields share a line and the division rounds up: 3 fields need one line, 4 need two, 7 need
// three. The top of the line after the last, plus a margin of 4, is the height.
int BlockHeight(int fields) { return TCalcItemDlgBase::RowTop((fields + 2) / 3) + 4; }

}  // namespace

// --- the dialog

TCalcItemFieldsDlg::TCalcItemFieldsDlg(TComponent* owner, const TCalcItemDialogRow& row)
    : TCalcItemDlgBase(owner, QLatin1String(row.ClassName)), FRow(row) {
  lblSysTitle->SetCaption(QString::fromUtf16(row.Title));
  lblSysTitle->SetWidth(400);
  BuildPersonBlock();
  // The blocks are added in the order person, income, deduction, tax, each with a height worked
  // out from its visible fields before they are placed.
  TPanel* income = AddBlock("pnlSRMS", QStringLiteral("收入及免税"), BlockHeight(VisibleCount(row.Income)));
  AddFields(income, row.Income, 0);
  TPanel* deduction = AddBlock("pnlKC", QStringLiteral("扣除及减除"), BlockHeight(VisibleCount(row.Deduction)));
  AddFields(deduction, row.Deduction, 0);
  BuildTaxBlock(false);
  if (!row.TaxExtra.empty()) {
    // The tax block is the last one only directly after BuildTaxBlock, so nothing may be added
    // between the two.
    TPanel* tax = FBlocks.back();
    tax->SetHeight(BlockHeight(8 + VisibleCount(row.TaxExtra)));
    // The first 8 slots are taken, so the extra field starts at slot 8, the third column of the
    // third line. Nine fields still need three lines.
    AddFields(tax, row.TaxExtra, 8);
    // The heights have to be settled before the blocks are placed again, and FitHeight comes after
    // both.
    Relayout();
  }
  if (row.RateDisabled) edtSL->SetEnabled(false);
  FitHeight();
}

void TCalcItemFieldsDlg::AddFields(TPanel* block, const std::vector<TCalcFieldRow>& fields, int first) {
  int slot = first;
  for (const TCalcFieldRow& field : fields) {
    // A hidden field is put at slot 0 without using it up, so a visible field listed later leaves
    // no gap.
    const int at = field.Hidden ? 0 : slot++;
    TLabel* caption = nullptr;
    // The remainder is the column and the quotient the line: slot 4 is the second column of the
    // second line.
    TKelEdit* edit = AddField(block, field.Name, QString::fromUtf16(field.Caption), at % 3, RowTop(at / 3), &caption);
    edit->SetVisible(!field.Hidden);
    caption->SetVisible(!field.Hidden);
    // InitUIData finds the edit by this name, so a name may occur only once in a dialog's row; a
    // second one would replace the first here.
    FFields.insert(QLatin1String(field.Name), edit);
  }
}

int TCalcItemFieldsDlg::Years(const Currency& jcfy) {
  // Both raw values have the same scale, so it cancels out and the division drops any part of a
  // year: 180000 gives 3, 150000 gives 2, and 59999 gives 0.
  return static_cast<int>(jcfy.Raw() / Currency(kYearDeduction).Raw());
}

QString TCalcItemFieldsDlg::PerYearText(const Currency& ynssde, const Currency& jcfy) {
  // No whole year is nothing to spread over.
  const int years = Years(jcfy);
  // A taxable income of 90000 with a deduction of 180000 is spread over 3 years and shows 30000.
  // The test also keeps the division from meeting a zero.
  return years > 0 ? Money(ynssde / years) : QStringLiteral("--");
}

void TCalcItemFieldsDlg::LoadDetailText(const QString& text) {
  // Values of an earlier load are dropped first; a text without objects then leaves no old amounts
  // behind.
  FDetail.clear();
  const TJsonValue detail = TJsonValue::Parse(text);
  for (int i = 0; i < detail.Count(); ++i)
    for (const char* key : FRow.DetailKeys) {
      // A new value for each key keeps one amount from carrying over to the next. Each object
      // writes all the keys, so the last object wins even where it lacks one.
      Currency value;
      Currency::TryParse(detail.At(i).TextAt(QLatin1String(key)), value);
      FDetail.insert(QLatin1String(key), value);
    }
}

void TCalcItemFieldsDlg::DoLoadData() {
  // The equity incentive's dialog reads the item alone.
  if (FRow.LoadsDetail) TCalcItemDlgBase::DoLoadData();
}

QString TCalcItemFieldsDlg::FieldText(int source, const char* key) const {
  IYKYJCalcItem* item = Item();
  switch (source) {
    case fsItem:
      return Money(ItemAmount(item, QLatin1String(key)));
    case fsDetail:
      // A key that was never loaded gives a default Currency, not an error.
      return Money(FDetail.value(QLatin1String(key)));
    case fsFixed:
      return Money(Currency(kYearDeduction));
    case fsYears:
      return QString::number(Years(item->GetJCFY())) + QStringLiteral("年");
    case fsPerYear:
      return PerYearText(item->GetYNSSDE(), item->GetJCFY());
    default:
      return QString();
  }
}

void TCalcItemFieldsDlg::InitUIData() {
  // The title is chosen before the person is filled in, so it is set even when FillPerson returns
  // false and the amounts are left out.
  if (FRow.TitleBySDXM) {
    const IntfPtr<ISDXMCodeDict> items = GetSDXMCodeDict();
    const QString sdxm = Item()->GetSDXM();
    if (sdxm == items->GetMemberCode(smGCSD))
      lblSysTitle->SetCaption(QStringLiteral("稿酬所得明细查看"));
    else if (sdxm == items->GetMemberCode(smTXQSYFSD))
      lblSysTitle->SetCaption(QStringLiteral("特许权使用费明细查看"));
  }
  if (!FillPerson(true)) return;
  FillTax();
  // The tax fields are filled by FillTax first, then the rows of the table, hidden fields
  // included. A name without an edit is passed over.
  for (const auto* fields : {&FRow.Income, &FRow.Deduction, &FRow.TaxExtra})
    for (const TCalcFieldRow& field : *fields)
      if (TKelEdit* edit = FFields.value(QLatin1String(field.Name))) edit->SetText(FieldText(field.Source, field.Key));
}

// --- the seven classes and their show routines

Tfrm_CalcItem_TQTXMX::Tfrm_CalcItem_TQTXMX(TComponent* owner) : TCalcItemFieldsDlg(owner, kTQTX) {}
// Each class only ties its own table row to the shared dialog; a change of fields or captions
// belongs in the row.
Tfrm_CalcItem_LWBCMX::Tfrm_CalcItem_LWBCMX(TComponent* owner) : TCalcItemFieldsDlg(owner, kLWBC) {}
Tfrm_CalcItem_QTMX::Tfrm_CalcItem_QTMX(TComponent* owner) : TCalcItemFieldsDlg(owner, kQT) {}
Tfrm_CalcItem_QNJ::Tfrm_CalcItem_QNJ(TComponent* owner) : TCalcItemFieldsDlg(owner, kQNJ) {}
Tfrm_CalcItem_NJLQMX::Tfrm_CalcItem_NJLQMX(TComponent* owner) : TCalcItemFieldsDlg(owner, kNJLQ) {}
Tfrm_CalcItem_JCHTMX::Tfrm_CalcItem_JCHTMX(TComponent* owner) : TCalcItemFieldsDlg(owner, kJCHT) {}
Tfrm_CalcItem_GQJL::Tfrm_CalcItem_GQJL(TComponent* owner) : TCalcItemFieldsDlg(owner, kGQJL) {}

namespace {

template <class Dialog>
int32_t Show(IYKYJCalcItem* item, const char* routine) {
  // The form is created inside the lambda, so ShowCalcItemDialog decides when that happens. The
  // dialog has no owner.
  return ShowCalcItemDialog(item, routine, [] { return CreateForm<Dialog>(nullptr); });
}

}  // namespace

// The text passed along repeats the routine's own name and has to be changed together with it. The
// result is whatever ShowCalcItemDialog returns.
int32_t ShowYKYJCalcItemMX_TQTX(IYKYJCalcItem* item) {
  return Show<Tfrm_CalcItem_TQTXMX>(item, "ShowYKYJCalcItemMX_TQTX");
}
int32_t ShowYKYJCalcItemMX_LWBC(IYKYJCalcItem* item) {
  return Show<Tfrm_CalcItem_LWBCMX>(item, "ShowYKYJCalcItemMX_LWBC");
}
int32_t ShowYKYJCalcItemMX_QT(IYKYJCalcItem* item) { return Show<Tfrm_CalcItem_QTMX>(item, "ShowYKYJCalcItemMX_QT"); }
int32_t ShowYKYJCalcItemMX_QNJ(IYKYJCalcItem* item) { return Show<Tfrm_CalcItem_QNJ>(item, "ShowYKYJCalcItemMX_QNJ"); }
int32_t ShowYKYJCalcItemMX_NJLQ(IYKYJCalcItem* item) {
  return Show<Tfrm_CalcItem_NJLQMX>(item, "ShowYKYJCalcItemMX_NJLQ");
}
int32_t ShowYKYJCalcItemMX_JCHT(IYKYJCalcItem* item) {
  return Show<Tfrm_CalcItem_JCHTMX>(item, "ShowYKYJCalcItemMX_JCHT");
}
int32_t ShowYKYJCalcItemMX_GQJL(IYKYJCalcItem* item) {
  return Show<Tfrm_CalcItem_GQJL>(item, "ShowYKYJCalcItemMX_GQJL");
}

}  // namespace Wendle
