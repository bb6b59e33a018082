/*
 * Loads code tables from sectioned data files and answers look-ups by code, caption, composite key
 * or month. Constructors do the file reading: the base class takes the common sections first, then
 * each derived class adds its own, and a malformed row that fails a check raises EConvertError
 * instead of leaving a half-read table. Later queries work on hashes and lists in memory, and a
 * miss mostly gives an empty text, an empty list or zero. Wage-based amounts ask the company's
 * rule set first and fall back to the file.
 */
#include "CodeDict.h"

#include "Host/Services/GlobalVars.h"

#include "Common/Framework/ExactAmount.h"

#include "Platform/Exceptions.h"

namespace {

const QString kItems = QStringLiteral("Items");
const QString kMembers = QStringLiteral("Members");

}  // namespace

QString HostIncomeMonth() { return THostSingleton<TGlobalVars>::Instance()->GetCurrentPeriod()->GetIncomeMonth(); }

// --- codes and captions

TCodeDict::TCodeDict(const TCodeDictFile& file) : FFileName(file.FileName()) {
  for (const QStringList& row : file.Rows(kItems)) {
    CheckFields(row, 2);
    // The index is the row's position in both lists, so codes and captions must grow together. For
    // a repeated code the last row wins here, though both rows stay in the lists.
    FIndex.insert(row[0], static_cast<int>(FCodes.size()));
    FCodes << row[0];
    FCaptions << row[1];
  }
  for (const QStringList& row : file.Rows(kMembers)) {
    CheckFields(row, 2);
    FMembers.insert(row[0], row[1]);
  }
}

QString TCodeDict::GetCaption(const QString& code) {
  const int index = FIndex.value(code, -1);
  return index < 0 ? QString() : FCaptions[index];
}

// Searches in file order, so of several codes with the same caption the first is returned.
QString TCodeDict::GetCode(const QString& caption) {
  const qsizetype index = FCaptions.indexOf(caption);
  return index < 0 ? QString() : FCodes[index];
}

// Only too few fields are refused; extra ones pass. Call it before indexing into a row, as row[n]
// has no check of its own.
void TCodeDict::CheckFields(const QStringList& row, int count) const {
  if (row.size() < count)
    throw EConvertError(
        QStringLiteral("编码字典文件%1的行[%2]应有%3项。").arg(FFileName, row.join(QLatin1Char('|'))).arg(count));
}

Currency TCodeDict::Amount(const QString& text) const {
  Currency value;
  if (!Currency::TryParse(text, value))
    throw EConvertError(QStringLiteral("编码字典文件%1中[%2]不是金额。").arg(FFileName, text));
  return value;
}

// MonthNumber gives 0 for text that is no month, which must not become the start of a period.
int TCodeDict::StartMonth(const QString& text) const {
  const int month = MonthNumber(text);
  if (month == 0) throw EConvertError(QStringLiteral("编码字典文件%1中[%2]不是月份。").arg(FFileName, text));
  return month;
}

// Reads FMembers, so it may run only after the TCodeDict part is built; the member initializers
// that call it satisfy this, as bases come first. Elements without a row keep an empty code.
template <class E, std::size_t N>
std::array<QString, N> TCodeDict::EnumMembers() const {
  const TTypeInfo& type = BrevikEnumTypeInfo(static_cast<E*>(nullptr));
  std::array<QString, N> codes;
  for (auto it = FMembers.constBegin(); it != FMembers.constEnd(); ++it) {
    // The prefix is taken from the first element's name: with "sm", a row GCSD is looked up as
    // smGCSD.
    const int64_t element = type.EnumValue(type.EnumName(0).left(2) + it.key());
    // N is the last expected element plus one, so this also keeps the write below inside the
    // array.
    if (element < 0 || static_cast<std::size_t>(element) >= N)
      throw EConvertError(QStringLiteral("编码字典文件%1中没有成员%2。").arg(FFileName, it.key()));
    codes[static_cast<std::size_t>(element)] = it.value();
  }
  return codes;
}

// --- treaties, reduction matters and natures

namespace {

// The separator keeps neighbouring parts apart: "1" with "23" and "12" with "3" give different
// keys. Blank parts keep their separators too, so a reader must leave blank the same positions as
// the constructor that filled the hash.
QString NatureKey(const QString& jmfs, const QString& sdxm, const QString& jmsx, const QString& jmxz) {
  return QStringList{jmfs, sdxm, jmsx, jmxz}.join(QChar(0x1F));
}

}  // namespace

