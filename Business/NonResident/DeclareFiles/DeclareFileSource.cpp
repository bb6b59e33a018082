/*
 * Gathers the generator's input from the host's services and copies it into plain records. Persons
 * found by identifier or code, and those attached to schedule items, all pass through Person,
 * which adds the captions. A missing dictionary or platform gives an empty or false result, while
 * a missing taxpayer store or schedule manager throws, and a manager whose Init fails gives false
 * with its errors copied. LoadReductions must run before LoadTreaties, which reads the same
 * manager without initialising it. The person list is the only state held between calls.
 */
#include "DeclareFileSource.h"

#include "Business/NonResident/Declare/f_Kel_FJM_JMXXItemIntf.h"
#include "Business/NonResident/Schedules/f_Kel_FJM_GQZRFBIntf.h"
#include "Business/NonResident/Schedules/f_Kel_FJM_JMXXMgrIntf.h"

#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/DateParsing.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostServiceIntfs.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TaxNsrManagerIntf.h"
#include "Platform/Conversions.h"
#include "Platform/Exceptions.h"

namespace {

// An empty code is not looked up; it gives an empty caption, just as a missing dictionary does.
QString Caption(const IntfPtr<ICodeDict>& dict, const QString& code) {
  return dict && !code.isEmpty() ? dict->GetCaption(code) : QString();
}

QString SDXMMember(const IntfPtr<ISDXMCodeDict>& dict, TSDXMMember member) {
  return dict ? dict->GetMemberCode(member) : QString();
}

// The items of a list that answer to the interface, in list order.
template <class T>
QList<IntfPtr<T>> ItemsOf(IItems* items) {
  QList<IntfPtr<T>> typed;
  if (!items) return typed;
  for (int i = 0; i < items->GetCount(); ++i) {
    IntfPtr<IInterface> item;
    items->GetItem(i, item);
    // Items without the interface are dropped, so the result can be shorter than the list: three
    // items, one of another kind, give two.
    if (const IntfPtr<T> t = item.As<T>()) typed << t;
  }
  return typed;
}

// Either side may be null, when the manager hands out no error object or the caller wants none;
// nothing is copied then.
void CopyErrors(const IntfPtr<IErrorInfo>& from, IErrorInfo* to) {
  if (from && to) to->AddErrors(from.get());
}

}  // namespace

IntfPtr<INsrItems> TDeclareFileSource::Persons() {
  // Fetched on first use and then kept. A failed fetch throws and leaves FPersons null, so the
  // next call tries again, and callers can use the result without a null test.
  if (!FPersons) {
    const IntfPtr<ITaxNsrManager> store = TaxNsrManager();
    if (!store) throw Exception(QStringLiteral("纳税人管理组件不可用，无法读取人员信息。"));
    FPersons = store->GetNsrItems();
    if (!FPersons) throw Exception(QStringLiteral("纳税人管理组件没有人员列表。"));
  }
  return FPersons;
}

TDeclarePerson TDeclareFileSource::Person(INsrItem* item) {
  TDeclarePerson person;
  // A null item gives a blank person rather than an error, so a matter without a person still
  // becomes a record.
  if (!item) return person;
  person.NSRID = item->GetNSRID();
  person.XM = item->GetXM();
  // The store's document type is taken unchanged as the authority's code, and the same code
  // selects the caption.
  person.ZZLXDM = item->GetZZLX();
  person.ZZLXMC = Caption(GetZZLXCodeDict(), person.ZZLXDM);
  person.ZZHM = item->GetZZHM();
  person.GJDM = item->GetGJ();
  person.GJMC = CountryCaption(person.GJDM);
  person.DJXH = item->GetDJXH();
  person.ZRRDAH = item->GetZRRDAH();
  return person;
}

bool TDeclareFileSource::FindPerson(const QString& nsrid, TDeclarePerson& person) {
  const IntfPtr<INsrItems> persons = Persons();
  const int32_t index = persons->IndexOfNSRID(nsrid);
  // A negative index means not found; person then keeps what the caller passed in.
  if (index < 0) return false;
  person = Person(persons->GetNsrItem(index).get());
  return true;
}

bool TDeclareFileSource::FindPersonByCode(const QString& code, TDeclarePerson& person) {
  const IntfPtr<INsrItems> persons = Persons();
  for (int32_t i = 0; i < persons->GetCount(); ++i) {
    const IntfPtr<INsrItem> item = persons->GetNsrItem(i);
    // The whole ZZHM must match apart from case: "ab12" finds "AB12" but not "AB123". An empty
    // code matches a person whose ZZHM is empty.
    if (item && item->GetZZHM().compare(code, Qt::CaseInsensitive) == 0) {
      person = Person(item.get());
      return true;
    }
  }
  return false;
}

