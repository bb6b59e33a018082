#pragma once

// The operator manager service: the operator's row of CZYXXB in memory,
// loaded at creation and written by SavePassword and SaveUserInfo, the post
// table, the checks of the operator form and of the login password.
// Registered under its interface's GUID.

#include "CZYManagerIntf.h"

class IDBParams;

class TCZYManager final : public TInterfaced<TBusinessObject, ICZYManager> {
  BREVIK_PUBLISHED(TCZYManager, TBusinessObject)

 public:
  TCZYManager();

  QString GetXM() override { return FXM; }
  QString GetSJ() override { return FSJ; }
  QString GetGDDH() override { return FGDDH; }
  QString GetGW() override;
  QString GetLXDZ() override { return FLXDZ; }
  QString GetMM() override { return FMM; }
  bool GetSFQY() override { return FSFQY; }
  void SetXM(const QString& value) override { FXM = value; }
  void SetSJ(const QString& value) override { FSJ = value; }
  void SetGDDH(const QString& value) override { FGDDH = value; }
  void SetGW(const QString& name) override { FGW = GetGWName(name); }
  void SetLXDZ(const QString& value) override { FLXDZ = value; }
  void SetSFQY(bool value) override;
  bool GetSFJZMM() override { return FSFJZMM; }
  void SetSFJZMM(bool value) override { FSFJZMM = value; }
  int32_t GetGXBZ() override { return FGXBZ; }
  TDateTime GetGXSJ() override { return FGXSJ; }
  void SetGXBZ(int32_t value) override { FGXBZ = value; }
  void SetGXSJ(TDateTime value) override { FGXSJ = value; }
  IntfPtr<IErrorInfo> GetLastError() override { return FErrorInfo; }
  QString GetGWCodeList() override;
  QString GetGWName(const QString& name) override;
  QString GetGWNameList() override;
  int32_t SavePassword(const QString& password) override;
  int32_t CheckPasswordRule(const QString& password) override;
  int32_t SaveUserInfo() override;
  int32_t VerifyUserInfo(QString& field) override;
  int32_t CheckPassword(const QString& password) override;
  QString GetWYSBH() override { return FWYSBH; }
  void SetWYSBH(const QString& value) override { FWYSBH = value; }
  QString GetYHM() override { return FYHM; }
  void SetYHM(const QString& value) override { FYHM = value; }

  // Loads the operator's row; 0, or -1 when the table cannot be read.
  int32_t InitCZYXX();

 private:
  // Writes the stored form; false with the database's failure in the error list.
  bool StorePasswordForm(const QString& form);
  // The record's columns but MM and WYSBH, as both statements bind them.
  void BindRecord(IDBParams& params);
  bool DatabaseFailure(const QString& where, const QString& reason);
  // "" when the fixed line is valid, else the reason.
  static QString FixedLineFault(const QString& number);

  IntfPtr<IErrorInfo> FErrorInfo;
  QString FXM;
  QString FSJ;
  QString FGDDH;
  QString FGW;  // the post code
  QString FLXDZ;
  QString FMM;
  bool FSFQY = false;
  bool FSFJZMM = false;
  bool FRowExists = false;
  int32_t FGXBZ = 0;
  TDateTime FGXSJ;
  QString FWYSBH;
  QString FYHM;
};
