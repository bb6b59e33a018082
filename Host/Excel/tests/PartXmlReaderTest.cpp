/*
 * Runs TPartXmlReader and QXmlStreamReader over the same byte strings and turns what each reports
 * into one text of start tags, attributes, element texts and end tags. Both tracers use the same
 * names and the same format, so a difference between the texts is a difference in reading. A
 * refusal reaches the test as an exception on one side and as a flag on the other, and these
 * outcomes are compared before the traces. A second test checks what the failure callback receives
 * and which encodings Takes accepts.
 */
#include "Host/Excel/PartXmlReader.h"

#include <gtest/gtest.h>

#include <QXmlStreamReader>

#include <stdexcept>

namespace {

// Both tracers match against this one list, so a case with another element name shows that element
// in neither trace until the name is added here.
const char16_t* const kNames[] = {u"root", u"a", u"b", u"t"};

QString Trace(TPartXmlReader& xml) {
  QString trace;
  while (xml.Next()) {
    for (const char16_t* name : kNames) {
      if (xml.AtStart(name)) {
        trace += QStringLiteral("<%1 x=%2 y=%3>").arg(name, xml.Attr("x"), xml.Attr("y"));
        // An element t is read whole, so elements nested in it add only their text: in the case
        // with b and a inside t, the text is "abcd" and neither of them gets a trace entry of its
        // own.
        if (QStringView(name) == u"t") trace += QStringLiteral("[%1]</t>").arg(xml.ElementText());
      }
      if (xml.AtEnd(name)) trace += QStringLiteral("</%1>").arg(name);
    }
  }
  return trace;
}

// The same trace through the toolkit's reader; empty with `failed` set when it refuses the part.
QString ToolkitTrace(const QByteArray& data, bool& failed) {
  QXmlStreamReader xml(data);
  QString trace;
  failed = false;
  while (!xml.atEnd()) {
    const auto token = xml.readNext();
    // The toolkit accepts a document type declaration, so its token is counted as a refusal here;
    // the DOCTYPE case therefore requires the part reader to refuse one. Invalid is the token for
    // malformed input and for input that ends too early.
    if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::Invalid) {
      failed = true;
      return {};
    }
    for (const char16_t* name : kNames) {
      if (xml.isStartElement() && xml.name() == QStringView(name)) {
        const QXmlStreamAttributes attributes = xml.attributes();
        trace += QStringLiteral("<%1 x=%2 y=%3>")
                     .arg(name, attributes.value(QLatin1StringView("x")), attributes.value(QLatin1StringView("y")));
        if (QStringView(name) == u"t") {
          // This call leaves the reader on the end tag of t, so the end check below adds a closing
          // mark once more. The part reader's trace has to do the same to match.
          const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
          if (xml.hasError()) {
            failed = true;
            return {};
          }
          trace += QStringLiteral("[%1]</t>").arg(text);
        }
      }
      if (xml.isEndElement() && xml.name() == QStringView(name)) trace += QStringLiteral("</%1>").arg(name);
    }
  }
  return trace;
}

}  // namespace

