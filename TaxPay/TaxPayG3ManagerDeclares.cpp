// Payment follows declaration: the declaration records of the four reports
// through their declaration managers, the checks built on them, the stored
// agreements by update time, and the agent's payment mode.

#include "TaxPayErrors.h"
#include "TaxPayFrame.h"
#include "TaxPayG3Manager.h"
#include "TaxPayTables.h"

#include "Common/Framework/DateParsing.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SqlFormat.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Platform/Conversions.h"
#include "Platform/Exceptions.h"

#include <vector>

using namespace TaxPayFrame;
using namespace TaxPayTables;

namespace {

// --- the four reports

IntfPtr<IKel_DeclareManager> Required(IntfPtr<IKel_DeclareManager> manager, const QString& code) {
  // Turns a missing manager into an exception that names the report, so the callers can use the
  // result without testing it for null.
  if (!manager) throw Exception(QStringLiteral("%1的申报管理服务不可用。").arg(ReportNameOfCode(code)));
  return manager;
}

template <class Category>
IntfPtr<IKel_DeclareManager> ManagerOf(const IntfPtr<Category>& category) {
  // A missing category gives a null manager rather than a crash; ManagerOfLink then raises the
  // exception with the report's name.
  return category ? IntfPtr<IKel_DeclareManager>(category->GetDeclareManager().get()) : nullptr;
}

struct TReportLink {
  const char16_t* Code;
  // A function rather than a stored manager: the service is looked up at each use, not while the
  // static table is being initialised.
  IntfPtr<IKel_DeclareManager> (*Manager)();
};

// In the order their records are listed.
const TReportLink kReportLinks[] = {
    {u"SB0701", [] { return ManagerOf(Kel_YKYJ_CategoryManager()); }},
    {u"SB0702", [] { return ManagerOf(Kel_FLSD_CategoryManager()); }},
    {u"SB0703", [] { return ManagerOf(Kel_FJM_CategoryManager()); }},
    {u"SB0636", [] { return IntfPtr<IKel_DeclareManager>(Kel_XSGZR_DeclareManager().get()); }},
};

const TReportLink* LinkOf(const QString& code) {
  // A code outside the table gives null, which the callers take as a record without a manager and
  // pass over.
  for (const TReportLink& link : kReportLinks)
    if (code == QStringView(link.Code)) return &link;
  return nullptr;
}

IntfPtr<IKel_DeclareManager> ManagerOfLink(const TReportLink& link) {
  return Required(link.Manager(), QString::fromUtf16(link.Code));
}

// --- what AutoFeedBack sorts the months' records into

enum TFeedBackGroup { fgNotDeclared, fgDeclared, fgPaid, fgNoPay, fgWaiting, fgToPay, fgCount };

// The reason a group's records need no payment, in the order the lines are written.
struct TGroupReason {
  TFeedBackGroup Group;
  const char16_t* Reason;
};
// The order of this table is the order of the message lines, whatever the order of the records:
// paid ones first, not yet declared ones last.
const TGroupReason kReasons[] = {
    {fgPaid, u"缴款已经完成，暂无需缴款。"},
    {fgNoPay, u"税款不足一元，无需缴款。"},
    {fgDeclared, u"申报未完成，暂无需缴款。"},
    {fgNotDeclared, u"申报未完成，暂无需缴款。"},
};
const char16_t kNotDeclared[] = u"申报未完成，暂无需缴款。";
const char16_t kAllNoPay[] = u"税款不足一元，无需缴款。";
const char16_t kAllPaid[] = u"缴款已经完成，暂无需缴款。";
const char16_t kAllWaiting[] = u"缴款未完成，请点击【缴款反馈】按钮查询缴款结果。";

// The group a record of the months belongs to by its flags; fgCount when none.
TFeedBackGroup GroupOf(IKel_DeclareInfo& info) {
  // The payment flag decides first, and the declaration flag counts only for unpaid records. A
  // record that fits no group still counts among all records of the months, so the comparisons of
  // group sizes with the total then fail.
  const int32_t kkfkbz = info.GetKKFKBZ();
  const int32_t sbbz = info.GetSBBZ();
  if (kkfkbz == KKFKBZ_NotDeducted || kkfkbz == KKFKBZ_Failed) {
    if (sbbz == SBBZ_New || sbbz == SBBZ_NotDeclared) return fgNotDeclared;
    if (sbbz == SBBZ_Declared) return fgDeclared;
    return fgCount;
  }
  if (kkfkbz == KKFKBZ_Deducted) return fgPaid;
  if (kkfkbz == KKFKBZ_NotNeeded) return fgNoPay;
  if (kkfkbz == KKFKBZ_Processing) return fgWaiting;
  return fgCount;
}

const QString kPayTaxModelKey = QStringLiteral("PayTaxModel");
const QString kModelAgreement = QStringLiteral("SFXY");
const QString kModelBank = QStringLiteral("YHD");

QString AgentSection() {
  const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
  // The agent's number is the name of the configuration section, so without one there is no place
  // to read or write the payment mode.
  if (!agent || agent->GetKJYWRBM().isEmpty()) throw Exception(QStringLiteral("没有当前扣缴义务人。"));
  return agent->GetKJYWRBM();
}

}  // namespace

