// The import of reduction matters from a filled import template: every row
// checked on its own, then the matters grouped onto the month's summaries and
// each summary checked whole. What passes is handed back for the caller to
// save; the report of the import, written as GBK, names every refused row.

#include "f_Kel_FJM_JMXXMgrImpl.h"

#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/BusinessContext.h"
#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/DefaultProgressView.h"
#include "Common/Framework/ExcelServiceIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ReportFile.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/ServiceRegistry.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/TaxNsrManagerIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Platform/Conversions.h"
#include "Platform/Exceptions.h"
#include "Platform/TextCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <exception>

namespace {

// The captions of row 0 in column order, stars included. GetJMItemsFromExcel reads its cells by
// position in this list (2 for the document type, 8 for the amount), so moving a caption means
// changing the column numbers there as well.
const QStringList kHeader = {QStringLiteral("工号"),      QStringLiteral("姓名"),      QStringLiteral("*证照类型"),
                             QStringLiteral("*证照号码"), QStringLiteral("*所得项目"), QStringLiteral("*减免方式"),
                             QStringLiteral("*减免事项"), QStringLiteral("*减免性质"), QStringLiteral("*减免税额")};
// The most matters one summary may hold. The refusal text in DoJMSummaryVerify spells the 5 out,
// so the two change together.
constexpr int kMaxMatters = 5;

// A cell's text without leading and trailing blanks and control characters.
QString Cell(IExcelSheet& sheet, int column, int row) {
  const QString text = sheet.GetCellText(column, row);
  qsizetype first = 0, last = text.size();
  // isSpace also takes the full-width space (U+3000) and the no-break space, which lie above 0x20
  // and are common in Chinese sheets.
  const auto trimmed = [](QChar c) { return c.unicode() <= 0x20 || c.unicode() == 0x7F || c.isSpace(); };
  while (first < last && trimmed(text[first])) ++first;
  while (last > first && trimmed(text[last - 1])) --last;
  // For a cell of blanks alone first meets last and the result is empty, which the row checks
  // treat as not filled in.
  return text.mid(first, last - first);
}

// A row check that failed: its message ends the row.
struct TRowRefused {
  // The text carries no row number; the catch in GetJMItemsFromExcel puts it in front.
  QString Message;
};

[[noreturn]] void Refuse(const QString& message) { throw TRowRefused{message}; }
[[noreturn]] void RefuseEmpty(const char* field) {
  Refuse(Format(QStringLiteral("【%s】项为空，无法导入，请检查。"), {QString::fromUtf8(field)}));
}
// Quotes the cell's text in brackets after the message, so the user can see which value was not
// recognised.
[[noreturn]] void RefuseInvalid(const char* field, const QString& text) {
  Refuse(Format(QStringLiteral("【%s】项数据不合法，无法导入，请检查。[%s]"), {QString::fromUtf8(field), text}));
}

// A decimal amount as written, whatever the machine's locale: digits with
// an optional sign and point, nothing else.
bool ParseAmount(const QString& text, double& value) {
  // Takes "12", "12.", ".5" and "-3.20"; refuses "1,234.50" and "1e5". A minus sign passes here so
  // that the row check can answer it with its own message.
  static const QRegularExpression decimal(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
  return decimal.match(text).hasMatch() && TryStrToFloat(text, value);
}

void AddLine(QString& lines, const QString& prefix, const QString& message) {
  lines += kCRLF + Format(QStringLiteral("%s%s\r\n"), {prefix, message});
}

// Reads back the sheet row that GetJMItemsFromExcel put in the tag, so the grouping step can name
// rows without having the sheet.
QString RowOf(IKel_FJM_JMItem& item) { return GetParamValue(item.GetTag(), QStringLiteral("RowId")); }

}  // namespace

// --- The rows

int32_t TKel_FJM_JMXXManager::GetJMItemsFromExcel(IExcelSheet& sheet, IKel_FJM_JMItems& items, IProgressView& progress,
                                                  QString& lines, int& read) {
  const TLogScope scope(JMXXMethod("GetJMItemsFromExcel"));
  // Both results are reset before the guarded part, so the caller finds defined values even when
  // the dictionaries are missing.
  lines.clear();
  read = 0;
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    const IntfPtr<IZZLXCodeDict> zzlx = GetZZLXCodeDict();
    const IntfPtr<ISDXMCodeDict> sdxm = GetSDXMCodeDict();
    const IntfPtr<ITreeCodeDict> tree = GetTreeCodeDict();
    const IntfPtr<IBaseFuncs> base = GetBaseFuncs();
    const IntfPtr<ITaxNsrManager> store = TaxNsrManager();
    const IntfPtr<INsrItems> persons = store ? store->GetKeyedNsrItems() : nullptr;
    // Thrown outside the row's try block: without these services no row can be judged, so the
    // whole reading ends instead of refusing row after row.
    if (!zzlx || !sdxm || !tree || !base || !persons) throw Exception(QStringLiteral("代码字典或纳税人信息不可用。"));
    const QString wages = sdxm->GetMemberCode(smWJRZCGZXJ), authors = sdxm->GetMemberCode(smGCSD);
    // The matters take the month the manager has loaded, so EnsureDeclareMonth must run before
    // this method, as it does in ImportJMFromFile.
    const QString month = FMonth;
    const int32_t agentId = CurrentAgentId();
    const int rows = sheet.GetRowCount();
    // Row 0 is the header, already checked by the caller.
    for (int row = 1; row < rows; ++row) {
      if (IsProgressRow(row, rows)) {
        progress.SetPosition(row);
        progress.ProcessMessages();
      }
      if (sheet.IsRowEmpty(row)) continue;
      // Counted before the checks, so refused rows are part of the number read while empty rows
      // are not.
      ++read;
      // Each row has its own try block: the first failed check ends that row with one message and
      // the loop goes on to the next.
      try {
        // The name serves only the messages. The person is found by document type and number, and
        // a name that differs from the stored one is not refused.
        const QString name = Cell(sheet, 1, row);
        const QString typeText = Cell(sheet, 2, row);
        if (typeText.isEmpty()) RefuseEmpty("证照类型");
        const QString type = zzlx->GetCode(typeText);
        if (type.isEmpty()) RefuseInvalid("证照类型", typeText);
        const QString number = Cell(sheet, 3, row);
        if (number.isEmpty()) RefuseEmpty("证照号码");
        const IntfPtr<INsrItem> person = persons->GetNsrItem(persons->IndexOfZZHM(type, number));
        if (!person) Refuse(Format(QStringLiteral("【%s：%s】在系统中不存在，无法导入"), {name, number}));
        if (person->IsAbnormal())
          Refuse(Format(QStringLiteral("【%s：%s】为【非正常】状态，无法导入"), {name, number}));
        const QString itemText = Cell(sheet, 4, row);
        if (itemText.isEmpty()) RefuseEmpty("所得项目");
        // The dictionary's caption of wages ends in "所得"; the sheet may write it without.
        const QString item =
            itemText == QStringLiteral("正常工资薪金") || itemText == QStringLiteral("正常工资薪金所得")
                ? wages
                : sdxm->GetCode(itemText);
        if (item.isEmpty()) RefuseInvalid("所得项目", itemText);
        if (item == authors) Refuse(QStringLiteral("稿酬所得对应的减免事项由系统自动生成，无需导入。"));
        const QString wayText = Cell(sheet, 5, row);
        if (wayText.isEmpty()) RefuseEmpty("减免方式");
        // -1 stands for no match. The values 0 and 1 become the matter's JMFS, which later decides
        // the list its summary is sought in.
        int32_t way = -1;
        if (wayText == QStringLiteral("减免税额")) way = 0;
        if (wayText == QStringLiteral("免税收入")) way = 1;
        if (way < 0) RefuseInvalid("减免方式", wayText);
        const QString matterText = Cell(sheet, 6, row);
        if (matterText.isEmpty()) RefuseEmpty("减免事项");
        // The cell may hold a caption or a code. It is tried as a caption first; if that gives
        // nothing but the dictionary knows a caption for the text, the text is itself the code and
        // is kept.
        QString matter = tree->GetCode(matterText);
        if (matter.isEmpty() && !tree->GetCaption(matterText).isEmpty()) matter = matterText;
        if (matter.isEmpty()) RefuseInvalid("减免事项", matterText);
        const QString natureText = Cell(sheet, 7, row);
        if (natureText.isEmpty()) RefuseEmpty("减免性质");
        // The nature is looked up under the way, income item and matter, so those three must be
        // resolved first. As with the matter, a code is taken in place of a caption.
        QString nature = tree->GetJMXZCode(way, item, matter, natureText);
        if (nature.isEmpty() && !tree->GetJMXZCaption(way, item, matter, natureText).isEmpty()) nature = natureText;
        if (nature.isEmpty()) RefuseInvalid("减免性质", natureText);
        const QString amountText = Cell(sheet, 8, row);
        if (amountText.isEmpty()) RefuseEmpty("减免税额");
        double amount = 0;
        if (!ParseAmount(amountText, amount)) Refuse(QStringLiteral("【减免税额】必须是数字。"));
        amount = base->RoundTo(2, amount);
        // The sign is tested after rounding, on the amount that will be kept. Zero passes.
        if (amount < 0) Refuse(QStringLiteral("【减免税额】不能小于零。"));

        // Built only once every check has passed, so a refused row leaves nothing in items.
        const IntfPtr<TKel_FJM_JMItem> entry(new TKel_FJM_JMItem());
        entry->SetKJYWRID(agentId);
        entry->SetNSRID(person->GetNSRID());
        entry->SetNsrItem(person.get());
        entry->SetSDYF(month);
        entry->SetSDXM(item);
        entry->SetJMFS(way);
        entry->SetJMSX(matter);
        entry->SetJMXZ(nature);
        entry->SetJMJE(Currency(amount));
        // Rows count from 0 here and from 1 for the user: the first row below the header has index
        // 1 and is tagged and reported as row 2.
        entry->SetTag(Format(QStringLiteral("RowId=%d;"), {row + 1}));
        items.Add(entry.get());
      } catch (const TRowRefused& refused) {
        AddLine(lines, Format(QStringLiteral("行:%d "), {row + 1}), refused.Message);
      } catch (const Exception& e) {
        // An error raised by a service while a row is checked is reported like a refusal and does
        // not stop the rows after it.
        AddLine(lines, Format(QStringLiteral("行:%d "), {row + 1}), e.Message());
      } catch (const std::exception& e) {
        AddLine(lines, Format(QStringLiteral("行:%d "), {row + 1}), QString::fromUtf8(e.what()));
      }
    }
    // Refused rows do not change the result; they show only in lines.
    return 0;
  });
}

