// The resident grids' property-value objects, over the real services' items.

#include "ResidentViewFixture.h"

#include "Common/Framework/YKYJJMXXManagerIntf.h"
#include "Views/Resident/f_YKYJViewPublic.h"

#include "Common/Framework/YKYJCalcManagerIntf.h"

using namespace Wendle;

namespace {

// A relief summary of a taxpayer, with or without its person.
class TSummaryDouble final : public TInterfaced<TBusinessObject, IKel_YKYJ_JMSummary> {
 public:
  // The second argument comes back from GetJMLX, which lets a test choose the error case without a
  // real relief summary.
  TSummaryDouble(QString nsrid, int32_t errorType) : FNSRID(std::move(nsrid)), FErrorType(errorType) {}
  int32_t GetKJYWRID() override { return 12; }
  QString GetSDYF() override { return QStringLiteral("202403"); }
  QString GetNSRID() override { return FNSRID; }
  QString GetSDXM() override { return QStringLiteral("0101"); }
  int32_t GetJMLX() override { return FErrorType; }
  // With no person attached, the GH and ZZHM texts expected below can only be found by way of the
  // NSRID.
  IntfPtr<INsrItem> GetNsr() override { return nullptr; }
  Currency GetTotal() override { return {}; }
  int32_t GetFillState() override { return 1; }
  IntfPtr<IKel_YKYJ_JMItems> GetItems() override { return nullptr; }
  void Assign(IKel_YKYJ_JMSummary*) override {}

 private:
  QString FNSRID;
  int32_t FErrorType;
};

// Adds one shortcut to the resident fixture, so that each check reads as value object, row and
// field name.
class ValueObjectsTest : public ResidentViewTest {
 protected:
  // GetPropValue works on the object behind the row's interface, so the row is unwrapped first and
  // must not be null.
  QString Text(IPropValueObject& values, IBusinessObject* row, const char* field) {
    return values.GetPropValue(row->GetObject(), QString::fromLatin1(field)).AsString();
  }
};

}  // namespace

