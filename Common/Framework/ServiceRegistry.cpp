/*
 * Keeps one lazily created state per module, through which units register start and end procedures
 * and service classes. Procedures gather first, then run in order at start and in reverse at the
 * end, so a unit is finalized before those registered ahead of it. Service classes go into a named
 * list obtained from the list service, with an interface's GUID text as the name. FinalizeRegistry
 * comes last, as it deletes the procedure lists.
 */
#include "ServiceRegistry.h"

#include <algorithm>
#include <vector>

namespace {

struct TRegistryState {
  std::vector<TServiceProc>* initProcs = nullptr;
  std::vector<TServiceProc>* finalProcs = nullptr;
  IntfPtr<INamedClassList> namedClasses;
  QString serviceLibraryPath;
  QString serviceLibraryFolder;
};

// Constant-initialised, so units may register before any other static of the module is built.
TRegistryState* gState = nullptr;

TRegistryState* State() {
  if (!gState) gState = new TRegistryState();
  return gState;
}

void AddProc(std::vector<TServiceProc>*& list, TServiceProc proc) {
  if (!proc) return;
  if (!list) list = new std::vector<TServiceProc>();
  for (TServiceProc existing : *list)
    if (existing == proc) return;
  list->push_back(proc);
}

void RunGuarded(TServiceProc proc) {
  if (!proc) return;
  try {
    proc();
  } catch (...) {
    // A failing unit does not keep the others from running.
  }
}

constexpr int kNamedClassListCreationValue = 389;

}  // namespace

void RegisterInit(TServiceProc proc) { AddProc(State()->initProcs, proc); }
void RegisterFinal(TServiceProc proc) { AddProc(State()->finalProcs, proc); }

// A failed attempt stores nothing, so the next call tries again; until one succeeds the caller
// gets an empty pointer and must test it.
void GetNamedClassList(IntfPtr<INamedClassList>& list) {
  TRegistryState* s = State();
  if (!s->namedClasses) {
    IntfPtr<IListService> listService;
    GetListService(listService);
    if (listService) listService->NewNamedClassList(kNamedClassListCreationValue, s->namedClasses);
  }
  list = s->namedClasses;
}

void RegisterServiceClassByName(const QString& name, const TClassRef* cls) {
  if (name.isEmpty()) return;
  IntfPtr<INamedClassList> list;
  GetNamedClassList(list);
  if (!list) return;
  // Registering a name again replaces its class, so a name keeps a single entry and the last
  // registration wins.
  const int index = list->IndexOf(name);
  if (index < 0)
    list->AddClass(name, cls);
  else
    list->SetClass(index, cls);
}

void RegisterServiceClass(const TGUID& iid, const TClassRef* cls) {
  RegisterServiceClassByName(GUIDToString(iid), cls);
}

void UnregisterServiceClassByName(const QString& name) {
  try {
    IntfPtr<INamedClassList> list;
    GetNamedClassList(list);
    if (!list) return;
    const int index = list->IndexOf(name);
    if (index >= 0) list->Delete(index);
  } catch (...) {
    // Unregistration never fails.
  }
}

void UnregisterServiceClass(const TGUID& iid) { UnregisterServiceClassByName(GUIDToString(iid)); }

QString GetParamValue(const QString& text, const QString& key) {
  if (key.isEmpty()) return {};
  // A key matches only where a pair begins: at the start or right after ";".
  const QString pattern = key + QLatin1Char('=');
  // With "XKEY=1;KEY=2" and the key "KEY", the match at 1 follows "X" and is passed over; the one
  // at 7 follows ";" and gives "2". An absent key and an empty value both come back empty.
  qsizetype from = 0;
  while ((from = text.indexOf(pattern, from)) >= 0) {
    if (from == 0 || text.at(from - 1) == QLatin1Char(';')) {
      const qsizetype start = from + pattern.size();
      const qsizetype end = text.indexOf(QLatin1Char(';'), start);
      return end < 0 ? text.mid(start) : text.mid(start, end - start);
    }
    ++from;
  }
  return {};
}

QString ServiceLibraryPath() { return State()->serviceLibraryPath; }
QString ServiceLibraryFolder() { return State()->serviceLibraryFolder; }

namespace framework_detail {

void RunInitProcs() {
  const std::vector<TServiceProc>* list = State()->initProcs;
  if (!list) return;
  // Indexing with a fresh size each round stays valid when a running procedure registers another
  // and the vector reallocates; the newcomer runs too.
  for (std::size_t i = 0; i < list->size(); ++i) RunGuarded((*list)[i]);
}

void RunFinalProcs() {
  const std::vector<TServiceProc>* list = State()->finalProcs;
  if (!list) return;
  for (std::size_t i = list->size(); i > 0; --i) RunGuarded((*list)[i - 1]);
}

void SetServiceLibraryPath(const QString& path) {
  TRegistryState* s = State();
  s->serviceLibraryPath = path;
  // The later separator of either kind counts: "D:/app\lib.dll" has them at 2 and 6, so the folder
  // is its first 7 characters, separator included.
  const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
  s->serviceLibraryFolder = slash < 0 ? QString() : path.left(slash + 1);
}

void FinalizeRegistry() {
  if (!gState) return;
  delete gState->initProcs;
  delete gState->finalProcs;
  delete gState;  // releases the named class list
  // Cleared so that a later call builds a new, empty state instead of using the deleted one.
  gState = nullptr;
}

}  // namespace framework_detail
