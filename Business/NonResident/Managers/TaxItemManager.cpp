/*
 * Creates, shows and fills the tax items of one kind, whose codes, table names and item class come
 * from the kind given to the constructor. Init loads the column infos and binds the full list and
 * the page list to the page info, through which both are then reached. A cell is addressed by its
 * column: display ends in DoConvertImportValue, which turns stored codes into text, and entry
 * passes through SetImportValue to DoCheckImportValue, which turns text back into codes. New items
 * get their defaults in DoNewTaxItem, from the running import if there is one, otherwise from the
 * current agent and months.
 */
#include "TaxItemManager.h"
#include "ManagerContext.h"

#include "ManagerText.h"

#include "Business/NonResident/Items/CodeDicts.h"
#include "Business/NonResident/Items/MonthCount.h"
#include "Business/NonResident/Items/NewItemMonths.h"
#include "Business/NonResident/Items/TaxItems.h"

#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/Conversions.h"
#include "Platform/Exceptions.h"

#include <QFileInfo>

BREVIK_PROPERTIES(TKel_FJM_TaxItemManager) {}

namespace {

// The captions of a yes/no column.
const QString kYes = QStringLiteral("是");
const QString kNo = QStringLiteral("否");

// Asked of every cell an import writes, against a list of names: a name of
// another length is told apart without comparing.
template <size_t N>
bool IsField(const QString& field, const char (&name)[N]) {
  // N counts the closing zero of the literal, so "SL" has N = 3 and only fields of two characters
  // go on to the comparison.
  return field.size() == static_cast<qsizetype>(N - 1) &&
         field.compare(QLatin1String(name, N - 1), Qt::CaseInsensitive) == 0;
}

// The columns whose imported texts DoCheckImportValue converts: these fields
// and these kinds of column; it leaves every other text as it stands.
bool ConvertsOnImport(const QString& field, int kind) {
  // This must keep in step with DoCheckImportValue, which asks it first: a field given a branch
  // there but neither named nor of a kind listed here would never reach that branch.
  if (kind == kColumnYesNo || kind == kColumnPercentage || kind == kColumnDate) return true;
  for (const char* name : {"XDSL", "ZZLX", "SDYF", "SDXM", "CGYFS", "GDYFS", "SL", "GJ", "JZLX", "SFTGCCYZPZ", "JCFY"})
    if (field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return true;
  return false;
}

}  // namespace

// The order matters: FSDXM has to be known before NewQueryCondition copies it into the condition.
// FNsrInfos stays null when there is no taxpayer manager, which is why Init tests it before
// clearing.
TKel_FJM_TaxItemManager::TKel_FJM_TaxItemManager(const TTaxItemManagerKind& kind) : FKind(kind) {
  NewColumnInfos(FColumnInfos);
  NewPageInfo(FPageInfo);
  CreateErrorInfo(FErrorInfo);
  if (const IntfPtr<ITaxNsrManager> store = TaxNsrManager()) FNsrInfos = store->NewNsrItems();
  // What every kind sets; a missing dictionary fails the creation.
  const IntfPtr<ISDXMCodeDict> codes = SDXMDict();
  FSDXM = codes->GetMemberCode(kind.OwnCode);
  // A name given by the kind takes precedence over the caption in the dictionary.
  FSDXMName = kind.SDXMName ? QString::fromUtf8(kind.SDXMName) : codes->GetCaption(FSDXM);
  for (const TSDXMMember member : kind.CodeSet) FCodeSet << codes->GetMemberCode(member);
  // Kept as a flag because DoCheckSDXM needs the answer for each new item, and neither the set nor
  // the own code changes in between.
  FOwnCodeInSet = FCodeSet.contains(FSDXM, Qt::CaseInsensitive);
  FDataChanged = true;
  TKel_FJM_TaxItemManager::NewQueryCondition(FQueryCondition);
  TKel_FJM_TaxItemManager::NewTaxItems(FTaxItems);
}

TKel_FJM_TaxItemManager::~TKel_FJM_TaxItemManager() = default;

QString TKel_FJM_TaxItemManager::GetTableName() { return QString::fromLatin1(FKind.TableName); }
QString TKel_FJM_TaxItemManager::GetBackupTableName() { return QString::fromLatin1(FKind.BackupTableName); }
QString TKel_FJM_TaxItemManager::GetColumnConfigName() { return QString::fromLatin1(FKind.ColumnConfigName); }

IntfPtr<IKel_FJM_TaxItems> TKel_FJM_TaxItemManager::GetTaxItems() {
  IntfPtr<IItems> items;
  FPageInfo->GetAllItems(items);
  return items.As<IKel_FJM_TaxItems>();
}

IntfPtr<IKel_FJM_TaxItems> TKel_FJM_TaxItemManager::GetPageTaxItems() {
  IntfPtr<IItems> items;
  FPageInfo->GetPageItems(items);
  return items.As<IKel_FJM_TaxItems>();
}

// Set-up ---------------------------------------------------------------------

int TKel_FJM_TaxItemManager::ReadPageSize() { return GetSysConfig()->GetPageSize(); }

int32_t TKel_FJM_TaxItemManager::Init() {
  const TLogScope scope(ManagerMethod("Init"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    FErrorInfo->Clear();
    // The flag goes down first and up only after the last step, so a repeated Init that fails
    // leaves the manager marked as not ready.
    FInited = false;
    if (DoInitColumnInfos() != 0) return -1;
    // A second Init keeps the list it already has; only the columns are read again and the page
    // info bound anew with the page size then configured.
    if (!FTaxItemList) NewTaxItems(FTaxItemList);
    if (FPageInfo->Bind(FTaxItemList.get(), FTaxItems.get(), ReadPageSize()) != 0) return -1;
    FSummaryStale = true;
    if (FNsrInfos) FNsrInfos->Clear();
    FInited = true;
    return 0;
  });
}

int32_t TKel_FJM_TaxItemManager::DoInitColumnInfos() {
  const TLogScope scope(ManagerMethod("DoInitColumnInfos"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    // Cleared before the file is looked for, so after a failure no columns of an earlier load
    // remain.
    FColumnInfos->Clear();
    const QString fileName = GetSubAppInfo()->GetConfigPath() + GetColumnConfigName() + QStringLiteral(".dat");
    if (!QFileInfo::exists(fileName)) {
      FErrorInfo->AddFmt(kColumnConfigErrorCode, QStringLiteral("[%s]的列信息配置不存在，请检查系统环境是否完整。"),
                         {GetSDXMName()});
      return -1;
    }
    if (!FColumnInfos->LoadFromFile(fileName)) {
      FErrorInfo->AddFmt(kColumnConfigErrorCode, QStringLiteral("[%s]的列信息配置初始化出错。"), {GetSDXMName()});
      return -1;
    }
    return 0;
  });
}

void TKel_FJM_TaxItemManager::DoReSet() {
  FSummaryStale = true;
  // Before the first Init FTaxItemList does not exist yet, so there is nothing to empty. The
  // summary is marked stale in either case.
  if (!FInited) return;
  FQueryCondition->ResetValues(false);
  FTaxItemList->Clear();
  FTaxItems->Clear();
  // Going to the first page comes after both lists are emptied, so that the page info does not
  // stay on a page of the old content.
  FPageInfo->GoToPage(1);
}

int32_t TKel_FJM_TaxItemManager::ClearMemItems() {
  const TLogScope scope(ManagerMethod("ClearMemItems"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    // Either list may be null here, and one that is already empty is left untouched.
    for (const IntfPtr<IKel_FJM_TaxItems>& list : {GetTaxItems(), GetPageTaxItems()})
      if (list && list->GetCount() > 0) list->Clear();
    return 0;
  });
}

int32_t TKel_FJM_TaxItemManager::VerifyObject(IKel_FJM_TaxItem* item, const QString& param) {
  const TLogScope scope(ManagerMethod("VerifyObject"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    // Verifying initialises the manager on demand; a failed Init gives -1, the same answer as a
    // null item.
    if (!FInited && Init() != 0) return -1;
    return item ? item->Verify(param) : -1;
  });
}

void TKel_FJM_TaxItemManager::AddColumnInfo(IColumnInfo* column) { FColumnInfos->Add(column); }

// --- Items

void TKel_FJM_TaxItemManager::NewTaxItems(IntfPtr<IKel_FJM_TaxItems>& items) {
  items = IntfPtr<IKel_FJM_TaxItems>(new TKel_FJM_TaxItems());
  items->SetTableName(GetTableName());
}

void TKel_FJM_TaxItemManager::NewTaxItemList(IntfPtr<IPagedItems>& list) {
  NewPagedItems(list);
  if (!list) return;
  IntfPtr<IKel_FJM_TaxItems> items(new TKel_FJM_TaxItems());
  list->SetItems(items.get());
}

void TKel_FJM_TaxItemManager::NewQueryCondition(IntfPtr<IKel_FJM_TaxQueryCondition>& condition) {
  // The condition starts on the current income month with no period bounds.
  condition = IntfPtr<IKel_FJM_TaxQueryCondition>(new TKel_FJM_TaxQueryCondition());
  condition->SetSDXM(FSDXM);
}

bool TKel_FJM_TaxItemManager::IsSupportSDXM(const QString& code) {
  // Without a set only the kind's own code is accepted, and in its exact case. With a set the
  // exact look-up comes first, and the one that ignores case runs only when it fails.
  if (FCodeSet.isEmpty()) return code == FSDXM;
  return FCodeSet.contains(code) || FCodeSet.contains(code, Qt::CaseInsensitive);
}

// The code is replaced in place. With the set {A, B} and the own code X, both an empty code and
// "x" become A, while B stays. Unsupported codes pass here too; DoNewTaxItem turns them away.
bool TKel_FJM_TaxItemManager::DoCheckSDXM(QString& code) {
  // A kind whose own code is no item code of its own enters the first of its set.
  if (!FCodeSet.isEmpty() && !FOwnCodeInSet && (code.isEmpty() || SameCode(code, FSDXM))) code = FCodeSet.first();
  return true;
}

int32_t TKel_FJM_TaxItemManager::NewTaxItem(IntfPtr<IKel_FJM_TaxItem>& item, const QString& sdxm) {
  static const QString kMethod = ManagerMethod("NewTaxItem");  // opened for every row of an import
  const TLogScope scope(kMethod);
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    item = nullptr;
    // An empty code stands for the kind's own, which DoCheckSDXM may then replace by the first of
    // the set.
    QString code = sdxm.isEmpty() ? FSDXM : sdxm;
    if (!DoCheckSDXM(code)) return -1;
    return DoNewTaxItem(item, code) == 0 ? 0 : -1;
  });
}

