/*
 * Builds a two-column dialog from a table of places and the person field list, and moves text
 * between its controls and a person object. Edit fills the controls from a given person or from a
 * new one with defaults; Save reads them into a fresh item, checks it and stores it. FControls,
 * keyed by property, serves both directions, so CreateComponents has to run before Edit. Document
 * type and number also feed NumberChanged, which derives birth date and sex.
 */
#include "PersonEditForm.h"

#include "CONTROLS/vxControls/KelSpeedButton.h"

#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/IdentityNumber.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/UIServiceIntf.h"

#include "Platform/DateTimeText.h"

namespace {

// Two columns of fields: a label and its control each, one row every 44 pixels.
constexpr int kTop = 66;
constexpr int kRow = 44;
constexpr int kLabelWidth = 150;
constexpr int kControlWidth = 200;
// The second column starts at 380, past the end of the first at 12 + 150 + 200 = 362.
constexpr int kColumns[2] = {12, 380};

// Where each field lies: its column and row; the flags share the last row.
struct TPlace {
  // Must name a field that FindPersonField knows, since CreateComponents dereferences the result.
  const char* Prop;
  // For flags this counts steps of 120 pixels and may exceed kColumns: SFLS with 2 lies at 12 +
  // 150 + 240 = 402.
  int Column;
  int Row;
};
// clang-format off
constexpr TPlace kPlaces[] = {
    {"XM", 0, 0},       {"GH", 1, 0},
    {"ZZLX", 0, 1},     {"ZZHM", 1, 1},
    {"GJ", 0, 2},       {"XB", 1, 2},
    {"CSNY", 0, 3},     {"LXDH", 1, 3},
    {"RZSGCYLX", 0, 4},
    {"RZSGRQ", 0, 5},   {"LZRQ", 1, 5},
    {"SFCJ", 0, 6},     {"SFGL", 1, 6},   {"SFLS", 2, 6},
};
// clang-format on

template <class T>
T* Make(TComponent* owner, TWinControl* parent, const QString& name, const TRect& bounds) {
  // Owner and parent are separate: the two buttons are owned by the form but lie on pnl_Bottom.
  auto* c = new T(owner);
  c->SetName(name);
  c->SetParent(parent);
  c->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
  return c;
}

// Adds one trimmed caption per non-empty line; without a dictionary the list stays empty.
void FillFromDictionary(TKelComboBox* combo, const IntfPtr<ICodeDict>& dict) {
  if (!dict) return;
  for (const QString& caption : dict->GetCaptionList().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    combo->Items()->Add(caption.trimmed());
}

}  // namespace

Tfrm_PersonEdit::Tfrm_PersonEdit(TComponent* owner) : Tfrm_CustomedDlg(owner) {
  SetName(QStringLiteral("frm_PersonEdit"));
  SetCaption(QStringLiteral("人员信息"));
  lblSysTitle->SetCaption(QStringLiteral("人员信息"));
  lblSysTitle->SetWidth(300);
  SetClientWidth(744);
  // 66 pixels above the fields, seven rows of 44 and 70 below them make 444.
  SetClientHeight(kTop + 7 * kRow + 70);
  CreateComponents();
  // Starts as a new person until a caller passes one; the controls must exist by now.
  Edit(nullptr);
}

TControl* Tfrm_PersonEdit::SaveButton() const { return btnSave; }
TControl* Tfrm_PersonEdit::CancelButton() const { return btnCancel; }

void Tfrm_PersonEdit::CreateComponents() {
  for (const TPlace& place : kPlaces) {
    const TPersonField* field = FindPersonField(QLatin1String(place.Prop));
    const int top = kTop + place.Row * kRow;
    if (field->Kind == TPersonFieldKind::pfFlag) {
      // "是否残疾" becomes the box's caption "残疾".
      auto* box = Make<TKelCheckBox>(this, this, QStringLiteral("chk") + QLatin1String(place.Prop),
                                     Bounds(kColumns[0] + kLabelWidth + place.Column * 120, top + 4, 110, 24));
      box->SetCaption(QString::fromUtf8(field->Caption).mid(2));
      FControls.insert(QLatin1String(place.Prop), box);
      continue;
    }
    const int left = kColumns[place.Column];
    auto* label = Make<TLabel>(this, this, QStringLiteral("lbl") + QLatin1String(place.Prop),
                               Bounds(left, top + 6, kLabelWidth - 8, 20));
    label->SetAlignment(taRightJustify);
    label->SetAutoSize(false);
    label->SetCaption((field->Required ? QStringLiteral("*") : QString()) + QString::fromUtf8(field->Caption) +
                      QStringLiteral("："));
    if (field->Required) label->Font()->SetColor(0x333333);
    TWinControl* control = MakeControl(*field);
    // Replaces the provisional position 0, 0 that MakeControl gave the control.
    control->SetBounds(left + kLabelWidth, top, kControlWidth, 30);
    FControls.insert(QLatin1String(place.Prop), control);
  }
  // The row of flags has its heading on the left.
  auto* flags = Make<TLabel>(this, this, QStringLiteral("lblFlags"), Bounds(kColumns[0], kTop + 6 * kRow + 8, 120, 20));
  flags->SetAlignment(taRightJustify);
  flags->SetAutoSize(false);
  flags->SetCaption(QStringLiteral("人员身份："));

  btnSave = Make<TKelSpeedButton>(this, pnl_Bottom, QStringLiteral("btnSave"), Bounds(530, 13, 88, 30));
  btnSave->SetCaption(QStringLiteral("保存"));
  btnSave->OnClick = [this](TObject*) {
    // A refused or failed save leaves the modal result alone, so the dialog stays open for
    // corrections.
    if (Save()) SetModalResult(mrOk);
  };
  btnCancel = Make<TKelSpeedButton>(this, pnl_Bottom, QStringLiteral("btnCancel"), Bounds(632, 13, 88, 30));
  btnCancel->SetCaption(QStringLiteral("取消"));
  btnCancel->OnClick = [this](TObject*) { SetModalResult(mrCancel); };
}

// Chooses the control by the field's kind and names it with a prefix and the property, such as
// edtXM. Flags do not come here, because CreateComponents makes their boxes itself.
TWinControl* Tfrm_PersonEdit::MakeControl(const TPersonField& field) {
  const QString name = QLatin1String(field.Prop);
  switch (field.Kind) {
    case TPersonFieldKind::pfDate: {
      auto* date = Make<TvxFennickDateEdit>(this, this, QStringLiteral("dte") + name, Bounds(0, 0, kControlWidth, 30));
      date->SetDateFmt(QStringLiteral("yyyy-mm-dd"));
      return date;
    }
    case TPersonFieldKind::pfText: {
      auto* edit = Make<TKelEdit>(this, this, QStringLiteral("edt") + name, Bounds(0, 0, kControlWidth, 30));
      if (name == QLatin1String("ZZHM")) edit->OnChange = [this](TObject*) { NumberChanged(); };
      return edit;
    }
    // Sex, document type, country and employment type share a list without free typing, so an
    // entry can only be one of the captions offered.
    default: {
      auto* combo = Make<TKelComboBox>(this, this, QStringLiteral("cbx") + name, Bounds(0, 0, kControlWidth, 30));
      combo->SetStyle(TComboBoxStyle::csDropDownList);
      if (field.Kind == TPersonFieldKind::pfSex) {
        combo->Items()->Add(QStringLiteral("男"));
        combo->Items()->Add(QStringLiteral("女"));
      } else if (field.Kind == TPersonFieldKind::pfDocumentType) {
        // The group type stands for many persons and is no person's.
        const IntfPtr<IZZLXCodeDict> dict = GetZZLXCodeDict();
        if (dict)
          for (const QString& code : dict->GetDomesticZZLXList() + dict->GetForeignZZLXList())
            combo->Items()->Add(dict->GetCaption(code));
        // The type triggers the same derivation as the number, so the two may be entered in either
        // order.
        combo->OnChange = [this](TObject*) { NumberChanged(); };
      } else if (field.Kind == TPersonFieldKind::pfCountry) {
        combo->SetDropDownCount(16);
        FillFromDictionary(combo, GetCodeDictByCode(QStringLiteral("GJ")));
      } else {
        FillFromDictionary(combo, GetRZSGCYLXCodeDict());
      }
      return combo;
    }
  }
}

// A box reads as one of the two words SetPersonFieldText accepts for a flag, so it cannot cause a
// refusal there. A property without a control gives an empty text.
QString Tfrm_PersonEdit::ControlText(const TPersonField& field) const {
  TWinControl* control = FControls.value(QLatin1String(field.Prop));
  if (auto* box = dynamic_cast<TKelCheckBox*>(control))
    return box->Checked() ? QStringLiteral("是") : QStringLiteral("否");
  return control ? control->GetText() : QString();
}

void Tfrm_PersonEdit::SetControlText(const TPersonField& field, const QString& text) {
  TWinControl* control = FControls.value(QLatin1String(field.Prop));
  if (auto* box = dynamic_cast<TKelCheckBox*>(control)) {
    box->SetChecked(text == QStringLiteral("是"));
  } else if (auto* combo = dynamic_cast<TKelComboBox*>(control)) {
    // A text that is not in the list, such as a code without a caption, selects nothing.
    combo->SetItemIndex(combo->Items()->IndexOf(text));
  } else if (control) {
    control->SetText(text);
  }
}

// Clears the outcome of the previous use first, so the refusal and Saved describe only the person
// now shown.
void Tfrm_PersonEdit::Edit(INsrItem* person) {
  FOriginal = person;
  FSaved = nullptr;
  FRefusedField.clear();
  FError.SetText(QString());
  FError.Release();
  // For a new person this item only carries the defaults into the controls; Save creates its own.
  const IntfPtr<INsrItem> shown = person ? IntfPtr<INsrItem>(person) : TaxNsrManager()->NewNsrItem();
  if (!person) {
    // A new person: a resident employee unless the user says otherwise.
    shown->SetZZLX(QStringLiteral("201"));
    shown->SetGJ(QStringLiteral("156"));
    const IntfPtr<IRZSGCYLXCodeDict> types = GetRZSGCYLXCodeDict();
    if (types) shown->SetRZSGCYLX(types->GetMemberCode(rmGY).toInt());
  }
  // Sex and birth date come after type and number in the field list, so the person's own values
  // are written last, over anything NumberChanged may have derived meanwhile.
  for (const TPersonField& field : PersonFields()) SetControlText(field, PersonFieldText(*shown, field));
  lblSysTitle->SetCaption(person ? QStringLiteral("修改人员信息") : QStringLiteral("添加人员信息"));
}

// An incomplete number or another document type changes nothing. A valid number overwrites both
// fields, even if the user had entered something else.
void Tfrm_PersonEdit::NumberChanged() {
  if (ControlText(*FindPersonField(QStringLiteral("ZZLX"))) != QStringLiteral("居民身份证")) return;
  TResidentIdNumber card;
  QString ignored;
  if (!ParseResidentIdNumber(ControlText(*FindPersonField(QStringLiteral("ZZHM"))).trimmed(), card, ignored)) return;
  SetControlText(*FindPersonField(QStringLiteral("CSNY")), FormatDateTime(u"yyyy-mm-dd", card.Birth));
  SetControlText(*FindPersonField(QStringLiteral("XB")), card.Sex == 1 ? QStringLiteral("男") : QStringLiteral("女"));
}

// Field and text are recorded before the control is looked up, so a refusal can be read back even
// when there is no control to show it on.
void Tfrm_PersonEdit::Refuse(const QString& prop, const QString& text) {
  FRefusedField = prop;
  FError.SetText(text);
  TWinControl* control = FControls.value(prop);
  if (!control) return;
  if (control->CanFocus()) control->SetFocus();
  // The balloon is placed by window handle, so without one only the recorded text remains.
  if (control->HandleAllocated()) FError.Balloon(this)->ShowForControl(text, control->Handle(), 0, 0);
}

// Checks in three stages: each entry must convert, each property must pass Verify, then the store
// judges the person as a whole. The first failure ends the save with nothing stored.
bool Tfrm_PersonEdit::Save() {
  FRefusedField.clear();
  FError.Release();
  const IntfPtr<ITaxNsrManager> store = TaxNsrManager();
  const IntfPtr<INsrItem> person = store->NewNsrItem();
  // The original's data goes in first and the entries over it, so values without a field in the
  // dialog are carried along.
  if (FOriginal) person->AssignFrom(FOriginal.get());
  QString reason;
  for (const TPersonField& field : PersonFields()) {
    if (!SetPersonFieldText(*person, field, ControlText(field), reason)) {
      Refuse(QLatin1String(field.Prop), reason);
      return false;
    }
  }
  // Runs after all entries are set, because it derives from them, and before Verify, so the checks
  // see the completed values.
  CompletePerson(*person);
  for (const TPersonField& field : PersonFields()) {
    // One property is checked per call, so a refusal can be tied to its control; 0 means accepted.
    if (person->Verify(reason, QStringLiteral("VERIFY_PROP=%1;").arg(QLatin1String(field.Prop))) != 0) {
      Refuse(QLatin1String(field.Prop), reason);
      return false;
    }
  }
  // This check names no single field, so its refusal is shown on the document number.
  if (store->VerifyNsrItem(person.get(), reason, QString()) != 0) {
    Refuse(QStringLiteral("ZZHM"), reason);
    return false;
  }
  const IntfPtr<INsrItems> list = store->NewNsrItems();
  list->Add(person.get());
  if (store->SaveNsrItems(list.get(), QStringLiteral("SAVETYPE=INSERT;"), 0, 0) != 0) {
    // A failed save is not a field's refusal: the store's message appears in a box and
    // RefusedField stays empty.
    UIService()->ShowError(store->GetErrorInfo()->GetText(), QStringLiteral("提示"));
    return false;
  }
  // Set only here, so after Edit Saved gives null until a save succeeds.
  FSaved = person;
  return true;
}
