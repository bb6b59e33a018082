// The health and pension insurance schedules: the kinds as data, loading a
// month's summaries, checking them, saving their items and clearing those
// whose person no longer carries the deduction.

#include "YKYJSYBXManager.h"
#include "YKYJDeclareManager.h"

#include "Common/Framework/BusinessContext.h"
#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/DefaultProgressView.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/SaveTransaction.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/Exceptions.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>

#include <initializer_list>

// What a text field of a kind's items must hold.
enum class TYKYJBXForm { Text, Date, Month };

// One text field of an item. Its name serves as the item's published property, the table's column
// and the SQL parameter at once, so all three must agree.
struct TYKYJBXField {
  const char* Name;
  const char* Caption;  // UTF-8
  // Also decides whether FieldCaptions lists the field; an optional field is left out there.
  bool Required;
  TYKYJBXForm Form;
  // A field the user does not enter takes the value of this one on import (none: stays empty).
  const char* CopyOf = nullptr;
};

// Everything in which the two kinds differ, so that the manager's methods need no branch by kind.
// The field list does not own its entries: they live as long as the constant initialised with
// them, so a kind should be a constant at namespace scope like the two below.
struct TYKYJBXKind {
  const char* ClassName;
  const char* Caption;    // UTF-8, for messages
  const char* Deduction;  // the tax items' column of the deduction
  const char* Table;
  // The items' own text fields, in their table's order.
  std::initializer_list<TYKYJBXField> Fields;
  // Gives a new item of the kind's own class, on which the field names of Fields must be
  // registered.
  IKel_YKYJ_BXItem* (*NewItem)();
  // The most one item may deduct in the month for the summary's person.
  Currency (*Cap)(IKel_YKYJ_BXSummary& summary);
  // The text names the limit itself, so it has to change together with kMaxItems.
  const char* TooManyText;  // UTF-8
};

namespace {

IKel_YKYJ_BXItem* NewHealthItem() { return new TKel_YKYJ_SYJKBXItem(); }
IKel_YKYJ_BXItem* NewPensionItem() { return new TKel_YKYJ_SYYLBXItem(); }

// Health insurance: 2,400 a year, 200 a month.
Currency HealthCap(IKel_YKYJ_BXSummary&) { return Currency(200); }
// Pension insurance: the lower of 6 % of the month's income and 1,000.
Currency PensionCap(IKel_YKYJ_BXSummary& summary) { return std::min(summary.GetIncome() * 6 / 100, Currency(1000)); }

// clang-format off
const TYKYJBXKind kHealth = {
    .ClassName = "TKel_YKYJ_SYJKBXManager", .Caption = "商业健康保险", .Deduction = "SYJKBX",
    .Table = "Kel_YKYJ_SYJKBXB",
    .Fields = {{"SYSBM", "税优识别码", true, TYKYJBXForm::Text},
               {"BDSXRQ", "保单生效日期", true, TYKYJBXForm::Date},
               {"SSQQ", "所属期起", false, TYKYJBXForm::Date},
               {"SSQZ", "所属期止", false, TYKYJBXForm::Date}},
    .NewItem = &NewHealthItem, .Cap = &HealthCap, .TooManyText = "最多允许添加5条保单明细。"};
// The cap follows the income: 10,000 gives 600, while 20,000 would give 1,200 and is held at
// 1,000. Only the closing month is copied from another field when it is left empty.
const TYKYJBXKind kPension = {
    .ClassName = "TKel_YKYJ_SYYLBXManager", .Caption = "税延养老保险", .Deduction = "SYYLBX",
    .Table = "Kel_YKYJ_SYYLBXB",
    .Fields = {{"SYYLZHBH", "税延养老账号编号", true, TYKYJBXForm::Text},
               {"SBKCYF_Q", "申报扣除月份", true, TYKYJBXForm::Month},
               {"SBKCYF_Z", "申报扣除月份止", false, TYKYJBXForm::Month, "SBKCYF_Q"},
               {"BSJYM", "报税校验码", true, TYKYJBXForm::Text}},
    .NewItem = &NewPensionItem, .Cap = &PensionCap, .TooManyText = "最多允许添加五条扣除明细。"};
// clang-format on

constexpr int kMaxItems = 5;
// The amounts both kinds share. This list supplies only the column names; Load and Store read and
// bind each amount by itself, so a new one must be added there as well.
const char* const kAmountFields[] = {"NDBF", "YDBF", "BQKCJE"};

// Expects text that is not empty, since Check handles empty fields before. For a month, 202401
// passes while 202413 and 2024-01 fail; for a date, 2024-02-30 fails because the day must exist.
bool FormHolds(TYKYJBXForm form, const QString& text) {
  static const QRegularExpression kMonth(QStringLiteral("^[0-9]{4}(0[1-9]|1[0-2])$"));
  switch (form) {
    case TYKYJBXForm::Text:
      return true;
    case TYKYJBXForm::Date:
      return QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid();
    case TYKYJBXForm::Month:
      return kMonth.match(text).hasMatch();
  }
  return false;
}

}  // namespace

