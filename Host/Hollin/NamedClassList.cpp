/*
 * Implements the small containers that services share: lists of classes, strings and interfaces,
 * and the variable table, with TListService creating the three lists. All keep insertion order in
 * a vector and search it linearly without regard to case, so the first match wins. They differ in
 * how they treat bad indexes and repeated names, which callers must keep in mind.
 */
#include "NamedClassList.h"

#include "Platform/Exceptions.h"

namespace {
QString IndexError(int index) { return QStringLiteral("List index out of bounds (%1)").arg(index); }
}  // namespace

void TNamedClassList::CheckIndex(int index) const {
  if (index < 0 || index >= static_cast<int>(FEntries.size())) throw EListError(IndexError(index));
}

const TClassRef* TNamedClassList::GetClass(int index) {
  CheckIndex(index);
  return FEntries[static_cast<std::size_t>(index)].second;
}

void TNamedClassList::SetClass(int index, const TClassRef* cls) {
  CheckIndex(index);
  FEntries[static_cast<std::size_t>(index)].second = cls;
}

// Repeated names are accepted, but IndexOf then finds only the earliest; a later one can be
// reached by index alone.
void TNamedClassList::AddClass(const QString& name, const TClassRef* cls) { FEntries.emplace_back(name, cls); }

int TNamedClassList::IndexOf(const QString& name) {
  for (std::size_t i = 0; i < FEntries.size(); ++i)
    if (FEntries[i].first.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  return -1;
}

void TNamedClassList::Delete(int index) {
  CheckIndex(index);
  // Later entries move down by one, so indexes a caller kept from before are stale.
  FEntries.erase(FEntries.begin() + index);
}

QString TStringList::GetString(int index) {
  if (index < 0 || index >= GetCount()) throw EListError(IndexError(index));
  return FItems[static_cast<std::size_t>(index)];
}

// Compares whole items: "a" does not find the item "a=1", for which GetValue is the way in.
int TStringList::IndexOf(const QString& text) {
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].compare(text, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  return -1;
}

void TStringList::Delete(int index) {
  if (index < 0 || index >= GetCount()) throw EListError(IndexError(index));
  FItems.erase(FItems.begin() + index);
}

int TStringList::IndexOfName(const QString& name) const {
  for (std::size_t i = 0; i < FItems.size(); ++i) {
    const QString& item = FItems[i];
    const qsizetype equals = item.indexOf(QLatin1Char('='));
    // Only the part before the first "=" is the name, so "Path=a=b" matches "path"; items without
    // "=" are skipped.
    if (equals >= 0 && QStringView(item).left(equals).compare(name, Qt::CaseInsensitive) == 0)
      return static_cast<int>(i);
  }
  return -1;
}

void TStringList::SetValue(const QString& name, const QString& value) {
  // An existing pair is replaced whole, in its old position, and so takes the new spelling of the
  // name.
  const QString pair = name + QLatin1Char('=') + value;
  const int index = IndexOfName(name);
  if (index < 0)
    FItems.push_back(pair);
  else
    FItems[static_cast<std::size_t>(index)] = pair;
}

QString TStringList::GetValue(const QString& name) {
  const int index = IndexOfName(name);
  if (index < 0) return {};
  const QString& item = FItems[static_cast<std::size_t>(index)];
  // For "Path=a=b" the first "=" is at 4, so the value starts at 5 and is "a=b".
  return item.mid(item.indexOf(QLatin1Char('=')) + 1);
}

IntfPtr<IInterface> TNamedInterfaceList::GetItem(int index) {
  // A bad index gives null here, whereas the class and string lists throw EListError.
  if (index < 0 || index >= GetCount()) return nullptr;
  return FEntries[static_cast<std::size_t>(index)].second;
}

void TNamedInterfaceList::Add(const QString& name, IInterface* item) {
  // The first item under a name stays; a second one is dropped without notice.
  if (IndexOf(name) < 0) FEntries.emplace_back(name, IntfPtr<IInterface>(item));
}

int TNamedInterfaceList::IndexOf(const QString& name) {
  for (std::size_t i = 0; i < FEntries.size(); ++i)
    if (FEntries[i].first.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  return -1;
}

void TListService::NewNamedClassList(int, IntfPtr<INamedClassList>& list) { list = new TNamedClassList(); }

void TListService::NewStringList(IntfPtr<IStringList>& list) { list = new TStringList(); }

void TListService::NewNamedInterfaceList(int, IntfPtr<INamedInterfaceList>& list) { list = new TNamedInterfaceList(); }

QString TVariables::GetValue(const QString& name) {
  const int i = IndexOf(name);
  // An unknown name and a stored empty value both read as empty; IndexOf tells them apart.
  return i < 0 ? QString() : FValues[static_cast<std::size_t>(i)].second;
}

void TVariables::SetValue(const QString& name, const QString& value) {
  const int i = IndexOf(name);
  if (i < 0)
    FValues.emplace_back(name, value);
  else
    FValues[static_cast<std::size_t>(i)].second = value;
}

int TVariables::IndexOf(const QString& name) {
  for (std::size_t i = 0; i < FValues.size(); ++i)
    if (FValues[i].first.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  return -1;
}

void TVariables::Remove(const QString& name) {
  const int i = IndexOf(name);
  if (i >= 0) FValues.erase(FValues.begin() + i);
}