// --- the links

int32_t TTaxPayG3Manager::LoadDeclareInfos(IntfPtr<IKel_DeclareInfos>& infos) {
  const TLogScope scope(StepName("LoadDeclareInfos"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    // A list passed in is reused and emptied, and a null one is created. After -1 it may hold the
    // records of the reports read before the failing one, so callers must check the result before
    // using it.
    if (!infos) infos = new TKel_DeclareInfos();
    infos->Clear();
    for (const TReportLink& link : kReportLinks) {
      const IntfPtr<IKel_DeclareManager> manager = ManagerOfLink(link);
      IntfPtr<IKel_DeclareInfos> found;
      if (manager->LoadDataList(0, found) != 0) {
        // The manager keeps its messages in its own list; they are copied over so that this
        // manager's caller can see them.
        FErrorInfo->AddErrors(manager->GetErrorInfo().get());
        return -1;
      }
      // A manager may succeed without giving a list; that counts as a report with no records.
      for (int i = 0; found && i < found->GetCount(); ++i) infos->Add(InfoAt(*found, i).get());
    }
    return 0;
  });
}

int32_t TTaxPayG3Manager::SaveDeclareInfo(IKel_DeclareInfo* info) {
  const TLogScope scope(StepName("SaveDeclareInfo"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    const TReportLink* link = info ? LinkOf(info->GetBBLB()) : nullptr;
    // No record, or one of a report outside the table, counts as done: nothing is saved and 0 is
    // returned.
    if (!link) return 0;
    const IntfPtr<IKel_DeclareManager> manager = ManagerOfLink(*link);
    if (manager->SaveDeclareInfo(info) == 0) return 0;
    FErrorInfo->AddErrors(manager->GetErrorInfo().get());
    return -1;
  });
}

int32_t TTaxPayG3Manager::DoFeedBack(IKel_DeclareInfos* infos) {
  const TLogScope scope(StepName("DoFeedBack"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    for (int i = 0; infos && i < infos->GetCount(); ++i) {
      const IntfPtr<IKel_DeclareInfo> info = InfoAt(*infos, i);
      const TReportLink* link = info ? LinkOf(info->GetBBLB()) : nullptr;
      // Records that do not offer the feedback operation are skipped without a message, so 0 does
      // not mean that each record was asked about.
      if (!link || !info->GetOperations().Contains(daFeedback)) continue;
      const IntfPtr<IKel_DeclareManager> manager = ManagerOfLink(*link);
      // The first failure ends the loop. Records before it have already had their feedback, and
      // those after it have not.
      if (manager->FeedBack(info.get(), nullptr) != 0) {
        FErrorInfo->AddErrors(manager->GetErrorInfo().get());
        return -1;
      }
    }
    return 0;
  });
}

int32_t TTaxPayG3Manager::GetYJSE(ITaxPayG3PCItem* batch) {
  const TLogScope scope(StepName("GetYJSE"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    if (!batch) return -1;
    IntfPtr<IKel_DeclareInfos> infos;
    if (LoadDeclareInfos(infos) != 0) return -1;
    const int index = infos->IndexOfWYSBH(batch->GetWYSBH());
    // A batch whose declaration is not found keeps its amount, and the result is still 0. The
    // field is filled from the same declaration value that DoSaveMX uses for a new batch.
    if (index >= 0) batch->SetSJSE(InfoAt(*infos, index)->GetYKJSE());
    return 0;
  });
}

