/*
 * Names a manager by pointer identity: the first table row whose factory returns that very object
 * wins.
 */
#include "FJMKindName.h"

#include "FJMListKinds.h"

QString FJMKindName(IKel_FJM_TaxItemManager* manager) {
  if (!manager) return QString();
  for (const TListKind* kind = ListKindsBegin(); kind != ListKindsEnd(); ++kind)
    if (kind->Manager && kind->Manager().get() == manager) return QString::fromUtf8(kind->Name);
  return manager->GetSDXMName();
}
