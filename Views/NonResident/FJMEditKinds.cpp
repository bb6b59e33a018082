// The per-kind edit dialogs: the layout table, the dialog that applies a row,
// and the behaviours of the compensation, equity-incentive, author's,
// royalty, lease and auction kinds.

#include "FJMEditKinds.h"

#include "Business/NonResident/Items/TaxItemKindIntfs.h"
#include "CONTROLS/vxControls/KelComboBox.h"
#include "CONTROLS/vxControls/KelEdit.h"
#include "CONTROLS/vxControls/KelRadioButton.h"
#include "CONTROLS/vxControls/vxXPDateEdit.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostServiceIntfs.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Platform/Exceptions.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Graphic.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Panel.h"

#include <cstring>

namespace {

using S = TEditSection;
using K = TAddedKind;
using B = TEditBehaviour;

// The help-hint labels most kinds share.
#define WAGE_HINTS "lbl14", "Label1", "Label2", "lblYXLZJZBL", "lbl7", "lbl5", "lbl11", "lbl9", "lbl12", "lbl6"
// Three complete entries for an Added list. The rows of TfrmEditGQZR and TfrmEditCCZR both expand
// it, so a change here reaches both dialogs.
#define TRANSFER_FIELDS                                                            \
  {"lbl19", "财产原值：", "edtEdtCCYZ", K::Number, "CCYZ"},                        \
      {"lbl18", "允许扣除的税费：", "edtEdtYXKCSF", K::Number, "YXKCSF"}, {        \
    "lbl22", "税前扣除项目合计：", "edtEdtSQKCXMHJ", K::ReadOnlyNumber, "SQKCXMHJ" \
  }
#define TRANSFER_HINTS \
  "lbl14", "lblYXLZJZBL", "lbl22", "lbl5", "lbl11", "lbl6", "lbl12", "lbl9", "lbl7", "lbl18", "lbl19"

// clang-format off
const TEditKindLayout kLayouts[] = {
    {.ClassName = "TfrmEditWJRZCGZXJ", .Member = smWJRZCGZXJ,
     .HintLabels = {WAGE_HINTS, "lblKCJJCXMHJ"}},
    {.ClassName = "TfrmFJMEditWJRYSYJJ", .Member = smWJRYSYJJ,
     .Captions = {{"lbl14", "当月取得数月奖金额："}},
     .Hidden = {"Label2", "cbbEditJCFY"},
     .HintLabels = {WAGE_HINTS, "lblQT", "lblKCJJCXMHJ"}},
    {.ClassName = "TfrmEditJCLDHTYCXBC", .Member = smJCLDHTYCXBC,
     .Hidden = {"Label2", "cbbEditJCFY"},
     .Added = {{"Label3", "实际工作年限数：", "cbbEdtSJGZNXS", K::Combo, "SJGZNXS", S::Income, true}},
     .Behaviour = B::Compensation, .GreyTips = true},
    {.ClassName = "TfrmEditGPQQXQSR", .Member = smGPQQXQSR,
     .Captions = {{"lbl14", "本月行权收入："}, {"lbl5", "本年累计应纳税所得额："}, {"lbl6", "本年累计应纳税额："},
                  {"lbl7", "本年累计准予扣除捐赠额："}, {"lbl_YSBSE", "本年累计已纳税额："}},
     .Hidden = {"lblSJJZE", "edtEdtSJJZE", "lblYXLZJZBL", "cbbEdtJZLX", "Label2", "cbbEditJCFY"},
     .Added = {{"Label3", "本年度累计行权收入(不含本月)：", "edtLJXQSR", K::Number, "LJXQSR", S::Income},
               {"Label4", "规定月份数：", "cbbEdtGDYFS", K::Combo, "GDYFS", S::Income},
               {"Label5", "本次应纳税所得额：", "edtBCYNSSDE", K::ReadOnlyNumber, "BCYNSSDE", S::Tax}},
     .Behaviour = B::EquityIncentive},
    {.ClassName = "TfrmEditGCSD", .Member = smGCSD,
     .Hidden = {"lblQT", "edtQT", "Label2", "cbbEditJCFY"},
     .Shown = {"lbl_FY", "edtEdtFY"},
     .HintLabels = {WAGE_HINTS, "lblKCJJCXMHJ", "lbl_FY", "lbl_MSSD"},
     .Behaviour = B::Author},
    {.ClassName = "TfrmEditTXQSYFSD", .Member = smTXQSYFSD,
     .Hidden = {"lblQT", "edtQT", "Label2", "cbbEditJCFY"},
     .Shown = {"lbl_FY", "edtEdtFY"},
     .Added = {{"Label3", "协定税率：", "cbbXDSL", K::Combo, "XDSL", S::Tax, false, "%"}},
     .HintLabels = {"lbl14", "Label1", "Label2", "Label3", "lblYXLZJZBL", "lbl7", "lbl5", "lbl11", "lbl9", "lbl12",
                    "lbl6", "lbl_FY", "lblKCJJCXMHJ"},
     .Behaviour = B::Royalty},
    {.ClassName = "TfrmEditQTCCZL", .Member = smQTCCZL,
     .Hidden = {"lblQT", "edtQT", "Label1", "edtEdtSSKCS"},
     .Shown = {"cbbEditJCFY"},
     .HintLabels = {"lbl14", "Label2", "lblYXLZJZBL", "lbl7", "lbl5", "lbl11", "lbl9", "lbl12", "lbl6", "lblKCJJCXMHJ"},
     .Behaviour = B::Lease},
    {.ClassName = "TfrmEditPMSD", .Member = smPMSD,
     .Hidden = {"Label1", "Label2", "cbbEditJCFY", "edtEdtSSKCS"},
     .Added = {{"lblSFTGCCYZ", "是否提供财产原值凭证：", "pnlSFTGCCYZ", K::Voucher},
               {"lbl18", "财产原值：", "edtEdtCCYZ", K::Number, "CCYZ"},
               {"lbl19", "允许扣除的税费：", "edtEdtYXKCSF", K::Number, "YXKCSF"},
               {"lbl22", "税前扣除项目合计：", "edtEdtSQKCXMHJ", K::ReadOnlyNumber, "SQKCXMHJ"}},
     .HintLabels = {"lbl14", "lblYXLZJZBL", "lblSFTGCCYZ", "lbl5", "lbl11", "lbl6", "lbl12", "lbl9", "lbl7", "lbl18",
                    "lbl19", "lbl22", "lblKCJJCXMHJ"},
     .Behaviour = B::Auction, .TipsHeight = 0},
    {.ClassName = "TfrmEditGQZR", .Member = smGQZR,
     .Hidden = {"lblQT", "Label1", "Label2", "cbbEditJCFY", "edtEdtSSKCS"},
     .Added = {TRANSFER_FIELDS},
     .HintLabels = {TRANSFER_HINTS},
     .NewLabel = {"lblQTHJ", "其他："}, .NewLabelFor = "edtQT"},
    {.ClassName = "TfrmEditCCZR", .Member = smCCZR,
     .Hidden = {"Label1", "Label2", "cbbEditJCFY", "edtEdtSSKCS"},
     .Added = {TRANSFER_FIELDS},
     .HintLabels = {TRANSFER_HINTS}},
    {.ClassName = "TfrmFJMEditQNJ", .Member = smQNJ,
     .Captions = {{"lbl14", "全年一次性奖金额："}},
     .Hidden = {"Label2", "cbbEditJCFY"},
     .Added = {{"Label3", "月工资薪金与减除费用标准差额：", "edtEdtYGZXJYJCFYBZCE", K::ReadOnlyNumber,
                "YGZXJSDYJCFYECE", S::Income},
               {"lbl18", "允许扣除的税费：", "edtEdtYXKCSF", K::Number, "YXKCSF"}}},
    {.ClassName = "TfrmEditLWBC", .Member = smLWBC1,
     .Hidden = {"Label2", "cbbEditJCFY"},
     .Shown = {"lbl_FY", "edtEdtFY"},
     .Added = {{"lblSDXM", "所得项目：", "cbbEdtSDXM", K::Combo, nullptr, S::Person},
               {"lbl_YXKCSF", "允许扣除的税费：", "edtYXKCDSF", K::Number, "YXKCSF"},
               {"lbl_ZYCB", "展业成本：", "edtZYCB", K::ReadOnlyNumber, "ZYCB"}},
     .HintLabels = {"lblSDXM", WAGE_HINTS, "lblKCJJCXMHJ", "lbl_FY"},
     .Behaviour = B::Labour,
     .Items = {smLWBC1, smLWBC2, smLWBC3, smLWBC4}},
    {.ClassName = "TfrmEditLGH", .Member = smLGH,
     .Hidden = {"lblQT", "edtQT", "Label1", "edtEdtSSKCS", "Label2", "cbbEditJCFY"},
     .Added = {{"lblSDXM", "所得项目：", "cbbEdtSDXM", K::Combo, nullptr, S::Person},
               {"lblNCXYS", "汇总申报类型：", "cbbEdtNCXYS", K::Combo, "NCXYS", S::Person, true},
               {"Label3", "协定税率：", "cbbXDSL", K::Combo, "XDSL", S::Tax, false, "%"},
               {"lblJJBL", "减按计税比例：", "cbbEdtJJBL", K::Combo, "JJBL", S::Tax, false, "%"}},
     .HintLabels = {"lbl14", "Label2", "Label3", "lblYXLZJZBL", "lbl7", "lbl5", "lbl11", "lbl9", "lblJJBL"},
     .Behaviour = B::Interest,
     .Items = {smLGH, smLGH2}},
    {.ClassName = "TfrmEditORSD", .Member = smORSD,
     .Hidden = {"lblQT", "edtQT", "Label1", "edtEdtSSKCS", "Label2", "cbbEditJCFY"},
     .Added = {{"lblSDXM", "所得项目：", "cbbEdtSDXM", K::Combo, nullptr, S::Person}},
     .HintLabels = {"lblSDXM", "lbl14", "lblYXLZJZBL", "lbl5", "lbl11", "lbl6", "lbl12", "lbl9", "lbl7"},
     .Behaviour = B::Incidental,
     .Items = {smORSD}},
};
// clang-format on

#undef WAGE_HINTS
#undef TRANSFER_FIELDS
#undef TRANSFER_HINTS

// For the Chinese texts of the table. Control names are plain ASCII and go through QLatin1String,
// which would garble these captions.
QString Utf8(const char* text) { return QString::fromUtf8(text); }

// The small question mark beside the compensation's tax-free income.
void DrawHintImage(TImage* image) {
  auto bitmap = std::make_unique<TBitmap>(16, 16, pf24bit);
  TCanvas* canvas = bitmap->Canvas();
  canvas->Brush()->SetColor(clWhite);
  canvas->FillRect(TRect(0, 0, 16, 16));
  canvas->Brush()->SetColor(16024898);
  canvas->Pen()->SetColor(16024898);
  canvas->Ellipse(1, 1, 15, 15);
  canvas->Font()->SetColor(clWhite);
  canvas->Font()->SetSize(8);
  canvas->Brush()->SetStyle(bsClear);
  canvas->TextOut(5, 1, QStringLiteral("?"));
  image->Picture()->SetGraphic(bitmap.get());
}

}  // namespace

