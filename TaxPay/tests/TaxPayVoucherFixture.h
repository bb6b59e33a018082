#pragma once

// A non-resident month declared at the tax office with levy lines of given
// amounts, paid at the bank: what the voucher operations start from.

#include "TaxPayOfficeTest.h"

#include "Host/Services/tests/DatabaseFault.h"
#include "Platform/DataRoot.h"

#include <QDir>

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
  QString Scalar(const QString& sql) {
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    EXPECT_TRUE(query->OpenSQL(sql)) << sql.toStdString();
    return query->Eof() ? QString() : query->Fields(0)->AsString();
  }
  // The current row's numbers (largest count) and the declaration's.
  QString RowNumbers(const QString& wysbh) {
    return Scalar(
        QStringLiteral("SELECT YHDZSPHM FROM YHDJKPZXXB WHERE WYSBH = '%1' ORDER BY DYCS DESC LIMIT 1").arg(wysbh));
  }
  QString DeclarationNumbers(const QString& wysbh, const char* table = "Kel_FJM_SBZB") {
    return Scalar(QStringLiteral("SELECT YHDZSPHM FROM %1 WHERE WYSBH = '%2' ORDER BY SBCS DESC")
                      .arg(QLatin1String(table), wysbh));
  }
  QStringList OfficeNumbers(const QString& wysbh) {
    QStringList numbers;
    for (const TBankVoucher& voucher : office->Office().BankVouchersOf(wysbh, TBankVoucher::vsIssued))
      numbers << voucher.dzsphm;
    return numbers;
  }
  static QStringList Printed() {
    QStringList files =
        QDir(DataRootPath() + QStringLiteral("Print")).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    for (QString& file : files) file.prepend(DataRootPath() + QStringLiteral("Print/"));
    return files;
  }

  IntfPtr<ITaxPayYHDJKPZItems> items;
};
