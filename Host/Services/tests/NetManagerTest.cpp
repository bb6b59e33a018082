/*
 * Tests the host's network manager from request to answer against a small HTTP server run inside
 * the test. Each test writes the server's port into the configuration, builds a request with head
 * values, text or upload files, sends it, and compares what the server recorded or what the caller
 * gets back. The server answers on its own thread, so its record is shared under a lock and read
 * as a copy. Business refusals, timeouts, lost connections and requests refused locally come back
 * as codes from Send, with a text in GetLastError.
 */
#include "HostTestSupport.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Host/Services/NetProtocol.h"
#include "Host/Services/ZipArchive.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <httplib.h>

#include <chrono>
#include <mutex>
#include <thread>

namespace {

// What the loopback test server received of one request.
struct TReceived {
  std::string path;
  std::string businessCode;
  QJsonObject head;
  std::string request;
  // Not cleared between requests: after a second request without files, those of the first are
  // still here.
  std::map<std::string, std::string> files;  // file name -> content
};

// A tax-office stand-in for one test: answers every request with the given
// JSON answer, after an optional delay, and keeps what it received.
class TTestServer {
 public:
  // Returns only once the server is listening, so Port can be used at once. The answer is not
  // changed after this, which lets the handler read it without the lock.
  explicit TTestServer(QJsonObject answer, int delayMs = 0) : FAnswer(std::move(answer)) {
    // The pattern takes a single path segment, so /quillon/file and /quillon/json both arrive
    // here.
    FServer.Post(R"(/quillon/(\w+))", [this, delayMs](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard guard(FLock);
        FReceived.path = req.path;
        // get_file_value gives an empty value for an absent part, and a head that is not JSON
        // becomes an empty object, so a bad request shows up in the test's comparisons.
        FReceived.businessCode = req.get_file_value(kNetFieldBusinessCode).content;
        FReceived.head =
            QJsonDocument::fromJson(QByteArray::fromStdString(req.get_file_value(kNetFieldHead).content)).object();
        FReceived.request = req.get_file_value(kNetFieldRequest).content;
        // Upload parts all carry the same field name, so they are told apart by file name.
        for (const auto& [name, part] : req.files)
          if (name == kNetFieldFile) FReceived.files[part.filename] = part.content;
      }
      // Outside the lock, so Received does not have to wait out the delay.
      if (delayMs) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
      res.set_content(QJsonDocument(FAnswer).toJson().toStdString(), "application/json");
    });
    FPort = FServer.bind_to_any_port("127.0.0.1");
    FThread = std::thread([this] { FServer.listen_after_bind(); });
    while (!FServer.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~TTestServer() {
    // stop makes listen_after_bind return; without it the join would not end. The thread is joined
    // before the members it uses go away.
    FServer.stop();
    FThread.join();
  }
  int Port() const { return FPort; }
  TReceived Received() {
    std::lock_guard guard(FLock);
    return FReceived;
  }

 private:
  QJsonObject FAnswer;
  httplib::Server FServer;
  std::thread FThread;
  std::mutex FLock;
  TReceived FReceived;
  int FPort = 0;
};

// The response is JSON text inside a string, not a nested object, because the caller gets it back
// as text. Code 0 is what Send returns on success.
QJsonObject Answer(int code, const QString& message, const QJsonArray& files = {}) {
  return QJsonObject{{QLatin1String(kNetAnswerCode), code},
                     {QLatin1String(kNetAnswerMessage), message},
                     {QLatin1String(kNetAnswerResponse), QStringLiteral("{\"ok\":true}")},
                     {QLatin1String(kNetAnswerFiles), files}};
}

// JSON cannot hold raw bytes, so the content travels as base64: abc would become YWJj.
QJsonObject AnswerFile(const QString& name, const QByteArray& bytes) {
  return {{QLatin1String(kNetAnswerFileName), name},
          {QLatin1String(kNetAnswerFileData), QString::fromLatin1(bytes.toBase64())}};
}

class NetManager_ : public HostTest {
 protected:
  // The manager must pick up these settings at each Send: the failure test moves one manager from
  // server to server this way.
  void PointAt(int port, int timeoutSeconds = 5) {
    const IntfPtr<ISubAppInfo> app = GetSubAppInfo();
    app->WriteConfigText(QLatin1String(kNetConfigSection), QStringLiteral("Port"), QString::number(port));
    app->WriteConfigText(QLatin1String(kNetConfigSection), QStringLiteral("Timeout"), QString::number(timeoutSeconds));
  }
  QString Upload(const QString& name, const QByteArray& bytes) {
    return WriteFile(root.Path() + QLatin1Char('/') + name, bytes);
  }
  static QByteArray Read(const QString& path) { return ReadFile(path); }
};

}  // namespace

TEST_F(NetManager_, ARequestReachesTheServerAndItsAnswerFilesComeBack) {
  // The second name climbs out of its folder, for the check on the work folder below.
  TTestServer server(Answer(0, {},
                            {AnswerFile(QStringLiteral("SB_HEAD.xml"), QByteArrayLiteral("<head/>")),
                             AnswerFile(QStringLiteral("../反馈.xml"), QByteArrayLiteral("<fk>成功</fk>"))}));
  PointAt(server.Port());
  const IntfPtr<INetManager> net = GetNetManager();
  const IntfPtr<INetRequest> request = net->NewRequest(QStringLiteral("6012"));
  request->GetHead()->SetWYSBH(QStringLiteral("W0001"));
  // Pairs end with a semicolon, and &eq% stands for an equals sign inside a value, so MEMO must
  // arrive as a=b.
  request->GetHead()->SetParams(QStringLiteral("SSQ=202401;SBBZL=SB0703;MEMO=a&eq%b;"));
  request->SetRequestText(QStringLiteral("{\"sblx\":\"0\"}"));
  const IntfPtr<INetFileItem> file = request->GetUploadFiles()->NewItem();
  file->SetName(QStringLiteral("technic_file_FJM.xml"));
  file->SetLocalPath(Upload(QStringLiteral("envelope.xml"), QByteArrayLiteral("<service>信封</service>")));
  request->GetUploadFiles()->Add(file.get());

  ASSERT_EQ(net->Send(request.get()), 0) << net->GetLastError().toStdString();
  EXPECT_TRUE(net->GetLastError().isEmpty());
  EXPECT_EQ(net->GetErrorInfo()->GetCount(), 0);

  const TReceived got = server.Received();
  EXPECT_EQ(got.path, "/quillon/file");
  EXPECT_EQ(got.businessCode, "6012");
  EXPECT_EQ(got.head.value(QStringLiteral("WYSBH")).toString(), QStringLiteral("W0001"));
  EXPECT_EQ(got.head.value(QStringLiteral("SSQ")).toString(), QStringLiteral("202401"));
  EXPECT_EQ(got.head.value(QStringLiteral("MEMO")).toString(), QStringLiteral("a=b"));
  EXPECT_EQ(got.request, "{\"sblx\":\"0\"}");
  ASSERT_EQ(got.files.count("technic_file_FJM.xml"), 1u);
  EXPECT_EQ(QString::fromStdString(got.files.at("technic_file_FJM.xml")), QStringLiteral("<service>信封</service>"));

  EXPECT_EQ(request->GetResponseText(), QStringLiteral("{\"ok\":true}"));
  const IntfPtr<INetFileItems> answers = request->GetResponseFiles();
  ASSERT_EQ(answers->GetCount(), 2);
  EXPECT_EQ(answers->GetItem(0)->GetName(), QStringLiteral("SB_HEAD.xml"));
  EXPECT_EQ(Read(answers->GetItem(0)->GetLocalPath()), QByteArrayLiteral("<head/>"));
  // A name with folders is kept to its file name, inside the work folder.
  EXPECT_EQ(answers->GetItem(1)->GetName(), QStringLiteral("反馈.xml"));
  EXPECT_TRUE(answers->GetItem(1)->GetLocalPath().startsWith(GetSubAppInfo()->GetWorkPath()));
  EXPECT_EQ(Read(answers->GetItem(1)->GetLocalPath()), QByteArrayLiteral("<fk>成功</fk>"));

  // The JSON channel speaks to its own path.
  const IntfPtr<INetManager> json = GetJsonNetManager();
  const IntfPtr<INetRequest> j = json->NewRequest(QStringLiteral("J034"));
  EXPECT_EQ(json->Send(j.get()), 0);
  EXPECT_EQ(server.Received().path, "/quillon/json");
}

TEST_F(NetManager_, TheFileChannelNamesTheCompanyAndPacksAFileSentAsAZip) {
  TTestServer server(Answer(0, {}));
  PointAt(server.Port());
  const IntfPtr<IKjywrInfo> company = GlobalVars()->NewKjywrInfo();
  // This code is expected in the head as nsrsbh, although the request itself is not given it.
  company->SetKJYWRBM(QStringLiteral("110108000000001"));
  GlobalVars()->SetCurrentKjywr(company.get());
  const IntfPtr<INetManager> net = GetNetManager();
  const IntfPtr<INetRequest> request = net->NewRequest(QStringLiteral("6044"));
  const QString zip = root.Path() + QStringLiteral("/ready.zip");
  QString zipError;
  ASSERT_TRUE(ZipFiles({Upload(QStringLiteral("inner.xml"), "<a/>")}, zip, zipError)) << zipError.toStdString();
  // Both are sent under a .zip name, but only the second is a zip on disk. The first must be
  // packed on the way, the second must not be packed again.
  for (const auto& [name, path] : {std::pair{"CompressedFile_1.zip", Upload(QStringLiteral("kkqq.xml"), "<kkqq/>")},
                                   std::pair{"Packed.zip", zip}}) {
    const IntfPtr<INetFileItem> file = request->GetUploadFiles()->NewItem();
    file->SetName(QLatin1String(name));
    file->SetLocalPath(path);
    request->GetUploadFiles()->Add(file.get());
  }
  ASSERT_EQ(net->Send(request.get()), 0) << net->GetLastError().toStdString();
  const TReceived got = server.Received();
  EXPECT_EQ(got.head.value(QStringLiteral("nsrsbh")).toString(), QStringLiteral("110108000000001"));

  // The plain file arrives packed under its own name; the zip as it was.
  const QString packed = WriteFile(root.Path() + QStringLiteral("/got/packed.zip"),
                                   QByteArray::fromStdString(got.files.at("CompressedFile_1.zip")));
  QStringList written;
  QString error;
  ASSERT_TRUE(UnzipFiles(packed, root.Path() + QStringLiteral("/got/out"), written, error)) << error.toStdString();
  ASSERT_EQ(written.size(), 1);
  // The entry inside the archive carries the local file name, not the name the archive was sent
  // under.
  EXPECT_TRUE(written.front().endsWith(QStringLiteral("/kkqq.xml")));
  EXPECT_EQ(Read(written.front()), QByteArrayLiteral("<kkqq/>"));
  EXPECT_EQ(QByteArray::fromStdString(got.files.at("Packed.zip")), Read(zip));
}

TEST_F(NetManager_, FailuresGiveTheirCodeAndAClearText) {
  const IntfPtr<INetManager> net = GetNetManager();
  {
    // A code other than 0 in the answer becomes the result of Send, and the server's own message
    // the error text.
    TTestServer refusing(Answer(2, QStringLiteral("原密码错误")));
    PointAt(refusing.Port());
    const IntfPtr<INetRequest> request = net->NewRequest(QStringLiteral("6029"));
    EXPECT_EQ(net->Send(request.get()), 2);
    EXPECT_EQ(net->GetLastError(), QStringLiteral("原密码错误"));
    EXPECT_EQ(net->GetErrorInfo()->GetCode(), 2);
    EXPECT_EQ(net->GetErrorInfo()->GetText(), QStringLiteral("原密码错误"));
  }
  {
    // The answer takes 2.5 seconds against a limit of 1, and the message names the limit.
    TTestServer slow(Answer(0, {}), 2500);
    PointAt(slow.Port(), 1);
    const IntfPtr<INetRequest> request = net->NewRequest(QStringLiteral("6022"));
    EXPECT_EQ(net->Send(request.get()), nrTimeout);
    EXPECT_TRUE(net->GetLastError().contains(QStringLiteral("未在1秒内应答")));
  }
  int port = 0;
  {
    // Started and destroyed just to get a port number on which nothing listens afterwards.
    TTestServer gone(Answer(0, {}));
    port = gone.Port();
  }
  // The server is down now.
  PointAt(port);
  const IntfPtr<INetRequest> request = net->NewRequest(QStringLiteral("6012"));
  EXPECT_EQ(net->Send(request.get()), nrNoConnection);
  EXPECT_EQ(net->GetLastError(), QStringLiteral("无法连接到税务机关服务器127.0.0.1:%1，请检查网络设置。").arg(port));

  // Requests that cannot be made, and a server that is not on this machine.
  EXPECT_EQ(net->Send(net->NewRequest(QString()).get()), nrFailed);
  const IntfPtr<INetRequest> withMissingFile = net->NewRequest(QStringLiteral("6012"));
  const IntfPtr<INetFileItem> missing = withMissingFile->GetUploadFiles()->NewItem();
  // The server is still down, yet the result is nrFailed and not nrNoConnection: the missing file
  // has to be noticed before a connection is tried.
  missing->SetLocalPath(root.Path() + QStringLiteral("/none.xml"));
  withMissingFile->GetUploadFiles()->Add(missing.get());
  EXPECT_EQ(net->Send(withMissingFile.get()), nrFailed);
  EXPECT_TRUE(net->GetLastError().contains(QStringLiteral("none.xml")));
  GetSubAppInfo()->WriteConfigText(QLatin1String(kNetConfigSection), QStringLiteral("Host"),
                                   QStringLiteral("192.0.2.1"));
  EXPECT_EQ(net->Send(request.get()), nrFailed);
  EXPECT_TRUE(net->GetLastError().contains(QStringLiteral("192.0.2.1")));
}
