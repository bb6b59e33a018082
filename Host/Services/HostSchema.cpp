#include "HostSchema.h"

#include "SqliteDatabase.h"

#include <sqlite3.h>

#include <QString>
#include <QStringList>

namespace {

// Column lists shared by a table and its correction back-up.

// Labour kinds and the annual bonus. Every amount defaults to 0, so that a
// kind that does not write a column still sums and adds as 0.
constexpr const char* kLDSDBColumns =
    "KJYWRID INTEGER NOT NULL, NSRID TEXT NOT NULL, QSRQ TEXT, ZZRQ TEXT, SDYF TEXT NOT NULL, SDXM TEXT NOT NULL, "
    "KJYF TEXT, SJLY INTEGER DEFAULT 0, SRE REAL DEFAULT 0, MSSD REAL DEFAULT 0, JCFY REAL DEFAULT 0, "
    "QT REAL DEFAULT 0, SSKCS REAL DEFAULT 0, SQKCXMHJ REAL DEFAULT 0, SREHS REAL DEFAULT 0, SJJZE REAL DEFAULT 0, "
    "JZLX INTEGER DEFAULT 0, ZYKCDJZE REAL DEFAULT 0, MSXMHJ REAL DEFAULT 0, KCJJCXMHJ REAL DEFAULT 0, "
    "YNSSDE REAL DEFAULT 0, SL REAL DEFAULT 0, YNSE REAL DEFAULT 0, JMSE REAL DEFAULT 0, YINGKJSE REAL DEFAULT 0, "
    "YKJSE REAL DEFAULT 0, YBTSE REAL DEFAULT 0, BZ TEXT, "
    "FY REAL DEFAULT 0, YXKCSF REAL DEFAULT 0, ZYCB REAL DEFAULT 0, GZNX REAL DEFAULT 0, LJXQSR REAL DEFAULT 0, "
    "GDYFS INTEGER DEFAULT 0, BCYNSSDE REAL DEFAULT 0, XDSL REAL DEFAULT 0, DYGZ REAL DEFAULT 0, "
    "DYGZJCFY REAL DEFAULT 0, YGZXJSDYJCFYECE REAL DEFAULT 0";

// Property and incidental kinds; WYID identifies a row.
constexpr const char* kFLDSDBColumns =
    "WYID TEXT NOT NULL, KJYWRID INTEGER NOT NULL, NSRID TEXT NOT NULL, QSRQ TEXT, ZZRQ TEXT, SDYF TEXT NOT NULL, "
    "SDXM TEXT NOT NULL, KJYF TEXT, SJLY INTEGER DEFAULT 0, SRE REAL DEFAULT 0, MSSD REAL DEFAULT 0, "
    "JCFY REAL DEFAULT 0, XDSL REAL DEFAULT 0, YXKCSF REAL DEFAULT 0, CCYZ REAL DEFAULT 0, "
    "SFTGCCYZPZ INTEGER DEFAULT 0, TZDK REAL DEFAULT 0, SQKCXMHJ REAL DEFAULT 0, SREHS REAL DEFAULT 0, "
    "SJJZE REAL DEFAULT 0, JZLX INTEGER DEFAULT 0, ZYKCDJZE REAL DEFAULT 0, MSXMHJ REAL DEFAULT 0, "
    "KCJJCXMHJ REAL DEFAULT 0, YNSSDE REAL DEFAULT 0, SL REAL DEFAULT 0, YNSE REAL DEFAULT 0, JMSE REAL DEFAULT 0, "
    "YINGKJSE REAL DEFAULT 0, YKJSE REAL DEFAULT 0, YBTSE REAL DEFAULT 0, BZ TEXT, JJBL REAL DEFAULT 0, "
    "QT REAL DEFAULT 0, QTHJ REAL DEFAULT 0";

// The monthly sums per agent, month and income item.
constexpr const char* kSBCBColumns =
    "KJYWRID INTEGER NOT NULL, SDYF TEXT NOT NULL, SDXM TEXT NOT NULL, KJYF TEXT, SBRS INTEGER DEFAULT 0, "
    "SBRC INTEGER DEFAULT 0, SRE REAL DEFAULT 0, YINGKJSE REAL DEFAULT 0, YKJSE REAL DEFAULT 0, "
    "MSSD REAL DEFAULT 0, YBTSE REAL DEFAULT 0, YNSE REAL DEFAULT 0";

// The declaration records of a report category.
constexpr const char* kSBZBColumns =
    "KJYWRID INTEGER NOT NULL, SDYF TEXT NOT NULL, KJYF TEXT, WYSBH TEXT, "
    "SBRS INTEGER DEFAULT 0, SBRC INTEGER DEFAULT 0, SBCS INTEGER NOT NULL, SRE REAL DEFAULT 0, YNSE REAL DEFAULT 0, "
    "YINGKJSE REAL DEFAULT 0, YKJSE REAL DEFAULT 0, YBTSE REAL DEFAULT 0, SBLX INTEGER DEFAULT 0, "
    "SBBZ INTEGER DEFAULT 0, SBSJ TEXT, SBFKBZ INTEGER DEFAULT 0, FKSJ TEXT, SBFKXX TEXT, ZFBZ INTEGER DEFAULT 0, "
    "ZFPCH TEXT, KKFKBZ INTEGER DEFAULT 0, KKFKXX TEXT, YZPZXH TEXT, YHDZSPHM TEXT, MD5BM TEXT, SCSJ TEXT, "
    "ZFSJ TEXT, MARK INTEGER DEFAULT 0";

// The resident prepayment items of every income kind: the period's special
// deductions, other deductions and cumulative special additional deductions
// as columns of their own, the kinds' own values, and GXBZ, 1 while the row
// changed since its tax was computed.
constexpr const char* kYKYJColumns =
    "KJYWRID INTEGER NOT NULL, NSRID TEXT NOT NULL, SDYF TEXT NOT NULL, SDXM TEXT NOT NULL, KJYF TEXT, "
    "SJLY INTEGER DEFAULT 0, SRE REAL DEFAULT 0, MSSD REAL DEFAULT 0, FY REAL DEFAULT 0, "
    "JBYLAOBXF REAL DEFAULT 0, JBYLBXF REAL DEFAULT 0, SYBXF REAL DEFAULT 0, ZFGJJ REAL DEFAULT 0, "
    "BQZXKCHJ REAL DEFAULT 0, NJ REAL DEFAULT 0, SYJKBX REAL DEFAULT 0, SYYLBX REAL DEFAULT 0, QT REAL DEFAULT 0, "
    "YXKCDSF REAL DEFAULT 0, ZYCB REAL DEFAULT 0, JCFY REAL DEFAULT 0, BQQTKCHJ REAL DEFAULT 0, "
    "ZNJYZC REAL DEFAULT 0, YYEZHZC REAL DEFAULT 0, ZFDKLXZC REAL DEFAULT 0, ZFZJZC REAL DEFAULT 0, "
    "JXJYZC REAL DEFAULT 0, SYLRZC REAL DEFAULT 0, BQZXFJKCHJ REAL DEFAULT 0, KCJJCHJ REAL DEFAULT 0, "
    "ZYKCDJZE REAL DEFAULT 0, JMSE REAL DEFAULT 0, YNSSDE REAL DEFAULT 0, SL REAL DEFAULT 0, SSKCS REAL DEFAULT 0, "
    "YNSE REAL DEFAULT 0, YINGKJSE REAL DEFAULT 0, YKJSE REAL DEFAULT 0, YBTSE REAL DEFAULT 0, LJSRE REAL DEFAULT 0, "
    "YWSJFE REAL DEFAULT 0, QBJFE REAL DEFAULT 0, FTYFS INTEGER DEFAULT 0, SFYCXLQ TEXT, YEARNUM INTEGER DEFAULT 0, "
    "NJJCFY REAL DEFAULT 0, BZ TEXT, GXBZ INTEGER DEFAULT 1, UNIQUE (KJYWRID, SDYF, SDXM, NSRID)";

// One statement a line. The back-ups keep the columns of their tables; the
// restore copies a month back after deleting it, so they need no unique keys.
const char* const kStatements[] = {
    // The register of persons of the taxpayer store.
    "CREATE TABLE IF NOT EXISTS NSRJCXXZB (KJYWRID INTEGER NOT NULL, NSRID TEXT NOT NULL, NSRSBH TEXT, GH TEXT, "
    "XM TEXT, ZZLX TEXT, ZZHM TEXT, GJ TEXT, XB INTEGER DEFAULT -1, CSNY TEXT, NSRZT INTEGER DEFAULT 0, "
    "SFGY INTEGER DEFAULT 0, RZSGCYLX INTEGER DEFAULT 0, RZSGRQ TEXT, LZRQ TEXT, SFGDTZZ INTEGER DEFAULT 0, "
    "SFCJLSGL INTEGER DEFAULT 0, SFWJR INTEGER DEFAULT 0, GDJMBZ INTEGER DEFAULT 0, DJXH TEXT, ZRRDAH TEXT, "
    "ZZRDJXH TEXT, SBZT TEXT DEFAULT '0', RZZT TEXT DEFAULT '0', LXDH TEXT, BZ TEXT, UNIQUE (KJYWRID, NSRID))",
    "CREATE INDEX IF NOT EXISTS IX_NSRJCXXZB_ZZHM ON NSRJCXXZB (KJYWRID, ZZLX, ZZHM)",

    "CREATE TABLE IF NOT EXISTS Kel_FJM_LDSDB (%LDSDB%)",
    "CREATE INDEX IF NOT EXISTS IX_Kel_FJM_LDSDB_SDYF ON Kel_FJM_LDSDB (KJYWRID, SDYF, SDXM, NSRID)",
    "CREATE TABLE IF NOT EXISTS Kel_FJM_LDSDBBG (%LDSDB%)",
    "CREATE INDEX IF NOT EXISTS IX_Kel_FJM_LDSDBBG_SDYF ON Kel_FJM_LDSDBBG (KJYWRID, SDYF)",

    "CREATE TABLE IF NOT EXISTS Kel_FJM_FLDSDB (%FLDSDB%)",
    "CREATE UNIQUE INDEX IF NOT EXISTS UX_Kel_FJM_FLDSDB_WYID ON Kel_FJM_FLDSDB (WYID)",
    "CREATE INDEX IF NOT EXISTS IX_Kel_FJM_FLDSDB_SDYF ON Kel_FJM_FLDSDB (KJYWRID, SDYF, SDXM, NSRID)",
    "CREATE TABLE IF NOT EXISTS Kel_FJM_FLDSDBBG (%FLDSDB%)",
    "CREATE INDEX IF NOT EXISTS IX_Kel_FJM_FLDSDBBG_SDYF ON Kel_FJM_FLDSDBBG (KJYWRID, SDYF)",

    "CREATE TABLE IF NOT EXISTS Kel_FJM_SBCB (%SBCB%)",
    "CREATE UNIQUE INDEX IF NOT EXISTS UX_Kel_FJM_SBCB ON Kel_FJM_SBCB (KJYWRID, SDYF, SDXM)",
    "CREATE TABLE IF NOT EXISTS Kel_FJM_SBCBBG (%SBCB%)",
    "CREATE INDEX IF NOT EXISTS IX_Kel_FJM_SBCBBG_SDYF ON Kel_FJM_SBCBBG (KJYWRID, SDYF)",

    // The declaration records: one row per declaration count of an agent and month.
    "CREATE TABLE IF NOT EXISTS Kel_FJM_SBZB (%SBZB%)",
    "CREATE UNIQUE INDEX IF NOT EXISTS UX_Kel_FJM_SBZB ON Kel_FJM_SBZB (KJYWRID, SDYF, SBCS)",

    // The reduction schedule: the matters of one person, income item and way
    // are deleted and written together.
    "CREATE TABLE IF NOT EXISTS Kel_FJM_JMMXB (KJYWRID INTEGER NOT NULL, NSRID TEXT NOT NULL, SDYF TEXT NOT NULL, "
    "SDXM TEXT NOT NULL, JMSX TEXT, JMXZ TEXT, JMJE REAL DEFAULT 0, JMFS INTEGER DEFAULT 0, SJLY INTEGER DEFAULT 0)",
    "CREATE INDEX IF NOT EXISTS IX_Kel_FJM_JMMXB ON Kel_FJM_JMMXB (KJYWRID, SDYF, SDXM, NSRID, JMFS)",
    // The treaty schedule: the details of one income row (FLDBID empty for a labour row).
    "CREATE TABLE IF NOT EXISTS Kel_FJM_SSXDSXB (KJYWRID INTEGER NOT NULL, NSRID TEXT NOT NULL, SDYF TEXT NOT NULL, "
    "SDXM TEXT NOT NULL, FLDBID TEXT NOT NULL DEFAULT '', XDNRDM TEXT, SSXDMCJTK TEXT, SSXDDM TEXT, SSXDTK TEXT, "
    "SSXDJMSXDM TEXT, SSXDJMXZDM TEXT)",
    "CREATE UNIQUE INDEX IF NOT EXISTS UX_Kel_FJM_SSXDSXB ON Kel_FJM_SSXDSXB (KJYWRID, SDYF, SDXM, NSRID, FLDBID)",

    // The equity-transfer schedules: one row per equity-transfer income row
    // (GQZRWYID), replaced whole, with the terms and transferees of its contracts.
    "CREATE TABLE IF NOT EXISTS Kel_FJM_GQZRFB (GQZRWYID TEXT NOT NULL, KJYWRID INTEGER NOT NULL, SDYF TEXT NOT NULL, "
    "NSRID TEXT, GQZRGRSDSSBLX INTEGER DEFAULT 0, BTZQYKJYWRBM TEXT, BTZQYMC TEXT, BTZQYDJXH TEXT, "
    "BTZQYZCZB REAL DEFAULT 0, GQZRSJ TEXT, ZRSQYZMJZCJE REAL DEFAULT 0, SSZB REAL DEFAULT 0, ZBGJ REAL DEFAULT 0, "
    "YYGJ REAL DEFAULT 0, WFPLR REAL DEFAULT 0, QTZCJE REAL DEFAULT 0, YYGDZCDQYZRSJZCGYJZ REAL DEFAULT 0)",
    "CREATE UNIQUE INDEX IF NOT EXISTS UX_Kel_FJM_GQZRFB ON Kel_FJM_GQZRFB (KJYWRID, SDYF, GQZRWYID)",
    "CREATE TABLE IF NOT EXISTS Kel_FJM_GQZR_CRFMXB (KJYWRID INTEGER NOT NULL, SDYF TEXT NOT NULL, NSRID TEXT, "
    "GQZRWYID TEXT NOT NULL, ZRHTBH TEXT, GQZRFE REAL DEFAULT 0, ZRGQZQYZGFBZ REAL DEFAULT 0, "
    "GQZRHTXYJG REAL DEFAULT 0, GQYZ REAL DEFAULT 0, XGHLSF REAL DEFAULT 0, YHS REAL DEFAULT 0, "
    "SFFQDYNS INTEGER DEFAULT 0, BABH TEXT, BZ TEXT)",
    "CREATE INDEX IF NOT EXISTS IX_Kel_FJM_GQZR_CRFMXB ON Kel_FJM_GQZR_CRFMXB (KJYWRID, SDYF, GQZRWYID)",
    "CREATE TABLE IF NOT EXISTS Kel_FJM_GQZR_SRFMXB (KJYWRID INTEGER NOT NULL, SDYF TEXT NOT NULL, NSRID TEXT, "
    "GQZRWYID TEXT NOT NULL, ZRHTBH TEXT, SRFLX INTEGER DEFAULT 2, KJYWRBM TEXT, KJYWRMC TEXT, YHS REAL DEFAULT 0, "
    "YGQCRFGX INTEGER DEFAULT 1, BZ TEXT)",
    "CREATE INDEX IF NOT EXISTS IX_Kel_FJM_GQZR_SRFMXB ON Kel_FJM_GQZR_SRFMXB (KJYWRID, SDYF, GQZRWYID)",

    // The resident prepayment items, their computed rows and the resident declaration records.
    "CREATE TABLE IF NOT EXISTS Kel_YKYJ_GZXJB (%YKYJ%)",
    "CREATE TABLE IF NOT EXISTS Kel_YKYJ_QNJMXB (%YKYJ%)",
    "CREATE TABLE IF NOT EXISTS Kel_YKYJ_QTSDB (%YKYJ%)",
    "CREATE TABLE IF NOT EXISTS Kel_YKYJ_FGZXJB (%YKYJ%)",
    "CREATE TABLE IF NOT EXISTS Kel_YKYJ_FGZXJJSB (%YKYJ%)",
    "CREATE TABLE IF NOT EXISTS Kel_YKYJ_GZXJJSB (%YKYJ%)",
    "CREATE TABLE IF NOT EXISTS Kel_YKYJ_QNJMXBJSB (%YKYJ%)",
    "CREATE TABLE IF NOT EXISTS Kel_YKYJ_QTSDJSB (%YKYJ%)",
    "CREATE TABLE IF NOT EXISTS Kel_YKYJ_WYLJSJ (KJYWRID INTEGER NOT NULL, SDYF TEXT NOT NULL, NSRID TEXT NOT NULL, "
    "LJSRE REAL DEFAULT 0, LJMSSD REAL DEFAULT 0, LJZXKC REAL DEFAULT 0, LJQTKC REAL DEFAULT 0, "
    "LJZYKCDJZE REAL DEFAULT 0, LJYKJSE REAL DEFAULT 0, LJYS INTEGER DEFAULT 0, QNBZ INTEGER DEFAULT 0, "
    "UNIQUE (KJYWRID, SDYF, NSRID))",
    "CREATE TABLE IF NOT EXISTS Kel_YKYJ_SBZB (%SBZB%)",
    "CREATE UNIQUE INDEX IF NOT EXISTS UX_Kel_YKYJ_SBZB ON Kel_YKYJ_SBZB (KJYWRID, SDYF, SBCS)",
    // The back-ups of a month's resident items and computed rows while it is corrected.
    "CREATE TABLE IF NOT EXISTS Kel_YKYJ_GZXJBBG (%YKYJ%)",
    "CREATE TABLE IF NOT EXISTS Kel_YKYJ_QNJMXBBG (%YKYJ%)",
    "CREATE TABLE IF NOT EXISTS Kel_YKYJ_QTSDBBG (%YKYJ%)",
    "CREATE TABLE IF NOT EXISTS Kel_YKYJ_FGZXJBBG (%YKYJ%)",
    "CREATE TABLE IF NOT EXISTS Kel_YKYJ_GZXJJSBBG (%YKYJ%)",
    "CREATE TABLE IF NOT EXISTS Kel_YKYJ_QNJMXBJSBBG (%YKYJ%)",
    "CREATE TABLE IF NOT EXISTS Kel_YKYJ_QTSDJSBBG (%YKYJ%)",
    "CREATE TABLE IF NOT EXISTS Kel_YKYJ_FGZXJJSBBG (%YKYJ%)",
    // The special additional deductions of an agent's persons by year: the
    // kind, the monthly amount, the count or share, the months, the source
    // ("1" the taxpayer, "2" an agent), the agent chosen to deduct, and YXBZ,
    // 0 for a record the prefill rule leaves out.
    "CREATE TABLE IF NOT EXISTS Kel_ZXFJKC_XZB (KJYWRID INTEGER NOT NULL, ND TEXT NOT NULL, NSRID TEXT NOT NULL, "
    "KCLX TEXT NOT NULL, YKCJE REAL DEFAULT 0, SL TEXT, QSYF TEXT, ZZYF TEXT, CJLY TEXT, KCYWR TEXT, XZSJ TEXT, "
    "YXBZ INTEGER DEFAULT 1)",
    "CREATE INDEX IF NOT EXISTS IX_Kel_ZXFJKC_XZB ON Kel_ZXFJKC_XZB (KJYWRID, ND, NSRID)",
    // The insurance records downloaded from the tax office: health policies and pension vouchers,
    // with their deduction state (DKZT "1" deducted this month).
    "CREATE TABLE IF NOT EXISTS Kel_YKYJ_ZBXSYJKBX (KJYWRID INTEGER NOT NULL, NSRID TEXT NOT NULL, XM TEXT, ZZLX TEXT, "
    "ZZHM TEXT, SYSBM TEXT, NDBF REAL DEFAULT 0, NDKDKBF REAL DEFAULT 0, YDBF REAL DEFAULT 0, YDKDKBF REAL DEFAULT 0, "
    "BDSXRQ TEXT, DKZT TEXT DEFAULT '0', SJXGSJ TEXT)",
    "CREATE TABLE IF NOT EXISTS Kel_YKYJ_ZBXSYYLBX (KJYWRID INTEGER NOT NULL, NSRID TEXT NOT NULL, XM TEXT, ZZLX TEXT, "
    "ZZHM TEXT, SYSBM TEXT, NDBF REAL DEFAULT 0, NDKDKBF REAL DEFAULT 0, YDBF REAL DEFAULT 0, YDKDKBF REAL DEFAULT 0, "
    "BDSXRQ TEXT, DKZT TEXT DEFAULT '0', SJXGSJ TEXT)",
    // The relief items of the resident schedule: per agent, month, person,
    // income item and kind (JMLX 0 reduced tax, 1 tax-free income) the matter,
    // nature and amount of each, XH their order.
    "CREATE TABLE IF NOT EXISTS Kel_YKYJ_JMSXB (KJYWRID INTEGER NOT NULL, SDYF TEXT NOT NULL, NSRID TEXT NOT NULL, "
    "SDXM TEXT NOT NULL, JMLX INTEGER NOT NULL, XH INTEGER, JMSX TEXT, JMXZ TEXT, JMJE REAL DEFAULT 0)",
    "CREATE INDEX IF NOT EXISTS IX_Kel_YKYJ_JMSXB ON Kel_YKYJ_JMSXB (KJYWRID, SDYF, NSRID, SDXM, JMLX)",
    // The pairing key of a payroll program per company: salt and SHA-256 only.
    "CREATE TABLE IF NOT EXISTS GatewayAccessKey (KJYWRID INTEGER PRIMARY KEY, SALT BLOB NOT NULL, HASH BLOB NOT NULL, "
    "CREATED TEXT NOT NULL, LASTUSED TEXT)",
    // The regional certificate's code recorded for each company.
    "CREATE TABLE IF NOT EXISTS SHCAXXB (KJYWRID INTEGER NOT NULL PRIMARY KEY, ZSBM TEXT NOT NULL)",
};

QString Expanded(const char* statement) {
  return QString::fromUtf8(statement)
      .replace(QLatin1String("%LDSDB%"), QLatin1String(kLDSDBColumns))
      .replace(QLatin1String("%FLDSDB%"), QLatin1String(kFLDSDBColumns))
      .replace(QLatin1String("%SBCB%"), QLatin1String(kSBCBColumns))
      .replace(QLatin1String("%SBZB%"), QLatin1String(kSBZBColumns))
      .replace(QLatin1String("%YKYJ%"), QLatin1String(kYKYJColumns));
}

// Columns added to a table after databases with it were made: a database
// that lacks one gets it, empty, when it is opened.
struct TAddedColumn {
  const char* Table;
  const char* Column;
  const char* Definition;
};
constexpr TAddedColumn kAddedColumns[] = {
    {"NSRJCXXZB", "ZZRDJXH", "TEXT"},
    {"NSRJCXXZB", "SFCJ", "INTEGER DEFAULT 0"},
    {"NSRJCXXZB", "SFGL", "INTEGER DEFAULT 0"},
    {"NSRJCXXZB", "SFLS", "INTEGER DEFAULT 0"},
    {"NSRJCXXZB", "SBYY", "TEXT"},
};

bool HasColumn(TSqliteDatabase& db, const char* table, const char* column, bool& has, QString& error) {
  sqlite3* handle = db.Handle(error);
  if (!handle) return false;
  TSqliteStatement statement;
  int tail = 0;
  if (!statement.Prepare(handle, QByteArray("PRAGMA table_info(") + table + ")", 0, tail, error)) return false;
  has = false;
  while (sqlite3_step(statement.get()) == SQLITE_ROW)
    if (sqlite3_stricmp(reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 1)), column) == 0)
      has = true;
  return true;
}

bool AddMissingColumns(TSqliteDatabase& db, QString& error) {
  for (const TAddedColumn& added : kAddedColumns) {
    bool has = false;
    if (!HasColumn(db, added.Table, added.Column, has, error)) return false;
    if (has) continue;
    const QByteArray sql =
        QByteArray("ALTER TABLE ") + added.Table + " ADD COLUMN " + added.Column + ' ' + added.Definition;
    if (!db.Exec(sql.constData(), error)) return false;
  }
  return true;
}

}  // namespace

bool CreateHostSchema(TSqliteDatabase& db, QString& error) {
  // All or nothing: a database never keeps half of the tables.
  if (!db.Begin(error)) return false;
  for (const char* statement : kStatements) {
    if (!db.Exec(Expanded(statement).toUtf8().constData(), error)) {
      QString ignored;
      db.Rollback(ignored);
      error = QStringLiteral("创建数据库表失败：%1").arg(error);
      return false;
    }
  }
  if (!AddMissingColumns(db, error)) {
    QString ignored;
    db.Rollback(ignored);
    error = QStringLiteral("升级数据库表失败：%1").arg(error);
    return false;
  }
  return db.Commit(error);
}
