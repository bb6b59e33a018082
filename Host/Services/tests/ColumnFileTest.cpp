/*
 * Loads column definitions from tab-separated text files into an IColumnInfos and checks what it
 * then holds. One test goes through the named files of the configuration folder and asks for the
 * columns and captions that other code looks up. The other loads one good file, then a series of
 * broken ones into the same object, which must refuse each and keep what it had.
 */
#include "HostTestSupport.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/SubAppInfoIntf.h"

#include <QFileInfo>

namespace {

IntfPtr<IColumnInfos> NewColumns() {
  IntfPtr<IColumnInfos> columns;
  NewColumnInfos(columns);
  // A gtest ASSERT cannot be used in a function that returns a value, so a null pointer is
  // recorded here and still goes back to the caller.
  EXPECT_TRUE(columns);
  return columns;
}

QStringList FieldNames(IColumnInfos& columns) {
  QStringList names;
  for (int i = 0; i < columns.GetCount(); ++i) {
    IntfPtr<IColumnInfo> column;
    columns.GetItem(i, column);
    names << column->GetFieldName();
  }
  return names;
}

}  // namespace

// The kinds' column files, with the columns each kind keeps of its own.
TEST_F(HostTest, EveryShippedColumnFileLoadsFromTheConfigurationFolder) {
  const QString folder = GetSubAppInfo()->GetConfigPath();
  struct Case {
    const char* file;
    QStringList own;
  };
  const Case cases[] = {
      {"Kel_FJM_LWBCMXB", {"FY", "YXKCSF", "ZYCB"}},
      {"Kel_FJM_WJRZCGZXJ", {"JCFY"}},
      {"Kel_FJM_WJRYSYJJMXB", {"JCFY"}},
      {"Kel_FJM_JCLDHTYCXBC", {"SJGZNXS"}},
      {"Kel_FJM_GPQQXQSR", {"LJXQSR", "GDYFS", "BCYNSSDE"}},
      {"Kel_FJM_GCSD", {"FY"}},
      {"Kel_FJM_TXQSYF", {"XDSL", "FY"}},
      {"Kel_FJM_QNJ", {"YXKCSF", "DYGZ", "DYGZJCFY", "YGZXJSDYJCFYECE"}},
      {"Kel_FJM_LGH", {"XDSL", "JJBL"}},
      {"Kel_FJM_QTCCZL", {"JCFY"}},
      {"Kel_FJM_CCPMSDHLWWPMSD", {"SFTGCCYZPZ", "CCYZ", "YXKCSF"}},
      {"Kel_FJM_GQZRSD", {"CCYZ", "YXKCSF", "TZDK", "QTHJ"}},
      {"Kel_FJM_QTCCZRSD", {"CCYZ", "YXKCSF"}},
      {"Kel_FJM_ORSD", {"MSSD"}},
  };
  for (const Case& c : cases) {
    const IntfPtr<IColumnInfos> columns = NewColumns();
    // A file that does not load ends the whole test, so the files after it in the table go
    // unchecked in that run.
    ASSERT_TRUE(columns->LoadFromFile(folder + QLatin1String(c.file) + QStringLiteral(".dat"))) << c.file;
    const QStringList names = FieldNames(*columns);
    // What the import finds its person and income item by.
    for (const char* caption : {"证照类型", "证照号码", "所得项目"})
      EXPECT_GE(columns->IndexOfCaption(QString::fromUtf8(caption)), 0) << c.file << " " << caption;
    // contains compares with case, so the table has to spell each field exactly as the file does.
    for (const QString& field : c.own) EXPECT_TRUE(names.contains(field)) << c.file << " " << field.toStdString();
    IntfPtr<IColumnInfo> sre;
    columns->GetItem(columns->IndexOfFieldName(QStringLiteral("sre")), sre);
    ASSERT_TRUE(sre) << c.file;
    EXPECT_TRUE(IsDecimalColumn(sre->GetDataType()));
    EXPECT_TRUE(sre->GetFlag(TColumnFlag::Importable));
    EXPECT_EQ(sre->GetSumSetting(), 1);
  }
}

TEST_F(HostTest, AMissingOrCorruptColumnFileIsRefusedAndTheColumnsStay) {
  const QString folder = root.Path() + QStringLiteral("/columns/");
  const QByteArray header = "COLUMNS 1\n";
  struct Case {
    const char* name;
    QByteArray content;  // empty: no file at all
  };
  // A full line has six fields, as in XM, 姓名, 0, 100, -1, Visible. "five fields" drops the last
  // tab with the flags, while "empty field name" keeps that tab, so only the name is at fault
  // there. In "field twice" XM and xm count as the same name.
  const Case cases[] = {
      {"missing", {}},
      {"empty file", "\n"},
      {"no format line", "XM\t姓名\t0\t100\t-1\tVisible\n"},
      {"no column", header + "# only a comment\n"},
      {"five fields", header + "XM\t姓名\t0\t100\t-1\n"},
      {"type is no number", header + "XM\t姓名\tx\t100\t-1\tVisible\n"},
      {"sum setting out of range", header + "XM\t姓名\t0\t100\t2\tVisible\n"},
      {"unknown flag", header + "XM\t姓名\t0\t100\t-1\tVisible,Hidden\n"},
      {"empty field name", header + "\t姓名\t0\t100\t-1\t\n"},
      {"field twice", header + "XM\t姓名\t0\t100\t-1\t\nxm\t名称\t0\t100\t-1\t\n"},
      {"not UTF-8", header + "XM\t\xD0\xD5\xC3\xFB\xFF\t0\t100\t-1\t\n"},
  };
  const IntfPtr<IColumnInfos> columns = NewColumns();
  // The good file also carries a byte order mark, a comment, a blank line and CRLF ends, none of
  // which may turn into a column or spoil the last flag.
  const QString good =
      WriteFile(folder + QStringLiteral("good.dat"),
                "\xEF\xBB\xBF" + header + "# field\tcaption\n\r\nXM\t姓名\t0\t100\t-1\tVisible,Required\r\n");
  ASSERT_TRUE(columns->LoadFromFile(good));
  ASSERT_EQ(columns->GetCount(), 1);
  IntfPtr<IColumnInfo> xm;
  columns->GetItem(0, xm);
  EXPECT_EQ(xm->GetCaption(), QStringLiteral("姓名"));
  EXPECT_EQ(xm->GetCode(), QStringLiteral("XM"));
  EXPECT_TRUE(xm->GetFlag(TColumnFlag::Required));
  EXPECT_FALSE(xm->GetFlag(TColumnFlag::Fixed));

  for (const Case& c : cases) {
    const QString path = folder + QString::fromUtf8(c.name) + QStringLiteral(".dat");
    // Empty content writes nothing, which is why the "empty file" case holds a newline.
    if (!c.content.isEmpty()) WriteFile(path, c.content);
    EXPECT_FALSE(columns->LoadFromFile(path)) << c.name;
    // A loader that cleared the list before it found the fault would leave no XM here.
    EXPECT_EQ(FieldNames(*columns), QStringList{QStringLiteral("XM")}) << c.name;
  }
}
