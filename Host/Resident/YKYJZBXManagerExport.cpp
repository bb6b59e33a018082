// The downloaded insurance lists' export to an .xls workbook and their
// printing through the platform's report printer (Report/rpt_YKYJZBX.*).

#include "YKYJZBXManager.h"

#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/DataSetIntf.h"
#include "Common/Framework/DefaultProgressView.h"
#include "Common/Framework/ExcelExport.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostServiceIntfs.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/f_ServiceIntf.h"
#include "Platform/Application.h"
#include "Platform/Currency.h"

#include <QDateTime>

namespace {

// The workbook's columns: caption and the record's field (money when marked).
struct TExportColumn {
  const char* Caption;  // UTF-8
  const char* Field;
  // Decides how the value is written: as a number cell in the workbook, as text with two decimals
  // in print.
  bool Money;
};
// clang-format off
constexpr TExportColumn kColumns[] = {
    {"工号", "GH", false},           {"姓名", "XM", false},             {"证照类型", "ZZLX", false},
    {"证照号码", "ZZHM", false},     {"税优识别码", "SYSBM", false},    {"年度保费", "NDBF", true},
    {"年度可抵扣保费", "NDKDKBF", true}, {"月度保费", "YDBF", true},   {"月度可抵扣保费", "YDKDKBF", true},
    {"保单生效日期", "BDSXRQ", false}, {"抵扣状态", "DKZT", false},    {"更新时间", "SJXGSJ", false},
};
// clang-format on

QString CellText(TKel_YKYJ_ZBXManager& manager, IKel_YKYJ_ZBXItem& record, const QString& field) {
  // Turns a field into the text a reader sees, for export and print alike. GH is no field of the
  // record but comes from its person, so it must be caught before the generic GetValue; it stays
  // empty when the person is not found. ZZLX and DKZT hold codes and are replaced by their
  // captions.
  const IntfPtr<INsrItem> person = record.GetNsr();
  if (field == QLatin1String("GH")) return person ? person->GetGH() : QString();
  if (field == QLatin1String("ZZLX")) {
    const IntfPtr<IZZLXCodeDict> types = GetZZLXCodeDict();
    // Without the dictionary the raw code is shown rather than nothing.
    return types ? types->GetCaption(record.GetZZLX()) : record.GetZZLX();
  }
  // A state other than "0" and "1" comes out as an empty text.
  if (field == QLatin1String("DKZT")) return manager.GetDKZTText(record.GetDKZT());
  return record.GetValue(field);
}

}  // namespace

int32_t TKel_YKYJ_ZBXManager::ExportObjects(IKel_YKYJ_ZBXItems* items, const QString& fileName, IInterface*) {
  const TLogScope scope(Method("ExportObjects"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    FErrorInfo->Clear();
    // An empty list is refused before a sheet or progress view is made.
    if (!items || items->GetCount() == 0) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("没有可处理的数据！"));
      return -1;
    }
    QStringList captions;
    for (const TExportColumn& column : kColumns) captions << QString::fromUtf8(column.Caption);
    const IntfPtr<IProgressView> view(new TDefaultProgressView());
    const IntfPtr<IExcelService> excel = GetExcelService();
    const int count = items->GetCount();
    const IntfPtr<IExcelSheet> sheet = NewExportSheet(*excel, captions, count, *view);
    for (int r = 0; r < count; ++r) {
      const IntfPtr<IKel_YKYJ_ZBXItem> record = items->GetZBXItem(r);
      for (int c = 0; c < static_cast<int>(std::size(kColumns)); ++c) {
        const QString value = CellText(*this, *record, QLatin1String(kColumns[c].Field));
        // Rows start at r + 1, as row 0 is left to the captions given to NewExportSheet. Money
        // goes in as a number, so the workbook can calculate with it.
        if (kColumns[c].Money)
          sheet->SetCellNumber(c, r + 1, Currency::Parse(value).ToDouble());
        else
          sheet->SetCellText(c, r + 1, value);
      }
      ShowExportProgress(*view, r, count);
    }
    // The columns are given from 0 to the last index, 11 for the twelve now listed, so the range
    // follows kColumns when a column is added.
    return FinishExcelExport(*excel, *sheet, 0, static_cast<int>(std::size(kColumns)) - 1, fileName, count, *view,
                             *FErrorInfo);
  });
}

int32_t TKel_YKYJ_ZBXManager::PrintObjects(IKel_YKYJ_ZBXItems* items, int32_t) {
  const TLogScope scope(Method("PrintObjects"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    FErrorInfo->Clear();
    if (!items || items->GetCount() == 0) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("没有可处理的数据！"));
      return -1;
    }
    // One row per record with the workbook's columns, money with two decimals.
    const IntfPtr<IDataSet> data = GetBaseFuncs()->NewDataSet();
    // The fields are defined before the data set is opened. They are named after Field, not the
    // captions, and are text even for money, since the decimals are fixed below.
    for (const TExportColumn& column : kColumns) data->AddField(QLatin1String(column.Field), kDataSetFieldText, 64);
    data->Open();
    for (int r = 0; r < items->GetCount(); ++r) {
      const IntfPtr<IKel_YKYJ_ZBXItem> record = items->GetZBXItem(r);
      data->Append();
      for (const TExportColumn& column : kColumns) {
        const QString value = CellText(*this, *record, QLatin1String(column.Field));
        Currency amount;
        // TryParse keeps an empty or unreadable amount from ending the print: it becomes 0.00,
        // while "1234.5" is printed as 1234.50.
        data->SetFieldText(
            QLatin1String(column.Field),
            !column.Money ? value : (Currency::TryParse(value, amount) ? amount : Currency()).ToFixed(2));
      }
      data->Post();
    }
    IntfPtr<IListService> lists;
    GetListService(lists);
    IntfPtr<IStringList> params;
    lists->NewStringList(params);
    // The agent's two parameters are set only when there is a current agent; the print time is
    // given in either case.
    if (const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr()) {
      params->SetValue(QStringLiteral("NSRMC"), agent->GetNSRMC());
      params->SetValue(QStringLiteral("NSRSBH"), agent->GetKJYWRBM());
    }
    params->SetValue(QStringLiteral("DYRQ"),
                     QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    const QString reports = GetSubAppInfo()->GetReportPath();
    QString message;
    const IntfPtr<IPlatformManager> platform = GetPlatform();
    // A failed print and a missing platform end in the same place: the printer's own message is
    // used if it left one, else the general text.
    if (platform && platform->PrintReport(
                        reports + QStringLiteral("rpt_YKYJZBX.rav"), reports + QStringLiteral("rpt_YKYJZBX.xml"),
                        reports + QStringLiteral("rpt_YKYJZBX_PrinterSet.xml"), true, false,
                        static_cast<intptr_t>(Application().Handle()), data.get(), params.get(), message, nullptr))
      return 0;
    FErrorInfo->Add(kMessageErrorCode, message.isEmpty() ? QStringLiteral("没有可用的报表打印服务。") : message);
    return -1;
  });
}
