/*
 * Sends real Excel files through the managers' import, export and template download and checks the
 * resulting lists, messages, tags and sheets. Most tests run once for .xls and once for .xlsx, on
 * five persons stored beforehand. A sheet is written through the host and imported with a column
 * map; each data row then ends in items, or in errors together with its messages and raw cells.
 * The last test runs three imports through one manager, so that anything wrongly kept from the one
 * before would show.
 */
#include "BulkTestSupport.h"

#include "Business/NonResident/Managers/TaxItemManagerKinds.h"

#include "Common/Framework/ExcelServiceIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Host/Services/RecordingUIService.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using TLWBCManager = TTestManager<IKel_FJM_TaxItemManagerLWBC>;
using TLGHManager = TTestManager<IKel_FJM_TaxItemManagerLGH>;

// The messages of an item's records, "PropName:ErrorMsg".
QStringList Messages(IKel_FJM_TaxItem* item) {
  // An item's messages are a JSON array of objects. Text that does not parse gives an empty array,
  // so an item without messages yields an empty list and not an error.
  QStringList messages;
  for (const QJsonValue& value : QJsonDocument::fromJson(item->GetErrorMsg().toUtf8()).array())
    messages << value.toObject().value(QStringLiteral("PropName")).toString() + QLatin1Char(':') +
                    value.toObject().value(QStringLiteral("ErrorMsg")).toString();
  return messages;
}

// The names in list order, which lets a test check the number of items, their order and who they
// are in one comparison. An item without a name stays in the list as an empty string.
QStringList Names(IKel_FJM_TaxItems& items) {
  QStringList names;
  for (int i = 0; i < items.GetCount(); ++i) {
    IntfPtr<IKel_FJM_TaxItem> item;
    items.GetTaxItem(i, item);
    names << item->GetXM();
  }
  return names;
}

const TExcelColumnInfoRecs kLabourMap{MapEntry("XM", "姓名", 0), MapEntry("ZZLX", "证照类型", 1),
                                      MapEntry("ZZHM", "证照号码", 2), MapEntry("SDXM", "所得项目", 3),
                                      MapEntry("SRE", "收入", 4)};

// A title row, a blank row, the header, then data rows with a blank one among them.
QStringList LabourSheet(const char* bobIncome, const char* carolItem) {
  // Counted from 0, the header is row 2, Alice 3, Bob 5, Carol 6, Dave 7, Eve 8 and Frank 9. The
  // arguments decide whether Bob and Carol pass. Dave fails because nobody has E999, and Eve
  // because the labour manager does not take 稿酬所得. Frank stands last to show that reading goes on
  // after failed rows.
  return {Utf8("非居民劳务报酬所得明细"),
          QString(),
          Utf8("*姓名|*证照类型|*证照号码|所得项目|*收入"),
          Utf8("Alice|外国护照|E001|一般劳务报酬所得|1000"),
          Utf8("|   |"),
          Utf8("Bob|外国护照|E002|一般劳务报酬所得|") + Utf8(bobIncome),
          Utf8("Carol|外国护照|E003|") + Utf8(carolItem) + Utf8("|500"),
          Utf8("Dave|外国护照|E999|一般劳务报酬所得|300"),
          Utf8("Eve|外国护照|E004|稿酬所得|400"),
          Utf8("Frank|外国护照|E005|一般劳务报酬所得|800")};
}

// The parameter is the file extension with its dot; each test runs once per extension with a new
// fixture.
class ImportExport : public BulkTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    BulkTest::SetUp();
    // Dave is left out on purpose, so that his rows have no person to match; E004 belongs to Eve.
    AddPersons({QStringLiteral("N1|Alice|E001"), QStringLiteral("N2|Bob|E002"), QStringLiteral("N3|Carol|E003"),
                QStringLiteral("N4|Eve|E004"), QStringLiteral("N5|Frank|E005")});
    manager = new TLWBCManager();
    ASSERT_EQ(manager->Init(), 0) << manager->GetErrorInfo()->GetText().toStdString();
    manager->NewTaxItems(items);
    manager->NewTaxItems(errors);
  }
  void TearDown() override {
    items = errors = nullptr;
    manager = nullptr;
    BulkTest::TearDown();
  }
  // Puts the format's extension on the name, labour.xls or labour.xlsx, so the runs of the two
  // formats do not read each other's files.
  QString File(const char* base) const { return TempPath(QLatin1String(base) + QLatin1String(GetParam())); }

  IntfPtr<TLWBCManager> manager;
  IntfPtr<IKel_FJM_TaxItems> items;
  IntfPtr<IKel_FJM_TaxItems> errors;
};

