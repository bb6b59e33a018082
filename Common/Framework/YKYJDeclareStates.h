#pragma once

// The states of a resident declaration record as a table: the rows of the
// declaration view's buttons, tested in order, each with the actions of its
// two buttons. The resident declaration manager allows what the record's row
// offers (with payment and its feedback, as every report allows them), the
// view shows the row's buttons.

#include "f_Kel_DeclareInfoIntf.h"

// The feedback flag of a record whose package is going out.
inline constexpr int32_t SBFKBZ_Sending = 1;

struct TYKYJDeclareState {
  int Row;  // 1 to 8, in the order the rows are tested
  bool (*Matches)(IKel_DeclareInfo& info);
  // The left and the right button's actions; daNull: the button is hidden.
  TDeclareAction One;
  TDeclareAction Two;
};

// The row the record is in; the last row ("any other record") when no other matches.
const TYKYJDeclareState& YKYJDeclareStateOf(IKel_DeclareInfo& info);

// The actions the record's row offers, with daPay for an accepted record
// that is not being voided and has not been paid (KKFKBZ 0 or 2), and the
// feedback that reaches an accepted record's payment; daNull alone when none.
TDeclareActions YKYJDeclareOperations(IKel_DeclareInfo& info);

// The button caption of an action ("发送申报"), and the name the view keeps
// with the button ("Declare"); empty for daNull.
QString YKYJDeclareActionCaption(TDeclareAction action);
QString YKYJDeclareActionName(TDeclareAction action);
