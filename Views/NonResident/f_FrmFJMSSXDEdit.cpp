// The treaty benefit editor: its layout, loading a matter, the comparison
// and checks before leaving and saving, and the treaty-name search list.

#include "f_FrmFJMSSXDEdit.h"

#include "f_FJMPublic.h"

#include "Business/NonResident/Categories/f_Kel_FJM_CategoryIntf.h"
#include "Business/NonResident/Schedules/f_Kel_FJM_JMXXMgrIntf.h"
#include "CONTROLS/vxControls/KelComboBox.h"
#include "CONTROLS/vxControls/KelEdit.h"
#include "CONTROLS/vxControls/KelSpeedButton.h"
#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/KeyCodes.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/ListBox.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/WinUser.h"

namespace {

const QString kPrompt = QStringLiteral("—请选择—");
// Both placeholders are written into the edit fields as ordinary text, not drawn over them.
// ArticleText, TreatyText and the enter handlers recognise them by comparing with these constants,
// so the wording must come from here everywhere or a placeholder would be taken for input.
const QString kTreatyPlaceholder = QStringLiteral("请输入税收协定名称");
const QString kArticlePlaceholder = QStringLiteral("请输入税收协定条款");
const QString kUnsaved = QStringLiteral("您的数据尚未保存,是否保存?");
// The income type of the income item whose type is fixed.
const QString kSpecialXDNR = QStringLiteral("12");
constexpr TColor kPlaceholderColor = 10066329;
constexpr TColor kTextColor = 0x333333;

// The window messages after which the search list closes: application and
// mouse activation, left and right button down.
constexpr UINT kActivateApp = 28;

// Captions are 80 wide and right-aligned, so their text ends 5 pixels before the value: a caption
// at 20 ends at 100 and its field starts at 105, one at 235 ends at 315 and its field starts at
// 320.
TLabel* CaptionLabel(TComponent* owner, TWinControl* parent, const QString& text, int left, int top) {
  auto* label = MakeChild<TLabel>(owner, parent, "", left, top, 80, 20);
  label->SetAlignment(taRightJustify);
  label->SetCaption(text);
  return label;
}

}  // namespace

// Reads the list and the focus from the view once, runs the dialog modally and then reports back.
// The view must stay alive throughout, because the dialog calls it while moving between matters.
void ShowSSXDEditor(ISSXDNavigator* view) {
  const TLogScope scope(QStringLiteral("ShowSSXDEditor"));
  if (!view) return;
  const QList<IntfPtr<IKel_FJM_SSXDItem>> matters = view->NavigatorMatters();
  const int index = view->NavigatorIndex();
  // A view without a focused matter opens nothing.
  if (index < 0 || index >= matters.size() || !matters[index]) return;
  bool saved = false;
  Guarded(scope, nullptr, [&] {
    auto* dialog = CreateForm<TfrmSSXDEdit>(UIApplication().Owner());
    // Frees the dialog when the body ends, also when loading or showing it throws.
    const std::unique_ptr<TObject, void (*)(TObject*)> owned(dialog, FreeObject);
    dialog->SetMatters(matters, index, view);
    dialog->LoadMatter();
    dialog->ShowModal();
    saved = dialog->Saved();
  });
  // The view hears of the closing after the dialog is gone. The early returns above skip this
  // call, as no dialog was shown.
  view->NavigatorClosed(saved);
}

// --- the form