BREVIK_PROPERTIES(TKel_YKYJ_BXManager) {}

// Both lists start empty rather than null, so they can be read before anything is loaded.
TKel_YKYJ_BXManager::TKel_YKYJ_BXManager(const TYKYJBXKind& kind)
    : FKind(kind), FSummarys(new TKel_YKYJ_BXSummarys()), FInvalid(new TKel_YKYJ_BXSummarys()) {}

// The two managers differ here only in the kind they pass on.
TKel_YKYJ_SYJKBXManager::TKel_YKYJ_SYJKBXManager() : TInterfaced(kHealth) {}
TKel_YKYJ_SYYLBXManager::TKel_YKYJ_SYYLBXManager() : TInterfaced(kPension) {}

QString TKel_YKYJ_BXManager::Method(const char* name) const {
  return QLatin1String(FKind.ClassName) + QLatin1Char('.') + QLatin1String(name);
}

// The fields a user enters: the kind's required ones first, then the amounts. For pension
// insurance SBKCYF_Z is missing here, and CopyEnteredFields fills it afterwards.
std::vector<TYKYJBXFieldCaption> TKel_YKYJ_BXManager::FieldCaptions() const {
  std::vector<TYKYJBXFieldCaption> fields;
  for (const TYKYJBXField& field : FKind.Fields)
    if (field.Required) fields.push_back({QLatin1String(field.Name), QString::fromUtf8(field.Caption), true, false});
  fields.push_back({QStringLiteral("NDBF"), QStringLiteral("年度保费"), false, true});
  fields.push_back({QStringLiteral("YDBF"), QStringLiteral("月度保费"), false, true});
  fields.push_back({QStringLiteral("BQKCJE"), QStringLiteral("本期扣除金额"), true, true});
  return fields;
}

// Only an empty field is filled, so a value already there stays. With SBKCYF_Q at 202401 and
// SBKCYF_Z empty, both end as 202401; health insurance has no such field and is left unchanged.
void TKel_YKYJ_BXManager::CopyEnteredFields(IKel_YKYJ_BXItem& item) const {
  for (const TYKYJBXField& field : FKind.Fields)
    if (field.CopyOf && item.GetValue(QLatin1String(field.Name)).isEmpty())
      item.SetValue(QLatin1String(field.Name), item.GetValue(QLatin1String(field.CopyOf)));
}

QString TKel_YKYJ_BXManager::Caption() const { return QString::fromUtf8(FKind.Caption); }

Currency TKel_YKYJ_BXManager::Cap(IKel_YKYJ_BXSummary& summary) const { return FKind.Cap(summary); }

// The order matters to Store, which builds the column list and the parameter list from this one
// result so that they pair up.
QStringList TKel_YKYJ_BXManager::ItemFields() const {
  QStringList fields;
  for (const TYKYJBXField& field : FKind.Fields) fields << QLatin1String(field.Name);
  for (const char* field : kAmountFields) fields << QLatin1String(field);
  return fields;
}

IntfPtr<IKel_YKYJ_BXItems> TKel_YKYJ_BXManager::NewItems() {
  return IntfPtr<IKel_YKYJ_BXItems>(new TKel_YKYJ_BXItems());
}

IntfPtr<IKel_YKYJ_BXItem> TKel_YKYJ_BXManager::NewItem() { return IntfPtr<IKel_YKYJ_BXItem>(FKind.NewItem()); }

