#pragma once

// The declaration centre as the host opens it: the host's services, Dunmere,
// Quarrin and Tolvane loaded, the main frame with its menus and the view
// centre of the libraries, a withholding agent in month 202401 with one wage
// row and one incidental row.

#include "Host/Frame/FrameMenus.h"
#include "Host/Frame/MainFrame.h"
#include "Host/Services/tests/HostTestSupport.h"

#include "Platform/VirtualTrees/VirtualStringTree.h"

class CentreTest : public HostTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  void Exec(const QString& sql, const QVariantList& values = {});
  // A person of the register, sent to the tax office unless said otherwise.
  void AddPerson(const QString& nsrid, const QString& name, const QString& sbzt = QStringLiteral("1"));
  // A row of the month: income, tax, income item.
  void AddRow(const QString& table, const QString& nsrid, const QString& sdxm, double sre, double tax);
  int Count(const QString& sql);
  // The managers' month sums after rows were written behind them.
  void UpdateSums();
  // Gives the month's record a declaration flag (2: declared and accepted).
  void DeclareMonth(int32_t sbbz);

  // Clicks the navigator's entry of a code.
  void ClickEntry(const QString& code);
  // The centre the host shows, and its components.
  TComponent* Centre();
  template <class T>
  T* Part(const QString& name) {
    TComponent* centre = Centre();
    return centre ? dynamic_cast<T*>(centre->FindComponent(name)) : nullptr;
  }
  // The texts of a grid's row, column by column.
  QStringList RowTexts(TVirtualStringTree* tree, TVirtualNode* node);
  // The rows of a grid in display order: its texts, indented by level.
  QStringList Rows(TVirtualStringTree* tree);
  // What the user-interface service showed, and forgetting it.
  QStringList Shown();
  void Answer(const QString& answer);

  Tfrm_MainFrame* frame = nullptr;
  IntfPtr<TFrameMenus> frameMenus;
  // The view codes and parameter texts the frame asked the libraries for.
  QList<QPair<QString, QString>> asked;
};
