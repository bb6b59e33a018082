#pragma once

// The shared vocabulary of a monthly withholding declaration: the record of
// one declaration of one withholding agent for one income month, the list of
// such records, the actions a record allows, and the interface of a report
// category's declaration manager.

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "BusinessObject.h"
#include "ErrorInfo.h"
#include "Items.h"
#include "Platform/Currency.h"
#include "Platform/DateTime.h"
#include "Platform/Set.h"
#include "Platform/TypeInfo.h"
#include "ProgressView.h"

// What the user may do with a declaration now.
BREVIK_ENUM(TDeclareAction, daDeclare, daFeedback, daCancel, daPay, daStartAmend, daRevokeAmend, daNull)
using TDeclareActions = TSet<TDeclareAction>;

// The names of the actions in value order, joined by "," ("daDeclare,daRevokeAmend").
QString DeclareActionNames(TDeclareActions actions);

// Values of the status flags.
inline constexpr int32_t SBLX_First = 0;        // first declaration of the month
inline constexpr int32_t SBLX_Correction = 1;   // correction declaration
inline constexpr int32_t SBBZ_New = 0;          // never sent
inline constexpr int32_t SBBZ_NotDeclared = 1;  // a send was undone, or the authority refused it
inline constexpr int32_t SBBZ_Declared = 2;     // sending has begun or is done
inline constexpr int32_t SBFKBZ_None = 0;
inline constexpr int32_t SBFKBZ_Accepted = 3;
inline constexpr int32_t SBFKBZ_Failed = 4;
inline constexpr int32_t SBFKBZ_Processing = 5;
inline constexpr int32_t ZFBZ_NotVoided = -2;
inline constexpr int32_t ZFBZ_NoFeedback = -1;  // void sent, no void feedback received
inline constexpr int32_t ZFBZ_Failed = 0;
inline constexpr int32_t ZFBZ_Voided = 1;
inline constexpr int32_t ZFBZ_Processing = 2;
inline constexpr int32_t KKFKBZ_NotDeducted = 0;
inline constexpr int32_t KKFKBZ_Deducted = 1;
inline constexpr int32_t KKFKBZ_Failed = 2;
inline constexpr int32_t KKFKBZ_NotNeeded = 3;
inline constexpr int32_t KKFKBZ_Frozen = 4;
inline constexpr int32_t KKFKBZ_Processing = 5;

// The unique declaration number "<report code>_<taxpayer number>_<yyyyMMddhhnnsszzz
// of now>_<SBLX>_<SBCS, two digits at least>". The number later names files,
// so a taxpayer number that is not made of digits and capital letters alone
// raises an Exception.
QString MakeWYSBH(const QString& reportCode, const QString& nsrsbh, TDateTime now, int32_t sblx, int32_t sbcs);

// The name of a withholding report by its code ("SB0701" "综合所得预扣预缴表",
// "SB0702" "分类所得代扣代缴表", "SB0703" "非居民代扣代缴表", "SB0636"
// "限售股转让所得扣缴表"); empty text for any other code.
QString ReportNameOfCode(const QString& reportCode);

class IDBQuery;
class IKel_DeclareInfo;
// Reads the query's current row into the record: every column that is not
// null into the property of its name, where the record has one.
void ReadDeclareInfoRow(IDBQuery& query, IKel_DeclareInfo& info);

class IKel_DeclareInfo : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{826FF7ED-F212-4BA9-8674-138896FFA500}")
  virtual QString GetWYSBH() = 0;
  // The report category code ("SB0703" for the non-resident report).
  virtual QString GetBBLB() = 0;
  virtual int32_t GetKJYWRID() = 0;
  virtual QString GetSDYF() = 0;
  virtual QString GetKJYF() = 0;
  virtual int32_t GetSBRS() = 0;
  virtual int32_t GetSBRC() = 0;
  virtual int32_t GetSBCS() = 0;
  virtual int32_t GetSBBZ() = 0;
  virtual int32_t GetZFBZ() = 0;
  virtual TDateTime GetSBSJ() = 0;
  virtual TDateTime GetFKSJ() = 0;
  virtual int32_t GetSBLX() = 0;
  virtual Currency GetSRE() = 0;
  virtual Currency GetYNSE() = 0;
  virtual Currency GetYINGKJSE() = 0;
  virtual Currency GetYKJSE() = 0;
  virtual Currency GetYBTSE() = 0;
  virtual int32_t GetSBFKBZ() = 0;
  virtual QString GetSBFKXX() = 0;
  virtual int32_t GetKKFKBZ() = 0;
  virtual QString GetKKFKXX() = 0;
  virtual QString GetZFPCH() = 0;
  virtual QString GetYZPZXH() = 0;
  // The actions the flags allow now.
  virtual TDeclareActions GetOperations() = 0;
  // The state of the declaration as the user reads it.
  virtual QString GetSBZTText() = 0;
  virtual QString GetYHDZSPHM() = 0;
  virtual QString GetMD5BM() = 0;

  virtual void SetWYSBH(const QString& value) = 0;
  virtual void SetKJYWRID(int32_t value) = 0;
  virtual void SetSDYF(const QString& value) = 0;
  virtual void SetKJYF(const QString& value) = 0;
  virtual void SetSBRS(int32_t value) = 0;
  virtual void SetSBRC(int32_t value) = 0;
  virtual void SetSBCS(int32_t value) = 0;
  virtual void SetSBBZ(int32_t value) = 0;
  virtual void SetZFBZ(int32_t value) = 0;
  virtual void SetSBSJ(TDateTime value) = 0;
  virtual void SetFKSJ(TDateTime value) = 0;
  virtual void SetSBLX(int32_t value) = 0;
  virtual void SetSRE(Currency value) = 0;
  virtual void SetYNSE(Currency value) = 0;
  virtual void SetYINGKJSE(Currency value) = 0;
  virtual void SetYKJSE(Currency value) = 0;
  virtual void SetYBTSE(Currency value) = 0;
  virtual void SetSBFKBZ(int32_t value) = 0;
  virtual void SetSBFKXX(const QString& value) = 0;
  virtual void SetKKFKBZ(int32_t value) = 0;
  virtual void SetKKFKXX(const QString& value) = 0;
  virtual void SetZFPCH(const QString& value) = 0;
  virtual void SetYZPZXH(const QString& value) = 0;
  virtual void SetYHDZSPHM(const QString& value) = 0;
  virtual void SetMD5BM(const QString& value) = 0;
};

