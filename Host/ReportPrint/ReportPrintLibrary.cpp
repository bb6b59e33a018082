// The report library's export "PrintReport" (Common/Framework/ReportPrintCall.h):
// a report of the installation's report folder, filled from the parameter
// list, the picture list and the data set, written as a PDF file into the
// data root's Print/ folder; the message gets the file's path, or the reason
// when nothing was printed. Nothing of the caller's texts is run or opened as
// a path but the pictures; templates come only from the report folder.

#include "ReportLayout.h"
#include "ReportRender.h"

#include "Common/Framework/DataSetIntf.h"
#include "Common/Framework/ReportPrintCall.h"
#include "Platform/DataRoot.h"
#include "Platform/Exceptions.h"
#include "Platform/IniFile.h"
#include "Platform/ObjectHandles.h"
#include "Platform/ProgramStart.h"
#include "Platform/TextCodec.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <algorithm>

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

QStringList Texts(const char* const* list) {
  QStringList texts;
  for (const char* const* p = list; p && *p; ++p) texts << DecodeText(QByteArray(*p), "GBK");
  return texts;
}

// The installation folder: two levels above this library ("VXCORE/Base/").
QString InstallFolder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&InstallFolder), &info) == 0 || !info.dli_fname) return {};
  QDir folder = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteDir();
  folder.cdUp();
  folder.cdUp();
  return folder.canonicalPath() + QLatin1Char('/');
}

// A file of the report folder, followed through links; raises for any other.
QString ReportFile(const QString& path, const char* missing) {
  const QFileInfo file(path);
  if (!file.isFile()) throw Exception(QString::fromUtf8(missing).arg(path));
  const QString reports = QDir(InstallFolder() + QStringLiteral("Report")).canonicalPath() + QLatin1Char('/');
  if (reports.size() <= 1 || !file.canonicalFilePath().startsWith(reports))
    throw Exception(QStringLiteral("报表文件[%1]不在报表目录中。").arg(path));
  return file.canonicalFilePath();
}

// The data set's rows in the band's field order, each field checked against
// the data description and the data set.
TReportRows ReadRows(const TReportTemplate& report, const std::vector<TDataDescriptionField>& description,
                     int32_t dataSetNumber) {
  TReportRows rows;
  if (!report.Band.Present) return rows;
  const IntfPtr<IDataSet> data = Supports<IDataSet>(dataSetNumber ? ObjectOfHandle(dataSetNumber) : nullptr);
  if (!data) throw Exception(QStringLiteral("没有报表数据集。"));
  std::vector<int32_t> columns;
  for (const TReportField& field : report.Band.Fields) {
    const auto described = std::find_if(description.begin(), description.end(), [&](const TDataDescriptionField& d) {
      return d.Name.compare(field.Name, Qt::CaseInsensitive) == 0;
    });
    if (described == description.end()) throw Exception(QStringLiteral("报表数据描述中没有字段[%1]。").arg(field.Name));
    const int32_t column = data->FieldIndex(field.Name);
    if (column < 0) throw Exception(QStringLiteral("报表数据集中没有字段[%1]。").arg(field.Name));
    if (described->Size > 0 && data->FieldSize(column) > described->Size)
      throw Exception(QStringLiteral("报表数据集字段[%1]的长度超过数据描述。").arg(field.Name));
    columns.push_back(column);
  }
  for (int32_t r = 0; r < data->RecordCount(); ++r) {
    std::vector<QString>& row = rows.Rows.emplace_back();
    for (const int32_t column : columns) row.push_back(data->FieldText(r, column));
  }
  return rows;
}

// A new file name of the Print/ folder.
QString NewPdfPath(const QString& templatePath) {
  const QString folder = DataFolder(QStringLiteral("Print"));
  const QString stem = QFileInfo(templatePath).completeBaseName() + QLatin1Char('_') +
                       QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz"));
  QString path = folder + stem + QStringLiteral(".pdf");
  for (int n = 1; QFileInfo::exists(path); ++n) path = folder + stem + QStringLiteral("_%1.pdf").arg(n);
  return path;
}

bool PreviewWanted() {
  const QString value = TIniFile(DataRootPath() + QStringLiteral("config/SysConfig.ini"))
                            .ReadString(QStringLiteral("Report"), QStringLiteral("Preview"), {});
  if (value != QLatin1String("1")) return false;
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (platform == "offscreen" || platform == "minimal") return false;
  return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Fonts need a graphical application object; a caller without one (a program
// driving the gateway) gets one without a display for the print.
struct TGuiForPrint {
  std::unique_ptr<QGuiApplication> Own;
  int Argc = 3;
  char Name[8] = "report";
  char Option[16] = "-platform";
  char Platform[16] = "offscreen";
  char* Argv[4] = {Name, Option, Platform, nullptr};
  TGuiForPrint() {
    if (!QCoreApplication::instance()) Own = std::make_unique<QGuiApplication>(Argc, Argv);
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
      throw Exception(QStringLiteral("当前程序不能生成报表。"));
  }
};

QString Print(const QString& templatePath, const QString& dataPath, const QString& printerPath, bool preview,
              int32_t dataSetNumber, const QStringList& params, const QStringList& pictures) {
  const TReportTemplate report = ReadReportTemplate(ReportFile(templatePath, "报表模板文件[%1]不存在。"));
  const std::vector<TDataDescriptionField> description =
      ReadDataDescription(ReportFile(dataPath, "报表数据描述文件[%1]不存在。"));
  const TPrinterSettings printer = ReadPrinterSettings(ReportFile(printerPath, "打印设置文件[%1]不存在。"));
  const TReportRows rows = ReadRows(report, description, dataSetNumber);
  const TGuiForPrint gui;
  const QString pdf = NewPdfPath(templatePath);
  try {
    RenderReport(report, printer, params, pictures, rows, pdf);
  } catch (...) {
    QFile::remove(pdf);
    throw;
  }
  if (!QFileInfo(pdf).isFile() || QFileInfo(pdf).size() == 0) {
    QFile::remove(pdf);
    throw Exception(QStringLiteral("无法写入报表文件[%1]。").arg(pdf));
  }
  if (preview && PreviewWanted()) StartProgram(QStringLiteral("xdg-open"), {QFile::encodeName(pdf)});
  return pdf;
}

void SetMessage(char* message, const QString& text) {
  if (!message) return;
  const QByteArray narrow = EncodeText(text, "GBK").left(kPrintMessageSize - 1);
  std::memcpy(message, narrow.constData(), size_t(narrow.size()));
  message[narrow.size()] = '\0';
}

}  // namespace

extern "C" __attribute__((visibility("default"))) bool PrintReport(const char* templatePath, const char* dataPath,
                                                                   const char* printerPath, uint8_t firstFlag,
                                                                   uint8_t /*secondFlag*/, intptr_t /*window*/,
                                                                   int32_t dataSet, const char* const* params,
                                                                   char* message, const char* const* pictures) {
  try {
    const auto text = [](const char* p) { return p ? DecodeText(QByteArray(p), "GBK") : QString(); };
    SetMessage(message, Print(text(templatePath), text(dataPath), text(printerPath), firstFlag == 1, dataSet,
                              Texts(params), Texts(pictures)));
    return true;
  } catch (const Exception& e) {
    SetMessage(message, e.Message());
  } catch (const std::exception& e) {
    SetMessage(message, QString::fromLocal8Bit(e.what()));
  } catch (...) {
    SetMessage(message, QStringLiteral("打印报表失败。"));
  }
  return false;
}