// --- the checks

bool TTaxPayG3Manager::CanFeedBack() {
  const TLogScope scope(StepName("CanFeedBack"));
  // A declared record (SBBZ 2) whose payment waits for its result; the error
  // list is left as it is.
  return Guarded(scope, nullptr, false, [&] {
    // The load's messages go into a list of their own.
    IntfPtr<IErrorInfo> kept = FErrorInfo;
    CreateErrorInfo(FErrorInfo);
    IntfPtr<IKel_DeclareInfos> infos;
    const bool loaded = LoadDeclareInfos(infos) == 0;
    // The caller's list is put back before the result is examined, so both the early return and
    // the search leave it in place. LoadDeclareInfos has a guard of its own, which keeps an
    // exception from skipping this line.
    FErrorInfo = kept;
    if (!loaded) return false;
    for (int i = 0; i < infos->GetCount(); ++i) {
      const IntfPtr<IKel_DeclareInfo> info = InfoAt(*infos, i);
      // Both flags are needed: a waiting payment on a record in another declaration state does not
      // enable the feedback.
      if (info->GetSBBZ() == SBBZ_Declared && info->GetKKFKBZ() == KKFKBZ_Processing) return true;
    }
    return false;
  });
}

QString TTaxPayG3Manager::FormatPeriodText(const QString& from, const QString& to) {
  // Equal bounds give a single month caption; otherwise both captions are joined as a range.
  if (from == to) return MonthCaption(from);
  return MonthCaption(from) + QStringLiteral(" 至 ") + MonthCaption(to);
}

// Check the result before needPay: needPay is true from the start and stays so on the -1 returns.
// With 0, false means that there is nothing to pay in these months.
int32_t TTaxPayG3Manager::AutoFeedBack(ITaxPayG3PCQueryCondition* condition, bool& needPay, IProgressView* progress) {
  const TLogScope scope(StepName("AutoFeedBack"));
  FErrorInfo->Clear();
  needPay = true;
  TProgress bar(progress, QStringLiteral("正在获取缴款反馈信息"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    bar.Move(20);
    const QString from = condition ? condition->GetSDYF_Q() : QString();
    const QString to = condition ? condition->GetSDYF_Z() : QString();
    IntfPtr<IKel_DeclareInfos> infos;
    if (LoadDeclareInfos(infos) != 0) return -1;

    std::vector<IntfPtr<IKel_DeclareInfo>> all;
    std::vector<IntfPtr<IKel_DeclareInfo>> groups[fgCount];
    for (int i = 0; i < infos->GetCount(); ++i) {
      const IntfPtr<IKel_DeclareInfo> info = InfoAt(*infos, i);
      const QString month = info->GetSDYF();
      // Months are compared as text, so the bounds must have the same fixed-width form as the
      // records. A null condition gives two empty bounds; any month that is not empty lies above
      // them, and such records are left out.
      if (month < from || month > to) continue;
      all.push_back(info);
      if (const TFeedBackGroup group = GroupOf(*info); group != fgCount) groups[group].push_back(info);
    }
    const QString period = FormatPeriodText(from, to);
    const auto count = [&](std::initializer_list<TFeedBackGroup> of) {
      size_t n = 0;
      for (TFeedBackGroup g : of) n += groups[g].size();
      return n;
    };
    // Tested first because an empty selection would also satisfy the size comparisons below, where
    // 0 equals 0, and would be reported as needing no payment.
    if (all.empty() || groups[fgNotDeclared].size() == all.size()) {
      FErrorInfo->Add(TaxPayErrors::kNoRecord, period + QString::fromUtf16(kNotDeclared));
      return -1;
    }
    // True when each record is paid, exempt or waiting. With two paid and one waiting the count is
    // 3 of 3 and the waiting text is chosen; with two paid and one exempt the text says paid. The
    // exempt text needs all of them exempt.
    if (count({fgPaid, fgNoPay, fgWaiting}) == all.size()) {
      const char16_t* text = groups[fgNoPay].size() == all.size() ? kAllNoPay
                             : groups[fgWaiting].empty()          ? kAllPaid
                                                                  : kAllWaiting;
      FErrorInfo->Add(TaxPayErrors::kNoRecord, period + QString::fromUtf16(text));
      needPay = false;
      bar.Move(100);
      return 0;
    }
    if (!groups[fgDeclared].empty()) {
      // Feedback is asked only for declared but unpaid records, as the flags of the other groups
      // already settle what is reported about them.
      const IntfPtr<IKel_DeclareInfos> declared(new TKel_DeclareInfos());
      for (const auto& info : groups[fgDeclared]) declared->Add(info.get());
      if (DoFeedBack(declared.get()) != 0) return -1;
      // What the feedback brought moves each record on.
      auto& stillDeclared = groups[fgDeclared];
      // Walks backwards because records are taken out on the way. The iterator is stepped down
      // before use, and erase returns the position after the gap, so the next step lands on the
      // preceding record. The push goes into another group's vector and leaves this iterator
      // valid.
      for (auto it = stillDeclared.end(); it != stillDeclared.begin();) {
        --it;
        IKel_DeclareInfo& info = **it;
        TFeedBackGroup next = fgCount;
        if (info.GetKKFKBZ() == KKFKBZ_Deducted)
          next = fgPaid;
        else if (info.GetKKFKBZ() == KKFKBZ_NotNeeded)
          next = fgNoPay;
        else if (info.GetSBFKBZ() == SBFKBZ_Accepted)
          next = fgToPay;
        // A record whose flags did not move stays in the declared group and counts as unfinished
        // in the next test.
        if (next == fgCount) continue;
        groups[next].push_back(*it);
        it = stillDeclared.erase(it);
      }
    }
    // Repeats the earlier test with the groups as the feedback left them: if not one record got
    // past its declaration, there is nothing to pay yet and the result is -1.
    if (count({fgNotDeclared, fgDeclared}) == all.size()) {
      FErrorInfo->Add(TaxPayErrors::kNoRecord, period + QString::fromUtf16(kNotDeclared));
      return -1;
    }
    // fgToPay is filled only by the feedback above. While it is empty, the message gives a line
    // with month, report and reason for the grouped records, and needPay is withdrawn although the
    // call succeeds.
    if (groups[fgToPay].empty()) {
      QString text;
      for (const TGroupReason& reason : kReasons)
        for (const auto& info : groups[reason.Group])
          text += QStringLiteral("\n\r") + MonthCaption(info->GetSDYF()) + ReportNameOfCode(info->GetBBLB()) +
                  QString::fromUtf16(reason.Reason);
      FErrorInfo->Add(TaxPayErrors::kNoRecord, text);
      needPay = false;
    }
    bar.Move(100);
    return 0;
  });
}

