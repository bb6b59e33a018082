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
       // Must stay ahead of row 6, which tests acceptance alone: otherwise a record whose voiding
       // is still processing would be offered daCancel and daStartAmend.
       return r.GetSBFKBZ() == SBFKBZ_Accepted && (r.GetZFBZ() == ZFBZ_NoFeedback || r.GetZFBZ() == ZFBZ_Processing);
     }, daNull, daFeedback},
    {6, [](IKel_DeclareInfo& r) { return r.GetSBFKBZ() == SBFKBZ_Accepted; }, daCancel, daStartAmend},
    {7, [](IKel_DeclareInfo& r) { return r.GetSBFKBZ() == SBFKBZ_None && r.GetSBBZ() == SBBZ_Declared; },
     daNull, daFeedback},
    {8, [](IKel_DeclareInfo&) { return true; }, daNull, daNull},
};
// clang-format on

}  // namespace

// The first match wins, so a row may rely on the earlier ones having failed. The reference points
// into the static table and stays valid.
const TYKYJDeclareState& YKYJDeclareStateOf(IKel_DeclareInfo& info) {
  for (const TYKYJDeclareState& state : kStates)
    if (state.Matches(info)) return state;
  // Row 8 matches every record, so the loop already returns; this keeps the same answer as a
  // fallback.
  return kStates[std::size(kStates) - 1];
}

TDeclareActions YKYJDeclareOperations(IKel_DeclareInfo& info) {
  const TYKYJDeclareState& state = YKYJDeclareStateOf(info);
  TDeclareActions actions;
  // daNull only marks a hidden button; skipping it keeps it out of a set that holds real actions.
  for (const TDeclareAction action : {state.One, state.Two})
    if (action != daNull) actions.Include(action);
  // Accepted records being voided stop at row 5, so payment is not added for them.
  if (state.Row == 6) {
    const int32_t kkfkbz = info.GetKKFKBZ();
    // With KKFKBZ_Failed the set becomes daCancel, daStartAmend, daPay and daFeedback; with
    // KKFKBZ_Deducted it stays daCancel and daStartAmend.
    if (kkfkbz == KKFKBZ_NotDeducted || kkfkbz == KKFKBZ_Failed) actions.Include(daPay);
    // Payment feedback reaches an accepted record until it is paid or needs no payment.
    if (kkfkbz != KKFKBZ_Deducted && kkfkbz != KKFKBZ_NotNeeded) actions.Include(daFeedback);
  }
  // Rows 1 to 7 each name an action, so only row 8 gets here empty.
  if (actions.IsEmpty()) actions.Include(daNull);
  return actions;
}

namespace {

struct TActionTexts {
  TDeclareAction Action;
  const char16_t* Caption;
  const char16_t* Name;
};
constexpr TActionTexts kActionTexts[] = {
    {daDeclare, u"发送申报", u"Declare"},         {daFeedback, u"获取反馈", u"FeedBack"},
    {daCancel, u"作废申报", u"InvalidDeclare"},   {daStartAmend, u"更正申报", u"StartAmend"},
    {daRevokeAmend, u"撤销更正", u"RevokeAmend"},
};

// Null for an action without an entry, which covers daPay as well as daNull; both callers turn
// that into an empty string.
const TActionTexts* TextsOf(TDeclareAction action) {
  for (const TActionTexts& texts : kActionTexts)
    if (texts.Action == action) return &texts;
  return nullptr;
}

}  // namespace

QString YKYJDeclareActionCaption(TDeclareAction action) {
  const TActionTexts* texts = TextsOf(action);
  return texts ? QString::fromUtf16(texts->Caption) : QString();
}

QString YKYJDeclareActionName(TDeclareAction action) {
  const TActionTexts* texts = TextsOf(action);
  return texts ? QString::fromUtf16(texts->Name) : QString();
}