// The record of one declaration. Its published properties are the columns of
// a declaration record, written to and read from the database by name; each
// is read and written through the virtual accessors, so a descendant's
// override is what the property sees.
class TKel_DeclareInfo : public TInterfaced<TBusinessObject, IKel_DeclareInfo> {
  BREVIK_PUBLISHED(TKel_DeclareInfo, TBusinessObject)

 public:
  int32_t GetKJYWRID() override { return FKJYWRID; }
  QString GetBBLB() override { return FBBLB; }
  QString GetSDYF() override { return FSDYF; }
  QString GetKJYF() override { return FKJYF; }
  QString GetWYSBH() override { return FWYSBH; }
  int32_t GetSBRS() override { return FSBRS; }
  int32_t GetSBRC() override { return FSBRC; }
  int32_t GetSBCS() override { return FSBCS; }
  Currency GetSRE() override { return FSRE; }
  Currency GetYNSE() override { return FYNSE; }
  Currency GetYINGKJSE() override { return FYINGKJSE; }
  Currency GetYKJSE() override { return FYKJSE; }
  Currency GetYBTSE() override { return FYBTSE; }
  int32_t GetSBLX() override { return FSBLX; }
  int32_t GetSBBZ() override { return FSBBZ; }
  TDateTime GetSBSJ() override { return FSBSJ; }
  int32_t GetSBFKBZ() override { return FSBFKBZ; }
  TDateTime GetFKSJ() override { return FFKSJ; }
  QString GetSBFKXX() override { return FSBFKXX; }
  int32_t GetKKFKBZ() override { return FKKFKBZ; }
  QString GetKKFKXX() override { return FKKFKXX; }
  int32_t GetZFBZ() override { return FZFBZ; }
  QString GetZFPCH() override { return QString::fromUtf8(FZFPCH); }
  QString GetSBZTText() override;
  QString GetYZPZXH() override { return FYZPZXH; }
  QString GetYHDZSPHM() override { return FYHDZSPHM; }
  QString GetMD5BM() override { return FMD5BM; }
  TDeclareActions GetOperations() override;

  void SetKJYWRID(int32_t value) override { FKJYWRID = value; }
  void SetSDYF(const QString& value) override { FSDYF = value; }
  void SetKJYF(const QString& value) override { FKJYF = value; }
  void SetWYSBH(const QString& value) override { FWYSBH = value; }
  void SetSBRS(int32_t value) override { FSBRS = value; }
  void SetSBRC(int32_t value) override { FSBRC = value; }
  void SetSBCS(int32_t value) override { FSBCS = value; }
  void SetSRE(Currency value) override { FSRE = value; }
  void SetYNSE(Currency value) override { FYNSE = value; }
  void SetYINGKJSE(Currency value) override { FYINGKJSE = value; }
  void SetYKJSE(Currency value) override { FYKJSE = value; }
  void SetYBTSE(Currency value) override { FYBTSE = value; }
  void SetSBLX(int32_t value) override { FSBLX = value; }
  void SetSBBZ(int32_t value) override { FSBBZ = value; }
  void SetSBSJ(TDateTime value) override { FSBSJ = value; }
  void SetSBFKBZ(int32_t value) override { FSBFKBZ = value; }
  void SetFKSJ(TDateTime value) override { FFKSJ = value; }
  void SetSBFKXX(const QString& value) override { FSBFKXX = value; }
  void SetZFBZ(int32_t value) override { FZFBZ = value; }
  void SetZFPCH(const QString& value) override { FZFPCH = value.toUtf8(); }
  void SetKKFKBZ(int32_t value) override { FKKFKBZ = value; }
  void SetKKFKXX(const QString& value) override { FKKFKXX = value; }
  void SetYZPZXH(const QString& value) override { FYZPZXH = value; }
  void SetYHDZSPHM(const QString& value) override { FYHDZSPHM = value; }
  void SetMD5BM(const QString& value) override { FMD5BM = value; }

