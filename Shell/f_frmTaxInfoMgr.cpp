/*
 * Builds the page's controls and runs both kinds of update through one path. The import and
 * download buttons enter DoSave, which lets the company manager work on the current company, puts
 * a kept copy back when the manager reports failure, and otherwise refills the rows and adjusts
 * two menu entries. FFileName carries the picked path to the import check, apart from the text
 * shown in the edit box. The handlers and the form's set-up run inside Guarded under a trace
 * scope.
 */
#include "f_frmTaxInfoMgr.h"

#include "ShellComponents.h"
#include "f_Kel_CancelDepHint.h"

#include "CONTROLS/vxControls/KelEdit.h"
#include "CONTROLS/vxControls/KelSpeedButton.h"

#include "Business/Senior/Dunmere/MenuManagerIntf.h"
#include "Business/Senior/Dunmere/f_DKDJCompanyMgrIntf.h"
#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/GlobalVarsIntf.h"
#include "Common/Framework/HostServiceIntfs.h"
#include "Common/Framework/ProgressView.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Platform/UI/Panel.h"

#include <QFileInfo>

namespace {

// An update time as the grid shows it: empty for none.
QString TimeText(const QString& stored) {
  // Both dates stand for "no time": a stored "1899-12-30 00:00:00" gives an empty cell, while
  // "2024-05-01 08:00:00" comes back unchanged.
  if (stored.isEmpty() || stored.startsWith(QLatin1String("1899-12-30")) ||
      stored.startsWith(QLatin1String("0100-01-01")))
    return {};
  return stored;
}

// Closes the progress view when the update's later steps end, however they end.
struct TCloseProgress {
  // Borrowed, so the IntfPtr it came from has to outlive this guard; DoSave gets that order by
  // placing the guard in an inner block.
  IProgressView* view;
  ~TCloseProgress() {
    if (view) view->Finish();
  }
};

}  // namespace

Tfrm_TaxInfoMgr::Tfrm_TaxInfoMgr(TComponent* owner) : Tfrm_CustomEx(owner) {
  const QString region = PlatformManager()->GetCurrentXZQHDM();
  // The test is on the first two digits: "3100" gets the first title, "110000" the second.
  SetCaption(region.startsWith(QLatin1String("31")) ? QStringLiteral("申报设置") : QStringLiteral("设置中心"));
  btnSave = SettingsToolButton(this, "btnSave", QStringLiteral("导入"), 10);
  btnSave->OnClick = [this](TObject*) { DoSave(false); };
  btnDownLoad = SettingsToolButton(this, "btnDownLoad", QStringLiteral("下载"), 105);
  btnDownLoad->OnClick = [this](TObject*) { DoSave(true); };

  TTabSheet* sheet = SettingsSheet(this, QStringLiteral("办税信息"));
  auto* fileRow = ShellComponent<TPanel>(this, sheet, "pnlFile");
  fileRow->SetAlign(alTop);
  fileRow->SetHeight(56);
  fileRow->SetBevelOuter(bvNone);
  fileRow->SetColor(clWhite);
  SettingsCaption(this, fileRow, QStringLiteral("请选择导入文件："), 12);
  edtPZBFileName = SettingsEdit(this, fileRow, "edtPZBFileName", 12);
  sBtnSelectPzbFile = ShellComponent<TKelSpeedButton>(this, fileRow, "sBtnSelectPzbFile");
  sBtnSelectPzbFile->SetButtonKind(TModalButtonKind::mbkNormal);
  sBtnSelectPzbFile->SetCaption(QStringLiteral("选择"));
  // The position is worked out from the edit box's left and width, so the edit box has to be
  // created first.
  sBtnSelectPzbFile->SetBounds(edtPZBFileName->Left() + edtPZBFileName->Width() + 8, 12, 72, 32);
  sBtnSelectPzbFile->OnClick = [this](TObject*) { sBtnSelectPzbFileClick(); };
  auto* gridPanel = ShellComponent<TPanel>(this, sheet, "pnlGrid");
  gridPanel->SetAlign(alClient);
  gridPanel->SetBevelOuter(bvNone);
  gridPanel->SetColor(clWhite);
  gridPanel->SetBorderWidth(16);
  CreateGrid(gridPanel);
  const TLogScope scope(QStringLiteral("Tfrm_ConfigInfoMgr.InitForm"));
  Guarded(scope, nullptr, [&] { InitForm(); });
}

void Tfrm_TaxInfoMgr::sBtnSelectPzbFileClick() {
  const TLogScope scope(QStringLiteral("Tfrm_TaxInfoMgr.sBtnSelectPzbFileClick"));
  Guarded(scope, nullptr, [&] {
    QString path, shown, message;
    const bool picked = GlobalVars()->GetCAManager()->PickMediaFile(path, shown, message);
    if (!message.isEmpty()) GetUIService()->ShowInfo(message, QString());
    // The message is shown before this test, so a failed pick can still explain itself. Leaving
    // here keeps the path and text of the previous pick.
    if (!picked) return;
    edtPZBFileName->SetText(shown);
    FFileName = path;
  });
}

