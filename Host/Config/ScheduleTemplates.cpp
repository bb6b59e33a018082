// The schedules' Excel templates, cell by cell. Positions are (column, row),
// both from 0, as the Excel service takes them.

#include "ScheduleTemplates.h"

#include <initializer_list>

namespace {

void Row(TExcelSheetData& sheet, int row, std::initializer_list<const char*> captions, int column = 0) {
  for (const char* caption : captions) {
    if (*caption) sheet.Set(column, row, QString::fromUtf8(caption));
    ++column;
  }
}

void FitColumns(TExcelSheetData& sheet, int count) {
  for (int column = 0; column < count; ++column) sheet.AutoFit(column);
}

// Row 0 holds the nine captions the import checks, in order.
void ReductionImport(TExcelSheetData& sheet) {
  Row(sheet, 0,
      {"工号", "姓名", "*证照类型", "*证照号码", "*所得项目", "*减免方式", "*减免事项", "*减免性质", "*减免税额"});
  FitColumns(sheet, 9);
}

// Captions in rows 0 to 4, reduction rows 5 to 9 (columns 3-4 and 5-6
// merged) with their total in row 10, treaty captions in rows 11 to 13,
// treaty rows 14 to 18, the treaty total in row 19 and the grand total in
// row 20. The export fills the period (0, 1), the agent's name (2, 2) and
// code (7, 2), the rows and the totals in column 7.
void ReductionExport(TExcelSheetData& sheet) {
  Row(sheet, 0, {"非居民个人所得税减免信息"});
  sheet.Merge({0, 0, 7, 0});
  Row(sheet, 1, {"所属期："});
  sheet.Merge({0, 1, 7, 1});
  Row(sheet, 2, {"扣缴义务人名称：", "", "", "", "", "扣缴义务人识别号："});
  Row(sheet, 3, {"减免事项附表"});
  sheet.Merge({0, 3, 7, 3});
  Row(sheet, 4, {"序号", "姓名", "纳税人识别号", "所得项目", "", "减免事项", "", "减免税额"});
  for (int row = 4; row <= 9; ++row) {
    sheet.Merge({3, row, 4, row});
    sheet.Merge({5, row, 6, row});
  }
  Row(sheet, 10, {"合计"});
  Row(sheet, 12, {"税收协定附表"});
  sheet.Merge({0, 12, 7, 12});
  Row(sheet, 13, {"序号", "姓名", "纳税人识别号", "协定内容", "协定国家", "税收协定名称", "协定条款", "减免税额"});
  Row(sheet, 19, {"合计"});
  Row(sheet, 20, {"总计"});
  FitColumns(sheet, 8);
}

// The header of the schedule: the period (0, 1), the declaring party (3, 2),
// the agent's code (3, 3) and name (10, 3), the invested enterprise in row 7;
// captions of the details in row 9 and six detail rows, 10 to 15, with the
// notes below them.
void EquityTransferExport(TExcelSheetData& sheet) {
  Row(sheet, 0, {"个人股东股权转让信息表"});
  sheet.Merge({0, 0, 14, 0});
  Row(sheet, 1, {"所属期："});
  sheet.Merge({0, 1, 14, 1});
  Row(sheet, 2, {"申报类型："});
  sheet.Set(3, 2, QStringLiteral("□纳税人申报 □扣缴义务人申报 □被投资企业申报"));
  Row(sheet, 3, {"扣缴义务人纳税人识别号："});
  sheet.Set(8, 3, QStringLiteral("扣缴义务人名称："));
  Row(sheet, 5, {"被投资企业信息"});
  sheet.Merge({0, 5, 14, 5});
  Row(sheet, 6,
      {"被投资企业名称", "被投资企业统一社会信用代码", "", "被投资企业注册资本（投资额）", "", "股权转让时间", "",
       "转让时企业账面净资产", "", "实收资本", "资本公积", "盈余公积", "未分配利润", "其他",
       "拥有规定资产的企业转让时净资产公允价值"});
  Row(sheet, 8, {"股权转让明细"});
  sheet.Merge({0, 8, 14, 8});
  Row(sheet, 9,
      {"出让方姓名", "出让方纳税人识别号", "转让合同编号", "股权转让份额", "转让股权占企业总股份比重(%)",
       "股权转让合同（协议）价格", "股权原值", "相关合理税费", "是否分期缴纳", "备案编号", "受让方类型",
       "受让方纳税人识别号（统一社会信用代码）", "受让方名称", "与股权出让方关系", "备注"});
  Row(sheet, 16, {"填表说明：每个出让方的每份转让合同与其受让方各占一行。"});
  FitColumns(sheet, 15);
}

struct TLayout {
  const char* Name;
  void (*Fill)(TExcelSheetData&);
};

// The insurance schedules' import sheets: row 0 holds the captions the
// schedule managers' import looks for (the person's, then the kind's fields).
void HealthImport(TExcelSheetData& sheet) {
  Row(sheet, 0,
      {"工号", "*姓名", "*证照类型", "*证照号码", "*税优识别码", "*保单生效日期", "年度保费", "月度保费",
       "*本期扣除金额"});
  FitColumns(sheet, 9);
}

void PensionImport(TExcelSheetData& sheet) {
  Row(sheet, 0,
      {"工号", "*姓名", "*证照类型", "*证照号码", "*税延养老账号编号", "*申报扣除月份", "*报税校验码", "年度保费",
       "月度保费", "*本期扣除金额"});
  FitColumns(sheet, 10);
}

// clang-format off
const TLayout kLayouts[] = {
    {"JMImport", &ReductionImport},
    {"JMExport", &ReductionExport},
    {"GQZRExport", &EquityTransferExport},
    {"SYJKBXImport", &HealthImport},
    {"SYYLBXImport", &PensionImport},
};
// clang-format on

}  // namespace

std::shared_ptr<TExcelWorkbookData> ScheduleTemplate(const QString& layout) {
  for (const TLayout& entry : kLayouts) {
    if (layout != QLatin1String(entry.Name)) continue;
    const std::shared_ptr<TExcelWorkbookData> book = TExcelWorkbookData::NewEmpty();
    entry.Fill(*book->sheets.front());
    return book;
  }
  return nullptr;
}
