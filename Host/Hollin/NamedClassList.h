/*
 * Declares the list classes that callers use through counted interfaces, the service that creates
 * them, and the variable table. Each holds its data in a vector, so positions are plain indexes
 * that shift when an earlier element is deleted. None of them locks, so sharing one between
 * threads needs a guard outside.
 */
#pragma once

#include "Common/Framework/f_ServiceIntf.h"
#include "Platform/InterfacedObject.h"

#include <utility>
#include <vector>

class TNamedClassList final : public TInterfaced<TInterfacedObject, INamedClassList> {
 public:
  const TClassRef* GetClass(int index) override;
  void SetClass(int index, const TClassRef* cls) override;
  void AddClass(const QString& name, const TClassRef* cls) override;
  int IndexOf(const QString& name) override;
  void Delete(int index) override;
  int GetCount() override { return static_cast<int>(FEntries.size()); }

 private:
  void CheckIndex(int index) const;
  // The class pointers are borrowed: the list never frees them, so each must stay valid for as
  // long as it may be read from here.
  std::vector<std::pair<QString, const TClassRef*>> FEntries;
};

class TStringList final : public TInterfaced<TInterfacedObject, IStringList> {
 public:
  int GetCount() override { return static_cast<int>(FItems.size()); }
  QString GetString(int index) override;
  void Add(const QString& text) override { FItems.push_back(text); }
  int IndexOf(const QString& text) override;
  void Delete(int index) override;
  void Clear() override { FItems.clear(); }
  void SetValue(const QString& name, const QString& value) override;
  QString GetValue(const QString& name) override;

 private:
  // The index of the first pair of the name; -1 when absent.
  int IndexOfName(const QString& name) const;
  // Plain texts and "name=value" pairs share this one vector; a pair is just an item containing
  // "=".
  std::vector<QString> FItems;
};

class TNamedInterfaceList final : public TInterfaced<TInterfacedObject, INamedInterfaceList> {
 public:
  IntfPtr<IInterface> GetItem(int index) override;
  void Add(const QString& name, IInterface* item) override;
  int IndexOf(const QString& name) override;
  int GetCount() override { return static_cast<int>(FEntries.size()); }

 private:
  // Holds a counted reference to each item, so an item lives at least as long as its entry.
  std::vector<std::pair<QString, IntfPtr<IInterface>>> FEntries;
};

class TListService final : public TInterfaced<TInterfacedObject, IListService> {
 public:
  void NewNamedClassList(int creationValue, IntfPtr<INamedClassList>& list) override;
  void NewStringList(IntfPtr<IStringList>& list) override;
  void NewNamedInterfaceList(int creationValue, IntfPtr<INamedInterfaceList>& list) override;
};

class TVariables final : public TInterfaced<TInterfacedObject, IVariables> {
 public:
  QString GetValue(const QString& name) override;
  void SetValue(const QString& name, const QString& value) override;
  int IndexOf(const QString& name) override;
  void Remove(const QString& name) override;

 private:
  // Names are unique when case is ignored, because SetValue searches before it appends.
  std::vector<std::pair<QString, QString>> FValues;
};
