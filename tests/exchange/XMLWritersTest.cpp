// The exchange file as the writers produce it: a small installation against a golden file, byte for
// byte, and the rules that one file does not show at a glance.

#include "ExchangeInstallation.h"
#include "Export/OVLXMLDocumentU.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class XMLWritersTest : public ExchangeInstallationFixture {};

// The macro has to expand to a string literal, because the path is formed by joining adjacent
// literals.
const QString KGolden = QStringLiteral(OVL_TEST_FIXTURES "/exchange/installation.xml");

TEST_F(XMLWritersTest, TheInstallationMatchesTheGoldenFileByteForByte) {
  const QByteArray written = WriteBytes(Installation());
  // With the variable set, even to an empty value, the golden file is replaced first and then read
  // back. The comparison below then holds by construction, and the change has to be judged from
  // the difference in the golden file itself.
  if (qEnvironmentVariableIsSet("OVL_UPDATE_GOLDEN")) {
    // Local to this block, so that the file is flushed and closed before the same path is opened
    // for reading.
    QFile out(KGolden);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(written);
  }
  QFile golden(KGolden);
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
  const QByteArray expected = golden.readAll();
  EXPECT_EQ(Decode(written), Decode(expected));  // a readable difference first
  // Equal texts can still come from different bytes, so the raw contents, encoding mark included,
  // decide.
  EXPECT_EQ(written, expected);
}

TEST_F(XMLWritersTest, TheFileStartsWithTheMarkAndTheDeclarationAndHoldsEveryBookInOrder) {
  // No objects are handed over, yet the file still has an element for each registered book.
  const QByteArray bytes = WriteBytes({});
  ASSERT_GE(bytes.size(), 2);
  // FF FE is the byte order mark of little-endian UTF-16. The length is passed explicitly so that
  // the array is exactly these two bytes.
  EXPECT_EQ(bytes.left(2), QByteArray("\xFF\xFE", 2));
  const QString text = Decode(bytes);
  EXPECT_TRUE(
      text.startsWith(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n"
                      u"<OVLImport Version=\"1.0.0.0 ВК7\" Format=\"2\">\r\n"_s));
  EXPECT_TRUE(text.endsWith(u"</OVLImport>\r\n"_s));
  // Matches a line feed with anything but a carriage return before it, so one bare line end in the
  // file is enough to fail.
  EXPECT_FALSE(text.contains(QRegularExpression(u"[^\r]\n"_s)));

  QStringList books;
  QXmlStreamReader reader(text);
  // Steps into the root. From here each further call stops at a child of the root, because the
  // loop skips the whole subtree of the book it has just named, and the loop ends at the root's
  // end tag.
  reader.readNextStartElement();
  while (reader.readNextStartElement()) {
    books.append(reader.name().toString());
    EXPECT_TRUE(reader.isStartElement());
    reader.skipCurrentElement();
  }
  QStringList registered;
  for (int i = 0; i < ClassifiersController()->GetItemCount(); ++i)
    registered.append(ClassifiersController()->GetItem(i)->ClassName());
  // The fixed count and the fixed position 11 stand beside the comparison with the registry, which
  // would also hold if a book were dropped or moved in the registry itself. Adding a book means
  // changing the count.
  EXPECT_EQ(books.size(), 34);
  EXPECT_EQ(books, registered);
  EXPECT_EQ(books.value(11), u"TOVLStaffCulpabilitys"_s);
  EXPECT_TRUE(text.contains(u"  <TOVLEventCards/>\r\n"_s));
}

TEST_F(XMLWritersTest, ExternalNumberCarriesTheSendersIdUnlessTheCardHasNone) {
  // The saved card is written with 57; the card not yet saved has no ID to send and keeps its own
  // number, A-13.
  const QStringList saved = WriteLines(Card);
  EXPECT_TRUE(saved.contains(u"<ExternalNumber>57</ExternalNumber>"_s));
  const QStringList unsaved = WriteLines(NewCard);
  EXPECT_TRUE(unsaved.contains(u"<ExternalNumber>A-13</ExternalNumber>"_s));
}

