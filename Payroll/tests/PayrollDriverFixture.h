/*
 * Prepares for each test a data root with one registered company, its access key and a linked copy
 * of the installation, then runs the payroll-driver program against them and collects what it
 * prints. SetUp builds this state in order; Request and Entry write numbered JSON files, Send puts
 * the key option and the "request" word before them, and Run starts the process. Test and driver
 * share the data root and its database, so a test that has used the database closes its connection
 * before the next run. Each output line becomes one entry of TDriverRun, which Answer parses on
 * demand.
 */
#pragma once

// The payroll program's stand-in in a process of its own, with the real
// libraries of a test installation, the tax office on a free port and a
// fresh data root with a company of the office's register and its key.

#include "Business/Senior/Dunmere/tests/DunmereTestSupport.h"

#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Platform/Json.h"
#include "TaxOffice/TaxOfficeServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

inline const QString kNumber = QStringLiteral("110108000000002");  // in TaxOffice/fixtures/registry.json
inline constexpr int32_t kCompanyId = 7;

struct TDriverRun {
  QStringList Answers;  // one per request, parsed
  QString Errors;
  int ExitCode = -1;
  // An index past the end or a line that is no JSON gives a default value and no error, so a
  // missing answer shows up in the caller's comparison. The index must not be negative.
  TJsonValue Answer(int index) const {
    TJsonValue value;
    QString error;
    if (index < Answers.size()) TJsonValue::TryParse(Answers[index], value, error);
    return value;
  }
};

class PayrollDriverFixture : public DunmereOfficeTest {
 protected:
  void SetUp() override {
    DunmereOfficeTest::SetUp();
    // Each placeholder occurs in both statements, and one arg call fills all its occurrences.
    Exec(QStringLiteral("INSERT INTO KJYWRXXB (KJYWRID, KJYWRBM, NSRSBH, SBMS, YXBZ, KJYWRMC, DJXH) "
                        "VALUES (%1, '%2', '%2', 1, 1, '企业', '10111010800000002');"
                        "INSERT INTO KJYWRXXBMFB (KJYWRID, KJYWRBM, SBMS, YXBZ) VALUES (%1, '%2', 1, 1);")
             .arg(kCompanyId)
             .arg(kNumber));
    key = GatewayAccess()->CreateKey(kCompanyId);
    // 52 characters make 13 groups of four with 12 separators between them, 64 in all.
    ASSERT_EQ(key.size(), 52 + 12) << "52 characters in groups of four";
    keyFile = WriteKey(QStringLiteral("key.txt"), key);
    // The test's own connection lets go of the database file.
    GetDBMechanism()->GetConnection()->SetConnected(false);
    install = root.Path() + QStringLiteral("/install");
    // The copy consists of hard links, so it is quick but shares its content with the staged
    // files. A test changes a file through Replace, or removes its link.
    ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-al"), StageDir(), install}), 0)
        << "the test installation shares the staged files";
  }

  QString WriteKey(const QString& name, const QString& text) {
    const QString file = root.Path() + QLatin1Char('/') + name;
    WriteFile(file, text.toUtf8());
    // The driver refuses a key file that others may read, so access is cut down to the owner.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    return file;
  }

  // Replaces a file of the installation (never writing through a shared link).
  void Replace(const QString& relative, const QByteArray& content) {
    QFile::remove(install + QLatin1Char('/') + relative);
    WriteFile(install + QLatin1Char('/') + relative, content);
  }

  // The counter goes up before use, giving request1.json, request2.json and so on, so requests of
  // one test do not overwrite each other.
  QString Request(const QString& json) {
    const QString file = root.Path() + QStringLiteral("/request%1.json").arg(++requests);
    WriteFile(file, json.toUtf8());
    return file;
  }

  // Kind 99 is served by nobody: a company that enters answers 10000001, and a refused entry
  // answers its own code. The extra text must bring its own leading comma.
  QString Entry(const QString& extra = {}) {
    return Request(QStringLiteral("{\"khdId\":99,\"nsrsbh\":\"%1\",\"sdyf\":\"2024-01\"%2}").arg(kNumber, extra));
  }

  TDriverRun Run(const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("BREVIK_DATA_ROOT"), root.Path());
    process.setProcessEnvironment(environment);
    process.start(StageDir() + QStringLiteral("/payroll-driver"), QStringList{install} + arguments);
    EXPECT_TRUE(process.waitForFinished(120000));
    TDriverRun run;
    run.ExitCode = process.exitCode();
    // Empty parts are skipped, so the newline after the last answer does not count as another one.
    run.Answers = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    run.Errors = QString::fromUtf8(process.readAllStandardError());
    return run;
  }

  // Without a key the option is left out altogether, which is how tests send a request that
  // carries none.
  TDriverRun Send(const QStringList& files, const QString& withKey = {}) {
    QStringList arguments;
    if (!withKey.isEmpty()) arguments << QStringLiteral("--key-file") << withKey;
    return Run(arguments << QStringLiteral("request") << files);
  }

  QString key;
  QString keyFile;
  QString install;
  int requests = 0;
};

inline QString Code(const TJsonValue& answer) { return answer.TextAt(QStringLiteral("messageCode")); }
