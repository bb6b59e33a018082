#pragma once

#include "ErrorInfo.h"
#include "InterLigentMatchDictIntf.h"

// The host's code dictionaries and their members. The members' operations
// are declared with the parts of the system that read them.

#include "Platform/Currency.h"
#include "Platform/IntfPtr.h"
#include "Platform/TypeInfo.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// The codes the income-item dictionary names for particular income items.
BREVIK_ENUM(TSDXMMember,
            smZCGZXJ,       // regular wages and salaries
            smWJRZCGZXJ,    // foreign nationals' regular wages and salaries
            smWJRYSYJJ,     // foreign nationals' bonus covering several months
            smJCLDHTYCXBC,  // one-off compensation for ending a labour contract
            smTQTXYCXBT,    // early-retirement lump sum
            smNBTYYCXBT,    // lump sum of an internal retirement, checked like the two before
            smGPQQXQSR,     // equity-incentive (stock option) income
            smLWBC,         // labour remuneration
            smLWBC1,        // its four sub-items
            smLWBC2, smLWBC3, smLWBC4,
            smGCSD,      // author's remuneration
            smTXQSYFSD,  // royalties
            smLGH,       // interest, dividends and bonuses
            smLGH2,      // the second interest and dividend item, taxed at the reduction ratio too
            smQTCCZL,    // lease of other property
            smPMSD,      // auction income
            smGQZR,      // equity transfer
            smCCZR,      // transfer of other property
            smORSD,      // incidental income
            smQNJ,       // annual one-off bonus
            smQNJGZ,     // the wage item whose table taxes the annual bonus
            smNJLQ)      // annuity received (resident)

// The employment types the employment-type dictionary names.
BREVIK_ENUM(TRZSGCYLXMember,
            rmGY,     // employee
            rmBXYXY,  // insurance salesperson
            rmZQJJR,  // securities broker
            rmQT)     // other

// A member dictionary: codes and their captions.
class ICodeDict : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{CA307074-3D59-423E-9182-05625A5A9052}")
  // Empty for an unknown code or caption.
  virtual QString GetCaption(const QString& code) = 0;
  virtual QString GetCode(const QString& caption) = 0;
  // The captions in the dictionary's order, one a line.
  virtual QString GetCaptionList() = 0;
  // -1 for an unknown code.
  virtual int32_t IndexOfCode(const QString& code) = 0;
};

// The dictionary of identity-document types.
class IZZLXCodeDict : public virtual ICodeDict {
 public:
  BREVIK_INTERFACE(ICodeDict, "{A486CEF8-EBDA-4F9A-B221-5040157C66AA}")
  // The document type of the special interest payee's rows.
  virtual QString GetNCXYSZZLX() = 0;
  // The document type of group rows, which stand for many persons at once,
  // and the three group taxpayers (TGroupTaxpayer) whose rows carry a fixed
  // NSRID; empty texts for another group.
  virtual QString GetGroupZZLX() = 0;
  virtual QString GetGroupNSRID(int32_t group) = 0;
  virtual QString GetGroupZZHM(int32_t group) = 0;
  virtual QString GetGroupXM(int32_t group) = 0;
  // The document types of persons from abroad, and all other types but the group's.
  virtual QStringList GetForeignZZLXList() = 0;
  virtual QStringList GetDomesticZZLXList() = 0;
  // The type that may not be entered for a person; empty when every type may.
  virtual QString GetNoEntryZZLX() = 0;
};

// The group taxpayers of the identity-document dictionary.
enum TGroupTaxpayer : int32_t {
  gtListedShareholders = 0,  // A: offered only to an agent with the group flag (IKjywrInfo::IsGroupAgent)
  gtRuralCredit = 1,         // B
  gtOtherGroup = 2,          // C
};

// The dictionary of income items.
class ISDXMCodeDict : public virtual ICodeDict {
 public:
  BREVIK_INTERFACE(ICodeDict, "{B065088D-62EC-4CD8-96EA-A085554AE0AB}")
  // The income-item code of author's remuneration.
  virtual QString GetGCSDCode() = 0;
  // The code of a particular income item.
  virtual QString GetMemberCode(TSDXMMember member) = 0;
  // The income items whose treaty matters name an income type, in order; the
  // last is the item whose income type is fixed.
  virtual QStringList GetXDNRItems() { return {}; }
};

