// The company records store: the field map, loading the joined rows into
// company records, and saving one record as its company row and its
// department row in one transaction.

#include "f_DKDJCompanyManageHelper.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"
#include "Platform/Conversions.h"

#include <QDateTime>

namespace {

// Turns the rows of two joined tables into company records and back, driven by one table of column
// and property names. The constructor copies that table into a list of field items, from which it
// builds an insert and an update for each database table. Loading walks the list once per row,
// copying columns into properties, and saving walks it again to bind properties as parameters. A
// save looks the record up in the list of all companies to choose between insert and update, then
// runs its statements in one transaction. Failures go to the shared error list and the log, and
// the methods return false.
constexpr int kDatabaseErrorCode = 1000002;

// --- the field map, in the order loading, inserting and updating walk it

struct TFieldRow {
  // Serves three times: as the column read from the joined row, as the column in both statements,
  // and as the name of the bound parameter.
  const char* Field;
  const char* Prop;  // null when the property has the field's name
  // A row marked ftkBoth is written to both tables, so its value has to stay the same in the two.
  TFieldTableKind Table;
  // Binding asks only whether this is fdtInteger; amounts and flags are sent as text like the
  // rest.
  TFieldDataType Type;
};

// A new row here takes part in loading, inserting and updating at once. Its property has to exist
// in the company record, or the whole load fails, and its column has to exist in the table, since
// the generated statements name it. With {"NSRSBH", "SWDJZH"} the column NSRSBH is loaded into,
// and saved from, the property SWDJZH.
constexpr TFieldRow kFieldMap[] = {
    // Both tables.
    {"KJYWRID", nullptr, ftkBoth, fdtInteger},
    {"KJYWRBM", nullptr, ftkBoth, fdtText},
    {"SBMS", nullptr, ftkBoth, fdtInteger},
    {"YXBZ", nullptr, ftkBoth, fdtInteger},
    // The company's row.
    {"KJYWRMC", nullptr, ftkMain, fdtText},
    {"DZBSZH", nullptr, ftkMain, fdtText},
    {"NSRSBH", "SWDJZH", ftkMain, fdtText},
    {"ZGSWJG", nullptr, ftkMain, fdtText},
    {"ZGSWJGMC", nullptr, ftkMain, fdtText},
    {"DJXH", nullptr, ftkMain, fdtText},
    {"XJHZBZ", nullptr, ftkMain, fdtText},
    {"DZ", "LXDZ", ftkMain, fdtText},
    {"DH", "LXDH", ftkMain, fdtText},
    {"YZBM", nullptr, ftkMain, fdtText},
    {"DZXX", nullptr, ftkMain, fdtText},
    {"CWFZR", nullptr, ftkMain, fdtText},
    {"FRDB", nullptr, ftkMain, fdtText},
    {"HY", "HYDM", ftkMain, fdtText},
    {"HYMC", nullptr, ftkMain, fdtText},
    {"DJZCLX", "JJLX", ftkMain, fdtText},
    {"JJLXMC", nullptr, ftkMain, fdtText},
    {"GSGBZE", nullptr, ftkMain, fdtAmount},
    {"BSRXM", nullptr, ftkMain, fdtText},
    {"SFTDHY", nullptr, ftkMain, fdtFlag},
    {"XSJGDM", nullptr, ftkMain, fdtText},
    {"DWLSGX_DM", nullptr, ftkMain, fdtText},
    {"ZGSWSKFJ_DM", nullptr, ftkMain, fdtText},
    {"SSGLY_DM", nullptr, ftkMain, fdtText},
    {"NJBABZ", nullptr, ftkMain, fdtInteger},
    {"NJLQBABZ", nullptr, ftkMain, fdtInteger},
    {"GXBZ", nullptr, ftkMain, fdtInteger},
    {"DLB_LXR", "LXR", ftkMain, fdtText},
    {"DLB_QQ", "QQHM", ftkMain, fdtText},
    {"DLB_DLFWDQSJ", "DLFWDQSJ", ftkMain, fdtText},
    {"SFZDGS", nullptr, ftkMain, fdtInteger},
    {"DJXHGHBZ", nullptr, ftkMain, fdtInteger},
    {"FBMSBBABZ", nullptr, ftkMain, fdtInteger},
    {"KJYWRBM_OLD", nullptr, ftkMain, fdtText},
    {"SWGLM", nullptr, ftkMain, fdtText},
    {"SFTFDW", nullptr, ftkMain, fdtInteger},
    {"ZGSWSKFJ_MC", nullptr, ftkMain, fdtText},
    {"KZZTDJLX_DM", nullptr, ftkMain, fdtText},
    {"KZZTDJLX_MC", nullptr, ftkMain, fdtText},
    {"DJRQ", nullptr, ftkMain, fdtText},
    {"JDXZDM", nullptr, ftkMain, fdtText},
    {"YHM", nullptr, ftkMain, fdtText},
    {"ZCLY", nullptr, ftkMain, fdtText},
    {"GXSJ", nullptr, ftkMain, fdtText},
    {"SFSSGS", "SFSS", ftkMain, fdtInteger},
    {"REGISTETIME", nullptr, ftkMain, fdtText},
    // The department's row.
    {"FBMSBSFQY", nullptr, ftkVice, fdtInteger},
    {"BMBH", nullptr, ftkVice, fdtText},
    {"BMMC", nullptr, ftkVice, fdtText},
    {"BZ", nullptr, ftkVice, fdtText},
};

// The parameters that name the row an update changes.
const QString kWhereCode = QStringLiteral("WHERE_KJYWRBM");
// The prefix keeps the key being searched apart from the parameter that sets the same column;
// under one name, a row could not be found by its old value while it is given a new one.
const QString kWhereId = QStringLiteral("WHERE_KJYWRID");

// Tells for which property types a database null is stored as "0" instead of an empty text.
bool TakesZeroForNull(int32_t dataType) {
  switch (dataType) {
    case pdtInteger:
    case pdtInt64:
    case pdtDate:
    case pdtTime:
    case pdtDateTime:
    case pdtEnumeration:
      return true;
    default:
      return false;
  }
}

}  // namespace

