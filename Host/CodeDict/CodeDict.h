#pragma once

// The host's code dictionaries, each read once from its data file
// (CodeDictFile.h): the codes and captions of the section [Items], the named
// codes of [Members], and what each member dictionary adds.

#include "CodeDictFile.h"
#include "MonthlyValues.h"

#include "Common/Framework/CodeDictIntf.h"

#include "Platform/InterfacedObject.h"

#include <array>

class TCodeDict : public TInterfaced<TInterfacedObject, ICodeDict> {
 public:
  explicit TCodeDict(const TCodeDictFile& file);

  QString GetCaption(const QString& code) override;
  QString GetCode(const QString& caption) override;
  QString GetCaptionList() override { return FCaptions.join(QStringLiteral("\r\n")); }
  int32_t IndexOfCode(const QString& code) override { return FIndex.value(code, -1); }

 protected:
  // The code of a row of [Members]; empty when there is none.
  QString Member(const QString& name) const { return FMembers.value(name); }
  // Raises EConvertError, naming the file, for a row with too few fields.
  void CheckFields(const QStringList& row, int count) const;
  // An amount of the file; raises EConvertError for text that is no amount.
  Currency Amount(const QString& text) const;
  int StartMonth(const QString& text) const;
  // The [Members] rows named after the elements of an enumeration (without
  // its two-letter prefix), one code per element; an unknown name raises.
  template <class E, std::size_t N>
  std::array<QString, N> EnumMembers() const;

  const QString FFileName;

 private:
  QStringList FCodes;
  QStringList FCaptions;
  QHash<QString, int> FIndex;
  QHash<QString, QString> FMembers;
};

class TZZLXCodeDict final : public TInterfaced<TCodeDict, IZZLXCodeDict> {
 public:
  using TInterfaced::TInterfaced;
  QString GetNCXYSZZLX() override { return Member(QStringLiteral("NCXYSZZLX")); }
  QString GetGroupZZLX() override { return Member(QStringLiteral("GroupZZLX")); }
  QString GetGroupNSRID(int32_t group) override { return GroupMember(group, "NSRID"); }
  QString GetGroupZZHM(int32_t group) override { return GroupMember(group, "ZZHM"); }
  QString GetGroupXM(int32_t group) override { return GroupMember(group, "XM"); }
  QStringList GetForeignZZLXList() override { return CodeList("ForeignZZLX"); }
  QStringList GetDomesticZZLXList() override { return CodeList("DomesticZZLX"); }
  QString GetNoEntryZZLX() override { return Member(QStringLiteral("NoEntryZZLX")); }

 private:
  // The [Members] rows "GroupA_NSRID" and the like.
  QString GroupMember(int32_t group, const char* field) const;
  // A [Members] row of codes joined by ",".
  QStringList CodeList(const char* name) const;
};

class TSDXMCodeDict final : public TInterfaced<TCodeDict, ISDXMCodeDict> {
 public:
  explicit TSDXMCodeDict(const TCodeDictFile& file);
  QString GetMemberCode(TSDXMMember member) override { return FMemberCodes.at(member); }
  QString GetGCSDCode() override { return GetMemberCode(smGCSD); }
  QStringList GetXDNRItems() override { return FXDNRItems; }

 private:
  std::array<QString, smNJLQ + 1> FMemberCodes;
  QStringList FXDNRItems;  // section [XDNRItems]
};

class TRZSGCYLXCodeDict final : public TInterfaced<TCodeDict, IRZSGCYLXCodeDict> {
 public:
  explicit TRZSGCYLXCodeDict(const TCodeDictFile& file);
  QString GetMemberCode(TRZSGCYLXMember member) override { return FMemberCodes.at(member); }
  QString GetLWBCRequiredType(int32_t subItem) override { return FLWBCTypes.value(subItem); }

 private:
  std::array<QString, rmQT + 1> FMemberCodes;
  QHash<int32_t, QString> FLWBCTypes;  // sub-item -> employment type
};

// The treaties of the reduction file (JMXX.txt): the treaty contents are its
// items, the treaty articles its section [SSXDDM].
class TJMXXCodeDict final : public TInterfaced<TCodeDict, IJMXXCodeDict> {
 public:
  explicit TJMXXCodeDict(const TCodeDictFile& file);
  QString GetSSXDMCJTK(const QString& ssxddm) override { return FTreatyNames.value(ssxddm); }
  QStringList GetXDNRCodes() override { return FXDNRCodes; }
  QStringList GetSSXDNames() override { return FTreatyOrder; }
  QString GetSSXDDM(const QString& name) override { return FTreatyCodes.value(name); }
  void GetJMSXList(int32_t jmfs, const QString& sdxm, QStringList& names, QStringList& codes) override;
  void GetJMXZList(int32_t jmfs, const QString& sdxm, const QString& jmsx, QStringList& names,
                   QStringList& codes) override;
  void GetSSXDJMSXList(const QString& xdnr, QStringList& names, QStringList& codes) override;
  void GetSSXDJMXZList(const QString& xdnr, const QString& jmsx, QStringList& names, QStringList& codes) override;

 private:
  // Names and codes in file order under a key.
  struct TChoices {
    QStringList Names;
    QStringList Codes;
  };
  static void Take(const QHash<QString, TChoices>& lists, const QString& key, QStringList& names, QStringList& codes);

