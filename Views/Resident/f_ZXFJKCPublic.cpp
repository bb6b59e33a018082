// The special additional deduction checks: which download runs when, and
// what the user is told first.

#include "f_ZXFJKCPublic.h"

#include "f_FrmZxfjkcHint.h"

#include "CONTROLS/vxControls/f_DKDJPublics.h"
#include "CONTROLS/vxControls/f_FrmSHCAPrivateKeyInput.h"
#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/GlobalVarsIntf.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/TaxNsrManagerIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Common/Framework/ZXFJKCCategoryManagerIntf.h"

namespace Wendle {

namespace {

// Both kinds of download use this text: the automatic one and the default question append it to
// their own words, and state 3 shows it by itself after the user agrees.
const QString kDelay = QStringLiteral("信息下载存在一至三天的延迟，如下载不到请隔天重试。");
// Up to this many persons are downloaded one by one; more go as one full download.
constexpr int kByPersonLimit = 50;

void Info(const QString& text) { GetUIService()->ShowInfo(text, QString()); }

IntfPtr<IProgressView> NewProgress() { return GetUIService()->NewProgressView(); }

// The option text is built up through SetParamValue. QL=1 is set for both callers; ZD=1 is added
// just for the automatic run, so the download the user asked for carries QL alone.
QString FullOption(bool automatic) {
  QString option;
  GetBaseFuncs()->SetParamValue(option, QStringLiteral("QL"), QStringLiteral("1"));
  if (automatic) GetBaseFuncs()->SetParamValue(option, QStringLiteral("ZD"), QStringLiteral("1"));
  return option;
}

// The income month "yyyyMM" of the host's period, whatever form the period gives.
QString IncomeMonthDigits() {
  // Dashes are removed before the cut, so "2024-03" and "2024-03-01" both give "202403". Cutting
  // first would leave "2024-0" of either.
  QString month = GetCurrentPeriod()->GetIncomeMonth();
  month.remove(QLatin1Char('-'));
  return month.left(6);
}

// Reads the outcome from the manager's error info, so it must get the same manager that ran the
// download, after that download has returned.
void ShowDownloadResult(IKel_ZXFJKC_CategoryManager& manager) {
  ShowResultInfo(QStringLiteral("下载结果"), manager.GetErrorInfo().get(), QStringLiteral("关闭"));
}

// Asks before the download the user started; false when the user declines
// or must first report the persons.
bool AskForDownload(int32_t state) {
  const IntfPtr<IUIService> ui = GetUIService();
  switch (state) {
    case 1:
      Info(QStringLiteral("请先从【人员信息采集】中维护人员信息，并进行【报送】和【获取反馈】。"));
      return false;
    case 2:
      Info(QStringLiteral("请先从【人员信息采集】中报送人员信息，报送成功后再进行下载更新。"));
      return false;
    case 3:
      // The delay is told after the confirmation here, since this question doesn't mention it; the
      // default question already ends with it.
      if (!ui->Confirm(
              QStringLiteral("【人员信息采集】存在未报送成功过的人员，该人员的专项附加扣除信息将无法下载，建议报"
                             "送成功再下载，是否确认要现在下载？"),
              QString()))
        return false;
      Info(kDelay);
      return true;
    default:
      return ui->Confirm(QStringLiteral("是否确认要从税务局端下载更新专项附加扣除采集信息？") + kDelay, QString());
  }
}

}  // namespace

QString ZxfjkcHintMonthKey() {
  // Puts the dash back into the six digits: "202403" becomes "2024" + "-" + "03". The stored
  // reminder settings are found by this exact form.
  const QString month = IncomeMonthDigits();
  return month.left(4) + QLatin1Char('-') + month.mid(4, 2);
}

int CheckAllNsrItemsStatus() {
  const TLogScope scope(QStringLiteral("CheckAllNsrItemsStatus"));
  return Guarded(scope, nullptr, -1, [&] {
    const IntfPtr<INsrItems> persons = TaxNsrManager()->GetNsrItems();
    // No list and an empty list both count as not ready. A list holding nothing but persons out of
    // service passes the loop and answers 0.
    if (!persons || persons->GetCount() == 0) return -1;
    for (int32_t i = 0; i < persons->GetCount(); ++i) {
      const IntfPtr<INsrItem> person = persons->GetNsrItem(i);
      // Persons out of service are not asked for.
      if (person->IsAbnormal()) continue;
      // A number made of blanks alone counts as missing, and the first person without one ends the
      // check.
      if (person->GetZRRDAH().trimmed().isEmpty()) return -1;
    }
    return 0;
  });
}

int CheckIsDownLoadZxfjkcInfo() {
  const TLogScope scope(QStringLiteral("CheckIsDownLoadZxfjkcInfo"));
  return Guarded(scope, nullptr, -1, [&] {
    // A row of the current deduction year counts: a new year starts the download again.
    const QString sql = QStringLiteral("SELECT 1 FROM Kel_ZXFJKC_XZB WHERE KJYWRID = :KJYWRID AND ND = :ND LIMIT 1");
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    query->SetSQL(sql);
    query->GetParams()->SetParam(QStringLiteral("KJYWRID"), GetCurrentKjywr()->GetKJYWRID());
    // The year is the first four digits of the income month, "2024" for "202403", and is bound as
    // text.
    query->GetParams()->SetTextParam(QStringLiteral("ND"), IncomeMonthDigits().left(4));
    if (!query->Open()) {
      Info(QStringLiteral("执行数据库操作失败，请联系服务商。"));
      // The log gets the statement with its placeholders, not the bound values.
      LogMessage(QStringLiteral("[CheckIsDownLoadZxfjkcInfo]出错：%1，SQL：%2").arg(query->GetLastError(), sql));
      return -1;
    }
    // The query asks just whether a row exists, so being at the end right after opening means
    // nothing is stored for this year.
    return query->Eof() ? 0 : 5;
  });
}

int CheckZxfjkcXiazStatus() {
  const TLogScope scope(QStringLiteral("CheckZxfjkcXiazStatus"));
  return Guarded(scope, nullptr, -1, [&] {
    // The order matters: while the register isn't ready the database is not asked. Any answer but
    // 0 from the second check, 5 as well as -1, stops the automatic download without a question.
    if (CheckAllNsrItemsStatus() != 0 || CheckIsDownLoadZxfjkcInfo() != 0) return -1;
    Info(QStringLiteral("当前扣除年度，系统还没有采集专项附加扣除信息，系统将自动从税务局端下载当前扣除年度的采集信息"
                        "（含员工自行采集）。\r\n") +
         kDelay);
    if (!DoCaVerify()) return -1;
    const IntfPtr<IKel_ZXFJKC_CategoryManager> manager = Kel_ZXFJKC_CategoryManager();
    const int32_t result = manager->DownloadZXFJKC(FullOption(true), NewProgress().get());
    ShowDownloadResult(*manager);
    // The result dialog has been shown by now for success and failure alike; callers learn only 0
    // or -1.
    return result == 0 ? 0 : -1;
  });
}

int ShowXiaZZxfjkc() {
  const TLogScope scope(QStringLiteral("ShowXiaZZxfjkc"));
  // Set outside the lambda, so each early return below, a declined question, a refused certificate
  // or a blocking check, leaves -1 as the answer.
  int result = -1;
  Guarded(scope, nullptr, [&] {
    const IntfPtr<IKel_ZXFJKC_CategoryManager> manager = Kel_ZXFJKC_CategoryManager();
    if (!AskForDownload(manager->GetNsrReportState())) return;
    IntfPtr<INsrItems> persons;
    // The check also hands back the persons through its second argument; case 0 uses that list to
    // choose the kind of download.
    switch (manager->CheckUnreportedNsrs(QString(), persons, NewProgress().get())) {
      case -1:
        Info(manager->GetErrorInfo()->GetText());
        return;
      case 0:
        if (!DoCaVerify()) return;
        // A list of 50 persons goes one by one and one of 51 as a full download. Without a list
        // the full download runs, as there is nobody to name.
        if (persons && persons->GetCount() <= kByPersonLimit)
          result = manager->DownloadZXFJKCByNsrs(persons.get(), QString(), NewProgress().get());
        else
          result = manager->DownloadZXFJKC(FullOption(false), NewProgress().get());
        ShowDownloadResult(*manager);
        return;
      case 2:
        Info(QStringLiteral(
            "系统存在【待反馈】记录，请先通过【获取反馈】按钮获取报送结果，按钮获取报送结果，确保各采集项目"
            "下均无【待反馈】记录后，再进行下载。"));
        return;
      case 6:
        result = manager->DownloadZXFJKC(QString(), NewProgress().get());
        ShowDownloadResult(*manager);
        return;
      default:
        result = -999;
    }
  });
  return result;
}

void ShowZxfjkcHintInZCGZXJ() {
  const TLogScope scope(QStringLiteral("ShowZxfjkcHintInZCGZXJ"));
  Guarded(scope, nullptr, [&] {
    // The key holds the income month, so a stored "1" silences the reminder for that month and the
    // next month starts at the default "0" again.
    const QString value =
        GetUserConfig()->ReadValue(QLatin1String(kZxfjkcHintSection), ZxfjkcHintMonthKey(), QStringLiteral("0"));
    if (value != QLatin1String("1")) ShowFrmZxfjkcHintInZCGZXJ();
  });
}

}  // namespace Wendle
