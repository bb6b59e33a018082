// The report editor's live recalculation, the rules of author's
// remuneration, contract termination and early retirement, the check before
// saving with its messages on the fields, the save as insert or update,
// closing with the question whether to save, previous/next and the wheel.

#include "f_YJYKReportEdit.h"

#include "CONTROLS/vxControls/KelComboBox.h"
#include "CONTROLS/vxControls/KelEdit.h"
#include "CONTROLS/vxControls/KelSpeedButton.h"
#include "CONTROLS/vxControls/f_DKDJPublics.h"
#include "CONTROLS/vxControls/f_IntelligentSearch.h"
#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Platform/Conversions.h"
#include "Platform/UI/ScrollBox.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Wendle {

namespace {

// DoSave reads this tag back from the item after SaveTaxItem, so the name here must stay the same
// as the one inside the two option strings below.
const QString kSaveType = QStringLiteral("SAVETYPE");
const QString kInsertOption = QStringLiteral("SAVETYPE=INSERT;");
const QString kUpdateOption = QStringLiteral("SAVETYPE=UPDATE;");

QString MemberCode(TSDXMMember member) { return GetSDXMCodeDict()->GetMemberCode(member); }

// Gives the address of the handler slot inside the field, so SetViewChangeEvent can clear or set
// it in place. A control that is neither kind gives null and is skipped there.
TNotifyEvent* ChangeEventOf(TControl* field) {
  if (auto* edit = dynamic_cast<TKelEdit*>(field)) return &edit->OnChange;
  if (auto* combo = dynamic_cast<TKelComboBox*>(field)) return &combo->OnChange;
  return nullptr;
}

}  // namespace

void TFrm_YJYKReportEdit::HookFieldRules() {
  // A null enter or exit leaves that event of the field as it was, which is how the fields hooked
  // only on exit are written. Each name has to be a windowed part of the form, since the cast is
  // used directly.
  const auto hook = [this](std::initializer_list<const char*> names, auto enter, auto exit) {
    for (const char* name : names) {
      auto* field = dynamic_cast<TWinControl*>(Part(QString::fromLatin1(name)));
      if (enter) field->OnEnter = [this, enter](TObject* sender) { (this->*enter)(sender); };
      if (exit) field->OnExit = [this, exit](TObject* sender) { (this->*exit)(sender); };
    }
  };
  using M = void (TFrm_YJYKReportEdit::*)(TObject*);
  hook({"edtSRE", "edtNJLQ_SRE", "edtTQTX_NJJCFY"}, M(&TFrm_YJYKReportEdit::edtSREEnter),
       M(&TFrm_YJYKReportEdit::edtSREExit));
  hook({"edtMSSD", "edtQBJFE", "edtNJLQ_MSSD", "edtTQTX_JCFY"}, M(nullptr), M(&TFrm_YJYKReportEdit::edtMSSDExit));
  hook({"edtTQTX_YearNum"}, M(nullptr), M(&TFrm_YJYKReportEdit::edtTQTX_YearNumExit));
  hook({"edtTQTX_QT"}, M(nullptr), M(&TFrm_YJYKReportEdit::edtTQTX_QTExit));
}

// --- live recalculation

void TFrm_YJYKReportEdit::SetViewChangeEvent(bool on) {
  Logged("SetViewChangeEvent", [&] {
    FChangeEventsOn = on;
    // Switching off clears the handler of each edit and combo box, but switching on gives one only
    // to fields visible and enabled at that moment. A field shown or enabled later stays silent
    // until the handlers are next switched on.
    for (const auto& [path, field] : FBindings) {
      TNotifyEvent* event = ChangeEventOf(field);
      if (!event) continue;
      if (!on)
        *event = nullptr;
      else if (field->Visible() && field->Enabled())
        *event = [this](TObject* sender) { edtControlChange(sender); };
    }
  });
}

