// Request kinds 7 and 8: the month's resident items of an income item read
// as tax entries, and the payroll program's salary and bonus items written
// for persons of the register, all in one save or none.

#include "OptionWithDataBase.h"

#include "KHDMessages.h"
#include "KHDPersonEntry.h"
#include "KHDTaxEntry.h"

#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"
#include "Platform/Currency.h"
#include "Platform/Exceptions.h"

namespace {

const QString kPersonMissing =
    QStringLiteral("姓名为[%1]人员不在个税人员管理中，请在个税申报软件【人员信息采集】中添加。");

// An amount that cannot be read becomes a default Currency instead of failing the whole list, and
// "12.5" is given out as "12.50". The writing side is stricter: there an unreadable amount rejects
// its element.
QString AmountText(const QString& text) {
  Currency value;
  if (!Currency::TryParse(text.trimmed(), value)) value = Currency();
  return value.ToFixed(2);
}

// Whether an item's verification text holds an error: an object whose
// "Type" is "Error", or a text that is no array.
bool HoldsError(const QString& verifyInfo) {
  TJsonValue info;
  QString error;
  // A text that cannot be parsed is taken as an error, so an unclear check result never lets an
  // item through. An array without an "Error" entry, even an empty one, holds none.
  if (!TJsonValue::TryParse(verifyInfo, info, error) || !info.IsArray()) return true;
  for (int32_t i = 0; i < info.Count(); ++i)
    if (info.At(i).TextAt(QStringLiteral("Type")) == QLatin1String("Error")) return true;
  return false;
}

// The table row carries a pointer to the category manager's getter, which is called here to pick
// the manager. A null result raises, so callers may dereference what they get.
IntfPtr<IKel_YKYJ_TaxItemManager> ManagerOf(const TTaxIncomeItem& income) {
  const IntfPtr<IKel_YKYJ_CategoryManager> category = Kel_YKYJ_CategoryManager();
  IntfPtr<IKel_YKYJ_TaxItemManager> manager = ((*category).*income.Manager)();
  if (!manager) throw Exception(QStringLiteral("创建所得项目管理接口失败！"));
  return manager;
}

}  // namespace

// --- kind 7

bool TOptionWithDataBase::GetSDXMInfos(const QString& request, QString& result) {
  const TLogScope scope(QStringLiteral("TOptionWithDataBase.GetSDXMInfos"));
  if (!InitParams(request, result)) return false;
  TJsonValue answer = NewKHDAnswer();
  bool done = true;
  Guarded(
      scope, nullptr, [&] { done = false; },
      [&] {
        const QString sdxm = FRequest.TextAt(QStringLiteral("sdxm"));
        if (const TTaxIncomeItem* income = FindTaxIncomeItem(sdxm)) {
          // The pointer returned by ManagerOf is a temporary that lives until the end of this
          // statement, which keeps the manager referenced throughout the call.
          done = DoReadTaxItemInfos(*ManagerOf(*income), sdxm, answer) == 0;
        } else {
          // An income item that is not in the table is no failure: the caller gets success with an
          // empty "taxList".
          answer.Set(QStringLiteral("success"), true);
          TJsonValue data = TJsonValue::Object();
          data.Set(QStringLiteral("taxList"), TJsonValue::Array());
          answer.Set(QStringLiteral("data"), std::move(data));
        }
      });
  result = answer.ToJson();
  return done;
}

