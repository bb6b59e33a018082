/*
 * Shows the register's persons in a grid that holds no data of its own. Reload has the manager
 * read again and hands over to Search, which collects the matching persons in FFound; ShowPage
 * then gives the grid one node per row of the page, and the grid asks CellText for its texts. A
 * row leads to its person through FPage and FPageSize, so a change of either has to be followed by
 * ShowPage. Saving, importing and reporting end in Reload, which leads back to page one. Questions
 * and messages go through FTalk, whose functions a caller can replace.
 */
#include "PersonViewForm.h"

#include "PersonImport.h"

#include "Host/Frame/MainFrame.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/UIServiceIntf.h"

namespace {

constexpr TColor kToolColor = 0xFAF8F7;
constexpr TColor kLineColor = 0xE8E4E3;

// The grid's columns: a field of the person table, or one of the two states and the office's reason.
struct TColumn {
  // Decides in CellText where the text comes from: SBZT, RZZT and SBYY are handled there by name,
  // and any other value must be known to FindPersonField or the cell stays empty.
  const char* Prop;
  const char* Caption;
  int Width;
};
// clang-format off
constexpr TColumn kColumns[] = {
    {"GH", "工号", 50},
    {"XM", "姓名", 72},
    {"ZZLX", "证照类型", 96},
    {"ZZHM", "证照号码", 140},
    {"GJ", "国籍（地区）", 72},
    {"RZSGCYLX", "任职受雇从业类型", 104},
    {"RZSGRQ", "任职受雇从业日期", 104},
    {"LZRQ", "离职日期", 76},
    {"SBZT", "报送状态", 64},
    {"RZZT", "身份验证状态", 80},
    {"SBYY", "报送失败原因", 120},  // takes what is left of the view's width
};
// clang-format on

template <class T>
T* Make(TComponent* owner, TWinControl* parent, const QString& name) {
  // Owner and parent differ for controls inside a panel: the form owns them, the panel shows them.
  auto* c = new T(owner);
  c->SetName(name);
  c->SetParent(parent);
  return c;
}

bool Contains(const QString& value, const QString& text) { return value.contains(text, Qt::CaseInsensitive); }

}  // namespace

Tfrm_PersonView::Tfrm_PersonView(TComponent* owner) : TForm(owner) {
  SetName(QStringLiteral("frm_PersonView"));
  SetCaption(QStringLiteral("人员信息采集"));
  SetBounds(0, 0, 948, 660);
  SetColor(clWhite);
  SetHouseFont(Font(), -12, 0x333333);
  FTalk.Edit = [](Tfrm_PersonEdit* dialog) { return dialog->ShowModal(); };
  FTalk.Confirm = [](const QString& question) { return UIService()->Confirm(question, QStringLiteral("提示")); };
  FTalk.Inform = [](const QString& text) { UIService()->ShowInfo(text, QStringLiteral("提示")); };
  FTalk.ChooseImportFile = [](QString& fileName) {
    return UIService()->OpenFileDialog(fileName, QStringLiteral("打开"),
                                       QStringLiteral("导入文件（*.xls;*.xlsx）|*.xls;*.xlsx"));
  };
  // Without a configuration the default of 1000 stays. PageCount divides by this value, so it must
  // be above zero.
  if (const IntfPtr<ISysConfig> config = GetSysConfig()) FPageSize = config->GetPageSize();
  CreateComponents();
}

