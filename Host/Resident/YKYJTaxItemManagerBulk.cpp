// The bulk work of a kind's manager over many items at once: the batch
// change of a column, the zero-income items of the persons without one and
// the copy of an earlier month.
// Each operation computes the items' tax and saves them in one transaction;
// what it could not store leaves the items as the caller gave them.

#include "YKYJTaxItem.h"
#include "YKYJTaxItemManager.h"

#include "Common/Framework/BusinessContext.h"
#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/ColumnArithmetic.h"
#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/DefaultProgressView.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ReportFile.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/ServiceRegistry.h"
#include "Common/Framework/TaxNsrManagerIntf.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/Exceptions.h"

#include <QRegularExpression>

#include <vector>

namespace {

// The three operations that store data take the same path: Ready settles agent and month, items
// are changed or made in memory, ComputeTax works out their tax, and one SaveObjects call stores
// them, with kUpdate for existing items and kInsert for new ones. The batch change works on the
// caller's own items, so KeepItems copies them beforehand and PutBack restores them on failure.
// The other two build a separate list, so a failure leaves the caller's items untouched.
// LoadNsrItems stores nothing; it picks persons whom GenerateZeroSRObjects can then take.
const QString kUpdate = QStringLiteral("SAVETYPE=UPDATE;");
const QString kInsert = QStringLiteral("SAVETYPE=INSERT;");

}  // namespace

// --- Keeping the items as they were

TKel_YKYJ_TaxItemManager::TItemsBefore TKel_YKYJ_TaxItemManager::KeepItems(IKel_YKYJ_TaxItems& items) {
  // Each pair holds the item itself and a copy of its values, so putting back does not depend on
  // the item's position in the list. Empty entries are skipped, which lets PutBack use both
  // pointers without a check.
  TItemsBefore before;
  for (int i = 0; i < items.GetCount(); ++i) {
    IntfPtr<IKel_YKYJ_TaxItem> item;
    items.GetTaxItem(i, item);
    if (!item) continue;
    const IntfPtr<IKel_YKYJ_TaxItem> copy(FKind.NewItem(FKind));
    copy->AssignFrom(item.get());
    before.emplace_back(item, copy);
  }
  return before;
}

// The values are written back into the same objects, so pointers the caller holds stay valid. An
// empty list changes nothing.
void TKel_YKYJ_TaxItemManager::PutBack(const TItemsBefore& before) {
  for (const auto& [item, copy] : before) item->AssignFrom(copy.get());
}

// --- Batch change of a column

int32_t TKel_YKYJ_TaxItemManager::ModifyEntireColumn(IKel_YKYJ_TaxItems* items, const QString& op,
                                                     IProgressView* progress, const QString& value,
                                                     const QString& column) {
  const TLogScope scope(Method("ModifyEntireColumn"));
  // Declared outside the guarded body so that the failure handler can reach it. Until KeepItems
  // has run it is empty, and a failure up to then puts nothing back.
  TItemsBefore before;
  return Guarded(
      scope, FErrorInfo.get(), -1, [&](const QString&) { PutBack(before); },
      [&] {
        FErrorInfo->Clear();
        if (!Ready()) return -1;
        if (!items || items->GetCount() == 0) {
          FErrorInfo->Add(kMessageErrorCode, QStringLiteral("没有可处理的数据！"));
          return -1;
        }
        // The column may be given by field name or by caption. The field name is tried first and
        // wins if a text fits both.
        int index = FColumnInfos->IndexOfFieldName(column);
        if (index < 0) index = FColumnInfos->IndexOfCaption(column);
        if (index < 0) {
          FErrorInfo->AddFmt(kMessageErrorCode, QStringLiteral("列[%s]不存在，请检查。"), {column});
          return -1;
        }
        IntfPtr<IColumnInfo> info;
        FColumnInfos->GetItem(index, info);
        const QString field = info->GetFieldName();
        const int dataType = info->GetDataType();
        const TColumnOperator kind = ColumnOperatorOf(op);
        // Setting a value works on a column of any type, while the arithmetic operators need an
        // integer or decimal column. The refusal comes before any item is touched.
        if (kind == TColumnOperator::Unknown ||
            (kind != TColumnOperator::Set && dataType != kColumnInteger && !IsDecimalColumn(dataType))) {
          FErrorInfo->AddFmt(kMessageErrorCode, QStringLiteral("不支持的操作[%s]。"), {op});
          return -1;
        }

        before = KeepItems(*items);
        const IntfPtr<IProgressView> view = ProgressViewOrDefault(progress);
        const int count = items->GetCount();
        view->Start(QString(), count, QStringLiteral("进度"));
        for (int i = 0; i < count; ++i) {
          // The view is refreshed once per 500 items: with 1200 items that is at positions 0, 500
          // and 1000, with 1, 501 and 1001 in the caption.
          if (i % 500 == 0) {
            view->SetPosition(i);
            view->SetCaption(QStringLiteral("正在修改整列[%1/%2], 请稍等").arg(i + 1).arg(count));
            view->ProcessMessages();
          }
          IntfPtr<IKel_YKYJ_TaxItem> item;
          items->GetTaxItem(i, item);
          if (!item) continue;
          // Setting gives every item the same text; the other operators start from each item's
          // present value, so the results differ from item to item.
          const QString text = kind == TColumnOperator::Set
                                   ? value
                                   : ColumnComputed(kind, dataType, GetItemValue(item.get(), field), value);
          SetItemValue(item.get(), field, text);
        }
        view->Finish();
        // The tax comes after the whole column has changed and before the save, so that the stored
        // tax belongs to the new values.
        ComputeTax(*items);
        if (SaveObjects(items, kUpdate, view.get()) == 0) return 0;
        // A failed save is reported by its return value and not by an exception, so the handler
        // above does not cover it and the items are restored here.
        PutBack(before);
        return -1;
      });
}

