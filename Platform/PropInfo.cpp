/*
 * Reads and writes properties of objects by name at run time. A class description finds the
 * property, the property checks that the direction is allowed, and its accessor does the typed
 * work on the object passed in. A class description starts with its parent's properties and adds
 * its own after them, so a look-up needs no walk up the ancestors. Names are compared without
 * regard to case, through folded keys.
 */
#include "PropInfo.h"

#include "Exceptions.h"
#include "Published.h"

namespace {

[[noreturn]] void RaiseInvalidPropertyType() { throw EPropertyError(QStringLiteral("Invalid property type")); }

}  // namespace

// --- TPropAccess

TPropAccess::~TPropAccess() = default;
// These defaults make an accessor support only the kinds it overrides; asking for another kind,
// such as the text of a property with no text access, raises.
int64_t TPropAccess::GetOrd(const TObject&) const { RaiseInvalidPropertyType(); }
void TPropAccess::SetOrd(TObject&, int64_t) const { RaiseInvalidPropertyType(); }
double TPropAccess::GetFloat(const TObject&) const { RaiseInvalidPropertyType(); }
void TPropAccess::SetFloat(TObject&, double) const { RaiseInvalidPropertyType(); }
Currency TPropAccess::GetCurr(const TObject&) const { RaiseInvalidPropertyType(); }
void TPropAccess::SetCurr(TObject&, Currency) const { RaiseInvalidPropertyType(); }
QString TPropAccess::GetStr(const TObject&) const { RaiseInvalidPropertyType(); }
void TPropAccess::SetStr(TObject&, const QString&) const { RaiseInvalidPropertyType(); }
TObject* TPropAccess::GetObject(const TObject&) const { RaiseInvalidPropertyType(); }
void TPropAccess::SetObject(TObject&, TObject*) const { RaiseInvalidPropertyType(); }
IntfPtr<IInterface> TPropAccess::GetInterface(const TObject&) const { RaiseInvalidPropertyType(); }
void TPropAccess::SetInterface(TObject&, const IntfPtr<IInterface>&) const { RaiseInvalidPropertyType(); }

// --- TPropInfo

TPropInfo::TPropInfo(QString name, const TTypeInfo& type, bool readable, bool writable,
                     std::unique_ptr<TPropAccess> access)
    : FName(std::move(name)), FType(&type), FReadable(readable), FWritable(writable), FAccess(std::move(access)) {}

TPropInfo::~TPropInfo() = default;

// Runs before the accessor is called, so a write-only property is reported as such even when the
// requested kind is wrong too.
void TPropInfo::CheckReadable() const {
  if (!FReadable) throw EPropertyError(QStringLiteral("Property %1 is write-only").arg(FName));
}

void TPropInfo::CheckWritable() const {
  if (!FWritable) throw EPropertyError(QStringLiteral("Property %1 is read-only").arg(FName));
}

int64_t TPropInfo::GetOrd(const TObject& obj) const {
  CheckReadable();
  return FAccess->GetOrd(obj);
}

void TPropInfo::SetOrd(TObject& obj, int64_t value) const {
  CheckWritable();
  FAccess->SetOrd(obj, value);
}

double TPropInfo::GetFloat(const TObject& obj) const {
  CheckReadable();
  return FAccess->GetFloat(obj);
}

void TPropInfo::SetFloat(TObject& obj, double value) const {
  CheckWritable();
  FAccess->SetFloat(obj, value);
}

Currency TPropInfo::GetCurr(const TObject& obj) const {
  CheckReadable();
  return FAccess->GetCurr(obj);
}

void TPropInfo::SetCurr(TObject& obj, Currency value) const {
  CheckWritable();
  FAccess->SetCurr(obj, value);
}

QString TPropInfo::GetStr(const TObject& obj) const {
  CheckReadable();
  return FAccess->GetStr(obj);
}

void TPropInfo::SetStr(TObject& obj, const QString& value) const {
  CheckWritable();
  FAccess->SetStr(obj, value);
}

