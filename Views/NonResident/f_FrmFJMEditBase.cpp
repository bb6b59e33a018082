// The edit dialog's form: its fields and their layout in rows of three, the
// opening in a mode, the search boxes of the persons and the person choice.

#include "f_FrmFJMEditBase.h"

#include "FJMControlMaking.h"

#include "Business/NonResident/Categories/f_Kel_FJM_CategoryIntf.h"
#include "Business/NonResident/Declare/f_Kel_FJM_DeclareIntf.h"
#include "CONTROLS/vxControls/KelComboBox.h"
#include "CONTROLS/vxControls/KelEdit.h"
#include "CONTROLS/vxControls/KelRadioButton.h"
#include "CONTROLS/vxControls/KelSpeedButton.h"
#include "CONTROLS/vxControls/f_IntelligentSearch.h"
#include "CONTROLS/vxControls/f_VXDKDJHintMgr.h"
#include "CONTROLS/vxControls/vxXPDateEdit.h"
#include "Common/Framework/CodeDictIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TaxNsrManagerIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Platform/Exceptions.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Panel.h"

namespace {

// Three columns fit the 999 wide client area: a column starts at 20 + n * 325 and its input begins
// 154 further on and is 160 wide. Column 0 ends at 334, before the next label at 345, and column 2
// ends at 984. Changing one of these widths means checking the others.
constexpr int kRowHeight = 38;
constexpr int kTitleHeight = 30;
constexpr int kColumnWidth = 325;
constexpr int kLabelWidth = 150;
constexpr int kInputWidth = 160;
constexpr int kInputHeight = 28;
constexpr TColor kTitleColor = 0x333333;
constexpr TColor kBlue = 16024898;

// A section title: a blue bar and the text.
TControl* MakeSectionTitle(TComponent* owner, TWinControl* parent, const QString& caption) {
  // Only the height is set here; the place and the width come from ArrangeFields, which gives them
  // anew at each layout.
  auto* title = MakeNamed<TPanel>(owner, parent, "");
  title->SetBevelOuter(bvNone);
  title->SetColor(clWhite);
  title->SetHeight(kTitleHeight);
  auto* bar = MakeNamed<TPanel>(owner, title, "");
  bar->SetBevelOuter(bvNone);
  bar->SetColor(kBlue);
  bar->SetBounds(20, 9, 3, 14);
  auto* text = MakeNamed<TLabel>(owner, title, "");
  SetHouseFont(text->Font(), -14, kTitleColor, TFontStyles(fsBold));
  text->SetTransparent(true);
  text->SetCaption(caption);
  text->SetBounds(30, 6, 200, 20);
  return title;
}

}  // namespace

void SetEditReadOnly(TKelEdit* edit, bool readOnly) {
  // A null edit is ignored. The call does not touch OnChange: HookChangeEvents looks at the
  // read-only state only while it runs, so an edit made writable after that has a handler only if
  // it got one before.
  if (!edit) return;
  edit->SetReadOnly(readOnly);
  edit->SetSideLines(readOnly ? TSideLines{} : AllSideLines);
}

// The reference leads to one function shared by all dialogs of this class and its descendants, so
// assigning to it changes how each later Execute shows its form, until it is assigned again.
std::function<TModalResult(TCustomForm*)>& TfrmFJMEditBase::ModalRunner() {
  static std::function<TModalResult(TCustomForm*)> runner = [](TCustomForm* form) { return form->ShowModal(); };
  return runner;
}

// BuildForm must run before RegisterControls, which stores the control pointers. As this is the
// constructor, the virtual RegisterControls called here is the base's own; an override in a
// descendant is not reached. Closing the form frees FHintMgr, so code that can run later has to
// test it, as FillSearchBoxes does.
TfrmFJMEditBase::TfrmFJMEditBase(TComponent* owner) : Tfrm_CustomedDlg(owner) {
  SetName(QStringLiteral("frmFJMEditBase"));
  SetClientWidth(999);
  SetClientHeight(620);
  BuildForm();
  RegisterControls();
  FNsrList = TaxNsrManager()->NewNsrItems();
  FHintMgr = std::make_unique<TVXDKDJHintMgr>();
  OnShow = [this](TObject* sender) { FormShow(sender); };
  OnCloseQuery = [this](TObject* sender, bool& canClose) { FormCloseQuery(sender, canClose); };
  OnClose = [this](TObject*, TCloseAction&) { FHintMgr.reset(); };
}

// Defined here and not in the header because FHintMgr is a unique_ptr to a class the header only
// forward-declares, and deleting it needs the full type.
TfrmFJMEditBase::~TfrmFJMEditBase() = default;

