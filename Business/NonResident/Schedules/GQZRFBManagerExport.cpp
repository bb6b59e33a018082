// The export of the month's equity-transfer schedules: one workbook per
// schedule with terms and transferees, filled from the export template and
// saved into the caller's folder under a name made of the person's data.

#include "f_Kel_FJM_GQZRFBImpl.h"

#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/DefaultProgressView.h"
#include "Common/Framework/ExcelServiceIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/TaxNsrManagerIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Platform/DateTimeText.h"
#include "Platform/Exceptions.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

namespace {

const QString kTemplateName = QStringLiteral("非居民_个人股东股权转让信息表.xls");
// The detail rows the template prepares, from row 10 on; a further row is inserted.
constexpr int kFirstDetailRow = 10;
constexpr int kPreparedDetailRows = 6;

// The declaring party by GQZRGRSDSSBLX: the withholding agent, the invested enterprise, or neither.
QString DeclaringParty(int32_t kind) {
  // Only 0 and 1 tick a box. Any other value, negative ones included, falls to the default and
  // leaves all three boxes empty.
  switch (kind) {
    case 0:
      return QStringLiteral("□纳税人申报 ■扣缴义务人申报 □被投资企业申报");
    case 1:
      return QStringLiteral("□纳税人申报 □扣缴义务人申报 ■被投资企业申报");
    default:
      return QStringLiteral("□纳税人申报 □扣缴义务人申报 □被投资企业申报");
  }
}

// Contract numbers match with ASCII letters in either case, as narrow text compares them.
bool SameContract(const QString& a, const QString& b) {
  // The length check comes first because the loop reads b at positions counted from a. Two empty
  // numbers count as equal, so terms and transferees without a contract number are paired with
  // each other.
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i) {
    const char16_t x = a[i].unicode(), y = b[i].unicode();
    // Only A to Z are folded, by adding 32 ('A' 65 becomes 'a' 97). Every other character,
    // full-width letters included, must match exactly.
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
    if (lower(x) != lower(y)) return false;
  }
  return true;
}

// One part of a file name made of person data: path separators, control
// characters and the characters no file name may hold become "_", and "." or
// ".." becomes "_", so that the file always lands in the folder.
QString FileNamePart(const QString& text) {
  if (text == QLatin1String(".") || text == QLatin1String("..")) return QStringLiteral("_");
  QString part = text;
  // Characters are replaced one for one, so "A/B:C" becomes "A_B_C" and an empty text stays empty.
  for (QChar& c : part)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F || QStringLiteral("/\\<>:\"|?*").contains(c)) c = QLatin1Char('_');
  return part;
}

double Number(Currency value) { return value.ToDouble(); }

// Fills the cells above the detail table. The first argument of a cell call is the column and the
// second the row; the rows used here end at 7, so rows inserted from 16 on leave these cells in
// place.
void WriteHeader(IExcelSheet& sheet, IFJM_GQZR_Item& schedule) {
  const IntfPtr<IBaseFuncs> base = GetBaseFuncs();
  const QString month = schedule.GetSDYF();
  sheet.SetCellText(
      0, 1,
      Format(QStringLiteral("所属期：%s至%s"), {FormatDateTime(u"yyyy年mm月dd日", base->PeriodStart(month)),
                                                FormatDateTime(u"yyyy年mm月dd日", base->PeriodEnd(month))}));
  sheet.SetCellText(3, 2, DeclaringParty(schedule.GetGQZRGRSDSSBLX()));
  // Without a current agent both cells are written as empty text and the export goes on.
  const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
  sheet.SetCellText(3, 3, agent ? agent->GetKJYWRBM() : QString());
  sheet.SetCellText(10, 3, agent ? agent->GetNSRMC() : QString());
  sheet.SetCellText(0, 7, schedule.GetBTZQYMC());
  sheet.SetCellText(1, 7, schedule.GetBTZQYKJYWRBM());
  sheet.SetCellNumber(3, 7, Number(schedule.GetBTZQYZCZB()));
  sheet.SetCellText(5, 7, FormatDateTime(u"yyyy-mm-dd", schedule.GetGQZRSJ()));
  sheet.SetCellNumber(7, 7, Number(schedule.GetZRSQYZMJZCJE()));
  sheet.SetCellNumber(9, 7, Number(schedule.GetSSZB()));
  sheet.SetCellNumber(10, 7, Number(schedule.GetZBGJ()));
  sheet.SetCellNumber(11, 7, Number(schedule.GetYYGJ()));
  sheet.SetCellNumber(12, 7, Number(schedule.GetWFPLR()));
  sheet.SetCellNumber(13, 7, Number(schedule.GetQTZCJE()));
  sheet.SetCellNumber(14, 7, Number(schedule.GetYYGDZCDQYZRSJZCGYJZ()));
}

