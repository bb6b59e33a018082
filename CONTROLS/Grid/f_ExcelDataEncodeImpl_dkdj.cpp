/*
 * Reads the header row of a sheet or text file into a list of columns and ties them to system
 * fields where a match is found. LoadExcel and LoadText both begin with StartReading, which
 * empties the list and prepares the dictionary and caption map, and both end by passing headers to
 * MapHeader. For a sheet the order is fixed: FindHeader sets the key column, FindDataStart uses it
 * to find the first data row, and FindDataEnd needs both. FMatchedFields notes the field and level
 * of stored columns for comparison with later headers.
 */
#include "f_ExcelDataEncodeImpl_dkdj.h"

#include "f_ExcelColumnInfoItemImpl_dkdj.h"

#include "Common/Framework/BusinessContext.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/f_ServiceIntf.h"

#include "Platform/Exceptions.h"
#include "Platform/TextCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>

// How a header row is found, where the data lies, and how each header is
// matched: the dictionary's alias first, the caller's captions second, and
// of two headers of one field the one at the better level.

namespace {

const QString kDocumentNumber = QStringLiteral("证照号码");
const QString kName = QStringLiteral("姓名");
// A key that first appears in the eleventh row of a sheet or lower is not found.
constexpr int kHeaderSearchRows = 10;
constexpr int kEmptyKeyCells = 3;
// Below zero, so that the level test in StoreColumn leaves the column unmatched.
constexpr int kUnmatched = -1;
// Lower levels win: a caption match stored at 2 gives way to a dictionary alias at 0 or 1 and
// holds against one at 2 or more.
constexpr int kCaptionLevel = 2;

// The header search's texts, one copy for every reader.
struct THeaderKeys {
  QString KeyOne = kDocumentNumber;
  QString KeyTwo = kName;
  QString KeysText;
};
THeaderKeys& Keys() {
  static THeaderKeys keys;
  return keys;
}

// A header cell as it is compared: without blanks and "*".
QString HeaderText(const QString& text) {
  QString result;
  for (const QChar c : text)
    if (!c.isSpace() && c != u'*') result += c;
  return result;
}

QStringList NonEmptyLines(const QString& text) {
  static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
  return text.split(lineBreak, Qt::SkipEmptyParts);
}

// A key need only be part of the cell. Empty keys are skipped because every string contains the
// empty one.
bool ContainsAnyKey(const QString& cell, const QStringList& keys) {
  for (const QString& key : keys)
    if (!key.isEmpty() && cell.contains(key)) return true;
  return false;
}

// A text file's bytes as it was written: UTF-8 with a byte-order mark, UTF-8, else GBK.
struct TDecodedText {
  QString Text;
  bool Bom = false;
  bool Gbk = false;
};
// The flags record how the bytes were read, so that LoadText can write them back the same way.
// Plain ASCII passes as UTF-8; GBK is used only once the UTF-8 decoder reports an error.
TDecodedText DecodeFileText(const QByteArray& bytes) {
  if (bytes.startsWith("\xEF\xBB\xBF")) return {QString::fromUtf8(bytes.mid(3)), true, false};
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString text = utf8(bytes);
  if (!utf8.hasError()) return {text, false, false};
  return {DecodeText(bytes, "GBK"), false, true};
}

}  // namespace

// Splits at the separator and also at blanks outside quotes: with a comma, a b,c gives a, b and c.
// Inside quotes blanks and separators are kept and a doubled quote stands for one, so "b ""c"""
// gives b "c". Text between a closing quote and the next blank or separator is dropped.
QStringList SplitDelimitedText(const QString& text, QChar separator) {
  QStringList items;
  const qsizetype n = text.size();
  // A separator that is itself a blank (a tab) is skipped with the blanks, so that a run of them counts once.
  const auto blank = [&](qsizetype i) { return i < n && text[i].unicode() >= 1 && text[i].unicode() <= u' '; };
  qsizetype i = 0;
  while (blank(i)) ++i;
  while (i < n) {
    QString item;
    if (text[i] == u'"') {
      for (++i; i < n; ++i) {
        if (text[i] != u'"') {
          item += text[i];
        } else if (i + 1 < n && text[i + 1] == u'"') {
          item += u'"';
          ++i;
        } else {
          ++i;
          break;
        }
      }
      while (i < n && text[i] != separator && text[i].unicode() > u' ') ++i;
    } else {
      while (i < n && text[i] != separator && text[i].unicode() > u' ') item += text[i++];
    }
    items << item;
    while (blank(i)) ++i;
    if (i < n && text[i] == separator) {
      // A separator at the very end announces one more, empty item: "a," gives a and an empty
      // string.
      if (i + 1 == n) items << QString();
      ++i;
      while (blank(i)) ++i;
    }
  }
  return items;
}