// The form owns the label whichever panel is its parent, so Part and SetLabelHint can find it by
// name. With automatic sizing off, the text stays right-justified against the input within the
// width ArrangeFields sets.
TLabel* TfrmFJMEditBase::AddLabel(const char* name, const QString& caption, TWinControl* parent) {
  auto* label = MakeNamed<TLabel>(this, parent, name);
  SetHouseFont(label->Font(), -13, 0x555555);
  label->SetTransparent(true);
  label->SetAlignment(taRightJustify);
  label->SetAutoSize(false);
  label->SetCaption(caption);
  return label;
}

TKelEdit* TfrmFJMEditBase::MakeNumberEdit(const char* name, TWinControl* parent, bool readOnly, int maxLength) {
  auto* edit = MakeNamed<TKelEdit>(this, parent, name);
  edit->SetInputStyle(ISNumber);
  edit->SetDecimalLength(2);
  edit->SetText(QStringLiteral("0.00"));
  edit->SetMaxLength(maxLength);
  SetEditReadOnly(edit, readOnly);
  return edit;
}

TKelComboBox* TfrmFJMEditBase::MakeCombo(const char* name, TWinControl* parent) {
  auto* combo = MakeNamed<TKelComboBox>(this, parent, name);
  combo->SetStyle(csOwnerDrawFixed);
  return combo;
}

// The order of the calls is the order on screen within a section. A field added as late as
// InitControls is still placed, since DoFormInit arranges the fields after it.
void TfrmFJMEditBase::AddField(TLabel* label, TControl* input, TEditSection section, TLabel* unit, bool wide) {
  FFields.push_back({label, input, section, unit, wide});
}

// This makes and lays out the field but does not bind it: without a RegisterControl call
// HookChangeEvents passes the edit over, and ControlOf and PropertyOf do not know it.
TKelEdit* TfrmFJMEditBase::AddNumberField(const char* labelName, const QString& caption, const char* editName,
                                          TEditSection section, bool readOnly, int maxLength) {
  TWinControl* parent = section == TEditSection::Person ? pnlNSRInfo : pnl_client;
  TLabel* label = AddLabel(labelName, caption, parent);
  TKelEdit* edit = MakeNumberEdit(editName, parent, readOnly, maxLength);
  AddField(label, edit, section);
  return edit;
}

TKelComboBox* TfrmFJMEditBase::AddComboField(const char* labelName, const QString& caption, const char* comboName,
                                             TEditSection section) {
  TWinControl* parent = section == TEditSection::Person ? pnlNSRInfo : pnl_client;
  TLabel* label = AddLabel(labelName, caption, parent);
  TKelComboBox* combo = MakeCombo(comboName, parent);
  AddField(label, combo, section);
  return combo;
}