  QHash<QString, QString> FTreatyNames;  // treaty code -> name and article
  QHash<QString, QString> FTreatyCodes;  // name and article -> the first treaty code of it
  QStringList FTreatyOrder;              // the names and articles in file order, each once
  QStringList FXDNRCodes;
  QHash<QString, TChoices> FMatters;        // income item
  QHash<QString, TChoices> FNatures;        // way, income item and matter
  QHash<QString, TChoices> FTreatyMatters;  // treaty content
  QHash<QString, TChoices> FTreatyNatures;  // treaty content and matter
};

// The reduction matters and natures of the same file: its sections [JMSX]
// and [JMXZ].
class TTreeCodeDict final : public TInterfaced<TCodeDict, ITreeCodeDict> {
 public:
  explicit TTreeCodeDict(const TCodeDictFile& file);
  QString GetCaption(const QString& code) override { return FMatters.value(code); }
  QString GetCode(const QString& caption) override { return FMatters.key(caption); }
  QString GetCaptionList() override;
  int32_t IndexOfCode(const QString& code) override { return static_cast<int32_t>(FMatterCodes.indexOf(code)); }
  QString GetJMXZCaption(int32_t jmfs, const QString& sdxm, const QString& jmsx, const QString& jmxz) override;
  QString GetJMXZCode(int32_t jmfs, const QString& sdxm, const QString& jmsx, const QString& caption) override;

 private:
  QStringList FMatterCodes;              // in file order, each once
  QHash<QString, QString> FMatters;      // matter -> caption
  QHash<QString, QString> FNatures;      // way, item, matter and nature -> caption
  QHash<QString, QString> FNatureCodes;  // way, item, matter and caption -> the first nature of it
};

class TYXLZJZECodeDict final : public TInterfaced<TCodeDict, IYXLZJZECodeDict> {
 public:
  using TInterfaced::TInterfaced;
  int32_t GetProportionalKind() override { return Member(QStringLiteral("Proportional")).toInt(); }
  int32_t GetFullKind() override { return Member(QStringLiteral("Full")).toInt(); }
};

// The rates and treaty rates offered per income item ("*": any) and month.
class TSLCodeDict final : public TInterfaced<TCodeDict, ISLCodeDict> {
 public:
  explicit TSLCodeDict(const TCodeDictFile& file);
  QString GetSLList(const QString& sdxm, const QString& month) override;
  QString GetXDSLList(const QString& sdxm, const QString& month) override;
  int32_t IndexOfSL(const QString& rate, const QString& sdxm, const QString& month) override;

 private:
  using TLists = QHash<QString, TMonthlyValues<QStringList>>;
  static QStringList Find(const TLists& lists, const QString& sdxm, const QString& month);
  void Read(const TCodeDictFile& file, const QString& section, TLists& lists) const;

  TLists FRates;
  TLists FTreatyRates;
};

// The amounts that hold from a month on: the standard deductions and the
// base of the tax-free part of a contract-termination compensation, and the
// monthly standards of the special additional deductions.
class TZHCSCodeDict final : public TInterfaced<TCodeDict, IZHCSCodeDict> {
 public:
  struct TDeductions {
    Currency General;
    Currency Foreign;
  };

  explicit TZHCSCodeDict(const TCodeDictFile& file);
  Currency GetStandardDeduction() override;
  Currency GetForeignDeduction() override;
  Currency GetStandardDeductionOf(const QString& month) override;
  Currency GetForeignDeductionOf(const QString& month) override;
  Currency GetCompensationBase() override;
  Currency GetMonthlyAverageWage(const QString& month) override;
  Currency GetHousingFundCap(const QString& month) override;
  Currency GetAnnuityCap(const QString& month) override;
  bool GetSpecialAdditionalStandard(const QString& month, const QString& column, Currency& monthly, Currency& once,
                                    bool& perChild) override;
  // From the current company's rule set of average wages when one holds in
  // the month, else from the file (CodeDictWageRules.cpp).
  bool GetWageValidity(const QString& month, QString& validFrom, QString& validTo) override;

  // None before the first month with deductions.
  const TDeductions* DeductionsOf(const QString& month) const { return FDeductions.At(MonthNumber(month)); }

 private:
  TMonthlyValues<TDeductions> FDeductions;
  TMonthlyValues<Currency> FCompensationBase;
  struct TSpecialAdditional {
    Currency Monthly;
    Currency Once;
    bool PerChild = false;
  };
  QHash<QString, TMonthlyValues<TSpecialAdditional>> FSpecialAdditional;  // by item column

  // The downloaded rule sets of average wages ("pjgzxxGz") and of the
  // housing-fund cap ("gjjxxGz"): what holds in a month, for the current
  // company, read once per company and month (CodeDictWageRules.cpp).
  struct TWageRule {
    QString ValidFrom, ValidTo;  // "yyyyMMdd"; empty when no rule holds
    bool HasWages = false, HasCap = false;
    Currency AnnualWage, MonthlyWage, HousingFundCap;
  };
  const TWageRule& WageRuleOf(const QString& month);
  QHash<QString, TWageRule> FWageRules;  // by company id and month
};

// The income month the host works in.
QString HostIncomeMonth();

// The help texts of the edit forms' labels: one section per category (an
// income-item code, or "NSGLRY"), rows "key | text".
class THelpTextCodeDict final : public TInterfaced<TCodeDict, IHelpTextCodeDict> {
 public:
  explicit THelpTextCodeDict(const TCodeDictFile& file);
  QString GetHelpText(const QString& key, const QString& category) override;

 private:
  // By category, then by key.
  QHash<QString, QHash<QString, QString>> FTexts;
};