// --- Grouping and the checks of whole summaries

int32_t TKel_FJM_JMXXManager::DoJMSummaryVerify(IKel_FJM_JMSummarys& summarys, IKel_FJM_JMItems& items,
                                                IProgressView& progress, int& accepted, QString& lines) {
  const TLogScope scope(JMXXMethod("DoJMSummaryVerify"));
  accepted = 0;
  lines.clear();
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    const IntfPtr<IZZLXCodeDict> zzlx = GetZZLXCodeDict();
    const IntfPtr<ISDXMCodeDict> sdxm = GetSDXMCodeDict();
    // Grouping works on a list of its own, so the manager's summaries of the month are not added
    // to while the file is being checked.
    const IntfPtr<IKel_FJM_JMSummarys> working(new TKel_FJM_JMSummarys());
    QHash<QString, QString> firstRows;
    for (int i = 0; i < items.GetCount(); ++i) {
      progress.ProcessMessages();
      const IntfPtr<IKel_FJM_JMItem> item = items.GetItem(i);
      if (!item) continue;
      const QString row = RowOf(*item);
      // The amount is left out of the key. If rows 3 and 7 agree in person, income item, way,
      // matter and nature, row 7 is refused even with another amount, and row 3 stays.
      const QString key = QStringList{item->GetNSRID(), item->GetSDXM(), QString::number(item->GetJMFS()),
                                      item->GetJMSX(), item->GetJMXZ()}
                              .join(QLatin1Char(','));
      const QString prefix = Format(QStringLiteral("行:%s "), {row});
      if (const auto first = firstRows.constFind(key); first != firstRows.cend()) {
        AddLine(lines, prefix,
                Format(QStringLiteral("在行%s和行%s中填写了相同的减免事项，请合并后导入。"), {*first, row}));
        continue;
      }
      firstRows.insert(key, row);
      IntfPtr<IKel_FJM_JMSummary> summary;
      // A group is one person, income item and way. Its first matter creates the working summary
      // below, and later ones join it here.
      working->Find(item->GetNSRID(), item->GetSDXM(), item->GetJMFS(), summary);
      if (summary) {
        summary->GetJMItems()->Add(item.get());
        continue;
      }
      IntfPtr<IKel_FJM_JMSummary> month;
      (item->GetJMFS() != 0 ? *FMSSDSummarys : *FJMSESummarys)
          .Find(item->GetNSRID(), item->GetSDXM(), item->GetJMFS(), month);
      // A matter can only explain a reduction the month already has. Without such a summary it is
      // refused, and each further matter of the same group gets its own line.
      if (!month) {
        const IntfPtr<INsrItem> person = item->GetNsrItem();
        AddLine(lines, prefix,
                Format(QStringLiteral("姓名【%s】证照类型【%s】证照号码【%s】对应的纳税人所得项目【%s】未填写减免税额和"
                                      "免税收入，无需填写减免事项附表，请检查。"),
                       {person ? person->GetXM() : QString(),
                        person && zzlx ? zzlx->GetCaption(person->GetZZLX()) : QString(),
                        person ? person->GetZZHM() : QString(), sdxm ? sdxm->GetCaption(item->GetSDXM()) : QString()}));
        continue;
      }
      const IntfPtr<IKel_FJM_JMSummary> copy(new TKel_FJM_JMSummary());
      copy->Assign(month.get());
      // Drops any matters taken over from the month's summary, so the limit and the total below
      // are checked against the file's matters alone.
      copy->GetJMItems()->Clear();
      copy->GetJMItems()->Add(item.get());
      working->Add(copy.get());
    }

    // Whatever the caller's list held is discarded; from here on it receives only summaries that
    // pass.
    summarys.Clear();
    const IntfPtr<ISysConfig> config = GetSysConfig();
    // Runs from the last group to the first, so both the messages and the accepted summaries come
    // out in the reverse of the working order.
    for (int i = working->GetCount() - 1; i >= 0; --i) {
      const IntfPtr<IKel_FJM_JMSummary> summary = working->GetItem(i);
      const IntfPtr<IKel_FJM_JMItems> matters = summary->GetJMItems();
      QStringList rows;
      for (int m = 0; m < matters->GetCount(); ++m) rows << RowOf(*matters->GetItem(m));
      const QString rowText = rows.join(QLatin1Char(','));
      const IntfPtr<INsrItem> person = summary->GetNsrItem();
      const QString prefix = Format(QStringLiteral("【%s:%s】"),
                                    {person ? person->GetXM() : QString(), person ? person->GetZZHM() : QString()});
      // Each of the three checks refuses the summary as a whole: with six matters none of them is
      // imported. The first failing check ends it, so a summary gets one message at most.
      if (matters->GetCount() > kMaxMatters) {
        AddLine(lines, prefix,
                Format(QStringLiteral("共填写了【%d】条减免事项[行:%s]，系统最多支持添加5条，请修改"),
                       {matters->GetCount(), rowText}));
        continue;
      }
      if (CheckCJLSGLJMSE(summary.get()) != 0) {
        // The quota is fetched for the message only; the decision was made by CheckCJLSGLJMSE.
        // Without a configuration the message shows a zero amount.
        const Currency quota = config ? config->GetCJLSGLQuota() : Currency();
        AddLine(lines, prefix,
                Format(QStringLiteral("的[残疾、孤老、烈属减征个人所得税]减免税额超过定额[%s]，请修改。[行:%s]"),
                       {quota.ToFixed(2), rowText}));
        continue;
      }
      // The match must be exact. For a month total of 100.00, matters of 60.00 and 40.00 pass,
      // while 60.00 and 39.99 are refused.
      if (summary->GetItemsJMJE() != summary->GetJMJE()) {
        AddLine(lines, prefix,
                Format(QStringLiteral("明细减免事项的汇总减免税额与总减免税额不一致，请检查。[行:%s]"), {rowText}));
        continue;
      }
      summarys.Add(summary.get());
      // Counts matters, not summaries, so the figure can be set against the number of rows read.
      accepted += matters->GetCount();
    }
    return 0;
  });
}

