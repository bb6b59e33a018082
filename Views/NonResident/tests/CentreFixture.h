#pragma once

// The declaration centre as the host opens it: the host's services, Dunmere,
// Quarrin and Tolvane loaded, the main frame with its menus and the view
// centre of the libraries, a withholding agent in month 202401 with one wage
// row and one incidental row; the tax office stand-in on a free port when a
// test starts it, and the clicks a user makes on the centre, its lists and
// their dialogs.

#include "Host/Frame/FrameMenus.h"
#include "Host/Frame/MainFrame.h"
#include "Host/Services/tests/HostTestSupport.h"

#include "Platform/VirtualTrees/VirtualStringTree.h"
#include "TaxOffice/TaxOfficeServer.h"

#include <functional>
#include <memory>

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

  // The tax office stand-in on a free port, knowing the withholding agent,
  // whose declaration password the session holds.
  void StartOffice();

  // The fill step's "填写" of a kind in the centre's grid.
  void ClickFill(const QString& kind);
  // The list view the host shows in front, once its first load ran.
  TCustomForm* OpenList(const QString& name);
  // The sending step's operation buttons, left to right, and pressing one.
  QStringList Buttons();
  TControl* Button(const QString& caption);
  void Press(const QString& caption);

  static TVirtualNode* NodeNamed(TVirtualStringTree* tree, const QString& name);
  static TCustomForm* FormNamed(const QString& name);
  template <class T>
  static T* PartOf(TComponent* form, const QString& name) {
    return form ? dynamic_cast<T*>(form->FindComponent(name)) : nullptr;
  }
  // The visible control showing a caption, searched from a parent down.
  static TControl* Captioned(TWinControl* parent, const QString& caption);
  // Chooses a person in a search box by typed text and the first candidate.
  static void ChoosePerson(TControl* box, const QString& typed);
  // Runs the script once the named form is shown modally; the form is closed
  // afterwards if the script left it open.
  static void WhenOpen(const QString& name, const std::function<void(TCustomForm*)>& script);
  // The same for the form the finder answers.
  static void WhenFound(const std::function<TCustomForm*()>& find, const std::function<void(TCustomForm*)>& script,
                        int tries = 200);
  // The visible form owning a component of that name.
  static TCustomForm* FormWith(const QString& component);

  Tfrm_MainFrame* frame = nullptr;
  IntfPtr<TFrameMenus> frameMenus;
  // The view codes and parameter texts the frame asked the libraries for.
  QList<QPair<QString, QString>> asked;
  std::unique_ptr<TTaxOfficeServer> office;
};