IntfPtr<IKel_YKYJ_BXSummarys> TKel_YKYJ_BXManager::NewSummaryItems() {
  return IntfPtr<IKel_YKYJ_BXSummarys>(new TKel_YKYJ_BXSummarys());
}

// The summary gets the kind's maker, so items copied into it by Assign have the right class.
IntfPtr<IKel_YKYJ_BXSummary> TKel_YKYJ_BXManager::NewSummaryItem() {
  return IntfPtr<IKel_YKYJ_BXSummary>(new TKel_YKYJ_BXSummary(FKind.NewItem));
}

// --- Loading

int32_t TKel_YKYJ_BXManager::Load(const QString& month, bool collectInvalid) {
  const TLogScope scope(Method("LoadSummaryItems"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    FErrorInfo->Clear();
    const int32_t agent = CurrentAgentId();
    // Leaves before any member is replaced, so the lists loaded earlier stay.
    if (agent == 0) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("没有当前扣缴义务人，请先选择扣缴单位。"));
      return -1;
    }
    const QString sdyf = month.isEmpty() ? CurrentIncomeMonth() : month;

    // Each person's income and deduction on the month's wage and labour items, in order of appearance.
    struct TPerson {
      Currency Income;
      Currency Deduction;
    };
    // The hash has no order of its own, so the list keeps the persons in the order in which they
    // first appear.
    QStringList order;
    QHash<QString, TPerson> persons;
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    const QString deduction = QLatin1String(FKind.Deduction);
    // Each text ends where the shared conditions can follow, the first with WHERE and the second
    // with AND after its own filter.
    for (const QString& from :
         {QStringLiteral("Kel_YKYJ_GZXJB WHERE"), QStringLiteral("Kel_YKYJ_FGZXJB WHERE SDXM LIKE '04%' AND")}) {
      query->Close();
      // TOTAL gives 0 where SUM would give NULL for a group without values. MIN(rowid) puts the
      // persons in the order of their first row.
      query->SetSQL(QStringLiteral("SELECT NSRID, TOTAL(SRE), TOTAL(%1) FROM %2 KJYWRID = :KJYWRID AND SDYF = :SDYF "
                                   "GROUP BY NSRID ORDER BY MIN(rowid)")
                        .arg(deduction, from));
      query->GetParams()->SetParam(QStringLiteral("KJYWRID"), agent);
      query->GetParams()->SetTextParam(QStringLiteral("SDYF"), sdyf);
      OpenScheduleQuery(*query);
      for (; !query->Eof(); query->Next()) {
        const QString nsrId = query->Fields(0)->AsString();
        // Must come before the lookup below, because operator[] adds the missing person and the
        // test would then find everyone.
        if (!persons.contains(nsrId)) order << nsrId;
        TPerson& person = persons[nsrId];
        // A person on both tables is added up: deductions of 150 on wages and 50 on labour items
        // make one total of 200.
        person.Income += query->Fields(1)->AsCurrency();
        person.Deduction += query->Fields(2)->AsCurrency();
      }
    }
    const IntfPtr<IKel_YKYJ_BXSummarys> summarys = NewSummaryItems(), invalid = NewSummaryItems();
    QHash<QString, IntfPtr<IKel_YKYJ_BXSummary>> byPerson;
    for (const QString& nsrId : order) {
      const TPerson& person = persons[nsrId];
      // Without a deduction there is nothing to fill in, so no summary is made. Items still stored
      // for such a person are found as invalid further down.
      if (person.Deduction <= Currency()) continue;
      const IntfPtr<IKel_YKYJ_BXSummary> summary(
          new TKel_YKYJ_BXSummary(FKind.NewItem, agent, sdyf, nsrId, person.Deduction, person.Income));
      // The hash and the list hold the same object, so items added through the hash show up in the
      // list.
      byPerson.insert(nsrId, summary);
      summarys->AddSummary(summary.get());
    }

    // The stored items under their person's summary; the others make the invalid summaries.
    query->Close();
    query->SetSQL(QStringLiteral("SELECT * FROM %1 WHERE KJYWRID = :KJYWRID AND SDYF = :SDYF ORDER BY NSRID, XH")
                      .arg(QLatin1String(FKind.Table)));
    query->GetParams()->SetParam(QStringLiteral("KJYWRID"), agent);
    query->GetParams()->SetTextParam(QStringLiteral("SDYF"), sdyf);
    OpenScheduleQuery(*query);
    QHash<QString, IntfPtr<IKel_YKYJ_BXSummary>> invalidByPerson;
    for (; !query->Eof(); query->Next()) {
      const QString nsrId = query->FieldByName(QStringLiteral("NSRID"))->AsString();
      IntfPtr<IKel_YKYJ_BXSummary> summary = byPerson.value(nsrId);
      if (!summary) {
        // Without collecting, such items are passed over and FInvalid ends up empty, so
        // ClearInvalidSummaryItems then has nothing to do.
        if (!collectInvalid) continue;
        summary = invalidByPerson.value(nsrId);
        if (!summary) {
          // One summary for all invalid items of a person, with zero amounts since no deduction
          // stands behind it.
          summary = IntfPtr<IKel_YKYJ_BXSummary>(
              new TKel_YKYJ_BXSummary(FKind.NewItem, agent, sdyf, nsrId, Currency(), Currency()));
          invalidByPerson.insert(nsrId, summary);
          invalid->AddSummary(summary.get());
        }
      }
      const IntfPtr<IKel_YKYJ_BXItem> item = NewItem();
      item->SetKJYWRID(agent);
      item->SetSDYF(sdyf);
      item->SetNSRID(nsrId);
      // The same name addresses the item's property and the table's column.
      for (const TYKYJBXField& field : FKind.Fields)
        item->SetValue(QLatin1String(field.Name), query->FieldByName(QLatin1String(field.Name))->AsString());
      item->SetNDBF(query->FieldByName(QStringLiteral("NDBF"))->AsCurrency());
      item->SetYDBF(query->FieldByName(QStringLiteral("YDBF"))->AsCurrency());
      item->SetBQKCJE(query->FieldByName(QStringLiteral("BQKCJE"))->AsCurrency());
      summary->GetItems()->AddBXItem(item.get());
    }
    // The members change only after both reads are through, so a query that throws leaves the
    // earlier month's lists in place.
    FSummarys = summarys;
    FInvalid = invalid;
    SetLoaded(agent, sdyf);
    return 0;
  });
}

