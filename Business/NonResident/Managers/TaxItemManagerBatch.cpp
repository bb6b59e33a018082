// The batch change of one column of many items: set to a value, or add,
// subtract, multiply or divide by a number; each changed item is computed
// and checked again, the ones the change would break are put back, the rest
// are saved, and a text report tells what happened to each.

#include "ManagerContext.h"
#include "TaxItemManager.h"

#include "Business/NonResident/Items/CodeDicts.h"

#include "Common/Framework/ColumnArithmetic.h"
#include "Common/Framework/DefaultProgressView.h"
#include "Common/Framework/ReportFile.h"
#include "Common/Framework/TraceHelpers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <vector>

namespace {

// The change is made first in the caller's own item objects and only then saved.
// ModifyEntireColumn checks the month and the list; DoModifyEntireColumn finds the column by its
// caption and takes each item through the same steps: read the old text, store the new one,
// compute with CalcTax, check with Verify. Items that pass are collected in a second list for
// SaveObjects. Beside it, the touched list pairs every changed item with its old text, so that an
// exception or a failed save can undo the change in memory.
const QString kUserChange = QStringLiteral("COL_USERCHANGE");

// "姓名：%s 证照类型：%s 证照号码：%s" of an item's person.
QString PersonLine(IKel_FJM_TaxItem* item) {
  // The three-argument arg fills all places in one pass, so a name that itself contains "%2" is
  // not filled in again.
  return QStringLiteral("姓名：%1 证照类型：%2 证照号码：%3")
      .arg(item->GetXM(), ZZLXDict()->GetCaption(item->GetZZLX()), item->GetZZHM());
}

// An item changed in memory and the text its column showed before.
struct TChanged {
  IntfPtr<IKel_FJM_TaxItem> Item;
  // The display text, not the raw value: it comes from GetDisplayValueByIndex and goes back
  // through SetColumnValueByIndex, like entered text.
  QString OldText;
};

}  // namespace

// Returns 0, -1, or kNothingToDo for a missing or empty list. The month is checked first, so a
// closed month is reported even when there are no items.
int32_t TKel_FJM_TaxItemManager::ModifyEntireColumn(IKel_FJM_TaxItems* items, const QString& op, const QString& column,
                                                    const QString& value, IProgressView* progress) {
  const TLogScope scope(ManagerMethod("ModifyEntireColumn"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    if (!CheckMonthOpen()) return -1;
    if (!items || items->GetCount() == 0) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("没有可处理的数据！"));
      return kNothingToDo;
    }
    return DoModifyEntireColumn(items, op, column, value, ProgressViewOrDefault(progress).get()) == 0 ? 0 : -1;
  });
}

