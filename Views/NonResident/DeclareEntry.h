/*
 * Holds what a grid row shows and hands it out through an interface, with a class behind it whose
 * getters and setters are plain reads and stores. Nothing is computed here: a parent's totals are
 * whatever was set on it and do not follow its children. Rows nest through TDeclareEntries, whose
 * interface pointers share the entries.
 */
#pragma once

// One row of the declaration centre's entry grid: an income category, an
// income kind or a schedule, with its totals and whether it may be declared.
// A category row owns the rows of its kinds.

#include "Common/Framework/BusinessObject.h"
#include "Platform/Currency.h"

#include <QList>

// Declared ahead so that the list alias can name it and the interface can use the alias for its
// children.
class IDeclareEntry;
using TDeclareEntries = QList<IntfPtr<IDeclareEntry>>;

class IDeclareEntry : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{8EBD349D-CC18-40D5-A9D5-6DE59EF8469B}")
  virtual QString GetCode() = 0;
  virtual QString GetSDXM() = 0;
  virtual int32_t GetNSRS() = 0;
  virtual Currency GetSRE() = 0;
  virtual Currency GetYINGKJSE() = 0;
  virtual Currency GetYKJSE() = 0;
  virtual Currency GetYBTSE() = 0;
  virtual bool GetCanDeclare() = 0;
  virtual bool GetIsMain() = 0;
  // Hands out the row's own list, not a copy: adding through the reference changes the row.
  // SetChildren replaces the list and shares the entries it holds.
  virtual TDeclareEntries& GetChildren() = 0;
  virtual void SetCode(const QString& value) = 0;
  virtual void SetSDXM(const QString& value) = 0;
  virtual void SetNSRS(int32_t value) = 0;
  virtual void SetSRE(Currency value) = 0;
  virtual void SetYINGKJSE(Currency value) = 0;
  virtual void SetYKJSE(Currency value) = 0;
  virtual void SetYBTSE(Currency value) = 0;
  virtual void SetCanDeclare(bool value) = 0;
  virtual void SetIsMain(bool value) = 0;
  virtual void SetChildren(const TDeclareEntries& children) = 0;
};

class TDeclareEntry final : public TInterfaced<TBusinessObject, IDeclareEntry> {
  BREVIK_PUBLISHED(TDeclareEntry, TBusinessObject)

 public:
  QString GetCode() override { return FCode; }
  QString GetSDXM() override { return FSDXM; }
  int32_t GetNSRS() override { return FNSRS; }
  Currency GetSRE() override { return FSRE; }
  Currency GetYINGKJSE() override { return FYINGKJSE; }
  Currency GetYKJSE() override { return FYKJSE; }
  Currency GetYBTSE() override { return FYBTSE; }
  bool GetCanDeclare() override { return FCanDeclare; }
  bool GetIsMain() override { return FIsMain; }
  TDeclareEntries& GetChildren() override { return FChildren; }
  void SetCode(const QString& value) override { FCode = value; }
  void SetSDXM(const QString& value) override { FSDXM = value; }
  void SetNSRS(int32_t value) override { FNSRS = value; }
  void SetSRE(Currency value) override { FSRE = value; }
  void SetYINGKJSE(Currency value) override { FYINGKJSE = value; }
  void SetYKJSE(Currency value) override { FYKJSE = value; }
  void SetYBTSE(Currency value) override { FYBTSE = value; }
  void SetCanDeclare(bool value) override { FCanDeclare = value; }
  void SetIsMain(bool value) override { FIsMain = value; }
  void SetChildren(const TDeclareEntries& children) override { FChildren = children; }

 private:
  QString FCode;
  QString FSDXM;
  int32_t FNSRS = 0;
  Currency FSRE;
  Currency FYINGKJSE;
  Currency FYKJSE;
  Currency FYBTSE;
  // A new row cannot be declared until this is set, but counts as main from the start; code that
  // adds other rows has to clear FIsMain.
  bool FCanDeclare = false;
  bool FIsMain = true;
  TDeclareEntries FChildren;
};