void TFrm_YJYKReportEdit::edtControlChange(TObject* sender) {
  Logged("edtControlChange", [&] {
    // The handlers go off first because SetDataToView writes into the same fields, and each write
    // could otherwise start another recalculation from inside this one. The screen is read into
    // the item before Recalculate, so the typed value is what gets computed.
    SetViewChangeEvent(false);
    SetViewToData();
    FEditItem->Recalculate(0);
    SetDataToView(dynamic_cast<TControl*>(sender));
    SetViewChangeEvent(true);
  });
}

// The fields shown again from the item, the change handlers held off meanwhile.
void TFrm_YJYKReportEdit::Refresh() {
  SetViewChangeEvent(false);
  SetDataToView(nullptr);
  SetViewChangeEvent(true);
}

// --- the rules of three kinds

void TFrm_YJYKReportEdit::edtSREEnter(TObject*) {
  // Kept so that edtSREExit can tell whether the income was really changed during the visit.
  if (FEditItem) FEnteredSRE = FEditItem->GetSRE();
}

void TFrm_YJYKReportEdit::edtSREExit(TObject*) {
  Logged("edtSREExit", [&] {
    // Passing through the field without a change keeps a tax-free income that was set by hand.
    // With 5000 on entry and 5000 on exit nothing is recomputed; with 6000 on exit it is.
    if (!FEditItem || FEditItem->GetSRE() == FEnteredSRE) return;
    const IntfPtr<IKel_YKYJ_TaxItem> item(FEditItem);
    // Both the interface of the item and the chosen income item must agree before a rule is
    // applied. Author's remuneration is tried first, then contract termination; for other kinds
    // MSSD stays and only the fields are shown again.
    if (const auto author = item.As<IKel_YKYJ_TaxItemGCSD>(); author && FSDXM == MemberCode(smGCSD))
      item->SetValue(QStringLiteral("MSSD"), author->CalcMSSD().ToString());
    else if (const auto termination = item.As<IKel_YKYJ_TaxItemJCHT>();
             termination && FSDXM == MemberCode(smJCLDHTYCXBC))
      item->SetValue(QStringLiteral("MSSD"), termination->CalcMSSD().ToString());
    Refresh();
  });
}

void TFrm_YJYKReportEdit::edtMSSDExit(TObject*) {
  Logged("edtMSSDExit", [&] {
    const IntfPtr<IKel_YKYJ_TaxItem> item(FEditItem);
    const auto author = item ? item.As<IKel_YKYJ_TaxItemGCSD>() : nullptr;
    if (!author || FSDXM != MemberCode(smGCSD)) return;
    // A larger tax-free income than the computed one stays.
    const Currency computed = author->CalcMSSD();
    // The computed amount is a lower limit. With 1120 computed, an entry of 800 is raised to 1120,
    // while 1120 or 1500 returns here without a refresh.
    if (item->GetMSSD() >= computed) return;
    item->SetValue(QStringLiteral("MSSD"), computed.ToString());
    Refresh();
  });
}

// The deduction of an early retirement over its years: the yearly
// deduction times the years, exact, shown in its shortest form.
void TFrm_YJYKReportEdit::ApplyRetirementDeduction(bool showDeduction) {
  const auto retirement = IntfPtr<IKel_YKYJ_TaxItem>(FEditItem).As<IKel_YKYJ_TaxItemTQTX>();
  if (!retirement || FSDXM != MemberCode(smTQTXYCXBT)) return;
  // With a yearly deduction of 60000 and 3 years JCFY becomes 180000. It is set before Recalculate
  // so that the total read for edtTQTX_BQQTKCHJ below comes from an item that already holds it.
  retirement->SetJCFY(retirement->GetNJJCFY() * retirement->GetYEARNUM());
  FEditItem->Recalculate(0);
  // The handlers are held off because the texts set below would otherwise call edtControlChange
  // again.
  SetViewChangeEvent(false);
  dynamic_cast<TKelEdit*>(Part(QStringLiteral("edtTQTX_BQQTKCHJ")))->SetText(retirement->GetBQQTKCHJ().ToString());
  // Leaving the years field asks for this, as the years have just changed the product. Leaving
  // edtTQTX_QT does not, and the field keeps its text although the item's JCFY was set.
  if (showDeduction)
    dynamic_cast<TKelEdit*>(Part(QStringLiteral("edtTQTX_JCFY")))->SetText(retirement->GetJCFY().ToString());
  SetViewChangeEvent(true);
}

