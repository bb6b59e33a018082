/*
 * Grid cell editors that put the confirmed value into a business object's property as well as into
 * the tree. EndEdit compares the new value with the property's present one and goes through Store
 * only on a difference, so confirming an unchanged cell writes nothing. The text editors are set
 * up in PrepareEdit and the combo box is filled in BeginEdit; there the base call runs first, and
 * a false from it ends the method.
 */
#include "f_VstEditorEx.h"

#include "Platform/Conversions.h"
#include "Platform/Fennick/FennickComboBox.h"
#include "Platform/Fennick/FennickEditEx.h"

// The links over business objects: each ends the edit as the typed link
// does, then stores the chosen value into the object when it changed.

namespace {

const QString kPrompt = QStringLiteral("－请选择－");
constexpr TColor kFocusBorder = RGB(0xFF, 0x99, 0x00);

// Splits at line feeds and drops a trailing carriage return, so "A\r\nB\r\n" gives A and B. Blank
// lines in the middle stay, which keeps items and values paired by index; an empty text gives an
// empty list.
QStringList Lines(const QString& text) {
  QStringList lines = text.split(u'\n');
  for (QString& l : lines)
    if (l.endsWith(u'\r')) l.chop(1);
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

}  // namespace

// --- TPropertyEditLinkEx

TPropertyEditLinkEx::TPropertyEditLinkEx(uint8_t kind, IntfPtr<IBusinessObject> object, QString propName)
    : TPropertyEditLink(kind), FObject(std::move(object)), FPropName(std::move(propName)) {}

void TPropertyEditLinkEx::Store(const QString& value) {
  try {
    FObject->SetValue(FPropName, value);
    // Inside the try as well: an Exception from an override is swallowed although the object has
    // already taken the value.
    Changed();
  } catch (const Exception&) {
    // The object refused the text and keeps its value.
  }
  if (Tree() && Node()) Tree()->InvalidateNode(Node());
}

// --- TEditLink

TEditLink::TEditLink(IntfPtr<IBusinessObject> object, QString propName)
    : TEditLink(f_VstEditor::ekText, std::move(object), std::move(propName)) {}

TEditLink::TEditLink(uint8_t kind, IntfPtr<IBusinessObject> object, QString propName)
    : TPropertyEditLinkEx(kind, std::move(object), std::move(propName)) {}

bool TEditLink::PrepareEdit(TVirtualStringTree* tree, TVirtualNode* node, int column) {
  if (!TPropertyEditLinkEx::PrepareEdit(tree, node, column)) return false;
  if (auto* edit = dynamic_cast<TFennickEditEx*>(Editor())) edit->SetFocusBorderColor(kFocusBorder);
  return true;
}

bool TEditLink::EndEdit() {
  // Read before the base class ends the edit, so the text does not depend on the state the editor
  // is left in.
  const QString text = EditedText();
  if (!TPropertyEditLinkEx::EndEdit()) return false;
  if (HasProperty() && BusinessObject()->GetValue(PropName()) != text) Store(text);
  return true;
}

// --- TCurrencyEditLink

TCurrencyEditLink::TCurrencyEditLink(IntfPtr<IBusinessObject> object, int decimals, QString propName)
    : TEditLink(f_VstEditor::ekText, std::move(object), std::move(propName)), FDecimals(decimals) {}

bool TCurrencyEditLink::PrepareEdit(TVirtualStringTree* tree, TVirtualNode* node, int column) {
  if (!TEditLink::PrepareEdit(tree, node, column)) return false;
  if (auto* edit = dynamic_cast<TFennickEditEx*>(Editor())) {
    edit->SetInputType(itNumeric);
    edit->SetDecimals(FDecimals);
    edit->SetValue(StrToFloatDef(tree->Text(node, column).trimmed(), 0));
  }
  return true;
}

// --- TComboBoxEditLink

TComboBoxEditLink::TComboBoxEditLink(IntfPtr<IBusinessObject> object, bool prompt, const QString& items,
                                     const QString& values, QString relatedProp, QString propName)
    : TPropertyEditLinkEx(f_VstEditor::ekComboBox, std::move(object), std::move(propName)),
      FPrompt(prompt),
      FItems(Lines(items)),
      FValues(Lines(values)),
      FRelatedProp(std::move(relatedProp)) {
  // The prompt takes index 0 in both lists to keep them paired. Items Yes, No with values 1, 0
  // become prompt, Yes, No and "", 1, 0; picking No then reads FValues[2], which is 0.
  if (FPrompt) {
    FItems.prepend(kPrompt);
    FValues.prepend(QString());
  }
}

bool TComboBoxEditLink::BeginEdit() {
  if (!TPropertyEditLinkEx::BeginEdit()) return false;
  auto* combo = static_cast<TFennickComboBox*>(Editor());
  combo->Items()->Clear();
  for (const QString& item : FItems) combo->Items()->Add(item);
  combo->AdjustDropDownWidth();
  const QString current = HasProperty() ? BusinessObject()->GetValue(PropName()) : QString();
  int index = -1;
  // The search starts behind the prompt, so a real item with an empty value wins over it. An
  // unmatched value falls back to the prompt, or to no selection without one.
  for (int i = FPrompt ? 1 : 0; i < FValues.size() && index < 0; ++i)
    if (FValues[i] == current) index = i;
  if (index < 0 && FPrompt) index = 0;
  combo->SetItemIndex(index);
  return true;
}

bool TComboBoxEditLink::EndEdit() {
  auto* combo = static_cast<TFennickComboBox*>(Editor());
  if (!combo || !Node()) return false;
  const int index = combo->ItemIndex();
  // The cell gets the display text; the object gets the paired value below.
  Tree()->SetText(Node(), Column(), combo->GetText());
  combo->Hide();
  if (Tree()->CanFocus()) Tree()->SetFocus();
  if (!HasProperty()) return true;
  // The prompt, and no choice at all, stand for the empty value.
  const QString value = index >= 0 && index < FValues.size() ? FValues[index] : QString();
  if (value == BusinessObject()->GetValue(PropName())) return true;
  Store(value);
  if (!FRelatedProp.isEmpty() && BusinessObject()->HasProperty(FRelatedProp)) {
    try {
      BusinessObject()->SetValue(FRelatedProp, QString());
    } catch (const Exception&) {
    }
  }
  return true;
}
