#pragma once

// What the tests of the tax items share: the host started through the real
// service library in the income month 2019-03, a person of the taxpayer
// store, items of each kind by name, and values set and read by name.

#include "Business/NonResident/Items/TaxItemKinds.h"
#include "Business/NonResident/Items/TaxItemManagerIntf.h"
#include "Business/NonResident/Items/TaxItems.h"
#include "Business/NonResident/Items/tests/TaxItemManagerStub.h"

#include "Common/Framework/BusinessServiceIntfs.h"
#include "Host/Loader/PluginHost.h"
#include "Host/Services/NsrItem.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// The regular-wage kind's manager as the annual bonus reaches it: answers
// the rows it was given for the person the condition names.
class TFakeWageManager final : public TTaxItemManagerStub<IKel_FJM_TaxItemManagerWJRZCGZXJ> {
 public:
  QString GetSDXM() override { return QStringLiteral("0102"); }
  QString GetSDXMName() override { return QStringLiteral("非居民正常工资薪金所得"); }
  IntfPtr<IErrorInfo> GetErrorInfo() override { return FErrors; }
  void NewTaxItems(IntfPtr<IKel_FJM_TaxItems>& items) override { items = new TKel_FJM_TaxItems(); }
  void NewQueryCondition(IntfPtr<IKel_FJM_TaxQueryCondition>& condition) override {
    condition = new TKel_FJM_TaxQueryCondition();
  }
  int32_t LoadObjects(IntfPtr<IKel_FJM_TaxItems>& items, bool clear, bool filterNsr,
                      IKel_FJM_TaxQueryCondition* condition, IProgressView* progress,
                      IKel_FJM_TaxItems* invalidItems) override;

  std::vector<IntfPtr<IKel_FJM_TaxItem>> Rows;
  QString FailWith;   // when set, LoadObjects fails with this text
  QStringList Asked;  // "NSRID|PreciseQuery|SDXM" of every load
  IntfPtr<IErrorInfo> FErrors;
};

class ItemsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A new item of the kind ("WJRZCGZXJ", ..., "CCZRBase") with the person held.
  IntfPtr<IKel_FJM_TaxItem> NewItem(const QString& kind, bool withPerson = true);
  // Registers the regular-wage manager the annual bonus asks.
  TFakeWageManager& UseWageManager();

  // A person from abroad of employment type "other".
  IntfPtr<TNsrItem> person{new TNsrItem()};
  TPluginHost host{qEnvironmentVariable("BREVIK_STAGE_DIR")};

 private:
  IntfPtr<TFakeWageManager> FWageManager;
};

// "NAME=value;NAME=value;" written in order through SetValue.
void SetValues(IBusinessObject* object, const QString& values);
// A property's value as text; money in its shortest form with every decimal it has.
QString ExactValue(IBusinessObject* object, const QString& name);
// The records in ErrorMsg as "PropName:Type:ErrorMsg", one a record.
QStringList RecordsOf(IKel_FJM_TaxItem* item);
QString Utf8(const char* text);
