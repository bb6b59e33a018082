#pragma once

// The kinds of special additional deductions as data: the kind's code, the
// item's cumulative column it fills, its monthly standard and whether the
// standard counts per child.

#include <QString>

struct TZXFJKCKind {
  const char* Code;     // "ZNJY"
  const char* Column;   // "ZNJYZC", of the item's LJZXFJKC
  int Standard;         // yuan a month
  bool PerChild;        // the standard counts once per child
  const char* Caption;  // UTF-8
};

// The kind of the code; none for a code that is no kind.
const TZXFJKCKind* ZXFJKCKindOf(const QString& code);

// Every kind, in the columns' order.
const TZXFJKCKind* ZXFJKCKindsBegin();
const TZXFJKCKind* ZXFJKCKindsEnd();
