/*
 * Pins down the behaviour of the base functions through their interface: parameter texts,
 * rounding, dates, comparisons, temporary files, encipherment, zip packages and the checks before
 * a save. Each test gets the interface anew from the fixture and works on files below the
 * fixture's root folder. Expected values are written out as literals, so a change in rounding,
 * escaping or date handling shows up as a differing text. Failing calls are checked by their
 * result and, in many cases, by the text left in GetLastError.
 */
#include "HostTestSupport.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "Platform/Exceptions.h"

#include <minizip/zip.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Holds the interface under test for the length of one test, together with helpers that place
// files below the root folder.
class BaseFuncs_ : public HostTest {
 protected:
  void SetUp() override {
    // The base set-up must come first, because the interface is fetched from the host it prepares.
    HostTest::SetUp();
    funcs = GetBaseFuncs();
    ASSERT_TRUE(funcs);
  }
  void TearDown() override {
    // The reference is dropped before the base class tears down, so that it does not outlive the
    // host environment.
    funcs = nullptr;
    HostTest::TearDown();
  }
  QString Write(const QString& name, const QByteArray& bytes) {
    return WriteFile(root.Path() + QLatin1Char('/') + name, bytes);
  }
  static QByteArray Read(const QString& path) { return ReadFile(path); }
  // A zip file with entries of the given names, as another program may make it.
  QString RawZip(const QString& name, const QList<QByteArray>& entries) {
    // Entry names go in as raw bytes, so names that a well-behaved packer would not write can be
    // tested. EXPECT is used rather than ASSERT because a function that returns a value cannot
    // contain a fatal assertion.
    const QString path = root.Path() + QLatin1Char('/') + name;
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    EXPECT_TRUE(zip);
    for (const QByteArray& entry : entries) {
      zip_fileinfo info{};
      EXPECT_EQ(zipOpenNewFileInZip64(zip, entry.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                      Z_DEFAULT_COMPRESSION, 0),
                ZIP_OK);
      // Each entry's content is its own name, which is enough for tests that look only at where
      // files land.
      zipWriteInFileInZip(zip, entry.constData(), static_cast<unsigned>(entry.size()));
      zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
    return path;
  }

  IntfPtr<IBaseFuncs> funcs;
};

}  // namespace

TEST_F(BaseFuncs_, ParameterTextsEscapeTheirSeparators) {
  QString params = QStringLiteral("SAVETYPE=INSERT;");
  funcs->SetParamValue(params, QStringLiteral("FILTER"), QStringLiteral("SDYF=202401;XM=a"));
  // Inside a value "=" becomes "&eq%" and ";" becomes "&lim%", so the plain characters remain
  // separators only. The value SDYF=202401;XM=a is thus stored as SDYF&eq%202401&lim%XM&eq%a.
  EXPECT_EQ(params, QStringLiteral("SAVETYPE=INSERT;FILTER=SDYF&eq%202401&lim%XM&eq%a;"));
  // The lookup ignores case and turns the escapes back into the original characters.
  EXPECT_EQ(funcs->GetParamValue(params, QStringLiteral("filter")), QStringLiteral("SDYF=202401;XM=a"));
  funcs->SetParamValue(params, QStringLiteral("SAVETYPE"), QStringLiteral("UPDATE"));
  // An existing parameter is replaced where it stands, so the order of the others is kept.
  EXPECT_EQ(params, QStringLiteral("SAVETYPE=UPDATE;FILTER=SDYF&eq%202401&lim%XM&eq%a;"));
  EXPECT_TRUE(funcs->HasParam(params, QStringLiteral("SAVETYPE")));
  // Names match as a whole: TYPE must not be found at the end of SAVETYPE.
  EXPECT_FALSE(funcs->HasParam(params, QStringLiteral("TYPE")));
  EXPECT_EQ(funcs->GetParamValue(params, QStringLiteral("TYPE")), QString());
  funcs->DeleteParam(params, QStringLiteral("SAVETYPE"));
  // Deleting takes the parameter's own semicolon along, leaving no empty item at the front.
  EXPECT_EQ(params, QStringLiteral("FILTER=SDYF&eq%202401&lim%XM&eq%a;"));
  QString unterminated = QStringLiteral("A=1");
  funcs->SetParamValue(unterminated, QStringLiteral("B"), QStringLiteral("2"));
  // A text without a final semicolon gets one before the new parameter is added; otherwise B would
  // run into the value of A.
  EXPECT_EQ(unterminated, QStringLiteral("A=1;B=2;"));
}