void Tfrm_PersonView::CreateComponents() {
  pnlTools = Make<TPanel>(this, this, QStringLiteral("pnlTools"));
  pnlTools->SetAlign(alTop);
  pnlTools->SetHeight(56);
  pnlTools->SetBevelOuter(bvNone);
  pnlTools->SetColor(kToolColor);
  const std::pair<const char16_t*, std::function<void()>> actions[] = {
      {u"添加", [this] { AddPerson(); }},     {u"修改", [this] { EditPerson(); }},
      {u"删除", [this] { DeletePerson(); }},  {u"导入", [this] { ImportPersons(); }},
      {u"报送", [this] { ReportPersons(); }},
  };
  // Each button is 72 wide with a gap of 10. After five of them left is 16 + 5 * 82 = 426, and the
  // search controls are placed relative to that.
  int left = 16;
  for (const auto& [caption, action] : actions) {
    auto* button = Make<TButton>(this, pnlTools, QStringLiteral("btn%1").arg(FButtons.size()));
    button->SetBounds(left, 13, 72, 30);
    button->SetCaption(QString::fromUtf16(caption));
    // The handler keeps its own copy of the function, because the array it comes from is gone once
    // CreateComponents returns.
    button->OnClick = [action](TObject*) { action(); };
    FButtons.append(button);
    left += 82;
  }
  auto* prompt = Make<TLabel>(this, pnlTools, QStringLiteral("lblSearch"));
  prompt->SetBounds(left + 24, 20, 136, 20);
  prompt->SetCaption(QStringLiteral("姓名/证照号码/工号："));
  edtSearch = Make<TKelEdit>(this, pnlTools, QStringLiteral("edtSearch"));
  edtSearch->SetBounds(left + 160, 13, 200, 30);
  edtSearch->OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) {
    if (key == VK_RETURN) Search(edtSearch->GetText());
  };
  auto* find = Make<TButton>(this, pnlTools, QStringLiteral("btnSearch"));
  find->SetBounds(left + 370, 13, 72, 30);
  find->SetCaption(QStringLiteral("查询"));
  find->OnClick = [this](TObject*) { Search(edtSearch->GetText()); };
  FButtons.append(find);

  pnlPaging = Make<TPanel>(this, this, QStringLiteral("pnlPaging"));
  pnlPaging->SetAlign(alBottom);
  pnlPaging->SetHeight(44);
  pnlPaging->SetBevelOuter(bvNone);
  pnlPaging->SetColor(kToolColor);
  lblPage = Make<TLabel>(this, pnlPaging, QStringLiteral("lblPage"));
  lblPage->SetBounds(16, 14, 300, 20);
  // The steps may ask for page 0 or for one past the end; GoToPage brings them back into range.
  // FPage and PageCount() are read at the click, not here.
  const std::pair<const char16_t*, std::function<void()>> pages[] = {
      {u"首页", [this] { GoToPage(1); }},
      {u"上一页", [this] { GoToPage(FPage - 1); }},
      {u"下一页", [this] { GoToPage(FPage + 1); }},
      {u"末页", [this] { GoToPage(PageCount()); }},
  };
  left = 340;
  for (const auto& [caption, action] : pages) {
    // FButtons already holds six buttons at this point, so the names run from btnPage6 to
    // btnPage9.
    auto* button = Make<TButton>(this, pnlPaging, QStringLiteral("btnPage%1").arg(FButtons.size()));
    button->SetBounds(left, 7, 68, 30);
    button->SetCaption(QString::fromUtf16(caption));
    button->OnClick = [action](TObject*) { action(); };
    FButtons.append(button);
    left += 76;
  }

  vstPersons = Make<TVirtualStringTree>(this, this, QStringLiteral("vstPersons"));
  vstPersons->SetAlign(alClient);
  // Nodes carry no data. A node's Index, which is its row on the page, is all that leads to the
  // person.
  vstPersons->SetNodeDataSize(0);
  vstPersons->SetDefaultNodeHeight(28);
  vstPersons->Header()->SetHeight(34);
  vstPersons->Header()->SetOptions(TVTHeaderOptions(hoColumnResize) | hoAutoResize | hoVisible);
  vstPersons->SetPaintOptions(TVTPaintOptions(toShowHorzGridLines) | toShowVertGridLines);
  vstPersons->SetSelectionOptions(TVTSelectionOptions(toFullRowSelect));
  vstPersons->Colors().GridLineColor = kLineColor;
  for (const TColumn& c : kColumns) {
    TVirtualTreeColumn* column = vstPersons->Header()->Columns()->Add();
    column->SetText(QString::fromUtf8(c.Caption));
    column->SetWidth(c.Width);
  }
  // hoAutoResize stretches the column given here, so the failure reason has to stay last in
  // kColumns.
  vstPersons->Header()->SetAutoSizeIndex(static_cast<int>(std::size(kColumns)) - 1);
  vstPersons->OnGetText = [this](TVirtualStringTree*, TVirtualNode* node, int column, TVSTTextType, QString& text) {
    text = CellText(static_cast<int>(node->Index), column);
  };
  vstPersons->OnDblClick = [this](TObject*) { EditPerson(); };
}