int32_t TTaxPayG3Manager::CompareYkjseWithHisDeclareInfo(ITaxPayYHDJKPZItems* items) {
  const TLogScope scope(StepName("CompareYkjseWithHisDeclareInfo"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
    if (!agent) throw Exception(QStringLiteral("没有当前扣缴义务人。"));
    for (int i = 0; items && i < items->GetCount(); ++i) {
      const IntfPtr<ITaxPayYHDJKPZItem> item = items->GetItem(i);
      const IntfPtr<IKel_DeclareInfo> info = item ? item->GetDeclareInfo() : nullptr;
      // An item without a declaration has nothing to compare with and is passed over.
      if (!info) continue;
      // The company's current print of the declaration: its largest count.
      const QString sql = FormatSQL(QStringLiteral(" SELECT SJJE FROM YHDJKPZXXB WHERE WYSBH=%q AND KJYWRID=%d "
                                                   "ORDER BY DYCS DESC LIMIT 1"),
                                    {info->GetWYSBH(), agent->GetKJYWRID()});
      const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
      TraceSQL(sql);
      if (!query->OpenSQL(sql)) {
        FErrorInfo->Add(TaxPayErrors::kVoucherTableUnreadable,
                        QString::fromUtf16(TaxPayErrors::kVoucherTableUnreadableText));
        return -1;
      }
      // No stored print means that there is no earlier amount to exceed, so the item passes.
      if (query->Eof()) continue;
      // The printed amount is held against the sum of both tax amounts of the declaration. With 80
      // and 30, a print of 110 passes and one of 120 stops the check with an error; the items
      // after it are not looked at.
      if (query->Fields(0)->AsCurrency() > info->GetYINGKJSE() + info->GetYKJSE()) {
        FErrorInfo->Add(TaxPayErrors::kPrintedAboveTax, QString::fromUtf16(TaxPayErrors::kPrintedAboveTaxText));
        return -1;
      }
    }
    return 0;
  });
}