// --- Zero-income items

QString TKel_YKYJ_TaxItemManager::ZeroRowCode(INsrItem& person, const QString& option) {
  // For these kinds the option is ignored and the person decides. The last digit of each code is
  // looked up for the employment type it requires, so a code ending in 3 asks for the type of 3,
  // and the first code whose type equals the person's is taken.
  if (FKind.Persons == TYKYJPersonRule::LabourType) {
    const IntfPtr<IRZSGCYLXCodeDict> types = GetRZSGCYLXCodeDict();
    const QString type = QString::number(person.GetRZSGCYLX());
    for (const QString& code : FCodes)
      if (types->GetLWBCRequiredType(code.right(1).toInt()) == type) return code;
    return {};
  }
  // A code in the option counts only if it is one of the kind's; otherwise the first code is used,
  // so this branch always finds one.
  const QString code = GetParamValue(option, QStringLiteral("SDXM"));
  return Covers(code) ? code : FCodes.first();
}

int32_t TKel_YKYJ_TaxItemManager::LoadNsrItems(IntfPtr<INsrItems>& persons, int32_t mode, IInterface*,
                                               IProgressView* progress, int32_t, int32_t) {
  const TLogScope scope(Method("LoadNsrItems"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    FErrorInfo->Clear();
    if (!Ready()) return -1;
    if (!FKind.ZeroRows) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("%1不能生成零收入数据。").arg(DisplayName()));
      return -1;
    }
    const IntfPtr<ITaxNsrManager> store = TaxNsrManager();
    // The caller gets a new list, whatever was passed in; a list held from before is not changed.
    persons = store->NewNsrItems();
    // The persons with an item of the kind in the month.
    QSet<QString> filled;
    // Mode 1 leaves out persons who already have an item in the month. In any other mode the set
    // stays empty and nobody is dropped for that reason.
    if (mode == 1) {
      const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
      const QString sql =
          QStringLiteral("SELECT DISTINCT NSRID FROM %1 WHERE KJYWRID = :KJYWRID AND SDYF = :SDYF").arg(GetTableName());
      query->SetSQL(sql + BindCodes(*query->GetParams()));
      query->GetParams()->SetParam(QStringLiteral("KJYWRID"), FAgent);
      query->GetParams()->SetTextParam(QStringLiteral("SDYF"), FMonth);
      if (!query->Open()) throw Exception(query->GetLastError());
      for (; !query->Eof(); query->Next()) filled.insert(query->Fields(0)->AsString());
    }
    const IntfPtr<INsrItems> all = store->GetKeyedNsrItems();
    const IntfPtr<IProgressView> view = ProgressViewOrDefault(progress);
    for (int32_t i = 0; i < all->GetCount(); ++i) {
      if (i % 500 == 0) view->ProcessMessages();
      const IntfPtr<INsrItem> person = all->GetNsrItem(i);
      if (!person || person->IsAbnormal() || filled.contains(person->GetNSRID())) continue;
      // No option is given here, so kinds without the employment-type rule test each person
      // against their first code only.
      const QString code = ZeroRowCode(*person, QString());
      if (!code.isEmpty() && PersonRefusal(FKind, *person, code, FMonth).isEmpty()) persons->Add(person.get());
    }
    return 0;
  });
}