TfrmSSXDEdit::TfrmSSXDEdit(TComponent* owner) : Tfrm_CustomedDlg(owner) {
  SetName(QStringLiteral("frmSSXDEdit"));
  SetCaption(QStringLiteral("减免事项填写"));
  lblSysTitle->SetCaption(QStringLiteral("减免事项填写"));
  lblSysTitle->SetWidth(300);
  // The fields' 343 pixels between the title bar and the button bar.
  SetClientWidth(478);
  SetClientHeight(343 + 96);
  BuildLayout();
  // Read once here, so the whole life of the dialog is either editable or read-only. LoadMatter
  // applies it to the controls for each matter.
  ReadOnlyMode = FJMMonthDeclared();
  // FTypeValues runs parallel to the entries of cbxSDLX: position 0 is the prompt in both and the
  // first code stands at 1. Add to both together, or a chosen caption would be saved under another
  // type's code.
  FTypeValues = {kPrompt};
  cbxSDLX->Items()->Add(kPrompt);
  const IntfPtr<IJMXXCodeDict> dict = GetJMXXCodeDict();
  if (dict) {
    for (const QString& code : dict->GetXDNRCodes()) {
      cbxSDLX->Items()->Add(dict->GetCaption(code));
      FTypeValues << code;
    }
    TreatyNames = dict->GetSSXDNames();
  }
  // The income items that need an income type of their own. For an item outside this list the
  // combo box is ignored and IncomeType gives the default.
  if (const IntfPtr<ISDXMCodeDict> items = GetSDXMCodeDict()) TypedItems = items->GetXDNRItems();
  // The handler assigned here stands in for the base dialog's, so the base FormShow has to be
  // called from it. It runs from ShowModal, thus after LoadMatter has filled the lists.
  OnShow = [this](TObject* sender) {
    Tfrm_CustomedDlg::FormShow(sender);
    FormShow(sender);
  };
  OnCloseQuery = [this](TObject* sender, bool& canClose) { FormCloseQuery(sender, canClose); };
}

TfrmSSXDEdit::~TfrmSSXDEdit() = default;