void TFrm_YJYKReportEdit::edtTQTX_YearNumExit(TObject*) {
  Logged("edtTQTX_YearNumExit", [&] {
    auto* field = dynamic_cast<TKelEdit*>(Part(QStringLiteral("edtTQTX_YearNum")));
    int32_t years = 0;
    // Text that is no whole number counts as 0, so it ends in the same warning as a number outside
    // 1 to 99.
    if (!TryStrToInt(field->GetText().trimmed(), years)) years = 0;
    if (years < 1 || years > 99) {
      GetUIService()->ShowWarning(QStringLiteral("分摊年度数不能小于等于0或大于99"), QString());
      // The focus goes back to the years field, and the deduction is not worked out from the
      // rejected number.
      if (field->CanFocus()) field->SetFocus();
      return;
    }
    // The years must be in the item first, because ApplyRetirementDeduction multiplies by
    // GetYEARNUM and not by the local number.
    SetViewToData();
    ApplyRetirementDeduction(true);
  });
}

void TFrm_YJYKReportEdit::edtTQTX_QTExit(TObject*) {
  Logged("edtTQTX_QTExit", [&] {
    SetViewToData();
    ApplyRetirementDeduction(false);
  });
}

// --- the check before saving

bool TFrm_YJYKReportEdit::CheckData() {
  // Stays false on each early return below, so a check that stops halfway blocks the save.
  bool passed = false;
  Logged("CheckData", [&] {
    // Messages of an earlier check are removed first, or a corrected field would still show its
    // old error. The three search boxes are cleared in a loop of their own, as this one handles
    // only edits and combo boxes.
    for (const auto& [path, field] : FBindings) {
      if (auto* edit = dynamic_cast<TKelEdit*>(field)) edit->SetCustomedHintText(QString());
      if (auto* combo = dynamic_cast<TKelComboBox*>(field)) combo->SetCustomedHintText(QString());
    }
    for (TIntelligentSearch* box : {edtGH, edtXM, edtZZHM}) box->SetCustomedHintText(QString());
    // An empty edtZZLX is taken as no complete person. The focus then goes to edtGH, or to edtXM
    // when edtGH is disabled.
    if (edtZZLX->GetText().trimmed().isEmpty()) {
      GetUIService()->ShowInfo(QStringLiteral("纳税人信息不全，系统不能进行保存，请检查！"), QString());
      TWinControl* target = edtGH->Enabled() ? static_cast<TWinControl*>(edtGH) : edtXM;
      if (target->CanFocus()) target->SetFocus();
      return;
    }
    if (!FItemAvailable) {
      GetUIService()->ShowInfo(FItemError, QString());
      return;
    }
    const int32_t verified = FManager->VerifyTaxItem(FEditItem.get(), FMode != 0 ? kUpdateOption : kInsertOption);
    // Notices come with a clean result: they are shown before the save.
    if (verified == 0 && FEditItem->GetVerifyInfo().trimmed().isEmpty()) {
      passed = true;
      return;
    }
    // From here the messages decide and not the result code: hints alone let the save go on, even
    // after a result other than 0.
    passed = DoSetVerifyInfos();
  });
  return passed;
}

