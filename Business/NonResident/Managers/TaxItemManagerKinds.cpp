// The rows of the fourteen income kinds' managers. A new kind touches:
// - its manager interface: BREVIK_TAX_ITEM_MANAGER_KIND in Items/TaxItemManagerIntf.h;
// - the list BREVIK_TAX_ITEM_MANAGER_KINDS in TaxItemManagerKinds.h, which makes
//   its class, registers it (f_Kel_FJM_MgrImpl.cpp) and puts it in the kind tests;
// - its row below;
// - its tax item: the class in Items/TaxItemKinds.h and its row in Items/TaxKindTraits.cpp;
// - its column file "<ColumnConfigName>.dat" and import template in Host/Config/;
// - for a table of its own, the table's columns and key in TaxItemManagerSave.cpp (kFrames).

#include "TaxItemManagerKinds.h"

#include "Business/NonResident/Items/TaxItemKinds.h"

namespace {

// Each row stores the address of one instantiation, so code that knows only the row can create the
// kind's item without naming its class. The template argument must derive from IKel_FJM_TaxItem,
// or the return does not compile.
template <class TItem>
IKel_FJM_TaxItem* NewItem() {
  // The function keeps no hold on the new item; the caller takes it over.
  return new TItem();
}

// The eight rows on this table read no WYID among their own columns. A row must name the table and
// the BG name of the same pair.
constexpr const char* kLDSDB = "Kel_FJM_LDSDB";
constexpr const char* kLDSDBBG = "Kel_FJM_LDSDBBG";
// The six rows on this table all list WYID among their own columns, so a new kind stored here has
// to decide on that column too.
constexpr const char* kFLDSDB = "Kel_FJM_FLDSDB";
constexpr const char* kFLDSDBBG = "Kel_FJM_FLDSDBBG";

// Money stands for more than amounts in the rows below: rates such as XDSL, the ratio JJBL and the
// number GZNX are read this way as well.
constexpr TReadKind kMoney = TReadKind::Money;
constexpr TReadKind kText = TReadKind::Text;
constexpr TReadKind kInteger = TReadKind::Integer;

// The same value as the member's default, written out in the rows so that an open kind shows it
// was decided.
constexpr TPersonRule kAny = TPersonRule::Any;
constexpr TPersonRule kEmployees = TPersonRule::Employees;
constexpr TPersonRule kBonusEmployees = TPersonRule::BonusEmployees;
constexpr TPersonRule kNoEmployees = TPersonRule::NoEmployees;

}  // namespace

// Expands to the head of an explicit specialization of KindData, and the braces after it supply
// the body. BREVIK_KIND(LWBC) defines it for the manager of IKel_FJM_TaxItemManagerLWBC, so the
// argument must match the end of an interface name exactly.
#define BREVIK_KIND(kind) \
  template <>             \
  const TTaxItemManagerKind& TKel_FJM_TaxItemManagerOf<IKel_FJM_TaxItemManager##kind>::KindData()

// SDXMName is left out here, so the name comes from the dictionary's caption of smWJRZCGZXJ. A
// single item goes through the list save, and KeepsBonusInStep makes a save of these rows also
// refresh the annual-bonus rows of the same persons.
BREVIK_KIND(WJRZCGZXJ) {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The initializer lists own nothing, but their arrays live as long as this static object.
  // Designated initializers must follow the member order of TTaxItemManagerKind.
  static const TTaxItemManagerKind data{
      .ClassName = "TKel_FJM_TaxItemManagerWJRZCGZXJ",
      .OwnCode = smWJRZCGZXJ,
      .TableName = kLDSDB,
      .BackupTableName = kLDSDBBG,
      .ColumnConfigName = "Kel_FJM_WJRZCGZXJ",
      .FullName = "非居民正常工资薪金所得",
      .NewItem = &NewItem<TKel_FJM_TaxItemWJRZCGZXJ>,
      .Persons = kEmployees,
      .SingleSave = TSingleSave::AsList,
      .KeepsBonusInStep = true,
      .UsesForeignDeduction = true,
  };
  return data;
}

