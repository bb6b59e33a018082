#pragma once

// The report library's three files read into what the renderer draws: the
// template (".rav"), the data description (".xml") and the printer settings
// ("PrinterSet.xml"). README.md in this folder describes their formats.
// Every reader raises Exception with the reason a user is shown.

#include <QString>
#include <QStringList>

#include <vector>

// Lengths are millimetres from the top left corner inside the margins.
struct TReportBox {
  double X = 0, Y = 0, Width = 0, Height = 0;
};

enum class TReportAlign { Left, Center, Right };

struct TReportText {
  TReportBox Box;
  QString Text;  // with "${NAME}" where a parameter's value goes
  double Size = 10;
  bool Bold = false;
  bool Border = false;
  TReportAlign Align = TReportAlign::Left;
};

struct TReportLine {
  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  double Width = 0.3;
};

struct TReportPicture {
  TReportBox Box;
  QString Name;  // the picture list's entry
};

struct TReportField {
  QString Name;
  double X = 0, Width = 0;
  TReportAlign Align = TReportAlign::Left;
};

// One row per data set row, Rows rows on a page; more rows go on further pages.
struct TReportBand {
  bool Present = false;
  double Y = 0, RowHeight = 6;
  int Rows = 1;
  double Size = 10;
  bool Border = false;
  std::vector<TReportField> Fields;
};

struct TReportTemplate {
  double Width = 210, Height = 297;
  std::vector<TReportText> Texts;
  std::vector<TReportLine> Lines;
  std::vector<TReportPicture> Pictures;
  TReportBand Band;
};

struct TDataDescriptionField {
  QString Name;
  int Size = 0;
};

struct TPrinterSettings {
  double PaperWidth = 0, PaperHeight = 0;  // 0: the template's page
  double Left = 10, Top = 10, Right = 10, Bottom = 10;
  int Copies = 1;
};

TReportTemplate ReadReportTemplate(const QString& path);
std::vector<TDataDescriptionField> ReadDataDescription(const QString& path);
TPrinterSettings ReadPrinterSettings(const QString& path);

// The template's text with every "${NAME}" replaced by the parameter's value
// (empty for an unknown name), in one pass: a value is never read again.
QString SubstituteParams(const QString& text, const QStringList& pairs);
