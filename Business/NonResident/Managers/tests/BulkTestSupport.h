#pragma once

// What the tests of the managers' bulk operations share: the host started
// through the real service library with Quarrin loaded, an agent in the
// income month 2019-03, persons from abroad in the taxpayer store, sheets
// written through the host's Excel service, and a manager of a kind whose
// saving the test decides.

#include "Business/NonResident/Managers/TaxItemManager.h"

#include "Common/Framework/ExcelColumnInfoRec.h"
#include "Host/Loader/PluginHost.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

inline constexpr int32_t kTestAgent = 7;

// A manager of the kind whose save only records what it was given: every
// item counts as saved, unless the test makes the save fail.
template <class IKind>
class TTestManager final : public TInterfaced<TKel_FJM_TaxItemManager, IKind> {
 public:
  TTestManager() : TInterfaced<TKel_FJM_TaxItemManager, IKind>(TKel_FJM_TaxItemManagerOf<IKind>::KindData()) {}
  int32_t SaveObjects(IKel_FJM_TaxItems* items, QString& option, IProgressView*) override {
    Options << option;
    Saved = items ? items->GetCount() : 0;
    if (Saved == 0) return kNothingToDo;
    if (FailSave) {
      this->GetErrorInfo()->Add(kMessageErrorCode, QStringLiteral("保存失败"));
      return -1;
    }
    for (int i = 0; i < Saved; ++i) {
      IntfPtr<IKel_FJM_TaxItem> item;
      items->GetTaxItem(i, item);
      item->SetTagValue(QStringLiteral("SAVERESULT"), QStringLiteral("1"));
    }
    return 0;
  }

  QStringList Options;
  int Saved = -1;
  bool FailSave = false;
};

class BulkTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Persons from abroad: "NSRID|name|passport number|state|employment type", the type "other" when left out.
  void AddPersons(const QStringList& persons);
  void Exec(const QString& sql);
  // The first value of a query's first row; empty when there is none.
  static QString Scalar(const QString& sql);
  // The report file the last operation left in the manager's error list.
  static QString ReportOf(IKel_FJM_TaxItemManager& manager);
  QString TempPath(const QString& name) const;

  TPluginHost host{qEnvironmentVariable("BREVIK_STAGE_DIR")};
};

// A map entry of a sheet column whose header is the kind's caption.
TExcelColumnInfoRec MapEntry(const char* name, const char* caption, int column);
QString Utf8(const char* text);
// Writes a sheet of rows, cells separated by "|", through the host's Excel service.
void WriteSheet(const QString& fileName, const QStringList& rows);
