/*
 * Builds declaration messages as text, piece by piece, and returns them as encoded bytes.
 * MainReport and ReductionSchedule produce the business files; once a caller has zipped them,
 * DeclarationEnvelope puts the package as base64 into a request and Envelope wraps that request in
 * the outer service message. VoidEnvelope uses the same wrapper around a request without a
 * package, while FeedbackRequest stands alone and is encoded in GBK. Values go into the XML
 * unescaped, so callers must pass text that is already valid there. Apart from constants nothing
 * is shared, and equal arguments give equal bytes.
 */
#include "DeclarationFixture.h"

#include "Common/Framework/f_Base64.h"
#include "Platform/TextCodec.h"

namespace {

const QString kHeader = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
// The placeholder takes the schema file name, which completes the namespace and location pair that
// schemaLocation needs.
const QString kNamespaces = QStringLiteral(
    "xsi:schemaLocation=\"http://www.example.org/dataspec/ %1\"  xmlns=\"http://www.example.org/dataspec/\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"");

// Both placeholders are filled in a single arg call, so a "%1" inside a value is not replaced in
// turn. The value is not escaped: an ampersand has to arrive as "&amp;".
QString Element(const QString& name, const QString& value) { return QStringLiteral("<%1>%2</%1>").arg(name, value); }

// Rounds to the nearest cent by adding half a cent away from zero before the cast cuts off the
// fraction. "0.29" times 100 is slightly below 29 in floating point and would be cut to 28; with
// the half added it gives 29. Empty or unreadable text counts as 0.
qint64 Cents(const QString& text) {
  return static_cast<qint64>(text.toDouble() * 100.0 + (text.toDouble() < 0 ? -0.5 : 0.5));
}

// Always writes two decimals, so 160000 becomes "1600.00" and 0 becomes "0.00". The rows, in
// contrast, keep their amounts exactly as the fixture spells them.
QString Total(qint64 cents) { return QString::number(static_cast<double>(cents) / 100.0, 'f', 2); }

QString Expand(const QString& name, const QString& value) {
  return QStringLiteral("    <expand>        <name>%1</name>        <value>%2</value>    </expand>").arg(name, value);
}

// The body must come complete with its own body element and CDATA section; it is only appended.
// Joining with + instead of arg keeps any percent sign in it from being taken for a placeholder.
QString Envelope(const QString& wysbh, const QString& nsrsbh, const QString& body) {
  QString head = QStringLiteral("<head>\r\n");
  // Only the first pair states its type, and the other braces are converted to it. Whichever entry
  // stands first has to keep the explicit std::pair.
  for (const auto& [name, value] : {std::pair{"tran_id", "SB.FJM"},
                                    {"channel_id", "BREVIK"},
                                    {"tran_seq", "42"},
                                    {"tran_date", "20240205"},
                                    {"tran_time", "103045123"}})
    head += QStringLiteral("  ") + Element(QLatin1String(name), QLatin1String(value)) + QStringLiteral("\r\n");
  head += Expand(QStringLiteral("jywysbh"), wysbh) + Expand(QStringLiteral("nsrsbh"), nsrsbh) +
          Expand(QStringLiteral("version"), QStringLiteral("v1.1")) + QStringLiteral("\r\n  </head>\r\n");
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
             "<service xmlns=\"http://www.example.org/spec/\" "
             "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\r\n") +
         head + body + QStringLiteral("</service>");
}

}  // namespace

