// The grid helpers: the house set-up of a viewer and of a tree, and columns
// built from column descriptions, handed over or read from the host's column
// file named after the grid.

#include "CONTROLS/Grid/f_VSTPublic.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Host/Services/tests/HostTestSupport.h"

#include "Platform/Exceptions.h"
#include "Platform/UI/TestDriver/FormDriver.h"

#include <QFile>

#include <memory>

namespace {

// Runs on the host's services because column files are looked up in the host's configuration
// folder. The viewer is made on a bare form, and the static helpers are then applied to it.
class VstUtilsTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    TFormDriver::EnsureApplication();
    form = CreateForm<TForm>(nullptr);
    form->SetBounds(10, 10, 600, 400);
    viewer = std::make_unique<TVSTGridViewer>(form);
  }
  // The viewer goes before the form it was built on. The column file is deleted too, since it lies
  // in the configuration folder and would be found again under the same grid name.
  void TearDown() override {
    viewer.reset();
    FreeObject(form);
    TFormDriver::ProcessMessages();
    if (!file.isEmpty()) QFile::remove(file);
    HostTest::TearDown();
  }
  // Writes a column file in the host's format under the grid's name.
  void WriteColumnFile(const QString& grid, const QByteArray& body) {
    // Only the last path is remembered for TearDown, so a test should write one file at most.
    file = GetSubAppInfo()->GetConfigPath() + grid + QStringLiteral(".dat");
    // The file object closes on leaving the function, so the whole body is on disk when the helper
    // under test reads it.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(body);
  }

  TForm* form = nullptr;
  std::unique_ptr<TVSTGridViewer> viewer;
  QString file;
};

}  // namespace

TEST_F(VstUtilsTest, ColumnFilesBuildTheColumnsBehindACheckColumn) {
  // After the heading each line has six fields split by tabs: field name, caption, a type number,
  // width, alignment and flags. The assertions below show the type number at work: 0 gives a text
  // column, 2 a numeric one and 11 a yes/no one.
  WriteColumnFile(QStringLiteral("GridUtilsTest"),
                  "COLUMNS 1\n"
                  "XM\t姓名\t0\t100\t0\tVisible,Importable\n"
                  "SRE\t收入额\t2\t90\t1\tVisible,Fixed\n"
                  "SFJM\t是否减免\t11\t60\t0\tVisible\n"
                  "BZ\t备注\t0\t80\t0\tImportable\n");
  int calls = 0;
  // The callback runs once for each column built from the file, not for the check column, and the
  // index it gets is the column's own position in the viewer.
  TVstUtils::InitVstHeaderFromFile(viewer.get(), QStringLiteral("GridUtilsTest"),
                                   [&](IColumnInfo* info, TVSTColumn* column, int index) {
                                     ++calls;
                                     EXPECT_EQ(info->GetFieldName(), column->FieldName());
                                     EXPECT_EQ(viewer->Columns()->GetColumn(index), column);
                                   });
  TVSTColumns* columns = viewer->Columns();
  // The check column in front and three of the four described columns.
  ASSERT_EQ(columns->Count(), 4);
  EXPECT_EQ(calls, 3);  // BZ is neither visible nor required
  EXPECT_EQ(columns->GetColumn(0)->Width(), 30);
  EXPECT_TRUE(columns->GetColumn(0)->Fixed());
  const TVSTColumn* name = columns->GetColumn(1);
  EXPECT_EQ(name->SortType(), stText);
  // XM is marked Importable and can be edited; SRE lacks that flag and comes out read-only.
  EXPECT_FALSE(name->ReadOnly());
  const TVSTColumn* amount = columns->GetColumn(2);
  EXPECT_EQ(amount->Alignment(), 1);
  EXPECT_EQ(amount->SortType(), stNumeric);
  EXPECT_EQ(amount->ValueKind(), vkNumber);
  EXPECT_TRUE(amount->Fixed());
  EXPECT_TRUE(amount->ReadOnly());
  const TVSTColumn* yesNo = columns->GetColumn(3);
  EXPECT_EQ(yesNo->Alignment(), 0);
  EXPECT_EQ(yesNo->SortType(), stText);
  EXPECT_EQ(yesNo->ValueKind(), vkYesNo);
}

// The column added first is the marker: both a missing file and one with a wrong heading must
// leave it in place, without an exception.
TEST_F(VstUtilsTest, MissingOrBrokenColumnFilesLeaveTheColumns) {
  viewer->Columns()->Add()->SetCaption(QStringLiteral("原有"));
  TVstUtils::InitVstHeaderFromFile(viewer.get(), QStringLiteral("NoSuchGrid"));
  EXPECT_EQ(viewer->Columns()->Count(), 1);
  WriteColumnFile(QStringLiteral("GridUtilsBroken"), "not a column file\n");
  TVstUtils::InitVstHeaderFromFile(viewer.get(), QStringLiteral("GridUtilsBroken"));
  ASSERT_EQ(viewer->Columns()->Count(), 1);
  EXPECT_EQ(viewer->Columns()->GetColumn(0)->Caption(), QStringLiteral("原有"));
}

TEST_F(VstUtilsTest, TheHouseStyleAndSetUp) {
  TVirtualStringTree* tree = viewer->MainTree();
  // A height of 0 picks the house heights, 44 for the header and 40 for a row; any other value,
  // such as the 32 below, is used for both.
  TVstUtils::InitVstStyle(tree, 0);
  EXPECT_EQ(tree->Header()->Height(), 44);
  EXPECT_EQ(tree->DefaultNodeHeight(), 40);
  TVstUtils::InitVstStyle(tree, 32);
  EXPECT_EQ(tree->Header()->Height(), 32);
  EXPECT_EQ(tree->DefaultNodeHeight(), 32);

  try {
    TVstUtils::InitVst(nullptr, false, true);
    // FAIL ends the test by returning, not by throwing, so the catch below cannot swallow it.
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("InitVst参数对象未初始化。"));
  }
  // After InitVst header clicks do not sort until the view switches sorting on.
  TVstUtils::InitVst(viewer.get(), true, true);
  EXPECT_EQ(viewer->GridStyle(), 4);
  // InitVst leaves the tree's header click handler empty, and switching Sortable on puts it back.
  // A view that wants sorting must therefore switch it on after InitVst, not before.
  EXPECT_FALSE(tree->OnHeaderClick);
  EXPECT_TRUE(viewer->FuncOptions()->ShowSelectAll());
  EXPECT_EQ(viewer->FooterTree()->Height(), 40);
  viewer->FuncOptions()->SetSortable(true);
  EXPECT_TRUE(tree->OnHeaderClick);
}
