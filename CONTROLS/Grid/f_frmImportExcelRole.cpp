/*
 * Works out which column of an Excel file feeds each field to import and lets the user correct the
 * result in a grid. InitConfigForm finds the header row and the first data row, then tries the
 * template, the mapping saved for the same header, and the reader's matching, in that order. They
 * fill the caller's list through FList; grid row i shows and edits entry i directly. A template
 * match is accepted without showing the dialog; otherwise NextClick checks the required fields,
 * saves the mapping and closes. The header hash identifies both template and saved mapping, so
 * header text must be normalised alike wherever it is hashed.
 */
#include "f_frmImportExcelRole.h"

#include "ExcelRoleVstEditLink.h"
#include "f_ExcelDataEncodeImpl_dkdj.h"
#include "f_VSTPublic.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Common/Framework/f_ServiceIntf.h"

#include "Platform/Conversions.h"
#include "Platform/TextCodec.h"
#include "Platform/UI/MessageQueue.h"

#include <QFileInfo>

// The mapping's proposal (the template, the remembered mapping, the
// reader's matching), the grid the user corrects it in, and its check.

namespace {

// Shown for an unmapped field and offered as the first choice in the editor, where MapToHeader
// turns it back into "no column".
const QString kEmpty = QStringLiteral("<空>");
const QString kLastImport = QStringLiteral("LastImportExcel");
const QString kMissingColumn = QStringLiteral("所选文件缺少[%1]列或无数据行，请确认导入文件是否采用了系统内置模板！");
constexpr int kHeaderSearchRows = 10;
constexpr int kExcelColumn = 2;
constexpr UINT WM_ENDCELLEDIT = WM_USER + 0x122;

// Trims first and removes stars afterwards, so " *姓名 " gives "姓名"; a blank between star and text
// would stay.
QString HeaderCellText(const QString& cell) { return cell.trimmed().remove(u'*'); }

// A field of the remembered mapping, quoted when it must be.
QString QuoteField(const QString& field) {
  // Blanks, control characters, quotes, commas and bars force quoting, since SplitUnquoted could
  // otherwise cut the field or lose part of it. The field ID "new" becomes "ID ""new"""; an empty
  // field stays empty without quotes.
  const bool plain = std::none_of(field.begin(), field.end(),
                                  [](QChar c) { return c.unicode() <= u' ' || c == u'"' || c == u',' || c == u'|'; });
  return plain ? field : u'"' + QString(field).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// Splits at the separators outside double quotes; the items unquoted unless the quotes are kept.
QStringList SplitUnquoted(const QString& text, QChar separator, bool* wholeQuoted = nullptr, bool keepQuotes = false) {
  // With the bar as separator and quotes kept, "a|b",c|d gives "a|b",c and d. An unclosed quote
  // carries the rest of the text into the last item.
  QStringList items;
  QString item;
  bool quoted = false;
  bool startedQuoted = !text.isEmpty() && text[0] == u'"';
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'"') {
      // Inside quotes a doubled quote is one literal quote, and the index skips its second half.
      // When quotes are kept both halves stay, so that a second split can still read them.
      if (quoted && i + 1 < text.size() && text[i + 1] == u'"') {
        item += keepQuotes ? QStringLiteral("\"\"") : QStringLiteral("\"");
        ++i;
      } else {
        quoted = !quoted;
        if (keepQuotes) item += c;
      }
    } else if (c == separator && !quoted) {
      items << item;
      item.clear();
    } else {
      item += c;
    }
  }
  // Added without a condition, so the result has at least one item even for an empty text; callers
  // rely on this when they read fields[0].
  items << item;
  if (wholeQuoted) *wholeQuoted = startedQuoted && items.size() == 1;
  return items;
}

}  // namespace

// Multiplies by 131 and adds each GBK byte, wrapping at 32 bits: "AB" gives 65 * 131 + 66 = 8581.
// Characters GBK cannot hold count as "?", so headers differing only in those share a hash. The
// number is also the key of saved mappings; a change here would make them impossible to find.
uint32_t ExcelHeaderHash(const QString& text) {
  const QByteArray bytes = EncodeText(text, "GBK", [](char32_t) { return QByteArray("?"); });
  uint32_t h = 0;
  // The cast matters where char is signed: bytes from 0x80 up would be added as negative numbers
  // and give another hash.
  for (const char byte : bytes) h = h * 131u + static_cast<uint8_t>(byte);
  return h;
}

