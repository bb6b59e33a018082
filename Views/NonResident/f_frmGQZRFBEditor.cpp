// The equity-transfer schedule editor: opening it from the parameter text,
// its layout, the schedule copies it works on, binding the controls by their
// names, the declaration type, saving with the schedule's checks, stepping
// through the month's schedules, and telling the opening view when it goes.

#include "f_frmGQZRFBEditor.h"

#include "FJMViewCenter.h"
#include "f_FJMPublic.h"
#include "f_FrmFJMEditBase.h"
#include "f_FrmFJMMgr.h"

#include "CONTROLS/Grid/f_VstGridView.h"
#include "CONTROLS/vxControls/KelEdit.h"
#include "CONTROLS/vxControls/KelLabel.h"
#include "CONTROLS/vxControls/KelRadioButton.h"
#include "CONTROLS/vxControls/vxXPDateEdit.h"
#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/ExactAmount.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Platform/Conversions.h"
#include "Platform/DateTimeText.h"
#include "Platform/Exceptions.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/MessageQueue.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/Timer.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/WinUser.h"

namespace {

// Edits one schedule through three objects: the manager's own item, a baseline cloned from it, and
// a work item cloned from the baseline. The named boxes are bound to the work item; saving
// compares it with the baseline, verifies it, hands it to the manager and then copies it into the
// other two. ItemIndex must be set between construction and showing, since FormShow loads by it.
// The controls are filled one timer tick later, and the radio handlers are attached only after
// that. Stepping to a neighbour saves first, then reloads all three objects.
constexpr TColor kMarkColor = 2128383;
constexpr TColor kGreyGround = 0xF5F5F5;
constexpr TColor kTabActive = 16024898;
constexpr TColor kTabIdle = 0x333333;

// Fetched anew on each call and possibly null, so callers test the list before they index or count
// it.
IntfPtr<IFJM_GQZR_Items> ManagerItems() {
  IntfPtr<IFJM_GQZR_Items> items;
  FJM_GQZRFB_Manager()->GetItems(items);
  return items;
}

// Two values stand for "no date": a default TDateTime and MinDateTime. Both leave the date box
// empty.
bool IsNoDate(TDateTime date) { return date == TDateTime() || date == MinDateTime; }

// The property a component binds: its name after the first "_", or the whole name.
QString BoundProperty(const QString& name) {
  // edt_BTZQYMC gives BTZQYMC and rbKJYWRSB_GQZRGRSDSSBLX gives GQZRGRSDSSBLX, while pnlTop has no
  // bar and stays whole.
  const qsizetype bar = name.indexOf(QLatin1Char('_'));
  return bar < 0 ? name : name.mid(bar + 1);
}

}  // namespace

// A text that does not parse gives nullopt rather than zero, so a caller can tell a typing error
// from a real 0. " 12.345 " is trimmed, parsed and rounded to 12.35.
std::optional<Currency> GQZRAmountOfText(const QString& text) {
  Currency value;
  if (!Currency::TryParse(text.trimmed(), value)) return std::nullopt;
  return TExactAmount(value).RoundedToFen();
}

namespace {

// The editor of the parameter text's schedule, or none (logged).
Tfrm_GQZRFBEditor* CreateGQZRFBEditor(const QString& params) {
  const TLogScope scope(QStringLiteral("ShowGQZRFBEditor"));
  try {
    const IntfPtr<IBaseFuncs> funcs = GetBaseFuncs();
    int64_t handle = 0;
    // A handle that is no number becomes 0 and so meets the same refusal as a missing one.
    if (!TryStrToInt64(funcs->GetParamValue(params, QStringLiteral("PreHandle")).trimmed(), handle)) handle = 0;
    const QString id = funcs->GetParamValue(params, QStringLiteral("GQZRWYID"));
    if (handle == 0 || id.isEmpty()) {
      LogMessage(QStringLiteral("ShowGQZRFBEditor 参数【%1】异常").arg(params));
      return nullptr;
    }
    const IntfPtr<IFJM_GQZR_Items> items = ManagerItems();
    // The id is turned into a position here because MoveBy steps through the manager's list by
    // position.
    const int index = items ? items->IndexOfGQZRWYID(id) : -1;
    if (index < 0) {
      LogMessage(QStringLiteral("ShowGQZRFBEditor 唯一ID【%1】无对应的记录。").arg(id));
      return nullptr;
    }
    // Both fields are filled in after construction, so the constructor cannot rely on them;
    // ItemIndex is first read when the form shows.
    auto* editor = CreateForm<Tfrm_GQZRFBEditor>(UIApplication().Owner());
    editor->PreHandle = static_cast<HWND>(handle);
    editor->ItemIndex = index;
    return editor;
  } catch (...) {
    // An exception ends here as a log line and a null result, which ShowGQZRFBEditor turns into
    // -1.
    LogMessage(QStringLiteral("[ShowGQZRFBEditor]") + ExceptionMessage(std::current_exception()));
    return nullptr;
  }
}

// The list form's OpenEditor asks the host for a code ending in this same 09-02-16-00, so the two
// texts must change together.
const TFJMViewRow kEditorRow("09-02-16-00", "ShowGQZRFBEditor",
                             [](const TFJMViewArgs& args) -> TCustomForm* { return CreateGQZRFBEditor(args.Params); });

}  // namespace

