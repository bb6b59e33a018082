#pragma once

// The short static pages of the tax office's web site that the client
// links to: the mobile app's download page ("/download.html"), the help on
// a forgotten password ("/wjmm.html") and the registration help ("/yhzc.html").

namespace httplib {
class Server;
}

void AddStaticPages(httplib::Server& server);