void TfrmFJMEditBase::BuildForm() {
  pnlNSRInfo = MakeWhitePanel(this, this, "pnlNSRInfo", alTop);
  pnlNSRInfo->SetHeight(108);
  pnlNSRInfo->SetTabStop(true);
  pnl_client = MakeWhitePanel(this, this, "pnl_client", alClient);
  pnlTips = MakeWhitePanel(this, pnl_client, "pnlTips", alBottom);
  pnlTips->SetHeight(25);
  lblTips = MakeNamed<TLabel>(this, pnlTips, "lblTips");
  SetHouseFont(lblTips->Font(), -12, 0x888888);
  lblTips->SetTransparent(true);
  lblTips->SetBounds(33, 4, 900, 18);
  // The order matters: ArrangeFields takes entry 0 for the person panel and entries 1 to 3 for the
  // income, deduction and tax sections.
  FSectionTitles = {MakeSectionTitle(this, pnlNSRInfo, QStringLiteral("基本信息")),
                    MakeSectionTitle(this, pnl_client, QStringLiteral("本期收入及免税收入")),
                    MakeSectionTitle(this, pnl_client, QStringLiteral("扣除及减除")),
                    MakeSectionTitle(this, pnl_client, QStringLiteral("税款计算"))};

  // The three search boxes share one handler, which casts the chosen pointer back to TObject.
  // Items must therefore be added with a TObject pointer, as FillSearchBoxes does.
  const auto search = [this](const char* labelName, const QString& caption, const char* name) {
    TLabel* label = AddLabel(labelName, caption, pnlNSRInfo);
    auto* box = MakeNamed<TIntelligentSearch>(this, pnlNSRInfo, name);
    box->SetShowMaxCount(1000);
    box->OnCompleteSelect = [this](TObject* sender, void* person) { edtGHCompleteSelect(sender, person); };
    AddField(label, box, TEditSection::Person);
    return box;
  };
  // The user cannot change the period here. The dates are set from the tax item when the dialog
  // opens, and SetNsrInfoToData reads them back from these edits.
  const auto date = [this](const char* labelName, const QString& caption, const char* name, const char* format) {
    TLabel* label = AddLabel(labelName, caption, pnlNSRInfo);
    auto* edit = MakeNamed<TvxFennickDateEdit>(this, pnlNSRInfo, name);
    edit->SetDateFmt(QString::fromLatin1(format));
    edit->SetEnabled(false);
    AddField(label, edit, TEditSection::Person);
    return edit;
  };
  edtGH = search("lblGH", QStringLiteral("工号："), "edtGH");
  edtXM = search("lblXM", QStringLiteral("姓名："), "edtXM");
  {
    TLabel* label = AddLabel("lblZZLX", QStringLiteral("证照类型："), pnlNSRInfo);
    edtEdtZZLX = MakeNamed<TKelEdit>(this, pnlNSRInfo, "edtEdtZZLX");
    edtEdtZZLX->SetMaxLength(80);
    edtEdtZZLX->SetTabStop(false);
    SetEditReadOnly(edtEdtZZLX, true);
    AddField(label, edtEdtZZLX, TEditSection::Person);
  }
  edtZZHM = search("lblZZHM", QStringLiteral("证照号码："), "edtZZHM");
  dtpEdtQSRQ = date("lblQSRQ", QStringLiteral("所得期间起："), "dtpEdtQSRQ", "yyyy.mm.dd");
  dtpEdtQSRQ->SetDisplayText(QStringLiteral("请选择日期"));
  dtpEdtZZRQ = date("lblZZRQ", QStringLiteral("所得期间止："), "dtpEdtZZRQ", "yyyy.m.d");

  using S = TEditSection;
  edtEdtSRE = AddNumberField("lbl14", QStringLiteral("收入："), "edtEdtSRE", S::Income, false);
  edtEdtMSSD = AddNumberField("lbl_MSSD", QStringLiteral("免税收入："), "edtEdtMSSD", S::Income, false);
  edtEdtFY = AddNumberField("lbl_FY", QStringLiteral("费用："), "edtEdtFY", S::Income, true);
  // ArrangeFields passes over a field whose input is hidden, so this one leaves no gap, but it
  // never changes the label's visibility. Label and input have to be hidden or shown together,
  // before the fields are arranged.
  Part(QStringLiteral("lbl_FY"))->SetVisible(false);
  edtEdtFY->SetVisible(false);
  edtQT = AddNumberField("lblQT", QStringLiteral("其他："), "edtQT", S::Deduction, false, 11);
  cbbEditJCFY = AddComboField("Label2", QStringLiteral("减除费用："), "cbbEditJCFY", S::Deduction);
  edtEdtSJJZE = AddNumberField("lblSJJZE", QStringLiteral("实际捐赠额："), "edtEdtSJJZE", S::Deduction, false, 11);
  cbbEdtJZLX = AddComboField("lblYXLZJZBL", QStringLiteral("捐赠方式："), "cbbEdtJZLX", S::Deduction);
  edtEdtZYKCJZE = AddNumberField("lbl7", QStringLiteral("准予扣除的捐赠额："), "edtEdtZYKCJZE", S::Deduction, false);
  edtEdtKCJJCXMHJ =
      AddNumberField("lblKCJJCXMHJ", QStringLiteral("扣除及减除项目合计："), "edtEdtKCJJCXMHJ", S::Deduction, true);
  edtEdtYNSSDE = AddNumberField("lbl5", QStringLiteral("应纳税所得额："), "edtEdtYNSSDE", S::Tax, true);
  cbbEdtSL = AddComboField("lbl11", QStringLiteral("税率："), "cbbEdtSL", S::Tax);
  // The single rate is selected and the box disabled, so HookChangeEvents gives it no handler. A
  // kind that lets the user choose a rate must enable the box before the handlers are attached.
  cbbEdtSL->Items()->Add(QStringLiteral("20.00"));
  cbbEdtSL->SetItemIndex(0);
  cbbEdtSL->SetEnabled(false);
  // The unit belongs to the field added last, so no other field may be added between the rate box
  // and this line.
  FFields.back().Unit = AddLabel("lblSLUnit", QStringLiteral("%"), pnl_client);
  FFields.back().Unit->SetAlignment(taLeftJustify);
  edtEdtSSKCS = AddNumberField("Label1", QStringLiteral("速算扣除数："), "edtEdtSSKCS", S::Tax, true);
  edtEdtYNSE = AddNumberField("lbl6", QStringLiteral("应纳税额："), "edtEdtYNSE", S::Tax, true);
  edtEdtJMSE = AddNumberField("lbl9", QStringLiteral("减免税额："), "edtEdtJMSE", S::Tax, false);
  edtEdtYingKJSE = AddNumberField("lbl12", QStringLiteral("应扣缴税额："), "edtEdtYingKJSE", S::Tax, true);
  edtEdtYSBSE = AddNumberField("lbl_YSBSE", QStringLiteral("已扣缴税额："), "edtEdtYSBSE", S::Tax, false);
  edtEdtSJYNSE = AddNumberField("lbl13", QStringLiteral("应补（退）税额："), "edtEdtSJYNSE", S::Tax, true);
  {
    TLabel* label = AddLabel("lblBZ", QStringLiteral("备注："), pnl_client);
    edtEdtBZ = MakeNamed<TKelEdit>(this, pnl_client, "edtEdtBZ");
    edtEdtBZ->SetMaxLength(256);
    SetEditReadOnly(edtEdtBZ, false);
    AddField(label, edtEdtBZ, S::Tax, nullptr, true);
  }

  btnSave = MakeNamed<TKelSpeedButton>(this, pnl_Bottom, "btnSave");
  btnSave->SetCaption(QStringLiteral("保存"));
  btnSave->OnClick = [this](TObject* sender) { btnSaveClick(sender); };
  btnCancel = MakeNamed<TKelSpeedButton>(this, pnl_Bottom, "btnCancel");
  btnCancel->SetCaption(QStringLiteral("关闭"));
  btnCancel->OnClick = [this](TObject* sender) { btnCancelClick(sender); };
  // This has to come last, because the layout also positions the two buttons and reads the section
  // titles and the tips panel.
  ArrangeFields();
}