TJMXXCodeDict::TJMXXCodeDict(const TCodeDictFile& file) : TInterfaced(file) {
  for (const QStringList& row : file.Rows(kItems)) FXDNRCodes << row.value(0);
  for (const QStringList& row : file.Rows(QStringLiteral("SSXDDM"))) {
    CheckFields(row, 4);
    const QString name = row[2] + row[3];
    FTreatyNames.insert(row[0], name);
    // Several codes may share one name: each code finds its name, but the name leads back to the
    // first code only and is listed once.
    if (FTreatyCodes.contains(name)) continue;
    FTreatyCodes.insert(name, row[0]);
    FTreatyOrder << name;
  }
  // Creates the list on a key's first use and ignores a code already in it. Codes and names are
  // appended in pairs, so the same position in both lists means the same choice.
  const auto add = [](QHash<QString, TChoices>& lists, const QString& key, const QString& code, const QString& name) {
    TChoices& choices = lists[key];
    if (choices.Codes.contains(code)) return;
    choices.Codes << code;
    choices.Names << name;
  };
  for (const QStringList& row : file.Rows(QStringLiteral("JMSX"))) {
    CheckFields(row, 3);
    add(FMatters, row[0], row[1], row[2]);
  }
  for (const QStringList& row : file.Rows(QStringLiteral("JMXZ"))) {
    CheckFields(row, 5);
    add(FNatures, NatureKey(row[0], row[1], row[2], QString()), row[3], row[4]);
  }
  for (const QStringList& row : file.Rows(QStringLiteral("XDJMSX"))) {
    CheckFields(row, 3);
    add(FTreatyMatters, row[0], row[1], row[2]);
  }
  for (const QStringList& row : file.Rows(QStringLiteral("XDJMXZ"))) {
    CheckFields(row, 4);
    add(FTreatyNatures, NatureKey(row[0], row[1], QString(), QString()), row[2], row[3]);
  }
}

// Overwrites both outputs; an unknown key leaves them empty rather than with the caller's old
// contents.
void TJMXXCodeDict::Take(const QHash<QString, TChoices>& lists, const QString& key, QStringList& names,
                         QStringList& codes) {
  const TChoices choices = lists.value(key);
  names = choices.Names;
  codes = choices.Codes;
}

void TJMXXCodeDict::GetJMSXList(int32_t, const QString& sdxm, QStringList& names, QStringList& codes) {
  // A matter of an income item serves both ways.
  Take(FMatters, sdxm, names, codes);
}

void TJMXXCodeDict::GetJMXZList(int32_t jmfs, const QString& sdxm, const QString& jmsx, QStringList& names,
                                QStringList& codes) {
  // The number becomes plain decimal text, so 1 matches "1" in the file but not "01".
  Take(FNatures, NatureKey(QString::number(jmfs), sdxm, jmsx, QString()), names, codes);
}

void TJMXXCodeDict::GetSSXDJMSXList(const QString& xdnr, QStringList& names, QStringList& codes) {
  Take(FTreatyMatters, xdnr, names, codes);
}

void TJMXXCodeDict::GetSSXDJMXZList(const QString& xdnr, const QString& jmsx, QStringList& names, QStringList& codes) {
  Take(FTreatyNatures, NatureKey(xdnr, jmsx, QString(), QString()), names, codes);
}

TTreeCodeDict::TTreeCodeDict(const TCodeDictFile& file) : TInterfaced(file) {
  for (const QStringList& row : file.Rows(QStringLiteral("JMSX"))) {
    CheckFields(row, 3);
    if (FMatters.contains(row[1])) continue;  // a matter of several income items
    FMatterCodes << row[1];
    FMatters.insert(row[1], row[2]);
  }
  for (const QStringList& row : file.Rows(QStringLiteral("JMXZ"))) {
    CheckFields(row, 5);
    // Two hashes serve the two directions: the fourth key part is the nature's code here and its
    // caption below. A repeated caption keeps its first code.
    FNatures.insert(NatureKey(row[0], row[1], row[2], row[3]), row[4]);
    const QString byCaption = NatureKey(row[0], row[1], row[2], row[4]);
    if (!FNatureCodes.contains(byCaption)) FNatureCodes.insert(byCaption, row[3]);
  }
}

// Follows the order of FMatterCodes, so a line's position here equals the result of IndexOfCode.
QString TTreeCodeDict::GetCaptionList() {
  QStringList captions;
  for (const QString& code : FMatterCodes) captions << FMatters.value(code);
  return captions.join(QStringLiteral("\r\n"));
}

