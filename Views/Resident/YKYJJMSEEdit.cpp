// The relief item edit dialog: texts by kind, the working copy's rows, the
// drop-downs from the relief dictionary, the row and save checks, saving,
// moving and closing with the unsaved-changes question.

#include "YKYJJMSEEdit.h"

#include "CONTROLS/vxControls/f_DKDJPublics.h"
#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/ServiceRegistry.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"

#include "Platform/Fennick/FennickComboBox.h"
#include "Platform/UI/Label.h"
#include "Platform/VirtualTrees/VirtualStringTree.h"

namespace Wendle {

namespace {

// Edits the relief items of one summary in a single modal dialog that is kept and reused between
// calls. All edits go to the working copy FCopy; the caller's summary, FSource, is overwritten
// only after a successful save, and then the caller's refresh runs. Added rows carry the marker
// below until a cell really changes, which lets saving drop untouched rows. FChanged records
// unsaved work, and both moving to another summary and closing pass through AskSave, which reads
// it.
const QString kDefault = QStringLiteral("Defualt");  // the marker as stored files spell it

// Returns a reference to the pointer, so that callers can fill it on first use and reset it after
// freeing.
Tfrm_YKYJJMSEEdit*& Instance() {
  static Tfrm_YKYJJMSEEdit* dialog = nullptr;
  return dialog;
}

// The texts of a kind: caption editable / read only, total, columns 1 to 3.
struct TKindTexts {
  const char16_t* Edit;
  const char16_t* View;
  const char16_t* Total;
  const char16_t* Columns[3];
};
// clang-format off
const TKindTexts kKindTexts[] = {
    {u"减免税额明细编辑", u"减免税额明细查看", u"总减免税额：  ", {u"减免事项", u"减免性质", u"减免税额"}},
    {u"免税收入明细编辑", u"免税收入明细查看", u"总免税收入：  ", {u"免税事项", u"免税性质", u"免税收入"}},
};
// clang-format on

void Info(const QString& text) { GetUIService()->ShowInfo(text, QString()); }

}  // namespace

// Open has to run before ShowModal, because showing the form reads the copy and the editable flag
// that Open sets. The dialog is created without an owner, so FreeJMSEEdit has to release it.
void ShowJMSEEdit(IKel_YKYJ_JMSummary* summary, TVirtualStringTree* grid, bool editable, TScheduleRefresh refresh,
                  TJMSENavigate navigate) {
  const TLogScope scope(QStringLiteral("ShowJMSEEdit"));
  Guarded(scope, nullptr, [&] {
    if (!Instance()) Instance() = CreateForm<Tfrm_YKYJJMSEEdit>(nullptr);
    Instance()->Open(summary, grid, editable, std::move(refresh), std::move(navigate));
    Instance()->ShowModal();
  });
}

Tfrm_YKYJJMSEEdit* JMSEEditDialog() { return Instance(); }

void FreeJMSEEdit() {
  if (Instance()) FreeObject(Instance());
  // Resetting the pointer makes a second call harmless and lets a later ShowJMSEEdit create a new
  // dialog.
  Instance() = nullptr;
}

namespace {

// The dialog goes with the library, while its code is still loaded.
const TUnitRegistration kFreeWithLibrary(nullptr, [] { FreeJMSEEdit(); });

}  // namespace

// --- the form

Tfrm_YKYJJMSEEdit::Tfrm_YKYJJMSEEdit(TComponent* owner)
    : TYKYJScheduleEdit(owner, "frm_YKYJJMSEEdit",
                        {{u"序号", 46, -1},
                         {u"减免事项", 403, 3},
                         {u"减免性质", 200, 3},
                         {u"减免税额", 120, 1, true},
                         {u"操作", 100, -1}},
                        true) {
  Guarded(TFailureSite(QStringLiteral("Tfrm_YKYJJMSEEdit.FormCreate")), nullptr, [&] {
    const IntfPtr<IBusinessObject> object = Kel_YKYJ_CategoryManager()->GetJMXXManager();
    FManager = object ? object.As<IKel_YKYJ_JMXXManager>() : nullptr;
    FDict = GetJMXXYHCodeDict();
    if (FManager) FCopy = FManager->NewJMSummary();
  });
  OnShow = [this](TObject* sender) { FormShow(sender); };
}

// The base class goes first, while the copy and the manager are still held; the references are
// dropped afterwards.
void Tfrm_YKYJJMSEEdit::BeforeDestruction() {
  TYKYJScheduleEdit::BeforeDestruction();
  FCopy = nullptr;
  FSource = nullptr;
  FManager = nullptr;
  FDict = nullptr;
}

void Tfrm_YKYJJMSEEdit::Open(IKel_YKYJ_JMSummary* summary, TVirtualStringTree* grid, bool editable,
                             TScheduleRefresh refresh, TJMSENavigate navigate) {
  FSource = summary;
  FViewGrid = grid;
  FEditable = editable;
  FRefresh = std::move(refresh);
  FNavigate = std::move(navigate);
  // A new copy for each opening keeps discarded edits of the previous summary out of this one.
  // With a null summary the copy stays blank.
  FCopy = FManager->NewJMSummary();
  if (summary) FCopy->Assign(summary);
  EnableMovesFrom(grid);
}

void Tfrm_YKYJJMSEEdit::FormShow(TObject* sender) {
  Tfrm_CustomedDlg::FormShow(sender);
  btnSave->SetEnabled(FEditable);
  InitTitleText();
  RefreshItems();
  // The dialog is reused, and answering "不保存" leaves FChanged set. Without this reset the next
  // summary would ask about edits it never had.
  FChanged = false;
}

void Tfrm_YKYJJMSEEdit::InitTitleText() {
  Guarded(TFailureSite(QStringLiteral("Tfrm_YKYJJMSEEdit.InitTitleText")), nullptr, [&] {
    const int32_t kind = FCopy->GetJMLX();
    if (kind == kJMKindReduction || kind == kJMKindTaxFree) {
      // The kind is used directly as the index into kKindTexts, so the order of that table must
      // follow the kind constants. The test above keeps other kinds out; they leave the former
      // texts standing.
      const TKindTexts& texts = kKindTexts[kind];
      SetDialogCaption(QString::fromUtf16(FEditable ? texts.Edit : texts.View));
      lblTotalCaption->SetCaption(QString::fromUtf16(texts.Total));
      for (int i = 0; i < 3; ++i)
        VSTEdit->Header()->Columns()->Items(i + 1)->SetText(QString::fromUtf16(texts.Columns[i]));
    }
    // Shows the total of the working copy, which is why SaveClick and Move call this method again.
    ShowHeader(FCopy->GetNsr().get(), FCopy->GetSDXM(), FCopy->GetTotal());
  });
}

// --- rows

IntfPtr<IKel_YKYJ_JMItem> Tfrm_YKYJJMSEEdit::ItemAt(int row) {
  // Accepts any row number, including -1, and answers null outside the list. AddClick relies on
  // this when the list is empty.
  const IntfPtr<IKel_YKYJ_JMItems> items = FCopy ? FCopy->GetItems() : nullptr;
  if (!items || row < 0 || row >= items->GetCount()) return nullptr;
  return items->GetJMItem(row);
}

int Tfrm_YKYJJMSEEdit::ItemCount() {
  const IntfPtr<IKel_YKYJ_JMItems> items = FCopy ? FCopy->GetItems() : nullptr;
  return items ? items->GetCount() : 0;
}

QString Tfrm_YKYJJMSEEdit::ItemText(int row, int column) {
  const IntfPtr<IKel_YKYJ_JMItem> item = ItemAt(row);
  if (!item || !FDict) return {};
  switch (column) {
    case 1:
      return FDict->GetJMSXCaption(item->GetJMSX());
    case 2:
      // The nature is looked up under the row's relief item, so changing column 1 can leave the
      // old code in column 2 without a caption. CheckItem refuses such a row.
      return FDict->GetJMXZCaption(FCopy->GetJMLX(), FCopy->GetSDXM(), item->GetJMSX(), item->GetJMXZ());
    case 3:
      return item->GetJMJE().ToFixed(2);
    default:
      return {};
  }
}

// An editable list never stays empty: with 0 items DoAddItem appends one and calls back here,
// where the count is now 1 and SetRows(1) ends the round. A read-only list may show no rows.
void Tfrm_YKYJJMSEEdit::RefreshItems() {
  if (FEditable && ItemCount() == 0) {
    DoAddItem();
    return;
  }
  SetRows(ItemCount());
}

void Tfrm_YKYJJMSEEdit::DoAddItem() {
  Guarded(TFailureSite(QStringLiteral("Tfrm_YKYJJMSEEdit.DoAddItem")), nullptr, [&] {
    const IntfPtr<IKel_YKYJ_JMItem> item = FManager->NewJMItem();
    // The new item takes over the keys of the summary, so that it belongs to the same person,
    // month, income item and kind.
    item->SetKJYWRID(FCopy->GetKJYWRID());
    item->SetSDYF(FCopy->GetSDYF());
    item->SetNSRID(FCopy->GetNSRID());
    item->SetSDXM(FCopy->GetSDXM());
    item->SetJMLX(FCopy->GetJMLX());
    if (const IntfPtr<INsrItem> person = FCopy->GetNsr()) item->SetNsr(person.get());
    item->SetMarker(kDefault);
    FCopy->GetItems()->AddJMItem(item.get());
    RefreshItems();
  });
}

void Tfrm_YKYJJMSEEdit::DoDeleteItem() {
  Guarded(TFailureSite(QStringLiteral("Tfrm_YKYJJMSEEdit.DoDeleteItem")), nullptr, [&] {
    TVirtualNode* node = VSTEdit->FocusedNode();
    if (!node) return;
    const int row = static_cast<int>(node->Index);
    const IntfPtr<IKel_YKYJ_JMItem> item = ItemAt(row);
    if (!item) return;
    // Taking away a filled row is a change; a blank added row is not.
    if (item->GetMarker() != kDefault) FChanged = true;
    // The cell editor is closed while its row index still means this item; after the deletion the
    // same index would name the next row.
    EndCellEdit();
    FCopy->GetItems()->Delete(row);
    RefreshItems();
  });
}

void Tfrm_YKYJJMSEEdit::AddClick() {
  if (!FEditable) {
    Info(QStringLiteral("本月已经申报，不能进行增加！"));
    return;
  }
  // Only the last row is checked before another is added. With an empty list the index is -1,
  // which CheckItem passes.
  if (CheckItem(ItemCount() - 1)) DoAddItem();
}

void Tfrm_YKYJJMSEEdit::DeleteClick() {
  if (!FEditable) {
    Info(QStringLiteral("本月已经申报，不能进行删除！"));
    return;
  }
  DoDeleteItem();
}

// --- editing

void Tfrm_YKYJJMSEEdit::FillCombo(TFennickComboBox* combo, int row, int column) {
  const TLogScope scope(QStringLiteral("Tfrm_YKYJJMSEEdit.DoInitComboBox"));
  Guarded(scope, nullptr, [&] {
    const IntfPtr<IKel_YKYJ_JMItem> item = ItemAt(row);
    if (!item) return;
    const int32_t kind = FCopy->GetJMLX();
    const QString sdxm = FCopy->GetSDXM();
    // The natures offered depend on the relief item already chosen in this row, whereas the relief
    // items depend only on the kind and the income item.
    const QString list = column == 1 ? FDict->GetJMSXList(kind, sdxm) : FDict->GetJMXZList(kind, sdxm, item->GetJMSX());
    const QString current = column == 1 ? FDict->GetJMSXCaption(item->GetJMSX())
                                        : FDict->GetJMXZCaption(kind, sdxm, item->GetJMSX(), item->GetJMXZ());
    combo->Items()->SetText(GetComboItemsWithPrompt(list));
    const int index = current.isEmpty() ? -1 : combo->Items()->IndexOf(current);
    // A blank or unknown caption gives -1 and selects entry 0 instead.
    combo->SetItemIndex(index < 0 ? 0 : index);
  });
}

void Tfrm_YKYJJMSEEdit::EndEdit(int row, int column, const QString& text) {
  const TLogScope scope(QStringLiteral("Tfrm_YKYJJMSEEdit.OnVSTEndEdit"));
  Guarded(scope, nullptr, [&] {
    const IntfPtr<IKel_YKYJ_JMItem> item = ItemAt(row);
    if (!item) return;
    // The edit is tried on a separate item and assigned back only when a value differs, so
    // retyping the same value marks nothing as changed.
    const IntfPtr<IKel_YKYJ_JMItem> copy = FManager->NewJMItem();
    copy->Assign(item.get());
    bool changed = false;
    if (column == 1) {
      const QString code = FDict->GetJMSXCode(text);
      changed = code != copy->GetJMSX();
      if (changed) copy->SetJMSX(code);
    } else if (column == 2) {
      const QString code = FDict->GetJMXZCode(FCopy->GetJMLX(), FCopy->GetSDXM(), copy->GetJMSX(), text);
      changed = code != copy->GetJMXZ();
      if (changed) copy->SetJMXZ(code);
    } else if (column == 3) {
      // A text that is no amount raises here and leaves the item as it was.
      const Currency value = Currency::Parse(text.trimmed().isEmpty() ? QStringLiteral("0") : text.trimmed());
      changed = value != copy->GetJMJE();
      if (changed) copy->SetJMJE(value);
    }
    if (!changed) return;
    // The first real change ends the row's blank state, so CheckSave will keep it and deleting it
    // will count as a change.
    if (copy->GetMarker() == kDefault) copy->SetMarker(QString());
    item->Assign(copy.get());
    FChanged = true;
  });
}

// --- checks and saving

bool Tfrm_YKYJJMSEEdit::CheckItem(int row) {
  // A row outside the list passes. Otherwise the first failing test decides the message: missing
  // parts, where an amount of 0.00 counts as missing, then an unknown relief item, then a nature
  // that does not fit it.
  const IntfPtr<IKel_YKYJ_JMItem> item = ItemAt(row);
  if (!item) return true;
  QString message;
  const int32_t kind = FCopy->GetJMLX();
  if (item->GetJMSX().isEmpty() || item->GetJMXZ().isEmpty() || item->GetJMJE() == Currency())
    message = QStringLiteral("请先填写完整信息。");
  else if (FDict->GetJMSXCaption(item->GetJMSX()).isEmpty())
    message = QStringLiteral("请填写的减免事项不正确。");
  else if (FDict->GetJMXZCaption(kind, FCopy->GetSDXM(), item->GetJMSX(), item->GetJMXZ()).isEmpty())
    message = QStringLiteral("请填写的减免性质不正确。");
  if (message.isEmpty()) return true;
  Info(message);
  return false;
}

int32_t Tfrm_YKYJJMSEEdit::CheckSave() {
  // Starts as a failure, so a row that fails its check, or an exception, leaves -1.
  int32_t result = -1;
  Guarded(TFailureSite(QStringLiteral("Tfrm_YKYJJMSEEdit.CheckSave")), nullptr, [&] {
    const IntfPtr<IKel_YKYJ_JMItems> items = FCopy->GetItems();
    // Runs backwards because each deletion shifts the rows behind it. With rows 1 and 2 of three
    // untouched, 2 goes first and 1 keeps its index. Doing this before the checks keeps a blank
    // row from blocking the save.
    for (int i = items->GetCount() - 1; i >= 0; --i)
      if (items->GetJMItem(i)->GetMarker() == kDefault) items->Delete(i);
    for (int i = 0; i < items->GetCount(); ++i)
      if (!CheckItem(i)) return;
    result = FManager->VerifyJMSummary(FCopy.get());
    if (result == -1) ShowResultInfo(Caption(), FManager->GetErrorInfo().get(), QStringLiteral("关闭"));
  });
  return result;
}

bool Tfrm_YKYJJMSEEdit::DoSave() {
  bool saved = false;
  Guarded(TFailureSite(QStringLiteral("Tfrm_YKYJJMSEEdit.DoSave")), nullptr, [&] {
    // Closes the open cell first, so that its text is part of what is checked and saved.
    EndCellEdit();
    if (CheckSave() != 0) return;
    if (FManager->SaveJMSummary(FCopy.get(), nullptr) != 0) {
      ShowResultInfo(Caption(), FManager->GetErrorInfo().get(), QStringLiteral("关闭"));
      return;
    }
    // The source is updated before the refresh runs, because the refresh redraws the caller's
    // view.
    if (FSource) FSource->Assign(FCopy.get());
    FChanged = false;
    Info(QStringLiteral("保存成功。"));
    if (FRefresh) FRefresh();
    saved = true;
  });
  return saved;
}

void Tfrm_YKYJJMSEEdit::SaveClick() {
  if (!FEditable) return;
  DoSave();
  // Redraws after a failed save as well, since CheckSave may have removed rows from the copy.
  InitTitleText();
  RefreshItems();
}

bool Tfrm_YKYJJMSEEdit::AskSave() {
  // The cell being typed in has to be finished before FChanged is read, or its edit would be
  // missed.
  EndCellEdit();
  if (!FChanged) return true;
  switch (GetUIService()->AskButtons(QStringLiteral("提示消息"), QStringLiteral("您的数据尚未保存,是否保存?"),
                                     QStringLiteral("保存;不保存;取消"))) {
    case 1:
      // True means the caller may go on. If saving fails the dialog stays, and the grid is matched
      // to the rows CheckSave left. "不保存" is answer 2 and falls to the default, which goes on
      // without saving.
      if (DoSave()) return true;
      RefreshItems();
      return false;
    case 3:
      return false;
    default:
      return true;
  }
}

void Tfrm_YKYJJMSEEdit::Move(bool next) {
  if (!AskSave() || !FNavigate) return;
  bool atLast = false;
  bool atFirst = false;
  const IntfPtr<IKel_YKYJ_JMSummary> summary = FNavigate(FViewGrid, next, atLast, atFirst);
  // Without a summary from the callback, the dialog stays on the present one and only the buttons
  // are updated. Both flags start as false, so a button is disabled only when the callback reports
  // that end.
  if (summary) {
    FSource = summary;
    FCopy = FManager->NewJMSummary();
    FCopy->Assign(summary.get());
  }
  btnPrior->SetEnabled(!atFirst);
  btnNext->SetEnabled(!atLast);
  InitTitleText();
  RefreshItems();
  FChanged = false;
}

bool Tfrm_YKYJJMSEEdit::CanClose() {
  // Unsaved edits are asked about, as moving does; the answer "取消" stays.
  return AskSave();
}

}  // namespace Wendle
