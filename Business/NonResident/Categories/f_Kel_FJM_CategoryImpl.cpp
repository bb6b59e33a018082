/*
 * Builds the lists of income and schedule categories from the deciphered configuration and ties
 * each report to the manager service named by its GUID. The category manager loads both lists in
 * its constructor: LoadItemFromXML picks the list by report type, and LoadCategories fills it with
 * the reports that qualify. One list template serves reports and categories alike. ReSet later
 * clears the state held by the managers behind the reports but leaves the lists themselves as
 * loaded.
 */
#include "f_Kel_FJM_CategoryImpl.h"

#include "Business/NonResident/Declare/f_Kel_FJM_DeclareImpl.h"
#include "Business/NonResident/DeclareFiles/FJMDeclareFileGenerator.h"
#include "Business/NonResident/Items/TaxItemManagerIntf.h"
#include "CategoryConfig.h"

#include "Common/Framework/CipherKeys.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ManagerDispatch.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/ServiceRegistry.h"
#include "Common/Framework/TraceHelpers.h"
#include "Platform/Exceptions.h"

BREVIK_PROPERTIES(TKel_FJM_ReportItem) {
  Field("Name", &Self::FName);
  Field("Code", &Self::FCode);
  Field("Enable", &Self::FEnable);
  Field("NbFuncCode", &Self::FNbFuncCode);
}

BREVIK_PROPERTIES(TKel_FJM_CategoryItem) {
  Field("Name", &Self::FName);
  Field("Code", &Self::FCode);
  // Computed from the reports on each reading, so there is no field to write to.
  ReadOnly("Enable", &Self::AnyReportEnabled);
}

BREVIK_PROPERTIES(TKel_FJM_CategoryManager) {}

// --- Reports

IntfPtr<IBusinessObject> TKel_FJM_ReportItem::GetTaxItemManager() {
  // A manager once held is kept, even if SetCode changes the code afterwards; SetTaxItemManager
  // with null makes the next call look it up again.
  if (!FManager) {
    const TGUID iid = StringToGUID(FCode);
    GetTaxItemManagerByGUID(iid, FManager);
    // The code does not tell which kind of manager it names, so the schedules are tried when no
    // tax-item manager answers.
    if (!FManager) GetFJMScheduleManagerByGUID(iid, FManager);
    if (!FManager) throw Exception(QStringLiteral("未找到[%1]相关的税项管理对象！").arg(FName));
  }
  return FManager;
}

void TKel_FJM_ReportItem::AssignFrom(IBusinessObject* source) {
  TBusinessObject::AssignFrom(source);
  // The source's getter looks up its manager if it holds none yet, so copying a report can raise
  // for an unknown code.
  if (const auto report = Supports<IKel_FJM_ReportItem>(source)) FManager = report->GetTaxItemManager();
}

// --- Lists

template <class TList, class TItem, class TItemClass, Qt::CaseSensitivity codeCase>
IntfPtr<TItem> TKel_FJM_TypedItems<TList, TItem, TItemClass, codeCase>::GetItem(int index) {
  IntfPtr<IInterface> item;
  TItems::GetItem(index, item);
  return item.template As<TItem>();
}

template <class TList, class TItem, class TItemClass, Qt::CaseSensitivity codeCase>
int TKel_FJM_TypedItems<TList, TItem, TItemClass, codeCase>::IndexOf(TItem* item) {
  if (!item) return -1;
  // Objects are compared rather than interface pointers, because one object can be reached through
  // interface pointers with different addresses.
  TObject* const target = item->GetObject();
  for (int i = 0; i < this->GetCount(); ++i) {
    const IntfPtr<TItem> entry = GetItem(i);
    if (entry && entry->GetObject() == target) return i;
  }
  return -1;
}

template <class TList, class TItem, class TItemClass, Qt::CaseSensitivity codeCase>
int TKel_FJM_TypedItems<TList, TItem, TItemClass, codeCase>::IndexOfName(const QString& name) {
  for (int i = 0; i < this->GetCount(); ++i) {
    const IntfPtr<TItem> entry = GetItem(i);
    if (entry && entry->GetName() == name) return i;
  }
  return -1;
}