intptr_t ShowGQZRFBEditor(const QString& params) {
  Tfrm_GQZRFBEditor* editor = CreateGQZRFBEditor(params);
  return editor ? static_cast<intptr_t>(editor->Handle()) : -1;
}

// --- the form

Tfrm_GQZRFBEditor::Tfrm_GQZRFBEditor(TComponent* owner) : Tfrm_CustomedViewer(owner) {
  SetName(QStringLiteral("frm_GQZRFBEditor"));
  SetCaption(QStringLiteral("个人股东股权转让信息表"));
  SetBounds(Left(), Top(), 1004, 640);
  SetColor(clWhite);
  // Taken once per form: a month declared while the editor is open does not switch it to
  // read-only.
  ReadOnlyMode = FJMMonthDeclared();
  BuildLayout();
  BuildGrids();
  // The button is only the visible half. SaveData also returns true at once in this mode, so
  // closing and stepping work without saving.
  if (ReadOnlyMode) btnSave->SetEnabled(false);
  OnShow = [this](TObject* sender) { FormShow(sender); };
  OnCloseQuery = [this](TObject* sender, bool& canClose) { FormCloseQuery(sender, canClose); };
  // The form destroys itself after closing, so a pointer or window handle kept from opening it is
  // dead from then on. caFree is set before FormClose is called, which therefore receives it as
  // the starting value.
  OnClose = [this](TObject* sender, TCloseAction& action) {
    action = caFree;
    FormClose(sender, action);
  };
}

Tfrm_GQZRFBEditor::~Tfrm_GQZRFBEditor() = default;

// The grids sit on the form's panels and are released first, while those panels still exist. The
// message to the opener is posted, not sent, so it is handled later from the message queue and
// cannot run code in the middle of this teardown; IsWindow covers an opener that closed earlier.
void Tfrm_GQZRFBEditor::BeforeDestruction() {
  TransferorGrid.reset();
  TransfereeGrid.reset();
  // Only the window that opened the editor hears of its end.
  if (PreHandle != 0 && IsWindow(PreHandle)) PostMessage(PreHandle, CONST_UI_MSG_FJMDataChanged, 0, 0);
  Tfrm_CustomedViewer::BeforeDestruction();
}