QStringList TDeclareFileSource::GroupTaxpayerIds() {
  const IntfPtr<IZZLXCodeDict> dict = GetZZLXCodeDict();
  QStringList ids;
  if (!dict) return ids;
  // Groups without an identifier are skipped, so a position does not tell the group: if the first
  // has none, the second group's identifier stands first.
  for (const int32_t group : {gtListedShareholders, gtRuralCredit, gtOtherGroup})
    if (const QString id = dict->GetGroupNSRID(group); !id.isEmpty()) ids << id;
  return ids;
}

TIncomeItemCodes TDeclareFileSource::IncomeItemCodes() {
  const IntfPtr<ISDXMCodeDict> dict = GetSDXMCodeDict();
  // The braces fill the fields by position, so this order must follow their declaration. All are
  // strings, and a swapped pair would still compile.
  return {SDXMMember(dict, smLWBC), SDXMMember(dict, smGCSD), SDXMMember(dict, smTXQSYFSD), SDXMMember(dict, smLGH),
          SDXMMember(dict, smLGH2)};
}

// The client keeps the authority's income-item codes.
QString TDeclareFileSource::IncomeItemCode(const QString& sdxm) { return sdxm; }

QString TDeclareFileSource::IncomeItemCaption(const QString& sdxm) { return Caption(GetSDXMCodeDict(), sdxm); }

QString TDeclareFileSource::CountryCaption(const QString& code) {
  return Caption(GetCodeDictByCode(QStringLiteral("GJ")), code);
}

QString TDeclareFileSource::ReductionMatterCaption(const QString& jmsx) { return Caption(GetTreeCodeDict(), jmsx); }

QString TDeclareFileSource::ReductionNatureCaption(int32_t jmfs, const QString& sdxm, const QString& jmxz,
                                                   const QString& jmsx) {
  const IntfPtr<ITreeCodeDict> dict = GetTreeCodeDict();
  // The dictionary takes the matter before the nature, the reverse of this method's parameters, so
  // jmsx and jmxz change places in the call.
  return dict && !jmxz.isEmpty() ? dict->GetJMXZCaption(jmfs, sdxm, jmsx, jmxz) : QString();
}

QString TDeclareFileSource::TreatyIncomeCaption(const QString& xdnr) { return Caption(GetJMXXCodeDict(), xdnr); }

bool TDeclareFileSource::KeepsSeveralCompanies() {
  const IntfPtr<IPlatformManager> platform = GetPlatform();
  // Without a platform the client counts as keeping a single company.
  return platform && platform->IsMutilVersion();
}

QString TDeclareFileSource::NetworkAddressText() {
  const IntfPtr<IPlatformManager> platform = GetPlatform();
  return platform ? platform->GetMACAddresses() : QString();
}

bool TDeclareFileSource::LoadReductions(const QString& month, TReductionSchedule& schedule, IErrorInfo* errors) {
  const IntfPtr<IKel_FJM_JMXXManager> manager = Kel_FJM_JMXXManager();
  if (!manager) throw Exception(QStringLiteral("减免信息管理组件不可用。"));
  // Zero means success for this manager, whereas the equity manager's Init returns true. On
  // failure the schedule is left untouched.
  if (manager->Init(month, QString()) != 0) {
    IntfPtr<IErrorInfo> own;
    manager->GetErrorInfo(own);
    CopyErrors(own, errors);
    return false;
  }
  // Flattens summaries into one list, keeping their order and skipping null entries; both kinds of
  // summary go through it.
  const auto matters = [this](IItems* summaries, QList<TReductionMatter>& out) {
    for (const IntfPtr<IKel_FJM_JMSummary>& summary : ItemsOf<IKel_FJM_JMSummary>(summaries)) {
      const IntfPtr<IKel_FJM_JMItems> items = summary->GetJMItems();
      if (!items) continue;
      for (int i = 0; i < items->GetCount(); ++i) {
        const IntfPtr<IKel_FJM_JMItem> m = items->GetItem(i);
        if (!m) continue;
        // The pointer returned by GetNsrItem lives until the end of the whole expression, so the
        // raw pointer stays valid while Person copies from it.
        out << TReductionMatter{
            Person(m->GetNsrItem().get()), m->GetSDXM(), m->GetJMSX(), m->GetJMXZ(), m->GetJMFS(), m->GetJMJE()};
      }
    }
  };
  IntfPtr<IKel_FJM_JMSummarys> list;
  manager->GetJMSESummarys(list);
  // The summaries must be flattened before the next getter call, which fills the same list pointer
  // again.
  matters(list.get(), schedule.TaxReductions);
  manager->GetMSSDSummarys(list);
  matters(list.get(), schedule.TaxFree);
  return true;
}

