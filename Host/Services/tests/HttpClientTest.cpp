// The host's HTTP client against servers on the loopback address that the
// test starts: plain http, and TLS with certificates the test makes.

#include "Host/Services/tests/HostTestSupport.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostServiceIntfs.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/f_ServiceIntf.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <memory>
#include <thread>

namespace {

using TKey = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using TCert = std::unique_ptr<X509, decltype(&X509_free)>;

void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  X509_add_ext(cert, extension, -1);
  X509_EXTENSION_free(extension);
}

// A certificate for the name, signed by the issuer (itself when none).
TCert MakeCert(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, const char* altNames) {
  TCert cert(X509_new(), &X509_free);
  // The version field counts from zero: 2 means X.509 version 3, the one that may carry
  // extensions.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), issuer ? 2 : 1);
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 86400);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
  // The issuer name is copied at this point, so for a self-signed certificate the common name must
  // already be in the subject.
  X509_set_issuer_name(cert.get(), issuer ? X509_get_subject_name(issuer) : name);
  // Without CA:TRUE, verification would not accept this certificate as the issuer of another.
  if (!issuer) AddExtension(cert.get(), cert.get(), NID_basic_constraints, "critical,CA:TRUE");
  if (altNames) AddExtension(cert.get(), issuer, NID_subject_alt_name, altNames);
  // Signing comes last because the signature covers the fields and extensions set above; a later
  // change would invalidate it.
  X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256());
  return cert;
}

// Skips a null certificate or key. The key goes out unencrypted, so a server can load it without a
// password. A failed ASSERT_TRUE leaves only this function, and the calling test runs on.
void WritePem(const QString& path, X509* cert, EVP_PKEY* key) {
  FILE* file = std::fopen(QFile::encodeName(path).constData(), "w");
  ASSERT_TRUE(file);
  if (cert) PEM_write_X509(file, cert);
  if (key) PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr);
  std::fclose(file);
}