int32_t TKel_FJM_TaxItemManager::DoNewTaxItem(IntfPtr<IKel_FJM_TaxItem>& item, const QString& sdxm) {
  static const QString kMethod = ManagerMethod("DoNewTaxItem");  // opened for every row of an import
  const TLogScope scope(kMethod);
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    // The caller's pointer is emptied here and set only when the new item is complete, so a
    // failure on the way never hands out a half-filled one.
    item = nullptr;
    FErrorInfo->Clear();
    if (!IsSupportSDXM(sdxm)) {
      FErrorInfo->AddFmt(kMessageErrorCode, QStringLiteral("不支持的所得项目类型[%s]！"), {sdxm});
      return -1;
    }
    // The item class's published properties are one list shared by all its objects.
    IntfPtr<IKel_FJM_TaxItem> created(FKind.NewItem());
    // An import carries its agent and months with it, so they are the same for each row and need
    // not be asked for again. If the run has no agent, the item's KJYWRID is left unset; the
    // current agent is not asked instead.
    if (FImportRun) {
      if (FImportRun->KJYWRID) created->SetKJYWRID(*FImportRun->KJYWRID);
    } else if (const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr()) {
      created->SetKJYWRID(agent->GetKJYWRID());
    }
    created->SetSDXM(sdxm);
    QString month;
    if (FImportRun)
      month = FImportRun->SDYF;
    else
      NewItemMonths().GetSDYF(month);
    created->SetSDYF(month);
    if (FImportRun)
      month = FImportRun->KJYF;
    else
      NewItemMonths().GetKJYF(month);
    created->SetKJYF(month);
    created->SetNsrLoader(&FindNsrForItem);
    // The month's bounds are worked out once per month: a load makes an item for every row.
    if (FPeriodMonth != created->GetSDYF()) {
      const IntfPtr<IBaseFuncs> funcs = GetBaseFuncs();
      FFirstDay = funcs->PeriodStart(created->GetSDYF());
      FLastDay = funcs->PeriodEnd(created->GetSDYF());
      // Noted only after both days are known: if working out either one throws, the next item
      // tries again instead of taking stale bounds. A thousand rows of 201901 in succession ask
      // for the bounds once.
      FPeriodMonth = created->GetSDYF();
    }
    created->SetQSRQ(FFirstDay);
    created->SetZZRQ(FLastDay);
    // The tag is the same for each new item, so it is put together once and copied from then on.
    if (FTagTemplate.isEmpty()) {
      const IntfPtr<IBaseFuncs> funcs = GetBaseFuncs();
      funcs->SetParamValue(FTagTemplate, QStringLiteral("STATE"), QStringLiteral("1"));
      funcs->SetParamValue(FTagTemplate, QStringLiteral("EDITSTATE"), QStringLiteral("0"));
    }
    created->SetTag(FTagTemplate);
    item = created;
    return 0;
  });
}

