// What the pass-through reads before it posts: the regional files, the
// server, the TLS version of the enciphered settings, and the checks of the
// request fields that name addresses and folders.

#include "Gateway/OptionWithNoDataBaseConfig.h"

#include "Common/Framework/CipherKeys.h"
#include "Common/Framework/f_VandleDESCryptFile.h"
#include "Host/Services/tests/HostTestSupport.h"

#include "Platform/Exceptions.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

// The placeholders are filled by number, not by position: %3, the timeout, stands before %2, the
// servers. Passing all three to one arg call also keeps a percent sign inside the server text from
// being taken for a placeholder.
QByteArray Communication(const QString& name, const QString& servers, const QString& timeout) {
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CONFIG><COMMUNICATIONS><COMMUNICATION><NAME>%1</NAME>"
             "<TIMEOUT>%3</TIMEOUT><SERVERS>%2</SERVERS></COMMUNICATION></COMMUNICATIONS></CONFIG>")
      .arg(name, servers, timeout)
      .toUtf8();
}

QString Server(const QString& ip, const QString& port) {
  return QStringLiteral("<SERVER><SERVERIP>%1</SERVERIP><PORT>%2</PORT><SERVERACTION>/</SERVERACTION></SERVER>")
      .arg(ip, port);
}

// The test framework builds a new fixture object for each test, so each one gets its own empty
// folder, which is removed with the object.
class PassThroughConfig : public ::testing::Test {
 protected:
  QString Write(const QString& relative, const QByteArray& bytes) {
    return WriteFile(folder.filePath(relative), bytes);
  }
  // Writes the settings in plain, enciphers them to the wanted path and returns that path. The
  // plain file is expected to be gone after the call; the folder listing in the TLS version test
  // depends on it.
  QString SysConfig(const QString& relative, const QByteArray& ini) {
    const QString plain = Write(relative + QStringLiteral(".plain"), ini);
    const QString path = folder.filePath(relative);
    EXPECT_TRUE(EncryptFileEx(plain, path, GatewayCipherKey(), true));
    return path;
  }

  QTemporaryDir folder;
};

}  // namespace

TEST_F(PassThroughConfig, TheRegionsFolderByFourThenTwoCharactersElseDefault) {
  // Ends with a separator because the region's relative path is appended to it directly.
  const QString differ = folder.path() + QLatin1Char('/');
  // The content does not matter, as only the choice of paths is tested. Folder 31 gets no settings
  // file on purpose.
  for (const char* file :
       {"default/MainCommunication.ncc", "default/SysConfig.dat", "3101/ds_differ/MainCommunication.ncc",
        "3101/ds_differ/SysConfig.dat", "31/ds_differ/MainCommunication.ncc"})
    Write(QLatin1String(file), "x");
  // location code, communication file, settings file (below the difference folder)
  const struct {
    const char* code;
    const char* communication;
    const char* sysConfig;
  } rows[] = {
      {"3101", "3101/ds_differ/MainCommunication.ncc", "3101/ds_differ/SysConfig.dat"},
      {"310105", "3101/ds_differ/MainCommunication.ncc", "3101/ds_differ/SysConfig.dat"},
      // only "31" exists, without settings: those fall back to the default
      {"3199", "31/ds_differ/MainCommunication.ncc", "default/SysConfig.dat"},
      {"4401", "default/MainCommunication.ncc", "default/SysConfig.dat"},
      {"", "default/MainCommunication.ncc", "default/SysConfig.dat"},
  };
  // "310105" is cut to "3101", which exists. "3199" has no folder of its own, so its first two
  // characters, "31", are tried next. The two files are looked up separately, so one can come from
  // the region and the other from the default.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.code);
    const TPassThroughConfigFiles files = FindConfigFiles(differ, QLatin1String(row.code));
    EXPECT_EQ(files.Communication, differ + QLatin1String(row.communication));
    EXPECT_EQ(files.SysConfig, differ + QLatin1String(row.sysConfig));
  }
  // Without even a default folder the path is empty rather than the name of a file that does not
  // exist.
  EXPECT_TRUE(FindConfigFiles(differ + QStringLiteral("none/"), QStringLiteral("3101")).Communication.isEmpty());
}

