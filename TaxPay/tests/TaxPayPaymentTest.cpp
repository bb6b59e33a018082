// Paying in one exchange with the tax office, and the deduction answers made
// by the tests: what is deducted, what the batches, levy lines and
// declarations then hold, and what stays as it was when nothing is stored.

#include "TaxPayPaymentFixture.h"

#include "Platform/Json.h"
#include "Platform/XmlDocument.h"

#include <QFile>

namespace {

using TaxPayPayment = TaxPayPaymentTest;

TEST_F(TaxPayPayment, APaymentDeductsEveryLineOnceAndMarksTheDeclarationPaid) {
  Prepare();
  const qint64 before = Balance();
  ASSERT_EQ(Manager()->PayTax(agreement.get(), batches, nullptr), 0) << ErrorText();
  const IntfPtr<ITaxPayG3PCItem> batch = batches->GetItem(0);
  EXPECT_EQ(batch->GetKKFHDM(), QStringLiteral("000"));
  EXPECT_EQ(batch->GetJKZT(), KKFKBZ_Deducted);
  EXPECT_FALSE(batch->GetDZSPHM().isEmpty());
  EXPECT_EQ(batch->GetSJSE(), Currency(1030));
  // The office counts in hundredths and the records in whole units with decimals: 30 + 1000 =
  // 1030.00 there is 103000 here.
  EXPECT_EQ(Balance(), before - 103000);
  EXPECT_EQ(Record()->GetKKFKBZ(), KKFKBZ_Deducted);
  EXPECT_EQ(Record()->GetKKFKXX(), QStringLiteral("缴款成功，扣款金额[1030.00]！"));
  EXPECT_EQ(Record()->GetYKJSE(), Currency(1030));
  // The error list carries the success message too, so a filled list does not mean that the
  // payment failed; the return value of 0 tells that.
  EXPECT_EQ(Errors()->GetText(), QStringLiteral("[2024年03月][非居民代扣代缴表]缴款成功，扣款金额[1030.00]！\r\n"));
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM JKZB WHERE KJYWRID = 7 AND SFXYH = '%1'").arg(kAgreement)), 1);
  // One payment record stands for the batch, and each of the two levy lines, the 30 and the 1000,
  // has its own paid row.
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM JKMX WHERE KJYWRID = 7 AND SJSE > 0")), 2);

  // The same vouchers paid again: the office tells the earlier deduction and takes nothing.
  const IntfPtr<ITaxPayG3PCItems> again = Manager()->NewPCItems();
  // The copy names the declaration, voucher, month and report but has no levy lines and no result,
  // so nothing in it shows that the voucher is paid; only the office can know.
  const IntfPtr<ITaxPayG3PCItem> copy = again->Add();
  copy->SetWYSBH(batch->GetWYSBH());
  copy->SetYZPZXH(batch->GetYZPZXH());
  copy->SetSDYF(kMonth);
  copy->SetBBLB(QStringLiteral("SB0703"));
  IntfPtr<ITaxPayG3PCItems> held = again;
  // An earlier deduction counts as success, so the answer is 0 although the balance below does not
  // move a second time.
  EXPECT_EQ(Manager()->PayTax(agreement.get(), held, nullptr), 0) << ErrorText();
  EXPECT_EQ(Balance(), before - 103000);
}

TEST_F(TaxPayPayment, ARefusedPaymentLeavesTheBalanceAndMarksTheDeclarationFailed) {
  Prepare();
  office->Office().SetBalance(kAgentDjxh, kAgreement, 0);
  // With a balance of 0 no line can be taken, so the answer is -1 and not the 2 of a payment in
  // part.
  EXPECT_EQ(Manager()->PayTax(agreement.get(), batches, nullptr), -1);
  EXPECT_EQ(batches->GetItem(0)->GetKKFHDM(), QStringLiteral("002"));
  // A refusal by the bank marks the declaration as failed, unlike a payment that never left or is
  // still waiting, which leaves it at not deducted.
  EXPECT_EQ(Record()->GetKKFKBZ(), KKFKBZ_Failed);
  EXPECT_EQ(Record()->GetKKFKXX(), QStringLiteral("缴款失败，失败原因[账户余额不足]！"));
  EXPECT_EQ(Record()->GetYKJSE(), Currency(0));
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM JKMX WHERE SJSE > 0")), 0) << "no line paid";
  EXPECT_EQ(Balance(), 0);
}

TEST_F(TaxPayPayment, ABalanceForTheFirstLineOnlyPaysInPart) {
  Prepare();
  // The lines in the office's order; the balance covers the first.
  const std::vector<TLevyLine> lines = office->Office().Levies(wysbh);
  // Both entries are indexed below, so the test has to stop here if the office holds any other
  // number of lines.
  ASSERT_EQ(lines.size(), 2u);
  // The line's ybtse is in the same unit as the balance, so it is passed on without conversion and
  // leaves exactly nothing for the second line.
  office->Office().SetBalance(kAgentDjxh, kAgreement, lines[0].ybtse);
  EXPECT_EQ(Manager()->PayTax(agreement.get(), batches, nullptr), 2) << ErrorText();
  EXPECT_EQ(batches->GetItem(0)->GetKKFHDM(), QStringLiteral("001"));
  // After a payment in part the declaration still stands at not deducted, although one of its
  // lines is paid; only the message tells of the amount taken.
  EXPECT_EQ(Record()->GetKKFKBZ(), KKFKBZ_NotDeducted);
  // Only the start of the message is compared, because the amount is 30 or 1000 depending on which
  // line the office takes first.
  EXPECT_TRUE(Record()->GetKKFKXX().startsWith(QStringLiteral("部分扣款成功，已缴金额[")));
  EXPECT_EQ(Balance(), 0);

  // The next owed-tax download brings the second line only; paying it completes the payment.
  ASSERT_EQ(Manager()->DownLoadMX(batches, Months(kMonth, kMonth).get(), nullptr), 0) << ErrorText();
  ASSERT_EQ(batches->GetCount(), 1);
  ASSERT_EQ(batches->GetItem(0)->GetZSPMItems()->GetCount(), 1);
  EXPECT_EQ(batches->GetItem(0)->GetZSPMItems()->GetItem(0)->GetYZPZMXXH(), lines[1].yzpzmxxh);
  // The balance now covers the second line and no more, so the 0 below also shows that the first
  // line is not charged again. The amounts come from the list read before the first payment.
  office->Office().SetBalance(kAgentDjxh, kAgreement, lines[1].ybtse);
  EXPECT_EQ(Manager()->PayTax(agreement.get(), batches, nullptr), 0) << ErrorText();
  EXPECT_EQ(Record()->GetKKFKBZ(), KKFKBZ_Deducted);
}

TEST_F(TaxPayPayment, APaymentThatDidNotLeaveStoresNothing) {
  Prepare();
  // Kept from before the first failure, so that both rounds are compared with the message the
  // declaration had originally.
  const QString stored = Record()->GetKKFKXX();
  for (int failure : {9001, 9002}) {
    SCOPED_TRACE(failure);
    // The failure is set for the deduction service alone; the declaration and the downloads in
    // Prepare have already gone through.
    office->Office().InjectFailure(QStringLiteral("6044"), failure);
    EXPECT_EQ(Manager()->PayTax(agreement.get(), batches, nullptr), -1);
    // The injected code reaches the caller unchanged as the first entry of the error list.
    EXPECT_EQ(Errors()->GetErrorCode(0), failure);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM JKZB")), 0);
    // A request that did not leave says nothing about the bank's decision, so the state is not
    // deducted and not failed, and the month can be paid again.
    EXPECT_EQ(Record()->GetKKFKBZ(), KKFKBZ_NotDeducted);
    EXPECT_EQ(Record()->GetKKFKXX(), stored);
  }
}

// The bank keeps the office waiting: the deduction comes back with the declaration's feedback.
class TaxPayBankWaits : public TaxPayPaymentTest {
 protected:
  void PaidThroughTheFeedback(bool residentMonth) {
    Prepare(residentMonth);
    // A failed ASSERT inside Prepare returns from Prepare only, and the test would go on here. The
    // list is still null if the preparation stopped before the owed tax was downloaded.
    if (!batches) return;
    const qint64 before = Balance();
    office->Office().SetBankAnswer(kAgentDjxh, kAgreement, {TBankAnswer::baTimeout, {}});
    // The answer is -1 although nothing was refused: the outcome is open, and the checks below
    // want the declaration left at not deducted and the balance untouched.
    EXPECT_EQ(Manager()->PayTax(agreement.get(), batches, nullptr), -1);
    EXPECT_TRUE(Errors()->GetText().contains(QStringLiteral("如上报表由于局端处理繁忙未获取到扣款成功反馈，")))
        << ErrorText();
    EXPECT_EQ(Record()->GetKKFKBZ(), KKFKBZ_NotDeducted);
    EXPECT_EQ(Balance(), before);
    // Paying again while the bank keeps the office waiting is refused.
    EXPECT_EQ(Manager()->PayTax(agreement.get(), batches, nullptr), -1);
    EXPECT_TRUE(Errors()->GetText().contains(QStringLiteral("该应征凭证正在扣款中"))) << ErrorText();

    // The bank answers: the month's feedback brings the payment.
    office->Office().SetBankAnswer(kAgentDjxh, kAgreement, {TBankAnswer::baSuccess, {}});
    EXPECT_EQ(Manager()->FeedBack(Months(kMonth, kMonth).get(), nullptr), 0) << ErrorText();
    EXPECT_EQ(Record()->GetKKFKBZ(), KKFKBZ_Deducted);
    // This is the short text that comes with the feedback, not the message with the amount that a
    // direct payment writes.
    EXPECT_EQ(Record()->GetKKFKXX(), QStringLiteral("扣款成功"));
    EXPECT_LT(Balance(), before);
    // The paid tax times 100 has to equal what left the balance. Comparing the two, and not a
    // fixed sum, lets the same steps serve the resident and the non-resident month.
    EXPECT_EQ(Record()->GetYKJSE().ToDouble() * 100, static_cast<double>(before - Balance()));
  }
};

TEST_F(TaxPayBankWaits, ANonResidentDeductionComesBackWithTheFeedback) { PaidThroughTheFeedback(false); }

TEST_F(TaxPayBankWaits, AResidentDeductionComesBackWithTheFeedback) { PaidThroughTheFeedback(true); }

TEST_F(TaxPayPayment, FeedbackNeedsADeclaredMonthInTheRange) {
  // Nothing has been declared yet in this test, so the range finds no record, and that is reported
  // as an error and not as an empty success.
  EXPECT_EQ(Manager()->FeedBack(Months(QStringLiteral("202403"), QString()).get(), nullptr), -1);
  ASSERT_EQ(Errors()->GetCount(), 1);
  EXPECT_EQ(Errors()->GetErrorCode(0), 2002007);
  EXPECT_EQ(Errors()->GetErrorText(0), QStringLiteral("不存在需要获取反馈的记录！"));
  DeclareNonResident();
  // A declared month is enough: the feedback succeeds even though no payment was ever started for
  // it.
  EXPECT_EQ(Manager()->FeedBack(Months(kMonth, kMonth).get(), nullptr), 0) << ErrorText();
}

// --- answers and states made by the tests, on a manager of the test's own

class TaxPayAnswer : public TaxPayStepsTest {
 protected:
  // W1 is a non-resident declaration with voucher V1 and W2 a resident one with voucher V2, kept
  // in different tables. Each batch starts with one levy line, number 1, owing 50. The tests rely
  // on the order: item 0 is W1 and item 1 is W2.
  void SetUp() override {
    TaxPayStepsTest::SetUp();
    AddDeclaration({.table = "Kel_FJM_SBZB", .month = "202403", .wysbh = "W1"});
    AddDeclaration({.table = "Kel_YKYJ_SBZB", .month = "202402", .wysbh = "W2"});
    batches = manager->NewPCItems();
    for (const auto& [wysbh, voucher, month, report] :
         {std::tuple{"W1", "V1", "202403", "SB0703"}, {"W2", "V2", "202402", "SB0701"}}) {
      const IntfPtr<ITaxPayG3PCItem> batch = batches->Add();
      batch->SetWYSBH(QLatin1String(wysbh));
      batch->SetYZPZXH(QLatin1String(voucher));
      batch->SetSDYF(QLatin1String(month));
      batch->SetBBLB(QLatin1String(report));
      const IntfPtr<ITaxPayG3ZSPMItem> line = batch->GetZSPMItems()->Add();
      line->SetYZPZMXXH(1);
      line->SetYBTSE(Currency(50));
    }
  }
  // The list came from the manager, so it is let go before the base class tears down.
  void TearDown() override {
    batches = nullptr;
    TaxPayStepsTest::TearDown();
  }
  // Empty records give a grid without entries, which is how the tests make an answer of the wrong
  // shape.
  QString Answer(const QByteArray& records) {
    return WriteFile(root.Path() + QStringLiteral("/kkfk.xml"),
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?><taxML><yzxxGrid>" + records + "</yzxxGrid></taxML>");
  }
  // Builds one deduction record. An empty code leaves the kkfhDm element out altogether, which
  // differs from writing it empty. The lines argument is put behind the voucher number inside a
  // single levy entry, so an empty one still gives an entry, but without line number or amount.
  static QByteArray Record(const char* voucher, const char* code, const char* amount, const char* lines) {
    QByteArray record = "<yzxxGridlb>";
    if (*code) record += QByteArray("<kkfhDm>") + code + "</kkfhDm>";
    record += QByteArray("<sjse>") + amount + "</sjse><dzsphm>T" + voucher + "</dzsphm><szmxGrid><szmxGridlb><yzpzxh>" +
              voucher + "</yzpzxh>" + lines + "</szmxGridlb></szmxGrid></yzxxGridlb>";
    return record;
  }
  // The answer in one of its two forms: the "6044" answer file, or the
  // "J023" result with the same records as "kkfkLb".
  enum TForm { fmFile, fmJson };
  // Both forms start from the same XML records, so a case is written once and has to give the same
  // outcome on either path.
  int32_t Apply(TForm form, const QByteArray& records) {
    if (form == fmFile) return manager->DealKKFK(batches.get(), Answer(records));
    const TJsonValue data = JsonOf(records);
    return manager->DealWithKKFK_JSON(batches.get(), &data);
  }
  // Fields become strings of the same name, except that kkfhDm turns into kkfhdm and szmxGrid into
  // the array szmxLb. Record("V1", "000", "50", "") gives kkfhdm "000", sjse "50", dzsphm "TV1"
  // and szmxLb with the one object yzpzxh "V1".
  static TJsonValue JsonOf(const QByteArray& records) {
    TXmlDocument document;
    // XML allows one root element only, so the records, of which there may be several or none, are
    // wrapped in one.
    document.LoadFromBuffer("<r>" + records + "</r>");
    TJsonValue list = TJsonValue::Array();
    const TXmlNode root = document.DocumentElement();
    for (int r = 0; r < root.ChildCount(); ++r) {
      TJsonValue record = TJsonValue::Object();
      TJsonValue lines = TJsonValue::Array();
      for (int f = 0; f < root.Child(r).ChildCount(); ++f) {
        const TXmlNode field = root.Child(r).Child(f);
        if (field.NodeName() != QLatin1String("szmxGrid")) {
          record.Set(field.NodeName() == QLatin1String("kkfhDm") ? QStringLiteral("kkfhdm") : field.NodeName(),
                     field.Text());
          continue;
        }
        for (int l = 0; l < field.ChildCount(); ++l) {
          TJsonValue line = TJsonValue::Object();
          for (int v = 0; v < field.Child(l).ChildCount(); ++v)
            line.Set(field.Child(l).Child(v).NodeName(), field.Child(l).Child(v).Text());
          lines.Append(std::move(line));
        }
      }
      record.Set(QStringLiteral("szmxLb"), std::move(lines));
      list.Append(std::move(record));
    }
    TJsonValue data = TJsonValue::Object();
    // Without records the array is still set but empty, matching the empty grid of the file form.
    data.Set(QStringLiteral("kkfkLb"), std::move(list));
    return data;
  }
  std::string ManagerErrors() { return manager->GetErrorInfo()->GetText().toStdString(); }
  int32_t Stored(const char* wysbh) {
    return Count(QStringLiteral("SELECT COUNT(*) FROM JKZB WHERE WYSBH = '%1'").arg(QLatin1String(wysbh)));
  }

  IntfPtr<ITaxPayG3PCItems> batches;
};

TEST_F(TaxPayAnswer, TheRequestFileNamesEveryVoucherInOrderWithItsValuesEscaped) {
  const IntfPtr<ITaxPayG3XYItem> agreement = manager->NewXYItems()->NewItem();
  agreement->SetDJXH(QStringLiteral("101"));
  agreement->SetSFXYH(QStringLiteral("A&B<1"));
  agreement->SetSKSSSWJGDM(QStringLiteral("13101"));
  QString path;
  ASSERT_EQ(manager->BuildKKQQFile(path, *agreement, *batches), 0) << ManagerErrors();
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The file is compared byte by byte, so the blanks between the elements count as well. In the
  // agreement number & and < arrive as entities; written raw they would break the XML.
  EXPECT_EQ(file.readAll(),
            QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><kkqq>  <djxh>101</djxh>  <yzpzxhGrid>    "
                       "<yzpzxhGridlb>  <yzpzxh>V1</yzpzxh></yzpzxhGridlb><yzpzxhGridlb>  <yzpzxh>V2</yzpzxh>"
                       "</yzpzxhGridlb>  </yzpzxhGrid>  <sfxyh>A&amp;B&lt;1</sfxyh>  <zgswjgDm>13101</zgswjgDm>  "
                       "<lrrDm>99999999999</lrrDm></kkqq>"));
  EXPECT_TRUE(path.endsWith(QStringLiteral("/kkqq.xml")));
  const IntfPtr<ITaxPayG3PCItems> none = manager->NewPCItems();
  // An empty list is refused with an error of its own, so no request without vouchers is built.
  EXPECT_EQ(manager->BuildKKQQFile(path, *agreement, *none), -1);
  EXPECT_EQ(manager->GetErrorInfo()->GetErrorCode(0), 2006007);
}

TEST_F(TaxPayAnswer, TheWorstOutcomeOfAnyBatchCountsAndOnlyDeductedLinesArePaid) {
  struct TCase {
    const char* name;
    QByteArray records;
    // 2 stands for a payment in part and -1 for the cases in which a batch is wholly unpaid, even
    // if the other one was deducted.
    int32_t result;
    // Joined by one blank, so "000 " with its trailing blank means that the second batch has no
    // code.
    const char* codes;  // the two batches' result codes
    double paid;        // the first batch's paid tax
  };
  const TCase cases[] = {
      {"one deducted and one not: in part",
       Record("V1", "000", "30", "<yzpzmxxh>1</yzpzmxxh><ybtse>30</ybtse>") +
           Record("V1", "001", "20", "<yzpzmxxh>2</yzpzmxxh><ybtse>20</ybtse>") + Record("V2", "000", "50", ""),
       2, "001 000", 30},
      {"a record without its code is not deducted", Record("V1", "", "50", "") + Record("V2", "000", "50", ""), -1,
       "002 000", 0},
      {"the first refused, the last paid: not all paid", Record("V1", "002", "0", "") + Record("V2", "000", "50", ""),
       -1, "002 000", 0},
      {"a batch the answer leaves out counts as unpaid", Record("V1", "000", "50", ""), -1, "000 ", 50},
  };
  for (const TForm form : {fmFile, fmJson}) {
    SCOPED_TRACE(form == fmFile ? "the answer file" : "the JSON result");
    for (const TCase& c : cases) {
      SCOPED_TRACE(c.name);
      // The same two batches run through every case in both forms. Without this, the last case
      // would still show the 000 that V2 got from the case before, where an empty code is
      // expected.
      for (int i = 0; i < batches->GetCount(); ++i) {
        batches->GetItem(i)->SetKKFHDM({});
        batches->GetItem(i)->SetSJSE({});
      }
      EXPECT_EQ(Apply(form, c.records), c.result) << ManagerErrors();
      EXPECT_EQ(batches->GetItem(0)->GetKKFHDM() + QLatin1Char(' ') + batches->GetItem(1)->GetKKFHDM(),
                QString::fromLatin1(c.codes));
      EXPECT_EQ(batches->GetItem(0)->GetSJSE(), Currency(c.paid));
    }
    // Lines: a missing number is line 0, one that is no number line -1; only deducted lines are paid.
    batches->GetItem(0)->GetZSPMItems()->Clear();
    EXPECT_EQ(Apply(form, Record("V1", "000", "5", "<ybtse>5</ybtse>") +
                              Record("V1", "002", "0", "<yzpzmxxh>x</yzpzmxxh><ybtse>7</ybtse>") +
                              Record("V2", "000", "50", "")),
              2);
    const IntfPtr<ITaxPayG3ZSPMItems> lines = batches->GetItem(0)->GetZSPMItems();
    // The index goes straight into GetItem, so a line that was not found has to end the test here.
    ASSERT_GE(lines->IndexOfYZPZMXXH(0), 0);
    EXPECT_EQ(lines->GetItem(lines->IndexOfYZPZMXXH(0))->GetSJSE(), Currency(5));
    ASSERT_GE(lines->IndexOfYZPZMXXH(-1), 0);
    // The refused line owes 7 but gets a paid tax of 0: the amount in the answer counts only
    // together with the code 000.
    EXPECT_EQ(lines->GetItem(lines->IndexOfYZPZMXXH(-1))->GetSJSE(), Currency(0));
  }
}

TEST_F(TaxPayAnswer, AnUnknownVoucherStoresNothingAndLeavesTheBatchesAsTheyWere) {
  for (const TForm form : {fmFile, fmJson}) {
    SCOPED_TRACE(form == fmFile ? "the answer file" : "the JSON result");
    // The checks read entry 0, the oldest one, so errors from the previous form have to be gone
    // first.
    manager->GetErrorInfo()->Clear();
    // The good record for V1 comes before the unknown V9. Filling the batches while reading would
    // already have changed V1 when V9 turns up, so the whole answer has to be checked before
    // anything is taken over.
    EXPECT_EQ(Apply(form, Record("V1", "000", "50", "") + Record("V9", "000", "5", "")), -1);
    EXPECT_EQ(manager->GetErrorInfo()->GetErrorCode(0), 2006012);
    EXPECT_EQ(batches->GetItem(0)->GetKKFHDM(), QString());
    EXPECT_EQ(batches->GetItem(0)->GetSJSE(), Currency(0));
    EXPECT_EQ(Stored("W1"), 0);
    // A result without deductions has the wrong shape.
    manager->GetErrorInfo()->Clear();
    EXPECT_EQ(Apply(form, ""), -1);
    EXPECT_EQ(manager->GetErrorInfo()->GetErrorCode(0), 2006005);
  }
  // The JSON null brings no result and no message of the answer's own.
  manager->GetErrorInfo()->Clear();
  const TJsonValue none;
  EXPECT_EQ(manager->DealWithKKFK_JSON(batches.get(), &none), -1);
  EXPECT_EQ(manager->GetErrorInfo()->GetCount(), 0);
  manager->GetErrorInfo()->Clear();
  // A file that does not exist has its own error code, apart from that of a file without
  // deductions.
  EXPECT_EQ(manager->DealKKFK(batches.get(), root.Path() + QStringLiteral("/none.xml")), -1);
  EXPECT_EQ(manager->GetErrorInfo()->GetErrorCode(0), 2006016);
}

TEST_F(TaxPayAnswer, EachResultCodeGivesItsStateAndTheLastMessageIsTheLists) {
  const IntfPtr<IErrorInfo> errors = manager->GetErrorInfo();
  // The results are set by hand, with no answer applied, so only the step from result code to
  // state and message is tested.
  batches->GetItem(0)->SetKKFHDM(QStringLiteral("000"));
  batches->GetItem(0)->SetSJSE(Currency(50));
  batches->GetItem(1)->SetKKFHDM(QStringLiteral("002"));
  batches->GetItem(1)->SetKKFHMC(QStringLiteral("账户余额不足"));
  ASSERT_EQ(manager->UpadteJKZT(*batches), 0) << ManagerErrors();
  manager->DropTableNotices();
  EXPECT_EQ(batches->GetItem(0)->GetJKZT(), KKFKBZ_Deducted);
  EXPECT_EQ(batches->GetItem(1)->GetJKZT(), KKFKBZ_Failed);
  EXPECT_EQ(Count(QStringLiteral("SELECT KKFKBZ FROM Kel_FJM_SBZB WHERE WYSBH = 'W1'")), KKFKBZ_Deducted);
  EXPECT_EQ(Count(QStringLiteral("SELECT KKFKBZ FROM Kel_YKYJ_SBZB WHERE WYSBH = 'W2'")), KKFKBZ_Failed);
  // The success message of the first batch is not in the list: each message replaces the one
  // before, and the second batch comes last.
  EXPECT_EQ(errors->GetText(),
            QStringLiteral("[2024年02月][综合所得预扣预缴表]缴款失败，失败原因[账户余额不足]！\r\n"));

  // A last batch without a code keeps the text; "003" waits without a message; an unknown code keeps the state.
  batches->GetItem(0)->SetKKFHDM(QStringLiteral("003"));
  batches->GetItem(1)->SetKKFHDM({});
  ASSERT_EQ(manager->UpadteJKZT(*batches), 0);
  manager->DropTableNotices();
  EXPECT_EQ(batches->GetItem(0)->GetJKZT(), KKFKBZ_Processing);
  // Waiting also empties the message stored with the declaration, so the success text from the
  // first update does not stay beside the new state.
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Kel_FJM_SBZB WHERE WYSBH = 'W1' AND KKFKXX = ''")), 1);
  // A batch without a code goes back from failed to not deducted, while the message list still
  // shows its old failure.
  EXPECT_EQ(batches->GetItem(1)->GetJKZT(), KKFKBZ_NotDeducted);
  EXPECT_EQ(errors->GetText(),
            QStringLiteral("[2024年02月][综合所得预扣预缴表]缴款失败，失败原因[账户余额不足]！\r\n"));
  // The code 009 meets a batch that is already processing; the state has to stay there and not
  // fall back to a default.
  batches->GetItem(0)->SetKKFHDM(QStringLiteral("009"));
  ASSERT_EQ(manager->UpadteJKZT(*batches), 0);
  manager->DropTableNotices();
  EXPECT_EQ(batches->GetItem(0)->GetJKZT(), KKFKBZ_Processing) << "an unknown code keeps the state";
}

}  // namespace
