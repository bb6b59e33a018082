#pragma once

// Text in the character sets that files and peers require ("GBK", "GB18030",
// "CP936", "UTF-8", ...), converted through the C library's converters.

#include "PlatformExport.h"

#include <QByteArray>
#include <QString>

#include <functional>

// Whether the named character set can be converted.
PLATFORM_API bool IsTextEncodingSupported(const QByteArray& encoding);

// The text of bytes in the character set; a byte sequence that is not valid
// there becomes U+FFFD. Raises EConvertError for an unknown character set.
PLATFORM_API QString DecodeText(const QByteArray& bytes, const QByteArray& encoding);

// The bytes of a text in the character set. Raises EConvertError for an
// unknown character set or a character the set cannot hold.
PLATFORM_API QByteArray EncodeText(QStringView text, const QByteArray& encoding);

// As EncodeText, writing what substitute gives (in the character set, ASCII
// for the sets in use) for each character the set cannot hold.
PLATFORM_API QByteArray EncodeText(QStringView text, const QByteArray& encoding,
                                   const std::function<QByteArray(char32_t)>& substitute);

// The text of a result file the client wrote: UTF-8 when the bytes are valid
// UTF-8, else GBK, as files of earlier versions were written.
PLATFORM_API QString DecodeResultText(const QByteArray& bytes);
