// The payroll program's own requests to the tax authority through the
// client ("khdId" 20): the answer as the header asks for it, the refusals
// before anything is sent, the regional server, the transport settings, the
// identity headers and a company entered before that keeps its client.

#include "PayrollDriverFixture.h"

#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/CipherKeys.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/f_VandleDESCryptFile.h"
#include "Platform/TextCodec.h"
#include "TaxOffice/TaxOffice.h"
#include "TaxOffice/TaxOfficeProtocol.h"

#include <QDate>
#include <QDir>

#include <httplib.h>

#include <thread>

namespace {

// Has to equal the DJXH that the fixture writes into the company's row, since a pass-through with
// another number is refused with 10000206.
const QString kDjxh = QStringLiteral("10111010800000002");  // the fixture's company
// Used twice: enciphered in the request that goes through the driver, and plain when the office is
// asked directly, so that the two answers can be compared.
const QString kBody = QStringLiteral("{\"djxh\":\"10111010800000002\",\"swjgdm\":\"\",\"hqkzxx\":\"Y\"}");
constexpr int kDeadPort = 1;  // nothing listens there

// CryptBytes changes its argument, so the work is done on a copy. The result is raw bytes, fit for
// a settings file; Encoded adds Base64 for use in JSON.
QByteArray Enciphered(const QByteArray& plain) {
  QByteArray cipher = plain;
  TDes(GatewayCipherKey()).CryptBytes(cipher, false);
  return cipher;
}

QString Encoded(const QString& plain) { return QString::fromLatin1(Enciphered(plain.toUtf8()).toBase64()); }

// Undoes Encoded in reverse order, Base64 first and then the cipher. A failed decryption is
// recorded as a test failure, but the caller still gets a value back.
QByteArray Deciphered(const QString& text) {
  QByteArray plain;
  EXPECT_TRUE(DecryptTextDES(QByteArray::fromBase64(text.toLatin1()), GatewayCipherKey(), plain));
  return plain;
}

// Server address and path are fixed and the port alone varies, so a test decides with it whether a
// folder leads to the office, to a server of its own or to nowhere.
QByteArray Communication(int port) {
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CONFIG><COMMUNICATIONS><COMMUNICATION>"
             "<NAME>TavolinFSJSCOMMUNICATION</NAME><TIMEOUT>5000</TIMEOUT><SERVERS><SERVER>"
             "<SERVERIP>127.0.0.1</SERVERIP><SERVERACTION>/quillon/api/</SERVERACTION><PORT>%1</PORT>"
             "</SERVER></SERVERS></COMMUNICATION></COMMUNICATIONS></CONFIG>")
      .arg(port)
      .toUtf8();
}

// A missing "success" member counts as a failure.
bool Success(const TJsonValue& answer) {
  const TJsonValue* success = answer.Find(QStringLiteral("success"));
  return success && success->ToBool();
}

class PayrollPassThrough : public PayrollDriverFixture {
 protected:
  void SetUp() override {
    // The base comes first, because Server writes into the installation that it creates and asks
    // for the port of the office that it starts.
    PayrollDriverFixture::SetUp();
    Server(QStringLiteral("default"), office->Port());
  }

  // The regional server of a difference folder ("default" or a region's ds_differ).
  void Server(const QString& folder, int port) {
    Replace(Difference(folder) + QStringLiteral("MainCommunication.ncc"), Communication(port));
  }
  // This settings file is stored enciphered with the gateway key, unlike the server file, which is
  // plain XML.
  void Settings(const QString& folder, const QByteArray& ini) {
    Replace(Difference(folder) + QStringLiteral("SysConfig.dat"), Enciphered(ini));
  }
  // The default folder holds its files directly, and a region has one more level: "3101" gives
  // AppComs/Difference/3101/ds_differ/.
  static QString Difference(const QString& folder) {
    return QStringLiteral("AppComs/Difference/") + folder +
           (folder == u"default" ? QStringLiteral("/") : QStringLiteral("/ds_differ/"));
  }

