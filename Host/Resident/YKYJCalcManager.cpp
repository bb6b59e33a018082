/*
 * Runs the month's tax calculation by going through the kinds' managers in turn, and gives the
 * results back as lists or as an Excel sheet. The calls that need those managers fetch them from
 * the category manager, stop at the first one that fails and copy its messages into the error list
 * callers read. CalcTax computes inside a save transaction, then copies the rows to the
 * calculation tables and updates the declaration's totals, in that order. PrepareCalcData and
 * CheckBeforeCalc are separate steps for the caller: CalcTax runs neither.
 */
#include "YKYJCalcManager.h"
#include "CalcColumnFiles.h"
#include "YKYJCalcItem.h"
#include "YKYJManagerKind.h"
#include "YKYJTaxItem.h"
#include "YKYJTaxItemManager.h"

#include "Common/Framework/BusinessContext.h"
#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/DefaultProgressView.h"
#include "Common/Framework/ExcelExport.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/ReportFile.h"
#include "Common/Framework/SaveTransaction.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/ServiceRegistry.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/Conversions.h"
#include "Platform/Exceptions.h"

#include <QFile>

#include <QSet>

BREVIK_PROPERTIES(TKel_YKYJ_CalcManager) {}

namespace {

QString Method(const char* name) { return QStringLiteral("TKel_YKYJ_CalcManager.") + QLatin1String(name); }

using TGetter = IntfPtr<IKel_YKYJ_TaxItemManager> (IKel_YKYJ_CategoryManager::*)();

// The getter of each kind, in the kinds' order.
constexpr TGetter kGetters[ykCount] = {
    &IKel_YKYJ_CategoryManager::GetGZXJManager, &IKel_YKYJ_CategoryManager::GetQNJManager,
    &IKel_YKYJ_CategoryManager::GetNJLQManager, &IKel_YKYJ_CategoryManager::GetJCHTManager,
    &IKel_YKYJ_CategoryManager::GetTQTXManager, &IKel_YKYJ_CategoryManager::GetGQJLManager,
    &IKel_YKYJ_CategoryManager::GetLWBCManager, &IKel_YKYJ_CategoryManager::GetLWBCAccumulateManager,
    &IKel_YKYJ_CategoryManager::GetGCSDManager, &IKel_YKYJ_CategoryManager::GetTXQSDManager,
};

// The kind of an income item; for labour remuneration the option decides
// between the general and the cumulative kind. -1 for an item no kind covers.
int KindOf(const QString& sdxm, const QString& option) {
  const IntfPtr<ISDXMCodeDict> codes = GetSDXMCodeDict();
  for (int kind = 0; kind < ykCount; ++kind) {
    // The kinds hold dictionary members while sdxm is a code text, so each member is turned into
    // its code before comparing.
    for (const TSDXMMember member : YKYJKind(static_cast<TYKYJKind>(kind)).Codes) {
      if (codes->GetMemberCode(member) != sdxm) continue;
      // For the two labour kinds a matching code does not settle the kind. An LWBC value of
      // "accumulate" in any letter case gives ykLWBCAccumulate and "individual" gives ykLWBC;
      // without either, the first kind in order that has the code is taken.
      if (kind != ykLWBC && kind != ykLWBCAccumulate) return kind;
      const QString labour = GetParamValue(option, QStringLiteral("LWBC")).toUpper();
      if (labour == QLatin1String("ACCUMULATE")) return ykLWBCAccumulate;
      if (labour == QLatin1String("INDIVIDUAL")) return ykLWBC;
      return kind;
    }
  }
  return -1;
}

// The text of an exported cell: codes as their captions, as the calculation grid shows them.
QString ExportedText(IYKYJCalcItem& item, const QString& field) {
  const QString value = item.GetValue(field);
  if (field == QLatin1String("SDXM")) return GetSDXMCodeDict()->GetCaption(value);
  if (field == QLatin1String("ZZLX")) return GetZZLXCodeDict()->GetCaption(value);
  return value;
}

}  // namespace

TKel_YKYJ_CalcManager::TKel_YKYJ_CalcManager() { CreateErrorInfo(FErrorInfo); }