// The base list hands items out as plain IInterface, so the field item's own interface has to be
// asked for again.
IntfPtr<IFieldItem> TFieldItems::GetFieldItem(int32_t index) {
  IntfPtr<IInterface> item;
  GetItem(index, item);
  return item.As<IFieldItem>();
}

// --- construction

TDKDJManageHelper::TDKDJManageHelper(std::function<IntfPtr<IKjywrInfos>()> allCompanies)
    : FFieldItems(new TFieldItems()), FAllCompanies(std::move(allCompanies)) {
  CreateErrorInfo(FErrorInfo);
  // The map has to be filled before MakeStatements runs, because the statements are built from
  // FFieldItems and are not rebuilt later.
  Init();
  FMain = MakeStatements(ftkMain);
  FVice = MakeStatements(ftkVice);
}

// Emptying the list first keeps a repeated call from doubling the columns. The order of the three
// steps is the column order of the statements: shared columns first, then those of the single
// table.
void TDKDJManageHelper::Init() {
  FFieldItems->Clear();
  InitBothField();
  InitMainFiled();
  InitViceField();
}

// The temporary pointer keeps the new item alive during Add; afterwards it lives through the
// reference held by the list.
void TDKDJManageHelper::AddItem(const QString& fieldName, const QString& propName, uint8_t tableKind,
                                uint8_t dataType) {
  FFieldItems->Add(IntfPtr<IFieldItem>(new TFieldItem(fieldName, propName, tableKind, dataType)).get());
}

// Scans the whole map and takes the rows of one kind. A null Prop falls back to the column name:
// {"DZ", "LXDZ"} becomes DZ and LXDZ, while {"YZBM", nullptr} becomes YZBM twice.
#define BREVIK_ADD_ITEMS_OF(kind)        \
  for (const TFieldRow& row : kFieldMap) \
    if (row.Table == (kind))             \
      AddItem(QLatin1String(row.Field), QLatin1String(row.Prop ? row.Prop : row.Field), row.Table, row.Type);