  // A pass-through request; members replace or add to the usual ones (a null value removes one).
  QString Pass(const QString& header, const std::vector<std::pair<QString, TJsonValue>>& members = {}) {
    TJsonValue request = TJsonValue::Object();
    request.Set(QStringLiteral("khdId"), 20);
    request.Set(QStringLiteral("url"), QStringLiteral("/quillon/api/J042"));
    // Header and body travel enciphered and in Base64, while the address and the identity fields
    // stay plain.
    request.Set(QStringLiteral("header"), Encoded(header));
    request.Set(QStringLiteral("body"), Encoded(kBody));
    request.Set(QStringLiteral("djxh"), kDjxh);
    request.Set(QStringLiteral("nsrsbh"), kNumber);
    request.Set(QStringLiteral("locationCode"), QStringLiteral("1101"));
    request.Set(QStringLiteral("sdyf"), QStringLiteral("2024-01"));
    // A null value serves as the mark for removal, so this helper cannot send a member whose value
    // is null.
    for (const auto& [name, value] : members)
      if (value.IsNull())
        request.Remove(name);
      else
        request.Set(name, value);
    return Request(request.ToJson());
  }
  // Turns both options off explicitly. An empty header object asks for the same, as the first test
  // shows by sending both.
  static QString Plain() { return QStringLiteral("{\"encryption\":false,\"encoding\":false}"); }

  // Hides the fixture's Run with its raw arguments. Send still reaches that one, because the call
  // is bound in the base class and Run is not virtual. An empty key text sends the request without
  // a key.
  TDriverRun Run(const QStringList& files, const QString& withKey) {
    GetDBMechanism()->GetConnection()->SetConnected(false);
    TDriverRun run = Send(files, withKey);
    EXPECT_EQ(run.Answers.size(), files.size()) << run.Errors.toStdString();
    return run;
  }
  TDriverRun Run(const QStringList& files) { return Run(files, keyFile); }

  // What the office answers for the company's J042, asked directly.
  TJsonValue OfficeAnswer() {
    // Calls the office object in this process, without HTTP. Such a call is not among the recorded
    // pass-through heads: the first test makes one and still counts two heads after two posts.
    TTaxRequest request;
    request.businessCode = QStringLiteral("J042");
    request.requestText = kBody;
    request.head.insert(QLatin1String(kHeadNsrsbh), kNumber);
    request.head.insert(QStringLiteral("djxh"), kDjxh);
    return TJsonValue::Parse(office->Office().Handle(request).response);
  }

  // Hidden files are included, so a temporary file with a leading dot would be noticed. A folder
  // that does not exist gives an empty list.
  QStringList LeftInTemp() const {
    return QDir(root.Path() + QStringLiteral("/temp/gateway")).entryList(QDir::Files | QDir::Hidden);
  }
  // The number of pass-through requests that reached the office; zero shows that a refusal came
  // before the sending.
  size_t Posted() { return office->Office().PassThroughHeads().size(); }
};

}  // namespace

