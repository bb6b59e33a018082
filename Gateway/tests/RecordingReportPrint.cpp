// A report library for the tests: it writes its arguments, one a line, to
// the file BREVIK_PRINT_RECORD names, and leaves "已打印" as the message.

#include "Gateway/PlatformProxyManager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" __attribute__((visibility("default"))) bool PrintReport(const char* templatePath, const char* dataPath,
                                                                   const char* printerPath, uint8_t firstFlag,
                                                                   uint8_t secondFlag, intptr_t number, int32_t dataSet,
                                                                   const char* const* params, char* message,
                                                                   const char* const* pictures) {
  const char* record = std::getenv("BREVIK_PRINT_RECORD");
  if (FILE* out = record ? std::fopen(record, "w") : nullptr) {
    std::fprintf(out, "%s\n%s\n%s\n%d\n%d\n%ld\n%d\n", templatePath, dataPath, printerPath, firstFlag, secondFlag,
                 static_cast<long>(number), dataSet);
    for (const char* const* p = params; *p; ++p) std::fprintf(out, "param %s\n", *p);
    std::fprintf(out, "message %s\n", message);
    for (const char* const* p = pictures; *p; ++p) std::fprintf(out, "picture %s\n", *p);
    std::fclose(out);
  }
  const char printed[] = "\xD2\xD1\xB4\xF2\xD3\xA1";  // "已打印" in GBK
  std::memcpy(message, printed, sizeof printed);
  return true;
}
