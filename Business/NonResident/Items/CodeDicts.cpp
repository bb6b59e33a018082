#include "CodeDicts.h"

#include "Common/Framework/CodeDictGetters.h"

#include "Platform/Exceptions.h"

namespace {

template <class T>
IntfPtr<T> Required(IntfPtr<T> dict, const char16_t* name) {
  if (!dict) throw Exception(QStringLiteral("编码字典[%1]不可用。").arg(QString::fromUtf16(name)));
  return dict;
}

}  // namespace

IntfPtr<ISDXMCodeDict> SDXMDict() { return Required(GetSDXMCodeDict(), u"所得项目"); }
IntfPtr<ISDXMParamCodeDict> SDXMParamDict() { return Required(GetSDXMParamCodeDict(), u"所得项目参数"); }
IntfPtr<IZHCSCodeDict> ZHCSDict() { return Required(GetAmountCodeDict(), u"综合参数"); }
IntfPtr<IZZLXCodeDict> ZZLXDict() { return Required(GetZZLXCodeDict(), u"证照类型"); }
IntfPtr<ISLCodeDict> SLDict() { return Required(GetRateCodeDict(), u"税率"); }
IntfPtr<IRZSGCYLXCodeDict> RZSGCYLXDict() { return Required(GetRZSGCYLXCodeDict(), u"任职受雇从业类型"); }
IntfPtr<IYXLZJZECodeDict> YXLZJZEDict() {
  // The dictionary is looked up each time, so a replaced one is followed;
  // only its fixed code is made once.
  static const QString code = QString::fromUtf16(kYXLZJZECodeDictCode);
  return Required(GetCodeDictByCode(code).As<IYXLZJZECodeDict>(), u"捐赠类型");
}
