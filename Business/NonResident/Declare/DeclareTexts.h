#pragma once

// Texts that several units of the declaration show alike.

#include <QString>

namespace DeclareTexts {

inline QString DatabaseFailure() { return QStringLiteral("执行数据库操作失败，请联系服务商。"); }
// The report category as the operation log names it.
inline QString CategoryName() { return QStringLiteral("综合所得非居民代扣代缴"); }

}  // namespace DeclareTexts
