// The checks of the equity-transfer records: one routine over a table of
// rules per kind (the field, its test, the message), then the schedule's
// sections of terms and transferees and the cross-check of their contracts.

#include "GQZRRecords.h"

#include "Common/Framework/ServiceRegistry.h"

#include <span>

namespace {

// What a rule finds wrong with its field's value.
enum class TTest {
  Empty,            // text that is empty
  NotPositive,      // an amount not above 0
  NotAPercentage,   // an amount not above 0 or above 100
  Negative,         // an amount below 0
  NoDate,           // the date 0 or the minimum a cleared object holds
  FlagWithoutText,  // the flag is on and the text is empty
};

// One rule of a kind I: the test, its message and the field it reads.
template <class I>
struct TRule {
  TTest Test;
  const char* Message;
  QString (I::*Text)() = nullptr;
  Currency (I::*Amount)() = nullptr;
  bool (I::*Flag)() = nullptr;
  TDateTime (I::*Date)() = nullptr;
};

template <class I>
bool Fails(I& item, const TRule<I>& rule) {
  switch (rule.Test) {
    case TTest::Empty:
      return (item.*rule.Text)().isEmpty();
    case TTest::NotPositive:
      return (item.*rule.Amount)() <= Currency();
    case TTest::NotAPercentage: {
      const Currency value = (item.*rule.Amount)();
      return value <= Currency() || value > Currency(100);
    }
    case TTest::Negative:
      return (item.*rule.Amount)() < Currency();
    case TTest::NoDate: {
      const TDateTime date = (item.*rule.Date)();
      return date == TDateTime() || date == MinDateTime;
    }
    case TTest::FlagWithoutText:
      return (item.*rule.Flag)() && (item.*rule.Text)().isEmpty();
  }
  return false;
}

using TTerm = IFJM_GQZR_TRANSFEROR_Item;
using TTransferee = IFJM_GQZR_TRANSFEREE_Item;
using TSchedule = IFJM_GQZR_Item;

// clang-format off
const TRule<TTerm> kTermRules[] = {
    {.Test = TTest::Empty, .Message = "转让合同编号不能为空。", .Text = &TTerm::GetZRHTBH},
    {.Test = TTest::NotPositive, .Message = "股权转让份额不能为空。", .Amount = &TTerm::GetGQZRFE},
    {.Test = TTest::NotAPercentage, .Message = "转让股权占企业总股份比重需介于0和100%。", .Amount = &TTerm::GetZRGQZQYZGFBZ},
    {.Test = TTest::Negative, .Message = "股权转让合同（协议）价格需大于等于0。", .Amount = &TTerm::GetGQZRHTXYJG},
    {.Test = TTest::Negative, .Message = "股权原值需大于等于0。", .Amount = &TTerm::GetGQYZ},
    {.Test = TTest::Negative, .Message = "相关合理税费需大于等于0。", .Amount = &TTerm::GetXGHLSF},
    {.Test = TTest::Negative, .Message = "印花税需大于等于0。", .Amount = &TTerm::GetYHS},
    {.Test = TTest::FlagWithoutText, .Message = "备案编号不能为空。", .Text = &TTerm::GetBABH, .Flag = &TTerm::GetSFFQDYNS},
};

const TRule<TTransferee> kTransfereeRules[] = {
    {.Test = TTest::Empty, .Message = "转让合同编号不能为空。", .Text = &TTransferee::GetZRHTBH},
    {.Test = TTest::Empty, .Message = "纳税人识别号/社会信用代码不能为空。", .Text = &TTransferee::GetKJYWRBM},
    {.Test = TTest::Empty, .Message = "纳税人姓名/企业名称不能为空。", .Text = &TTransferee::GetKJYWRMC},
    {.Test = TTest::Negative, .Message = "印花税不能小于0。", .Amount = &TTransferee::GetYHS},
};

const TRule<TSchedule> kScheduleRules[] = {
    {.Test = TTest::Empty, .Message = "被投资企业统一社会信用代码不能为空。", .Text = &TSchedule::GetBTZQYKJYWRBM},
    {.Test = TTest::Negative, .Message = "被投资企业注册资本（投资额）不能为空。", .Amount = &TSchedule::GetBTZQYZCZB},
    {.Test = TTest::NoDate, .Message = "股权转让时间不能为空。", .Date = &TSchedule::GetGQZRSJ},
    {.Test = TTest::Negative, .Message = "转让时企业账面净资产金额不能为空。", .Amount = &TSchedule::GetZRSQYZMJZCJE},
    {.Test = TTest::Negative, .Message = "实收资本不能为空。", .Amount = &TSchedule::GetSSZB},
    {.Test = TTest::Negative, .Message = "资本公积不能为空。", .Amount = &TSchedule::GetZBGJ},
    {.Test = TTest::Negative, .Message = "盈余公积不能为空。", .Amount = &TSchedule::GetYYGJ},
    {.Test = TTest::Negative, .Message = "未分配利润不能为空。", .Amount = &TSchedule::GetWFPLR},
    {.Test = TTest::Negative, .Message = "其他不能为空。", .Amount = &TSchedule::GetQTZCJE},
    {.Test = TTest::Negative, .Message = "拥有规定资产的企业转让时净资产公允价值不能为空。", .Amount = &TSchedule::GetYYGDZCDQYZRSJZCGYJZ},
};
// clang-format on

bool FullMode(const QString& params) { return GetParamValue(params, QStringLiteral("CHECK")) == QLatin1String("ALL"); }

// Applies the rules in order, each message appended without separators;
// false at the first failure in stop mode.
template <class I>
bool CheckRules(I& item, std::span<const TRule<I>> rules, bool full, QString& error) {
  bool passed = true;
  for (const TRule<I>& rule : rules) {
    if (!Fails(item, rule)) continue;
    error += QString::fromUtf8(rule.Message);
    passed = false;
    if (!full) return false;
  }
  return passed;
}

QString LineBreak() { return QStringLiteral("\r\n"); }

// The section of one list: "未填写" for an empty one, else a line per failing
// entry; appended under its heading. False when the section is not empty.
template <class L>
bool CheckSection(L* list, const QString& params, bool full, const char* heading, const char* none, QString& error) {
  QString section;
  if (!list || list->GetCount() == 0) {
    section = QString::fromUtf8(none);
  } else {
    for (int i = 0; i < list->GetCount(); ++i) {
      QString own;
      const auto item = list->GetItem(i);
      if (!item || item->Verify(params, own)) continue;
      if (!section.isEmpty()) section += LineBreak();
      section += QStringLiteral("【行%1】%2").arg(i + 1).arg(own);
      if (!full) break;
    }
  }
  if (section.isEmpty()) return true;
  if (!error.isEmpty()) error += LineBreak();
  error += QString::fromUtf8(heading) + LineBreak() + section;
  return false;
}

}  // namespace