// --- Display and entry of column values

void TKel_FJM_TaxItemManager::GetDisplayValueByIndex(IKel_FJM_TaxItem* item, int index, QString& text) {
  // Emptied first, so a null item or an index out of range shows as blank instead of leaving the
  // caller's old text.
  text.clear();
  if (!item || index < 0 || index >= FColumnInfos->GetCount()) return;
  IntfPtr<IColumnInfo> column;
  FColumnInfos->GetItem(index, column);
  if (!column) return;
  const QString field = column->GetFieldName();
  // A column backed by a property shows its converted value. The branches below serve columns the
  // item has no property for, with a computed text or a default by kind; a kind not named there
  // stays blank.
  if (item->HasProperty(field)) {
    const IntfPtr<ISDXMCodeDict> codes = SDXMDict();
    bool groupKind = false;
    for (const TSDXMMember member : FKind.GroupRowsWithoutZZLX)
      groupKind = groupKind || item->GetSDXM() == codes->GetMemberCode(member);
    // For these item codes the group's ZZLX is left blank rather than shown with its caption.
    if (groupKind && IsField(field, "ZZLX") && item->GetZZLX() == ZZLXDict()->GetGroupZZLX()) return;
    DoConvertImportValue(item->GetValue(field), column.get(), text);
    return;
  }
  if (IsField(field, "KJYWRID")) {
    if (const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr()) text = QString::number(agent->GetKJYWRID());
  } else if (IsField(field, "SDYF")) {
    text = MonthDisplayText(item->GetSDYF());
  } else if (IsField(field, "KJYF")) {
    QString month;
    NewItemMonths().GetSDYF(month);
    text = MonthDisplayText(month);
  } else if (IsField(field, "GXBZ")) {
    text = QStringLiteral("1");
  } else {
    const int kind = column->GetDataType();
    if (kind == kColumnInteger)
      text = QStringLiteral("0");
    else if (IsDecimalColumn(kind))
      text = QStringLiteral("0.00");
    else if (kind == kColumnPercentage)
      text = item->GetValue(field) + QLatin1Char('%');
    else if (kind == kColumnYesNo)
      text = item->GetValue(field) == QLatin1String("1") ? kYes : kNo;
  }
}

