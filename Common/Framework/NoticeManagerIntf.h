#pragma once

// The host's notice centre: the notices the tax office holds for the current
// withholding agent, fetched into the client database and queried there, by
// type and newest first.

#include "BusinessObject.h"

class INoticeInfo : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{0B5E7C2A-6F3D-4A19-8E52-C4D1A9B7E360}")
  // The office's number of the notice.
  virtual int32_t GetID() = 0;
  // The notice type ("ZYSS": dispute and appeal).
  virtual QString GetXXLX() = 0;
  virtual QString GetTitle() = 0;
  // "yyyy-MM-dd HH:mm:ss".
  virtual QString GetTime() = 0;
  // The extension text "ywkzzd": a JSON object as text, or empty.
  virtual QString GetYWKZZD() = 0;
  virtual void SetYWKZZD(const QString& text) = 0;
  virtual bool GetRead() = 0;
};

class INoticeInfos : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{5A1F0E83-2C74-4B6D-9D3E-81F6A2C0B4D7}")
  virtual int32_t GetCount() = 0;
  // None outside the list.
  virtual IntfPtr<INoticeInfo> GetItem(int32_t index) = 0;
  virtual void Add(INoticeInfo* notice) = 0;
  virtual void Clear() = 0;
};

// What QueryNotices selects: the read state ("0" every notice, "1" unread
// only, "2" read only), the page (1-based, kNoticePageSize a page), the order
// ("1" newest first, "0" oldest first) and the type (empty: every type).
class INoticeQuery : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{C3E9A4D1-7B28-4F05-A6C2-3D8E51F9B072}")
  virtual void SetReadState(const QString& state) = 0;
  virtual void SetPage(int32_t page) = 0;
  virtual void SetNewestFirst(const QString& flag) = 0;
  virtual void SetXXLX(const QString& type) = 0;
};

inline constexpr int32_t kNoticePageSize = 100;

class INoticeManager : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{6D422DDC-B901-442D-B1CA-516E602E8043}")
  // Fetches the current agent's notices from the tax office and keeps them,
  // new ones unread; safe on a worker thread (its own connection to the
  // database and its own request). The argument is not used. A failure is
  // logged and keeps what was there.
  virtual void RefreshNotices(IInterface* reserved) = 0;
  // A query with no setting made: every notice of every type, newest first.
  virtual IntfPtr<INoticeQuery> NewNoticeQuery() = 0;
  virtual IntfPtr<INoticeInfos> NewNoticeInfos() = 0;
  // Fills the list (cleared first) with the current agent's notices that the
  // query selects; 0, or -1 after a logged failure.
  virtual int32_t QueryNotices(INoticeQuery* query, IntfPtr<INoticeInfos>& list) = 0;
  // The current agent's unread notices.
  virtual int32_t GetUnreadCount() = 0;
  // The host's message centre marks a notice it showed as read; false for
  // an unknown number.
  virtual bool MarkRead(int32_t id) = 0;
};