// Holds the 56 names A to BD, which also caps the columns a reading handles. Index 25 is Z; 26
// gives 26 / 26 = 1 and 26 % 26 = 0, so AA; 55 gives 2 and 3, so BD.
const QStringList& TExcelDataEncode::ColumnLetters() {
  static const QStringList letters = [] {
    QStringList list;
    for (int i = 0; i < 56; ++i) {
      QString name;
      if (i / 26 > 0) name += QChar(64 + i / 26);
      name += QChar(65 + i % 26);
      list << name;
    }
    return list;
  }();
  return letters;
}

TExcelDataEncode::TExcelDataEncode() {
  IntfPtr<IServiceFactory> factory;
  GetServiceFactory(factory);
  if (!factory || !factory->CreateObject(GUIDToString(IExcelService::IID), IExcelService::IID, FExcel.put_void()) ||
      !FExcel)
    throw Exception(QStringLiteral("创建Excel访问接口失败！"));
  try {
    FMatchDict = CodeDictManager()->GetInterLigentMatchDict();
  } catch (const Exception&) {
    // Without the dictionary every reading fails.
  }
  FColumnItems = new TExcelColumnInfoItems();
}

QString TExcelDataEncode::ReadCellText(int column, int row) {
  return FSheet ? FSheet->GetCellText(column, row) : QString();
}

// Needs FSheet to be set, unlike ReadCellText, which returns an empty string without a sheet.
QString TExcelDataEncode::SheetText(int column, int row) { return FSheet->GetCellText(column, row); }

// Returns 0 with the list, or 1 with null when it is empty. The caller gets the reader's own list,
// which the next StartReading clears.
int TExcelDataEncode::GetFoundColumns(IntfPtr<IExcelColumnInfoItems>& items) {
  if (FColumnItems->GetCount() > 0) {
    items = FColumnItems;
    return 0;
  }
  items = nullptr;
  return 1;
}

// --- the dictionary

bool TExcelDataEncode::StartReading(const QString& dictSpec, const QString& captionMap) {
  FColumnItems->Clear();
  if (!FMatchDict) throw Exception(QStringLiteral("没有匹配字典"));
  FMatchDict->BeginRead();
  if (LoadMatchDict(dictSpec) != 0) return false;
  FCaptionMap.clear();
  for (const QString& entry : SplitDelimitedText(captionMap, u',')) {
    const qsizetype equals = entry.indexOf(u'=');
    if (entry.isEmpty()) continue;
    // An entry reads caption=field. Without an equals sign, left(-1) returns the whole entry,
    // which becomes a caption with an empty field. Since the splitter also stops at blanks, a
    // caption containing one must be quoted together with its field.
    FCaptionMap.emplace_back(entry.left(equals), equals < 0 ? QString() : entry.mid(equals + 1));
  }
  CompleteDictEntries();
  return true;
}

// The specification is a path, optionally followed by a semicolon and a scope prefix: "m.txt;P"
// with agent 7 loads m.txt and selects scope P7, while "m.txt" alone selects scope 7.
int TExcelDataEncode::LoadMatchDict(const QString& dictSpec) {
  const TLogScope scope(QStringLiteral("TExcelDataEncode.LoadMatchDict"));
  return Guarded(scope, nullptr, -1, [&] {
    const qsizetype semicolon = dictSpec.indexOf(u';');
    const QString path = semicolon < 0 ? dictSpec : dictSpec.left(semicolon);
    const QString prefix = semicolon < 0 ? QString() : dictSpec.mid(semicolon + 1);
    FMatchDict->LoadFromFile(path);
    FDictHeaderKeys = NonEmptyLines(FMatchDict->GetHeaderKeyText());
    FMatchDict->SelectScope(prefix + QString::number(CurrentAgentId()));
    return 0;
  });
}

