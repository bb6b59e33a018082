// The report editor's layout and binding of each resident income kind.

#include "YKYJReportEditKinds.h"

namespace Wendle {

namespace {

using B = TYKYJEditBinding;

// clang-format off

// --- bindings

// Salary, bonus, termination, labour and author's remuneration start alike.
const B kCommonStart[] = {
    {"SRE", "edtSRE"}, {"MSSD", "edtMSSD"}, {"BQZXKC.JBYLAOBXF", "edtJBYLAOBXF"}, {"BQZXKC.JBYLBXF", "edtJBYLBXF"},
    {"BQZXKC.SYBXF", "edtSYBXF"}, {"BQZXKC.ZFGJJ", "edtZFGJJ"}, {"BQZXKC.BQZXKCHJ", "edtBQZXKCHJ"}};

// These pairs follow kCommonStart, which the salary layout names as its shared start, so SRE, MSSD
// and the insurance fields must not be repeated here. The paths under LJZXFJKC go to fields ending
// in LJ. JCFY sits under BQQTKC for this kind, while kCumulativeLabour reads it directly from the
// item.
const B kSalary[] = {
    {"BQQTKC.NJ", "edtNJ"}, {"BQQTKC.SYJKBX", "edtSYJKBX"}, {"BQQTKC.SYYLBX", "edtSYYLBX"}, {"BQQTKC.QT", "edtQT"},
    {"BQQTKC.BQQTKCHJ", "edtBQQTKCHJ"}, {"BQQTKC.JCFY", "cbxJCFY"}, {"JMSE", "edtJMSE"}, {"YKJSE", "edtYKJSE"},
    {"BZ", "edtBZ"}, {"LJZXFJKC.ZNJYZC", "edtZNJYZCLJ"}, {"LJZXFJKC.ZFDKLXZC", "edtZFDKLXZCLJ"},
    {"LJZXFJKC.ZFZJZC", "edtZFZJZCLJ"}, {"LJZXFJKC.JXJYZC", "edtJXJYZCLJ"}, {"LJZXFJKC.SYLRZC", "edtSYLRZCLJ"},
    {"LJZXFJKC.BQZXFJKCHJ", "edtZXFJKCHJLJ"}, {"ZYKCDJZE", "edtZYKCDJZE"}};

// General labour shares its panels with cumulative labour. The three fields it leaves unbound,
// edtYXKCDSF, edtZYCB and cbxJCFY1, are the ones kGeneralLabourHidden hides, so the two lists have
// to change together.
const B kGeneralLabour[] = {
    {"BQQTKC.SYJKBX", "edtSYJKBX3"}, {"BQQTKC.SYYLBX", "edtSYYLBX3"}, {"BQQTKC.QT", "edtQT3"},
    {"BQQTKC.BQQTKCHJ", "edtBQQTKCHJ3"}, {"JMSE", "edtJMSE3"}, {"YKJSE", "edtYKJSE3"}, {"BZ", "edtBZ3"},
    {"ZYKCDJZE", "edtZYKCDJZE2"}, {"FY", "edtFY"}};

// The nine pairs of general labour plus YXKCDSF, ZYCB and JCFY, on the same controls. Both kinds
// show the same panels, so a control renamed in the form must be renamed in both tables.
const B kCumulativeLabour[] = {
    {"BQQTKC.SYJKBX", "edtSYJKBX3"}, {"BQQTKC.SYYLBX", "edtSYYLBX3"}, {"BQQTKC.QT", "edtQT3"},
    {"BQQTKC.BQQTKCHJ", "edtBQQTKCHJ3"}, {"BQQTKC.YXKCDSF", "edtYXKCDSF"}, {"BQQTKC.ZYCB", "edtZYCB"},
    {"JCFY", "cbxJCFY1"}, {"JMSE", "edtJMSE3"}, {"YKJSE", "edtYKJSE3"}, {"BZ", "edtBZ3"},
    {"ZYKCDJZE", "edtZYKCDJZE2"}, {"FY", "edtFY"}};

// Differs from kTermination by the FY pair alone: both kinds show kAuthorGroups, and termination
// hides edtFY instead of binding it.
const B kAuthor[] = {
    {"BQQTKC.QT", "edtQT1"}, {"BQQTKC.BQQTKCHJ", "edtBQQTKCHJ1"}, {"JMSE", "edtJMSE1"}, {"YKJSE", "edtYKJSE1"},
    {"BZ", "edtBZ1"}, {"ZYKCDJZE", "edtZYKCDJZE3"}, {"FY", "edtFY"}};

const B kTermination[] = {
    {"BQQTKC.QT", "edtQT1"}, {"BQQTKC.BQQTKCHJ", "edtBQQTKCHJ1"}, {"JMSE", "edtJMSE1"}, {"YKJSE", "edtYKJSE1"},
    {"BZ", "edtBZ1"}, {"ZYKCDJZE", "edtZYKCDJZE3"}};

// The item keeps no separate wage-expense difference: the bonus binds what it has.
const B kBonus[] = {
    {"BQQTKC.NJ", "edtNJ"}, {"BQQTKC.SYJKBX", "edtSYJKBX"}, {"BQQTKC.SYYLBX", "edtSYYLBX"}, {"BQQTKC.QT", "edtQT"},
    {"BQQTKC.BQQTKCHJ", "edtBQQTKCHJ"}, {"JMSE", "edtJMSE"}, {"YKJSE", "edtYKJSE"}, {"BZ", "edtBZ"},
    {"ZYKCDJZE", "edtZYKCDJZE"}};

// The annuity has a panel of its own and no shared start, so its SRE and MSSD are bound here to
// that panel's fields. Control names can't be derived from paths: YKJSE goes to edtNJLQ_YJSE,
// without the second K.
const B kAnnuity[] = {
    {"SRE", "edtNJLQ_SRE"}, {"YWSJFE", "edtYWSJFE"}, {"QBJFE", "edtQBJFE"}, {"FTYFS", "cbxFTYFS"},
    {"SFYCXLQ", "cbxSFYCXLQ"}, {"MSSD", "edtNJLQ_MSSD"}, {"BQQTKC.SYJKBX", "edtNJLQ_SYJKBX"},
    {"BQQTKC.SYYLBX", "edtNJLQ_SYYLBX"}, {"BQQTKC.QT", "edtNJLQ_QT"}, {"BQQTKC.BQQTKCHJ", "edtNJLQ_BQQTKCHJ"},
    {"ZYKCDJZE", "edtNJLQ_ZYKCDJZE"}, {"JMSE", "edtNJLQ_JMSE"}, {"YKJSE", "edtNJLQ_YJSE"}, {"BZ", "edtNJLQ_BZ"}};

// Uses edtSRE and edtMSSD like the shared start, but lists them itself: taking kCommonStart would
// also bind the five BQZXKC insurance fields, which this kind does not have in its binding.
const B kRetirement[] = {
    {"SRE", "edtSRE"}, {"MSSD", "edtMSSD"}, {"YEARNUM", "edtTQTX_YearNum"}, {"NJJCFY", "edtTQTX_NJJCFY"},
    {"JCFY", "edtTQTX_JCFY"}, {"BQQTKC.QT", "edtTQTX_QT"}, {"BQQTKC.BQQTKCHJ", "edtTQTX_BQQTKCHJ"},
    {"ZYKCDJZE", "edtTQTX_ZYKCDJZE"}, {"JMSE", "edtTQTX_JMSE"}, {"YKJSE", "edtTQTX_YJSE"}, {"BZ", "edtTQTX_BZ"}};

// The item keeps the year's other deductions with the period's others.
const B kEquity[] = {
    {"SRE", "edtSRE_GQJL"}, {"LJSRE", "edtLJSRE_GQJL"}, {"MSSD", "edtMSSD_GQJL"}, {"BQQTKC.QT", "edtQT_GQJL"},
    {"ZYKCDJZE", "edtZYKCDJZE_GQJL"}, {"JMSE", "edtJMSE_GQJL"}, {"YKJSE", "edtYKJSE_GQJL"}, {"BZ", "edtBZ_GQJL"}};

// --- groups, hidden fields, captions, combos

const char* const kSalaryGroups[] = {"pnlSRMS", "pnlZXKC", "pnlQT", "pnlZXFJKC", "pnlQTKC"};
// The bonus shows the salary's panels without pnlZXKC and pnlZXFJKC. The layouts hold spans, which
// only point at these arrays, so the arrays must keep static storage as they do at namespace
// scope.
const char* const kBonusGroups[] = {"pnlSRMS", "pnlQT", "pnlQTKC"};
const char* const kAnnuityGroups[] = {"pnlQT_NJLQ"};
// Shared by the author's remuneration and termination, whose layouts differ in captions and in
// whether edtFY is hidden.
const char* const kAuthorGroups[] = {"pnlSRMS", "pnlQT_GCSD"};
// The one group list with pnlSDXM. It belongs with the two labour layouts, which are also the two
// that set IncomeItems to something other than the kind's own item.
const char* const kLabourGroups[] = {"pnlSRMS", "pnlSDXM", "pnlQT_LWBC"};
const char* const kRetirementGroups[] = {"pnlSRMS", "pnlTQTX_KC", "pnlTQTX"};
const char* const kEquityGroups[] = {"pnlGQJL"};

// Each kind that shows pnlSRMS either binds edtFY or hides it. Salary, termination and retirement
// hide it through this list and the bonus through its own; the two labour kinds and the author's
// remuneration bind it.
const char* const kNoFY[] = {"edtFY"};
// Hiding and binding are separate choices: edtNJ, edtSYJKBX and edtSYYLBX are hidden here yet
// still bound in kBonus, while edtFY and cbxJCFY are hidden and unbound.
const char* const kBonusHidden[] = {"edtFY", "cbxJCFY", "edtNJ", "edtSYJKBX", "edtSYYLBX"};
const char* const kGeneralLabourHidden[] = {"edtYXKCDSF", "edtZYCB", "cbxJCFY1"};

// The third entry names a panel's title label, not a field's label; both kinds of label go through
// the same table.
const TYKYJEditCaption kBonusCaptions[] = {
    {"lbl_SRE", u"全年一次性奖金额"}, {"lbl_MSSD", u"免税收入："}, {"pnlSRMS_Title", u"收入及减除费用"}};
const TYKYJEditCaption kTerminationCaptions[] = {{"lbl_SRE", u"一次性补偿收入"}, {"lbl_MSSD", u"免税收入："}};
const TYKYJEditCaption kRetirementCaptions[] = {{"lbl_SRE", u"一次性补贴收入"}, {"lbl_MSSD", u"免税收入："}};

// One entry serves both the salary combo and the cumulative labour combo, so a change here reaches
// both kinds.
const char16_t* const kStandardDeduction[] = {u"5000.00"};
// Thirteen entries starting at 0, so an entry's position equals its number: position 12 holds
// "12".
const char16_t* const kMonths[] = {u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"10", u"11", u"12"};
const char16_t* const kYesNo[] = {u"是", u"否"};
const TYKYJEditCombo kSalaryCombos[] = {{"cbxJCFY", kStandardDeduction}};
const TYKYJEditCombo kCumulativeCombos[] = {{"cbxJCFY1", kStandardDeduction}};
const TYKYJEditCombo kAnnuityCombos[] = {{"cbxFTYFS", kMonths}, {"cbxSFYCXLQ", kYesNo}};

// clang-format on

}  // namespace

// The salary's income-item group stays hidden: its one item needs no choice.
const TYKYJEditLayout kEditGZXJ = {.Groups = kSalaryGroups,
                                   .Hidden = kNoFY,
                                   .Combos = kSalaryCombos,
                                   .GroupHeight = 570,
                                   .DialogHeight = 560,
                                   .CommonStart = kCommonStart,
                                   .Bindings = kSalary};
// The header declares these layouts extern. Without that declaration in view, a const at namespace
// scope would have internal linkage and other sources could not link to it.
const TYKYJEditLayout kEditQNJ = {.Groups = kBonusGroups,
                                  .Hidden = kBonusHidden,
                                  .Captions = kBonusCaptions,
                                  .GroupHeight = 320,
                                  .DialogHeight = 525,
                                  .CommonStart = kCommonStart,
                                  .Bindings = kBonus};
// Designated initialisers must follow the member order of TYKYJEditLayout, and a member left out
// keeps its default; here Hidden, Captions and CommonStart stay empty.
const TYKYJEditLayout kEditNJLQ = {
    .Groups = kAnnuityGroups, .Combos = kAnnuityCombos, .GroupHeight = 337, .DialogHeight = 436, .Bindings = kAnnuity};
const TYKYJEditLayout kEditJCHT = {.Groups = kAuthorGroups,
                                   .Hidden = kNoFY,
                                   .Captions = kTerminationCaptions,
                                   .GroupHeight = 250,
                                   .DialogHeight = 455,
                                   .CommonStart = kCommonStart,
                                   .Bindings = kTermination};
// Hides three fields within the labour panels, which is why both heights are smaller than those of
// the cumulative layout.
const TYKYJEditLayout kEditLWBC = {.Groups = kLabourGroups,
                                   .Hidden = kGeneralLabourHidden,
                                   .IncomeItems = TYKYJEditItems::GeneralLabour,
                                   .GroupHeight = 322,
                                   .DialogHeight = 528,
                                   .CommonStart = kCommonStart,
                                   .Bindings = kGeneralLabour};
// With no hidden fields, both heights are 80 more than for general labour: 402 against 322 and 608
// against 528. Showing or hiding another field in these panels means adjusting both numbers.
const TYKYJEditLayout kEditLWBCAccumulate = {.Groups = kLabourGroups,
                                             .Combos = kCumulativeCombos,
                                             .IncomeItems = TYKYJEditItems::CumulativeLabour,
                                             .IncomeItemFixedOutsideAdd = true,
                                             .GroupHeight = 402,
                                             .DialogHeight = 608,
                                             .CommonStart = kCommonStart,
                                             .Bindings = kCumulativeLabour};
// Hides nothing, because kAuthor binds edtFY, the field termination hides on the same panels.
const TYKYJEditLayout kEditGCSD = {
    .Groups = kAuthorGroups, .GroupHeight = 250, .DialogHeight = 455, .CommonStart = kCommonStart, .Bindings = kAuthor};
// DialogHeight is left out and so stays 0, which keeps the height of the form's design.
const TYKYJEditLayout kEditTQTX = {.Groups = kRetirementGroups,
                                   .Hidden = kNoFY,
                                   .Captions = kRetirementCaptions,
                                   .GroupHeight = 320,
                                   .Bindings = kRetirement};
const TYKYJEditLayout kEditGQJL = {
    .Groups = kEquityGroups, .GroupHeight = 250, .DialogHeight = 457, .Bindings = kEquity};

}  // namespace Wendle