// Creates the controls with the form as owner, so the member pointers are only references. It must
// run before the constructor fills cbxSDLX and before LoadMatter, which use the controls without
// checking them.
void TfrmSSXDEdit::BuildLayout() {
  auto* client = MakeChild<TPanel>(this, this, "pnlClient", 0, 0, 0, 0);
  client->SetAlign(alClient);
  client->SetBevelOuter(bvNone);
  client->SetColor(clWhite);
  PnlInfo = MakeChild<TPanel>(this, client, "PnlInfo", 20, 10, 438, 26);
  PnlInfo->SetBevelOuter(bvNone);
  PnlInfo->SetColor(0xFFF7ED);
  auto* tip = MakeChild<TLabel>(this, PnlInfo, "lblTip", 10, 4, 400, 18);
  tip->SetCaption(QStringLiteral("温馨提示：协定名称支持对输入内容模糊搜索！"));
  tip->Font()->SetColor(0x2B7CE9);
  tip->SetTransparent(true);

  CaptionLabel(this, client, QStringLiteral("证照类型："), 20, 46);
  lblZZLX = MakeChild<TLabel>(this, client, "lblZZLX", 105, 46, 130, 20);
  CaptionLabel(this, client, QStringLiteral("证照号码："), 235, 46);
  lblZZHM = MakeChild<TLabel>(this, client, "lblZZHM", 320, 46, 140, 20);
  CaptionLabel(this, client, QStringLiteral("姓名："), 20, 72);
  lblXM = MakeChild<TLabel>(this, client, "lblXM", 105, 72, 130, 20);
  CaptionLabel(this, client, QStringLiteral("减免税额："), 235, 72);
  lblJMSE = MakeChild<TLabel>(this, client, "lblJMSE", 320, 72, 140, 20);

  pnlSDLX = MakeChild<TPanel>(this, client, "pnlSDLX", 20, 98, 440, 28);
  pnlSDLX->SetBevelOuter(bvNone);
  pnlSDLX->SetColor(clWhite);
  CaptionLabel(this, pnlSDLX, QStringLiteral("所得类型："), 0, 4);
  cbxSDLX = MakeChild<TKelComboBox>(this, pnlSDLX, "cbxSDLX", 85, 0, 130, 26);
  cbxSDLX->OnChange = [this](TObject* sender) { cbxSDLXChange(sender); };

  CaptionLabel(this, client, QStringLiteral("协定名称："), 20, 136);
  edtSSXDMC = MakeChild<TKelEdit>(this, client, "edtSSXDMC", 105, 132, 330, 24);
  edtSSXDMC->OnChange = [this](TObject* sender) { edtSSXDMCChange(sender); };
  edtSSXDMC->OnEnter = [this](TObject* sender) { edtSSXDMCEnter(sender); };
  edtSSXDMC->OnExit = [this](TObject* sender) { edtSSXDMCExit(sender); };
  edtSSXDMC->OnKeyDown = [this](TObject* sender, uint16_t& key, TShiftState shift) {
    edtSSXDMCKeyDown(sender, key, shift);
  };
  img1 = MakeChild<TImage>(this, client, "img1", 436, 132, 14, 24);
  {
    // A small chevron that opens the whole list.
    auto bitmap = std::make_unique<TBitmap>(14, 24, pf24bit);
    TCanvas* canvas = bitmap->Canvas();
    canvas->Brush()->SetColor(clWhite);
    canvas->FillRect(TRect(0, 0, 14, 24));
    canvas->Pen()->SetColor(0x999999);
    canvas->MoveTo(3, 10);
    canvas->LineTo(7, 14);
    canvas->LineTo(11, 10);
    img1->Picture()->SetGraphic(bitmap.get());
  }
  img1->SetCursor(crHandPoint);
  img1->OnClick = [this](TObject* sender) { img1Click(sender); };

  CaptionLabel(this, client, QStringLiteral("协定条款："), 20, 172);
  edtSSXDTK = MakeChild<TKelEdit>(this, client, "edtSSXDTK", 105, 166, 345, 32);
  edtSSXDTK->OnEnter = [this](TObject* sender) { edtSSXDTKEnter(sender); };
  edtSSXDTK->OnExit = [this](TObject* sender) { edtSSXDTKExit(sender); };
  CaptionLabel(this, client, QStringLiteral("减免事项："), 20, 212);
  cbxJMSX = MakeChild<TKelComboBox>(this, client, "cbxJMSX", 105, 208, 345, 26);
  CaptionLabel(this, client, QStringLiteral("减免性质："), 20, 248);
  cbxJMXZ = MakeChild<TKelComboBox>(this, client, "cbxJMXZ", 105, 244, 345, 26);

  // The list lies over the fields below the treaty name: from 157, one pixel under the edit (132 +
  // 24 + 1), down to 242, covering the article and the matter box. It therefore stays hidden
  // except during a search.
  pnlSearch = MakeChild<TPanel>(this, client, "pnlSearch", 105, 157, 346, 85);
  pnlSearch->SetBevelOuter(bvNone);
  pnlSearch->SetVisible(false);
  lstSearch = MakeChild<TListBox>(this, pnlSearch, "lstSearch", 0, 0, 346, 85);
  lstSearch->SetAlign(alClient);
  lstSearch->SetItemHeight(20);
  lstSearch->OnClick = [this](TObject* sender) { lstSearchClick(sender); };
  lstSearch->OnDblClick = [this](TObject* sender) { lstSearchClick(sender); };
  lstSearch->OnKeyDown = [this](TObject* sender, uint16_t& key, TShiftState shift) {
    lstSearchKeyDown(sender, key, shift);
  };
  lstSearch->OnExit = [this](TObject* sender) { lstSearchExit(sender); };

  btnPrev = MakeChild<TKelSpeedButton>(this, pnl_Bottom, "btnPrev", 130, 10, 74, 32);
  btnPrev->SetCaption(QStringLiteral("上一条"));
  btnPrev->OnClick = [this](TObject* sender) { btnPrevClick(sender); };
  btnNext = MakeChild<TKelSpeedButton>(this, pnl_Bottom, "btnNext", 212, 10, 74, 32);
  btnNext->SetCaption(QStringLiteral("下一条"));
  btnNext->OnClick = [this](TObject* sender) { btnNextClick(sender); };
  btnSave = MakeChild<TKelSpeedButton>(this, pnl_Bottom, "btnSave", 320, 10, 60, 32);
  btnSave->SetCaption(QStringLiteral("保存"));
  btnSave->OnClick = [this](TObject* sender) { btnSaveClick(sender); };
  btnBack = MakeChild<TKelSpeedButton>(this, pnl_Bottom, "btnBack", 392, 10, 60, 32);
  btnBack->SetCaption(QStringLiteral("关闭"));
  btnBack->OnClick = [this](TObject* sender) { btnBackClick(sender); };
}