TControl* TfrmFJMEditBase::Part(const QString& name) const { return dynamic_cast<TControl*>(FindComponent(name)); }

void TfrmFJMEditBase::ArrangeFields() {
  // Each section: its title, then its visible fields three to a row.
  const auto place = [this](TEditSection section, int top) {
    // Returns the top for whatever follows the section. With the base's fields, income starts at
    // 30 and has two visible inputs in one unfinished row, so it returns 68. Deduction starts at
    // 98 and its six inputs fill two rows, giving 174.
    int column = 0;
    int row = top;
    bool any = false;
    for (const TField& f : FFields) {
      if (f.Section != section || !f.Input->Visible()) continue;
      // A wide field needs a row of its own, so a row already begun is closed first. In the tax
      // section eight inputs leave column at 2, and the remark then moves down to the next row.
      if (f.Wide && column > 0) {
        column = 0;
        row += kRowHeight;
      }
      const int left = 20 + column * kColumnWidth;
      if (f.Label) f.Label->SetBounds(left, row + 6, kLabelWidth, 20);
      // A wide input spans to the right edge of the third column: 2 * 325 + 160 = 810.
      const int width = f.Wide ? 2 * kColumnWidth + kInputWidth : kInputWidth;
      f.Input->SetBounds(left + kLabelWidth + 4, row, width, kInputHeight);
      if (f.Unit) f.Unit->SetBounds(left + kLabelWidth + kInputWidth + 8, row + 6, 20, 20);
      if (f.Unit) f.Unit->SetVisible(true);
      any = true;
      // Setting the column to 3 marks the row as full, so the check below starts a new row after a
      // wide field just as it does after three normal ones.
      column = f.Wide ? 3 : column + 1;
      if (column == 3) {
        column = 0;
        row += kRowHeight;
      }
    }
    // A last row that is only partly filled still takes its full height; a full one was already
    // counted in the loop.
    if (column > 0) row += kRowHeight;
    return any ? row : top;
  };
  FSectionTitles[0]->SetBounds(0, 0, ClientWidth(), kTitleHeight);
  const int personBottom = place(TEditSection::Person, kTitleHeight);
  // With the six person fields the section ends at 30 + 2 * 38 = 106, which gives the panel a
  // height of 108.
  pnlNSRInfo->SetHeight(personBottom + 2);
  int top = 0;
  const TEditSection sections[] = {TEditSection::Income, TEditSection::Deduction, TEditSection::Tax};
  for (int i = 0; i < 3; ++i) {
    // The title keeps its 30 pixels even when its section has no visible field, as the fields' top
    // is counted from below it.
    FSectionTitles[i + 1]->SetBounds(0, top, ClientWidth(), kTitleHeight);
    top = place(sections[i], top + kTitleHeight);
  }
  // The form grows when a kind's fields need more room than the design's.
  const int needed = 44 + pnlNSRInfo->Height() + top + pnlTips->Height() + 56;
  // The form only grows. The base's fields need 44 + 108 + 356 + 25 + 56 = 589, so the height of
  // 620 stays; a form that has grown does not shrink again when fields are hidden later.
  if (needed > ClientHeight()) SetClientHeight(needed);
  // The buttons stand 10 pixels to each side of the middle: the left one starts 98 before it and
  // is 88 wide.
  btnSave->SetBounds(ClientWidth() / 2 - 98, 12, 88, 32);
  btnCancel->SetBounds(ClientWidth() / 2 + 10, 12, 88, 32);
}