QString Tfrm_TaxInfoMgr::ResolveImportFile() {
  const QString path = FFileName.trimmed();
  if (path.isEmpty()) {
    GetUIService()->ShowInfo(QStringLiteral("您没有选择导入文件！"), QString());
    return {};
  }
  // The chosen file itself has to exist, even when its ".zip" twin is the one that gets imported.
  if (!QFileInfo::exists(path)) {
    GetUIService()->ShowInfo(QStringLiteral("您输入的文件名称不存在或者文件类型不匹配！"), QString());
    return {};
  }
  // The suffix is compared in lower case and ".zip" is appended, not exchanged: "x.ZIP" is used as
  // it stands, "y.dat" becomes "y.dat.zip".
  const QString resolved =
      QFileInfo(path).suffix().toLower() == QLatin1String("zip") ? path : path + QStringLiteral(".zip");
  if (!QFileInfo::exists(resolved)) {
    GetUIService()->ShowInfo(QStringLiteral("选定文件【%1】不存在。").arg(resolved), QString());
    return {};
  }
  return resolved;
}

void Tfrm_TaxInfoMgr::DoSave(bool download) {
  const TLogScope scope(QStringLiteral("Tfrm_TaxInfoMgr.DoSave"));
  Guarded(scope, nullptr, [&] {
    QString params;
    if (!download) {
      const QString file = ResolveImportFile();
      if (file.isEmpty()) return;
      // The path goes as an escaped pair: no text of it is read as another pair.
      GetBaseFuncs()->SetParamValue(params, QStringLiteral("MediaFile"), file);
    }
    const IntfPtr<IKjywrInfo> current = GetCurrentKjywr();
    const IntfPtr<IKjywrInfo> kept = GlobalVars()->NewKjywrInfo();
    // A copy of the values, taken before the update changes the same company object. It serves as
    // the way back on failure and as the source of the previous time and filing flag on success.
    kept->AssignFrom(current.get());
    const IntfPtr<IDKDJCompanyManager> manager = DKDJCompanyManager();
    // Any result but 0 is a failure. The parameters stay empty for a download and hold the
    // MediaFile pair for an import.
    if (manager->UpdateCompanyInfo(current.get(), params, GetUIService()->NewProgressView().get()) != 0) {
      current->AssignFrom(kept.get());
      GetUIService()->ShowInfo(manager->GetLastError()->GetText(), QString());
      return;
    }
    const IntfPtr<IProgressView> progress = GetUIService()->NewProgressView();
    progress->Start(QStringLiteral("进度"), 100, QStringLiteral("正在处理，请稍候...."));
    {
      const TCloseProgress close{progress.get()};
      FillRows(TimeText(kept->GetValue(QStringLiteral("GXSJ"))), TimeText(current->GetValue(QStringLiteral("GXSJ"))));
      if (current->GetValue(QStringLiteral("FBMSBBABZ")) != kept->GetValue(QStringLiteral("FBMSBBABZ")))
        ShowCancelDepHint();
      UpdateMenus();
    }
    // The inner block has ended, so the progress view is finished before this message opens.
    if (download) GetUIService()->ShowInfo(QStringLiteral("办税信息下载成功！"), QString());
    GlobalVars()->WriteOperLog(download ? QStringLiteral("通过网络下载更新办税信息。")
                                        : QStringLiteral("通过介质导入更新办税信息。"));
  });
}

void Tfrm_TaxInfoMgr::FillRows(const QString& previous, const QString& latest) {
  // The names are added once; a second update finds nine rows and overwrites their times, so the
  // list does not grow.
  if (FRows.empty()) {
    for (const char16_t* name : {u"所得信息", u"税收协定", u"国籍地区", u"平均工资", u"减除费用", u"商业健康保险",
                                 u"公积金上限", u"证照类型", u"减免事项"})
      FRows.push_back({QString::fromUtf16(name), {}, {}});
  }
  for (TFakeRevenueItem& row : FRows) {
    row.GXSJ = previous;
    row.NewGXSJ = latest;
  }
  ReloadGrid();
}

void Tfrm_TaxInfoMgr::UpdateMenus() {
  const IntfPtr<IMenuManager> menus = MenuManager();
  const IntfPtr<IJMXXCodeDict> reductions = GetJMXXCodeDict();
  // A missing dictionary and a blank caption list both count as no reductions, which hides the
  // entry.
  const bool hasReductions = reductions && !reductions->GetCaptionList().trimmed().isEmpty();
  const QString reductionMenu = menus->GetCode_101_02_01_15_00();
  if (hasReductions)
    menus->ShowMenu(reductionMenu);
  else
    menus->HideMenu(reductionMenu);
  // When this entry is not in use, the group entry is neither shown nor hidden but stays as it
  // was.
  if (!menus->IsMenuUse(menus->GetCode_112_01_01_03_00())) return;
  const QString groupMenu = menus->GetCode_112_01_01_00_00();
  if (GetCurrentKjywr()->IsGroupAgent())
    menus->ShowMenu(groupMenu);
  else
    menus->HideMenu(groupMenu);
}

void ShowTaxInfoMgr(HWND application, HWND parent, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
  EmbedSettingsPage<Tfrm_TaxInfoMgr>("ShowTaxInfoMgr", application, parent);
}