// Takes three kinds of row in turn: a wage item, relief summaries and a computed labour row. The
// value objects for wages are built over a manager; the other two are built without arguments and
// are given only the row.
TEST_F(ValueObjectsTest, EachRowObjectShowsItsCellsAsText) {
  AddPerson(QStringLiteral("E1001"), QStringLiteral("测试一"));
  // Used only by the cumulative-labour part at the end; the wage item and the known relief summary
  // belong to the other person.
  AddPerson(QStringLiteral("S1"), QStringLiteral("营销员"), 11);
  const IntfPtr<IKel_YKYJ_TaxItemManager> wages = Kel_YKYJ_CategoryManager()->GetGZXJManager();
  ASSERT_EQ(wages->CheckDataState(), 0);
  IntfPtr<IKel_YKYJ_TaxItem> item;
  ASSERT_EQ(wages->NewTaxItem(item, {}), 0);
  IntfPtr<INsrItem> person;
  TaxNsrManager()->FindNsrItem(QStringLiteral("E1001"), person);
  item->SetNsr(person.get());
  // The item is never saved, so the texts below are read from the object in memory.
  item->SetValue(QStringLiteral("SRE"), QStringLiteral("20000"));

  // Both objects wrap the same manager and are given the same item: one shows the editable cells,
  // the other the error list.
  const IntfPtr<IPropValueObject> fill(new TTaxItemValueObject(wages.get()));
  const IntfPtr<IPropValueObject> errors(new TTaxItemBaseErrorValueObject(wages.get()));
  // Verify is the check result as JSON, put on the item as it stands; Message is the text expected
  // in the ERRORMSG cell.
  struct TCase {
    const char* Name;
    QString Verify;
    QString Message;
  };
  // In the last case SRE has a column and appears as 收入, the JCFY entry is a hint and drops out,
  // and XYZ has no caption and keeps its name. The two remaining messages follow each other
  // without a separator.
  const TCase cases[] = {
      // Notices are no errors.
      {"hints only", QStringLiteral(R"([{"PropName":"SRE","ErrorMsg":"请核对","Type":"Hint"}])"), QString()},
      {"nothing checked", QString(), QString()},
      // Each error under its column's caption, or its own name, one after the other.
      {"two errors",
       QStringLiteral(R"([{"PropName":"SRE","ErrorMsg":"不能为负","Type":"Error"},)"
                      R"({"PropName":"JCFY","ErrorMsg":"提示","Type":"Hint"},)"
                      R"({"PropName":"XYZ","ErrorMsg":"不存在","Type":"Error"}])"),
       QStringLiteral("[收入]错误：不能为负[XYZ]错误：不存在")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // One item serves all cases, so each call has to replace the result of the case before.
    item->SetVerifyInfo(c.Verify);
    EXPECT_EQ(Text(*errors, item.get(), "ERRORMSG"), c.Message);
  }
  EXPECT_EQ(Text(*errors, item.get(), "SDXM"), QStringLiteral("正常工资薪金所得"));
  EXPECT_EQ(Text(*errors, item.get(), "ZZLX"), QStringLiteral("居民身份证"));
  EXPECT_EQ(Text(*errors, item.get(), "XM"), QStringLiteral("测试一"));
  // Compared with the manager's own text for the field and not with a literal, so the cell must
  // follow the manager's formatting.
  EXPECT_EQ(Text(*fill, item.get(), "SRE"), wages->GetItemValueText(item.get(), QStringLiteral("SRE")));
  fill->SetPropValue(item->GetObject(), QStringLiteral("SRE"), Variant(QStringLiteral("1")));
  EXPECT_EQ(item->GetSRE(), Currency::Parse(u"20000")) << "nothing is written back";
  // A missing row object gives a null value and no failure.
  EXPECT_TRUE(fill->GetPropValue(nullptr, QStringLiteral("SRE")).IsNull());

  const IntfPtr<IPropValueObject> relief(new TJMSXItemBaseErrorValueObject());
  // No person was added under 123, so the message names the NSRID it could not find.
  const IntfPtr<TSummaryDouble> stranger(new TSummaryDouble(QStringLiteral("123"), 0));
  EXPECT_EQ(Text(*relief, stranger.get(), "ERRORMSG"), QStringLiteral("无此人信息:NSRID[123]"));
  // This person exists, so the lookup succeeds and the message follows from the JMLX of 1.
  const IntfPtr<TSummaryDouble> known(new TSummaryDouble(QStringLiteral("E1001"), 1));
  EXPECT_EQ(Text(*relief, known.get(), "ERRORMSG"), QStringLiteral("未填写免税收入，无需填写减免事项附表"));
  EXPECT_EQ(Text(*relief, known.get(), "GH"), QStringLiteral("E1001"));
  EXPECT_EQ(Text(*relief, known.get(), "ZZHM"), QStringLiteral("IDE1001"));
  // A field name the object does not know gives empty text.
  EXPECT_EQ(Text(*relief, known.get(), "OTHER"), QString());

  // A computed cumulative-labour row shows its income item's caption.
  const IntfPtr<IKel_YKYJ_TaxItemManager> labour = Kel_YKYJ_CategoryManager()->GetLWBCAccumulateManager();
  AddItems(labour.get(), {{QStringLiteral("S1"), QStringLiteral("8000")}}, QStringLiteral("0402"));
  const IntfPtr<IKel_YKYJ_CalcManager> calc = Kel_YKYJ_CalcManager();
  // Has to follow AddItems, as the row read below is a result of this calculation.
  ASSERT_EQ(calc->CalcTax(nullptr), 0) << calc->GetErrorInfo()->GetText().toStdString();
  IntfPtr<IYKYJCalcItems> computed;
  calc->NewCalcItems(computed);
  int32_t count = 0;
  // Asks for the same income item the entry was added under, 0402, limited to cumulative labour.
  // The call reports the number of rows through count: one entry of 8000 for one person gives one
  // row, so index 0 is valid below.
  ASSERT_EQ(
      calc->LoadCalcItems(QStringLiteral("0402"), computed.get(), QStringLiteral("LWBC=ACCUMULATE;"), nullptr, count),
      0);
  ASSERT_EQ(count, 1);
  IntfPtr<IYKYJCalcItem> row;
  computed->GetCalcItem(0, row);
  const IntfPtr<IPropValueObject> calcValues(new TTaxCalcItemValueObject());
  // The row was loaded under the code 0402, yet the cell shows the caption; ZZLX is turned into
  // words in the same way.
  EXPECT_EQ(Text(*calcValues, row.get(), "SDXM"), QStringLiteral("保险营销员佣金收入"));
  EXPECT_EQ(Text(*calcValues, row.get(), "XM"), QStringLiteral("营销员"));
  EXPECT_EQ(Text(*calcValues, row.get(), "ZZLX"), QStringLiteral("居民身份证"));
}