// Writes name, Excel caption, caption and required flag, for example AGE,"Age yrs",Age,1, and
// joins the entries with bars. Column number and sample are left out because they are looked up
// again in the file being opened. RestoreLastMapping reads the fields by position, so their order
// must not change.
QString MappingText(const TExcelColumnInfoRecs& records) {
  QStringList entries;
  for (const TExcelColumnInfoRec& r : records)
    entries << QStringList{QuoteField(r.Name), QuoteField(r.ExcelCaption), QuoteField(r.Caption),
                           QString::number(r.Required ? 1 : 0)}
                   .join(u',');
  return entries.join(u'|');
}

QList<QStringList> MappingEntries(const QString& text) {
  QList<QStringList> entries;
  if (text.trimmed().isEmpty()) return entries;
  // The first split keeps the quotes because the split at commas still needs them to recognise a
  // comma inside a field.
  for (const QString& entry : SplitUnquoted(text, u'|', nullptr, true)) {
    bool wholeQuoted = false;
    QStringList fields = SplitUnquoted(entry.trimmed(), u',', &wholeQuoted);
    // The earlier form quoted a whole entry that held a blank.
    if (wholeQuoted) fields = SplitUnquoted(fields[0], u',');
    // Skips the blank entry that a trailing or doubled bar leaves behind.
    if (fields.size() == 1 && fields[0].trimmed().isEmpty()) continue;
    entries << fields;
  }
  return entries;
}

// --- the dialog

TfrmImportExcelRole::TfrmImportExcelRole(TComponent* owner) : Tfrm_CustomedDlg(owner) {
  IntfPtr<IServiceFactory> factory;
  GetServiceFactory(factory);
  if (!factory ||
      !factory->CreateNamedObject(GUIDToString(IExcelService::IID), IExcelService::IID, FExcel.put_void(),
                                  QStringLiteral("Default")) ||
      !FExcel)
    throw Exception(QStringLiteral("创建Excel访问接口失败！"));
  SetCaption(QStringLiteral("导入规则设置"));
  lblSysTitle->SetCaption(QStringLiteral("导入规则设置"));
  lblSysTitle->SetWidth(std::max(lblSysTitle->Width(), 200));
  SetClientWidth(728);
  SetClientHeight(550);
  // Has to come before HookGrid, which assigns its handlers to the tree made here.
  CreateComponents();
  CreateButtons();
  HookGrid();
}

TfrmImportExcelRole::~TfrmImportExcelRole() {
  // The sheet is released before the Excel object it was obtained through, whatever the order of
  // the members.
  FReader = nullptr;
  FSheet = nullptr;
  FExcel = nullptr;
}

