// The resident tax item's properties, options and subtotals, the list of
// items with its key index and sort, and the query condition. The checks
// are in YKYJTaxItemChecks.cpp.

#include "YKYJTaxItem.h"
#include "YKYJTaxRules.h"

#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/ServiceRegistry.h"
#include "Common/Framework/TaxNsrManagerIntf.h"

#include "Platform/Conversions.h"

#include <QCollator>

#include <algorithm>
#include <optional>

// Binds the fields of the item, its deduction objects and the query condition to property names,
// then implements the item and its list. The item caches the person behind its taxpayer id, and
// the setters and AssignFrom keep that cache in step with the id. Recalculate rebuilds the
// subtotals from the single amounts, so it has to run after those change and before the totals are
// read. The list finds items through a key index that is marked stale on change and rebuilt by the
// next look-up.
BREVIK_PROPERTIES(TKel_YKYJ_BQZXKC) {
  Field("JBYLAOBXF", &Self::FJBYLAOBXF);
  Field("JBYLBXF", &Self::FJBYLBXF);
  Field("SYBXF", &Self::FSYBXF);
  Field("ZFGJJ", &Self::FZFGJJ);
  Field("BQZXKCHJ", &Self::FBQZXKCHJ);
}

BREVIK_PROPERTIES(TKel_YKYJ_BQQTKC) {
  Field("NJ", &Self::FNJ);
  Field("SYJKBX", &Self::FSYJKBX);
  Field("SYYLBX", &Self::FSYYLBX);
  Field("QT", &Self::FQT);
  Field("YXKCDSF", &Self::FYXKCDSF);
  Field("ZYCB", &Self::FZYCB);
  Field("JCFY", &Self::FJCFY);
  Field("BQQTKCHJ", &Self::FBQQTKCHJ);
}

BREVIK_PROPERTIES(TKel_YKYJ_LJZXFJKC) {
  Field("ZNJYZC", &Self::FZNJYZC);
  Field("YYEZHZC", &Self::FYYEZHZC);
  Field("ZFDKLXZC", &Self::FZFDKLXZC);
  Field("ZFZJZC", &Self::FZFZJZC);
  Field("JXJYZC", &Self::FJXJYZC);
  Field("SYLRZC", &Self::FSYLRZC);
  Field("BQZXFJKCHJ", &Self::FBQZXFJKCHJ);
}