// Month and errors are unnamed because neither is used: the matters belong to the month that
// LoadReductions gave to Init. A null list adds nothing and still counts as success.
bool TDeclareFileSource::LoadTreaties(const QString&, QList<TTreatyMatter>& matters, IErrorInfo*) {
  // The reduction schedule has loaded the month before.
  const IntfPtr<IKel_FJM_JMXXManager> manager = Kel_FJM_JMXXManager();
  if (!manager) throw Exception(QStringLiteral("减免信息管理组件不可用。"));
  IntfPtr<IKel_FJM_SSXDItems> list;
  manager->GetSSXDItems(list);
  for (int i = 0; list && i < list->Count(); ++i) {
    const IntfPtr<IKel_FJM_SSXDItem> m = list->GetItem(i);
    if (!m) continue;
    matters << TTreatyMatter{Person(m->GetNsrItem().get()),
                             m->GetSDXM(),
                             m->GetXDNR(),
                             m->GetXDGJDM(),
                             m->GetSSXDDM(),
                             m->GetSSXDMCJTK(),
                             m->GetSSXDTK(),
                             m->GetJMSE()};
  }
  return true;
}

bool TDeclareFileSource::LoadEquityTransfers(QList<TEquitySchedule>& schedules, IErrorInfo* errors) {
  const IntfPtr<IFJM_GQZRFB_Manager> manager = FJM_GQZRFB_Manager();
  if (!manager) throw Exception(QStringLiteral("非居民股权转让附表管理组件不可用。"));
  if (!manager->Init(QStringLiteral("0"), nullptr)) {
    IntfPtr<IErrorInfo> own;
    manager->GetErrorInfo(own);
    CopyErrors(own, errors);
    return false;
  }
  IntfPtr<IFJM_GQZR_Items> list;
  manager->GetItems(list);
  const IntfPtr<IZZLXCodeDict> zzlx = GetZZLXCodeDict();
  // ItemsOf accepts a null list, so having no schedules ends in success with nothing appended.
  for (const IntfPtr<IFJM_GQZR_Item>& s : ItemsOf<IFJM_GQZR_Item>(list.get())) {
    TEquitySchedule schedule;
    schedule.Person = Person(s->GetNsrItem().get());
    // These fields come from the schedule item itself and stand beside those of Person, which come
    // from its taxpayer item; nothing here makes the two agree.
    schedule.XM = s->GetXM();
    schedule.ZZLX = s->GetZZLX();
    // The client's code also serves as the authority's, so both fields hold the same value.
    schedule.ZZLXDM = schedule.ZZLX;
    schedule.ZZLXMC = Caption(zzlx, schedule.ZZLX);
    schedule.ZZHM = s->GetZZHM();
    schedule.SBLX = s->GetGQZRGRSDSSBLX();
    schedule.BTZQYKJYWRBM = s->GetBTZQYKJYWRBM();
    schedule.BTZQYMC = s->GetBTZQYMC();
    schedule.BTZQYDJXH = s->GetBTZQYDJXH();
    schedule.BTZQYZCZB = s->GetBTZQYZCZB();
    schedule.GQZRSJ = s->GetGQZRSJ();
    schedule.ZRSQYZMJZCJE = s->GetZRSQYZMJZCJE();
    schedule.SSZB = s->GetSSZB();
    schedule.ZBGJ = s->GetZBGJ();
    schedule.YYGJ = s->GetYYGJ();
    schedule.WFPLR = s->GetWFPLR();
    schedule.QTZCJE = s->GetQTZCJE();
    schedule.YYGDZCDQYZRSJZCGYJZ = s->GetYYGDZCDQYZRSJZCGYJZ();
    // Declared inside the loop, so each schedule starts with a null list. A null list or entry
    // adds no transferor, yet the schedule is still appended.
    IntfPtr<IFJM_GQZR_TRANSFEROR_Items> terms;
    s->GetTransferorItems(terms);
    for (int i = 0; terms && i < terms->GetCount(); ++i)
      if (const IntfPtr<IFJM_GQZR_TRANSFEROR_Item> t = terms->GetItem(i))
        schedule.Transferors << TEquityTransferor{t->GetZRHTBH(),     t->GetGQZRFE(), t->GetZRGQZQYZGFBZ(),
                                                  t->GetGQZRHTXYJG(), t->GetGQYZ(),   t->GetXGHLSF(),
                                                  t->GetSFFQDYNS(),   t->GetBABH(),   t->GetBZ()};
    IntfPtr<IFJM_GQZR_TRANSFEREE_Items> transferees;
    s->GetTransfereeItems(transferees);
    for (int i = 0; transferees && i < transferees->GetCount(); ++i)
      if (const IntfPtr<IFJM_GQZR_TRANSFEREE_Item> r = transferees->GetItem(i))
        schedule.Transferees << TEquityTransferee{r->GetZRHTBH(),  r->GetSRFLX(),    r->GetKJYWRBM(),
                                                  r->GetKJYWRMC(), r->GetYGQCRFGX(), r->GetBZ()};
    schedules << schedule;
  }
  return true;
}
