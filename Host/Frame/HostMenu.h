#pragma once

// The host's navigation menu: entries with their function codes, grouped,
// each shown or hidden. The entries are the host's until the system's menu
// manager hands over which codes to show and hide.

#include <QList>
#include <QString>
#include <QStringList>

struct THostMenuItem {
  QString Code;  // the function code, sub-application code first ("M9300-09-01-00-00")
  QString Caption;
  QString Group;  // the heading it is listed under
  bool Visible = true;
  // The entry's pictures in the navigator (files): normal, under the mouse, selected; none by default.
  QString NormalIcon = {};
  QString FocusIcon = {};
  QString SelectedIcon = {};
  // A channel of the client: the client's export that tells whether the
  // entry shows (none: always) and the one a click runs (none: no function).
  QString VisibleExport = {};
  QString ClickExport = {};
  // The count shown beside the caption (the unread notices); none at 0.
  int Count = 0;
};

class THostMenu {
 public:
  // The client's sub-application code, the prefix of its menu codes.
  static QString SubAppCode() { return QStringLiteral("M9"); }
  // The entries the host starts with.
  static THostMenu Default();

  void Add(const THostMenuItem& item) { FItems.append(item); }
  const QList<THostMenuItem>& Items() const { return FItems; }
  const THostMenuItem* Find(const QString& code) const;
  THostMenuItem* Find(const QString& code);
  // Every function code, in menu order.
  QStringList Codes() const;
  // Shows (flag 1) or hides (flag 0) the entries of a comma text of codes; returns how many changed.
  int SetMenuVisible(const QString& commaCodes, int flag);

  // The view code a menu code opens ("09-01-00-00"), or empty when it opens no view:
  // the sub-application code and the first group are the menu's own.
  static QString ViewCodeOf(const QString& functionCode);

 private:
  QList<THostMenuItem> FItems;
};