void TfrmImportExcelRole::CreateComponents() {
  lblCaption = new TLabel(this);
  lblCaption->SetName(QStringLiteral("lblCaption"));
  lblCaption->SetParent(this);
  lblCaption->SetBounds(20, 58, 600, 20);
  lblCaption->SetAutoSize(true);
  // Starts hidden at the caption's place; CheckMustImport moves it behind the caption text to list
  // the missing fields in red.
  lblFields = new TLabel(this);
  lblFields->SetName(QStringLiteral("lblFields"));
  lblFields->SetParent(this);
  lblFields->SetBounds(20, 58, 100, 20);
  lblFields->SetAutoSize(true);
  lblFields->Font()->SetColor(clRed);
  lblFields->SetVisible(false);

  VSTDataView = new TVirtualStringTree(this);
  VSTDataView->SetName(QStringLiteral("VSTDataView"));
  VSTDataView->SetParent(this);
  VSTDataView->SetBounds(20, 88, 688, 400);
  const std::pair<const char16_t*, int> layout[] = {
      {u"序号", 70}, {u"标准模板数据列", 149}, {u"Excel数据列", 285}, {u"内容举例", 150}};
  for (const auto& [text, width] : layout) {
    TVirtualTreeColumn* column = VSTDataView->Header()->Columns()->Add();
    column->SetText(QString::fromUtf16(text));
    column->SetWidth(width);
  }
  VSTDataView->Header()->SetOptions(VSTDataView->Header()->Options() | hoVisible | hoAutoResize);
  // The widths above add up to 654 of the tree's 688 pixels; the last column takes up what is
  // left.
  VSTDataView->Header()->SetAutoSizeIndex(3);
  TVstUtils::InitVstStyle(VSTDataView, 0);
  VSTDataView->SetBorderStyle(bsSingle);
  VSTDataView->SetPaintOptions(VSTDataView->PaintOptions() & ~(toShowButtons | toShowRoot | toShowTreeLines));
  VSTDataView->SetSelectionOptions(TVTSelectionOptions(toFullRowSelect) | toSimpleDrawSelection);
  VSTDataView->SetEditDelay(0);
  VSTDataView->SetMiscOptions(VSTDataView->MiscOptions() | toEditable);
}

void TfrmImportExcelRole::SetCaptionText(const QString& text) {
  lblCaption->SetCaption(text);
  // An earlier list of missing fields must not stay beside a new message.
  lblFields->SetCaption(QString());
  lblFields->SetVisible(false);
}

// --- the grid

void TfrmImportExcelRole::HookGrid() {
  VSTDataView->OnGetText = [this](TVirtualStringTree*, TVirtualNode* node, int column, TVSTTextType, QString& text) {
    // The list is the caller's and unset until InitConfigForm. While a proposal is rebuilt it can
    // be shorter than the tree, which keeps its old nodes until ReloadGrid.
    if (!FList || node->Index >= FList->size()) return;
    const TExcelColumnInfoRec& r = (*FList)[node->Index];
    switch (column) {
      case 0:
        text = QString::number(node->Index + 1);
        break;
      case 1:
        text = (r.Required ? QStringLiteral("*") : QString()) + r.Caption;
        break;
      case 2:
        text = r.ExcelCaption.isEmpty() ? kEmpty : r.ExcelCaption;
        break;
      case 3:
        text = r.Sample;
        break;
      default:
        break;
    }
  };
  VSTDataView->OnPaintText = [this](TVirtualStringTree*, TCanvas* canvas, TVirtualNode* node, int column,
                                    TVSTTextType) {
    canvas->Font()->SetName(QStringLiteral("微软雅黑"));
    canvas->Font()->SetSize(10);
    const bool required = FList && node->Index < FList->size() && (*FList)[node->Index].Required;
    canvas->Font()->SetColor(column == 1 && required ? clRed : RGB(0x33, 0x33, 0x33));
  };
  VSTDataView->OnAfterCellPaint = [](TVirtualStringTree*, TCanvas* canvas, TVirtualNode*, int column,
                                     const TRect& cell) {
    if (column != kExcelColumn) return;
    // The drop-down arrow, 10 pixels from the right edge.
    const int right = cell.Right - 10;
    // For a cell with right edge 300, top 0 and height 30 the corners are (282,14), (290,14) and
    // (286,18), a triangle pointing down.
    const int middle = cell.Top + cell.Height() / 2 + 3;
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(RGB(0x99, 0x99, 0x99));
    canvas->Pen()->SetColor(RGB(0x99, 0x99, 0x99));
    canvas->Polygon({{right - 8, middle - 4}, {right, middle - 4}, {right - 4, middle}});
  };
  // One left click on the Excel column opens its editor; the other columns have none, as
  // OnCreateEditor leaves their link unset.
  VSTDataView->OnMouseUp = [this](TObject*, TMouseButton button, TShiftState, int x, int y) {
    if (button != mbLeft) return;
    const THitInfo hit = VSTDataView->GetHitTestInfoAt(x, y);
    if (hit.HitNode && hit.HitColumn == kExcelColumn) VSTDataView->EditNode(hit.HitNode, kExcelColumn);
  };
  VSTDataView->OnCreateEditor = [this](TVirtualStringTree*, TVirtualNode*, int column, IntfPtr<IVTEditLink>& link) {
    if (column != kExcelColumn) return;
    // Blank headers are left out and the empty choice comes first, so a candidate's position is
    // not its column number: the header of column 0 is candidate 1. The chosen text is therefore
    // looked up again in MapToHeader.
    QStringList candidates{kEmpty};
    for (const QString& header : FHeaderTexts)
      if (!header.isEmpty()) candidates << header;
    auto* made = new TExcelRoleVstEditLink(TExcelRoleVstEditLink::ekSearch, 3, candidates.join(u'\n'), 100, 0);
    made->OnSetText = [this](TVirtualNode* node, int c, const QString& text, int index) {
      return SetExcelColumn(node, c, text, index);
    };
    // Posted rather than called directly, so the edit ends after the link's own event has returned
    // and the editor is not closed from within its handler.
    made->OnPicked = [this] { PostMessage(Handle(), WM_ENDCELLEDIT, 0, 0); };
    link = IntfPtr<IVTEditLink>(made);
  };
}

