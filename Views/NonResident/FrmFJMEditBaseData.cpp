// The edit dialog's data: reading the registered controls into the working
// item and writing them back, the recalculation on every change, the
// verification with its balloons, the save and the close question.

#include "f_FJMPublic.h"
#include "f_FrmFJMEditBase.h"

#include "CONTROLS/vxControls/KelCheckBox.h"
#include "CONTROLS/vxControls/KelComboBox.h"
#include "CONTROLS/vxControls/KelComboBoxEx.h"
#include "CONTROLS/vxControls/KelEdit.h"
#include "CONTROLS/vxControls/KelRadioButton.h"
#include "CONTROLS/vxControls/f_IntelligentSearch.h"
#include "CONTROLS/vxControls/vxXPDateEdit.h"
#include "Common/Framework/CodeDictIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Platform/DateTimeText.h"
#include "Platform/Exceptions.h"

#include "Business/NonResident/Items/TaxItemKindIntfs.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kChoose = QStringLiteral("－请选择－");

// The text of a property as an edit shows it: numbers with the edit's decimals.
QString EditText(TKelEdit* edit, const QString& value) {
  // Text edits show the value untouched. In a number edit a value that does not parse is also
  // shown as it is, so bad stored data stays visible. With two decimals "1234.5" becomes
  // "1234.50".
  if (edit->InputStyle() == ISText) return value;
  Currency amount;
  if (!Currency::TryParse(value.trimmed(), amount)) return value;
  return amount.ToFixed(edit->DecimalLength());
}

}  // namespace

// --- writing the view

void TfrmFJMEditBase::SetDataToView() { DoShowData(nullptr); }

// The control in except is skipped, so the field the user is typing in is not reformatted under
// the caret. The type tests run in order and the first match decides which writer is used;
// controls of other types are passed over. AfterShowData runs on each pass, whether or not a
// control was skipped.
void TfrmFJMEditBase::DoShowData(TControl* except) {
  for (const auto& [name, control] : FRegistry) {
    if (control == except) continue;
    Logged("DoShowData", [&, control = control] {
      if (dynamic_cast<TIntelligentSearch*>(control))
        WriteDataToIntelligentSearch(control);
      else if (dynamic_cast<TKelEdit*>(control))
        WriteDataToFennickEdit(control);
      else if (dynamic_cast<TKelComboBox*>(control))
        WriteDataToKelComboBox(control);
      else if (dynamic_cast<TvxFennickDateEdit*>(control))
        WriteDataToDateEdit(control);
    });
  }
  AfterShowData();
}

// DoDataChangeEvent ends in this write, and a change event raised by SetText would lead back into
// it, so the text is set through Quietly.
void TfrmFJMEditBase::WriteDataToFennickEdit(TControl* control) {
  auto* edit = dynamic_cast<TKelEdit*>(control);
  if (!edit) return;
  const QString value = FTaxItem->GetValue(PropertyOf(control));
  Quietly(edit, [&] { edit->SetText(EditText(edit, value)); });
}

void TfrmFJMEditBase::WriteDataToIntelligentSearch(TControl* control) {
  control->SetText(FTaxItem->GetValue(PropertyOf(control)));
}

// A value that is no date blanks the edit, which ReadDataFromDateEdit in turn reads as
// MinDateTime.
void TfrmFJMEditBase::WriteDataToDateEdit(TControl* control) {
  auto* edit = dynamic_cast<TvxFennickDateEdit*>(control);
  if (!edit) return;
  TDateTime date;
  if (TryStrToDateTime(FTaxItem->GetValue(PropertyOf(control)), date))
    edit->SetDate(date);
  else
    edit->SetText(QString());
}

void TfrmFJMEditBase::SetZYKCJZEEditable(bool editable) {
  // Read only it keeps its white ground and loses its side lines.
  SetEditReadOnly(edtEdtZYKCJZE, !editable);
  edtEdtZYKCJZE->SetColor(clWhite);
}