// Queries one month of one income item and turns each stored item into a JSON entry, with the
// TaxMembers table deciding which members appear and how their text is shaped. Returns 0 with
// "taxList" set, or -1 with the failure on the answer.
int32_t TOptionWithDataBase::DoReadTaxItemInfos(IKel_YKYJ_TaxItemManager& manager, const QString& sdxm,
                                                TJsonValue& answer) {
  IntfPtr<IKel_YKYJ_TaxItems> items;
  manager.NewTaxItems(items);
  IntfPtr<IKel_YKYJ_TaxQueryCondition> condition;
  manager.NewQueryCondition(condition);
  const QString sdyf = FRequest.TextAt(QStringLiteral("sdyf"));
  // A month PeriodMonth cannot read is passed on as the request wrote it. The same text goes into
  // SDYFQ and SDYFZ, so the query covers a single month.
  const QString month = PeriodMonth(sdyf).isEmpty() ? sdyf : PeriodMonth(sdyf);
  condition->SetSDXM(sdxm);
  condition->SetSDYFQ(month);
  condition->SetSDYFZ(month);
  if (manager.LoadObjects(items, true, condition.get(), nullptr, nullptr) != 0) {
    SetKHDFailure(answer, kmSalaryItemRead, ErrorText(manager.GetErrorInfo().get()));
    return -1;
  }
  const IntfPtr<IZZLXCodeDict> documentTypes = GetZZLXCodeDict();
  TJsonValue entries = TJsonValue::Array();
  for (int32_t i = 0; items && i < items->GetCount(); ++i) {
    IntfPtr<IKel_YKYJ_TaxItem> item;
    items->GetTaxItem(i, item);
    if (!item) continue;
    const uint8_t kind = TaxItemKindOf(*item);
    TJsonValue entry = TJsonValue::Object();
    for (const TTaxMember& row : TaxMembers()) {
      // Read is a bit mask over the item kinds. A mask of 3, for example, takes the row for kinds
      // 1 and 2 and leaves it out for kind 4.
      if (!(row.Read & kind)) continue;
      const QString text = manager.GetItemValue(item.get(), QString::fromLatin1(row.Path));
      const QString member = QString::fromUtf16(row.Member);
      if (row.Value == tvAmount)
        entry.Set(member, AmountText(text));
      else if (row.Value == tvCaption)
        entry.Set(member, documentTypes ? documentTypes->GetCaption(text) : text);
      else
        entry.Set(member, text);
    }
    entries.Append(std::move(entry));
  }
  answer.Set(QStringLiteral("success"), true);
  TJsonValue data = TJsonValue::Object();
  data.Set(QStringLiteral("taxList"), std::move(entries));
  answer.Set(QStringLiteral("data"), std::move(data));
  return 0;
}

// --- kind 8

bool TOptionWithDataBase::AddGZXJInfos(const QString& request, QString& result) {
  const TLogScope scope(QStringLiteral("TOptionWithDataBase.AddGZXJInfos"));
  if (!InitParams(request, result)) return false;
  TJsonValue answer = NewKHDAnswer();
  bool done = true;
  Guarded(
      scope, nullptr, [&] { done = false; },
      [&] {
        const QString sdxm = FRequest.TextAt(QStringLiteral("sdxm"));
        const TTaxIncomeItem* income = FindTaxIncomeItem(sdxm);
        if (income && income->Written)
          done = DoWriteTaxItemInfos(*ManagerOf(*income), sdxm, answer) == 0;
        else
          answer.Set(QStringLiteral("success"), true);
      });
  result = answer.ToJson();
  return done;
}