void TfrmImportExcelRole::Dispatch(TMessage& message) {
  if (message.Msg == WM_ENDCELLEDIT) {
    // The edit may already have ended between posting and delivery.
    if (VSTDataView->IsEditing()) VSTDataView->EndEditNode();
    return;
  }
  Tfrm_CustomedDlg::Dispatch(message);
}

void TfrmImportExcelRole::ReloadGrid() { VSTDataView->Reload(FList ? static_cast<unsigned>(FList->size()) : 0, false); }

bool TfrmImportExcelRole::SetExcelColumn(TVirtualNode* node, int column, const QString& text, int) {
  if (column != kExcelColumn || !FList || !node || node->Index >= FList->size()) return false;
  MapToHeader((*FList)[node->Index], text);
  VSTDataView->Invalidate();
  return true;
}

// Sets column, caption and sample together so that they agree. An empty text, the empty choice or
// an unknown header gives column -1 and clears the other two. Of several columns with the same
// header the first is taken.
void TfrmImportExcelRole::MapToHeader(TExcelColumnInfoRec& record, const QString& header) {
  const int column = header.isEmpty() || header == kEmpty ? -1 : static_cast<int>(FHeaderTexts.indexOf(header));
  record.ExcelColumn = column;
  record.ExcelCaption = column < 0 ? QString() : header;
  record.Sample = column < 0 ? QString() : FirstDataText(column);
}

QString TfrmImportExcelRole::FirstDataText(int column) {
  return FSheet && FFirstDataRow >= 0 ? FSheet->GetCellText(column, FFirstDataRow).trimmed() : QString();
}

// --- opening the file

bool TfrmImportExcelRole::OpenAndFindHeader() {
  // Reset first, so that a failed opening does not leave the row of an earlier file.
  FHeaderRow = -1;
  if (!QFileInfo::exists(FFileName)) return false;
  FExcel->NewWorkBook();
  if (!FExcel->OpenFile(FFileName)) return false;
  const IntfPtr<IExcelWorkBook> book = FExcel->GetWorkBook();
  const IntfPtr<IExcelSheets> sheets = book->GetSheets();
  // Looks through at most the first ten rows for a cell containing one of the two key captions,
  // and returns -1 if none has it. Containing is enough, so a starred or longer caption counts as
  // well.
  const auto headerRow = [](IExcelSheet* sheet) {
    for (int row = 0; row < std::min(kHeaderSearchRows, sheet->GetRowCount()); ++row) {
      if (sheet->IsRowEmpty(row)) continue;
      for (int column = 0; column < sheet->GetColumnCount(); ++column) {
        const QString text = sheet->GetCellText(column, row).trimmed();
        if (text.contains(QStringLiteral("证照号码")) || text.contains(QStringLiteral("姓名"))) return row;
      }
    }
    return -1;
  };
  for (int s = 0; s < sheets->GetCount(); ++s) {
    const IntfPtr<IExcelSheet> sheet = sheets->GetSheet(s);
    const int row = headerRow(sheet.get());
    if (row < 0) continue;
    // Sheets are tried in order and the first with a header row becomes the active one; later
    // sheets are not looked at.
    book->SetActiveSheet(s);
    FSheet = sheet;
    FHeaderRow = row;
    // One entry per column, blanks included, so that the list index equals the sheet's column
    // number. MapToHeader and FillFromReader depend on that.
    FHeaderTexts.clear();
    for (int column = 0; column < sheet->GetColumnCount(); ++column)
      FHeaderTexts << HeaderCellText(sheet->GetCellText(column, row));
    return true;
  }
  return false;
}

