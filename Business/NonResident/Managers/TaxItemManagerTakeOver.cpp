// Rows made in bulk: the take-over of an earlier month into the current one,
// the persons that have no rows, zero income, income or refused rows in a
// month, and zero-income rows for chosen persons. Each writes a text report
// that the caller opens.

#include "ManagerContext.h"
#include "TaxItemManager.h"

#include "Business/NonResident/Items/CodeDicts.h"

#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/BusinessContext.h"
#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/DefaultProgressView.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/ReportFile.h"
#include "Common/Framework/SaveTransaction.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SqlFormat.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/Conversions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

// "姓名[%s] 证照类型[%s] 证照号码[%s]，" of the person data a row carries.
QString PersonOfRow(IKel_FJM_TaxItem* item) {
  // The text ends with a comma, since the callers append the reason directly behind it.
  return QStringLiteral("姓名[%1] 证照类型[%2] 证照号码[%3]，")
      .arg(item->GetXM(), ZZLXDict()->GetCaption(item->GetZZLX()), item->GetZZHM());
}

// The item's messages are a JSON array of objects. Empty or unreadable text parses to an empty
// array and so counts as no error, and records of another type do not count either.
bool HasErrorRecord(IKel_FJM_TaxItem* item) {
  for (const QJsonValue& record : QJsonDocument::fromJson(item->GetErrorMsg().toUtf8()).array())
    if (record.toObject().value(QStringLiteral("Type")).toString() == QLatin1String("Error")) return true;
  return false;
}

// What a loader reports, which rows it reads and whom it picks.
struct TNsrLoadRule {
  // Words starts with the bracket that closes the item name in the progress title. ExtraSQL serves
  // the database path and Income the path over rows handed in, so the two must express the same
  // condition.
  const char16_t* Words;
  const char* ExtraSQL;
  enum { Any, Zero, NonZero } Income;  // the income condition on a person's sum
};

}  // namespace

// Take-over of an earlier month -------------------------------------------------------

int32_t TKel_FJM_TaxItemManager::ImportFromPreMonth(const QString& fromMonth, int32_t unused,
                                                    IKel_FJM_TaxItems* resultItems, IProgressView* progress) {
  const TLogScope scope(ManagerMethod("ImportFromPreMonth"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    // Checked before the transaction is opened, so a refused month never starts one.
    if (!CheckMonthOpen()) return -1;
    const IntfPtr<IProgressView> view = ProgressViewOrDefault(progress);
    return RunInSaveTransaction<IKel_FJM_TaxItem>(
        *FErrorInfo, nullptr, [&] { return DoImportFromPreMonth(fromMonth, unused, resultItems, view.get()); });
  });
}