bool TKel_YKYJ_BXManager::Loaded() {
  // The month last loaded stands until another is loaded.
  if (MonthLoaded()) return true;
  // Loads the current income month, since the month is passed empty.
  return Load(QString(), false) == 0;
}

// --- Checks

void TKel_YKYJ_BXManager::Check(IKel_YKYJ_BXSummary& summary, IErrorInfo& errors, QStringList& warnings,
                                QString& field) {
  // Only the first error names the field, so that the caller can point at it. This needs an empty
  // error list when the checking starts.
  const auto error = [&](const QString& name, const QString& text) {
    if (errors.GetCount() == 0) field = name;
    errors.Add(kMessageErrorCode, text);
  };
  const IntfPtr<IKel_YKYJ_BXItems> items = summary.GetItems();
  // Five items pass and the sixth is an error. It belongs to no single field, hence the empty
  // name, and the items are still checked.
  if (items->GetCount() > kMaxItems) error(QString(), QString::fromUtf8(FKind.TooManyText));
  // Applies to each item by itself; what the items make together is compared with the summary's
  // total at the end.
  const Currency cap = FKind.Cap(summary);
  Currency total;
  for (int i = 0; i < items->GetCount(); ++i) {
    const IntfPtr<IKel_YKYJ_BXItem> item = items->GetBXItem(i);
    if (!item) continue;
    // Rows are numbered from 1 in the messages.
    const QString row = QStringLiteral("明细%1：").arg(i + 1);
    for (const TYKYJBXField& column : FKind.Fields) {
      const QString name = QLatin1String(column.Name);
      // Text of blanks only counts as empty. Store trims in the same way, so the text checked is
      // the text stored.
      const QString text = item->GetValue(name).trimmed();
      const QString caption = QString::fromUtf8(column.Caption);
      if (text.isEmpty()) {
        if (column.Required) error(name, row + QStringLiteral("%1不能为空。").arg(caption));
      } else if (!FormHolds(column.Form, text)) {
        error(name, row + QStringLiteral("%1[%2]的格式不正确。").arg(caption, text));
      }
    }
    // Zero premiums are accepted, only negative ones are errors.
    for (const auto& [name, amount] : {std::pair{"NDBF", item->GetNDBF()}, std::pair{"YDBF", item->GetYDBF()}})
      if (amount < Currency()) error(QLatin1String(name), row + QStringLiteral("保费不能小于0。"));
    const Currency deducted = item->GetBQKCJE();
    total += deducted;
    // At most one finding per item: not positive, above the cap, or above the monthly premium. For
    // health insurance 180 against a premium of 150 is only a warning, while 210 is an error
    // because the cap is 200. A premium of 0 gives no warning.
    if (deducted <= Currency())
      error(QStringLiteral("BQKCJE"), row + QStringLiteral("本期扣除金额应大于0。"));
    else if (deducted > cap)
      error(QStringLiteral("BQKCJE"), row + QStringLiteral("本期扣除金额不能超过%1元。").arg(cap.ToFixed(2)));
    else if (item->GetYDBF() > Currency() && deducted > item->GetYDBF())
      warnings << row + QStringLiteral("本期扣除金额大于月度保费。");
  }
  // A summary without items passes here; CanDeclare is what reports it as not filled in.
  if (items->GetCount() > 0 && total != summary.GetTotal())
    error(QStringLiteral("BQKCJE"), QStringLiteral("[%1]的本期扣除金额合计%2元与所得的%3扣除%4元不一致。")
                                        .arg(SchedulePersonName(summary), total.ToFixed(2),
                                             QString::fromUtf8(FKind.Caption), summary.GetTotal().ToFixed(2)));
}