// Fills and selects in one of three ways: the rates come from the item, the JZLX kinds from the
// code dictionary, and other boxes keep the list they have.
void TfrmFJMEditBase::WriteDataToKelComboBox(TControl* control) {
  auto* combo = dynamic_cast<TKelComboBox*>(control);
  if (!combo) return;
  const QString property = PropertyOf(control);
  Quietly(combo, [&] {
    if (property == QLatin1String("SL")) {
      QString list;
      int32_t defaultIndex = 0;
      FTaxItem->GetSLList(list, defaultIndex);
      combo->Items()->SetText(list);
      combo->SetItemIndex(defaultIndex);
      // The rate is looked up by its text with two decimals, so 20 is sought as "20.00". A rate
      // the list lacks gives -1, which max turns into 0, the first entry.
      const int index = combo->Items()->IndexOf(FTaxItem->GetSL().ToFixed(2));
      combo->SetItemIndex(std::max(0, index));
    } else if (property == QLatin1String("JZLX")) {
      // Without the dictionary the box is left as it was. The selection is found by code here, but
      // ReadDataFromKelComboBox stores the item index, so the two agree only while the
      // dictionary's codes are 0, 1, 2 and so on in list order.
      const IntfPtr<ICodeDict> kinds = CodeDictManager()->GetCodeDictByCode(QString::fromUtf16(kYXLZJZECodeDictCode));
      if (!kinds) return;
      combo->Items()->SetText(kinds->GetCaptionList());
      const int index = kinds->IndexOfCode(QString::number(FTaxItem->GetJZLX()));
      combo->SetItemIndex(index < 0 ? 0 : index);
      // Entry 2 is the one kind whose ZYKCJZE amount the user may type; ProcessDataOnChange
      // applies the same rule after a change.
      if (combo->Visible()) SetZYKCJZEEditable(combo->ItemIndex() == 2);
    } else {
      const QString text = FTaxItem->GetValue(property);
      int index = combo->Items()->IndexOf(text);
      // A stored value the list lacks is offered and kept, so that reading
      // the view back stores it unchanged.
      if (index < 0) index = combo->Items()->Add(text);
      combo->SetItemIndex(index);
    }
  });
}

// --- reading the view

void TfrmFJMEditBase::SetViewToData() {
  // A new entry (FMode 0) without an existing record is the one INSERT case; FMode 0 with
  // FExistData set is an UPDATE. DoSave reads this tag back after saving to choose between
  // refreshing a row and adding one.
  FTaxItem->SetTagValue(QStringLiteral("SAVETYPE"),
                        FMode != 0 || FExistData ? QStringLiteral("UPDATE") : QStringLiteral("INSERT"));
  for (const auto& [name, control] : FRegistry) {
    // A plain copy for the lambda, as older compilers refuse to capture a structured binding.
    TControl* c = control;
    Logged("SetViewToData", [&] { GetCurrentControlValue(c); });
  }
}

void TfrmFJMEditBase::GetCurrentControlValue(TControl* control) {
  if (dynamic_cast<TKelEdit*>(control))
    ReadDataFromFennickEdit(control);
  else if (dynamic_cast<TKelComboBox*>(control))
    ReadDataFromKelComboBox(control);
  else if (dynamic_cast<TvxFennickDateEdit*>(control))
    ReadDataFromDateEdit(control);
}

void TfrmFJMEditBase::ReadDataFromFennickEdit(TControl* control) {
  auto* edit = dynamic_cast<TKelEdit*>(control);
  if (edit) FTaxItem->SetValue(PropertyOf(control), edit->GetText().trimmed());
}

// JZLX is stored as the position in the list, not as its caption. For the other boxes the "please
// choose" entry is not stored, so the item keeps the value it had.
void TfrmFJMEditBase::ReadDataFromKelComboBox(TControl* control) {
  auto* combo = dynamic_cast<TKelComboBox*>(control);
  if (!combo) return;
  const QString property = PropertyOf(control);
  if (property == QLatin1String("JZLX")) {
    FTaxItem->SetJZLX(combo->ItemIndex());
    return;
  }
  const QString text = combo->GetText().trimmed();
  if (text != kChoose) FTaxItem->SetValue(property, text);
}