void TKel_FJM_TaxItemManager::GetDisplayValueByName(IKel_FJM_TaxItem* item, const QString& fieldName, QString& text) {
  // The range check in GetDisplayValueByIndex also covers an index of -1, so no check is needed
  // here.
  GetDisplayValueByIndex(item, FColumnInfos->IndexOfFieldName(fieldName), text);
}

void TKel_FJM_TaxItemManager::GetDisplayValueByCaption(IKel_FJM_TaxItem* item, const QString& caption, QString& text) {
  GetDisplayValueByIndex(item, FColumnInfos->IndexOfCaption(caption), text);
}

void TKel_FJM_TaxItemManager::DoConvertImportValue(const QString& value, IColumnInfo* column, QString& text) {
  // The stored value is the starting point, so a field that no branch below handles is shown as it
  // is.
  text = value;
  if (!column) return;
  const QString field = column->GetFieldName();
  // This has to come before the general rate branch, which would show the marker as "-1%".
  // Comparing as a number also catches "-1.00".
  if (FKind.TreatyRateText && IsField(field, "XDSL") && StrToFloatDef(value, 0) == -1) {
    text = QStringLiteral("不享受");
  } else if (IsField(field, "ZZHM")) {
    if (value == ZZLXDict()->GetGroupZZHM(gtOtherGroup)) text.clear();
  } else if (IsField(field, "ZZLX")) {
    text = ZZLXDict()->GetCaption(value);
  } else if (IsField(field, "SDYF") || IsField(field, "KJYF")) {
    text = MonthDisplayText(value);
  } else if (IsField(field, "SDXM")) {
    text = SDXMDict()->GetCaption(value);
  } else if (IsField(field, "CGYFS") || IsField(field, "GDYFS")) {
    // A value that is no number counts as 0, and a fraction is cut off.
    MonthCountToText(static_cast<int32_t>(StrToFloatDef(value, 0)), text);
  } else if (IsField(field, "SL") || IsField(field, "XDSL")) {
    text = PercentText(value);
  } else if (IsField(field, "GJ")) {
    if (const IntfPtr<ICodeDict> dict = GetCodeDictByCode(QStringLiteral("GJ"))) text = dict->GetCaption(value);
  } else if (IsField(field, "JZLX")) {
    if (const IntfPtr<ICountCodeDict> dict = GetCountCodeDict()) text = dict->GetCaption(value);
  } else if (IsField(field, "SFTGCCYZPZ")) {
    // Any value other than these two is shown as stored.
    if (value == QLatin1String("0"))
      text = kNo;
    else if (value == QLatin1String("1"))
      text = kYes;
  } else if (column->GetDataType() == kColumnYesNo) {
    // The value is raised to capitals to fit the list, so "true" shows as yes. An empty value
    // becomes "||", which the list does not contain, and shows as no.
    text = InBarList(value.toUpper(), u"|1|TRUE|T|Y|是|对|正确|有|") ? kYes : kNo;
  }
}

