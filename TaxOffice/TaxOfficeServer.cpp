/*
 * Serves the tax office over HTTP on 127.0.0.1. Each connection gets one deadline; its head is
 * read ahead and checked, and only then does httplib parse the same bytes again from the stream
 * and route the request. Channel posts are turned into a TTaxRequest, handled by FOffice and
 * answered as JSON with base64 files, while the QR code page answers in HTML. Handlers run on the
 * server's worker threads and share FOffice. Start binds, publishes the confirmation address and
 * then runs the listener on FThread; Stop ends the listener and joins that thread.
 */
#include "TaxOfficeServer.h"

#include "NoticeServices.h"
#include "PassThroughRoute.h"

#include "StaticPages.h"

#include "TaxOfficeProtocol.h"

#include "Common/Framework/f_Base64.h"
#include "Host/Services/NetProtocol.h"
#include "Platform/Exceptions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <httplib.h>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>

using TClock = std::chrono::steady_clock;

namespace {

// The largest request the tax office reads: an envelope with its package.
constexpr unsigned long long kMaxRequestBytes = 64 * 1024 * 1024;
// Counts the members of the JSON head field, not the HTTP header lines, which have their own
// limit: 64 members pass, 65 are refused.
constexpr int kMaxHeadValues = 64;

QString Text(const std::string& bytes) { return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())); }

// The request as the tax office sees it; a request that cannot be read gives
// the reason instead.
bool ReadRequest(const httplib::Request& http, TTaxRequest& request, QString& reason) {
  // The fields are read as multipart parts, and a missing part reads as empty content, so a
  // missing and an empty business code end in the same refusal.
  if (!http.is_multipart_form_data()) {
    reason = QStringLiteral("请求不是multipart/form-data格式。");
    return false;
  }
  request.businessCode = Text(http.get_file_value(kNetFieldBusinessCode).content).trimmed();
  if (request.businessCode.isEmpty()) {
    reason = QStringLiteral("请求缺少业务代码ywdm。");
    return false;
  }
  const std::string head = http.get_file_value(kNetFieldHead).content;
  // The head is optional: without one, request.head stays empty and the request still goes on.
  if (!head.empty()) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(head), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject() || document.object().size() > kMaxHeadValues) {
      reason = QStringLiteral("请求头不是有效的JSON对象。");
      return false;
    }
    const QJsonObject values = document.object();
    // Only JSON strings keep their value. A number such as {"sblxDm": 0} arrives as the key with
    // an empty text, so senders must quote every value.
    for (auto it = values.begin(); it != values.end(); ++it) request.head.insert(it.key(), it.value().toString());
  }
  request.requestText = Text(http.get_file_value(kNetFieldRequest).content);
  // Several parts may carry the file field's name and each becomes an entry; parts under other
  // names are passed over.
  for (const auto& [name, part] : http.files)
    if (name == kNetFieldFile) request.files.push_back({Text(part.filename), QByteArray::fromStdString(part.content)});
  return true;
}

// File contents are arbitrary bytes, which JSON text cannot hold, hence the base64. The files
// member is present even when there are none, as an empty array.
std::string AnswerBody(const TTaxAnswer& answer) {
  QJsonArray files;
  for (const TZipEntry& file : answer.files)
    files.append(QJsonObject{{QLatin1String(kNetAnswerFileName), file.name},
                             {QLatin1String(kNetAnswerFileData), Base64EncodeStr(file.data)}});
  const QJsonObject body{{QLatin1String(kNetAnswerCode), answer.code},
                         {QLatin1String(kNetAnswerMessage), answer.message},
                         {QLatin1String(kNetAnswerResponse), answer.response},
                         {QLatin1String(kNetAnswerFiles), files}};
  return QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString();
}

// The confirmation page of a QR code, as the phone shows it: the form, or
// the outcome of an answer.
std::string QRCodePage(const QString& message, bool withForm) {
  // The message goes into the markup unescaped, so callers must pass fixed texts. The form names
  // no action address, so the browser posts it back to the page's own address, which keeps the
  // code's identifier in the path.
  QString page =
      QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>扫码登录确认</title></head><body>");
  if (!message.isEmpty()) page += QStringLiteral("<p>%1</p>").arg(message);
  if (withForm)
    page += QStringLiteral(
        "<form method=\"post\"><p>登录账号：<input name=\"account\"></p>"
        "<p>密码：<input name=\"password\" type=\"password\"></p>"
        "<p><button name=\"action\" value=\"confirm\">确认</button> "
        "<button name=\"action\" value=\"cancel\">取消</button></p></form>");
  page += QStringLiteral("</body></html>");
  return page.toStdString();
}

// --- connections

