/*
 * Implements the declaration record, its list and the helpers around them. A database row enters a
 * record by column name through the published properties. From the flags so stored, the record
 * derives on each call the actions it allows and the state text, keeping neither, so a changed
 * flag shows at once. The remaining functions build the unique declaration number, find a record
 * by it, and turn report codes and action sets into names.
 */
#include "f_Kel_DeclareInfoIntf.h"

#include "DBMechanismIntf.h"

#include "Platform/DateTimeText.h"
#include "Platform/Exceptions.h"
#include "Platform/Format.h"

#include <algorithm>

// The names here must match the column names, because ReadDeclareInfoRow looks properties up by
// them and passes over a column without one. BBLB has no entry: its setter is protected and left
// to the descendant.
BREVIK_PROPERTIES(TKel_DeclareInfo) {
  // The getters are the interface's virtual operations, which are not const;
  // reading a property changes nothing.
  const auto read = [](auto get) { return [get](const Self& info) { return (const_cast<Self&>(info).*get)(); }; };
  Property("KJYWRID", read(&Self::GetKJYWRID), &Self::SetKJYWRID);
  Property("SDYF", read(&Self::GetSDYF), &Self::SetSDYF);
  Property("KJYF", read(&Self::GetKJYF), &Self::SetKJYF);
  Property("WYSBH", read(&Self::GetWYSBH), &Self::SetWYSBH);
  Property("SBRS", read(&Self::GetSBRS), &Self::SetSBRS);
  Property("SBRC", read(&Self::GetSBRC), &Self::SetSBRC);
  Property("SBCS", read(&Self::GetSBCS), &Self::SetSBCS);
  Property("SRE", read(&Self::GetSRE), &Self::SetSRE);
  Property("YNSE", read(&Self::GetYNSE), &Self::SetYNSE);
  Property("YINGKJSE", read(&Self::GetYINGKJSE), &Self::SetYINGKJSE);
  Property("YKJSE", read(&Self::GetYKJSE), &Self::SetYKJSE);
  Property("YBTSE", read(&Self::GetYBTSE), &Self::SetYBTSE);
  Property("SBLX", read(&Self::GetSBLX), &Self::SetSBLX);
  Property("SBBZ", read(&Self::GetSBBZ), &Self::SetSBBZ);
  Property("SBSJ", read(&Self::GetSBSJ), &Self::SetSBSJ);
  Property("SBFKBZ", read(&Self::GetSBFKBZ), &Self::SetSBFKBZ);
  Property("FKSJ", read(&Self::GetFKSJ), &Self::SetFKSJ);
  Property("SBFKXX", read(&Self::GetSBFKXX), &Self::SetSBFKXX);
  Property("ZFBZ", read(&Self::GetZFBZ), &Self::SetZFBZ);
  Property("ZFPCH", read(&Self::GetZFPCH), &Self::SetZFPCH);
  Property("KKFKBZ", read(&Self::GetKKFKBZ), &Self::SetKKFKBZ);
  Property("KKFKXX", read(&Self::GetKKFKXX), &Self::SetKKFKXX);
  Property("YZPZXH", read(&Self::GetYZPZXH), &Self::SetYZPZXH);
  Property("YHDZSPHM", read(&Self::GetYHDZSPHM), &Self::SetYHDZSPHM);
  Property("MD5BM", read(&Self::GetMD5BM), &Self::SetMD5BM);
}

QString ReportNameOfCode(const QString& reportCode) {
  struct TReportName {
    const char16_t* Code;
    const char16_t* Name;
  };
  static constexpr TReportName kNames[] = {
      {u"SB0701", u"综合所得预扣预缴表"},
      {u"SB0702", u"分类所得代扣代缴表"},
      {u"SB0703", u"非居民代扣代缴表"},
      {u"SB0636", u"限售股转让所得扣缴表"},
  };
  for (const TReportName& row : kNames)
    if (reportCode == QStringView(row.Code)) return QString::fromUtf16(row.Name);
  return {};
}

QString DeclareActionNames(TDeclareActions actions) {
  return TypeInfoOf<TDeclareActions>().SetToString(actions.Bits());
}

// SBBZ splits the cases. Before sending, only declaring is open, plus revoking for a correction.
// Afterwards the feedback, void and deduction flags decide together: SBFKBZ 3, ZFBZ -2 and KKFKBZ
// 0 give daFeedback, daCancel, daPay and daStartAmend, while KKFKBZ 1 instead leaves daStartAmend
// alone.
TDeclareActions TKel_DeclareInfo::GetOperations() {
  const int32_t sbbz = GetSBBZ();
  const int32_t zfbz = GetZFBZ();
  const int32_t kkfkbz = GetKKFKBZ();
  TDeclareActions actions;
  if (sbbz != SBBZ_Declared) {
    actions.Include(daDeclare);
    if (GetSBLX() == SBLX_Correction) actions.Include(daRevokeAmend);
    return actions;
  }
  // Feedback stays open while an outcome is pending: a void in processing, or a deduction that is
  // neither done nor unnecessary. A failed or frozen deduction therefore still allows it.
  if (zfbz == ZFBZ_Processing || (kkfkbz != KKFKBZ_Deducted && kkfkbz != KKFKBZ_NotNeeded)) actions.Include(daFeedback);
  if (GetSBFKBZ() == SBFKBZ_Accepted && zfbz != ZFBZ_Processing) {
    actions.Include(daStartAmend);
    // Cancelling needs a declaration for which no money was taken, so a deducted, failed, frozen
    // or processing deduction rules it out.
    if (kkfkbz == KKFKBZ_NotDeducted || kkfkbz == KKFKBZ_NotNeeded) actions.Include(daCancel);
    if (kkfkbz == KKFKBZ_NotDeducted) actions.Include(daPay);
  }
  return actions;
}