// Fills in dictionary entries that have a field but no caption yet, using the caller's captions.
// Entries that already have a caption are left alone.
void TExcelDataEncode::CompleteDictEntries() {
  for (const auto& [caption, field] : FCaptionMap) {
    IntfPtr<IInterLigentMatchItem> entry;
    FMatchDict->FindByFieldName(field, entry);
    if (!entry || !entry->GetCaption().isEmpty()) continue;
    entry->SetCaption(caption);
    entry->SetFieldName(field);
    entry->SetSystemCaption(caption);
  }
  FMatchDict->EndComplete();
}

// --- finding the header and the data

IntfPtr<IExcelSheet> TExcelDataEncode::FindHeader() {
  FKeyColumn = FHeaderRow = FFirstDataColumn = -1;
  THeaderKeys& keys = Keys();
  if (!FHeaderKeyOverride.isEmpty()) {
    keys.KeysText = FHeaderKeyOverride;
  } else {
    IntfPtr<IInterLigentMatchItem> entry;
    FMatchDict->FindByAlias(kDocumentNumber, entry);
    if (!entry) throw Exception(QStringLiteral("匹配字典中没有“%1”").arg(kDocumentNumber));
    keys.KeyOne = entry->GetAliasText() + kDocumentNumber;
    keys.KeysText = keys.KeyOne + keys.KeyTwo;
  }
  const IntfPtr<IExcelSheets> sheets = FExcel->GetWorkBook()->GetSheets();
  // Every sheet is tried with the first set of keys before the dictionary's header keys get a
  // turn, so a hit on a later sheet by the first set beats an earlier sheet that only the second
  // would find.
  for (const QStringList& search : {NonEmptyLines(keys.KeysText), FDictHeaderKeys}) {
    for (int s = 0; s < sheets->GetCount(); ++s) {
      const IntfPtr<IExcelSheet> sheet = sheets->GetSheet(s);
      const int rows = std::min(kHeaderSearchRows, sheet->GetRowCount());
      for (int row = 0; row < rows; ++row)
        for (int column = 0; column < sheet->GetColumnCount(); ++column)
          if (ContainsAnyKey(HeaderText(sheet->GetCellText(column, row)).trimmed(), search)) {
            FKeyColumn = column;
            return sheet;
          }
    }
  }
  LogMessage(QStringLiteral("[FindHeader]没有找到所在行"));
  return nullptr;
}

// Takes the first key cell that is neither empty nor header text as the start of the data, and the
// row above it as the header row. With a title in row 0, the key header in row 1 and a number in
// row 2, the data starts at 2 and the header is 1. If no such cell exists, FHeaderRow and
// FFirstDataColumn stay at -1, which LoadExcel treats as failure.
void TExcelDataEncode::FindDataStart() {
  THeaderKeys& keys = Keys();
  keys.KeyOne = kDocumentNumber;
  keys.KeyTwo = kName;
  bool found = false;
  // Starting at row 1 guarantees that a row exists above the data, so row - 1 is never negative.
  for (int row = 1; row < FSheet->GetRowCount() && !found; ++row) {
    const QString text = SheetText(FKeyColumn, row).remove(u'*').trimmed();
    // The cell is looked up within the joined key text, so any fragment of that text counts as a
    // header, not as data.
    if (text.isEmpty() || keys.KeysText.contains(text) || text == kName) continue;
    FFirstDataRow = row;
    FHeaderRow = row - 1;
    found = true;
  }
  if (!found) return;
  for (int column = 0; column < FSheet->GetColumnCount() && FFirstDataColumn < 0; ++column)
    for (int row = FFirstDataRow - 1; row >= 0; --row)
      if (!SheetText(column, row).trimmed().isEmpty()) {
        FFirstDataColumn = column;
        break;
      }
}

