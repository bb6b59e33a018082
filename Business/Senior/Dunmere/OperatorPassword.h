#pragma once

// The stored form of the operator's login password:
// "pbkdf2-sha256$<iterations>$<salt>$<hash>", salt (16 random bytes) and hash
// (32 bytes) in base64. Stored forms of earlier versions were the platform's
// password encoding of the password or of its MD5 digest.

#include <QString>

// A new salted form of the password; iterations from [Security]
// PasswordIterations (default 200000). Raises Exception when no random salt
// can be had.
QString MakePasswordForm(const QString& password);
// True for a form that MakePasswordForm writes.
bool IsPasswordForm(const QString& stored);
// True when the password gives the stored salted form; compared in constant time.
bool MatchesPasswordForm(const QString& password, const QString& stored);
// True when the stored form is an earlier version's encoding of the password
// (or of its MD5 digest in 32 lower-case hexadecimal digits). An empty
// encoding matches nothing.
bool MatchesEarlierForm(const QString& password, const QString& stored);

// The platform's password encoding of earlier versions. The stand-alone
// platform has none and gives the empty text; a platform that has one sets it.
using TPlatformPasswordEncoding = QString (*)(const QString& text);
void SetPlatformPasswordEncoding(TPlatformPasswordEncoding encoding);
