#pragma once

// The operator manager service: the one operator of this installation, with
// post, telephone numbers and the local login password.

#include <QString>
#include <cstdint>

#include "Common/Framework/BusinessObject.h"
#include "Common/Framework/ErrorInfo.h"
#include "Platform/DateTime.h"

class ICZYManager : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{847FD422-DE46-450E-AED2-368BF7E2837E}")
  virtual QString GetXM() = 0;
  virtual QString GetSJ() = 0;
  virtual QString GetGDDH() = 0;
  // The name of the stored post code; empty for an unknown code.
  virtual QString GetGW() = 0;
  virtual QString GetLXDZ() = 0;
  // The stored form of the login password (never the password itself).
  virtual QString GetMM() = 0;
  virtual bool GetSFQY() = 0;
  virtual void SetXM(const QString& value) = 0;
  virtual void SetSJ(const QString& value) = 0;
  virtual void SetGDDH(const QString& value) = 0;
  // Takes a post name and keeps its code; an unknown name keeps none.
  virtual void SetGW(const QString& name) = 0;
  virtual void SetLXDZ(const QString& value) = 0;
  // Switching the password on also stops the login dialog remembering it.
  virtual void SetSFQY(bool value) = 0;
  virtual bool GetSFJZMM() = 0;
  virtual void SetSFJZMM(bool value) = 0;
  virtual int32_t GetGXBZ() = 0;
  virtual TDateTime GetGXSJ() = 0;
  virtual void SetGXBZ(int32_t value) = 0;
  virtual void SetGXSJ(TDateTime value) = 0;
  virtual IntfPtr<IErrorInfo> GetLastError() = 0;
  // One code or name a line, each line ended by a line break.
  virtual QString GetGWCodeList() = 0;
  // The code of a post name ("办税员" included), or empty.
  virtual QString GetGWName(const QString& name) = 0;
  virtual QString GetGWNameList() = 0;
  // Stores the password's salted form; an empty password clears it. 0 or -1.
  virtual int32_t SavePassword(const QString& password) = 0;
  // 0 when the password has 8 to 20 characters of at least two kinds.
  virtual int32_t CheckPasswordRule(const QString& password) = 0;
  // Writes the operator's row (inserted when there is none). 0 or -1.
  virtual int32_t SaveUserInfo() = 0;
  // 0 when the record is valid, else -1 with the first offending field.
  virtual int32_t VerifyUserInfo(QString& field) = 0;
  // 0 when the password is the stored one, else -1 with "密码错误！".
  virtual int32_t CheckPassword(const QString& password) = 0;
  virtual QString GetWYSBH() = 0;
  virtual void SetWYSBH(const QString& value) = 0;
  virtual QString GetYHM() = 0;
  virtual void SetYHM(const QString& value) = 0;
};
