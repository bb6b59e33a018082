/*
 * Serves a fixed table of short help pages, turning each entry into a complete HTML document once,
 * at registration, and answering GET requests for its path with that text.
 */
#include "StaticPages.h"

#include <httplib.h>

#include <string>

namespace {

struct TStaticPage {
  const char* Path;
  const char* Title;
  const char* Text;
};

// clang-format off
const TStaticPage kPages[] = {
    {"/download.html", "个人所得税 App 下载",
     "请在手机应用商店搜索“个人所得税”下载安装税务机关的手机应用，或使用手机扫描客户端中的二维码。"},
    {"/wjmm.html", "忘记密码",
     "实名账号的登录密码可在办税服务平台的登录页面通过“忘记密码”重置；本地登录密码请在客户端登录页面重置。"},
    {"/yhzc.html", "用户注册",
     "尚未注册的纳税人请登录办税服务平台，按页面提示完成实名注册后，再使用实名账号登录客户端。"},
};
// clang-format on

std::string Page(const TStaticPage& page) {
  // Title and text go in unescaped, so table entries have to be valid HTML already.
  return std::string("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>") + page.Title +
         "</title></head><body><h1>" + page.Title + "</h1><p>" + page.Text + "</p></body></html>";
}

}  // namespace

void AddStaticPages(httplib::Server& server) {
  for (const TStaticPage& page : kPages) {
    const std::string body = Page(page);
    // Captured by copy, because the handler runs long after the loop's body is gone.
    server.Get(page.Path, [body](const httplib::Request&, httplib::Response& response) {
      response.set_content(body, "text/html; charset=utf-8");
    });
  }
}