TEST_F(XMLWritersTest, DateTimesAreMoscowTimeAndCalendarDatesStayAsTheyAre) {
  const QStringList card = WriteLines(Card);
  // Index 1 is the line after the item's opening one. value() gives an empty string past the end,
  // so output that is too short fails the comparison and does not stop the program.
  EXPECT_EQ(card.value(1), u"<Timestamp>01.03.2024 8:00:00</Timestamp>"_s);
  EXPECT_EQ(WriteLines(NewCard).value(1), u"<Timestamp>02.03.2024</Timestamp>"_s);
  const QStringList complex = WriteLines(Complex);
  // The start of a complex is a moment and takes the shift, which here lands on 22:00. The device
  // below has an element of the same name holding a calendar date, so the form depends on the
  // class and not on the element name.
  EXPECT_EQ(complex.value(1), u"<StartDate>30.04.2010 22:00:00</StartDate>"_s);
  EXPECT_EQ(complex.value(2), u"<StopDate>30.12.1899</StopDate>"_s);  // unset, not shifted
  const QStringList device = WriteLines(Device);
  EXPECT_EQ(device.value(1), u"<StartDate>15.07.2012</StartDate>"_s);
  EXPECT_EQ(device.value(2), u"<StopDate>30.12.1899</StopDate>"_s);
}

TEST_F(XMLWritersTest, AnEnergyObjectWithoutVoltageHasNoVoltageButAnEmptyName) {
  const QStringList withVoltage = WriteLines(Object);
  EXPECT_TRUE(withVoltage.contains(u"<Voltage>0.4</Voltage>"_s));
  const QStringList without = WriteLines(Unnamed);
  // filter() looks for the substring, so the tag counts whatever its content or ending. A missing
  // reference leaves no element at all, while an empty name is still written as an empty one.
  EXPECT_FALSE(without.filter(u"<Voltage"_s).size());
  EXPECT_TRUE(without.contains(u"<Name/>"_s));
  EXPECT_FALSE(without.filter(u"<EnergyObjectType"_s).size());
}

TEST_F(XMLWritersTest, EveryCardEndsWithAConflictsElementEvenWithoutAnImportItem) {
  // The casts give the braced list one element type; pointers to different card classes would not
  // deduce a common one.
  for (const TObject* card :
       {static_cast<const TObject*>(FunctionCard), static_cast<const TObject*>(DeviceCard),
        static_cast<const TObject*>(ComplexCard)}) {
    const QStringList lines = WriteLines(card);
    SCOPED_TRACE(card->ClassName().toStdString());
    // The next check reads the line before the last, so shorter output has to stop the test here.
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.value(lines.size() - 2), u"<Conflicts/>"_s);
    EXPECT_EQ(lines.last(), u"</Item>"_s);
  }
}

TEST_F(XMLWritersTest, ALineWithoutCulpabilityIsLeftOutAndTheOthersKeepTheirParts) {
  const QStringList lines = WriteLines(FunctionCard);
  // The element name is part of the file format and is the same one that groups the staff
  // decisions inside Conflicts.
  const qsizetype start = lines.indexOf(u"<StaffCulpubilities>"_s);
  const qsizetype end = lines.indexOf(u"</StaffCulpubilities>"_s);
  ASSERT_GE(start, 0);
  // The second item has a culpability only: its missing category and organisation are left out,
  // not written as empty elements. The line without a culpability leaves no empty item behind.
  const QStringList expected = {
      u"<Item>"_s,
      u"<StaffCulpability>Ошибка</StaffCulpability>"_s,
      u"<StaffCategory>00</StaffCategory>"_s,
      u"<Organization>Филиал</Organization>"_s,
      u"</Item>"_s,
      u"<Item>"_s,
      u"<StaffCulpability>Ошибка</StaffCulpability>"_s,
      u"</Item>"_s,
  };
  // Cuts out what lies strictly between the two tags: with start 3 and end 12 it takes eight lines
  // from index 4.
  EXPECT_EQ(lines.mid(start + 1, end - start - 1), expected);
}

TEST_F(XMLWritersTest, AnObjectWithoutWriterAddsNothing) {
  // The object gives no lines, but its book still appears in the file as an empty element.
  EXPECT_TRUE(WriteLines(Accounting).isEmpty());
  const QString text = WriteObjects({Accounting});
  EXPECT_TRUE(text.contains(u"<TOVLTechnologicalAccountings/>"_s));
}

