/*
 * Exercises TXmlDocument and TXmlNode through their public calls: loading from buffers and files,
 * and writing back to both. The loading tests feed bytes and inspect the node tree that results;
 * the writing test builds a tree, compares the exact bytes and then loads them again. Input that
 * must be refused is expected to raise EXmlError, and where several causes are possible the
 * message is checked to tell which one applied. The tests share only a constant sample and a
 * loading helper, so they do not depend on their order.
 */
#include "Platform/TextCodec.h"
#include "Platform/XmlDocument.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A failed load leaves through the exception of LoadFromBuffer, so a call can be wrapped directly
// in EXPECT_THROW.
TXmlDocument Loaded(const QByteArray& data) {
  TXmlDocument document;
  document.LoadFromBuffer(data);
  return document;
}

// Each oddity here is used below: padding around FJM_0001 for trimming, markup inside a CDATA
// section, an escaped ampersand, spaces around the number 2, a TYPE that is no number, and
// comments both outside and inside the root.
const char* const kFeedback = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- the answer -->
<taxML xmlns="http://www.example.com/dataspec/" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:type="fkxx">
  <!-- a comment among the children -->
  <SBFKBODY>
    <jywysbh>  FJM_0001  </jywysbh>
    <fkxx><![CDATA[申报成功 <ok>]]></fkxx>
  </SBFKBODY>
  <RepType TYPE=" 2 " CAPTION="附表 &amp; 其他"/>
  <RepType TYPE="x"/>
</taxML>)";

TEST(XmlDocument, ChildrenByNameAttributesAndTrimmedTexts) {
  const TXmlDocument document = Loaded(kFeedback);
  const TXmlNode root = document.DocumentElement();
  // An empty node converts to false, and the ASSERT stops the test here because NodeName on such a
  // node throws, as the last check shows.
  ASSERT_TRUE(root);
  EXPECT_EQ(root.NodeName(), QStringLiteral("taxML"));
  EXPECT_EQ(root.Attribute(QStringLiteral("xsi:type")), QStringLiteral("fkxx"));
  EXPECT_EQ(root.Attribute(QStringLiteral("xmlns")), QStringLiteral("http://www.example.com/dataspec/"));
  // The three are SBFKBODY and the two RepType elements, so the line breaks and indentation
  // between them do not count as children either.
  EXPECT_EQ(root.ChildCount(), 3);  // comments are not kept

  // Element names are matched without regard to case unless Qt::CaseSensitive is passed. Attribute
  // names differ: CAPTION is not found as "caption" further down.
  const TXmlNode body = root.ChildNode(QStringLiteral("sbfkbody"));
  ASSERT_TRUE(body);
  EXPECT_FALSE(root.ChildNode(QStringLiteral("sbfkbody"), Qt::CaseSensitive));
  EXPECT_EQ(body.ParentNode(), root);
  EXPECT_EQ(body.ChildNode(QStringLiteral("JYWYSBH")).Text(), QStringLiteral("FJM_0001"));
  EXPECT_EQ(body.ChildNode(QStringLiteral("fkxx")).Text(), QStringLiteral("申报成功 <ok>"));
  // An element's text takes in neither the text of its children nor the white space around them.
  EXPECT_EQ(body.Text(), QString());
  EXPECT_FALSE(body.ChildNode(QStringLiteral("none")));
  // The body has children 0 and 1; an index past the end gives an empty node, not an exception.
  EXPECT_FALSE(body.Child(2));

  const QList<TXmlNode> types = root.ChildNodes(QStringLiteral("reptype"));
  ASSERT_EQ(types.size(), 2);
  // The value is " 2 ", so the conversion has to accept surrounding spaces.
  EXPECT_EQ(types[0].AttributeAsInteger(QStringLiteral("TYPE")), 2);
  EXPECT_EQ(types[0].Attribute(QStringLiteral("CAPTION")), QStringLiteral("附表 & 其他"));
  EXPECT_FALSE(types[0].HasAttribute(QStringLiteral("caption")));
  // A missing attribute reads as empty text, but asking for it as an integer throws, just as a
  // value like "x" does. A caller with an optional number must test HasAttribute first.
  EXPECT_EQ(types[0].Attribute(QStringLiteral("CODE")), QString());
  EXPECT_THROW(types[1].AttributeAsInteger(QStringLiteral("TYPE")), EXmlError);
  EXPECT_THROW(types[1].AttributeAsInteger(QStringLiteral("CODE")), EXmlError);
  EXPECT_THROW(TXmlNode().NodeName(), EXmlError);
}

