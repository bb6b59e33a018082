#pragma once

// One getter per member of the code dictionaries: each asks the
// code-dictionary service for it anew (no cache).

#include "CodeDictIntf.h"

// clang-format off
#define BREVIK_CODE_DICT_GETTERS(X)            \
  X(GetZZLXCodeDict, IZZLXCodeDict)            \
  X(GetSDXMCodeDict, ISDXMCodeDict)            \
  X(GetRateCodeDict, ISLCodeDict)            \
  X(GetAmountCodeDict, IZHCSCodeDict)          \
  X(GetListCodeDict, IListCodeDict)            \
  X(GetSDXMParamCodeDict, ISDXMParamCodeDict)  \
  X(GetJMXXCodeDict, IJMXXCodeDict)            \
  X(GetCountCodeDict, ICountCodeDict)          \
  X(GetTreeCodeDict, ITreeCodeDict)            \
  X(GetRZSGCYLXCodeDict, IRZSGCYLXCodeDict)    \
  X(GetJMXXYHCodeDict, IJMXXYHCodeDict)        \
  X(GetHelpTextCodeDict, IHelpTextCodeDict)
// clang-format on

#define BREVIK_DECLARE_GETTER(name, intf) IntfPtr<intf> name();
BREVIK_CODE_DICT_GETTERS(BREVIK_DECLARE_GETTER)
#undef BREVIK_DECLARE_GETTER

IntfPtr<ICodeDict> GetCodeDictByCode(const QString& code);