// The dictionary of tax rates. Rates are in percent, written "0.00", one a line.
class ISLCodeDict : public virtual ICodeDict {
 public:
  BREVIK_INTERFACE(ICodeDict, "{08C0AFB8-D25E-483F-A9E1-2CA1CB3831C6}")
  // The rates an income item is taxed at in an income month "yyyyMM".
  virtual QString GetSLList(const QString& sdxm, const QString& month) = 0;
  // The tax-treaty rates of the income item.
  virtual QString GetXDSLList(const QString& sdxm, const QString& month) = 0;
  // The position of a rate in GetSLList; -1 when it is not there.
  virtual int32_t IndexOfSL(const QString& rate, const QString& sdxm, const QString& month) = 0;
};

// The dictionary of amounts and general parameters.
class IZHCSCodeDict : public virtual ICodeDict {
 public:
  BREVIK_INTERFACE(ICodeDict, "{08914AF9-205C-4649-BC2D-6C35ACD263D4}")
  // The standard monthly deductions, general and for persons from abroad, of
  // the current income month and of a given one "yyyyMM".
  virtual Currency GetStandardDeduction() = 0;
  virtual Currency GetForeignDeduction() = 0;
  virtual Currency GetStandardDeductionOf(const QString& month) = 0;
  virtual Currency GetForeignDeductionOf(const QString& month) = 0;
  // The base amount of the tax-free part of a compensation for ending a
  // labour contract: the region's average annual wage.
  virtual Currency GetCompensationBase() = 0;
  // The region's average monthly wage (the compensation base / 12) and the
  // monthly caps of the housing-fund and annuity deductions (12 % and 4 % of
  // three times that wage) of a month "yyyyMM"; 0 when unknown.
  virtual Currency GetMonthlyAverageWage(const QString& month) = 0;
  virtual Currency GetHousingFundCap(const QString& month) = 0;
  virtual Currency GetAnnuityCap(const QString& month) = 0;
  // The monthly standard of a special additional deduction, named by its
  // column in the tax item ("ZFZJZC"), in a month "yyyyMM", with what may be
  // added once in the year (continuing education's certificate) and whether
  // the standard is per child; false when the deduction does not exist then.
  virtual bool GetSpecialAdditionalStandard(const QString& month, const QString& column, Currency& monthly,
                                            Currency& once, bool& perChild) = 0;
  // The validity of the region's average wage that holds in a month
  // "yyyyMM": its first and last day "yyyyMMdd", the last "99999999" when
  // open-ended; false when no average wage holds then.
  virtual bool GetWageValidity(const QString& /*month*/, QString& /*validFrom*/, QString& /*validTo*/) { return false; }
};

// The dictionary of plain lists.
class IListCodeDict : public virtual ICodeDict {
 public:
  BREVIK_INTERFACE(ICodeDict, "{22E0AAB5-2046-4E61-8AF1-9FAC220262F4}")
};

// The dictionary of income-item parameters.
class ISDXMParamCodeDict : public virtual ICodeDict {
 public:
  BREVIK_INTERFACE(ICodeDict, "{6FC1F117-A20B-4474-AAD6-FCA346A9CDFD}")
  // The tax of a taxable base by the income item's table of a kind ("1",
  // "19") in an income month "yyyyMM": 0 when a table was found, with the
  // tax, the rate as a fraction (0.2 for 20 %) and the quick deduction; any
  // other answer when there is none, the out values then untouched.
  virtual int32_t CalcTaxByTable(const QString& sdxm, Currency& tax, Currency base, Currency& rate, Currency& quick,
                                 const QString& month, const QString& tableKind, int32_t flags) = 0;
  // The rate in percent and the quick deduction of a base in the table of a
  // kind that is the same for every income item (3: labour remuneration,
  // author's remuneration, royalties); 0 when found, else both are 0.
  virtual int32_t GetRateByTable(int32_t tableKind, const QString& month, double base, Currency& rate,
                                 Currency& quick) = 0;
  // The first rate of the income item's table, as a fraction; 0 when it has none.
  virtual Currency GetDefaultRate(const QString& sdxm, const QString& month) = 0;
  // True when the general and the from-abroad standard deductions of the month are one amount.
  virtual bool IsUnifiedDeductionMonth(const QString& month) = 0;
  // The rates of the income item's table, in percent, one a line.
  virtual QString GetRateList(const QString& sdxm, const QString& month) = 0;
};

