// The resident declaration's state table: each state's row, the buttons it
// shows and what the manager then allows.

#include <gtest/gtest.h>

#include "Common/Framework/YKYJDeclareStates.h"

namespace {

// Adds nothing to TKel_DeclareInfo; it is the type the test creates and fills.
struct TRecord : TKel_DeclareInfo {};

}  // namespace

// The order of the rows decides: SBBZ 2 with SBFKBZ 3 is row 5 while ZFBZ is 2 or -1, and row 6
// when ZFBZ is -2 or 0.
TEST(YKYJDeclareStates, EachRecordFallsInTheFirstRowThatMatches) {
  struct Case {
    const char* what;
    // The five numbers of a case fill these fields in this order.
    int32_t SBLX, SBBZ, SBFKBZ, ZFBZ, KKFKBZ;
    int row;
    const char* one;
    const char* two;
    // The operations depend on more than the row: within row 6, KKFKBZ 0 or 2 allows daFeedback
    // and daPay, while 1 or 3 leaves only daCancel and daStartAmend. The names are compared as one
    // text, so their order counts.
    const char* allowed;
  };
  const Case cases[] = {
      {"correction not sent", 1, 0, 0, -2, 0, 1, "发送申报", "撤销更正", "daDeclare,daRevokeAmend"},
      // A correction being sent is no longer row 1.
      {"correction being sent", 1, 2, 1, -2, 0, 8, "", "", "daNull"},
      {"refused, sent again", 0, 1, 4, -2, 0, 2, "", "发送申报", "daDeclare"},
      {"new month", 0, 0, 0, -2, 0, 3, "", "发送申报", "daDeclare"},
      {"in processing", 0, 2, 5, -2, 0, 4, "", "获取反馈", "daFeedback"},
      {"void in processing", 0, 2, 3, 2, 0, 5, "", "获取反馈", "daFeedback"},
      {"void without feedback", 0, 2, 3, -1, 0, 5, "", "获取反馈", "daFeedback"},
      {"accepted, not paid", 0, 2, 3, -2, 0, 6, "作废申报", "更正申报", "daFeedback,daCancel,daPay,daStartAmend"},
      {"accepted, void refused", 0, 2, 3, 0, 2, 6, "作废申报", "更正申报", "daFeedback,daCancel,daPay,daStartAmend"},
      {"accepted, paid", 0, 2, 3, -2, 1, 6, "作废申报", "更正申报", "daCancel,daStartAmend"},
      {"accepted, nothing to pay", 0, 2, 3, -2, 3, 6, "作废申报", "更正申报", "daCancel,daStartAmend"},
      {"sent, no feedback", 0, 2, 0, -2, 0, 7, "", "获取反馈", "daFeedback"},
      {"being sent", 0, 2, 1, -2, 0, 8, "", "", "daNull"},
  };
  for (const Case& c : cases) {
    // Adds the case's name to a failure, since the checks below show only values.
    SCOPED_TRACE(c.what);
    IntfPtr<TRecord> record(new TRecord());
    record->SetSBLX(c.SBLX);
    record->SetSBBZ(c.SBBZ);
    record->SetSBFKBZ(c.SBFKBZ);
    record->SetZFBZ(c.ZFBZ);
    record->SetKKFKBZ(c.KKFKBZ);
    const TYKYJDeclareState& state = YKYJDeclareStateOf(*record);
    EXPECT_EQ(state.Row, c.row);
    EXPECT_EQ(YKYJDeclareActionCaption(state.One).toStdString(), c.one);
    EXPECT_EQ(YKYJDeclareActionCaption(state.Two).toStdString(), c.two);
    EXPECT_EQ(DeclareActionNames(YKYJDeclareOperations(*record)).toStdString(), c.allowed);
  }
}
