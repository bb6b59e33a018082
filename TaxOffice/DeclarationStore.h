#pragma once

// What the tax office keeps in its own SQLite file: every declaration it
// received with its outcome and files, and every void request.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

struct sqlite3;

struct TStoredDeclaration {
  QString wysbh;
  QString nsrsbh;
  QString kjywrmc;
  QString djxh;
  QString ssqq;  // yyyy-mm-dd
  QString ssqz;
  int sblx = 0;
  QString received;  // ISO date and time
  int sfcg = 0;      // the declaration result code of the feedback
  QString fkxx;      // the feedback message
  int rowCount = 0;
  qint64 ynse = 0;  // cents
  qint64 ykjse = 0;
  qint64 ybtse = 0;
  bool voided = false;
};

struct TStoredVoid {
  QString wysbh;
  QString zfpch;
  QString received;
  int sfcg = 0;
  QString fkxx;
};

// One person's resident wage values of the year through a month, as an
// accepted resident declaration of the company holds them; amounts in cents.
struct TResidentCumulative {
  QString zzlx;
  QString zzhm;
  QString xm;
  QString sdyf;  // yyyyMM
  qint64 ljsre = 0;
  qint64 ljmssd = 0;
  qint64 ljzxkc = 0;
  qint64 ljqtkc = 0;
  qint64 ljzykcdjze = 0;
  qint64 ljykjse = 0;
  int ljys = 0;
  int qnbz = 0;
};

struct TStoredFile {
  QString name;
  QByteArray data;
};

class TDeclarationStore {
 public:
  // Opens or creates the file; raises Exception when it cannot.
  explicit TDeclarationStore(const QString& path);
  ~TDeclarationStore();
  TDeclarationStore(const TDeclarationStore&) = delete;
  TDeclarationStore& operator=(const TDeclarationStore&) = delete;

  // The declaration and its files replace any earlier receipt of the same number.
  void SaveDeclaration(const TStoredDeclaration& declaration, const std::vector<TStoredFile>& files);
  std::optional<TStoredDeclaration> Declaration(const QString& wysbh);
  // An accepted declaration of the agent and period that is not voided, other than the one named.
  std::optional<TStoredDeclaration> AcceptedDeclaration(const QString& nsrsbh, const QString& ssqq,
                                                        const QString& except);
  QStringList FileNames(const QString& wysbh);
  QByteArray File(const QString& wysbh, const QString& name);

  // Keeps the void request; a void that succeeded marks its declaration voided.
  void SaveVoid(const TStoredVoid& voidRequest);
  std::optional<TStoredVoid> Void(const QString& wysbh, const QString& zfpch);

  // Keeps the company's values of a month in place of those it had for that month.
  void SaveResidentCumulative(const QString& nsrsbh, const QString& sdyf, const std::vector<TResidentCumulative>& rows);
  // Per person the latest month's values of the year of `month` before it.
  std::vector<TResidentCumulative> ResidentCumulative(const QString& nsrsbh, const QString& month);

 private:
  void Exec(const char* sql);

  sqlite3* FDb = nullptr;
};