QString TTreeCodeDict::GetJMXZCaption(int32_t jmfs, const QString& sdxm, const QString& jmsx, const QString& jmxz) {
  return FNatures.value(NatureKey(QString::number(jmfs), sdxm, jmsx, jmxz));
}

QString TTreeCodeDict::GetJMXZCode(int32_t jmfs, const QString& sdxm, const QString& jmsx, const QString& caption) {
  return FNatureCodes.value(NatureKey(QString::number(jmfs), sdxm, jmsx, caption));
}

// --- income items and employment types

TSDXMCodeDict::TSDXMCodeDict(const TCodeDictFile& file)
    : TInterfaced(file), FMemberCodes(EnumMembers<TSDXMMember, smNJLQ + 1>()) {
  for (const QStringList& row : file.Rows(QStringLiteral("XDNRItems"))) FXDNRItems << row.value(0);
}

// The base reads [Members] before EnumMembers turns it into the array; the [LWBC] rows follow. A
// repeated sub-item takes the type of its last row.
TRZSGCYLXCodeDict::TRZSGCYLXCodeDict(const TCodeDictFile& file)
    : TInterfaced(file), FMemberCodes(EnumMembers<TRZSGCYLXMember, rmQT + 1>()) {
  for (const QStringList& row : file.Rows(QStringLiteral("LWBC"))) {
    CheckFields(row, 2);
    FLWBCTypes.insert(row[0].toInt(), row[1]);
  }
}

// --- rates

TSLCodeDict::TSLCodeDict(const TCodeDictFile& file) : TInterfaced(file) {
  Read(file, QStringLiteral("Rates"), FRates);
  Read(file, QStringLiteral("TreatyRates"), FTreatyRates);
}

// Files each row's rates under its income item and start month. Rates are normalised to two
// decimals, so "3, 10" is kept as "3.00" and "10.00".
void TSLCodeDict::Read(const TCodeDictFile& file, const QString& section, TLists& lists) const {
  for (const QStringList& row : file.Rows(section)) {
    CheckFields(row, 3);
    QStringList rates = row[2].split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString& rate : rates) rate = Amount(rate.trimmed()).ToFixed(2);
    lists[row[0]].Add(StartMonth(row[1]), rates);
  }
}

// Group 1 with field "XM" reads the row "GroupB_XM". A group outside 0 to 2 gives an empty text,
// which also guards the array access.
QString TZZLXCodeDict::GroupMember(int32_t group, const char* field) const {
  // Asked for several times a row on an import: the prefixes are made once.
  static const QString kGroups[] = {QStringLiteral("GroupA_"), QStringLiteral("GroupB_"), QStringLiteral("GroupC_")};
  if (group < 0 || group > 2) return {};
  return Member(kGroups[group] + QLatin1String(field));
}

QStringList TZZLXCodeDict::CodeList(const char* name) const {
  QStringList codes = Member(QLatin1String(name)).split(QLatin1Char(','), Qt::SkipEmptyParts);
  for (QString& code : codes) code = code.trimmed();
  return codes;
}

// Tries the item's own rates, then those under "*". The fallback applies both when the item is not
// listed and when it has no rates yet in that month.
QStringList TSLCodeDict::Find(const TLists& lists, const QString& sdxm, const QString& month) {
  for (const QString& key : {sdxm, QStringLiteral("*")}) {
    const auto found = lists.constFind(key);
    if (found == lists.constEnd()) continue;
    if (const QStringList* rates = found->At(MonthNumber(month))) return *rates;
  }
  return {};
}

QString TSLCodeDict::GetSLList(const QString& sdxm, const QString& month) {
  return Find(FRates, sdxm, month).join(QStringLiteral("\r\n"));
}

QString TSLCodeDict::GetXDSLList(const QString& sdxm, const QString& month) {
  return Find(FTreatyRates, sdxm, month).join(QStringLiteral("\r\n"));
}

// Compares text, so the rate must be written with two decimals as Read stored it: "3.00" is found,
// "3" is not. Gives -1 when absent.
int32_t TSLCodeDict::IndexOfSL(const QString& rate, const QString& sdxm, const QString& month) {
  return static_cast<int32_t>(Find(FRates, sdxm, month).indexOf(rate));
}

// --- amounts