template <class TList, class TItem, class TItemClass, Qt::CaseSensitivity codeCase>
int TKel_FJM_TypedItems<TList, TItem, TItemClass, codeCase>::IndexOfCode(const QString& code) {
  for (int i = 0; i < this->GetCount(); ++i) {
    const IntfPtr<TItem> entry = GetItem(i);
    // Categories ignore case and reports do not: "a1" finds a category coded "A1" but no such
    // report.
    if (entry && entry->GetCode().compare(code, codeCase) == 0) return i;
  }
  return -1;
}

template <class TList, class TItem, class TItemClass, Qt::CaseSensitivity codeCase>
IntfPtr<TItem> TKel_FJM_TypedItems<TList, TItem, TItemClass, codeCase>::NewItem() {
  const IntfPtr<TItem> item(new TItemClass());
  // The item joins the list before it is filled, so a caller that fails while filling it must
  // remove it itself.
  Add(item.get());
  return item;
}

template <class TList, class TItem, class TItemClass, Qt::CaseSensitivity codeCase>
void TKel_FJM_TypedItems<TList, TItem, TItemClass, codeCase>::Insert(int index, TItem* item) {
  if (index < 0 || index > this->GetCount())
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
  // The item is appended and then swapped down to its place, which keeps the order of the others.
  // Inserting X at 1 into A, B, C: Add gives 3, the swaps give A, B, X, C and then A, X, B, C. An
  // index equal to the count needs no swap.
  for (int i = Add(item); i > index; --i) this->Exchange(i, i - 1);
}

template <class TList, class TItem, class TItemClass, Qt::CaseSensitivity codeCase>
int TKel_FJM_TypedItems<TList, TItem, TItemClass, codeCase>::Remove(TItem* item) {
  const int index = IndexOf(item);
  // If the same object is listed twice, only its first entry goes.
  if (index >= 0) this->Delete(index);
  return index;
}

template <class TList, class TItem, class TItemClass, Qt::CaseSensitivity codeCase>
void TKel_FJM_TypedItems<TList, TItem, TItemClass, codeCase>::Assign(IKel_FJM_TypedItems<TItem>* source,
                                                                     bool clearFirst) {
  // Clearing comes before the null test, so a null source with clearFirst leaves an empty list.
  if (clearFirst) this->Clear();
  if (!source) return;
  Guarded(QStringLiteral("%1.Assign").arg(this->ClassName()), nullptr, [&] {
    // Each entry is a new object, so later changes to a copy's name or code do not reach the
    // source. Copied reports still share their manager with the original.
    for (int i = 0; i < source->GetCount(); ++i) NewItem()->AssignFrom(source->GetItem(i).get());
  });
}

// The template's members are defined only in this file; these lines provide them to other files
// and must match the aliases in the header, including the case rule.
template class TKel_FJM_TypedItems<IKel_FJM_ReportItems, IKel_FJM_ReportItem, TKel_FJM_ReportItem, Qt::CaseSensitive>;
template class TKel_FJM_TypedItems<IKel_FJM_CategoryItems, IKel_FJM_CategoryItem, TKel_FJM_CategoryItem,
                                   Qt::CaseInsensitive>;

// --- Categories

TKel_FJM_CategoryItem::TKel_FJM_CategoryItem() : FReportItems(new TKel_FJM_ReportItems()) {}

// GetReportItems hands out the list itself, so a caller may still hold it; such a caller finds it
// empty once the category is gone.
TKel_FJM_CategoryItem::~TKel_FJM_CategoryItem() { FReportItems->Clear(); }

bool TKel_FJM_CategoryItem::AnyReportEnabled() const {
  for (int i = 0; i < FReportItems->GetCount(); ++i) {
    const IntfPtr<IKel_FJM_ReportItem> report = FReportItems->GetItem(i);
    if (report && report->GetEnable()) return true;
  }
  return false;
}

IntfPtr<IKel_FJM_ReportItems> TKel_FJM_CategoryItem::NewReportItems() {
  return IntfPtr<IKel_FJM_ReportItems>(new TKel_FJM_ReportItems());
}

