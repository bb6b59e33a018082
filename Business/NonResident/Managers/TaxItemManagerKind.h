#pragma once

// What the fourteen income kinds' managers differ in, as data: names and
// tables, the item class, the income-item codes a kind covers, the columns
// its rows add, and the few rules that only some kinds follow.

#include "Business/NonResident/Items/TaxItemIntf.h"

#include "Common/Framework/CodeDictIntf.h"

#include <initializer_list>

// How a column of a loaded row is read into the item.
enum class TReadKind { Integer, Date, Text, Money };

struct TColumnRead {
  const char* Column;
  const char* Property;
  TReadKind Kind;
};

// Whom a kind takes rows for, beyond persons from abroad in a normal state
// in the month.
enum class TPersonRule {
  Any,
  Employees,       // employees only
  BonusEmployees,  // employees only, by default in the declaration's month
  NoEmployees,     // no employees, and each labour sub-item its own employment type
};

// How a kind saves one item given alone: by its own statement in a
// transaction of its own, or through the list save (with "SingleSave=1"
// added to the option text when marked).
enum class TSingleSave { Own, AsList, AsMarkedList };

// One row per kind (TaxItemManagerKinds.cpp), written with designated
// initializers; what a row leaves out is the default after the member.
struct TTaxItemManagerKind {
  const char* ClassName = nullptr;    // for traces: "TKel_FJM_TaxItemManagerLWBC"
  TSDXMMember OwnCode = smWJRZCGZXJ;  // the kind's code in the income-item dictionary
  const char* TableName = nullptr;
  const char* BackupTableName = nullptr;
  const char* ColumnConfigName = nullptr;  // the column file, without ".dat"
  const char* SDXMName = nullptr;          // UTF-8; none: the dictionary's caption of the own code
  const char* FullName = nullptr;          // UTF-8
  IKel_FJM_TaxItem* (*NewItem)() = nullptr;
  // The codes the kind covers, compared without regard to case; empty: the
  // current code alone, compared exactly. The own code need not be among them.
  std::initializer_list<TSDXMMember> CodeSet = {};
  // The message of a code outside the set in LoadExistData ("【%s】...").
  const char* ForeignCodeText = nullptr;
  // The columns the kind's rows add to the common ones.
  std::initializer_list<TColumnRead> OwnColumns = {};
  bool TreatyRateText = false;  // an XDSL of -1 is shown and entered as "不享受"
  TPersonRule Persons = TPersonRule::Any;
  bool AdjustsOnRefresh = false;  // UpdateTaxItemBasicData brings the item's entered values in line
  // Common columns the kind writes beyond those of its table's statements.
  std::initializer_list<const char*> WrittenCommonColumns = {};
  TSingleSave SingleSave = TSingleSave::Own;
  // Saving the kind's rows refreshes the same persons' annual-bonus rows,
  // and rows of a person with annual-bonus rows cannot be deleted.
  bool KeepsBonusInStep = false;
  // The kind's sub-items, each for the persons of one employment type: the
  // n-th (from 1) takes the register's required type n (TPersonRule::NoEmployees).
  std::initializer_list<TSDXMMember> EmploymentTypeSubItems = {};
  // The income items whose group rows show no document type.
  std::initializer_list<TSDXMMember> GroupRowsWithoutZZLX = {};
  // A batch column change reads the persons of the rows again first.
  bool RereadsPersonsBeforeBatch = false;
  // The Excel import: an empty MSSD cell is stored too (as 0) rather than
  // left out; JJBL is read as a fraction and stored in percent (else "0.0");
  // the decimals the share-price columns keep.
  bool ImportsEmptyMSSD = false;
  bool ImportsReductionRatio = false;
  int SharePriceDigits = 2;
  // The take-over of an earlier month compares the from-abroad standard
  // deduction of the two months instead of the general one.
  bool UsesForeignDeduction = false;
};
