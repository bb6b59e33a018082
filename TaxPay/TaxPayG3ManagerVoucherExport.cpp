// The bank-side payment vouchers exported to Excel from the installation's
// template (one sheet per voucher, recorded as a print), and cancelled at the
// tax office ("J015"): a record then loses exactly the numbers the office
// cancelled, in its table rows and in its declaration, in one transaction.

#include "TaxPayErrors.h"
#include "TaxPayFrame.h"
#include "TaxPayG3Manager.h"
#include "TaxPayVoucherAnswer.h"

#include "Common/Framework/ExcelServiceIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostServiceIntfs.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/SqlFormat.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Platform/Exceptions.h"
#include "Platform/Json.h"

#include <QDate>
#include <QFileInfo>
#include <QSet>

#include <map>

using namespace TaxPayFrame;

namespace {

const QString kCodeCancel = QStringLiteral("J015");
const QString kExportTemplate = QStringLiteral("银行端查询缴税凭证.xls");
// The kkfhDm value with which an answer element reports its number as cancelled. DoCancelYHJKPZ
// treats any other value as a refusal.
const QString kCancelled = QStringLiteral("000");
// Serves both as the most vouchers one file can take and as the fewest sheets the template must
// have.
constexpr int kTemplateSheets = 10;
// The row of the first tax line. Rows from here on move down by one for every line inserted, so
// the totals written at rows 8 and 9 end up at 10 and 11 after two lines.
constexpr int kFirstLineRow = 7;

// Empty parts are dropped, so an empty field gives an empty list rather than one empty number, and
// "A1,,A2" gives A1 and A2. Parts are not trimmed.
QStringList NumbersOf(const QString& joined) { return joined.split(QLatin1Char(','), Qt::SkipEmptyParts); }

// The target of one of several records: its name + "_" + month + "_" + report code.
QString TargetOf(const QString& target, ITaxPayYHDJKPZItem& item, int count) {
  // With several records, out/v.xls becomes out/v_202401_X.xls for month 202401 and report code X.
  // Only the last suffix is split off, so a.b.xls keeps a.b as its base name. A single record, or
  // one without a declaration, uses the target unchanged.
  const IntfPtr<IKel_DeclareInfo> info = item.GetDeclareInfo();
  if (count <= 1 || !info) return target;
  const QFileInfo file(target);
  const QString suffix = file.suffix().isEmpty() ? QString() : QLatin1Char('.') + file.suffix();
  return file.path() + QLatin1Char('/') + file.completeBaseName() + QLatin1Char('_') + info->GetSDYF() +
         QLatin1Char('_') + info->GetBBLB() + suffix;
}

// A voucher's cells on its sheet (column, row), before its tax lines are inserted.
void FillVoucherSheet(IExcelSheet& sheet, IKjywrInfo& agent, ITaxPayYHDJKPZItem& item, const TVoucher& voucher) {
  // The positions are those of the untouched template, so this must run before DoExportYHJKPZ
  // inserts rows; afterwards rows 8, 9 and 17 would be different cells. A value the answer lacks
  // leaves the template's own cell text in place.
  if (voucher.Dzsphm) sheet.SetCellText(2, 1, *voucher.Dzsphm);
  sheet.SetCellText(5, 1, QDate::currentDate().toString(QStringLiteral("yyyy年MM月dd日")));
  sheet.SetCellText(1, 2, agent.GetKJYWRBM());
  sheet.SetCellText(1, 3, agent.GetNSRMC());
  sheet.SetCellText(6, 2, agent.GetZGSWJG());
  sheet.SetCellText(6, 3, agent.GetValue(QStringLiteral("ZGSWJGMC")));
  if (voucher.Jkqx) sheet.SetCellText(6, 5, *voucher.Jkqx);
  if (voucher.Cnyjse) sheet.SetCellText(0, 9, QStringLiteral("金额合计（大写）：") + *voucher.Cnyjse);
  if (voucher.Yjse) sheet.SetCellText(0, 8, QStringLiteral("金额合计（小写）：￥") + VoucherAmountText(*voucher.Yjse));
  // DYCS counts the prints recorded so far and this one is not recorded yet, hence the + 1.
  // DoSaveYHDZSPHM later stores the same number: with DYCS 2 the sheet says 3 and the new row gets
  // 3.
  sheet.SetCellText(6, 17, QStringLiteral("第 %1 次打印").arg(item.GetDYCS() + 1));
}

}  // namespace

// --- export

