// Writes the person template of the installation: a workbook whose first
// row holds the captions of the person fields in the dialog's order, those
// that must be filled marked with "*".

#include "Host/Excel/ExcelFiles.h"
#include "Host/Persons/PersonFields.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <workbook>\n", argv[0]);
    return 2;
  }
  const QString file = QString::fromUtf8(argv[1]);
  if (!QDir().mkpath(QFileInfo(file).absolutePath())) {
    std::fprintf(stderr, "cannot make the folder of %s\n", argv[1]);
    return 1;
  }
  const std::shared_ptr<TExcelWorkbookData> book = TExcelWorkbookData::NewEmpty();
  TExcelSheetData& sheet = *book->sheets.front();
  int column = 0;
  for (const TPersonField& field : PersonFields()) {
    sheet.Set(column, 0, (field.Required ? QStringLiteral("*") : QString()) + QString::fromUtf8(field.Caption));
    sheet.AutoFit(column++);
  }
  try {
    WriteWorkbookFile(*book, file);
  } catch (const Exception& e) {
    std::fprintf(stderr, "%s\n", e.Message().toUtf8().constData());
    return 1;
  }
  return 0;
}
