// The tax office under connections that an attacker or a broken client opens:
// slow ones and malformed ones hold no worker past the deadline and keep no
// valid request waiting; packages with crafted entry names are refused.

#include "Host/Services/NetProtocol.h"
#include "Host/Services/tests/HostTestSupport.h"
#include "TaxOffice/TaxOfficeError.h"
#include "TaxOffice/TaxOfficeServer.h"
#include "TaxOffice/ZipPackage.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

int Connect(int port) {
  const int sock = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  return sock;
}

void SendAll(int sock, const std::string& text) {
  for (size_t at = 0; at < text.size();) {
    const ssize_t sent = send(sock, text.data() + at, text.size() - at, MSG_NOSIGNAL);
    if (sent <= 0) return;
    at += static_cast<size_t>(sent);
  }
}

// What the server answered within the time; empty when it said nothing.
std::string Answer(int sock, std::chrono::milliseconds within) {
  std::string answer;
  const auto until = TClock::now() + within;
  char buffer[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - TClock::now()).count();
    pollfd fd{sock, POLLIN, 0};
    if (left <= 0 || poll(&fd, 1, static_cast<int>(left)) <= 0) break;
    const ssize_t got = recv(sock, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    answer.append(buffer, static_cast<size_t>(got));
  }
  return answer;
}

const std::string kRequestLine =
    std::string("POST ") + kNetPathPrefix + kNetChannelJson + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";

class TaxOfficeServer_ : public HostTest {};

}  // namespace

TEST_F(TaxOfficeServer_, AValidRequestIsAnsweredWhileSlowAndMalformedConnectionsAreOpen) {
  TTaxOfficeServerLimits limits;
  limits.requestDeadline = std::chrono::milliseconds(1000);
  TTaxOfficeServer server(root.Path() + QStringLiteral("/taxoffice"), limits);
  const int port = server.Start(0);

  // Fifty connections that send one header line now and then, never the end.
  std::vector<int> slow;
  for (int i = 0; i < 50; ++i) {
    slow.push_back(Connect(port));
    SendAll(slow.back(), kRequestLine);
  }
  std::atomic<bool> trickling{true};
  std::thread trickle([&] {
    while (trickling) {
      for (const int sock : slow) SendAll(sock, "X-Slow: 1\r\n");
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  });

  // Fifty malformed requests, kept open by their senders.
  std::string manyHeaders = kRequestLine;
  for (int i = 0; i < 10000; ++i) manyHeaders += "X-H" + std::to_string(i) + ": v\r\n";
  const std::pair<std::string, const char*> malformed[] = {
      {kRequestLine + "NoColonHere\r\n\r\n", "400"},
      {kRequestLine + "Content-Length: -1\r\n\r\n", "400"},
      {kRequestLine + "Content-Length: 18446744073709551616\r\n\r\n", "400"},
      {kRequestLine + "Content-Length: 1e3\r\n\r\n", "400"},
      {kRequestLine + "Content-Length: 999999999999\r\n\r\n", "413"},
      {manyHeaders + "\r\n", "431"},
  };
  std::vector<std::pair<int, const char*>> bad;
  for (int i = 0; i < 50; ++i) {
    const auto& [text, status] = malformed[static_cast<size_t>(i) % std::size(malformed)];
    bad.emplace_back(Connect(port), status);
    SendAll(bad.back().first, text);
  }

  // The valid request: an answer within two seconds, here the refusal of an unknown code.
  const auto started = TClock::now();
  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(5, 0);
  const httplib::MultipartFormDataItems items{{kNetFieldBusinessCode, "6999", "", ""}};
  const auto result = client.Post((std::string(kNetPathPrefix) + kNetChannelJson).c_str(), items);
  const auto elapsed = TClock::now() - started;
  ASSERT_TRUE(result) << "no answer";
  EXPECT_EQ(result->status, 200);
  EXPECT_NE(result->body.find("6999"), std::string::npos) << result->body;
  EXPECT_LT(elapsed, std::chrono::seconds(2));

  // Each malformed request was answered with its status at once.
  for (const auto& [sock, status] : bad) {
    const std::string answer = Answer(sock, std::chrono::milliseconds(500));
    EXPECT_EQ(answer.rfind(std::string("HTTP/1.1 ") + status, 0), 0u) << status << ": " << answer.substr(0, 60);
    close(sock);
  }
  // The slow ones are cut at the deadline, however often they send.
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  for (const int sock : slow) {
    char byte = 0;
    pollfd fd{sock, POLLIN, 0};
    ASSERT_GT(poll(&fd, 1, 2000), 0);
    EXPECT_LE(recv(sock, &byte, 1, 0), 0) << "the connection is closed";
  }
  trickling = false;
  trickle.join();
  for (const int sock : slow) close(sock);
}

TEST(ZipPackage, EntryNamesThatAreNoPortablePathsRefuseThePackage) {
  for (const char* name : {"a\n/etc/passwd", "a\rb.xml", "a\x01.xml", "a:b.xml", "a|b.xml", "a?.xml", "../a.xml",
                           "/abs.xml", "C:/x.xml", "a//b.xml"}) {
    SCOPED_TRACE(name);
    const QByteArray package = WriteZip({{QStringLiteral("ok.xml"), "1"}, {QString::fromUtf8(name), "2"}});
    try {
      ReadZip(package);
      ADD_FAILURE() << "read";
    } catch (const ETaxOfficeRefusal& refusal) {
      EXPECT_TRUE(refusal.Message().contains(QStringLiteral("不是可用的文件名"))) << refusal.Message().toStdString();
    }
  }
  EXPECT_EQ(ReadZip(WriteZip({{QStringLiteral("子目录/申报.xml"), "1"}})).front().name,
            QStringLiteral("子目录/申报.xml"));
}
