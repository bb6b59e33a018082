// The tax office's pass-through route on a free loopback port.

#include "TaxOffice/TaxOfficeProtocol.h"
#include "TaxOffice/TaxOfficeServer.h"

#include "Platform/Json.h"

#include <QTemporaryDir>

#include <httplib.h>

#include <gtest/gtest.h>

namespace {

// Posts service codes to a running server and checks both what the client gets back and what the
// office records of the request headers. The fixture starts the server on a port the system picks,
// and Post sends one JSON body to that port, with the code appended to the route's path. A known
// code is answered from the office's data if the company number in the headers fits the body, and
// an unknown code gives 404.
class PassThroughRoute : public ::testing::Test {
 protected:
  void SetUp() override { port = server.Start(0); }
  httplib::Result Post(const std::string& code, const std::string& body, const httplib::Headers& headers) {
    httplib::Client client("127.0.0.1", port);
    return client.Post((std::string(kPassThroughPath) + code).c_str(), headers, body, "application/json");
  }

  // Declared before the server, which takes its path, so the folder is destroyed after the server
  // and outlives it.
  QTemporaryDir folder;
  TTaxOfficeServer server{folder.path()};
  int port = 0;
};

}  // namespace

TEST_F(PassThroughRoute, AServiceAnswersAsItsChannelWouldForTheCompanyOfTheHeaders) {
  const httplib::Headers headers = {
      {"DJXH", "10111010800000001"}, {"NSRSBH", "110108000000001"}, {"token", "secret"}, {"TaxId", "06"}};
  const auto result = Post("J042", R"({"djxh":"10111010800000001","swjgdm":"","hqkzxx":"Y"})", headers);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 200);
  const TJsonValue answer = TJsonValue::Parse(QString::fromStdString(result->body));
  EXPECT_EQ(answer.TextAt(QStringLiteral("data.qyxx.jcxx.nsrsbh")), QStringLiteral("110108000000001"));
  const auto heads = server.Office().PassThroughHeads();
  // Stops the test here if nothing was recorded, because the next lines index the first entry.
  ASSERT_EQ(heads.size(), 1u);
  EXPECT_EQ(heads[0].first, QStringLiteral("J042"));
  EXPECT_EQ(heads[0].second.value(QStringLiteral("TaxId")), QStringLiteral("06"));
  // The token was sent as "secret", but the recorded heads hold only asterisks.
  EXPECT_EQ(heads[0].second.value(QStringLiteral("token")), QStringLiteral("******"));

  // Another company's number in the header is refused as the channel refuses it.
  const auto other = Post("J042", R"({"djxh":"10111010800000001"})", {{"NSRSBH", "110108000000002"}});
  ASSERT_TRUE(other);
  EXPECT_EQ(TJsonValue::Parse(QString::fromStdString(other->body)).TextAt(QStringLiteral("errorMessage")),
            QStringLiteral("请求企业与登记序号不符。"));
}

TEST_F(PassThroughRoute, AnUnknownCodeIsNotFound) {
  const auto result = Post("X999", "{}", {});
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 404);
  const TJsonValue answer = TJsonValue::Parse(QString::fromStdString(result->body));
  EXPECT_FALSE(answer.TextAt(QStringLiteral("errorMessage")).isEmpty());
}
