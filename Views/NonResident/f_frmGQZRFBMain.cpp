// The equity-transfer schedule list: its layout and grid, the state filter
// and search, opening the editor through the host, the export, and the
// invalid schedules offered once the list shows.

#include "f_frmGQZRFBMain.h"

#include "FJMViewCenter.h"
#include "FJMViewParts.h"
#include "f_FJMPublic.h"
#include "f_FrmFJMMgr.h"

#include "Business/NonResident/Categories/f_Kel_FJM_CategoryIntf.h"
#include "CONTROLS/Grid/f_VSTPublic.h"
#include "CONTROLS/Grid/f_VstGridView.h"
#include "CONTROLS/vxControls/KelComboBox.h"
#include "CONTROLS/vxControls/KelEdit.h"
#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostServiceIntfs.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/MessageQueue.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/WinUser.h"

namespace {

// Lists the equity-transfer schedules, filters them by fill state and one search text, and opens
// the editor for a row. The manager holds the full list; Filter copies the matching items into
// ShownItems and from there into the grid. The editor is started through the host with this
// window's handle and the schedule's id, and when it goes it posts a message on which the list
// filters again. Showing the form loads the grid first and then posts a message to itself, which
// brings up the invalid schedules. The fill state is derived from the schedule's rows whenever it
// is needed.
constexpr TColor kOperationColor = 0xF48542;

const TFJMViewRow kListRow("09-02-15-00", "ShowGQZRFB", [](const TFJMViewArgs&) -> TCustomForm* {
  return CreateForm<Tfrm_GQZRFBMain>(UIApplication().Owner());
});

// The order is fixed by the code that draws it: GQZRItemColumnText answers for indexes 0 to 4 and
// InitGrid for 5 and 6. Inserting a column shifts those numbers, while the click test goes by the
// field name "CZ".
const TGQZRGridColumn kColumns[] = {{u"工号", "GH", 160},
                                    {u"姓名", "XM", 160},
                                    {u"证照类型", "ZZLX", 160},
                                    {u"证照号码", "ZZHM", 160},
                                    {u"被投资企业名称", "BTZQYMC", 160},
                                    {u"填写状态", "TXZT", 160},
                                    {u"操作", "CZ", 160}};

// Null for a row object that is no schedule; the text event and OpenEditor both return on it.
IFJM_GQZR_Item* ScheduleOf(TObject* data) { return dynamic_cast<IFJM_GQZR_Item*>(data); }

// A missing list counts as empty, so IsGQZRFilled needs no null tests of its own.
int Count(IFJM_GQZR_TRANSFEROR_Items* items) { return items ? items->GetCount() : 0; }
int Count(IFJM_GQZR_TRANSFEREE_Items* items) { return items ? items->GetCount() : 0; }

}  // namespace

// Only the presence of rows counts, not what is in them: one transferor and one transferee row
// make a schedule filled, while two transferors and no transferee do not.
bool IsGQZRFilled(IFJM_GQZR_Item* item) {
  if (!item) return false;
  IntfPtr<IFJM_GQZR_TRANSFEROR_Items> terms;
  IntfPtr<IFJM_GQZR_TRANSFEREE_Items> transferees;
  item->GetTransferorItems(terms);
  item->GetTransfereeItems(transferees);
  return Count(terms.get()) > 0 && Count(transferees.get()) > 0;
}

// Only appends columns; InitGrid calls InitColumns afterwards.
void AddGQZRColumns(TVSTGridViewer* grid, std::span<const TGQZRGridColumn> columns) {
  for (const TGQZRGridColumn& c : columns) {
    TVSTColumn* column = grid->Columns()->Add();
    column->SetCaption(QString::fromUtf16(c.Caption));
    column->SetFieldName(QString::fromLatin1(c.Field));
    column->SetWidth(c.Width);
  }
}

// Covers the first five columns. Any other index gives an empty text, so a grid with more columns
// supplies them itself, as InitGrid does.
QString GQZRItemColumnText(IFJM_GQZR_Item* item, int column) {
  if (!item) return {};
  switch (column) {
    case 0:
      return item->GetGH();
    case 1:
      return item->GetXM();
    case 2:
      // The document type is read from the schedule's person item, unlike the other columns, which
      // come from the schedule itself.
      return PersonColumnText(item->GetNsrItem().get(), 2);
    case 3:
      return item->GetZZHM();
    case 4:
      return item->GetBTZQYMC();
    default:
      return {};
  }
}