void TKel_FJM_CategoryItem::AssignFrom(IBusinessObject* source) {
  TBusinessObject::AssignFrom(source);
  if (const auto category = Supports<IKel_FJM_CategoryItem>(source))
    FReportItems->Assign(category->GetReportItems().get(), false);
}

// --- The manager

namespace {

const QString kLoadMethod = QStringLiteral("TKel_FJM_CategoryManager.LoadItemFromXML");

// The kinds that the system configuration can switch off, with the managers
// whose display name a report of the kind carries as its caption.
struct TSwitchedKind {
  const char* code;
  TGUID manager;
};
const TSwitchedKind kSwitchedKinds[] = {
    {"LGH", IKel_FJM_TaxItemManagerLGH::IID},   {"CCZL", IKel_FJM_TaxItemManagerQTCCZL::IID},
    {"PMSD", IKel_FJM_TaxItemManagerPMSD::IID}, {"GQZR", IKel_FJM_TaxItemManagerGQZR::IID},
    {"CCZR", IKel_FJM_TaxItemManagerCCZR::IID}, {"ORSD", IKel_FJM_TaxItemManagerORSD::IID},
};

// The captions of the reports of the kinds switched off, read once per load.
QStringList HiddenCaptions() {
  // The switches go by kind code, but the configuration identifies a report by its caption. Each
  // disabled kind is therefore translated into its manager's display name, which LoadCategories
  // compares with the captions. A renamed caption in the configuration would no longer match and
  // the report would show again.
  QStringList captions;
  const IntfPtr<ISysConfig> config = GetSysConfig();
  for (const TSwitchedKind& kind : kSwitchedKinds) {
    if (config->IsIncomeKindEnabled(QLatin1String(kind.code))) continue;
    IntfPtr<IBusinessObject> manager;
    GetTaxItemManagerByGUID(kind.manager, manager);
    if (const auto taxItemManager = manager.As<IKel_FJM_TaxItemManager>()) captions << taxItemManager->GetSDXMName();
  }
  return captions;
}

void RegisterCategoryManager() {
  RegisterServiceClass(IKel_FJM_CategoryManager::IID, BREVIK_CLASS_REF(TKel_FJM_CategoryManager));
}

void UnregisterCategoryManager() { UnregisterServiceClass(IKel_FJM_CategoryManager::IID); }

const TUnitRegistration gRegistration(&RegisterCategoryManager, &UnregisterCategoryManager);

}  // namespace

TKel_FJM_CategoryManager::TKel_FJM_CategoryManager()
    : FCategories(new TKel_FJM_CategoryItems()), FFBCategories(new TKel_FJM_CategoryItems()) {
  // Both lists must exist by now. The result is ignored, so a failed load still leaves a manager
  // with whatever categories were built.
  LoadItemFromXML();
}

TKel_FJM_CategoryManager::~TKel_FJM_CategoryManager() {
  FCategories->Clear();
  FFBCategories->Clear();
}

bool TKel_FJM_CategoryManager::LoadItemFromXML() {
  return Guarded(kLoadMethod, nullptr, false, [&] {
    const TXmlDocument document = ReadCategoryConfig(CategoryConfigFileName(), CategoryConfigCipherKey());
    const TXMLRootType root = LoadRoot(document);
    QStringList hiddenCaptions;
    bool switchesRead = false;
    for (int i = 0; i < root.Count(); ++i) {
      const TXMLRepType repType = root.GetRepType(i);
      // Several elements of the same type add to the same list; types other than 1 and 2 are
      // passed over.
      switch (repType.GetTYPE()) {
        case 1:
          // The switches are read at the first income type and reused for later ones; a
          // configuration without income types does not ask for them.
          if (!switchesRead) hiddenCaptions = HiddenCaptions();
          switchesRead = true;
          LoadCategories(repType, FCategories.get(), true, hiddenCaptions);
          break;
        case 2:
          // The income-kind switches do not apply to schedules, hence the empty list of captions.
          LoadCategories(repType, FFBCategories.get(), false, {});
          break;
        default:
          break;
      }
    }
    return true;
  });
}