TEST_F(PayrollPassThrough, APlainAnswerIsTheOfficesJsonWithItsChineseEscaped) {
  const TJsonValue expected = OfficeAnswer();
  // If the expected name were empty, the checks on escaped characters would have little to work
  // on.
  ASSERT_FALSE(expected.TextAt(QStringLiteral("data.qyxx.jcxx.nsrmc")).isEmpty());
  // The first request carries a token and spells out both options; the second has neither. Their
  // data must still be equal.
  const TDriverRun run =
      Run({Pass(Plain(), {{QStringLiteral("token"), Encoded(QStringLiteral("T-1"))}}), Pass(QStringLiteral("{}"))});
  ASSERT_EQ(run.Answers.size(), 2);
  for (int i : {0, 1}) {
    SCOPED_TRACE(run.Answers[i].toStdString());
    const TJsonValue answer = run.Answer(i);
    ASSERT_TRUE(Success(answer));
    ASSERT_TRUE(answer.Find(QStringLiteral("data")));
    // Both sides are parsed and written again by the same code, so the escapes in the raw text
    // make no difference and the values are what counts.
    EXPECT_EQ(answer.Find(QStringLiteral("data"))->ToJson(), expected.ToJson()) << "member for member";
    // Looks at each UTF-16 unit of the raw line; a Chinese character left unescaped would lie far
    // above 0x7F.
    for (const QChar c : run.Answers[i]) ASSERT_LT(c.unicode(), 0x80) << "the text is ASCII";
  }
  EXPECT_TRUE(run.Answers[0].contains(QStringLiteral("\\u5317\\u4eac"))) << "北京 as escapes";
  EXPECT_TRUE(LeftInTemp().isEmpty()) << LeftInTemp().join(u' ').toStdString();

  // The identity headers; the token only with the request that carried it.
  const auto heads = office->Office().PassThroughHeads();
  // Fatal on purpose, because the checks on heads[0] and heads[1] below need both entries.
  ASSERT_EQ(heads.size(), 2u);
  for (const auto& [code, head] : heads) {
    EXPECT_EQ(code, QStringLiteral("J042"));
    EXPECT_EQ(head.value(QStringLiteral("DJXH")), kDjxh);
    EXPECT_EQ(head.value(QStringLiteral("NSRSBH")), kNumber);
    EXPECT_EQ(head.value(QStringLiteral("REQSOURCE")), QStringLiteral("GT3.Tavolin.KJXT.TIVRA2"));
    EXPECT_EQ(head.value(QStringLiteral("TaxId")), QStringLiteral("06"));
    EXPECT_FALSE(head.value(QStringLiteral("VERSION")).isEmpty()) << "the proxy's version";
  }
  // The recorded head shows asterisks and not T-1, so the test can tell that a token came but does
  // not see its value.
  EXPECT_EQ(heads[0].second.value(QStringLiteral("token")), QStringLiteral("******"));
  EXPECT_FALSE(heads[1].second.contains(QStringLiteral("token")));
}

TEST_F(PayrollPassThrough, AnEncipheredAnswerIsTheSavedGbkFileZippedOrNot) {
  const TJsonValue expected = OfficeAnswer();
  // The first request asks for enciphering and zipping, the second for enciphering alone. Both end
  // up as Base64 text in data.text.
  const TDriverRun run = Run(
      {Pass(QStringLiteral("{\"encryption\":true,\"encoding\":true}")), Pass(QStringLiteral("{\"encryption\":true}"))});
  ASSERT_EQ(run.Answers.size(), 2);
  ASSERT_TRUE(Success(run.Answer(0))) << run.Answers[0].toStdString();
  ASSERT_TRUE(Success(run.Answer(1))) << run.Answers[1].toStdString();
  // The file inside the archive is named after the registration number, an underscore and the
  // current day, so the name has to be rebuilt here to find it.
  const QString name = kDjxh + QLatin1Char('_') + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));

  // The order on the way back is Base64, cipher, archive: the deciphered bytes are the zip file
  // itself and are saved so that DecompressFile can open it.
  const QString zip = WriteFile(root.Path() + QStringLiteral("/answer.zip"),
                                Deciphered(run.Answer(0).TextAt(QStringLiteral("data.text"))));
  const QString folder = root.Path() + QStringLiteral("/unzipped/");
  QString list;
  ASSERT_TRUE(GetBaseFuncs()->DecompressFile(zip, folder, list)) << GetBaseFuncs()->GetLastError().toStdString();
  const QByteArray zipped = ReadFile(folder + name + QStringLiteral(".json"));
  const QByteArray plain = Deciphered(run.Answer(1).TextAt(QStringLiteral("data.text")));
  // Both ways must lead to the same GBK bytes in meaning: decoded and parsed, each equals the
  // office's own answer.
  for (const QByteArray& gbk : {zipped, plain}) {
    ASSERT_FALSE(gbk.isEmpty());
    EXPECT_EQ(TJsonValue::Parse(DecodeText(gbk, "GBK")).ToJson(), expected.ToJson());
  }
  EXPECT_TRUE(LeftInTemp().isEmpty()) << LeftInTemp().join(u' ').toStdString();
}

