/*
 * Edits one cell of a tree in a control chosen by the link's kind. PrepareEdit notes the cell and
 * makes the control, BeginEdit fills, shows and focuses it, and EndEdit writes its text back,
 * while CancelEdit only hides it. PrepareEdit has to come first, as the other steps work on the
 * FEditor it leaves behind. The link owns that control and keeps it until the next PrepareEdit or
 * its own end.
 */
#include "f_VstEditor.h"

#include "EditLinkHelpers.h"

#include "CONTROLS/vxControls/KelUnicodeEdit.h"
#include "CONTROLS/vxControls/f_IntelligentSearch.h"
#include "CONTROLS/vxControls/vxXPDateEdit.h"

#include "Common/Framework/DateParsing.h"
#include "Platform/Fennick/FennickComboBox.h"
#include "Platform/Fennick/FennickEditEx.h"

#include "Platform/Conversions.h"
#include "Platform/DateTimeText.h"
#include "Platform/UI/KeyCodes.h"

// The typed link: the editor of each kind made by one routine, the edit's
// keys, and the text written back into the cell.

namespace f_VstEditor {

namespace {

constexpr TColor kComboChrome = RGB(0xEC, 0xED, 0xF1);
constexpr TColor kComboText = RGB(0x33, 0x33, 0x33);

bool IsMonthKind(uint8_t kind) { return kind == ekMonthFirst || kind == ekMonthLast; }
bool IsDateKind(uint8_t kind) { return kind == ekDate || kind == ekDay || IsMonthKind(kind); }

// "yyyy-mm" as the first or the last day of that month; other texts as they are.
QString MonthDay(const QString& text, bool last) {
  // Only the length and the two numbers are tested, not the separator. "2024-02" becomes
  // "2024-02-01", or "2024-02-29" for the last day, as the leap year is taken into account;
  // "2024-13" comes back unchanged.
  if (text.size() != 7) return text;
  int year = 0;
  int month = 0;
  if (!TryStrToInt(text.left(4), year) || !TryStrToInt(text.mid(5, 2), month) || month < 1 || month > 12) return text;
  const int day = last ? DaysInAMonth(year, month) : 1;
  return QStringLiteral("%1-%2-%3")
      .arg(year, 4, 10, QLatin1Char('0'))
      .arg(month, 2, 10, QLatin1Char('0'))
      .arg(day, 2, 10, QLatin1Char('0'));
}

TAlignment ColumnAlignment(TVirtualStringTree* tree, int column) {
  const TVirtualTreeColumn* c = tree->Header()->Columns()->Items(column);
  return c ? c->Alignment() : taLeftJustify;
}

}  // namespace

TPropertyEditLink::TPropertyEditLink(uint8_t kind) : FKind(kind) {}

TPropertyEditLink::~TPropertyEditLink() { FreeEditor(); }

void TPropertyEditLink::FreeEditor() {
  // The pointer is emptied before the control is freed, so nothing that runs during the freeing
  // can reach it through FEditor.
  if (TWinControl* editor = std::exchange(FEditor, nullptr)) FreeObject(editor);
}

TWinControl* TPropertyEditLink::MakeEditor() {
  const QString text = FTree->Text(FNode, FColumn);
  // Goes through the virtual EditKeyDown, so a derived link can change the keys. The captured
  // pointer stays valid because the link frees its editor in its destructor.
  auto keys = [this](TObject*, uint16_t& key, TShiftState shift) { EditKeyDown(key, shift); };
  switch (FKind) {
    case ekText:
    case ekNumber: {
      auto* edit = new TFennickEditEx(nullptr);
      edit->SetVisible(false);
      edit->SetParent(FTree);
      edit->Font()->Assign(FTree->Font());
      edit->SetAutoSize(false);
      edit->SetAlignment(ColumnAlignment(FTree, FColumn));
      edit->SetReadOnly(false);
      edit->SetInputType(FKind == ekNumber ? itNumeric : itText);
      edit->SetDecimals(2);
      // Lets Tab arrive at the key handler, where it ends the edit, instead of moving the focus
      // away.
      edit->SetWantTabs(true);
      edit->OnKeyDown = keys;
      edit->SetText(text);
      return edit;
    }
    case ekComboBox: {
      // Gets neither entries nor text here; the view supplies them through FOnFillComboBox in
      // BeginEdit.
      auto* combo = new TFennickComboBox(nullptr);
      combo->SetParent(FTree);
      combo->SetStyle(csDropDownList);
      combo->SetButtonColor(clWhite);
      combo->SetBorderColor(kComboChrome);
      combo->SetOuterColor(kComboChrome);
      combo->Font()->SetName(QStringLiteral("微软雅黑"));
      combo->Font()->SetHeight(-14);
      combo->Font()->SetCharset(GB2312_CHARSET);
      combo->Font()->SetColor(kComboText);
      combo->SetItemHeight(22);
      combo->OnKeyDown = keys;
      return combo;
    }
    case ekUnicode: {
      auto* edit = new TKelUnicodeEdit(nullptr);
      edit->SetVisible(false);
      edit->SetParent(FTree);
      edit->Font()->Assign(FTree->Font());
      edit->SetAlignment(ColumnAlignment(FTree, FColumn));
      edit->SetReadOnly(false);
      edit->OnKeyDown = keys;
      edit->SetText(text);
      return edit;
    }
    case ekSearch: {
      // Shown at once; the view fills its entries when the edit begins.
      auto* search = new TIntelligentSearch(nullptr);
      search->SetParent(FTree);
      search->Font()->Assign(FTree->Font());
      search->SetText(text);
      return search;
    }
    case ekDate:
    case ekDay:
    case ekMonthFirst:
    case ekMonthLast: {
      // The date kinds share the date field: by days, or by months shown "yyyy-mm".
      auto* edit = new TvxFennickDateEdit(nullptr);
      edit->SetVisible(false);
      edit->SetParent(FTree);
      edit->SetCalendarMode(IsMonthKind(FKind) ? cmMonths : cmDays);
      if (IsMonthKind(FKind)) edit->SetDateFmt(QStringLiteral("yyyy-mm"));
      if (text.isEmpty()) {
        edit->SetDate(MinDateTime);
        // The text is set after the date, so the field ends up blank whatever the minimum date
        // would have shown.
        edit->SetText(QString());
      } else {
        // A month alone is no full date, so it is completed first: "2024-02" sets the calendar to
        // 2024-02-01 or 2024-02-29 by kind, and the field then shows "2024-02" again. The day
        // kinds get their text only.
        const QString day = IsMonthKind(FKind) ? MonthDay(text, FKind == ekMonthLast) : text;
        TDateTime date;
        if (IsMonthKind(FKind) && text.size() == 7 && TryStrToDateTime(day, date, BusinessFormatSettings()))
          edit->SetDate(date);
        edit->SetText(text);
      }
      // The keys are taken from the inner edit control, as that is the one BeginEdit gives the
      // focus to.
      edit->EditControl()->OnKeyDown = keys;
      return edit;
    }
    default:
      return nullptr;
  }
}

bool TPropertyEditLink::PrepareEdit(TVirtualStringTree* tree, TVirtualNode* node, int column) {
  FTree = tree;
  FNode = node;
  FColumn = column;
  // The former editor goes before the refusal is asked for, so a refused edit leaves none behind.
  // RefuseEdit comes after the three assignments, so an override can look at the cell.
  FreeEditor();
  if (RefuseEdit()) return false;
  FEditor = MakeEditor();
  return FEditor != nullptr;
}

void TPropertyEditLink::EditKeyDown(uint16_t& key, TShiftState shift) {
  // A combo box keeps its arrows for its items.
  EditLinkKeyDown(FTree, key, shift, TEditEndKeys::ReturnOrTab, FKind != ekComboBox);
}

bool TPropertyEditLink::BeginEdit() {
  if (!FEditor) return false;
  if (FKind == ekComboBox) {
    // The entries must be in place before the drop-down's width is fitted to them.
    if (FOnFillComboBox) FOnFillComboBox(static_cast<TFennickComboBox*>(FEditor), FTree, FNode, FColumn);
    static_cast<TFennickComboBox*>(FEditor)->AdjustDropDownWidth();
  }
  if (FKind == ekSearch && OnFillSearch) OnFillSearch(FEditor, FTree, FNode, FColumn);
  // Shown before the focus is asked for, because a hidden control cannot take it.
  FEditor->Show();
  if (auto* date = dynamic_cast<TvxFennickDateEdit*>(FEditor)) {
    if (date->EditControl()->CanFocus()) date->EditControl()->SetFocus();
    return true;
  }
  if (FEditor->CanFocus()) FEditor->SetFocus();
  return true;
}

bool TPropertyEditLink::CancelEdit() {
  // Hidden but not freed, since the call can come from the editor's own key handler, which still
  // has to return into a living control.
  if (FEditor) FEditor->Hide();
  return true;
}

QString TPropertyEditLink::EditedText() const {
  if (!FEditor) return {};
  const QString text = FEditor->GetText();
  // The field shows a month, but the cell receives a full day: "2024-02" is written as
  // "2024-02-29" for ekMonthLast.
  if (IsMonthKind(FKind)) return MonthDay(text, FKind == ekMonthLast);
  // Texts other than dates are cut to 1024 characters.
  return IsDateKind(FKind) ? text : text.left(1024);
}

bool TPropertyEditLink::EndEdit() {
  if (!FNode || !FEditor) return false;
  // The order matters to the handlers: FOnEndEdit finds the cell already written and the editor
  // not yet hidden by this method, while FOnEdited runs after the editor is hidden and the tree
  // has been offered the focus.
  FTree->SetText(FNode, FColumn, EditedText());
  if (FOnEndEdit) FOnEndEdit(FEditor, FTree, FNode, FColumn);
  FEditor->Hide();
  if (FTree->CanFocus()) FTree->SetFocus();
  if (FOnEdited) FOnEdited(FEditor, FTree, FNode, FColumn);
  return true;
}

TRect TPropertyEditLink::GetBounds() { return FEditor ? FEditor->BoundsRect() : TRect(); }

void TPropertyEditLink::SetBounds(TRect r) {
  if (!FEditor) return;
  FEditor->SetBoundsRect(CellEditorBounds(FTree, FColumn, r, 1));
}

void TPropertyEditLink::ProcessMessage(TMessage& message) {
  if (FEditor) FEditor->WindowProc(message);
}

}  // namespace f_VstEditor
