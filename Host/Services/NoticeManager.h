/*
 * Gives callers an empty query and an empty list to work with and declares the manager that takes
 * them. A caller sets the query's fields, passes it to QueryNotices and receives the notices
 * through the list reference, with GetUnreadCount and MarkRead beside it. The small value classes
 * are complete here, whereas the manager's main operations are declared without their bodies.
 */
#pragma once

// The host's notice centre (INoticeManager): the current agent's notices of
// the tax office ("J130") kept in table XXZX_TZXX of the client database,
// one row per office number, with the agent's read marks.

#include "Common/Framework/BusinessObject.h"
#include "Common/Framework/NoticeManagerIntf.h"
#include "Platform/InterfacedObject.h"

#include <QList>

// The YWKZZD text can be replaced after construction, the rest cannot. An object already handed
// out therefore keeps the read flag it was built with.
class TNoticeInfo final : public TInterfaced<TInterfacedObject, INoticeInfo> {
 public:
  TNoticeInfo(int32_t id, QString xxlx, QString title, QString time, QString ywkzzd, bool read)
      : FID(id),
        FXXLX(std::move(xxlx)),
        FTitle(std::move(title)),
        FTime(std::move(time)),
        FYWKZZD(std::move(ywkzzd)),
        FRead(read) {}
  int32_t GetID() override { return FID; }
  QString GetXXLX() override { return FXXLX; }
  QString GetTitle() override { return FTitle; }
  QString GetTime() override { return FTime; }
  QString GetYWKZZD() override { return FYWKZZD; }
  void SetYWKZZD(const QString& text) override { FYWKZZD = text; }
  bool GetRead() override { return FRead; }

 private:
  int32_t FID;
  QString FXXLX, FTitle, FTime, FYWKZZD;
  bool FRead;
};

class TNoticeInfos final : public TInterfaced<TInterfacedObject, INoticeInfos> {
 public:
  int32_t GetCount() override { return static_cast<int32_t>(FItems.size()); }
  IntfPtr<INoticeInfo> GetItem(int32_t index) override {
    // QList::at needs a valid index, so the bounds are checked first: -1 or an index equal to the
    // count gives null.
    if (index < 0 || index >= FItems.size()) return nullptr;
    return FItems.at(index);
  }
  void Add(INoticeInfo* notice) override { FItems.append(IntfPtr<INoticeInfo>(notice)); }
  void Clear() override { FItems.clear(); }

 private:
  QList<IntfPtr<INoticeInfo>> FItems;
};

// There are setters but no getters, so whoever evaluates a query needs this concrete class to read
// the public fields. A query left untouched asks for page 1.
class TNoticeQuery final : public TInterfaced<TInterfacedObject, INoticeQuery> {
 public:
  void SetReadState(const QString& state) override { ReadState = state; }
  void SetPage(int32_t page) override { Page = page; }
  void SetNewestFirst(const QString& flag) override { NewestFirst = flag; }
  void SetXXLX(const QString& type) override { XXLX = type; }

  QString ReadState = QStringLiteral("0");
  int32_t Page = 1;
  QString NewestFirst = QStringLiteral("1");
  QString XXLX;
};

class TNoticeManager final : public TInterfaced<TBusinessObject, INoticeManager> {
 public:
  void RefreshNotices(IInterface* reserved) override;
  IntfPtr<INoticeQuery> NewNoticeQuery() override { return IntfPtr<INoticeQuery>(new TNoticeQuery()); }
  IntfPtr<INoticeInfos> NewNoticeInfos() override { return IntfPtr<INoticeInfos>(new TNoticeInfos()); }
  int32_t QueryNotices(INoticeQuery* query, IntfPtr<INoticeInfos>& list) override;
  int32_t GetUnreadCount() override;
  bool MarkRead(int32_t id) override;
};

// Enters the notice centre into the host class table.
void RegisterNoticeClasses();
