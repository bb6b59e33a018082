// The taxpayer side of a manager: which persons a kind accepts in a month,
// the agent's taxpayers as the kind sees them, the binding of a person to an
// item and the person loader of the items.

#include "ManagerContext.h"
#include "TaxItemManager.h"

#include "Business/NonResident/Categories/f_Kel_FJM_CategoryIntf.h"
#include "Business/NonResident/Items/CodeDicts.h"
#include "Business/NonResident/Items/NewItemMonths.h"
#include "Business/NonResident/Items/TaxItemKindIntfs.h"

#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/BusinessContext.h"
#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/DefaultProgressView.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"

#include "ManagerText.h"

#include "Platform/Conversions.h"
#include "Platform/Exceptions.h"

namespace {

// No current agent counts as no group agent.
bool IsGroupAgent() {
  const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
  return agent && agent->IsGroupAgent();
}

// The group taxpayer whose identifier the text is (ignoring case), trying A
// only for an agent with the group flag; -1 for none.
int32_t GroupOfNsrId(IZZLXCodeDict& dict, const QString& nsrId) {
  for (const int32_t group : {gtListedShareholders, gtRuralCredit, gtOtherGroup}) {
    if (group == gtListedShareholders && !IsGroupAgent()) continue;
    // An empty identifier is passed over, else an item without an NSRID would be taken for that
    // group.
    const QString id = dict.GetGroupNSRID(group);
    if (!id.isEmpty() && nsrId.compare(id, Qt::CaseInsensitive) == 0) return group;
  }
  return -1;
}

// The same over the identifiers an import looked up when it started.
int32_t GroupOfNsrId(const QString (&ids)[3], const QString& nsrId) {
  // The group constants index the array, so they must stay within 0 to 2. The agent's flag is not
  // asked again: TImportRunScope leaves the entry of A empty when the flag is not set, and empty
  // entries are skipped.
  for (const int32_t group : {gtListedShareholders, gtRuralCredit, gtOtherGroup}) {
    const QString& id = ids[group];
    if (!id.isEmpty() && SameCode(nsrId, id)) return group;
  }
  return -1;
}

}  // namespace

// While the object lives, the manager works from values looked up once: DoUpdateNsrInfo uses the
// group identifiers and the keyed register, NsrFilterCodes the codes. Two scopes on one manager
// must not overlap, since the end of either drops the run.
TImportRunScope::TImportRunScope(TKel_FJM_TaxItemManager& manager) : FManager(manager) {
  TKel_FJM_TaxItemManager::TImportRun run;
  NewItemMonths().GetSDYF(run.SDYF);
  NewItemMonths().GetKJYF(run.KJYF);
  if (const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr()) run.KJYWRID = agent->GetKJYWRID();
  const IntfPtr<IZZLXCodeDict> dict = ZZLXDict();
  for (const int32_t group : {gtListedShareholders, gtRuralCredit, gtOtherGroup})
    if (group != gtListedShareholders || IsGroupAgent()) run.GroupNsrIds[group] = dict->GetGroupNSRID(group);
  // Handed over last, so that a failure in the lookups above does not leave the manager with a
  // half-filled run.
  FManager.FImportRun = std::move(run);
}

TImportRunScope::~TImportRunScope() { FManager.FImportRun.reset(); }

// Needs an open TImportRunScope, as FImportRun is used unchecked, and split as the position of the
// "_". For the key "A_123" and split 1 it looks for type "A" and number "123".
IntfPtr<INsrItem> TKel_FJM_TaxItemManager::ImportRunPerson(const QString& key, qsizetype split) {
  TImportRun& run = *FImportRun;
  // The register is fetched by the first row that needs it and kept for the run.
  if (!run.Register) run.Register = TaxNsrManager()->GetKeyedNsrItems();
  return run.Register->GetNsrItem(run.Register->IndexOfZZHM(key.left(split), key.mid(split + 1)));
}

namespace {}  // namespace