void PeerOf(int sock, bool local, std::string& ip, int& port) {
  // Reads the socket's own address when local is true, else the other end's. On failure or for an
  // address that is not IPv4, ip stays empty and port 0.
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  ip.clear();
  port = 0;
  sockaddr* raw = reinterpret_cast<sockaddr*>(&address);
  if ((local ? getsockname(sock, raw, &length) : getpeername(sock, raw, &length)) != 0 || address.ss_family != AF_INET)
    return;
  const auto* in = reinterpret_cast<const sockaddr_in*>(&address);
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
  ip = text;
  port = ntohs(in->sin_port);
}

// A connection's socket read and written against one deadline for the whole
// request; the bytes of the head read ahead are given out first.
class TDeadlineStream final : public httplib::Stream {
 public:
  // The deadline is a point in time, not a timeout per call, so a sender that trickles bytes does
  // not gain time with each one.
  TDeadlineStream(int sock, TClock::time_point deadline) : FSocket(sock), FDeadline(deadline) {}

  // Bytes read ahead count as readable without asking the socket. A small request may already lie
  // wholly in FAhead, and polling would then wait for data that never comes.
  bool is_readable() const override { return FAhead.size() > FAheadAt || Wait(POLLIN); }
  bool is_writable() const override { return Wait(POLLOUT); }
  ssize_t read(char* ptr, size_t size) override {
    // Gives out what is left of FAhead before touching the socket, and never mixes the two in one
    // call. With 300 bytes ahead and a size of 200, the calls return 200, then 100, and the third
    // receives from the socket.
    if (FAhead.size() > FAheadAt) {
      const size_t count = std::min(size, FAhead.size() - FAheadAt);
      std::memcpy(ptr, FAhead.data() + FAheadAt, count);
      FAheadAt += count;
      return static_cast<ssize_t>(count);
    }
    return Receive(ptr, size);
  }
  ssize_t write(const char* ptr, size_t size) override {
    if (!Wait(POLLOUT)) return -1;
    ssize_t sent = 0;
    // MSG_NOSIGNAL makes a connection closed by the other side an error return instead of a
    // SIGPIPE that would end the process. Fewer bytes than asked may be sent, so callers must
    // loop.
    do sent = send(FSocket, ptr, size, MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    return sent;
  }
  void get_remote_ip_and_port(std::string& ip, int& port) const override { PeerOf(FSocket, false, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { PeerOf(FSocket, true, ip, port); }
  socket_t socket() const override { return FSocket; }

  // Reads up to the empty line that ends the head, at most limit bytes; false
  // when the connection ends, the deadline passes or the head is longer. What
  // was read is given out again from the start.
  bool ReadHead(size_t limit, std::string& head) {
    char buffer[4096];
    for (;;) {
      // The end is looked for before the size is compared, so body bytes that arrived together
      // with a complete head do not get it refused. FAheadAt is left at 0, which lets the server
      // read the head again.
      const size_t end = FAhead.find("\r\n\r\n");
      if (end != std::string::npos) {
        // Keeps the line break of the last header line but not the empty line. HeadFault relies on
        // every line ending in one.
        head = FAhead.substr(0, end + 2);
        return true;
      }
      if (FAhead.size() > limit) return false;
      const ssize_t got = Receive(buffer, sizeof buffer);
      if (got <= 0) return false;
      FAhead.append(buffer, static_cast<size_t>(got));
    }
  }
  // Answers a refused head at once and closes the connection.
  void Answer(int status, const char* reason, const std::string& text) {
    // The length counts the UTF-8 bytes of the text, not its characters. The header only announces
    // the close; the caller closes the socket.
    const std::string response =
        "HTTP/1.1 " + std::to_string(status) + " " + reason +
        "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " + std::to_string(text.size()) +
        "\r\nConnection: close\r\n\r\n" + text;
    for (size_t at = 0; at < response.size();) {
      const ssize_t sent = write(response.data() + at, response.size() - at);
      if (sent <= 0) break;
      at += static_cast<size_t>(sent);
    }
  }

 private:
  ssize_t Receive(char* ptr, size_t size) {
    if (!Wait(POLLIN)) return -1;
    ssize_t got = 0;
    // A signal only restarts the call. A result of 0, the other side having finished sending, is
    // passed on and ends ReadHead.
    do got = recv(FSocket, ptr, size, 0);
    while (got < 0 && errno == EINTR);
    return got;
  }
  bool Wait(short events) const {
    // The time left is worked out anew for each wait; less than a whole millisecond counts as
    // passed.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(FDeadline - TClock::now()).count();
    if (left <= 0) return false;
    pollfd fd{FSocket, events, 0};
    int ready = 0;
    // One wait lasts 60 seconds at most, which also keeps the value within an int. Silence for
    // that long fails the wait even when the deadline is further off.
    do ready = poll(&fd, 1, static_cast<int>(std::min<long long>(left, 60'000)));
    while (ready < 0 && errno == EINTR);
    // A hang-up counts as ready so that the following call can fetch remaining bytes or see the
    // end itself.
    return ready > 0 && (fd.revents & (events | POLLHUP)) != 0;
  }

  int FSocket;
  TClock::time_point FDeadline;
  std::string FAhead;
  size_t FAheadAt = 0;
};

// What is wrong with the head of a request; empty when it may be read.
// Every header line needs its colon, and a length must be a plain number
// the server takes.
std::string HeadFault(const std::string& head, const TTaxOfficeServerLimits& limits, int& status) {
  // The status means something only when a text is returned; a sound head leaves 400 here too.
  status = 400;
  size_t at = head.find("\r\n");
  if (at == std::string::npos || at == 0) return "请求行无效。";
  int count = 0;
  for (at += 2; at < head.size();) {
    const size_t end = head.find("\r\n", at);
    const std::string line = head.substr(at, end - at);
    at = end + 2;
    // Exactly maxHeaders lines pass; the next one gives 431.
    if (++count > limits.maxHeaders) {
      status = 431;
      return "请求头超过" + std::to_string(limits.maxHeaders) + "个。";
    }
    const size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0) return "请求头缺少冒号。";
    std::string name = line.substr(0, colon);
    // Header names are case-insensitive, so the name is lowered before it is compared.
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (name != "content-length") continue;
    // Trims blanks around the value: "Content-Length:  42 " leaves begin at the 4 and stop just
    // behind the 2. An all-blank value must be turned away before the pointers are formed.
    const size_t first = line.find_first_not_of(" \t", colon + 1);
    const size_t last = line.find_last_not_of(" \t");
    if (first == std::string::npos) return "Content-Length无效。";
    unsigned long long length = 0;
    const char* begin = line.data() + first;
    const char* stop = line.data() + last + 1;
    const auto [ptr, ec] = std::from_chars(begin, stop, length);
    // The number must fill the whole value: "12a" stops at the a and is refused, and a number too
    // large for the type sets ec.
    if (ec != std::errc() || ptr != stop || *begin == '+' || *begin == '-') return "Content-Length无效。";
    // The limit itself, 67,108,864 bytes, still passes. Refusing here spares receiving the body.
    if (length > kMaxRequestBytes) {
      status = 413;
      return "请求超过允许的大小。";
    }
  }
  return {};
}

}  // namespace

// The HTTP server of the tax office with a guard at each connection: the head
// is read first against the deadline and bounded, a malformed one is answered
// with its status at once, and only a sound request goes on to the server.
class TGuardedHttpServer final : public httplib::Server {
 public:
  explicit TGuardedHttpServer(const TTaxOfficeServerLimits& limits) : FLimits(limits) {
    // At least two workers, so one slow connection cannot hold up all others. The count is
    // captured by value because the pool is created later, when listening begins; the server owns
    // and deletes it.
    const size_t workers = std::max<size_t>(limits.workers, 2);
    new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
  }

 private:
  // Runs on a worker for each connection, and the deadline starts here, not while the connection
  // waits in the queue. This method owns the socket, so each branch must reach the shutdown and
  // close at the end.
  bool process_and_close_socket(socket_t sock) override {
    TDeadlineStream stream(sock, TClock::now() + FLimits.requestDeadline);
    std::string head;
    bool served = false;
    if (!stream.ReadHead(FLimits.maxHeadBytes, head)) {
      // Once the deadline has passed the stream is no longer writable, so a sender that was too
      // slow is cut off without an answer.
      if (head.empty() && stream.is_writable())
        stream.Answer(431, "Request Header Fields Too Large", "请求头过长或不完整。");
    } else {
      int status = 400;
      const std::string fault = HeadFault(head, FLimits, status);
      if (!fault.empty()) {
        stream.Answer(status,
                      status == 413   ? "Payload Too Large"
                      : status == 431 ? "Request Header Fields Too Large"
                                      : "Bad Request",
                      fault);
      } else {
        bool closed = false;
        // The true asks the server to close after this response: one connection carries one
        // request, which is what the single deadline assumes.
        served = process_request(stream, true, closed, nullptr);
      }
    }
    shutdown(sock, SHUT_RDWR);
    close(sock);
    return served;
  }

  TTaxOfficeServerLimits FLimits;
};

TTaxOfficeServer::TTaxOfficeServer(const QString& dataFolder, const TTaxOfficeServerLimits& limits)
    : FOffice(dataFolder), FServer(std::make_unique<TGuardedHttpServer>(limits)) {
  FServer->set_payload_max_length(kMaxRequestBytes);
  // The cast drops fractions, so one second is added to keep these timeouts above the deadline:
  // 1500 ms gives 2 s. The stream's deadline therefore decides.
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(limits.requestDeadline).count() + 1;
  FServer->set_read_timeout(seconds, 0);
  FServer->set_write_timeout(seconds, 0);
  // The path is a pattern, and one handler serves the three channels without looking at which was
  // used; the business code tells the requests apart.
  const std::string channels =
      std::string(kNetPathPrefix) + "(" + kNetChannelFile + "|" + kNetChannelFile2 + "|" + kNetChannelJson + ")";
  FServer->Post(channels, [this](const httplib::Request& http, httplib::Response& response) {
    TTaxRequest request;
    QString reason;
    // An unreadable request never reaches the office. Its refusal travels as a normal JSON answer
    // with code 1, not as an HTTP error status.
    const TTaxAnswer answer =
        ReadRequest(http, request, reason) ? FOffice.Handle(request) : TTaxAnswer{kTaxOfficeRefused, reason, {}, {}};
    response.set_content(AnswerBody(answer), "application/json");
  });
  AddStaticPages(*FServer);
  AddPassThroughRoute(*FServer, FOffice);
  AddNoticeRoute(*FServer, FOffice);
  // Only 1 to 64 upper-case hexadecimal digits match; another identifier finds no such page. The
  // group is what the handlers read as matches[1].
  const std::string qrPage = std::string(kQRCodePath) + "([0-9A-F]{1,64})";
  FServer->Get(qrPage, [this](const httplib::Request& http, httplib::Response& response) {
    const bool open = FOffice.OpenQRCode(Text(http.matches[1]));
    response.set_content(open ? QRCodePage({}, true) : QRCodePage(QStringLiteral("二维码已失效。"), false),
                         "text/html; charset=utf-8");
  });
  FServer->Post(qrPage, [this](const httplib::Request& http, httplib::Response& response) {
    // Any action other than "confirm", a missing one included, is taken as a cancellation.
    const bool confirm = http.get_param_value("action") == "confirm";
    using TAnswer = TTaxOffice::TQRCodeAnswer;
    const TAnswer answer = FOffice.AnswerQRCode(Text(http.matches[1]), confirm, Text(http.get_param_value("account")),
                                                Text(http.get_param_value("password")));
    switch (answer) {
      case TAnswer::Confirmed:
        response.set_content(QRCodePage(QStringLiteral("已确认登录。"), false), "text/html; charset=utf-8");
        break;
      case TAnswer::Cancelled:
        response.set_content(QRCodePage(QStringLiteral("已取消登录。"), false), "text/html; charset=utf-8");
        break;
      // Shows the form again so the person can correct the entry, unlike the other outcomes, which
      // end without one.
      case TAnswer::WrongAccount:
        response.status = 403;
        response.set_content(QRCodePage(QStringLiteral("登录账号或密码错误。"), true), "text/html; charset=utf-8");
        break;
      case TAnswer::Unusable:
        response.status = 410;
        response.set_content(QRCodePage(QStringLiteral("二维码已失效。"), false), "text/html; charset=utf-8");
        break;
    }
  });
}

// The handlers use this object's members and a thread that is still joinable must not be
// destroyed, so the listener is stopped first.
TTaxOfficeServer::~TTaxOfficeServer() { Stop(); }

int TTaxOfficeServer::Start(int port) {
  // A second call while running changes nothing and returns the port in use, whatever port is
  // asked for.
  if (FThread.joinable()) return FPort;
  // Port 0 lets the system choose a free port; both ways of binding give -1 on failure. The throw
  // below comes before the thread exists, so a failed Start can be tried again.
  const int bound =
      port == 0 ? FServer->bind_to_any_port("127.0.0.1") : (FServer->bind_to_port("127.0.0.1", port) ? port : -1);
  if (bound <= 0) throw Exception(QStringLiteral("税务机关服务器无法在127.0.0.1:%1上监听。").arg(port));
  FPort = bound;
  FOffice.SetConfirmationAddress(QStringLiteral("http://127.0.0.1:%1%2").arg(bound).arg(QLatin1String(kQRCodePath)));
  // The loop after this waits until the server reports running, because a stop issued before that
  // would have no effect and Stop would then wait in join.
  FThread = std::thread([this] { FServer->listen_after_bind(); });
  while (!FServer->is_running() && FThread.joinable()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return FPort;
}

void TTaxOfficeServer::Stop() {
  // Makes repeated calls harmless, such as the destructor's after an explicit Stop.
  if (!FThread.joinable()) return;
  // Must come before the join: the thread returns only once the server has been told to stop.
  FServer->stop();
  FThread.join();
}
