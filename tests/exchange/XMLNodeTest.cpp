// The element trees of the reader: the text each element keeps, blanks that only indent children
// dropped, blanks of a text kept.

#include "Import/OVLXMLNodeU.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// The texts of the element and of its children, as "name=text" joined by "|".
QString Texts(const QString& AnXml) {
  QXmlStreamReader reader(AnXml);
  reader.readNextStartElement();
  const auto element = TOVLXMLNode::Read(reader);
  QStringList texts{element->Name() + u'=' + element->Text()};
  for (const TOVLXMLNode& child : element->Children()) texts.append(child.Name() + u'=' + child.Text());
  return texts.join(u'|');
}

TEST(XMLNodeTest, AnElementKeepsItsTextAndOnlyIndentingBlanksAreDropped) {
  const struct {
    const char16_t* Xml;
    const char16_t* Texts;
  } cases[] = {
      {u"<Item>\n  <Name>ПС-1</Name>\n  <Code>7</Code>\n</Item>", u"Item=|Name=ПС-1|Code=7"},
      {u"<Item>\n  <Name>  </Name>\n  <Empty/>\n</Item>", u"Item=|Name=  |Empty="},
      {u"<Item><Name> \n <!-- c --> \t </Name></Item>", u"Item=|Name= \n  \t "},
      {u"<Item><Name>  a &amp; b  </Name></Item>", u"Item=|Name=  a & b  "},
      {u"<Item><Name> <!-- c --> a</Name></Item>", u"Item=|Name=  a"},
      {u"<Item>  x <Name>a</Name> y </Item>", u"Item=  x  y |Name=a"},
      {u"<Item>  <Name>a</Name> y </Item>", u"Item=   y |Name=a"},
      {u"<Item>   </Item>", u"Item=   "},
  };
  for (const auto& test : cases)
    EXPECT_EQ(Texts(QString::fromUtf16(test.Xml)), QString::fromUtf16(test.Texts))
        << QString::fromUtf16(test.Xml).toStdString();

  // Read one after another into the same tree, each element gives what it gives alone: nothing of the
  // larger ones before it (children, attributes, texts) stays behind.
  QString all = u"<Book>"_s;
  for (const auto& test : cases) all += QString::fromUtf16(test.Xml);
  all += u"<Item a=\"1\"><Name>x<Sub/></Name><B/><C>c</C></Item><Item><B/></Item></Book>"_s;
  QXmlStreamReader reader(all);
  reader.readNextStartElement();
  TOVLXMLNode scratch;
  QStringList expected, got;
  for (const auto& test : cases) expected << QString::fromUtf16(test.Texts);
  expected << u"Item=|Name=x|B=|C=c"_s << u"Item=|B="_s;
  while (reader.readNextStartElement()) {
    TOVLXMLNode::ReadInto(reader, scratch);
    QStringList texts{scratch.Name() + u'=' + scratch.Text()};
    for (const TOVLXMLNode& child : scratch.Children()) texts.append(child.Name() + u'=' + child.Text());
    got << texts.join(u'|');
    if (got.size() == expected.size()) {
      EXPECT_FALSE(scratch.HasAttribute(u"a"_s));
      EXPECT_TRUE(scratch.Children().front().Children().empty());
      // A copy holds what the tree holds.
      const auto copy = scratch.Copy();
      EXPECT_EQ(copy->Children().size(), 1u);
      EXPECT_EQ(copy->Children().front().Name(), u"B"_s);
    }
  }
  EXPECT_EQ(got, expected);
}

}  // namespace