// Must come before LoadMatter, which does nothing while the index is still -1. The view is kept as
// a plain pointer and not owned.
void TfrmSSXDEdit::SetMatters(const QList<IntfPtr<IKel_FJM_SSXDItem>>& matters, int index, ISSXDNavigator* view) {
  FMatters = matters;
  FIndex = index;
  FView = view;
}

// Nothing switches these two boxes on again, so their selection changes only through LoadMatter
// and cbxSDLXChange. They are still read when saving.
void TfrmSSXDEdit::FormShow(TObject*) {
  // The matter and the nature follow from the income type and the stored codes.
  cbxJMSX->SetEnabled(false);
  cbxJMXZ->SetEnabled(false);
}

// --- loading

void TfrmSSXDEdit::LoadMatter() {
  if (FIndex < 0 || FIndex >= FMatters.size() || !FMatters[FIndex]) return;
  const IntfPtr<IKel_FJM_SSXDItem> matter = FMatters[FIndex];
  Matter = matter;
  // The starting point for IsChanged, which compares the type shown in the box with this one.
  FXDNR = matter->GetXDNR();
  cbxSDLX->SetEnabled(!ReadOnlyMode);
  img1->SetEnabled(!ReadOnlyMode);
  edtSSXDMC->SetReadOnly(ReadOnlyMode);
  edtSSXDTK->SetReadOnly(ReadOnlyMode);
  // With three matters, index 0 has no previous one and index 2 no next one, since 2 + 1 is not
  // below 3.
  btnPrev->SetEnabled(FIndex > 0);
  btnNext->SetEnabled(FIndex + 1 < FMatters.size());
  btnSave->SetEnabled(!ReadOnlyMode);

  const IntfPtr<INsrItem> person = matter->GetNsrItem();
  const IntfPtr<IZZLXCodeDict> types = GetZZLXCodeDict();
  lblZZLX->SetCaption(person && types ? types->GetCaption(person->GetZZLX()) : QString());
  lblZZHM->SetCaption(person ? person->GetZZHM() : QString());
  lblXM->SetCaption(person ? person->GetXM() : QString());
  lblJMSE->SetCaption(GetBaseFuncs()->FormatFloat(2, matter->GetJMSE().ToDouble()));
  edtSSXDTK->SetText(matter->GetSSXDTK());
  const IntfPtr<IJMXXCodeDict> dict = GetJMXXCodeDict();
  // The matter stores a treaty code while the field shows a name. Here the code becomes a name;
  // IsChanged, Validate and SaveMatter turn the name back into a code.
  SetTreatyText(dict ? dict->GetSSXDMCJTK(matter->GetSSXDDM()) : QString());

  // Other items leave the box as it was. That does no harm to the data, because IncomeType,
  // IsChanged and Validate look at its selection only for the items in TypedItems.
  if (TypedItems.contains(matter->GetSDXM())) {
    // The item whose type is fixed shows (and saves) that type.
    if (matter->GetSDXM() == TypedItems.last()) {
      // FXDNR changes along with the box, so that showing the fixed type does not by itself count
      // as an edit in IsChanged.
      FXDNR = kSpecialXDNR;
      cbxSDLX->SetEnabled(false);
    }
    // An empty type, or one the dictionary does not list, falls back to the prompt at 0, which
    // Validate refuses until a type is chosen.
    const int at = static_cast<int>(FTypeValues.indexOf(FXDNR));
    cbxSDLX->SetItemIndex(FXDNR.isEmpty() || at < 0 ? 0 : at);
  }
  edtSSXDTK->Font()->SetColor(kTextColor);
  if (edtSSXDTK->GetText().isEmpty()) {
    edtSSXDTK->SetText(kArticlePlaceholder);
    edtSSXDTK->Font()->SetColor(kPlaceholderColor);
  }
  // The order matters from here: the type comes from the box set above, the matters depend on the
  // type, and the natures depend on the type and the selected matter. Each list must be filled
  // before its code is looked up in it.
  const QString type = IncomeType();
  FillMatters(type);
  // A stored code selects its own entry; one the lists do not hold selects
  // nothing, so that saving never replaces it with another.
  const auto choose = [](TKelComboBox* combo, const QStringList& values, const QString& code) {
    combo->SetItemIndex(code.isEmpty() ? (values.isEmpty() ? -1 : 0) : static_cast<int>(values.indexOf(code)));
  };
  choose(cbxJMSX, FMatterValues, matter->GetSSXDJMSXDM());
  FillNatures(type);
  choose(cbxJMXZ, FNatureValues, matter->GetSSXDJMXZDM());
  HideSearch();
}