// Replaces the grid's rows; a null list leaves it empty. Clearing and filling stand inside one
// update, so the half-built list is not drawn.
void ShowGQZRItems(TVSTGridViewer* grid, IFJM_GQZR_Items* items) {
  grid->BeginUpdate();
  grid->DataList()->Clear();
  for (int i = 0; items && i < items->GetCount(); ++i) grid->DataList()->Add(items->GetItem(i)->GetObject());
  grid->ShowData();
  grid->EndUpdate();
}

// --- the form

Tfrm_GQZRFBMain::Tfrm_GQZRFBMain(TComponent* owner) : Tfrm_CustomedViewer(owner) {
  SetName(QStringLiteral("frm_GQZRFBMain"));
  SetCaption(QStringLiteral("个人股东股权转让信息表"));
  SetBounds(Left(), Top(), 1004, 600);
  SetColor(clWhite);
  BuildLayout();
  InitGrid();
  // Filter clears and fills this list, so it must exist before the form shows.
  FJM_GQZRFB_Manager()->NewItems(ShownItems);
  // The button panel also carries the search panel, so its height is 50 plus the search panel's
  // height while that is visible.
  pnlButton->SetHeight(50 + (pnlSearch->Visible() ? pnlSearch->Height() : 0));
  IntfPtr<IFJM_GQZR_Items> all;
  FJM_GQZRFB_Manager()->GetItems(all);
  // Decided once, from the manager's full list and not from the filtered one, because the export
  // writes the full list.
  btnExport->SetEnabled(all && all->GetCount() > 0);
  OnShow = [this](TObject* sender) { FormShow(sender); };
  OnClose = [this](TObject* sender, TCloseAction& action) {
    action = caFree;
    FormClose(sender, action);
  };
}

Tfrm_GQZRFBMain::~Tfrm_GQZRFBMain() = default;

void Tfrm_GQZRFBMain::BeforeDestruction() {
  // The grid sits on pnlClient and is released while that panel still exists.
  Grid.reset();
  Tfrm_CustomedViewer::BeforeDestruction();
}

void Tfrm_GQZRFBMain::BuildLayout() {
  const TScheduleHead head = MakeScheduleHead(this, this, QStringLiteral("个人股东股权转让信息表"));
  lblSDYF = head.Month;
  lblBBInfo = head.Caption;

  pnlButton = MakeWhitePanel(this, this, "pnlButton", alTop, 50);
  pnlButton->SetTop(48);
  KelSpeedButton1 = MakeKelButton(this, pnlButton, "KelSpeedButton1", QStringLiteral("返回"), 20, 8, 60, 34);
  KelSpeedButton1->OnClick = [this](TObject*) { Close(); };
  const TScheduleTools tools = MakeScheduleTools(this, pnlButton);
  btnExport = tools.Export;
  btnExport->OnClick = [this](TObject* sender) { btnExportClick(sender); };
  btn_Find = tools.Find;
  btn_Find->OnClick = [this](TObject* sender) { btn_FindClick(sender); };

  const TScheduleSearch search = MakeScheduleSearch(
      this, pnlButton, {QStringLiteral("全部"), QStringLiteral("未填写"), QStringLiteral("已填写")}, "btn1", "btn6");
  pnlSearch = search.Panel;
  edtEdtGH = search.GH;
  edtEdtXM = search.XM;
  edtEdtZZHM = search.ZZHM;
  cbxEdtTXZT = search.TXZT;
  // Index 0 is "全部", matching a FilterState of 0, so the box and the first list agree.
  cbxEdtTXZT->SetItemIndex(0);
  btn1 = search.Search;
  btn1->OnClick = [this](TObject* sender) { btn1Click(sender); };
  btn6 = search.Clear;
  btn6->OnClick = [this](TObject* sender) { btn6Click(sender); };

  pnlClient = MakeWhitePanel(this, this, "pnlClient", alClient, 100);
}

