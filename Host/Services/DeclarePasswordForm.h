#pragma once

// The form in which the login session keeps the declaration password: the
// password's MD5 text enciphered in memory under the host's file key, as
// base64. It is never written to a file or a log.

#include <QString>

// The MD5 text (32 lower-case hexadecimal characters) of a password.
QString DeclarePasswordDigest(const QString& password);
// The kept form of an MD5 text.
QString EncodeDeclarePasswordDigest(const QString& digest);
// The MD5 text back from the kept form (a bare MD5 text is taken as it is);
// empty for anything else.
QString DecodeDeclarePasswordDigest(const QString& kept);