INSTANTIATE_TEST_SUITE_P(Formats, ImportExport, ::testing::Values(".xls", ".xlsx"),
                         [](const ::testing::TestParamInfo<const char*>& format) {
                           // Skips the dot, since a test name may hold only letters, digits and
                           // underscores: ".xls" becomes "xls".
                           return std::string(format.param + 1);
                         });

TEST_P(ImportExport, RowsPassOrFailWithTheirReasonsAndFixedRowsComeBack) {
  const QString file = File("labour");
  WriteSheet(file, LabourSheet("12a", ""));
  // Rows that fail do not fail the import. It returns 0 and the caller has to look into errors.
  ASSERT_EQ(manager->ImportExcelObjects(file, items.get(), errors.get(), false, kLabourMap, nullptr), 0)
      << manager->GetErrorInfo()->GetText().toStdString();

  EXPECT_EQ(Names(*items), (QStringList{QStringLiteral("Alice"), QStringLiteral("Frank")}))
      << "the title row is above the header, the blank rows are skipped, reading goes on after Eve";
  IntfPtr<IKel_FJM_TaxItem> alice;
  items->GetTaxItem(0, alice);
  EXPECT_EQ(alice->GetSRE(), Currency(1000));
  EXPECT_EQ(alice->GetSDXM(), QStringLiteral("0401"));
  QString tag;
  alice->GetTagValue(QStringLiteral("COL_USERCHANGE"), tag);
  // Of the five mapped columns only XM and SRE are noted in the tag; the document columns and the
  // income item are not.
  EXPECT_EQ(tag, QStringLiteral("|XM|SRE|"));

  // Rows that fail before their cells are written carry no name.
  ASSERT_EQ(Names(*errors), (QStringList{QStringLiteral("Bob"), QString(), QString(), QString()}));
  // Reads the list as it is at the time of the call, so after the second import the same index
  // gives an item of the changed list.
  const auto errorAt = [&](int i) {
    IntfPtr<IKel_FJM_TaxItem> item;
    errors->GetTaxItem(i, item);
    return item;
  };
  // Bob's name is set because the row had passed its checks and only the income "12a" could not be
  // written as a number.
  EXPECT_EQ(Messages(errorAt(0).get()), QStringList{Utf8("SRE:数据格式不正确")});
  EXPECT_EQ(Messages(errorAt(1).get()), QStringList{Utf8("SDXM:所得项目不能为空")});
  EXPECT_EQ(Messages(errorAt(2).get()), QStringList{Utf8("ZZHM:当前企业没有证照号码为[E999]的人员信息，请检查。")});
  // The caption was recognised and turned into the code 0500; it is the manager's kind that
  // refuses it. Carol's empty cell above gets a different message.
  EXPECT_EQ(Messages(errorAt(3).get()), QStringList{Utf8("SDXM:不支持的所得项目类型[0500]！")});
  // The raw row stays with a failed item, cell by cell as read.
  const QJsonArray cells = QJsonDocument::fromJson(errorAt(0)->GetExcelContent().toUtf8()).array();
  ASSERT_EQ(cells.size(), 5);
  EXPECT_EQ(cells[4].toObject().value(QStringLiteral("Value")).toString(), QStringLiteral("12a"));
  // RowId counts sheet rows from 0, with the title and blank rows included: Bob stands in row 5.
  EXPECT_EQ(cells[4].toObject().value(QStringLiteral("RowId")).toInt(), 5);

  // The error export: the messages, then the raw cells under the sheet's headers.
  IntfPtr<IPagedItems> param;
  manager->NewTaxItemList(param);
  param->SetItems(errors.get());
  param->SetFileKind(1);
  param->SetFileName(File("errors"));
  ASSERT_EQ(manager->ExportErrorObjects(param.get(), kLabourMap, nullptr), 0);
  const IntfPtr<IExcelService> excel = GetExcelService();
  ASSERT_TRUE(excel->OpenFile(File("errors")));
  const IntfPtr<IExcelSheet> sheet = excel->GetWorkBook()->GetActiveSheet();
  // One header row and the four failed rows.
  EXPECT_EQ(sheet->GetRowCount(), 5);
  EXPECT_EQ(sheet->GetCellText(0, 0), Utf8("错误详情"));
  // The messages take up column 0, so each raw cell moves one to the right: the income, column 4
  // in the map, is found in column 5.
  EXPECT_EQ(sheet->GetCellText(5, 0), Utf8("*收入"));
  // The messages of a row share one cell, each with its number in front and a semicolon after it.
  EXPECT_EQ(sheet->GetCellText(0, 1), Utf8("1、数据格式不正确;"));
  EXPECT_EQ(sheet->GetCellText(5, 1), QStringLiteral("12a"));
  excel->CloseFile();

  // Two of three rows fixed in the file: only the third stays an error.
  errors->Delete(3);
  // Bob's income and Carol's item are now right and Dave's row is as before. Eve's error was
  // deleted, so her row, still wrong in the file, must not come back.
  WriteSheet(file, LabourSheet("200", "一般劳务报酬所得"));
  // With true only the rows held in errors are read again; otherwise Alice and Frank would be in
  // items twice.
  ASSERT_EQ(manager->ImportExcelObjects(file, items.get(), errors.get(), true, kLabourMap, nullptr), 0);
  // Fixed rows are put after those of the first import. Carol comes before Bob although her row is
  // lower in the sheet.
  EXPECT_EQ(Names(*items), (QStringList{QStringLiteral("Alice"), QStringLiteral("Frank"), QStringLiteral("Carol"),
                                        QStringLiteral("Bob")}));
  ASSERT_EQ(errors->GetCount(), 1);
  EXPECT_EQ(Messages(errorAt(0).get()), QStringList{Utf8("ZZHM:当前企业没有证照号码为[E999]的人员信息，请检查。")});
}

