#pragma once

// The resident views as the host opens them, with the views compiled into
// the test: the host's services and the resident services, Dunmere loaded,
// the main frame with its menus and a view centre that hands "06-" codes to
// the views here; withholding agent 12 "申城贸易有限公司" in month 202403.

#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/YKYJTaxItemManagerIntf.h"
#include "Host/Frame/FrameMenus.h"
#include "Host/Frame/MainFrame.h"
#include "Host/Services/tests/HostTestSupport.h"

#include "Platform/VirtualTrees/VirtualStringTree.h"

class ResidentViewTest : public HostTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  void Exec(const QString& sql);
  int Count(const QString& sql);
  // A person of agent 12 employed since 2020 (type 10), or of another employment type.
  void AddPerson(const QString& nsrid, const QString& name, int type = 10);
  // An employee since 2020 recorded as reported to the office (as the
  // gateway's person requests record them), with the identity number.
  void AddReported(const QString& nsrid, const QString& name, const QString& id);
  // The two reported employees the office's fixtures know by their identity
  // numbers: "A" (张三, 110105199003071239) and "B" (李四, 310101198506123456).
  void AddTwoReported();
  // The same two employees, "A" (张三) and "B" (李四), not reported yet.
  void AddTwoPersons();
  // Items of a kind's manager saved through it: person and income.
  void AddItems(IKel_YKYJ_TaxItemManager* manager, const QList<QPair<QString, QString>>& items,
                const QString& sdxm = {});
  // Gives the month's record flags, saved through the declaration manager.
  void SetDeclareFlags(int32_t sbbz, int32_t sbfkbz, int32_t sblx = 0);

  // What the user-interface service showed (of an information message its
  // text; no progress views), and forgetting it.
  QStringList Shown();
  // The log lines since the counting factory was put in.
  QStringList Logged() { return Counter().Logged(); }
  // The texts of a grid's rows, cells joined by "|".
  QStringList Rows(TVirtualStringTree* tree);

  Tfrm_MainFrame* frame = nullptr;
  IntfPtr<TFrameMenus> frameMenus;
  // The view codes and parameter texts the frame asked the views for.
  QList<QPair<QString, QString>> asked;
};
