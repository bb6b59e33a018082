// The downloaded insurance lists' form: the buttons and query panel, the
// declared month's check on show, and the actions (filter, query, automatic
// deduction, download, export and print).

#include "f_ZBXInsurance.h"

#include "f_SBMMEdit.h"

#include "CONTROLS/vxControls/KelEdit.h"
#include "CONTROLS/vxControls/KelSpeedButton.h"
#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostServiceIntfs.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Common/Framework/YKYJQueryManagerIntf.h"

#include "Platform/UI/GraphicsObjects.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/MessageQueue.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/UIApplication.h"

#include <QFileInfo>

namespace Wendle {

namespace {

constexpr TColor kPressedColor = 12878403;
constexpr TColor kReleasedText = 6710886;
constexpr int kButtonsHeight = 50;
constexpr int kQueryHeight = 50;
// Tag of the first filter button. FilterClick subtracts it from the clicked button's tag to get
// FFilter, so tags 70, 71 and 72 give filters 0, 1 and 2.
constexpr int kFilterTag = 70;
// Callers show this when LoadData returns false. After a failed LoadObjects it comes as a second
// message, because LoadData has already shown the manager's own text.
const QString kLoadFailed = QStringLiteral("加载数据失败。");

void Info(const QString& text) { GetUIService()->ShowInfo(text, QString()); }

template <class T>
T* Place(TComponent* owner, TWinControl* parent, const QString& name, int left, int top, int width, int height) {
  auto* c = new T(owner);
  c->SetName(name);
  c->SetParent(parent);
  c->SetBounds(left, top, width, height);
  return c;
}

// A height of 0 leaves the panel's height alone, as for pnlGrid, whose size comes from alClient.
TPanel* Strip(TComponent* owner, TWinControl* parent, const char* name, TAlign align, int height) {
  auto* panel = new TPanel(owner);
  panel->SetName(QLatin1String(name));
  panel->SetParent(parent);
  panel->SetBevelOuter(bvNone);
  panel->SetColor(clWhite);
  panel->SetAlign(align);
  if (height > 0) panel->SetHeight(height);
  return panel;
}

// The label gets no width here. BuildQueryPanel reads Width() afterwards to place the edit beside
// it, so the font and caption must both be set by the time this returns.
TLabel* Text(TComponent* owner, TWinControl* parent, const QString& text, int left, int top) {
  auto* label = new TLabel(owner);
  label->SetParent(parent);
  SetHouseFont(label->Font(), -14, 0x333333);
  label->SetTransparent(true);
  label->SetLeft(left);
  label->SetTop(top);
  label->SetCaption(text);
  return label;
}

// A part of a proposed file name: no folder separators, no control
// characters and no leading dot.
QString FileNamePart(QString text) {
  // Leading dots are removed after the filtering, because dropping a separator can bring a dot to
  // the front: "/.a" becomes ".a" and then "a". The result can be empty.
  QString clean;
  for (const QChar c : text)
    if (c != QLatin1Char('/') && c != QLatin1Char('\\') && !c.isNonCharacter() && c.category() != QChar::Other_Control)
      clean += c;
  while (clean.startsWith(QLatin1Char('.'))) clean.remove(0, 1);
  return clean;
}

IntfPtr<IKel_DeclareManager> DeclareManager() { return Kel_YKYJ_CategoryManager()->GetDeclareManager(); }

}  // namespace

// --- opening

namespace {

// F chooses the form and so its kind, while opener only names the log scope. The income item is
// set before the modal loop starts, because btnAutoFillClick passes it to the manager. The result
// is 0 once the dialog has closed, however the user left it.
template <class F>
int ShowList(const char* opener, const QString& sdxm) {
  const TLogScope scope{QString::fromLatin1(opener)};
  return Guarded(scope, nullptr, -1, [&] {
    auto* dialog = CreateForm<F>(UIApplication().Owner());
    dialog->SetSDXM(sdxm);
    dialog->ShowModal();
    FreeObject(dialog);
    return 0;
  });
}

}  // namespace

int ShowSYJKBX(const QString& sdxm) { return ShowList<TTfrmZBXSYJKBX>("ShowSYJKBX", sdxm); }
int ShowSYYLBX(const QString& sdxm) { return ShowList<TTfrmZBXSYYLBX>("ShowSYYLBX", sdxm); }

// --- the form

TTfrmZBXInsurance::TTfrmZBXInsurance(TComponent* owner, const TZBXListKind& kind)
    : Tfrm_CustomedDlg(owner), FKind(kind) {
  // Drops the leading T of the class name, so "TfrmZBXSYYLBX" names the form "frmZBXSYYLBX".
  SetName(QLatin1String(kind.ClassName).mid(1));
  const QString title = QString::fromUtf16(kind.Title);
  SetCaption(title);
  lblSysTitle->SetCaption(title);
  lblSysTitle->SetWidth(300);
  SetClientWidth(1200);
  SetClientHeight(620);
  // The kind holds a pointer to the category manager's getter, which is called here on the shared
  // category manager. If it yields null, FManager stays null and LoadData returns false without
  // querying.
  const IntfPtr<IBusinessObject> manager = (Kel_YKYJ_CategoryManager().get()->*kind.Manager)();
  FManager = manager ? manager.As<IKel_YKYJ_ZBXManager>() : IntfPtr<IKel_YKYJ_ZBXManager>();

  pnlTop = Strip(this, this, "pnlTop", alTop, kButtonsHeight);
  pnlButtons = Strip(this, pnlTop, "pnlButtons", alTop, kButtonsHeight);
  BuildButtons();
  BuildQueryPanel();
  pnlGrid = Strip(this, this, "pnlGrid", alClient, 0);
  // A kind without a note has an empty text here, not a null pointer, and lblNote then stays null.
  // Automatic sizing is turned off before the bounds are set, so that the text wraps inside the
  // fixed box.
  if (*kind.Note) {
    lblNote = Text(this, pnl_Bottom, QString::fromUtf16(kind.Note), 20, 8);
    lblNote->SetName(QStringLiteral("lblNote"));
    lblNote->SetAutoSize(false);
    lblNote->SetWordWrap(true);
    lblNote->SetBounds(20, 6, 1160, 44);
    lblNote->Font()->SetColor(kReleasedText);
  }
  CreateGrid();
  // Has to follow BuildQueryPanel, since it reads pnlQuery.
  SizeTop();
  OnShow = [this](TObject* sender) { FormShow(sender); };
}

TTfrmZBXInsurance::~TTfrmZBXInsurance() = default;

void TTfrmZBXInsurance::BuildButtons() {
  int x = 20;
  // The order of these entries matters: the three members below are taken from FFilterButtons by
  // index. With widths 70, 100 and 100 and gaps of 8, the buttons start at 20, 98 and 206.
  for (const auto& [name, caption, tag] :
       {std::tuple{"btnAll", u"全部", 70}, {"btnDone", u"本月已扣除", 71}, {"btnUnDone", u"本月未扣除", 72}}) {
    auto* button = Place<TPanel>(this, pnlButtons, QLatin1String(name), x, 10, tag == 70 ? 70 : 100, 30);
    button->SetBevelOuter(bvNone);
    SetHouseFont(button->Font(), -14, kReleasedText);
    button->SetCaption(QString::fromUtf16(caption));
    button->SetTag(tag);
    button->SetCursor(crHandPoint);
    button->OnClick = [this](TObject* sender) { FilterClick(sender); };
    FFilterButtons.push_back(button);
    x += button->Width() + 8;
  }
  btnAll = FFilterButtons[0];
  btnDone = FFilterButtons[1];
  btnUnDone = FFilterButtons[2];
  // The actions at the right, from the right edge.
  const struct {
    // Points at the member that receives the new button, so the loop can both create the button
    // and fill the member.
    TKelSpeedButton** Button;
    const char* Name;
    QString Caption;
    int Width;
    void (TTfrmZBXInsurance::*Click)(TObject*);
  } actions[] = {
      {&btnQuery, "btnQuery", QStringLiteral("展开查询条件"), 110, &TTfrmZBXInsurance::btnQueryClick},
      {&btnDownload, "btnDownload", QString::fromUtf16(FKind.DownloadCaption), 110,
       &TTfrmZBXInsurance::btnDownloadClick},
      {&btnPrint, "btnPrint", QStringLiteral("打印"), 70, &TTfrmZBXInsurance::btnPrintClick},
      {&btnExport, "btnExport", QStringLiteral("导出"), 70, &TTfrmZBXInsurance::btnExportClick},
      {&btnAutoFill, "btnAutoFill", QStringLiteral("自动扣除"), 90, &TTfrmZBXInsurance::btnAutoFillClick},
  };
  // The first entry ends up rightmost. From 1180, btnQuery takes 110 and starts at 1070; after a
  // gap of 10 btnDownload starts at 950, then btnPrint at 870, btnExport at 790 and btnAutoFill at
  // 690. The 1200 is the client width set in the constructor, so the two must change together.
  int right = 1200 - 20;
  for (const auto& action : actions) {
    right -= action.Width;
    auto* button = Place<TKelSpeedButton>(this, pnlButtons, QLatin1String(action.Name), right, 10, action.Width, 30);
    button->SetCaption(action.Caption);
    button->SetCursor(crHandPoint);
    // Copied so that the handler holds its own member pointer; the actions array is gone by the
    // time a click arrives.
    const auto click = action.Click;
    button->OnClick = [this, click](TObject* sender) { (this->*click)(sender); };
    *action.Button = button;
    right -= 10;
  }
  btnAutoFill->SetButtonKind(mbkOK);
}

void TTfrmZBXInsurance::BuildQueryPanel() {
  pnlQuery = Strip(this, pnlTop, "pnlQuery", alTop, kQueryHeight);
  // Both strips are aligned to the top of pnlTop, and this puts the query strip below the buttons.
  pnlQuery->SetTop(kButtonsHeight);
  pnlQuery->SetVisible(false);
  int x = 20;
  for (int i = 0; i < FKind.QueryFieldCount; ++i) {
    const TZBXQueryField& field = FKind.QueryFields[i];
    TLabel* label = Text(this, pnlQuery, QString::fromUtf16(field.Caption), x, 16);
    // For a label 40 wide at 20, the edit starts at 64 and the next label at 254. After the last
    // field, x is where btnSearch goes.
    x += label->Width() + 4;
    auto* edit = Place<TKelEdit>(this, pnlQuery, QLatin1String(field.Name), x, 10, 170, 30);
    edit->SetMaxLength(field.MaxLength);
    edit->SetText(QString());
    // LoadData reads the edits by index, so the order of the kind's QueryFields decides which
    // condition each one fills.
    QueryEdits.push_back(edit);
    x += 170 + 20;
  }
  btnSearch = Place<TKelSpeedButton>(this, pnlQuery, QStringLiteral("btnSearch"), x, 10, 70, 30);
  btnSearch->SetButtonKind(mbkSearch);
  btnSearch->SetCaption(QStringLiteral("查询"));
  btnSearch->OnClick = [this](TObject* sender) { btnSearchClick(sender); };
}

void TTfrmZBXInsurance::SizeTop() {
  // Gives 50 with the query panel folded and 100 with it open. Call it after each change of the
  // panel's visibility.
  pnlTop->SetHeight(kButtonsHeight + (pnlQuery->Visible() ? pnlQuery->Height() : 0));
}

void TTfrmZBXInsurance::FormShow(TObject* sender) {
  Tfrm_CustomedDlg::FormShow(sender);
  // Posted instead of called, so that the check, which may show a message box, does not hold up
  // the rest of this method.
  PostMessage(Handle(), WM_ZBXCheckDeclared, 0, 0);
  // Only colours the button; FFilter already starts at 0, which is the same filter.
  PressFilter(btnAll);
  if (!LoadData()) Info(kLoadFailed);
}

void TTfrmZBXInsurance::WndProc(TMessage& message) {
  if (message.Msg == WM_ZBXCheckDeclared) {
    Guarded(TFailureSite(QLatin1String(FKind.ClassName) + QStringLiteral(".CheckDeclared")), nullptr,
            [&] { CheckDeclared(); });
    return;
  }
  Tfrm_CustomedDlg::WndProc(message);
}

void TTfrmZBXInsurance::CheckDeclared() {
  // A declared month's items are read only, as the fill view judges them.
  const IntfPtr<IKel_DeclareInfo> info = DeclareManager()->GetDeclareInfo();
  // Without declare information the month counts as not declared, and automatic deduction stays
  // enabled. The other actions do not depend on this.
  const bool declared = info && info->GetSBBZ() == SBBZ_Declared;
  if (declared) Info(QString::fromUtf16(FKind.DeclaredMessage));
  btnAutoFill->SetEnabled(!declared);
}

// --- loading and the filters

bool TTfrmZBXInsurance::LoadData() {
  const TLogScope scope(QLatin1String(FKind.ClassName) + QStringLiteral(".LoadData"));
  return Guarded(scope, nullptr, false, [&] {
    if (!FManager) return false;
    // The condition is created once and reused by later loads, so every field set below must be
    // written each time, even when its edit is empty, or an old value would remain.
    if (!FCondition) FCondition = FManager->GetQueryCondition();
    ClearGrid();
    // An index beyond the last edit gives an empty text, so a kind with fewer query fields needs
    // no special case.
    const auto field = [&](int i) {
      return i < static_cast<int>(QueryEdits.size()) ? QueryEdits[i]->GetText().trimmed() : QString();
    };
    FCondition->SetXM(field(0));
    // A null pointer, not an empty text, marks a kind without a fixed filter. With one, the second
    // edit moves on to Filter2; without one, the second and third edits fill Filter1 and Filter2.
    if (FKind.FixedFirstFilter) {
      FCondition->SetFilter1(QString::fromUtf16(FKind.FixedFirstFilter));
      FCondition->SetFilter2(field(1));
    } else {
      FCondition->SetFilter1(field(1));
      FCondition->SetFilter2(field(2));
    }
    IntfPtr<IKel_YKYJ_ZBXItems> items;
    if (FManager->LoadObjects(items, FCondition.get(), GetUIService()->NewProgressView().get()) != 0) {
      Info(FManager->GetErrorInfo()->GetText());
      return false;
    }
    // The loaded list is replaced only after a successful load, and ShowRows then applies the
    // current FFilter to it.
    FItems = items;
    ShowRows();
    return true;
  });
}

// Changes colours only; the caller sets FFilter and refreshes the rows.
void TTfrmZBXInsurance::PressFilter(TControl* pressed) {
  for (TPanel* button : FFilterButtons) {
    const bool down = button == pressed;
    button->SetColor(down ? kPressedColor : clWhite);
    button->Font()->SetColor(down ? clWhite : kReleasedText);
    button->Invalidate();
  }
}

// Works on the records already loaded and starts no new query. The sender must carry one of the
// filter tags, since its tag becomes FFilter unchecked.
void TTfrmZBXInsurance::FilterClick(TObject* sender) {
  auto* button = dynamic_cast<TControl*>(sender);
  if (!button) return;
  PressFilter(button);
  FFilter = static_cast<int>(button->Tag()) - kFilterTag;
  ShowRows();
}

// LoadData shows its rows by the filter still in force, so a filter other than 0 needs the second
// pass through btnAll. The other callers of LoadData keep the user's filter.
void TTfrmZBXInsurance::btnSearchClick(TObject*) {
  if (!LoadData()) Info(kLoadFailed);
  // A query shows all the records it found.
  if (FFilter != 0) FilterClick(btnAll);
}

void TTfrmZBXInsurance::btnQueryClick(TObject*) {
  // Folding the panel keeps the texts of its edits, and LoadData goes on using them while they are
  // hidden.
  const bool shown = !pnlQuery->Visible();
  pnlQuery->SetVisible(shown);
  pnlQuery->SetTop(kButtonsHeight);
  SizeTop();
  btnQuery->SetDown(shown);
  btnQuery->SetCaption(shown ? QStringLiteral("收折查询条件") : QStringLiteral("展开查询条件"));
}

// --- the actions

void TTfrmZBXInsurance::btnAutoFillClick(TObject*) {
  Guarded(TFailureSite(QLatin1String(FKind.ClassName) + QStringLiteral(".btnAutoFillClick")), nullptr, [&] {
    const IntfPtr<IKel_YKYJ_ZBXItems> items = CheckedItems();
    if (!items || items->GetCount() == 0) {
      Info(QStringLiteral("请选择需要自动扣除的数据项。"));
      return;
    }
    if (FManager->AutoDeduct(items.get(), FSDXM, GetUIService()->NewProgressView().get()) != 0) {
      Info(FManager->GetErrorInfo()->GetText());
      return;
    }
    // On success the manager's error info carries the result text. It is copied before the reload,
    // which uses the same manager and could replace it.
    const QString result = FManager->GetErrorInfo()->GetText();
    if (!LoadData()) Info(kLoadFailed);
    GetUIService()->ShowResultText(result, QStringLiteral("关闭"), QStringLiteral("结果"));
  });
}

void TTfrmZBXInsurance::btnDownloadClick(TObject*) {
  // Stays disabled during the download and its dialogs. The returns below leave only the lambda,
  // so the last line of the method still enables it again.
  btnDownload->SetEnabled(false);
  Guarded(TFailureSite(QLatin1String(FKind.ClassName) + QStringLiteral(".btnDownloadClick")), nullptr, [&] {
    // Only the password's digest leaves the dialog, and only for the kind that asks it.
    QString digest;
    if (GetCAManager()->GetCAType() == QLatin1String("0006")) {
      QString password;
      // Any answer other than 1 ends the download without a message.
      if (ShowSBMMEdit(password) != 1) return;
      digest = DeclarePasswordDigest(password);
      // Overwrites the characters with blanks, so the digest has to be taken first.
      password.fill(QLatin1Char(' '));
    }
    const IntfPtr<IKel_YKYJ_QueryManager> query =
        Kel_YKYJ_CategoryManager()->GetQueryManager().As<IKel_YKYJ_QueryManager>();
    if (query->DownloadInsuranceInfo(digest, FKind.DownloadKind, 0) == -1) {
      Info(query->GetErrorInfo()->GetText());
      return;
    }
    IntfPtr<IKel_YKYJ_ZBXItems> downloaded;
    // The query manager fetches the data, and this manager then hands over what arrived. A missing
    // list counts as a failure even when the code is 0.
    if (FManager->GetDownloadedItems(downloaded, GetUIService()->NewProgressView().get()) != 0 || !downloaded) {
      Info(FManager->GetErrorInfo()->GetText());
      return;
    }
    // This counts the downloaded records; the grid may show fewer, because the reload applies the
    // query fields and the filter.
    Info(QString::fromUtf16(FKind.DownloadedMessage).arg(downloaded->GetCount()));
    if (!LoadData()) Info(kLoadFailed);
  });
  btnDownload->SetEnabled(true);
}

void TTfrmZBXInsurance::btnExportClick(TObject*) {
  Guarded(TFailureSite(QLatin1String(FKind.ClassName) + QStringLiteral(".btnExportClick")), nullptr, [&] {
    const IntfPtr<IKel_YKYJ_ZBXItems> items = CheckedItems();
    if (!items || items->GetCount() == 0) {
      Info(QString::fromUtf16(FKind.ExportNone));
      return;
    }
    const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
    // The three parts go in with one arg call, so a "%1" inside a name is not taken for a
    // placeholder.
    QString fileName = QString::fromUtf16(FKind.ExportName)
                           .arg(FileNamePart(agent->GetNSRMC()), FileNamePart(agent->GetKJYWRBM()),
                                FileNamePart(DeclareManager()->GetSDYF()));
    if (!GetUIService()->SaveFileDialog(fileName, QString::fromUtf16(FKind.ExportTitle),
                                        QStringLiteral("导出EXCEL文件（*.xls）|*.xls")))
      return;
    // "a" becomes "a.xls" and "a.XLS" stays as it is. This comes before the checks below, so that
    // they test the name really written.
    if (!fileName.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive)) fileName += QStringLiteral(".xls");
    const IntfPtr<IBaseFuncs> funcs = GetBaseFuncs();
    if (funcs->IsFileInUse(fileName)) {
      Info(QStringLiteral("\"%1\"文件正在被使用，请先关闭该文件，再进行本操作。").arg(QFileInfo(fileName).fileName()));
      return;
    }
    if (!funcs->CanWriteFile(fileName)) return;
    if (FManager->ExportObjects(items.get(), fileName, nullptr) == -1)
      Info(QStringLiteral("导出失败。") + FManager->GetErrorInfo()->GetText());
    else
      Info(QStringLiteral("导出成功"));
  });
}

void TTfrmZBXInsurance::btnPrintClick(TObject*) {
  Guarded(TFailureSite(QLatin1String(FKind.ClassName) + QStringLiteral(".btnPrintClick")), nullptr, [&] {
    const IntfPtr<IKel_YKYJ_ZBXItems> items = CheckedItems();
    if (!items || items->GetCount() == 0) {
      Info(QString::fromUtf16(FKind.PrintNone));
      return;
    }
    // Only a failure is reported here; a successful print shows no message, unlike the export.
    if (FManager->PrintObjects(items.get(), 0) == -1)
      Info(QStringLiteral("打印失败。") + FManager->GetErrorInfo()->GetText());
  });
}

}  // namespace Wendle
