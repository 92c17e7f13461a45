// The device that leaves out the books an exchange reader skips: the reader sees through it exactly what
// it sees of the file itself outside those books, at the same lines and columns, errors included.

#include "Import/OVLXMLBookFilterU.h"

#include <QBuffer>
#include <QStringEncoder>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

bool IsRead(QStringView AName) { return AName == u"Read" || AName == u"Other"; }

// What the import's loop meets: every token outside the skipped books (blanks between books aside) with
// its place, then the reader's error and where it stood.
QStringList Walk(QIODevice& ADevice) {
  QXmlStreamReader reader(&ADevice);
  QStringList seen;
  QStringList tokens;
  int depth = 0;
  while (!reader.atEnd()) {
    reader.readNext();
    if (reader.isStartElement()) {
      ++depth;
      const QString name = reader.name().toString();
      if (depth == 2 && (!IsRead(name) || seen.contains(name))) {
        reader.skipCurrentElement();
        --depth;
        continue;
      }
      if (depth == 2) seen.append(name);
    }
    if (reader.isCharacters() && depth == 1) continue;
    tokens.append(
        u"%1 %2 '%3' %4:%5"_s
            .arg(reader.tokenString(), reader.qualifiedName().toString(), reader.text().left(40).toString())
            .arg(reader.lineNumber())
            .arg(reader.columnNumber()));
    if (reader.isEndElement()) --depth;
  }
  if (reader.hasError())
    tokens.append(
        u"error '%1' %2:%3"_s.arg(reader.errorString()).arg(reader.lineNumber()).arg(reader.columnNumber()));
  return tokens;
}

QByteArray Encoded(const QString& AText, QStringConverter::Encoding AnEncoding, bool AMark) {
  QStringEncoder encoder(AnEncoding,
                         AMark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
  return encoder(AText);
}

// Books read and left out side by side: one of a read name again, the left-out name nested inside a
// left-out book, its end tag inside a comment, a section, an instruction and an attribute, Cyrillic letters
// whose UTF-16 units hold the bytes of '<' and '>', CR LF and lone CR line ends, an element on the line a
// left-out book ends, letters beyond the basic plane before its end.
const QString KDocument =
    u"<?xml version=\"1.0\" encoding=\"%1\"?>\r\n"
    u"<!-- </Skipped> -->\n"
    u"<Root Format=\"2\">\n"
    u"  <Read><Item a=\"x > y\" b='\"'>мама мыла раму о</Item><Skipped>in</Skipped></Read>\n"
    u"  <Skipped attr=\"&lt;/Skipped> is text\" q='>'>\r\n"
    u"    <Item>ём</Item><!-- </Skipped> --><![CDATA[ </Skipped> <x> ]]>\r"
    u"    <Skipped><Skipped>nested</Skipped></Skipped><?pi </Skipped> ?>\n"
    u"    <Empty/><Item\n x=\"1\"\r\n/>\U0001F600 ё</Skipped>  <Other>after мо</Other>\n"
    u"  <Skipped/><Read>again</Read>\n"
    u"  <x:Read xmlns:x=\"urn:a\">prefixed</x:Read>\n"
    u"  <Last>\n    <Item>left out</Item>\n  </Last>"
    u"<Other>second</Other>\n"
    u"</Root>\n<!-- after -->\n"_s;

struct TCase {
  const char* Name;
  QByteArray Bytes;
  bool LeavesOut;
};

std::vector<TCase> Cases() {
  using E = QStringConverter;
  const QString utf16 = KDocument.arg(u"UTF-16"_s);
  const QString utf8 = KDocument.arg(u"UTF-8"_s);
  // Left-out books larger than the filter's read chunks, so that every construct may be cut.
  QString large = u"<Root>"_s;
  for (int i = 0; i < 60000; ++i)
    large += u"<Skipped><Item a=\"%1 > 0\">ёжик\r\n</Item><!--c--></Skipped>"_s.arg(i);
  large += u"<Read>"_s + QString(300000, u'м') + u"</Read><Huge>"_s;
  for (int i = 0; i < 40000; ++i) large += u"<Item><![CDATA[</Huge>]]></Item>\r"_s;
  large += u"</Huge><Other>end</Other></Root>"_s;
  return {
      {"UTF-16 with its mark", Encoded(utf16, E::Utf16LE, true), true},
      {"UTF-16 big-endian", Encoded(utf16, E::Utf16BE, true), true},
      {"UTF-8 with its mark", Encoded(utf8, E::Utf8, true), true},
      {"UTF-8 without a mark", Encoded(utf8, E::Utf8, false), true},
      {"UTF-8 without a declaration", Encoded(utf8.mid(utf8.indexOf(u"<!--")), E::Utf8, false), true},
      {"large, UTF-16", Encoded(large, E::Utf16LE, true), true},
      {"large, UTF-8", Encoded(large, E::Utf8, false), true},
      {"another encoding declared", Encoded(KDocument.arg(u"ISO-8859-1"_s), E::Latin1, false), false},
      {"UTF-16 declared over UTF-8 bytes", Encoded(utf16, E::Utf8, false), false},
      {"a tag closed by another name in a left-out book",
       Encoded(u"<Root><Read/><Skipped><a>\n<b></a></b></Skipped><Other/></Root>"_s, E::Utf16LE, true),
       false},
      {"a left-out book cut off", Encoded(u"<Root><Read/><Skipped><a>\n<b>"_s, E::Utf8, false), false},
      {"a comment left open", Encoded(u"<Root><Skipped><!-- </Skipped> <Other/></Root>"_s, E::Utf8, false),
       false},
      {"a quote left open", Encoded(u"<Root><Skipped a=\"</Skipped>\n<Other/></Root>"_s, E::Utf16LE, true),
       false},
      {"a document type", Encoded(u"<!DOCTYPE Root><Root><Skipped/></Root>"_s, E::Utf8, false), false},
      {"a root left open", Encoded(u"<Root><Skipped>x</Skipped><Read>"_s, E::Utf8, false), true},
      {"text after the root", Encoded(u"<Root><Skipped/></Root>text"_s, E::Utf16LE, true), true},
      {"an empty file", {}, false},
  };
}

TEST(XMLBookFilterTest, TheReaderSeesWhatItSeesOfTheFileOutsideTheLeftOutBooks) {
  for (const TCase& c : Cases()) {
    SCOPED_TRACE(c.Name);
    QBuffer plain;
    plain.setData(c.Bytes);
    plain.open(QIODevice::ReadOnly);
    const QStringList expected = Walk(plain);

    QBuffer source;
    source.setData(c.Bytes);
    source.open(QIODevice::ReadOnly);
    TOVLXMLBookFilter filter(source, IsRead);
    filter.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    EXPECT_EQ(Walk(filter), expected);
    EXPECT_EQ(filter.LeftOut() > 0, c.LeavesOut) << filter.LeftOut();
  }
}

}  // namespace