bool TFrm_YJYKReportEdit::DoSetVerifyInfos() {
  bool passed = false;
  Logged("DoSetVerifyInfos", [&] {
    const QString text = FEditItem->GetVerifyInfo();
    // A failed check without any text cannot be explained on a field, so a general message is
    // shown and the result stays false.
    if (text.trimmed().isEmpty()) {
      GetUIService()->ShowInfo(QStringLiteral("错误信息不明确，请确认！"), QString());
      LogMessage(QStringLiteral("后台无有效的组织错误信息"));
      return;
    }
    // Text that is not a JSON array gives an empty list, which the last step treats as a failure.
    const QJsonArray records = QJsonDocument::fromJson(text.toUtf8()).array();
    int errors = 0;
    for (const QJsonValue& value : records) {
      const QJsonObject record = value.toObject();
      const QString message = record.value(QStringLiteral("ErrorMsg")).toString();
      // A hint is shown at once and not counted, so it does not block the save. Any other type,
      // including a missing one, counts as an error.
      if (record.value(QStringLiteral("Type")).toString() == QLatin1String("Hint")) {
        GetUIService()->ShowInfo(message, QString());
        continue;
      }
      ++errors;
      // The service names a property: only the editor's own fields can be chosen by it.
      const QString prop = record.value(QStringLiteral("PropName")).toString();
      // The property is looked up among the bound paths in upper case, then as an edt part, then
      // as a cbx part. For "Sre" that means the path "SRE", then edtSre, then cbxSre.
      TControl* field = nullptr;
      for (const auto& [path, c] : FBindings)
        if (path == prop.toUpper()) field = c;
      if (!field) field = Part(QStringLiteral("edt") + prop);
      if (!field) field = Part(QStringLiteral("cbx") + prop);
      // An error that finds no field is only logged, but it was already counted and still blocks
      // the save.
      if (!field) {
        LogMessage(QStringLiteral("属性[%1]的错误，无法在界面上展示:%2").arg(prop, message));
      } else if (auto* edit = dynamic_cast<TKelEdit*>(field)) {
        edit->SetCustomedHintText(message);
      } else if (auto* box = dynamic_cast<TIntelligentSearch*>(field)) {
        box->SetCustomedHintText(message);
      } else if (auto* combo = dynamic_cast<TKelComboBox*>(field)) {
        combo->SetCustomedHintText(message);
      } else {
        LogMessage(QStringLiteral("属性[%1]的错误，是非标准控件，无法在界面上展示:%2").arg(prop, message));
      }
    }
    // Two hints pass, a hint and an error fail, and an empty list fails because it gives no reason
    // for the failed check.
    passed = !records.isEmpty() && errors == 0;
  });
  return passed;
}

// --- saving

bool TFrm_YJYKReportEdit::DoSave() {
  bool saved = false;
  Logged("DoSave", [&] {
    // The screen is read into the item first, so that the check and the save both work on what the
    // user sees.
    SetViewToData();
    if (!CheckData()) return;
    // An insert is asked for only in mode 0 and while no record is known to exist; in other cases
    // the record is updated.
    const QString option = FMode != 0 || FRecordExists ? kUpdateOption : kInsertOption;
    const int32_t result = FManager->SaveTaxItem(FEditItem.get(), option);
    if (result != 0) {
      if (FMode == 0 || FMode == 1)
        ShowResultInfo(FMode == 0 ? QStringLiteral("新增报表") : QStringLiteral("修改报表"),
                       FManager->GetErrorInfo().get(), QStringLiteral("关闭"));
      return;
    }
    const IntfPtr<IKel_YKYJ_TaxItems> loaded = FManager->GetTaxItems();
    // The branch follows the tag on the saved item and not the option sent above. The list may be
    // null, so both branches test it.
    if (FEditItem->GetTagValue(kSaveType) != QLatin1String("INSERT")) {
      FSaved = true;
      IntfPtr<IKel_YKYJ_TaxItem> row;
      if (loaded) loaded->GetTaxItem(loaded->IndexOfKey(FEditItem->GetKey()), row);
      // The list's own row takes over the edited values and becomes FCallerItem, the point from
      // which Navigate moves on. Without such a row the callback receives the edited item.
      if (row) {
        FCallerItem = row;
        row->AssignFrom(FEditItem.get());
      }
      GetUIService()->ShowInfo(QStringLiteral("修改成功！"), QString());
      if (OnAfterSave) OnAfterSave(row ? row.get() : FEditItem.get(), true);
    } else {
      // The list and the callback get FEditItem before CreateEditTaxItem puts a fresh one in its
      // place; the other order would hand them the blank item.
      if (loaded) loaded->AddTaxItem(FEditItem.get());
      GetUIService()->ShowInfo(QStringLiteral("新增成功！"), QString());
      FSaved = true;
      if (OnAfterSave) OnAfterSave(FEditItem.get(), false);
      // Ready for the next item: a fresh one, no person.
      CreateEditTaxItem(FSDXM);
      FChosenNsr = nullptr;
      // Cleared so that the next save in mode 0 is an insert again.
      FRecordExists = false;
      Refresh();
    }
    // Taken after the fields have their final values, so closing right after a save asks nothing.
    TakeSnapshot();
    saved = true;
  });
  return saved;
}