void TfrmFJMEditBase::Logged(const char* operation, const std::function<void()>& body) {
  Guarded(QStringLiteral("%1.%2").arg(ClassName(), QLatin1String(operation)), nullptr, [&] { body(); });
}

// The handler is put back on both ways out, and an exception is passed on after that. Calls may be
// nested for one control: the inner call keeps and restores an empty handler, and the outer one
// brings back the real one. A handler the body itself assigns is lost, and a control that is
// neither edit nor combo runs the body with nothing detached.
void TfrmFJMEditBase::Quietly(TControl* control, const std::function<void()>& body) {
  TNotifyEvent* event = nullptr;
  if (auto* edit = dynamic_cast<TCustomEdit*>(control)) event = &edit->OnChange;
  if (auto* combo = dynamic_cast<TCustomComboBox*>(control)) event = &combo->OnChange;
  TNotifyEvent kept = event ? *event : TNotifyEvent();
  if (event) *event = nullptr;
  try {
    body();
  } catch (...) {
    if (event) *event = kept;
    throw;
  }
  if (event) *event = kept;
}

QString TfrmFJMEditBase::IncomeMonth() { return Kel_FJM_CategoryManager()->GetDeclareManager()->GetSDYF(); }

// --- registry

void TfrmFJMEditBase::RegisterControl(const QString& property, TControl* control) {
  FRegistry.emplace_back(property.toUpper(), control);
}

// Names are compared in upper case, so the caller's spelling does not matter. If a property was
// registered twice, the first control wins; null means the property has no control.
TControl* TfrmFJMEditBase::ControlOf(const QString& property) const {
  const QString key = property.toUpper();
  for (const auto& [name, control] : FRegistry)
    if (name == key) return control;
  return nullptr;
}

// The name comes back in upper case, whatever spelling was registered; it is empty for a control
// that is not in the registry.
QString TfrmFJMEditBase::PropertyOf(TControl* control) const {
  for (const auto& [name, c] : FRegistry)
    if (c == control) return name;
  return {};
}

void TfrmFJMEditBase::RegisterControls() {
  // Clearing first makes a repeated call start from the base rows alone, so a kind's own controls
  // must be registered after this has run.
  FRegistry.clear();
  // Some property names differ from the control's name: ZYKCDJZE, YKJSE and YBTSE belong to
  // edtEdtZYKCJZE, edtEdtYSBSE and edtEdtSJYNSE. ZZLX and the two dates are absent because
  // SetNsrInfoToData and ShowTaxItemData handle them directly.
  const std::pair<const char*, TControl*> rows[] = {
      {"GH", edtGH},
      {"XM", edtXM},
      {"ZZHM", edtZZHM},
      {"SRE", edtEdtSRE},
      {"MSSD", edtEdtMSSD},
      {"FY", edtEdtFY},
      {"QT", edtQT},
      {"JCFY", cbbEditJCFY},
      {"SJJZE", edtEdtSJJZE},
      {"JZLX", cbbEdtJZLX},
      {"ZYKCDJZE", edtEdtZYKCJZE},
      {"KCJJCXMHJ", edtEdtKCJJCXMHJ},
      {"YNSSDE", edtEdtYNSSDE},
      {"SL", cbbEdtSL},
      {"SSKCS", edtEdtSSKCS},
      {"YNSE", edtEdtYNSE},
      {"JMSE", edtEdtJMSE},
      {"YINGKJSE", edtEdtYingKJSE},
      {"YKJSE", edtEdtYSBSE},
      {"YBTSE", edtEdtSJYNSE},
      {"BZ", edtEdtBZ},
  };
  for (const auto& [property, control] : rows) RegisterControl(QString::fromLatin1(property), control);
}

// --- opening

void TfrmFJMEditBase::SetData(IKel_FJM_TaxItemManager* manager, IKel_FJM_TaxItem* item) {
  // Must be called before Execute, which needs the manager to create the working item. The given
  // item is only held here; Execute reads from it in the modes other than 0.
  FExistData = false;
  FManager = manager;
  FGivenItem = item;
}

