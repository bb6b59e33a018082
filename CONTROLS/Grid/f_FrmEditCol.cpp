/*
 * Asks for a column, an operator, a value and the range of records for a batch change. FillColumns
 * offers the columns, and ColumnChosen fits the operator, the length and the decimals to the one
 * picked. The value is always read from EditValue, even while the deduction list is shown in its
 * place, since a choice from that list is copied into it. OkClick only checks the input and closes
 * the dialog; no record is changed here.
 */
#include "f_FrmEditCol.h"

#include "CONTROLS/vxControls/ControlMaking.h"
#include "CONTROLS/vxControls/KelSpeedButton.h"

#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/DateParsing.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostServiceIntfs.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/UIServiceIntf.h"

#include "Platform/Conversions.h"
#include "Platform/UI/KeyCodes.h"

// The dialog's layout, the columns it offers, the value's rules by column and
// the checks of OK; ShowEditCol turns the choice into the result record.

namespace {

const QString kChoose = QStringLiteral("－请选择－");
// Two fields that FillColumns offers only if the caller allows them. The first also swaps the edit
// for the list of amounts.
const QString kBasicDeduction = QStringLiteral("BQQTKC.JCFY");
const QString kPension = QStringLiteral("BQQTKC.SYYLBX");
// The value kinds of number and date columns (TVSTValueKind).
constexpr uint8_t kNumberKind = 1;
constexpr uint8_t kDateKind = 2;

// clang-format off
const char16_t* const kOperatorTexts[] = {u"", u"=", u"＋", u"－", u"×", u"÷"};
// The index is the operator's code in both tables, and the two must keep the same order. OkClick
// relies on 5 being division.
const char16_t* const kOperatorItems[] = {u"", u"＝ ", u"＋ ", u"－ ", u"× ", u"÷ "};
// clang-format on

}  // namespace

// The table covers codes 0 to 5; code 6 and above give an empty text.
QString GetEditColOperatorText(uint8_t op) {
  return op < std::size(kOperatorTexts) ? QString::fromUtf16(kOperatorTexts[op]) : QString();
}

TFrm_EditCol::TFrm_EditCol(TComponent* owner) : Tfrm_CustomedDlg(owner) {
  SetCaption(QStringLiteral("批量修改"));
  SetTitle(QStringLiteral("批量修改"));
  SetClientWidth(440);
  SetClientHeight(250);
  CreateComponents();
}

void TFrm_EditCol::CreateComponents() {
  lblCol = MakeControl<TLabel>(this, this, QStringLiteral("lblCol"), 30, 70, 100, 20);
  lblCol->SetCaption(QStringLiteral("需要修改的列："));
  CBoxCol = MakeControl<TKelComboBox>(this, this, QStringLiteral("CBoxCol"), 140, 64, 260, 30);
  CBoxCol->OnChange = [this](TObject*) { ColumnChosen(); };
  lblValue = MakeControl<TLabel>(this, this, QStringLiteral("lblValue"), 30, 116, 100, 20);
  lblValue->SetCaption(QStringLiteral("修改为："));
  BtnOperater = MakeControl<TKelSpeedButton>(this, this, QStringLiteral("BtnOperater"), 140, 110, 56, 30);
  pm1 = new TPopupMenu(this);
  pm1->SetName(QStringLiteral("pm1"));
  for (uint8_t op = 1; op <= 5; ++op) {
    auto* item = new TMenuItem(this);
    item->SetName(QStringLiteral("N%1").arg(op));
    item->SetCaption(QString::fromUtf16(kOperatorItems[op]));
    item->SetTag(op);
    // op is captured by value, so each menu item keeps its own code after the loop has moved on.
    item->OnClick = [this, op](TObject*) { ChooseOperator(op); };
    pm1->Items()->Add(item);
  }
  BtnOperater->OnClick = [this](TObject*) {
    // The basic deduction branch of ColumnChosen returns before it sets the button's enabled
    // state, so there it is this test that keeps the menu shut.
    if (FOperatorFixed) return;
    const TPoint at = BtnOperater->ClientToScreen({0, BtnOperater->Height()});
    pm1->Popup(at.X, at.Y);
  };
  EditValue = MakeControl<TKelEdit>(this, this, QStringLiteral("EditValue"), 204, 110, 196, 30);
  // A first limit only; ColumnChosen sets 10 for dates, 9 for counts and 16 for amounts.
  EditValue->SetMaxLength(12);
  EditValue->OnKeyPress = [this](TObject*, QChar& key) { ValueKeyPress(key); };
  // Pasting is blocked: the edit is read-only while Ctrl+V is down.
  EditValue->OnKeyDown = [this](TObject*, uint16_t& key, TShiftState shift) {
    if (key == 'V' && (shift & ssCtrl)) EditValue->SetReadOnly(true);
  };
  EditValue->OnKeyUp = [this](TObject*, uint16_t& key, TShiftState) {
    // Releasing either key lifts the lock, so the edit does not stay read-only when Ctrl goes up
    // before V.
    if (key == 'V' || key == VK_CONTROL) EditValue->SetReadOnly(false);
  };
  // Lies exactly over EditValue; ColumnChosen shows one of the two and hides the other.
  cbxKCBZ = MakeControl<TKelComboBox>(this, this, QStringLiteral("cbxKCBZ"), 204, 110, 196, 30);
  cbxKCBZ->SetMaxLength(7);
  cbxKCBZ->SetVisible(false);
  cbxKCBZ->OnChange = [this](TObject*) { DeductionChosen(); };
  rbOnlySelect = MakeControl<TKelRadioButton>(this, this, QStringLiteral("rbOnlySelect"), 30, 160, 130, 24);
  rbOnlySelect->SetCaption(QStringLiteral("只修改选中记录"));
  rbOnlyCurrPage = MakeControl<TKelRadioButton>(this, this, QStringLiteral("rbOnlyCurrPage"), 165, 160, 140, 24);
  rbOnlyCurrPage->SetCaption(QStringLiteral("只修改当前页记录"));
  rbOnlyCurrPage->SetChecked(true);
  rbOnlyAllPage = MakeControl<TKelRadioButton>(this, this, QStringLiteral("rbOnlyAllPage"), 310, 160, 110, 24);
  rbOnlyAllPage->SetCaption(QStringLiteral("修改全部记录"));
  btnOk = MakeControl<TKelSpeedButton>(this, pnl_Bottom, QStringLiteral("btnOk"), 230, 10, 88, 30);
  btnOk->SetCaption(QStringLiteral("确定"));
  btnOk->OnClick = [this](TObject*) { OkClick(); };
  btnColse = MakeControl<TKelSpeedButton>(this, pnl_Bottom, QStringLiteral("btnColse"), 330, 10, 88, 30);
  btnColse->SetCaption(QStringLiteral("取消"));
  btnColse->OnClick = [this](TObject*) { SetModalResult(mrCancel); };
  // Has to follow the making of BtnOperater, whose caption it sets.
  ChooseOperator(1);
}

