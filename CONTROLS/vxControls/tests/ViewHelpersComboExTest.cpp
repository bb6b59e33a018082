// The edit snapshot sees the extended combo box (its header cannot share a
// unit with the edit box's).

#include "CONTROLS/vxControls/KelComboBoxEx.h"
#include "CONTROLS/vxControls/f_DKDJPublics.h"

#include "Platform/UI/TestDriver/UITest.h"

namespace {

using ViewHelpersComboEx = UITest;

TEST_F(ViewHelpersComboEx, SnapshotSeesTheChosenItem) {
  TForm* form = NewForm(300, 100);
  auto* combo = new TKelComboBoxEx(form);
  combo->SetName(QStringLiteral("cbKindEx"));
  combo->SetParent(form);
  combo->Items()->SetText(QStringLiteral("甲\n乙"));
  QString before;
  GetReportEditSnapshot(form, before);
  combo->SetItemIndex(1);
  QString after;
  GetReportEditSnapshot(form, after);
  EXPECT_NE(after, before);
  EXPECT_EQ(after, QStringLiteral("cbKindEx=乙\u001F"));
  combo->SetVisible(false);
  GetReportEditSnapshot(form, after);
  EXPECT_EQ(after, QString());
}

}  // namespace
