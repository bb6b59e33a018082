/*
 * Binds the fields of the person records to their published names, works out what is derived from
 * them (age, report state, address codes, the state in a month) and implements the searchable
 * person list and its filter. The list hooks its base's change notification in the constructor,
 * and a change marks both hashes stale. A look-up rebuilds its own hash when that is stale, then
 * checks the hit against the live person. NsrMatches judges one person at a time and keeps no
 * state between calls.
 */
#include "NsrItem.h"

#include "DateText.h"

#include "Platform/Conversions.h"

#include <cmath>

BREVIK_PROPERTIES(TNsrMonthInfo) {
  Field("SDYF", &Self::FSDYF);
  Field("NSRZT", &Self::FNSRZT);
  Field("RZSGCYLX", &Self::FRZSGCYLX);
}

// The columns of the register NSRJCXXZB, in its order.
BREVIK_PROPERTIES(TNsrItem) {
  Field("KJYWRID", &Self::FKJYWRID);
  Field("NSRID", &Self::FNSRID);
  Field("NSRSBH", &Self::FNSRSBH);
  Field("GH", &Self::FGH);
  Field("XM", &Self::FXM);
  Field("ZZLX", &Self::FZZLX);
  Field("ZZHM", &Self::FZZHM);
  Field("GJ", &Self::FGJ);
  Field("XB", &Self::FXB);
  Field("CSNY", &Self::FCSNY);
  Field("NSRZT", &Self::FNSRZT);
  Field("SFGY", &Self::FSFGY);
  Field("RZSGCYLX", &Self::FRZSGCYLX);
  Field("RZSGRQ", &Self::FRZSGRQ);
  Field("LZRQ", &Self::FLZRQ);
  Field("SFGDTZZ", &Self::FSFGDTZZ);
  // The field itself is bound here, so the column carries the stored flag and not the combined
  // answer of GetSFCJLSGL.
  Field("SFCJLSGL", &Self::FSFCJLSGL);
  Field("SFWJR", &Self::FSFWJR);
  Field("GDJMBZ", &Self::FGDJMBZ);
  Field("DJXH", &Self::FDJXH);
  Field("ZRRDAH", &Self::FZRRDAH);
  Field("ZZRDJXH", &Self::FZZRDJXH);
  Field("SBZT", &Self::FSBZT);
  Field("RZZT", &Self::FRZZT);
  Field("LXDH", &Self::FLXDH);
  Field("BZ", &Self::FBZ);
  Field("SFCJ", &Self::FSFCJ);
  Field("SFGL", &Self::FSFGL);
  Field("SFLS", &Self::FSFLS);
  Field("SBYY", &Self::FSBYY);
  Field("LXDZ", &Self::FLXDZ);
  Field("DZYX", &Self::FDZYX);
  Field("YHZH", &Self::FYHZH);
  Field("KHYH", &Self::FKHYH);
  Field("NSRBZ", &Self::FNSRBZ);
  Field("GRGBZE", &Self::FGRGBZE);
  Field("GRTZBL", &Self::FGRTZBL);
  Field("LXDZ_SHENG", &Self::FLXDZ_SHENG);
  Field("LXDZ_SHI", &Self::FLXDZ_SHI);
  Field("LXDZ_QX", &Self::FLXDZ_QX);
  Field("LXDZ_JD", &Self::FLXDZ_JD);
  Field("HJSZD_SHENG", &Self::FHJSZD_SHENG);
  Field("HJSZD_SHI", &Self::FHJSZD_SHI);
  Field("HJSZD_QX", &Self::FHJSZD_QX);
  Field("HJSZD_JD", &Self::FHJSZD_JD);
  Field("NEWLXDZ_SHENG", &Self::FNEWLXDZ_SHENG);
  Field("NEWLXDZ_SHI", &Self::FNEWLXDZ_SHI);
  Field("NEWLXDZ_QX", &Self::FNEWLXDZ_QX);
  Field("NEWLXDZ_JD", &Self::FNEWLXDZ_JD);
  Field("HJSZD_XXDZ", &Self::FHJSZD_XXDZ);
  Field("NEWLXDZ_XXDZ", &Self::FNEWLXDZ_XXDZ);
  Field("XLDM", &Self::FXLDM);
  Field("ZYDM", &Self::FZYDM);
  Field("CJZH", &Self::FCJZH);
  Field("LSZH", &Self::FLSZH);
  Field("KCYWRDJXH", &Self::FKCYWRDJXH);
  Field("KCBAH", &Self::FKCBAH);
  Field("ZTBGRQ", &Self::FZTBGRQ);
  Field("JYBZ", &Self::FJYBZ);
}