int32_t TKel_FJM_TaxItemManager::DoImportFromPreMonth(const QString& fromMonth, int32_t, IKel_FJM_TaxItems* resultItems,
                                                      IProgressView* progress) {
  const TLogScope scope(ManagerMethod("DoImportFromPreMonth"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    const IntfPtr<IProgressView> view = ProgressViewOrDefault(progress);
    const QString current = CurrentIncomeMonth();
    // Months are compared as text, which follows the calendar only while both have the same
    // year-first, fixed-width form. The current month itself is refused too, as it is not less
    // than itself.
    if (!(fromMonth < current)) {
      FErrorInfo->AddFmt(kSourceMonthErrorCode, QStringLiteral("不支持从[%s]所得月份数据生成[%s]所得月份明细数据。"),
                         {fromMonth, current});
      return -1;
    }
    IntfPtr<IKel_FJM_TaxQueryCondition> condition;
    NewQueryCondition(condition);
    // The same month at both ends of the range limits the load to that one month.
    condition->SetSDYF_Q(fromMonth);
    condition->SetSDYF_Z(fromMonth);
    IntfPtr<IKel_FJM_TaxItems> rows;
    NewTaxItems(rows);
    if (LoadObjects(rows, true, false, condition.get(), view.get(), nullptr) != 0) return -1;
    const int count = rows->GetCount();
    if (count == 0) {
      view->Finish();
      return -1;
    }
    view->Start(QString(), count, QStringLiteral("进度"));

    const IntfPtr<IBaseFuncs> funcs = GetBaseFuncs();
    const TDateTime firstDay = funcs->PeriodStart(current);
    const TDateTime lastDay = funcs->PeriodEnd(current);
    const QString withholdingMonth = CurrentWithholdingMonth();
    const IntfPtr<IZHCSCodeDict> amounts = ZHCSDict();
    const bool foreignWages = FKind.UsesForeignDeduction;
    const Currency standard = foreignWages ? amounts->GetForeignDeduction() : amounts->GetStandardDeduction();
    const Currency earlier =
        foreignWages ? amounts->GetForeignDeductionOf(fromMonth) : amounts->GetStandardDeductionOf(fromMonth);
    // Compares the deduction of the source month with the present one, so that the copied rows are
    // touched only if the amount differs.
    const bool standardChanged = standard != earlier;

    const IntfPtr<INsrItems> persons = TaxNsrManager()->GetKeyedNsrItems();
    QString lines;
    int dropped = 0;
    // Runs from the last row to the first because drop deletes by index. With five rows, dropping
    // index 3 moves row 4 down to 3, which has been handled already, and the loop goes on with 2;
    // counting up would skip a row.
    for (int i = count - 1; i >= 0; --i) {
      view->SetPosition(i);
      view->SetCaption(QStringLiteral("正在重新算税[%1/%2]").arg(i + 1).arg(count));
      view->ProcessMessages();
      IntfPtr<IKel_FJM_TaxItem> row;
      rows->GetTaxItem(i, row);
      // An empty reason still removes and counts the row but adds no line to the report. The
      // caller has to leave the round afterwards, since index i no longer means this row.
      const auto drop = [&](const QString& reason) {
        if (!reason.isEmpty()) lines += PersonOfRow(row.get()) + reason + kCRLF;
        rows->Delete(i);
        ++dropped;
      };
      const IntfPtr<INsrItem> person = persons->GetNsrItem(persons->IndexOfNSRID(row->GetNSRID()));
      if (!person) {
        drop(QStringLiteral("该纳税人不存在。"));
        continue;
      }
      // The kind's own rule on the person decides: labour remuneration takes
      // persons that are no employees, the wage kinds only employees.
      const int before = FErrorInfo->GetCount();
      QString field;
      if (DoFilterNsr(person.get(), field, current, row.get()) != 0) {
        const int code = FErrorInfo->GetErrorCode(before);
        const bool employeesOnly =
            FKind.Persons == TPersonRule::Employees || FKind.Persons == TPersonRule::BonusEmployees;
        // The fixed wording fits only the kinds that demand employees; with other kinds the same
        // code falls through to the filter's own text.
        if (code == kNsrNotEmployeeErrorCode && employeesOnly)
          drop(QStringLiteral("人员类型为[非雇员]。"));
        else if (code == kNsrAbnormalErrorCode)
          drop(QStringLiteral("人员状态为[非正常]。"));
        else
          drop(FErrorInfo->GetErrorText(before));
        // A refused person is reported in the text file and should not stay behind as an error.
        // Clear empties the whole list, though, so it is used only if no message was there before
        // this row.
        if (before == 0) FErrorInfo->Clear();
        continue;
      }
      row->SetSDYF(current);
      row->SetQSRQ(firstDay);
      row->SetZZRQ(lastDay);
      row->SetKJYF(withholdingMonth);
      // Any amount other than 0 is replaced, while 0 stays 0. If the standard went from 3500 to
      // 5000, a row with 3500 gets 5000, a row with 4000 gets 5000 too, and a row with 0 is left
      // alone.
      if (standardChanged && row->GetJCFY() != Currency()) row->SetJCFY(standard);
      row->SetYKJSE(Currency());
      // A copy is a new row: one of its own identity where the table keys rows so.
      if (const IntfPtr<IKel_FJM_TaxItemFLDSD> keyed = row.As<IKel_FJM_TaxItemFLDSD>()) keyed->SetWYID(funcs->NewID());
      row->SetTagValue(QStringLiteral("STATE"), QStringLiteral("1"));
      row->SetTagValue(QStringLiteral("SAVETYPE"), QStringLiteral("INSERT"));
      // Runs last, when the row already carries its new month and deduction. A failure goes to the
      // trace and the row is dropped without a reason, so the report counts it but does not list
      // it.
      if (row->CalcTax(QString()) == -1) {
        TraceFmt(QStringLiteral("NSRID[%s]:%s"), {row->GetNSRID(), QStringLiteral("算税出错")});
        drop(QString());
      }
    }
    view->Finish();

    // The rows left and the rows dropped add up to the rows loaded: of 10 rows with 3 dropped, one
    // of them in the tax calculation, the report names 7 and 3 and lists two persons.
    const int left = rows->GetCount();
    QString report = kReportRule + kCRLF + GetSDXMName() + QStringLiteral(" 复制往月信息") + kCRLF + kReportRule +
                     kCRLF + QStringLiteral("成功复制【%1】条，失败【%2】条").arg(left).arg(dropped);
    if (dropped > 0 && !lines.isEmpty())
      report += kReportRule + kCRLF + QStringLiteral("失败明细信息如下：") + kReportRule + lines;
    // With every row dropped there is nothing to save, but the caller still gets the report that
    // says why, and a result of its own instead of -1.
    if (left == 0) {
      AddReportFile(*FErrorInfo, report);
      return kNothingToDo;
    }
    // SaveObjects takes its options by non-const reference, so they need a variable and cannot be
    // passed as a literal.
    QString option = QStringLiteral("SAVETYPE=INSERT;");
    const int32_t saved = SaveObjects(rows.get(), option, view.get());
    // Only these two results end the take-over, and then no report is added. After any other
    // result the rows are told apart below by their own SAVERESULT tag.
    if (saved == -1 || saved == -7) return -1;
    AddReportFile(*FErrorInfo, report);
    // The result list is optional, and it receives only the rows that the save has marked with
    // "1".
    if (resultItems) {
      for (int i = 0; i < left; ++i) {
        IntfPtr<IKel_FJM_TaxItem> row;
        rows->GetTaxItem(i, row);
        QString result;
        row->GetTagValue(QStringLiteral("SAVERESULT"), result);
        if (result == QLatin1String("1")) resultItems->AddTaxItem(row.get());
      }
    }
    return 0;
  });
}