// No CodeSet is given, so a code is compared exactly with the current one. SingleSave stays at
// Own: one item is saved by its own statement and transaction, unlike the row above.
BREVIK_KIND(WJRYSYJJ) {
  static const TTaxItemManagerKind data{
      .ClassName = "TKel_FJM_TaxItemManagerWJRYSYJJ",
      .OwnCode = smWJRYSYJJ,
      .TableName = kLDSDB,
      .BackupTableName = kLDSDBBG,
      .ColumnConfigName = "Kel_FJM_WJRYSYJJMXB",
      .SDXMName = "外籍人员数月奖金",
      .FullName = "外籍人员数月奖金",
      .NewItem = &NewItem<TKel_FJM_TaxItemWJRYSYJJ>,
      .OwnColumns = {{"YXKCSF", "YXKCSF", kMoney}},
      .Persons = kEmployees,
  };
  return data;
}

// Column GZNX fills the property SJGZNXS, the one place in these rows where the two names differ.
// With ImportsEmptyMSSD, an empty MSSD cell is not left out by the import and still counts as a
// written column.
BREVIK_KIND(JCLDHTYCXBC) {
  static const TTaxItemManagerKind data{
      .ClassName = "TKel_FJM_TaxItemManagerJCLDHTYCXBC",
      .OwnCode = smJCLDHTYCXBC,
      .TableName = kLDSDB,
      .BackupTableName = kLDSDBBG,
      .ColumnConfigName = "Kel_FJM_JCLDHTYCXBC",
      .SDXMName = "解除劳动合同一次性补偿金",
      .FullName = "解除劳动合同一次性补偿金",
      .NewItem = &NewItem<TKel_FJM_TaxItemJCLDHTYCXBC>,
      .OwnColumns = {{"GZNX", "SJGZNXS", kMoney}},
      .Persons = kEmployees,
      .ImportsEmptyMSSD = true,
  };
  return data;
}

// Four digits apply only to the import's share-price fields: 12.34567 is stored there as 12.3457,
// while other decimal columns still round it to 12.35.
BREVIK_KIND(GPQQXQSR) {
  static const TTaxItemManagerKind data{
      .ClassName = "TKel_FJM_TaxItemManagerGPQQXQSR",
      .OwnCode = smGPQQXQSR,
      .TableName = kLDSDB,
      .BackupTableName = kLDSDBBG,
      .ColumnConfigName = "Kel_FJM_GPQQXQSR",
      .SDXMName = "个人股权激励收入",
      .FullName = "非居民个人股权激励收入",
      .NewItem = &NewItem<TKel_FJM_TaxItemGPQQXQSR>,
      .OwnColumns = {{"LJXQSR", "LJXQSR", kMoney}, {"GDYFS", "GDYFS", kInteger}, {"BCYNSSDE", "BCYNSSDE", kMoney}},
      .Persons = kEmployees,
      .SharePriceDigits = 4,
  };
  return data;
}

// The own code smLWBC is not in CodeSet; only the four sub-items are. The order of
// EmploymentTypeSubItems carries meaning, since position 2, smLWBC2, takes persons of employment
// type 2. Reordering that list would change who is accepted, whereas CodeSet is only a set.
BREVIK_KIND(LWBC) {
  static const TTaxItemManagerKind data{
      .ClassName = "TKel_FJM_TaxItemManagerLWBC",
      .OwnCode = smLWBC,
      .TableName = kLDSDB,
      .BackupTableName = kLDSDBBG,
      .ColumnConfigName = "Kel_FJM_LWBCMXB",
      .SDXMName = "劳务报酬所得",
      .FullName = "非居民劳务报酬所得",
      .NewItem = &NewItem<TKel_FJM_TaxItemLWBC>,
      .CodeSet = {smLWBC1, smLWBC2, smLWBC3, smLWBC4},
      .ForeignCodeText = "【%s】不是有效的劳务报酬所得代码。",
      .OwnColumns = {{"FY", "FY", kMoney}, {"YXKCSF", "YXKCSF", kMoney}, {"ZYCB", "ZYCB", kMoney}},
      .Persons = kNoEmployees,
      .EmploymentTypeSubItems = {smLWBC1, smLWBC2, smLWBC3, smLWBC4},
      .RereadsPersonsBeforeBatch = true,
  };
  return data;
}

// Unlike the row above, it has no sub-items and no bar on employees, but it too reads the persons
// again before a batch change.
BREVIK_KIND(GCSD) {
  static const TTaxItemManagerKind data{
      .ClassName = "TKel_FJM_TaxItemManagerGCSD",
      .OwnCode = smGCSD,
      .TableName = kLDSDB,
      .BackupTableName = kLDSDBBG,
      .ColumnConfigName = "Kel_FJM_GCSD",
      .SDXMName = "稿酬所得",
      .FullName = "非居民稿酬所得",
      .NewItem = &NewItem<TKel_FJM_TaxItemGCSD>,
      .OwnColumns = {{"FY", "FY", kMoney}},
      .Persons = kAny,
      .RereadsPersonsBeforeBatch = true,
  };
  return data;
}