// Finds the last filled key row and the rightmost column with text above the data, going no
// further left than the key column. With the header in row 1, rows 2 and 4 filled and rows 3, 5
// and 6 empty, the scan stops at row 7 and the last key row is 4.
void TExcelDataEncode::FindDataEnd() {
  FLastKeyRow = FLastDataColumn = -1;
  if (FHeaderRow < 0) return;
  // Three empty key cells, together or apart, end the scan at the next row read.
  int empty = 0;
  for (int row = FHeaderRow + 1; row < FSheet->GetRowCount(); ++row) {
    if (empty >= kEmptyKeyCells) break;
    if (!SheetText(FKeyColumn, row).isEmpty())
      FLastKeyRow = row;
    else
      ++empty;
  }
  for (int column = FSheet->GetColumnCount() - 1; column >= FKeyColumn && FLastDataColumn < 0; --column)
    for (int row = 0; row < FFirstDataRow; ++row)
      if (!SheetText(column, row).isEmpty()) {
        FLastDataColumn = column;
        break;
      }
}

// --- matching

void TExcelDataEncode::MapColumns() {
  // Columns beyond the last known letter name are left out without an error; LoadText throws in
  // that case.
  const int last = std::min<int>(FLastDataColumn, static_cast<int>(ColumnLetters().size()) - 1);
  for (int column = FFirstDataColumn; column <= last; ++column) {
    // A column under a merged caption takes the caption of the row above.
    QString text;
    for (int row = FHeaderRow; row >= 0 && text.isEmpty(); --row) text = HeaderText(SheetText(column, row)).trimmed();
    if (!text.isEmpty()) MapHeader(text, column);
  }
}

void TExcelDataEncode::MapHeader(const QString& text, int column) {
  IntfPtr<IInterLigentMatchItem> entry;
  FMatchDict->FindByAlias(text, entry);
  if (!entry) {
    MatchByCaption(text, column);
    return;
  }
  const QString field = entry->GetFieldName();
  bool stored = false;
  // An entry without a field skips this search; otherwise it would compare equal to unmatched
  // items, whose field is empty too.
  for (int i = 0; i < FColumnItems->GetCount() && !field.isEmpty() && !stored; ++i) {
    IntfPtr<IExcelColumnInfoItem> item;
    FColumnItems->GetItem(i, item);
    stored = item && item->GetZDM() == field;
  }
  if (stored)
    ResolveDuplicate(text, field, column, entry->GetMatchLevel());
  else
    StoreColumn(text, field, column, entry->GetMatchLevel());
}

// A caption already in the list gets no second item: the existing one takes the new field and
// keeps its column.
void TExcelDataEncode::StoreColumn(const QString& text, const QString& field, int column, int level) {
  for (int i = 0; i < FColumnItems->GetCount(); ++i) {
    IntfPtr<IExcelColumnInfoItem> item;
    FColumnItems->GetItem(i, item);
    if (item && item->GetCaption() == text) {
      item->SetZDM(field);
      return;
    }
  }
  QString systemCaption;
  if (!field.isEmpty())
    for (const auto& [caption, name] : FCaptionMap)
      if (name == field) {
        systemCaption = caption.isEmpty() ? text : caption;
        break;
      }
  IntfPtr<IExcelColumnInfoItem> item;
  FColumnItems->NewItem(item);
  item->SetZDM(field);
  item->SetCaption(text);
  item->SetColumnIndex(column);
  item->SetExcelCaption(ColumnLetters().value(column));
  item->SetXTSBX(systemCaption);
  // A dictionary hit alone is not enough: when the caller's map lacks the field, the system
  // caption stays empty and the column is stored with its field but as not imported.
  const bool matched = level >= 0 && !systemCaption.isEmpty();
  item->SetColumnState(matched ? csMatch : csNotImport);
  item->SetImageState(matched ? TImageState::isMatch : TImageState::isNone);
  item->SetColumnStyle(csCombobox);
  FMatchedFields.emplace_back(field, level);
  FColumnItems->Add(item.get());
}

