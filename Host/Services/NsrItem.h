/*
 * Holds persons in memory, finds them by identifier or document, and declares the test that
 * filters them. A person's setters store what they are given; judging the values is left to
 * Verify, which a caller has to run separately. TNsrItems keeps two hashes beside the base list,
 * each with its own stale flag, and every look-up goes through them. A month info is a small copy
 * made from a person on request and has no link back to it.
 */
#pragma once

// The person records of the taxpayer store: a person is a row of the
// register NSRJCXXZB, its published properties being the row's columns.

#include "Common/Framework/NsrItemIntf.h"

#include <QHash>

// The person's state as seen for one month. It has no setters, so its values stay as the
// constructor received them.
class TNsrMonthInfo final : public TInterfaced<TBusinessObject, INsrMonthInfo> {
  // The published names are bound to the fields in the BREVIK_PROPERTIES block of NsrItem.cpp; a
  // field to be published has to be entered there.
  BREVIK_PUBLISHED(TNsrMonthInfo, TBusinessObject)

 public:
  TNsrMonthInfo(QString month, int32_t state, int32_t employmentType)
      : FSDYF(std::move(month)), FNSRZT(state), FRZSGCYLX(employmentType) {}
  QString GetSDYF() override { return FSDYF; }
  int32_t GetNSRZT() override { return FNSRZT; }
  bool IsAbnormal() override { return FNSRZT != 0; }
  int32_t GetRZSGCYLX() override { return FRZSGCYLX; }

 private:
  // GetMonthInfo passes this as six digits, such as "202403", in whichever accepted form the month
  // was asked for.
  QString FSDYF;
  int32_t FNSRZT = 0;
  int32_t FRZSGCYLX = 0;
};

// A new column needs its field here, a line in the BREVIK_PROPERTIES block and, if callers are to
// use it through the interface, accessors. Several values have a fixed text form that other
// methods rely on, so look at the field before changing what a setter stores.
class TNsrItem final : public TInterfaced<TBusinessObject, INsrItem> {
  BREVIK_PUBLISHED(TNsrItem, TBusinessObject)