// For an item without a type of its own this is the last code of the dictionary: with codes A, B,
// C it gives C. Otherwise it is the code beside the selected entry.
QString TfrmSSXDEdit::IncomeType() {
  if (!Matter || !TypedItems.contains(Matter->GetSDXM())) {
    const IntfPtr<IJMXXCodeDict> dict = GetJMXXCodeDict();
    const QStringList codes = dict ? dict->GetXDNRCodes() : QStringList();
    return codes.isEmpty() ? QString() : codes.last();
  }
  const int at = cbxSDLX->ItemIndex();
  // Position 0 is excluded because FTypeValues holds the prompt text there, which would otherwise
  // be passed on as a code.
  return at > 0 && at < FTypeValues.size() ? FTypeValues[at] : QString();
}

// The dictionary fills names and codes side by side, so an index in cbxJMSX is also the index in
// FMatterValues. Filling the box does not choose an entry; the callers do that next.
void TfrmSSXDEdit::FillMatters(const QString& type) {
  QStringList names;
  if (const IntfPtr<IJMXXCodeDict> dict = GetJMXXCodeDict()) dict->GetSSXDJMSXList(type, names, FMatterValues);
  cbxJMSX->Items()->Clear();
  for (const QString& name : names) cbxJMSX->Items()->Add(name);
}

// Reads the selected matter from cbxJMSX, so that selection must be made first. With nothing
// selected the dictionary is asked with an empty matter code.
void TfrmSSXDEdit::FillNatures(const QString& type) {
  const int at = cbxJMSX->ItemIndex();
  const QString matter = at >= 0 && at < FMatterValues.size() ? FMatterValues[at] : QString();
  QStringList names;
  if (const IntfPtr<IJMXXCodeDict> dict = GetJMXXCodeDict()) dict->GetSSXDJMXZList(type, matter, names, FNatureValues);
  cbxJMXZ->Items()->Clear();
  for (const QString& name : names) cbxJMXZ->Items()->Add(name);
}

void TfrmSSXDEdit::cbxSDLXChange(TObject*) {
  if (!Matter) return;
  const QString type = IncomeType();
  // A new income type keeps the stored codes where it offers them.
  const auto choose = [](TKelComboBox* combo, const QStringList& values, const QString& code) {
    const int at = static_cast<int>(values.indexOf(code));
    combo->SetItemIndex(at >= 0 ? at : (values.isEmpty() ? -1 : 0));
  };
  FillMatters(type);
  choose(cbxJMSX, FMatterValues, Matter->GetSSXDJMSXDM());
  FillNatures(type);
  choose(cbxJMXZ, FNatureValues, Matter->GetSSXDJMXZDM());
}

// --- comparing, checking and saving

QString TfrmSSXDEdit::ArticleText() {
  // Trimming makes an article of blanks only count as empty, which Validate then refuses.
  const QString text = edtSSXDTK->GetText().trimmed();
  return text.compare(kArticlePlaceholder, Qt::CaseInsensitive) == 0 ? QString() : text;
}

QString TfrmSSXDEdit::TreatyText() {
  const QString text = edtSSXDMC->GetText().trimmed();
  return text == kTreatyPlaceholder ? QString() : text;
}

