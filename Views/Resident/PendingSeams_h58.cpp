// Stand-ins of the resident lists this view opens that are still being
// built; each answers -1 (nothing done) until its own unit replaces it.

#include <QString>

#include <cstdint>

namespace Wendle {

__attribute__((weak)) int32_t ShowSYJKBX(const QString&) { return -1; }
__attribute__((weak)) int32_t ShowSYYLBX(const QString&) { return -1; }
__attribute__((weak)) int32_t ShowXiaZZxfjkc() { return -1; }

}  // namespace Wendle
