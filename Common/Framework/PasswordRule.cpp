/*
 * Checks a password by its GBK width and by how many of three kinds of character it contains.
 */
#include "PasswordRule.h"

#include "Platform/TextCodec.h"

namespace {

constexpr int kMinBytes = 8;
constexpr int kMaxBytes = 20;

}  // namespace

QString PasswordRuleMessage() { return QStringLiteral("密码8-20位，由字母、数字和符号中的至少两种组成。"); }

bool FollowsPasswordRule(const QString& password) {
  // A character the code page cannot hold counts as two others, as GBK's "??".
  const int width = GbkWidth(password);
  bool digits = false;
  bool letters = false;
  bool others = false;
  for (const QChar c : password) {
    // Only ASCII digits and letters count as such; a Chinese character falls under the others.
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
      digits = true;
    else if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
      letters = true;
    else
      others = true;
  }
  // "abcd1234" has width 8 and two kinds and passes; "ab12" has two kinds but width 4 and fails.
  return width >= kMinBytes && width <= kMaxBytes && int{digits} + int{letters} + int{others} >= 2;
}
