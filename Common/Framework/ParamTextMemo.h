#pragma once

// Parameter texts written and read through the host's base functions, with
// the last few results kept: the items of one list mostly carry the same tag
// text, and a save or an import writes and reads the same keys on every one
// of them. A write met before hands back the text it gave then, shared, so
// such items also share one text rather than each keeping a copy.
// SetParamTag and ParamTag fall back on the base functions themselves
// where no memo is at hand.

#include <QString>

#include <array>

class TParamTextMemo {
 public:
  // As IBaseFuncs::SetParamValue.
  void Write(QString& params, const QString& key, const QString& value);
  // As IBaseFuncs::GetParamValue.
  QString Read(const QString& params, const QString& key);

  // The memo of the thread that first asked (the user-interface thread,
  // where business objects live); other threads get none.
  static TParamTextMemo* Current();

 private:
  struct TEntry {
    QString Params;  // the text before
    QString Key;
    QString Value;
    QString Result;  // the text after a write, the value of a read
    bool IsWrite = false;
    bool Used = false;
    size_t Then = 0;  // the entry met right after this one last time
  };
  static constexpr size_t kEntries = 8;

  TEntry* Find(bool isWrite, const QString& params, const QString& key, const QString* value);
  TEntry& Next();
  void Met(size_t at);

  std::array<TEntry, kEntries> FEntries;
  size_t FNext = 0;
  // The entry last met or made: the items of a list are written and read in
  // the same order, so the entry met after it last time is looked at first.
  size_t FLast = 0;
};

// The tag writes and reads of a business object, through the memo.
void SetParamTag(QString& params, const QString& key, const QString& value);
QString ParamTag(const QString& params, const QString& key);
