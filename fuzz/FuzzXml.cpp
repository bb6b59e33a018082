// Fuzz target of the platform's XML reader: any bytes as a document.

#include "Platform/XmlDocument.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TXmlDocument document;
  try {
    document.LoadFromBuffer(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (document.DocumentElement()) document.SaveToBuffer("GBK");
  } catch (const Exception&) {
  }
  return 0;
}