void TFrm_EditCol::SetTitle(const QString& title) {
  lblSysTitle->SetCaption(title);
  lblSysTitle->SetWidth(std::max(lblSysTitle->Width(), 300));
}

TControl* TFrm_EditCol::OkButton() const { return btnOk; }
TControl* TFrm_EditCol::CancelButton() const { return btnColse; }
TControl* TFrm_EditCol::OperatorButton() const { return BtnOperater; }

// --- filling

void TFrm_EditCol::FillColumns(const std::vector<TEditColColumn>& columns, const QString& focusedCaption,
                               int selectedCount, bool basicDeduction, bool taxDeferredPension) {
  // The list and FFieldNames are emptied and filled in step, so a row of the box is also the index
  // of its field name. Row 0 is the prompt, with an empty field name.
  CBoxCol->Items()->Clear();
  FFieldNames.clear();
  CBoxCol->Items()->Add(kChoose);
  FFieldNames.append(QString());
  for (const TEditColColumn& c : columns) {
    const QString caption = c.Caption.trimmed();
    const QString field = c.FieldName.trimmed();
    // Columns the user cannot see or edit are left out, as are those without a caption, which
    // could not be told apart in the list.
    if (!c.Visible || caption.isEmpty() || c.Fixed || c.ReadOnly) continue;
    if (c.ValueKind != kNumberKind && c.ValueKind != kDateKind) continue;
    if (field == QStringLiteral("JCFY")) continue;
    if (field == kBasicDeduction && !basicDeduction) continue;
    if (field == kPension && !taxDeferredPension) continue;
    CBoxCol->Items()->Add(caption);
    FFieldNames.append(field);
  }
  const int index = focusedCaption.trimmed().isEmpty() ? 0 : CBoxCol->Items()->IndexOf(focusedCaption.trimmed());
  // IndexOf gives -1 when the focused column is not among those offered; the prompt is then
  // selected instead.
  CBoxCol->SetItemIndex(std::max(0, index));
  // Called directly, because setting the index from code need not raise OnChange.
  ColumnChosen();
  // A single selected row does not count as a choice of records, so the range stays as it was.
  if (selectedCount > 1) rbOnlySelect->SetChecked(true);
}

void TFrm_EditCol::FillDeductionStandards(Currency basic, const QString& regionCode) {
  cbxKCBZ->Items()->Clear();
  // The caller's amount comes first and is preselected, written with two decimals: 5000 becomes
  // 5000.00. Region codes that start with 54 get three further amounts.
  cbxKCBZ->Items()->Add(basic.ToFixed(2));
  if (regionCode.left(2) == QStringLiteral("54"))
    for (const char* amount : {"7300.00", "7900.00", "8300.00"}) cbxKCBZ->Items()->Add(QString::fromLatin1(amount));
  cbxKCBZ->SetItemIndex(0);
  // The amount is copied only while the list is showing; otherwise it would overwrite a value
  // entered for another column.
  if (cbxKCBZ->Visible()) DeductionChosen();
}

