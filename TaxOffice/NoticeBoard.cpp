/*
 * Stores notices in a SQLite table and returns them as a JSON array for one taxpayer number. Post
 * and NoticesOf both trim that number, so surrounding spaces do not hide a notice.
 */
#include "NoticeBoard.h"

#include "OfficeStatement.h"

namespace {

constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS notices(id INTEGER PRIMARY KEY AUTOINCREMENT, nsrsbh TEXT NOT NULL, xxlx TEXT NOT NULL,
  bt TEXT NOT NULL, sj TEXT NOT NULL, ywkzzd TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS notices_nsrsbh ON notices(nsrsbh);
)";

}  // namespace

TNoticeBoard::TNoticeBoard(const QString& path) : FDb(OpenOfficeDatabase(path, kSchema)) {}

TNoticeBoard::~TNoticeBoard() { sqlite3_close(FDb); }

qint64 TNoticeBoard::Post(const TOfficeNotice& notice) {
  // Text made only of spaces counts as empty. The time and extension text may be empty: they are
  // bound as empty strings, not NULL, which the NOT NULL columns accept.
  if (notice.nsrsbh.trimmed().isEmpty() || notice.xxlx.trimmed().isEmpty() || notice.bt.trimmed().isEmpty())
    throw Exception(QStringLiteral("通知的纳税人识别号、类型和标题不能为空。"));
  TOfficeStatement add(FDb, "INSERT INTO notices(nsrsbh, xxlx, bt, sj, ywkzzd) VALUES (?, ?, ?, ?, ?)");
  add.Bind(1, notice.nsrsbh.trimmed()).Bind(2, notice.xxlx.trimmed()).Bind(3, notice.bt);
  add.Bind(4, notice.sj).Bind(5, notice.ywkzzd);
  add.Run();
  // Reads the connection's latest insert, so no other insert on FDb may come between Run and this
  // line.
  return sqlite3_last_insert_rowid(FDb);
}

TJsonValue TNoticeBoard::NoticesOf(const QString& nsrsbh) {
  TJsonValue list = TJsonValue::Array();
  TOfficeStatement find(FDb, "SELECT id, xxlx, bt, sj, ywkzzd FROM notices WHERE nsrsbh = ? ORDER BY id");
  find.Bind(1, nsrsbh.trimmed());
  while (find.Step()) {
    TJsonValue notice = TJsonValue::Object();
    notice.Set(QStringLiteral("id"), QString::number(find.Int(0)));
    notice.Set(QStringLiteral("xxlx"), find.Text(1));
    notice.Set(QStringLiteral("bt"), find.Text(2));
    notice.Set(QStringLiteral("sj"), find.Text(3));
    notice.Set(QStringLiteral("ywkzzd"), find.Text(4));
    list.Append(std::move(notice));
  }
  return list;
}
