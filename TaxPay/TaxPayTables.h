#pragma once

// How the manager's parts read and write the local database: dates as
// "yyyy-mm-dd", date-times as "yyyy-mm-dd hh:nn:ss", and a query that cannot
// be opened as the error list's code and text.

#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/ErrorInfo.h"
#include "Platform/DateTime.h"

#include <QString>

namespace TaxPayTables {

QString DateText(TDateTime value);
QString DateTimeText(TDateTime value);
// A stored date text; empty text is no date (0).
TDateTime ReadDate(const QString& text);
// Opens the query; false with the list's code 2002007 and text "查询数据库信息失败！".
bool OpenQuery(IDBQuery& query, const QString& sql, IErrorInfo& errors);

}  // namespace TaxPayTables