TEST_F(XMLWritersTest, ObjectsKeepTheOrderTheyAreHandedOver) {
  // Created after the cabinet and handed over before it, so writing in the order of the book would
  // put the two the other way round.
  auto* second = Named<TOVLExecution>(Book<TOVLExecutions>()->Add(), u"Панель"_s);
  const QString text = WriteObjects({second, Cabinet});
  EXPECT_LT(text.indexOf(u"Панель"_s), text.indexOf(u"Шкаф"_s));
}

// Decisions: grouped inside a card, under their own names on the item written at the top level.
TEST_F(XMLWritersTest, GroupedDecisionsGiveOneChildInACardAndNamedChildrenAtTheTop) {
  TOVLImportItem item;
  item.SetImportObject(FunctionCard);
  // The two staff attributes belong to one group and give a single child inside the card. Comment
  // belongs to no group and keeps its own name in both places.
  item.SetAttributeDiffAction(u"StaffCulpabilitiesShortNameEx"_s, daUseImported);
  item.SetAttributeDiffAction(u"StaffCategoriesShortNameEx"_s, daUseImported);
  item.SetAttributeDiffAction(u"Comment"_s, daUseOriginal);
  const QStringList lines = WriteLines(&item, &item);
  // One line more than expected: the eleventh from the end precedes the card's Conflicts element
  // and is dropped by mid(1) below.
  const QStringList tail = lines.mid(lines.size() - 11);
  const QStringList expected = {
      u"<Conflicts>"_s,
      u"<StaffCulpubilities>daUseImported</StaffCulpubilities>"_s,
      u"<Comment>daUseOriginal</Comment>"_s,
      u"</Conflicts>"_s,
      u"<Conflicts>"_s,
      u"<StaffCulpabilitiesShortNameEx>daUseImported</StaffCulpabilitiesShortNameEx>"_s,
      u"<StaffCategoriesShortNameEx>daUseImported</StaffCategoriesShortNameEx>"_s,
      u"<Comment>daUseOriginal</Comment>"_s,
      u"</Conflicts>"_s,
      u"</Item>"_s,
  };
  EXPECT_EQ(tail.mid(1), expected);
}

TEST_F(XMLWritersTest, TheGroupsOfEachCardClassComeFromItsMarkers) {
  const QHash<QString, QString> common = {
      {u"EstimationShortNameEx"_s, u"Estimation"_s},
      {u"TechnicalReasonsShortName"_s, u"TechnicalReasons"_s},
      {u"StaffCulpabilitiesShortNameEx"_s, u"StaffCulpubilities"_s},
      {u"StaffCategoriesShortNameEx"_s, u"StaffCulpubilities"_s},
      {u"OrganizationsShortNameEx"_s, u"StaffCulpubilities"_s},
  };
  // A copy that grows by two entries; the insertions leave common at its five, which the device
  // and complex cards are compared with.
  QHash<QString, QString> function = common;
  function.insert(u"ShortCircuitFormShortName"_s, u"ShortCircuit"_s);
  function.insert(u"ShortCircuitPlaceShortName"_s, u"ShortCircuit"_s);
  // A class without a writer, or with a writer of another kind, gives a null pointer and so an
  // empty map. That differs from both expected maps and shows as a failed comparison instead of a
  // crash.
  auto mapOf = [](TClass AClass) {
    const auto* writer = dynamic_cast<const TOVLXMLBaseEstimatedCardClassifierItemProcessor*>(
        OVLXMLProcessorsController()->GetXMLProcessorByServicedClass(AClass));
    return writer ? writer->ConflictPropertyMap() : QHash<QString, QString>();
  };
  EXPECT_EQ(mapOf(TOVLFunctionCard::ClassInfo()), function);
  EXPECT_EQ(mapOf(TOVLSecondEquipmentCard::ClassInfo()), common);
  EXPECT_EQ(mapOf(TOVLSecondEquipmentTypeCard::ClassInfo()), common);
}

