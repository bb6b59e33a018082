#pragma once

// The person entry of the gateway's person requests: one row per member of an
// "employeeList" element, with the person property behind it and how each
// request kind shows it (kind 1), applies it to a stored person (kind 2) or
// sets it on a new one (kinds 3 and 4). The three kinds' orders are orders
// over these rows (KHDPersonEntry.cpp).

#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/CodeDictIntf.h"
#include "Common/Framework/TaxNsrManagerIntf.h"
#include "Platform/Json.h"

#include <QString>

#include <vector>

// How kind 1 shows a member.
enum TPersonOutput {
  poText,     // the property's text
  poDate,     // the date's text; empty while unknown
  poCaption,  // the document type's caption
  poState,    // "1" for state 0, else "2"
  poSex,      // "1" for code 1, "0" for code 2, else empty
  poAddress,  // the most detailed level present; no member without any
  poHidden,   // not shown
};

// How kind 2 applies a member to the copy of a stored person.
enum TPersonUpdate {
  puKey,         // finds the person
  puName,        // copied unless "skipVerify" is true
  puState,       // "1" sets state 0, "2" state 1
  puHired,       // the employment type, rule H
  puFlag,        // "1" sets the flag, any other text clears it
  puSex,         // "1" sets code 1, "0" code 2
  puRegion,      // the four levels of an address from one code, rule R
  puDifferent,   // set when different (a level of an address too)
  puWhileEmpty,  // set only while the stored value is empty
  puInteger,     // the integer's text, set when different
  puText,        // a text that differs replaces the stored one, rule T
  puMasked,      // rule T, ten asterisks storing "0"
};

// How kinds 3 and 4 set a member on a new person.
enum TPersonSet {
  psText,      // the text as given, also when absent
  psBirth,     // a date, unknown when it cannot be read
  psEntrance,  // a date that must be readable when given
  psSex,       // "1" code 1, "0" code 2, else -1
  psState,     // 1 for "2", else 0
  psHired,     // C1; "0" C4, "1" C1, another text its integer (10 when none)
  psFlag,      // set for "1"
  psRegion,    // the address's levels from one code
  psLevel,     // one level of an address, when given
  psMoney,     // four decimals, 0 when no number
  psInteger,   // 0 when no number
  psNone,      // a key, or a member kind 3 does not read
};

struct TPersonMember {
  const char16_t* Member;
  const char* Field;  // the property by name; null for the address codes
  TNsrAddress Address = naResidence;
  int32_t Level = -1;  // 0 to 3 for one level of the address, -1 for all
  TPersonOutput Output = poText;
  TPersonUpdate Update = puText;
  TPersonSet Set = psText;
};

using TPersonMembers = std::vector<const TPersonMember*>;

// Kind 1's members: the short entry's six, or the whole entry.
const TPersonMembers& PersonQueryOrder(bool shortEntry);
// Kind 2's members in the order they are applied, and kind 3's in the order they are set.
const TPersonMembers& PersonUpdateOrder();
const TPersonMembers& PersonAddOrder();

// What the rules read: the store and the dictionaries.
struct TPersonContext {
  // The current company's store and the host's dictionaries; raises when the store cannot be had.
  static TPersonContext Current();

  IntfPtr<ITaxNsrManager> Store;
  IntfPtr<IZZLXCodeDict> DocumentTypes;
  IntfPtr<IRZSGCYLXCodeDict> EmploymentTypes;
  IntfPtr<IBaseFuncs> Funcs;
  // The employment-type dictionary's employee type (C1) and other type (C4).
  int32_t EmployeeType() const;
  int32_t OtherType() const;
  QString EmploymentCode(int32_t member) const;
};

// A member's text: a string as it is, another value as its JSON text, empty when absent or null.
QString PersonMemberText(const TJsonValue& element, const char16_t* member);

// The document-type code of an entry's caption (a code is taken as it is).
QString PersonDocumentCode(const TPersonContext& context, const QString& caption);
// A rejected entry: the element's name, document type and number as given, and the reason.
TJsonValue RejectedPersonEntry(const TJsonValue& element, const QString& error);

// Kind 1's entry of a person.
TJsonValue PersonEntry(const TPersonContext& context, INsrItem& person, bool shortEntry);

// Kind 2: applies one non-empty member to the copy; true when the copy changed.
bool ApplyPersonMember(const TPersonContext& context, const TPersonMember& row, INsrItem& person, const QString& text);

// Kinds 3 and 4: sets one member on a new person; false with the reason when
// the member cannot be read.
bool SetPersonMember(const TPersonContext& context, const TPersonMember& row, INsrItem& person, const QString& text,
                     QString& error);

// Saves persons in one transaction ("SAVETYPE=INSERT;") and reads the
// register again; false with everything rolled back. Nothing to save is a success.
bool SavePersons(const TPersonContext& context, INsrItems& persons);
