#pragma once

// The host's code dictionaries as the tax items read them: each getter raises
// when the host does not offer the dictionary, so that no check or
// computation runs on a missing one.

#include "Common/Framework/CodeDictIntf.h"

IntfPtr<ISDXMCodeDict> SDXMDict();
IntfPtr<ISDXMParamCodeDict> SDXMParamDict();
IntfPtr<IZHCSCodeDict> ZHCSDict();
IntfPtr<IZZLXCodeDict> ZZLXDict();
IntfPtr<ISLCodeDict> SLDict();
IntfPtr<IRZSGCYLXCodeDict> RZSGCYLXDict();
IntfPtr<IYXLZJZECodeDict> YXLZJZEDict();
