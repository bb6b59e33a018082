// The insurance item edit dialogs: the twins' table, the working copy's
// rows, the snapshot of unsaved edits, check, save, moving and closing.

#include "YKYJSYBXEdit.h"

#include "CONTROLS/vxControls/f_DKDJPublics.h"
#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/ServiceRegistry.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Common/Framework/f_Kel_DeclareInfoIntf.h"

#include "Platform/DateTimeText.h"
#include "Platform/UI/Label.h"
#include "Platform/VirtualTrees/VirtualStringTree.h"

namespace Wendle {

namespace {

// AddClick enforces this limit, while DoAddItem doesn't test it. The FiveItems messages carry the
// number in their text and must change with it.
constexpr int kMaxItems = 5;

// A date of zero or below counts as no date and gives an empty cell.
QString Day(TDateTime value) { return value > 0 ? FormatDateTime(u"yyyy-MM-dd", value) : QString(); }

// Null when the category manager is absent, so each caller tests the result before using it.
IntfPtr<IKel_DeclareManager> DeclareManager() {
  const IntfPtr<IKel_YKYJ_CategoryManager> categories = Kel_YKYJ_CategoryManager();
  return categories ? categories->GetDeclareManager() : nullptr;
}

// Two decimals are part of the contract: Snapshot recognises an untouched amount by the text
// "0.00". A field that is no amount gives an empty text.
QString ReadMoney(IKel_YKYJ_BXItem& item, const QString& field) {
  if (field == QLatin1String("NDBF")) return item.GetNDBF().ToFixed(2);
  if (field == QLatin1String("YDBF")) return item.GetYDBF().ToFixed(2);
  if (field == QLatin1String("BQKCJE")) return item.GetBQKCJE().ToFixed(2);
  return {};
}

// A text that is no amount raises, and the item keeps its value.
bool WriteMoney(IKel_YKYJ_BXItem& item, const QString& field, const QString& text) {
  const QString trimmed = text.trimmed();
  // Parsing waits until a money field has matched. Parsed up front, an ordinary text such as a
  // policy code would raise before Write could store it. An emptied cell counts as 0.
  const auto value = [&] { return Currency::Parse(trimmed.isEmpty() ? QStringLiteral("0") : trimmed); };
  if (field == QLatin1String("NDBF"))
    item.SetNDBF(value());
  else if (field == QLatin1String("YDBF"))
    item.SetYDBF(value());
  else if (field == QLatin1String("BQKCJE"))
    item.SetBQKCJE(value());
  else
    return false;
  // Tells the caller that the field was an amount and is stored, so Write stops there; false sends
  // it on to the text fields.
  return true;
}

// clang-format off
const TSYBXEditKind kHealth = {
    .ClassName = "Tfrm_YKYJSYJKBXEdit",
    .Opener = "ShowSYJKBXEdit",
    .Caption = u"商业健康保险明细",
    .TotalCaption = u"商业健康保险总额：",
    .Columns = {{{u"序号", 80, -1}, ""},
                {{u"税优识别码", 257, 0}, "SYSBM"},
                {{u"保单生效日期", 150, 7}, "BDSXRQ"},
                {{u"年度保费", 100, 1, true}, "NDBF", true},
                {{u"月度保费", 100, 1, true}, "YDBF", true},
                {{u"本期扣除金额", 100, 1, true}, "BQKCJE", true},
                {{u"操作", 100, -1}, ""}},
    .FiveItems = u"添加失败，最多允许添加5条保单明细。",
    .Save = [](IKel_YKYJ_BXManager& m, IKel_YKYJ_BXSummary* s) {
      auto* health = dynamic_cast<IKel_YKYJ_SYJKBXManager*>(&m);
      // A manager of the wrong type yields -1, which DoSave treats like any other failed save
      // because it accepts 0 alone.
      return health ? health->SaveSummaryItem(s, nullptr) : -1;
    },
    .InitItem = [](IKel_YKYJ_BXItem& item, IKel_YKYJ_BXSummary&, const QString& sdyf) {
      auto* policy = dynamic_cast<IKel_YKYJ_SYJKBXItem*>(&item);
      if (!policy) return;
      const IntfPtr<IBaseFuncs> funcs = GetBaseFuncs();
      policy->SetSDYF(sdyf);
      // The period's first and last day are derived from the income month, so a new policy carries
      // them though the grid has no column for them.
      policy->SetSSQQ(Day(funcs->PeriodStart(sdyf)));
      policy->SetSSQZ(Day(funcs->PeriodEnd(sdyf)));
    },
    .Read = [](IKel_YKYJ_BXItem& item, const QString& field) {
      auto* policy = dynamic_cast<IKel_YKYJ_SYJKBXItem*>(&item);
      if (!policy) return QString();
      if (field == QLatin1String("SYSBM")) return policy->GetSYSBM();
      if (field == QLatin1String("BDSXRQ")) return policy->GetBDSXRQ();
      return ReadMoney(item, field);
    },
    .Write = [](IKel_YKYJ_BXItem& item, const QString& field, const QString& text) {
      auto* policy = dynamic_cast<IKel_YKYJ_SYJKBXItem*>(&item);
      if (!policy || WriteMoney(item, field, text)) return;
      if (field == QLatin1String("SYSBM")) policy->SetSYSBM(text);
      // An emptied cell clears the date. Other text goes through StrToDate and is stored as
      // yyyy-MM-dd, so the cell and the snapshot see one form however it was typed.
      if (field == QLatin1String("BDSXRQ"))
        policy->SetBDSXRQ(text.trimmed().isEmpty() ? QString() : Day(GetBaseFuncs()->StrToDate(text.trimmed())));
    },
};
const TSYBXEditKind kPension = {
    .ClassName = "Tfrm_YKYJSYYLBXEdit",
    .Opener = "ShowSYYLBXEdit",
    .Caption = u"税延养老保险明细",
    .TotalCaption = u"税延养老保险总额：  ",
    .Columns = {{{u"序号", 85, -1}, ""},
                {{u"税延养老账号编号", 150, 0}, "SYYLZHBH"},
                {{u"申报扣除月份", 100, 0}, "SBKCYF_Q"},
                {{u"报税校验码", 150, 0}, "BSJYM"},
                {{u"年度保费", 100, 1, true}, "NDBF", true},
                {{u"月度保费", 100, 1, true}, "YDBF", true},
                {{u"本期扣除金额", 100, 1, true}, "BQKCJE", true},
                {{u"操作", 100, -1}, ""}},
    .FiveItems = u"添加失败，最多允许添加五条扣除明细。",
    .Save = [](IKel_YKYJ_BXManager& m, IKel_YKYJ_BXSummary* s) {
      auto* pension = dynamic_cast<IKel_YKYJ_SYYLBXManager*>(&m);
      return pension ? pension->SaveSummaryItem(s, 0, nullptr) : -1;
    },
    .InitItem = [](IKel_YKYJ_BXItem& item, IKel_YKYJ_BXSummary& summary, const QString& sdyf) {
      auto* voucher = dynamic_cast<IKel_YKYJ_SYYLBXItem*>(&item);
      if (!voucher) return;
      // Both ends of the deduction month come from the summary, while SDYF takes the month NewRow
      // passes in. The first shows in the grid, which is why Snapshot must compare with a fresh
      // row to know a blank one.
      voucher->SetSBKCYF_Q(summary.GetSDYF());
      voucher->SetSBKCYF_Z(summary.GetSDYF());
      voucher->SetSDYF(sdyf);
    },
    .Read = [](IKel_YKYJ_BXItem& item, const QString& field) {
      auto* voucher = dynamic_cast<IKel_YKYJ_SYYLBXItem*>(&item);
      if (!voucher) return QString();
      if (field == QLatin1String("SYYLZHBH")) return voucher->GetSYYLZHBH();
      if (field == QLatin1String("SBKCYF_Q")) return voucher->GetSBKCYF_Q();
      if (field == QLatin1String("BSJYM")) return voucher->GetBSJYM();
      return ReadMoney(item, field);
    },
    .Write = [](IKel_YKYJ_BXItem& item, const QString& field, const QString& text) {
      auto* voucher = dynamic_cast<IKel_YKYJ_SYYLBXItem*>(&item);
      if (!voucher || WriteMoney(item, field, text)) return;
      if (field == QLatin1String("SYYLZHBH")) voucher->SetSYYLZHBH(text);
      if (field == QLatin1String("BSJYM")) voucher->SetBSJYM(text);
      // The grid has one month column for the pair, so an edit writes both ends and keeps them
      // equal, as InitItem left them.
      if (field == QLatin1String("SBKCYF_Q")) {
        voucher->SetSBKCYF_Q(text);
        voucher->SetSBKCYF_Z(text);
      }
    },
};
// clang-format on

std::vector<TScheduleEditColumn> GridColumns(const TSYBXEditKind& kind) {
  // Keeps the order of the kind's columns, so a column number coming from the base's grid also
  // indexes FKind.Columns.
  std::vector<TScheduleEditColumn> columns;
  for (const TSYBXEditColumn& c : kind.Columns) columns.push_back(c.Column);
  return columns;
}

// Hands out a reference to the pointer itself, so that ShowEdit can store the new dialog in it and
// FreeSYBXEdits can set it back to null.
Tfrm_YKYJSYBXEdit*& HealthDialog() {
  static Tfrm_YKYJSYBXEdit* dialog = nullptr;
  return dialog;
}

Tfrm_YKYJSYBXEdit*& PensionDialog() {
  static Tfrm_YKYJSYBXEdit* dialog = nullptr;
  return dialog;
}

template <class Dialog>
void ShowEdit(Tfrm_YKYJSYBXEdit*& dialog, const char* opener, IKel_YKYJ_BXSummary* summary, TVirtualStringTree* grid,
              TScheduleRefresh refresh, TSYBXNavigate navigate) {
  const TLogScope scope{QString::fromLatin1(opener)};
  // The dialog is made on the first call and reused later, so Open must reset whatever the last
  // use left behind. A failure while making, filling or showing it ends in the log scope of the
  // opener's name.
  Guarded(scope, nullptr, [&] {
    if (!dialog) dialog = CreateForm<Dialog>(nullptr);
    dialog->Open(summary, grid, std::move(refresh), std::move(navigate));
    dialog->ShowModal();
  });
}

void Info(const QString& text) { GetUIService()->ShowInfo(text, QString()); }

}  // namespace

// The form's constructor recognises the health kind by the address of this object, so a copy of
// the table would be taken for the pension kind.
const TSYBXEditKind& SYJKBXEditKind() { return kHealth; }
const TSYBXEditKind& SYYLBXEditKind() { return kPension; }

void ShowSYJKBXEdit(IKel_YKYJ_BXSummary* summary, TVirtualStringTree* grid, TScheduleRefresh refresh,
                    TSYBXNavigate navigate) {
  ShowEdit<Tfrm_YKYJSYJKBXEdit>(HealthDialog(), kHealth.Opener, summary, grid, std::move(refresh), std::move(navigate));
}

void ShowSYYLBXEdit(IKel_YKYJ_BXSummary* summary, TVirtualStringTree* grid, TScheduleRefresh refresh,
                    TSYBXNavigate navigate) {
  ShowEdit<Tfrm_YKYJSYYLBXEdit>(PensionDialog(), kPension.Opener, summary, grid, std::move(refresh),
                                std::move(navigate));
}

Tfrm_YKYJSYBXEdit* SYJKBXEditDialog() { return HealthDialog(); }
Tfrm_YKYJSYBXEdit* SYYLBXEditDialog() { return PensionDialog(); }

// Setting the pointers back to null makes a second call harmless, which matters because
// kFreeWithLibrary calls this again at unload. An opening in between makes a new dialog.
void FreeSYBXEdits() {
  for (Tfrm_YKYJSYBXEdit** dialog : {&HealthDialog(), &PensionDialog()}) {
    if (*dialog) FreeObject(*dialog);
    *dialog = nullptr;
  }
}

namespace {

// The dialogs go with the library, while their code is still loaded.
const TUnitRegistration kFreeWithLibrary(nullptr, [] { FreeSYBXEdits(); });

}  // namespace

// --- the form

Tfrm_YKYJSYBXEdit::Tfrm_YKYJSYBXEdit(TComponent* owner, const TSYBXEditKind& kind)
    : TYKYJScheduleEdit(owner, kind.ClassName + 1, GridColumns(kind), false), FKind(kind) {
  lblTotalCaption->SetCaption(QString::fromUtf16(kind.TotalCaption));
  Guarded(TFailureSite(ClassName() + QStringLiteral(".FormCreate")), nullptr, [&] {
    // Chosen by address, not by content: whatever isn't kHealth itself gets the pension manager.
    FManager = &kind == &kHealth ? SYJKBXViewKind().Manager() : SYYLBXViewKind().Manager();
    // Without a manager the copy stays null; ItemAt, ItemCount and NewRow test for that and report
    // no rows.
    if (FManager) FCopy = FManager->NewSummaryItem();
  });
  OnShow = [this](TObject* sender) { FormShow(sender); };
}

void Tfrm_YKYJSYBXEdit::BeforeDestruction() {
  // The base goes first because it cancels the edit and clears the grid, whose callbacks read
  // FCopy; the interface references are dropped after that.
  TYKYJScheduleEdit::BeforeDestruction();
  FCopy = nullptr;
  FSource = nullptr;
  FManager = nullptr;
}

// Prepares everything FormShow will display, so it must run before ShowModal. Rows are edited in
// FCopy, a new summary assigned from the caller's one; a null summary leaves the new one as it was
// made.
void Tfrm_YKYJSYBXEdit::Open(IKel_YKYJ_BXSummary* summary, TVirtualStringTree* grid, TScheduleRefresh refresh,
                             TSYBXNavigate navigate) {
  SetDialogCaption(QString::fromUtf16(FKind.Caption));
  FSource = summary;
  FViewGrid = grid;
  FRefresh = std::move(refresh);
  FNavigate = std::move(navigate);
  FCopy = FManager->NewSummaryItem();
  if (summary) FCopy->Assign(summary);
  EnableMovesFrom(grid);
  // A month declared since the last opening is read only now.
  FEditable = false;
  // FEditable was cleared just above, so a missing service or a failing read leaves the dialog
  // read-only. It becomes editable when the declaration is there and its state isn't
  // SBBZ_Declared.
  Guarded(TFailureSite(ClassName() + QStringLiteral(".Open")), nullptr, [&] {
    const IntfPtr<IKel_DeclareManager> declare = DeclareManager();
    const IntfPtr<IKel_DeclareInfo> info = declare ? declare->GetDeclareInfo() : nullptr;
    FEditable = info && info->GetSBBZ() != SBBZ_Declared;
  });
}

void Tfrm_YKYJSYBXEdit::FormShow(TObject* sender) {
  Tfrm_CustomedDlg::FormShow(sender);
  // Set at each showing because the dialog is reused, and the month's state may differ from the
  // last time.
  btnSave->SetEnabled(FEditable);
  ShowSummary();
}

void Tfrm_YKYJSYBXEdit::ShowSummary() {
  // The income item is passed empty: this dialog is built without that row, and its label is
  // hidden.
  ShowHeader(FCopy->GetNsr().get(), QString(), FCopy->GetTotal());
  // An editable summary without items gets one empty row to type in; a read-only one stays empty.
  if (FEditable && ItemCount() == 0) DoAddItem();
  RefreshItems();
  // Taken last, after the possible empty row, so this state is what HasUnsavedEdits compares with.
  FSnapshot = Snapshot();
}

// --- rows

IntfPtr<IKel_YKYJ_BXItem> Tfrm_YKYJSYBXEdit::ItemAt(int row) {
  // Null stands for a missing copy, a missing list and a row out of range alike, so callers need a
  // single test.
  const IntfPtr<IKel_YKYJ_BXItems> items = FCopy ? FCopy->GetItems() : nullptr;
  if (!items || row < 0 || row >= items->GetCount()) return nullptr;
  return items->GetBXItem(row);
}

int Tfrm_YKYJSYBXEdit::ItemCount() {
  const IntfPtr<IKel_YKYJ_BXItems> items = FCopy ? FCopy->GetItems() : nullptr;
  return items ? items->GetCount() : 0;
}

QString Tfrm_YKYJSYBXEdit::ItemText(int row, int column) {
  const IntfPtr<IKel_YKYJ_BXItem> item = ItemAt(row);
  if (!item || column < 0 || column >= static_cast<int>(FKind.Columns.size())) return {};
  const char* field = FKind.Columns[column].Field;
  // The number and image columns have an empty field name and give no text; the base's grid
  // callback writes the row numbers itself.
  return *field ? FKind.Read(*item, QLatin1String(field)) : QString();
}

// The grid stores no texts of its own: only the row count is passed, and the cells are fetched
// through ItemText when drawn.
void Tfrm_YKYJSYBXEdit::RefreshItems() { SetRows(ItemCount()); }

QString Tfrm_YKYJSYBXEdit::Snapshot() {
  // Closes an open cell first, so that a text still being typed reaches its item and is counted.
  // HasUnsavedEdits has this side effect too when the dialog is editable.
  EndCellEdit();
  // A new pension row already holds its deduction months: what a row is
  // given when added is as blank as an empty cell.
  const IntfPtr<IKel_YKYJ_BXItem> fresh = NewRow();
  QStringList rows;
  for (int row = 0; row < ItemCount(); ++row) {
    QStringList cells;
    bool blank = true;
    for (int column = 0; column < static_cast<int>(FKind.Columns.size()); ++column) {
      const QString text = column == 0 ? QString::number(row + 1) : ItemText(row, column);
      const char* field = FKind.Columns[column].Field;
      // Without a manager there is no fresh row, and just the empty text and "0.00" count as
      // untouched.
      const bool given = text.isEmpty() || text == QLatin1String("0.00") ||
                         (fresh && *field && text == FKind.Read(*fresh, QLatin1String(field)));
      // The number column always has a text, but its field name is empty, so it can't make a row
      // look filled.
      if (*field && !given) blank = false;
      // A filled health row might read "1,X1,2024-01-01,1200.00,100.00,100.00,", the last cell
      // being the empty image column.
      cells << text;
    }
    // A row nobody filled is no edit, whether added or taken away.
    if (!blank) rows << cells.join(QLatin1Char(','));
  }
  return rows.join(QLatin1Char('|'));
}

// Ties the item to the copy's record and person but leaves adding it to DoAddItem, because
// Snapshot calls this as well, merely to learn what a fresh row looks like.
IntfPtr<IKel_YKYJ_BXItem> Tfrm_YKYJSYBXEdit::NewRow() {
  if (!FManager || !FCopy) return nullptr;
  const IntfPtr<IKel_YKYJ_BXItem> item = FManager->NewItem();
  item->SetKJYWRID(FCopy->GetKJYWRID());
  item->SetNSRID(FCopy->GetNSRID());
  if (const IntfPtr<INsrItem> person = FCopy->GetNsr()) item->SetNsr(person.get());
  const IntfPtr<IKel_DeclareManager> declare = DeclareManager();
  // The month comes from the declaration being worked on; if that service is absent, the summary's
  // own month stands in.
  FKind.InitItem(*item, *FCopy, declare ? declare->GetSDYF() : FCopy->GetSDYF());
  return item;
}

// Adds without testing the limit or FEditable: AddClick tests both, while ShowSummary and
// DoDeleteItem call this for an empty list.
void Tfrm_YKYJSYBXEdit::DoAddItem() {
  Guarded(TFailureSite(ClassName() + QStringLiteral(".DoAddItem")), nullptr, [&] {
    const IntfPtr<IKel_YKYJ_BXItem> item = NewRow();
    FCopy->GetItems()->AddBXItem(item.get());
    RefreshItems();
  });
}

void Tfrm_YKYJSYBXEdit::DoDeleteItem() {
  Guarded(TFailureSite(ClassName() + QStringLiteral(".DoDeleteItem")), nullptr, [&] {
    TVirtualNode* node = VSTEdit->FocusedNode();
    // The focused row can lie beyond the list when the grid and the copy differ for a moment; such
    // a row is ignored.
    if (!node || static_cast<int>(node->Index) >= ItemCount()) return;
    // The edit must end before the deletion, since its text is stored by row index. If row 1 were
    // deleted first, the old row 2 would have moved to that index and would receive the text.
    EndCellEdit();
    FCopy->GetItems()->Delete(static_cast<int>(node->Index));
    // Deleting the last item puts an empty one in its place, so there is still a row with images
    // to click.
    if (ItemCount() == 0)
      DoAddItem();
    else
      RefreshItems();
  });
}

void Tfrm_YKYJSYBXEdit::AddClick() {
  if (!FEditable) return;
  // With four items a fifth is added; with five the message appears and the list stays as it is.
  if (ItemCount() >= kMaxItems) {
    Info(QString::fromUtf16(FKind.FiveItems));
    return;
  }
  DoAddItem();
}

void Tfrm_YKYJSYBXEdit::DeleteClick() {
  if (FEditable) DoDeleteItem();
}

void Tfrm_YKYJSYBXEdit::EndEdit(int row, int column, const QString& text) {
  const TLogScope scope(ClassName() + QStringLiteral(".OnVSTEndEdit"));
  Guarded(scope, nullptr, [&] {
    const IntfPtr<IKel_YKYJ_BXItem> item = ItemAt(row);
    if (!item || column < 0 || column >= static_cast<int>(FKind.Columns.size())) return;
    const char* field = FKind.Columns[column].Field;
    if (!*field) return;
    // The text is written to a scratch item and assigned back when that went well. Write may raise
    // on a bad amount or date, and the row then keeps its old values as a whole.
    const IntfPtr<IKel_YKYJ_BXItem> copy = FManager->NewItem();
    copy->Assign(item.get());
    FKind.Write(*copy, QLatin1String(field), text);
    item->Assign(copy.get());
  });
}

// --- checks and saving

int Tfrm_YKYJSYBXEdit::ColumnOfField(const QString& field) const {
  // The fields of the table from column 2 on; any other name opens column 1.
  for (int i = 2; i < static_cast<int>(FKind.Columns.size()); ++i)
    if (field == QLatin1String(FKind.Columns[i].Field)) return i;
  // The health code SYSBM and the pension account SYYLZHBH stand in column 1 themselves, so this
  // also answers rightly for them. The loop gives 3 for the health field NDBF and 4 for the
  // pension one.
  return 1;
}

// Three outcomes: -1 shows the errors and refuses, 1 shows the message but lets the save go on,
// and other results pass silently. If the check raises, passes is still false and nothing is
// saved.
bool Tfrm_YKYJSYBXEdit::CheckSave() {
  bool passes = false;
  Guarded(TFailureSite(ClassName() + QStringLiteral(".CheckSave")), nullptr, [&] {
    QString field;
    const int32_t result = FManager->CheckSummaryItem(FCopy.get(), field, nullptr);
    if (result == -1) {
      const IntfPtr<IErrorInfo> errors = FManager->GetErrorInfo();
      ShowResultInfo(Caption(), errors.get(), QStringLiteral("关闭"));
      const QString text = errors ? errors->GetText() : QString();
      // The cell can be opened when both a field name and a message long enough to hold the row
      // number came back; otherwise the message alone is shown.
      if (!text.isEmpty() && !field.isEmpty() && text.size() > 2) {
        // "明细N：…": the row counted from 1 is the third character.
        const QString number = text.mid(2, 1);
        // For a text beginning "明细2：" the character is "2", which matches row index 1. One digit
        // is enough while the list holds at most five items, and a character that is no row number
        // matches nothing.
        for (int row = 0; row < ItemCount(); ++row)
          if (QString::number(row + 1) == number) EditCell(row, ColumnOfField(field));
      }
      return;
    }
    if (result == 1) ShowResultInfo(Caption(), FManager->GetErrorInfo().get(), QStringLiteral("关闭"));
    passes = true;
  });
  return passes;
}

// The result tells Move and CanClose whether they may go on, so it's true just after the whole
// sequence ran: edit closed, check passed, manager answered 0, view refreshed.
bool Tfrm_YKYJSYBXEdit::DoSave() {
  bool saved = false;
  Guarded(TFailureSite(ClassName() + QStringLiteral(".DoSave")), nullptr, [&] {
    // The open cell has to be stored first, or the check and the save would work on its old value.
    EndCellEdit();
    if (!CheckSave()) return;
    if (FKind.Save(*FManager, FCopy.get()) != 0) {
      ShowResultInfo(Caption(), FManager->GetErrorInfo().get(), QStringLiteral("关闭"));
      return;
    }
    if (FRefresh) FRefresh();
    Info(QStringLiteral("保存成功。"));
    // The saved state becomes the new baseline, so closing right afterwards asks no question.
    FSnapshot = Snapshot();
    saved = true;
  });
  return saved;
}

void Tfrm_YKYJSYBXEdit::SaveClick() {
  if (FEditable) DoSave();
}

void Tfrm_YKYJSYBXEdit::Move(bool next) {
  if (!FEditable || !FNavigate) return;
  // Unsaved edits are saved without asking before the move. If the check or the save fails, the
  // dialog stays on the present person with the edits kept.
  if (HasUnsavedEdits() && !DoSave()) return;
  bool atLast = false;
  bool atFirst = false;
  // The view's own navigation picks the neighbour and reports through the two flags whether an end
  // was reached. Both start false, so a callback that sets neither leaves both buttons enabled.
  const IntfPtr<IKel_YKYJ_BXSummary> summary = FNavigate(FViewGrid, next, atLast, atFirst);
  // No summary means there was nowhere to go: the present copy stays, and just the buttons and the
  // display are renewed.
  if (summary) {
    FSource = summary;
    FCopy = FManager->NewSummaryItem();
    FCopy->Assign(summary.get());
  }
  btnPrior->SetEnabled(!atFirst);
  btnNext->SetEnabled(!atLast);
  ShowSummary();
}

// The answers count from 1 in the order of the captions: 1 saves and closes if that succeeds, 2
// closes and drops the edits, 3 stays. Any other answer is treated like 2.
bool Tfrm_YKYJSYBXEdit::CanClose() {
  if (!HasUnsavedEdits()) return true;
  switch (GetUIService()->AskButtons(QStringLiteral("提示消息"), QStringLiteral("您的数据尚未保存,是否保存?"),
                                     QStringLiteral("保存;不保存;取消"))) {
    case 1:
      return DoSave();
    case 3:
      return false;
    default:
      return true;
  }
}

}  // namespace Wendle