// A group taxpayer is not looked up in the register: a new person is made from the dictionary's
// values on each call. Other identifiers get the register's person.
void FindNsrForItem(const QString& nsrId, IntfPtr<INsrItem>& nsr) {
  // Emptied first, so that a missing store gives null and not the caller's former person.
  nsr = nullptr;
  const IntfPtr<ITaxNsrManager> store = TaxNsrManager();
  const IntfPtr<IZZLXCodeDict> dict = GetZZLXCodeDict();
  if (!store) return;
  // Without a dictionary no group can be recognised, and the search goes on in the register.
  if (const int32_t group = dict ? GroupOfNsrId(*dict, nsrId) : -1; group >= 0) {
    nsr = store->NewNsrItem();
    nsr->SetZZLX(dict->GetGroupZZLX());
    nsr->SetZZHM(dict->GetGroupZZHM(group));
    nsr->SetXM(dict->GetGroupXM(group));
    nsr->SetNSRID(dict->GetGroupNSRID(group));
    return;
  }
  const IntfPtr<INsrItems> persons = store->GetKeyedNsrItems();
  nsr = persons->GetNsrItem(persons->IndexOfNSRID(nsrId));
}

// Decides whether the kind accepts a person in a month: 0 accepts, -1 refuses. The tests go from
// the month record over its state and the foreign status to employment, and the first failure ends
// them. field names the column at fault, but some refusals leave it unchanged.
int32_t TKel_FJM_TaxItemManager::DoFilterNsr(INsrItem* nsr, QString& field, const QString& month,
                                             IKel_FJM_TaxItem* item) {
  if (!nsr) return -1;
  QString sdyf = month;
  if (sdyf.isEmpty()) {
    // The annual bonus asks the declaration's month, the other kinds the current one.
    if (FKind.Persons == TPersonRule::BonusEmployees) {
      if (const IntfPtr<IKel_FJM_CategoryManager> categories = Kel_FJM_CategoryManager())
        sdyf = categories->GetDeclareManager()->GetSDYF();
    }
    if (sdyf.isEmpty()) sdyf = CurrentIncomeMonth();
  }
  // State and employment are read from this month's record, so a person can be accepted for one
  // month and refused for another.
  const IntfPtr<INsrMonthInfo> record = nsr->GetMonthInfo(sdyf);
  if (!record) {
    FErrorInfo->AddFmt(kNsrNoMonthErrorCode, QStringLiteral("纳税人[%s]在[%s]月份不存在。"), {nsr->GetXM(), sdyf});
    return -1;
  }
  if (record->IsAbnormal()) {
    field = QStringLiteral("NSRZT");
    FErrorInfo->AddFmt(kNsrAbnormalErrorCode, QStringLiteral("纳税人[%s]证照号码[%s]状态不能为[非正常]。"),
                       {nsr->GetXM(), nsr->GetZZHM()});
    return -1;
  }
  if (!nsr->GetSFWJR()) {
    FErrorInfo->Add(kNsrNotForeignErrorCode, QStringLiteral("纳税人需为[境外人员]。"));
    return -1;
  }
  if (FKind.Persons == TPersonRule::Any) return 0;
  std::optional<TNsrFilterCodes> looked;
  const bool isEmployee = record->GetRZSGCYLX() == NsrFilterCodes(looked, false).Employee;
  // The rules other than Any and NoEmployees want an employee, the bonus rule among them.
  if (FKind.Persons != TPersonRule::NoEmployees) {
    if (isEmployee) return 0;
    field = QStringLiteral("SFGY");
    FErrorInfo->Add(kNsrNotEmployeeErrorCode, QStringLiteral("纳税人需为[雇员]。"));
    return -1;
  }
  if (isEmployee) {
    field = QStringLiteral("SFGY");
    FErrorInfo->Add(kNsrNotEmployeeErrorCode, QStringLiteral("雇员不允许填写劳务报酬所得"));
    return -1;
  }
  // Without an item only the person can be judged; the methods that gather lists of persons call
  // it this way.
  if (!item) return 0;
  // Each labour sub-item is for the persons of one employment type, as the register has it.
  const TNsrFilterCodes& filter = NsrFilterCodes(looked, true);
  const QString code = item->GetSDXM();
  // A shared index into the parallel lists of codes, types and numbers. For a code not listed, or
  // a kind without sub-items, it ends at the size and nothing is asked of the type.
  size_t subItem = 0;
  while (subItem < filter.SubItemCodes.size() && !SameCode(code, filter.SubItemCodes[subItem])) ++subItem;
  if (subItem == filter.SubItemCodes.size()) return 0;
  // An empty optional equals no number, so a sub-item without a readable required type accepts
  // nobody. The type is the person's own here, not the month record's.
  if (filter.RequiredNumbers[subItem] == nsr->GetRZSGCYLX()) return 0;
  field = QStringLiteral("SDXM");
  FErrorInfo->AddFmt(kNsrNotEmployeeErrorCode,
                     QStringLiteral("【人员信息采集】中人员的任职受雇从业类型为[%s]才允许填写该所得项目"),
                     {RZSGCYLXDict()->GetCaption(filter.RequiredTypes[subItem])});
  return -1;
}

