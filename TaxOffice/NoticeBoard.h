#pragma once

// The tax office's notices to withholding agents (such as the dispute and
// appeal notices): each kept for one taxpayer number, numbered by the office
// in the order they were posted.

#include "Platform/Json.h"

#include <QString>

struct sqlite3;

struct TOfficeNotice {
  QString nsrsbh;
  QString xxlx;    // the notice type ("ZYSS")
  QString bt;      // title
  QString sj;      // time, "yyyy-MM-dd HH:mm:ss"
  QString ywkzzd;  // the extension text, a JSON object; may be empty
};

class TNoticeBoard {
 public:
  // Opens or creates the table in the file; raises Exception when it cannot.
  explicit TNoticeBoard(const QString& path);
  ~TNoticeBoard();
  TNoticeBoard(const TNoticeBoard&) = delete;
  TNoticeBoard& operator=(const TNoticeBoard&) = delete;

  // Keeps a notice and gives its number; raises Exception without a
  // taxpayer number, type or title.
  qint64 Post(const TOfficeNotice& notice);
  // The notices of a taxpayer number, oldest first, as {id, xxlx, bt, sj, ywkzzd}.
  TJsonValue NoticesOf(const QString& nsrsbh);

 private:
  sqlite3* FDb = nullptr;
};