// Finds a dialog's row by exact class name. The reference points into the static table and stays
// valid as long as the program runs; an unknown name throws instead of giving a default row.
const TEditKindLayout& EditKindLayout(const char* className) {
  for (const TEditKindLayout& layout : kLayouts)
    if (std::strcmp(layout.ClassName, className) == 0) return layout;
  throw Exception(QStringLiteral("没有编辑窗体[%1]的定义").arg(QLatin1String(className)));
}

// The class name itself is the key: TfrmEditPMSD looks up the row whose ClassName is that text. A
// dialog added to the list without a row of the same spelling compiles but throws when it is
// created.
#define BREVIK_DEFINE_EDIT_DIALOG(name) \
  name::name(TComponent* owner) : TfrmFJMEditKind(owner, EditKindLayout(#name)) {}
BREVIK_FJM_EDIT_DIALOGS(BREVIK_DEFINE_EDIT_DIALOG)
#undef BREVIK_DEFINE_EDIT_DIALOG

TfrmFJMEditKind::TfrmFJMEditKind(TComponent* owner, const TEditKindLayout& layout)
    : TfrmFJMEditBase(owner), FLayout(layout) {
  SetName(QString::fromLatin1(layout.ClassName).mid(1));
  // The layout comes first, because RegisterControls looks up by name the controls it creates.
  ApplyLayout();
  RegisterControls();
  OnShow = [this](TObject* sender) { FormShow(sender); };
}

// Turns the table row into controls in a fixed order: captions, visibility, new label, added
// fields, extras of the behaviour, tips panel, and positions near the end. Names with no matching
// control are passed over in the first three loops. Shown comes after Hidden, so a name in both
// lists ends up visible.
void TfrmFJMEditKind::ApplyLayout() {
  for (const TEditCaption& c : FLayout.Captions)
    if (TControl* label = Part(QLatin1String(c.Control))) label->SetCaption(Utf8(c.Caption));
  for (const char* name : FLayout.Hidden)
    if (TControl* control = Part(QLatin1String(name))) control->SetVisible(false);
  for (const char* name : FLayout.Shown)
    if (TControl* control = Part(QLatin1String(name))) control->SetVisible(true);
  // Gives an existing input a label of its own. TfrmEditGQZR uses it: lblQT is hidden, and edtQT
  // gets lblQTHJ in its place and is made visible.
  if (FLayout.NewLabelFor) {
    for (TField& f : FFields) {
      if (f.Input->Name() != QLatin1String(FLayout.NewLabelFor)) continue;
      f.Label = AddLabel(FLayout.NewLabel.Control, Utf8(FLayout.NewLabel.Caption), pnl_client);
      f.Input->SetVisible(true);
    }
  }
  // Person-panel fields go before the period dates.
  for (const TEditAddedField& a : FLayout.Added) {
    TControl* input = nullptr;
    switch (a.Kind) {
      case K::Number:
      case K::ReadOnlyNumber:
        input = AddNumberField(a.Label, Utf8(a.Caption), a.Control, a.Section, a.Kind == K::ReadOnlyNumber,
                               a.Kind == K::ReadOnlyNumber ? 11 : 12);
        break;
      case K::Combo:
        input = AddComboField(a.Label, Utf8(a.Caption), a.Control, a.Section);
        break;
      // The yes/no choice is two radio buttons on a panel, and the panel serves as the field's
      // input. Its table entry has no Property, so RegisterControls skips it and the click
      // handlers write the answer to the tax item themselves.
      case K::Voucher: {
        TLabel* label = AddLabel(a.Label, Utf8(a.Caption), pnl_client);
        auto* panel = new TPanel(this);
        panel->SetName(QLatin1String(a.Control));
        panel->SetParent(pnl_client);
        panel->SetBevelOuter(bvNone);
        panel->SetColor(clWhite);
        rbYES = new TKelRadioButton(this);
        rbYES->SetName(QStringLiteral("rbYES"));
        rbYES->SetParent(panel);
        rbYES->SetCaption(QStringLiteral("是"));
        rbYES->SetBounds(0, 4, 60, 20);
        rbYES->OnClick = [this](TObject* sender) { rbYESClick(sender); };
        rbNO = new TKelRadioButton(this);
        rbNO->SetName(QStringLiteral("rbNO"));
        rbNO->SetParent(panel);
        rbNO->SetCaption(QStringLiteral("否"));
        rbNO->SetBounds(70, 4, 60, 20);
        rbNO->OnClick = [this](TObject* sender) { rbNOClick(sender); };
        AddField(label, panel, a.Section);
        input = panel;
        break;
      }
    }
    if (a.Hidden) input->SetVisible(false);
    if (a.Unit) {
      // FFields.back() is the field just added. This has to stay ahead of the move below, after
      // which the last field is a different one.
      FFields.back().Unit = AddLabel("", Utf8(a.Unit), pnl_client);
      FFields.back().Unit->SetAlignment(taLeftJustify);
    }
    if (a.Section == S::Person) {
      // Behind the search boxes and the document type, before the period.
      TField field = FFields.back();
      FFields.pop_back();
      // Stops at dtpEdtQSRQ, the insertion point; if it is not there, the field goes back to the
      // end.
      auto at = FFields.begin();
      while (at != FFields.end() && at->Input != dtpEdtQSRQ) ++at;
      // Inserting right before the date keeps the table's order: lblSDXM goes in first, then
      // lblNCXYS lands between it and the date.
      FFields.insert(at, field);
    }
  }
  if (FLayout.Behaviour == B::Compensation) {
    imgMSSDHint = new TImage(this);
    imgMSSDHint->SetName(QStringLiteral("imgMSSDHint"));
    imgMSSDHint->SetParent(pnl_client);
    DrawHintImage(imgMSSDHint);
    imgMSSDHint->SetHint(QStringLiteral("在当地上年职工年平均工资3倍数额以内的免征个人所得税部分。"));
    imgMSSDHint->SetShowHint(true);
  }
  if (FLayout.Behaviour == B::Royalty) edtEdtJMSE->SetEnabled(false);
  if (FLayout.Behaviour == B::Interest) {
    edtEdtJMSE->SetEnabled(false);
    edtEdtJMSE->SetColor(16118512);
    // Used without a null check here and for the royalty below, so the rows with these behaviours
    // must keep their cbbXDSL entry in Added.
    auto* rate = dynamic_cast<TKelComboBox*>(Part(QStringLiteral("cbbXDSL")));
    rate->Items()->Add(QStringLiteral("20.00"));
    rate->SetItemIndex(0);
  }
  if (FLayout.Behaviour == B::Royalty) {
    auto* rate = dynamic_cast<TKelComboBox*>(Part(QStringLiteral("cbbXDSL")));
    // A starting entry that WriteDataToKelComboBox later replaces with the list from GetSLList. It
    // has no percent sign because the field's unit label shows it.
    rate->Items()->Add(QStringLiteral("20.00"));
    rate->SetItemIndex(0);
  }
  if (FLayout.Behaviour == B::Labour) {
    auto* cost = dynamic_cast<TKelEdit*>(Part(QStringLiteral("edtZYCB")));
    cost->SetColor(16118512);
  }
  pnlTips->SetHeight(FLayout.TipsHeight);
  pnlTips->SetVisible(FLayout.TipsHeight > 0);
  if (FLayout.GreyTips) pnlTips->SetColor(0xF5F5F5);
  ArrangeFields();
  // Placed after ArrangeFields, since the edit it stands beside gets its position there.
  if (imgMSSDHint) imgMSSDHint->SetBounds(edtEdtMSSD->Left() + edtEdtMSSD->Width() + 4, edtEdtMSSD->Top() + 6, 16, 16);
  if (FLayout.Behaviour == B::Author) edtEdtMSSD->OnExit = [this](TObject* sender) { edtEdtMSSDExit(sender); };
}

void TfrmFJMEditKind::RegisterControls() {
  TfrmFJMEditBase::RegisterControls();
  // The base's constructor registers before the kind's fields exist.
  if (!pnl_client || FFields.empty()) return;
  // Entries without a Property are not registered here. cbbEdtSDXM has none in the table and is
  // registered just below, at a chosen place.
  for (const TEditAddedField& a : FLayout.Added)
    if (a.Property)
      if (TControl* control = Part(QLatin1String(a.Control))) RegisterControl(QLatin1String(a.Property), control);
  // The income item is read after every amount (see ChangeIncomeItem).
  if (TControl* items = Part(QStringLiteral("cbbEdtSDXM"))) {
    // The registry's order matters here: SDXM goes directly before JJBL, so JJBL is read after it.
    // With no JJBL entry find_if returns the end and SDXM comes last.
    const auto at = std::find_if(FRegistry.begin(), FRegistry.end(), [](const auto& r) { return r.first == u"JJBL"; });
    FRegistry.insert(at, {QStringLiteral("SDXM"), items});
  }
}

void TfrmFJMEditKind::SetData(IKel_FJM_TaxItemManager* manager, IKel_FJM_TaxItem* item) {
  TfrmFJMEditBase::SetData(manager, item);
  FSDXM = CodeDictManager()->GetSDXMCodeDict()->GetMemberCode(FLayout.Member);
  if (FLayout.Behaviour == B::Compensation) SetUpCompensation();
}

void TfrmFJMEditKind::FormShow(TObject* sender) {
  TfrmFJMEditBase::FormShow(sender);
  for (const char* label : FLayout.HintLabels) SetLabelHint(QLatin1String(label));
}

// --- the items of the sub-item kinds

QString TfrmFJMEditKind::ItemCode(int number) const {
  // Numbers start at 1 and anything outside the row's Items gives an empty code: for TfrmEditLGH 2
  // gives the code of smLGH2 and 3 gives none. Kinds without Items therefore have no item at all.
  if (number < 1 || number > static_cast<int>(FLayout.Items.size())) return {};
  return CodeDictManager()->GetSDXMCodeDict()->GetMemberCode(FLayout.Items.begin()[number - 1]);
}

QString TfrmFJMEditKind::ItemName(int number) const {
  const QString code = ItemCode(number);
  return code.isEmpty() ? QString() : CodeDictManager()->GetSDXMCodeDict()->GetCaption(code);
}

QString TfrmFJMEditKind::CodeOfName(const QString& name) const {
  // Compares the shown names exactly; if two items had the same caption, the first would win. An
  // unknown name gives an empty code, which ItemNumberOf maps to 0.
  for (int n = 1; n <= static_cast<int>(FLayout.Items.size()); ++n)
    if (ItemName(n) == name) return ItemCode(n);
  return {};
}

int TfrmFJMEditKind::ItemNumberOf(const QString& code) const {
  // The way back from ItemCode, ignoring case. The empty check keeps an unset code from matching
  // an item whose dictionary code is empty too; 0 means no item.
  for (int n = 1; n <= static_cast<int>(FLayout.Items.size()); ++n)
    if (!code.isEmpty() && ItemCode(n).compare(code, Qt::CaseInsensitive) == 0) return n;
  return 0;
}

// --- controls

void TfrmFJMEditKind::InitControls(int mode, const QString& kindName) {
  TfrmFJMEditBase::InitControls(mode, kindName);
  Logged("InitControls", [&] {
    switch (FLayout.Behaviour) {
      case B::EquityIncentive:
        // The tax already paid this year is typed in by the user in this kind, so the field is
        // opened and its changes have to be reported. A handler that is already there is kept.
        SetEditReadOnly(edtEdtYSBSE, false);
        if (!edtEdtYSBSE->OnChange) edtEdtYSBSE->OnChange = [this](TObject* sender) { DoDataChangeEvent(sender); };
        break;
      case B::Auction:
        if (const auto item = FTaxItem.As<IKel_FJM_TaxItemPMSD>()) CheckVoucher(item->GetSFTGCCYZPZ() == 1);
        cbbEdtSL->OnChange = [this](TObject* sender) { DoDataChangeEvent(sender); };
        break;
      case B::Labour:
      case B::Interest:
      case B::Incidental:
        InitSubItemControls(mode);
        break;
      default:
        break;
    }
  });
}

void TfrmFJMEditKind::WriteSingleEntryJCFY(TKelComboBox* combo) {
  Quietly(combo, [&] {
    // Leaves exactly one entry, the item's own JCFY, and selects it: Add returns the new entry's
    // index.
    combo->Items()->Clear();
    combo->SetItemIndex(combo->Items()->Add(FTaxItem->GetValue(QStringLiteral("JCFY"))));
  });
}

// Fills a combo from the tax item, with the route set by the behaviour. Labour and interest bypass
// the base, incidental runs the base and then its own filling, and the others let the base fill
// first and then adjust the properties they treat differently.
void TfrmFJMEditKind::WriteDataToKelComboBox(TControl* control) {
  auto* combo = dynamic_cast<TKelComboBox*>(control);
  const QString property = PropertyOf(control);
  switch (FLayout.Behaviour) {
    case B::Labour:
    case B::Interest:
      WriteSubItemCombo(combo, property);
      return;
    case B::Incidental:
      TfrmFJMEditBase::WriteDataToKelComboBox(control);
      WriteSubItemCombo(combo, property);
      return;
    default:
      break;
  }
  TfrmFJMEditBase::WriteDataToKelComboBox(control);
  if (!combo) return;
  Logged("WriteDataToKelComboBox", [&] {
    switch (FLayout.Behaviour) {
      case B::Compensation:
        if (property == QLatin1String("SJGZNXS")) {
          const auto item = FTaxItem.As<IKel_FJM_TaxItemJCLDHTYCXBC>();
          if (!item) return;
          QString list;
          int32_t defaultIndex = 0;
          if (item->GetSJGZNXSList(list, defaultIndex) != 0) {
            UIService()->ShowInfo(QStringLiteral("获取实际工作年限数出错"), {});
            return;
          }
          Quietly(combo, [&] {
            combo->Items()->SetCommaText(list);
            const QString text = item->GetValue(QStringLiteral("SJGZNXS"));
            // Zero years counts as not chosen and selects the default entry, as does a text
            // missing from the list. This matches the reading side, where picking the first entry
            // stores 0.
            const int index = !text.isEmpty() && item->GetSJGZNXS() != Currency(0) ? combo->Items()->IndexOf(text) : -1;
            combo->SetItemIndex(index >= 0 ? index : defaultIndex);
          });
        }
        break;
      case B::EquityIncentive:
        if (property == QLatin1String("GDYFS")) {
          const auto item = FTaxItem.As<IKel_FJM_TaxItemGPQQXQSR>();
          if (!item) return;
          QString list;
          int32_t defaultIndex = 0;
          if (item->GetGDYFSList(list, defaultIndex) != 0) {
            UIService()->ShowInfo(QStringLiteral("获取规定月份数出错"), {});
            return;
          }
          Quietly(combo, [&] {
            combo->Items()->SetText(list);
            combo->SetItemIndex(defaultIndex);
            QString text;
            item->GDYFSToText(item->GetGDYFS(), text);
            // The stored value is turned into its display text to find it; when it is not listed,
            // IndexOf gives -1 and the first entry is taken.
            combo->SetItemIndex(std::max(0, combo->Items()->IndexOf(text)));
          });
        }
        break;
      case B::Author:
      case B::Lease:
        if (property == QLatin1String("JCFY")) WriteSingleEntryJCFY(combo);
        break;
      case B::Royalty:
        if (property == QLatin1String("JCFY")) WriteSingleEntryJCFY(combo);
        if (property == QLatin1String("XDSL")) {
          // The variable works both ways: it goes in naming the wanted rate list and comes back
          // holding the entries.
          QString list = QStringLiteral("XDSL");
          int32_t defaultIndex = 0;
          if (FTaxItem->GetSLList(list, defaultIndex) != 0) return;
          Quietly(combo, [&] {
            combo->Items()->SetText(list);
            combo->SetItemIndex(defaultIndex);
            QString shown;
            FManager->GetDisplayValueByCaption(FTaxItem.get(), QStringLiteral("XDSL"), shown);
            // The display value may carry a percent sign while the entries do not: 20.00% is
            // looked up as 20.00. When nothing matches, the default chosen above stays.
            const int index = combo->Items()->IndexOf(shown.remove(QLatin1Char('%')).trimmed());
            if (index >= 0) combo->SetItemIndex(index);
          });
        }
        break;
      case B::Auction:
        if (property == QLatin1String("SL")) {
          const auto item = FTaxItem.As<IKel_FJM_TaxItemPMSD>();
          if (!item) return;
          Quietly(combo, [&] {
            TStrings* items = combo->Items();
            // Trims the rate list filled by the base. With a voucher, deleting from the front
            // leaves the last entry alone, so the rate is fixed; without one the third entry is
            // taken out. A list of a, b, c becomes c in the first case and a, b in the second.
            if (item->GetSFTGCCYZPZ() == 1) {
              while (items->Count() > 1) items->Delete(0);
              combo->SetItemIndex(0);
            } else {
              if (items->Count() > 2) items->Delete(2);
              // Matched as text with two decimals, so a rate of 3 is sought as 3.00; the first
              // entry stands in when it is absent.
              combo->SetItemIndex(std::max(0, items->IndexOf(item->GetSL().ToFixed(2))));
            }
          });
        }
        break;
      default:
        break;
    }
  });
}

// The counterpart of WriteDataToKelComboBox. Sub-item kinds and the royalty's XDSL skip the base's
// reading; the other properties are read by the base first and then corrected for the two kinds
// that store something other than the entry's text.
void TfrmFJMEditKind::ReadDataFromKelComboBox(TControl* control) {
  auto* combo = dynamic_cast<TKelComboBox*>(control);
  const QString property = PropertyOf(control);
  switch (FLayout.Behaviour) {
    case B::Labour:
    case B::Interest:
    case B::Incidental:
      ReadSubItemCombo(combo, property);
      return;
    case B::Royalty:
      if (property == QLatin1String("XDSL")) {
        FManager->SetColumnValueByCaption(FTaxItem.get(), QStringLiteral("XDSL"), combo->GetText().trimmed());
        return;
      }
      break;
    default:
      break;
  }
  TfrmFJMEditBase::ReadDataFromKelComboBox(control);
  // The first entry stands for no years, so 0 replaces what the base has read from its text.
  if (FLayout.Behaviour == B::Compensation && property == QLatin1String("SJGZNXS") && combo->ItemIndex() == 0)
    if (const auto item = FTaxItem.As<IKel_FJM_TaxItemJCLDHTYCXBC>()) item->SetSJGZNXS(Currency(0));
  if (FLayout.Behaviour == B::EquityIncentive && property == QLatin1String("GDYFS"))
    if (const auto item = FTaxItem.As<IKel_FJM_TaxItemGPQQXQSR>())
      item->SetGDYFS(item->GDYFSFromText(combo->GetText().trimmed()));
}

void TfrmFJMEditKind::AfterShowData() {
  if (FLayout.Behaviour != B::Auction) return;
  const auto item = FTaxItem.As<IKel_FJM_TaxItemPMSD>();
  if (!item) return;
  const bool voucher = item->GetSFTGCCYZPZ() == 1;
  CheckVoucher(voucher);
  // With a voucher the original value and the deductible taxes can be entered and the rate is
  // fixed; without one it is the other way round.
  for (const char* name : {"edtEdtCCYZ", "edtEdtYXKCSF"}) Part(QLatin1String(name))->SetEnabled(voucher);
  cbbEdtSL->SetEnabled(!voucher);
}

void TfrmFJMEditKind::CheckVoucher(bool provided) {
  // Checked without running the click handlers.
  const auto onYes = rbYES->OnClick;
  const auto onNo = rbNO->OnClick;
  rbYES->OnClick = nullptr;
  rbNO->OnClick = nullptr;
  (provided ? rbYES : rbNO)->SetChecked(true);
  rbYES->OnClick = onYes;
  rbNO->OnClick = onNo;
}

void TfrmFJMEditKind::rbYESClick(TObject*) {
  Logged("rbYESClick", [&] {
    const auto item = FTaxItem.As<IKel_FJM_TaxItemPMSD>();
    if (!item) return;
    // The flag is set first because both the rate list and AfterShowData read it.
    item->SetSFTGCCYZPZ(1);
    WriteDataToKelComboBox(cbbEdtSL);
    AfterShowData();
    DoDataChangeEvent(Part(QStringLiteral("edtEdtCCYZ")));
  });
}

void TfrmFJMEditKind::rbNOClick(TObject*) {
  Logged("rbNOClick", [&] {
    const auto item = FTaxItem.As<IKel_FJM_TaxItemPMSD>();
    if (!item) return;
    item->SetSFTGCCYZPZ(0);
    // Without a voucher neither amount may count, so both are cleared before the data is shown
    // again; otherwise the disabled edits would keep old figures.
    item->SetCCYZ(Currency(0));
    item->SetYXKCSF(Currency(0));
    DoShowData(nullptr);
    DoDataChangeEvent(Part(QStringLiteral("edtEdtCCYZ")));
  });
}

void TfrmFJMEditKind::edtEdtMSSDExit(TObject*) {
  // Writes the item's value back into the edit, so that on leaving it shows what is stored rather
  // than what was typed.
  Logged("edtEdtMSSDExit", [&] { WriteDataToFennickEdit(edtEdtMSSD); });
}

// --- the compensation's tax-free cap

void TfrmFJMEditKind::SetUpCompensation() {
  const IntfPtr<IZHCSCodeDict> amounts = CodeDictManager()->GetAmountCodeDict();
  const Currency annual = amounts->GetCompensationBase();
  // The cap is three times the annual figure: 100000.00 a year allows 300000.00.
  FMSSDCap = annual * 3;
  // The first two digits of the region code. For 31 the hint picture is hidden and
  // SetUserChangeColumn neither fills nor checks the tax-free income.
  FRegionPrefix = GetPlatform()->GetCurrentXZQHDM().left(2);
  if (imgMSSDHint) imgMSSDHint->SetVisible(FRegionPrefix != QLatin1String("31"));
  const Currency monthly = amounts->GetMonthlyAverageWage(IncomeMonth());
  // Zero means no wage figure for the month; the tips panel then stays as the layout left it.
  if (monthly != Currency(0)) {
    pnlTips->SetHeight(25);
    pnlTips->SetVisible(true);
    lblTips->SetBounds(33, 1, pnlTips->Width() - 63, 20);
    lblTips->SetCaption(QStringLiteral("温馨提示：本地区月平均工资为：%1元，年平均工资为：%2元")
                            .arg(monthly.ToFixed(2), annual.ToFixed(2)));
  }
}

void TfrmFJMEditKind::SetUserChangeColumn(const QString& name) {
  TfrmFJMEditBase::SetUserChangeColumn(name);
  if (FLayout.Behaviour != B::Compensation || FRegionPrefix == QLatin1String("31")) return;
  Logged("SetUserChangeColumn", [&] {
    if (name == QLatin1String("SRE")) {
      const Currency income = FTaxItem->GetSRE();
      // Income up to the cap is wholly tax-free, above it just the cap: with a cap of 300000.00,
      // an income of 250000 sets MSSD to 250000 and one of 400000 sets it to 300000.00. The lower
      // case hands over the text of the edit as it was typed.
      FTaxItem->SetValue(QStringLiteral("MSSD"),
                         income <= FMSSDCap ? edtEdtSRE->GetText().trimmed() : FMSSDCap.ToFixed(2));
    } else if (name == QLatin1String("MSSD") && FTaxItem->GetMSSD() > FMSSDCap) {
      UIService()->ShowInfo(QStringLiteral("免税所得不能大于年平均工资的3倍！"), {});
    }
  });
}