// Returns -1 with errors, 1 with warnings alone and 0 with neither. Warnings are put in the error
// list only when there is no error, so the result is needed to tell which of the two the list
// holds.
int32_t TKel_YKYJ_BXManager::CheckSummaryItem(IKel_YKYJ_BXSummary* summary, QString& field, IInterface*) {
  const TLogScope scope(Method("CheckSummaryItem"));
  field.clear();
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    FErrorInfo->Clear();
    if (!summary) throw Exception(QStringLiteral("没有要校验的明细。"));
    QStringList warnings;
    Check(*summary, *FErrorInfo, warnings, field);
    if (FErrorInfo->GetCount() > 0) return -1;
    for (const QString& warning : warnings) FErrorInfo->Add(kMessageErrorCode, warning);
    return warnings.isEmpty() ? 0 : 1;
  });
}

// Looks only at the fill states and does not repeat the field checks of Check.
bool TKel_YKYJ_BXManager::CanDeclare() {
  const TLogScope scope(Method("CanDeclare"));
  return Guarded(scope, FErrorInfo.get(), false, [&] {
    // Returns before the list is cleared, so the reasons of a failed load stay readable.
    if (!Loaded()) return false;
    // Needed because the answer is the emptiness of this list: entries left from an earlier call
    // would make it false.
    FErrorInfo->Clear();
    for (int i = 0; i < FSummarys->GetCount(); ++i) {
      const IntfPtr<IKel_YKYJ_BXSummary> summary = FSummarys->GetSummary(i);
      const int32_t state = summary->GetFillState();
      const QString caption = QString::fromUtf8(FKind.Caption);
      // State 2 adds nothing. State 3 means that the items' sum differs from the total, whether
      // below or above it.
      if (state == 1)
        FErrorInfo->Add(kMessageErrorCode,
                        QStringLiteral("[%1]尚未填写%2明细。").arg(SchedulePersonName(*summary), caption));
      else if (state == 3)
        FErrorInfo->Add(kMessageErrorCode,
                        QStringLiteral("[%1]的%2明细填写不完整。").arg(SchedulePersonName(*summary), caption));
    }
    return FErrorInfo->GetCount() == 0;
  });
}

// --- Saving

