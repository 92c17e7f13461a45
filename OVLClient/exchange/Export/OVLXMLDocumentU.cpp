#include "Export/OVLXMLDocumentU.h"

#include <QtEndian>

#include <cstring>

namespace {

// Large enough that the device sees few writes, small enough to stay in the cache.
constexpr qsizetype KFlushThreshold = 32 * 1024;

}  // namespace

OVL_DEFINE_CLASS(EOVLXMLWriteError, Exception)

TOVLXMLDocument::TOVLXMLDocument(QIODevice& ADevice, const QString& AVersion, int AUserTimeZone)
    : FDevice(ADevice), FUserTimeZone(AUserTimeZone), FWriter(&FText) {
  FText.reserve(KFlushThreshold + 4096);
  FBytes.reserve(2 * (KFlushThreshold + 4096) * 2);
  FBytes.append("\xFF\xFE", 2);
  // The writer declares no encoding when it writes into text; the declaration is ours. Auto-formatting
  // starts the root on the next line.
  FText += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>");
  FWriter.setAutoFormatting(true);
  FWriter.setAutoFormattingIndent(2);
  FWriter.writeStartElement(QStringLiteral("OVLImport"));
  FWriter.writeAttribute(QStringLiteral("Version"), AVersion);
  FWriter.writeAttribute(QStringLiteral("Format"), QString::number(Format));
}

TOVLXMLDocument::~TOVLXMLDocument() = default;

void TOVLXMLDocument::WriteStartElement(const QString& AName) { FWriter.writeStartElement(AName); }

void TOVLXMLDocument::WriteAttribute(const QString& AName, const QString& AValue) {
  FWriter.writeAttribute(AName, AValue);
}

void TOVLXMLDocument::WriteEndElement() {
  FWriter.writeEndElement();
  if (FText.size() >= KFlushThreshold) Flush(KFlushThreshold);
}

qsizetype TOVLXMLDocument::IllegalCharacterAt(const QString& AText) {
  const qsizetype size = AText.size();
  for (qsizetype i = 0; i < size; ++i) {
    const char16_t c = AText.at(i).unicode();
    if (c >= 0x20 && c < 0xD800) continue;
    if (c == 0x9 || c == 0xA || c == 0xD || (c >= 0xE000 && c <= 0xFFFD)) continue;
    if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(AText.at(i + 1).unicode())) {
      ++i;
      continue;
    }
    return i;
  }
  return -1;
}

QString TOVLXMLDocument::IllegalCharacterText(const QString& AText, qsizetype AnIndex) {
  return QStringLiteral("U+%1").arg(AText.at(AnIndex).unicode(), 4, 16, QLatin1Char('0')).toUpper();
}

void TOVLXMLDocument::WriteTextElement(const QString& AName, const QString& AText) {
  // The writer would drop the character, and the object would read back otherwise.
  if (const qsizetype at = IllegalCharacterAt(AText); at >= 0)
    throw EOVLXMLWriteError(
        QStringLiteral("Элемент %1 содержит символ %2, который нельзя записать в файл обмена.")
            .arg(AName, IllegalCharacterText(AText, at)));
  if (AText.isEmpty())
    FWriter.writeEmptyElement(AName);
  else
    FWriter.writeTextElement(AName, AText);
}

void TOVLXMLDocument::WriteEmptyElement(const QString& AName) { FWriter.writeEmptyElement(AName); }

void TOVLXMLDocument::Finish() {
  if (FFinished) return;
  FFinished = true;
  // Closes what is open and ends the last line.
  FWriter.writeEndDocument();
  Flush(0);
}

void TOVLXMLDocument::Flush(qsizetype AThreshold) {
  if (FText.size() < AThreshold || (FText.isEmpty() && FBytes.isEmpty())) return;
  // UTF-16LE, every line feed that does not already follow a carriage return made CR LF. A CR LF inside
  // a text stays as it is; a reader sees the same text either way.
  const char16_t* text = reinterpret_cast<const char16_t*>(FText.constData());
  const qsizetype length = FText.size();
  qsizetype extra = 0;
  for (qsizetype i = 0; i < length; ++i)
    if (text[i] == u'\n') ++extra;
  const qsizetype start = FBytes.size();
  FBytes.resize(start + 2 * (length + extra));
  char16_t* out = reinterpret_cast<char16_t*>(FBytes.data() + start);
  bool lastWasCR = FLastWasCR;
  qsizetype run = 0;  // characters copied as they are since the last line feed
  for (qsizetype i = 0; i < length; ++i) {
    const char16_t c = text[i];
    if (c == u'\n' && !lastWasCR) {
      std::memcpy(out, text + run, static_cast<size_t>(i - run) * 2);
      out += i - run;
      *out++ = u'\r';
      run = i;
    }
    lastWasCR = c == u'\r';
  }
  std::memcpy(out, text + run, static_cast<size_t>(length - run) * 2);
  out += length - run;
  FLastWasCR = lastWasCR;
  FBytes.resize(reinterpret_cast<char*>(out) - FBytes.constData());
  if constexpr (QSysInfo::ByteOrder == QSysInfo::BigEndian) {
    auto* units = reinterpret_cast<quint16*>(FBytes.data() + start);
    for (qsizetype i = 0; i < (FBytes.size() - start) / 2; ++i) units[i] = qToLittleEndian(units[i]);
  }
  FText.resize(0);
  const qint64 written = FDevice.write(FBytes);
  if (written != FBytes.size())
    throw EOVLXMLWriteError(QStringLiteral("Ошибка записи файла обмена: %1").arg(FDevice.errorString()));
  FBytes.resize(0);
}