// --- Persons by the rows of a month

int32_t TKel_FJM_TaxItemManager::LoadNsrByOption(IntfPtr<INsrItems>& nsrs, bool clear, const QString& month,
                                                 int32_t kind, IProgressView* progress, IKel_FJM_TaxItems* items) {
  const TLogScope scope(ManagerMethod("LoadNsrByOption"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    // Initializes the manager on first use, so callers need not do so before asking for persons.
    if (!FInited && Init() != 0) return -1;
    const IntfPtr<IProgressView> view = ProgressViewOrDefault(progress);
    int32_t result = -1;
    // 0 picks persons without rows, 1 those with zero income, 2 those with income and 5 those the
    // kind's rule refuses. Any other number leaves the result at -1.
    switch (kind) {
      case 0:
        result = DoLoadNsrZeroData(nsrs, clear, month, view.get(), items);
        break;
      case 1:
        result = DoLoadNsrZeroIncome(nsrs, clear, month, view.get(), items);
        break;
      case 2:
        result = DoLoadNsrHasIncome(nsrs, clear, month, view.get(), items);
        break;
      case 5:
        result = DoLoadNsrUnNormal(nsrs, clear, month, view.get(), items);
        break;
      default:
        break;
    }
    return result == 0 ? 0 : -1;
  });
}

// This loader and the next two differ only in the case they name; DoLoadNsr does the work for
// them.
int32_t TKel_FJM_TaxItemManager::DoLoadNsrZeroData(IntfPtr<INsrItems>& nsrs, bool clear, const QString& month,
                                                   IProgressView* progress, IKel_FJM_TaxItems* items) {
  return DoLoadNsr(TNsrLoad::NoRows, nsrs, clear, month, progress, items);
}

int32_t TKel_FJM_TaxItemManager::DoLoadNsrZeroIncome(IntfPtr<INsrItems>& nsrs, bool clear, const QString& month,
                                                     IProgressView* progress, IKel_FJM_TaxItems* items) {
  return DoLoadNsr(TNsrLoad::ZeroIncome, nsrs, clear, month, progress, items);
}