// Component names matter here: BindControls takes the text after the first "_" as the schedule's
// property. A box renamed in this method silently loses its value, because a name without a
// matching property is skipped.
void Tfrm_GQZRFBEditor::BuildLayout() {
  auto* top = MakeChild<TPanel>(this, this, "pnlTop", 0, 0, 1004, 282);
  top->SetAlign(alTop);
  top->SetBevelOuter(bvNone);
  top->SetColor(clWhite);

  KelLabel1 = MakeChild<TKelLabel>(this, top, "KelLabel1", 20, 18, 230, 20);
  KelLabel1->SetCaption(QStringLiteral("股权转让个人所得税申报类型："));
  rbKJYWRSB_GQZRGRSDSSBLX = MakeChild<TKelRadioButton>(this, top, "rbKJYWRSB_GQZRGRSDSSBLX", 250, 16, 130, 22);
  rbKJYWRSB_GQZRGRSDSSBLX->SetCaption(QStringLiteral("扣缴义务人申报"));
  rbBTZQYSB_GQZRGRSDSSBLX = MakeChild<TKelRadioButton>(this, top, "rbBTZQYSB_GQZRGRSDSSBLX", 400, 16, 130, 22);
  rbBTZQYSB_GQZRGRSDSSBLX->SetCaption(QStringLiteral("被投资企业申报"));

  auto* bar = MakeChild<TPanel>(this, top, "", 20, 54, 4, 18);
  bar->SetBevelOuter(bvNone);
  bar->SetColor(kTabActive);
  lbl1 = MakeChild<TLabel>(this, top, "lbl1", 30, 52, 200, 22);
  SetHouseFont(lbl1->Font(), -16, 0x333333, TFontStyles(fsBold));
  lbl1->SetCaption(QStringLiteral("被投资企业信息"));

  // Two fields a row: a marked label right-aligned before its box.
  constexpr int kLabelWidth = 290, kBoxWidth = 180, kRowHeight = 38, kFirstRow = 84;
  const auto label = [&](const QString& caption, int left, int y, int width) {
    // The required mark is drawn before a left-aligned caption.
    auto* l = MakeChild<TKelLabel>(this, top, "", left, y + 6, width, 20);
    l->SetCaption(caption);
    l->SetMarked(true);
    l->SetMarkColor(kMarkColor);
    l->SetMarkPadding(8);
    return l;
  };
  // ISNumber does more than restrict typing: BindControls formats each box whose style is not
  // ISText to two decimals.
  const auto amount = [&](const char* name, int left, int y, int width) {
    auto* edit = MakeChild<TKelEdit>(this, top, name, left, y, width, 30);
    edit->SetInputStyle(ISNumber);
    edit->SetDecimalLength(2);
    edit->SetMaxLength(18);
    edit->SetAlignment(taRightJustify);
    edit->SetText(QStringLiteral("0.00"));
    return edit;
  };
  // Places the label and returns the top left corner of the box beside it. Row 1, pair 1 gives
  // left = 20 + 470 = 490, so the box stands at x = 490 + 290 = 780 and y = 84 + 38 = 122.
  const auto field = [&](int row, int pair, const QString& caption) {
    const int left = 20 + pair * (kLabelWidth + kBoxWidth);
    label(caption, left, kFirstRow + row * kRowHeight, kLabelWidth - 8);
    return std::pair{left + kLabelWidth, kFirstRow + row * kRowHeight};
  };
  {
    auto [x, y] = field(0, 0, QStringLiteral("被投资企业统一社会信用代码："));
    edt_BTZQYKJYWRBM = MakeChild<TKelEdit>(this, top, "edt_BTZQYKJYWRBM", x, y, kBoxWidth, 30);
    edt_BTZQYKJYWRBM->SetMaxLength(20);
  }
  {
    auto [x, y] = field(0, 1, QStringLiteral("被投资企业名称："));
    edt_BTZQYMC = MakeChild<TKelEdit>(this, top, "edt_BTZQYMC", x, y, kBoxWidth, 30);
    edt_BTZQYMC->SetMaxLength(200);
    // Only the starting state; BindControls and ResetCompanyFields later set read-only by
    // declaration type.
    SetEditReadOnly(edt_BTZQYMC, true);
    edt_BTZQYMC->SetColor(kGreyGround);
  }
  {
    auto [x, y] = field(1, 0, QStringLiteral("被投资企业注册资本（投资额）："));
    edt_BTZQYZCZB = amount("edt_BTZQYZCZB", x, y, kBoxWidth);
  }
  {
    auto [x, y] = field(1, 1, QStringLiteral("股权转让时间："));
    dt_GQZRSJ = MakeChild<TvxFennickDateEdit>(this, top, "dt_GQZRSJ", x, y, kBoxWidth, 30);
    dt_GQZRSJ->SetCalendarMode(cmDays);
    dt_GQZRSJ->SetDateFmt(QStringLiteral("yyyy.m.d"));
    dt_GQZRSJ->SetDisplayText(QStringLiteral("请选择日期"));
  }
  {
    auto [x, y] = field(2, 0, QStringLiteral("转让时企业账面净资产金额："));
    edt_ZRSQYZMJZCJE = amount("edt_ZRSQYZMJZCJE", x, y, kBoxWidth);
  }
  {
    auto [x, y] = field(2, 1, QStringLiteral("拥有规定资产的企业转让时净资产公允价值："));
    edt_YYGDZCDQYZRSJZCGYJZ = amount("edt_YYGDZCDQYZRSJZCGYJZ", x, y, kBoxWidth);
  }
  // The parts of the net assets, in brackets on one row.
  const int partsTop = kFirstRow + 3 * kRowHeight;
  auto* open = MakeChild<TLabel>(this, top, "", 20, partsTop + 6, 50, 20);
  open->SetCaption(QStringLiteral("（其中"));
  struct TPart {
    const char* Name;
    const char16_t* Caption;
    TKelEdit** Edit;
  };
  // Each entry holds the address of the form's member, so the loop both creates the box and stores
  // it where the other methods expect it.
  const TPart parts[] = {{"edt_SSZB", u"实收资本：", &edt_SSZB},
                         {"edt_ZBGJ", u"资本公积：", &edt_ZBGJ},
                         {"edt_YYGJ", u"盈余公积：", &edt_YYGJ},
                         {"edt_WFPLR", u"未分配利润：", &edt_WFPLR},
                         {"edt_QTZCJE", u"其他：", &edt_QTZCJE}};
  // Five parts of 182 pixels start at 64, 246, 428, 610 and 792, which leaves x at 974 for the
  // closing bracket, inside the width of 1004. A box ends at x + 178, 4 pixels before the next
  // label.
  int x = 64;
  for (const TPart& part : parts) {
    label(QString::fromUtf16(part.Caption), x, partsTop, 96);
    *part.Edit = amount(part.Name, x + 104, partsTop, 74);
    x += 182;
  }
  MakeChild<TLabel>(this, top, "", x, partsTop + 6, 20, 20)->SetCaption(QStringLiteral("）"));

  // The two tabs over the lists.
  const int tabsTop = partsTop + kRowHeight + 6;
  // With partsTop at 198 the tabs start at 242 and end at 266, inside the top panel's height of
  // 282.
  const auto tab = [&](const char* name, const QString& caption, int left) {
    auto* t = MakeChild<TLabel>(this, top, name, left, tabsTop, 130, 24);
    SetHouseFont(t->Font(), -16, kTabIdle, TFontStyles(fsBold));
    t->SetCaption(caption);
    t->SetCursor(crHandPoint);
    return t;
  };
  Label7 = tab("Label7", QStringLiteral("股权出让方信息"), 20);
  Label7->OnClick = [this](TObject* sender) { Label7Click(sender); };
  Label1 = tab("Label1", QStringLiteral("股权受让方信息"), 170);
  Label1->OnClick = [this](TObject* sender) { Label1Click(sender); };

  auto* bottom = MakeChild<TPanel>(this, this, "pnlBottom", 0, 590, 1004, 50);
  bottom->SetAlign(alBottom);
  bottom->SetBevelOuter(bvNone);
  bottom->SetColor(clWhite);
  btnPre = MakeKelButton(this, bottom, "btnPre", QStringLiteral("上一条"), 20, 9, 80, 32);
  btnPre->OnClick = [this](TObject* sender) { btnPreClick(sender); };
  btnNext = MakeKelButton(this, bottom, "btnNext", QStringLiteral("下一条"), 110, 9, 80, 32);
  btnNext->OnClick = [this](TObject* sender) { btnNextClick(sender); };
  btnSave = MakeKelButton(this, bottom, "btnSave", QStringLiteral("保存"), 814, 9, 80, 32);
  btnSave->OnClick = [this](TObject* sender) { btnSaveClick(sender); };
  btnBack = MakeKelButton(this, bottom, "btnBack", QStringLiteral("返回"), 904, 9, 80, 32);
  btnBack->OnClick = [this](TObject* sender) { btnBackClick(sender); };

  pnlTransferorList = MakeChild<TPanel>(this, this, "pnlTransferorList", 0, 282, 1004, 308);
  pnlTransferorList->SetAlign(alClient);
  pnlTransferorList->SetBevelOuter(bvNone);
  pnlTransferorList->SetColor(clWhite);
  auto* person = MakeChild<TPanel>(this, pnlTransferorList, "pnlPerson", 0, 0, 1004, 44);
  person->SetAlign(alTop);
  person->SetBevelOuter(bvNone);
  person->SetColor(clWhite);
  // These boxes stay read-only in both modes, because BindControls lifts the lock for the two
  // company boxes only.
  const auto personField = [&](const char* name, const QString& caption, int left) {
    auto* l = MakeChild<TKelLabel>(this, person, "", left, 13, 110, 20);
    l->SetCaption(caption);
    l->SetMarked(true);
    l->SetMarkColor(kMarkColor);
    l->SetMarkPadding(8);
    auto* edit = MakeChild<TKelEdit>(this, person, name, left + 116, 7, 220, 30);
    SetEditReadOnly(edit, true);
    edit->SetColor(kGreyGround);
    edit->SetTabStop(false);
    return edit;
  };
  edt_XM = personField("edt_XM", QStringLiteral("姓名："), 20);
  edt_NSRSBH = personField("edt_NSRSBH", QStringLiteral("纳税人识别号："), 380);
  // No member holds this panel: BuildGrids finds it by this name to place the transferor grid on
  // it, so the two texts must agree.
  auto* terms = MakeChild<TPanel>(this, pnlTransferorList, "pnlTransferorGrid", 20, 44, 964, 264);
  terms->SetAlign(alClient);
  terms->SetBevelOuter(bvNone);
  terms->SetColor(clWhite);

  pnlTransfereeList = MakeChild<TPanel>(this, this, "pnlTransfereeList", 0, 282, 1004, 308);
  pnlTransfereeList->SetAlign(alClient);
  pnlTransfereeList->SetBevelOuter(bvNone);
  pnlTransfereeList->SetColor(clWhite);
  // Both list panels are client-aligned over the same area, so one at a time may be visible.
  // Label7Click and Label1Click swap them and recolour the tabs.
  pnlTransfereeList->SetVisible(false);

  // The handler empties the company name. Should setting the text in code raise it too, the name
  // has to be written after the code. The radio handlers do so, and BindControls does as well,
  // since it follows creation order and the code box is created before the name box.
  edt_BTZQYKJYWRBM->OnChange = [this](TObject* sender) { edt_BTZQYKJYWRBMChange(sender); };

  tmr1 = new TTimer(this);
  tmr1->SetName(QStringLiteral("tmr1"));
  // Off until FormShow has loaded a schedule. The interval of 1 ms lets the form finish showing
  // before the controls and grids are filled.
  tmr1->SetEnabled(false);
  tmr1->SetInterval(1);
  tmr1->OnTimer = [this](TObject* sender) { tmr1Timer(sender); };
}