// XDSL is read as a number, and TreatyRateText gives its value -1 a text of its own on screen and
// on entry. Code working with the rate must expect -1 as a marker.
BREVIK_KIND(TXQSYFSD) {
  static const TTaxItemManagerKind data{
      .ClassName = "TKel_FJM_TaxItemManagerTXQSYFSD",
      .OwnCode = smTXQSYFSD,
      .TableName = kLDSDB,
      .BackupTableName = kLDSDBBG,
      .ColumnConfigName = "Kel_FJM_TXQSYF",
      .SDXMName = "特许权使用费所得",
      .FullName = "非居民特许权使用费所得",
      .NewItem = &NewItem<TKel_FJM_TaxItemTXQSYFSD>,
      .OwnColumns = {{"XDSL", "XDSL", kMoney}, {"FY", "FY", kMoney}},
      .TreatyRateText = true,
      .Persons = kAny,
      .RereadsPersonsBeforeBatch = true,
  };
  return data;
}

// The import turns a JJBL cell of 0.5 into 50 and a cell of 1 into 100, because JJBL skips the
// shortcut for short whole numbers. Kinds without ImportsReductionRatio store "0.0" instead. Only
// smLGH group rows hide the document type; those of smLGH2 keep it.
BREVIK_KIND(LGH) {
  static const TTaxItemManagerKind data{
      .ClassName = "TKel_FJM_TaxItemManagerLGH",
      .OwnCode = smLGH,
      .TableName = kFLDSDB,
      .BackupTableName = kFLDSDBBG,
      .ColumnConfigName = "Kel_FJM_LGH",
      .SDXMName = "利息股息红利所得",
      .FullName = "非居民利息股息红利所得",
      .NewItem = &NewItem<TKel_FJM_TaxItemLGH>,
      .CodeSet = {smLGH, smLGH2},
      .ForeignCodeText = "【%s】不是有效的利息股息红利所得代码。",
      .OwnColumns =
          {
              {"SDXM", "SDXM", kText},
              {"WYID", "WYID", kText},
              {"XDSL", "XDSL", kMoney},
              {"JJBL", "JJBL", kMoney},
          },
      .TreatyRateText = true,
      .Persons = kAny,
      .GroupRowsWithoutZZLX = {smLGH},
      .ImportsReductionRatio = true,
  };
  return data;
}

// The item class is TKel_FJM_TaxItemCCZL, without the QT of the kind's name.
BREVIK_KIND(QTCCZL) {
  static const TTaxItemManagerKind data{
      .ClassName = "TKel_FJM_TaxItemManagerQTCCZL",
      .OwnCode = smQTCCZL,
      .TableName = kFLDSDB,
      .BackupTableName = kFLDSDBBG,
      .ColumnConfigName = "Kel_FJM_QTCCZL",
      .SDXMName = "其他财产租赁所得",
      .FullName = "非居民其他财产租赁所得",
      .NewItem = &NewItem<TKel_FJM_TaxItemCCZL>,
      .OwnColumns = {{"WYID", "WYID", kText}},
      .Persons = kAny,
  };
  return data;
}

// QT is a common column, so it is named only as an extra one to write and not among the own
// columns. This is the one row with AdjustsOnRefresh, so a refresh of basic data can change
// entered values here.
BREVIK_KIND(PMSD) {
  static const TTaxItemManagerKind data{
      .ClassName = "TKel_FJM_TaxItemManagerPMSD",
      .OwnCode = smPMSD,
      .TableName = kFLDSDB,
      .BackupTableName = kFLDSDBBG,
      .ColumnConfigName = "Kel_FJM_CCPMSDHLWWPMSD",
      .SDXMName = "财产拍卖所得及回流文物拍卖所得",
      .FullName = "非居民财产拍卖所得及回流文物拍卖所得",
      .NewItem = &NewItem<TKel_FJM_TaxItemPMSD>,
      .OwnColumns =
          {
              {"WYID", "WYID", kText},
              {"YXKCSF", "YXKCSF", kMoney},
              {"CCYZ", "CCYZ", kMoney},
              {"SFTGCCYZPZ", "SFTGCCYZPZ", kInteger},
          },
      .Persons = kAny,
      .AdjustsOnRefresh = true,
      .WrittenCommonColumns = {"QT"},
  };
  return data;
}