// The pointers returned are borrowed. FHeld keeps a reference to each manager, so they stay good
// after the vector is gone, until the next call clears FHeld. A manager's index is its kind's
// number, which LoadCalcItems relies on.
std::vector<TKel_YKYJ_TaxItemManager*> TKel_YKYJ_CalcManager::Managers() {
  const IntfPtr<IKel_YKYJ_CategoryManager> categories = Kel_YKYJ_CategoryManager();
  if (!categories) throw Exception(QStringLiteral("创建所得项目管理接口失败！"));
  std::vector<TKel_YKYJ_TaxItemManager*> managers;
  FHeld.clear();
  for (const TGetter getter : kGetters) {
    const IntfPtr<IKel_YKYJ_TaxItemManager> manager = (categories.get()->*getter)();
    auto* own = manager ? dynamic_cast<TKel_YKYJ_TaxItemManager*>(manager->GetObject()) : nullptr;
    // A missing manager ends the call instead of being skipped, since a gap would shift every
    // later manager to the wrong index.
    if (!own) throw Exception(QStringLiteral("未能取得所得项目管理接口。"));
    FHeld.push_back(manager);
    managers.push_back(own);
  }
  return managers;
}

// The result is true in every case that returns: a failed download is only logged. CalcTax makes
// its own check where the earlier months must be present.
bool TKel_YKYJ_CalcManager::PrepareCalcData(IProgressView* progress) {
  const TLogScope scope(Method("PrepareCalcData"));
  // The earlier months are made ready when they are not; the calculation reads the stored months either way.
  Guarded(scope, FErrorInfo.get(), [&] {
    const IntfPtr<IYKYJPreviousTaxManager> previous = YKYJPreviousTaxManager();
    if (!previous || previous->IsPreviousDataReady()) return;
    IntfPtr<IItems> entries;
    if (previous->DownloadPreviousData(nullptr, entries, progress) != 0)
      LogMessage(Method("PrepareCalcData") + QStringLiteral("：") + previous->GetErrorInfo()->GetText());
  });
  return true;
}

// A manager that cannot do its check ends the run with its own errors. Problems in the data are
// different: they gather across all the kinds and come out as one report, so the user can correct
// them together.
int32_t TKel_YKYJ_CalcManager::CheckBeforeCalc(IProgressView*) {
  const TLogScope scope(Method("CheckBeforeCalc"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    FErrorInfo->Clear();
    QStringList problems;
    for (TKel_YKYJ_TaxItemManager* manager : Managers()) {
      if (manager->CheckItems(problems) == 0) continue;
      FErrorInfo->AddErrors(manager->GetErrorInfo().get());
      return -1;
    }
    if (problems.isEmpty()) return 0;
    AddReportFile(*FErrorInfo, QStringLiteral("以下数据有误，请修改后再计算税款：") + kCRLF + kReportRule + kCRLF +
                                   problems.join(kCRLF) + kCRLF);
    return -1;
  });
}

// Needs the caller's transaction, which CalcTax provides: between the DELETE and the INSERT the
// month is absent from the calculation table, and a failure partway leaves only some tables
// copied.
int32_t TKel_YKYJ_CalcManager::StoreComputedRows() {
  QSet<QString> done;
  const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
  for (int kind = 0; kind < ykCount; ++kind) {
    const TYKYJManagerKind& row = YKYJKind(static_cast<TYKYJKind>(kind));
    const QString table = QLatin1String(row.TableName);
    // Kinds may share an item table. The copy takes the month's rows without regard to kind, so
    // one pass for each table is enough.
    if (done.contains(table)) continue;
    done.insert(table);
    // The delete comes first so that a second calculation replaces the month instead of adding to
    // it. SELECT * pairs columns by position, so both tables need the same columns in the same
    // order.
    for (const QString& sql :
         {QStringLiteral("DELETE FROM %1 WHERE KJYWRID = :KJYWRID AND SDYF = :SDYF")
              .arg(QLatin1String(row.CalcTableName)),
          QStringLiteral("INSERT INTO %1 SELECT * FROM %2 WHERE KJYWRID = :KJYWRID AND SDYF = :SDYF")
              .arg(QLatin1String(row.CalcTableName), table)}) {
      command->SetSQL(sql);
      command->GetParams()->SetParam(QStringLiteral("KJYWRID"), CurrentAgentId());
      command->GetParams()->SetTextParam(QStringLiteral("SDYF"), CurrentIncomeMonth());
      if (command->Execute()) continue;
      LogSQLError(command->GetSQL(), command->GetLastError());
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("保存计算结果失败！"));
      return -1;
    }
  }
  return 0;
}

