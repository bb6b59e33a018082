// The bulk work of a kind's manager over many items at once: the batch
// change of a column. Each operation computes the items' tax again and saves
// them in one transaction; what it could not store leaves the items as the
// caller gave them.

#include "YKYJTaxItem.h"
#include "YKYJTaxItemManager.h"

#include "Common/Framework/ColumnArithmetic.h"
#include "Common/Framework/DefaultProgressView.h"
#include "Common/Framework/TraceHelpers.h"

#include <vector>

namespace {

const QString kUpdate = QStringLiteral("SAVETYPE=UPDATE;");

}  // namespace

// --- Keeping the items as they were

TKel_YKYJ_TaxItemManager::TItemsBefore TKel_YKYJ_TaxItemManager::KeepItems(IKel_YKYJ_TaxItems& items) {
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

void TKel_YKYJ_TaxItemManager::PutBack(const TItemsBefore& before) {
  for (const auto& [item, copy] : before) item->AssignFrom(copy.get());
}

// --- Batch change of a column

int32_t TKel_YKYJ_TaxItemManager::ModifyEntireColumn(IKel_YKYJ_TaxItems* items, const QString& op,
                                                     IProgressView* progress, const QString& value,
                                                     const QString& column) {
  const TLogScope scope(Method("ModifyEntireColumn"));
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
          if (i % 500 == 0) {
            view->SetPosition(i);
            view->SetCaption(QStringLiteral("正在修改整列[%1/%2], 请稍等").arg(i + 1).arg(count));
            view->ProcessMessages();
          }
          IntfPtr<IKel_YKYJ_TaxItem> item;
          items->GetTaxItem(i, item);
          if (!item) continue;
          const QString text = kind == TColumnOperator::Set
                                   ? value
                                   : ColumnComputed(kind, dataType, GetItemValue(item.get(), field), value);
          SetItemValue(item.get(), field, text);
        }
        view->Finish();
        ComputeTax(*items);
        if (SaveObjects(items, kUpdate, view.get()) == 0) return 0;
        PutBack(before);
        return -1;
      });
}
