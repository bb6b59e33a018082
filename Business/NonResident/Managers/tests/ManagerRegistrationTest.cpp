/*
 * Checks that loading the library registers fourteen tax item managers under their GUIDs and that
 * ending its services withdraws them. Each GUID is looked up twice: as text, for the registered
 * class, and as a TGUID, for the shared manager instance. The counter kept by the fixture's
 * factory then tells how many instances were really created.
 */
#include "ManagerTestSupport.h"

namespace {

// The GUID text keeps its braces, because the same string is the lookup key and the start of the
// expected error. The name is UTF-8, unlike the other two.
struct TKindCase {
  const char* guid;
  const char* table;
  const char* name;
};

// In the order of registration.
const TKindCase kKinds[] = {
    {"{01B335A8-6DC7-4238-9743-8894A91ABC23}", "Kel_FJM_LDSDB", "外籍人员正常工资薪金所得"},
    {"{212A2EEB-2278-4341-8553-AA1FDF8E812A}", "Kel_FJM_LDSDB", "外籍人员数月奖金"},
    {"{1950365F-9807-4470-A81C-B500F1539593}", "Kel_FJM_LDSDB", "解除劳动合同一次性补偿金"},
    {"{E355C807-28EF-4C49-9341-19E904453424}", "Kel_FJM_LDSDB", "个人股权激励收入"},
    {"{F67DA4AB-BB58-4EC2-A601-63C61560CA11}", "Kel_FJM_LDSDB", "劳务报酬所得"},
    {"{70143A2A-09CF-4BEE-823C-D814B7873275}", "Kel_FJM_LDSDB", "稿酬所得"},
    {"{853EF1BA-B769-4F21-A187-424BF3986DD6}", "Kel_FJM_LDSDB", "特许权使用费所得"},
    {"{5C41F2A3-5C1E-493F-B4D2-912026F678B5}", "Kel_FJM_FLDSDB", "利息股息红利所得"},
    {"{CEBBDFFB-1B6B-4577-B5B9-2240B769313A}", "Kel_FJM_FLDSDB", "其他财产租赁所得"},
    {"{58CAC878-EC50-4BF4-905B-141E2061117E}", "Kel_FJM_FLDSDB", "财产拍卖所得及回流文物拍卖所得"},
    {"{9F23A4C1-0EBF-4D43-82AC-0DECD939A3B8}", "Kel_FJM_FLDSDB", "股权转让所得"},
    {"{4E8E5ECA-AEAF-484D-BE84-C808281E22EC}", "Kel_FJM_FLDSDB", "其他财产转让所得"},
    {"{4B879CEC-647C-42A7-B305-F5FD576DE4D1}", "Kel_FJM_FLDSDB", "偶然所得"},
    {"{33640ED8-CACC-4628-A5CB-D6BFC6915335}", "Kel_FJM_LDSDB", "全年一次性奖金收入"},
};

using ManagerRegistration = ManagerTest;

}  // namespace

TEST_F(ManagerRegistration, QuarrinOffersTheFourteenManagersByTheirGUIDs) {
  for (const TKindCase& kind : kKinds) {
    const QString guid = QString::fromLatin1(kind.guid);
    SCOPED_TRACE(guid.toStdString());
    QString error;
    EXPECT_NE(quarrin->GetServiceClass()(guid, error), nullptr) << error.toStdString();

    IntfPtr<IBusinessObject> first, second;
    GetTaxItemManagerByGUID(StringToGUID(guid), first);
    const IntfPtr<IKel_FJM_TaxItemManager> manager = first.As<IKel_FJM_TaxItemManager>();
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->GetTableName(), QString::fromLatin1(kind.table));
    EXPECT_EQ(manager->GetBackupTableName(), QString::fromLatin1(kind.table) + QStringLiteral("BG"));
    EXPECT_EQ(manager->GetSDXMName(), QString::fromUtf8(kind.name));
    EXPECT_TRUE(manager->IsDataChanged());
    GetTaxItemManagerByGUID(StringToGUID(guid), second);
    EXPECT_EQ(second, first) << "one instance per kind";
    // Equal pointers show that the second lookup returned the first manager; the count also rules
    // out a spare one created and dropped.
    EXPECT_EQ(Counter().Created(StringToGUID(guid)), 1);
  }

  // From here on a lookup must give null and name the GUID it was asked for.
  quarrin->ServicesFinal();
  for (const TKindCase& kind : kKinds) {
    const QString guid = QString::fromLatin1(kind.guid);
    QString error;
    EXPECT_EQ(quarrin->GetServiceClass()(guid, error), nullptr);
    EXPECT_EQ(error, guid + QStringLiteral("服务不存在或尚未注册！"));
  }
  // Puts the services back, so that the fixture is torn down with the library in the state in
  // which it was loaded.
  quarrin->ServicesInit(host.ServiceLibraryPath());
}
