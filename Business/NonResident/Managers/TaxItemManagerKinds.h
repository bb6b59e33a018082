/*
 * Expands a single list of kinds into one class alias for each kind, binding the template
 * TKel_FJM_TaxItemManagerOf to the interface of the same suffix. The list macro stays defined
 * afterwards, so that other code can expand it with its own X in the same order.
 */
#pragma once

// The managers of the fourteen income kinds, in the order of their registration.

#include "TaxItemManager.h"

// clang-format off
#define BREVIK_TAX_ITEM_MANAGER_KINDS(X) \
  X(WJRZCGZXJ)                           \
  X(WJRYSYJJ)                            \
  X(JCLDHTYCXBC)                         \
  X(GPQQXQSR)                            \
  X(LWBC)                                \
  X(GCSD)                                \
  X(TXQSYFSD)                            \
  X(LGH)                                 \
  X(QTCCZL)                              \
  X(PMSD)                                \
  X(GQZR)                                \
  X(CCZR)                                \
  X(ORSD)                                \
  X(QNJ)
// clang-format on

#define BREVIK_TAX_ITEM_MANAGER_CLASS(kind) \
  using TKel_FJM_TaxItemManager##kind = TKel_FJM_TaxItemManagerOf<IKel_FJM_TaxItemManager##kind>;
// LGH yields TKel_FJM_TaxItemManagerLGH, made from IKel_FJM_TaxItemManagerLGH.
BREVIK_TAX_ITEM_MANAGER_KINDS(BREVIK_TAX_ITEM_MANAGER_CLASS)
#undef BREVIK_TAX_ITEM_MANAGER_CLASS