TEST_F(XMLWritersTest, AnEventCardItemHandsEachSubCardTheDecisionsOfItsCounterpart) {
  // The stored counterparts of the function card (same GUID) and of the device card (same device).
  TOVLFunctionCard storedFunction;
  storedFunction.SetGUID(FunctionCard->GetGUID());
  TOVLSecondEquipmentCard storedDevice(nullptr, Device, false);
  // Declared after the stored cards and therefore destroyed before them, while its children still
  // point at them.
  TOVLImportItem item;
  item.SetImportObject(Card);
  item.SetAttributeDiffAction(u"Description"_s, daUseImported);
  // The parent takes the child over; the returned pointer is for filling it in and must not be
  // deleted.
  TOVLImportItem* functionItem = item.AddChildItem(std::make_unique<TOVLImportItem>());
  functionItem->SetOriginalObject(&storedFunction);
  // The two decisions of this group differ on purpose, so that the single child written for them
  // shows which one counts: the text below holds that of the place.
  functionItem->SetAttributeDiffAction(u"ShortCircuitFormShortName"_s, daUseOriginal);
  functionItem->SetAttributeDiffAction(u"ShortCircuitPlaceShortName"_s, daUseImported);
  TOVLImportItem* deviceItem = item.AddChildItem(std::make_unique<TOVLImportItem>());
  deviceItem->SetOriginalObject(&storedDevice);
  deviceItem->SetAttributeDiffAction(u"EstimationShortNameEx"_s, daUseImported);

  // Joined into one text so that a check can span lines and tie a Conflicts element to the list
  // whose closing tag follows it.
  const QString text = WriteLines(&item).join(u'\n');
  // One ShortCircuit child holding the last decision of the group.
  EXPECT_TRUE(
      text.contains(u"<Conflicts>\n<ShortCircuit>daUseImported</ShortCircuit>\n</Conflicts>\n"
                    u"</Item>\n</FunctionCardItems>"_s))
      << text.toStdString();
  EXPECT_TRUE(
      text.contains(u"<Conflicts>\n<Estimation>daUseImported</Estimation>\n</Conflicts>\n"
                    u"</Item>\n</SecondEquipmentCards>"_s));
  // The complex card has no counterpart among the children.
  EXPECT_TRUE(text.contains(u"<Conflicts/>\n</Item>\n</SecondEquipmentTypeCards>"_s));
  // The event card's own element comes last, after the sub-cards, and holds its Description
  // decision without those of its children.
  EXPECT_TRUE(
      text.endsWith(u"</ShortCircuitItems>\n<Conflicts>\n<Description>daUseImported</Description>\n"
                    u"</Conflicts>\n</Item>"_s));
}

TEST_F(XMLWritersTest, AnImportItemWithoutObjectWritesNothing) {
  TOVLImportItem item;
  EXPECT_TRUE(WriteLines(&item).isEmpty());
  const QString text = WriteObjects({&item});
  // The open prefix also catches an item tag with attributes or an empty one.
  EXPECT_FALSE(text.contains(u"<Item"_s));
}