void Tfrm_GQZRFBEditor::BuildGrids() {
  TransferorGrid =
      std::make_unique<TVSTGridViewer>(static_cast<TWinControl*>(FindComponent(QStringLiteral("pnlTransferorGrid"))));
  InitGrid(TransferorGrid.get(), true);
  TransfereeGrid = std::make_unique<TVSTGridViewer>(pnlTransfereeList);
  InitGrid(TransfereeGrid.get(), false);
}

QList<TKelEdit*> Tfrm_GQZRFBEditor::AmountEdits() const {
  return {edt_BTZQYZCZB, edt_ZRSQYZMJZCJE, edt_SSZB,   edt_ZBGJ,
          edt_YYGJ,      edt_WFPLR,        edt_QTZCJE, edt_YYGDZCDQYZRSJZCGYJZ};
}

// --- loading and binding

void Tfrm_GQZRFBEditor::LoadItem() {
  const IntfPtr<IFJM_GQZRFB_Manager> manager = FJM_GQZRFB_Manager();
  const IntfPtr<IFJM_GQZR_Items> items = ManagerItems();
  SourceItem = items ? items->GetItem(ItemIndex) : nullptr;
  // Thrown before BaselineItem and WorkItem are replaced.
  if (!SourceItem) throw Exception(QStringLiteral("股权转让信息不存在。"));
  SourceItem->Clone(BaselineItem);
  IntfPtr<IFJM_GQZR_TRANSFEROR_Items> terms;
  IntfPtr<IFJM_GQZR_TRANSFEREE_Items> transferees;
  BaselineItem->GetTransferorItems(terms);
  BaselineItem->GetTransfereeItems(transferees);
  // A schedule without rows gets one blank row in each list, so there is something to edit. The
  // rows go into the baseline before WorkItem is cloned from it; added to the work item alone,
  // they would make an untouched schedule look changed and bring up the save question.
  if (terms->GetCount() == 0) {
    IntfPtr<IFJM_GQZR_TRANSFEROR_Item> term;
    manager->NewTransferorItem(term);
    terms->Add(term.get());
  }
  if (transferees->GetCount() == 0) {
    IntfPtr<IFJM_GQZR_TRANSFEREE_Item> transferee;
    manager->NewTransfereeItem(transferee);
    // Type 0 is the withholding agent's own declaration, so the new transferee starts as the
    // current agent with SRFLX 2, matching what a click on that radio writes into existing rows.
    // For other types the row stays blank.
    if (BaselineItem->GetGQZRGRSDSSBLX() == 0) {
      const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
      transferee->SetSRFLX(2);
      transferee->SetKJYWRBM(agent ? agent->GetNSRSBH() : QString());
      transferee->SetKJYWRMC(agent ? agent->GetNSRMC() : QString());
    }
    transferees->Add(transferee.get());
  }
  BaselineItem->Clone(WorkItem);
}

