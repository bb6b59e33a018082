// Writes the installation's Excel import templates: for each column file
// given as "<file>=<template name>", a workbook "<template name>.xls" in the
// output folder whose first row holds the captions of the importable
// columns, in file order, those that must be imported marked with "*".
// An argument "layout:<layout>=<path>" writes the schedule template of that
// layout (ScheduleTemplates.h) as the file path, its folder made.
// The payment lists' layouts (PaymentListTemplates.h) are written the same way.

#include "Host/Excel/ExcelFiles.h"
#include "Host/Services/ColumnFile.h"
#include "PaymentListTemplates.h"
#include "ScheduleTemplates.h"
#include "VoucherTemplate.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <output folder> <column file>=<template name>...\n", argv[0]);
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  if (!QDir().mkpath(folder)) {
    std::fprintf(stderr, "cannot make %s\n", argv[1]);
    return 1;
  }
  for (int i = 2; i < argc; ++i) {
    const QString argument = QString::fromUtf8(argv[i]);
    const qsizetype split = argument.lastIndexOf(QLatin1Char('='));
    if (split <= 0) {
      std::fprintf(stderr, "not <column file>=<template name>: %s\n", argv[i]);
      return 2;
    }
    if (argument.startsWith(QLatin1String("layout:"))) {
      const qsizetype at = argument.indexOf(QLatin1Char('='));
      const QString path = argument.mid(at + 1);
      std::shared_ptr<TExcelWorkbookData> book = ScheduleTemplate(argument.mid(7, at - 7));
      if (!book) book = VoucherTemplate(argument.mid(7, at - 7));
      if (!book) book = PaymentListTemplate(argument.mid(7, at - 7));
      if (!book || !QDir().mkpath(QFileInfo(path).absolutePath())) {
        std::fprintf(stderr, "cannot write %s\n", argv[i]);
        return 1;
      }
      try {
        WriteWorkbookFile(*book, path);
      } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", e.Message().toUtf8().constData());
        return 1;
      }
      continue;
    }
    std::vector<IntfPtr<IColumnInfo>> columns;
    QString error;
    if (!ReadColumnFile(argument.left(split), columns, error)) {
      std::fprintf(stderr, "%s\n", error.toUtf8().constData());
      return 1;
    }
    const std::shared_ptr<TExcelWorkbookData> book = TExcelWorkbookData::NewEmpty();
    TExcelSheetData& sheet = *book->sheets.front();
    int column = 0;
    for (const IntfPtr<IColumnInfo>& info : columns) {
      if (!info->GetFlag(TColumnFlag::Importable)) continue;
      const QString mark = info->GetFlag(TColumnFlag::MustImport) ? QStringLiteral("*") : QString();
      sheet.Set(column, 0, mark + info->GetCaption());
      sheet.AutoFit(column++);
    }
    try {
      WriteWorkbookFile(*book, folder + QLatin1Char('/') + argument.mid(split + 1) + QStringLiteral(".xls"));
    } catch (const Exception& e) {
      std::fprintf(stderr, "%s\n", e.Message().toUtf8().constData());
      return 1;
    }
  }
  return 0;
}