// A row is matched to its person by document type and number exactly as
// they stand; a row without both is refused before any person is looked for.
TEST_P(ImportExport, RowsAreMatchedToThePersonOfTheirDocument) {
  const QString file = File("documents");
  // The names do not fit the documents on purpose: E005 is Frank's and E001 is Alice's. Bob's row
  // has no number, and Dave's differs from E001 only in the small letter.
  WriteSheet(file, {Utf8("*姓名|*证照类型|*证照号码|所得项目|*收入"), Utf8("Alice|外国护照|E005|一般劳务报酬所得|100"),
                    Utf8("Bob|外国护照||一般劳务报酬所得|200"), Utf8("Carol|外国护照|E001|一般劳务报酬所得|300"),
                    Utf8("Dave|外国护照|e001|一般劳务报酬所得|400")});
  ASSERT_EQ(manager->ImportExcelObjects(file, items.get(), errors.get(), false, kLabourMap, nullptr), 0)
      << manager->GetErrorInfo()->GetText().toStdString();

  QStringList persons;
  for (int i = 0; i < items->GetCount(); ++i) {
    IntfPtr<IKel_FJM_TaxItem> item;
    items->GetTaxItem(i, item);
    persons << item->GetNSRID();
  }
  // Alice's row became N5 and Carol's N1: the document decides and the name in the sheet does not
  // stop the match.
  EXPECT_EQ(persons, (QStringList{QStringLiteral("N5"), QStringLiteral("N1")}));
  ASSERT_EQ(errors->GetCount(), 2);
  IntfPtr<IKel_FJM_TaxItem> bob, dave;
  errors->GetTaxItem(0, bob);
  errors->GetTaxItem(1, dave);
  // One message serves for a missing type and a missing number. It names no number, unlike the
  // message of a row whose document was looked up and not found.
  EXPECT_EQ(Messages(bob.get()), QStringList{Utf8("ZZLX:证照类型[或证照号码]不符合校验规则，请检查。")});
  EXPECT_EQ(Messages(dave.get()), QStringList{Utf8("ZZHM:当前企业没有证照号码为[e001]的人员信息，请检查。")});
}

