#pragma once

// The class library's lists of text lines, each with an object beside it:
// TStrings (what every list of lines offers: adding, finding without regard
// to case, the whole as Text or as CommaText) and TStringList, which keeps
// its lines itself, optionally sorted without regard to case.

#include "Classes.h"

#include <QList>
#include <QString>
#include <QStringList>

class PLATFORM_API TStrings : public TPersistent {
 public:
  ~TStrings() override;

  virtual int Count() const = 0;
  virtual QString Strings(int index) const = 0;
  virtual void SetStrings(int index, const QString& text) = 0;
  virtual TObject* Objects(int index) const = 0;
  virtual void SetObjects(int index, TObject* object) = 0;
  virtual void InsertObject(int index, const QString& text, TObject* object) = 0;
  virtual void Delete(int index) = 0;
  virtual void Clear() = 0;

  QString operator[](int index) const { return Strings(index); }
  // Adds at the end (a sorted list puts it in its place); returns the index.
  virtual int AddObject(const QString& text, TObject* object);
  int Add(const QString& text) { return AddObject(text, nullptr); }
  void Insert(int index, const QString& text) { InsertObject(index, text, nullptr); }
  void AddStrings(const TStrings* strings);
  // The first line equal to the text without regard to case, or -1.
  virtual int IndexOf(const QString& text) const;
  int IndexOfObject(const TObject* object) const;

  // The lines, each ended by a line break; setting splits at CR, LF or CR LF.
  QString Text() const;
  void SetText(const QString& text);
  // The lines separated by commas, a line with a blank, a comma, a quote or a
  // control character in double quotes with its quotes doubled; setting
  // splits at commas and blanks outside quotes.
  QString CommaText() const;
  void SetCommaText(const QString& text);
  QStringList ToStringList() const;

  // Changes between BeginUpdate and EndUpdate notify once, at the end.
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }

  void Assign(const TPersistent* source) override;

  TNotifyEvent OnChange;

 protected:
  // A change was made: notifies unless an update is in progress.
  void Changed();
  virtual void SetUpdateState(bool updating);

 private:
  int FUpdateCount = 0;
  bool FChangedInUpdate = false;
};

class PLATFORM_API TStringList : public TStrings {
 public:
  TStringList() = default;
  ~TStringList() override;

  int Count() const override { return static_cast<int>(FItems.size()); }
  QString Strings(int index) const override;
  void SetStrings(int index, const QString& text) override;
  TObject* Objects(int index) const override;
  void SetObjects(int index, TObject* object) override;
  void InsertObject(int index, const QString& text, TObject* object) override;
  int AddObject(const QString& text, TObject* object) override;
  void Delete(int index) override;
  void Clear() override;
  int IndexOf(const QString& text) const override;

  bool Sorted() const { return FSorted; }
  // Sorting compares without regard to case; a list being sorted refuses Insert.
  void SetSorted(bool sorted);
  void Sort();
  // In a sorted list: whether the text is there, and where it is or would go.
  bool Find(const QString& text, int& index) const;

 private:
  struct TItem {
    QString Text;
    TObject* Object = nullptr;
  };
  void CheckIndex(int index, int count) const;

  QList<TItem> FItems;
  bool FSorted = false;
};
