#pragma once

// The tax office's notices on the network: the administration request that
// posts a notice for a company (TaxOfficeProtocol.h, kNoticeAdminPath). The
// server listens on the loopback interface only.

namespace httplib {
class Server;
}
class TTaxOffice;

void AddNoticeRoute(httplib::Server& server, TTaxOffice& office);