// The result is that of the save alone: an item refused on the way is put back and named in the
// report, but does not fail the call.
int32_t TKel_FJM_TaxItemManager::DoModifyEntireColumn(IKel_FJM_TaxItems* items, const QString& op,
                                                      const QString& column, const QString& value,
                                                      IProgressView* progress) {
  const TLogScope scope(ManagerMethod("DoModifyEntireColumn"));
  std::vector<TChanged> touched;  // every item whose column now holds the new value
  // Declared out here because restore needs it. It stays -1 until the caption is found, and
  // touched is empty until then, so restore never runs with -1.
  int index = -1;
  // Puts an item's column back and computes it again.
  const auto restore = [&](IKel_FJM_TaxItem* item, const QString& oldText) {
    // The column goes back before CalcTax, so that the amounts computed from it follow the old
    // value.
    SetColumnValueByIndex(item, index, oldText);
    item->CalcTax(item->GetTag());
    item->DeleteTagValue(kUserChange);
  };
  // A failure puts back what was already changed; should that fail too, the
  // first failure is logged once more.
  const auto putBack = [&](const QString& failure) {
    try {
      for (const TChanged& entry : touched) restore(entry.Item.get(), entry.OldText);
    } catch (...) {
      LogMessage(failure);
    }
  };
  return Guarded(scope, FErrorInfo.get(), -1, putBack, [&] {
    index = FColumnInfos->IndexOfCaption(column);
    if (index < 0) {
      FErrorInfo->AddFmt(kUnknownColumnErrorCode, QStringLiteral("列[%s]不存在，请检查。"), {column});
      return -1;
    }
    IntfPtr<IColumnInfo> info;
    FColumnInfos->GetItem(index, info);
    const QString field = info->GetFieldName();
    const int dataType = info->GetDataType();
    const TColumnOperator kind = ColumnOperatorOf(op);
    // Arithmetic needs an integer or decimal column, while Set works on every type. Adding to a
    // text column therefore refuses each item in turn, with a report line and no change to the
    // item.
    const bool arithmetic = dataType == kColumnInteger || IsDecimalColumn(dataType);

    IntfPtr<IKel_FJM_TaxItems> changed;
    NewTaxItems(changed);
    QString report = kReportRule + kCRLF + GetSDXMName() + QStringLiteral(" 修改[") + info->GetCaption() +
                     QStringLiteral("]信息") + kCRLF + kReportRule + kCRLF;

    const int count = items->GetCount();
    progress->Start(QString(), 100, QStringLiteral("进度"));
    for (int i = 0; i < count; ++i) {
      progress->SetPosition(i);
      progress->SetCaption(QStringLiteral("正在修改整列[%1/%2], 请稍等").arg(i + 1).arg(count));
      progress->ProcessMessages();
      IntfPtr<IKel_FJM_TaxItem> item;
      items->GetTaxItem(i, item);
      if (!item) continue;
      // Kinds without the flag skip the call. An item whose update fails is left out without a
      // report line, yet still counts in the total at the end.
      if (FKind.RereadsPersonsBeforeBatch && UpdateTaxItemBasicData(item, nullptr, false) != 0) continue;

      QString line = QStringLiteral("纳税人[%1]：").arg(item->GetXM());
      QString oldText;
      GetDisplayValueByIndex(item.get(), index, oldText);
      QString newText;
      if (kind == TColumnOperator::Set) {
        newText = value;
      } else if (kind == TColumnOperator::Unknown || !arithmetic) {
        FErrorInfo->AddFmt(kUnsupportedOperatorErrorCode, QStringLiteral("不支持的操作[%s]。"), {op});
        report += kCRLF + line + FErrorInfo->GetErrorText(FErrorInfo->GetCount() - 1);
        continue;
      } else {
        // Each item is computed from its own old text: adding 50 takes one from 100 to 150 and
        // another from 200 to 250.
        newText = ColumnComputed(kind, dataType, oldText, value);
      }

      SetColumnValueByIndex(item.get(), index, newText);
      // Recorded before the tax is computed, so that an exception in CalcTax or Verify finds this
      // item in the list and puts it back too.
      touched.push_back({item, oldText});
      // Both marks must be set before CalcTax, which is handed the item's tag. JCFY is marked
      // read-only unless it is the very column being changed.
      item->SetTagValue(kUserChange, field);
      if (field.compare(QLatin1String("JCFY"), Qt::CaseInsensitive) != 0)
        item->SetTagValue(QStringLiteral("COL_READONLY"), QStringLiteral("JCFY"));
      // Only for the item of the current pass, which is the last in touched. Taking it out keeps a
      // later failed save from restoring it a second time.
      const auto refuse = [&](const QString& text) {
        restore(item.get(), oldText);
        touched.pop_back();
        report += kCRLF + text;
      };

      // This column may be changed only where GetJZLX is 2. The new text is already stored here,
      // so the refusal has to undo it.
      if (field.compare(QLatin1String("ZYKCDJZE"), Qt::CaseInsensitive) == 0 && item->GetJZLX() != 2) {
        refuse(PersonLine(item.get()) + QStringLiteral(" 不能修改准予扣除的捐赠额"));
        continue;
      }
      if (item->CalcTax(item->GetTag()) != 0) {
        refuse(QStringLiteral("第%1条算税错误").arg(i + 1));
        continue;
      }
      // A result of -1 does not refuse the item by itself. The entries of its message array
      // decide: one of type "Error" puts the item back, while other entries are only reported and
      // the item is still saved.
      if (item->Verify(QString()) == -1) {
        line = PersonLine(item.get());
        bool hasError = false;
        for (const QJsonValue& entry : QJsonDocument::fromJson(item->GetErrorMsg().toUtf8()).array()) {
          const QJsonObject record = entry.toObject();
          QString message = record.value(QStringLiteral("ErrorMsg")).toString();
          if (record.value(QStringLiteral("Type")).toString() == QLatin1String("Error")) {
            hasError = true;
          } else if (const qsizetype at = message.indexOf(kCRLF); at >= 0) {
            message.remove(at, kCRLF.size());
          }
          line += kCRLF + message;
        }
        if (hasError) {
          refuse(line + kCRLF);
          continue;
        }
        report += kCRLF + line + kCRLF;
      }
      changed->AddTaxItem(item.get());
      // The change mark goes before the save; the undo path removes it in restore instead.
      item->DeleteTagValue(kUserChange);
    }
    progress->Finish();
    // With 10 items, 2 refused and 1 skipped, the report says 10 processed and 7 changed.
    report += kCRLF + kReportRule + kCRLF +
              QStringLiteral("共处理[%1]条信息，其中成功编辑[%2]条。").arg(count).arg(changed->GetCount()) + kCRLF +
              kReportRule + kCRLF;

    progress->Start(QStringLiteral("正在保存修改, 请稍等"), 100, QStringLiteral("进度"));
    QString option = QStringLiteral("SAVETYPE=UPDATE;");
    const int32_t saved = SaveObjects(changed.get(), option, progress);
    progress->Finish();
    // What was not saved must not look saved: the items show their stored values again.
    if (saved != 0) {
      // By now touched holds just the items handed to the save, since refused ones were taken out.
      for (const TChanged& entry : touched) restore(entry.Item.get(), entry.OldText);
    }
    // Read before the next line adds the batch's own report to the same error list. Without a save
    // report, the plain error text is appended instead.
    const std::optional<QString> saveReport = ReportFileText(*FErrorInfo);
    AddReportFile(*FErrorInfo, report + kCRLF + (saveReport ? *saveReport : FErrorInfo->GetText()));
    return saved == 0 ? 0 : -1;
  });
}
