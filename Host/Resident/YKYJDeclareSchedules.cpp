// The schedules of a resident declaration: the relief, health and pension
// schedules' checks before a month goes out, and their reports in the
// package beside the main report, each only when it holds rows.

#include "YKYJDeclarePackage.h"
#include "YKYJJMXXManager.h"
#include "YKYJSYBXManager.h"

#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/YKYJTaxItemManagerIntf.h"
#include "Common/Framework/f_Kel_DeclareInfoIntf.h"

#include "Platform/Exceptions.h"
#include "Platform/XmlDocument.h"

#include <QDir>
#include <QFile>

namespace {

using TScheduleGetter = IntfPtr<IBusinessObject> (IKel_YKYJ_CategoryManager::*)();

// Goes from the category manager's interface to the implementing class, whose methods the
// schedules need. A null at any stage, or an object of another class, ends in the same exception.
// The local pointers are released on return, so the reference is valid only while something else
// holds the manager.
template <class T>
T& ScheduleManager(TScheduleGetter getter) {
  const IntfPtr<IKel_YKYJ_CategoryManager> categories = Kel_YKYJ_CategoryManager();
  const IntfPtr<IBusinessObject> manager = categories ? (categories.get()->*getter)() : nullptr;
  T* own = manager ? dynamic_cast<T*>(manager->GetObject()) : nullptr;
  if (!own) throw Exception(QStringLiteral("未能取得附表管理接口。"));
  return *own;
}

TKel_YKYJ_JMXXManager& Relief() {
  return ScheduleManager<TKel_YKYJ_JMXXManager>(&IKel_YKYJ_CategoryManager::GetJMXXManager);
}

// The two insurance schedules: their getter, report file and root element.
struct TInsuranceReport {
  // A member pointer, so one loop can fetch either manager.
  TScheduleGetter Getter;
  const char* FileName;
  const char* Root;
};
// The checks and the writer both walk this table, so its order is the order of the problems and of
// the paths.
constexpr TInsuranceReport kInsuranceReports[] = {
    {&IKel_YKYJ_CategoryManager::GetSYJKBXManager, "SYJKBXFB.xml", "SYJKBXFB"},
    {&IKel_YKYJ_CategoryManager::GetSYYLBXManager, "SYYLBXFB.xml", "SYYLBXFB"},
};

// A report's root with the declaration's number and month.
TXmlNode ReportRoot(TXmlDocument& document, const char* name, IKel_DeclareInfo& info) {
  TXmlNode root = document.CreateDocumentElement(QLatin1String(name));
  // The main report carries the same two values, which tie the files of a package together.
  root.SetAttribute(QStringLiteral("WYSBH"), info.GetWYSBH());
  root.SetAttribute(QStringLiteral("SDYF"), info.GetSDYF());
  return root;
}

// A row with its number and the person's document and name.
TXmlNode PersonRow(TXmlNode& root, int number, INsrItem* person) {
  // A missing person gives empty attributes instead of dropping the row, so the item and its
  // number stay in the report.
  TXmlNode row = root.AddChild(QStringLiteral("ROW"));
  row.SetAttribute(QStringLiteral("XH"), number);
  row.SetAttribute(QStringLiteral("ZZLX"), person ? person->GetZZLX() : QString());
  row.SetAttribute(QStringLiteral("ZZHM"), person ? person->GetZZHM() : QString());
  row.SetAttribute(QStringLiteral("XM"), person ? person->GetXM() : QString());
  return row;
}

// Replaces a file left from an earlier run. The QFile is closed when it goes out of scope, so the
// content is on disk before the caller packs it.
QString WriteReport(const QString& folder, const char* fileName, const TXmlDocument& document) {
  const QString path = QDir(folder).filePath(QLatin1String(fileName));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(document.SaveToBuffer("UTF-8")) < 0)
    throw Exception(QStringLiteral("写入附表失败：%1").arg(path));
  return path;
}

}  // namespace