// Writes the rows in fixture order, numbered from 1, and adds them up on the way for the totals
// block. The default row gives hjSre "10000.00" and hjYnse "1600.00"; a fixture without rows gives
// an empty list and zero totals.
QByteArray MainReport(const TFixture& f) {
  QString text =
      kHeader + QStringLiteral("<taxML xsi:type=\"fjmdkdjbgbYwbw\" bbh=\"String\" xmlbh=\"String\" xmlmc=\"String\" ") +
      kNamespaces.arg(QStringLiteral("TaxMLBd_A061005020_v1.1.xsd")) + QStringLiteral(">");
  // The company name holds an escaped ampersand, so a reader has to decode it to get the real
  // name.
  text += QStringLiteral("<head>") + Element(QStringLiteral("sblxDm"), QString::number(f.sblx)) +
          Element(QStringLiteral("kjywrlx"), QStringLiteral("2")) + Element(QStringLiteral("kjywrtyshxydm"), f.nsrsbh) +
          Element(QStringLiteral("kjywrmc"), QStringLiteral("测试扣缴单位&amp;子公司")) +
          Element(QStringLiteral("kjywrdjxh"), QStringLiteral("10011000000000001")) +
          Element(QStringLiteral("skssqq"), f.sssqq) + Element(QStringLiteral("skssqz"), f.sssqz) +
          QStringLiteral("</head>");
  text += QStringLiteral("<body><fjmdkdjbgbMxLb>");
  // Sums are kept in whole cents so that they add up exactly: 0.10 and 0.20 make 30 cents, written
  // as "0.30".
  qint64 sre = 0, ynse = 0, ykjse = 0, ybtse = 0;
  int xh = 0;
  for (const TFixtureRow& r : f.rows) {
    // The amount sre is written again as ynssde, because the row's fy is empty and its mssr is 0.
    // The names beside the codes are fixed: a row with another country code still carries the same
    // country name, and likewise for the identity type and sdxm.
    text += QStringLiteral("<fjmdkdjbgbMx>") + Element(QStringLiteral("xh"), QString::number(++xh)) +
            Element(QStringLiteral("nsrxm"), r.name) + Element(QStringLiteral("sfzjlxdm"), r.idType) +
            Element(QStringLiteral("sfzjlxmc"), QStringLiteral("外国护照")) +
            Element(QStringLiteral("sfzjhm"), r.idNumber) + Element(QStringLiteral("gjhdqszdm"), r.country) +
            Element(QStringLiteral("gjhdqmc"), QStringLiteral("美国")) + Element(QStringLiteral("sdxmdm"), r.sdxm) +
            Element(QStringLiteral("sdxmmc"), QStringLiteral("工资薪金所得")) + Element(QStringLiteral("sre"), r.sre) +
            Element(QStringLiteral("fy"), QString()) + Element(QStringLiteral("mssr"), QStringLiteral("0")) +
            Element(QStringLiteral("ynssde"), r.sre) + Element(QStringLiteral("sl1"), r.rate) +
            Element(QStringLiteral("ynse"), r.ynse) + Element(QStringLiteral("jmse"), QStringLiteral("0")) +
            Element(QStringLiteral("yikjse"), r.ykjse) + Element(QStringLiteral("ybtse"), r.ybtse) +
            Element(QStringLiteral("bz"), QString()) + QStringLiteral("</fjmdkdjbgbMx>");
    sre += Cents(r.sre);
    ynse += Cents(r.ynse);
    ykjse += Cents(r.ykjse);
    ybtse += Cents(r.ybtse);
  }
  text += QStringLiteral("</fjmdkdjbgbMxLb><fjmdkdjbgbMxHj>");
  const QString zero = Total(0);
  // A fixture's ynseTotal goes out exactly as given, so a test can make the total contradict the
  // rows, for instance "1" against a computed "1600.00". hjYnssde repeats the sum of sre, just as
  // each row does.
  for (const auto& [name, value] : {std::pair{"hjSre", Total(sre)},
                                    {"hjFy", zero},
                                    {"hjMssr", zero},
                                    {"hjCcyz", zero},
                                    {"hjYxkcdsf", zero},
                                    {"hjQtje", zero},
                                    {"hjSqkcxmhj", zero},
                                    {"hjJcfy", zero},
                                    {"hjZykcdjze", zero},
                                    {"hjYnssde", Total(sre)},
                                    {"hjYnse", f.ynseTotal.isEmpty() ? Total(ynse) : f.ynseTotal},
                                    {"hjJmse", zero},
                                    {"hjYikjse", Total(ykjse)},
                                    {"hjYbtse", Total(ybtse)}})
    text += Element(QLatin1String(name), value);
  text += QStringLiteral("</fjmdkdjbgbMxHj></body><bodyAffix>text</bodyAffix></taxML>");
  return text.toUtf8();
}

// Only the person varies; the row number stays 1 and the amount 100. To match a row of the main
// report, pass that row's name and idNumber.
QByteArray ReductionSchedule(const QString& name, const QString& idNumber) {
  const QString text =
      kHeader + QStringLiteral("<taxML xsi:type=\"jmssxbgbYwbw\" bbh=\"String\" xmlbh=\"String\" xmlmc=\"String\" ") +
      kNamespaces.arg(QStringLiteral("TaxMLBd_A061001054_v1.1.xsd")) + QStringLiteral("><jmsxxlb><jmssxMx>") +
      Element(QStringLiteral("xh"), QStringLiteral("1")) + Element(QStringLiteral("xm"), name) +
      Element(QStringLiteral("sfzjhm"), idNumber) + Element(QStringLiteral("jmse"), QStringLiteral("100")) +
      QStringLiteral("</jmssxMx></jmsxxlb></taxML>");
  return text.toUtf8();
}