// Reads TZDK and QTHJ beyond the columns of the CCZR row below; the entered values stay as they
// are on a refresh.
BREVIK_KIND(GQZR) {
  static const TTaxItemManagerKind data{
      .ClassName = "TKel_FJM_TaxItemManagerGQZR",
      .OwnCode = smGQZR,
      .TableName = kFLDSDB,
      .BackupTableName = kFLDSDBBG,
      .ColumnConfigName = "Kel_FJM_GQZRSD",
      .SDXMName = "股权转让所得",
      .FullName = "非居民股权转让所得",
      .NewItem = &NewItem<TKel_FJM_TaxItemGQZR>,
      .OwnColumns =
          {
              {"WYID", "WYID", kText},
              {"YXKCSF", "YXKCSF", kMoney},
              {"CCYZ", "CCYZ", kMoney},
              {"TZDK", "TZDK", kMoney},
              {"QTHJ", "QTHJ", kMoney},
          },
      .Persons = kAny,
      .WrittenCommonColumns = {"QT"},
  };
  return data;
}

BREVIK_KIND(CCZR) {
  static const TTaxItemManagerKind data{
      .ClassName = "TKel_FJM_TaxItemManagerCCZR",
      .OwnCode = smCCZR,
      .TableName = kFLDSDB,
      .BackupTableName = kFLDSDBBG,
      .ColumnConfigName = "Kel_FJM_QTCCZRSD",
      .SDXMName = "其他财产转让所得",
      .FullName = "非居民其他财产转让所得",
      .NewItem = &NewItem<TKel_FJM_TaxItemCCZR>,
      .OwnColumns = {{"WYID", "WYID", kText}, {"YXKCSF", "YXKCSF", kMoney}, {"CCYZ", "CCYZ", kMoney}},
      .Persons = kAny,
      .WrittenCommonColumns = {"QT"},
  };
  return data;
}

// A set holding just the own code differs from an empty one: codes are compared with smORSD
// without regard to case, not exactly with the current code.
BREVIK_KIND(ORSD) {
  static const TTaxItemManagerKind data{
      .ClassName = "TKel_FJM_TaxItemManagerORSD",
      .OwnCode = smORSD,
      .TableName = kFLDSDB,
      .BackupTableName = kFLDSDBBG,
      .ColumnConfigName = "Kel_FJM_ORSD",
      .SDXMName = "偶然所得",
      .FullName = "非居民偶然所得",
      .NewItem = &NewItem<TKel_FJM_TaxItemORSD>,
      .CodeSet = {smORSD},
      .ForeignCodeText = "【%s】不是有效的偶然所得代码。",
      .OwnColumns = {{"SDXM", "SDXM", kText}, {"WYID", "WYID", kText}},
      .Persons = kAny,
      .GroupRowsWithoutZZLX = {smORSD},
  };
  return data;
}

// These are the annual-bonus rows that KeepsBonusInStep refers to; the flag stays off here.
// AsMarkedList sends a single item through the list save with "SingleSave=1" in the option text,
// which the plain AsList of WJRZCGZXJ does not add.
BREVIK_KIND(QNJ) {
  static const TTaxItemManagerKind data{
      .ClassName = "TKel_FJM_TaxItemManagerQNJ",
      .OwnCode = smQNJ,
      .TableName = kLDSDB,
      .BackupTableName = kLDSDBBG,
      .ColumnConfigName = "Kel_FJM_QNJ",
      .SDXMName = "全年一次性奖金收入",
      .FullName = "非居民全年一次性奖金收入",
      .NewItem = &NewItem<TKel_FJM_TaxItemQNJ>,
      .OwnColumns =
          {
              {"DYGZ", "DYGZ", kMoney},
              {"DYGZJCFY", "DYGZJCFY", kMoney},
              {"YGZXJSDYJCFYECE", "YGZXJSDYJCFYECE", kMoney},
              {"YXKCSF", "YXKCSF", kMoney},
          },
      .Persons = kBonusEmployees,
      .SingleSave = TSingleSave::AsMarkedList,
      .RereadsPersonsBeforeBatch = true,
  };
  return data;
}

#undef BREVIK_KIND