// Joins three records into one row: columns 0 and 1 come from the person, 2 to 9 from the term, 10
// to 13 from the transferee, and 14 from the last two together. A term that matches several
// transferees therefore repeats its amounts on each of their rows.
void WriteDetail(IExcelSheet& sheet, int row, INsrItem& person, IFJM_GQZR_TRANSFEROR_Item& term,
                 IFJM_GQZR_TRANSFEREE_Item& transferee) {
  sheet.SetCellText(0, row, person.GetXM());
  sheet.SetCellText(1, row, person.GetNSRSBH());
  sheet.SetCellText(2, row, term.GetZRHTBH());
  sheet.SetCellNumber(3, row, Number(term.GetGQZRFE()));
  sheet.SetCellNumber(4, row, Number(term.GetZRGQZQYZGFBZ()));
  sheet.SetCellNumber(5, row, Number(term.GetGQZRHTXYJG()));
  sheet.SetCellNumber(6, row, Number(term.GetGQYZ()));
  sheet.SetCellNumber(7, row, Number(term.GetXGHLSF()));
  sheet.SetCellText(8, row, term.GetSFFQDYNS() ? QStringLiteral("是") : QStringLiteral("否"));
  sheet.SetCellText(9, row, term.GetBABH());
  // Only 1 selects the first caption; every other value is shown as the second. Column 13 follows
  // the same rule.
  sheet.SetCellText(10, row, transferee.GetSRFLX() == 1 ? QStringLiteral("自然人") : QStringLiteral("组织"));
  sheet.SetCellText(11, row, transferee.GetKJYWRBM());
  sheet.SetCellText(12, row, transferee.GetKJYWRMC());
  sheet.SetCellText(13, row, transferee.GetYGQCRFGX() == 1 ? QStringLiteral("直系亲属") : QStringLiteral("非直系亲属"));
  sheet.SetCellText(14, row, term.GetBZ() + QLatin1Char(' ') + transferee.GetBZ());
}

}  // namespace

// Checks the target folder and hands the work to DoExportObjects, which exports the manager's own
// FItems. The result is 0 on success and -1 on failure, with the messages in FErrorInfo.
int32_t TFJM_GQZRFB_Manager::ExportObjects(IFJM_GQZR_Items*, const QString& folder, int32_t, IProgressView* progress) {
  const TLogScope scope(GQZRFBMethod("ExportObjects"));
  FErrorInfo->Clear();
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    if (folder.isEmpty()) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("未指定保存的文件名。"));
      LogMessage(GQZRFBMethod("ExportObjects") + QStringLiteral(" AFile为空。"));
      return -1;
    }
    // mkpath also creates missing parent folders and succeeds when the folder already exists, so
    // only a real failure throws.
    if (!QDir().mkpath(folder)) throw Exception(Format(QStringLiteral("创建文件夹[%s]失败。"), {folder}));
    return DoExportObjects(folder, *ProgressViewOrDefault(progress)) ? 0 : -1;
  });
}