int32_t TKel_YKYJ_TaxItemManager::GenerateZeroSRObjects(INsrItems* persons, IKel_YKYJ_TaxItems* loaded,
                                                        IProgressView* progress, const QString& option) {
  const TLogScope scope(Method("GenerateZeroSRObjects"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    FErrorInfo->Clear();
    if (!Ready()) return -1;
    if (!persons || persons->GetCount() == 0) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("没有可处理的数据！"));
      return -1;
    }
    // The new items are gathered apart from the caller's list, which receives them only once they
    // are stored.
    IntfPtr<IKel_YKYJ_TaxItems> made;
    NewTaxItems(made);
    for (int32_t i = 0; i < persons->GetCount(); ++i) {
      const IntfPtr<INsrItem> person = persons->GetNsrItem(i);
      if (!person) continue;
      IntfPtr<IKel_YKYJ_TaxItem> item;
      // One item that cannot be made ends the run before anything is saved, so there is no partial
      // result.
      if (NewTaxItem(item, ZeroRowCode(*person, option)) != 0) return -1;
      item->SetNsr(person.get());
      item->SetSRE(Currency());
      made->AddTaxItem(item.get());
    }
    ComputeTax(*made);
    if (SaveObjects(made.get(), kInsert, progress) != 0) return -1;
    // The caller may pass no list when it only wants the rows stored.
    if (loaded)
      for (int32_t i = 0; i < made->GetCount(); ++i) {
        IntfPtr<IKel_YKYJ_TaxItem> item;
        made->GetTaxItem(i, item);
        loaded->AddTaxItem(item.get());
      }
    return 0;
  });
}

// --- Copy of an earlier month

int32_t TKel_YKYJ_TaxItemManager::ImportFromPreMonth(const QString& month, QString& message, IProgressView* progress,
                                                     int32_t) {
  const TLogScope scope(Method("ImportFromPreMonth"));
  // Cleared before the guarded part and filled only at the end, so after a failure the caller
  // finds no summary from an earlier call.
  message.clear();
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    FErrorInfo->Clear();
    if (!Ready()) return -1;
    // Four digits and a month from 01 to 12 are required: 202402 passes, 202413 and 20242 do not.
    // The current month is refused because copying it would duplicate its own rows.
    static const QRegularExpression kMonth(QStringLiteral("^[0-9]{4}(0[1-9]|1[0-2])$"));
    if (!kMonth.match(month).hasMatch() || month == FMonth) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("复制的所得月份[%1]无效。").arg(month));
      return -1;
    }
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    const QString sql =
        QStringLiteral("SELECT * FROM %1 WHERE KJYWRID = :KJYWRID AND SDYF = :SDYF").arg(GetTableName());
    query->SetSQL(sql + BindCodes(*query->GetParams()) + QStringLiteral(" ORDER BY rowid"));
    query->GetParams()->SetParam(QStringLiteral("KJYWRID"), FAgent);
    query->GetParams()->SetTextParam(QStringLiteral("SDYF"), month);
    if (!query->Open()) throw Exception(query->GetLastError());

    IntfPtr<IKel_YKYJ_TaxItems> copied;
    NewTaxItems(copied);
    QStringList refused;
    const IntfPtr<IProgressView> view = ProgressViewOrDefault(progress);
    // The query advances in the loop header, so the continue statements for refused rows still
    // move on to the next row.
    for (int row = 0; !query->Eof(); query->Next(), ++row) {
      if (row % 500 == 0) view->ProcessMessages();
      const IntfPtr<IKel_YKYJ_TaxItem> item = ReadItem(*query);
      const IntfPtr<INsrItem> person = item->GetNsr();
      // The name is taken from the row because the person may no longer be on file; without a name
      // the message shows the person's id.
      const QString name = item->GetValue(QStringLiteral("XM"));
      if (!person) {
        refused << QStringLiteral("纳税人[%1]不在人员信息中。").arg(name.isEmpty() ? item->GetNSRID() : name);
        continue;
      }
      QString reason = person->IsAbnormal() ? QStringLiteral("人员状态为非正常") : QString();
      // The person is judged for the month being filled, not the month copied from, so somebody
      // accepted then can be refused now.
      if (reason.isEmpty()) reason = PersonRefusal(FKind, *person, item->GetSDXM(), FMonth);
      if (!reason.isEmpty()) {
        refused << QStringLiteral("纳税人[%1]：%2").arg(person->GetXM(), reason);
        continue;
      }
      // From here on the item belongs to the current month. Its tax is worked out again below
      // rather than carried over.
      item->SetSDYF(FMonth);
      item->SetValue(QStringLiteral("KJYF"), CurrentWithholdingMonth());
      copied->AddTaxItem(item.get());
    }
    // Reading ends before the save writes to the same table.
    query->Close();
    // With nothing to copy the save is skipped and the call still succeeds. Refused persons do not
    // make it fail either; they appear only in the message.
    if (copied->GetCount() > 0) {
      ComputeTax(*copied);
      if (SaveObjects(copied.get(), kInsert, view.get()) != 0) return -1;
    }
    // Ten rows with two refusals report 8 copied and 2 failed, followed by one line for each
    // reason. The same text goes to the report with FErrorInfo on success too, so callers should
    // judge the outcome by the return value.
    message = QStringLiteral("成功复制【%1】条，失败【%2】条").arg(copied->GetCount()).arg(refused.size());
    if (!refused.isEmpty()) message += kCRLF + refused.join(kCRLF);
    AddReportFile(*FErrorInfo, message + kCRLF);
    return 0;
  });
}
