// The fourteen income kinds' list views: the kind table, the view that
// applies a row, and the rows of the view entry with their show routines.

#include "FJMListKinds.h"

#include "FJMEditKinds.h"
#include "FJMViewCenter.h"

#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"
#include "Platform/Exceptions.h"
#include "Platform/UI/UIApplication.h"

#include <cstring>

namespace {

// Brings each kind's own interface to the common one, so that the row lambdas all fit the single
// function pointer type of the Manager field.
template <class I>
IntfPtr<IKel_FJM_TaxItemManager> AsManager(IntfPtr<I> manager) {
  return manager.template As<IKel_FJM_TaxItemManager>();
}

// Each instantiation is a plain function with the same signature, which lets a row store its
// dialog class as a pointer. The dialog is created without an owner.
template <class D>
TfrmFJMEditBase* NewDialog() {
  return CreateForm<D>(nullptr);
}

// Derives a row's names from one token: LGH gives "TfrmFJMListLGH", "ShowLGHList", smLGH and
// Kel_FJM_TaxItemManagerLGH(). The designators must follow the field order of TListKind, so
// trailing arguments can only set fields after NewDialog.
#define KIND(kind, code, name, dialog, ...)                                                                   \
  TListKind {                                                                                                 \
    .ClassName = "TfrmFJMList" #kind, .ShowRoutine = "Show" #kind "List", .FunctionCode = code, .Name = name, \
    .Manager = [] { return AsManager(Kel_FJM_TaxItemManager##kind()); }, .Member = sm##kind,                  \
    .NewDialog = &NewDialog<dialog>, __VA_ARGS__                                                              \
  }

// clang-format off
const TListKind kKinds[] = {
    KIND(WJRZCGZXJ, "09-02-01-00", "非居民正常工资薪金所得", TfrmEditWJRZCGZXJ, .ShowsPageAfterLoad = true),
    KIND(WJRYSYJJ, "09-02-02-00", "外籍人员数月奖金", TfrmFJMEditWJRYSYJJ),
    KIND(JCLDHTYCXBC, "09-02-03-00", "解除劳动合同一次性补偿金", TfrmEditJCLDHTYCXBC),
    KIND(GPQQXQSR, "09-02-04-00", "非居民个人股权激励收入", TfrmEditGPQQXQSR),
    KIND(LWBC, "09-02-05-00", "非居民劳务报酬所得", TfrmEditLWBC),
    KIND(GCSD, "09-02-06-00", "非居民稿酬所得", TfrmEditGCSD),
    KIND(TXQSYFSD, "09-02-07-00", "非居民特许权使用费所得", TfrmEditTXQSYFSD),
    KIND(LGH, "09-02-08-00", "非居民利息股息红利所得", TfrmEditLGH),
    KIND(QTCCZL, "09-02-09-00", "非居民其他财产租赁所得", TfrmEditQTCCZL),
    KIND(PMSD, "09-02-10-00", "非居民财产拍卖所得及回流文物拍卖所得", TfrmEditPMSD),
    KIND(GQZR, "09-02-11-00", "非居民股权转让所得", TfrmEditGQZR),
    KIND(CCZR, "09-02-12-00", "非居民其他财产转让所得", TfrmEditCCZR),
    KIND(ORSD, "09-02-13-00", "非居民偶然所得", TfrmEditORSD),
    KIND(QNJ, "09-02-17-00", "非居民全年一次性奖金收入", TfrmFJMEditQNJ),
};
// clang-format on
#undef KIND

// The show routine of a kind: the view made for the centre's window, which
// hears 11024 when the view closes after a change.
template <class V>
TCustomForm* ShowList(const TFJMViewArgs& args) {
  auto* view = CreateForm<V>(UIApplication().Owner());
  view->FCenterHandle = args.Handle;
  return view;
}

// These rows are built during static initialisation and look up kKinds, so they must stay below
// the table. A listed class without a table row would raise before the program starts.
#define BREVIK_VIEW_ROW(name) \
  const TFJMViewRow k##name##Row(ListKind(#name).FunctionCode, ListKind(#name).ShowRoutine, &ShowList<name>);
BREVIK_FJM_LIST_VIEWS(BREVIK_VIEW_ROW)
#undef BREVIK_VIEW_ROW

}  // namespace

// The match is exact and case-sensitive. The reference points into the static table, which is why
// views can keep it for their whole life.
const TListKind& ListKind(const char* className) {
  for (const TListKind& kind : kKinds)
    if (std::strcmp(kind.ClassName, className) == 0) return kind;
  throw Exception(QStringLiteral("没有列表[%1]的定义").arg(QLatin1String(className)));
}

const TListKind* ListKindsBegin() { return std::begin(kKinds); }
const TListKind* ListKindsEnd() { return std::end(kKinds); }

#define BREVIK_DEFINE_LIST_VIEW(name) \
  name::name(TComponent* owner) : TfrmFJMListKind(owner, ListKind(#name)) {}
BREVIK_FJM_LIST_VIEWS(BREVIK_DEFINE_LIST_VIEW)
#undef BREVIK_DEFINE_LIST_VIEW

TfrmFJMListKind::TfrmFJMListKind(TComponent* owner, const TListKind& kind) : TfrmFJMListBase(owner), FKind(kind) {
  // Drops the leading T, so "TfrmFJMListLGH" names the form "frmFJMListLGH".
  SetName(QString::fromLatin1(kind.ClassName).mid(1));
  OnCreate = [this](TObject* sender) { KindFormCreate(sender); };
}

// The base's creation runs first; the code and the manager must both be in place before InitForm,
// and a missing manager stops the view here.
void TfrmFJMListKind::KindFormCreate(TObject* sender) {
  FormCreate(sender);
  FSDXM = CodeDictManager()->GetSDXMCodeDict()->GetMemberCode(FKind.Member);
  FTaxItemManager = FKind.Manager();
  if (!FTaxItemManager) throw Exception(QStringLiteral("创建[%1]的管理接口失败！").arg(QLatin1String(FKind.ClassName)));
  InitForm();
}

TfrmFJMEditBase* TfrmFJMListKind::CreateEditForm() {
  TfrmFJMEditBase* dialog = FKind.NewDialog();
  // The handler captures this view, so the view must outlive any save the dialog reports.
  dialog->OnSaved = [this](bool update) { DoEditSaved(update); };
  dialog->FKindName = KindName();
  return dialog;
}

void TfrmFJMListKind::LoadDataAfterProcess(QString&, bool&) {
  if (!FKind.ShowsPageAfterLoad) return;
  // Showing the page again is an extra: a failure is logged and does not reach the caller, so the
  // finished load still stands.
  try {
    ShowVstData(true, false);
  } catch (...) {
    LogMessage(
        QStringLiteral("[%1.LoadDataAfterProcess]%2").arg(ClassName(), ExceptionMessage(std::current_exception())));
  }
}
