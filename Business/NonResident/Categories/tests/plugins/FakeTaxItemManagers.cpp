// A test plug-in that registers a stand-in manager for each of the fourteen
// income kinds. Each answers its kind's display name and notes every DoReSet
// in the factory's variable store under "DoReSet".

#include "Business/NonResident/Items/TaxItemManagerIntf.h"
#include "Common/Framework/f_BusinessIntf.h"

namespace {

// Kinds are appended in call order, each followed by a space, so resets of LWBC and then GCSD add
// "LWBC GCSD ". Without a service factory there is no store, and the call is not noted.
void NoteReSet(const QString& kind) {
  IntfPtr<IServiceFactory> factory;
  GetServiceFactory(factory);
  if (!factory) return;
  IntfPtr<IVariables> store;
  factory->GetVariables(store);
  store->SetValue(QStringLiteral("DoReSet"), store->GetValue(QStringLiteral("DoReSet")) + kind + QLatin1Char(' '));
}

// The kind's interface is the template argument, which gives every kind a class of its own to
// register. Kind and Name are declared here without a body and are specialized for each kind by
// FAKE_NAMES.
template <class IKind>
class TFakeManager final : public TInterfaced<TBusinessObject, IKel_FJM_TaxItemManager, IKind> {
 public:
  static QString Kind();
  static QString Name();
  QString GetSDXMName() override { return Name(); }
  void DoReSet() override { NoteReSet(Kind()); }
  // Not asked by the report categories.
  QString GetSDXM() override { return {}; }
  IntfPtr<IErrorInfo> GetErrorInfo() override { return nullptr; }
  // The out-parameter is set to null, so a caller's earlier object is not mistaken for a new one.
  void NewTaxItems(IntfPtr<IKel_FJM_TaxItems>& items) override { items = nullptr; }
  void NewQueryCondition(IntfPtr<IKel_FJM_TaxQueryCondition>& condition) override { condition = nullptr; }
  int32_t LoadObjects(IntfPtr<IKel_FJM_TaxItems>&, bool, bool, IKel_FJM_TaxQueryCondition*, IProgressView*,
                      IKel_FJM_TaxItems*) override {
    return -1;
  }
};

// The single list behind the names, the registration and the unregistration: a kind added here
// gets all three. The first entry of a pair is pasted into the interface and alias names, so it
// must match the interface's suffix exactly.
#define FAKE_MANAGERS(X)                     \
  X(WJRZCGZXJ, "正常工资薪金所得")           \
  X(WJRYSYJJ, "外籍人员数月奖金")            \
  X(JCLDHTYCXBC, "解除劳动合同一次性补偿金") \
  X(GPQQXQSR, "个人股权激励收入")            \
  X(LWBC, "劳务报酬所得")                    \
  X(GCSD, "稿酬所得")                        \
  X(TXQSYFSD, "特许权使用费所得")            \
  X(LGH, "利息股息红利所得")                 \
  X(QTCCZL, "其他财产租赁所得")              \
  X(PMSD, "财产拍卖所得及回流文物拍卖所得")  \
  X(GQZR, "股权转让所得")                    \
  X(CCZR, "其他财产转让所得")                \
  X(ORSD, "偶然所得")                        \
  X(QNJ, "全年一次性奖金收入")

// These specializations have to stand before RegisterFakes, which uses the classes: C++ does not
// allow a member to be specialized after it has been implicitly instantiated.
#define FAKE_NAMES(kind, name)                                                                               \
  template <>                                                                                                \
  QString TFakeManager<IKel_FJM_TaxItemManager##kind>::Kind() { return QStringLiteral(#kind); }              \
  template <>                                                                                                \
  QString TFakeManager<IKel_FJM_TaxItemManager##kind>::Name() { return QStringLiteral(name); }
FAKE_MANAGERS(FAKE_NAMES)
#undef FAKE_NAMES

void RegisterFakes() {
// The alias gives BREVIK_CLASS_REF a plain name for each kind's template class.
#define FAKE_REGISTER(kind, name)                           \
  using TFake##kind = TFakeManager<IKel_FJM_TaxItemManager##kind>; \
  RegisterServiceClass(IKel_FJM_TaxItemManager##kind::IID, BREVIK_CLASS_REF(TFake##kind));
  FAKE_MANAGERS(FAKE_REGISTER)
#undef FAKE_REGISTER
}

void UnregisterFakes() {
// Unregistering needs just the interface's IID, so the display name goes unused.
#define FAKE_UNREGISTER(kind, name) UnregisterServiceClass(IKel_FJM_TaxItemManager##kind::IID);
  FAKE_MANAGERS(FAKE_UNREGISTER)
#undef FAKE_UNREGISTER
}

const TUnitRegistration gRegistration(&RegisterFakes, &UnregisterFakes);

}  // namespace
