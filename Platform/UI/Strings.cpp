/*
 * Builds the shared list operations (searching, bulk loading, conversion to and from text) on a
 * few virtual primitives, which the string list then implements over one array of text and object
 * pairs. Changes in the string list end in Changed, which fires OnChange at once or, between
 * BeginUpdate and EndUpdate, only sets a flag that the outermost EndUpdate turns into a single
 * event. The object pointers are stored but never freed here, so their lifetime is the caller's
 * concern. Sorted mode adds one rule: items stay in case-insensitive order, which lets lookups use
 * a binary search.
 */
#include "Strings.h"

#include <algorithm>
#include <utility>

namespace {

int CompareText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive); }

bool NeedsQuotes(const QString& text) {
  if (text.isEmpty()) return false;
  for (const QChar c : text)
    if (c.unicode() <= 0x20 || c == QLatin1Char(',') || c == QLatin1Char('"')) return true;
  return false;
}

}  // namespace

TStrings::~TStrings() = default;

int TStrings::AddObject(const QString& text, TObject* object) {
  const int index = Count();
  InsertObject(index, text, object);
  return index;
}

void TStrings::AddStrings(const TStrings* strings) {
  BeginUpdate();
  // AddObject is virtual, so a sorted list places each line by its text instead of at the end. The
  // object pointer is copied, not the object.
  for (int i = 0; i < strings->Count(); ++i) AddObject(strings->Strings(i), strings->Objects(i));
  EndUpdate();
}

int TStrings::IndexOf(const QString& text) const {
  for (int i = 0; i < Count(); ++i)
    if (CompareText(Strings(i), text) == 0) return i;
  return -1;
}

int TStrings::IndexOfObject(const TObject* object) const {
  for (int i = 0; i < Count(); ++i)
    if (Objects(i) == object) return i;
  return -1;
}

QString TStrings::Text() const {
  QString text;
  for (int i = 0; i < Count(); ++i) text += Strings(i) + QLatin1String("\r\n");
  return text;
}

// Each break closes the line before it, and only a non-empty rest after the last break is added.
// So "a\r\n\nb" gives "a", "" and "b", while "a\r\n" gives just "a", which lets the output of Text
// be read back without an extra line.
void TStrings::SetText(const QString& text) {
  BeginUpdate();
  Clear();
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n')) continue;
    Add(text.mid(start, i - start));
    if (text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
    start = i + 1;
  }
  if (start < text.size()) Add(text.mid(start));
  EndUpdate();
}

QString TStrings::CommaText() const {
  QStringList parts;
  for (int i = 0; i < Count(); ++i) {
    QString s = Strings(i);
    // Inner quotes are doubled before the outer ones go on: say "hi" becomes "say ""hi""".
    if (NeedsQuotes(s)) s = QLatin1Char('"') + s.replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
    parts.append(s);
  }
  return parts.join(QLatin1Char(','));
}