// A deduction of a held object under its column name.
#define BREVIK_HELD_AMOUNT(held, name)                               \
  Property(                                                          \
      #name, [](const Self& item) { return item.F##held->F##name; }, \
      [](Self& item, Currency value) { item.F##held->F##name = value; })

BREVIK_PROPERTIES(TKel_YKYJ_TaxItem) {
  Field("KJYWRID", &Self::FKJYWRID);
  // Goes through the setter, unlike the plain fields around it, so that writing the id by name
  // also drops the cached person.
  Property("NSRID", &Self::FNSRID, &Self::SetNSRID);
  Field("GH", &Self::FGH);
  Field("XM", &Self::FXM);
  Field("ZZLX", &Self::FZZLX);
  Field("ZZHM", &Self::FZZHM);
  Field("SDYF", &Self::FSDYF);
  Field("KJYF", &Self::FKJYF);
  Field("SDXM", &Self::FSDXM);
  // Both dates are worked out from SDYF at each read; to change them, change the month.
  ReadOnly("SDQJQ", &Self::SDQJQ);
  ReadOnly("SDQJZ", &Self::SDQJZ);
  Field("SJLY", &Self::FSJLY);
  Field("SRE", &Self::FSRE);
  Field("MSSD", &Self::FMSSD);
  Field("FY", &Self::FFY);
  ReadOnly("BQZXKC", &Self::BQZXKC);
  ReadOnly("BQQTKC", &Self::BQQTKC);
  ReadOnly("LJZXFJKC", &Self::LJZXFJKC);
  // These names read and write the held objects' own fields, so "ZFGJJ" and "BQZXKC.ZFGJJ" always
  // give one value. The constructor creates the three objects, which the accessors use without a
  // null check.
  BREVIK_HELD_AMOUNT(BQZXKC, JBYLAOBXF);
  BREVIK_HELD_AMOUNT(BQZXKC, JBYLBXF);
  BREVIK_HELD_AMOUNT(BQZXKC, SYBXF);
  BREVIK_HELD_AMOUNT(BQZXKC, ZFGJJ);
  BREVIK_HELD_AMOUNT(BQZXKC, BQZXKCHJ);
  BREVIK_HELD_AMOUNT(BQQTKC, NJ);
  BREVIK_HELD_AMOUNT(BQQTKC, SYJKBX);
  BREVIK_HELD_AMOUNT(BQQTKC, SYYLBX);
  BREVIK_HELD_AMOUNT(BQQTKC, QT);
  BREVIK_HELD_AMOUNT(BQQTKC, YXKCDSF);
  BREVIK_HELD_AMOUNT(BQQTKC, ZYCB);
  BREVIK_HELD_AMOUNT(BQQTKC, JCFY);
  BREVIK_HELD_AMOUNT(BQQTKC, BQQTKCHJ);
  BREVIK_HELD_AMOUNT(LJZXFJKC, ZNJYZC);
  BREVIK_HELD_AMOUNT(LJZXFJKC, YYEZHZC);
  BREVIK_HELD_AMOUNT(LJZXFJKC, ZFDKLXZC);
  BREVIK_HELD_AMOUNT(LJZXFJKC, ZFZJZC);
  BREVIK_HELD_AMOUNT(LJZXFJKC, JXJYZC);
  BREVIK_HELD_AMOUNT(LJZXFJKC, SYLRZC);
  BREVIK_HELD_AMOUNT(LJZXFJKC, BQZXFJKCHJ);
  Field("KCJJCHJ", &Self::FKCJJCHJ);
  Field("ZYKCDJZE", &Self::FZYKCDJZE);
  Field("JMSE", &Self::FJMSE);
  Field("YNSSDE", &Self::FYNSSDE);
  Field("SL", &Self::FSL);
  Field("SSKCS", &Self::FSSKCS);
  Field("YNSE", &Self::FYNSE);
  Field("YINGKJSE", &Self::FYINGKJSE);
  Field("YKJSE", &Self::FYKJSE);
  Field("YBTSE", &Self::FYBTSE);
  Field("LJSRE", &Self::FLJSRE);
  Field("YWSJFE", &Self::FYWSJFE);
  Field("QBJFE", &Self::FQBJFE);
  Field("FTYFS", &Self::FFTYFS);
  Field("SFYCXLQ", &Self::FSFYCXLQ);
  Field("YEARNUM", &Self::FYEARNUM);
  Field("NJJCFY", &Self::FNJJCFY);
  Field("BZ", &Self::FBZ);
  Field("GXBZ", &Self::FGXBZ);
}

#undef BREVIK_HELD_AMOUNT

BREVIK_PROPERTIES(TKel_YKYJ_TaxQueryCondition) {
  Field("GH", &Self::FGH);
  Field("XM", &Self::FXM);
  Field("ZZHM", &Self::FZZHM);
  Field("SDXM", &Self::FSDXM);
  Field("SDYFQ", &Self::FSDYFQ);
  Field("SDYFZ", &Self::FSDYFZ);
}

// --- Item

TKel_YKYJ_TaxItem::TKel_YKYJ_TaxItem(const TYKYJManagerKind& kind)
    : FKind(kind),
      FBQZXKC(new TKel_YKYJ_BQZXKC()),
      FBQQTKC(new TKel_YKYJ_BQQTKC()),
      FLJZXFJKC(new TKel_YKYJ_LJZXFJKC()) {}

// Record id 12, taxpayer "A1", month "202403" and income item "0101" give "12_A1_202403_0101".
// IndexOfKey expects keys in exactly this order, though in any letter case.
QString TKel_YKYJ_TaxItem::GetKey() {
  return QString::number(FKJYWRID) + QLatin1Char('_') + FNSRID + QLatin1Char('_') + FSDYF + QLatin1Char('_') + FSDXM;
}

// "202402" gives 2024-02-01. Text that is not a number becomes 0, and a year and month that form
// no date give a default TDate.
TDate TKel_YKYJ_TaxItem::SDQJQ() const {
  const int year = FSDYF.left(4).toInt(), month = FSDYF.mid(4, 2).toInt();
  TDateTime date;
  return TryEncodeDate(year, month, 1, date) ? TDate(date) : TDate(TDateTime());
}

TDate TKel_YKYJ_TaxItem::SDQJZ() const {
  const int year = FSDYF.left(4).toInt(), month = FSDYF.mid(4, 2).toInt();
  TDateTime date;
  // The month is checked first because DaysInAMonth is evaluated before TryEncodeDate could refuse
  // it. "202402" gives day 29.
  if (month < 1 || month > 12 || !TryEncodeDate(year, month, DaysInAMonth(year, month), date))
    return TDate(TDateTime());
  return TDate(date);
}

Currency TKel_YKYJ_TaxItem::KindCalcMSSD() { return TYKYJTaxRules::CalcMSSD(*this); }

TKel_YKYJ_TaxItemOf<IKel_YKYJ_TaxItemTQTX>::TKel_YKYJ_TaxItemOf(const TYKYJManagerKind& kind) : TInterfaced(kind) {
  SetNJJCFY(TYKYJTaxRules::YearlyRetirementExpense());
}

void TKel_YKYJ_TaxItem::SetNSRID(const QString& value) {
  // Writing the same id again keeps the person already found. A new id clears both the person and
  // the flag, so the next GetNsr searches again.
  if (value == FNSRID) return;
  FNSRID = value;
  FNsr = nullptr;
  FNsrLooked = false;
}

IntfPtr<INsrItem> TKel_YKYJ_TaxItem::GetNsr() {
  if (!FNsr && !FNsrLooked && !FNSRID.isEmpty()) {
    // Set before the search, so a miss is remembered too and the store is asked only once per id.
    FNsrLooked = true;
    if (const IntfPtr<ITaxNsrManager> store = TaxNsrManager()) store->FindNsrItem(FNSRID, FNsr);
  }
  return FNsr;
}

void TKel_YKYJ_TaxItem::SetNsr(INsrItem* person) {
  FNsr = IntfPtr<INsrItem>(person);
  // A null person counts as looked up as well: GetNsr then returns null without searching, and the
  // copied identity fields keep their values.
  FNsrLooked = true;
  if (!person) return;
  // Assigned directly, because SetNSRID would drop the person stored just above whenever the id
  // differs.
  FNSRID = person->GetNSRID();
  FGH = person->GetGH();
  FXM = person->GetXM();
  FZZLX = person->GetZZLX();
  FZZHM = person->GetZZHM();
}

QString TKel_YKYJ_TaxItem::GetTagValue(const QString& name) { return GetParamValue(FTag, name); }

void TKel_YKYJ_TaxItem::SetTagValue(const QString& name, const QString& value) {
  // The options are "KEY=value;" pairs; the key's pair is replaced in place, or appended.
  QStringList pairs = FTag.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  const QString entry = name + QLatin1Char('=') + value;
  bool found = false;
  for (QString& pair : pairs) {
    // Names match without regard to case, and each matching pair is replaced. With "A=1;b=2;",
    // setting "B" to 3 gives "A=1;B=3;". A value must not contain ";", which would split it at the
    // next change.
    if (pair.section(QLatin1Char('='), 0, 0).trimmed().compare(name, Qt::CaseInsensitive) != 0) continue;
    pair = entry;
    found = true;
  }
  if (!found) pairs << entry;
  FTag = pairs.join(QLatin1Char(';')) + QLatin1Char(';');
}

int32_t TKel_YKYJ_TaxItem::Recalculate(int32_t) {
  TKel_YKYJ_BQZXKC& special = *FBQZXKC;
  special.FBQZXKCHJ = special.FJBYLAOBXF + special.FJBYLBXF + special.FSYBXF + special.FZFGJJ;
  TKel_YKYJ_BQQTKC& other = *FBQQTKC;
  // FZYCB and FJCFY stay out of this subtotal, and so out of FKCJJCHJ below.
  other.FBQQTKCHJ = other.FNJ + other.FSYJKBX + other.FSYYLBX + other.FQT + other.FYXKCDSF;
  TKel_YKYJ_LJZXFJKC& additional = *FLJZXFJKC;
  additional.FBQZXFJKCHJ = additional.FZNJYZC + additional.FYYEZHZC + additional.FZFDKLXZC + additional.FZFZJZC +
                           additional.FJXJYZC + additional.FSYLRZC;
  // Adds the subtotals, so they must be computed first. The additional deductions are not part of
  // it: 300 special, 100 other and 50 of FZYKCDJZE give 450, whatever FBQZXFJKCHJ holds.
  FKCJJCHJ = special.FBQZXKCHJ + other.FBQQTKCHJ + FZYKCDJZE;
  return 0;
}

void TKel_YKYJ_TaxItem::AssignFrom(IBusinessObject* source) {
  // The held objects are copied through the amounts published under their column names.
  TBusinessObject::AssignFrom(source);
  const IntfPtr<IKel_YKYJ_TaxItem> item = IntfPtr<IBusinessObject>(source).As<IKel_YKYJ_TaxItem>();
  if (!item) return;
  FTag = item->GetTag();
  FVerifyInfo = item->GetVerifyInfo();
  FExcelContent = item->GetExcelContent();
  // Comes after the base copy, since writing a different NSRID drops the cached person. Taking the
  // source's person over saves a second search.
  if (const IntfPtr<INsrItem> person = item->GetNsr()) {
    FNsr = person;
    FNsrLooked = true;
  }
}

// --- List

TKel_YKYJ_TaxItems::TKel_YKYJ_TaxItems() {
  // A change only marks the index, so adding many items costs one rebuild at the next look-up
  // instead of one for each.
  TItems::SetOnNotify([this](void*, TListNotification) { FStale = true; });
}

void TKel_YKYJ_TaxItems::GetTaxItem(int index, IntfPtr<IKel_YKYJ_TaxItem>& item) {
  item = ItemAs<IKel_YKYJ_TaxItem>(*this, index);
}

int TKel_YKYJ_TaxItems::IndexOfKey(const QString& key) {
  if (FStale) {
    FKeyIndex.clear();
    FKeyIndex.reserve(GetCount());
    // Walks from the end so that the first of several items with the same key wins: for positions
    // 2 and 5, 5 is inserted and then overwritten by 2.
    for (int i = GetCount() - 1; i >= 0; --i)
      if (const IntfPtr<IKel_YKYJ_TaxItem> item = ItemAs<IKel_YKYJ_TaxItem>(*this, i))
        FKeyIndex.insert(item->GetKey().toUpper(), i);
    FStale = false;
  }
  return FKeyIndex.value(key.toUpper(), -1);
}

void TKel_YKYJ_TaxItems::SortBy(const QString& path, bool ascending) {
  // Each item's value is read once; numbers compare by value, so "2" comes before "10".
  struct TEntry {
    IntfPtr<IKel_YKYJ_TaxItem> Item;
    QString Text;
    // Empty when the text is not a number, which is how the comparison tells the two sorts of
    // value apart.
    std::optional<double> Number;
  };
  std::vector<TEntry> entries;
  entries.reserve(static_cast<size_t>(GetCount()));
  for (int i = 0; i < GetCount(); ++i) {
    TEntry entry{ItemAs<IKel_YKYJ_TaxItem>(*this, i), {}, {}};
    if (entry.Item) entry.Text = entry.Item->GetValue(path);
    double number = 0;
    if (TryStrToFloat(entry.Text, number)) entry.Number = number;
    entries.push_back(std::move(entry));
  }
  QCollator collator;
  const auto before = [&](const TEntry& a, const TEntry& b) {
    if (a.Number && b.Number) return *a.Number < *b.Number;
    // Here at least one side has no number, so a difference means exactly one has, and that one
    // goes first. Ascending, "10", "abc", "2" become "2", "10", "abc".
    if (a.Number != b.Number) return a.Number.has_value();
    return collator.compare(a.Text, b.Text) < 0;
  };
  // Descending swaps the arguments rather than negating the result: equal items must compare false
  // both ways for the sort to be valid, and they keep their order in both directions.
  std::stable_sort(entries.begin(), entries.end(),
                   [&](const TEntry& a, const TEntry& b) { return ascending ? before(a, b) : before(b, a); });
  // The entries still hold every item while the slots are overwritten, so an item that is briefly
  // in no slot is not lost.
  for (int i = 0; i < static_cast<int>(entries.size()); ++i)
    TItems::SetItem(i, entries[static_cast<size_t>(i)].Item.get());
  // The positions have moved, so the index must be rebuilt whether or not SetItem notifies.
  FStale = true;
}
