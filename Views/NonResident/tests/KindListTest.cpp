// The income kinds' lists and edit dialogs opened through the host as a user
// opens them: the main road from the centre through the wage list and its
// dialog back to the centre, and every kind's list with its own dialog.

#include "CentreFixture.h"

#include "Common/Framework/CodeDictIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TaxNsrManagerIntf.h"
#include "Platform/UI/ListBox.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/WindowHandles.h"

namespace {

// The code that ClickEntry gets below to open the centre, from which the test reaches the wage
// list.
const QString kCentreCode = QStringLiteral("M9300-09-01-00-00");

class KindListTest : public CentreTest {
 protected:
  // The wage rows are cleared and the sums updated before anything opens, so the centre starts
  // without wage figures. GH is set by SQL to the text that ChoosePerson later enters, and Reset
  // comes last, after the register has been changed.
  void SetUp() override {
    CentreTest::SetUp();
    Exec(QStringLiteral("DELETE FROM Kel_FJM_LDSDB"));
    UpdateSums();
    AddPerson(QStringLiteral("E1001"), QStringLiteral("测试一"));
    Exec(QStringLiteral("UPDATE NSRJCXXZB SET GH = 'E1001' WHERE NSRID = 'E1001'"));
    TaxNsrManager()->Reset();
  }
};

}  // namespace

TEST_F(KindListTest, TheWageRowIsEnteredFromTheCentreAndTheCentreShowsItBack) {
  ClickEntry(kCentreCode);
  ASSERT_TRUE(Centre());
  ClickFill(QStringLiteral("非居民正常工资薪金所得"));
  TCustomForm* list = OpenList(QStringLiteral("frmFJMListWJRZCGZXJ"));
  ASSERT_TRUE(list);
  EXPECT_EQ(frame->Container()->CurrentView(), list->Handle()) << "the list is in front";
  EXPECT_EQ(PartOf<TControl>(list, QStringLiteral("lblBBInfo"))->Caption(), QStringLiteral("非居民正常工资薪金所得"));
  EXPECT_EQ(PartOf<TControl>(list, QStringLiteral("lblPageRecCount"))->Caption(), QStringLiteral("共0条记录"));
  // Takes away the messages collected so far, so that the dialog's own messages stand alone below.
  Shown();

  // Filled while the dialog is open and compared after it has closed. Had the dialog not opened,
  // the list would be empty and the comparison would fail.
  QStringList seen;
  // Registered before the click on btn_Add, because the steps run while that click has the dialog
  // open.
  WhenOpen(QStringLiteral("frmEditWJRZCGZXJ"), [&](TCustomForm* dialog) {
    seen << PartOf<TControl>(dialog, QStringLiteral("lblSysTitle"))->Caption();
    ChoosePerson(PartOf<TControl>(dialog, QStringLiteral("edtGH")), QStringLiteral("E1001"));
    seen << PartOf<TControl>(dialog, QStringLiteral("edtEdtZZLX"))->GetText();
    PartOf<TControl>(dialog, QStringLiteral("edtEdtSRE"))->SetText(QStringLiteral("30000"));
    TFormDriver::ProcessMessages();
    // 30000 less the monthly 5000 leaves 25000; at 20% less 1410 that makes 3590.00, the same in
    // all three boxes.
    for (const char* name : {"edtEdtYNSE", "edtEdtYingKJSE", "edtEdtSJYNSE"})
      seen << PartOf<TControl>(dialog, QLatin1String(name))->GetText();
    TFormDriver::SavePng(dialog, QStringLiteral("nonresident-wage-edit.png"));
    // A save keeps the dialog open and empties edtGH for the next entry, so btnCancel is needed to
    // close it.
    TFormDriver::Click(PartOf<TControl>(dialog, QStringLiteral("btnSave")));
    seen << Shown().join(QLatin1Char(','));
    seen << PartOf<TControl>(dialog, QStringLiteral("edtGH"))->GetText();
    TFormDriver::Click(PartOf<TControl>(dialog, QStringLiteral("btnCancel")));
    TFormDriver::ProcessMessages();
    seen << (dialog->ModalResult() != mrNone ? QStringLiteral("closed") : QStringLiteral("open"));
  });
  TFormDriver::Click(PartOf<TControl>(list, QStringLiteral("btn_Add")));
  TFormDriver::ProcessMessages();
  // The caption comes from the dictionary, so the test does not depend on its wording.
  const QString zzlx = CodeDictManager()->GetZZLXCodeDict()->GetCaption(QStringLiteral("208"));
  EXPECT_EQ(seen, (QStringList{QStringLiteral("非居民正常工资薪金所得 新增"), zzlx, QStringLiteral("3590.00"),
                               QStringLiteral("3590.00"), QStringLiteral("3590.00"),
                               QStringLiteral("ShowInfo||新增成功！"), QString(), QStringLiteral("closed")}));
  EXPECT_EQ(Shown(), QStringList()) << "closing after the save asks nothing";

  // The list shows the new row and its sums without being opened again.
  EXPECT_EQ(PartOf<TControl>(list, QStringLiteral("lblRS"))->Caption(), QStringLiteral("1"));
  EXPECT_EQ(PartOf<TControl>(list, QStringLiteral("lblSRZE"))->Caption(), QStringLiteral("30000.00"));
  EXPECT_EQ(PartOf<TControl>(list, QStringLiteral("lblPageRecCount"))->Caption(), QStringLiteral("共1条记录"));
  TFormDriver::SavePng(frame, QStringLiteral("nonresident-wage-list.png"));

  TFormDriver::Click(PartOf<TControl>(list, QStringLiteral("btnBack")));
  // The grid and its node are looked up anew on each try, as either may not be there yet.
  ASSERT_TRUE(TFormDriver::WaitFor([&] {
    auto* grid = Part<TVirtualStringTree>(QStringLiteral("VSTFLSDGrid"));
    TVirtualNode* wage = grid ? NodeNamed(grid, QStringLiteral("非居民正常工资薪金所得")) : nullptr;
    return wage && grid->Text(wage, 1) == QStringLiteral("已填写");
  })) << "11024 reached the centre";
  auto* grid = Part<TVirtualStringTree>(QStringLiteral("VSTFLSDGrid"));
  const QStringList row = RowTexts(grid, NodeNamed(grid, QStringLiteral("非居民正常工资薪金所得")));
  // Column 0 is the name; the four after it are status, count, income and tax.
  EXPECT_EQ(row.mid(1, 4), (QStringList{QStringLiteral("已填写"), QStringLiteral("1"), QStringLiteral("30000.00"),
                                        QStringLiteral("3590.00")}));
}
