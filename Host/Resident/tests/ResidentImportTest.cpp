// The Excel import of the resident managers: rows pass with their tax or
// fail with their reasons and raw cells, fixed rows come back on a second
// reading, failed rows export with their messages, and every kind's shipped
// template carries the headers its columns map from.

#include "ResidentTestSupport.h"

#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/ExcelServiceIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

// The literals are Chinese text in UTF-8, which QLatin1String would turn into one wrong character
// per byte, so captions and messages go through here.
QString Utf8(const char* text) { return QString::fromUtf8(text); }

// Ties a property to a sheet column counted from 0. The Excel caption is the plain caption with a
// leading "*", so "收入" becomes "*收入", and it has to equal the header cell that WriteWages puts in
// the sheet.
TExcelColumnInfoRec MapEntry(const char* name, const char* caption, int column) {
  TExcelColumnInfoRec entry;
  entry.Name = QLatin1String(name);
  entry.Caption = Utf8(caption);
  entry.ExcelCaption = QStringLiteral("*") + entry.Caption;
  entry.ExcelColumn = column;
  return entry;
}

// Runs its tests once per workbook format. Each test starts with three registered employees and
// two empty lists, one for the rows that pass and one for those that fail; the imports below fill
// both.
class ResidentImportTest : public ResidentTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    ResidentTest::SetUp();
    // X is not registered here, which is what makes its row fail in the sheet of WriteWages.
    for (const char* id : {"A", "B", "C"}) AddPerson(QLatin1String(id), QLatin1String(id), kEmployee);
    wages = Categories()->GetGZXJManager();
    wages->NewTaxItems(items);
    wages->NewTaxItems(errors);
    // The sheet holds the document type as its caption, not as the code 201. An empty caption
    // would spoil the rows of the persons, so the fixture stops here before a test body runs.
    identity = GetZZLXCodeDict()->GetCaption(QStringLiteral("201"));
    ASSERT_FALSE(identity.isEmpty());
  }
  void TearDown() override {
    items = errors = nullptr;
    wages = nullptr;
    ResidentTest::TearDown();
  }
  QString File(const char* base) const { return folder.filePath(QLatin1String(base) + QLatin1String(GetParam())); }

  // A title row, the header, then data rows with a blank one among them.
  void WriteWages(const QString& file, const char* incomeOfB) {
    // Sheet rows count from 0: title 0, header 1, A 2, blank 3, B 4, X 5, C 6. The tests rely on
    // this order, since the failures of B and X are expected at RowId 4 and 5.
    const QStringList rows{Utf8("正常工资薪金所得"),
                           Utf8("*姓名|*证照类型|*证照号码|*收入"),
                           QStringLiteral("A|%1|IDA|30000").arg(identity),
                           QStringLiteral("|  |"),
                           QStringLiteral("B|%1|IDB|").arg(identity) + Utf8(incomeOfB),
                           QStringLiteral("X|%1|IDX|100").arg(identity),
                           QStringLiteral("C|%1|IDC|20000").arg(identity)};
    const IntfPtr<IExcelService> excel = GetExcelService();
    excel->NewWorkBook();
    const IntfPtr<IExcelSheet> sheet = excel->GetWorkBook()->GetActiveSheet();
    for (int row = 0; row < rows.size(); ++row) {
      // split keeps empty parts, so "|  |" becomes three cells of which the middle one holds two
      // spaces: the blank row is one with whitespace in it, not one without cells.
      const QStringList cells = rows[row].split(QLatin1Char('|'));
      for (int column = 0; column < cells.size(); ++column) sheet->SetCellText(column, row, cells[column]);
    }
    ASSERT_TRUE(excel->SaveFile(file)) << excel->GetLastError().toStdString();
    excel->CloseFile();
  }
  static QStringList Names(IKel_YKYJ_TaxItems& list) {
    QStringList names;
    for (int i = 0; i < list.GetCount(); ++i) {
      IntfPtr<IKel_YKYJ_TaxItem> item;
      list.GetTaxItem(i, item);
      names << item->GetValue(QStringLiteral("XM"));
    }
    return names;
  }
  static IntfPtr<IKel_YKYJ_TaxItem> At(IKel_YKYJ_TaxItems& list, int index) {
    IntfPtr<IKel_YKYJ_TaxItem> item;
    list.GetTaxItem(index, item);
    return item;
  }
  // The records of an item as "PropName:ErrorMsg@RowId".
  static QStringList Messages(IKel_YKYJ_TaxItem& item) {
    QStringList messages;
    for (const QJsonValue& value : QJsonDocument::fromJson(item.GetVerifyInfo().toUtf8()).array()) {
      const QJsonObject record = value.toObject();
      // Hints and other record types are passed over, so an expected list names errors alone.
      if (record.value(QStringLiteral("Type")).toString() != QLatin1String("Error")) continue;
      messages << record.value(QStringLiteral("PropName")).toString() + QLatin1Char(':') +
                      record.value(QStringLiteral("ErrorMsg")).toString() + QLatin1Char('@') +
                      record.value(QStringLiteral("RowId")).toVariant().toString();
    }
    return messages;
  }

  // The position in this list matters besides the column: a failed item's raw cells refer to it as
  // "ColId", and the second test drops the last entry, the income.
  const TExcelColumnInfoRecs map{MapEntry("XM", "姓名", 0), MapEntry("ZZLX", "证照类型", 1),
                                 MapEntry("ZZHM", "证照号码", 2), MapEntry("SRE", "收入", 3)};
  QTemporaryDir folder;
  QString identity;
  IntfPtr<IKel_YKYJ_TaxItemManager> wages;
  IntfPtr<IKel_YKYJ_TaxItems> items;
  IntfPtr<IKel_YKYJ_TaxItems> errors;
};

