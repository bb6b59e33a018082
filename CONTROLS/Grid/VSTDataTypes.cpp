/*
 * Turns a data type number into its grid settings by direct array lookup, with one shared fallback
 * row for numbers that have no settings of their own. Callers get a reference to a constant with
 * static storage, so it stays valid for the whole run.
 */
#include "VSTDataTypes.h"

#include "VSTColumns.h"

namespace {

// clang-format off
constexpr TVSTDataType kOther = {.Alignment = 0, .SortType = stNumeric, .ValueKind = vkText, .Decimals = 0};
// A row's position is its data type, so the order is fixed: new types go at the end, and the
// kOther rows at 4, 5 and 9 hold their places.
constexpr TVSTDataType kTypes[] = {
    /*  0 text       */ {.Alignment = 0, .SortType = stText,         .ValueKind = vkText,   .Decimals = 0},
    /*  1 integer    */ {.Alignment = 1, .SortType = stNumeric,      .ValueKind = vkNumber, .Decimals = 0},
    /*  2 decimal    */ {.Alignment = 1, .SortType = stNumeric,      .ValueKind = vkNumber, .Decimals = 2},
    /*  3 decimal    */ {.Alignment = 1, .SortType = stNumeric,      .ValueKind = vkNumber, .Decimals = 2},
    /*  4            */ kOther,
    /*  5            */ kOther,
    /*  6 date       */ {.Alignment = 0, .SortType = stNumeric,      .ValueKind = vkDate,   .Decimals = 0},
    /*  7 date       */ {.Alignment = 0, .SortType = stNumeric,      .ValueKind = vkDate,   .Decimals = 0},
    /*  8 date       */ {.Alignment = 0, .SortType = stNumeric,      .ValueKind = vkDate,   .Decimals = 0},
    /*  9            */ kOther,
    /* 10 percentage */ {.Alignment = 1, .SortType = stCompareEvent, .ValueKind = vkNumber, .Decimals = 2},
    /* 11 yes or no  */ {.Alignment = 0, .SortType = stText,         .ValueKind = vkYesNo,  .Decimals = 0},
    /* 12 number     */ {.Alignment = 1, .SortType = stNumeric,      .ValueKind = vkNumber, .Decimals = 2},
    /* 13 code       */ {.Alignment = 2, .SortType = stText,         .ValueKind = vkText,   .Decimals = 0},
};
// clang-format on

}  // namespace

const TVSTDataType& VSTDataType(int dataType) {
  // With 14 rows, 0 to 13 index the array; -1 and 14 get kOther.
  if (dataType < 0 || dataType >= static_cast<int>(std::size(kTypes))) return kOther;
  return kTypes[dataType];
}