void TfrmFJMEditBase::CreateTaxItem(const QString& code, IntfPtr<IKel_FJM_TaxItem>& item) {
  // The target is emptied first, so no earlier item survives a failure. A missing manager, a
  // non-zero result and an empty item all end in the same exception.
  item = nullptr;
  if (!FManager || FManager->NewTaxItem(item, code) != 0 || !item)
    throw Exception(QStringLiteral("创建TaxItemManager.NewTaxItem所得项目[%1]对象失败！").arg(code));
}

// FSDXM has to be set beforehand; without it nothing is created or shown. The dialog works on a
// new item filled from the given one, not on the given item itself. If preparing fails or aborts,
// show stays false, the form is not opened and the result is false.
bool TfrmFJMEditBase::Execute(int mode) {
  FSaved = false;
  FMode = mode;
  if (FSDXM.isEmpty()) {
    UIService()->ShowInfo(QStringLiteral("所得项目没有指定或在编码字典中不存在：信息获取不对，请联系服务商！"), {});
    return false;
  }
  bool show = false;
  Logged("Execute", [&] {
    // The item must exist before DoFormInit, which reads its dates and its income code.
    CreateTaxItem(FSDXM, FTaxItem);
    if (mode != 0 && FGivenItem) FTaxItem->AssignFrom(FGivenItem.get());
    QString message;
    bool abort = false;
    DoFormInit(message, abort);
    if (!message.isEmpty()) UIService()->ShowInfo(message, {});
    show = !abort;
  });
  if (show) ModalRunner()(this);
  return FSaved;
}

// No exception leaves this method: a failure becomes the message, sets abort and is logged, and
// Execute then shows the text in place of the form.
void TfrmFJMEditBase::DoFormInit(QString& message, bool& abort) {
  try {
    const QString kind = FKindName.isEmpty() ? FManager->GetSDXMName() : FKindName;
    if (FMode == 0) lblSysTitle->SetCaption(kind + QStringLiteral(" 新增"));
    if (FMode == 1) lblSysTitle->SetCaption(kind + QStringLiteral(" 编辑"));
    // Browsing takes the title from the item's own income code, while the other modes use the
    // kind's name.
    if (FMode == 2)
      lblSysTitle->SetCaption(CodeDictManager()->GetSDXMCodeDict()->GetCaption(FTaxItem->GetSDXM()) +
                              QStringLiteral(" 浏览"));
    lblSysTitle->SetWidth(std::max(lblSysTitle->Width(), 400));
    edtEdtZZLX->SetColor(Color());
    // A kind's override can show, hide or enable fields here, because the values, the layout and
    // the snapshot all follow.
    InitControls(FMode, kind);
    // Shown again for every opening, since an earlier browse of the same dialog would have left
    // the button hidden.
    btnSave->SetVisible(true);
    if (FMode == 0) {
      dtpEdtQSRQ->SetDate(FTaxItem->GetQSRQ());
      dtpEdtZZRQ->SetDate(FTaxItem->GetZZRQ());
      SetDataToView();
    } else {
      if (FMode == 2) btnSave->SetVisible(false);
      ShowTaxItemData();
      DisableNsrInput();
    }
    if (FMode == 2) {
      // All components are walked and not just the registry, so unregistered inputs such as
      // edtEdtZZLX are disabled too. Buttons are not among the types tested, which leaves the
      // close button usable. A component that is no control gives a null cast and is skipped.
      for (int i = 0; i < ComponentCount(); ++i) {
        auto* c = dynamic_cast<TControl*>(Components(i));
        if (dynamic_cast<TKelEdit*>(c) || dynamic_cast<TKelComboBox*>(c) || dynamic_cast<TKelRadioButton*>(c) ||
            dynamic_cast<TIntelligentSearch*>(c) || dynamic_cast<TvxFennickDateEdit*>(c))
          c->SetEnabled(false);
      }
    }
    ArrangeFields();
    // Taken last, because the snapshot covers the visible inputs and Modified compares against it;
    // values filled in after this would count as the user's changes.
    FSnapshot = ViewSnapshot();
  } catch (...) {
    message = ExceptionMessage(std::current_exception());
    abort = true;
    LogMessage(QStringLiteral("[%1.DoFormInit]%2").arg(ClassName(), message));
  }
}

void TfrmFJMEditBase::InitControls(int mode, const QString&) {
  FMode = mode;
  // edtEdtYSBSE is built writable, so it gets its change handler here before the next line makes
  // it read only. A kind that makes it writable again afterwards needs no further hooking.
  HookChangeEvents();
  SetEditReadOnly(edtEdtYSBSE, true);
}