// Joins the trimmed cells without a separator and drops the stars: "A*" and "B" give "AB".
// TemplateHash must treat its row in the same way, or a file made from the template would not be
// recognised.
QString TfrmImportExcelRole::RowText(int row) {
  QString text;
  for (int column = 0; column < FSheet->GetColumnCount(); ++column) text += FSheet->GetCellText(column, row).trimmed();
  return text.remove(u'*');
}

// Hashes the first row of the template file; 0 means there is no template or it did not open. It
// goes through GetExcelService rather than FExcel, whose workbook is the import file still being
// read through FSheet.
uint32_t TfrmImportExcelRole::TemplateHash() {
  const IntfPtr<IExcelService> excel = GetExcelService();
  if (!excel || FTemplateFile.isEmpty()) return 0;
  excel->NewWorkBook();
  if (!excel->OpenFile(FTemplateFile)) return 0;
  const IntfPtr<IExcelSheet> sheet = excel->GetWorkBook()->GetActiveSheet();
  QString text;
  for (int column = 0; column < sheet->GetColumnCount(); ++column) text += sheet->GetCellText(column, 0).trimmed();
  excel->CloseFile();
  return ExcelHeaderHash(text.remove(u'*'));
}

bool TfrmImportExcelRole::InitConfigForm(const QString& fileName, const QString& section, IColumnInfos* columns,
                                         TExcelColumnInfoRecs* list, QString& error, IProgressView* progress,
                                         const QString& templateFile) {
  const TLogScope scope(QStringLiteral("TfrmImportExcelRole.InitConfigForm"));
  FFileName = fileName;
  FSection = section;
  FColumns = IntfPtr<IColumnInfos>(columns);
  // Only the pointer is kept: the caller's list has to outlive the dialog, and grid edits change
  // it at once.
  FList = list;
  FProgress = IntfPtr<IProgressView>(progress);
  FTemplateFile = templateFile;
  error.clear();
  if (!OpenAndFindHeader()) {
    error = kMissingColumn.arg(QStringLiteral("姓名"));
    return false;
  }
  // The first non-empty row below the header: with the header in row 2 and row 3 empty, it is row
  // 4. It must be known before a proposal is made, because the samples are read from it.
  FFirstDataRow = -1;
  for (int row = FHeaderRow + 1; row < FSheet->GetRowCount() && FFirstDataRow < 0; ++row)
    if (!FSheet->IsRowEmpty(row)) FFirstDataRow = row;
  if (FFirstDataRow < 0) {
    error = kMissingColumn.arg(QStringLiteral("证照号码"));
    return false;
  }
  // Makes GetExcelRoleText accept the mapping without asking, so neither the saved mapping nor the
  // reader is used and the grid is not loaded.
  if (ExcelHeaderHash(RowText(FHeaderRow)) == TemplateHash()) {
    FTemplate = true;
    FillFromTemplate();
    return true;
  }
  // The reader runs only when no saved mapping fits this header.
  const bool ok = RestoreLastMapping() || AutoMatch();
  ReloadGrid();
  return ok;
}

// --- the proposals