int32_t TKel_FJM_TaxItemManager::DoLoadNsrHasIncome(IntfPtr<INsrItems>& nsrs, bool clear, const QString& month,
                                                    IProgressView* progress, IKel_FJM_TaxItems* items) {
  return DoLoadNsr(TNsrLoad::HasIncome, nsrs, clear, month, progress, items);
}

int32_t TKel_FJM_TaxItemManager::DoLoadNsrUnNormal(IntfPtr<INsrItems>& nsrs, bool clear, const QString& month,
                                                   IProgressView* progress, IKel_FJM_TaxItems* items) {
  // Where the rule depends on the row's sub-item, each row is checked with its person.
  if (FKind.Persons == TPersonRule::NoEmployees) return DoLoadNsrOfRefusedRows(nsrs, clear, progress, items);
  return DoLoadNsr(TNsrLoad::UnNormal, nsrs, clear, month, progress, items);
}

int32_t TKel_FJM_TaxItemManager::DoLoadNsrOfRefusedRows(IntfPtr<INsrItems>& nsrs, bool clear, IProgressView* progress,
                                                        IKel_FJM_TaxItems* items) {
  const TLogScope scope(ManagerMethod("DoLoadNsrUnNormal"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    const IntfPtr<IProgressView> view = ProgressViewOrDefault(progress);
    // A missing list is created for the caller. An existing one is added to unless clear is set,
    // so several loads can be gathered in one list.
    if (!nsrs) nsrs = TaxNsrManager()->NewNsrItems();
    if (clear) nsrs->Clear();
    view->Start(QStringLiteral("查询[") + GetSDXMName() + QStringLiteral("]纳税人非正常数据"), 100,
                QStringLiteral("进度"));
    view->SetRange(0, 50);
    IntfPtr<IKel_FJM_TaxItems> rows(items);
    // Rows handed in are used as they are; a null or empty collection is replaced by a freshly
    // loaded one. NewTaxItems puts another object into the local pointer, so the caller's
    // collection is not filled.
    if (!rows || rows->GetCount() == 0) {
      NewTaxItems(rows);
      if (LoadObjects(rows, true, false, nullptr, view.get(), nullptr) != 0) {
        view->Finish();
        return -1;
      }
    }
    const int count = rows->GetCount();
    view->StepIt();
    view->SetRange(50, 100);
    int position = -1;
    for (int i = 0; i < count; ++i) {
      // The view is touched only when the whole percentage changes: 3 rows give 33, 66 and 100,
      // and 1000 rows give at most 101 updates. The start value of -1 makes the first row count as
      // a change.
      if (const int at = (i + 1) * 100 / std::max(count, 1); at != position) {
        position = at;
        view->SetPosition(at);
        view->ProcessMessages();
      }
      IntfPtr<IKel_FJM_TaxItem> row;
      rows->GetTaxItem(i, row);
      const IntfPtr<INsrItem> person = row ? row->GetNsr() : nullptr;
      QString field;
      // A result other than 0 means refused, and here it is the refused persons that are wanted.
      // The row goes along because the rule may depend on its sub-item.
      if (person && DoFilterNsr(person.get(), field, QString(), row.get()) != 0) nsrs->Add(person.get());
    }
    view->Finish();
    return 0;
  });
}