// --- choices

void TFrm_EditCol::ChooseOperator(uint8_t op) {
  FOperator = op;
  BtnOperater->SetCaption(QString::fromUtf16(kOperatorItems[op]));
}

void TFrm_EditCol::ColumnChosen() {
  const int index = CBoxCol->ItemIndex();
  // An index outside the list, such as -1 for no selection, gives an empty field name and falls
  // through to the rules by caption.
  const QString field = FFieldNames.value(index);
  const QString caption = CBoxCol->GetText();
  if (field == kBasicDeduction) {
    ChooseOperator(1);
    FOperatorFixed = true;
    EditValue->Hide();
    cbxKCBZ->Show();
    DeductionChosen();
    return;
  }
  FOperatorFixed = false;
  EditValue->Show();
  cbxKCBZ->Hide();
  // Dates are recognised by the caption, just as in OkClick. The two tests have to agree, or a
  // date would be checked as a number.
  if (caption.contains(QStringLiteral("日期"))) {
    ChooseOperator(1);
    FOperatorFixed = true;
    FDecimals = 0;
    EditValue->SetMaxLength(10);
    EditValue->SetText(QString());
  } else if (caption.contains(QStringLiteral("份数")) || caption.contains(QStringLiteral("天数")) ||
             caption.contains(QStringLiteral("月份"))) {
    ChooseOperator(1);
    FOperatorFixed = true;
    FDecimals = 0;
    // Nine digits reach 999999999 at most, which still fits a 32-bit integer.
    EditValue->SetMaxLength(9);
    EditValue->SetText(QStringLiteral("0"));
  } else {
    // Choosing an amount column puts the operator back to "=", but leaves the menu open to the
    // other four.
    ChooseOperator(1);
    FDecimals = 2;
    EditValue->SetMaxLength(16);
    EditValue->SetText(QStringLiteral("0"));
  }
  BtnOperater->SetEnabled(!FOperatorFixed);
}

void TFrm_EditCol::DeductionChosen() { EditValue->SetText(cbxKCBZ->GetText().trimmed()); }

void TFrm_EditCol::ValueKeyPress(QChar& key) {
  const char16_t c = key.unicode();
  const bool digit = c >= u'0' && c <= u'9';
  // The value is typed as text: the keys below are the whole number rule, so
  // what was typed is what the view gets.
  if (!(digit || (c == u'.' && FDecimals > 0) || c == VK_BACK || c == VK_ESCAPE)) {
    // A null key makes the edit ignore the keystroke. The minus sign is among those refused, so a
    // reduction is entered through the operator.
    key = QChar();
    return;
  }
  // Two decimals at most once the caret is behind them.
  const QString text = EditValue->GetText();
  const qsizetype point = text.indexOf(u'.');
  // In "12.34" the point is at 2 and 5 - 2 - 1 = 2 decimals follow, so a digit typed behind the
  // point is refused. With the caret at 2 or before, it still goes into the whole part.
  if (digit && point >= 0 && EditValue->SelStart() > point && text.size() - point - 1 >= FDecimals) key = QChar();
}

uint8_t TFrm_EditCol::Scope() const {
  // 0 stands for the selected records, 1 for the current page and 2 for all; the page is also the
  // result when no button is checked.
  if (rbOnlySelect->Checked()) return 0;
  return rbOnlyAllPage->Checked() ? 2 : 1;
}

// --- OK

void TFrm_EditCol::Inform(const QString& text) { GetUIService()->ShowInfo(text, QStringLiteral("提示")); }

void TFrm_EditCol::OkClick() {
  const QString column = CBoxCol->GetText().trimmed();
  if (column.isEmpty() || column == kChoose) {
    Inform(QStringLiteral("请选择需要编辑的列！"));
    return;
  }
  const QString value = EditValue->GetText().trimmed();
  if (!column.contains(QStringLiteral("日期"))) {
    double number = 0;
    if (!TryStrToFloat(value, number)) {
      Inform(QStringLiteral("您输入的数值不符合要求，请重新输入！"));
      return;
    }
    // Zero is refused only for division; with the other operators it is a valid value.
    if (FOperator == 5 && number == 0) {
      Inform(QStringLiteral("除数不能为零，请重新输入！"));
      return;
    }
  } else if (StrToDateDefEx(value, MinDateTime) == MinDateTime) {
    // MinDateTime is the parser's fallback, so getting it back means that the text was not
    // readable as a date.
    Inform(QStringLiteral("您输入的日期不符合要求，请重新输入！"));
    return;
  }
  // Reached only when every check has passed; each return above leaves the dialog open for another
  // try.
  SetModalResult(mrOk);
}