// The part reader takes and refuses what the toolkit's reader does, and reads the same names, attributes and texts.
TEST(PartXmlReader, ReadsAndRefusesAsTheToolkitReader) {
  // No case states its expected outcome: the toolkit's verdict decides, and the "refused" mark
  // only groups the list.
  const QByteArray cases[] = {
      R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><root><a x="1" y='2'/><b>text</b></root>)",
      "\xEF\xBB\xBF<root><t>BOM</t></root>",
      R"(<root><t>&lt;&gt;&amp;&quot;&apos;&#20013;&#x4E2D;&#x1F600;</t><a x="&amp;&#65;"/></root>)",
      "<root><t>one\r\ntwo\rthree\nfour</t><a x=\"a\tb\nc\r\nd\"/></root>",
      R"(<root><t><![CDATA[<not a tag> & ]]>tail</t><!-- note --><?pi data?></root>)",
      R"(<root><t>a<b>b</b><a>c</a>d</t></root>)",
      R"(<x:root xmlns:x="urn:x" xmlns="urn:d"><x:a x:x="p" y="q"/><t xml:space="preserve"> s </t></x:root>)",
      R"(<root  x = "1"   ><a/>  <b  /></root>  <!-- after -->  )",
      "<root><t>中文\xE2\x82\xAC</t></root>",
      // refused
      "",
      "   ",
      R"(<root><a></b></root>)",
      R"(<root><a>)",
      R"(<root><t>&nbsp;</t></root>)",
      R"(<root><t>&#0;</t></root>)",
      R"(<root><t>&#xD800;</t></root>)",
      R"(<root><t>& loose</t></root>)",
      R"(<root><a x=1/></root>)",
      R"(<root><a x="1" x="2"/></root>)",
      R"(<root><a x="<"/></root>)",
      R"(<root><a x="1"y="2"/></root>)",
      R"(<root><p:a/></root>)",
      R"(<root><a p:x="1"/></root>)",
      R"(<root/><root/>)",
      R"(<root/>text)",
      "<root><t>\xC3\x28</t></root>",
      "<root><t>\xED\xA0\x80</t></root>",
      "<root><t>\x01</t></root>",
      R"(<!DOCTYPE root><root/>)",
      R"(<root><t>a]]>b</t></root>)",
      R"(<root> <?xml version="1.0"?></root>)",
      R"(<root><1a/></root>)",
      R"(<root><a/ ></root>)",
      R"(<root><![CDATA[open</root>)",
  };
  for (const QByteArray& data : cases) {
    SCOPED_TRACE(data.toStdString());
    bool toolkitFailed = false;
    const QString expected = ToolkitTrace(data, toolkitFailed);
    bool failed = false;
    QString trace;
    try {
      // Throwing from the callback leaves the reading at the first failure, and the catch below
      // turns it into the same flag the toolkit's side sets.
      TPartXmlReader xml(data, [](const QString& reason, qint64) { throw std::runtime_error(reason.toStdString()); });
      trace = Trace(xml);
    } catch (const std::runtime_error&) {
      failed = true;
    }
    EXPECT_EQ(failed, toolkitFailed);
    // Traces are compared only when both readers accept the input; after a refusal there is no
    // complete trace to compare.
    if (!failed && !toolkitFailed) {
      EXPECT_EQ(trace, expected);
    }
  }
}

TEST(PartXmlReader, FailsWithTheLineAndTakesOnlyUtf8) {
  qint64 line = 0;
  QString reason;
  try {
    TPartXmlReader xml("<root>\n<a>\n\n<b></a></root>", [&](const QString& r, qint64 l) {
      reason = r;
      line = l;
      throw std::runtime_error("refused");
    });
    while (xml.Next()) {
    }
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(line, 4);
  EXPECT_FALSE(reason.isEmpty());

  EXPECT_TRUE(TPartXmlReader::Takes(R"(<?xml version="1.0" encoding="utf-8"?><a/>)"));
  EXPECT_TRUE(TPartXmlReader::Takes(R"(<?xml version='1.0' encoding='UTF-8'?><a/>)"));
  EXPECT_TRUE(TPartXmlReader::Takes("<a/>"));
  EXPECT_FALSE(TPartXmlReader::Takes(R"(<?xml version="1.0" encoding="GBK"?><a/>)"));
  // The length is given because the zero bytes of UTF-16 text would end a plain C string. This one
  // starts with a byte order mark, the next has none and starts with a zero byte.
  EXPECT_FALSE(TPartXmlReader::Takes(QByteArray("\xFF\xFE<\0a\0/\0>\0", 10)));
  EXPECT_FALSE(TPartXmlReader::Takes(QByteArray("\0<\0a\0/\0>", 8)));
}
