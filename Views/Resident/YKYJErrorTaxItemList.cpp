// The error list of a resident income kind's items.

#include "YKYJErrorTaxItemList.h"

#include "YKYJViewParts.h"
#include "f_YKYJViewPublic.h"

#include "CONTROLS/Grid/f_VSTPublic.h"
#include "CONTROLS/Grid/f_VstGridView.h"
#include "CONTROLS/vxControls/f_DKDJPublics.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Platform/UI/UIApplication.h"

#include <QSaveFile>

namespace Wendle {

namespace {

// Shows the faulty tax items of one income kind and lets the user delete them.
// ShowErrorTaxItemList is the way in: it makes the dialog, puts the kind's name into the titles
// and runs it modally. The constructor builds only the frame and the buttons; the grid, its
// columns and its rows follow in FormShow. The rows point into FItems, the same list that
// btnClearClick passes to the manager for deletion.
constexpr int kWidth = 806;

// Number aligns the column to the right, and RowCount puts the record count in its footer.
struct TErrorColumn {
  const char16_t* Caption;
  const char* Field;
  int Width;
  bool Number;
  bool RowCount;
};
// clang-format off
constexpr TErrorColumn kColumns[] = {
    {u"工号", "GH", 70, false, true},
    {u"姓名", "XM", 60, false, false},
    {u"所得项目", "SDXM", 100, false, false},
    {u"收入额", "SRE", 100, true, false},
    {u"错误信息", "ERRORMSG", 550, false, false},
};
// clang-format on

}  // namespace

Tfrm_ErrorTaxItemList::Tfrm_ErrorTaxItemList(TComponent* owner, IKel_YKYJ_TaxItemManager* manager,
                                             IKel_YKYJ_TaxItems* items)
    : Tfrm_CustomedDlg(owner), FManager(manager), FItems(items) {
  SetName(QStringLiteral("frm_YKYJErrorTaxItemList"));
  SetCaption(QStringLiteral("纳税基础信息校验结果"));
  lblSysTitle->SetCaption(QStringLiteral("纳税基础信息校验结果"));
  SetClientWidth(kWidth);
  SetClientHeight(454);
  pnlDlgClient = MakePanel(this, this, "pnlDlgClient", alClient);
  // Both measures are set on each panel, but the alignment uses just one: the top margin is 12
  // high, the side margins are 16 wide. They need no name, as nothing looks them up.
  for (TAlign side : {alTop, alLeft, alRight}) {
    TPanel* margin = MakePanel(this, pnlDlgClient, "", side);
    margin->SetWidth(16);
    margin->SetHeight(12);
  }
  // The buttons are placed back from the right edge of the fixed width: this one runs from 806 -
  // 224 = 582 to 642, which makes it 60 wide with a gap of 12 to the next.
  btnBtnSave = MakeDialogButton(this, pnl_Bottom, "btnBtnSave", QStringLiteral("保存"),
                                {kWidth - 224, 12, kWidth - 164, 44}, [this](TObject* s) { btnBtnSaveClick(s); });
  // Hidden as the form is made; its handler stays for a later release.
  btnBtnSave->SetVisible(false);
  btnClear = MakeDialogButton(
      this, pnl_Bottom, "btnClear", QStringLiteral("清除"), {kWidth - 152, 12, kWidth - 92, 44},
      [this](TObject* s) { btnClearClick(s); }, true);
  btn1 = MakeDialogButton(this, pnl_Bottom, "btn1", QStringLiteral("关闭"), {kWidth - 80, 12, kWidth - 20, 44},
                          [this](TObject* s) { btn1Click(s); });
  OnShow = [this](TObject* sender) { FormShow(sender); };
}

Tfrm_ErrorTaxItemList::~Tfrm_ErrorTaxItemList() = default;

void Tfrm_ErrorTaxItemList::BeforeDestruction() {
  // The viewer has to go while pnlDlgClient, on which it was made, still exists.
  FGrid.reset();
  Tfrm_CustomedDlg::BeforeDestruction();
}

void Tfrm_ErrorTaxItemList::FormShow(TObject* sender) {
  // The base class prepares the form first, before the grid is put into it.
  Tfrm_CustomedDlg::FormShow(sender);
  // A form can be shown more than once; the flag keeps a second showing from building the grid and
  // its rows again.
  if (FShown) return;
  FShown = true;
  FGrid = std::make_unique<TVSTGridViewer>(pnlDlgClient);
  TVstUtils::InitVst(FGrid.get(), false, false);
  FGrid->SetPropValueObject(IntfPtr<IPropValueObject>(new TTaxItemBaseErrorValueObject(FManager.get())));
  // The columns must exist before the rows are shown.
  InitColumns();
  FGrid->BeginUpdate();
  TList* rows = FGrid->DataList();
  rows->Clear();
  // A null list leaves the grid empty, and an item that can't be fetched is skipped.
  for (int i = 0; FItems && i < FItems->GetCount(); ++i) {
    IntfPtr<IKel_YKYJ_TaxItem> item;
    FItems->GetTaxItem(i, item);
    if (item) rows->Add(item->GetObject());
  }
  FGrid->ShowData();
  FGrid->EndUpdate();
}

void Tfrm_ErrorTaxItemList::InitColumns() {
  const TLogScope scope(QStringLiteral("Tfrm_ErrorTaxItemList.InitColumns"));
  Guarded(scope, nullptr, [&] {
    FGrid->Columns()->Clear();
    // A leading column of no width, without caption or field. That is why btnBtnSaveClick can pass
    // over it both in the header and in the values.
    TVSTColumn* lead = FGrid->Columns()->Add();
    lead->SetWidth(0);
    lead->SetFixed(true);
    lead->SetReadOnly(true);
    for (const TErrorColumn& c : kColumns) {
      TVSTColumn* column = FGrid->Columns()->Add();
      column->SetCaption(QString::fromUtf16(c.Caption));
      column->SetFieldName(QLatin1String(c.Field));
      column->SetWidth(c.Width);
      column->SetAlignment(c.Number ? 1 : 0);
      column->SetVisible(true);
      column->SetReadOnly(true);
      if (c.RowCount) {
        column->FooterColumn()->SetSummaryKind(skCount);
        column->FooterColumn()->SetDisplayFormat(QStringLiteral("记录数：0"));
      }
    }
    FGrid->InitColumns();
  });
}

void Tfrm_ErrorTaxItemList::btn1Click(TObject*) { SetModalResult(mrCancel); }

void Tfrm_ErrorTaxItemList::btnClearClick(TObject*) {
  const IntfPtr<IUIService> ui = GetUIService();
  if (!ui->Confirm(QStringLiteral("确定清除校验结果数据吗"), QString())) return;
  // The manager's save call does the deleting: the option SAVETYPE=DELETE turns it from storing
  // the items to removing them.
  const int32_t result =
      FManager->SaveObjects(FItems.get(), QStringLiteral("SAVETYPE=DELETE;"), ui->NewProgressView().get());
  ShowResultInfo(QStringLiteral("删除结果"), FManager->GetErrorInfo().get(), QStringLiteral("关闭"));
  // Only 0 closes the dialog with mrOk; after a failure the list stays open behind the result
  // message.
  if (result == 0) SetModalResult(mrOk);
}

void Tfrm_ErrorTaxItemList::btnBtnSaveClick(TObject*) {
  const IntfPtr<IUIService> ui = GetUIService();
  // Offers the dialog's caption as file name, which ShowErrorTaxItemList has made specific to the
  // income kind.
  QString fileName = Caption();
  int32_t filter = 1;
  if (!ui->SaveFileDialog(fileName, QStringLiteral("纳税基础信息校验结果"), QStringLiteral("文本文件（*.txt）|*.txt"),
                          QStringLiteral(".txt"), filter))
    return;
  TVirtualStringTree* tree = FGrid->MainTree();
  // An empty grid ends here without a file or a message.
  if (!tree->GetFirst()) return;
  TVSTColumns* columns = FGrid->Columns();
  QStringList header;
  // The header takes the columns with a caption, the lines below those with a field name. The two
  // match up because each entry of kColumns has both; a column given only one of them would shift
  // the values against the header.
  for (int c = 0; c < columns->Count(); ++c)
    if (!columns->GetColumn(c)->Caption().isEmpty()) header << columns->GetColumn(c)->Caption();
  QStringList lines{header.join(QLatin1Char('\t'))};
  for (TVirtualNode* node = tree->GetFirst(); node; node = tree->GetNext(node)) {
    QStringList values;
    // Takes the text the cell shows, not the item's raw value.
    for (int c = 0; c < columns->Count(); ++c)
      if (!columns->GetColumn(c)->FieldName().isEmpty()) values << tree->Text(node, c);
    lines << values.join(QLatin1Char('\t'));
  }
  // UTF-8 with a byte-order mark, as the services' text exports.
  QSaveFile file(fileName);
  // The mark goes in front as three raw bytes, since toUtf8 adds none. The last line also ends in
  // a line break.
  const QByteArray text =
      QByteArray("\xEF\xBB\xBF") + (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
  // QSaveFile writes to a temporary file and puts it in place only on commit, so a failure at any
  // of the three steps leaves an existing file of that name as it was.
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
    ui->ShowInfo(file.errorString(), QString());
    return;
  }
  ui->ShowInfo(QStringLiteral("保存完成！"), QString());
}

void ShowErrorTaxItemList(const QString& kindName, IKel_YKYJ_TaxItemManager* manager, IKel_YKYJ_TaxItems* items) {
  // With nothing to report no dialog appears, and the caller gets no sign of it.
  if (!manager || !items || items->GetCount() == 0) return;
  // The form is released through TFreeForm when the function ends, however the dialog was closed.
  std::unique_ptr<Tfrm_ErrorTaxItemList, TFreeForm> dialog(
      CreateForm<Tfrm_ErrorTaxItemList>(UIApplication().Owner(), manager, items));
  // Replaces the general title from the constructor: for "稿酬所得" it reads "稿酬所得_纳税基础信息校验结果". The
  // title label then copies the caption, so this line must come first.
  dialog->SetCaption(kindName + QStringLiteral("_纳税基础信息校验结果"));
  dialog->lblSysTitle->SetCaption(dialog->Caption());
  dialog->lblSysTitle->SetWidth(500);
  dialog->ShowModal();
}

}  // namespace Wendle