// Returns a reference into the import run or into looked, so looked must outlive its use.
// DoFilterNsr calls twice with the same looked: first for the employee code alone, then to add the
// sub-items.
TKel_FJM_TaxItemManager::TNsrFilterCodes& TKel_FJM_TaxItemManager::NsrFilterCodes(
    std::optional<TNsrFilterCodes>& looked, bool subItems) {
  // An import reads them once for its rows; any other call for itself.
  std::optional<TNsrFilterCodes>& held = FImportRun ? FImportRun->FilterCodes : looked;
  // 10 is taken when the dictionary's code is not a number.
  if (!held) held.emplace().Employee = StrToIntDef(RZSGCYLXDict()->GetMemberCode(rmGY), 10);
  if (subItems && !held->SubItemsMade) {
    const IntfPtr<ISDXMCodeDict> codes = SDXMDict();
    const IntfPtr<IRZSGCYLXCodeDict> types = RZSGCYLXDict();
    // number counts from 1 along with the members, so the order of EmploymentTypeSubItems decides
    // which required type a code gets.
    for (int32_t number = 1; const TSDXMMember member : FKind.EmploymentTypeSubItems) {
      held->SubItemCodes.push_back(codes->GetMemberCode(member));
      const QString required = types->GetLWBCRequiredType(number++);
      int32_t value = 0;
      // Only a number in its shortest form counts: "07" parses to 7, but 7 is written "7", so it
      // is held as no number. The text is kept beside it for the caption in the refusal message.
      const bool written = TryStrToInt(required, value) && QString::number(value) == required;
      held->RequiredTypes.push_back(required);
      held->RequiredNumbers.push_back(written ? std::optional<int32_t>(value) : std::nullopt);
    }
    held->SubItemsMade = true;
  }
  return *held;
}

// Queries on the first call and again as long as the list is empty; a failure is only logged. The
// caller receives the manager's own list, not a copy, so changes made to it show in later calls.
void TKel_FJM_TaxItemManager::GetNsrInfos(IntfPtr<INsrItems>& persons) {
  if (FNsrInfos && FNsrInfos->GetCount() == 0 && DoQueryNsrInfos(QString(), FNsrInfos, true) != 0)
    LogMessage(QStringLiteral("[QueryNsrInfos]") + FErrorInfo->GetText());
  persons = FNsrInfos;
}

int32_t TKel_FJM_TaxItemManager::QueryNsrInfos(const QString& option, IntfPtr<INsrItems>& persons) {
  return DoQueryNsrInfos(option, persons, false);
}