int32_t TKel_YKYJ_BXManager::Store(const std::vector<IntfPtr<IKel_YKYJ_BXSummary>>& summarys, IProgressView* progress) {
  // Replaces the stored items of each summary: its person's rows of the month are deleted and its
  // items inserted. A summary without items therefore only deletes, which ClearInvalidSummaryItems
  // builds on.
  const QString table = QLatin1String(FKind.Table);
  const QStringList fields = ItemFields();
  QStringList names{QStringLiteral(":KJYWRID"), QStringLiteral(":SDYF"), QStringLiteral(":NSRID"),
                    QStringLiteral(":XH")};
  // Column SYSBM gets the placeholder :SYSBM. The four keys lead both lists in the same order.
  for (const QString& field : fields) names << QLatin1Char(':') + field;
  TStore<IKel_YKYJ_BXSummary> store;
  store.RemoveSQL =
      QStringLiteral("DELETE FROM %1 WHERE KJYWRID = :KJYWRID AND SDYF = :SDYF AND NSRID = :NSRID").arg(table);
  store.InsertSQL = QStringLiteral("INSERT INTO %1 (KJYWRID, SDYF, NSRID, XH, %2) VALUES (%3)")
                        .arg(table, fields.join(QStringLiteral(", ")), names.join(QStringLiteral(", ")));
  store.BindKeys = [](IDBParams& params, IKel_YKYJ_BXSummary& summary) {
    params.SetParam(QStringLiteral("KJYWRID"), summary.GetKJYWRID());
    params.SetTextParam(QStringLiteral("SDYF"), summary.GetSDYF());
    params.SetTextParam(QStringLiteral("NSRID"), summary.GetNSRID());
  };
  // Besides binding, this writes the keys into the caller's item, so an item built without them is
  // complete after saving.
  store.BindItem = [this](IDBParams& params, IKel_YKYJ_BXSummary& summary, int index) {
    const IntfPtr<IKel_YKYJ_BXItem> item = summary.GetItems()->GetBXItem(index);
    // An item stored under a summary carries its keys.
    item->SetKJYWRID(summary.GetKJYWRID());
    item->SetSDYF(summary.GetSDYF());
    if (item->GetNSRID() != summary.GetNSRID()) item->SetNSRID(summary.GetNSRID());
    for (const TYKYJBXField& field : FKind.Fields)
      params.SetTextParam(QLatin1String(field.Name), item->GetValue(QLatin1String(field.Name)).trimmed());
    params.SetParam(QStringLiteral("NDBF"), item->GetNDBF().ToDouble());
    params.SetParam(QStringLiteral("YDBF"), item->GetYDBF().ToDouble());
    params.SetParam(QStringLiteral("BQKCJE"), item->GetBQKCJE().ToDouble());
  };
  return StoreSummarys(summarys, progress, store);
}

// Brings the loaded summary of the same person up to date when the caller saved an object of its
// own. A save for a month other than the loaded one changes nothing here.
void TKel_YKYJ_BXManager::Reflect(IKel_YKYJ_BXSummary& saved) {
  if (!InLoadedMonth(saved)) return;
  // The saved object itself is skipped: assigning it to itself would clear its items.
  for (int i = 0; i < FSummarys->GetCount(); ++i)
    if (const IntfPtr<IKel_YKYJ_BXSummary> summary = FSummarys->GetSummary(i);
        summary->GetNSRID() == saved.GetNSRID() && summary.get() != &saved) {
      // Read before Assign, which takes over the amounts of the saved summary. They are put back
      // by field name because the summary has no setters for them.
      const Currency total = summary->GetTotal(), income = summary->GetIncome();
      summary->Assign(&saved);
      // The amounts stay those of the tax items.
      summary->SetValue(QStringLiteral("Total"), total.ToString());
      summary->SetValue(QStringLiteral("Income"), income.ToString());
    }
}

// Copies the loaded summaries with their items and returns the step that puts them back. The
// original objects are refilled rather than replaced, so references to them held elsewhere see the
// restored values. FInvalid is not covered.
TSaveUndo TKel_YKYJ_BXManager::KeepLoaded() const {
  std::vector<std::pair<IntfPtr<IKel_YKYJ_BXSummary>, IntfPtr<IKel_YKYJ_BXSummary>>> before;
  for (int i = 0; i < FSummarys->GetCount(); ++i)
    if (const IntfPtr<IKel_YKYJ_BXSummary> summary = FSummarys->GetSummary(i)) {
      const IntfPtr<IKel_YKYJ_BXSummary> copy(new TKel_YKYJ_BXSummary(FKind.NewItem));
      copy->Assign(summary.get());
      before.emplace_back(summary, copy);
    }
  // The pairs move into the returned function, which keeps both objects alive until it is dropped.
  return [before = std::move(before)] {
    for (const auto& [summary, copy] : before) summary->Assign(copy.get());
  };
}

