// The viewer over the system's own rows: fifty non-resident tax items, each
// holding its person, read through the business objects' text access.

#include "CONTROLS/Grid/f_VstGridView.h"

#include "Business/NonResident/Items/TaxItemKinds.h"
#include "Host/Services/NsrItem.h"

#include "Platform/UI/TestDriver/UITest.h"

#include <memory>
#include <vector>

namespace {

// SetUp only prepares the form and the data; the test makes the viewer itself. The items vector
// keeps a reference to every tax item for as long as the fixture lives.
class TaxItemGridTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    form = NewForm(800, 500);
    for (int i = 0; i < 50; ++i) {
      IntfPtr<TNsrItem> person(new TNsrItem());
      // Padding to two digits makes text order equal to number order, 01 to 50, which the sort by
      // name at the end of the test relies on.
      person->SetXM(QStringLiteral("外籍人员%1").arg(i + 1, 2, 10, QLatin1Char('0')));
      IntfPtr<TKel_FJM_TaxItemLWBC> item(new TKel_FJM_TaxItemLWBC());
      item->SetNsr(IntfPtr<INsrItem>(person));
      // As 37 and 50 share no factor, each remainder from 0 to 49 comes up once, but out of order:
      // 1000, 1037, 1024. That gives the sort something to do.
      item->SetSRE(Currency(1000 + (i * 37) % 50));
      items.push_back(item);
    }
  }
  // The viewer was built on the form, so it goes before the base class clears up.
  void TearDown() override {
    viewer.reset();
    UITest::TearDown();
  }

  TForm* form = nullptr;
  std::vector<IntfPtr<TKel_FJM_TaxItemLWBC>> items;
  std::unique_ptr<TVSTGridViewer> viewer;
};

}  // namespace

TEST_F(TaxItemGridTest, ShowsSumsAndSortsTaxItemsThroughTheirTexts) {
  viewer = std::make_unique<TVSTGridViewer>(form);
  viewer->SetPropValueObject(IntfPtr<IPropValueObject>(new TBusinessValueObject()));
  TVSTColumn* name = viewer->Columns()->Add();
  // The dotted name leads from the tax item to its person and on to that person's XM.
  name->SetFieldName(QStringLiteral("Nsr.XM"));
  name->SetSortType(stText);
  TVSTColumn* amount = viewer->Columns()->Add();
  amount->SetFieldName(QStringLiteral("SRE"));
  amount->FooterColumn()->SetSummaryKind(skSum);
  viewer->InitColumns();
  viewer->BeginUpdate();
  for (const auto& item : items) viewer->DataList()->Add(item->GetObject());
  viewer->ShowData();
  viewer->EndUpdate();
  TFormDriver::Show(form);

  TVirtualStringTree* tree = viewer->MainTree();
  EXPECT_EQ(tree->Text(tree->RootNode(0), 0), QStringLiteral("外籍人员01"));
  EXPECT_EQ(tree->Text(tree->RootNode(0), 1), QStringLiteral("1000.00"));
  // 50 rows of 1000 plus 0..49 each once.
  EXPECT_EQ(viewer->FooterTree()->Text(viewer->FooterTree()->RootNode(0), 1), QStringLiteral("51225.00"));
  // The first click on the amount sorts upwards and the second turns the order round, which brings
  // 1000 + 49 to the top.
  viewer->MainViewer()->HeaderClick(1, mbLeft);
  viewer->MainViewer()->HeaderClick(1, mbLeft);
  EXPECT_EQ(tree->Text(tree->RootNode(0), 1), QStringLiteral("1049.00"));
  // A first click on another column sorts upwards again, although the amount was last sorted
  // downwards, so the highest name ends up in row 49.
  viewer->MainViewer()->HeaderClick(0, mbLeft);
  EXPECT_EQ(tree->Text(tree->RootNode(49), 0), QStringLiteral("外籍人员50"));
}
