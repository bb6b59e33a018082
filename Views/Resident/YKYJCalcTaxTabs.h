#pragma once

// The calculation view's ten tabs as data: one labelled row per tab
// (YKYJCalcTaxTabs.cpp), in the order the tabs are placed. Visibility,
// placement, the opening order, the labour variant, the column file and the
// detail form all read the row.

#include "YKYJViewKinds.h"

#include "Common/Framework/YKYJCalcItemIntf.h"

#include <QString>

namespace Wendle {

enum TYKYJCalcTab : int {
  ctGJXJ,
  ctLWBC,
  ctGCSD,
  ctTXQSD,
  ctQNJ,
  ctJCLDHTYCXBCJ,
  ctNJLQ,
  ctLWBCAccumulate,
  ctTQTX,
  ctGQJL,
  ctCount
};

// Shows a computed item's detail: 0, or -1 when the form could not be shown.
using TCalcItemShow = int32_t (*)(IYKYJCalcItem* item);

struct TYKYJCalcTabRow {
  TYKYJCalcTab Tab = ctGJXJ;
  const char* Control = nullptr;  // "btnGJXJ"
  const char* Handler = nullptr;  // the click handler's trace name
  const char16_t* Caption = u"";
  TYKYJViewKind Kind = vkGZXJ;  // the kind's manager
  // The income item the tab loads; the two labour tabs share the first labour item and tell their kinds apart by
  // option.
  TSDXMMember Member = smZCGZXJ;
  // The "LWBC" value of the labour kinds' option text; empty for the others.
  const char16_t* LabourValue = u"";
  // The labour variant the tab sets ("LWBCIndividual" after, "LWBCAccumulate" before loading).
  const char* Variant = "";
  bool VariantBeforeLoad = false;
  const char* ColumnFile = "Kel_YKYJ_CalcTax_FGZXJ.dat";
  TCalcItemShow Show = nullptr;
  int OpenRank = 0;  // 0 first in the opening run's choice of the first tab
};

const TYKYJCalcTabRow& YKYJCalcTab(TYKYJCalcTab tab);

// The tabs in the order the opening run looks for the first visible one.
const TYKYJCalcTab* YKYJCalcTabOpenOrder();

// The income-item code of a tab, from the code dictionary.
QString YKYJCalcTabItemCode(TYKYJCalcTab tab);

// The option text of a labour value ("LWBC=INDIVIDUAL;"); empty for none.
QString YKYJCalcLabourOption(const QString& value);

// The tab whose detail a computed item of the code opens: the tab of the
// code, the labour pair told apart by the labour variant (compared without
// regard to case; the cumulative tab unless "LWBCIndividual"). ctCount for a
// code of no tab.
TYKYJCalcTab YKYJCalcDetailTab(const QString& sdxm, const QString& labourVariant);

}  // namespace Wendle