void Tfrm_GQZRFBEditor::RefreshAll() {
  BindControls(true);
  ReloadGrids();
}

// Walks the components the form owns and handles those whose name yields a property of the
// schedule. Values pass as text both ways. The declaration type and InvestedDJXH do not fit this
// scheme and are moved by hand at the end.
void Tfrm_GQZRFBEditor::BindControls(bool toControls) {
  if (!WorkItem) return;
  for (int i = 0; i < ComponentCount(); ++i) {
    auto* control = dynamic_cast<TWinControl*>(Components(i));
    if (!control) continue;
    const QString property = BoundProperty(control->Name());
    if (!WorkItem->HasProperty(property)) continue;
    if (auto* edit = dynamic_cast<TKelEdit*>(control)) {
      if (toControls) {
        const QString value = WorkItem->GetValue(property);
        // An empty value shows as 0.00 and "12.5" as 12.50; a value that is no number is shown as
        // it stands rather than replaced by zero.
        if (edit->InputStyle() != ISText) {
          const std::optional<Currency> amount = GQZRAmountOfText(value.isEmpty() ? QStringLiteral("0") : value);
          edit->SetText(amount ? amount->ToFixed(2) : value);
        } else {
          edit->SetText(value);
        }
        // Type 1 locks code and name, because there the invested company is the agent itself; type
        // 0 opens both for typing. Other boxes keep the state the layout gave them unless the
        // whole form is read-only.
        if (ReadOnlyMode)
          SetEditReadOnly(edit, true);
        else if (edit == edt_BTZQYKJYWRBM || edit == edt_BTZQYMC)
          SetEditReadOnly(edit, WorkItem->GetGQZRGRSDSSBLX() == 1);
      } else {
        WorkItem->SetValue(property, edit->GetText().trimmed());
      }
    } else if (auto* date = dynamic_cast<TvxFennickDateEdit*>(control)) {
      if (toControls) {
        const TDateTime value = GetBaseFuncs()->StrToDateDef(WorkItem->GetValue(property), TDateTime());
        // SetDate on a missing date would show a false day, so the box is emptied instead.
        if (IsNoDate(value))
          date->SetText(QString());
        else
          date->SetDate(value);
        if (ReadOnlyMode) date->SetEnabled(false);
      } else if (date->GetText().trimmed().isEmpty()) {
        // An empty box keeps a schedule without a date as it was read.
        if (!IsNoDate(WorkItem->GetGQZRSJ())) WorkItem->SetGQZRSJ(TDateTime());
      } else {
        // Written in one fixed form, for example 2020-03-05, whatever format the box displays.
        WorkItem->SetValue(property, FormatDateTime(u"yyyy-mm-dd", date->Date()));
      }
    } else if (auto* radio = dynamic_cast<TKelRadioButton*>(control)) {
      // Both radio names end in the same property, so the name cannot tell which one to check;
      // that is decided after the loop.
      if (toControls && ReadOnlyMode) radio->SetEnabled(false);
    }
  }
  if (toControls) {
    // No control shows this value, so the form carries it between loading and saving.
    InvestedDJXH = WorkItem->GetBTZQYDJXH();
    if (WorkItem->GetGQZRGRSDSSBLX() != 0)
      rbBTZQYSB_GQZRGRSDSSBLX->SetChecked(true);
    else
      rbKJYWRSB_GQZRGRSDSSBLX->SetChecked(true);
  } else {
    WorkItem->SetBTZQYDJXH(InvestedDJXH);
    // The two radios map to 0 and 1, and the type reaches the work item only here. Until then the
    // radios, not WorkItem, hold the current choice.
    WorkItem->SetGQZRGRSDSSBLX(rbKJYWRSB_GQZRGRSDSSBLX->Checked() ? 0 : 1);
  }
}