void TDKDJManageHelper::InitBothField() { BREVIK_ADD_ITEMS_OF(ftkBoth) }
void TDKDJManageHelper::InitMainFiled() { BREVIK_ADD_ITEMS_OF(ftkMain) }
void TDKDJManageHelper::InitViceField() { BREVIK_ADD_ITEMS_OF(ftkVice) }

#undef BREVIK_ADD_ITEMS_OF

// The insert and the update of one table, with one named parameter per column.
TDKDJManageHelper::TStatements TDKDJManageHelper::MakeStatements(uint8_t tableKind) {
  // The three lists grow in step, so the n-th column of the insert meets the n-th parameter.
  QStringList names, values, assignments;
  for (int32_t i = 0; i < FFieldItems->GetCount(); ++i) {
    const IntfPtr<IFieldItem> item = FFieldItems->GetFieldItem(i);
    if (item->GetTableKind() != tableKind && item->GetTableKind() != ftkBoth) continue;
    names << item->GetFieldName();
    values << QLatin1Char(':') + item->GetFieldName();
    // Both places marked %1 are replaced by the one argument, so BMBH gives "BMBH = :BMBH".
    assignments << QStringLiteral("%1 = :%1").arg(item->GetFieldName());
  }
  const QString table = tableKind == ftkMain ? QStringLiteral("KJYWRXXB") : QStringLiteral("KJYWRXXBMFB");
  // The company's row is found by its code and the department's row by its ID, which gives
  // "KJYWRID = :WHERE_KJYWRID" for the latter.
  const QString where =
      tableKind == ftkMain ? QStringLiteral("KJYWRBM = :") + kWhereCode : QStringLiteral("KJYWRID = :") + kWhereId;
  const QString separator = QStringLiteral(", ");
  // For the department table the insert names eight columns, the four shared ones from KJYWRID to
  // YXBZ and then FBMSBSFQY, BMBH, BMMC and BZ. The update sets the same eight, keys included,
  // which is how a changed code reaches the row.
  return {QStringLiteral("INSERT INTO %1(%2) VALUES(%3)").arg(table, names.join(separator), values.join(separator)),
          QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, assignments.join(separator), where)};
}

// Keeps the user's message and the technical detail apart: the first goes to the error list, the
// second to the log. The constant false lets a caller report and leave in one return statement.
bool TDKDJManageHelper::Fail(const QString& message, const QString& log) {
  FErrorInfo->Add(kMessageErrorCode, message);
  LogMessage(log);
  return false;
}

// --- loading

bool TDKDJManageHelper::LoadCompanies(IntfPtr<IKjywrInfos>& companies) {
  const TLogScope scope(QStringLiteral("TDKDJManageHelper.LoadCompanies"));
  // The callback given to Guarded drops the list, so that a load broken off halfway does not pass
  // for a complete one.
  return Guarded(
      scope, FErrorInfo.get(), false, [&] { companies = nullptr; },
      [&] {
        const IntfPtr<IDBMechanism> db = GetDBMechanism();
        const IntfPtr<IDBQuery> query = db ? db->NewQuery() : nullptr;
        if (!query)
          return Fail(QStringLiteral("加载企业列表失败。"),
                      QStringLiteral("TDKDJManageHelper.LoadCompanies 创建数据库查询接口失败，详情：%1。")
                          .arg(db ? db->GetLastError() : QString()));
        // The join starts from the department table: a department without a company row still
        // gives a record, while a company without departments gives none.
        if (!query->OpenSQL(
                QStringLiteral("SELECT * FROM KJYWRXXBMFB t1 LEFT JOIN KJYWRXXB t2 ON t1.KJYWRBM = t2.KJYWRBM"))) {
          FErrorInfo->Add(kDatabaseErrorCode, QStringLiteral("执行数据库操作失败，请联系服务商。"));
          LogMessage(QStringLiteral("TDKDJManageHelper.LoadCompanies 数据库执行异常，详情：%1，错误信息：%2。")
                         .arg(query->GetLastError(), FErrorInfo->GetText()));
          return false;
        }
        // A list brought by the caller is emptied and reused, so others who hold the same object
        // see the new records too.
        if (!companies)
          companies = GlobalVars()->GetKjywrInfos();
        else
          companies->Clear();
        for (query->First(); !query->Eof(); query->Next()) {
          // A fresh record per row, because the list keeps the object itself and a reused one
          // would show the last row everywhere.
          const IntfPtr<IKjywrInfo> company = GlobalVars()->NewKjywrInfo();
          const IntfPtr<IDBRecord> record = query->GetRecord();
          // One failing row gives up the whole load: the map is the same for all rows, so a fault
          // in it is not a matter of one record.
          if (!FillCompanyByDBRecord(*company, *record)) {
            companies = nullptr;
            return false;
          }
          companies->Add(company.get());
        }
        return true;
      });
}