TEST_F(BaseFuncs_, RoundingAndFormatting) {
  struct Case {
    int digits;
    double value;
    double rounded;
    const char* text;
  };
  // Halves round away from zero as the decimal text reads, not as the binary value does: 2.675 is
  // stored slightly below 2.675, yet must give 2.68, and 2.5 gives 3 rather than the even 2. The
  // text never shows a negative zero, so -0.4 with no digits prints as "0".
  for (const Case c : {Case{2, 2.675, 2.68, "2.68"}, Case{2, 1.005, 1.01, "1.01"}, Case{2, -2.675, -2.68, "-2.68"},
                       Case{0, 2.5, 3, "3"}, Case{0, -0.4, -0.0, "0"}, Case{2, 1234.5, 1234.5, "1234.50"},
                       Case{2, 0.125, 0.13, "0.13"}, Case{4, 0.12345, 0.1235, "0.1235"}, Case{2, 99.995, 100, "100.00"},
                       Case{2, 1e-9, 0, "0.00"}, Case{2, 1234567.894, 1234567.89, "1234567.89"},
                       Case{2, -0.0151, -0.02, "-0.02"}, Case{2, 0.285, 0.29, "0.29"}}) {
    // This comparison treats 0.0 and -0.0 as equal, so the sign of a zero is checked only through
    // the text below.
    EXPECT_DOUBLE_EQ(funcs->RoundTo(c.digits, c.value), c.rounded) << c.value;
    EXPECT_EQ(funcs->FormatFloat(c.digits, c.value), QLatin1String(c.text)) << c.value;
  }
  // The rounded value's shortest text: no trailing zeros, whole numbers without a point.
  struct Shortest {
    int digits;
    double value;
    const char* text;
  };
  // Rounding comes before the trimming: 99.995 becomes 100.00 and then "100", and -0.001 becomes
  // "0" without a sign.
  for (const Shortest c : {Shortest{2, 3, "3"}, Shortest{2, 2.675, "2.68"}, Shortest{2, 2.5, "2.5"},
                           Shortest{2, 99.995, "100"}, Shortest{2, -0.001, "0"}, Shortest{2, 1234567.894, "1234567.89"},
                           Shortest{4, 0.12345, "0.1235"}, Shortest{2, -2.675, "-2.68"}, Shortest{0, 2.5, "3"}})
    EXPECT_EQ(funcs->RoundToText(c.digits, c.value), QLatin1String(c.text)) << c.value;
  EXPECT_EQ(funcs->BoolToText(true), QStringLiteral("1"));
  EXPECT_TRUE(funcs->TextToBool(QStringLiteral("true")));
  EXPECT_FALSE(funcs->TextToBool(QStringLiteral("0")));
  // An ampersand produced by escaping must not be escaped again: "<" gives "&lt;", not "&amp;lt;".
  EXPECT_EQ(funcs->XmlEscape(QStringLiteral("<a href=\"x\">Tom & Jerry's</a>")),
            QStringLiteral("&lt;a href=&quot;x&quot;&gt;Tom &amp; Jerry&apos;s&lt;/a&gt;"));
}

