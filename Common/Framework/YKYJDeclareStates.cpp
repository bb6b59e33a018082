// The resident declaration's state table, one row per state in the order
// the view tests them.

#include "YKYJDeclareStates.h"

#include <iterator>

namespace {

// clang-format off
const TYKYJDeclareState kStates[] = {
    {1, [](IKel_DeclareInfo& r) { return r.GetSBLX() == SBLX_Correction && r.GetSBBZ() < SBBZ_Declared; },
     daDeclare, daRevokeAmend},
    {2, [](IKel_DeclareInfo& r) { return r.GetSBFKBZ() == SBFKBZ_Failed; }, daNull, daDeclare},
    {3, [](IKel_DeclareInfo& r) { return r.GetSBBZ() <= SBBZ_NotDeclared; }, daNull, daDeclare},
    {4, [](IKel_DeclareInfo& r) { return r.GetSBFKBZ() == SBFKBZ_Processing; }, daNull, daFeedback},
    {5, [](IKel_DeclareInfo& r) {
       return r.GetSBFKBZ() == SBFKBZ_Accepted && (r.GetZFBZ() == ZFBZ_NoFeedback || r.GetZFBZ() == ZFBZ_Processing);
     }, daNull, daFeedback},
    {6, [](IKel_DeclareInfo& r) { return r.GetSBFKBZ() == SBFKBZ_Accepted; }, daCancel, daStartAmend},
    {7, [](IKel_DeclareInfo& r) { return r.GetSBFKBZ() == SBFKBZ_None && r.GetSBBZ() == SBBZ_Declared; },
     daNull, daFeedback},
    {8, [](IKel_DeclareInfo&) { return true; }, daNull, daNull},
};
// clang-format on

}  // namespace

const TYKYJDeclareState& YKYJDeclareStateOf(IKel_DeclareInfo& info) {
  for (const TYKYJDeclareState& state : kStates)
    if (state.Matches(info)) return state;
  return kStates[std::size(kStates) - 1];
}

TDeclareActions YKYJDeclareOperations(IKel_DeclareInfo& info) {
  const TYKYJDeclareState& state = YKYJDeclareStateOf(info);
  TDeclareActions actions;
  for (const TDeclareAction action : {state.One, state.Two})
    if (action != daNull) actions.Include(action);
  if (state.Row == 6) {
    const int32_t kkfkbz = info.GetKKFKBZ();
    if (kkfkbz == KKFKBZ_NotDeducted || kkfkbz == KKFKBZ_Failed) actions.Include(daPay);
    // Payment feedback reaches an accepted record until it is paid or needs no payment.
    if (kkfkbz != KKFKBZ_Deducted && kkfkbz != KKFKBZ_NotNeeded) actions.Include(daFeedback);
  }
  if (actions.IsEmpty()) actions.Include(daNull);
  return actions;
}

QString YKYJDeclareActionCaption(TDeclareAction action) {
  switch (action) {
    case daDeclare:
      return QStringLiteral("发送申报");
    case daFeedback:
      return QStringLiteral("获取反馈");
    case daCancel:
      return QStringLiteral("作废申报");
    case daStartAmend:
      return QStringLiteral("更正申报");
    case daRevokeAmend:
      return QStringLiteral("撤销更正");
    default:
      return {};
  }
}

QString YKYJDeclareActionName(TDeclareAction action) {
  switch (action) {
    case daDeclare:
      return QStringLiteral("Declare");
    case daFeedback:
      return QStringLiteral("FeedBack");
    case daCancel:
      return QStringLiteral("InvalidDeclare");
    case daStartAmend:
      return QStringLiteral("StartAmend");
    case daRevokeAmend:
      return QStringLiteral("RevokeAmend");
    default:
      return {};
  }
}
