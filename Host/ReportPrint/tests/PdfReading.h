#pragma once

// Reading printed PDF files back as a person would see them, through the
// poppler tools: the text, the page count, and a page as a PNG picture.

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace PdfReading {

inline QString Run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
  return QString::fromUtf8(process.readAllStandardOutput());
}

// The PDF's text in reading order; empty when it cannot be read.
inline QString Text(const QString& pdf) {
  return Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

inline int PageCount(const QString& pdf) {
  for (const QString& line : Run(QStringLiteral("pdfinfo"), {pdf}).split(QLatin1Char('\n')))
    if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
  return 0;
}

// The first page as "<folder>/<name>.png" (the test output folder when
// BREVIK_TEST_OUTPUT is set); its path, empty when it could not be made.
inline QString FirstPageAsPng(const QString& pdf, const QString& name, int dpi = 110) {
  QString folder = qEnvironmentVariable("BREVIK_TEST_OUTPUT");
  if (folder.isEmpty()) folder = QDir::currentPath() + QStringLiteral("/test-output");
  QDir().mkpath(folder);
  const QString stem = folder + QLatin1Char('/') + name;
  Run(QStringLiteral("pdftoppm"),
      {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QStringLiteral("1"),
       QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, stem});
  return QFileInfo::exists(stem + QStringLiteral(".png")) ? stem + QStringLiteral(".png") : QString();
}

}  // namespace PdfReading
