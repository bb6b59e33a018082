// The envelope ("technic" file) that carries the business files to the tax
// authority: a head of routing values and, as its body, the zipped business
// files of a declaration or the business file of a void request.

#include "f_Kel_FJM_GenerateDeclareFile.h"

#include "DeclareFileSettings.h"
#include "DeclareFileText.h"

#include "Common/Framework/FileHelpers.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/f_Base64.h"
#include "Platform/DateTimeText.h"
#include "Platform/Exceptions.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// Upper limit on the addresses sent in the macdz value; the list's length is compared with it
// after trailing blank lines are dropped.
constexpr int kMaxAddresses = 11;

QLatin1String L(const char* text) { return QLatin1String(text); }

// One item of a comma text: quoted, with inner quotes doubled, when it holds
// a blank, a comma or a quote.
QString CommaTextItem(const QString& item) {
  if (!item.contains(QLatin1Char(' ')) && !item.contains(QLatin1Char(',')) && !item.contains(QLatin1Char('"')))
    return item;
  QString quoted = item;
  // Inner quotes are doubled before the outer pair is added, so the outer ones stay single: a"b
  // becomes "a""b".
  quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The platform's network addresses: up to 11 as comma text; of 12 or more
// the first 11, each followed by a comma.
QString NetworkAddressesText(const QString& lines) {
  // The pattern tries \r\n first, so a Windows line break counts as one separator and leaves no
  // empty entry between its two characters. Empty lines at the end are dropped below; one in the
  // middle stays and counts towards the limit.
  QStringList addresses = lines.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
  while (!addresses.isEmpty() && addresses.last().isEmpty()) addresses.removeLast();
  if (addresses.size() > kMaxAddresses) {
    QString text;
    for (int i = 0; i < kMaxAddresses; ++i) text += addresses[i] + QLatin1Char(',');
    return text;
  }
  // Only this path quotes its items; an empty line kept from the middle becomes an empty item
  // between two commas.
  QStringList items;
  for (const QString& address : std::as_const(addresses)) items << CommaTextItem(address);
  return items.join(QLatin1Char(','));
}

}  // namespace

// Kind 0 takes the declaration codes and kind 1 the void codes; with another kind both elements
// are still written, but empty. The stamp must have the form yyyymmddhhnnsszzz, because date and
// time are cut from it by position.
QString TReportFileGenerator::EnvelopeHead(int32_t kind, const QString& stamp) {
  const IntfPtr<ISysConfig> config = GetSysConfig();
  QString tranId;
  QString channelId;
  if (kind == 0) {
    tranId = config->GetDeclareTransCode();
    channelId = config->GetDeclareChannelCode();
  } else if (kind == 1) {
    tranId = config->GetVoidTransCode();
    channelId = config->GetVoidChannelCode();
  }
  const IntfPtr<IDeclareConfig> declareConfig = GetDeclareConfig();
  // Each head gets a new sequence value. It is stored in the configuration and read back from
  // there, so the sequenceid sent is the one the configuration holds.
  declareConfig->SetSequenceValue(FBaseFuncs->NewID());
  const QString sequenceId = declareConfig->GetSequenceValue();
  const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();

  QString head = QStringLiteral("<head>\r\n");
  // Appends to head through a reference, so the order of the calls is the order of the elements.
  const auto line = [&head](const char* name, const QString& value) {
    head += QLatin1String("  ");
    AddElement(head, L(name), value);
    head += QLatin1String("\r\n");
  };
  line("tran_id", tranId);
  line("channel_id", channelId);
  line("tran_seq", FBaseFuncs->NewID());
  // A stamp of 20240131093015123 gives the date 20240131 and the time 093015123, milliseconds
  // included.
  line("tran_date", stamp.left(8));
  line("tran_time", stamp.mid(8, 9));
  // The array fixes both the names and the order of the expand entries. The names are sent as
  // written here, so their spelling is part of the format.
  const std::pair<const char*, QString> expands[] = {
      {"dzqjbs", EnvelopeDzqjbs()},
      {"Password", EnvelopePassword()},
      {"jywysbh", FDeclareInfo.WYSBH},
      {"nsrsbh", agent->GetNSRSBH()},
      {"swjgdm", agent->GetZGSWJG()},
      {"version", QStringLiteral("v1.1")},
      {"btfdwbh", agent->GetSWDJZH()},
      {"dzbszhh", agent->GetDZBSZH()},
      {"ProdouctVersion", GetSubAppInfo()->GetVersion()},
      {"sequenceid", sequenceId},
      {"sbfsdm", QStringLiteral("32")},
      {"dqyyh", FSource.KeepsSeveralCompanies() ? QStringLiteral("1") : QStringLiteral("0")},
      {"macdz", NetworkAddressesText(FSource.NetworkAddressText())},
      {"ipdz", FBaseFuncs->GetIPAddress()},
  };
  // Each pair becomes one expand element with its own name and value children; an empty value
  // still yields its entry.
  for (const auto& [name, value] : expands) {
    head += QLatin1String("    <expand>        ");
    AddElement(head, L("name"), QLatin1String(name));
    head += QLatin1String("        ");
    AddElement(head, L("value"), value);
    head += QLatin1String("    </expand>");
  }
  head += QLatin1String("  </head>\r\n");
  return head;
}