 public:
  int32_t GetKJYWRID() override { return FKJYWRID; }
  void SetKJYWRID(int32_t id) override { FKJYWRID = id; }
  QString GetNSRID() override { return FNSRID; }
  void SetNSRID(const QString& id) override { FNSRID = id; }
  QString GetNSRSBH() override { return FNSRSBH; }
  void SetNSRSBH(const QString& number) override { FNSRSBH = number; }
  QString GetGH() override { return FGH; }
  void SetGH(const QString& number) override { FGH = number; }
  QString GetXM() override { return FXM; }
  void SetXM(const QString& name) override { FXM = name; }
  QString GetZZLX() override { return FZZLX; }
  void SetZZLX(const QString& code) override { FZZLX = code; }
  QString GetZZHM() override { return FZZHM; }
  void SetZZHM(const QString& number) override { FZZHM = number; }
  QString GetGJ() override { return FGJ; }
  void SetGJ(const QString& code) override { FGJ = code; }
  int32_t GetXB() override { return FXB; }
  void SetXB(int32_t sex) override { FXB = sex; }
  TDate GetCSNY() override { return FCSNY; }
  void SetCSNY(TDate date) override { FCSNY = date; }
  // Counts in completed years and returns -1 when no birth date is set.
  int32_t AgeAt(TDate day) override;
  int32_t GetNSRZT() override { return FNSRZT; }
  void SetNSRZT(int32_t state) override { FNSRZT = state; }
  // Any state other than 0 counts as abnormal, the same rule as in TNsrMonthInfo.
  bool IsAbnormal() override { return FNSRZT != 0; }
  int32_t GetSFGY() override { return FSFGY; }
  void SetSFGY(int32_t flag) override { FSFGY = flag; }
  int32_t GetRZSGCYLX() override { return FRZSGCYLX; }
  void SetRZSGCYLX(int32_t type) override { FRZSGCYLX = type; }
  QString GetRZSGRQ() override { return FRZSGRQ; }
  void SetRZSGRQ(const QString& date) override { FRZSGRQ = date; }
  QString GetLZRQ() override { return FLZRQ; }
  void SetLZRQ(const QString& date) override { FLZRQ = date; }
  bool GetSFGDTZZ() override { return FSFGDTZZ; }
  void SetSFGDTZZ(bool value) override { FSFGDTZZ = value; }
  // True if the stored flag or any of the three single flags is set. SetSFCJLSGL(false) therefore
  // does not turn the answer to false while SFCJ, SFGL or SFLS is still set.
  bool GetSFCJLSGL() override { return FSFCJLSGL || FSFCJ || FSFGL || FSFLS; }
  void SetSFCJLSGL(bool value) override { FSFCJLSGL = value; }
  bool GetSFWJR() override { return FSFWJR; }
  void SetSFWJR(bool value) override { FSFWJR = value; }
  bool GetGDJMBZ() override { return FGDJMBZ; }
  void SetGDJMBZ(bool value) override { FGDJMBZ = value; }
  QString GetDJXH() override { return FDJXH; }
  void SetDJXH(const QString& number) override { FDJXH = number; }
  QString GetZRRDAH() override { return FZRRDAH; }
  void SetZRRDAH(const QString& number) override { FZRRDAH = number; }
  QString GetSBZT() override { return FSBZT; }
  void SetSBZT(const QString& state) override { FSBZT = state; }
  QString GetRZZT() override { return FRZZT; }
  void SetRZZT(const QString& state) override { FRZZT = state; }
  IntfPtr<INsrMonthInfo> GetMonthInfo(const QString& month) override;
  // Not published: the published properties are the register's columns.
  QString GetErrorMsg() override { return FErrorMsg; }
  void SetErrorMsg(const QString& value) override { FErrorMsg = value; }
  QString GetExcelContent() override { return FExcelContent; }
  void SetExcelContent(const QString& value) override { FExcelContent = value; }
  bool GetSFCJ() override { return FSFCJ; }
  void SetSFCJ(bool value) override { FSFCJ = value; }
  bool GetSFGL() override { return FSFGL; }
  void SetSFGL(bool value) override { FSFGL = value; }
  bool GetSFLS() override { return FSFLS; }
  void SetSFLS(bool value) override { FSFLS = value; }
  QString GetLXDH() override { return FLXDH; }
  void SetLXDH(const QString& number) override { FLXDH = number; }
  QString GetZZRDJXH() override { return FZZRDJXH; }
  void SetZZRDJXH(const QString& number) override { FZZRDJXH = number; }
  QString GetSBYY() override { return FSBYY; }
  void SetSBYY(const QString& reason) override { FSBYY = reason; }
  // Returns 0 with an empty message when the checks pass, or -1 with the text of the first
  // failure. The options can narrow the check to one property.
  int32_t Verify(QString& message, const QString& options) override;
  QString GetLXDZ() override { return FLXDZ; }
  void SetLXDZ(const QString& text) override { FLXDZ = text; }
  QString GetDZYX() override { return FDZYX; }
  void SetDZYX(const QString& text) override { FDZYX = text; }
  QString GetYHZH() override { return FYHZH; }
  void SetYHZH(const QString& text) override { FYHZH = text; }
  QString GetKHYH() override { return FKHYH; }
  void SetKHYH(const QString& text) override { FKHYH = text; }
  QString GetNSRBZ() override { return FNSRBZ; }
  void SetNSRBZ(const QString& text) override { FNSRBZ = text; }
  Currency GetGRGBZE() override { return FGRGBZE; }
  void SetGRGBZE(Currency value) override { FGRGBZE = value; }
  Currency GetGRTZBL() override { return FGRTZBL; }
  void SetGRTZBL(Currency value) override { FGRTZBL = value; }
  // The twelve region codes are reached by address and level rather than by accessors of their
  // own.
  QString GetAddressCode(TNsrAddress address, int32_t level) override;
  void SetAddressCode(TNsrAddress address, int32_t level, const QString& code) override;
  QString GetHJSZD_XXDZ() override { return FHJSZD_XXDZ; }
  void SetHJSZD_XXDZ(const QString& text) override { FHJSZD_XXDZ = text; }
  QString GetNEWLXDZ_XXDZ() override { return FNEWLXDZ_XXDZ; }
  void SetNEWLXDZ_XXDZ(const QString& text) override { FNEWLXDZ_XXDZ = text; }
  QString GetXLDM() override { return FXLDM; }
  void SetXLDM(const QString& code) override { FXLDM = code; }
  QString GetZYDM() override { return FZYDM; }
  void SetZYDM(const QString& code) override { FZYDM = code; }
  QString GetCJZH() override { return FCJZH; }
  void SetCJZH(const QString& number) override { FCJZH = number; }
  QString GetLSZH() override { return FLSZH; }
  void SetLSZH(const QString& number) override { FLSZH = number; }
  QString GetKCYWRDJXH() override { return FKCYWRDJXH; }
  void SetKCYWRDJXH(const QString& number) override { FKCYWRDJXH = number; }
  QString GetKCBAH() override { return FKCBAH; }
  void SetKCBAH(const QString& number) override { FKCBAH = number; }
  int32_t GetReportState() override;
  // The report state has no field of its own: it is the number form of FSBZT, so SetReportState(2)
  // makes GetSBZT return "2".
  void SetReportState(int32_t state) override { FSBZT = QString::number(state); }
  TDateTime GetZTBGRQ() override { return FZTBGRQ; }
  void SetZTBGRQ(TDateTime value) override { FZTBGRQ = value; }
  int32_t GetJYBZ() override { return FJYBZ; }
  void SetJYBZ(int32_t mark) override { FJYBZ = mark; }

