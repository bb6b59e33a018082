#pragma once

// Row objects of the grid tests: a person and an item holding one, with
// published properties of every kind the grid reads.

#include "Common/Framework/BusinessObject.h"

#include "Platform/Currency.h"
#include "Platform/DateTime.h"

#include <QString>

class TGridPerson final : public TBusinessObject {
  BREVIK_PUBLISHED(TGridPerson, TBusinessObject)
 public:
  QString FXM;
};

class TGridItem final : public TBusinessObject {
  BREVIK_PUBLISHED(TGridItem, TBusinessObject)
 public:
  int32_t FCount = 0;
  bool FFlag = false;
  TDate FDay;
  TDateTime FStamp;
  Currency FSRE;
  double FRate = 0;
  QString FXM;
  QString FYesNo;
  IntfPtr<TGridPerson> FNsr;
  int32_t ReadOnlyValue() const { return 7; }
};
