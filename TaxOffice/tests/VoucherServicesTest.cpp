// The amounts of the bank-side payment vouchers in capital numerals.

#include "TaxOffice/TaxOffice.h"

#include <gtest/gtest.h>

namespace {

TEST(VoucherServices, AmountsReadInCapitalNumerals) {
  const struct {
    qint64 Cents;
    const char* Text;
  } cases[] = {
      {660, "陆元陆角整"},             // jiao without fen ends with 整
      {101005, "壹仟零壹拾元零伍分"},  // zeros inside read as one 零
      {110, "壹元壹角整"},
      {10000000, "壹拾万元整"},        // a whole group of zeros is not read
      {10001000, "壹拾万零壹拾元整"},  // a zero across groups is read once
      {100000000000, "壹拾亿元整"},
      {5, "伍分"},
      {0, "零元整"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Cents);
    EXPECT_EQ(CapitalAmountText(c.Cents).toStdString(), c.Text);
  }
}

}  // namespace