 private:
  // The field of an address's level; null outside the three addresses and four levels.
  static QString TNsrItem::*AddressField(TNsrAddress address, int32_t level);

  int32_t FKJYWRID = 0;
  QString FNSRID;
  QString FNSRSBH;
  QString FGH;
  QString FXM;
  QString FZZLX;
  QString FZZHM;
  QString FGJ;
  // -1 stands for not chosen; Verify accepts 1 and 2 and nothing else.
  int32_t FXB = -1;
  // Zero means that no birth date is known. AgeAt and Verify both test for it.
  TDate FCSNY;
  int32_t FNSRZT = 0;
  int32_t FSFGY = 0;
  // Kept as a number, but turned into text when Verify looks it up in the code dictionary.
  int32_t FRZSGCYLX = 0;
  // Start and leaving date are kept as "yyyy-mm-dd" texts and compared as texts, in GetMonthInfo
  // and in Verify. Another form, such as 2024-3-5, would sort wrongly. Empty means that there is
  // no such date.
  QString FRZSGRQ;
  QString FLZRQ;
  bool FSFGDTZZ = false;
  // The stored part of the answer; read it through GetSFCJLSGL to take in the three single flags.
  bool FSFCJLSGL = false;
  bool FSFWJR = false;
  bool FGDJMBZ = false;
  QString FDJXH;
  QString FZRRDAH;
  // The authority's registration number, empty until the person was reported successfully.
  QString FZZRDJXH;
  // Held as text, although GetReportState reads it as a number. Filters compare the text itself,
  // so "2" and "02" differ there while both read as state 2.
  QString FSBZT = QStringLiteral("0");
  QString FRZZT = QStringLiteral("0");
  QString FLXDH;
  // Has no accessor in this class; it is reached under its published name BZ.
  QString FBZ;
  QString FErrorMsg;
  QString FExcelContent;
  // These three single flags each feed GetSFCJLSGL, besides having accessors of their own.
  bool FSFCJ = false;
  bool FSFGL = false;
  bool FSFLS = false;
  QString FSBYY;
  QString FLXDZ;
  QString FDZYX;
  QString FYHZH;
  QString FKHYH;
  QString FNSRBZ;
  Currency FGRGBZE;
  Currency FGRTZBL;
  // The region codes: residence (LXDZ), household register (HJSZD), contact
  // (NEWLXDZ); province, city, county, street each.
  QString FLXDZ_SHENG, FLXDZ_SHI, FLXDZ_QX, FLXDZ_JD;
  // The order within each group is that of the levels 0 to 3 in AddressField's table; the names
  // and the table must stay in step.
  QString FHJSZD_SHENG, FHJSZD_SHI, FHJSZD_QX, FHJSZD_JD;
  QString FNEWLXDZ_SHENG, FNEWLXDZ_SHI, FNEWLXDZ_QX, FNEWLXDZ_JD;
  // The detail texts lie outside the address and level scheme and have their own accessors.
  QString FHJSZD_XXDZ;
  QString FNEWLXDZ_XXDZ;
  QString FXLDM;
  QString FZYDM;
  QString FCJZH;
  QString FLSZH;
  QString FKCYWRDJXH;
  QString FKCBAH;
  // Starts at MinDateTime, not at zero, so the zero test used for the birth date does not
  // recognise an untouched value here.
  TDateTime FZTBGRQ = MinDateTime;
  int32_t FJYBZ = 0;
};

