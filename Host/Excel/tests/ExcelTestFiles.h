#pragma once

// Helpers of the Excel service tests: a fresh service, files in a folder of
// the test's own, zip archives put together part by part, and sheet contents
// as a grid of texts.

#include "Common/Framework/ExcelServiceIntf.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <map>
#include <ostream>
#include <vector>

// Texts in test failures.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

using TTextGrid = std::vector<std::vector<QString>>;

IntfPtr<IExcelService> NewExcelService();

// Every cell text of the sheet, row by row up to its row and column counts.
TTextGrid SheetTexts(const IntfPtr<IExcelSheet>& sheet);

// Writes a zip archive with the given parts (name -> content).
void WriteZip(const QString& fileName, const std::map<QString, QByteArray>& parts);

QByteArray ReadAll(const QString& fileName);
void WriteAll(const QString& fileName, const QByteArray& data);

// A folder that lives as long as the test.
class TTestFolder {
 public:
  QString Path(const QString& name) const { return FDir.filePath(name); }

 private:
  QTemporaryDir FDir;
};