void Tfrm_GQZRFBMain::InitGrid() {
  Grid = std::make_unique<TVSTGridViewer>(pnlClient);
  TVstUtils::InitVst(Grid.get(), false, false);
  Grid->SetEditable(false);
  Grid->Events()->SetOnGetText([](TObject*, TObject* data, QString& text, int column, int) {
    IFJM_GQZR_Item* item = ScheduleOf(data);
    if (!item) return;
    switch (column) {
      case 5:
        // Worked out anew for each request, so a schedule filled in the editor needs no stored
        // flag to be updated.
        text = IsGQZRFilled(item) ? QStringLiteral("已填写") : QStringLiteral("未填写");
        break;
      case 6:
        text = IsGQZRFilled(item) ? QStringLiteral("查看") : QStringLiteral("填写");
        break;
      default:
        text = GQZRItemColumnText(item, column);
        break;
    }
  });
  Grid->Events()->SetOnPaintText([](TVirtualStringTree*, TCanvas* canvas, TVirtualNode*, int column, TVSTTextType) {
    canvas->Font()->SetName(QStringLiteral("微软雅黑"));
    canvas->Font()->SetHeight(-14);
    if (column == 6) canvas->Font()->SetColor(kOperationColor);
  });
  Grid->Events()->SetOnNodeClick([this](TObject* data, int) {
    TVSTColumn* column = Grid->GetFocusedColumn();
    // A single click opens the editor only from the operation column; a double click does so from
    // anywhere in the row.
    if (column && column->FieldName() == QLatin1String("CZ")) OpenEditor(ScheduleOf(data));
  });
  Grid->Events()->SetOnNodeDblClick([this](TObject* data, int) { OpenEditor(ScheduleOf(data)); });
  AddGQZRColumns(Grid.get(), kColumns);
  Grid->InitColumns();
}

void Tfrm_GQZRFBMain::FormShow(TObject*) {
  const IntfPtr<IFJMDeclareManager> declare = FJMDeclareManager();
  // Without a declare manager an empty period is formatted.
  lblSDYF->SetCaption(
      GetBaseFuncs()->FormatDate(declare ? declare->GetSDYF() : QString(), QStringLiteral("yyyy年MM月")));
  LoadData();
  // Posted rather than called, so the error list comes up from the message loop, after this
  // handler has returned.
  PostMessage(Handle(), WM_GQZRShowErrorList, 0, 0);
}

// --- filtering

void Tfrm_GQZRFBMain::Filter() {
  IntfPtr<IFJM_GQZR_Items> all;
  FJM_GQZRFB_Manager()->GetItems(all);
  // Rebuilt from the manager's list each time, so widening the filter brings back items an earlier
  // one left out.
  ShownItems->Clear();
  for (int i = 0; all && i < all->GetCount(); ++i) {
    const IntfPtr<IFJM_GQZR_Item> item = all->GetItem(i);
    if (!item) continue;
    // One test of "filled" for the status column and both filters.
    const bool filled = IsGQZRFilled(item.get());
    // State 1 keeps the unfilled schedules, 2 the filled ones, and 0 passes both.
    if ((FilterState == 1 && filled) || (FilterState == 2 && !filled)) continue;
    // SearchKey is already in lower case, so only the item's side is converted. One hit in number,
    // name or document number is enough: the key "ab1" finds "xAB12".
    if (!SearchKey.isEmpty() && !item->GetGH().toLower().contains(SearchKey) &&
        !item->GetXM().toLower().contains(SearchKey) && !item->GetZZHM().toLower().contains(SearchKey))
      continue;
    ShownItems->Add(item.get());
  }
  ShowGQZRItems(Grid.get(), ShownItems.get());
}

// Drops the search text but leaves FilterState as it is.
void Tfrm_GQZRFBMain::LoadData() {
  SearchKey.clear();
  Filter();
}

void Tfrm_GQZRFBMain::btn1Click(TObject*) {
  SearchKey.clear();
  const int state = cbxEdtTXZT->ItemIndex();
  // The numbers follow the order of the entries given in BuildLayout. A box with nothing selected
  // falls back to 0 and shows everything.
  FilterState = state == 2 ? 2 : state == 1 ? 1 : 0;
  // Only the last box filled in counts.
  for (TKelEdit* edit : {edtEdtGH, edtEdtXM, edtEdtZZHM})
    if (!edit->GetText().isEmpty()) SearchKey = edit->GetText();
  // With "007" in the first box and "Li" in the second, the key becomes "li", and Filter looks for
  // it in all three fields, not just in the name.
  SearchKey = SearchKey.toLower();
  Filter();
}

