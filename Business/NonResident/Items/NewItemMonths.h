#pragma once

// What new tax items take from the library: the current income month and
// withholding month, both "yyyyMM", from the host's current period.

#include <QString>

class TNewItemMonths {
 public:
  void GetSDYF(QString& month) const;
  void GetKJYF(QString& month) const;
};

// The library's instance, made when first asked for.
TNewItemMonths& NewItemMonths();