void TExcelDataEncode::ResolveDuplicate(const QString& text, const QString& field, int column, int level) {
  const auto stored = std::find_if(FMatchedFields.begin(), FMatchedFields.end(),
                                   [&](const std::pair<QString, int>& matched) { return matched.first == field; });
  if (stored == FMatchedFields.end()) return;
  // On equal levels the earlier column keeps the field and the newcomer is tried against the
  // captions. A column stored at level 3 loses to a newcomer at 1: the loop below strips its field
  // and state before the new one is stored.
  if (stored->second <= level) {
    MatchByCaption(text, column);
    return;
  }
  for (int i = 0; i < FColumnItems->GetCount(); ++i) {
    IntfPtr<IExcelColumnInfoItem> item;
    FColumnItems->GetItem(i, item);
    if (!item || item->GetZDM() != field) continue;
    item->SetZDM(QString());
    item->SetColumnState(csNotImport);
    item->SetImageState(TImageState::isNone);
  }
  StoreColumn(text, field, column, level);
}

// Takes the first map entry whose caption equals the text exactly. An entry without a field counts
// as no match. A hit is also passed to the dictionary as an alias for the field.
void TExcelDataEncode::MatchByCaption(const QString& text, int column) {
  QString field;
  for (const auto& [caption, name] : FCaptionMap)
    if (caption == text) {
      field = name;
      break;
    }
  if (field.isEmpty()) {
    StoreColumn(text, QString(), column, kUnmatched);
    return;
  }
  StoreColumn(text, field, column, kCaptionLevel);
  FMatchDict->LearnAlias(0, text, field, text);
}

// --- the readings

int TExcelDataEncode::LoadExcel(const QString& fileName, const QString& dictSpec, const QString& captionMap) {
  const TLogScope scope(QStringLiteral("TExcelDataEncode.LoadExcel"));
  return Guarded(scope, nullptr, -1, [&] {
    if (!StartReading(dictSpec, captionMap)) return -1;
    if (!QFileInfo::exists(fileName)) return -1;
    FExcel->NewWorkBook();
    if (!FExcel->OpenFile(fileName)) return -1;
    FSheet = FindHeader();
    if (!FSheet) return -1;
    FindDataStart();
    FindDataEnd();
    if (FFirstDataColumn < 0 || FLastKeyRow < 0) return -1;
    MapColumns();
    return 0;
  });
}

int TExcelDataEncode::LoadText(const QString& fileName, const QString& dictSpec, const QString& captionMap) {
  const TLogScope scope(QStringLiteral("TExcelDataEncode.LoadText"));
  return Guarded(scope, nullptr, -1, [&] {
    if (!QFileInfo::exists(fileName)) return -1;
    if (!StartReading(dictSpec, captionMap)) return -1;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) throw Exception(QStringLiteral("无法读取文件“%1”").arg(fileName));
    TDecodedText decoded = DecodeFileText(file.readAll());
    file.close();
    const QStringList lines = NonEmptyLines(decoded.Text);
    QString header = lines.value(0);
    if (header.contains(QStringLiteral("~~"))) {
      // Written back in the file's own encoding; the original stays until the new text is complete.
      decoded.Text.replace(QStringLiteral("~~"), QStringLiteral("\t"));
      // The header was split off before the replacement, so it needs the same change for the
      // separator test below.
      header.replace(QStringLiteral("~~"), QStringLiteral("\t"));
      QByteArray bytes = decoded.Gbk ? EncodeText(decoded.Text, "GBK") : decoded.Text.toUtf8();
      // DecodeFileText cut the mark off, so it has to be put back.
      if (decoded.Bom) bytes.prepend("\xEF\xBB\xBF");
      QSaveFile out(fileName);
      if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw Exception(QStringLiteral("无法写回文件“%1”").arg(fileName));
    }
    // A comma anywhere in the header takes precedence over a tab.
    const QChar separator = header.contains(u',') ? u',' : (header.contains(u'\t') ? u'\t' : u',');
    const QStringList items = SplitDelimitedText(header, separator);
    if (items.size() == 1) throw Exception(QStringLiteral("文件“%1”的标题行只有一列").arg(fileName));
    if (items.size() > ColumnLetters().size())
      throw Exception(QStringLiteral("文件“%1”的标题行多于%2列").arg(fileName).arg(ColumnLetters().size()));
    // Empty items are skipped but still counted, so in "a,,b" the header b keeps index 2.
    for (int i = 0; i < items.size(); ++i)
      if (const QString text = QString(items[i]).remove(u'*').trimmed(); !text.isEmpty()) MapHeader(text, i);
    return 0;
  });
}

BREVIK_PROPERTIES(TExcelDataEncode) {}
