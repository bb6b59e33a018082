// The export of the payment views' lists into workbooks made from the
// installation's templates: the detail print of the batches to pay ("JKMX"),
// the query lists of batches ("LSCX_PC") and of levy items ("LSCX_MX"). What
// the kinds differ in is one table; one step fills the template's first
// sheet, saves it under the target and leaves a result file naming it.

#include "TaxPayFrame.h"
#include "TaxPayG3Manager.h"
#include "TaxPayTables.h"

#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/ExcelServiceIntf.h"
#include "Common/Framework/ExportInfoIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/ReportFile.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Platform/Exceptions.h"

using namespace TaxPayFrame;

namespace {

// How a list's values stand in the cells: amounts and rates rounded to two
// decimals in their shortest text, dates "yyyy-mm-dd" (none for no date),
// income months "yyyy年MM月", report codes by their report names.
struct TCellTexts {
  IntfPtr<IBaseFuncs> Funcs = GetBaseFuncs();
  QString Amount(Currency value) const { return Funcs->RoundToText(2, value.ToDouble()); }
  QString Rate(Currency value) const { return Amount(value) + QLatin1Char('%'); }
  static QString Date(TDateTime value) { return double(value) == 0 ? QString() : TaxPayTables::DateText(value); }
  QString Month(const QString& month) const { return Funcs->FormatDate(month, QStringLiteral("yyyy年MM月")); }
  static QString Report(const QString& code) { return ReportNameOfCode(code); }
};

// The sheet being filled, row by row, through the host's Excel service.
struct TListSheet {
  IExcelSheet& Sheet;
  const TCellTexts& Texts;
  void Row(int row, std::initializer_list<QString> cells) const {
    int column = 0;
    for (const QString& text : cells) Sheet.SetCellText(column++, row, text);
  }
};

// The list's entry as the record its kind holds; raises for another object,
// which a list filled through its untyped operations may hold.
template <class Record>
IntfPtr<Record> EntryAs(IInterface* entry) {
  IntfPtr<Record> record = Supports<Record>(entry);
  if (!record) throw Exception(QStringLiteral("数据集对象不正确。"));
  return record;
}

QString StateText(ITaxPayG3PCItem& batch) {
  QString text;
  batch.GetJKZTText(batch.GetJKZT(), text);
  return text;
}

// --- the rows of each kind: an entry's rows from row on; the next free row

// The batch's row, then a row per levy item.
int WritePrintBatch(const TListSheet& out, IInterface& entry, int index, int row) {
  const IntfPtr<ITaxPayG3PCItem> batch = EntryAs<ITaxPayG3PCItem>(&entry);
  const TCellTexts& t = out.Texts;
  out.Row(row++, {QString::number(index + 1),
                  t.Month(batch->GetSDYF()),
                  t.Report(batch->GetBBLB()),
                  {},
                  {},
                  {},
                  {},
                  t.Amount(batch->GetYBTSE()),
                  t.Date(batch->GetJKQX())});
  const IntfPtr<ITaxPayG3ZSPMItems> items = batch->GetZSPMItems();
  for (int i = 0; i < items->GetCount(); ++i) {
    const IntfPtr<ITaxPayG3ZSPMItem> item = items->GetItem(i);
    out.Row(row++, {{},
                    {},
                    {},
                    item->GetZSPMMC(),
                    t.Rate(item->GetSL()),
                    t.Date(item->GetSKSSQ_Q()),
                    t.Date(item->GetSKSSQ_Z()),
                    t.Amount(item->GetYBTSE()),
                    t.Date(item->GetJKQX())});
  }
  return row;
}

int WriteQueryBatch(const TListSheet& out, IInterface& entry, int index, int row) {
  const IntfPtr<ITaxPayG3PCItem> batch = EntryAs<ITaxPayG3PCItem>(&entry);
  const TCellTexts& t = out.Texts;
  out.Row(row, {QString::number(index + 1), t.Month(batch->GetSDYF()), t.Report(batch->GetBBLB()),
                t.Amount(batch->GetYBTSE()), t.Amount(batch->GetSJSE()), t.Date(batch->GetJKRQ()), StateText(*batch)});
  return row + 1;
}

int WriteQueryItem(const TListSheet& out, IInterface& entry, int, int row) {
  const IntfPtr<ITaxPayG3ZSPMItem> item = EntryAs<ITaxPayG3ZSPMItem>(&entry);
  const TCellTexts& t = out.Texts;
  out.Row(row, {item->GetZSPMMC(), t.Rate(item->GetSL()), t.Date(item->GetSKSSQ_Q()), t.Date(item->GetSKSSQ_Z()),
                t.Amount(item->GetYBTSE()), t.Amount(item->GetSJSE()), t.Date(item->GetJKQX())});
  return row + 1;
}

// The detail print's head: the agent's name (2, 1), the earliest (6, 1) and
// the latest (8, 1) income month of the batches, whatever their order.
void WritePrintHead(const TListSheet& out, IItems& batches) {
  const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
  out.Sheet.SetCellText(2, 1, agent ? agent->GetNSRMC() : QString());
  QString first, last;
  for (int i = 0; i < batches.GetCount(); ++i) {
    IntfPtr<IInterface> entry;
    batches.GetItem(i, entry);
    const QString month = EntryAs<ITaxPayG3PCItem>(entry.get())->GetSDYF();
    if (i == 0 || month < first) first = month;
    if (i == 0 || month > last) last = month;
  }
  out.Sheet.SetCellText(6, 1, out.Texts.Month(first));
  out.Sheet.SetCellText(8, 1, out.Texts.Month(last));
}

template <class List>
IntfPtr<IItems> ListOf(IInterface* dataSet) {
  return IntfPtr<IItems>(Supports<List>(dataSet));
}

struct TExportKind {
  const char* Kind;
  // The step's name in the traces.
  const char* Step;
  // The data set as the list the kind requires; none when it is another.
  IntfPtr<IItems> (*List)(IInterface* dataSet);
  // In the template folder.
  const char16_t* Template;
  int FirstRow;
  void (*Head)(const TListSheet& out, IItems& list);
  int (*Write)(const TListSheet& out, IInterface& entry, int index, int row);
};

// clang-format off
const TExportKind kExportKinds[] = {
    {.Kind = "JKMX", .Step = "DoExprotObjects_JKMX", .List = &ListOf<ITaxPayG3PCItems>,
     .Template = u"缴款明细打印.xls", .FirstRow = 3, .Head = &WritePrintHead, .Write = &WritePrintBatch},
    {.Kind = "LSCX_PC", .Step = "DoExportObjects_LSCX_PC", .List = &ListOf<ITaxPayG3PCItems>,
     .Template = u"缴款批次查询.xls", .FirstRow = 1, .Head = nullptr, .Write = &WriteQueryBatch},
    {.Kind = "LSCX_MX", .Step = "DoExportObjects_LSCX_MX", .List = &ListOf<ITaxPayG3ZSPMItems>,
     .Template = u"缴款明细查询.xls", .FirstRow = 1, .Head = nullptr, .Write = &WriteQueryItem},
};
// clang-format on

const TExportKind* KindOf(const QString& kind) {
  for (const TExportKind& entry : kExportKinds)
    if (kind == QLatin1String(entry.Kind)) return &entry;
  return nullptr;
}

// Finishes the export's progress view on every way out once it was started.
struct TExportProgress {
  IProgressView& View;
  TExportProgress(IProgressView& view, int count) : View(view) {
    View.Start(QStringLiteral("正在导出"), count, QStringLiteral("导出进度"));
  }
  ~TExportProgress() { View.Finish(); }
  TExportProgress(const TExportProgress&) = delete;
  TExportProgress& operator=(const TExportProgress&) = delete;
};

// The kind's step: fills the template's first sheet with the list and saves
// it under the file name; -1 for an empty list or a failed save, each without
// a message.
int32_t ExportList(const TExportKind& kind, const QString& fileName, IItems& list, IProgressView& progress,
                   IErrorInfo& errors) {
  const TLogScope scope(StepName(kind.Step));
  return Guarded(scope, &errors, -1, [&] {
    if (list.GetCount() == 0) return -1;
    const IntfPtr<IExcelService> excel = GetExcelService();
    excel->NewWorkBook();
    const QString templateFile = GetSubAppInfo()->GetTemplatePath() + QString::fromUtf16(kind.Template);
    if (!excel->OpenFile(templateFile)) {
      errors.Add(kMessageErrorCode,
                 QStringLiteral("打开模板文件[%1]失败：%2").arg(templateFile, excel->GetLastError()));
      return -1;
    }
    const IntfPtr<IExcelSheet> sheet = excel->GetWorkBook()->GetSheets()->GetSheet(0);
    const TCellTexts texts;
    const TListSheet out{*sheet, texts};
    {
      const TExportProgress bar(progress, list.GetCount());
      if (kind.Head) kind.Head(out, list);
      int row = kind.FirstRow;
      for (int i = 0; i < list.GetCount(); ++i) {
        progress.SetPosition(i);
        progress.ProcessMessages();
        IntfPtr<IInterface> entry;
        list.GetItem(i, entry);
        if (!entry) throw Exception(QStringLiteral("数据集对象不正确。"));
        row = kind.Write(out, *entry, i, row);
      }
    }
    const bool saved = excel->SaveFile(fileName);
    excel->CloseFile();
    return saved ? 0 : -1;
  });
}

}  // namespace

int32_t TTaxPayG3Manager::ExprotObjects(IExportInfo* info, IProgressView* progress) {
  const TLogScope scope(StepName("ExprotObjects"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    if (!info) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("参数[AInfo]为空)"));
      return -1;
    }
    if (!info->GetDataSet()) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("数据集对象为空。"));
      return -1;
    }
    return DoExprotObjects(*info, *ProgressViewOrDefault(progress));
  });
}

int32_t TTaxPayG3Manager::DoExprotObjects(IExportInfo& info, IProgressView& progress) {
  const TLogScope scope(StepName("DoExprotObjects"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    const TExportKind* kind = KindOf(info.GetDataSetKind());
    if (!kind) return -1;
    const IntfPtr<IItems> list = kind->List(info.GetDataSet().get());
    if (!list) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("数据集对象不正确。"));
      return -1;
    }
    const int32_t result = ExportList(*kind, info.GetFileName(), *list, progress, *FErrorInfo);
    if (result == 0) AddReportFile(*FErrorInfo, QStringLiteral("保存成功。文件路径：") + info.GetFileName());
    return result;
  });
}