void Tfrm_GQZRFBEditor::edt_BTZQYKJYWRBMChange(TObject*) {
  // A company code typed anew clears the name that belonged to the old one.
  edt_BTZQYMC->SetText(QString());
}

// --- showing

void Tfrm_GQZRFBEditor::FormShow(TObject*) {
  const TLogScope scope(QStringLiteral("Tfrm_GQZRFBEditor.FormShow"));
  Guarded(scope, nullptr, [&] {
    // If loading throws, the timer is never started, so nothing is bound and the radio handlers
    // stay unattached.
    LoadItem();
    Label7Click(nullptr);
    tmr1->SetEnabled(true);
  });
}

void Tfrm_GQZRFBEditor::tmr1Timer(TObject*) {
  // Makes the timer fire once: it is stopped before the work, so a slow fill cannot be started
  // again.
  tmr1->SetEnabled(false);
  RefreshAll();
  UpdateNavButtons();
  // Only now: setting the radios while filling the form must trigger nothing.
  rbBTZQYSB_GQZRGRSDSSBLX->OnClick = [this](TObject* sender) { rbBTZQYSB_GQZRGRSDSSBLXClick(sender); };
  rbKJYWRSB_GQZRGRSDSSBLX->OnClick = [this](TObject* sender) { rbKJYWRSB_GQZRGRSDSSBLXClick(sender); };
}

