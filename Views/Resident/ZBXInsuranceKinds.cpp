// The twins of the downloaded insurance lists as data: what the health
// policies' list and the pension vouchers' list differ in.

#include "f_ZBXInsurance.h"

#include <iterator>

namespace Wendle {

namespace {

// clang-format off
const TZBXColumnRow kHealthColumns[] = {
    {u"工号", "GH", 80, false, "GH"},                 {u"姓名", "XM", 100, false, "XM"},
    {u"国籍", "GJ", 100, false, "GJ"},                {u"证照类型", "ZZLX", 130, false, "ZZLX"},
    {u"证照号码", "ZZHM", 145, false, "ZZHM"},        {u"税优识别码", "SYSBM", 145, false, "SYSBM"},
    {u"年度保费", "NDBF", 103, true, "NDBF"},         {u"年度可抵扣保费", "NDKDKBF", 103, true, "NDKDKBF"},
    {u"月度保费", "YDBF", 100, true, "YDBF"},         {u"月度可抵扣保费", "YDKDKBF", 100, true, "YDKDKBF"},
    {u"保单生效日期", "BDSXRQ", 100, false, "BDSXRQ"}, {u"抵扣状态", "DKZT", 100, false, "DKZT"},
    {u"更新时间", "SJXGSJ", 100, false, "SJXGSJ"},
};

// The office's pension vouchers come with their account number in the
// record's code; the verification code and the voucher's periods are not
// part of what it sends, so those cells stay empty.
const TZBXColumnRow kPensionColumns[] = {
    {u"工号", "GH", 100, false, "GH"},                 {u"姓名", "XM", 100, false, "XM"},
    {u"国籍", "GJ", 100, false, "GJ"},                 {u"证照类型", "ZZLX", 130, false, "ZZLX"},
    {u"证照号码", "ZZHM", 145, false, "ZZHM"},         {u"税延养老账户编号", "SYYLZHBH", 145, false, "SYSBM"},
    {u"报税校验码", "BSJYM", 100, false, ""},          {u"月度保费", "YDBF", 100, true, "YDBF"},
    {u"年度保费", "NDBF", 100, true, "NDBF"},          {u"月度平均保费", "YDPJBF", 100, true, ""},
    {u"交费起期", "JFQQ", 100, false, ""},             {u"交费止期", "JFQZ", 100, false, ""},
    {u"申报扣除月份", "SBKCYF", 100, false, ""},       {u"抵扣状态", "DKZT", 100, false, "DKZT"},
    {u"更新时间", "SJXGSJ", 100, false, "SJXGSJ"},
};

// The kinds below take their counts from these arrays with std::size, so a new search field needs
// a new row here and no number changed elsewhere.
const TZBXQueryField kHealthQuery[] = {{u"姓名：", "edtXM", 50}, {u"税优识别码：", "edtSYSBM", 18}};
// An edit name is unique within its own list, not across the two: edtXM stands in both.
const TZBXQueryField kPensionQuery[] = {
    {u"姓名：", "edtXM", 50}, {u"税延养老账户编号：", "edtSYYLZHBH", 18}, {u"报税校验码：", "edtBSJYM", 18}};

// The columns and query fields are pointers into the arrays above, with counts of 13 and 2.
// Manager is a pointer to a member function, so shared code can ask a category manager for this
// kind's own manager without branching on the kind. The numbered marks in the texts are left for
// the caller to fill: A, B and C turn the export name's front into "A(B)_C_".
const TZBXListKind kHealth = {
    .ClassName = "Tfrm_ZBXInsurance", .OpenerName = "ShowSYJKBX", .Title = u"商业健康保险扣除",
    .Manager = &IKel_YKYJ_CategoryManager::GetZBXSYJKBXManager,
    .Columns = kHealthColumns, .ColumnCount = static_cast<int>(std::size(kHealthColumns)),
    .QueryFields = kHealthQuery, .QueryFieldCount = static_cast<int>(std::size(kHealthQuery)),
    .FixedFirstFilter = u"00", .DownloadKind = 0, .DownloadCaption = u"下载保单信息",
    .DownloadedMessage = u"系统已下载到%1位纳税人的商业健康保险信息，您可在列表中查看。",
    .DeclaredMessage = u"本月已申报，无法扣除商业健康保险费。",
    .ExportNone = u"请先选择要导出保单信息。", .ExportTitle = u"商业健康保险扣除导出",
    .ExportName = u"%1(%2)_%3_商业健康保险扣除信息", .PrintNone = u"请先选择要打印的保单信息。", .Note = u"",
};

// This kind has 15 columns and 3 query fields. FixedFirstFilter is null here but a text in the
// health kind, so it has to be tested before it is read. The note explains the average monthly
// premium, which this table does not compute: a yearly 1200 paid from month 1 to month 12 gives
// 1200 / (12 - 1 + 1) = 100, the + 1 counting both the first and the last month.
const TZBXListKind kPension = {
    .ClassName = "TfrmZBXSYYLBX", .OpenerName = "ShowSYYLBX", .Title = u"税延养老保险扣除",
    .Manager = &IKel_YKYJ_CategoryManager::GetZBXSYYLBXManager,
    .Columns = kPensionColumns, .ColumnCount = static_cast<int>(std::size(kPensionColumns)),
    .QueryFields = kPensionQuery, .QueryFieldCount = static_cast<int>(std::size(kPensionQuery)),
    .FixedFirstFilter = nullptr, .DownloadKind = 1, .DownloadCaption = u"下载凭证信息",
    .DownloadedMessage = u"系统已下载到%1位纳税人的税延养老保险信息，您可在列表中查看。",
    .DeclaredMessage = u"本月已申报，无法扣除税延养老保险费。",
    .ExportNone = u"请先选择要导出凭证信息。", .ExportTitle = u"税延养老保险扣除导出",
    .ExportName = u"%1(%2)_%3_税延养老保险扣除信息", .PrintNone = u"请先选择要打印的凭证信息。",
    .Note = u"“月度平均保费”仅出现于年度凭证下每月抵扣参考，默认为年度保费/（交费止期-交费起期+1），如需调整，可在自动"
            u"扣除后进入税延养老保险附表页面自行修改“月度保费”。",
};
// clang-format on

}  // namespace

// The tables are private to this unit and these two functions are the way to them. They return
// references to the constants themselves, so repeated calls give the same object and a caller may
// keep the reference.
const TZBXListKind& ZBXHealthKind() { return kHealth; }
const TZBXListKind& ZBXPensionKind() { return kPension; }

}  // namespace Wendle
