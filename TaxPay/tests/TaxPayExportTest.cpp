// The payment lists exported into the installation's templates, read back
// through the host's Excel service; the description made by the host.

#include "TaxPayExportSupport.h"
#include "TaxPayTestSupport.h"

#include "Common/Framework/ReportFile.h"
#include "Host/Services/RecordingUIService.h"
#include "Platform/TextCodec.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace {

// Exports payment lists into workbooks and reads the cells back. A test builds its lists in memory
// with Batch and Item, puts list, kind and target path into a description with Info, and passes it
// to ExprotObjects. The kind selects the layout: JKMX prints batches with their items beneath,
// LSCX_PC a row per batch, LSCX_MX a row per item. The error list carries success as well, as an
// entry under kReportFileErrorCode, so those entries are counted apart from real errors. Each read
// opens the workbook in the Excel service and closes it again.
class TaxPayExport : public TaxPayTest {
 protected:
  // The base set-up has to run first, since the folder is made under root. Its name is not ASCII,
  // so every export here also goes through such a path.
  void SetUp() override {
    TaxPayTest::SetUp();
    folder = root.Path() + QStringLiteral("/导出");
    ASSERT_TRUE(QDir().mkpath(folder));
  }

  // The new batch is already in the list when it is returned, so values set later through the
  // pointer appear in the export. The month is given as "2024-05" and printed as 2024年05月. Nothing
  // about a payment is set, which leaves the batch unpaid.
  IntfPtr<ITaxPayG3PCItem> Batch(ITaxPayG3PCItems& list, const char* month, const char* report, double tax) {
    const IntfPtr<ITaxPayG3PCItem> batch = list.Add();
    batch->SetSDYF(QLatin1String(month));
    batch->SetBBLB(QLatin1String(report));
    batch->SetYBTSE(Currency(tax));
    batch->SetJKQX(EncodeDate(2024, 6, 15));
    return batch;
  }
  // The rate is a percentage and not a fraction: 20 is printed as 20%.
  IntfPtr<ITaxPayG3ZSPMItem> Item(ITaxPayG3PCItem& batch, const QString& name, double rate, double tax) {
    const IntfPtr<ITaxPayG3ZSPMItem> item = batch.GetZSPMItems()->Add();
    item->SetZSPMMC(name);
    item->SetSL(Currency(rate));
    item->SetYBTSE(Currency(tax));
    item->SetSKSSQ_Q(EncodeDate(2024, 5, 1));
    item->SetSKSSQ_Z(EncodeDate(2024, 5, 31));
    item->SetJKQX(EncodeDate(2024, 6, 15));
    return item;
  }
  IntfPtr<IExportInfo> Info(const QString& kind, IInterface* dataSet, const QString& fileName) {
    return ExportInfoOf(kind, dataSet, fileName);
  }
  QStringList Rows(const QString& fileName, int firstRow, int columns) {
    return SheetRows(fileName, firstRow, columns);
  }
  // The column comes before the row, and both count from 0: column 0, row 2 is the first cell of
  // the third row.
  QString Cell(const QString& fileName, int column, int row) {
    const IntfPtr<IExcelService> excel = GetExcelService();
    EXPECT_TRUE(excel->OpenFile(fileName));
    const QString text = excel->GetWorkBook()->GetSheets()->GetSheet(0)->GetCellText(column, row);
    excel->CloseFile();
    return text;
  }
  // The entry's text is the path of a file that holds the message, not the message itself. It is
  // empty when no export left such an entry.
  QString ReportFilePath() {
    for (int i = 0; i < Errors()->GetCount(); ++i)
      if (Errors()->GetErrorCode(i) == kReportFileErrorCode) return Errors()->GetErrorText(i);
    return {};
  }
  int ReportFiles() {
    int count = 0;
    for (int i = 0; i < Errors()->GetCount(); ++i) count += Errors()->GetErrorCode(i) == kReportFileErrorCode;
    return count;
  }

  QString folder;
};