// --- The import

int32_t TKel_FJM_JMXXManager::ImportJMFromFile(const QString& fileName, IntfPtr<IKel_FJM_JMSummarys>& summarys,
                                               IProgressView* progress) {
  const TLogScope scope(JMXXMethod("ImportJMFromFile"));
  FErrorInfo->Clear();
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    // The caller's view is preferred, then one from the UI service; ProgressViewOrDefault settles
    // the case where neither exists, so the steps below can use the view without testing it.
    IntfPtr<IProgressView> view(progress);
    if (!view)
      if (const IntfPtr<IUIService> ui = GetUIService()) view = ui->NewProgressView();
    view = ProgressViewOrDefault(view.get());
    const TProgressFinish finish(*view);
    // A caller may pass an empty pointer. The new list is handed back through the reference even
    // when a later check ends the import.
    if (!summarys) summarys = new TKel_FJM_JMSummarys();
    if (!QFileInfo::exists(fileName)) {
      FErrorInfo->AddFmt(kMessageErrorCode, QStringLiteral("您选择的导入文件[%s]不存在！"), {fileName});
      return -1;
    }
    const IntfPtr<IExcelService> excel = GetExcelService();
    if (!excel->OpenFile(fileName)) {
      const QString reason = excel->GetLastError();
      FErrorInfo->Add(kMessageErrorCode,
                      reason.isEmpty() ? Format(QStringLiteral("读取文件[%s]出错！"), {fileName}) : reason);
      return -1;
    }
    const IntfPtr<IExcelSheet> sheet = excel->GetWorkBook()->GetActiveSheet();
    // The header is checked before any row is read.
    for (int column = 0; column < kHeader.size(); ++column)
      if (Cell(*sheet, column, 0) != kHeader[column]) {
        // The first caption that differs ends the import. Columns beyond the ninth are not looked
        // at.
        FErrorInfo->Add(kMessageErrorCode,
                        QStringLiteral("您选择的文件非系统模板，请下载系统导入模板进行减免事项填写。"));
        return -1;
      }
    // The summaries the matters join are the declaration month's.
    EnsureDeclareMonth();

    // The header row is not a step, and a sheet without rows gives 0 instead of -1.
    view->SetStepCount(std::max(0, sheet->GetRowCount() - 1));
    view->SetPosition(0);
    view->Start(QStringLiteral("正在加载数据，请稍候..."), 100, QStringLiteral("进度"));
    view->SetTitle(QStringLiteral("进度"));
    const IntfPtr<IKel_FJM_JMItems> items(new TKel_FJM_JMItems());
    QString rowLines, groupLines;
    int read = 0, accepted = 0;
    // Must come before the grouping, which works on the matters gathered here. The two sets of
    // messages stay apart, so the report lists refused rows ahead of refused summaries.
    GetJMItemsFromExcel(*sheet, *items, *view, rowLines, read);
    view->SetCaption(QStringLiteral("正在校验数据，请稍候..."));
    DoJMSummaryVerify(*summarys, *items, *view, accepted, groupLines);

    QString report = kReportRule + kCRLF + QStringLiteral("减免事项附表 导入信息") + kCRLF + kReportRule + kCRLF;
    // With 10 filled rows, 2 refused on their own and a summary of 3 matters refused as a whole,
    // this reads 10 read and 5 importable.
    report += kCRLF + Format(QStringLiteral("%s\r\n共读取[%d]条信息，其中可以导入的正确信息[%d]条。\r\n%s\r\n"),
                             {kReportRule, read, accepted, kReportRule});
    if (!rowLines.isEmpty() || !groupLines.isEmpty())
      report +=
          kCRLF + QStringLiteral("错误信息如下：") + kCRLF + kCRLF + rowLines + kCRLF + kCRLF + groupLines + kCRLF;
    else
      report += kCRLF;
    // Messages left by the steps above are dropped, so that after a written report its path is the
    // only entry in the list.
    FErrorInfo->Clear();
    const QString path = GetBaseFuncs()->GetTempFileName(QStringLiteral(".~tmp"));
    QFile file(path);
    // Characters GBK cannot express are written as "?". A failed open or write throws, so the
    // import returns -1 although summarys is already filled.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(EncodeText(report, QByteArrayLiteral("GBK"), [](char32_t) { return QByteArrayLiteral("?"); })) < 0)
      throw Exception(Format(QStringLiteral("写入导入报告[%s]失败。"), {path}));
    // Closed before the path is handed on, so whoever opens the report finds it written out.
    file.close();
    // The report's path travels in the error list under its own code, even when nothing was
    // refused. A caller must look at the code to tell it from an error message.
    FErrorInfo->Add(kReportFileErrorCode, path);
    view->SetPosition(100);
    // 0 means the import ran to its end, not that every row was accepted.
    return 0;
  });
}