int32_t TTaxPayG3Manager::ExportYHJKPZ(ITaxPayYHDJKPZItems* items, const QString& fileName, IProgressView* progress) {
  const TLogScope scope(StepName("ExportYHJKPZ"));
  FErrorInfo->Clear();
  // Returns -1 without an error text when there is nothing to export. It also keeps count above
  // zero for the division below.
  if (!items || items->GetCount() == 0) return -1;
  TProgress bar(progress, QStringLiteral("正在获取银行端缴税凭证"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    bar.Move(0);
    const int count = items->GetCount();
    // Whole-number division: three records move the bar to 33, 66 and 99, and more than 100
    // records give a step of 0.
    const int step = 100 / count;
    for (int i = 0; i < count; ++i) {
      const IntfPtr<ITaxPayYHDJKPZItem> item = items->GetItem(i);
      bar.Move(step * (i + 1), QStringLiteral("正在导出银行端缴税凭证"));
      // Carries the path of the downloaded answer from the download to the export and the
      // recording. Recording comes last, so a voucher whose file could not be saved is not counted
      // as a print. A failure ends the loop, while records handled before it stay exported and
      // recorded.
      QString answer;
      // Several records each get a file of their own, so none is overwritten.
      if (DoDownLoadYHJKPZ(answer, *item, progress) != 0 ||
          DoExportYHJKPZ(answer, *item, TargetOf(fileName, *item, count)) != 0 || DoSaveYHDZSPHM(answer, *item) != 0)
        return -1;
    }
    return 0;
  });
}

// Turns one downloaded answer into one workbook, with voucher k on sheet k. The checks on the
// answer come before Excel is used, so a bad answer or too many vouchers opens no workbook.
int32_t TTaxPayG3Manager::DoExportYHJKPZ(const QString& answerPath, ITaxPayYHDJKPZItem& item, const QString& target) {
  const TLogScope scope(StepName("DoExportYHJKPZ"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    if (answerPath.isEmpty() || !QFileInfo(answerPath).isFile()) {
      FErrorInfo->Add(TaxPayErrors::kAgreementFileMissing, QString::fromUtf16(TaxPayErrors::kAgreementFileMissingText));
      return -1;
    }
    const TVoucherAnswer answer = ReadVoucherAnswer(answerPath);
    if (!answer.Loaded || !answer.HasGrid) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("银行端缴款凭证解析出错"));
      return -1;
    }
    const int vouchers = static_cast<int>(answer.Vouchers.size());
    if (vouchers > kTemplateSheets) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("银行端缴税凭证超过10张，无法导出。"));
      return -1;
    }
    const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
    if (!agent) throw Exception(QStringLiteral("没有当前扣缴义务人。"));
    const IntfPtr<IExcelService> excel = GetExcelService();
    excel->NewWorkBook();
    const QString templatePath = GetSubAppInfo()->GetTemplatePath() + kExportTemplate;
    if (!excel->OpenFile(templatePath))
      throw Exception(QStringLiteral("打开模板文件[%1]失败：%2").arg(templatePath, excel->GetLastError()));
    const IntfPtr<IExcelSheets> sheets = excel->GetWorkBook()->GetSheets();
    // Sheets are addressed by index up to 9 here and in the delete loop below, so a shorter
    // template is refused before anything is filled in.
    if (sheets->GetCount() < kTemplateSheets)
      throw Exception(QStringLiteral("模板文件[%1]的工作表不足%2张。").arg(templatePath).arg(kTemplateSheets));
    for (int k = 0; k < vouchers; ++k) {
      const TVoucher& voucher = answer.Vouchers[static_cast<size_t>(k)];
      const IntfPtr<IExcelSheet> sheet = sheets->GetSheet(k);
      FillVoucherSheet(*sheet, *agent, item, voucher);
      // Each line below the one before, so the lines keep the answer's order.
      for (size_t l = 0; l < voucher.Lines.size(); ++l) {
        const TVoucherLine& line = voucher.Lines[l];
        const int row = kFirstLineRow + static_cast<int>(l);
        sheet->InsertRows(row, 1);
        sheet->MergeCells(0, row, 2, row);
        sheet->MergeCells(3, row, 5, row);
        if (line.ZsxmMc) sheet->SetCellText(0, row, *line.ZsxmMc);
        if (line.ZspmMc) sheet->SetCellText(3, row, *line.ZspmMc);
        if (line.Sjje) sheet->SetCellText(6, row, VoucherAmountText(*line.Sjje));
      }
    }
    // Counts downwards because deleting a sheet shifts the ones after it. With three vouchers it
    // removes sheets 9 to 3 and leaves 0 to 2.
    for (int k = kTemplateSheets - 1; k >= vouchers; --k) sheets->Delete(k);
    if (excel->SaveFile(target)) return 0;
    FErrorInfo->Add(kMessageErrorCode, QStringLiteral("保存文件[%1]失败：%2").arg(target, excel->GetLastError()));
    return -1;
  });
}

// --- cancellation