// --- agreements by update time

int32_t TTaxPayG3Manager::LoadXYObjectsEx(const QString& kjywrid, IntfPtr<ITaxPayG3XYItems>& items,
                                          IInterface* condition, IProgressView*) {
  const TLogScope scope(StepName("LoadXYObjectsEx"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    // Both checks of the identifier come before the list is touched, so a bad one leaves the
    // caller's items as they were.
    if (kjywrid.isEmpty()) return -1;
    int32_t agent = 0;
    if (!TryStrToInt(kjywrid, agent)) {
      FErrorInfo->AddFmt(kMessageErrorCode, QStringLiteral("扣缴义务人标识[%s]不是整数。"), {kjywrid});
      return -1;
    }
    if (!items) items = NewXYItems();
    items->Clear();
    QString since;
    // The date limit applies only if the condition offers this interface and its date lies after
    // MinDateTime, which stands for unset. Otherwise the fragment stays empty and all of the
    // agent's agreements are read.
    if (const IntfPtr<ITaxPayG3XYQueryCondition> bound = IntfPtr<IInterface>(condition).As<ITaxPayG3XYQueryCondition>();
        bound && bound->GetGXSJ_Q() > MinDateTime)
      since = FormatSQL(QStringLiteral(" AND GXSJ>=%q "), {DateTimeText(bound->GetGXSJ_Q())});
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    // The date fragment is already formatted and goes in through %s as it is, whereas the
    // identifier passes as an integer.
    if (!OpenQuery(*query, FormatSQL(QStringLiteral("SELECT * FROM SFXY WHERE KJYWRID=%d %s"), {agent, since}),
                   *FErrorInfo))
      return -1;
    // Columns are read by name, so the order in which SELECT * delivers them does not matter.
    const auto text = [&](const char* column) { return query->FieldByName(QLatin1String(column))->AsString(); };
    for (; !query->Eof(); query->Next()) {
      const IntfPtr<ITaxPayG3XYItem> item = items->NewItem();
      item->SetSFXYDJUUID(text("SFXYDJUUID"));
      item->SetDJXH(text("DJXH"));
      item->SetSKSSSWJGDM(text("SKSSSWJGDM"));
      item->SetSFXYH(text("SFXYH"));
      item->SetYHHBDM(text("YHHBDM"));
      item->SetYHHBMC(text("YHHBMC"));
      item->SetYHYYWDDM(text("YHYYWDDM"));
      item->SetXZQHSZDM(text("XZQHSZDM"));
      item->SetQSYHHH(text("QSYHHH"));
      item->SetKHYHHH(text("KHYHHH"));
      item->SetJKZH(text("JKZH"));
      item->SetJKZHMC(text("JKZHMC"));
      item->SetSFXYZTDM(text("SFXYZTDM"));
      item->SetSFXYYZXX(text("SFXYYZXX"));
      item->SetSFXYYZTGRQ(text("SFXYYZTGRQ"));
      item->SetPKBZ(text("PKBZ"));
      item->SetSJTBSJ(text("SJTBSJ"));
      item->SetGXSJ(StrToDateTimeEx(text("GXSJ")));
      items->Add(item.get());
    }
    return 0;
  });
}

// --- payment mode

QString TTaxPayG3Manager::GetPayTaxModel() {
  // A missing agent or a configuration that cannot be read gives the agreement mode, the same
  // value as for a missing key. No error list is passed, so callers cannot tell the cases apart.
  const TLogScope scope(StepName("GetPayTaxModel"));
  return Guarded(scope, nullptr, kModelAgreement,
                 [&] { return GetUserConfig()->ReadValue(AgentSection(), kPayTaxModelKey, kModelAgreement); });
}

void TTaxPayG3Manager::SetPayTaxModel(const QString& model) {
  const TLogScope scope(StepName("SetPayTaxModel"));
  Guarded(scope, nullptr, [&] {
    // Any value other than "YHD" is stored as "SFXY", so this method writes no third mode,
    // whatever it is given.
    const QString stored = model == kModelBank ? kModelBank : kModelAgreement;
    GetUserConfig()->WriteValue(AgentSection(), kPayTaxModelKey, stored);
  });
}