// The look-ups hash the list's persons and are built again after the list
// changed; a person whose identifier or document changes while listed is
// found under its new values once the list changes next (or after Reset of
// the store).
class TNsrItems final : public TInterfaced<TItems, INsrItems> {
 public:
  // Puts the list's own handler into the base's notification slot, which must stay there for the
  // look-ups to notice changes.
  TNsrItems();

  // Gives back the user's handler; the internal one in the base's slot stays hidden.
  TItemsNotifyEvent GetOnNotify() override { return FUserNotify; }
  // Stores the handler beside the base's slot instead of in it. Passing it to the base would
  // replace the internal handler and leave the hashes unmarked after a change.
  void SetOnNotify(const TItemsNotifyEvent& handler) override { FUserNotify = handler; }
  void SetItem(int index, IInterface* item) override;
  void Exchange(int index1, int index2) override;

  IntfPtr<INsrItem> GetNsrItem(int32_t index) override;
  // Returns -1 when nobody has the identifier, and the lowest index when several do. Case matters.
  int32_t IndexOfNSRID(const QString& nsrid) override;
  // Type and number must both match exactly; a number listed under another document type is not
  // found.
  int32_t IndexOfZZHM(const QString& zzlx, const QString& zzhm) override;
  void AddItems(INsrItems* other) override;
  // Builds the look-up by document now if the list changed since it was last built.
  void PrepareDocumentLookup();

 private:
  // A hash of the listed persons by a key of theirs to their index, built at
  // its first use after the list changed.
  struct TLookup {
    // Holds positions, not persons, so an insertion or a swap makes it out of date even if no key
    // changed.
    QHash<QString, int32_t> Index;
    // True from the start, so that the first look-up builds the hash instead of searching an empty
    // one.
    bool Stale = true;
  };
  // The separator keeps the two parts apart: without it, type "20" with number "11" and type "201"
  // with number "1" would both give "2011".
  static QString DocumentKey(const QString& zzlx, const QString& zzhm) { return zzlx + QChar(0x1F) + zzhm; }
  // Has to form the key the same way as IndexOfZZHM does, which is why both go through
  // DocumentKey.
  static QString DocumentOf(INsrItem& person) { return DocumentKey(person.GetZZLX(), person.GetZZHM()); }
  static QString NsrIdOf(INsrItem& person) { return person.GetNSRID(); }
  // keyOf is a plain function pointer, so a key function must be static and can use nothing but
  // the person.
  void Build(TLookup& lookup, QString (*keyOf)(INsrItem& person));
  void MarkStale();
  // The index the hash gives, checked against the person there.
  template <class Key, class Matches>
  int32_t Find(TLookup& lookup, QString (*keyOf)(INsrItem& person), const Key& key, Matches matches);

  // May be empty; the constructor's handler tests it before calling.
  TItemsNotifyEvent FUserNotify;
  // The two hashes go stale together but are rebuilt separately, so a caller searching by
  // identifier does not pay for the document hash.
  TLookup FByNsrId;
  TLookup FByDocument;
};

// Adds one flag to the general condition. NsrMatches takes the general interface and does not look
// at this flag.
class TNsrQueryCondition final : public TInterfaced<TQueryCondition, INsrQueryCondition> {
 public:
  bool GetAdvanced() override { return FAdvanced; }
  void SetAdvanced(bool value) override { FAdvanced = value; }

 private:
  bool FAdvanced = false;
};

// Whether a person passes the filters of a query condition (at the given day for ages).
bool NsrMatches(INsrItem& person, IQueryCondition& condition, TDate today);