void TKel_FJM_CategoryManager::LoadCategories(const TXMLRepType& repType, IKel_FJM_CategoryItems* categories,
                                              bool incomeReports, const QStringList& hiddenCaptions) {
  for (int i = 0; i < repType.Count(); ++i) {
    const TXMLRepCategoryType node = repType.GetRepCategory(i);
    const IntfPtr<IKel_FJM_CategoryItem> category = categories->NewItem();
    const IntfPtr<IKel_FJM_ReportItems> reports = category->GetReportItems();
    // A category none of whose reports qualifies is not listed.
    const auto dropWhenEmpty = [&] {
      if (reports->GetCount() == 0) categories->Remove(category.get());
    };
    // The category is already in the list, so both ways out must drop it if it is empty. After an
    // error, one that has reports stays, and the rethrow ends the whole load, leaving later
    // categories unread.
    try {
      category->SetName(node.GetCAPTION());
      category->SetCode(node.GetCODE());
      for (int j = 0; j < node.Count(); ++j) {
        const TXMLReportType report = node.GetReport(j);
        // All four attributes are read before any test, so a missing one raises even for a report
        // that would have been skipped.
        const QString className = report.GetCLASS();
        const QString caption = report.GetCAPTION();
        const QString enable = report.GetENABLE();
        const QString funcCode = report.GetNbFuncCode();
        const TGUID iid = StringToGUID(className);
        IntfPtr<IBusinessObject> manager;
        if (incomeReports)
          GetTaxItemManagerByGUID(iid, manager);
        else
          GetFJMScheduleManagerByGUID(iid, manager);
        // This comes before the ENABLE test, so a disabled report without a manager is logged too.
        if (!manager) {
          LogMessage(QStringLiteral("%1 报表[%2]的管理对象[%3]不存在，已跳过。").arg(kLoadMethod, caption, className));
          continue;
        }
        // "true" passes as well as "TRUE", but "1" does not. Disabled reports are left out
        // altogether, so each one listed here is enabled.
        if (enable.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) != 0) continue;
        if (hiddenCaptions.contains(caption)) continue;
        const IntfPtr<IKel_FJM_ReportItem> item = reports->NewItem();
        item->BeginUpdate();
        item->SetName(caption);
        item->SetCode(className);
        item->SetNbFuncCode(funcCode);
        item->SetEnable(true);
        // Handing over the manager found above spares GetTaxItemManager a second lookup.
        item->SetTaxItemManager(manager.get());
        item->EndUpdate();
      }
    } catch (...) {
      dropWhenEmpty();
      throw;
    }
    dropWhenEmpty();
  }
}

IntfPtr<IFJMDeclareManager> TKel_FJM_CategoryManager::GetDeclareManager() {
  if (!FDeclareManager) {
    const IntfPtr<TFJMDeclareManager> manager(new TFJMDeclareManager());
    // The factory is set before the manager is stored, so no caller gets one without it.
    manager->SetFileGeneratorFactory(&NewFJMDeclareFileGenerator);
    FDeclareManager = manager;
  }
  return FDeclareManager;
}

int32_t TKel_FJM_CategoryManager::ReSet() {
  // The steps run in order and a failure skips the rest: if a report manager raises, the
  // declaration manager and the schedules are not reset.
  return Guarded(QStringLiteral("TKel_FJM_CategoryManager.ReSet"), nullptr, -1, [&] {
    for (int i = 0; i < FCategories->GetCount(); ++i) {
      const IntfPtr<IKel_FJM_ReportItems> reports = FCategories->GetItem(i)->GetReportItems();
      for (int j = 0; j < reports->GetCount(); ++j) {
        // Managers without the tax-item interface are passed over.
        if (const auto manager = reports->GetItem(j)->GetTaxItemManager().As<IKel_FJM_TaxItemManager>())
          manager->DoReSet();
      }
    }
    // The getter makes the declaration manager if nobody has asked for it yet.
    GetDeclareManager()->ReSet();
    // The schedule categories are not walked; of the schedules, only the equity-transfer ones are
    // cleared, through their own manager.
    if (const IntfPtr<IFJM_GQZRFB_Manager> schedules = FJM_GQZRFB_Manager()) schedules->ClearItems();
    return 0;
  });
}