TZHCSCodeDict::TZHCSCodeDict(const TCodeDictFile& file) : TInterfaced(file) {
  for (const QStringList& row : file.Rows(QStringLiteral("Deductions"))) {
    CheckFields(row, 3);
    FDeductions.Add(StartMonth(row[0]), TDeductions{Amount(row[1]), Amount(row[2])});
  }
  for (const QStringList& row : file.Rows(QStringLiteral("CompensationBase"))) {
    CheckFields(row, 2);
    FCompensationBase.Add(StartMonth(row[0]), Amount(row[1]));
  }
  for (const QStringList& row : file.Rows(QStringLiteral("SpecialAdditional"))) {
    CheckFields(row, 5);
    // Grouped by column first, then by month, so each column has its own timeline. Only the exact
    // text "1" sets the per-child flag.
    FSpecialAdditional[row[1]].Add(StartMonth(row[0]),
                                   TSpecialAdditional{Amount(row[2]), Amount(row[3]), row[4] == QLatin1String("1")});
  }
}

// The forms without a month follow the host's income month at the time of the call; nothing is
// cached here.
Currency TZHCSCodeDict::GetStandardDeduction() { return GetStandardDeductionOf(HostIncomeMonth()); }

Currency TZHCSCodeDict::GetForeignDeduction() { return GetForeignDeductionOf(HostIncomeMonth()); }

Currency TZHCSCodeDict::GetStandardDeductionOf(const QString& month) {
  const TDeductions* deductions = DeductionsOf(month);
  return deductions ? deductions->General : Currency(0);
}

Currency TZHCSCodeDict::GetForeignDeductionOf(const QString& month) {
  const TDeductions* deductions = DeductionsOf(month);
  return deductions ? deductions->Foreign : Currency(0);
}

// The rule set's annual wage goes first, then the file's base for the month, then zero when
// neither exists.
Currency TZHCSCodeDict::GetCompensationBase() {
  const QString month = HostIncomeMonth();
  if (const TWageRule& rule = WageRuleOf(month); rule.HasWages) return rule.AnnualWage;
  const Currency* base = FCompensationBase.At(MonthNumber(month));
  return base ? *base : Currency(0);
}

Currency TZHCSCodeDict::GetMonthlyAverageWage(const QString& month) {
  if (const TWageRule& rule = WageRuleOf(month); rule.HasWages) return rule.MonthlyWage;
  const Currency* base = FCompensationBase.At(MonthNumber(month));
  // The file holds a yearly figure: a base of 120000 gives 10000 a month.
  return base ? *base / 12 : Currency(0);
}

// The deduction caps are a share of three times the average monthly wage
// (Caishui [2006] No. 10 for the housing fund, [2013] No. 103 for annuities).
Currency TZHCSCodeDict::GetHousingFundCap(const QString& month) {
  if (const TWageRule& rule = WageRuleOf(month); rule.HasCap) return rule.HousingFundCap;
  // A monthly wage of 10000 gives 10000 * 3 * 12% = 3600. The steps stay in TExactAmount and
  // become a Currency only at the end.
  return (TExactAmount(GetMonthlyAverageWage(month)) * TExactAmount(3) * TExactAmount::Percent(12)).Stored();
}

// Has no ready-made cap to prefer, unlike the housing fund, yet a rule set still counts through
// the average wage: 10000 a month gives 1200.
Currency TZHCSCodeDict::GetAnnuityCap(const QString& month) {
  return (TExactAmount(GetMonthlyAverageWage(month)) * TExactAmount(3) * TExactAmount::Percent(4)).Stored();
}

// On false the three outputs are left untouched, so the caller must test the result before using
// them. That happens for an unknown column or a month before its first standard.
bool TZHCSCodeDict::GetSpecialAdditionalStandard(const QString& month, const QString& column, Currency& monthly,
                                                 Currency& once, bool& perChild) {
  const auto found = FSpecialAdditional.constFind(column);
  const TSpecialAdditional* standard = found == FSpecialAdditional.constEnd() ? nullptr : found->At(MonthNumber(month));
  if (!standard) return false;
  monthly = standard->Monthly;
  once = standard->Once;
  perChild = standard->PerChild;
  return true;
}

// --- help texts

THelpTextCodeDict::THelpTextCodeDict(const TCodeDictFile& file) : TInterfaced(file) {
  for (const QString& category : file.SectionsStartingWith(QString())) {
    QHash<QString, QString>& texts = FTexts[category];
    for (const QStringList& row : file.Rows(category)) {
      CheckFields(row, 2);
      // A text may hold the field separator itself.
      texts.insert(row[0], row.mid(1).join(QStringLiteral(" | ")));
    }
  }
}

// An unknown category yields an empty inner hash, so either miss ends in an empty text.
QString THelpTextCodeDict::GetHelpText(const QString& key, const QString& category) {
  return FTexts.value(category).value(key);
}