// No user interface of its own to keep alive while it filters.
int32_t TKel_FJM_TaxItemManager::DoQueryNsrInfos(const QString& option, IntfPtr<INsrItems>& persons, bool) {
  const TLogScope scope(ManagerMethod("QueryNsrInfos"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    FErrorInfo->Clear();
    const IntfPtr<ITaxNsrManager> store = TaxNsrManager();
    if (!persons) persons = store->NewNsrItems();
    // Emptied before the query, so a list passed in loses its former persons even when the query
    // then fails.
    persons->Clear();
    const IntfPtr<IBaseFuncs> funcs = GetBaseFuncs();
    const auto value = [&](const char* key) { return funcs->GetParamValue(option, QLatin1String(key)); };
    const auto has = [&](const char* key) { return funcs->HasParam(option, QLatin1String(key)); };
    const IntfPtr<INsrQueryCondition> condition = store->NewQueryCondition();

    const QString groupType = ZZLXDict()->GetGroupZZLX();
    // A group agent asking for the group type gets the store's result as it is: the other criteria
    // of the option are not read and DoFilterNsr is not applied.
    if (IsGroupAgent() && !groupType.isEmpty() && value("ZZLX") == groupType) {
      condition->SetZZLX(groupType);
      condition->SetNSRZT(0);
      if (store->QueryNsrItems(persons.get(), 1, 0, condition.get()) != 0) {
        FErrorInfo->AddErrors(store->GetErrorInfo().get());
        return -1;
      }
      return 0;
    }

    condition->SetPreciseQuery(value("QUERYMATCH") == QLatin1String("PRECISE"));
    if (has("ADVANCE")) condition->SetAdvanced(value("ADVANCE") == QLatin1String("TRUE"));
    LogMessage(QStringLiteral("纳税人过滤条件:") + option);
    if (const QString text = value("GH"); !text.isEmpty()) condition->SetGH(text);
    if (const QString text = value("XM"); !text.isEmpty()) condition->SetXM(text);
    if (const QString text = value("ZZLX"); !text.isEmpty()) condition->SetZZLX(text);
    if (const QString text = value("ZZHM"); !text.isEmpty()) condition->SetZZHM(text);
    if (const QString text = value("GJ"); !text.isEmpty()) condition->SetGJ(text);
    // Without NSRZT in the option the state is 0. The flags below keep the condition's own
    // defaults when their key is absent.
    condition->SetNSRZT(has("NSRZT") ? StrToInt(value("NSRZT")) : 0);
    if (has("SFGY")) condition->SetSFGY(StrToInt(value("SFGY")));
    if (has("SFGDTZZ")) condition->SetByteFilter2(static_cast<uint8_t>(StrToInt(value("SFGDTZZ"))));
    if (has("SFCJLSGL")) condition->SetByteFilter1(static_cast<uint8_t>(StrToInt(value("SFCJLSGL"))));
    if (has("SFWJR")) condition->SetByteFilter4(static_cast<uint8_t>(StrToInt(value("SFWJR"))));
    if (store->QueryNsrItems(persons.get(), 1, 0, condition.get()) != 0) {
      FErrorInfo->AddErrors(store->GetErrorInfo().get());
      return -1;
    }
    // A refused person's messages stay in the error list.
    const QString month = CurrentIncomeMonth();
    // Runs backwards because a deletion moves the later persons down by one; going forwards would
    // skip the person after each deleted one.
    for (int32_t i = persons->GetCount() - 1; i >= 0; --i) {
      QString field;
      if (DoFilterNsr(persons->GetNsrItem(i).get(), field, month, nullptr) != 0) persons->Delete(i);
    }
    return 0;
  });
}

