// Bank-side payment vouchers exported to Excel and read back, cancelled at
// the tax office whole and in part, and both with the database failing at
// every step: the voucher rows and the declaration agree before and after.

#include "TaxPayVoucherFixture.h"

#include "Common/Framework/ExcelServiceIntf.h"

#include <QFileInfo>

namespace {

class TaxPayVoucherExport : public TaxPayVoucher {
 protected:
  QString Target(const char* name) { return root.Path() + QLatin1Char('/') + QLatin1String(name); }
  // The service is kept in a member, so it is still held while the test reads the returned sheets.
  IntfPtr<IExcelSheets> Open(const QString& path) {
    excel = GetExcelService();
    EXPECT_TRUE(excel->OpenFile(path)) << excel->GetLastError().toStdString();
    return excel->GetWorkBook()->GetSheets();
  }
  // Releases the service before the base class takes the rest of the environment down.
  void TearDown() override {
    excel = nullptr;
    TaxPayVoucher::TearDown();
  }
  IntfPtr<IExcelService> excel;
};

TEST_F(TaxPayVoucherExport, ThreeVouchersFillThreeSheetsAndCountAsAPrint) {
  // The amounts are in fen. With 2 as the second argument, 110 and 220 share the first voucher and
  // 101005 stands alone on the second, so three levy lines give two numbers and two sheets.
  const QString wysbh = DeclareWithLines({110, 220, 101005}, 2);
  Load();
  const QString target = Target("vouchers.xls");
  ASSERT_EQ(Manager()->ExportYHJKPZ(items.get(), target, nullptr), 0) << ErrorText();
  const QStringList numbers = OfficeNumbers(wysbh);
  ASSERT_EQ(numbers.size(), 2);
  const IntfPtr<IExcelSheets> sheets = Open(target);
  ASSERT_EQ(sheets->GetCount(), 2);
  // The first voucher: two lines inserted from row 7, the totals and the count moved down by two.
  const IntfPtr<IExcelSheet> sheet = sheets->GetSheet(0);
  const struct {
    int Column, Row;
    QString Text;
  } cells[] = {
      {2, 1, numbers.front()},
      {1, 2, kAgentCode},
      {1, 3, QStringLiteral("北京海淀测试一有限公司")},
      {0, 7, QStringLiteral("个人所得税")},
      {6, 7, QStringLiteral("1.10")},
      {6, 8, QStringLiteral("2.20")},
      {0, 10, QStringLiteral("金额合计（小写）：￥3.30")},
      {0, 11, QStringLiteral("金额合计（大写）：叁元叁角整")},
      {6, 19, QStringLiteral("第 1 次打印")},
  };
  for (const auto& cell : cells) {
    SCOPED_TRACE(cell.Text.toStdString());
    EXPECT_EQ(sheet->GetCellText(cell.Column, cell.Row), cell.Text);
  }
  // This voucher has one line instead of two, so its totals stand one row higher, in 9 and 10.
  // 101005 fen are 1,010.05.
  EXPECT_EQ(sheets->GetSheet(1)->GetCellText(0, 9), QStringLiteral("金额合计（小写）：￥1,010.05"));
  EXPECT_EQ(sheets->GetSheet(1)->GetCellText(0, 10), QStringLiteral("金额合计（大写）：壹仟零壹拾元零伍分"));
  // An export leaves the same traces as a print: the numbers, joined by commas, in the voucher
  // rows and in the declaration.
  EXPECT_EQ(RowNumbers(wysbh), numbers.join(QLatin1Char(',')));
  EXPECT_EQ(DeclarationNumbers(wysbh), numbers.join(QLatin1Char(',')));
}

TEST_F(TaxPayVoucherExport, SeveralRecordsGetAFileEachAndElevenVouchersNone) {
  DeclareWithLines({110});
  const QString resident = DeclareResident();
  Load();
  ASSERT_EQ(items->GetCount(), 2);
  const QString target = Target("vouchers.xls");
  ASSERT_EQ(Manager()->ExportYHJKPZ(items.get(), target, nullptr), 0) << ErrorText();
  // With more than one record the given name is not used itself. Month and report are put before
  // the extension, so vouchers.xls becomes vouchers_202403_SB0703.xls.
  EXPECT_FALSE(QFileInfo::exists(target));
  EXPECT_TRUE(QFileInfo::exists(Target("vouchers_202403_SB0703.xls")));
  EXPECT_TRUE(QFileInfo::exists(Target("vouchers_202403_SB0701.xls")));
  EXPECT_FALSE(RowNumbers(resident).isEmpty());
}

TEST_F(TaxPayVoucherExport, MoreThanTenVouchersAreRefusedWithNothingWritten) {
  // Without a second argument each levy line gets a voucher of its own, so eleven lines are one
  // voucher over the limit of ten.
  const QString wysbh = DeclareWithLines({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  Load();
  const QString target = Target("eleven.xls");
  EXPECT_EQ(Manager()->ExportYHJKPZ(items.get(), target, nullptr), -1);
  EXPECT_EQ(Errors()->GetText(), QStringLiteral("银行端缴税凭证超过10张，无法导出。"));
  EXPECT_FALSE(QFileInfo::exists(target));
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM YHDJKPZXXB WHERE WYSBH = '%1'").arg(wysbh)), 0);
}

class TaxPayVoucherCancel : public TaxPayVoucher {
 protected:
  // Two declarations with two vouchers each, printed.
  void PrintTwoRecords() {
    first = DeclareWithLines({110, 220});
    second = DeclareResident();
    // The resident declaration's levy lines are replaced by its first line and a copy numbered 2,
    // so that it too ends up with two vouchers.
    std::vector<TLevyLine> lines = office->Office().Levies(second);
    ASSERT_FALSE(lines.empty());
    TLevyLine line = lines.front();
    line.yzpzmxxh = 2;
    lines = {lines.front(), line};
    office->Office().SetLevies(second, lines);
    Load();
    ASSERT_EQ(Manager()->PrintYHJKPZ(items.get(), nullptr), 0) << ErrorText();
    // Loaded again so that the items are read after the print has recorded its numbers; the
    // cancellations start from that state.
    Load();
  }
  QString first, second;
};

TEST_F(TaxPayVoucherCancel, FourNumbersCancelledClearEveryRecord) {
  PrintTwoRecords();
  ASSERT_EQ(OfficeNumbers(first).size() + OfficeNumbers(second).size(), 4u);
  EXPECT_EQ(Manager()->CancelYHJKPZ(items.get(), nullptr), 0) << ErrorText();
  EXPECT_EQ(Errors()->GetText(), QString());
  // The two reports keep their declarations in different tables, so each number travels with its
  // table. Voucher rows, declaration and office must all be clear.
  for (const auto& [wysbh, table] : {std::pair{first, "Kel_FJM_SBZB"}, {second, "Kel_YKYJ_SBZB"}}) {
    SCOPED_TRACE(wysbh.toStdString());
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM YHDJKPZXXB WHERE WYSBH = '%1'").arg(wysbh)), 0);
    EXPECT_EQ(DeclarationNumbers(wysbh, table), QString());
    EXPECT_TRUE(OfficeNumbers(wysbh).isEmpty());
  }
}

TEST_F(TaxPayVoucherCancel, AVoucherPaidAtTheBankStaysRecordedAndTheRestIsCancelled) {
  PrintTwoRecords();
  const QStringList numbers = OfficeNumbers(first);
  ASSERT_EQ(numbers.size(), 2);
  ASSERT_TRUE(office->Office().PayVoucherAtCounter(numbers.back()));
  // 1 reports a partial result, next to 0 for all cancelled and -1 for none. Of the four numbers
  // three are gone, and the one paid at the counter stays in its row and in its declaration.
  EXPECT_EQ(Manager()->CancelYHJKPZ(items.get(), nullptr), 1);
  EXPECT_TRUE(Errors()->GetText().startsWith(QStringLiteral("\n\r非居民代扣代缴表作废失败："))) << ErrorText();
  EXPECT_EQ(RowNumbers(first), numbers.back());
  EXPECT_EQ(DeclarationNumbers(first), numbers.back());
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM YHDJKPZXXB WHERE WYSBH = '%1'").arg(second)), 0);
}

TEST_F(TaxPayVoucherCancel, NothingToSendOrNoOfficeChangesNothing) {
  PrintTwoRecords();
  const QString before = RowNumbers(first);
  // The request count is taken first, to show that an item without voucher numbers is turned down
  // before the office is asked.
  const size_t asked = office->Office().JsonRequests().size();
  const IntfPtr<ITaxPayYHDJKPZItems> none = Manager()->NewYHDJKPZItems();
  const IntfPtr<ITaxPayYHDJKPZItem> empty = none->NewItem();
  none->Add(empty.get());
  EXPECT_EQ(Manager()->CancelYHJKPZ(none.get(), nullptr), -1);
  EXPECT_EQ(office->Office().JsonRequests().size(), asked) << "nothing was sent";

  // With the office stopped no cancellation can be confirmed, so the recorded numbers have to stay
  // as they were.
  office->Stop();
  EXPECT_EQ(Manager()->CancelYHJKPZ(items.get(), nullptr), -1);
  EXPECT_FALSE(Errors()->GetText().isEmpty());
  EXPECT_EQ(RowNumbers(first), before);
  EXPECT_EQ(DeclarationNumbers(first), before);
}

// --- the database failing at every step

class TaxPayVoucherFaultLoop : public TaxPayVoucher {
 protected:
  // Runs the operation failing at step 1, 2, 3 ... until it gets through;
  // after each run the voucher rows and the declaration agree.
  void RunUntilItSucceeds(const char* name, const std::function<void()>& prepare, const std::function<int32_t()>& run,
                          const std::function<void()>& agree) {
    SCOPED_TRACE(name);
    for (int step = 1; step <= 60; ++step) {
      SCOPED_TRACE(step);
      prepare();
      // Armed only after prepare, so that its own database steps are neither counted nor made to
      // fail.
      ArmDatabaseFault(step);
      const int32_t result = run();
      // Tells whether the run got as far as the armed step. An operation of four steps fails for 1
      // to 4; armed for 5, the counter stops at 4 and the loop ends with the success checks. The
      // fault is disarmed before the checks, which need a working database.
      const bool failedThere = DatabaseFaultSteps() >= step;
      ArmDatabaseFault(0);
      EXPECT_EQ(Scalar(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
      agree();
      if (!failedThere) {
        EXPECT_GT(step, 1) << "the operation wrote nothing the countdown could fail";
        EXPECT_EQ(result, 0) << ErrorText();
        return;
      }
      EXPECT_NE(result, 0) << "a failed step was reported as success";
      // An ASSERT inside prepare only leaves that lambda, so this is also what stops the loop
      // after a fatal failure there.
      if (::testing::Test::HasFailure()) return;
    }
    ADD_FAILURE() << "still failing after 60 steps";
  }
  QString wysbh;
};

TEST_F(TaxPayVoucherFaultLoop, PrintingExportAndCancellationKeepRowsAndDeclarationTogether) {
  wysbh = DeclareWithLines({110, 220});
  const auto reload = [&] { Load(); };
  // The current row holds the declaration's numbers.
  const auto current = [&] {
    // No numbers on either side also counts as agreement, as when a failed first print has
    // recorded nothing.
    EXPECT_EQ(RowNumbers(wysbh), DeclarationNumbers(wysbh)) << "the voucher rows and the declaration disagree";
  };
  RunUntilItSucceeds(
      "PrintYHJKPZ", reload, [&] { return Manager()->PrintYHJKPZ(items.get(), nullptr); }, current);
  const QString target = root.Path() + QStringLiteral("/loop.xls");
  RunUntilItSucceeds(
      "ExportYHJKPZ", reload, [&] { return Manager()->ExportYHJKPZ(items.get(), target, nullptr); }, current);

  // Each cancellation starts from vouchers the office still holds: one it
  // cancelled while the client failed to record that is printed anew.
  QString held;
  const auto printed = [&] {
    Load();
    // Only the first of the comma-separated numbers is looked up: "A,B" gives "A". An item without
    // numbers gives an empty text, which leads to a new print as well.
    if (!OfficeNumbers(wysbh).contains(items->GetItem(0)->GetYHDZSPHM().section(u',', 0, 0))) {
      ASSERT_EQ(Manager()->PrintYHJKPZ(items.get(), nullptr), 0) << ErrorText();
      Load();
    }
    // Remembered before the run, because a successful cancellation removes the numbers that
    // cancelledOrNot has to look for.
    held = items->GetItem(0)->GetYHDZSPHM();
  };
  // The numbers are either still the declaration's and in their rows, or gone from both.
  const auto cancelledOrNot = [&] {
    // The row keeps the joined numbers as one text, so held is compared whole.
    const int rows = Count(
        QStringLiteral("SELECT COUNT(*) FROM YHDJKPZXXB WHERE WYSBH = '%1' AND YHDZSPHM = '%2'").arg(wysbh, held));
    const QString declared = DeclarationNumbers(wysbh);
    EXPECT_TRUE((declared == held && rows > 0) || (declared.isEmpty() && rows == 0))
        << declared.toStdString() << " / " << rows << " rows of " << held.toStdString();
  };
  RunUntilItSucceeds(
      "CancelYHJKPZ", printed, [&] { return Manager()->CancelYHJKPZ(items.get(), nullptr); }, cancelledOrNot);
  // cancelledOrNot also accepts vouchers that are still held, so the end state is checked
  // separately: the last run, with no step failing, must have cleared the declaration.
  EXPECT_EQ(DeclarationNumbers(wysbh), QString());
}

}  // namespace