void Tfrm_GQZRFBEditor::Label7Click(TObject*) {
  pnlTransferorList->SetVisible(true);
  pnlTransfereeList->SetVisible(false);
  Label7->Font()->SetColor(kTabActive);
  Label1->Font()->SetColor(kTabIdle);
}

void Tfrm_GQZRFBEditor::Label1Click(TObject*) {
  pnlTransferorList->SetVisible(false);
  pnlTransfereeList->SetVisible(true);
  Label7->Font()->SetColor(kTabIdle);
  Label1->Font()->SetColor(kTabActive);
}

// --- the declaration type

void Tfrm_GQZRFBEditor::ResetCompanyFields() {
  // Asks the radio and not WorkItem, which still holds the old type until the next write-back.
  SetEditReadOnly(edt_BTZQYKJYWRBM, ReadOnlyMode || rbBTZQYSB_GQZRGRSDSSBLX->Checked());
  SetEditReadOnly(edt_BTZQYMC, edt_BTZQYKJYWRBM->ReadOnly());
  // The amounts and the date describe the invested company, which the switch of type has just
  // replaced.
  for (TKelEdit* edit : AmountEdits()) edit->SetText(QStringLiteral("0.00"));
  dt_GQZRSJ->SetText(QString());
}

void Tfrm_GQZRFBEditor::rbBTZQYSB_GQZRGRSDSSBLXClick(TObject*) {
  // A click that leaves the radio unchecked must not overwrite the company.
  if (!rbBTZQYSB_GQZRGRSDSSBLX->Checked()) return;
  const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
  edt_BTZQYKJYWRBM->SetText(agent ? agent->GetNSRSBH() : QString());
  edt_BTZQYMC->SetText(agent ? agent->GetNSRMC() : QString());
  // The code, name and DJXH must describe the same company, so they are replaced together; without
  // an agent all three become empty.
  InvestedDJXH = agent ? agent->GetDJXH() : QString();
  ResetCompanyFields();
}

// The company is now someone else's and has to be typed, so its fields are emptied. The agent
// becomes the transferee instead: the rows of the work item take its number and name.
void Tfrm_GQZRFBEditor::rbKJYWRSB_GQZRGRSDSSBLXClick(TObject*) {
  edt_BTZQYKJYWRBM->SetText(QString());
  edt_BTZQYMC->SetText(QString());
  InvestedDJXH.clear();
  ResetCompanyFields();
  if (ReadOnlyMode || !WorkItem) return;
  const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
  const QString number = agent ? agent->GetNSRSBH() : QString();
  const QString name = agent ? agent->GetNSRMC() : QString();
  IntfPtr<IFJM_GQZR_TRANSFEREE_Items> transferees;
  WorkItem->GetTransfereeItems(transferees);
  bool changed = false;
  for (int i = 0; transferees && i < transferees->GetCount(); ++i) {
    const IntfPtr<IFJM_GQZR_TRANSFEREE_Item> row = transferees->GetItem(i);
    if (!row) continue;
    // Only type 1 is turned into 2; other values stay. Number and name are replaced whatever the
    // type.
    if (row->GetSRFLX() == 1) {
      row->SetSRFLX(2);
      changed = true;
    }
    // Letter case is ignored, so a number differing only in case is left as typed, unlike the
    // comparison in SaveData.
    if (row->GetKJYWRBM().compare(number, Qt::CaseInsensitive) != 0) {
      row->SetKJYWRBM(number);
      changed = true;
    }
    if (row->GetKJYWRMC().compare(name, Qt::CaseInsensitive) != 0) {
      row->SetKJYWRMC(name);
      changed = true;
    }
  }
  if (changed) TransfereeGrid->MainTree()->Invalidate();
}

// --- saving and leaving

