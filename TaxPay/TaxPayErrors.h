#pragma once

// The codes the tax-payment manager puts into its error list, each with its
// text where the text is fixed; formats take their arguments as the
// operations say.

#include <cstdint>

namespace TaxPayErrors {

inline constexpr int32_t kDatabase = 1000002;
inline constexpr const char16_t* kDatabaseText = u"执行数据库操作失败，请联系服务商。";
// Nothing to ask feedback for, an explanation for the user, or a query on the local database that failed.
inline constexpr int32_t kNoRecord = 2002007;
inline constexpr const char16_t* kQueryFailedText = u"查询数据库信息失败！";
inline constexpr int32_t kNoAgreement = 2006001;
inline constexpr const char16_t* kNoAgreementText =
    u"在三期核心征管中未找到您单位有效的扣款三方协议信息，暂无法使用税款缴纳功能！";
inline constexpr int32_t kOwedTaxRange = 2006002;
inline constexpr const char16_t* kOwedTaxRangeFormat =
    u"[%s]至[%s]由于连接税局网络异常，暂无法查询到您的欠税信息，请稍后点击【查询】按钮尝试重新获取。";
inline constexpr int32_t kOwedTaxMonth = 2006003;
inline constexpr const char16_t* kOwedTaxMonthFormat =
    u"[%s]由于连接税局网络异常，暂无法查询到您的欠税信息，请稍后点击【查询】按钮尝试重新获取。";
inline constexpr int32_t kOwedTaxFileMissing = 2006004;
inline constexpr const char16_t* kOwedTaxFileMissingText = u"获取欠税明细信息失败，未找到欠税明细文件！";
inline constexpr int32_t kOwedTaxFileInvalid = 2006005;
inline constexpr const char16_t* kOwedTaxFileInvalidText = u"处理欠税明细信息出错！具体信息：欠税明细文件非法！";
inline constexpr int32_t kPrintedAboveTax = 2006007;
inline constexpr const char16_t* kPrintedAboveTaxText =
    u"你更正申报后的税款小于更正前，并且已经打印过缴税凭证了。若还未缴款，请先【作废】原凭证后重新打印。"
    u"若已缴款，请前往税局大厅办理退税业务。";
inline constexpr int32_t kAgreementFileInvalid = 2006010;
inline constexpr const char16_t* kAgreementFileInvalidText =
    u"处理三方协议信息出错！具体信息：三方协议信息文件不合法！";
inline constexpr int32_t kAgreementFileMissing = 2006011;
inline constexpr const char16_t* kAgreementFileMissingText = u"获取三方协议文件失败，未找到三方协议文件！";
inline constexpr int32_t kVoucherTableUnreadable = 2000020;
inline constexpr const char16_t* kVoucherTableUnreadableText = u"加载申报反馈信息失败！";

}  // namespace TaxPayErrors