// Copies the mapped columns of one joined row into the record. A fault in the map, such as an
// empty name or an unknown property, is an error, whereas a column absent from the result is
// logged and its property keeps the value it had.
bool TDKDJManageHelper::FillCompanyByDBRecord(IKjywrInfo& company, IDBRecord& record) {
  if (!FFieldItems || FFieldItems->GetCount() == 0) return false;
  for (int32_t i = 0; i < FFieldItems->GetCount(); ++i) {
    const IntfPtr<IFieldItem> item = FFieldItems->GetFieldItem(i);
    const QString field = item->GetFieldName();
    const QString prop = item->GetPropName();
    if (field.isEmpty() || prop.isEmpty()) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("系统错误，请联系服务提供商。"));
      LogMessage(QStringLiteral("TDKDJManageHelper.FillCompanyByDBRecord 字段或属性名为空，提示：%1")
                     .arg(FErrorInfo->GetText()));
      return false;
    }
    if (!company.HasProperty(prop)) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("系统错误，请联系服务提供商。"));
      LogMessage(QStringLiteral("TDKDJManageHelper.FillCompanyByDBRecord IKjywrInfo中属性【%1】不存在，提示：%2")
                     .arg(prop, FErrorInfo->GetText()));
      return false;
    }
    // The department's columns come first in the joined row, so a column of
    // both tables reads from the department row even without a company row.
    const int32_t column = record.IndexOf(field);
    if (column < 0) {
      LogMessage(QStringLiteral("TDKDJManageHelper.FillCompanyByDBRecord 数据库缺少字段【%1】。").arg(field));
      continue;
    }
    const IntfPtr<IDBValue> value = record.GetValue(column);
    if (value->IsNull()) {
      // The type of the property decides here, not the type in the map. A department without a
      // company row has nulls in all company columns, so its integer properties become "0" and its
      // text properties empty.
      company.SetValue(prop, TakesZeroForNull(company.GetPropDataTypeByName(prop)) ? QStringLiteral("0") : QString());
    } else {
      company.SetValue(prop, value->AsString());
    }
  }
  // Has to follow the loop, since it compares two properties that must both be loaded.
  DoAfterCommonFill(company);
  return true;
}

// Fills a gap without overriding stored data: an empty XJHZBZ becomes "Y" when DJXH is present,
// and a loaded "N" stays "N". The change is in memory and reaches the table with the next save of
// the record.
void TDKDJManageHelper::DoAfterCommonFill(IKjywrInfo& company) {
  if (company.GetValue(QStringLiteral("XJHZBZ")).isEmpty() && !company.GetDJXH().isEmpty())
    company.SetValue(QStringLiteral("XJHZBZ"), QStringLiteral("Y"));
}

// --- saving