int32_t TKel_YKYJ_CalcManager::CalcTax(IProgressView* progress) {
  const TLogScope scope(Method("CalcTax"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    FErrorInfo->Clear();
    // Fetched first because Managers throws when there is no category manager, and the next line
    // calls a method on it.
    const std::vector<TKel_YKYJ_TaxItemManager*> managers = Managers();
    const IntfPtr<IKel_DeclareManager> declare = Kel_YKYJ_CategoryManager()->GetDeclareManager();
    if (declare->IsDeclared()) {
      // The month is text such as 202403, which the message splits into 2024 and 03.
      const QString month = declare->GetSDYF();
      FErrorInfo->Add(
          kMessageErrorCode,
          QStringLiteral("您本月[%1年%2月]数据已经申报，不能重新计算税款！").arg(month.left(4), month.mid(4, 2)));
      return -1;
    }
    // Wages taken from the tax office's values need them for the month (January has no earlier months).
    const IntfPtr<IYKYJPreviousTaxManager> previous = YKYJPreviousTaxManager();
    // All three conditions must hold to block the run. With values from the tax office, 202403
    // waits until they are ready, while 202401 passes by its ending. Without a previous-months
    // manager the check is left out.
    if (previous && previous->IsFromTaxBureau() && !CurrentIncomeMonth().endsWith(QLatin1String("01")) &&
        !previous->IsPreviousDataReady()) {
      FErrorInfo->Add(kMessageErrorCode,
                      QStringLiteral("尚未从税务局端获取上期累计数据，请先获取上期数据后再计算税款。"));
      return -1;
    }
    // One transaction spans all kinds, the copies and the totals, so that they are stored together
    // or not at all. The undo callback is empty: this method has no object in memory to put back.
    return RunInSaveTransaction(
        *FErrorInfo,
        [&] {
          for (TKel_YKYJ_TaxItemManager* manager : managers) {
            if (manager->CalcMonth(progress) == 0) continue;
            FErrorInfo->AddErrors(manager->GetErrorInfo().get());
            return -1;
          }
          // Runs after the last kind, because it copies the stored rows and a table may hold those
          // of several kinds.
          if (StoreComputedRows() != 0) return -1;
          return declare.As<IYKYJDeclareManager>()->UpdateTotals() == 0 ? 0 : -1;
        },
        [] { return TSaveUndo([] {}); });
  });
}

// A null list is made for the caller, and one handed in is emptied first. The managers fill the
// same list in turn, so after a failure it may hold the rows of the kinds already read.
int32_t TKel_YKYJ_CalcManager::GetUncalculatedItems(IntfPtr<IKel_YKYJ_TaxItems>& items) {
  const TLogScope scope(Method("GetUncalculatedItems"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    FErrorInfo->Clear();
    if (!items) items = IntfPtr<IKel_YKYJ_TaxItems>(new TKel_YKYJ_TaxItems());
    items->Clear();
    for (TKel_YKYJ_TaxItemManager* manager : Managers()) {
      if (manager->LoadUncalculated(*items) == 0) continue;
      FErrorInfo->AddErrors(manager->GetErrorInfo().get());
      return -1;
    }
    return 0;
  });
}

void TKel_YKYJ_CalcManager::NewCalcItems(IntfPtr<IYKYJCalcItems>& items) {
  items = IntfPtr<IYKYJCalcItems>(new TYKYJCalcItems());
}