 protected:
  // The report category is the descendant's.
  void SetBBLB(const QString& value) { FBBLB = value; }

 private:
  int32_t FKJYWRID = 0;
  QString FBBLB;
  QString FSDYF;
  QString FKJYF;
  QString FWYSBH;
  int32_t FSBRS = 0;
  int32_t FSBRC = 0;
  int32_t FSBCS = 0;
  Currency FSRE;
  Currency FYNSE;
  Currency FYINGKJSE;
  Currency FYKJSE;
  Currency FYBTSE;
  int32_t FSBLX = 0;
  int32_t FSBBZ = 0;
  TDateTime FSBSJ;
  int32_t FSBFKBZ = 0;
  TDateTime FFKSJ;
  QString FSBFKXX;
  int32_t FZFBZ = 0;
  QByteArray FZFPCH;  // narrow text
  int32_t FKKFKBZ = 0;
  QString FKKFKXX;
  QString FYZPZXH;
  QString FYHDZSPHM;
  QString FMD5BM;
};

class IKel_DeclareInfos : public virtual IItems {
 public:
  BREVIK_INTERFACE(IItems, "{213F6F10-AD07-499B-AAA4-2C4EE24EA657}")
  using IItems::Add;
  using IItems::GetItem;
  using IItems::SetItem;
  // Appends the record; returns its index.
  virtual int Add(IKel_DeclareInfo* info) = 0;
  // The record at index; none outside the list.
  virtual void GetItem(int index, IntfPtr<IKel_DeclareInfo>& info) = 0;
  virtual void SetItem(int index, IKel_DeclareInfo* info) = 0;
  // The index of the first record whose WYSBH equals the text exactly; -1 when none.
  virtual int IndexOfWYSBH(const QString& wysbh) = 0;
};

class TKel_DeclareInfos : public TInterfaced<TItems, IKel_DeclareInfos> {
 public:
  using TItems::Add;
  using TItems::GetItem;
  using TItems::SetItem;
  int Add(IKel_DeclareInfo* info) override { return TItems::Add(info); }
  void GetItem(int index, IntfPtr<IKel_DeclareInfo>& info) override;
  void SetItem(int index, IKel_DeclareInfo* info) override { TItems::SetItem(index, info); }
  int IndexOfWYSBH(const QString& wysbh) override;
};

// The declaration manager of a report category. Integer results are 0 for
// success and -1 for failure; the reasons of a failure are in the error list.
class IKel_DeclareManager : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{C7825ACD-BDDD-44C9-92E7-1669F85A5193}")
  // Takes the current income month of the host's period; -1 when it cannot be read.
  virtual int32_t Init() = 0;
  // The current income month "yyyyMM".
  virtual QString GetSDYF() = 0;
  virtual IntfPtr<IErrorInfo> GetErrorInfo() = 0;
  // The record of the current month, or none.
  virtual IntfPtr<IKel_DeclareInfo> GetDeclareInfo() = 0;
  virtual void SetSDYF(const QString& month) = 0;
  // A new empty record of the category (no defaults read).
  virtual IntfPtr<IKel_DeclareInfo> NewDeclareInfo() = 0;
  virtual IntfPtr<IKel_DeclareInfos> NewDeclareInfos() = 0;
  virtual int32_t SaveDeclareInfo(IKel_DeclareInfo* info) = 0;
  // The month's current record (that with the greatest declaration count), or none.
  virtual void LoadData(const QString& month, IntfPtr<IKel_DeclareInfo>& info) = 0;
  // The current record of every month, newest month first; an empty list is made anew.
  virtual int32_t LoadDataList(int32_t unused, IntfPtr<IKel_DeclareInfos>& infos) = 0;
  // The five actions of a record; a missing progress view is replaced by one that shows nothing.
  virtual int32_t Declare(IKel_DeclareInfo* info, IProgressView* progress) = 0;
  virtual int32_t FeedBack(IKel_DeclareInfo* info, IProgressView* progress) = 0;
  virtual int32_t StartAmend(IKel_DeclareInfo* info, IProgressView* progress) = 0;
  virtual int32_t RevokeAmend(IKel_DeclareInfo* info, IProgressView* progress) = 0;
  virtual int32_t InvalidDeclare(IKel_DeclareInfo* info, IProgressView* progress) = 0;
  // True when the month's current record has been declared (SBBZ 2); false without a record.
  virtual bool IsDeclared() = 0;
  // The check before sending; false with the check's messages in the error list.
  virtual bool CanDeclare() = 0;
  // Drops the cached record; the month is read anew on the next use.
  virtual void ReSet() = 0;
  // Writes the query file of a declaration and gives its path.
  virtual bool GenerateQueryFile(IKel_DeclareInfo* info, QString& fileName, int32_t kind) = 0;
  // True when the month's current record is a correction declaration (SBLX 1);
  // false without a record.
  virtual bool IsAmendment() = 0;
};