// Fixture that holds the client and the servers of one test. Serve starts a server on its own
// thread, Post drives the client, and the tests then read seen and received, which the handler
// fills before its answer goes out.
class HttpClient_ : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    client = HttpClient();
    ASSERT_TRUE(client);
  }
  void TearDown() override {
    // All servers stop first: listen_after_bind returns only after stop, so a join before it would
    // wait forever.
    for (auto& server : servers) server->stop();
    for (auto& thread : threads) thread.join();
    client = nullptr;
    HostTest::TearDown();
  }
  // Serves POST /echo on a free loopback port: the answer names the headers seen.
  int Serve(httplib::Server& server) {
    // The handler puts the body into the JSON as it is, so "abc" comes back as {"echo":"abc"}. The
    // headers are not part of the answer; they are kept in seen for Header to look up.
    server.Post("/echo", [this](const httplib::Request& request, httplib::Response& response) {
      ++received;
      seen = request.headers;
      response.set_content("{\"echo\":\"" + request.body + "\"}", "application/json");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    // The port is bound before the thread starts, so it is already known here. The thread refers
    // to the server, which must stay alive until TearDown has joined it; the wait below keeps a
    // test from posting or stopping too early.
    threads.emplace_back([&server] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return port;
  }
  bool Post(const QString& url, QByteArray& answer) {
    QBuffer request;
    request.setData("abc");
    request.open(QIODevice::ReadOnly);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    const bool ok = client->Post(url, &request, &out, 0);
    answer = out.data();
    return ok;
  }
  // httplib compares header names without regard to case. An absent header gives a null string.
  QString Header(const char* name) const {
    const auto it = seen.find(name);
    return it == seen.end() ? QString() : QString::fromStdString(it->second);
  }
  IntfPtr<IVariables> Variables() {
    IntfPtr<IServiceFactory> factory;
    GetServiceFactory(factory);
    IntfPtr<IVariables> variables;
    factory->GetVariables(variables);
    return variables;
  }

  IntfPtr<IHttpClient> client;
  // Held by pointer so that a server keeps its address when the vector grows, and so that an
  // SSLServer fits in too.
  std::vector<std::unique_ptr<httplib::Server>> servers;
  std::vector<std::thread> threads;
  httplib::Headers seen;
  int received = 0;
};

}  // namespace

TEST_F(HttpClient_, PostsToTheLoopbackServerWithTheIdentityHeaders) {
  servers.push_back(std::make_unique<httplib::Server>());
  const int port = Serve(*servers.back());
  client->SetServer(0, QStringLiteral("127.0.0.1:%1").arg(port), port, 5000, 0, 0);
  EXPECT_EQ(client->GetBaseUrl(), QStringLiteral("http://127.0.0.1:%1").arg(port));
  client->SetCustomHeaders(QStringLiteral("TaxId=06\r\nVersion="));
  const IntfPtr<IVariables> variables = Variables();
  variables->SetValue(QStringLiteral("DJXH"), QStringLiteral("10111010800000001"));
  variables->SetValue(QStringLiteral("NSRSBH"), QStringLiteral("110108000000001"));
  variables->SetValue(QStringLiteral("token"), QStringLiteral("T0K"));
  const QString logs = root.Path() + QStringLiteral("/logs/");
  client->SetLogPath(logs);
  QByteArray answer;
  ASSERT_TRUE(Post(client->GetBaseUrl() + QStringLiteral("/echo"), answer)) << client->GetLastError().toStdString();
  EXPECT_EQ(answer, QByteArray(R"({"echo":"abc"})"));
  EXPECT_EQ(Header("TaxId"), QStringLiteral("06"));
  EXPECT_EQ(Header("DJXH"), QStringLiteral("10111010800000001"));
  EXPECT_EQ(Header("NSRSBH"), QStringLiteral("110108000000001"));
  EXPECT_EQ(Header("token"), QStringLiteral("T0K"));
  // The log holds one line of metadata: no body, no token.
  const QByteArray log = ReadFile(logs + QStringLiteral("http.log"));
  EXPECT_EQ(log.count('\n'), 1);
  EXPECT_FALSE(log.contains("T0K"));
  EXPECT_FALSE(log.contains("abc"));
  EXPECT_EQ(QDir(logs).entryList(QDir::Files).size(), 1);
  // Kept network files: the bodies too, owner-only.
  client->SetDeleteNetFile(false);
  ASSERT_TRUE(Post(client->GetBaseUrl() + QStringLiteral("/echo"), answer));
  const QStringList files = QDir(logs).entryList(QDir::Files);
  // http.log and two new files from the second post; the first post left only the log.
  EXPECT_EQ(files.size(), 3);
  for (const QString& file : files)
    EXPECT_EQ(QFile(logs + file).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0)
        << file.toStdString();
}

TEST_F(HttpClient_, AnAddressOffTheServerOrPlainHttpElsewhereIsRefusedWithoutAConnection) {
  servers.push_back(std::make_unique<httplib::Server>());
  const int port = Serve(*servers.back());
  client->SetServer(0, QStringLiteral("127.0.0.1:%1").arg(port), port, 5000, 0, 0);
  const QString base = client->GetBaseUrl();
  QByteArray answer;
  // The second address begins with the whole base URL, yet its host is other: everything before
  // the @ is user information. The third has the right host and port and is refused for its user
  // part, the fourth misses the port by one.
  for (const QString& url : {QStringLiteral("http://other.example/echo"), base + QStringLiteral("@other:80/echo"),
                             QStringLiteral("http://user@127.0.0.1:%1/echo").arg(port),
                             QStringLiteral("http://127.0.0.1:%1/echo").arg(port + 1), QStringLiteral("ftp://x/")}) {
    SCOPED_TRACE(url.toStdString());
    EXPECT_FALSE(Post(url, answer));
    EXPECT_FALSE(client->GetLastError().isEmpty());
  }
  // A server that is not on the loopback address is asked over TLS only.
  client->SetServer(0, QStringLiteral("example.invalid:80"), 80, 5000, 0, 0);
  // The address matches the configured server, so the plain scheme is what must be refused, and
  // the message has to mention https.
  EXPECT_FALSE(Post(QStringLiteral("http://example.invalid:80/echo"), answer));
  EXPECT_TRUE(client->GetLastError().contains(QStringLiteral("https")));
  EXPECT_EQ(received, 0);
}

// The three rows share one authority and one server key and differ in the alternative name and in
// whether the client is told of the authority. Both must fit for a post to succeed.
TEST_F(HttpClient_, TlsIsTrustedThroughTheCertificateAuthorityOnlyForItsName) {
  const TKey caKey(EVP_RSA_gen(2048), &EVP_PKEY_free);
  const TCert ca = MakeCert(caKey.get(), "Test CA", nullptr, nullptr, nullptr);
  const TKey serverKey(EVP_RSA_gen(2048), &EVP_PKEY_free);
  const QString folder = root.Path() + QStringLiteral("/tls/");
  QDir().mkpath(folder);
  WritePem(folder + QStringLiteral("ca.pem"), ca.get(), nullptr);
  // name in the certificate, trusted, succeeds
  const struct {
    const char* altNames;
    bool trusted;
    bool ok;
  } rows[] = {{"IP:127.0.0.1", true, true}, {"IP:127.0.0.1", false, false}, {"DNS:other.example", true, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.altNames) + (row.trusted ? " trusted" : " untrusted"));
    const TCert cert = MakeCert(serverKey.get(), "server", ca.get(), caKey.get(), row.altNames);
    WritePem(folder + QStringLiteral("cert.pem"), cert.get(), nullptr);
    WritePem(folder + QStringLiteral("key.pem"), nullptr, serverKey.get());
    // SSLServer reads both files in its constructor, so the next row can overwrite them while this
    // server still runs.
    servers.push_back(
        std::make_unique<httplib::SSLServer>(QFile::encodeName(folder + QStringLiteral("cert.pem")).constData(),
                                             QFile::encodeName(folder + QStringLiteral("key.pem")).constData()));
    const int port = Serve(*servers.back());
    // Written in each row, so that the untrusted one does not inherit the path from the row
    // before.
    GetSubAppInfo()->WriteConfigText(QStringLiteral("HttpClient"), QStringLiteral("CAFile"),
                                     row.trusted ? folder + QStringLiteral("ca.pem") : QString());
    client->SetUseSSL(true);
    client->SetSSLVersion(0);
    client->SetServer(0, QStringLiteral("https://127.0.0.1:%1").arg(port), port, 5000, 0, 0);
    QByteArray answer;
    EXPECT_EQ(Post(client->GetBaseUrl() + QStringLiteral("/echo"), answer), row.ok)
        << client->GetLastError().toStdString();
    if (row.ok) {
      EXPECT_EQ(answer, QByteArray(R"({"echo":"abc"})"));
    }
  }
}