// Only registered edits that are writable and combos that are enabled at this moment get the
// handler, so filling a read-only result field does not start another round of processing.
// Handlers already attached are not removed here.
void TfrmFJMEditBase::HookChangeEvents() {
  for (const auto& [name, control] : FRegistry) {
    auto handler = [this](TObject* sender) { DoDataChangeEvent(sender); };
    if (auto* edit = dynamic_cast<TKelEdit*>(control)) {
      if (!edit->ReadOnly()) edit->OnChange = handler;
    } else if (auto* combo = dynamic_cast<TKelComboBox*>(control)) {
      if (combo->Enabled()) combo->OnChange = handler;
    }
  }
}

void TfrmFJMEditBase::ShowTaxItemData() {
  // The edit shows the caption of the type, not its code; SetNsrInfoToData turns the text back
  // into the code through the same dictionary.
  edtEdtZZLX->SetText(CodeDictManager()->GetZZLXCodeDict()->GetCaption(FTaxItem->GetZZLX()));
  dtpEdtQSRQ->SetDate(FTaxItem->GetQSRQ());
  dtpEdtZZRQ->SetDate(FTaxItem->GetZZRQ());
  SetDataToView();
  FSnapshot = ViewSnapshot();
}

void TfrmFJMEditBase::DisableNsrInput() {
  // An existing row keeps its person; only the other inputs can be changed.
  for (TIntelligentSearch* box : {edtGH, edtXM, edtZZHM}) box->SetEnabled(false);
}

// Run when the form is shown and over all components, so the inputs a kind has added by then get
// the same colours.
void TfrmFJMEditBase::SetControlStyles() {
  for (int i = 0; i < ComponentCount(); ++i) {
    if (auto* combo = dynamic_cast<TKelComboBox*>(Components(i))) {
      combo->SetDisableColor(14013909);
    } else if (auto* edit = dynamic_cast<TKelEdit*>(Components(i))) {
      edit->SetBorderColor(11908533);
      edit->SetUnfocusedColor(14013909);
      edit->SetDisableColor(14013909);
    }
  }
}

// The help text is looked up by the label's name together with the income code. A label without a
// text is left as it was, with no hint and its usual cursor.
void TfrmFJMEditBase::SetLabelHint(const QString& labelName) {
  auto* label = dynamic_cast<TControl*>(FindComponent(labelName));
  if (!label || !FManager) return;
  const IntfPtr<IHelpTextCodeDict> help = CodeDictManager()->GetHelpTextCodeDict();
  const QString text = help ? help->GetHelpText(labelName, FManager->GetSDXM()) : QString();
  if (text.isEmpty()) return;
  label->SetHint(text);
  label->SetShowHint(true);
  label->SetCursor(crHandPoint);
}

// --- showing and the persons

void TfrmFJMEditBase::FormShow(TObject* sender) {
  Tfrm_CustomedDlg::FormShow(sender);
  SetControlStyles();
  if (pnlNSRInfo->CanFocus()) pnlNSRInfo->SetFocus();
  // FNsrList must not be null here. The constructor creates it, and the check after GetNsrInfos
  // replaces it if that call leaves it empty.
  FNsrList->Clear();
  if (FManager) FManager->GetNsrInfos(FNsrList);
  if (!FNsrList) FNsrList = TaxNsrManager()->NewNsrItems();
  FillSearchBoxes();
}

void TfrmFJMEditBase::FillSearchBoxes() {
  if (FHintMgr && FManager) FHintMgr->RegisterLabels(FManager->GetSDXM(), this);
  // The boxes are emptied first so that showing the form again does not list the persons twice.
  for (TIntelligentSearch* box : {edtGH, edtXM, edtZZHM}) box->ClearItems();
  for (int32_t i = 0; i < FNsrList->GetCount(); ++i) {
    const IntfPtr<INsrItem> person = FNsrList->GetNsrItem(i);
    if (!person) continue;
    // The boxes receive a plain object pointer, not a counted reference, so the persons have to
    // stay alive through FNsrList for as long as they are listed.
    TObject* object = person->GetObject();
    const QString gh = person->GetGH();
    const QString xm = person->GetXM();
    // With number 0012 and name ABC the boxes get "0012[ABC]" and "ABC[0012]"; without a number
    // the person is missing from the first box and stands as "ABC" in the second. The document box
    // gets an entry for every person.
    if (!gh.isEmpty()) edtGH->AddItem(QStringLiteral("%1[%2]").arg(gh, xm), object);
    if (!xm.isEmpty()) edtXM->AddItem(gh.isEmpty() ? xm : QStringLiteral("%1[%2]").arg(xm, gh), object);
    edtZZHM->AddItem(QStringLiteral("%1[%2]").arg(person->GetZZHM(), xm), object);
  }
  edtGH->SetDefaultText(QStringLiteral("请输入工号"));
  edtXM->SetDefaultText(QStringLiteral("请输入姓名"));
  edtZZHM->SetDefaultText(QStringLiteral("请输入证照号码"));
}