namespace {

// "yyyy-mm-dd"; written directly, as a person's month is asked for every row of an import.
QString IsoDate(int year, int month, int day) {
  // For 2024 the divisions give 2, 20, 202 and 2024, whose last digits are 2, 0, 2 and 4; month 3
  // gives 0 and 3. This zero padding is what lets the texts be compared as dates.
  const auto digit = [](int n) { return QChar(u'0' + n % 10); };
  const QChar text[] = {digit(year / 1000), digit(year / 100), digit(year / 10), digit(year),     QChar(u'-'),
                        digit(month / 10),  digit(month),      QChar(u'-'),      digit(day / 10), digit(day)};
  // The array has no terminating null, so the length must be given.
  return QString(text, 10);
}

// "yyyyMM", the month of an income.
QString YearMonth(int year, int month) {
  const auto digit = [](int n) { return QChar(u'0' + n % 10); };
  const QChar text[] = {digit(year / 1000), digit(year / 100), digit(year / 10),
                        digit(year),        digit(month / 10), digit(month)};
  return QString(text, 6);
}

}  // namespace

// Returns a pointer to member, so that getter and setter share one table and one range check. Row
// 1 with level 2 gives FHJSZD_QX. The enum's value is the row index, so a change to the order of
// TNsrAddress must be repeated in the table.
QString TNsrItem::*TNsrItem::AddressField(TNsrAddress address, int32_t level) {
  // Province, city, county, street of each address, in the order of TNsrAddress.
  static constexpr QString TNsrItem::*kFields[3][4] = {
      {&TNsrItem::FLXDZ_SHENG, &TNsrItem::FLXDZ_SHI, &TNsrItem::FLXDZ_QX, &TNsrItem::FLXDZ_JD},
      {&TNsrItem::FHJSZD_SHENG, &TNsrItem::FHJSZD_SHI, &TNsrItem::FHJSZD_QX, &TNsrItem::FHJSZD_JD},
      {&TNsrItem::FNEWLXDZ_SHENG, &TNsrItem::FNEWLXDZ_SHI, &TNsrItem::FNEWLXDZ_QX, &TNsrItem::FNEWLXDZ_JD}};
  // This has to come before the table access, which checks no bounds itself.
  if (address < naResidence || address > naContact || level < 0 || level > 3) return nullptr;
  return kFields[address][level];
}

QString TNsrItem::GetAddressCode(TNsrAddress address, int32_t level) {
  const auto field = AddressField(address, level);
  // An invalid address or level reads as an empty code, the same answer as for a code not filled
  // in.
  return field ? this->*field : QString();
}

void TNsrItem::SetAddressCode(TNsrAddress address, int32_t level, const QString& code) {
  // Outside the valid range nothing is stored and the caller is not told.
  if (const auto field = AddressField(address, level)) this->*field = code;
}

int32_t TNsrItem::GetReportState() {
  int32_t state = 0;
  // A text that is not a number, the empty one included, reads as state 0.
  return TryStrToInt(FSBZT.trimmed(), state) ? state : 0;
}

int32_t TNsrItem::AgeAt(TDate day) {
  // A zero birth date means unknown; -1 keeps it apart from the age 0 of an infant.
  if (static_cast<double>(FCSNY) == 0) return -1;
  // Years are counted as 365.25 days, not by the calendar: 6574 days give 17.998 and so 17, while
  // 6575 days give 18.001 and so 18.
  return static_cast<int32_t>(std::trunc((static_cast<double>(day) - static_cast<double>(FCSNY)) / 365.25));
}