// Builds the request document around the base64 text of the zip. The text goes in unescaped, which
// works because the base64 alphabet has no character that could end a CDATA section.
QString TReportFileGenerator::DeclareRequestBody(const QString& zipBase64) {
  const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
  // Escaped once here, since the namespace is placed in two attributes below: schemaLocation and
  // xmlns.
  const QString ns = XmlText(TaxMLDataspecNamespace());
  QString doc = QStringLiteral(
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><taxML xsi:type=\"sbxxbcrequest\" xmlbh=\"String\" "
                    "bbh=\"String\" xmlmc=\"String\" xsi:schemaLocation=\"") +
                ns + QStringLiteral("TaxMLBw_GSGL_SB_079_Request_V1.1.xsd\" xmlns=\"") + ns +
                QStringLiteral("\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">");
  AddElement(doc, L("jywysbh"), FDeclareInfo.WYSBH);
  AddElement(doc, L("yzpzzlDm"), QStringLiteral("BDA0611068"));
  AddElement(doc, L("djxh"), agent->GetDJXH());
  AddElement(doc, L("sblxDm"), FDeclareInfo.SBLX);
  AddElement(doc, L("version"), QStringLiteral("v1.1"));
  AddElement(doc, L("sssqq"), FormatDateTime(u"yyyy-mm-dd", FBaseFuncs->PeriodStart(FDeclareInfo.SDYF)));
  AddElement(doc, L("sssqz"), FormatDateTime(u"yyyy-mm-dd", FBaseFuncs->PeriodEnd(FDeclareInfo.SDYF)));
  AddElement(doc, L("slswjgDm"), QString());
  AddElement(doc, L("yzpzxh"), QString());
  AddElement(doc, L("ywlxDm"), QStringLiteral("A061005020"));
  // The document stands inside the body's CDATA section, so its own section
  // around the base64 text is closed in two parts.
  doc += QStringLiteral("<ywbw><![CDATA[") + zipBase64 + QStringLiteral("]]]]><![CDATA[></ywbw></taxML>");
  // After the envelope is parsed, the sequence ]]]]><![CDATA[> reads as ]]>, which closes the
  // inner section. The second outer section opened there is closed by the ]]> that
  // GenerateTechnicFile writes before the body's end tag.
  return doc;
}

// Wraps the files on FFileList, so the business files must have been written and listed before.
// Kind 1 puts their content into the body as it is; otherwise they travel as one zip inside a
// request document. The file name is set only just before the envelope is written, so an earlier
// failure leaves it untouched.
bool TReportFileGenerator::GenerateTechnicFile(QString& fileName, int32_t kind) {
  return Step("GenerateTechnicFile", [&] {
    if (FFileList.isEmpty()) {
      const QString text = QStringLiteral("组织申报文件失败。原因：没有业务报文。");
      LogMessage(text);
      FErrorInfo->Add(kExceptionErrorCode, text);
      return false;
    }
    // Taken once, so that the zip's name and the head's date and time agree.
    const QString stamp = FormatDateTime(u"yyyymmddhhnnsszzz", Now());
    QByteArray body = QByteArrayLiteral("<body><![CDATA[");
    if (kind == 1) {
      for (const QString& path : std::as_const(FFileList)) {
        // The content is read from a temporary copy rather than the listed file. The copy's path
        // is recorded before the copy exists, so it is on the list even if copying fails.
        const QString copy = FBaseFuncs->GetTempFileName(QStringLiteral(".~tmp"));
        FIntermediates << copy;
        // QFile::copy does not overwrite, so a file already at that name has to go first.
        QFile::remove(copy);
        if (!QFile::copy(path, copy)) throw EInOutError(QStringLiteral("复制文件%1失败").arg(path));
        QByteArray content;
        ReadFileToString(copy, content);
        // Added unescaped inside the body's CDATA section, so a file packed this way must not
        // contain ]]> itself. The void request keeps to this because its values have ">" escaped.
        body += content;
      }
    } else {
      const QString zipPath = FWorkFolder + stamp + QStringLiteral("_FJM.zip");
      FIntermediates << zipPath;
      // The paths are handed over as one text, one path per line.
      if (!FBaseFuncs->CompressFile(FFileList.join(QLatin1String("\r\n")), zipPath)) {
        const QString text = QStringLiteral("组织申报文件失败。原因：压缩业务报文时失败。");
        LogMessage(text);
        FErrorInfo->Add(kExceptionErrorCode, text);
        return false;
      }
      QByteArray zip;
      ReadFileToString(zipPath, zip);
      body += DeclareRequestBody(Base64EncodeStr(zip)).toUtf8();
    }
    body += QByteArrayLiteral("]]></body>\r\n");

    const QString envelope = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<service xmlns=\"") +
                             XmlText(TaxMLSpecNamespace()) +
                             QStringLiteral("\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\r\n") +
                             EnvelopeHead(kind, stamp);
    // A fixed name without the stamp: the next envelope in the same work folder replaces this one.
    fileName = FWorkFolder + QStringLiteral("technic_file_FJM.xml");
    // Joined as bytes: only the opening part is encoded here, while the body is already UTF-8 or
    // the raw content of the files.
    WritePrivateFile(fileName, envelope.toUtf8() + body + QByteArrayLiteral("</service>"));
    return true;
  });
}