int32_t TKel_YKYJ_BXManager::SaveOne(IKel_YKYJ_BXSummary* summary) {
  const TLogScope scope(Method("SaveSummaryItem"));
  QStringList warnings;
  QString field;
  // Check reports the first faulty field through its last argument; a save has no such output and
  // keeps it local.
  const auto check = [&](IKel_YKYJ_BXSummary& s) { Check(s, *FErrorInfo, warnings, field); };
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    return SaveSummary<IKel_YKYJ_BXSummary>(
        summary, QStringLiteral("没有要保存的明细。"), check,
        [&](const std::vector<IntfPtr<IKel_YKYJ_BXSummary>>& list) { return Store(list, nullptr); },
        [&](IKel_YKYJ_BXSummary& s) { Reflect(s); });
  });
}

// Works like SaveOne for a whole list, with the caller's progress view passed on to Store.
int32_t TKel_YKYJ_BXManager::SaveSummaryItems(IKel_YKYJ_BXSummarys* summarys, const QString&, IProgressView* progress) {
  const TLogScope scope(Method("SaveSummaryItems"));
  QStringList warnings;
  QString field;
  const auto check = [&](IKel_YKYJ_BXSummary& s) { Check(s, *FErrorInfo, warnings, field); };
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    return SaveSummaryList<IKel_YKYJ_BXSummary>(
        summarys, check, [&](const std::vector<IntfPtr<IKel_YKYJ_BXSummary>>& list) { return Store(list, progress); },
        [&](IKel_YKYJ_BXSummary& s) { Reflect(s); });
  });
}

// Deletes the stored items of the persons gathered in FInvalid, so it depends on a load that
// collected them. With nothing gathered it returns 0 without a message.
int32_t TKel_YKYJ_BXManager::ClearInvalidSummaryItems() {
  const TLogScope scope(Method("ClearInvalidSummaryItems"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    FErrorInfo->Clear();
    if (FInvalid->GetCount() == 0) return 0;
    // A view clears on every load: a declared month's data stays as declared.
    if (!MonthOpen(FMonth)) return -1;
    std::vector<IntfPtr<IKel_YKYJ_BXSummary>> cleared;
    for (int i = 0; i < FInvalid->GetCount(); ++i) {
      const IntfPtr<IKel_YKYJ_BXSummary> summary = FInvalid->GetSummary(i);
      // New summaries with the same keys but no items, so that Store deletes the rows and inserts
      // none. Passing the gathered ones would store their items again.
      cleared.push_back(IntfPtr<IKel_YKYJ_BXSummary>(new TKel_YKYJ_BXSummary(
          FKind.NewItem, summary->GetKJYWRID(), summary->GetSDYF(), summary->GetNSRID(), Currency(), Currency())));
    }
    // FInvalid is dropped only after the rows are gone, so a failed delete can be tried again. The
    // number in the message counts persons' summaries, not single items.
    if (Store(cleared, nullptr) != 0) return -1;
    FErrorInfo->Add(kMessageErrorCode, QStringLiteral("成功清除%1条无效数据。").arg(cleared.size()));
    FInvalid = NewSummaryItems();
    return 0;
  });
}

// Always loads anew, so FSummarys holds the given month afterwards and FInvalid is empty. The
// summaries returned are the loaded objects, not copies.
std::vector<IntfPtr<IKel_YKYJ_BXSummary>> TKel_YKYJ_BXManager::FilledSummarys(const QString& month) {
  // The result has no room for a failure code, so the reasons are thrown as one text.
  if (Load(month, false) != 0) throw Exception(FErrorInfo->GetText());
  std::vector<IntfPtr<IKel_YKYJ_BXSummary>> filled;
  // Having at least one item is enough to be included; whether the items reach the total is not
  // tested here.
  for (int i = 0; i < FSummarys->GetCount(); ++i)
    if (const IntfPtr<IKel_YKYJ_BXSummary> summary = FSummarys->GetSummary(i); summary->GetItems()->GetCount() > 0)
      filled.push_back(summary);
  return filled;
}