int32_t TTaxPayG3Manager::CancelYHJKPZ(ITaxPayYHDJKPZItems* items, IProgressView* progress) {
  const TLogScope scope(StepName("CancelYHJKPZ"));
  // Cleared at the entry point alone; the steps below add to the same list, so their messages
  // reach the caller together.
  FErrorInfo->Clear();
  if (!items || items->GetCount() == 0) return -1;
  TProgress bar(progress, QStringLiteral("正在作废银行端缴税凭证"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    bar.Move(50);
    // The result is passed on as it is: 0 when every number was cancelled, 1 when some were, -1
    // when none was or a step failed.
    return DoCancelYHJKPZ(*items);
  });
}

// Compares whole numbers without regard to case, so 12 does not match a record holding 123. The
// first record that holds the number wins, and nullptr means none does.
IntfPtr<ITaxPayYHDJKPZItem> TTaxPayG3Manager::FindVoucherByDZSPHM(ITaxPayYHDJKPZItems& items, const QString& number) {
  for (int i = 0; i < items.GetCount(); ++i) {
    const IntfPtr<ITaxPayYHDJKPZItem> item = items.GetItem(i);
    for (const QString& held : NumbersOf(item->GetYHDZSPHM()))
      if (held.compare(number, Qt::CaseInsensitive) == 0) return item;
  }
  return nullptr;
}

// Collects the numbers of all records into one request, matches the answer back to the records,
// and then stores the result in one transaction. The records in memory change last, since both the
// SQL and the restore after a failure rely on their old numbers.
int32_t TTaxPayG3Manager::DoCancelYHJKPZ(ITaxPayYHDJKPZItems& items) {
  const TLogScope scope(StepName("DoCancelYHJKPZ"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
    if (!agent) throw Exception(QStringLiteral("没有当前扣缴义务人。"));
    TJsonValue entries = TJsonValue::Array();
    // Upper-cased so that lookups ignore case. As a set it holds a number once even if two records
    // carry it, so the final count compares distinct numbers.
    QSet<QString> sent;
    for (int i = 0; i < items.GetCount(); ++i)
      for (const QString& number : NumbersOf(items.GetItem(i)->GetYHDZSPHM())) {
        TJsonValue entry = TJsonValue::Object();
        entry.Set(QStringLiteral("swjg"), agent->GetZGSWJG());
        entry.Set(QStringLiteral("dzsphm"), number);
        entries.Append(std::move(entry));
        sent.insert(number.toUpper());
      }
    // Records without voucher numbers produce no entries, and then no request is sent.
    if (sent.isEmpty()) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("没有需要作废的银行端缴税凭证。"));
      return -1;
    }
    TJsonValue question = TJsonValue::Object();
    question.Set(QStringLiteral("pzzfxxGrid"), std::move(entries));
    const IntfPtr<INetManager> channel = GetJsonNetManager();
    const IntfPtr<INetRequest> request = channel->NewRequest(kCodeCancel);
    request->SetRequestText(question.ToJson());
    if (channel->Send(request.get()) != nrSuccess) {
      FErrorInfo->AddErrors(channel->GetErrorInfo().get());
      LogMessage(QStringLiteral("TTaxPayG3Manager.DoCancelYHJKPZ  ") + FErrorInfo->GetText());
      return -1;
    }
    TJsonValue answer;
    QString error;
    // TryParse comes first in the chain, so answer is not examined unless the text was parsed. A
    // missing data element and one that is not an array end the same way below.
    const TJsonValue* data = TJsonValue::TryParse(request->GetResponseText(), answer, error) && answer.IsObject()
                                 ? answer.Find(QStringLiteral("data"))
                                 : nullptr;
    if (!data || !data->IsArray()) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("没有返回作废结果"));
      LogMessage(QStringLiteral("TTaxPayG3Manager.DoCancelYHJKPZ  没有返回作废结果（LResponse = nil）"));
      return -1;
    }
    // Only numbers this request sent count, each once.
    int count = 0;
    QString failures;
    QSet<QString> counted;
    // Groups the numbers by record, so a record with two cancelled numbers is stored once with
    // both. The keys are plain pointers, which means items must keep its records alive until the
    // loops below are done.
    std::map<ITaxPayYHDJKPZItem*, QStringList> cancelled;
    for (int32_t i = 0; i < data->Count(); ++i) {
      const TJsonValue& element = data->At(i);
      const QString number = element.TextAt(QStringLiteral("dzsphm"));
      const IntfPtr<ITaxPayYHDJKPZItem> item = FindVoucherByDZSPHM(items, number);
      if (element.TextAt(QStringLiteral("kkfhDm")) == kCancelled) {
        if (!sent.contains(number.toUpper()) || counted.contains(number.toUpper())) continue;
        counted.insert(number.toUpper());
        ++count;
        if (item) cancelled[item.get()] << number;
      } else if (item) {
        // A refusal is reported by report name and the office's own text, and it does not stop the
        // other elements from being processed.
        const IntfPtr<IKel_DeclareInfo> info = item->GetDeclareInfo();
        failures += QStringLiteral("\n\r") + ReportNameOfCode(info ? info->GetBBLB() : QString()) +
                    QStringLiteral("作废失败：") + element.TextAt(QStringLiteral("kkfhmc"));
      }
    }
    if (!cancelled.empty()) {
      // Opened only after the answer has been read, so no transaction stays open during the
      // network exchange.
      TTransaction transaction;
      bool stored = true;
      for (const auto& [item, numbers] : cancelled)
        if (stored && DoDeleteYHJKPZ(*item, numbers) != 0) stored = false;
      // stored is tested as well as End, because ending the transaction properly after a failed
      // step would still not mean the changes were kept. DoDeleteYHJKPZ may already have put
      // shortened numbers into a declaration, and the loop below puts the record's numbers back.
      if (!transaction.End(stored, *FErrorInfo) || !stored) {
        // The records stay as the table has them.
        for (const auto& [item, numbers] : cancelled)
          if (const IntfPtr<IKel_DeclareInfo> info = item->GetDeclareInfo()) info->SetYHDZSPHM(item->GetYHDZSPHM());
        return -1;
      }
      // Reached once the transaction has ended successfully. The records now get the same
      // remaining numbers that DoDeleteYHJKPZ wrote to the table and the declaration.
      for (const auto& [item, numbers] : cancelled) {
        QStringList left = NumbersOf(item->GetYHDZSPHM());
        for (const QString& number : numbers)
          left.removeIf([&](const QString& n) { return n.compare(number, Qt::CaseInsensitive) == 0; });
        item->SetYHDZSPHM(left.join(QLatin1Char(',')));
      }
    }
    FErrorInfo->Add(kMessageErrorCode, failures);
    if (count == 0) return -1;
    // Three distinct numbers sent and two cancelled give 1; all three give 0.
    return count == static_cast<int>(sent.size()) ? 0 : 1;
  });
}