// With refused set, only the persons the kind does not accept are added, otherwise each one found.
// Identifiers without a person are passed over, and a list passed in is added to, not cleared.
int32_t TKel_FJM_TaxItemManager::DoFilterNsrByNsrIdList(IntfPtr<INsrItems>& persons, const QStringList& nsrIds,
                                                        IProgressView* progress, bool refused) {
  const TLogScope scope(ManagerMethod("DoFilterNsrByNsrIdList"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    const IntfPtr<IProgressView> view = ProgressViewOrDefault(progress);
    const IntfPtr<INsrItems> register_ = TaxNsrManager()->GetNsrItems();
    if (!persons) persons = TaxNsrManager()->NewNsrItems();
    view->SetMax(static_cast<int>(nsrIds.size()));
    const QString month = CurrentIncomeMonth();
    for (int i = 0; i < nsrIds.size(); ++i) {
      view->SetPosition(i);
      if (i % 100 == 0) view->ProcessMessages();
      const IntfPtr<INsrItem> person = register_->GetNsrItem(register_->IndexOfNSRID(nsrIds[i]));
      if (!person) continue;
      QString field;
      if (!refused || DoFilterNsr(person.get(), field, month, nullptr) != 0) persons->Add(person.get());
    }
    return 0;
  });
}

// Walks the whole register and adds the persons that are missing from nsrIds and that the kind
// accepts in the current month.
int32_t TKel_FJM_TaxItemManager::DoFilterWJLNsrByNsrIdList(IntfPtr<INsrItems>& persons, const QSet<QString>& nsrIds,
                                                           IProgressView* progress) {
  const TLogScope scope(ManagerMethod("DoFilterWJLNsrByNsrIdList"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    const IntfPtr<IProgressView> view = ProgressViewOrDefault(progress);
    const IntfPtr<INsrItems> register_ = TaxNsrManager()->GetKeyedNsrItems();
    if (!persons) persons = TaxNsrManager()->NewNsrItems();
    view->SetMax(register_->GetCount());
    const QString month = CurrentIncomeMonth();
    for (int32_t i = 0; i < register_->GetCount(); ++i) {
      view->SetPosition(i);
      if (i % 100 == 0) view->ProcessMessages();
      const IntfPtr<INsrItem> person = register_->GetNsrItem(i);
      QString field;
      // The set is asked first, which spares the listed persons the filter and keeps messages
      // about them out of FErrorInfo.
      if (person && !nsrIds.contains(person->GetNSRID()) && DoFilterNsr(person.get(), field, month, nullptr) == 0)
        persons->Add(person.get());
    }
    return 0;
  });
}

// Starts with an empty error list, so that the text DoUpdateNsrInfo puts on the item speaks of
// this row alone. DoLoadObjects calls the inner method directly, which keeps the messages gathered
// so far.
int32_t TKel_FJM_TaxItemManager::UpdateNsrInfo(const QString& key, IKel_FJM_TaxItem* item, bool byNsrId,
                                               int32_t reserved, int32_t row) {
  static const QString kMethod = ManagerMethod("UpdateNsrInfo");  // opened for every row of an import
  const TLogScope scope(kMethod);
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    FErrorInfo->Clear();
    return DoUpdateNsrInfo(key, item, byNsrId, reserved, row) == 0 ? 0 : -1;
  });
}

