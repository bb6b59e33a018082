/*
 * Supplies the fixture and helpers for the tax-item tests. SetUp fills the person and starts the
 * host before a test creates items, and NewItem then makes an item by kind name and hands it that
 * person. A test that needs wage rows calls UseWageManager, which registers a fake whose
 * LoadObjects answers from Rows and logs each request. The free functions write and read
 * properties as text, so that test tables can stay plain strings.
 */
#include "ItemsTestSupport.h"

#include "Common/Framework/f_BusinessIntf.h"
#include "Common/Framework/f_CommonIntf.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

int32_t TFakeWageManager::LoadObjects(IntfPtr<IKel_FJM_TaxItems>& items, bool clear, bool /*filterNsr*/,
                                      IKel_FJM_TaxQueryCondition* condition, IProgressView* /*progress*/,
                                      IKel_FJM_TaxItems* /*invalidItems*/) {
  // Logged before the failure check, so a load that fails is recorded as well.
  Asked << QStringLiteral("%1|%2|%3")
               .arg(condition->GetNSRID())
               .arg(condition->GetPreciseQuery() ? 1 : 0)
               .arg(condition->GetSDXM());
  FErrors->Clear();
  if (!FailWith.isEmpty()) {
    FErrors->Add(kMessageErrorCode, FailWith);
    // Returns before the clearing below, so a failed load leaves the caller's list as it was.
    return -1;
  }
  if (clear) items->Clear();
  // Rows are chosen by taxpayer alone; the income item and month of the condition do not narrow
  // them, so a test must supply only rows that fit.
  for (const IntfPtr<IKel_FJM_TaxItem>& row : Rows)
    if (row->GetNSRID() == condition->GetNSRID()) items->AddTaxItem(row.get());
  return 0;
}

void ItemsTest::SetUp() {
  person->SetNSRID(QStringLiteral("P001"));
  person->SetXM(QStringLiteral("John Smith"));
  person->SetZZLX(QStringLiteral("208"));
  person->SetZZHM(QStringLiteral("E1234567"));
  person->SetGH(QStringLiteral("007"));
  person->SetGJ(QStringLiteral("USA"));
  person->SetSFWJR(true);
  person->SetRZSGCYLX(99);
  ASSERT_TRUE(host.StartServiceLibrary()) << host.LastError().toStdString();
  // Needs the started host, hence after the check above. The fixed month keeps results independent
  // of the day the tests run.
  ASSERT_TRUE(GetCurrentPeriod()->ChangeIncomeMonth(QStringLiteral("201903"), 0, nullptr));
}

void ItemsTest::TearDown() {
  // Gives up the fixture's reference to the fake before the host that it was registered with shuts
  // down.
  FWageManager = nullptr;
  host.Shutdown();
}

IntfPtr<IKel_FJM_TaxItem> ItemsTest::NewItem(const QString& kind, bool withPerson) {
  using TMake = std::function<IKel_FJM_TaxItem*()>;
  // Built once and shared by all tests; each call of a maker returns a new item.
  static const QHash<QString, TMake> makers{
      {QStringLiteral("TaxItem"), [] { return new TKel_FJM_TaxItem(); }},
      {QStringLiteral("WJRZCGZXJ"), [] { return new TKel_FJM_TaxItemWJRZCGZXJ(); }},
      {QStringLiteral("WJRYSYJJ"), [] { return new TKel_FJM_TaxItemWJRYSYJJ(); }},
      {QStringLiteral("JCLDHTYCXBC"), [] { return new TKel_FJM_TaxItemJCLDHTYCXBC(); }},
      {QStringLiteral("GPQQXQSR"), [] { return new TKel_FJM_TaxItemGPQQXQSR(); }},
      {QStringLiteral("LWBC"), [] { return new TKel_FJM_TaxItemLWBC(); }},
      {QStringLiteral("GCSD"), [] { return new TKel_FJM_TaxItemGCSD(); }},
      {QStringLiteral("TXQSYFSD"), [] { return new TKel_FJM_TaxItemTXQSYFSD(); }},
      {QStringLiteral("QNJ"), [] { return new TKel_FJM_TaxItemQNJ(); }},
      {QStringLiteral("LGH"), [] { return new TKel_FJM_TaxItemLGH(); }},
      {QStringLiteral("QTCCZL"), [] { return new TKel_FJM_TaxItemCCZL(); }},
      {QStringLiteral("CCZRBase"), [] { return new TKel_FJM_TaxItemCCZRBase(); }},
      {QStringLiteral("PMSD"), [] { return new TKel_FJM_TaxItemPMSD(); }},
      {QStringLiteral("GQZR"), [] { return new TKel_FJM_TaxItemGQZR(); }},
      {QStringLiteral("CCZR"), [] { return new TKel_FJM_TaxItemCCZR(); }},
      {QStringLiteral("ORSD"), [] { return new TKel_FJM_TaxItemORSD(); }},
  };
  const auto make = makers.constFind(kind);
  if (make == makers.constEnd()) {
    // Marks the test failed without ending it, so the caller still receives null for an unknown
    // kind.
    ADD_FAILURE() << "no kind " << kind.toStdString();
    return nullptr;
  }
  IntfPtr<IKel_FJM_TaxItem> item((*make)());
  if (withPerson) item->SetNsr(IntfPtr<INsrItem>(person));
  return item;
}

TFakeWageManager& ItemsTest::UseWageManager() {
  // Registers on the first call only; later calls return the same fake with its rows and log.
  // Until then the annual bonus finds no wage manager and its computation stops.
  if (!FWageManager) {
    FWageManager = new TFakeWageManager();
    CreateErrorInfo(FWageManager->FErrors);
    IntfPtr<IServiceFactory> factory;
    GetServiceFactory(factory);
    factory->RegisterService(IKel_FJM_TaxItemManagerWJRZCGZXJ::IID,
                             static_cast<IKel_FJM_TaxItemManagerWJRZCGZXJ*>(FWageManager.get()));
  }
  return *FWageManager;
}

void SetValues(IBusinessObject* object, const QString& values) {
  // Pairs are written strictly in order, which matters where setting one property affects another.
  // Empty parts are skipped, so a trailing semicolon is harmless.
  for (const QString& pair : values.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const qsizetype equals = pair.indexOf(QLatin1Char('='));
    // Splits at the first equals sign only: "A=b=c" sets A to "b=c".
    object->SetValue(pair.left(equals), pair.mid(equals + 1));
  }
}

QString ExactValue(IBusinessObject* object, const QString& name) {
  const TObject* target = object->GetObject();
  const TPropInfo* prop = target->ClassInfo().FindProperty(name);
  // Money is read from the property itself rather than through GetValue, so that a result such as
  // 800.002 is compared with all its decimals.
  if (prop && prop->Kind() == tkFloat && prop->PropType().FloatType == ftCurr) return prop->GetCurr(*target).ToString();
  return object->GetValue(name);
}

QStringList RecordsOf(IKel_FJM_TaxItem* item) {
  QStringList records;
  // Text that is not a JSON array, including an empty message, gives an empty list.
  for (const QJsonValue& value : QJsonDocument::fromJson(item->GetErrorMsg().toUtf8()).array()) {
    const QJsonObject record = value.toObject();
    records << record.value(QStringLiteral("PropName")).toString() + QLatin1Char(':') +
                   record.value(QStringLiteral("Type")).toString() + QLatin1Char(':') +
                   record.value(QStringLiteral("ErrorMsg")).toString();
  }
  return records;
}

QString Utf8(const char* text) { return QString::fromUtf8(text); }
