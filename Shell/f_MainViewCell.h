#pragma once

// The home page's cells: the plain, title and one-line cells without a
// click, and the business cells, each a title, a description and the host
// function its click runs. The persons cell carries two count lines.

#include "f_FlowGridCell.h"

// The kinds of cell, in the home page's order of use.
enum class TMainCellKind {
  Plain,
  Title,
  SingleSub,
  NaturalPerson,
  DeductionCollection,
  IntegratedDeclare,
  ClassifiedDeclare,
  NonResidentDeclare,
  PayTax,
};

class TMainViewCell : public TFlowGridCell {
 public:
  TMainViewCell(TComponent* owner, TMainCellKind kind);
  TMainCellKind Kind() const { return FKind; }
  // The host function the click runs (sub-application code and function
  // number, or the menu manager's code); empty for the cells without a click.
  QString FunctionCode() const;

 private:
  void RunFunction();
  TMainCellKind FKind;
};

// The persons cell: its description while both counts begin with "0", else
// the counts of persons not verified and not sent.
class TNaturalPersonCell : public TMainViewCell {
 public:
  explicit TNaturalPersonCell(TComponent* owner);
  void FormatCount(int index, const QString& templ, QString& caption);
};