int32_t TDKDJManageHelper::IndexOfSameCompany(IKjywrInfos& companies, IKjywrInfo& company) {
  // The code is tried first, the registration number DJXH second. An empty DJXH ends the search,
  // as it would otherwise match the first company that has none.
  const int32_t same = companies.IndexOfKJYWRBM(company.GetKJYWRBM());
  if (same >= 0 || company.GetDJXH().isEmpty()) return same;
  for (int32_t i = 0; i < companies.GetCount(); ++i)
    if (companies.GetKjywrInfo(i)->GetDJXH().compare(company.GetDJXH(), Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// Sets one parameter per column that MakeStatements used, by the same filter; the WHERE parameters
// are left to the caller.
void TDKDJManageHelper::BindValues(IDBCommand& command, IKjywrInfo& company, uint8_t tableKind) {
  const IntfPtr<IDBParams> params = command.GetParams();
  for (int32_t i = 0; i < FFieldItems->GetCount(); ++i) {
    const IntfPtr<IFieldItem> item = FFieldItems->GetFieldItem(i);
    if (item->GetTableKind() != tableKind && item->GetTableKind() != ftkBoth) continue;
    const QString text = company.GetValue(item->GetPropName());
    if (item->GetDataType() == fdtInteger) {
      int64_t number = 0;
      const bool isNumber = TryStrToInt64(text, number);
      // "12" is bound as the number 12 and an empty text as 0; a text that is no number, such as
      // "1A", is passed on unchanged.
      params->SetParam(item->GetFieldName(),
                       isNumber ? QVariant(qlonglong{number}) : QVariant(text.isEmpty() ? 0LL : QVariant(text)));
    } else {
      params->SetTextParam(item->GetFieldName(), text);
    }
  }
}

bool TDKDJManageHelper::SaveCompany(IKjywrInfo* company) {
  const TLogScope scope(QStringLiteral("TDKDJManageHelper.SaveCompany"));
  // Fetches the database itself, as it may run after DoSaveCompany has been left. The transaction
  // test covers failures that come before BeginTransaction.
  const auto rollBack = [] {
    const IntfPtr<IDBMechanism> db = GetDBMechanism();
    if (db && db->InTransaction()) db->Rollback();
  };
  return Guarded(scope, FErrorInfo.get(), false, rollBack, [&] {
    // The code is the key of the company's row, so a record without one could neither be inserted
    // nor found again.
    if (!company || company->GetKJYWRBM().isEmpty()) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("保存扣缴义务人信息失败，请联系服务提供商。"));
      LogMessage(QStringLiteral("TDKDJManageHelper.SaveCompany 参数异常，提示：") + FErrorInfo->GetText());
      return false;
    }
    // The ID is the key of the department's row; -1 is refused before any statement is built.
    if (company->GetKJYWRID() == -1) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("保存扣缴义务人信息失败，请联系服务提供商。"));
      LogMessage(QStringLiteral("TDKDJManageHelper.SaveCompany 扣缴义务人ID为-1，提示：") + FErrorInfo->GetText());
      return false;
    }
    return DoSaveCompany(*company);
  });
}