TObject* TPropInfo::GetObject(const TObject& obj) const {
  CheckReadable();
  return FAccess->GetObject(obj);
}

void TPropInfo::SetObject(TObject& obj, TObject* value) const {
  CheckWritable();
  FAccess->SetObject(obj, value);
}

IntfPtr<IInterface> TPropInfo::GetInterface(const TObject& obj) const {
  CheckReadable();
  return FAccess->GetInterface(obj);
}

void TPropInfo::SetInterface(TObject& obj, const IntfPtr<IInterface>& value) const {
  CheckWritable();
  FAccess->SetInterface(obj, value);
}

// --- TClassInfo

TClassInfo::TClassInfo(QString className, const TClassInfo* parent, const std::type_info& type)
    : FClassName(std::move(className)), FParent(parent), FTypeId(&type) {
  // Inherited properties keep the indexes they have in the parent. The lists are copied once, so
  // the parent must have its properties before a descendant is built; later additions do not reach
  // it. The copied pointers are not owned here, so the parent's properties must outlive this
  // description.
  if (FParent) {
    FProperties = FParent->FProperties;
    FIndexByName = FParent->FIndexByName;
  }
}

TClassInfo::TClassInfo(TClassInfo&&) noexcept = default;
TClassInfo::~TClassInfo() = default;

bool TClassInfo::InheritsFrom(const TClassInfo& cls) const {
  for (const TClassInfo* c = this; c; c = c->FParent)
    if (c == &cls) return true;
  return false;
}

namespace {

// The case-folded key of a property name; names are nearly always ASCII and
// are looked up several times for every row a list reads or writes, so
// those are folded without Unicode tables.
bool FoldAscii(QStringView name, QChar* out) {
  // The caller provides room for name.size() characters. On false, out is only partly filled and
  // must not be used. 'Q' (0x51) becomes 'q' (0x71) by adding 0x20.
  for (qsizetype i = 0; i < name.size(); ++i) {
    const char16_t c = name[i].unicode();
    if (c >= 0x80) return false;
    out[i] = QChar(c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c);
  }
  return true;
}

QString FoldedName(QStringView name) {
  QString key(name.size(), Qt::Uninitialized);
  return FoldAscii(name, key.data()) ? key : name.toString().toCaseFolded();
}

// The longest name folded on the stack for a look-up.
constexpr qsizetype kShortName = 64;

}  // namespace

int TClassInfo::IndexOfProperty(QStringView name) const {
  // A short ASCII name is looked up through a text over a folded copy on
  // the stack, without allocating one.
  if (name.size() <= kShortName) {
    QChar folded[kShortName];
    // The key refers to the stack buffer without copying it, which is enough because the look-up
    // ends before the buffer does. A name with a character outside ASCII falls through to the full
    // folding below.
    if (FoldAscii(name, folded)) return FIndexByName.value(QString::fromRawData(folded, name.size()), -1);
  }
  return FIndexByName.value(FoldedName(name), -1);
}

const TPropInfo* TClassInfo::FindProperty(QStringView name) const {
  const int index = IndexOfProperty(name);
  return index < 0 ? nullptr : FProperties[static_cast<std::size_t>(index)];
}

void TClassInfo::AddProperty(std::unique_ptr<TPropInfo> prop) {
  const QString key = FoldedName(prop->Name());
  // The index is the size before the push: after three inherited properties, the first own one
  // gets 3. A name already known keeps its earlier index.
  if (!FIndexByName.contains(key)) FIndexByName.insert(key, static_cast<int>(FProperties.size()));
  // The plain pointer must be taken before the move in the next line, which leaves prop null.
  FProperties.push_back(prop.get());
  FOwnProperties.push_back(std::move(prop));
}

// --- Published.h

void published_detail::RaiseInvalidPropertyValue() { throw EPropertyError(QStringLiteral("Invalid property value")); }
