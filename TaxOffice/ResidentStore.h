#pragma once

// What the tax office keeps of the resident report ("SB0701") in its own
// SQLite file: every declaration with its outcome, its rows and its main
// report, and every void request.

#include "ZipPackage.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

struct sqlite3;

// One row of a resident report: a person and an income item with its amounts in cents.
struct TResidentRow {
  QString zzlx;  // document type
  QString zzhm;  // document number
  QString xm;
  QString sdxm;
  qint64 sre = 0;
  qint64 mssd = 0;
  qint64 zxkc = 0;      // special deductions of the month
  qint64 qtkc = 0;      // other deductions of the month
  qint64 zykcdjze = 0;  // donations
  qint64 ynse = 0;
  qint64 yingkjse = 0;
  qint64 ykjse = 0;
  qint64 ybtse = 0;
};

struct TResidentDeclaration {
  QString wysbh;
  QString nsrsbh;
  QString sdyf;  // yyyyMM
  int sblx = 0;
  qint64 receivedMs = 0;  // milliseconds since the epoch
  bool accepted = false;
  QString message;
  QStringList rowMessages;
  bool voided = false;
};

struct TResidentVoid {
  QString wysbh;
  QString zfpch;
  qint64 receivedMs = 0;
  bool accepted = false;
  QString message;
};

class TResidentStore {
 public:
  // Opens or creates the file; raises Exception when it cannot.
  explicit TResidentStore(const QString& path);
  ~TResidentStore();
  TResidentStore(const TResidentStore&) = delete;
  TResidentStore& operator=(const TResidentStore&) = delete;

  // The declaration, its rows and its main report, in one transaction.
  void SaveDeclaration(const TResidentDeclaration& declaration, const std::vector<TResidentRow>& rows,
                       const QByteArray& report);
  std::optional<TResidentDeclaration> Declaration(const QString& wysbh);
  // An accepted declaration of the agent and month that is not voided.
  std::optional<TResidentDeclaration> AcceptedDeclaration(const QString& nsrsbh, const QString& sdyf);
  QByteArray Report(const QString& wysbh);
  // The schedules that came with the declaration's main report, each under its file name.
  void SaveSchedules(const QString& wysbh, const std::vector<TZipEntry>& files);
  std::vector<TZipEntry> Schedules(const QString& wysbh);

  // Keeps the void request; an accepted void marks its declaration voided.
  void SaveVoid(const TResidentVoid& voidRequest);
  std::optional<TResidentVoid> Void(const QString& wysbh, const QString& zfpch);

  // The rows of the months from..to (yyyyMM) of the agent that count: of
  // each month the latest accepted declaration that is not voided.
  std::vector<std::pair<QString, TResidentRow>> CountingRows(const QString& nsrsbh, const QString& from,
                                                             const QString& to);

 private:
  sqlite3* FDb = nullptr;
};
