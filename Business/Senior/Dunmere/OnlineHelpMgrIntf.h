#pragma once

// Online help for the host's menu functions: business guides and common
// questions in the learning centre, and the portal's own help. The host
// finds the service by its GUID and calls it with the current function code.

#include "Common/Framework/BusinessObject.h"
#include "Common/Framework/Items.h"

class IHelpItem : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{000F9D5C-CDDA-4B97-BD7D-A08C4B5BCA6F}")
  virtual QString GetDisplay() = 0;
  virtual QString GetKey() = 0;
  // The Value property; its accessors are named apart from the by-name GetValue and SetValue.
  virtual QString GetItemValue() = 0;
  virtual QString GetRemark() = 0;
  virtual void SetRemark(const QString& value) = 0;
  virtual void SetKey(const QString& value) = 0;
  // Every "|" of the address becomes "&".
  virtual void SetItemValue(const QString& value) = 0;
  virtual void SetDisplay(const QString& value) = 0;
};

class IOLHelpList : public virtual IItems {
 public:
  BREVIK_INTERFACE(IItems, "{F3492685-3945-4F68-BD95-EBD29A1C0776}")
  // None outside the list.
  virtual IntfPtr<IHelpItem> GetHelpItem(int index) = 0;
  virtual void SetHelpItem(int index, IHelpItem* item) = 0;
  // A new, empty item, not added to the list.
  virtual IntfPtr<IHelpItem> NewHelpItem() = 0;
};

class IOnlineHelpManager : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{B6A053DA-C682-4D17-BBC0-621E985E25E6}")
  // The business guide or the common questions of a function code, as a
  // content page of the learning centre; nothing when the code has none.
  virtual void ShowYWZY(const QString& functionCode) = 0;
  virtual void ShowCJWT(const QString& functionCode) = 0;
  // The portal's help of a function code (empty: the home page's).
  virtual void ShowOnlineHelps(const QString& functionCode, int32_t kind) = 0;
  virtual void CloseOnlineHelps(int32_t reserved) = 0;
  // The learning-centre page of a key, as a video or a content page.
  virtual void OpenClassroomVideo(const QString& key) = 0;
  // Starts the learning centre with the caller's parameters up to "FunCode";
  // false when the text has none, the program is missing or it failed.
  virtual bool OpenTrevasseClassroom(const QString& params) = 0;
  virtual void OpenClassroomContent(const QString& key) = 0;
};
