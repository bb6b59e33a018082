// The tax office's notices on their own file: kept per taxpayer number in
// the order they were posted, and refused without what names them.

#include "TaxOffice/NoticeBoard.h"

#include "Platform/Exceptions.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A notice for B is posted between the two for A, so the result shows both the filter by taxpayer
// number and the order. Ids must rise with posting, though not necessarily without gaps.
TEST(NoticeBoard, NoticesAreKeptPerCompanyOldestFirstAndOutliveTheBoard) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("taxoffice.db"));
  qint64 first = 0, second = 0;
  {
    TNoticeBoard board(path);
    first = board.Post({QStringLiteral("A"), QStringLiteral("ZYSS"), QStringLiteral("第一条"),
                        QStringLiteral("2026-12-01 09:00:00"), QStringLiteral("{\"nr\":\"甲\"}")});
    board.Post({QStringLiteral("B"), QStringLiteral("ZYSS"), QStringLiteral("另一家"),
                QStringLiteral("2026-12-01 10:00:00"), QString()});
    second = board.Post({QStringLiteral("A"), QStringLiteral("TZGG"), QStringLiteral("第二条"),
                         QStringLiteral("2026-12-02 09:00:00"), QString()});
  }
  EXPECT_LT(first, second);
  // The first board is gone by now; a new one on the same path must find the notices in the file.
  TNoticeBoard board(path);
  const TJsonValue notices = board.NoticesOf(QStringLiteral("A"));
  // Asserted, as the entries at 0 and 1 are read next.
  ASSERT_EQ(notices.Count(), 2);
  EXPECT_EQ(notices.At(0).TextAt(QStringLiteral("id")), QString::number(first));
  EXPECT_EQ(notices.At(0).TextAt(QStringLiteral("bt")), QStringLiteral("第一条"));
  EXPECT_EQ(notices.At(0).TextAt(QStringLiteral("ywkzzd")), QStringLiteral("{\"nr\":\"甲\"}"));
  EXPECT_EQ(notices.At(1).TextAt(QStringLiteral("xxlx")), QStringLiteral("TZGG"));
  // A number without notices gives an empty list, not an error.
  EXPECT_EQ(board.NoticesOf(QStringLiteral("C")).Count(), 0);
}

TEST(NoticeBoard, ANoticeWithoutTaxpayerTypeOrTitleIsRefused) {
  QTemporaryDir folder;
  TNoticeBoard board(folder.filePath(QStringLiteral("taxoffice.db")));
  // Each row leaves out exactly one of the three required values, so no refusal can be due to
  // another.
  const TOfficeNotice refused[] = {
      {QString(), QStringLiteral("ZYSS"), QStringLiteral("标题"), QString(), QString()},
      {QStringLiteral("A"), QString(), QStringLiteral("标题"), QString(), QString()},
      {QStringLiteral("A"), QStringLiteral("ZYSS"), QString(), QString(), QString()},
  };
  for (const TOfficeNotice& notice : refused) EXPECT_THROW(board.Post(notice), Exception);
  // Two of the refused notices named A, so an empty list shows that neither was stored before the
  // error was raised.
  EXPECT_EQ(board.NoticesOf(QStringLiteral("A")).Count(), 0);
}

}  // namespace