int32_t TKel_YKYJ_CalcManager::LoadCalcItems(const QString& sdxm, IYKYJCalcItems* items, const QString& option,
                                             IBusinessObject*, int32_t& count) {
  const TLogScope scope(Method("LoadCalcItems"));
  // Set before the guard, so that a refusal or an exception leaves zero in the caller's variable
  // and not an old number.
  count = 0;
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    FErrorInfo->Clear();
    if (!items) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("没有接收计算数据的列表。"));
      return -1;
    }
    items->Clear();
    const int kind = KindOf(sdxm, option);
    if (kind < 0) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("不支持的所得项目[%1]！").arg(sdxm));
      return -1;
    }
    // The index fits because Managers keeps the kinds' order. The vector is a temporary, but FHeld
    // keeps the manager alive for the calls below.
    TKel_YKYJ_TaxItemManager* manager = Managers()[kind];
    if (manager->LoadCalcItems(*items) != 0) {
      FErrorInfo->AddErrors(manager->GetErrorInfo().get());
      return -1;
    }
    count = items->GetCount();
    return 0;
  });
}

bool TKel_YKYJ_CalcManager::ExportCalcItems(IYKYJCalcItems* items, const QString& fileName, IProgressView* progress,
                                            const QString&) {
  const TLogScope scope(Method("ExportCalcItems"));
  return Guarded(scope, FErrorInfo.get(), false, [&] {
    FErrorInfo->Clear();
    if (!items || items->GetCount() == 0) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("没有可处理的数据！"));
      return false;
    }
    // The items are one kind's, as the calculation view lists them.
    IntfPtr<IYKYJCalcItem> first;
    items->GetCalcItem(0, first);
    const int kind = first ? KindOf(first->GetSDXM(), QString()) : -1;
    if (kind < 0) {
      FErrorInfo->Add(kMessageErrorCode,
                      QStringLiteral("不支持的所得项目[%1]！").arg(first ? first->GetSDXM() : QString()));
      return false;
    }
    const QString columnFile = CalcColumnFilePath(YKYJKind(static_cast<TYKYJKind>(kind)));
    IntfPtr<IColumnInfos> columns;
    NewColumnInfos(columns);
    // Tested apart from the loading, so that a missing file and one that cannot be read give
    // different messages.
    if (!QFile::exists(columnFile)) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("列信息配置不存在，请检查系统环境是否完整。"));
      return false;
    }
    if (!columns->LoadFromFile(columnFile)) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("列信息配置初始化出错。"));
      return false;
    }
    // These three lists run in step: entry c of each describes sheet column c. A column that is
    // not exported must therefore be left out of all of them.
    QStringList captions, fields;
    std::vector<bool> decimal;
    for (int i = 0; i < columns->GetCount(); ++i) {
      IntfPtr<IColumnInfo> column;
      columns->GetItem(i, column);
      if (!column->GetFlag(TColumnFlag::Exported)) continue;
      captions << column->GetCaption();
      fields << column->GetFieldName();
      decimal.push_back(IsDecimalColumn(column->GetDataType()));
    }
    if (fields.isEmpty()) throw Exception(QStringLiteral("没有可导出的列。"));

    const IntfPtr<IProgressView> view = ProgressViewOrDefault(progress);
    const IntfPtr<IExcelService> excel = GetExcelService();
    const int count = items->GetCount();
    const IntfPtr<IExcelSheet> sheet = NewExportSheet(*excel, captions, count, *view);
    view->Start(QString(), count, QStringLiteral("进度"));
    // The captions take row 0, so item 0 goes to row 1. A null item leaves its row without cells
    // and does not move the rows after it.
    for (int index = 0; index < count; ++index) {
      ShowExportProgress(*view, index, count);
      IntfPtr<IYKYJCalcItem> item;
      items->GetCalcItem(index, item);
      if (!item) continue;
      for (int c = 0; c < fields.size(); ++c) {
        // Decimal columns are written as numbers, with 0 for a text that is no number; the rest
        // are written as text, with codes turned into captions.
        if (decimal[c])
          sheet->SetCellNumber(c, index + 1, StrToFloatDef(item->GetValue(fields[c]), 0));
        else
          sheet->SetCellText(c, index + 1, ExportedText(*item, fields[c]));
      }
    }
    return FinishExcelExport(*excel, *sheet, 0, static_cast<int>(fields.size()) - 1, fileName, count, *view,
                             *FErrorInfo) == 0;
  });
}