// --- the list

void Tfrm_PersonView::Reload() {
  QString message;
  // A failed read is told to the user, and the list is still rebuilt from what the manager holds.
  // The last search text stays in force.
  if (TaxNsrManager()->Reload(message, nullptr) != 0) FTalk.Inform(message);
  Search(FSearch);
}

void Tfrm_PersonView::Search(const QString& text) {
  // Kept so that Reload can repeat the search. Blank text matches everyone.
  FSearch = text.trimmed();
  FFound.clear();
  const IntfPtr<INsrItems> persons = TaxNsrManager()->GetNsrItems();
  for (int32_t i = 0; i < persons->GetCount(); ++i) {
    const IntfPtr<INsrItem> person = persons->GetNsrItem(i);
    if (!person) continue;
    if (FSearch.isEmpty() || Contains(person->GetXM(), FSearch) || Contains(person->GetZZHM(), FSearch) ||
        Contains(person->GetGH(), FSearch))
      FFound.push_back(person);
  }
  // Set directly and not through GoToPage, which returns early when the page number is unchanged
  // and would leave the old rows standing.
  FPage = 1;
  ShowPage();
}

// Rounds up: 1001 persons at 1000 a page give (1001 + 999) / 1000 = 2. With nobody found the
// division gives 0 and the maximum makes it 1, so there is a valid page to stand on.
int Tfrm_PersonView::PageCount() const { return std::max(1, (FoundCount() + FPageSize - 1) / FPageSize); }

void Tfrm_PersonView::GoToPage(int page) {
  const int target = std::clamp(page, 1, PageCount());
  if (target == FPage) return;
  FPage = target;
  ShowPage();
}

void Tfrm_PersonView::ShowPage() {
  const int first = (FPage - 1) * FPageSize;
  // With 2500 persons found at 1000 a page, page 3 starts at index 2000 and has 500 rows.
  const int rows = std::clamp(FoundCount() - first, 0, FPageSize);
  // The old nodes go first, so a focus set on the previous page does not end up on a different
  // person.
  vstPersons->Clear();
  vstPersons->SetRootNodeCount(static_cast<unsigned>(rows));
  lblPage->SetCaption(QStringLiteral("共 %1 人，第 %2/%3 页").arg(FoundCount()).arg(FPage).arg(PageCount()));
}

IntfPtr<INsrItem> Tfrm_PersonView::RowPerson(int row) const {
  const int index = (FPage - 1) * FPageSize + row;
  // The limit on row keeps a caller from reaching into the next page.
  return row >= 0 && index < FoundCount() && row < FPageSize ? FFound[static_cast<size_t>(index)] : nullptr;
}

IntfPtr<INsrItem> Tfrm_PersonView::SelectedPerson() const {
  // The focused node decides, not the highlighted one, so SelectRow has to set both.
  TVirtualNode* node = vstPersons->FocusedNode();
  return node ? RowPerson(static_cast<int>(node->Index)) : nullptr;
}

void Tfrm_PersonView::SelectRow(int row) {
  TVirtualNode* node = vstPersons->RootNode(static_cast<unsigned>(row));
  if (!node) return;
  vstPersons->ClearSelection();
  vstPersons->SetSelected(node, true);
  vstPersons->SetFocusedNode(node);
}

QString Tfrm_PersonView::CellText(int row, int column) const {
  const IntfPtr<INsrItem> person = RowPerson(row);
  if (!person || column < 0 || column >= static_cast<int>(std::size(kColumns))) return {};
  const QLatin1String prop(kColumns[column].Prop);
  if (prop == QLatin1String("SBZT")) return ReportStateText(*person);
  if (prop == QLatin1String("RZZT")) return IdentityStateText(*person);
  if (prop == QLatin1String("SBYY")) return person->GetSBYY();
  const TPersonField* field = FindPersonField(prop);
  return field ? PersonFieldText(*person, *field) : QString();
}

TButton* Tfrm_PersonView::Button(const QString& caption) const {
  for (TButton* button : FButtons)
    if (button->Caption() == caption) return button;
  return nullptr;
}

// --- the actions