TEST_P(ImportExport, FilesThatCannotBeImportedAreRefused) {
  struct TCase {
    const char* what;
    TExcelColumnInfoRecs map;
    int code;
    const char* text;
  };
  // The two maps fail differently. Without any entry for the document number the file is not taken
  // for a template at all; with an entry whose column is -1 the column is known but not assigned,
  // and the message names it.
  const TCase cases[] = {
      {"no document number",
       {kLabourMap[0], kLabourMap[1], kLabourMap[4]},
       1,
       "您选择的文件非系统模板，请下载系统导入模板进行信息填写。"},
      {"document number unmapped",
       {kLabourMap[0], kLabourMap[1], MapEntry("ZZHM", "证照号码", -1), kLabourMap[4]},
       2002021,
       "[证照号码]为必导入列，请重新选择。"},
  };
  const QString file = File("labour");
  WriteSheet(file, LabourSheet("1", "一般劳务报酬所得"));
  for (const TCase& c : cases) {
    EXPECT_EQ(manager->ImportExcelObjects(file, items.get(), errors.get(), false, c.map, nullptr), -1) << c.what;
    EXPECT_EQ(manager->GetErrorInfo()->GetCode(), c.code) << c.what;
    EXPECT_EQ(manager->GetErrorInfo()->GetText(), Utf8(c.text)) << c.what;
  }
  // The extension is that of a workbook but the content is not, so the file must be refused when
  // it is opened and not by its name.
  QFile notABook(File("text"));
  ASSERT_TRUE(notABook.open(QIODevice::WriteOnly));
  notABook.write("just text");
  notABook.close();
  EXPECT_EQ(manager->ImportExcelObjects(File("text"), items.get(), errors.get(), false, kLabourMap, nullptr), -1);
  // Only the presence of a text is checked here, not its wording.
  EXPECT_FALSE(manager->GetErrorInfo()->GetText().isEmpty());
  // Covers all three refused imports at once: had any of them added an item to either list, the
  // sum would be above 0.
  EXPECT_EQ(items->GetCount() + errors->GetCount(), 0);
}