void TFrm_YJYKReportEdit::TakeSnapshot() { GetReportEditSnapshot(this, FSnapshot); }

TYKYJAskAnswer TFrm_YJYKReportEdit::AskSaveChanges() {
  // The state is compared as text, so a value changed and then put back counts as unchanged.
  QString now;
  GetReportEditSnapshot(this, now);
  if (now == FSnapshot) return TYKYJAskAnswer::Unchanged;
  // The answer is the button's place in the list, counted from 1: save, then do not save. The
  // third button and any other number end as Cancel.
  switch (GetUIService()->AskButtons(QStringLiteral("提示消息"), QStringLiteral("您的数据尚未保存,是否保存?"),
                                     QStringLiteral("保存;不保存;取消"))) {
    case 1:
      return TYKYJAskAnswer::Save;
    case 2:
      return TYKYJAskAnswer::Discard;
    default:
      break;
  }
  // A question closed by its title bar or Escape keeps the dialog and its values.
  return TYKYJAskAnswer::Cancel;
}

// --- closing and navigation

void TFrm_YJYKReportEdit::btnSaveClick(TObject*) { DoSave(); }

void TFrm_YJYKReportEdit::btnCancelClick(TObject*) { Close(); }

void TFrm_YJYKReportEdit::FormCloseQuery(TObject*, bool& canClose) {
  const TYKYJAskAnswer answer = AskSaveChanges();
  // DoSave runs only when the answer is Save, and a failed save keeps the dialog open. Unchanged
  // and Discard close it.
  canClose = !(answer == TYKYJAskAnswer::Cancel || (answer == TYKYJAskAnswer::Save && !DoSave()));
}

void TFrm_YJYKReportEdit::Navigate(bool next) {
  Logged(next ? "btnBtnNextClick" : "btnBtnPrevClick", [&] {
    const TYKYJAskAnswer answer = AskSaveChanges();
    // The same rule as for closing: a cancel or a failed save stays on the current item.
    if (answer == TYKYJAskAnswer::Cancel || (answer == TYKYJAskAnswer::Save && !DoSave())) return;
    if (!OnNavigate) return;
    IntfPtr<IKel_YKYJ_TaxItem> item;
    bool atEnd = false, atStart = false;
    OnNavigate(FCallerItem.get(), next, item, atEnd, atStart);
    // Without a neighbour the editor keeps its item and only the two buttons below are updated.
    if (item) {
      FCallerItem = item;
      FSDXM = item->GetSDXM();
      CreateEditTaxItem(FSDXM);
      // The values are copied into a separate edit item, so typing does not touch the caller's
      // item before a save. The kind is set first because CreateEditTaxItem builds the item for
      // it.
      FEditItem->AssignFrom(item.get());
      Refresh();
      // The new item is the state to compare with from now on; otherwise the next step would ask
      // to save changes nobody made.
      TakeSnapshot();
    }
    btnBtnPrev->SetEnabled(!atStart);
    btnBtnNext->SetEnabled(!atEnd);
  });
}

void TFrm_YJYKReportEdit::btnBtnPrevClick(TObject*) { Navigate(false); }

void TFrm_YJYKReportEdit::btnBtnNextClick(TObject*) { Navigate(true); }

void TFrm_YJYKReportEdit::FormMouseWheel(int wheelDelta) {
  TControlScrollBar* bar = jspMain->VertScrollBar();
  // A negative delta moves the view down and any other moves it up, by one fixed step per event
  // however large the delta is.
  if (bar->IsScrollBarVisible()) bar->SetPosition(bar->Position() + (wheelDelta < 0 ? kWheelLine : -kWheelLine));
}

}  // namespace Wendle