TEST_F(PayrollPassThrough, ARequestItCannotTrustIsRefusedBeforeAnythingIsSent) {
  const QString wrong = WriteKey(QStringLiteral("wrong.txt"), QStringLiteral("AAAA-BBBB"));
  // One refusal: the members that turn a valid request into a wrong one, passed on to Pass, and
  // the code it should answer.
  struct TCase {
    const char* name;
    std::vector<std::pair<QString, TJsonValue>> members;
    const char* code;
  };
  // clang-format off
  const TCase cases[] = {
    // The Part's missing fields.
    {"no url", {{QStringLiteral("url"), TJsonValue()}}, "10000001"},
    {"no header", {{QStringLiteral("header"), TJsonValue()}}, "10000001"},
    {"an empty body", {{QStringLiteral("body"), Encoded(QString())}}, "10000001"},
    // Addresses that would leave the configured server or the log folder.
    {"another host", {{QStringLiteral("url"), QStringLiteral("//other.example/x")}}, "10000001"},
    {"a parent folder", {{QStringLiteral("url"), QStringLiteral("/../x")}}, "10000001"},
    {"user information", {{QStringLiteral("url"), QStringLiteral("/a@other:80")}}, "10000001"},
    {"dots that name a parent", {{QStringLiteral("url"), QStringLiteral("/./.")}}, "10000001"},
    // Fields that name folders.
    {"a month that is none", {{QStringLiteral("sdyf"), QStringLiteral("../2024")}}, "10000001"},
    {"a region that is no number", {{QStringLiteral("locationCode"), QStringLiteral("31/..")}}, "10000001"},
    // The caller: another company's registration number under this company's key.
    {"another company's djxh", {{QStringLiteral("djxh"), QStringLiteral("10111010800000001")}}, "10000206"},
  };
  // clang-format on
  QStringList files;
  // Each request differs from a valid one by a single member, so the code can be put down to that
  // member. All share one driver run, which also shows that a refusal does not stop the next
  // request.
  for (const TCase& c : cases) files << Pass(Plain(), c.members);
  const TDriverRun run = Run(files);
  // The answers are matched to the cases by position, so their number has to agree before the loop
  // indexes them.
  ASSERT_EQ(run.Answers.size(), static_cast<qsizetype>(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    const TJsonValue answer = run.Answer(static_cast<int>(i));
    EXPECT_EQ(Code(answer), QLatin1String(cases[i].code)) << run.Answers[static_cast<int>(i)].toStdString();
    EXPECT_FALSE(Success(answer));
    // A refusal still carries "data", as an empty object.
    EXPECT_EQ(answer.Find(QStringLiteral("data"))->ToJson(), QStringLiteral("{}"));
  }
  // The request itself is valid this time. A missing key and a wrong one answer with the same code
  // as another company's number.
  EXPECT_EQ(Code(Run({Pass(Plain())}, QString()).Answer(0)), QStringLiteral("10000206")) << "no key";
  EXPECT_EQ(Code(Run({Pass(Plain())}, wrong).Answer(0)), QStringLiteral("10000206")) << "a wrong key";
  // Checked last, so that it covers the table of cases as well as the two runs with bad keys.
  EXPECT_EQ(Posted(), 0u) << "the office received nothing";
}

TEST_F(PayrollPassThrough, TheRegionsFolderNamesTheServer) {
  struct TCase {
    const char* locationCode;
    const char* served;  // the folder that names the office; the others name a port nobody serves
  };
  // The search goes from the full code to its first two digits and then to the default: 3101 has a
  // folder, 3199 falls back to 31, and 4401 finds neither and takes the default.
  const TCase cases[] = {{"3101", "3101"}, {"3199", "31"}, {"4401", "default"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.locationCode);
    // All three folders are written anew in each round, so nothing is left from the round before.
    // As the other two lead to a dead port, a success proves which folder was read.
    for (const char* folder : {"3101", "31", "default"})
      Server(QLatin1String(folder), qstrcmp(folder, c.served) == 0 ? office->Port() : kDeadPort);
    const TDriverRun run =
        Run({Pass(Plain(), {{QStringLiteral("locationCode"), QString::fromLatin1(c.locationCode)}})});
    ASSERT_EQ(run.Answers.size(), 1);
    EXPECT_TRUE(Success(run.Answer(0))) << run.Answers[0].toStdString();
  }
}

TEST_F(PayrollPassThrough, TransportSettingsAndFailedPostsAnswerTheirCodes) {
  // An answer that is no JSON, from a server of the region.
  httplib::Server plain;
  // The reply arrives in good order but cannot be parsed, which answers 10000802; a post that gets
  // no reply answers 10000801 further down.
  plain.Post("/quillon/api/J042", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("没有JSON", "text/plain");
  });
  // A character the narrow code page cannot hold.
  plain.Post("/quillon/api/J043", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("{\"name\":\"张😀\"}", "application/json");
  });
  // The port is bound before the thread starts, because the number has to be known for the
  // region's server file.
  const int plainPort = plain.bind_to_any_port("127.0.0.1");
  // Listening blocks until stop is called, so it needs a thread of its own. The wait after it
  // keeps the driver from posting before the server accepts connections.
  std::thread serving([&] { plain.listen_after_bind(); });
  while (!plain.is_running()) std::this_thread::yield();
  // Region 4401 leads to this server, while regions 3101 and 3102 lead to the real office and
  // differ in their settings alone.
  Server(QStringLiteral("4401"), plainPort);
  // A TLS version outside 0 to 3 is 2; one that is no number fails the request.
  Settings(QStringLiteral("3101"), "[SysConfig]\nsSSLVersion=7\n");
  Server(QStringLiteral("3101"), office->Port());
  Settings(QStringLiteral("3102"), "[SysConfig]\nsSSLVersion=x\n");
  Server(QStringLiteral("3102"), office->Port());
  // Builds the member list that makes Pass send another region code.
  const auto region = [](const char* code) {
    return std::vector<std::pair<QString, TJsonValue>>{{QStringLiteral("locationCode"), QString::fromLatin1(code)}};
  };
  const TDriverRun run =
      Run({Pass(Plain(), region("4401")), Pass(Plain(), region("3101")), Pass(Plain(), region("3102")),
           Pass(QStringLiteral("{\"encryption\":true}"), {{QStringLiteral("url"), QStringLiteral("/quillon/api/J043")},
                                                          {QStringLiteral("locationCode"), QStringLiteral("4401")}})});
  // Stop ends the blocking listen call, so that join can return. Both come before the next ASSERT,
  // since leaving the test with a joinable thread would end the whole program.
  plain.stop();
  serving.join();
  ASSERT_EQ(run.Answers.size(), 4);
  EXPECT_EQ(Code(run.Answer(0)), QStringLiteral("10000802")) << run.Answers[0].toStdString();
  EXPECT_TRUE(Success(run.Answer(1))) << run.Answers[1].toStdString();
  // The complete text is compared: this failure carries neither a code nor a message.
  EXPECT_EQ(run.Answers[2], QStringLiteral("{\"data\":{},\"success\":false}"));
  // The saved GBK file holds the same JSON value: the character as its escape.
  EXPECT_EQ(Deciphered(run.Answer(3).TextAt(QStringLiteral("data.text"))),
            EncodeText(u"{\"name\":\"张\\ud83d\\ude00\"}", "GBK"))
      << run.Answers[3].toStdString();

  // The default folder still names the office's port, but nobody answers there any more, so the
  // post itself fails.
  office->Stop();
  const TJsonValue stopped = Run({Pass(Plain())}).Answer(0);
  EXPECT_EQ(Code(stopped), QStringLiteral("10000801"));
  EXPECT_EQ(stopped.TextAt(QStringLiteral("message")),
            QStringLiteral("发送请求异常，请稍候再试或联系软件服务商协助解决！"));
}

TEST_F(PayrollPassThrough, ACompanyEnteredBeforeKeepsItsClientThroughAPassThrough) {
  // The pass-through stands between the entry and an ordinary request of the same company. If it
  // replaced or closed the entered client, the third answer would suffer; the fourth shows that
  // the way back works too.
  const TDriverRun run = Run(
      {Entry(), Pass(Plain()),
       Request(QStringLiteral("{\"khdId\":1,\"nsrsbh\":\"%1\",\"sdyf\":\"2024-01\"}").arg(kNumber)), Pass(Plain())});
  ASSERT_EQ(run.Answers.size(), 4);
  EXPECT_TRUE(Success(run.Answer(1))) << run.Answers[1].toStdString();
  EXPECT_TRUE(Success(run.Answer(2))) << "served by the entered client: " << run.Answers[2].toStdString();
  EXPECT_TRUE(Success(run.Answer(3))) << run.Answers[3].toStdString();
  EXPECT_TRUE(run.Errors.contains(QStringLiteral("service factory: started"))) << run.Errors.toStdString();
}
