/*
 * Models the relief schedule as a two-level structure: a summary stands for one person, income
 * item and relief kind with the amount to be explained, and owns a list of items that should add
 * up to it. The objects hold data and do simple arithmetic, while the manager loads, checks and
 * stores them. Loading creates a summary with its keys and amount and then adds items through the
 * list it hands out.
 */
#pragma once

// The relief schedule's objects: relief items, summaries and their lists.

#include "YKYJScheduleBase.h"

#include "Common/Framework/YKYJJMXXManagerIntf.h"

// The setters accept any value; the rules for codes and amounts are applied by the manager's
// Check. The person's id and object are the exception, as setting one affects the other.
class TKel_YKYJ_JMItem : public TInterfaced<TBusinessObject, IKel_YKYJ_JMItem> {
  BREVIK_PUBLISHED(TKel_YKYJ_JMItem, TBusinessObject)

 public:
  QString GetJMSX() override { return FJMSX; }
  void SetJMSX(const QString& value) override { FJMSX = value; }
  QString GetJMXZ() override { return FJMXZ; }
  void SetJMXZ(const QString& value) override { FJMXZ = value; }
  Currency GetJMJE() override { return FJMJE; }
  void SetJMJE(Currency value) override { FJMJE = value; }
  int32_t GetKJYWRID() override { return FKJYWRID; }
  void SetKJYWRID(int32_t value) override { FKJYWRID = value; }
  QString GetSDYF() override { return FSDYF; }
  void SetSDYF(const QString& value) override { FSDYF = value; }
  QString GetNSRID() override { return FNSRID; }
  void SetNSRID(const QString& value) override;
  QString GetSDXM() override { return FSDXM; }
  void SetSDXM(const QString& value) override { FSDXM = value; }
  int32_t GetJMLX() override { return FJMLX; }
  void SetJMLX(int32_t value) override { FJMLX = value; }
  IntfPtr<INsrItem> GetNsr() override;
  void SetNsr(INsrItem* person) override;
  QString GetMarker() override { return FMarker; }
  void SetMarker(const QString& value) override { FMarker = value; }
  void Assign(IKel_YKYJ_JMItem* source) override;

 private:
  // The five keys repeat those of the summary; the manager overwrites them with the summary's when
  // it stores the item.
  int32_t FKJYWRID = 0;
  QString FSDYF;
  QString FNSRID;
  QString FSDXM;
  int32_t FJMLX = 0;
  QString FJMSX;
  QString FJMXZ;
  Currency FJMJE;
  // Lives in memory only: the manager neither reads it from nor writes it to the table.
  QString FMarker;
  TSchedulePerson FPerson;
};

// The order matters to the user, since the checks name an item by its position in this list,
// counted from 1.
class TKel_YKYJ_JMItems : public TInterfaced<TItems, IKel_YKYJ_JMItems> {
 public:
  IntfPtr<IKel_YKYJ_JMItem> GetJMItem(int index) override { return ItemAs<IKel_YKYJ_JMItem>(*this, index); }
  int AddJMItem(IKel_YKYJ_JMItem* item) override { return TItems::Add(item); }
};

// The keys and the amount have no setters; they come from the constructor, from Assign or through
// the published properties.
class TKel_YKYJ_JMSummary : public TInterfaced<TBusinessObject, IKel_YKYJ_JMSummary> {
  BREVIK_PUBLISHED(TKel_YKYJ_JMSummary, TBusinessObject)

 public:
  // Starts with empty keys and a zero amount, to be filled by Assign.
  TKel_YKYJ_JMSummary();
  // A summary of the keys and the tax item's amount, without items.
  TKel_YKYJ_JMSummary(int32_t agent, const QString& month, const QString& nsrId, const QString& sdxm, int32_t kind,
                      Currency total);

  int32_t GetKJYWRID() override { return FKJYWRID; }
  QString GetSDYF() override { return FSDYF; }
  QString GetNSRID() override { return FNSRID; }
  QString GetSDXM() override { return FSDXM; }
  int32_t GetJMLX() override { return FJMLX; }
  IntfPtr<INsrItem> GetNsr() override;
  Currency GetTotal() override { return FTotal; }
  int32_t GetFillState() override;
  // Gives the summary's own list, not a copy, so adding to it changes the summary and its fill
  // state.
  IntfPtr<IKel_YKYJ_JMItems> GetItems() override { return FItems; }
  void Assign(IKel_YKYJ_JMSummary* source) override;

  // "NSRID|SDXM|JMLX", which a summary of the month is found by.
  static QString KeyOf(const QString& nsrId, const QString& sdxm, int32_t kind);
  QString Key() const { return KeyOf(FNSRID, FSDXM, FJMLX); }
  // The JMJE total of the items.
  Currency ItemTotal();

 private:
  int32_t FKJYWRID = 0;
  QString FSDYF;
  QString FNSRID;
  QString FSDXM;
  int32_t FJMLX = 0;
  // The tax item's amount, not the sum of the items. It is zero in a summary made for stored items
  // whose tax item no longer has the amount.
  Currency FTotal;
  // Created by both constructors and not replaced later, so the methods use it without a null
  // test.
  IntfPtr<IKel_YKYJ_JMItems> FItems;
  TSchedulePerson FPerson;
};

// Entries are shared with whoever else holds them: the manager finds a summary by key and adds
// items that then show in this list.
class TKel_YKYJ_JMSummarys : public TInterfaced<TItems, IKel_YKYJ_JMSummarys> {
 public:
  IntfPtr<IKel_YKYJ_JMSummary> GetSummary(int index) override { return ItemAs<IKel_YKYJ_JMSummary>(*this, index); }
  int AddSummary(IKel_YKYJ_JMSummary* summary) override { return TItems::Add(summary); }
  int32_t GetPersonCount() override;
  int32_t GetFillState() override;
};