// A notes sheet saved as the active one holds no header row: the import says
// which sheet it read and where else the data may lie, and takes nothing.
TEST_P(ImportExport, ASheetWithoutTheHeaderRowIsRefusedByName) {
  const IntfPtr<IExcelService> excel = GetExcelService();
  // Writes a book with the named sheets, of which only 数据 holds labour rows; any other gets a
  // single line of notes. The index of the active sheet counts these names from 0.
  const auto write = [&](const QStringList& names, int active) {
    excel->NewWorkBook();
    const IntfPtr<IExcelSheets> sheets = excel->GetWorkBook()->GetSheets();
    for (const QString& name : names) {
      const IntfPtr<IExcelSheet> sheet = sheets->Add(name);
      const QStringList rows = name == Utf8("数据") ? LabourSheet("1", "一般劳务报酬所得")
                                                    : QStringList{Utf8("填写说明：证件号码请填写护照号码。")};
      for (int row = 0; row < rows.size(); ++row) {
        const QStringList cells = rows[row].split(QLatin1Char('|'));
        for (int column = 0; column < cells.size(); ++column) sheet->SetCellText(column, row, cells[column]);
      }
    }
    // Deleted only after the others are added, so the book is never without a sheet. The named
    // sheets then move down by one, which is why the active one is set afterwards.
    sheets->Delete(0);  // the new book's own empty sheet
    excel->GetWorkBook()->SetActiveSheet(active);
    ASSERT_TRUE(excel->SaveFile(File("notes"))) << excel->GetLastError().toStdString();
    excel->CloseFile();
  };
  // The message names the sheet that was read and then the others, joined by 、 when there are
  // several. For a book of one sheet the part in brackets is left out.
  const struct {
    QStringList sheets;
    const char* text;
  } cases[] = {
      {{Utf8("说明"), Utf8("数据")},
       "工作表[说明]中未找到导入模板的表头，请确认数据所在的工作表（本文件还有：[数据]）。"},
      {{Utf8("说明"), Utf8("数据"), Utf8("汇总")},
       "工作表[说明]中未找到导入模板的表头，请确认数据所在的工作表（本文件还有：[数据]、[汇总]）。"},
      {{Utf8("说明")}, "工作表[说明]中未找到导入模板的表头，请确认数据所在的工作表。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    write(c.sheets, 0);
    EXPECT_EQ(manager->ImportExcelObjects(File("notes"), items.get(), errors.get(), false, kLabourMap, nullptr), -1);
    EXPECT_EQ(manager->GetErrorInfo()->GetCode(), kMessageErrorCode);
    EXPECT_EQ(manager->GetErrorInfo()->GetText(), Utf8(c.text));
    EXPECT_EQ(items->GetCount() + errors->GetCount(), 0);
  }
  // With the data sheet active the same book imports.
  write({Utf8("说明"), Utf8("数据")}, 1);
  // Returns 0 after three refusals with the same lists, so a refused import does not stand in the
  // way of the next.
  ASSERT_EQ(manager->ImportExcelObjects(File("notes"), items.get(), errors.get(), false, kLabourMap, nullptr), 0)
      << manager->GetErrorInfo()->GetText().toStdString();
  // Bob and Carol pass here because the sheet has a valid income and item for them; Dave and Eve
  // fail as before.
  EXPECT_EQ(Names(*items), (QStringList{QStringLiteral("Alice"), QStringLiteral("Bob"), QStringLiteral("Carol"),
                                        QStringLiteral("Frank")}));
}

TEST_P(ImportExport, TheReductionRatioOfDividendsIsReadAsPercent) {
  // A second manager of another kind, needed because the reduction ratio belongs to dividends. The
  // lists come from the fixture's labour manager and serve only to receive the rows.
  const IntfPtr<TLGHManager> dividends(new TLGHManager());
  ASSERT_EQ(dividends->Init(), 0);
  const QString file = File("dividends");
  WriteSheet(file, {Utf8("*姓名|*证照类型|*证照号码|所得项目|*收入|减按计税比例"),
                    Utf8("Alice|外国护照|E001|股息、红利所得（减按计税）|1000|0.2")});
  const TExcelColumnInfoRecs map{kLabourMap[0], kLabourMap[1], kLabourMap[2],
                                 kLabourMap[3], kLabourMap[4], MapEntry("JJBL", "减按计税比例", 5)};
  ASSERT_EQ(dividends->ImportExcelObjects(file, items.get(), errors.get(), false, map, nullptr), 0);
  IntfPtr<IKel_FJM_TaxItem> item;
  // Takes the row from whichever list it ended in, so that if it was refused the check below can
  // print the reason.
  if (items->GetCount() == 1)
    items->GetTaxItem(0, item);
  else
    errors->GetTaxItem(0, item);
  ASSERT_TRUE(item);
  // The sheet's fraction 0.2 must arrive as 20, the value in percent.
  EXPECT_EQ(item->GetValue(QStringLiteral("JJBL")).toDouble(), 20.0) << item->GetErrorMsg().toStdString();
}

TEST_P(ImportExport, ThreeItemsMakeAHeaderAndThreeRows) {
  for (const char* name : {"Alice", "Bob", "Carol"}) {
    IntfPtr<IKel_FJM_TaxItem> item;
    ASSERT_EQ(manager->NewTaxItem(item, QString()), 0);
    item->SetXM(QLatin1String(name));
    item->SetSRE(Currency(1500));
    items->AddTaxItem(item.get());
  }
  // A file left by an earlier run would make the check below, that a refused export writes
  // nothing, fail without cause.
  QFile::remove(File("export"));
  IntfPtr<IPagedItems> param;
  manager->NewTaxItemList(param);
  param->SetItems(items.get());
  param->SetFileName(File("export"));
  // Kind 0 is refused with a message before a file is made; kind 1, set further down, writes the
  // Excel file.
  param->SetFileKind(0);
  EXPECT_EQ(manager->ExportObjects(param.get(), nullptr), -1);
  EXPECT_EQ(manager->GetErrorInfo()->GetText(), Utf8("不支持该类型文件的导出。"));
  EXPECT_FALSE(QFile::exists(File("export")));

  // The list is emptied so that the text read after the second export is not mixed with the
  // refusal.
  manager->GetErrorInfo()->Clear();
  param->SetFileKind(1);
  ASSERT_EQ(manager->ExportObjects(param.get(), nullptr), 0);
  EXPECT_EQ(manager->GetErrorInfo()->GetText(), Utf8("成功导出3条信息。"));
  const IntfPtr<IExcelService> excel = GetExcelService();
  ASSERT_TRUE(excel->OpenFile(File("export")));
  const IntfPtr<IExcelSheet> sheet = excel->GetWorkBook()->GetActiveSheet();
  // The header and one row for each of the three items.
  EXPECT_EQ(sheet->GetRowCount(), 4);
  const IntfPtr<IColumnInfos> columns = manager->GetColumnInfos();
  const int sre = columns->IndexOfFieldName(QStringLiteral("SRE"));
  // Only columns marked Exported reach the sheet, so the place of SRE is the number of such
  // columns before it, not its index. If five stood before it and two of them were not exported,
  // it would be in sheet column 3.
  int exportedBefore = 0;
  for (int i = 0; i < sre; ++i) {
    IntfPtr<IColumnInfo> column;
    columns->GetItem(i, column);
    exportedBefore += column->GetFlag(TColumnFlag::Exported) ? 1 : 0;
  }
  EXPECT_EQ(sheet->GetCellText(exportedBefore, 0), Utf8("收入"));
  // Row 3 is the third item, as row 0 is the header. The text is the bare 1500, without separators
  // or decimals.
  EXPECT_EQ(sheet->GetCellText(exportedBefore, 3), QStringLiteral("1500")) << "money is written as a number";
  excel->CloseFile();
}

TEST_P(ImportExport, TheTemplateIsCopiedWhereTheUserSays) {
  QString templet;
  manager->GetTempletFile(templet);
  ASSERT_TRUE(QFile::exists(templet)) << templet.toStdString();
  const IntfPtr<IExcelService> excel = GetExcelService();
  ASSERT_TRUE(excel->OpenFile(templet));
  // The starred heading shows that the file opens as a workbook and is an import template; the
  // name stands in the second column.
  EXPECT_EQ(excel->GetWorkBook()->GetActiveSheet()->GetCellText(1, 0), Utf8("*姓名"));
  excel->CloseFile();

  const IntfPtr<IUIRecorder> recorder = UIService().As<IUIRecorder>();
  ASSERT_TRUE(recorder);
  recorder->ClearShown();
  // No answer is queued, so the question for a target counts as cancelled. That is not an error:
  // the result is 0, and no success message may be shown.
  EXPECT_EQ(manager->DownLoadTemplet(), 0) << "cancelled";
  EXPECT_TRUE(recorder->Shown().filter(QStringLiteral("ShowInfo")).isEmpty());

  // The name carries the format only to keep the two runs apart. It has no extension, and the
  // manager adds .xls in both of them.
  const QString target = TempPath(QStringLiteral("template_") + QLatin1String(GetParam() + 1));
  // The recorder gives this answer to the next question, in place of a user choosing a file.
  recorder->QueueAnswer(target);
  EXPECT_EQ(manager->DownLoadTemplet(), 0);
  EXPECT_TRUE(QFile::exists(target + QStringLiteral(".xls")));
  EXPECT_TRUE(recorder->Shown().last().endsWith(Utf8("模板下载成功")));
}

// The templates are written under the names the build lists; each kind looks its own up by its full name.
TEST_F(BulkTest, EveryKindFindsItsImportTemplate) {
  // Collects all the paths that lead nowhere, so that one run names every missing template and not
  // just the first.
  QStringList missing;
  const auto check = [&](const IntfPtr<TKel_FJM_TaxItemManager>& manager) {
    QString templet;
    manager->GetTempletFile(templet);
    if (!QFile::exists(templet)) missing << templet;
  };
// Joins the kind to the class name and makes a manager that lives only for its check. The list of
// kinds expands this once for each entry, so a kind added there is checked without a change here.
#define BREVIK_CHECK_TEMPLATE(kind) check(IntfPtr<TKel_FJM_TaxItemManager>(new TKel_FJM_TaxItemManager##kind()));
  BREVIK_TAX_ITEM_MANAGER_KINDS(BREVIK_CHECK_TEMPLATE)
#undef BREVIK_CHECK_TEMPLATE
  EXPECT_EQ(missing, QStringList());
}

}  // namespace