// Must run inside the caller's transaction, because it changes YHDJKPZXXB and the declaration in
// two separate steps. The item itself is left unchanged: its joined numbers are what the WHERE
// clause looks for.
int32_t TTaxPayG3Manager::DoDeleteYHJKPZ(ITaxPayYHDJKPZItem& item, const QStringList& cancelled) {
  const TLogScope scope(StepName("DoDeleteYHJKPZ"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    const IntfPtr<IKel_DeclareInfo> info = item.GetDeclareInfo();
    const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
    if (!info || !agent) throw Exception(QStringLiteral("银行端缴税凭证没有对应的申报记录。"));
    // From "A1,A2,A3" with a2 cancelled, "A1,A3" is left and the row is updated. With all three
    // cancelled nothing is left and the row is deleted. The match is on the whole joined text, so
    // rows of earlier prints with other numbers are not touched.
    QStringList left = NumbersOf(item.GetYHDZSPHM());
    for (const QString& number : cancelled)
      left.removeIf([&](const QString& n) { return n.compare(number, Qt::CaseInsensitive) == 0; });
    // The rows of the record's current numbers; the numbers still valid stay recorded.
    const QString sql =
        left.isEmpty()
            ? FormatSQL(QStringLiteral(" DELETE FROM YHDJKPZXXB WHERE KJYWRID = %d AND WYSBH = %q AND YHDZSPHM = %q "),
                        {agent->GetKJYWRID(), info->GetWYSBH(), item.GetYHDZSPHM()})
            : FormatSQL(QStringLiteral(" UPDATE YHDJKPZXXB SET YHDZSPHM = %q WHERE KJYWRID = %d AND WYSBH = %q AND "
                                       "YHDZSPHM = %q "),
                        {left.join(QLatin1Char(',')), agent->GetKJYWRID(), info->GetWYSBH(), item.GetYHDZSPHM()});
    if (!Execute(sql, QStringLiteral("DoDeleteYHJKPZ"))) {
      LogMessage(QStringLiteral("[TTaxPayG3Manager.DoDeleteYHJKPZ]") + sql);
      return -1;
    }
    // Set before the save, because SaveDeclareInfo is given this object. If the save fails,
    // DoCancelYHJKPZ restores the old value after the transaction.
    info->SetYHDZSPHM(left.join(QLatin1Char(',')));
    if (SaveDeclareInfo(info.get()) == 0) return 0;
    FErrorInfo->Add(TaxPayErrors::kDatabase, QString::fromUtf16(TaxPayErrors::kDatabaseText));
    LogMessage(QStringLiteral("[TTaxPayG3Manager.DoDeleteYHJKPZ] 清空SBZB中的电子税票号出错"));
    return -1;
  });
}