void TfrmImportExcelRole::FillFromTemplate() {
  FList->clear();
  for (int column = 0; column < FHeaderTexts.size(); ++column) {
    const QString caption = FHeaderTexts[column];
    if (caption.isEmpty()) continue;
    // Goes by the file's columns: one whose caption the column list does not know leaves info
    // empty and is passed over.
    const int index = FColumns->IndexOfCaption(caption);
    IntfPtr<IColumnInfo> info;
    if (index >= 0) FColumns->GetItem(index, info);
    if (!info) continue;
    FList->push_back({.Name = info->GetFieldName(),
                      .ExcelCaption = FSheet->GetCellText(column, FHeaderRow).trimmed(),
                      .ExcelColumn = column,
                      .Caption = info->GetCaption(),
                      .Required = info->GetFlag(TColumnFlag::MustImport),
                      .Sample = FirstDataText(column)});
  }
}

void TfrmImportExcelRole::FillFromReader() {
  FList->clear();
  IntfPtr<IExcelColumnInfoItems> items;
  if (!FReader || FReader->GetFoundColumns(items) != 0 || !items) return;
  // Goes by the importable fields rather than by the columns found, so a field without a match
  // still gets a row in which the user can choose its column.
  for (int i = 0; i < FColumns->GetCount(); ++i) {
    IntfPtr<IColumnInfo> info;
    FColumns->GetItem(i, info);
    if (!info || !info->GetFlag(TColumnFlag::Importable)) continue;
    TExcelColumnInfoRec record;
    record.Name = info->GetFieldName();
    record.Caption = info->GetCaption();
    record.Required = info->GetFlag(TColumnFlag::MustImport);
    for (int k = 0; k < items->GetCount(); ++k) {
      IntfPtr<IExcelColumnInfoItem> item;
      items->GetItem(k, item);
      // Matching is by field name, and the first item that fits is used.
      if (!item || item->GetZDM() != record.Name) continue;
      // The file's own header text (blanks kept), so that a remembered mapping finds the column again;
      // the reader's text where the header row has none (a caption merged above it).
      record.ExcelCaption = FHeaderTexts.value(item->GetColumnIndex());
      if (record.ExcelCaption.isEmpty()) record.ExcelCaption = item->GetCaption();
      record.ExcelColumn = item->GetColumnIndex();
      record.Sample = FSheet->GetCellText(item->GetColumnIndex(), FReader->GetFirstDataRow()).trimmed();
      break;
    }
    FList->push_back(record);
  }
}

bool TfrmImportExcelRole::RestoreLastMapping() {
  SetCaptionText(QStringLiteral("系统已为您自动匹配，请确认"));
  const IntfPtr<IUserConfig> config = GetUserConfig();
  const QString last = config->ReadValue(FSection, kLastImport, QString());
  const QString hash = QString::number(ExcelHeaderHash(RowText(FHeaderRow)));
  // The section remembers the hash of its last import, and the mapping text is stored under that
  // hash. A file with any other header is refused here, even if a mapping for it was saved
  // earlier.
  if (last.isEmpty() || last != hash) return false;
  FList->clear();
  for (const QStringList& fields : MappingEntries(config->ReadText(hash))) {
    TExcelColumnInfoRec record;
    record.Name = fields[0];
    // An entry without exactly four fields restores the name alone and leaves the field unmapped.
    if (fields.size() == 4) {
      record.Caption = fields[2];
      record.Required = StrToIntDef(fields[3], 0) == 1;
      MapToHeader(record, fields[1]);
      // MapToHeader blanks the caption when the header row lacks it, as can happen with one taken
      // from the reader. The saved caption is put back, while the column stays -1.
      record.ExcelCaption = fields[1];
    }
    FList->push_back(record);
  }
  return true;
}