// key is an identifier when byNsrId is set, otherwise "type_number". row serves only the error
// entries of the item.
int32_t TKel_FJM_TaxItemManager::DoUpdateNsrInfo(const QString& key, IKel_FJM_TaxItem* item, bool byNsrId, int32_t,
                                                 int32_t row) {
  static const QString kMethod = ManagerMethod("DoUpdateNsrInfo");  // opened for every row of an import
  const TLogScope scope(kMethod);
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    if (!item) return -1;
    // A group taxpayer has no person in the register; A only for an agent with the group flag.
    const int32_t group = FImportRun ? GroupOfNsrId(FImportRun->GroupNsrIds, key) : GroupOfNsrId(*ZZLXDict(), key);
    // Settled before byNsrId is looked at, so a group's identifier is recognised in either form of
    // call. The item gets its four fields but neither SetNsr nor DoFilterNsr, so code reading
    // GetNsr must allow for none.
    if (group >= 0) {
      const IntfPtr<IZZLXCodeDict> dict = ZZLXDict();
      item->SetZZLX(dict->GetGroupZZLX());
      item->SetZZHM(dict->GetGroupZZHM(group));
      item->SetXM(dict->GetGroupXM(group));
      item->SetNSRID(dict->GetGroupNSRID(group));
      return 0;
    }
    QString number;
    IntfPtr<INsrItem> person;
    if (byNsrId) {
      const IntfPtr<INsrItems> register_ = TaxNsrManager()->GetNsrItems();
      person = register_->GetNsrItem(register_->IndexOfNSRID(key));
    } else {
      // "type_number", split at the first "_"; both parts are needed.
      const qsizetype split = key.indexOf(QLatin1Char('_'));
      // -1 means no "_", 0 an empty type and the last position an empty number, so "A", "_12" and
      // "A_" are refused. "A_1_2" splits into "A" and "1_2".
      if (split <= 0 || split == key.size() - 1) {
        item->SetErrorMsg(QString());
        item->AddErrorInfo(QStringLiteral("ZZLX"), QStringLiteral("证照类型[或证照号码]不符合校验规则，请检查。"),
                           QString::number(row), 0);
        return -1;
      }
      if (FImportRun) {
        // An import matches its rows over the register's persons hashed once.
        person = ImportRunPerson(key, split);
      } else {
        const IntfPtr<INsrItems> register_ = TaxNsrManager()->GetNsrItems();
        person = register_->GetNsrItem(register_->IndexOfZZHM(key.left(split), key.mid(split + 1)));
      }
      if (!person) number = key.mid(split + 1);
    }
    if (!person) {
      const QString text = QStringLiteral("当前企业没有证照号码为[%1]的人员信息，请检查。").arg(number);
      FErrorInfo->Add(kNsrUnknownErrorCode, text);
      // The old message is emptied first, so that the item shows the present one only.
      item->SetErrorMsg(QString());
      item->AddErrorInfo(QStringLiteral("ZZHM"), text, QString::number(row), 0);
      return -1;
    }
    // Bound before the test, so a refused item still has its person.
    item->SetNsr(person);
    QString field;
    // Passing the item adds the labour sub-item test. An empty month falls back to the one
    // DoFilterNsr chooses.
    if (DoFilterNsr(person.get(), field, item->GetSDYF(), item) == 0) return 0;
    item->SetErrorMsg(QString());
    item->AddErrorInfo(QStringLiteral("XM"), FErrorInfo->GetText(), QString::number(row), 0);
    return -1;
  });
}

// Reduces the inner result to 0 or -1, so other codes of DoAdjustData do not reach the caller.
int32_t TKel_FJM_TaxItemManager::UpdateTaxItemBasicData(IntfPtr<IKel_FJM_TaxItem>& item, IInterface* basicData,
                                                        bool flag) {
  const TLogScope scope(ManagerMethod("UpdateTaxItemBasicData"));
  return Guarded(scope, FErrorInfo.get(), -1,
                 [&] { return DoUpdateTaxItemBasicData(item, basicData, flag) == 0 ? 0 : -1; });
}

// Does nothing for a kind without AdjustsOnRefresh; the basic data and the flag are not read.
int32_t TKel_FJM_TaxItemManager::DoUpdateTaxItemBasicData(IntfPtr<IKel_FJM_TaxItem>& item, IInterface*, bool) {
  if (!FKind.AdjustsOnRefresh) return 0;
  const QString method = QString::fromLatin1(FKind.ClassName) + QStringLiteral(".DoUpdateTaxItemBasicData");
  const TLogScope scope(method);
  try {
    // Items of such a kind must offer this interface. The exception for one that does not is
    // caught below and ends as a log entry and -1.
    const IntfPtr<IKel_FJM_TaxItemPMSD> auction = item.As<IKel_FJM_TaxItemPMSD>();
    if (!auction) throw Exception(QStringLiteral("Interface not supported"));
    return auction->DoAdjustData();
  } catch (...) {
    LogMessage(FailureText(method, std::current_exception()) + QStringLiteral("异常:"));
    return -1;
  }
}