TEST_F(TaxPayExport, TheDetailPrintPutsEachBatchAboveItsLevyItemsBetweenTheEarliestAndLatestMonth) {
  const IntfPtr<ITaxPayG3PCItems> batches = Manager()->NewPCItems();
  // Listed latest month first: the head's range is still earliest to latest.
  const IntfPtr<ITaxPayG3PCItem> may = Batch(*batches, "2024-05", "SB0703", 3.30);
  Item(*may, QStringLiteral("工资薪金所得"), 3, 1.10);
  Item(*may, QStringLiteral("劳务报酬所得"), 20, 2.20);
  const IntfPtr<ITaxPayG3PCItem> march = Batch(*batches, "2024-03", "SB0701", 12.5);
  // The rate 2.675 must print as 2.68%. A binary double holds it slightly low and would round to
  // 2.67, so this value shows whether the decimal Currency amount is kept up to the rounding.
  Item(*march, QStringLiteral("工资薪金所得"), 2.675, 12.5);
  const QString target = folder + QStringLiteral("/缴款明细.xls");

  ASSERT_EQ(Manager()->ExprotObjects(Info(QStringLiteral("JKMX"), batches.get(), target).get(), nullptr), 0)
      << ErrorText();

  EXPECT_EQ(Cell(target, 2, 1), QStringLiteral("北京海淀测试一有限公司"));
  EXPECT_EQ(Cell(target, 6, 1), QStringLiteral("2024年03月"));
  EXPECT_EQ(Cell(target, 8, 1), QStringLiteral("2024年05月"));
  EXPECT_EQ(Cell(target, 0, 2), QStringLiteral("序号")) << "the template's captions stay";
  // Rows keep the list's order, May before March, although the head above runs from March to May.
  // The number in the first column counts batches only; an item row leaves its first three cells
  // empty.
  EXPECT_EQ(Rows(target, 3, 9),
            QStringList({QStringLiteral("1,2024年05月,非居民代扣代缴表,,,,,3.3,2024-06-15"),
                         QStringLiteral(",,,工资薪金所得,3%,2024-05-01,2024-05-31,1.1,2024-06-15"),
                         QStringLiteral(",,,劳务报酬所得,20%,2024-05-01,2024-05-31,2.2,2024-06-15"),
                         QStringLiteral("2,2024年03月,综合所得预扣预缴表,,,,,12.5,2024-06-15"),
                         QStringLiteral(",,,工资薪金所得,2.68%,2024-05-01,2024-05-31,12.5,2024-06-15")}));
  ASSERT_EQ(ReportFiles(), 1);
  const QString saved = QStringLiteral("保存成功。文件路径：") + target;
  EXPECT_EQ(ReportFileText(*Errors()), saved);

  // The host's dialog shows the result file, and one of earlier versions written in GBK, alike.
  const IntfPtr<IUIRecorder> recorder = GetUIService().As<IUIRecorder>();
  ASSERT_TRUE(recorder);
  const QString gbk = WriteFile(root.Path() + QStringLiteral("/temp/gbk.~tmp"), EncodeText(saved, "GBK"));
  for (const QString& file : {ReportFilePath(), gbk}) {
    // The recorder collects what was shown, so without this the second file would be compared
    // against two entries.
    recorder->ClearShown();
    GetUIService()->NewMessageDialog()->Execute(file, QStringLiteral("关闭"), QStringLiteral("导出结果"));
    EXPECT_EQ(recorder->Shown(),
              QStringList({QStringLiteral("MessageDialog|导出结果|") + saved + QStringLiteral("|关闭")}));
  }
}

TEST_F(TaxPayExport, TheQueryListsWriteARowPerBatchOrLevyItem) {
  const IntfPtr<ITaxPayG3PCItems> batches = Manager()->NewPCItems();
  const IntfPtr<ITaxPayG3PCItem> paid = Batch(*batches, "2024-05", "SB0703", 6.6);
  paid->SetSJSE(Currency(6.6));
  paid->SetJKRQ(EncodeDate(2024, 6, 3));
  // State 1 is printed as 缴款成功. The next batch leaves the state, the paid amount and the date
  // unset, which print as 未缴款, 0 and an empty cell.
  paid->SetJKZT(1);
  Batch(*batches, "2024-04", "SB0636", 1000);
  const QString batchFile = folder + QStringLiteral("/批次.xls");
  ASSERT_EQ(Manager()->ExprotObjects(Info(QStringLiteral("LSCX_PC"), batches.get(), batchFile).get(), nullptr), 0)
      << ErrorText();
  EXPECT_EQ(Rows(batchFile, 1, 7),
            QStringList({QStringLiteral("1,2024年05月,非居民代扣代缴表,6.6,6.6,2024-06-03,缴款成功"),
                         QStringLiteral("2,2024年04月,限售股转让所得扣缴表,1000,0,,未缴款")}))
      << "an unpaid batch has no payment date";

  // The item is added after the batch list was exported, and the second export takes the batch's
  // own item list as its data set.
  Item(*paid, QStringLiteral("利息股息红利所得"), 20, 6.6)->SetSJSE(Currency(6.6));
  const QString itemFile = folder + QStringLiteral("/明细.xls");
  ASSERT_EQ(
      Manager()->ExprotObjects(Info(QStringLiteral("LSCX_MX"), paid->GetZSPMItems().get(), itemFile).get(), nullptr), 0)
      << ErrorText();
  EXPECT_EQ(Rows(itemFile, 1, 7),
            QStringList({QStringLiteral("利息股息红利所得,20%,2024-05-01,2024-05-31,6.6,6.6,2024-06-15")}));
  // Rows reads to the end of the sheet, so two entries mean the caption and one item, with nothing
  // left below them.
  EXPECT_EQ(Rows(itemFile, 0, 1), QStringList({QStringLiteral("征收品目"), QStringLiteral("利息股息红利所得")}));
}