// The dictionary of tax treaties: its codes and captions are the treaty
// contents (XDNR).
class IJMXXCodeDict : public virtual ICodeDict {
 public:
  BREVIK_INTERFACE(ICodeDict, "{4915430E-BFB8-4A18-865C-73C5028A9FB1}")
  // The name and article of the treaty of a treaty code; empty for an unknown code.
  virtual QString GetSSXDMCJTK(const QString& ssxddm) = 0;
  // The treaty contents (income types) in order; the last is the default type.
  virtual QStringList GetXDNRCodes() { return {}; }
  // Every treaty's name and article, in the dictionary's order, and the
  // treaty code of one of them (empty for a text that is none of them).
  virtual QStringList GetSSXDNames() { return {}; }
  virtual QString GetSSXDDM(const QString&) { return {}; }
  // The reduction matters of an income item and way (0 reduction amount, 1
  // tax-free income), and the natures under one of them: names and codes as
  // parallel lists, in the dictionary's order.
  virtual void GetJMSXList(int32_t, const QString&, QStringList& names, QStringList& codes) {
    names.clear();
    codes.clear();
  }
  virtual void GetJMXZList(int32_t, const QString&, const QString&, QStringList& names, QStringList& codes) {
    names.clear();
    codes.clear();
  }
  // The matters of a treaty content, and the natures under one of them.
  virtual void GetSSXDJMSXList(const QString&, QStringList& names, QStringList& codes) {
    names.clear();
    codes.clear();
  }
  virtual void GetSSXDJMXZList(const QString&, const QString&, QStringList& names, QStringList& codes) {
    names.clear();
    codes.clear();
  }
};

// The resident relief matters (the tax-free income and reduced tax of the
// income tax law) and their natures, by kind (0 reduced tax, 1 tax-free
// income) and the income items each matter is allowed for.
class IJMXXYHCodeDict : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{2FA779A9-8366-48D3-854F-96A2F79F6D28}")
  // The captions of the matters of the kind allowed for the income item, one a line.
  virtual QString GetJMSXList(int32_t kind, const QString& sdxm) = 0;
  // The captions of the natures of the matter, one a line; empty when the
  // matter is not allowed for the kind and income item.
  virtual QString GetJMXZList(int32_t kind, const QString& sdxm, const QString& jmsx) = 0;
  // The caption of a matter; empty for an unknown code.
  virtual QString GetJMSXCaption(const QString& jmsx) = 0;
  virtual QString GetJMSXCode(const QString& caption) = 0;
  // The caption of a nature; empty when the nature is unknown, is not of the
  // matter or the matter is not allowed for the kind and income item.
  virtual QString GetJMXZCaption(int32_t kind, const QString& sdxm, const QString& jmsx, const QString& jmxz) = 0;
  virtual QString GetJMXZCode(int32_t kind, const QString& sdxm, const QString& jmsx, const QString& caption) = 0;
};

// The dictionary of counts.
class ICountCodeDict : public virtual ICodeDict {
 public:
  BREVIK_INTERFACE(ICodeDict, "{789D7131-9EBC-484A-83E7-0FAD5E2B07F1}")
};

// The dictionary of trees of codes: its codes and captions are the reduction
// matters (JMSX), under which the reduction natures hang.
class ITreeCodeDict : public virtual ICodeDict {
 public:
  BREVIK_INTERFACE(ICodeDict, "{AB2D0CB0-36A2-4461-93BB-CBC9FAE37670}")
  // The caption of a reduction nature of a way (0 reduction amount, 1
  // tax-free income), income item and matter; empty when it is not there.
  virtual QString GetJMXZCaption(int32_t jmfs, const QString& sdxm, const QString& jmsx, const QString& jmxz) = 0;
  // The code of a reduction nature of a way, income item and matter by its
  // caption; empty when it is not there.
  virtual QString GetJMXZCode(int32_t jmfs, const QString& sdxm, const QString& jmsx, const QString& caption) = 0;
};

