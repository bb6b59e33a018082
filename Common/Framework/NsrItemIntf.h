#pragma once

// The person records of the host's taxpayer store: one person of a
// withholding agent's register, the person's record of an income month, the
// lists of persons and the filter of a person query.

#include "BusinessObject.h"
#include "Items.h"
#include "QueryCondition.h"

#include "Platform/Currency.h"
#include "Platform/DateTime.h"

// What a person's record is in one income month.
class INsrMonthInfo : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{2C7D5C0E-4F1B-4B8A-9E63-5A0D7B2E91C4}")
  // The income month, "yyyyMM".
  virtual QString GetSDYF() = 0;
  // The person's state in the month: 0 normal, any other value abnormal.
  virtual int32_t GetNSRZT() = 0;
  virtual bool IsAbnormal() = 0;
  // The employment type in the month (a code of the employment-type dictionary).
  virtual int32_t GetRZSGCYLX() = 0;
};

// The three addresses of a person that carry region codes.
enum TNsrAddress : int32_t { naResidence, naHousehold, naContact };

class INsrItem : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{88B9B252-510A-45D7-9BD7-C9BB8F8FB03F}")
  virtual int32_t GetKJYWRID() = 0;
  virtual void SetKJYWRID(int32_t id) = 0;
  // The taxpayer identifier that the tax tables carry.
  virtual QString GetNSRID() = 0;
  virtual void SetNSRID(const QString& id) = 0;
  virtual QString GetNSRSBH() = 0;
  virtual void SetNSRSBH(const QString& number) = 0;
  // Employee number, name, identity-document type code and number, country code.
  virtual QString GetGH() = 0;
  virtual void SetGH(const QString& number) = 0;
  virtual QString GetXM() = 0;
  virtual void SetXM(const QString& name) = 0;
  virtual QString GetZZLX() = 0;
  virtual void SetZZLX(const QString& code) = 0;
  virtual QString GetZZHM() = 0;
  virtual void SetZZHM(const QString& number) = 0;
  virtual QString GetGJ() = 0;
  virtual void SetGJ(const QString& code) = 0;
  // 1 male, 2 female, -1 unknown.
  virtual int32_t GetXB() = 0;
  virtual void SetXB(int32_t sex) = 0;
  // The birth date; 0 when unknown.
  virtual TDate GetCSNY() = 0;
  virtual void SetCSNY(TDate date) = 0;
  // Whole years from the birth date to the given day; -1 without a birth date.
  virtual int32_t AgeAt(TDate day) = 0;
  // The person state: 0 normal, any other value abnormal ("非正常").
  virtual int32_t GetNSRZT() = 0;
  virtual void SetNSRZT(int32_t state) = 0;
  virtual bool IsAbnormal() = 0;
  // The employee flag (1 employee) and the employment type code.
  virtual int32_t GetSFGY() = 0;
  virtual void SetSFGY(int32_t flag) = 0;
  virtual int32_t GetRZSGCYLX() = 0;
  virtual void SetRZSGCYLX(int32_t type) = 0;
  // First and last day of employment, "yyyy-MM-dd"; empty when open.
  virtual QString GetRZSGRQ() = 0;
  virtual void SetRZSGRQ(const QString& date) = 0;
  virtual QString GetLZRQ() = 0;
  virtual void SetLZRQ(const QString& date) = 0;
  // Shareholder or investor; disabled person, martyr's family or lonely elderly; person from abroad.
  virtual bool GetSFGDTZZ() = 0;
  virtual void SetSFGDTZZ(bool value) = 0;
  virtual bool GetSFCJLSGL() = 0;
  virtual void SetSFCJLSGL(bool value) = 0;
  virtual bool GetSFWJR() = 0;
  virtual void SetSFWJR(bool value) = 0;
  // The person takes the fixed regular-wage reduction.
  virtual bool GetGDJMBZ() = 0;
  virtual void SetGDJMBZ(bool value) = 0;
  // The registration sequence number and the natural-person archive number.
  virtual QString GetDJXH() = 0;
  virtual void SetDJXH(const QString& number) = 0;
  virtual QString GetZRRDAH() = 0;
  virtual void SetZRRDAH(const QString& number) = 0;
  // The report state: "0" never sent, "1" sent. The identity-verification
  // state: "0" not checked yet, "1" verified, "2" the check failed.
  virtual QString GetSBZT() = 0;
  virtual void SetSBZT(const QString& state) = 0;
  virtual QString GetRZZT() = 0;
  virtual void SetRZZT(const QString& state) = 0;
  // The person's record of an income month ("yyyyMM" or "yyyy-MM"): there is
  // one for every month in which the person was employed; none otherwise or
  // for a text that is no month.
  virtual IntfPtr<INsrMonthInfo> GetMonthInfo(const QString& month) = 0;
  // Of a person read from an import file, kept with the item and never
  // stored: its errors (empty, or a JSON array of objects with "propName",
  // "rowId" and "errorMsg") and the file's cells of its row (empty, or a
  // JSON array of objects with "colId" and "value").
  virtual QString GetErrorMsg() = 0;
  virtual void SetErrorMsg(const QString& value) = 0;
  virtual QString GetExcelContent() = 0;
  virtual void SetExcelContent(const QString& value) = 0;
  // The three kinds behind SFCJLSGL: disabled person, lonely elderly,
  // martyr's family; SFCJLSGL reads true when any of them is set.
  virtual bool GetSFCJ() = 0;
  virtual void SetSFCJ(bool value) = 0;
  virtual bool GetSFGL() = 0;
  virtual void SetSFGL(bool value) = 0;
  virtual bool GetSFLS() = 0;
  virtual void SetSFLS(bool value) = 0;
  // The telephone number; the tax office's registration number of the person
  // (empty until reported successfully) and its reason when it refused the person.
  virtual QString GetLXDH() = 0;
  virtual void SetLXDH(const QString& number) = 0;
  virtual QString GetZZRDJXH() = 0;
  virtual void SetZZRDJXH(const QString& number) = 0;
  virtual QString GetSBYY() = 0;
  virtual void SetSBYY(const QString& reason) = 0;
  // Contact data: address LXDZ, e-mail DZYX, bank account YHZH and its bank,
  // the remark NSRBZ.
  virtual QString GetLXDZ() = 0;
  virtual void SetLXDZ(const QString& text) = 0;
  virtual QString GetDZYX() = 0;
  virtual void SetDZYX(const QString& text) = 0;
  virtual QString GetYHZH() = 0;
  virtual void SetYHZH(const QString& text) = 0;
  virtual QString GetKHYH() = 0;
  virtual void SetKHYH(const QString& text) = 0;
  virtual QString GetNSRBZ() = 0;
  virtual void SetNSRBZ(const QString& text) = 0;
  // The shareholder's investment and its share (money, four decimals).
  virtual Currency GetGRGBZE() = 0;
  virtual void SetGRGBZE(Currency value) = 0;
  virtual Currency GetGRTZBL() = 0;
  virtual void SetGRTZBL(Currency value) = 0;
  // The region codes of the three addresses (residence, household register,
  // contact), each by level: 0 province, 1 city, 2 county, 3 street; other
  // levels read empty and write nothing. The detailed household-register
  // and contact addresses.
  virtual QString GetAddressCode(TNsrAddress address, int32_t level) = 0;
  virtual void SetAddressCode(TNsrAddress address, int32_t level, const QString& code) = 0;
  virtual QString GetHJSZD_XXDZ() = 0;
  virtual void SetHJSZD_XXDZ(const QString& text) = 0;
  virtual QString GetNEWLXDZ_XXDZ() = 0;
  virtual void SetNEWLXDZ_XXDZ(const QString& text) = 0;
  // Education and profession codes; the disability and martyr-family certificate numbers.
  virtual QString GetXLDM() = 0;
  virtual void SetXLDM(const QString& code) = 0;
  virtual QString GetZYDM() = 0;
  virtual void SetZYDM(const QString& code) = 0;
  virtual QString GetCJZH() = 0;
  virtual void SetCJZH(const QString& number) = 0;
  virtual QString GetLSZH() = 0;
  virtual void SetLSZH(const QString& number) = 0;
  // The deducting agent's registration number and the deduction record number
  // (empty until the person has one).
  virtual QString GetKCYWRDJXH() = 0;
  virtual void SetKCYWRDJXH(const QString& number) = 0;
  virtual QString GetKCBAH() = 0;
  virtual void SetKCBAH(const QString& number) = 0;
  // The report state SBZT as a number (a text that is no number reads 0).
  virtual int32_t GetReportState() = 0;
  virtual void SetReportState(int32_t state) = 0;
  // The day the person state last left normal; MinDateTime while normal.
  virtual TDateTime GetZTBGRQ() = 0;
  virtual void SetZTBGRQ(TDateTime value) = 0;
  // A mark of the last check, set to 0 by callers before every check.
  virtual int32_t GetJYBZ() = 0;
  virtual void SetJYBZ(int32_t mark) = 0;
  // The record's own check of its data, without the register: the option
  // text's VERIFY_PROP names the one property to check (all when absent, in
  // the order of the person dialog). 0 when it passes; -1 with the reason in message.
  virtual int32_t Verify(QString& message, const QString& options) = 0;
};

// A list of persons, keyed by taxpayer identifier and by document type and number.
class INsrItems : public virtual IItems {
 public:
  BREVIK_INTERFACE(IItems, "{6098BC96-829C-43A9-8BEA-EE8616A5F162}")
  // Null outside 0 to count - 1.
  virtual IntfPtr<INsrItem> GetNsrItem(int32_t index) = 0;
  // -1 when absent. Identifiers and document numbers compare exactly.
  virtual int32_t IndexOfNSRID(const QString& nsrid) = 0;
  virtual int32_t IndexOfZZHM(const QString& zzlx, const QString& zzhm) = 0;
  // Appends every person of another list.
  virtual void AddItems(INsrItems* other) = 0;
};

// The filter of a person query (the query condition's filters) with the
// advanced flag of the taxpayer views.
class INsrQueryCondition : public virtual IQueryCondition {
 public:
  BREVIK_INTERFACE(IQueryCondition, "{B3E0A8D4-6C21-4F7E-8A59-0D4C7E1F2B36}")
  virtual bool GetAdvanced() = 0;
  virtual void SetAdvanced(bool value) = 0;
};
