// The certificate check before a declaration action: the rule file, the
// password, opening the certificate through the host's certificate manager,
// and whether it is the current company's.

#include "f_DKDJPublics.h"
#include "f_FrmSHCAPrivateKeyInput.h"
#include "f_frmCAErr_Number.h"
#include "f_frmSHCANoDriver.h"

#include "Common/Framework/CodeDictIntf.h"
#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/ProgressView.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SqlFormat.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"

#include <QFile>

namespace {

const QString kRegionalType = QStringLiteral("0013");
const QString kChecking = QStringLiteral("正在进行CA校验，请稍后...");
const QString kCancelled = QStringLiteral("因取消输入密码，申报失败。");
const QString kRuleMissing = QStringLiteral("请在申报设置信息获取中获取最新规则文件。");

// Without a UI service the text is dropped and the check goes on to its result.
void Info(const QString& text) {
  if (const IntfPtr<IUIService> ui = GetUIService()) ui->ShowInfo(text, QString());
}

// What a failed password check leads to, by the manager's last error code.
enum class TCaReaction { Number0, AskAgain, NoDriver, Locked, Number2 };

// The codes are written unsigned because values such as 0x82040053 do not fit a positive int32_t;
// the cast turns them into the negative numbers the manager returns. A code not in the table ends
// as Number2.
TCaReaction ReactionOf(int32_t code) {
  // clang-format off
  static const struct { uint32_t Code; TCaReaction Reaction; } kTable[] = {
      {0x82040053u, TCaReaction::Number0},  {0x82040000u, TCaReaction::Number0},
      {0x82040035u, TCaReaction::AskAgain}, {0x82040037u, TCaReaction::AskAgain},
      {0x82040003u, TCaReaction::AskAgain}, {9999999u, TCaReaction::NoDriver},
      {0x82040054u, TCaReaction::Locked},
  };
  // clang-format on
  for (const auto& row : kTable)
    if (static_cast<int32_t>(row.Code) == code) return row.Reaction;
  return TCaReaction::Number2;
}

// The progress view of the check, when the settings want one.
class TCaProgress {
 public:
  // FView stays null when the settings, their switch or the UI service is missing, and Show and
  // Finish then do nothing, so callers need no check of their own.
  TCaProgress() {
    const IntfPtr<ISysConfig> config = GetSysConfig();
    if (config && config->GetCertCheckShowsProgress())
      if (const IntfPtr<IUIService> ui = GetUIService()) FView = ui->NewProgressView();
  }
  // Takes the view down on every way out of CheckCertificate, early returns included.
  ~TCaProgress() { Finish(); }
  void Show(const QString& text) {
    if (!FView) return;
    FView->Start(text, 100, QStringLiteral("进度"));
    FShown = true;
  }
  // FShown makes a second call harmless, so Finish can run before a dialog and again in the
  // destructor.
  void Finish() {
    if (FView && FShown) FView->Finish();
    FShown = false;
  }

