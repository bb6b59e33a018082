// The void request, the feedback request and the query file.

#include "f_Kel_FJM_GenerateDeclareFile.h"

#include "DeclareFileSettings.h"
#include "DeclareFileText.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Platform/DateTimeText.h"
#include "Platform/TextCodec.h"

namespace {

QLatin1String L(const char* text) { return QLatin1String(text); }

}  // namespace

// The record is handed over once, to BeginOperation; the later steps work from the generator's own
// fields, so that call has to come first. The business file is written and listed, then packed
// into an envelope of kind 1.
bool TReportFileGenerator::GenerateInvalidFile(const TDeclareFileRecord& record, QStringList& fileList,
                                               IProgressView* progress) {
  return Step("GenerateInvalidFile", [&] {
    BeginOperation(record);
    if (!GenerateInvalidBusinessFile()) return false;
    // Progress is optional, so the pointer is tested before each use.
    if (progress) progress->SetPosition(70);
    QString envelope;
    if (!GenerateTechnicFile(envelope, 1)) return false;
    // Replaces what the caller's list held; only the envelope is returned, and only after success.
    fileList = QStringList{envelope};
    if (progress) progress->SetPosition(100);
    return true;
  });
}

// Names the declaration to be voided by its WYSBH alone, with no amounts or persons. Putting the
// path on FFileList is what hands the file to GenerateTechnicFile.
bool TReportFileGenerator::GenerateInvalidBusinessFile() {
  return Step("GenerateInvalidBusinessFile", [&] {
    const QString ns = XmlText(TaxMLDataspecNamespace());
    QString doc = QStringLiteral(
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<taxML xsi:type=\"sbbzftjrequest\" bbh=\"String\" "
                      "xmlbh=\"String\" xmlmc=\"String\" xsi:schemaLocation=\"") +
                  ns + QStringLiteral("\r\nTaxMLBw_GSGL_SB_340_Request_V1.0.xsd\" xmlns=\"") + ns +
                  QStringLiteral("\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">");
    AddElement(doc, L("jywysbh"), FDeclareInfo.WYSBH);
    AddElement(doc, L("lrrDm"), QStringLiteral("99999999999"));
    doc += QStringLiteral("</taxML>");
    const QString path = WorkFile(InvalidFileName());
    FIntermediates << path;
    WritePrivateFile(path, doc.toUtf8());
    FFileList << path;
    return true;
  });
}

// Builds one finished request file that is returned as it is, without an envelope. For that reason
// its path goes neither on the packing list nor among the intermediates. The progress view is not
// used.
bool TReportFileGenerator::GenerateFeedBackFile(const TDeclareFileRecord& record, QStringList& fileList,
                                                IProgressView*) {
  return Step("GenerateFeedBackFile", [&] {
    BeginOperation(record);
    const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
    // A new serial number for every request keeps the file names apart.
    const QString path = WorkFile(QStringLiteral("Request_6022_") + FBaseFuncs->NewSerialNo() + QStringLiteral(".xml"));
    const std::pair<const char*, QString> attributes[] = {
        {"KJYWRBM", agent->GetNSRSBH()},
        {"KJYWRMC", agent->GetNSRMC()},
        {"SWDJZH", agent->GetSWDJZH()},
        {"FFYF", FDeclareInfo.SDYF},
        {"QQRQ", FormatDateTime(u"yyyy-mm-dd", Date())},
        {"WJLX", QStringLiteral("20")},
        {"FILEVERSION", QStringLiteral("1.02")},
    };
    // The tag is left open here; the loop adds the attributes with escaped values and the text
    // after it closes the tag.
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"GBK\"?>\r\n<DZSBB>\r\n  <QQIDFK>\r\n    <BTXX");
    for (const auto& [name, value] : attributes)
      text += QLatin1Char(' ') + L(name) + QStringLiteral("=\"") + XmlText(value) + QLatin1Char('"');
    text += QStringLiteral(" />\r\n");
    // These four are written as empty elements.
    for (const char* name : {"QQID", "SLID", "SBLX", "SBCS"}) {
      text += QStringLiteral("    ");
      AddElement(text, L(name), QString());
      text += QStringLiteral("\r\n");
    }
    text += QStringLiteral("  </QQIDFK>\r\n</DZSBB>");
    // The bytes must match the GBK named in the XML declaration. The function passed in supplies
    // "?" for a character that GBK cannot express.
    WritePrivateFile(path, EncodeText(text, "GBK", [](char32_t) { return QByteArrayLiteral("?"); }));
    fileList = QStringList{path};
    return true;
  });
}

// Writes the main report, compresses it and encrypts the result into the query folder under the
// declaration's number. The kind is ignored.
bool TReportFileGenerator::GenerateQueryFile(const TDeclareFileRecord& record, QString& fileName, int32_t) {
  return Step("GenerateQueryFile", [&] {
    BeginOperation(record);
    // The number becomes the file name, so it must not be empty, start with a dot or hold a path
    // separator that would lead out of the query folder. It is checked before the report is built,
    // so a bad number costs no work.
    if (record.WYSBH.isEmpty() || record.WYSBH.contains(QLatin1Char('/')) || record.WYSBH.contains(QLatin1Char('\\')) ||
        record.WYSBH.startsWith(QLatin1Char('.'))) {
      FErrorInfo->Add(kMessageErrorCode,
                      QStringLiteral("申报唯一编号【%1】无效，无法生成查询文件。").arg(record.WYSBH));
      return false;
    }
    if (!DoGenerateFJM(false)) return false;
    // The compressed but not yet encrypted file stays in the work folder and is recorded as an
    // intermediate; the query folder is given only the encrypted one.
    const QString temp = FWorkFolder + FBaseFuncs->NewID() + QStringLiteral(".dat");
    FIntermediates << temp;
    if (!FBaseFuncs->CompressFile(WorkFile(MainReportFileName()), temp)) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("系统异常，压缩报文失败。"));
      return false;
    }
    const QString target = GetSubAppInfo()->GetQueryPath() + record.WYSBH + QStringLiteral(".dat");
    if (!FBaseFuncs->EncryptFile(temp, target, 1, GlobalVars()->GetFileCryptKey())) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("系统异常，加密报文失败。"));
      return false;
    }
    // Set last, so a caller sees a name only when the encrypted file exists.
    fileName = target;
    return true;
  });
}