int32_t TKel_FJM_TaxItemManager::DoLoadNsr(TNsrLoad load, IntfPtr<INsrItems>& nsrs, bool clear, const QString& month,
                                           IProgressView* progress, IKel_FJM_TaxItems* items) {
  // Indexed by the value of TNsrLoad, so the entries have to stand in the order of that
  // enumeration, and a new case needs its entry at the matching place.
  static const TNsrLoadRule kRules[] = {
      {u"]纳税人无记录数据", "", TNsrLoadRule::Any},
      {u"]纳税人无收入数据", "GROUP BY NSRID HAVING SUM(SRE)=0", TNsrLoadRule::Zero},
      {u"]纳税人有收入数据", "GROUP BY NSRID HAVING SUM(SRE)<>0", TNsrLoadRule::NonZero},
      {u"]纳税人非正常数据", "GROUP BY NSRID", TNsrLoadRule::Any},
  };
  const TNsrLoadRule& rule = kRules[static_cast<int>(load)];
  const TLogScope scope(ManagerMethod("DoLoadNsr"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    const IntfPtr<IProgressView> view = ProgressViewOrDefault(progress);
    if (!nsrs) nsrs = TaxNsrManager()->NewNsrItems();
    if (clear) nsrs->Clear();
    view->Start(QStringLiteral("查询[") + GetSDXMName() + QString::fromUtf16(rule.Words), 100, QStringLiteral("进度"));
    view->SetRange(0, 50);

    QStringList nsrIds;
    // Any collection handed in, even an empty one, takes the place of the query; only null leads
    // to the database.
    if (items) {
      // A person's rows count together, as the database path sums them.
      QHash<QString, Currency> income;
      for (int i = 0; i < items->GetCount(); ++i) {
        IntfPtr<IKel_FJM_TaxItem> item;
        items->GetTaxItem(i, item);
        if (!item) continue;
        const QString nsrId = item->GetNSRID();
        // Each person is listed once, in the order of the first row, however many rows are summed.
        if (!income.contains(nsrId)) nsrIds << nsrId;
        income[nsrId] += item->GetSRE();
      }
      if (rule.Income != TNsrLoadRule::Any) {
        const bool wantZero = rule.Income == TNsrLoadRule::Zero;
        // Drops the ids whose sum does not fit the rule. Rows of 100 and -100 sum to 0, so that
        // person stays for Zero and goes for NonZero, just as HAVING SUM(SRE) decides in the
        // query.
        nsrIds.removeIf([&](const QString& id) { return (income.value(id) == Currency()) != wantZero; });
      }
    } else if (GetNsrListFromDB(nsrIds, month, QString::fromLatin1(rule.ExtraSQL), view.get()) != 0) {
      view->Finish();
      return -1;
    }
    view->StepIt();
    view->SetRange(50, 100);
    int32_t result = 0;
    // For this case the ids found are the persons that do have rows, the opposite of those wanted,
    // so they go as a set to a filter of their own.
    if (load == TNsrLoad::NoRows)
      result = DoFilterWJLNsrByNsrIdList(nsrs, QSet<QString>(nsrIds.begin(), nsrIds.end()), view.get());
    else
      result = DoFilterNsrByNsrIdList(nsrs, nsrIds, view.get(), load == TNsrLoad::UnNormal);
    view->Finish();
    return result;
  });
}

int32_t TKel_FJM_TaxItemManager::GetNsrListFromDB(QStringList& list, const QString& month, const QString& extraSQL,
                                                  IProgressView* progress) {
  const TLogScope scope(ManagerMethod("GetNsrListFromDB"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    const IntfPtr<IProgressView> view = ProgressViewOrDefault(progress);
    const QString current = CurrentIncomeMonth();
    QString sdyf = month.trimmed();
    // A blank month stands for the current income month.
    if (sdyf.isEmpty()) sdyf = current;
    // The filter brings its own operator and leading space, and extraSQL comes last because GROUP
    // BY and HAVING have to follow the whole WHERE condition.
    const QString sql = FormatSQL(QStringLiteral("SELECT NSRID FROM %s WHERE KJYWRID=%d AND SDYF=%q AND SDXM%s %s"),
                                  {GetTableName(), GetCurrentKjywr()->GetKJYWRID(), sdyf, SDXMFilter(), extraSQL});
    TraceSQL(sql);
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    if (!query->OpenSQL(sql)) {
      FErrorInfo->AddFmt(kMonthRowsUnreadableErrorCode, QStringLiteral("查询[%s]表[%s]所得月份的明细数据出错。"),
                         {GetTableName(), current});
      return -1;
    }
    const int count = query->RecordCount();
    view->SetMax(count);
    for (int row = 1; !query->Eof(); ++row, query->Next()) {
      view->SetPosition(row);
      view->SetCaption(
          QStringLiteral("正在校验[%1]所得月份的明细数据[%2/%3]，请稍等").arg(current).arg(row).arg(count));
      view->ProcessMessages();
      list << query->Fields(0)->AsString();
    }
    return 0;
  });
}

// Zero-income rows -------------------------------------------------------------------

int32_t TKel_FJM_TaxItemManager::GenerateZeroSRObjects(INsrItems* nsrs, IKel_FJM_TaxItems* resultItems,
                                                       const QString& options, IProgressView* progress) {
  const TLogScope scope(ManagerMethod("GenerateZeroSRObjects"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    if (!CheckMonthOpen()) return -1;
    // The default view is a temporary that lives until the call has returned, so the plain pointer
    // stays valid throughout.
    return DoGenerateZeroSRObjects(nsrs, resultItems, options, ProgressViewOrDefault(progress).get());
  });
}

