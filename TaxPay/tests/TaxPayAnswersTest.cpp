// Answer files made by the tests, read as the downloads read the tax
// office's: what makes an answer unusable, and what of a usable one is kept.

#include "TaxPayTestSupport.h"

namespace {

class TaxPayAnswers : public TaxPayStepsTest {
 protected:
  // The file name is fixed, so a second answer in the same test takes the place of the first; use
  // one before making the next.
  QString Answer(const QByteArray& body) {
    return WriteFile(root.Path() + QStringLiteral("/answer.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body);
  }
};

TEST_F(TaxPayAnswers, AnAgreementAnswerNeedsItsRowsAndItsElementsExactlyNamed) {
  const IntfPtr<ITaxPayG3XYItems> list = manager->NewXYItems();
  // The grid is there but holds no sfxyxxGridlb row. That is reported as 2006010, apart from the
  // 2006011 given below for a file that does not exist.
  EXPECT_EQ(manager->DoSaveXY(Answer("<taxML><sfxyxxGrid><other/></sfxyxxGrid></taxML>"), *list), -1);
  EXPECT_EQ(manager->GetErrorInfo()->GetErrorCode(0), 2006010);
  EXPECT_EQ(manager->GetErrorInfo()->GetErrorText(0),
            QStringLiteral("处理三方协议信息出错！具体信息：三方协议信息文件不合法！"));
  // Cleared so that entry 0 belongs to the next call and is not left over from this one.
  manager->GetErrorInfo()->Clear();
  EXPECT_EQ(manager->DoSaveXY(root.Path() + QStringLiteral("/none.xml"), *list), -1);
  EXPECT_EQ(manager->GetErrorInfo()->GetErrorCode(0), 2006011);

  manager->GetErrorInfo()->Clear();
  ASSERT_EQ(manager->DoSaveXY(Answer("<taxML><sfxyxxGrid><sfxyxxGridlb><sfxyh>A</sfxyh><sfxyyztgrq>2020-01-01"
                                     "</sfxyyztgrq><jkzh> 6222 </jkzh></sfxyxxGridlb></sfxyxxGrid></taxML>"),
                              *list),
            0)
      << manager->GetErrorInfo()->GetText().toStdString();
  ASSERT_EQ(list->GetCount(), 1);
  EXPECT_EQ(list->GetItem(0)->GetSFXYYZTGRQ(), QString()) << "an element in another letter case is not read";
  EXPECT_EQ(list->GetItem(0)->GetJKZH(), QStringLiteral("6222")) << "trimmed";
  // The agreement must reach the table as well as the list passed in.
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM SFXY WHERE KJYWRID = 7 AND SFXYH = 'A'")), 1);
}

TEST_F(TaxPayAnswers, OwedTaxLinesOfDeclarationsNotAskedAboutAreSkippedAndTheOthersKept) {
  // The ykjse of 4 differs on purpose from the 10 in the answer's yjse, so the checks below can
  // tell which of the two ends up in the batch's SJSE.
  AddDeclaration({.table = "Kel_FJM_SBZB", .month = "202403", .wysbh = "W1", .ybtse = 99, .ykjse = 4});
  // Not accepted: not asked about.
  AddDeclaration({.table = "Kel_YKYJ_SBZB", .month = "202403", .wysbh = "W2", .sbfkbz = SBFKBZ_Failed});
  const IntfPtr<ITaxPayG3PCQueryCondition> month = Months(QStringLiteral("202403"), QStringLiteral("202403"));
  const IntfPtr<ITaxPayG3PCItems> list = manager->NewPCItems();

  // A grid without lines gives 2006005; the missing file below gives 2006004.
  EXPECT_EQ(manager->DoSaveMX(*month, Answer("<taxML><yzxxGrid></yzxxGrid></taxML>"), *list), -1);
  EXPECT_EQ(manager->GetErrorInfo()->GetErrorCode(0), 2006005);
  manager->GetErrorInfo()->Clear();
  EXPECT_EQ(manager->DoSaveMX(*month, root.Path() + QStringLiteral("/none.xml"), *list), -1);
  EXPECT_EQ(manager->GetErrorInfo()->GetErrorCode(0), 2006004);

  manager->GetErrorInfo()->Clear();
  // Two lines belong to W1, one names W9, which was not set up, one names W2, which was not
  // accepted, and one has no wysbh at all. Just the two W1 lines may reach the list.
  const QByteArray lines =
      "<taxML><yzxxGrid>"
      "<yzxxGridlb><wysbh>W1</wysbh><yzpzxh>V1</yzpzxh><yzpzmxxh>1</yzpzmxxh><ybtse>60.004</ybtse><sl1>0.03</sl1>"
      "<jkqx>2024-04-15</jkqx><yjse>10</yjse></yzxxGridlb>"
      "<yzxxGridlb><wysbh>W9</wysbh><ybtse>5</ybtse></yzxxGridlb>"
      "<yzxxGridlb><wysbh>W2</wysbh><ybtse>5</ybtse></yzxxGridlb>"
      "<yzxxGridlb><ybtse>7</ybtse></yzxxGridlb>"
      "<yzxxGridlb><wysbh>W1</wysbh><yzpzmxxh>x</yzpzmxxh><ybtse>39</ybtse><jkqx>2024-04-16</jkqx></yzxxGridlb>"
      "</yzxxGrid></taxML>";
  ASSERT_EQ(manager->DoSaveMX(*month, Answer(lines), *list), 0) << manager->GetErrorInfo()->GetText().toStdString();
  ASSERT_EQ(list->GetCount(), 1);
  const IntfPtr<ITaxPayG3PCItem> batch = list->GetItem(0);
  // The second W1 line has no yzpzxh and must not blank the number taken from the first.
  EXPECT_EQ(batch->GetYZPZXH(), QStringLiteral("V1"));
  EXPECT_EQ(batch->GetBBLB(), QStringLiteral("SB0703"));
  // Each line is rounded to two decimals before it is added: 60.004 counts as 60.00. Adding first
  // would give 99.004 and fail here.
  EXPECT_EQ(batch->GetYBTSE(), Currency(99)) << "60.00 + 39";
  EXPECT_EQ(batch->GetSJSEHZ(), Currency(10));
  EXPECT_EQ(batch->GetSJSE(), Currency(4)) << "the declaration's withheld tax";
  EXPECT_EQ(batch->GetJKQX(), EncodeDate(2024, 4, 16)) << "the last line's";
  ASSERT_EQ(batch->GetZSPMItems()->GetCount(), 2);
  // The answer's fraction 0.03 becomes 3 percent.
  EXPECT_EQ(batch->GetZSPMItems()->GetItem(0)->GetSL(), Currency(3));
  EXPECT_EQ(batch->GetZSPMItems()->GetItem(1)->GetYZPZMXXH(), -1) << "a line number that is no number";
  // The line without a wysbh is dropped silently, which is why three skipped lines give two
  // warnings.
  ASSERT_EQ(manager->GetErrorInfo()->GetCount(), 2) << "one warning per skipped declaration";
  EXPECT_TRUE(manager->GetErrorInfo()->GetErrorText(0).contains(QStringLiteral("W9")));
  EXPECT_TRUE(manager->GetErrorInfo()->GetErrorText(1).contains(QStringLiteral("W2")));
}

}  // namespace