// Compares the fields with the matter for ConfirmLeave. The two reduction boxes are left out,
// since they are disabled and follow the type. In read-only mode nothing counts as changed, so
// closing and moving never ask.
bool TfrmSSXDEdit::IsChanged() {
  if (!Matter || ReadOnlyMode) return false;
  const IntfPtr<IJMXXCodeDict> dict = GetJMXXCodeDict();
  if (!dict) return false;
  // The prompt together with an empty starting type means that nothing was chosen before or now,
  // so the captions need no comparison.
  if (TypedItems.contains(Matter->GetSDXM()) && !(cbxSDLX->ItemIndex() == 0 && FXDNR.isEmpty())) {
    const QString shown = cbxSDLX->ItemIndex() > 0 ? cbxSDLX->GetText() : QString();
    if (shown != dict->GetCaption(FXDNR)) return true;
  }
  if (ArticleText() != Matter->GetSSXDTK()) return true;
  // Compared by code, not by name. A name the dictionary cannot resolve gives an empty code, which
  // differs only from a matter that already has a treaty.
  return dict->GetSSXDDM(TreatyText()) != Matter->GetSSXDDM();
}

// Stops at the first problem, shows it and puts the focus on the field concerned. It reads Matter
// without a check, so the caller must make sure that one is loaded, as SaveMatter does.
bool TfrmSSXDEdit::Validate() {
  const IntfPtr<IUIService> ui = GetUIService();
  const auto refuse = [&](const QString& text, TWinControl* control) {
    ui->ShowInfo(text, QString());
    if (control && control->CanFocus()) control->SetFocus();
    return false;
  };
  if (cbxSDLX->ItemIndex() <= 0 && TypedItems.contains(Matter->GetSDXM()))
    return refuse(QStringLiteral("请选择所得类型。"), cbxSDLX);
  if (ArticleText().isEmpty()) return refuse(QStringLiteral("请填写税收协定条款。"), edtSSXDTK);
  const IntfPtr<IJMXXCodeDict> dict = GetJMXXCodeDict();
  if (!dict || dict->GetSSXDDM(TreatyText()).isEmpty())
    return refuse(QStringLiteral("请选择正确的税收协定名称。"), edtSSXDMC);
  // No control is passed for the two reduction boxes, because a disabled box cannot take the
  // focus. An index of -1 comes from an empty list or from a stored code the list does not hold.
  if (cbxJMSX->ItemIndex() < 0) return refuse(QStringLiteral("请选择减免事项。"), nullptr);
  if (cbxJMXZ->ItemIndex() < 0) return refuse(QStringLiteral("请选择减免性质。"), nullptr);
  return true;
}

bool TfrmSSXDEdit::SaveMatter() {
  if (!Matter || !Validate()) return false;
  const IntfPtr<IKel_FJM_JMXXManager> manager = Kel_FJM_JMXXManager();
  // The values go into a copy; the matter takes them once they are stored.
  IntfPtr<IKel_FJM_SSXDItem> copy;
  manager->NewSSXDItem(copy);
  // Starting from the whole matter keeps the values this dialog does not edit; the setters below
  // then overwrite the edited ones.
  copy->AssignFrom(Matter.get());
  copy->SetNsrItem(Matter->GetNsrItem().get());
  copy->SetXDNR(IncomeType());
  copy->SetSSXDTK(ArticleText());
  // The dictionary needs no check here, since Validate has already refused when it was absent or
  // did not know the name.
  copy->SetSSXDDM(GetJMXXCodeDict()->GetSSXDDM(TreatyText()));
  copy->SetSSXDJMSXDM(FMatterValues.value(cbxJMSX->ItemIndex()));
  copy->SetSSXDJMXZDM(FNatureValues.value(cbxJMXZ->ItemIndex()));
  // Zero means stored. On any other result the matter keeps its former values and the user's input
  // stays in the fields for another try.
  if (manager->SaveSSXDObject(copy.get(), QString()) == 0) {
    Matter->AssignFrom(copy.get());
    // Never reset, so one successful save is enough for the view to be told of it, even if the
    // user moves on to other matters afterwards.
    FSaved = true;
    GetUIService()->ShowInfo(QStringLiteral("保存成功"), QString());
    return true;
  }
  IntfPtr<IErrorInfo> errors;
  manager->GetErrorInfo(errors);
  if (errors && !errors->GetText().isEmpty())
    ShowErrorResult(QStringLiteral("保存结果"), errors.get(), QStringLiteral("关闭"));
  else
    GetUIService()->ShowInfo(QStringLiteral("保存失败"), QString());
  return false;
}

