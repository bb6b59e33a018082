#pragma once

// A non-resident month declared at the tax office with levy lines of given
// amounts, paid at the bank: what the voucher operations start from.

#include "TaxPayOfficeTest.h"

#include "Host/Services/tests/DatabaseFault.h"

#include <initializer_list>

class TaxPayVoucher : public TaxPayOfficeTest {
 protected:
  void TearDown() override {
    ArmDatabaseFault(0);
    items = nullptr;
    TaxPayOfficeTest::TearDown();
  }

  // The non-resident month with the levy lines of the amounts (cents), one a voucher.
  QString DeclareWithLines(std::initializer_list<qint64> cents, int linesPerVoucher = 1) {
    const QString number = DeclareNonResident();
    std::vector<TLevyLine> assessed = office->Office().Levies(number);
    EXPECT_FALSE(assessed.empty());
    std::vector<TLevyLine> lines;
    int next = 1;
    for (const qint64 amount : cents) {
      TLevyLine line = assessed.front();
      line.yzpzmxxh = next++;
      line.ybtse = amount;
      line.yjse = 0;
      line.dzsphm.clear();
      lines.push_back(line);
    }
    office->Office().SetLevies(number, lines);
    office->Office().SetLinesPerVoucher(linesPerVoucher);
    Manager()->SetPayTaxModel(QStringLiteral("YHD"));
    return number;
  }
  void Load() {
    items = Manager()->NewYHDJKPZItems();
    ASSERT_EQ(Manager()->LoadTaxPayYHDJKPZObject(items.get()), 0) << ErrorText();
  }

  IntfPtr<ITaxPayYHDJKPZItems> items;
};