void TfrmFJMEditBase::edtGHCompleteSelect(TObject* sender, void* person) {
  Logged("edtGHCompleteSelect", [&] {
    auto* object = static_cast<TObject*>(person);
    // Cleared before the query, so a null choice or an object that is no person leaves nobody
    // selected and not the previous person.
    FSelectedNsr = nullptr;
    if (object) object->GetInterface(INsrItem::IID, FSelectedNsr.put_void());
    if (OnPersonSelected) OnPersonSelected(dynamic_cast<TIntelligentSearch*>(sender));
    SetNsrInfoToData();
    // Tested only now because SetNsrInfoToData drops the selection when all three boxes are empty.
    if (FSelectedNsr) {
      // The person must be set before InitTaxItem, which carries it over from this item into the
      // fresh one. The tax is then computed before the view is filled, so the amounts shown are
      // the new ones; a failed computation is reported and the view is filled all the same.
      FTaxItem->SetNsr(FSelectedNsr);
      InitTaxItem(FTaxItem.get());
      if (OnTaxItemInited) OnTaxItemInited(FTaxItem.get());
      if (FTaxItem->CalcTax(FTaxItem->GetTag()) != 0) UIService()->ShowInfo(QStringLiteral("算税出错"), {});
      SetDataToView();
      edtEdtZZLX->SetText(CodeDictManager()->GetZZLXCodeDict()->GetCaption(FSelectedNsr->GetZZLX()));
    }
  });
}

void TfrmFJMEditBase::SetNsrInfoToData() {
  FTaxItem->SetGH(edtGH->GetText().trimmed());
  FTaxItem->SetZZLX(CodeDictManager()->GetZZLXCodeDict()->GetCode(edtEdtZZLX->GetText()));
  FTaxItem->SetXM(edtXM->GetText().trimmed());
  FTaxItem->SetZZHM(edtZZHM->GetText().trimmed());
  FTaxItem->SetSDXM(FSDXM);
  FTaxItem->SetQSRQ(TDate(dtpEdtQSRQ->Date()));
  FTaxItem->SetZZRQ(TDate(dtpEdtZZRQ->Date()));
  FTaxItem->SetSDYF(IncomeMonth());
  // Three empty boxes mean that no person is chosen, even if one was selected earlier.
  if (edtGH->GetText().trimmed().isEmpty() && edtZZHM->GetText().trimmed().isEmpty() &&
      edtXM->GetText().trimmed().isEmpty())
    FSelectedNsr = nullptr;
  // The tag tells inserting from updating by the mode alone: mode 0 gives INSERT, every other mode
  // UPDATE. Only a new row takes over the selected person here.
  if (FMode != 0) {
    FTaxItem->SetTagValue(QStringLiteral("SAVETYPE"), QStringLiteral("UPDATE"));
  } else {
    FTaxItem->SetTagValue(QStringLiteral("SAVETYPE"), QStringLiteral("INSERT"));
    if (FSelectedNsr) FTaxItem->SetNsr(FSelectedNsr);
  }
  SetViewToData();
}

void TfrmFJMEditBase::InitTaxItem(IKel_FJM_TaxItem* item) {
  // LoadExistData is asked only when the manager reports changed data; otherwise FExistData keeps
  // its value from before. A result of -1 shows the manager's error and leaves the item without
  // the reset below.
  if (FManager->IsDataChanged()) {
    if (FManager->LoadExistData(item, FExistData) == -1) {
      UIService()->ShowError(FManager->GetErrorInfo()->GetText(), {});
      return;
    }
  }
  // Data that was found is kept. Only without it is the item reset to the contents of a fresh one.
  if (FExistData) return;
  IntfPtr<IKel_FJM_TaxItem> fresh;
  if (FManager->NewTaxItem(fresh, FSDXM) != 0 || !fresh) return;
  // The person goes into the fresh item first, since AssignFrom then fills the item from it and
  // the choice would otherwise be lost.
  fresh->SetNsr(item->GetNsr());
  item->AssignFrom(fresh.get());
  IntfPtr<IKel_FJM_TaxItem> held(item);
  FManager->UpdateTaxItemBasicData(held, nullptr, false);
}
