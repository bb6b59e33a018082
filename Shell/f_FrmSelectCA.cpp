/*
 * Makes sure a certificate type is set, asking the user only when there is a choice.
 * CheckCertificateType drives it: it creates the dialog, fills it from cryptConfig.xml, lets
 * ShangHaiCryptTypeChange deal with region 31, and otherwise sets the first type and shows the
 * dialog if the file lists more than one. After setting a type for the application, the code reads
 * GetCAType() back and takes an empty answer as failure.
 */
#include "f_FrmSelectCA.h"

#include "ShellComponents.h"
#include "ShellFormThreads.h"
#include "f_FrmJSTip.h"

#include "Business/Senior/Dunmere/f_DKDJCompanyMgrIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostServiceIntfs.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"

#include "Platform/Exceptions.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/XmlDocument.h"

#include <QDir>

namespace {

const QString kCryptKey = QStringLiteral("cryptType");
// Treated like no type at all in ShangHaiCryptTypeChange, which puts kGeneralType in its place.
const QString kReplacedType = QStringLiteral("0013");
const QString kGeneralType = QStringLiteral("0006");
const QString kSetFailed = QStringLiteral("设置证书失败。");
const QString kBadFile = QStringLiteral("配置cryptConfig.xml文件非法，请检查！");

// No company gives the same empty text as a company with no stored type.
QString CompanyCryptType(IKjywrInfo* company) {
  return company ? GetSubAppInfo()->ReadUserConfigText(company->GetNSRSBH(), kCryptKey, QString()) : QString();
}

QString Region() { return PlatformManager()->GetCurrentXZQHDM().left(2); }

}  // namespace

Tfrm_CustomDlgSelectCA::Tfrm_CustomDlgSelectCA(TComponent* owner) : Tfrm_CustomDlgNew(owner) {
  SetClientSize(460, 230);
  SetPosition(poOwnerFormCenter);
  lblSysTitle->SetCaption(QStringLiteral("申报安全类型选择"));
  SetCaption(lblSysTitle->Caption());

  lbl1 = ShellComponent<TLabel>(this, pnl_client, "lbl1");
  SetHouseFont(lbl1->Font(), -14, 0x333333);
  lbl1->SetTransparent(true);
  lbl1->SetCaption(QStringLiteral("为了您的申报安全，请先选择一种申报认证方式："));
  lbl1->SetBounds(30, 24, 0, 0);
  lbl2 = ShellComponent<TLabel>(this, pnl_client, "lbl2");
  SetHouseFont(lbl2->Font(), -14, 0x333333);
  lbl2->SetTransparent(true);
  lbl2->SetCaption(QStringLiteral("证书类型："));
  lbl2->SetBounds(30, 70, 0, 0);
  cbxCertType = ShellComponent<TKelComboBox>(this, pnl_client, "cbxCertType");
  cbxCertType->SetStyle(csDropDownList);
  cbxCertType->SetBounds(110, 64, 300, 30);

  btnSave = ShellComponent<TKelSpeedButton>(this, pnl_bottom, "btnSave");
  btnSave->SetButtonKind(TModalButtonKind::mbkOK);
  btnSave->SetCaption(QStringLiteral("保存"));
  btnSave->SetBounds((458 - 100) / 2, 6, 100, 34);
  btnSave->OnClick = [this](TObject* s) { btnSaveClick(s); };
}

// Fills two parallel lists: Items holds the shown text and RelateItems the code at the same index,
// so both are always cleared and filled together. A file with a root but no entries still counts
// as success and leaves the lists empty.
bool Tfrm_CustomDlgSelectCA::LoadCertTypes(QString& reason) {
  reason.clear();
  cbxCertType->Items()->Clear();
  cbxCertType->RelateItems()->Clear();
  try {
    TXmlDocument document;
    document.LoadFromFile(
        QDir(GetSubAppInfo()->GetModulePath()).filePath(QStringLiteral("AppComs/crypt/cryptConfig.xml")));
    const TXmlNode root = document.DocumentElement();
    if (!root) throw EXmlError(QStringLiteral("empty document"));
    // Only elements count (comments are skipped); any element but "CRYPT"
    // makes the whole file unusable rather than cutting the list short.
    for (int i = 0; i < root.ChildCount(); ++i) {
      const TXmlNode child = root.Child(i);
      if (child.NodeName().compare(QLatin1String("CRYPT"), Qt::CaseInsensitive) != 0) {
        cbxCertType->Items()->Clear();
        cbxCertType->RelateItems()->Clear();
        reason = kBadFile;
        return false;
      }
      cbxCertType->Items()->Add(child.Attribute(QStringLiteral("DESC")));
      cbxCertType->RelateItems()->Add(child.Attribute(QStringLiteral("NAME")));
    }
    if (cbxCertType->Items()->Count() > 0) cbxCertType->SetItemIndex(0);
    return true;
  } catch (const std::exception&) {
    // The failure may have come after some entries were added; a partial list must not be offered.
    cbxCertType->Items()->Clear();
    cbxCertType->RelateItems()->Clear();
    reason = kBadFile;
    return false;
  }
}

