/*
 * Keeps natural persons and the agents' reports about them in two SQLite tables, over one
 * connection that the object opens and closes. Report looks each person up by document type and
 * number, gives an unknown one a new number, and stores the report under agent and person;
 * RegistrationNumber reads that number back. A person who fails a check becomes a refused row and
 * the loop goes on, so one bad entry does not stop the others. The writes for the whole list share
 * one transaction.
 */
#include "PersonRegister.h"

#include "OfficeStatement.h"

#include <QDateTime>

namespace {

// The UNIQUE on zzrdjxh makes SQLite reject an insert that would give two persons the same number.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS reported_persons(zzlx TEXT NOT NULL, zzhm TEXT NOT NULL, xm TEXT NOT NULL,
  zzrdjxh TEXT NOT NULL UNIQUE, PRIMARY KEY(zzlx, zzhm));
CREATE TABLE IF NOT EXISTS person_reports(djxh TEXT NOT NULL, zzrdjxh TEXT NOT NULL, person TEXT NOT NULL,
  received TEXT NOT NULL, PRIMARY KEY(djxh, zzrdjxh));
)";

// Registration numbers of persons: "3" and nineteen digits counted up.
QString NumberAfter(qint64 count) { return QStringLiteral("3%1").arg(count + 1, 19, 10, QLatin1Char('0')); }

TJsonValue Row(const QString& nsrid, bool accepted, const QString& zzrdjxh, const QString& rzzt, const QString& sbyy) {
  TJsonValue row = TJsonValue::Object();
  row.Set(QStringLiteral("nsrid"), nsrid);
  row.Set(QStringLiteral("cgbz"), accepted ? QStringLiteral("Y") : QStringLiteral("N"));
  row.Set(QStringLiteral("zzrdjxh"), zzrdjxh);
  row.Set(QStringLiteral("rzzt"), rzzt);
  row.Set(QStringLiteral("sbyy"), sbyy);
  return row;
}

}  // namespace

TPersonRegister::TPersonRegister(const QString& path) {
  if (sqlite3_open_v2(path.toUtf8().constData(), &FDb,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
    // SQLite usually hands out a handle even when opening fails. The message has to be read before
    // the handle is closed, and the close belongs here because a constructor that throws gets no
    // destructor call.
    const QString reason = FDb ? QString::fromUtf8(sqlite3_errmsg(FDb)) : QString();
    sqlite3_close(FDb);
    throw Exception(QStringLiteral("无法打开税务机关人员库%1：%2").arg(path, reason));
  }
  sqlite3_busy_timeout(FDb, 5000);
  char* error = nullptr;
  if (sqlite3_exec(FDb, kSchema, nullptr, nullptr, &error) != SQLITE_OK) {
    const QString reason = QString::fromUtf8(error ? error : "");
    sqlite3_free(error);
    sqlite3_close(FDb);
    throw Exception(QStringLiteral("无法创建税务机关人员库：%1").arg(reason));
  }
}

TPersonRegister::~TPersonRegister() { sqlite3_close(FDb); }

// The number is compared as given, while Report stores it trimmed and in upper case, so pass it in
// that form.
QString TPersonRegister::RegistrationNumber(const QString& zzlx, const QString& zzhm) {
  TOfficeStatement find(FDb, "SELECT zzrdjxh FROM reported_persons WHERE zzlx = ? AND zzhm = ?");
  find.Bind(1, zzlx).Bind(2, zzhm);
  return find.Step() ? find.Text(0) : QString();
}

TJsonValue TPersonRegister::Report(const QString& djxh, const TJsonValue& persons) {
  TJsonValue rows = TJsonValue::Array();
  InTransaction(FDb, [&] {
    TOfficeStatement find(FDb, "SELECT xm, zzrdjxh FROM reported_persons WHERE zzlx = ? AND zzhm = ?");
    TOfficeStatement count(FDb, "SELECT COUNT(*) FROM reported_persons");
    TOfficeStatement add(FDb, "INSERT INTO reported_persons(zzlx, zzhm, xm, zzrdjxh) VALUES (?, ?, ?, ?)");
    TOfficeStatement keep(FDb,
                          "INSERT OR REPLACE INTO person_reports(djxh, zzrdjxh, person, received) "
                          "VALUES (?, ?, ?, ?)");
    const QString now = QDateTime::currentDateTime().toString(Qt::ISODate);
    for (int32_t i = 0; i < persons.Count(); ++i) {
      const TJsonValue& person = persons.At(i);
      const QString nsrid = person.TextAt(QStringLiteral("nsrid"));
      const QString xm = person.TextAt(QStringLiteral("xm")).trimmed();
      const QString zzlx = person.TextAt(QStringLiteral("zzlx"));
      const QString zzhm = person.TextAt(QStringLiteral("zzhm")).trimmed().toUpper();
      if (xm.isEmpty() || zzlx.isEmpty() || zzhm.isEmpty()) {
        rows.Append(Row(nsrid, false, {}, {}, QStringLiteral("姓名、证件类型和证件号码不能为空。")));
        continue;
      }
      // SQLite does not take new bindings on a statement that has been stepped until it is reset,
      // hence the reset on each pass.
      find.Reset();
      find.Bind(1, zzlx).Bind(2, zzhm);
      QString zzrdjxh;
      if (find.Step()) {
        if (find.Text(0) != xm) {
          rows.Append(Row(nsrid, false, {}, {},
                          QStringLiteral("证件号码【%1】在税务机关登记的姓名与报送的姓名不一致。").arg(zzhm.left(30))));
          continue;
        }
        zzrdjxh = find.Text(1);
      } else {
        // The new number follows from the row count: with 41 persons stored, the next gets "3" and
        // then 42 padded with zeros to nineteen digits. Persons added earlier in this list are
        // counted as well. Deleting rows would make the count fall back onto numbers already
        // given.
        count.Reset();
        count.Step();
        zzrdjxh = NumberAfter(count.Int(0));
        add.Reset();
        add.Bind(1, zzlx).Bind(2, zzhm).Bind(3, xm).Bind(4, zzrdjxh).Run();
      }
      // A repeated report of a person by the same agent replaces the earlier one and its time.
      keep.Reset();
      keep.Bind(1, djxh).Bind(2, zzrdjxh).Bind(3, person.ToJson()).Bind(4, now).Run();
      // The office checks identities against the household register for resident cards only.
      rows.Append(
          Row(nsrid, true, zzrdjxh, zzlx == QLatin1String("201") ? QStringLiteral("1") : QStringLiteral("0"), {}));
    }
  });
  return rows;
}