// Chooses and binds the statements first, then runs them together, so the transaction is open only
// while they execute.
bool TDKDJManageHelper::DoSaveCompany(IKjywrInfo& company) {
  const IntfPtr<IDBMechanism> db = GetDBMechanism();
  IntfPtr<IDBCommand> main = db ? db->NewCommand() : nullptr;
  IntfPtr<IDBCommand> vice = db ? db->NewCommand() : nullptr;
  if (!main || !vice)
    return Fail(QStringLiteral("保存扣缴义务人信息失败。"),
                QStringLiteral("TDKDJManageHelper.SaveCompany 创建数据库执行接口失败，详情：%1。")
                    .arg(db ? db->GetLastError() : QString()));

  const IntfPtr<IKjywrInfos> all = FAllCompanies ? FAllCompanies() : nullptr;
  // Two separate questions: whether this department is listed, by ID, and whether its company is,
  // by code or DJXH. Without a list both answers are -1 and the record counts as new.
  const int32_t idIndex = all ? all->IndexOfKJYWRID(company.GetKJYWRID()) : -1;
  const int32_t sameIndex = all ? IndexOfSameCompany(*all, company) : -1;
  const IntfPtr<IKjywrInfo> existing = sameIndex >= 0 ? all->GetKjywrInfo(sameIndex)
                                       : idIndex >= 0 ? all->GetKjywrInfo(idIndex)
                                                      : nullptr;
  const bool isNew = idIndex == -1;
  // A department not yet listed, or a listed record whose YXBZ is false, gets the current time.
  // This has to precede BindValues, which reads the property. The format counts hours to 23, as in
  // 14:07:09.
  if ((isNew || (existing && !existing->GetYXBZ())) && company.HasProperty(QStringLiteral("REGISTETIME")))
    company.SetValue(QStringLiteral("REGISTETIME"),
                     QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));

  // Three cases follow. Neither ID nor company listed: both rows are inserted. Company listed but
  // not the ID: the company's row is updated and a department's row inserted. ID listed: both are
  // updated.
  const bool insertMain = isNew && sameIndex == -1;
  main->SetSQL(insertMain ? FMain.Insert : FMain.Update);
  BindValues(*main, company, ftkMain);
  // The code as listed, since the row in the table still carries it when the record brings a new
  // one.
  const QString oldCode = existing ? existing->GetKJYWRBM() : company.GetKJYWRBM();
  // The insert has no WHERE parameter, so it is bound for the update alone.
  if (!insertMain) main->GetParams()->SetTextParam(kWhereCode, oldCode);
  vice->SetSQL(isNew ? FVice.Insert : FVice.Update);
  BindValues(*vice, company, ftkVice);
  if (!isNew) vice->GetParams()->SetParam(kWhereId, company.GetKJYWRID());

  // A company matched through its registration number may come with a new
  // code: its other departments follow it, or they would lose their company row.
  IntfPtr<IDBCommand> rename;
  if (!insertMain && oldCode != company.GetKJYWRBM()) {
    rename = db->NewCommand();
    // With listed code A1 and new code B2, the company update turns A1 into B2 and this statement
    // moves all departments of A1 to B2, including the one being saved.
    rename->SetSQL(QStringLiteral("UPDATE KJYWRXXBMFB SET KJYWRBM = :KJYWRBM WHERE KJYWRBM = :") + kWhereCode);
    rename->GetParams()->SetTextParam(QStringLiteral("KJYWRBM"), company.GetKJYWRBM());
    rename->GetParams()->SetTextParam(kWhereCode, oldCode);
  }

  if (!db->BeginTransaction())
    return Fail(QStringLiteral("保存扣缴义务人信息失败。"),
                QStringLiteral("TDKDJManageHelper.SaveCompany 开始事务失败：") + db->GetLastError());
  // Remembers the statement that stopped the chain; those after it are not run.
  IDBCommand* failed = nullptr;
  if (!main->Execute())
    failed = main.get();
  else if (rename && !rename->Execute())
    failed = rename.get();
  else if (!vice->Execute())
    failed = vice.get();
  // A refused commit takes the same path as a failed statement, but with failed still null, so the
  // log then shows both statements and the database's own error.
  if (!failed && db->Commit()) return true;
  const QString sql = failed ? failed->GetSQL() : main->GetSQL() + QLatin1Char(';') + vice->GetSQL();
  const QString reason = failed ? failed->GetLastError() : db->GetLastError();
  // Comes after the texts are collected, so that they describe the failure and not the rollback. A
  // failed commit may already have ended the transaction, hence the test.
  if (db->InTransaction()) db->Rollback();
  FErrorInfo->Add(kMessageErrorCode, QStringLiteral("保存扣缴义务人信息失败。"));
  LogMessage(QStringLiteral("TDKDJManageHelper.SaveCompany 执行SQL：%1失败，原因：%2，提示：%3")
                 .arg(sql, reason, FErrorInfo->GetText()));
  return false;
}
