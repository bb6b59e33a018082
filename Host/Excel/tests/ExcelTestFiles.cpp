/*
 * Helpers for the Excel tests: they create the service directly, turn a sheet into a grid of texts
 * to compare, and write or read whole files, including zip files built from named parts. The file
 * helpers throw on failure, so a test stops there instead of going on with bad data.
 */
#include "ExcelTestFiles.h"

#include "Host/Excel/ExcelService.h"

#include <QFile>

#include <minizip/zip.h>

#include <stdexcept>

IntfPtr<IExcelService> NewExcelService() { return new TExcelService(); }

// The grid is indexed by row, then column, while GetCellText takes the column first.
TTextGrid SheetTexts(const IntfPtr<IExcelSheet>& sheet) {
  TTextGrid grid;
  for (int r = 0; r < sheet->GetRowCount(); ++r) {
    grid.emplace_back();
    for (int c = 0; c < sheet->GetColumnCount(); ++c) grid.back().push_back(sheet->GetCellText(c, r));
  }
  return grid;
}

// The map hands over the parts sorted by name, whatever order the caller listed them in.
void WriteZip(const QString& fileName, const std::map<QString, QByteArray>& parts) {
  zipFile zip = zipOpen64(QFile::encodeName(fileName).constData(), APPEND_STATUS_CREATE);
  if (!zip) throw std::runtime_error("cannot create the zip file");
  for (const auto& [name, data] : parts) {
    zip_fileinfo info{};
    if (zipOpenNewFileInZip64(zip, name.toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, 0) != ZIP_OK ||
        zipWriteInFileInZip(zip, data.constData(), static_cast<unsigned>(data.size())) != ZIP_OK ||
        zipCloseFileInZip(zip) != ZIP_OK)
      throw std::runtime_error("cannot write a zip part");
  }
  // Closing writes the zip's central directory, without which readers cannot open the file.
  zipClose(zip, nullptr);
}

QByteArray ReadAll(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read a test file");
  return file.readAll();
}

void WriteAll(const QString& fileName, const QByteArray& data) {
  QFile file(fileName);
  if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
    throw std::runtime_error("cannot write a test file");
}
