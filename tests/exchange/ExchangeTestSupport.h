#pragma once

// The registered books as at start, held in memory only, with the exchange writers registered, and the
// user's time zone set for the test. Written documents come back as text for assertions.
//
//   class FooTest : public ExchangeFixture {};
//   TEST_F(FooTest, X) {
//     auto* type = Book<TOVLOrganizationTypes>()->Add();  ...
//     const QString xml = WriteObjects({type});          // the whole file, decoded
//   }

#include "Classifiers/BaseClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLIdlePeriodClassifierU.h"
#include "ModelServices/OVLModelRegistrationU.h"
#include "Common/OVLObjectStorageU.h"
#include "Common/OVLUserSettingsU.h"
#include "Export/OVLXMLProcessorsU.h"
#include "Import/OVLImportHelperU.h"
#include "Import/OVLImportProcessorsU.h"
#include "Import/OVLImportVerifiersU.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QUuid>

#include <gtest/gtest.h>

#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& AText, std::ostream* AStream) {
  *AStream << '"' << AText.toStdString() << '"';
}

class ExchangeFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ClassifiersController()->Clear();
    RegisterModelClasses();
    // Nothing here reaches a database.
    SetClassifierStorage(nullptr);
    if (OVLXMLProcessorsController()->GetXMLProcessorsCount() == 0) OVLRegisterXMLProcessors();
    if (!OVLImportHelper()->GetImportProcessor(TOVLIdlePeriod::ClassInfo())) {
      OVLRegisterImportProcessors();
      OVLRegisterImportVerifiers();
    }
    FZone = OVLUserSettings()->UserTimeZone();
    OVLUserSettings()->SetUserTimeZone(0);
  }
  void TearDown() override {
    OVLImportHelper()->Clear();
    OVLUserSettings()->SetUserTimeZone(FZone);
    ClassifiersController()->Clear();
    OVLSetUserSettingsItemProvider(nullptr);
    SetClassifierStorage(nullptr);
  }

  template <class TBook>
  static TBook* Book() {
    return ClassifiersController()->Get<TBook>();
  }

  // A fixed GUID from a small number, so that files compare byte for byte.
  static QUuid Guid(int ANumber) {
    return QUuid(QStringLiteral("{00000000-0000-0000-0000-%1}").arg(ANumber, 12, 10, QLatin1Char('0')));
  }

  static QByteArray WriteBytes(const QList<const TObject*>& AObjects,
                               const QString& AVersion = QStringLiteral("1.0.0.0 ВК7")) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    OVLXMLProducer()->SaveObjectsToXml(buffer, AObjects, AVersion);
    return buffer.data();
  }
  // The file decoded from UTF-16 (the byte-order mark dropped), line ends as they are.
  static QString Decode(const QByteArray& ABytes) {
    QStringDecoder decoder(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless);
    QString text = decoder(ABytes);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return text;
  }
  // Reads a file given as text (written as UTF-16 with its mark, as installations write it).
  static void Load(const QString& AText) {
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(AText.utf16()), AText.size() * 2);
    LoadBytes(bytes);
  }
  static void LoadBytes(const QByteArray& ABytes) {
    QBuffer buffer;
    buffer.setData(ABytes);
    buffer.open(QIODevice::ReadOnly);
    OVLImportHelper()->LoadImportData(buffer);
  }
  static QList<TOVLImportItem*> Items(TClass AClass) { return OVLImportHelper()->GetImportItems(AClass); }

  static QString WriteObjects(const QList<const TObject*>& AObjects) { return Decode(WriteBytes(AObjects)); }

  // One object written into a bare book element: its element, each line without its indent and ending.
  static QStringList WriteLines(const TObject* AnObject, const TOVLImportItem* AnImportItem = nullptr) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
      TOVLXMLDocument document(buffer, QString(), OVLUserSettings()->UserTimeZone());
      document.WriteStartElement(QStringLiteral("Book"));
      OVLXMLProducer()->SaveToXml(document, AnObject, AnImportItem);
      document.WriteEndElement();
      document.Finish();
    }
    QStringList lines = Decode(buffer.data()).split(QStringLiteral("\r\n"));
    for (QString& line : lines) line = line.trimmed();
    const qsizetype start = lines.indexOf(QStringLiteral("<Book>"));
    if (start < 0) return {};  // <Book/>: nothing was written
    return lines.mid(start + 1, lines.lastIndexOf(QStringLiteral("</Book>")) - start - 1);
    return lines;
  }

 private:
  int FZone = 0;
};
