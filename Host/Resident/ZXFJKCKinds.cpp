// The kinds of special additional deductions.

#include "ZXFJKCKinds.h"

#include <iterator>

namespace {

// Keeps the deduction kinds in one constant table that both the lookup by code and the iteration
// over all kinds read, so the pointers handed out stay valid for the program's life.
constexpr TZXFJKCKind kKinds[] = {
    {"ZNJY", "ZNJYZC", 2000, true, "子女教育"},          {"YYEZH", "YYEZHZC", 2000, true, "婴幼儿照护"},
    {"ZFDKLX", "ZFDKLXZC", 1000, false, "住房贷款利息"}, {"ZFZJ", "ZFZJZC", 1500, false, "住房租金"},
    {"JXJY", "JXJYZC", 400, false, "继续教育"},          {"SYLR", "SYLRZC", 3000, false, "赡养老人"},
};

}  // namespace

const TZXFJKCKind* ZXFJKCKindOf(const QString& code) {
  for (const TZXFJKCKind& kind : kKinds)
    if (code == QLatin1String(kind.Code)) return &kind;
  return nullptr;
}

const TZXFJKCKind* ZXFJKCKindsBegin() { return std::begin(kKinds); }
// One past the last row, not to be dereferenced.
const TZXFJKCKind* ZXFJKCKindsEnd() { return std::end(kKinds); }