// Null means either that the month could not be read or that the person was not employed in it.
// For 2024-02 a start on 2024-02-29 and a leaving on 2024-02-01 both still count, whereas a start
// on 2024-03-01 or a leaving on 2024-01-31 gives null. An empty date sets no limit on its side.
IntfPtr<INsrMonthInfo> TNsrItem::GetMonthInfo(const QString& month) {
  TDateTime first;
  const QString text = month.trimmed();
  // The length test keeps full dates such as 2024-03-15 from being taken for a month.
  if ((text.size() != 6 && text.size() != 7) || !ParseDateText(text, first)) return nullptr;
  int year = 0, mon = 0, day = 0;
  DecodeDate(first, year, mon, day);
  // ISO dates compare as texts; they are made only for a person with such dates.
  if (!FRZSGRQ.isEmpty() && FRZSGRQ > IsoDate(year, mon, DaysInAMonth(year, mon))) return nullptr;
  if (!FLZRQ.isEmpty() && FLZRQ < IsoDate(year, mon, 1)) return nullptr;
  // The state and employment type are the person's present ones, copied; later changes to the
  // person do not reach this object.
  return IntfPtr<INsrMonthInfo>(new TNsrMonthInfo(YearMonth(year, mon), FNSRZT, FRZSGCYLX));
}

TNsrItems::TNsrItems() {
  TItems::SetOnNotify([this](void* cell, TListNotification action) {
    // Marked before the user's handler runs, so that a look-up made inside the handler already
    // sees the change.
    MarkStale();
    if (FUserNotify) FUserNotify(cell, action);
  });
}

void TNsrItems::SetItem(int index, IInterface* item) {
  TItems::SetItem(index, item);
  // Marked after the base call, so a hash built while the replacement was under way is not kept.
  MarkStale();
}

// The same persons stay listed, but the hashes store indexes, and two of those are now swapped.
void TNsrItems::Exchange(int index1, int index2) {
  TItems::Exchange(index1, index2);
  MarkStale();
}

IntfPtr<INsrItem> TNsrItems::GetNsrItem(int32_t index) {
  IntfPtr<IInterface> item;
  GetItem(index, item);
  return item ? item.As<INsrItem>() : nullptr;
}

// Sets flags and rebuilds nothing, so a long run of changes costs one rebuild at the next look-up.
void TNsrItems::MarkStale() { FByNsrId.Stale = FByDocument.Stale = true; }

// Walks from the back because QHash::insert overwrites: with equal keys at 2 and 5, 5 goes in
// first and is then replaced by 2. Empty slots are left out but still count in the indexes.
void TNsrItems::Build(TLookup& lookup, QString (*keyOf)(INsrItem& person)) {
  lookup.Index.clear();
  const int count = GetCount();
  lookup.Index.reserve(count);
  // The first of several equal keys wins, as a walk from the front finds it.
  for (int i = count - 1; i >= 0; --i)
    if (const IntfPtr<INsrItem> person = GetNsrItem(i)) lookup.Index.insert(keyOf(*person), i);
  lookup.Stale = false;
}

template <class Key, class Matches>
int32_t TNsrItems::Find(TLookup& lookup, QString (*keyOf)(INsrItem& person), const Key& key, Matches matches) {
  // The second round serves a hit that no longer matches. If persons 2 and 5 shared a key and 2
  // has since changed, the first round meets 2, the hash is rebuilt and the second round finds 5.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (lookup.Stale) Build(lookup, keyOf);
    const auto it = lookup.Index.constFind(key);
    // A key that is absent ends the search without a rebuild, which keeps failed look-ups cheap.
    if (it == lookup.Index.constEnd()) return -1;
    const IntfPtr<INsrItem> person = GetNsrItem(it.value());
    if (person && matches(*person)) return it.value();
    lookup.Stale = true;  // a listed person changed its key: look again over a fresh hash
  }
  return -1;
}

int32_t TNsrItems::IndexOfNSRID(const QString& nsrid) {
  return Find(FByNsrId, &NsrIdOf, nsrid, [&](INsrItem& p) { return p.GetNSRID() == nsrid; });
}