void TKel_FJM_TaxItemManager::SetColumnValueByIndex(IKel_FJM_TaxItem* item, int index, const QString& text) {
  if (!item) return;
  TImportTarget target = ImportTarget(index);
  // An index out of range gives a target without a column, and the text is dropped without an
  // error.
  if (target.Column) SetImportValue(item, target, text);
}

// Gathers what depends on the column alone, so one target can serve a whole column of cells; the
// property index is left for SetImportValue, which knows the item's class.
TKel_FJM_TaxItemManager::TImportTarget TKel_FJM_TaxItemManager::ImportTarget(int index) {
  TImportTarget target;
  if (index < 0 || index >= FColumnInfos->GetCount()) return target;
  FColumnInfos->GetItem(index, target.Column);
  if (!target.Column) return target;
  target.Field = target.Column->GetFieldName();
  // A plain field is one of the item's own properties, set by its index; a
  // dotted one names a property of an object the item holds.
  target.Own = !target.Field.contains(u'.');
  target.Checked = ConvertsOnImport(target.Field, target.Column->GetDataType());
  return target;
}

void TKel_FJM_TaxItemManager::SetImportValue(IKel_FJM_TaxItem* item, TImportTarget& target, const QString& text) {
  if (target.Own) {
    // The published properties are one list for all objects of a class.
    if (const std::type_info& type = typeid(*item->GetObject()); target.Class != &type) {
      target.Property = item->IndexOfProperty(target.Field);
      target.Class = &type;
    }
    // A field the item does not have is skipped silently.
    if (target.Property < 0) return;
  } else if (!item->HasProperty(target.Field)) {
    return;
  }
  // True means the converted value has already been stored, and writing the raw text afterwards
  // would overwrite it.
  if (target.Checked && DoCheckImportValue(item, target.Column.get(), text)) return;
  if (target.Own)
    item->SetPropValue(target.Property, text);
  else
    item->SetValue(target.Field, text);
}

void TKel_FJM_TaxItemManager::SetColumnValueByName(IKel_FJM_TaxItem* item, const QString& fieldName,
                                                   const QString& text) {
  SetColumnValueByIndex(item, FColumnInfos->IndexOfFieldName(fieldName), text);
}

