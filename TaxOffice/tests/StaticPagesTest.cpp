// The static pages of the tax office's web site that the client links to.

#include "Host/Services/tests/HostTestSupport.h"
#include "TaxOffice/TaxOfficeServer.h"

#include <httplib.h>

namespace {

// Fetches three pages from a running server and expects each to be HTML with a heading, while a
// page it does not have gives 404.
class StaticPages : public HostTest {};

TEST_F(StaticPages, AreServedAsShortPages) {
  TTaxOfficeServer server(root.Path() + QStringLiteral("/taxoffice"));
  const int port = server.Start(0);
  ASSERT_GT(port, 0);
  httplib::Client client("127.0.0.1", port);
  for (const char* page : {"/download.html", "/wjmm.html", "/yhzc.html"}) {
    SCOPED_TRACE(page);
    const auto result = client.Get(page);
    // The result is false when no HTTP answer came at all, so it is tested before the status is
    // read.
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_NE(result->get_header_value("Content-Type").find("text/html"), std::string::npos);
    EXPECT_NE(result->body.find("<h1>"), std::string::npos);
  }
  const auto missing = client.Get("/none.html");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);
  server.Stop();
}

}  // namespace