bool Tfrm_GQZRFBEditor::SaveData(bool explicitSave) {
  // True lets closing and stepping go on in a declared month.
  if (ReadOnlyMode) return true;
  // A cell still being edited holds text the work item does not have yet. Ending the edit before
  // the comparison keeps the last typed cell from being missed.
  TransferorGrid->EndEdit();
  TransfereeGrid->EndEdit();
  const TLogScope scope(QStringLiteral("Tfrm_GQZRFBEditor.SaveData"));
  // Stays false on a failed check, a refused save or an exception, so the caller neither closes
  // nor steps away.
  bool result = false;
  Guarded(scope, nullptr, [&] {
    // WorkItem lags behind the boxes until this call, so it has to come before the comparison.
    BindControls(false);
    // Letter case counts: a corrected credit code or name is a change.
    if (WorkItem->IsEqual(BaselineItem.get())) {
      // Pressing save without a change ends here too, with no message and no call to the manager.
      result = true;
      return;
    }
    const IntfPtr<IUIService> ui = GetUIService();
    // Declining still returns true. The edits then live only in WorkItem and vanish with the form
    // or with the next LoadItem.
    if (!explicitSave && !ui->Confirm(QStringLiteral("当前页面数据已更改，是否保存？"), QString())) {
      result = true;
      return;
    }
    QString message;
    // The argument comes out as "CHECK=ALL". The check runs before the manager is called, so a
    // schedule that fails it is not stored.
    if (!WorkItem->Verify(QStringLiteral("%1=%2").arg(QStringLiteral("CHECK"), QStringLiteral("ALL")), message)) {
      IntfPtr<IErrorInfo> errors;
      CreateErrorInfo(errors);
      errors->Add(1, message);
      ShowErrorResult(QStringLiteral("校验结果"), errors.get(), QStringLiteral("关闭"));
      return;
    }
    const IntfPtr<IFJM_GQZRFB_Manager> manager = FJM_GQZRFB_Manager();
    // Zero means success. On any other result SourceItem and BaselineItem keep their old values,
    // so the edits still count as unsaved.
    if (manager->SaveObject(WorkItem.get(), false) != 0) {
      IntfPtr<IErrorInfo> errors;
      manager->GetErrorInfo(errors);
      ui->ShowInfo(errors ? errors->GetText() : QString(), QString());
      return;
    }
    // The manager's own schedule takes the saved values, so every view holding it sees them.
    SourceItem->CopyFrom(WorkItem.get());
    // Without this the next close or step would find a difference and ask about changes already
    // saved.
    BaselineItem->CopyFrom(WorkItem.get());
    if (explicitSave) ui->ShowInfo(QStringLiteral("保存成功。"), QString());
    result = true;
  });
  return result;
}

// Closing asks before it saves, and a false result keeps the window open.
void Tfrm_GQZRFBEditor::FormCloseQuery(TObject*, bool& canClose) { canClose = SaveData(false); }

// The result is not needed, since the form stays open either way.
void Tfrm_GQZRFBEditor::btnSaveClick(TObject*) { SaveData(true); }

// Unsaved edits are dealt with by the close query that Close raises.
void Tfrm_GQZRFBEditor::btnBackClick(TObject*) { Close(); }

void Tfrm_GQZRFBEditor::btnPreClick(TObject*) {
  // Disabled at once, so a second click during saving or loading cannot step twice; MoveBy ends by
  // setting the proper state.
  btnPre->SetEnabled(false);
  MoveBy(-1);
}

void Tfrm_GQZRFBEditor::btnNextClick(TObject*) {
  btnNext->SetEnabled(false);
  MoveBy(1);
}

void Tfrm_GQZRFBEditor::MoveBy(int step) {
  const TLogScope scope(QStringLiteral("Tfrm_GQZRFBEditor.MoveBy"));
  // Must come before ItemIndex moves, because it works on the three objects of the current
  // schedule.
  if (SaveData(false)) {
    SetEnabled(false);
    Guarded(scope, nullptr, [&] {
      // The range is not tested here: UpdateNavButtons keeps the button at either end of the list
      // disabled.
      ItemIndex += step;
      LoadItem();
      RefreshAll();
    });
  }
  // Reached after a refused save as well, so the form and its buttons recover in each case.
  SetEnabled(true);
  UpdateNavButtons();
}

void Tfrm_GQZRFBEditor::UpdateNavButtons() {
  const IntfPtr<IFJM_GQZR_Items> items = ManagerItems();
  const int count = items ? items->GetCount() : 0;
  // With three schedules, index 0 allows only "next" and index 2 only "previous"; with a single
  // one both are off.
  btnPre->SetEnabled(count > 0 && ItemIndex != 0);
  btnNext->SetEnabled(count > 0 && count != ItemIndex + 1);
}
