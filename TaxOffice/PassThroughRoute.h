#pragma once

// The tax office's pass-through route (TaxOfficeProtocol.h, kPassThroughPath):
// the JSON services posted directly by the client's HTTP client for a
// payroll program.

namespace httplib {
class Server;
}
class TTaxOffice;

void AddPassThroughRoute(httplib::Server& server, TTaxOffice& office);