TEST_F(BaseFuncs_, DatesAndMonths) {
  struct Case {
    const char* text;
    const char* pattern;
    const char* expected;
  };
  // The meaning of "mm" depends on its place: the month in "yyyy-mm-dd", but the minutes after
  // "hh", so "hh:mm" gives 09:07. A text without a day counts as the first of the month, and one
  // that names no real date, such as 2023-02-29, gives an empty result instead of an exception.
  for (const Case c :
       {Case{"202401", "yyyy年MM月", "2024年01月"}, Case{"20240105", "yyyy-mm-dd", "2024-01-05"},
        Case{"2024年1月5日", "yyyymmdd", "20240105"}, Case{"2024.1.5", "d.m.yy", "5.1.24"},
        Case{"2024-01-05 09:07:03", "hh:nn:ss", "09:07:03"}, Case{"2024-01-05 09:07:03", "hh:mm", "09:07"},
        Case{"2024-02", "yyyy-mm-dd", "2024-02-01"}, Case{"2024-13-01", "yyyy", ""}, Case{"abc", "yyyy", ""},
        Case{"2024-02-29", "yyyymmdd", "20240229"}, Case{"2023-02-29", "yyyy", ""}, Case{"2024-0a-05", "yyyy", ""},
        Case{" 2024-01-05 ", "yyyymmdd", "20240105"}})
    EXPECT_EQ(funcs->FormatDate(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected))
        << c.text;
  // The result is the month before the given one, and January steps back into the previous year.
  EXPECT_EQ(funcs->GetCurrentIncomeMonth(QStringLiteral("202401")), QStringLiteral("202312"));
  EXPECT_EQ(funcs->GetCurrentIncomeMonth(QStringLiteral("202407")), QStringLiteral("202406"));
  EXPECT_EQ(funcs->PeriodStart(QStringLiteral("202402")), EncodeDate(2024, 2, 1));
  // The last day follows the leap year: February 2024 ends on the 29th.
  EXPECT_EQ(funcs->PeriodEnd(QStringLiteral("202402")), EncodeDate(2024, 2, 29));
  EXPECT_EQ(funcs->PeriodEnd(QStringLiteral("202312")), EncodeDate(2023, 12, 31));
  // The period must be written without a separator; here a wrong form throws, while FormatDate
  // accepts "2024-02".
  EXPECT_THROW(funcs->PeriodStart(QStringLiteral("2024-02")), EConvertError);
  EXPECT_EQ(funcs->StrToDate(QStringLiteral("20240105")), EncodeDate(2024, 1, 5));
  // An empty text is the zero date, not an error.
  EXPECT_EQ(funcs->StrToDate(QString()), TDateTime(0));
  EXPECT_EQ(funcs->StrToDateDef(QStringLiteral("no date"), MinDateTime), MinDateTime);
  EXPECT_EQ(funcs->ConvertToDate(QStringLiteral("2024-01-05 08:30:00")), EncodeDateTime(2024, 1, 5, 8, 30, 0, 0));
  // Trailing characters after a valid date are refused, not ignored.
  EXPECT_THROW(funcs->ConvertToDate(QStringLiteral("2024-01-05x")), EConvertError);
  // A year alone is no period, and the answer is empty rather than an exception.
  EXPECT_EQ(funcs->GetCurrentIncomeMonth(QStringLiteral("2024")), QString());
}

TEST_F(BaseFuncs_, ComparisonsAndChecks) {
  EXPECT_EQ(funcs->CompareText(QStringLiteral("abc"), QStringLiteral("ABC")), 0);
  // Two all-digit texts compare by value, so 9 comes before 10 and leading zeros do not count.
  // With a letter in them they compare as text, which puts A9 after A10 because "9" is greater
  // than "1".
  EXPECT_LT(funcs->CompareGH(QStringLiteral("9"), QStringLiteral("10")), 0);
  EXPECT_EQ(funcs->CompareGH(QStringLiteral("007"), QStringLiteral("7")), 0);
  EXPECT_GT(funcs->CompareGH(QStringLiteral("A9"), QStringLiteral("A10")), 0);
  // The thousands separator is dropped before comparing: 1000.5 against 1001.
  EXPECT_LT(funcs->CompareNumber(QStringLiteral("1,000.5"), QStringLiteral("1001")), 0);
  // The percent sign does not divide by 100: this compares 20 with 3, where 0.2 would come out
  // smaller.
  EXPECT_GT(funcs->CompareRate(QStringLiteral("20%"), QStringLiteral("3")), 0);
  EXPECT_TRUE(funcs->IsMobileNumber(QStringLiteral("13912345678")));
  // This number has ten digits, one fewer than the accepted one above.
  EXPECT_FALSE(funcs->IsMobileNumber(QStringLiteral("1391234567")));
  EXPECT_TRUE(funcs->IsAlphaNumeric(QStringLiteral("91310000AB")));
  EXPECT_FALSE(funcs->IsAlphaNumeric(QStringLiteral("9131-0000")));
  EXPECT_TRUE(funcs->IsDepartmentCode(QStringLiteral("012")));
  EXPECT_FALSE(funcs->IsDepartmentCode(QStringLiteral("0123")));
}