void TKel_FJM_TaxItemManager::SetColumnValueByCaption(IKel_FJM_TaxItem* item, const QString& caption,
                                                      const QString& text) {
  SetColumnValueByIndex(item, FColumnInfos->IndexOfCaption(caption), text);
}

// Returns true when it has stored a value itself and false when the caller should store the text
// as entered. Types, months and item codes it cannot recognise throw before anything is written.
bool TKel_FJM_TaxItemManager::DoCheckImportValue(IKel_FJM_TaxItem* item, IColumnInfo* column, const QString& text) {
  const QString field = column->GetFieldName();
  const int kind = column->GetDataType();
  if (!ConvertsOnImport(field, kind)) return false;
  const auto store = [&](const QString& value) {
    item->SetValue(field, value);
    return true;
  };
  // The reverse of the display: the text is stored as -1, which DoConvertImportValue shows as this
  // text again.
  if (FKind.TreatyRateText && IsField(field, "XDSL") &&
      text.compare(QStringLiteral("不享受"), Qt::CaseInsensitive) == 0)
    return store(QStringLiteral("-1"));
  if (IsField(field, "ZZLX")) {
    const IntfPtr<IZZLXCodeDict> dict = ZZLXDict();
    const QString code = dict->GetCode(text);
    if (code.isEmpty() || code == dict->GetNoEntryZZLX())
      throw Exception(QStringLiteral("[%1]为不支持的证照类型。").arg(text));
    return store(code);
  }
  if (IsField(field, "SDYF")) {
    // Eight characters are taken as the form MonthDisplayText writes: "2019年01月" gives "2019" and,
    // skipping the character at position 4, "01", stored as "201901".
    if (text.size() == 8) return store(text.left(4) + text.mid(5, 2));
    if (text.size() == 6) return store(text);
    throw Exception(QStringLiteral("[%1]不是正确的月份数据格式。").arg(text));
  }
  if (IsField(field, "SDXM")) {
    const QString code = SDXMDict()->GetCode(text);
    if (code.isEmpty()) throw Exception(QStringLiteral("[%1]为不支持的所得项目。").arg(text));
    return store(code);
  }
  if (IsField(field, "CGYFS") || IsField(field, "GDYFS")) return store(QString::number(MonthCountFromText(text)));
  if (IsField(field, "SL")) return store(QString(text).remove(QLatin1Char('%')));
  if (IsField(field, "GJ")) {
    const IntfPtr<ICodeDict> dict = GetCodeDictByCode(QStringLiteral("GJ"));
    // Without the dictionary the text is stored as entered.
    return store(dict ? dict->GetCode(text) : text);
  }
  if (IsField(field, "JZLX")) {
    // A plain "1" is looked up as "1.0". A text the dictionary does not know falls back to the
    // code for "0.3", and without a dictionary the value stored is empty.
    const QString entered = text == QLatin1String("1") ? QStringLiteral("1.0") : text;
    const IntfPtr<ICountCodeDict> dict = GetCountCodeDict();
    QString code = dict ? dict->GetCode(entered) : QString();
    if (code.isEmpty() && dict) code = dict->GetCode(QStringLiteral("0.3"));
    return store(code);
  }
  if (IsField(field, "SFTGCCYZPZ")) {
    if (text == kYes) return store(QStringLiteral("1"));
    // A blank cell counts as no, while any other text empties the value, so it is stored as
    // neither yes nor no.
    if (text == kNo || text.trimmed().isEmpty()) return store(QStringLiteral("0"));
    return store(QString());
  }
  if (IsField(field, "JCFY")) return store(text == QStringLiteral("不减除") ? QStringLiteral("0.00") : text);
  // Whatever is not in the list, an empty cell included, is stored as "0".
  if (kind == kColumnYesNo)
    return store(InBarList(text, u"|是|有|True|T|Y|1|对|正确|") ? QStringLiteral("1") : QStringLiteral("0"));
  if (kind == kColumnPercentage) return store(QString(text).remove(QLatin1Char('%')));
  // "20190131" becomes "2019-01-31". A date of another length falls through to the false below,
  // and SetImportValue stores it unchanged.
  if (kind == kColumnDate && text.size() == 8)
    return store(text.left(4) + QLatin1Char('-') + text.mid(4, 2) + QLatin1Char('-') + text.mid(6, 2));
  return false;
}