bool TfrmImportExcelRole::AutoMatch() {
  SetCaptionText(
      QStringLiteral("系统检测到您导入的文件非系统导入模板，请先设置excel数据列与标准模板数据列之间的导入匹配关系"));
  return Guarded(QStringLiteral("TfrmImportExcelRole.AutoMatch"), nullptr, false, [&] {
    // Collects one "caption=field," pair for each importable column, such as "Age=AGE,", which
    // tells the reader what captions to look for.
    QString captionMap;
    for (int i = 0; i < FColumns->GetCount(); ++i) {
      IntfPtr<IColumnInfo> info;
      FColumns->GetItem(i, info);
      if (info && info->GetFlag(TColumnFlag::Importable))
        captionMap += info->GetCaption() + u'=' + info->GetFieldName() + u',';
    }
    if (FProgress) FProgress->Start(QStringLiteral("正在处理文件，请稍等"), 100, QStringLiteral("进度"));
    int result = -1;
    try {
      // On a reset this lets go of the previous reader before the next one is made.
      FReader = nullptr;
      FReader = IntfPtr<IExcelDataEncode>(new TExcelDataEncode());
      result = FReader->LoadExcel(FFileName, GetSubAppInfo()->GetConfigPath() + QStringLiteral("DKDJInfoDict.xml;"),
                                  captionMap);
    } catch (...) {
      if (FProgress) FProgress->Finish();
      throw;
    }
    // Finished before the warning below, so that the progress display is not still running while
    // the user reads it; the catch above does the same for a failed load.
    if (FProgress) FProgress->Finish();
    if (result != 0) {
      GetUIService()->ShowWarning(
          QStringLiteral("所选文件中缺少 [证照号码]列或无数据行，请确认导入文件是否采用了系统内置模板！"),
          QStringLiteral("提示"));
      return false;
    }
    FillFromReader();
    return true;
  });
}

// --- confirming

bool TfrmImportExcelRole::CheckMustImport() {
  // A field counts as mapped when it has an Excel caption. All missing ones are collected, so the
  // user sees them together.
  QStringList missing;
  for (const TExcelColumnInfoRec& r : *FList)
    if (r.Required && r.ExcelCaption.isEmpty()) missing << QStringLiteral("【%1】").arg(r.Caption);
  if (missing.isEmpty()) return true;
  lblCaption->SetCaption(QStringLiteral("如下系统必导项尚未关联Excel数据列，请先进行匹配"));
  lblFields->SetCaption(missing.join(u'，'));
  // Read after the caption was set, because the label sizes itself to its text: left 20 and width
  // 300 put the list at 320.
  lblFields->SetLeft(lblCaption->Left() + lblCaption->Width());
  lblFields->SetVisible(true);
  return false;
}

// Called after CheckMustImport has passed, so a mapping with an unassigned required field is not
// remembered. The hash must be formed as in RestoreLastMapping, which looks it up for the next
// file.
void TfrmImportExcelRole::SaveMapping() {
  const QString hash = QString::number(ExcelHeaderHash(RowText(FHeaderRow)));
  const IntfPtr<IUserConfig> config = GetUserConfig();
  config->WriteValue(FSection, kLastImport, hash);
  config->WriteText(hash, MappingText(*FList));
}

void TfrmImportExcelRole::ResetClick() {
  // Cancelled rather than ended: ending could write the open choice into entries that are about to
  // be replaced.
  if (VSTDataView->IsEditing()) VSTDataView->CancelEditNode();
  AutoMatch();
  // Also needed when matching failed, since the list may have changed its length.
  ReloadGrid();
}

void TfrmImportExcelRole::NextClick() {
  // Ends an open edit first, so that the choice reaches the list before it is checked and saved.
  if (VSTDataView->IsEditing()) VSTDataView->EndEditNode();
  if (!CheckMustImport()) return;
  SaveMapping();
  SetModalResult(mrOk);
}

// --- the entry

bool GetExcelRoleText(const QString& fileName, const QString& section, IColumnInfos* columns,
                      TExcelColumnInfoRecs& list, QString& error, IProgressView* progress,
                      const QString& templateFile) {
  const TLogScope scope(QStringLiteral("GetExcelRoleText"));
  auto* dialog = CreateForm<TfrmImportExcelRole>(nullptr);
  // Stays false when the file is unsuitable or the dialog is cancelled. The list may have been
  // filled or edited by then, so its content counts only after a true result.
  bool ok = false;
  try {
    if (dialog->InitConfigForm(fileName, section, columns, &list, error, progress, templateFile))
      ok = dialog->IsTemplate() || dialog->ShowModal() == mrOk;
  } catch (...) {
    // The dialog has no owner, so it is freed here on failure as well as on the normal way out.
    FreeObject(dialog);
    throw;
  }
  FreeObject(dialog);
  return ok;
}