TEST_F(BaseFuncs_, IdentifiersAndTemporaryFilesAreNew) {
  const QString id = funcs->NewID();
  EXPECT_EQ(id.size(), 32);
  EXPECT_NE(funcs->NewID(), id);
  EXPECT_NE(funcs->NewSerialNo(), funcs->NewSerialNo());
  const QString a = funcs->GetTempFileName(QStringLiteral(".~tmp"));
  // The extension may be given with or without its dot; both forms end in ".~tmp".
  const QString b = funcs->GetTempFileName(QStringLiteral("~tmp"));
  EXPECT_NE(a, b);
  EXPECT_TRUE(a.endsWith(QStringLiteral(".~tmp")) && b.endsWith(QStringLiteral(".~tmp")));
  // The file is created together with its name, so a later call cannot hand out the same one.
  EXPECT_TRUE(QFileInfo::exists(a)) << "the name is taken at once";
  EXPECT_TRUE(a.startsWith(root.Path()));
  // The factory's named instance is the global-access service's.
  EXPECT_EQ(BaseFuncs(), funcs);
}

TEST_F(BaseFuncs_, FilesAreEncipheredWithTheKey) {
  const QString plain = Write(QStringLiteral("plain.xml"), QByteArrayLiteral("<taxML>申报 13 bytes?</taxML>"));
  const QString sealed = root.Path() + QStringLiteral("/sealed.dat");
  const QString opened = root.Path() + QStringLiteral("/opened.xml");
  const QString key = GlobalVars()->GetFileCryptKey();
  ASSERT_TRUE(funcs->EncryptFile(plain, sealed, 0, key)) << funcs->GetLastError().toStdString();
  EXPECT_TRUE(QFileInfo::exists(plain)) << "mode 0 keeps the source";
  // The sealed file has to be read here, since the next call deletes it.
  EXPECT_NE(Read(sealed), Read(plain));
  ASSERT_TRUE(funcs->DecryptFile(sealed, opened, 1, key));
  EXPECT_FALSE(QFileInfo::exists(sealed)) << "mode 1 deletes the source";
  EXPECT_EQ(Read(opened), Read(plain));
  // A missing source is reported by the result, not by an exception.
  EXPECT_FALSE(funcs->EncryptFile(root.Path() + QStringLiteral("/missing"), sealed, 0, key));
}

TEST_F(BaseFuncs_, ZipRoundTrip) {
  const QString a = Write(QStringLiteral("in/申报.xml"), QByteArrayLiteral("first"));
  // 100000 bytes exceed one 64 KiB read, so unpacking has to loop. The run of one character packs
  // very tightly, but stays below the 1 MiB from which the ratio limit applies.
  const QString b = Write(QStringLiteral("in/b.xml"), QByteArray(100000, 'x'));
  const QString zip = root.Path() + QStringLiteral("/out/report.zip");
  // The list is separated by CR LF, and the one at its end does not count as a further, empty file
  // name.
  ASSERT_TRUE(funcs->CompressFile(a + QStringLiteral("\r\n") + b + QStringLiteral("\r\n"), zip))
      << funcs->GetLastError().toStdString();
  QString list;
  const QString target = root.Path() + QStringLiteral("/unpacked");
  ASSERT_TRUE(funcs->DecompressFile(zip, target, list)) << funcs->GetLastError().toStdString();
  const QStringList files = list.split(QStringLiteral("\r\n"));
  // Exactly two items also show that the returned list has no separator at its end.
  ASSERT_EQ(files.size(), 2);
  // The entries carry bare file names: the source folder "in" does not reappear below the target.
  EXPECT_EQ(Read(target + QStringLiteral("/申报.xml")), QByteArrayLiteral("first"));
  EXPECT_EQ(Read(target + QStringLiteral("/b.xml")).size(), 100000);

  // A missing file leaves no zip behind.
  const QString broken = root.Path() + QStringLiteral("/out/broken.zip");
  // The valid file comes first, so packing may already have begun when the missing one is met.
  EXPECT_FALSE(funcs->CompressFile(a + QStringLiteral("\r\n") + root.Path() + QStringLiteral("/none.xml"), broken));
  EXPECT_FALSE(QFileInfo::exists(broken));
  EXPECT_FALSE(funcs->GetLastError().isEmpty());
}

