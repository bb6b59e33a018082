#pragma once

// Declarations as the client writes them, built by hand: the main report and
// schedules, the envelope around their zip package, the void request and the
// feedback request.

#include <QByteArray>
#include <QString>

#include <vector>

struct TFixtureRow {
  QString name = QStringLiteral("JOHN SMITH");
  QString idType = QStringLiteral("208");
  QString idNumber = QStringLiteral("P1234567");
  QString country = QStringLiteral("840");
  QString sdxm = QStringLiteral("0101");
  QString sre = QStringLiteral("10000");
  QString rate = QStringLiteral("0.2");
  QString ynse = QStringLiteral("1600");
  QString ykjse = QStringLiteral("0");
  QString ybtse = QStringLiteral("1600");
};

struct TFixture {
  QString wysbh = QStringLiteral("SB0703_91110000TEST_20240205103045123_0_01");
  QString nsrsbh = QStringLiteral("91110000TEST");
  QString sssqq = QStringLiteral("2024-01-01");
  QString sssqz = QStringLiteral("2024-01-31");
  int sblx = 0;
  std::vector<TFixtureRow> rows{TFixtureRow{}};
  // Written in place of the computed total of "ynse" when not empty.
  QString ynseTotal;
};

QByteArray MainReport(const TFixture& fixture);
// A reductions schedule with one row of the name and identity number.
QByteArray ReductionSchedule(const QString& name, const QString& idNumber);
// The declaration envelope around the zipped business files, base64 in the inner CDATA section.
QByteArray DeclarationEnvelope(const TFixture& fixture, const QByteArray& package);
// The void envelope, carrying the void request itself.
QByteArray VoidEnvelope(const QString& wysbh);
// The feedback request of the month ("yyyyMM"), in GBK.
QByteArray FeedbackRequest(const QString& nsrsbh, const QString& month);