// The dictionary of employment types.
class IRZSGCYLXCodeDict : public virtual ICodeDict {
 public:
  BREVIK_INTERFACE(ICodeDict, "{0A170213-365F-4E09-B2F2-086FC7116FE3}")
  virtual QString GetMemberCode(TRZSGCYLXMember member) = 0;
  // The employment type a labour-remuneration sub-item (1 to 4) requires; empty for another number.
  virtual QString GetLWBCRequiredType(int32_t subItem) = 0;
};

// The dictionary of donation kinds, reached by its code "YXLZJZE".
class IYXLZJZECodeDict : public virtual ICodeDict {
 public:
  BREVIK_INTERFACE(ICodeDict, "{ED07A008-8A69-4B6A-B1EB-8D536BAE7D1F}")
  // The kind deducted up to 30 % of the income, and the kind deducted in full.
  virtual int32_t GetProportionalKind() = 0;
  virtual int32_t GetFullKind() = 0;
};

// The dictionary of help texts: what the labels of the edit forms explain.
class IHelpTextCodeDict : public virtual ICodeDict {
 public:
  BREVIK_INTERFACE(ICodeDict, "{54513525-6DE2-4841-958A-AC9701BC9155}")
  // The help text of a key in a category (an income-item code, or "NSGLRY"
  // for the taxpayer register); empty when the key has no text there. The
  // capital letter A in a text marks a line break.
  virtual QString GetHelpText(const QString& key, const QString& category) = 0;
};

// The code under which GetCodeDictByCode gives the donation kinds.
inline constexpr const char16_t* kYXLZJZECodeDictCode = u"YXLZJZE";

// The home page's member of the dictionaries: Prepare reads again, at each
// showing of the home page, the dictionary files changed since they were read.
class IHomePageCodeDict : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{8E2B6D14-3A97-4C5F-B0E1-92D7C4A6F358}")
  virtual void Prepare() = 0;
};

class ICodeDictManager : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{5E66734C-D7F6-412E-BB11-75A736E78733}")
  // The members, in the manager's order; null when the member is not loaded.
  virtual IntfPtr<IZZLXCodeDict> GetZZLXCodeDict() = 0;
  virtual IntfPtr<ISDXMCodeDict> GetSDXMCodeDict() = 0;
  virtual IntfPtr<ICodeDict> GetCodeDictByCode(const QString& code) = 0;
  virtual IntfPtr<ISLCodeDict> GetRateCodeDict() = 0;
  virtual IntfPtr<IZHCSCodeDict> GetAmountCodeDict() = 0;
  virtual IntfPtr<IListCodeDict> GetListCodeDict() = 0;
  virtual IntfPtr<ISDXMParamCodeDict> GetSDXMParamCodeDict() = 0;
  virtual IntfPtr<IJMXXCodeDict> GetJMXXCodeDict() = 0;
  virtual IntfPtr<ICountCodeDict> GetCountCodeDict() = 0;
  virtual IntfPtr<ITreeCodeDict> GetTreeCodeDict() = 0;
  virtual IntfPtr<IRZSGCYLXCodeDict> GetRZSGCYLXCodeDict() = 0;
  // The reasons of the last failed refresh.
  virtual IntfPtr<IErrorInfo> GetErrorInfo() = 0;
  // Reads every dictionary anew from its file (after the current company's
  // rule sets changed); 0, or -1 with the reasons in GetErrorInfo.
  virtual int32_t Refresh() = 0;
  // The help texts of the labels; null when they are not loaded.
  virtual IntfPtr<IHelpTextCodeDict> GetHelpTextCodeDict() = 0;
  // True when the rule sets are kept in table PZB_new rather than pzb.
  virtual bool GetRulesInPZBNew() = 0;
  // The match dictionary of import headers; none where the host has none.
  virtual IntfPtr<IInterLigentMatchDict> GetInterLigentMatchDict() { return nullptr; }
  // The resident relief matters; none where the host has none.
  virtual IntfPtr<IJMXXYHCodeDict> GetJMXXYHCodeDict() { return nullptr; }
  // The home page's member; none where the host has none.
  virtual IntfPtr<IHomePageCodeDict> GetHomePageCodeDict() { return nullptr; }
};