TEST_F(BaseFuncs_, EntriesLeavingTheTargetFolderRefuseThePackage) {
  // The target lies two levels below the root, so "../x" would land in feedback/x, which is
  // checked below and is still inside the test's own folder.
  const QString target = root.Path() + QStringLiteral("/feedback/1");
  for (const QByteArray& evil :
       {QByteArrayLiteral("../x"), QByteArrayLiteral("sub/../../x"), QByteArrayLiteral("..\\x"),
        QByteArrayLiteral("/tmp/brevik-x"), QByteArrayLiteral("C:/x")}) {
    // The harmless entry precedes the bad one, so unpacking that wrote entries as it met them
    // would leave good.txt behind.
    const QString zip = RawZip(QStringLiteral("evil.zip"), {QByteArrayLiteral("good.txt"), evil});
    QString list = QStringLiteral("untouched");
    EXPECT_FALSE(funcs->DecompressFile(zip, target, list)) << evil.constData();
    // The list is cleared even on refusal, so a caller never takes old contents for unpacked
    // files.
    EXPECT_TRUE(list.isEmpty());
    EXPECT_FALSE(funcs->GetLastError().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/good.txt"))) << "nothing is written";
    EXPECT_FALSE(QFileInfo::exists(root.Path() + QStringLiteral("/feedback/x")));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/brevik-x")));
    QFile::remove(zip);
  }
}

// A file another program holds can be written as far as the folder and file
// go; only IsFileInUse tells, so that the user learns that it is in use.
TEST_F(BaseFuncs_, AFileInUseIsToldApartFromOneThatCannotBeWritten) {
  const QString free = Write(QStringLiteral("free.xls"), "x");
  const QString held = Write(QStringLiteral("held.xls"), "x");
  QDir().mkpath(root.Path() + QStringLiteral("/folder.xls"));
  // A flock lock belongs to the open file description, so this separate open conflicts with one
  // made by the function under test, even within the same process. That lets the test play the
  // other program.
  const int fd = ::open(QFile::encodeName(held).constData(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  const struct {
    QString path;
    bool inUse, canWrite;
  } cases[] = {
      {free, false, true},
      {held, true, true},
      {root.Path() + QStringLiteral("/new.xls"), false, true},
      {root.Path() + QStringLiteral("/folder.xls"), false, false},
      {root.Path() + QStringLiteral("/missing/new.xls"), false, false},
  };
  // The two answers are independent: the held file is in use and still writable, while a folder or
  // a path below a missing folder is not in use and not writable. A file that does not exist yet
  // is writable when its folder exists.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    EXPECT_EQ(funcs->IsFileInUse(c.path), c.inUse);
    EXPECT_EQ(funcs->CanWriteFile(c.path), c.canWrite);
  }
  ::close(fd);
  // Closing the only descriptor released the lock, so the answer must follow the present state.
  EXPECT_FALSE(funcs->IsFileInUse(held)) << "closed by the other program";
}

// A save goes ahead only into a folder that exists, and never over a file:
// the old one moves aside (or the new one takes a free name).
TEST_F(BaseFuncs_, ASaveIsConfirmedWithoutOverwritingAFile) {
  const QString kept = Write(QStringLiteral("kept.xls"), "old");
  // The name is passed by reference and may come back changed, so the original is kept for
  // comparison.
  QString fileName = kept;
  ASSERT_TRUE(funcs->ConfirmSaveFile(fileName)) << funcs->GetLastError().toStdString();
  // Holds for both permitted outcomes: the old file was moved away, or fileName now differs from
  // kept.
  EXPECT_FALSE(QFileInfo::exists(fileName) && fileName == kept) << "the name is free to write";
  const QStringList files = QDir(root.Path()).entryList({QStringLiteral("kept*.xls")}, QDir::Files);
  // One file, not two, because confirming only frees a name and does not create the new file.
  ASSERT_EQ(files.size(), 1);
  QFile aside(root.Path() + QLatin1Char('/') + files.first());
  ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
  EXPECT_EQ(aside.readAll(), QByteArray("old")) << "the old file is kept aside";

  QString fresh = root.Path() + QStringLiteral("/fresh.xls");
  EXPECT_TRUE(funcs->ConfirmSaveFile(fresh));
  // A name that is already free comes back unchanged.
  EXPECT_EQ(fresh, root.Path() + QStringLiteral("/fresh.xls"));

  QDir().mkpath(root.Path() + QStringLiteral("/folder.xls"));
  // Three refusals: a folder that does not exist, a name taken by a folder, and an empty name.
  for (const QString& refused :
       {root.Path() + QStringLiteral("/missing/new.xls"), root.Path() + QStringLiteral("/folder.xls"), QString()}) {
    SCOPED_TRACE(refused.toStdString());
    QString name = refused;
    EXPECT_FALSE(funcs->ConfirmSaveFile(name));
    EXPECT_FALSE(funcs->GetLastError().isEmpty());
  }
}