INSTANTIATE_TEST_SUITE_P(Formats, ResidentImportTest, ::testing::Values(".xls", ".xlsx"),
                         [](const ::testing::TestParamInfo<const char*>& format) {
                           // Skips the dot, because a test name may hold only letters, digits and
                           // underscores: ".xls" becomes "xls".
                           return std::string(format.param + 1);
                         });

TEST_P(ResidentImportTest, RowsPassWithTheirTaxOrFailWithTheirReasonsAndFixedRowsComeBack) {
  const QString file = File("wages");
  WriteWages(file, "12a");
  // 0 is returned although two rows fail; row failures show in the errors list, while a refused
  // file gives -1.
  ASSERT_EQ(wages->ImportExcelObjects(file, items.get(), nullptr, map, 0, errors.get()), 0)
      << wages->GetErrorInfo()->GetText().toStdString();

  // The title row is above the header, the blank row is skipped, reading goes on after a failed row.
  ASSERT_EQ(Names(*items), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
  // March, three months of deductions: 30,000 - 15,000 at 3 %.
  EXPECT_EQ(Currency::Parse(At(*items, 0)->GetValue(QStringLiteral("YBTSE"))).ToFixed(2), QStringLiteral("450.00"));
  EXPECT_EQ(At(*items, 1)->GetSRE(), Currency(20000));
  EXPECT_EQ(At(*items, 1)->GetNSRID(), QStringLiteral("C"));
  ASSERT_EQ(errors->GetCount(), 2);
  // B fails on the form of a cell, X below on the lookup of the person, so the records name
  // different properties: the income and the document number.
  EXPECT_EQ(Messages(*At(*errors, 0)), QStringList{Utf8("SRE:数据格式不正确@4")});
  EXPECT_EQ(Messages(*At(*errors, 1)), QStringList{Utf8("ZZHM:当前企业没有证照号码为[IDX]的人员信息，请检查。@5")});
  // The raw row stays with a failed item, cell by cell as read, "ColId" the index in the map.
  const QJsonArray cells = QJsonDocument::fromJson(At(*errors, 0)->GetExcelContent().toUtf8()).array();
  ASSERT_EQ(cells.size(), 4);
  EXPECT_EQ(cells[3].toObject().value(QStringLiteral("ColId")).toInt(), 3);
  EXPECT_EQ(cells[3].toObject().value(QStringLiteral("Value")).toString(), QStringLiteral("12a"));
  EXPECT_FALSE(At(*errors, 0)->GetErrorText().isEmpty());

  // The error export: the messages, then the raw cells under the sheet's headers.
  IntfPtr<IPagedItems> param;
  wages->NewExportParam(param);
  param->SetItems(errors.get());
  param->SetFileKind(kExcelFileKind);
  param->SetFileName(folder.filePath(QStringLiteral("errors.xls")));
  ASSERT_EQ(wages->ExportErrorObjects(param.get(), nullptr), 0) << wages->GetErrorInfo()->GetText().toStdString();
  EXPECT_EQ(wages->GetErrorInfo()->GetText(), Utf8("成功导出2条信息。"));
  const IntfPtr<IExcelService> excel = GetExcelService();
  ASSERT_TRUE(excel->OpenFile(param->GetFileName()));
  const IntfPtr<IExcelSheet> sheet = excel->GetWorkBook()->GetActiveSheet();
  // One header row and two failed items. The messages take column 0, which moves the raw cells one
  // to the right: the income from column 3 to column 4.
  EXPECT_EQ(sheet->GetRowCount(), 3);
  EXPECT_EQ(sheet->GetCellText(0, 0), Utf8("错误详情"));
  EXPECT_EQ(sheet->GetCellText(4, 0), Utf8("*收入"));
  EXPECT_EQ(sheet->GetCellText(0, 1), Utf8("1、数据格式不正确;"));
  EXPECT_EQ(sheet->GetCellText(4, 1), QStringLiteral("12a"));
  excel->CloseFile();

  // B fixed in the file: read again, B moves to the items and only X stays an error.
  WriteWages(file, "10000");
  // The same path was written again, so this import reads a changed file into lists that still
  // hold the first result.
  ASSERT_EQ(wages->ImportExcelObjects(file, items.get(), nullptr, map, 1, errors.get()), 0)
      << wages->GetErrorInfo()->GetText().toStdString();
  // B comes last although it stands above C in the sheet: A and C stay where they were without
  // being doubled, and the fixed row is appended.
  EXPECT_EQ(Names(*items), (QStringList{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("B")}));
  ASSERT_EQ(errors->GetCount(), 1);
  EXPECT_EQ(Messages(*At(*errors, 0)), QStringList{Utf8("ZZHM:当前企业没有证照号码为[IDX]的人员信息，请检查。@5")});
  // Nothing was stored by the import.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_GZXJB")), QStringLiteral("0"));
}

TEST_P(ResidentImportTest, AMapWithoutTheKindsRequiredColumnsOrASheetWithoutTheHeaderIsRefused) {
  const QString file = File("wages");
  WriteWages(file, "1");
  // Leaves out the income column, so the map is refused though the file itself has the right
  // headers.
  const TExcelColumnInfoRecs noIncome(map.begin(), map.end() - 1);
  EXPECT_EQ(wages->ImportExcelObjects(file, items.get(), nullptr, noIncome, 0, errors.get()), -1);
  EXPECT_EQ(wages->GetErrorInfo()->GetText(), Utf8("您选择的文件非系统模板，请下载系统导入模板进行信息填写。"));

  TExcelColumnInfoRecs otherHeaders = map;
  // The map is complete here, but none of its captions occurs in the sheet, so the search for the
  // header row fails.
  for (TExcelColumnInfoRec& entry : otherHeaders) entry.ExcelCaption = Utf8("不存在的表头");
  EXPECT_EQ(wages->ImportExcelObjects(file, items.get(), nullptr, otherHeaders, 0, errors.get()), -1);
  EXPECT_TRUE(wages->GetErrorInfo()->GetText().contains(Utf8("未找到导入模板的表头")));
  EXPECT_EQ(items->GetCount() + errors->GetCount(), 0);
}

// Every kind's template is shipped, and its headers are the kind's importable
// captions, the required ones marked, so the mapping needs no choice.
TEST_F(ResidentTest, EveryKindsTemplateHoldsTheHeadersOfItsImportableColumns) {
  const IntfPtr<IKel_YKYJ_CategoryManager> categories = Categories();
  const std::vector<IntfPtr<IKel_YKYJ_TaxItemManager>> managers{
      categories->GetGZXJManager(), categories->GetQNJManager(),
      categories->GetNJLQManager(), categories->GetJCHTManager(),
      categories->GetTQTXManager(), categories->GetGQJLManager(),
      categories->GetLWBCManager(), categories->GetLWBCAccumulateManager(),
      categories->GetGCSDManager(), categories->GetTXQSDManager()};
  QSet<QString> names;
  const IntfPtr<IExcelService> excel = GetExcelService();
  for (const IntfPtr<IKel_YKYJ_TaxItemManager>& manager : managers) {
    ASSERT_EQ(manager->CheckDataState(), 0);
    const QString templet = manager->GetImportTemplateName();
    SCOPED_TRACE(templet.toStdString());
    names.insert(QFileInfo(templet).fileName());
    ASSERT_TRUE(excel->OpenFile(templet)) << excel->GetLastError().toStdString();
    const IntfPtr<IExcelSheet> sheet = excel->GetWorkBook()->GetActiveSheet();
    QStringList expected, found;
    const IntfPtr<IColumnInfos> columns = manager->GetColumnInfos();
    for (int i = 0; i < columns->GetCount(); ++i) {
      IntfPtr<IColumnInfo> column;
      columns->GetItem(i, column);
      // The expected headers follow the order of the column infos. A column that must be imported
      // gets the "*" in front, the others their bare caption.
      if (column->GetFlag(TColumnFlag::Importable))
        expected << (column->GetFlag(TColumnFlag::MustImport) ? QStringLiteral("*") : QString()) + column->GetCaption();
    }
    for (int c = 0; c < sheet->GetColumnCount(); ++c) found << sheet->GetCellText(c, 0);
    excel->CloseFile();
    EXPECT_EQ(found, expected);
    EXPECT_TRUE(expected.contains(Utf8("*证照号码")));
  }
  // A file name shared by two kinds would enter the set once and leave fewer than ten.
  EXPECT_EQ(names.size(), 10) << "each kind has a template of its own";
}

}  // namespace
