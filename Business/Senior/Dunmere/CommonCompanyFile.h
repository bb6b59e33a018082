#pragma once

// The company file shared with the other tax programs of the computer:
// "Trevasse/Common/TavolinCompany.ini" on the system folder's drive. It
// records, per installation (or per declaration edition), each company
// logged in with its registration sequence number and the time.

#include <QString>

class IKjywrInfo;

// The path of the shared company file.
QString CommonCompanyFilePath();

// Records the company in the shared file; false, logged, when the file cannot
// be written (its folder is missing) or the company's code is no safe key.
// Never raises.
bool WriteQYXXToCommonFile(IKjywrInfo& company);