QStringList YKYJScheduleProblems(const QString& month) {
  QStringList problems;
  TKel_YKYJ_JMXXManager& relief = Relief();
  // CanDeclare judges the month loaded last, so the wanted month is loaded first. When that fails
  // CanDeclare is skipped, since it could judge an older month and clear the reason for the
  // failure.
  if (relief.LoadSummarys(month, 0) != 0 || !relief.CanDeclare()) problems << relief.GetErrorInfo()->GetText();
  for (const TInsuranceReport& report : kInsuranceReports) {
    TKel_YKYJ_BXManager& manager = ScheduleManager<TKel_YKYJ_BXManager>(report.Getter);
    // The returned list is not needed; the call is there to load the month ahead of CanDeclare.
    manager.FilledSummarys(month);
    if (!manager.CanDeclare()) problems << manager.GetErrorInfo()->GetText();
  }
  return problems;
}

QStringList WriteYKYJSchedules(IKel_DeclareInfo& info, const QString& folder) {
  QStringList paths;
  // The relief items, a row each.
  {
    // Each report is built in memory and written only if it got a row, so a month without such
    // items leaves no file and no path.
    TXmlDocument document;
    TXmlNode root = ReportRoot(document, "JMSXFB", info);
    // Numbering runs on across summaries: one with two items and one with three give XH 1 to 5.
    int number = 0;
    // A failed load raises an exception here, so it cannot pass for an empty schedule. Items whose
    // tax item no longer carries an amount are not in this list.
    for (const IntfPtr<IKel_YKYJ_JMSummary>& summary : Relief().FilledSummarys(info.GetSDYF())) {
      const IntfPtr<IKel_YKYJ_JMItems> items = summary->GetItems();
      for (int i = 0; i < items->GetCount(); ++i) {
        const IntfPtr<IKel_YKYJ_JMItem> item = items->GetJMItem(i);
        TXmlNode row = PersonRow(root, ++number, summary->GetNsr().get());
        row.SetAttribute(QStringLiteral("SDXM"), summary->GetSDXM());
        row.SetAttribute(QStringLiteral("JMLX"), summary->GetJMLX());
        row.SetAttribute(QStringLiteral("JMSX"), item->GetJMSX());
        row.SetAttribute(QStringLiteral("JMXZ"), item->GetJMXZ());
        row.SetAttribute(QStringLiteral("JMJE"), item->GetJMJE().ToFixed(2));
      }
    }
    if (number > 0) paths << WriteReport(folder, "JMSXFB.xml", document);
  }
  // The insurance items, a row each with the kind's fields.
  for (const TInsuranceReport& report : kInsuranceReports) {
    TKel_YKYJ_BXManager& manager = ScheduleManager<TKel_YKYJ_BXManager>(report.Getter);
    // The manager names the fields, so the two insurance kinds share this loop although their
    // attributes may differ.
    const QStringList fields = manager.ItemFields();
    TXmlDocument document;
    TXmlNode root = ReportRoot(document, report.Root, info);
    int number = 0;
    for (const IntfPtr<IKel_YKYJ_BXSummary>& summary : manager.FilledSummarys(info.GetSDYF())) {
      const IntfPtr<IKel_YKYJ_BXItems> items = summary->GetItems();
      for (int i = 0; i < items->GetCount(); ++i) {
        const IntfPtr<IKel_YKYJ_BXItem> item = items->GetBXItem(i);
        TXmlNode row = PersonRow(root, ++number, summary->GetNsr().get());
        for (const QString& field : fields) {
          // Values come as text. Currency fields are brought to two decimals, so "12.5" is written
          // as "12.50"; other fields are written as they stand.
          const QString value = item->GetValue(field);
          row.SetAttribute(
              field, item->GetPropDataTypeByName(field) == pdtCurrency ? Currency::Parse(value).ToFixed(2) : value);
        }
      }
    }
    if (number > 0) paths << WriteReport(folder, report.FileName, document);
  }
  return paths;
}
