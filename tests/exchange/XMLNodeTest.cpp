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
}

}  // namespace
