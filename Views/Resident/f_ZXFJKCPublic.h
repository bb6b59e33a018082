#pragma once

// The special additional deductions before the salary tax is calculated:
// the automatic first download of the current deduction year, the download
// the user asks for from the prefill's confirmation, and the monthly
// reminder when the normal-salary fill view opens. The download and the
// state of the persons' report belong to the special-deduction manager;
// these routines ask the user and choose which download runs.

#include <QString>

namespace Wendle {

// Downloads the deductions of all persons when the register is ready and
// nothing of the current deduction year was downloaded yet: 0 when the
// download answered 0, -1 when it was not needed, refused or failed.
int CheckZxfjkcXiazStatus();

// The download the user asked for: the result of the download that ran,
// -1 when none ran, -999 for a personnel check answer of no known meaning.
int ShowXiaZZxfjkc();

// Shows the reminder unless the user turned it off for the income month.
void ShowZxfjkcHintInZCGZXJ();
// Shows the reminder dialog modally and frees it.
void ShowFrmZxfjkcHintInZCGZXJ();

// 0 when every person in service has a record number at the office; -1
// when there is no person or one in service lacks it.
int CheckAllNsrItemsStatus();

// 0 when nothing of the agent's current deduction year was downloaded, 5
// when something was, -1 when the query failed (told to the user).
int CheckIsDownLoadZxfjkcInfo();

// The reminder's setting: section, and the key of the current income month ("2024-03").
inline constexpr char kZxfjkcHintSection[] = "ShowZxfjkcHintInZCGZXJ";
QString ZxfjkcHintMonthKey();

}  // namespace Wendle