// Works in two stages: all rows are prepared and verified first, then saved together. Unlike the
// other methods here it uses progress without a fallback, so it must not be null.
int32_t TKel_FJM_TaxItemManager::DoGenerateZeroSRObjects(INsrItems* nsrs, IKel_FJM_TaxItems* resultItems,
                                                         const QString& options, IProgressView* progress) {
  const TLogScope scope(ManagerMethod("DoGenerateZeroSRObjects"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    if (!nsrs) return 0;
    const IntfPtr<IBaseFuncs> funcs = GetBaseFuncs();
    const QString code = funcs->GetParamValue(options, QStringLiteral("SDXM"));
    // Keeps an absent SJLY apart from one that is 0: "SJLY=0" is written to the rows, while
    // without the parameter each row keeps the value it was made with. Text that is no number
    // counts as 0.
    const bool hasSource = funcs->HasParam(options, QStringLiteral("SJLY"));
    const int32_t source = StrToIntDef(funcs->GetParamValue(options, QStringLiteral("SJLY")).trimmed(), 0);
    IntfPtr<IKel_FJM_TaxItems> created;
    NewTaxItems(created);
    const int count = nsrs->GetCount();
    const auto caption = [&](int done) {
      return QStringLiteral("正在准备生成数据[%1/%2]，请稍等").arg(done).arg(count);
    };
    progress->Start(caption(0), count, QStringLiteral("进度"));
    QString report;
    for (int i = 0; i < count; ++i) {
      progress->SetPosition(i);
      progress->SetCaption(caption(i + 1));
      progress->ProcessMessages();
      const IntfPtr<INsrItem> person = nsrs->GetNsrItem(i);
      IntfPtr<IKel_FJM_TaxItem> item;
      // A row that cannot be made ends the whole run; nothing has been saved at this point, so no
      // partial result is left.
      if (NewTaxItem(item, code) != 0 || !item) {
        progress->Finish();
        return -1;
      }
      // The person is set before the tax calculation and the check, so both see the row with its
      // person.
      item->SetNsr(person);
      item->SetTagValue(QStringLiteral("SAVETYPE"), QStringLiteral("INSERT"));
      item->CalcTax(QString());
      // A failed check alone does not refuse the row; it also needs a record of type "Error". A
      // row with milder records only is still created.
      if (VerifyObject(item.get(), QString()) != 0 && HasErrorRecord(item.get())) {
        report += PersonOfRow(item.get());
        // Once a row is refused, the messages of all its records go into the report, not just
        // those of type "Error". The other persons are still processed.
        for (const QJsonValue& record : QJsonDocument::fromJson(item->GetErrorMsg().toUtf8()).array())
          report += record.toObject().value(QStringLiteral("ErrorMsg")).toString() + QLatin1Char(' ');
        report += kCRLF;
        continue;
      }
      if (hasSource) item->SetSJLY(source);
      created->AddTaxItem(item.get());
    }
    progress->Finish();
    // If every person was refused, the save is skipped and the result is still 0; the report tells
    // what happened.
    if (created->GetCount() > 0) {
      QString option = QStringLiteral("SAVETYPE=INSERT;");
      // Any result other than 0 counts as a failure here, and it returns before rows are handed
      // over or the report is added.
      if (SaveObjects(created.get(), option, progress) != 0) return -1;
    }
    IKel_FJM_TaxItems* target = resultItems;
    // Without a result list the new rows join the manager's own items. The local pointer holds
    // that collection while target, a plain pointer, is in use.
    const IntfPtr<IKel_FJM_TaxItems> loaded = resultItems ? nullptr : GetTaxItems();
    if (!target) target = loaded.get();
    for (int i = 0; target && i < created->GetCount(); ++i) {
      IntfPtr<IKel_FJM_TaxItem> item;
      created->GetTaxItem(i, item);
      target->AddTaxItem(item.get());
    }
    if (!report.isEmpty()) AddReportFile(*FErrorInfo, report);
    return 0;
  });
}
