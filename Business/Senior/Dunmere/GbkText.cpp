/*
 * Encodes through EncodeText, with a fallback that ignores which character failed.
 */
#include "GbkText.h"

#include "Platform/TextCodec.h"

QByteArray GbkBytes(const QString& text) {
  return EncodeText(text, QByteArrayLiteral("GBK"), [](char32_t) { return QByteArrayLiteral("??"); });
}
