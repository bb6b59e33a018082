/*
 * Expands the header's getter list into forwarding definitions, so each list entry needs a
 * same-named ICodeDictManager method.
 */
#include "CodeDictGetters.h"

#include "ServiceAccessors.h"

#define BREVIK_DEFINE_GETTER(name, intf) \
  IntfPtr<intf> name() { return CodeDictManager()->name(); }
BREVIK_CODE_DICT_GETTERS(BREVIK_DEFINE_GETTER)
#undef BREVIK_DEFINE_GETTER

IntfPtr<ICodeDict> GetCodeDictByCode(const QString& code) { return CodeDictManager()->GetCodeDictByCode(code); }
