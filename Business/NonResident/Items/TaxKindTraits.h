#pragma once

// What the fourteen income kinds' tax items differ in by data alone: the
// caption of the income, where the offered rates come from and how the tax
// to withhold and to pay follow from the tax payable.

#include <QString>

#include <cstdint>

// The end of a kind's computation, once the tax payable is known:
//   A: YINGKJSE = YNSE - JMSE;        YBTSE = YNSE - JMSE - YKJSE, at least 0
//   B: YINGKJSE = max0(YNSE - JMSE);  YBTSE = YNSE - JMSE - YKJSE, at least 0
//   C: YINGKJSE = max0(YNSE - JMSE);  YBTSE = YNSE - JMSE - YKJSE, kept when negative
//   D: YINGKJSE = YNSE - JMSE;        YBTSE = max0(YNSE - JMSE) - YKJSE, kept when negative
enum class TTaxTail : uint8_t { A, B, C, D };

// Where GetSLList takes the rates from.
enum class TRateListKind : uint8_t {
  Base,         // the rate table of the item's income item and month
  Wage,         // the rate table of the regular wages
  Treaty,       // "XDSL": "不享受" and the treaty rates; else the regular wages' table
  Interest,     // "XDSL": as Treaty; else the rate dictionary's list, "20.00" preselected
  Fixed,        // the kind's own list
  AnnualBonus,  // the table of the annual bonus's wage item, for the month of QSRQ
};

enum TIncomeKind : uint8_t {
  ikTaxItem,  // the base class, no kind of its own
  ikWJRZCGZXJ,
  ikWJRYSYJJ,
  ikJCLDHTYCXBC,
  ikGPQQXQSR,
  ikLWBC,
  ikGCSD,
  ikTXQSYFSD,
  ikQNJ,
  ikLGH,
  ikQTCCZL,
  ikCCZRBase,
  ikPMSD,
  ikGQZR,
  ikCCZR,
  ikORSD,
};

struct TTaxKindTraits {
  const char* SRECaption;  // UTF-8
  TRateListKind RateList;
  const char* FixedRates;  // the Fixed list, lines joined by CR LF
  TTaxTail Tail;
};

const TTaxKindTraits& TaxKindTraits(TIncomeKind kind);

// The kind's SRECaption as text, made once: every row of an import is checked.
const QString& SRECaptionOf(TIncomeKind kind);
