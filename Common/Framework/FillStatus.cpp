/*
 * Looks state numbers up in two fixed tables through one shared search, each caller giving its own
 * text for unlisted numbers.
 */
#include "FillStatus.h"

#include <iterator>

namespace {

struct TStateName {
  int state;
  const char* name;
};

constexpr TStateName kFillStates[] = {{1, "未填写"}, {2, "已填写"}, {3, "待完善"}, {4, "无需填写"}};
// There is no state 4 here, so JMFillStatusName(4) gives empty text.
constexpr TStateName kJMFillStates[] = {{1, "未填写"}, {2, "已填写"}, {3, "填写不完整"}};

template <std::size_t N>
QString NameOf(const TStateName (&names)[N], int state, const char* otherwise) {
  for (const TStateName& entry : names)
    if (entry.state == state) return QString::fromUtf8(entry.name);
  return QString::fromUtf8(otherwise);
}

}  // namespace

QString FillStatusName(int state) { return NameOf(kFillStates, state, "全部"); }
QString JMFillStatusName(int state) { return NameOf(kJMFillStates, state, ""); }