void TfrmFJMEditBase::ReadDataFromDateEdit(TControl* control) {
  auto* edit = dynamic_cast<TvxFennickDateEdit*>(control);
  if (!edit) return;
  const QString text = edit->GetText().trimmed();
  // The property is given a date text even for a blank edit: MinDateTime stands for "no date".
  FTaxItem->SetValue(PropertyOf(control), text.isEmpty() ? FormatDateTime(u"yyyy-mm-dd", MinDateTime)
                                                         : FormatDateTime(u"yyyy-mm-dd", edit->Date()));
}

// --- the change of a control

void TfrmFJMEditBase::DoDataChangeEvent(TObject* sender) {
  // One change runs the whole round: the hook, all registered controls into the item, the changed
  // column into the tag, the calculation, and the results back into the other controls. The whole
  // view is read, not just the sender, so the calculation sees what is on screen.
  Logged("DoDataChangeEvent", [&] {
    auto* control = dynamic_cast<TControl*>(sender);
    if (OnDataChanging) OnDataChanging(sender);
    SetViewToData();
    const QString property = PropertyOf(control);
    if (property.isEmpty()) throw Exception(QStringLiteral("获取属性出错：") + (control ? control->Name() : QString()));
    // Must come before the calculation, since ProcessDataOnChange hands the item's tag to CalcTax.
    // After a failed calculation the view is not rewritten and keeps what was typed.
    SetUserChangeColumn(property);
    if (ProcessDataOnChange()) DoShowData(control);
  });
}

// In FMode 1 the ZYKCJZE column is marked as the user's along with the changed one: a change of
// "SL" gives "SL|ZYKCJZE", while "SJJZE" stays alone.
void TfrmFJMEditBase::SetUserChangeColumn(const QString& name) {
  const QString value = FMode == 1 && name != QLatin1String("SJJZE") ? name + QStringLiteral("|ZYKCJZE") : name;
  FTaxItem->SetTagValue(QStringLiteral("COL_USERCHANGE"), value);
}

// CalcTax reports success with 0. The message waits until a taxpayer is selected, so a half-filled
// new entry is not interrupted, but the result is false either way.
bool TfrmFJMEditBase::ProcessDataOnChange() {
  if (cbbEdtJZLX->Visible()) SetZYKCJZEEditable(FTaxItem->GetJZLX() == 2);
  const bool ok = FTaxItem->CalcTax(FTaxItem->GetTag()) == 0;
  if (!ok && FSelectedNsr) UIService()->ShowInfo(QStringLiteral("算税出错。"), {});
  return ok;
}

// --- checking and saving