// --- buttons and closing

bool TfrmSSXDEdit::ConfirmLeave() {
  if (!IsChanged()) return true;
  // The answer is the position of the button, counted from 1: 1 saves and leaves only if that
  // succeeded, so a refused check keeps the user here; 3 stays; 2 leaves and drops the edits.
  switch (GetUIService()->AskButtons(QStringLiteral("提示消息"), kUnsaved, QStringLiteral("保存;不保存;取消"))) {
    case 1:
      return SaveMatter();
    case 3:
      return false;
    default:
      return true;
  }
}

// Callers ask ConfirmLeave first, as loading overwrites the fields. An index outside the list is
// ignored, such as -1 when going back from the first matter.
void TfrmSSXDEdit::MoveTo(int index) {
  if (index < 0 || index >= FMatters.size()) return;
  FIndex = index;
  if (FView) FView->NavigatorFocus(index);
  LoadMatter();
}

void TfrmSSXDEdit::btnPrevClick(TObject*) {
  if (ConfirmLeave()) MoveTo(FIndex - 1);
}

void TfrmSSXDEdit::btnNextClick(TObject*) {
  if (ConfirmLeave()) MoveTo(FIndex + 1);
}

void TfrmSSXDEdit::btnSaveClick(TObject*) {
  if (!ReadOnlyMode) SaveMatter();
}

// Asks nothing itself: closing raises the close query, which calls ConfirmLeave. Asking here as
// well would show the question twice.
void TfrmSSXDEdit::btnBackClick(TObject*) { Close(); }

void TfrmSSXDEdit::FormCloseQuery(TObject*, bool& canClose) { canClose = ConfirmLeave(); }

// --- the article's placeholder

void TfrmSSXDEdit::edtSSXDTKEnter(TObject*) {
  // Only the placeholder is cleared; a real article stays. The colour is set in both cases, as the
  // field may still have the placeholder's.
  if (edtSSXDTK->GetText() == kArticlePlaceholder) edtSSXDTK->SetText(QString());
  edtSSXDTK->Font()->SetColor(kTextColor);
}

void TfrmSSXDEdit::edtSSXDTKExit(TObject*) {
  if (!edtSSXDTK->GetText().isEmpty()) return;
  edtSSXDTK->SetText(kArticlePlaceholder);
  edtSSXDTK->Font()->SetColor(kPlaceholderColor);
}

// --- the treaty-name search

void TfrmSSXDEdit::SetTreatyText(const QString& text) {
  // The change handler stays out of what the editor itself writes.
  FInSearchWrite = true;
  if (text.isEmpty() && !edtSSXDMC->Focused()) {
    edtSSXDMC->SetText(kTreatyPlaceholder);
    edtSSXDMC->Font()->SetColor(kPlaceholderColor);
  } else {
    edtSSXDMC->SetText(text);
    edtSSXDMC->Font()->SetColor(kTextColor);
  }
  FInSearchWrite = false;
}

// Rebuilds the list with the names that contain the filter anywhere, matching case; a blank filter
// lists them all. The panel is placed from the edit's current bounds and brought to the front,
// because it overlaps the fields below.
void TfrmSSXDEdit::ShowSearch(const QString& filter) {
  lstSearch->Items()->Clear();
  for (const QString& name : TreatyNames)
    if (filter.trimmed().isEmpty() || name.contains(filter)) lstSearch->Items()->Add(name);
  pnlSearch->SetBounds(edtSSXDMC->Left(), edtSSXDMC->Top() + edtSSXDMC->Height() + 1, 346, 85);
  pnlSearch->SetVisible(true);
  pnlSearch->BringToFront();
}

void TfrmSSXDEdit::HideSearch() { pnlSearch->SetVisible(false); }