// Writes one workbook for each schedule that has a known person and at least one term and
// transferee sharing a contract number. Others are skipped without a message of their own.
bool TFJM_GQZRFB_Manager::DoExportObjects(const QString& folder, IProgressView& progress) {
  const TLogScope scope(GQZRFBMethod("DoExportObjects"));
  return Guarded(scope, FErrorInfo.get(), false, [&] {
    // An empty list is taken as not loaded yet, so DoInit fills FItems first. If the month has no
    // schedules, the loop below does nothing and the export still succeeds.
    if (FItems->GetCount() == 0) {
      progress.SetProgress(0, QRandomGenerator::global()->bounded(20));
      const bool loaded = DoInit(nullptr);
      // The movement is ended before the result is tested, so a failed load ends it too.
      progress.EndProgress();
      if (!loaded) return false;
    }
    // The name is appended without a separator, so the template path has to end with one.
    const QString templatePath = GetSubAppInfo()->GetTemplatePath() + kTemplateName;
    if (!QFileInfo::exists(templatePath)) {
      FErrorInfo->AddFmt(kMessageErrorCode, QStringLiteral("模板文件【%s】不存在，请联系服务提供商。"), {templatePath});
      LogMessage(GQZRFBMethod("DoExportObjects") + QLatin1Char(' ') + FErrorInfo->GetText());
      return false;
    }
    progress.SetProgress(progress.GetPosition(), 100);
    const IntfPtr<ITaxNsrManager> store = TaxNsrManager();
    const IntfPtr<INsrItems> persons = store ? store->GetKeyedNsrItems() : nullptr;
    const IntfPtr<IZZLXCodeDict> zzlx = GetZZLXCodeDict();
    const IntfPtr<IBaseFuncs> base = GetBaseFuncs();
    int exportable = 0, written = 0;
    for (int i = 0; i < FItems->GetCount(); ++i) {
      const IntfPtr<IFJM_GQZR_Item> schedule = FItems->GetItem(i);
      if (!schedule) continue;
      IntfPtr<IFJM_GQZR_TRANSFEROR_Items> terms;
      IntfPtr<IFJM_GQZR_TRANSFEREE_Items> transferees;
      schedule->GetTransferorItems(terms);
      schedule->GetTransfereeItems(transferees);
      if (!terms || terms->GetCount() == 0 || !transferees || transferees->GetCount() == 0) continue;
      // Counted before the person is looked up, so that a schedule dropped for a missing person or
      // for unmatched contracts still shows in the final check.
      ++exportable;
      const IntfPtr<INsrItem> person =
          persons ? persons->GetNsrItem(persons->IndexOfNSRID(schedule->GetNSRID())) : nullptr;
      if (!person) continue;

      const IntfPtr<IExcelService> excel = GetExcelService();
      // The template is opened again for each schedule, so values and inserted rows of one
      // workbook do not carry over into the next.
      if (!excel->OpenFile(templatePath)) throw Exception(excel->GetLastError());
      const IntfPtr<IExcelSheet> sheet = excel->GetWorkBook()->GetActiveSheet();
      WriteHeader(*sheet, *schedule);
      int details = 0;
      // Pairs every term with every transferee of the same contract, in term order. With terms H1,
      // H2 and transferees h1, H1, H2, the two H1 pairs take rows 10 and 11 and the H2 pair row
      // 12.
      for (int t = 0; t < terms->GetCount(); ++t) {
        const IntfPtr<IFJM_GQZR_TRANSFEROR_Item> term = terms->GetItem(t);
        if (!term) continue;
        for (int r = 0; r < transferees->GetCount(); ++r) {
          const IntfPtr<IFJM_GQZR_TRANSFEREE_Item> transferee = transferees->GetItem(r);
          if (!transferee || !SameContract(term->GetZRHTBH(), transferee->GetZRHTBH())) continue;
          const int row = kFirstDetailRow + details;
          // The first six details fill rows 10 to 15. The seventh finds details at 6, so a row is
          // inserted at 16 before it is written.
          if (details >= kPreparedDetailRows) sheet->InsertRows(row, 1);
          WriteDetail(*sheet, row, *person, *term, *transferee);
          // The count rises only after the row is written, since the row number derives from it.
          // Messages are handled after every tenth detail.
          if (++details % 10 == 0) progress.ProcessMessages();
        }
      }
      // Without a matching pair no file is saved, and the workbook is just closed.
      if (details > 0) {
        QString path = folder + QLatin1Char('/') +
                       Format(QStringLiteral("%s_%s_%s_%s_个人股东股权转让信息表.xls"),
                              {FileNamePart(person->GetXM()),
                               FileNamePart(zzlx ? zzlx->GetCaption(person->GetZZLX()) : person->GetZZLX()),
                               FileNamePart(person->GetZZHM()), FileNamePart(schedule->GetSDYF())});
        // A failure here or in saving ends the whole export: later schedules are not reached,
        // while workbooks already saved stay in the folder.
        if (base && !base->PrepareFilePath(path)) throw Exception(base->GetLastError());
        if (!excel->SaveFile(path)) throw Exception(excel->GetLastError());
        ++written;
      }
      excel->CloseFile();
      progress.Step();
    }
    progress.EndProgress();
    // Fails only when there were candidates and none was saved. With two candidates and one file
    // the result is true; with no candidates it is true as well.
    if (written == 0 && exportable > 0) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("当前无有效的导出数据。"));
      return false;
    }
    return true;
  });
}