void Tfrm_PersonView::AddPerson() {
  // One dialog serves both adding and changing. It is made at first use with the view as its
  // owner, and Edit prepares it before each showing; nullptr stands for a new person.
  if (!FDialog) FDialog = new Tfrm_PersonEdit(this);
  FDialog->Edit(nullptr);
  if (FTalk.Edit(FDialog) == mrOk) Reload();
}

void Tfrm_PersonView::EditPerson() {
  const IntfPtr<INsrItem> person = SelectedPerson();
  if (!person) {
    FTalk.Inform(QStringLiteral("请选择要修改的人员。"));
    return;
  }
  if (!FDialog) FDialog = new Tfrm_PersonEdit(this);
  FDialog->Edit(person.get());
  if (FTalk.Edit(FDialog) == mrOk) Reload();
}

void Tfrm_PersonView::DeletePerson() {
  const IntfPtr<INsrItem> person = SelectedPerson();
  const IntfPtr<ITaxNsrManager> store = TaxNsrManager();
  QString reason;
  if (!store->CanDeleteNsrItem(person.get(), reason)) {
    FTalk.Inform(reason.isEmpty() ? store->GetErrorInfo()->GetText() : reason);
    return;
  }
  if (!FTalk.Confirm(QStringLiteral("确定要删除人员[%1]吗？").arg(person->GetXM()))) return;
  const IntfPtr<INsrItems> list = store->NewNsrItems();
  list->Add(person.get());
  if (store->SaveNsrItems(list.get(), QStringLiteral("SAVETYPE=DELETE;"), 0, 0) != 0)
    FTalk.Inform(store->GetErrorInfo()->GetText());
  // Runs after a failed save too, so the grid shows what the register really holds.
  Reload();
}

void Tfrm_PersonView::ImportPersons() {
  QString fileName;
  if (!FTalk.ChooseImportFile(fileName) || fileName.isEmpty()) return;
  // The leading colons reach the free function. Without them the name would find this method,
  // which takes no file name.
  const TPersonImportResult result = ::ImportPersons(fileName);
  // Comes before the messages, so the grid already shows the new persons while the user reads the
  // result.
  Reload();
  if (!result.Error.isEmpty()) {
    FTalk.Inform(result.Error);
    return;
  }
  QString text = QStringLiteral("成功导入%1人").arg(result.Stored);
  if (result.Refused.empty()) {
    FTalk.Inform(text + QStringLiteral("。"));
    return;
  }
  text += QStringLiteral("，以下%1行未导入：").arg(result.Refused.size());
  // The row number is filled in first and the three texts together in one call, so a percent sign
  // in a name is not taken for a placeholder.
  for (const TPersonImportRefusal& r : result.Refused)
    text += QStringLiteral("\n第%1行 %2 %3：%4").arg(r.Row).arg(r.Name, r.Number, r.Reason);
  FTalk.Inform(text);
}

void Tfrm_PersonView::ReportPersons() {
  const IntfPtr<ITaxNsrManager> store = TaxNsrManager();
  const IntfPtr<IProgressView> progress = UIService()->NewProgressView();
  const int32_t accepted = store->ReportNsrItems(progress.get());
  // Taken before Reload, which uses the same manager and may replace its error text.
  const QString listed = store->GetErrorInfo()->GetText();
  Reload();
  // A negative count means the report as a whole failed, and the text is the reason. From zero up
  // the text lists the persons that failed, so zero with a text still goes on to the summary
  // below.
  if (accepted < 0) {
    FTalk.Inform(listed);
    return;
  }
  if (accepted == 0 && listed.isEmpty()) {
    FTalk.Inform(QStringLiteral("没有需要报送的人员。"));
    return;
  }
  QString text = QStringLiteral("报送成功%1人。").arg(accepted);
  if (!listed.isEmpty()) text += QStringLiteral("\n以下人员报送失败：\n") + listed;
  FTalk.Inform(text);
}

// --- the host's menu

QString PersonViewCode() { return THostMenu::SubAppCode() + QStringLiteral("300-02-01-00-00"); }

void RegisterPersonView(Tfrm_MainFrame* frame) {
  frame->AddHostView(PersonViewCode(), [](Tfrm_MainFrame* owner) {
    auto* view = new Tfrm_PersonView(owner);
    // The constructor loads no persons, so the grid stays empty until the view is first shown.
    view->OnShow = [view](TObject*) { view->Reload(); };
    return view;
  });
}