bool TfrmFJMEditBase::CheckData() {
  // Balloons of the previous check are cleared first; otherwise a corrected field would still show
  // its old error.
  for (const auto& [name, control] : FRegistry) {
    if (auto* edit = dynamic_cast<TKelEdit*>(control)) edit->SetCustomedHintText(QString());
    if (auto* box = dynamic_cast<TIntelligentSearch*>(control)) box->SetCustomedHintText(QString());
    if (auto* combo = dynamic_cast<TKelComboBox*>(control)) combo->SetCustomedHintText(QString());
  }
  // An empty edtEdtZZLX means that no taxpayer has been filled in, as ResetForNextEntry leaves it.
  // The focus goes to the work number, or to the name when the number is disabled.
  if (edtEdtZZLX->GetText().isEmpty()) {
    UIService()->ShowInfo(QStringLiteral("纳税人信息不全，系统不能进行保存，请检查！"), {});
    TWinControl* focus = edtGH->Enabled() ? static_cast<TWinControl*>(edtGH) : edtXM;
    if (focus->CanFocus()) focus->SetFocus();
    return false;
  }
  // A compare result of 0 means equal. Items of this kind must also offer the bonus interface and
  // pass CheckGzxjExist, where -1 alone stops the save.
  if (FTaxItem->GetSDXM().compare(CodeDictManager()->GetSDXMCodeDict()->GetMemberCode(smQNJ), Qt::CaseInsensitive) ==
      0) {
    const IntfPtr<IKel_FJM_TaxItemQNJ> bonus = FTaxItem.As<IKel_FJM_TaxItemQNJ>();
    if (!bonus) {
      LogMessage(QStringLiteral("[%1.CheckData]全年一次性奖金对象类型不符").arg(ClassName()));
      return false;
    }
    QString message;
    if (bonus->CheckGzxjExist(message) == -1) {
      UIService()->ShowInfo(message, {});
      return false;
    }
  }
  const QString option = FMode != 0 ? QStringLiteral("SAVETYPE=UPDATE;") : QStringLiteral("SAVETYPE=INSERT;");
  // 0 is a clean verification. Any other result is left to DoSetVerifyInfos, which lets the save
  // go on when the records are hints only.
  if (FManager->VerifyObject(FTaxItem.get(), option) == 0) return true;
  return DoSetVerifyInfos() == 0;
}

// Places each reported error at its control and returns -1 once a record other than a hint is met.
// A failed verification without any error text also gives -1, after a message.
int TfrmFJMEditBase::DoSetVerifyInfos() {
  const QString errors = FTaxItem->GetErrorMsg();
  if (errors.trimmed().isEmpty()) {
    UIService()->ShowInfo(QStringLiteral("错误信息不明确，请确认！"), {});
    return -1;
  }
  int result = 0;
  const QJsonArray records = QJsonDocument::fromJson(errors.toUtf8()).array();
  for (const QJsonValue& value : records) {
    const QJsonObject record = value.toObject();
    if (record.value(QStringLiteral("Type")).toString() == QLatin1String("Hint")) continue;
    result = -1;
    const QString property = record.value(QStringLiteral("PropName")).toString();
    const QString message = record.value(QStringLiteral("ErrorMsg")).toString();
    // The registry is asked first, then the naming habit: for "SL" the parts "edtSL" and "cbxSL"
    // are tried. An error that finds no control, or one without a balloon, is logged and still
    // blocks the save.
    TControl* control = ControlOf(property);
    if (!control) control = Part(QStringLiteral("edt") + property);
    if (!control) control = Part(QStringLiteral("cbx") + property);
    if (!control) {
      LogMessage(QStringLiteral("属性[%1]的错误，无法在界面上展示:%2").arg(property, message));
    } else if (auto* edit = dynamic_cast<TKelEdit*>(control)) {
      edit->SetCustomedHintText(message);
    } else if (auto* box = dynamic_cast<TIntelligentSearch*>(control)) {
      box->SetCustomedHintText(message);
    } else if (auto* combo = dynamic_cast<TKelComboBox*>(control)) {
      combo->SetCustomedHintText(message);
    } else {
      LogMessage(QStringLiteral("属性[%1]的错误，是非标准控件，无法在界面上展示:%2").arg(property, message));
    }
  }
  return result;
}

