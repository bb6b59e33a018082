/*
 * Answers tag writes and reads from a ring of eight remembered results before turning to the base
 * functions. A search starts at the entry that followed the last one met, so a repeated sequence
 * of keys tends to match at once; a miss calls the base function and then overwrites the slot made
 * longest ago. Only the thread that first called Current gets the memo, so its state needs no
 * lock.
 */
#include "ParamTextMemo.h"

#include "BaseFuncsIntf.h"
#include "GlobalVarsGetters.h"

#include <thread>

namespace {

// Texts are compared by their data first: a shared text is the same.
inline bool Same(const QString& a, const QString& b) {
  return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

}  // namespace

TParamTextMemo* TParamTextMemo::Current() {
  static const std::thread::id owner = std::this_thread::get_id();
  static TParamTextMemo memo;
  return std::this_thread::get_id() == owner ? &memo : nullptr;
}

TParamTextMemo::TEntry* TParamTextMemo::Find(bool isWrite, const QString& params, const QString& key,
                                             const QString* value) {
  const size_t first = FEntries[FLast].Then;
  for (size_t n = 0; n < kEntries; ++n) {
    const size_t at = (first + n) % kEntries;
    TEntry& entry = FEntries[at];
    // The short key and value first: the texts before are long and often of one length.
    if (!entry.Used || entry.IsWrite != isWrite || !Same(entry.Key, key)) continue;
    // A null value marks a read, which matches on key and text alone.
    if ((!value || Same(entry.Value, *value)) && Same(entry.Params, params)) {
      Met(at);
      return &entry;
    }
  }
  return nullptr;
}

void TParamTextMemo::Met(size_t at) {
  // The link goes into the old last entry before FLast moves; the other way round the new entry
  // would point to itself.
  FEntries[FLast].Then = at;
  FLast = at;
}

TParamTextMemo::TEntry& TParamTextMemo::Next() {
  const size_t at = FNext;
  FNext = (FNext + 1) % kEntries;
  Met(at);
  return FEntries[at];
}

void TParamTextMemo::Write(QString& params, const QString& key, const QString& value) {
  if (const TEntry* known = Find(true, params, key, &value)) {
    params = known->Result;
    return;
  }
  // SetParamValue changes params in place, so the text before is kept for later comparisons.
  const QString before = params;
  GetBaseFuncs()->SetParamValue(params, key, value);
  // The slot is taken after the base function has returned, so a call that raises uses none up.
  TEntry& entry = Next();
  entry = {before, key, value, params, true, true};
}

QString TParamTextMemo::Read(const QString& params, const QString& key) {
  if (const TEntry* known = Find(false, params, key, nullptr)) return known->Result;
  const QString value = GetBaseFuncs()->GetParamValue(params, key);
  TEntry& entry = Next();
  entry = {params, key, QString(), value, false, true};
  return value;
}

void SetParamTag(QString& params, const QString& key, const QString& value) {
  if (TParamTextMemo* memo = TParamTextMemo::Current())
    memo->Write(params, key, value);
  else
    GetBaseFuncs()->SetParamValue(params, key, value);
}

QString ParamTag(const QString& params, const QString& key) {
  if (TParamTextMemo* memo = TParamTextMemo::Current()) return memo->Read(params, key);
  return GetBaseFuncs()->GetParamValue(params, key);
}