TEST(XmlDocument, RefusesDocumentTypesAndMalformedText) {
  // The first three carry a document type, with or without entities of their own; the others are
  // plain text that is not well formed.
  const std::pair<const char*, const char*> cases[] = {
      {"external entity", R"(<?xml version="1.0"?>
<!DOCTYPE root [<!ENTITY secret SYSTEM "file:///etc/passwd">]>
<root>&secret;</root>)"},
      {"internal entities", R"(<?xml version="1.0"?>
<!DOCTYPE root [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">]>
<root>&b;</root>)"},
      {"external document type", R"(<!DOCTYPE root SYSTEM "http://127.0.0.1:9/root.dtd"><root/>)"},
      {"empty", ""},
      {"unclosed", "<root><a></root>"},
      {"two roots", "<a/><b/>"},
      {"undeclared entity", "<root>&secret;</root>"},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    TXmlDocument document;
    try {
      document.LoadFromBuffer(text);
      // ADD_FAILURE records the failure without leaving the test, so the remaining cases still
      // run.
      ADD_FAILURE() << "loaded";
    } catch (const EXmlError& e) {
      // The prefix is required for each case, the empty buffer included, so the refusal has to
      // come with a position.
      EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Line "))) << e.Message().toStdString();
      // The text is how the system's password file usually starts; finding it in the message would
      // mean the external entity had been resolved.
      EXPECT_FALSE(e.Message().contains(QStringLiteral("root:x:0"))) << "a file was read";
    }
  }
  QByteArray deep;
  for (int i = 0; i < 1001; ++i) deep += "<a>";
  EXPECT_THROW(Loaded(deep), EXmlError);
}

TEST(XmlDocument, BoundsTheSizeAndTheAttributesBeforeParsing) {
  // Two attributes give <root a0="v" a1="v"/>. The numbered names keep the attributes distinct, so
  // a refusal cannot come from a repeated name.
  const auto element = [](int attributes, const char* quote = "\"") {
    QByteArray xml = "<root";
    for (int i = 0; i < attributes; ++i) xml += " a" + QByteArray::number(i) + "=" + quote + "v" + quote;
    return xml + "/>";
  };
  // The bytes FF FE announce little-endian UTF-16, which a raw copy of the string's 16-bit units
  // matches on a little-endian machine. Each unit takes two bytes, hence size() * 2.
  const auto utf16 = [](const QByteArray& xml) {
    const QString text = QString::fromUtf8(xml);
    return QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  };
  struct Case {
    const char* name;
    QByteArray data;
    bool loads;
  };
  const Case cases[] = {
      {"at the limit", element(kMaxXmlAttributes), true},
      {"past the limit", element(kMaxXmlAttributes + 1), false},
      {"past the limit in single quotes", element(kMaxXmlAttributes + 1, "'"), false},
      {"past the limit in UTF-16", utf16(element(kMaxXmlAttributes + 1)), false},
      // Equal signs that are no attributes do not count.
      {"signs in values, texts, comments and sections",
       "<root a=\"" + QByteArray(1000, '=') + "\">" + QByteArray(1000, '=') + "<!-- " + QByteArray(1000, '=') +
           " --><![CDATA[" + QByteArray(1000, '=') + "]]><?pi " + QByteArray(1000, '=') + "?></root>",
       true},
      // One megabyte of attributes is refused at once, not after minutes.
      {"a hundred thousand attributes", element(100000), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TXmlDocument document;
    if (c.loads) {
      EXPECT_NO_THROW(document.LoadFromBuffer(c.data));
      continue;
    }
    try {
      document.LoadFromBuffer(c.data);
      ADD_FAILURE() << "loaded";
    } catch (const EXmlError& e) {
      // The wording matters: any other parse error would also be an EXmlError, and only this text
      // shows that the bound on attributes stopped the load. The number is spelled out, so it has
      // to agree with the loader's message.
      EXPECT_TRUE(e.Message().contains(QStringLiteral("more than 256 attributes"))) << e.Message().toStdString();
    }
  }

  // A file past the size limit is refused before it is read.
  QTemporaryDir folder;
  QFile large(folder.filePath(QStringLiteral("large.xml")));
  ASSERT_TRUE(large.open(QIODevice::WriteOnly));
  // One byte over is the smallest size that must be refused.
  ASSERT_TRUE(large.resize(kMaxXmlDocumentSize + 1));  // sparse: costs no disk
  large.close();
  try {
    TXmlDocument().LoadFromFile(large.fileName());
    ADD_FAILURE() << "loaded";
  } catch (const EXmlError& e) {
    // A file of unwritten bytes is no XML either, so only the message shows that the size was the
    // reason.
    EXPECT_TRUE(e.Message().contains(QStringLiteral("larger than"))) << e.Message().toStdString();
  }
}

TEST(XmlDocument, ReadsTheDeclaredCharacterSet) {
  const QString text = QStringLiteral("<root name=\"张三\"><item>税款 €</item></root>");
  // The euro sign is not part of GB2312, yet that case is encoded as GBK and must still read back,
  // so the declared gb2312 has to be decoded with the wider set. It also varies the quotes, the
  // letter case and the line break after the declaration.
  const std::pair<const char*, QByteArray> cases[] = {
      {"GBK", EncodeText(QStringLiteral("<?xml version=\"1.0\" encoding=\"GBK\"?>") + text, "GBK")},
      {"GB2312", EncodeText(QStringLiteral("<?xml version='1.0' encoding='gb2312'?>\r\n") + text, "GBK")},
      {"GB18030", EncodeText(QStringLiteral("<?xml version=\"1.0\" encoding=\"GB18030\"?>") + text, "GB18030")},
      {"UTF-8 without declaration", text.toUtf8()},
      {"UTF-16 with a byte-order mark",
       QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2)},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    // The temporary document is gone after this statement, so a node must stay usable without the
    // TXmlDocument it came from.
    const TXmlNode root = Loaded(bytes).DocumentElement();
    EXPECT_EQ(root.Attribute(QStringLiteral("name")), QStringLiteral("张三"));
    EXPECT_EQ(root.ChildNode(QStringLiteral("item")).Text(), QStringLiteral("税款 €"));
  }
  EXPECT_THROW(Loaded(R"(<?xml version="1.0" encoding="NO-SUCH-SET"?><root/>)"), EXmlError);
}

TEST(XmlDocument, WritesTheDocumentInTheChosenCharacterSet) {
  TXmlDocument document;
  TXmlNode root = document.CreateDocumentElement(QStringLiteral("taxML"));
  root.SetAttribute(QStringLiteral("xsi:type"), QStringLiteral("sbbzftjrequest"));
  root.SetAttribute(QStringLiteral("bbh"), QStringLiteral("String"));
  root.SetAttribute(QStringLiteral("bbh"), QStringLiteral("\"1.0\"\n"));  // replaces the value
  root.AddChild(QStringLiteral("jywysbh")).SetText(QStringLiteral("A&B <税> 😀"));
  // Inserted at 0, head comes out before jywysbh although it was added later.
  root.InsertChild(0, QStringLiteral("head")).SetAttribute(QStringLiteral("count"), 3);
  root.AddChild(QStringLiteral("empty"));

  // Attributes keep the order in which they were first set, so the replaced bbh stays second. The
  // line feed must be written as &#10;, because a parser turns a literal line break in an
  // attribute into a space.
  const QString body = QStringLiteral(
      "<taxML xsi:type=\"sbbzftjrequest\" bbh=\"&quot;1.0&quot;&#10;\"><head count=\"3\"/>"
      "<jywysbh>A&amp;B &lt;税&gt; 😀</jywysbh><empty/></taxML>");
  EXPECT_EQ(document.SaveToBuffer(),
            (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n") + body).toUtf8());
  // GBK has no code for the emoji U+1F600, so it is written as the reference &#128512;, its
  // decimal value, and nothing is lost.
  const QByteArray gbk = document.SaveToBuffer("GBK");
  EXPECT_EQ(gbk, EncodeText(QStringLiteral("<?xml version=\"1.0\" encoding=\"GBK\"?>\r\n") +
                                QString(body).replace(QStringLiteral("😀"), QStringLiteral("&#128512;")),
                            "GBK"));

  // Read back, the GBK file gives the same document.
  const TXmlNode read = Loaded(gbk).DocumentElement();
  EXPECT_EQ(read.Attribute(QStringLiteral("bbh")), QStringLiteral("\"1.0\"\n"));
  EXPECT_EQ(read.Child(0).AttributeAsInteger(QStringLiteral("count")), 3);
  EXPECT_EQ(read.ChildNode(QStringLiteral("jywysbh")).Text(), QStringLiteral("A&B <税> 😀"));

  QTemporaryDir folder;
  const QString fileName = folder.filePath(QStringLiteral("request.xml"));
  document.SaveToFile(fileName, "GBK");
  TXmlDocument fromFile;
  fromFile.LoadFromFile(fileName);
  // Loading and saving again must give the same bytes, which covers attribute order and escapes as
  // well as content.
  EXPECT_EQ(fromFile.SaveToBuffer("GBK"), gbk);
  // Reading a missing file raises EXmlError, while writing into a missing folder raises
  // EInOutError, so callers of the two need different handlers.
  EXPECT_THROW(fromFile.LoadFromFile(folder.filePath(QStringLiteral("missing.xml"))), EXmlError);
  EXPECT_THROW(document.SaveToFile(folder.filePath(QStringLiteral("no/such/folder.xml"))), EInOutError);
}

TEST(XmlDocument, RefusesWhatCannotBeWritten) {
  TXmlDocument document;
  // There is no document element yet, and a document without one cannot be saved.
  EXPECT_THROW(document.SaveToBuffer(), EXmlError);
  TXmlNode root = document.CreateDocumentElement(QStringLiteral("root"));
  // Names are checked at the moment they are given, unlike the text below, which is only refused
  // on saving.
  EXPECT_THROW(root.AddChild(QStringLiteral("a b")), EXmlError);
  EXPECT_THROW(root.AddChild(QStringLiteral("1a")), EXmlError);
  EXPECT_THROW(root.SetAttribute(QStringLiteral("x=\"y"), QStringLiteral("v")), EXmlError);
  EXPECT_THROW(document.SaveToBuffer("NO-SUCH-SET"), EXmlError);
  // XML 1.0 cannot hold U+0007, not even as a reference. This step comes last because the document
  // cannot be saved from here on, which would hide the cause of the refused character set above.
  root.SetText(QStringLiteral("bell \a"));
  EXPECT_THROW(document.SaveToBuffer(), EXmlError);
}

}  // namespace