 private:
  IntfPtr<IProgressView> FView;
  bool FShown = false;
};

// Whether the rule of the regional certificate is there: a rule row of the
// agent, or the shipped public certificate. False with opened false when
// the query could not be opened.
bool RulePresent(IKjywrInfo& agent, bool& opened) {
  // Set before the first return, so the caller can tell a query that never ran from one that found
  // no row.
  opened = false;
  const IntfPtr<IDBMechanism> db = GetDBMechanism();
  const IntfPtr<IDBQuery> query = db ? db->NewQuery() : nullptr;
  if (!query) return false;
  const int32_t id = agent.GetKJYWRID();
  // The dictionary manager decides where rules live: PZB_new under the type shcaGz, or the older
  // pzb under 1030. The older query takes the newest row by Gxsj, and its inner select repeats
  // type and agent so that another agent's date cannot be picked.
  const IntfPtr<ICodeDictManager> dicts = CodeDictManager();
  const QString sql =
      dicts && dicts->GetRulesInPZBNew()
          ? FormatSQL(QStringLiteral("SELECT GZXX FROM PZB_new WHERE LxID=%q AND Kjywrid=%d "),
                      {QStringLiteral("shcaGz"), id})
          : FormatSQL(QStringLiteral("SELECT * FROM pzb WHERE LxID=%q AND Kjywrid=%d AND Gxsj IN (SELECT MAX(Gxsj) "
                                     "FROM pzb WHERE LxID=%q AND Kjywrid=%d)"),
                      {QStringLiteral("1030"), id, QStringLiteral("1030"), id});
  if (!query->OpenSQL(sql)) {
    LogMessage(QStringLiteral("查询企业[%1]的[%2]类型信息出错，请检查！").arg(id).arg(QStringLiteral("1030")));
    return QFile::exists(GetSubAppInfo()->GetModulePath() + QStringLiteral("AppComs/Difference/31/SHPub.cer"));
  }
  opened = true;
  // One row is enough; its content is not read here.
  if (!query->Eof()) return true;
  return QFile::exists(GetSubAppInfo()->GetModulePath() + QStringLiteral("AppComs/Difference/31/SHPub.cer"));
}

// The user has already been told about the cancelling when this returns false, so callers just
// leave.
bool AskPassword(QString& password, IKjywrInfo& agent) {
  if (InputPrivateKey(password, agent.GetDZBSZH(), true, QString(), false)) return true;
  Info(kCancelled);
  return false;
}

// Tries the remembered password first, asks for one if there is none, and loops until the manager
// accepts it or an error or a cancel ends the check. Only an accepted password leads on to the
// question of whose certificate it is.
bool CheckCertificate(ISHCAManager& manager, IKjywrInfo& agent) {
  TCaProgress progress;
  progress.Show(kChecking);
  QString password;
  if (manager.GetRemember()) manager.GetStoredPassword(password);
  if (password.isEmpty()) {
    // The progress view is closed before the password dialog opens and started again afterwards,
    // so the two are not on screen together.
    progress.Finish();
    if (!AskPassword(password, agent)) return false;
    progress.Show(kChecking);
  }
  for (;;) {
    if (manager.CheckPassword(password) == 0) {
      progress.Finish();
      manager.AfterPasswordCheck();
      // When the company's certificate code is known, comparing the two codes settles the matter
      // and VerifyIdentity is not called; it is needed only when there is no code to compare with.
      if (manager.HasCompanyCertCode()) {
        QString inserted;
        QString expected;
        manager.GetCertCode(inserted);
        manager.GetCompanyCertCode(expected);
        if (inserted != expected) {
          Info(QStringLiteral("请插入当前企业对应的CA。"));
          return false;
        }
        return true;
      }
      progress.Show(QStringLiteral("正在进行身份验证，请稍后..."));
      const bool verified = manager.VerifyIdentity(&agent, 0);
      progress.Finish();
      if (!verified) ShowResultInfo(QStringLiteral("验证失败"), manager.GetLastError().get(), QStringLiteral("关闭"));
      return verified;
    }
    progress.Finish();
    // The manager keeps only its last error, so the code is read right after the failed check.
    switch (ReactionOf(manager.GetLastErrorCode())) {
      case TCaReaction::Number0:
        ShowCANumberErr(0);
        return false;
      // The only reaction that goes round the loop again. There is no count of attempts here: it
      // ends when the user cancels, the password is accepted or the manager reports another code,
      // such as the locked one.
      case TCaReaction::AskAgain:
        ShowCANumberErr(1);
        // Drops the refused password, which may be the remembered one, before asking for a new
        // one.
        password.clear();
        if (!AskPassword(password, agent)) return false;
        progress.Show(QStringLiteral("正在进行CA验证，请稍后..."));
        break;
      case TCaReaction::NoDriver:
        ShowNoDriver();
        return false;
      case TCaReaction::Locked:
        Info(QStringLiteral("密码输入错误次数超限，当前CA已锁定，请至上海CA中心办理解锁业务。"));
        return false;
      case TCaReaction::Number2:
        ShowCANumberErr(2);
        return false;
    }
  }
}

}  // namespace

bool DoCaVerify() {
  const TLogScope scope(QStringLiteral("TfrmNsrManager.DoCaVerify"));
  return Guarded(scope, nullptr, false, [] {
    const IntfPtr<ICAManager> certificates = GetCAManager();
    // Certificate types other than 0013 have no check here, so the action may go on. Past this
    // line the check does apply, and a missing agent or manager refuses the action.
    if (!certificates || certificates->GetCAType() != kRegionalType) return true;
    const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
    const IntfPtr<ISHCAManager> manager = SHCAManager();
    if (!agent || !manager) return false;
    bool opened = false;
    const bool present = RulePresent(*agent, opened);
    if (!present) Info(kRuleMissing);
    // Whatever RulePresent returned, the check goes no further if its query did not open.
    if (!opened) return false;
    return CheckCertificate(*manager, *agent);
  });
}