namespace {

// The state of an accepted declaration: by its void flag, else by its deduction flag.
QString AcceptedStateText(int32_t zfbz, int32_t kkfkbz) {
  // The void flag outranks the deduction flag. ZFBZ_NotVoided has no case of its own and reaches
  // the second switch through the default.
  switch (zfbz) {
    case ZFBZ_NoFeedback:
    case ZFBZ_Processing:
      return QStringLiteral("作废处理中");
    case ZFBZ_Failed:
      return QStringLiteral("申报成功,作废失败");
    case ZFBZ_Voided:
      return QStringLiteral("申报成功,作废成功");
    default:
      break;
  }
  switch (kkfkbz) {
    case KKFKBZ_NotDeducted:
      return QStringLiteral("申报成功,未扣款");
    case KKFKBZ_Deducted:
      return QStringLiteral("申报成功,扣款成功");
    case KKFKBZ_Failed:
      return QStringLiteral("申报成功,扣款失败");
    case KKFKBZ_NotNeeded:
      return QStringLiteral("申报成功,无需扣款");
    case KKFKBZ_Frozen:
      return QStringLiteral("申报成功,扣款已冻结");
    case KKFKBZ_Processing:
      return QStringLiteral("申报成功,扣款处理中");
    default:
      return {};
  }
}

}  // namespace

// The order of the tests matters. A refused declaration may carry SBBZ 1, so the failed feedback
// is tested before the undeclared states, which would otherwise hide the refusal. A combination
// that no test matches gives empty text.
QString TKel_DeclareInfo::GetSBZTText() {
  const int32_t sbfkbz = GetSBFKBZ();
  const int32_t sbbz = GetSBBZ();
  if (sbfkbz == SBFKBZ_Failed) return QStringLiteral("申报失败");
  if (sbbz == SBBZ_New || sbbz == SBBZ_NotDeclared) return QStringLiteral("未申报");
  if (sbfkbz == SBFKBZ_Processing) return QStringLiteral("申报处理中");
  if (sbfkbz == SBFKBZ_Accepted) return AcceptedStateText(GetZFBZ(), GetKKFKBZ());
  if (sbfkbz == SBFKBZ_None && sbbz == SBBZ_Declared) return QStringLiteral("已申报未反馈");
  return {};
}

void TKel_DeclareInfos::GetItem(int index, IntfPtr<IKel_DeclareInfo>& info) {
  info = ItemAs<IKel_DeclareInfo>(*this, index);
}

int TKel_DeclareInfos::IndexOfWYSBH(const QString& wysbh) {
  IntfPtr<IKel_DeclareInfo> info;
  for (int i = 0; i < GetCount(); ++i) {
    GetItem(i, info);
    // An entry that yields no record is skipped, and the index returned still counts it.
    if (info && info->GetWYSBH() == wysbh) return i;
  }
  return -1;
}

namespace {

// Compares against the ASCII ranges, so lower-case letters, full-width digits and empty text all
// fail.
bool IsDigitsAndCapitals(const QString& text) {
  return !text.isEmpty() && std::all_of(text.begin(), text.end(),
                                        [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'); });
}

}  // namespace

// The taxpayer number is checked before anything is built. The time goes down to the millisecond,
// and the count is padded to two digits but not cut: SBLX 1 with SBCS 3 ends in "_1_03", with SBCS
// 120 in "_1_120".
QString MakeWYSBH(const QString& reportCode, const QString& nsrsbh, TDateTime now, int32_t sblx, int32_t sbcs) {
  if (!IsDigitsAndCapitals(nsrsbh))
    throw Exception(
        QStringLiteral("扣缴义务人的纳税人识别号【%1】只能由数字和大写字母组成，无法生成申报唯一识别号。").arg(nsrsbh));
  return Format(QStringLiteral("%s_%s_%s_%d_%.2d"),
                {reportCode, nsrsbh, FormatDateTime(u"YYYYMMDDHHNNSSZZZ", now), sblx, sbcs});
}

// Fields and values are paired by column position, and each value is handed over as text for the
// property to convert. The query is not advanced here; the caller places it on a row.
void ReadDeclareInfoRow(IDBQuery& query, IKel_DeclareInfo& info) {
  const IntfPtr<IDBRecord> row = query.GetRecord();
  const IntfPtr<IDBFields> fields = query.GetFields();
  for (int32_t c = 0; c < fields->GetCount(); ++c) {
    const QString name = fields->GetField(c)->GetName();
    const IntfPtr<IDBValue> value = row->GetValue(c);
    // A null column leaves the property as it was, so a record that is reused keeps its earlier
    // value there.
    if (!value->IsNull() && info.IndexOfProperty(name) >= 0) info.SetValue(name, value->AsString());
  }
}