namespace {

// What an import keeps for its rows (the new items' agent and month, the
// written columns and state tags made by the row before, the codes of the
// captions read before) is its own: the next import, under another month and
// agent with other cells left empty, follows them.
TEST_F(BulkTest, WhatAnImportKeepsForItsRowsFollowsTheNextImport) {
  // The second step changes only the month and the third only the agent, while the empty names
  // move between the rows. A month, agent or column list kept from the step before would therefore
  // differ from what is expected. A row with an empty name has no XM in its columns.
  const struct {
    int32_t agent;
    const char* month;
    const char* aliceName;
    const char* bobName;
    const char* aliceColumns;
    const char* bobColumns;
  } steps[] = {
      {kTestAgent, "201903", "Alice", "", "|XM|SRE|", "|SRE|"},
      {kTestAgent, "201904", "", "Bob", "|SRE|", "|XM|SRE|"},
      {kTestAgent + 1, "201904", "Alice", "Bob", "|XM|SRE|", "|XM|SRE|"},
  };
  // One manager serves all three steps; a new one for each could not show anything kept from the
  // import before.
  const IntfPtr<TTestManager<IKel_FJM_TaxItemManagerLWBC>> manager = new TTestManager<IKel_FJM_TaxItemManagerLWBC>();
  for (const auto& step : steps) {
    SCOPED_TRACE(QStringLiteral("agent %1, month %2").arg(step.agent).arg(QLatin1String(step.month)).toStdString());
    // True only in the third step: SetUp has already made the first agent current.
    if (step.agent != GetCurrentKjywr()->GetKJYWRID()) {
      const IntfPtr<IKjywrInfo> agent = GlobalVars()->NewKjywrInfo();
      agent->SetKJYWRID(step.agent);
      agent->SetNSRSBH(QStringLiteral("91310000MA1FL1235X"));
      agent->SetKJYWRBM(agent->GetNSRSBH());
      GlobalVars()->SetCurrentKjywr(agent.get());
    }
    // Persons are stored per agent, so the first and third steps add them and the second finds
    // those of the first. This has to follow the change of agent, since the persons are saved for
    // the current one.
    if (Scalar(QStringLiteral("SELECT COUNT(*) FROM NSRJCXXZB WHERE KJYWRID=%1").arg(step.agent)) == QLatin1String("0"))
      AddPersons({QStringLiteral("N1|Alice|E001"), QStringLiteral("N2|Bob|E002")});
    ASSERT_TRUE(GetCurrentPeriod()->ChangeIncomeMonth(QLatin1String(step.month), 0, nullptr));
    // Repeated in each step, after agent and month are set, so that the manager is initialised for
    // the current ones.
    ASSERT_EQ(manager->Init(), 0) << manager->GetErrorInfo()->GetText().toStdString();

    const QString file = TempPath(QStringLiteral("kept.xlsx"));
    // An empty name does not make a row fail, as it is matched by its document; the cell is merely
    // left unwritten.
    WriteSheet(file, {Utf8("*姓名|*证照类型|*证照号码|所得项目|*收入"),
                      Utf8(step.aliceName) + Utf8("|外国护照|E001|一般劳务报酬所得|1000"),
                      Utf8(step.bobName) + Utf8("|外国护照|E002|一般劳务报酬所得|2000")});
    IntfPtr<IKel_FJM_TaxItems> items, errors;
    manager->NewTaxItems(items);
    manager->NewTaxItems(errors);
    ASSERT_EQ(manager->ImportExcelObjects(file, items.get(), errors.get(), false, kLabourMap, nullptr), 0)
        << manager->GetErrorInfo()->GetText().toStdString();
    ASSERT_EQ(errors->GetCount(), 0);
    ASSERT_EQ(items->GetCount(), 2);
    for (int i = 0; i < 2; ++i) {
      IntfPtr<IKel_FJM_TaxItem> item;
      items->GetTaxItem(i, item);
      EXPECT_EQ(item->GetKJYWRID(), step.agent);
      EXPECT_EQ(item->GetSDYF(), QLatin1String(step.month));
      // Both rows have the same caption, so the second can take the code found for the first and
      // must still get 0401.
      EXPECT_EQ(item->GetSDXM(), QStringLiteral("0401"));
      QString columns, editState, saveType;
      item->GetTagValue(QStringLiteral("COL_USERCHANGE"), columns);
      item->GetTagValue(QStringLiteral("EDITSTATE"), editState);
      item->GetTagValue(QStringLiteral("SAVETYPE"), saveType);
      // Alice's row is always the first. Since the two rows differ in the first two steps, a
      // column list taken over from the row before would be noticed.
      EXPECT_EQ(columns, QLatin1String(i == 0 ? step.aliceColumns : step.bobColumns));
      // Each row must be marked as new, including the second, even if its tags are made from those
      // of the first.
      EXPECT_EQ(editState + QLatin1Char('|') + saveType, QStringLiteral("3|INSERT"));
    }
  }
}

}  // namespace