TEST_F(TaxPayExport, WhatCannotBeExportedLeavesNoWorkbookAndNoResultFile) {
  const IntfPtr<ITaxPayG3PCItems> batches = Manager()->NewPCItems();
  Item(*Batch(*batches, "2024-05", "SB0703", 1), QStringLiteral("工资薪金所得"), 3, 1);
  const IntfPtr<ITaxPayG3PCItems> none = Manager()->NewPCItems();
  // A batch list that holds a levy item through its untyped operations.
  const IntfPtr<ITaxPayG3PCItems> mixed = Manager()->NewPCItems();
  // The cast selects the base interface's Add, which takes an existing record, where the list's
  // own Add creates a batch.
  static_cast<IItems&>(*mixed).Add(batches->GetItem(0)->GetZSPMItems()->GetItem(0).get());
  const QString target = folder + QStringLiteral("/不应写出.xls");
  struct Case {
    const char* rule;
    IntfPtr<IExportInfo> info;
    const char16_t* message;  // the error list's text; empty for none
  };
  // Two cases fail without any message: a kind in the wrong letter case and an empty list. A
  // caller therefore has to go by the return value -1, because the error list may be empty.
  const Case cases[] = {
      {"no description", nullptr, u"参数[AInfo]为空)"},
      {"no data set", Info(QStringLiteral("JKMX"), nullptr, target), u"数据集对象为空。"},
      {"a batch list where levy items are due", Info(QStringLiteral("LSCX_MX"), batches.get(), target),
       u"数据集对象不正确。"},
      {"a kind of another letter case", Info(QStringLiteral("jkmx"), batches.get(), target), u""},
      {"an empty list", Info(QStringLiteral("LSCX_PC"), none.get(), target), u""},
      {"a batch list holding another record", Info(QStringLiteral("LSCX_PC"), mixed.get(), target),
       u"[TTaxPayG3Manager.DoExportObjects_LSCX_PC]数据集对象不正确。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    // The comparison covers the text of the whole list, so entries from an earlier case or from
    // building the lists must be gone.
    Errors()->Clear();
    EXPECT_EQ(Manager()->ExprotObjects(c.info.get(), nullptr), -1);
    EXPECT_EQ(Errors()->GetText(), QString::fromUtf16(c.message));
    EXPECT_EQ(ReportFiles(), 0);
    EXPECT_FALSE(QFile::exists(target));
  }
}

TEST_F(TaxPayExport, ASaveThatFailsGivesNoResultFile) {
  const IntfPtr<ITaxPayG3PCItems> batches = Manager()->NewPCItems();
  Batch(*batches, "2024-05", "SB0703", 1);
  // A folder that cannot be written: read-only for a user, and, since
  // permissions do not stop root, a folder path that runs through a file.
  const QString readOnly = folder + QStringLiteral("/只读");
  ASSERT_TRUE(QDir().mkpath(readOnly));
  // Reading and entering stay allowed, so the folder can still be listed at the end, while an
  // ordinary user cannot create a file in it.
  QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  const QString plainFile = WriteFile(folder + QStringLiteral("/文件"), "x");
  const QString target = (geteuid() == 0 ? plainFile : readOnly) + QStringLiteral("/批次.xls");

  Errors()->Clear();
  EXPECT_EQ(Manager()->ExprotObjects(Info(QStringLiteral("LSCX_PC"), batches.get(), target).get(), nullptr), -1);
  EXPECT_EQ(ReportFiles(), 0);
  EXPECT_FALSE(QFile::exists(target));
  // Hidden files are included, so a temporary file left behind by the failed save would be noticed
  // too.
  EXPECT_TRUE(QDir(readOnly).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
  QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

}  // namespace
