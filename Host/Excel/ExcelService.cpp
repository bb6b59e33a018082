#include "ExcelService.h"

#include "ExcelFiles.h"

#include <cmath>
#include <new>

namespace {

class TExcelCell final : public TInterfaced<TInterfacedObject, IExcelCell> {
 public:
  TExcelCell(std::shared_ptr<TExcelSheetData> sheet, int column, int row)
      : FSheet(std::move(sheet)), FColumn(column), FRow(row) {}

  QString GetText() override {
    const TExcelValue* value = FSheet->Find(FColumn, FRow);
    return value ? ExcelValueText(*value) : QString();
  }
  void SetText(const QString& text) override {
    // An empty text leaves the cell empty, as a spreadsheet program does.
    FSheet->Set(FColumn, FRow, text.isEmpty() ? TExcelValue{} : TExcelValue{text});
  }
  void SetNumber(double value) override {
    // A file cannot hold an infinite or undefined number: the cell shows the error instead.
    FSheet->Set(FColumn, FRow, std::isfinite(value) ? TExcelValue{value} : TExcelValue{QStringLiteral("#NUM!")});
  }

 private:
  std::shared_ptr<TExcelSheetData> FSheet;
  int FColumn;
  int FRow;
};

class TExcelSheet final : public TInterfaced<TInterfacedObject, IExcelSheet> {
 public:
  explicit TExcelSheet(std::shared_ptr<TExcelSheetData> sheet) : FSheet(std::move(sheet)) {}

  QString GetName() override { return FSheet->Name(); }
  int GetRowCount() override { return FSheet->RowCount(); }
  int GetColumnCount() override { return FSheet->ColumnCount(); }
  bool IsRowEmpty(int row) override {
    const TExcelRow* cells = FSheet->FindRow(row);
    if (!cells) return true;
    for (const TExcelCellEntry& entry : *cells) {
      const auto* text = std::get_if<QString>(&entry.value);
      if (!text || !text->trimmed().isEmpty()) return false;
    }
    return true;
  }
  QString GetCellText(int column, int row) override {
    const TExcelValue* value = FSheet->Find(column, row);
    return value ? ExcelValueText(*value) : QString();
  }
  IntfPtr<IExcelCell> GetCell(int column, int row) override { return new TExcelCell(FSheet, column, row); }
  void SetCellText(int column, int row, const QString& text) override { GetCell(column, row)->SetText(text); }
  void SetCellNumber(int column, int row, double value) override { GetCell(column, row)->SetNumber(value); }
  void InsertRows(int row, int count) override { FSheet->InsertRows(row, count); }
  void MergeCells(int firstColumn, int firstRow, int lastColumn, int lastRow) override {
    FSheet->Merge(TExcelArea{firstColumn, firstRow, lastColumn, lastRow});
  }
  void AutoFitColumn(int column) override { FSheet->AutoFit(column); }

 private:
  std::shared_ptr<TExcelSheetData> FSheet;
};

IntfPtr<IExcelSheet> SheetAt(TExcelWorkbookData& book, int index) {
  if (index < 0 || index >= static_cast<int>(book.sheets.size())) return nullptr;
  return new TExcelSheet(book.sheets[static_cast<size_t>(index)]);
}

class TExcelSheets final : public TInterfaced<TInterfacedObject, IExcelSheets> {
 public:
  explicit TExcelSheets(std::shared_ptr<TExcelWorkbookData> book) : FBook(std::move(book)) {}

  int GetCount() override { return static_cast<int>(FBook->sheets.size()); }
  IntfPtr<IExcelSheet> GetSheet(int index) override { return SheetAt(*FBook, index); }
  IntfPtr<IExcelSheet> Add(const QString& name) override {
    FBook->sheets.push_back(std::make_shared<TExcelSheetData>(FBook->UnusedSheetName(name.trimmed())));
    return SheetAt(*FBook, GetCount() - 1);
  }
  void Delete(int index) override {
    if (index < 0 || index >= GetCount() || GetCount() == 1) return;
    FBook->sheets.erase(FBook->sheets.begin() + index);
    if (FBook->activeSheet > index || FBook->activeSheet >= GetCount()) --FBook->activeSheet;
  }

 private:
  std::shared_ptr<TExcelWorkbookData> FBook;
};

class TExcelWorkBook final : public TInterfaced<TInterfacedObject, IExcelWorkBook> {
 public:
  explicit TExcelWorkBook(std::shared_ptr<TExcelWorkbookData> book) : FBook(std::move(book)) {}

  IntfPtr<IExcelSheets> GetSheets() override { return new TExcelSheets(FBook); }
  IntfPtr<IExcelSheet> GetActiveSheet() override { return SheetAt(*FBook, FBook->activeSheet); }
  void SetActiveSheet(int index) override {
    if (index >= 0 && index < static_cast<int>(FBook->sheets.size())) FBook->activeSheet = index;
  }

 private:
  std::shared_ptr<TExcelWorkbookData> FBook;
};

}  // namespace

void TExcelService::NewWorkBook() {
  FBook = TExcelWorkbookData::NewEmpty();
  FLastError.clear();
}

namespace {

// Runs a file operation; a failure leaves its reason in lastError.
template <class F>
bool Attempt(QString& lastError, const QString& fileName, F operation) {
  lastError.clear();
  try {
    operation();
    return true;
  } catch (const Exception& e) {
    lastError = e.Message();
  } catch (const std::bad_alloc&) {
    lastError = QStringLiteral("内存不足，无法处理文件[%1]。").arg(fileName);
  } catch (...) {
    lastError = QStringLiteral("处理文件[%1]出错：%2").arg(fileName, ExceptionMessage(std::current_exception()));
  }
  return false;
}

}  // namespace

bool TExcelService::OpenFile(const QString& fileName) {
  FBook.reset();
  return Attempt(FLastError, fileName, [&] { FBook = ReadWorkbookFile(fileName, FLimits); });
}

bool TExcelService::SaveFile(const QString& fileName) {
  return Attempt(FLastError, fileName, [&] {
    if (!FBook) FBook = TExcelWorkbookData::NewEmpty();
    WriteWorkbookFile(*FBook, fileName);
  });
}

void TExcelService::CloseFile() { FBook.reset(); }

IntfPtr<IExcelWorkBook> TExcelService::GetWorkBook() {
  if (!FBook) FBook = TExcelWorkbookData::NewEmpty();
  return new TExcelWorkBook(FBook);
}

const TClassRef* TExcelService::ClassRef() { return BREVIK_CLASS_REF(TExcelService); }
