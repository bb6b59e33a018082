#pragma once

// Values that hold from a month on until a later one replaces them.

#include <algorithm>
#include <utility>
#include <vector>

template <class T>
class TMonthlyValues {
 public:
  // fromMonth as MonthNumber gives it (201810).
  void Add(int fromMonth, T value) {
    const auto at = std::upper_bound(FValues.begin(), FValues.end(), fromMonth,
                                     [](int month, const auto& entry) { return month < entry.first; });
    FValues.insert(at, {fromMonth, std::move(value)});
  }

  // The value of the latest start not after the month; none before the first
  // start or for month 0 (no month).
  const T* At(int month) const {
    if (month <= 0) return nullptr;
    const auto after = std::upper_bound(FValues.begin(), FValues.end(), month,
                                        [](int m, const auto& entry) { return m < entry.first; });
    return after == FValues.begin() ? nullptr : &std::prev(after)->second;
  }

  // The start month of the value that holds in the month and the start of
  // the one after it (0 when none follows); false when none holds.
  bool Span(int month, int& from, int& next) const {
    if (month <= 0) return false;
    const auto after = std::upper_bound(FValues.begin(), FValues.end(), month,
                                        [](int m, const auto& entry) { return m < entry.first; });
    if (after == FValues.begin()) return false;
    from = std::prev(after)->first;
    next = after == FValues.end() ? 0 : after->first;
    return true;
  }

 private:
  std::vector<std::pair<int, T>> FValues;  // by start month
};
