#pragma once

// The month of the equity-transfer schedule tests: equity-transfer income for
// three persons, A (P1, 张伟) with a term and a transferee, B (P2, 李娜) with a
// term only and C (P3, 王芳) with none, and one stored schedule (W9) that
// matches no income row; the list opened from the centre's second step.

#include "CentreFixture.h"

#include "Platform/UI/Form.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/UIApplication.h"

#include <QTimer>
#include <QVariant>

#include <functional>

inline const QString kCentreCode = QStringLiteral("M9300-09-01-00-00");

inline TPoint CellCentre(TVirtualStringTree* tree, TVirtualNode* node, int column) {
  const TRect r = tree->GetDisplayRect(node, column, false);
  return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

template <class T>
T* In(TComponent* form, const char* name) {
  return form ? dynamic_cast<T*>(form->FindComponent(QString::fromLatin1(name))) : nullptr;
}

inline TVirtualStringTree* MainTree(TWinControl* control) {
  for (int i = 0; control && i < control->ControlCount(); ++i) {
    if (auto* tree = dynamic_cast<TVirtualStringTree*>(control->Controls(i));
        tree && tree->Name() == QLatin1String("vstMain"))
      return tree;
    if (TVirtualStringTree* tree = MainTree(dynamic_cast<TWinControl*>(control->Controls(i)))) return tree;
  }
  return nullptr;
}

class EquityTest : public CentreTest {
 protected:
  void SetUp() override {
    CentreTest::SetUp();
    AddPerson(QStringLiteral("P3"), QStringLiteral("王芳"));
    // Equity-transfer income for A (P1), B (P2) and C (P3); A's schedule has
    // a term and a transferee, B's a term only; W9 belongs to no income row.
    for (const char* row : {"WA|P1", "WB|P2", "WC|P3"}) {
      const QStringList parts = QString::fromLatin1(row).split(QLatin1Char('|'));
      Exec(QStringLiteral("INSERT INTO Kel_FJM_FLDSDB (WYID, KJYWRID, NSRID, SDYF, SDXM, SRE, YNSE) "
                          "VALUES (:P0, 7, :P1, '202401', '0901', 1000, 200)"),
           {parts[0], parts[1]});
    }
    for (const char* row : {"WA|P1", "WB|P2", "W9|P9"})
      Exec(QStringLiteral("INSERT INTO Kel_FJM_GQZRFB (KJYWRID, SDYF, NSRID, GQZRWYID, GQZRGRSDSSBLX, BTZQYKJYWRBM, "
                          "BTZQYMC, GQZRSJ) VALUES (7, '202401', :P1, :P0, 0, '91310000MA1FL5678Y', '被投资企业', "
                          "'2024-01-15')"),
           QVariantList{QString::fromLatin1(row).left(2), QString::fromLatin1(row).mid(3)});
    for (const char* wyid : {"WA", "WB"})
      Exec(QStringLiteral("INSERT INTO Kel_FJM_GQZR_CRFMXB (KJYWRID, SDYF, GQZRWYID, ZRHTBH, GQZRFE, ZRGQZQYZGFBZ) "
                          "VALUES (7, '202401', :P0, 'HT01', 10, 50)"),
           {QString::fromLatin1(wyid)});
    Exec(
        QStringLiteral("INSERT INTO Kel_FJM_GQZR_SRFMXB (KJYWRID, SDYF, GQZRWYID, ZRHTBH, SRFLX, KJYWRBM, KJYWRMC) "
                       "VALUES (7, '202401', 'WA', 'HT01', 1, '91310000MA1FL1234X', '受让人')"));
  }

  // Opens the list from the centre's second step; the error dialog's script
  // runs when it shows.
  TCustomForm* OpenList(const std::function<void(TCustomForm*)>& errors) {
    ClickEntry(kCentreCode);
    TFormDriver::Click(Part<TControl>(QStringLiteral("btnTXFB")));
    auto* schedules = Part<TVirtualStringTree>(QStringLiteral("VSTFLSDFBGrd"));
    if (!schedules || schedules->RootNodeCount() < 2) return nullptr;
    dialogs = 0;
    auto* timer = new QTimer();
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [this, timer, errors] {
      auto* dialog =
          dynamic_cast<TCustomForm*>(UIApplication().Owner()->FindComponent(QStringLiteral("frm_GQZRFBMain")));
      TComponent* found = dialog ? dialog->FindComponent(QStringLiteral("frm_GQZRErrorList")) : nullptr;
      auto* form = dynamic_cast<TCustomForm*>(found);
      if (!form || !form->Visible()) return;
      timer->stop();
      timer->deleteLater();
      ++dialogs;
      TFormDriver::ProcessMessages();
      errors(form);
      if (form->Visible() && form->ModalResult() == mrNone) form->SetModalResult(mrAbort);
    });
    timer->start();
    TFormDriver::ClickAt(schedules, CellCentre(schedules, schedules->RootNode(1), 3));
    TFormDriver::WaitFor([&] { return dialogs > 0; }, 1500);
    TFormDriver::ProcessMessages();
    if (dialogs == 0) {
      timer->stop();
      timer->deleteLater();
    }
    return dynamic_cast<TCustomForm*>(UIApplication().Owner()->FindComponent(QStringLiteral("frm_GQZRFBMain")));
  }

  int dialogs = 0;
};
