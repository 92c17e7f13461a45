#pragma once

// The exchange file as it is written: a stream, never a document held in memory. QXmlStreamWriter
// writes into a small text buffer that is encoded to UTF-16LE and handed to the device whenever it
// fills, so memory stays flat whatever the size of the file.
//
// The bytes are those the installations exchange: a byte-order mark FF FE, the declaration
// <?xml version="1.0" encoding="UTF-16"?>, every element on its own line indented by two blanks per
// level, lines ended by CR LF (one after the closing root tag too), an element without content as <X/>.
//
//   QFile file(path);
//   file.open(QIODevice::WriteOnly);
//   TOVLXMLDocument document(file, u"1.0.0.0 ВК7"_s, OVLUserSettings()->UserTimeZone());
//   document.WriteStartElement(u"TOVLExecutions"_s);   // a book element
//   ...                                               // objects through TOVLXMLProducer::SaveToXml
//   document.WriteEndElement();
//   document.Finish();                                // closes the root; EOVLXMLWriteError on a failed write
//
// Window thread only (like every use of the exchange files).

#include "Common/OVLExceptionsU.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QXmlStreamWriter>

// A failed write of an exchange file; the message is a finished user text.
class EOVLXMLWriteError : public Exception {
  OVL_CLASS(EOVLXMLWriteError)
 public:
  using Exception::Exception;
};

class TOVLXMLDocument final {
 public:
  // Writes the byte-order mark, the declaration and the start of the root OVLImport with its Version
  // and Format (2) to ADevice, which must be open for writing. AUserTimeZone: hours from Moscow time
  // that date-time values lose on the way into the file.
  TOVLXMLDocument(QIODevice& ADevice, const QString& AVersion, int AUserTimeZone);
  ~TOVLXMLDocument();
  TOVLXMLDocument(const TOVLXMLDocument&) = delete;
  TOVLXMLDocument& operator=(const TOVLXMLDocument&) = delete;

  void WriteStartElement(const QString& AName);
  void WriteAttribute(const QString& AName, const QString& AValue);
  void WriteEndElement();
  // An element holding AText; <AName/> when the text is empty. EOVLXMLWriteError for a text holding a
  // character XML cannot carry (U+0001, U+000B, a lone surrogate...).
  void WriteTextElement(const QString& AName, const QString& AText);
  // The position of the first character XML 1.0 cannot carry, -1 when there is none; its "U+XXXX".
  static qsizetype IllegalCharacterAt(const QString& AText);
  static QString IllegalCharacterText(const QString& AText, qsizetype AnIndex);
  void WriteEmptyElement(const QString& AName);

  int UserTimeZone() const { return FUserTimeZone; }

  // Closes every open element and the root, ends the last line and hands the rest to the device.
  void Finish();

  // The format number the root carries.
  static constexpr int Format = 2;

 private:
  // Encodes the buffered text once it holds at least AThreshold characters.
  void Flush(qsizetype AThreshold);

  QIODevice& FDevice;
  int FUserTimeZone;
  QString FText;
  QXmlStreamWriter FWriter;
  QByteArray FBytes;
  bool FLastWasCR = false;
  bool FFinished = false;
};