void TfrmSSXDEdit::edtSSXDMCChange(TObject*) {
  if (FInSearchWrite || ReadOnlyMode) return;
  ShowSearch(TreatyText());
}

void TfrmSSXDEdit::edtSSXDMCEnter(TObject*) {
  if (edtSSXDMC->GetText() == kTreatyPlaceholder) {
    // Clearing the placeholder would otherwise run the change handler here and again at the end.
    // The flag leaves just the one call below, which opens the list even when the text was not
    // touched.
    FInSearchWrite = true;
    edtSSXDMC->SetText(QString());
    FInSearchWrite = false;
  }
  edtSSXDMC->Font()->SetColor(kTextColor);
  edtSSXDMCChange(edtSSXDMC);
}

void TfrmSSXDEdit::edtSSXDMCExit(TObject*) {
  // When the focus goes into the list, the list has to stay open for the user to pick from it. An
  // empty text is then left alone too, because the panel is still visible.
  if (!lstSearch->Focused()) HideSearch();
  if (edtSSXDMC->GetText().isEmpty() && !pnlSearch->Visible()) SetTreatyText(QString());
}

void TfrmSSXDEdit::edtSSXDMCKeyDown(TObject*, uint16_t& key, TShiftState) {
  if (key != VK_DOWN || !pnlSearch->Visible() || lstSearch->Count() == 0) return;
  // Clearing the key keeps the edit field from handling the arrow as well. The focus moves first,
  // so that the exit handler finds the list focused and leaves it open.
  key = 0;
  lstSearch->SetFocus();
  lstSearch->SetItemIndex(0);
  SetTreatyText(lstSearch->Items()->Strings(0));
}

void TfrmSSXDEdit::img1Click(TObject*) {
  if (ReadOnlyMode) return;
  // Passes an empty filter, not the text in the field, so the whole list appears even when a
  // treaty is already filled in.
  ShowSearch(QString());
}

void TfrmSSXDEdit::lstSearchClick(TObject*) {
  const int at = lstSearch->ItemIndex();
  if (at < 0 || at >= lstSearch->Count()) return;
  SetTreatyText(lstSearch->Items()->Strings(at));
  HideSearch();
}

void TfrmSSXDEdit::lstSearchKeyDown(TObject* sender, uint16_t& key, TShiftState) {
  if (key == VK_RETURN) {
    key = 0;
    lstSearchClick(sender);
    return;
  }
  if (key != VK_UP && key != VK_DOWN) return;
  // The list has not moved its selection yet when this runs, so the new position is worked out
  // here: from 2, down gives 3, and at the last of five entries it stays 4. The key is not
  // cleared, so that the list moves too.
  const int at = std::clamp(lstSearch->ItemIndex() + (key == VK_UP ? -1 : 1), 0, lstSearch->Count() - 1);
  if (at >= 0) SetTreatyText(lstSearch->Items()->Strings(at));
}

void TfrmSSXDEdit::lstSearchExit(TObject*) { HideSearch(); }

// Closes the search list on a click or activation outside it. The message is passed to the base in
// every case, so the click still has its normal effect.
void TfrmSSXDEdit::WndProc(TMessage& message) {
  if ((message.Msg == kActivateApp || message.Msg == WM_MOUSEACTIVATE || message.Msg == WM_LBUTTONDOWN ||
       message.Msg == WM_RBUTTONDOWN) &&
      pnlSearch && pnlSearch->Visible()) {
    // The pointer is converted to the panel's own coordinates, where a width of 346 means that 0
    // to 345 lie inside. A click on an entry therefore leaves the list open for its own handler.
    const TPoint at = pnlSearch->ScreenToClient(GetCursorPos());
    if (at.X < 0 || at.Y < 0 || at.X >= pnlSearch->Width() || at.Y >= pnlSearch->Height()) {
      HideSearch();
      // Takes the focus out of the treaty field, so that entering it again runs its enter handler
      // and reopens the list.
      if (btnBack->CanFocus()) btnBack->SetFocus();
    }
  }
  Tfrm_CustomedDlg::WndProc(message);
}
