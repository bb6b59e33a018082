/*
 * Builds the host's starting menu and looks up, shows or hides its entries by code. Default fills
 * one flat list in display order, and a heading exists only as the Group text of the entries.
 * Lookup and visibility changes ignore the case of codes and alter the entries in place without
 * telling anyone, so the caller has to refresh whatever displays the menu.
 */
#include "HostMenu.h"

#include <QRegularExpression>

THostMenu THostMenu::Default() {
  struct TEntry {
    const char* suffix;
    const char* caption;
    const char* group;
  };
  // The order here is the order on screen. Entries of one group must stay together, because the
  // navigator starts a new heading whenever the group changes.
  static const TEntry kEntries[] = {
      {"100-01-00-00-00", "首页", ""},
      {"300-06-01-00-00", "综合所得预扣预缴", "综合所得申报"},
      {"300-06-03-01-00", "个人所得税减免事项报告表", "综合所得申报"},
      {"300-06-03-02-00", "商业健康保险税前扣除情况明细表", "综合所得申报"},
      {"300-06-03-03-00", "税延型商业养老保险税前扣除明细表", "综合所得申报"},
      {"300-09-01-00-00", "非居民申报中心", "非居民所得申报"},
      {"300-09-02-01-00", "非居民正常工资薪金所得", "非居民所得申报"},
      {"300-09-02-02-00", "外籍人员数月奖金", "非居民所得申报"},
      {"300-09-02-05-00", "非居民劳务报酬所得", "非居民所得申报"},
      {"300-09-02-08-00", "非居民利息股息红利所得", "非居民所得申报"},
      {"300-09-02-11-00", "非居民股权转让所得", "非居民所得申报"},
      {"300-09-02-14-00", "减免事项及税收协定", "非居民所得申报"},
      {"300-02-01-00-00", "人员信息采集", "系统设置"},
      {"100-02-01-00-00", "外部程序接入…", "系统设置"},
  };
  THostMenu menu;
  // The prefix "M9" and the suffix "300-06-01-00-00" give the code "M9300-06-01-00-00".
  for (const TEntry& e : kEntries)
    menu.Add({SubAppCode() + QString::fromLatin1(e.suffix), QString::fromUtf8(e.caption), QString::fromUtf8(e.group)});
  // The client's channels, under navigation keys of their own; an entry with
  // a visibility export stays hidden until the client says it shows.
  struct TChannel {
    const char* key;
    const char* caption;
    const char* visibleExport;
    const char* clickExport;
  };
  // clang-format off
  static const TChannel kChannels[] = {
      {"ERVNU-SCJY",  "经营所得",   "ShowSCJY_CL",             ""},
      {"ERVNU-SBFSB", "社保费",     "IsShowSBFSB_CL",          "DoSBFSBClick"},
      {"ERVNU-DQY",   "多企业管理", "IsShowMutiCompany",       "ShowMutilCompanyViewer"},
      {"ERVNU-BBQH",  "版本切换",   "CanSwitchVersionVisible", "SwitchVersion"},
      {"ERVNU-CZSC",  "用户手册",   "",                        "OperationClick"},
      {"ERVNU-XTSZ",  "系统设置",   "",                        "ShowSystemSetting"},
  };
  // clang-format on
  for (const TChannel& c : kChannels) {
    THostMenuItem item{QString::fromLatin1(c.key), QString::fromUtf8(c.caption), QStringLiteral("常用工具")};
    item.VisibleExport = QString::fromLatin1(c.visibleExport);
    item.ClickExport = QString::fromLatin1(c.clickExport);
    // ERVNU-CZSC has no visibility export and shows at once, while ERVNU-DQY has one and starts
    // hidden.
    item.Visible = item.VisibleExport.isEmpty();
    menu.Add(item);
  }
  // The host's message centre, with the count of unread notices.
  menu.Add({QStringLiteral("Kel-ERVNU-MESSAGE"), QStringLiteral("消息中心"), QStringLiteral("常用工具")});
  return menu;
}

// Returns the first match, or null. The pointer leads into FItems, so don't keep it across an Add,
// which may move the entries.
const THostMenuItem* THostMenu::Find(const QString& code) const {
  for (const THostMenuItem& item : FItems)
    if (item.Code.compare(code, Qt::CaseInsensitive) == 0) return &item;
  return nullptr;
}

THostMenuItem* THostMenu::Find(const QString& code) {
  // as_const selects the const overload; without it this method would call itself endlessly.
  // Casting the const away is allowed because this object is not const.
  return const_cast<THostMenuItem*>(std::as_const(*this).Find(code));
}

QStringList THostMenu::Codes() const {
  // Only the function codes ("M9300-06-01-00-00"): the navigation keys of the
  // channels and the message centre are no functions a client's menu state
  // shows or hides.
  static const QRegularExpression function(QStringLiteral("^[A-Za-z0-9]*\\d{3}(?:-\\d{2}){4}$"));
  QStringList codes;
  // Visibility plays no part here: hidden functions are listed too.
  for (const THostMenuItem& item : FItems)
    if (function.match(item.Code).hasMatch()) codes << item.Code;
  return codes;
}

int THostMenu::SetMenuVisible(const QString& commaCodes, int flag) {
  // Commas, spaces and line breaks all separate, and empty pieces are dropped, so an empty text
  // matches no entry and the result is 0.
  static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
  const QStringList codes = commaCodes.split(separators, Qt::SkipEmptyParts);
  int changed = 0;
  // Walking the entries rather than the given codes means that a repeated or unknown code adds
  // nothing to the count.
  for (THostMenuItem& item : FItems) {
    if (!codes.contains(item.Code, Qt::CaseInsensitive)) continue;
    // Every flag other than 1 hides.
    const bool visible = flag == 1;
    if (item.Visible != visible) ++changed;
    item.Visible = visible;
  }
  return changed;
}

QString THostMenu::ViewCodeOf(const QString& functionCode) {
  // The leading part matches as little as possible, leaving three digits before the first hyphen:
  // "M9300-09-01-00-00" splits into "M9", "300" and the captured "09-01-00-00".
  // "M9300-02-01-00-00" gives an empty text, because only 06 and 09 are accepted after the first
  // hyphen.
  static const QRegularExpression code(QStringLiteral("^[A-Za-z0-9]*?\\d{3}-((?:0[69])-\\d{2}-\\d{2}-\\d{2})$"));
  const QRegularExpressionMatch m = code.match(functionCode);
  return m.hasMatch() ? m.captured(1) : QString();
}