bool TFJM_GQZR_TRANSFEROR_Item::Verify(const QString& params, QString& error) {
  error.clear();
  return CheckRules<TTerm>(*this, kTermRules, FullMode(params), error);
}

bool TFJM_GQZR_TRANSFEREE_Item::Verify(const QString& params, QString& error) {
  error.clear();
  return CheckRules<TTransferee>(*this, kTransfereeRules, FullMode(params), error);
}

bool TFJM_GQZR_Item::Verify(const QString& params, QString& error) {
  error.clear();
  const bool full = FullMode(params);
  if (!CheckRules<TSchedule>(*this, kScheduleRules, full, error) && !full) return false;
  if (!CheckSection(FTransferors.get(), params, full, "股权出让方校验信息：", "出让方信息未填写。", error) && !full)
    return false;
  if (!CheckSection(FTransferees.get(), params, full, "股权受让方校验信息：", "受让方信息未填写。", error) && !full)
    return false;
  // Every contract of a term needs a transferee of the same number, letter case counting.
  QString unmatched;
  for (int i = 0; FTransferors && i < FTransferors->GetCount(); ++i) {
    const IntfPtr<IFJM_GQZR_TRANSFEROR_Item> term = FTransferors->GetItem(i);
    const QString contract = term ? term->GetZRHTBH() : QString();
    if (contract.isEmpty()) continue;
    bool found = false;
    for (int j = 0; !found && FTransferees && j < FTransferees->GetCount(); ++j) {
      const IntfPtr<IFJM_GQZR_TRANSFEREE_Item> transferee = FTransferees->GetItem(j);
      found = transferee && transferee->GetZRHTBH() == contract;
    }
    if (!found)
      unmatched += QStringLiteral("出让方转让合同编号【%1】未填写对应出让方明细。").arg(contract) + LineBreak();
  }
  if (!unmatched.isEmpty()) {
    if (!error.isEmpty()) error += LineBreak();
    error += unmatched;
  }
  return error.isEmpty();
}