int32_t TNsrItems::IndexOfZZHM(const QString& zzlx, const QString& zzhm) {
  return Find(FByDocument, &DocumentOf, DocumentKey(zzlx, zzhm),
              [&](INsrItem& p) { return p.GetZZLX() == zzlx && p.GetZZHM() == zzhm; });
}

void TNsrItems::PrepareDocumentLookup() {
  if (FByDocument.Stale) Build(FByDocument, &DocumentOf);
}

void TNsrItems::AddItems(INsrItems* other) {
  if (!other) return;
  // The count is taken once, so adding a list to itself doubles it and then stops. The person
  // objects are passed on as they are, not copied.
  const int count = other->GetCount();
  for (int i = 0; i < count; ++i) {
    IntfPtr<IInterface> item;
    other->GetItem(i, item);
    Add(item.get());
  }
}

namespace {

// An empty pattern passes; exact matching compares ignoring case, partial
// matching looks for the pattern inside the value.
bool TextMatches(const QString& value, const QString& pattern, bool precise) {
  if (pattern.isEmpty()) return true;
  return precise ? value.compare(pattern, Qt::CaseInsensitive) == 0 : value.contains(pattern, Qt::CaseInsensitive);
}

// A byte filter of 255 passes everything; otherwise 1 asks for the flag set, any other value for it cleared.
bool FlagMatches(uint8_t filter, bool flag) { return filter == 255 || (filter == 1) == flag; }

}  // namespace

// Every filter has to pass, and the first failure ends the check. A filter is switched off by its
// own neutral value: an empty text, -1, the text "-1" or the byte 255.
bool NsrMatches(INsrItem& person, IQueryCondition& condition, TDate today) {
  const bool precise = condition.GetPreciseQuery();
  if (!TextMatches(person.GetGH(), condition.GetGH(), precise)) return false;
  if (!TextMatches(person.GetXM(), condition.GetXM(), precise)) return false;
  if (!condition.GetZZLX().isEmpty() && person.GetZZLX() != condition.GetZZLX()) return false;
  if (!TextMatches(person.GetZZHM(), condition.GetZZHM(), precise)) return false;
  if (!condition.GetGJ().isEmpty() && person.GetGJ() != condition.GetGJ()) return false;
  if (!condition.GetNSRSBH().isEmpty() && person.GetNSRSBH() != condition.GetNSRSBH()) return false;
  // Both ends are inclusive and compared as text, character by character: "10" sorts before "9",
  // while "010" sorts after "009".
  if (!condition.GetGH_Q().isEmpty() && person.GetGH() < condition.GetGH_Q()) return false;
  if (!condition.GetGH_Z().isEmpty() && person.GetGH() > condition.GetGH_Z()) return false;
  if (condition.GetNSRZT() != -1 && person.GetNSRZT() != condition.GetNSRZT()) return false;
  if (condition.GetSFGY() != -1 && person.GetSFGY() != condition.GetSFGY()) return false;
  if (condition.GetXB() != -1 && person.GetXB() != condition.GetXB()) return false;
  if (!FlagMatches(condition.GetByteFilter1(), person.GetSFCJLSGL())) return false;
  if (!FlagMatches(condition.GetByteFilter2(), person.GetSFGDTZZ())) return false;
  if (!FlagMatches(condition.GetByteFilter4(), person.GetSFWJR())) return false;
  // Here the neutral value is "-1", not the empty text; an empty condition would ask for persons
  // whose state is empty.
  if (condition.GetRZZT() != QLatin1String("-1") && person.GetRZZT() != condition.GetRZZT()) return false;
  if (condition.GetSBZT() != QLatin1String("-1") && person.GetSBZT() != condition.GetSBZT()) return false;
  // Without a birth date the age is unknown and only the unbounded range lets the person through.
  const int32_t age = person.AgeAt(today);
  // The range 0 to 300 lets an age of -1 through, while 0 to 60 drops it because -1 lies below 0.
  const bool unbounded = condition.GetAGE_Q() <= 0 && condition.GetAGE_Z() >= 300;
  if (!unbounded && (age < condition.GetAGE_Q() || age > condition.GetAGE_Z())) return false;
  return true;
}