bool TfrmFJMEditBase::DoSave() {
  bool saved = false;
  // A return in here leaves only the lambda, so saved stays false unless the last line is reached.
  Logged("DoSave", [&] {
    SetNsrInfoToData();
    if (!CheckData()) return;
    QString option = FMode != 0 || FExistData ? QStringLiteral("SAVETYPE=UPDATE;") : QStringLiteral("SAVETYPE=INSERT;");
    if (FManager->SaveObject(FTaxItem.get(), option) != 0) {
      ShowErrorResult(FMode == 0 ? QStringLiteral("新增报表") : QStringLiteral("修改报表"),
                      FManager->GetErrorInfo().get(), QStringLiteral("关闭"));
      return;
    }
    QString saveType;
    FTaxItem->GetTagValue(QStringLiteral("SAVETYPE"), saveType);
    const IntfPtr<IKel_FJM_TaxItems> loaded = FManager->GetTaxItems();
    // After an update the loaded list's own row, found by its unique key, takes over the saved
    // values and becomes FGivenItem. If no row is found, FGivenItem stays as it was.
    if (saveType != QLatin1String("INSERT")) {
      QString key;
      FTaxItem->GetUniqueKey(key);
      IntfPtr<IKel_FJM_TaxItem> row;
      if (loaded) loaded->GetTaxItem(loaded->IndexOfKey(key), row);
      if (row) {
        FGivenItem = row;
        row->AssignFrom(FTaxItem.get());
      }
      FSaved = true;
      UIService()->ShowInfo(QStringLiteral("修改成功！"), {});
      if (OnSaved) OnSaved(true);
    } else {
      // The saved item goes into the loaded list and OnSaved runs while FTaxItem still holds it.
      // Then CreateTaxItem puts a fresh item in its place, so the next entry is not typed into the
      // one just added.
      if (loaded) loaded->AddTaxItem(FTaxItem.get());
      UIService()->ShowInfo(QStringLiteral("新增成功！"), {});
      FSaved = true;
      if (OnSaved) OnSaved(false);
      CreateTaxItem(FSDXM, FTaxItem);
      FGivenItem = FTaxItem;
      ResetForNextEntry();
    }
    // Taken last, because ResetForNextEntry has rewritten the controls by then; an earlier
    // snapshot would not match the screen.
    FSnapshot = ViewSnapshot();
    saved = true;
  });
  return saved;
}

// Expects a fresh FTaxItem, which SetDataToView then shows. Clearing FExistData makes the next
// save an INSERT again, and the empty edtEdtZZLX makes CheckData refuse until a taxpayer is filled
// in.
void TfrmFJMEditBase::ResetForNextEntry() {
  FSelectedNsr = nullptr;
  FExistData = false;
  edtEdtZZLX->SetText(QString());
  SetDataToView();
}

// Joins the visible inputs' contents in component order, so two snapshots can be compared as plain
// strings. Hiding or showing an input changes the result too.
QString TfrmFJMEditBase::ViewSnapshot() {
  QString snapshot;
  for (int i = 0; i < ComponentCount(); ++i) {
    auto* c = dynamic_cast<TControl*>(Components(i));
    if (!c || !c->Visible()) continue;
    if (dynamic_cast<TKelEdit*>(c) || dynamic_cast<TKelComboBox*>(c) || dynamic_cast<TKelComboBoxEx*>(c))
      snapshot += c->GetText();
    else if (auto* check = dynamic_cast<TKelCheckBox*>(c))
      snapshot += check->Checked() ? u'1' : u'0';
    else if (auto* radio = dynamic_cast<TKelRadioButton*>(c))
      snapshot += radio->Checked() ? u'1' : u'0';
    else if (auto* date = dynamic_cast<TvxFennickDateEdit*>(c))
      snapshot += FormatDateTime(u"yyyymmdd", date->Date());
  }
  return snapshot;
}

// --- the buttons and closing

void TfrmFJMEditBase::btnSaveClick(TObject*) { DoSave(); }

// Close runs the close query first, so cancelling with unsaved changes still asks.
void TfrmFJMEditBase::btnCancelClick(TObject*) { Close(); }

// FMode 2 and an unchanged view close without a question. Answers count from 1 in button order: 1
// closes only if DoSave succeeded, 2 closes and drops the changes, and anything else keeps the
// dialog open.
void TfrmFJMEditBase::FormCloseQuery(TObject*, bool& canClose) {
  canClose = true;
  if (FMode == 2 || !Modified()) return;
  switch (UIService()->AskButtons(QStringLiteral("提示消息"), QStringLiteral("您的数据尚未保存,是否保存?"),
                                  QStringLiteral("保存;不保存;取消"))) {
    case 1:
      canClose = DoSave();
      break;
    case 2:
      break;
    default:
      canClose = false;
  }
}
