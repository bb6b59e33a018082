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

 private:
  sqlite3* FDb = nullptr;
};
