#pragma once

// The password rule of operator and declaration passwords: 8 to 20
// characters in the code page (a Chinese character counts two), of at least
// two of the kinds letters, digits and other characters.

#include <QString>

// The message a password that breaks the rule is refused with.
QString PasswordRuleMessage();
bool FollowsPasswordRule(const QString& password);