void TStrings::SetCommaText(const QString& text) {
  BeginUpdate();
  Clear();
  const qsizetype n = text.size();
  auto blank = [&](qsizetype i) { return i < n && text[i].unicode() <= 0x20; };
  qsizetype i = 0;
  while (blank(i)) ++i;
  // Each pass starts on a non-blank character and reads one item, so a comma found here means an
  // empty line: "a,,b" gives "a", "" and "b". An item needs no comma after it, as blanks or a
  // closing quote end it too. A quote left open runs to the end of the text.
  while (i < n) {
    QString item;
    if (text[i] == QLatin1Char('"')) {
      ++i;
      while (i < n) {
        if (text[i] == QLatin1Char('"')) {
          if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
            item += QLatin1Char('"');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        item += text[i++];
      }
    } else {
      while (i < n && text[i].unicode() > 0x20 && text[i] != QLatin1Char(',')) item += text[i++];
    }
    Add(item);
    while (blank(i)) ++i;
    if (i < n && text[i] == QLatin1Char(',')) {
      ++i;
      while (blank(i)) ++i;
      if (i >= n) Add(QString());  // a trailing comma ends with an empty line
    }
  }
  EndUpdate();
}

QStringList TStrings::ToStringList() const {
  QStringList list;
  list.reserve(Count());
  for (int i = 0; i < Count(); ++i) list.append(Strings(i));
  return list;
}

void TStrings::BeginUpdate() {
  if (FUpdateCount++ == 0) SetUpdateState(true);
}

void TStrings::EndUpdate() {
  if (FUpdateCount == 0) return;
  if (--FUpdateCount == 0) {
    SetUpdateState(false);
    // The flag is cleared before the handler runs, and the count is already zero, so a change made
    // inside the handler notifies again by itself.
    if (std::exchange(FChangedInUpdate, false) && OnChange) OnChange(this);
  }
}

void TStrings::SetUpdateState(bool) {}

void TStrings::Changed() {
  if (FUpdateCount > 0) {
    FChangedInUpdate = true;
    return;
  }
  if (OnChange) OnChange(this);
}

void TStrings::Assign(const TPersistent* source) {
  if (const auto* strings = dynamic_cast<const TStrings*>(source)) {
    BeginUpdate();
    Clear();
    AddStrings(strings);
    EndUpdate();
    return;
  }
  TPersistent::Assign(source);
}

// --- TStringList

TStringList::~TStringList() = default;

// The caller passes the limit because inserting allows one position more than reading: Count()
// itself, which means the end.
void TStringList::CheckIndex(int index, int count) const {
  if (index < 0 || index >= count) throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

QString TStringList::Strings(int index) const {
  CheckIndex(index, Count());
  return FItems[index].Text;
}

void TStringList::SetStrings(int index, const QString& text) {
  CheckIndex(index, Count());
  // A new text could break the order that Find relies on. SetObjects has no such check, since
  // objects play no part in the order.
  if (FSorted) throw EListError(QStringLiteral("Operation not allowed on sorted list"));
  FItems[index].Text = text;
  Changed();
}

TObject* TStringList::Objects(int index) const {
  CheckIndex(index, Count());
  return FItems[index].Object;
}

void TStringList::SetObjects(int index, TObject* object) {
  CheckIndex(index, Count());
  FItems[index].Object = object;
  Changed();
}

void TStringList::InsertObject(int index, const QString& text, TObject* object) {
  if (FSorted) throw EListError(QStringLiteral("Operation not allowed on sorted list"));
  CheckIndex(index, Count() + 1);
  FItems.insert(index, {text, object});
  Changed();
}

int TStringList::AddObject(const QString& text, TObject* object) {
  if (!FSorted) return TStrings::AddObject(text, object);
  int index = 0;
  // Find stops at the first equal line, so the loop steps past the others. Adding "B" to a, b, b,
  // c starts at 1 and inserts at 3, which keeps equal lines in the order they were added.
  Find(text, index);
  while (index < Count() && CompareText(FItems[index].Text, text) == 0) ++index;  // after its equals
  FItems.insert(index, {text, object});
  Changed();
  return index;
}

void TStringList::Delete(int index) {
  CheckIndex(index, Count());
  FItems.removeAt(index);
  Changed();
}

void TStringList::Clear() {
  if (FItems.isEmpty()) return;
  FItems.clear();
  Changed();
}

int TStringList::IndexOf(const QString& text) const {
  if (!FSorted) return TStrings::IndexOf(text);
  int index = 0;
  return Find(text, index) ? index : -1;
}

void TStringList::SetSorted(bool sorted) {
  if (sorted == FSorted) return;
  // Sorting comes before the flag is set, so Find never sees an unsorted list marked as sorted.
  // Switching the flag off leaves the lines where they are.
  if (sorted) Sort();
  FSorted = sorted;
}

void TStringList::Sort() {
  std::stable_sort(FItems.begin(), FItems.end(),
                   [](const TItem& a, const TItem& b) { return CompareText(a.Text, b.Text) < 0; });
  Changed();
}

// A match does not end the search but moves the upper bound below it, so index ends at the first
// equal line, or where the text would go. For "B" in a, b, b, c, the middle 1 matches, then 0 is
// too small, and index is 1. The result means nothing unless the lines are in CompareText order.
bool TStringList::Find(const QString& text, int& index) const {
  int low = 0;
  int high = Count() - 1;
  bool found = false;
  while (low <= high) {
    const int mid = (low + high) / 2;
    const int c = CompareText(FItems[mid].Text, text);
    if (c < 0) {
      low = mid + 1;
    } else {
      high = mid - 1;
      if (c == 0) found = true;
    }
  }
  index = low;
  return found;
}