// Returns 0 outside region 31, 3 when the companies were gone through, even if none was changed,
// and -1 after an exception. The caller goes on only with 0, so in region 31 the dialog does not
// come up.
int Tfrm_CustomDlgSelectCA::ShangHaiCryptTypeChange() {
  if (Region() != QLatin1String("31")) return 0;
  try {
    const IntfPtr<ISubAppInfo> app = GetSubAppInfo();
    const IntfPtr<ICAManager> certificates = GetCAManager();
    IntfPtr<IKjywrInfos> companies;
    DKDJCompanyManager()->GetValidCompanies(companies);
    bool changed = false;
    for (int i = 0; companies && i < companies->GetCount(); ++i) {
      const IntfPtr<IKjywrInfo> company = companies->GetKjywrInfo(i);
      // Companies with a DZBSZH value are left as they are.
      if (!company || !company->GetDZBSZH().isEmpty()) continue;
      const QString type = CompanyCryptType(company.get());
      // Only an empty type or 0013 is replaced; a company with another type keeps it.
      if (!type.isEmpty() && type != kReplacedType) continue;
      app->WriteConfigText(company->GetNSRSBH(), kCryptKey, kGeneralType);
      changed = true;
      // A failure is only logged, and the remaining companies are still handled.
      if (certificates->GetCAType().isEmpty()) LogMessage(kSetFailed);
    }
    // The application's own type is looked at only if a company was changed, and follows the same
    // rule: empty or 0013 becomes 0006.
    if (changed) {
      const IntfPtr<IPlatformManager> platform = PlatformManager();
      const QString own = platform->GetCryptType(app->GetAppCode());
      if (own.isEmpty() || own == kReplacedType) {
        platform->SetCryptType(app->GetAppCode(), kGeneralType);
        if (certificates->GetCAType().isEmpty()) LogMessage(QStringLiteral("设置通用证书失败。"));
      }
    }
    return 3;
  } catch (const std::exception&) {
    LogMessage(QStringLiteral("[Tfrm_CustomDlgSelectCA.ShangHaiCryptTypeChange]") +
               ExceptionMessage(std::current_exception()));
    return -1;
  }
}

void Tfrm_CustomDlgSelectCA::btnSaveClick(TObject*) {
  const int index = cbxCertType->ItemIndex();
  // With nothing selected the index is -1; the dialog then stays open and nothing is set.
  if (index < 0 || index >= cbxCertType->RelateItems()->Count()) return;
  PlatformManager()->SetCryptType(GetSubAppInfo()->GetAppCode(), cbxCertType->RelateItems()->Strings(index));
  const IntfPtr<IUIService> ui = GetUIService();
  // On failure the dialog stays open, so another type can be tried.
  if (GetCAManager()->GetCAType().isEmpty()) {
    ui->ShowInfo(kSetFailed, QString());
    return;
  }
  ui->ShowInfo(QStringLiteral("设置证书成功。"), QString());
  // The tip is shown only in region 32 and only if the chosen description contains CA in capitals;
  // it comes before the dialog closes.
  if (PlatformManager()->GetCurrentXZQHDM().startsWith(QLatin1String("32")) &&
      cbxCertType->Items()->Strings(index).contains(QLatin1String("CA")))
    ShowJSTip();
  SetModalResult(mrOk);
}

void CheckCertificateType() {
  const TLogScope scope(QStringLiteral("CheckCertificateType"));
  Guarded(scope, nullptr, [&] {
    auto* dialog = CreateShellForm<Tfrm_CustomDlgSelectCA>(UIApplication().Owner());
    if (!dialog) return;
    // Frees the dialog on each of the returns below and also when an exception passes through.
    struct TFree {
      Tfrm_CustomDlgSelectCA* form;
      ~TFree() { FreeShellForm(form); }
    } freeDialog{dialog};
    QString reason;
    if (!dialog->LoadCertTypes(reason)) {
      GetUIService()->ShowInfo(reason, QString());
      return;
    }
    if (dialog->ShangHaiCryptTypeChange() != 0) return;
    // Belongs to the dialog's combo box, so it is valid only until freeDialog runs.
    const TStrings* codes = dialog->cbxCertType->RelateItems();
    if (codes->Count() == 0) return;
    const QString stored = CompanyCryptType(GetCurrentKjywr().get());
    // A stored type that the file still lists is kept without asking; one no longer listed is
    // treated like none.
    if (!stored.isEmpty() && codes->IndexOf(stored) >= 0) return;
    // Set before the dialog is shown, so closing it without saving still leaves a type. It is the
    // entry LoadCertTypes preselected.
    PlatformManager()->SetCryptType(GetSubAppInfo()->GetAppCode(), codes->Strings(0));
    if (GetCAManager()->GetCAType().isEmpty()) {
      GetUIService()->ShowInfo(kSetFailed, QString());
      return;
    }
    // A single type has just been set, so there is nothing to ask.
    if (codes->Count() > 1) dialog->ShowModal();
  });
}