// The package is encoded as it comes, without a look inside, so it may also be damaged or
// contradict the fixture. The djxh is the same constant that MainReport writes as kjywrdjxh.
QByteArray DeclarationEnvelope(const TFixture& f, const QByteArray& package) {
  // The request will itself sit in a CDATA section, which ends at the first "]]>". The inner
  // terminator is therefore split: "]]" closes off one outer section and ">" opens the next. A
  // parser joins the two parts, and the inner document again reads "]]>" after the base64 text.
  const QString request =
      QStringLiteral(
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?><taxML xsi:type=\"sbxxbcrequest\" xmlbh=\"String\" bbh=\"String\" "
          "xmlmc=\"String\" "
          "xsi:schemaLocation=\"http://www.example.org/dataspec/TaxMLBw_GSGL_SB_079_Request_V1.1.xsd\" "
          "xmlns=\"http://www.example.org/dataspec/\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">") +
      Element(QStringLiteral("jywysbh"), f.wysbh) + Element(QStringLiteral("yzpzzlDm"), QStringLiteral("BDA0611068")) +
      Element(QStringLiteral("djxh"), QStringLiteral("10011000000000001")) +
      Element(QStringLiteral("sblxDm"), QString::number(f.sblx)) +
      Element(QStringLiteral("version"), QStringLiteral("v1.1")) + Element(QStringLiteral("sssqq"), f.sssqq) +
      Element(QStringLiteral("sssqz"), f.sssqz) + Element(QStringLiteral("slswjgDm"), QString()) +
      Element(QStringLiteral("yzpzxh"), QString()) + Element(QStringLiteral("ywlxDm"), QStringLiteral("A061005020")) +
      QStringLiteral("<ywbw><![CDATA[") + Base64EncodeStr(package) + QStringLiteral("]]]]><![CDATA[></ywbw></taxML>");
  // As CDATA the request is plain text to the outer parser. Its own XML declaration would not be
  // allowed in the middle of a document otherwise.
  return Envelope(f.wysbh, f.nsrsbh, QStringLiteral("<body><![CDATA[") + request + QStringLiteral("]]></body>\r\n"))
      .toUtf8();
}

// The same wysbh goes into the head and into the request. The request has no CDATA section of its
// own, so no terminator needs splitting here. The line break inside schemaLocation is whitespace
// between namespace and file name and still separates the two.
QByteArray VoidEnvelope(const QString& wysbh) {
  const QString request =
      kHeader +
      QStringLiteral(
          "<taxML xsi:type=\"sbbzftjrequest\" bbh=\"String\" xmlbh=\"String\" xmlmc=\"String\" "
          "xsi:schemaLocation=\"http://www.example.org/dataspec/\r\nTaxMLBw_GSGL_SB_340_Request_V1.0.xsd\" "
          "xmlns=\"http://www.example.org/dataspec/\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">") +
      Element(QStringLiteral("jywysbh"), wysbh) + Element(QStringLiteral("lrrDm"), QStringLiteral("99999999999")) +
      QStringLiteral("</taxML>");
  // This is the default nsrsbh of TFixture, so the void goes with a declaration built from an
  // unchanged fixture.
  return Envelope(wysbh, QStringLiteral("91110000TEST"),
                  QStringLiteral("<body><![CDATA[") + request + QStringLiteral("]]></body>\r\n"))
      .toUtf8();
}

// The number fills both KJYWRBM and SWDJZH, since "%1" occurs twice.
QByteArray FeedbackRequest(const QString& nsrsbh, const QString& month) {
  const QString text =
      QStringLiteral(
          "<?xml version=\"1.0\" encoding=\"GBK\"?><DZSBB>\r\n  <QQIDFK>\r\n    <BTXX KJYWRBM=\"%1\" "
          "KJYWRMC=\"测试扣缴单位\" SWDJZH=\"%1\" FFYF=\"%2\" QQRQ=\"20240205\" WJLX=\"20\" FILEVERSION=\"1.02\" />\r\n"
          "    <QQID></QQID>\r\n    <SLID></SLID>\r\n    <SBLX></SBLX>\r\n    <SBCS></SBCS>\r\n  </QQIDFK>\r\n</DZSBB>")
          .arg(nsrsbh, month);
  // The bytes must match the encoding named in the XML declaration, or the Chinese company name
  // would be misread.
  return EncodeText(text, "GBK");
}