// The checks run from the whole request down to the element: month, declaration lock, then person,
// income item and amounts. Accepted items are only collected in memory, so each early return
// leaves the database untouched. The result is 0 also when elements were rejected; the caller
// finds them under "employeeList", and nothing was saved.
int32_t TOptionWithDataBase::DoWriteTaxItemInfos(IKel_YKYJ_TaxItemManager& manager, const QString& sdxm,
                                                 TJsonValue& answer) {
  // The items go into the entered month, which the lock is read for.
  const QString sdyf = FRequest.TextAt(QStringLiteral("sdyf"));
  const QString month = GetCurrentPeriod()->GetIncomeMonth();
  // Both sides are compared in PeriodMonth's form, so the way the request writes the month does
  // not matter as long as it can be read.
  if (PeriodMonth(sdyf) != month) {
    SetKHDFailure(answer, kmIncomeMonth);
    return -1;
  }
  const IntfPtr<IKel_DeclareManager> declarations = Kel_YKYJ_CategoryManager()->GetDeclareManager();
  if (declarations && declarations->IsDeclared()) {
    SetKHDFailure(answer, kmMonthDeclared, sdyf);
    return -1;
  }
  const TPersonContext context = TPersonContext::Current();
  const IntfPtr<INsrItems> persons = context.Store->GetKeyedNsrItems();
  const IntfPtr<ISDXMCodeDict> incomeItems = GetSDXMCodeDict();
  TJsonValue rejected = TJsonValue::Array();
  IntfPtr<IKel_YKYJ_TaxItems> items;
  manager.NewTaxItems(items);
  const TJsonValue* list = FRequest.Find(QStringLiteral("taxList"));
  for (int32_t i = 0; list && list->IsArray() && i < list->Count(); ++i) {
    const TJsonValue& element = list->At(i);
    const QString code = PersonDocumentCode(context, PersonMemberText(element, u"identificationType"));
    const IntfPtr<INsrItem> person =
        persons->GetNsrItem(persons->IndexOfZZHM(code, PersonMemberText(element, u"identificationNo")));
    // An unknown person ends the whole request, unlike an unreadable amount or a failed check,
    // which only rejects the element and lets the loop go on to gather the others.
    if (!person) {
      SetKHDFailure(answer, kmPersons);
      TraceMsg(kPersonMissing.arg(PersonMemberText(element, u"name")));
      return -1;
    }
    if (sdxm != incomeItems->GetMemberCode(smZCGZXJ) && sdxm != incomeItems->GetMemberCode(smQNJ)) {
      SetKHDFailure(answer, kmParameterNamed, QStringLiteral("sdxm"));
      return -1;
    }
    IntfPtr<IKel_YKYJ_TaxItem> item;
    if (manager.NewTaxItem(item, sdxm) == -1 || !item) {
      SetKHDFailure(answer, kmSalaryItemCreate);
      return -1;
    }
    item->SetNsr(person.get());
    item->SetSDYF(month);
    item->SetValue(QStringLiteral("SJLY"), QStringLiteral("3000"));
    const uint8_t kind = TaxItemKindOf(*item);
    QString unreadable;
    for (const TTaxMember& row : TaxMembers()) {
      if (!(row.Written & kind)) continue;
      const TJsonValue* value = element.Find(QString::fromUtf16(row.Member));
      // An absent or null member leaves what NewTaxItem put into the item; it is not written as
      // zero or empty.
      if (!value || value->IsNull()) continue;
      QString text = value->Text();
      if (row.Value == tvAmount) {
        // The number's own text: 12345.67 stays 12345.67.
        Currency amount;
        if (!Currency::TryParse(text.trimmed(), amount)) {
          unreadable = QStringLiteral("[%1]的金额[%2]不是有效的数字。").arg(QString::fromUtf16(row.Member), text);
          // This leaves only the member loop. The half-filled item is then dropped below, before
          // it is recalculated or checked.
          break;
        }
        text = amount.ToString();
      }
      manager.SetItemValue(item.get(), QString::fromLatin1(row.Path), text);
    }
    if (!unreadable.isEmpty()) {
      rejected.Append(RejectedPersonEntry(element, unreadable));
      continue;
    }
    // Recalculation needs all members of the element in place, and the check that follows must see
    // the recalculated values.
    item->Recalculate(0);
    // Each element's check starts afresh: what one check leaves steers no other.
    if (manager.VerifyTaxItem(item.get(), QString()) == -1 && (kind != tkSalary || HoldsError(item->GetVerifyInfo()))) {
      // For tkSalary a -1 alone does not reject: the verification text must also hold an error, so
      // an array with entries of other types lets the item pass. For the other kinds -1 is enough.
      rejected.Append(RejectedPersonEntry(element, item->GetVerifyInfo()));
      continue;
    }
    items->AddTaxItem(item.get());
  }
  answer.Set(QStringLiteral("success"), true);
  // One rejected element holds back the entire list: with nine accepted and one rejected, none of
  // the ten is written.
  if (rejected.Count() > 0) {
    TJsonValue data = TJsonValue::Object();
    data.Set(QStringLiteral("employeeList"), std::move(rejected));
    answer.Set(QStringLiteral("data"), std::move(data));
    return 0;
  }
  if (items->GetCount() == 0) return 0;  // nothing to save
  const IntfPtr<IDBMechanism> db = GetDBMechanism();
  db->BeginTransaction();
  // Commit is tried only after SaveObjects returned 0. If either fails, control falls through to
  // the rollback, so no part of the list stays.
  if (manager.SaveObjects(items.get(), QStringLiteral("SAVETYPE=INSERT;"), nullptr) == 0 && db->Commit()) return 0;
  db->Rollback();
  // "success" was set to true before the save, so it has to be taken back here.
  answer.Set(QStringLiteral("success"), false);
  SetKHDFailure(answer, kmSalaryItemSave);
  return -1;
}
