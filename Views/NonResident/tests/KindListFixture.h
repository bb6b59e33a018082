#pragma once

// The income kinds' list views opened through the view entry, with five
// persons in the register of month 202401: what the list tests share.

#include "KindViewFixture.h"

#include "Business/NonResident/Categories/f_Kel_FJM_CategoryIntf.h"
#include "Business/NonResident/Declare/f_Kel_FJM_DeclareIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "CONTROLS/Grid/f_VstGridView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/UIApplication.h"
#include "Views/NonResident/FJMViewCenter.h"

class KindLists : public KindViews {
 protected:
  void SetUp() override {
    KindViews::SetUp();
    const char* names[] = {"测试一", "测试二", "测试三", "a_b", "axb"};
    for (int i = 0; i < 5; ++i) AddPerson(QStringLiteral("E100%1").arg(i + 1), QString::fromUtf8(names[i]));
  }
  // Five wage rows of the month, and the month's sums.
  void AddWageRows() {
    for (int i = 0; i < 5; ++i)
      AddRow(QStringLiteral("Kel_FJM_LDSDB"), QStringLiteral("E100%1").arg(i + 1), QStringLiteral("0102"),
             10000 * (i + 1));
    ASSERT_EQ(Kel_FJM_TaxItemManagerWJRZCGZXJ()->UpdateSBCB(), 0);
  }
  // The list of a function code, shown, after its first load.
  TfrmFJMListKind* Open(const char* code) {
    const intptr_t handle = FJMViewCenter(QLatin1String(code), QString());
    EXPECT_GT(handle, 0) << code;
    TfrmFJMListKind* list = nullptr;
    TComponent* owner = UIApplication().Owner();
    for (int i = 0; i < owner->ComponentCount(); ++i)
      if (auto* view = dynamic_cast<TfrmFJMListKind*>(owner->Components(i)); view && !view->Visible()) list = view;
    if (!list) return nullptr;
    list->SetBounds(0, 0, 1100, 640);
    TFormDriver::Show(list);
    EXPECT_TRUE(TFormDriver::WaitFor([&] { return !list->lblSDYF->Caption().isEmpty() && list->Enabled(); }));
    return list;
  }
  static void CheckRows(TfrmFJMListBase* list, int count) {
    TVirtualStringTree* tree = list->Grid->MainTree();
    int n = 0;
    for (TVirtualNode* node = tree->GetFirst(); node && n < count; node = tree->GetNextSibling(node), ++n)
      tree->SetCheckState(node, csCheckedNormal);
  }
  void DeclareMonth(int32_t sbbz) {
    const IntfPtr<IFJMDeclareManager> declare = Kel_FJM_CategoryManager()->GetDeclareManager();
    const IntfPtr<IKel_DeclareInfo> info = declare->GetDeclareInfo();
    ASSERT_TRUE(info);
    info->SetSBBZ(sbbz);
    ASSERT_EQ(declare->SaveDeclareInfo(info.get()), 0);
  }
};