TEST_F(PassThroughConfig, TheNamedCommunicationsLastNonEmptyValuesWin) {
  // The second server of the named communication has an empty address and port 3333. Its port
  // therefore replaces 2222, while the address stays that of the first server, with the blanks
  // around it removed. MAIN stands first in the file and contributes nothing.
  const QString three = Write(
      QStringLiteral("three.ncc"),
      QStringLiteral("<CONFIG><COMMUNICATIONS>"
                     "<COMMUNICATION><NAME>MAIN</NAME><TIMEOUT>1</TIMEOUT><SERVERS>%1</SERVERS></COMMUNICATION>"
                     "<COMMUNICATION><NAME>TavolinFSJSCOMMUNICATION</NAME><TIMEOUT>30000</TIMEOUT>"
                     "<SERVERS>%2%3</SERVERS></COMMUNICATION></COMMUNICATIONS></CONFIG>")
          .arg(Server(QStringLiteral("10.0.0.1"), QStringLiteral("1111")),
               Server(QStringLiteral(" 127.0.0.1 "), QStringLiteral("2222")), Server(QString(), QStringLiteral("3333")))
          .toUtf8());
  TPassThroughServer server;
  ASSERT_TRUE(ReadServerConfig(three, server));
  EXPECT_EQ(server.Address, QStringLiteral("127.0.0.1"));
  EXPECT_EQ(server.Port, 3333);
  EXPECT_EQ(server.Timeout, 30000);
  EXPECT_EQ(server.Action, QStringLiteral("/"));
  // A well-formed file that lacks the named communication is a failure, just like broken XML or a
  // missing file below.
  EXPECT_FALSE(ReadServerConfig(
      Write(
          QStringLiteral("other.ncc"),
          Communication(QStringLiteral("MAIN"), Server(QStringLiteral("h"), QStringLiteral("1")), QStringLiteral("5"))),
      server));
  EXPECT_FALSE(ReadServerConfig(Write(QStringLiteral("broken.ncc"), "<CONFIG>"), server));
  EXPECT_FALSE(ReadServerConfig(folder.filePath(QStringLiteral("missing.ncc")), server));
}

TEST_F(PassThroughConfig, TheSslVersionIsZeroToThreeElseTwoAndNotANumberFails) {
  // value of sSSLVersion, version
  const std::pair<const char*, int32_t> rows[] = {{"0", 0}, {"3", 3}, {"7", 2}, {"-1", 2}};
  // 7 and -1 lie outside 0 to 3 and give 2, the same as a missing key. Each row writes
  // SysConfig.dat again, so the value must come from the file as it is now.
  for (const auto& [value, version] : rows) {
    SCOPED_TRACE(value);
    EXPECT_EQ(ReadSSLVersion(SysConfig(QStringLiteral("SysConfig.dat"),
                                       QByteArray("[SysConfig]\r\nsSSLVersion=") + value + "\r\n")),
              version);
  }
  // A file without the section gives the default, and so does the empty path below, which is what
  // FindConfigFiles returns when it finds nothing. These settings end their lines with a bare line
  // feed, those above with CR LF; both are read.
  EXPECT_EQ(ReadSSLVersion(SysConfig(QStringLiteral("SysConfig.dat"), "[Other]\nx=1\n")), 2);
  EXPECT_EQ(ReadSSLVersion(QString()), 2);
  // Text that is no number raises instead of falling back, unlike a number out of range.
  EXPECT_THROW(ReadSSLVersion(SysConfig(QStringLiteral("SysConfig.dat"), "[SysConfig]\nsSSLVersion=x\n")), Exception);
  // Deciphered in memory: nothing beside the file.
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("SysConfig.dat")});
}

TEST(PassThroughFields, PathsMonthsAndNumbers) {
  for (const char* good : {"/a", "/quillon/api/J042", "/a-b_c.d~e/f"})
    EXPECT_TRUE(IsPassThroughPath(QLatin1String(good))) << good;
  // Refused are a missing first slash, empty segments, ".." segments, and the characters "@", "?"
  // and blank. A text that starts with two slashes would name another host in a URL.
  for (const char* bad : {"", "a", "//other.example/x", "/../x", "/a/../b", "/a@other:80", "/a?b", "/a b", "/a//b"})
    EXPECT_FALSE(IsPassThroughPath(QLatin1String(bad))) << bad;
  // A slash and 256 letters make 257 characters. Every one of them is allowed, so only the length
  // can be the reason for the refusal.
  EXPECT_FALSE(IsPassThroughPath(QLatin1Char('/') + QString(256, QLatin1Char('a'))));
  for (const char* good : {"202401", "2024-12"}) EXPECT_TRUE(IsIncomeMonthText(QLatin1String(good))) << good;
  // "202413" has six digits but no such month; "20240a" has the right length but a letter in it.
  for (const char* bad : {"", "202413", "2024", "../1", "20240a"})
    EXPECT_FALSE(IsIncomeMonthText(QLatin1String(bad))) << bad;
  EXPECT_TRUE(IsDigitsText(QStringLiteral("10111010800000001")));
  // The leading blank is refused and not trimmed, and an empty text does not count as digits.
  for (const char* bad : {"", "31/../", "3101a", " 31"}) EXPECT_FALSE(IsDigitsText(QLatin1String(bad))) << bad;
}

TEST(PassThroughShippedConfig, TheDefaultNamesTheLoopbackOfficeAndVersionTwo) {
  const QString differ = StageDir() + QStringLiteral("/AppComs/Difference/");
  const TPassThroughConfigFiles files = FindConfigFiles(differ, QStringLiteral("1101"));
  TPassThroughServer server;
  ASSERT_TRUE(ReadServerConfig(files.Communication, server));
  EXPECT_EQ(server.Address, QStringLiteral("127.0.0.1"));
  EXPECT_EQ(server.Port, 7301);
  EXPECT_EQ(server.Timeout, 30000);
  EXPECT_EQ(ReadSSLVersion(files.SysConfig), 2);
  // The key's name must not be readable in the bytes on disk, although the settings can be read
  // through the cipher above.
  EXPECT_FALSE(ReadFile(files.SysConfig).contains("sSSLVersion")) << "kept enciphered";
}
