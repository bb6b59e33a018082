#pragma once

// The fields of a person as the host's person collection knows them: one
// table that the person dialog, the person list, the import template and
// the import read, with the texts a user types or reads for each value.

#include "Common/Framework/NsrItemIntf.h"

#include <QString>

#include <span>

enum class TPersonFieldKind {
  pfText,            // the property's text as it stands
  pfDocumentType,    // a code of the identity-document dictionary, read by caption or code
  pfCountry,         // a code of the country dictionary, read by caption or code
  pfSex,             // "男" 1, "女" 2
  pfDate,            // "yyyy-MM-dd"
  pfEmploymentType,  // a code of the employment-type dictionary, read by caption or code
  pfFlag,            // "是" / "否"
};

struct TPersonField {
  const char* Prop;
  const char* Caption;
  TPersonFieldKind Kind;
  bool Required;  // marked "*" in the template and its column must be there
};

// In the order of the dialog and the template.
std::span<const TPersonField> PersonFields();
const TPersonField* FindPersonField(const QString& prop);

// The value of a field as a user reads it.
QString PersonFieldText(INsrItem& person, const TPersonField& field);
// Sets a field from what a user typed; false with the reason when the text is no value of the field.
bool SetPersonFieldText(INsrItem& person, const TPersonField& field, const QString& text, QString& reason);

// What follows from the entered fields: the foreigner flag from the
// document type, the employee flag from the employment type, the flag of
// the three special kinds, and, for a valid resident identity card, the
// birth date and sex it holds where they were not given.
void CompletePerson(INsrItem& person);

// The report state and the identity state as the person list shows them.
QString ReportStateText(INsrItem& person);
QString IdentityStateText(INsrItem& person);