// The writers in their registration order; each class reaches its own, subclasses the nearest.
TEST_F(XMLWritersTest, EveryWrittenClassReachesItsOwnWriter) {
  const TOVLXMLProcessorsController* writers = OVLXMLProcessorsController();
  // The loop below indexes up to this fixed count, so a shorter list has to stop the test first.
  ASSERT_EQ(writers->GetXMLProcessorsCount(), 30);
  // The position in this table is the writer's index in the controller. A new writer needs its
  // place here, both counts of 30 raised and, if it goes before the tenth, the index 9 below
  // moved.
  const char* const serviced[] = {"TOVLVoltageClassifierItem",
                                  "TOVLShortCircuitForm",
                                  "TOVLShortCircuitPlace",
                                  "TOVLTechnicalReason",
                                  "TOVLEstimation",
                                  "TOVLRegistrationGroup",
                                  "TOVLExecution",
                                  "TOVLEnergyObjectType",
                                  "TOVLEquipmentGroup",
                                  "TOVLBaseStaffCulpability",
                                  "TOVLStaffCulpability",
                                  "TOVLStaffCategory",
                                  "TOVLTESNEnterprise",
                                  "TOVLOrganization",
                                  "TOVLEnergyObject",
                                  "TOVLPanelName",
                                  "TOVLSecondEquipmentName",
                                  "TOVLPrimaryEquipment",
                                  "TOVLSecondEquipment",
                                  "TOVLShortCircuit",
                                  "TOVLOrganizationType",
                                  "TOVLSecondEquipmentPanel",
                                  "TOVLSecondEquipmentType",
                                  "TOVLIdlePeriod",
                                  "TOVLTransmissionMedium",
                                  "TOVLImportItem",
                                  "TOVLEventCard",
                                  "TOVLFunctionCard",
                                  "TOVLSecondEquipmentCard",
                                  "TOVLSecondEquipmentTypeCard"};
  for (int i = 0; i < 30; ++i) {
    TClass servicedClass = writers->GetXMLProcessors(i)->ServicedClass();
    EXPECT_EQ(servicedClass->Name(), QString::fromLatin1(serviced[i])) << i;
    // The lookup has to lead back to the same writer, which rules out a second writer hiding this
    // one for the same class.
    EXPECT_EQ(writers->GetXMLProcessorByServicedClass(servicedClass), writers->GetXMLProcessors(i));
  }
  // This class is not in the table; the lookup climbs to TOVLBaseStaffCulpability, the writer at
  // index 9.
  EXPECT_EQ(writers->GetXMLProcessorByServicedClass(TOVLFunctionCardStaffCulpability::ClassInfo()),
            writers->GetXMLProcessors(9));
  for (TClass unwritten : {TOVLTechnologicalAccounting::ClassInfo(), TOVLEventCardAttachment::ClassInfo(),
                           TBaseClassifierItem::ClassInfo()})
    EXPECT_EQ(writers->GetXMLProcessorByServicedClass(unwritten), nullptr) << unwritten->Name().toStdString();
}

// The layout places every property the registry marks for the exchange, and names no other.
TEST_F(XMLWritersTest, TheLayoutAgreesWithTheRegistryForEveryWrittenClass) {
  for (int i = 0; i < ClassifiersController()->GetItemCount(); ++i) {
    TClass itemClass = ClassifiersController()->GetItem(i)->GetItemClass();
    // Books whose items have no writer, such as the technological accountings, have no layout to
    // compare.
    if (!OVLXMLProcessorsController()->GetXMLProcessorByServicedClass(itemClass)) continue;
    SCOPED_TRACE(itemClass->Name().toStdString());
    if (itemClass->InheritsFrom(TOVLBaseStaffCulpability::ClassInfo()))
      continue;  // lines have their own form
    ASSERT_NE(TOVLXMLDocumentLayout::NodeNamesOf(itemClass), nullptr);
    // A disagreement between layout and registry shows up as an exception from this call.
    EXPECT_NO_THROW(TOVLXMLDocumentLayout::ElementsOf(itemClass));
  }
}

TEST_F(XMLWritersTest, ACharacterXmlCannotHoldRefusesTheExportNamingObjectAndField) {
  auto* execution = static_cast<TOVLExecution*>(Book<TOVLExecutions>()->Add());
  execution->SetShortName(u"Стойка"_s);
  // Both are control characters that XML 1.0 forbids, and both have one hexadecimal digit, so the
  // message below can complete "U+000" to U+0001 and U+000B.
  for (const QChar c : {QChar(0x1), QChar(0xB)}) {
    SCOPED_TRACE(int(c.unicode()));
    execution->SetName(u"Шкаф "_s + c);
    try {
      WriteBytes({execution});
      // Reached only when nothing was thrown, which would mean the character went into the file.
      ADD_FAILURE() << "written";
    } catch (const EOVLXMLWriteError& e) {
      // The object is named by its class and short name, which stays readable here; the offending
      // text is in Name.
      EXPECT_EQ(e.Message(), u"Объект TOVLExecution \"Стойка\": поле Name содержит символ U+000"_s +
                                 QString::number(c.unicode(), 16).toUpper() +
                                 u", который нельзя записать в файл обмена."_s);
    }
  }
  // A character beyond the basic plane is written whole.
  execution->SetName(u"Шкаф \U0001F600"_s);
  // The letter takes two UTF-16 units, each a surrogate, so a check that looked at single units
  // would refuse it.
  EXPECT_TRUE(Decode(WriteBytes({execution})).contains(u"<Name>Шкаф \U0001F600</Name>"_s));
}

}  // namespace