// Resets the boxes only; the list keeps its filter until btn1 is clicked.
void Tfrm_GQZRFBMain::btn6Click(TObject*) {
  for (TKelEdit* edit : {edtEdtGH, edtEdtXM, edtEdtZZHM}) edit->SetText(QString());
  cbxEdtTXZT->SetItemIndex(0);
}

void Tfrm_GQZRFBMain::btn_FindClick(TObject*) { ToggleScheduleSearch(pnlButton, pnlSearch, btn_Find); }

// --- the editor and the export

void Tfrm_GQZRFBMain::OpenEditor(IFJM_GQZR_Item* item) {
  if (!item) return;
  const TLogScope scope(QStringLiteral("Tfrm_GQZRFBMain.OpenEditor"));
  Guarded(scope, nullptr, [&] {
    const IntfPtr<IBaseFuncs> funcs = GetBaseFuncs();
    QString params;
    // The handle travels as decimal text. The editor parses it back and posts its closing message
    // to that window.
    funcs->SetParamValue(params, QStringLiteral("PreHandle"), QString::number(Handle()));
    funcs->SetParamValue(params, QStringLiteral("GQZRWYID"), item->GetGQZRWYID());
    // The tail 09-02-16-00 is the code of the editor's view row; the host, not this form, creates
    // the editor.
    GetPlatform()->RunFunction(0, GetSubAppInfo()->GetAppCode() + QStringLiteral("300-09-02-16-00"), params);
  });
}

void Tfrm_GQZRFBMain::btnExportClick(TObject*) {
  const TLogScope scope(QStringLiteral("Tfrm_GQZRFBMain.btnExportClick"));
  Guarded(scope, nullptr, [&] {
    const IntfPtr<IUIService> ui = GetUIService();
    QString folder;
    // Leaving the folder choice without a selection ends the export with no message.
    if (!ui->SelectDirectory(folder, QStringLiteral("个人股东股权转让信息"))) return;
    const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
    const IntfPtr<IFJMDeclareManager> declare = FJMDeclareManager();
    // The agent's name makes one folder inside the chosen one, whatever it holds.
    const QString name = FileNameComponent(
        QStringLiteral("%1_%2_%3")
            .arg(agent ? agent->GetNSRMC() : QString(),
                 GetBaseFuncs()->FormatDate(declare ? declare->GetSDYF() : QString(), QStringLiteral("yyyy年MM月")),
                 QStringLiteral("个人股东股权转让信息表")));
    // Chosen folders "D:/a" and "D:/a/" both lead to "D:/a/" followed by the name.
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    const IntfPtr<IFJM_GQZRFB_Manager> manager = FJM_GQZRFB_Manager();
    IntfPtr<IFJM_GQZR_Items> all;
    manager->GetItems(all);
    // The list passed is the manager's full one, whatever filter the grid shows. Zero means
    // success; otherwise the manager's error text is shown.
    if (manager->ExportObjects(all.get(), folder + name, 0, ui->NewProgressView().get()) == 0) {
      ui->ShowInfo(QStringLiteral("保存成功。"), QString());
      return;
    }
    IntfPtr<IErrorInfo> errors;
    manager->GetErrorInfo(errors);
    ui->ShowInfo(errors ? errors->GetText() : QString(), QString());
  });
}

void Tfrm_GQZRFBMain::WndProc(TMessage& message) {
  // The base class sees each message first, including the two handled below.
  Tfrm_CustomedViewer::WndProc(message);
  // The editor has gone: its saves show in the fill states, the filter kept.
  if (message.Msg == CONST_UI_MSG_FJMDataChanged) {
    // Filter and not LoadData, because LoadData would clear SearchKey.
    Filter();
    return;
  }
  if (message.Msg != WM_GQZRShowErrorList || FErrorListShown) return;
  IntfPtr<IFJM_GQZR_Items> invalid;
  FJM_GQZRFB_Manager()->GetInvalidItems(invalid);
  if (!invalid || invalid->GetCount() == 0) return;
  // Set before the list opens, so another such message arriving meanwhile, or a later FormShow,
  // does not open it twice. When nothing is invalid the flag stays unset and the next showing
  // looks again.
  FErrorListShown = true;
  ShowGQZRErrorList(this);
}
