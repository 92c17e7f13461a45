// Reading exchange files: the installation written and read back, the refusals, the text forms read
// back, references and the sub-cards of event cards, files of older installations.

#include "ExchangeInstallation.h"
#include "support/OVLTestLogger.h"

#include <QBuffer>
#include <QFile>

#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

namespace {

// Each test builds the text of an exchange file or takes a written one, loads it through the
// fixture and then looks at the import items by class. The books of the fixture are the stored
// side: a reference or a counterpart that is found there is compared by pointer with members such
// as OwnerType or Card.
class ImportReaderTest : public ExchangeInstallationFixture {
 protected:
  // A file with one book element around AnItems (the declaration, root and Format given).
  static QString File(const QString& ABook, const QString& AnItems, const QString& AFormat = u"2"_s) {
    // ABook gives both the opening and the closing tag, so the book element is balanced. AnItems
    // goes in unescaped, which lets a test pass markup but leaves it to escape plain text. Tests
    // that need a second book, or no Format at all, replace parts of this exact text, so a change
    // of the spacing or of the root's end tag would make their replacements miss silently.
    return u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<OVLImport Version=\"1.0\" Format=\""_s +
           AFormat + u"\">\r\n<"_s + ABook + u">"_s + AnItems + u"</"_s + ABook + u">\r\n</OVLImport>\r\n"_s;
  }
};

// A round trip: the installation is written to bytes, read back, and each item must find its
// stored counterpart with nothing different.
TEST_F(ImportReaderTest, TheWrittenInstallationReadsBackEqualToTheBooks) {
  // A line without culpability does not travel; the card keeps the two that do.
  DropLinesWithoutCulpability();
  // The lines without culpability have to be dropped before the writing. They would stay on the
  // stored side but be absent from the file, and the card would no longer compare as identical.
  LoadBytes(WriteBytes(Installation()));
  int read = 0;
  for (TClass itemClass : TOVLImportHelper::ImportPriority())
    for (TOVLImportItem* item : Items(itemClass)) {
      SCOPED_TRACE(itemClass->Name().toStdString() + " " +
                   OVLImportShortNameOf(item->GetImportObject()).toStdString());
      // The count guards the loop itself: a class whose items were not read would simply give no
      // iterations, and the expectations inside would pass without having run.
      ++read;
      EXPECT_EQ(item->GetStatus(), istExistAnalogue);
      ASSERT_NE(item->GetOriginalObject(), nullptr);
      // The object read must be a separate one. Were it the stored object itself, the IsEqual
      // below would compare it with itself and prove nothing.
      EXPECT_NE(item->GetOriginalObject(), item->GetImportObject());
      const auto* stored = static_cast<const TBaseClassifierItem*>(item->GetOriginalObject());
      EXPECT_TRUE(stored->IsEqual(static_cast<const TBaseClassifierItem*>(item->GetImportObject())));
    }
  // Every object but the technological accounting and the idle period (read inside its device).
  EXPECT_EQ(read, Installation().size() - 2);
  const QList<TOVLImportItem*> cards = Items(TOVLEventCard::ClassInfo());
  ASSERT_EQ(cards.size(), 2);
  EXPECT_EQ(cards[0]->GetChildItems().size(), 3u);
  for (const auto& child : cards[0]->GetChildItems())
    EXPECT_EQ(child->GetStatus(), istExistAnalogue) << child->GetImportObject()->ClassName().toStdString();
  const auto* card = static_cast<const TOVLEventCard*>(cards[0]->GetImportObject());
  EXPECT_EQ(card->GetTimestamp(), Card->GetTimestamp());
  EXPECT_EQ(card->GetDescription(), Card->GetDescription());
  ASSERT_EQ(card->GetFunctionCards().GetCount(), 1);
  const TOVLFunctionCard* function = card->GetFunctionCards()[0];
  EXPECT_EQ(function->GetControlActionCapacity(), 12.5);
  // Both sides come from the card that was read, so this is identity inside the new card: its
  // function card points at its own short circuit and not at a copy. The second equipment on the
  // next line is the opposite case, a reference that leads out of the file to the stored Function.
  EXPECT_EQ(function->GetShortCircuit(), card->GetShortCircuits()[0]);
  EXPECT_EQ(function->GetSecondEquipment(), Function);
  EXPECT_EQ(function->GetStaffCulpabilities().GetCount(), 2);
  const auto* device = static_cast<const TOVLSecondEquipmentPanel*>(
      Items(TOVLSecondEquipmentPanel::ClassInfo()).value(0)->GetImportObject());
  ASSERT_EQ(device->GetIdlePeriods().GetCount(), 1);
  EXPECT_EQ(device->GetIdlePeriods().GetItem(0)->GetStartDate(), Idle->GetStartDate());
  // A date that is not set must come back as the default TDateTime, not as some shifted value near
  // it.
  EXPECT_EQ(device->GetStopDate(), TDateTime());
}

// One file to refuse. Format, Book and Items go into File(), Message is the whole text expected
// from the exception, and Name only labels a failure.
struct TRefusal {
  const char* Name;
  QString Format;
  QString Book;
  QString Items;
  QString Message;
  QString Log = {};  // the log line of an invalid value
};

TEST_F(ImportReaderTest, FilesThatCannotBeReadAreRefusedWithTheirReason) {
  // A valid item, so that the cases using it can be refused for their Format alone.
  const QString group = u"<Item ClassName=\"TOVLRegistrationGroup\"><Identifier>РЗ</Identifier></Item>"_s;
  // The numeric cases sit at the edges of a signed 32-bit integer: 2147483648 is one more than the
  // largest value, 99999999999 is far beyond it, and 7.5 is a number but no integer. The huge
  // value has 100000 nines and an x, yet both the message and the log line are expected to hold
  // only its first 100 characters. A book without items and a file with only short circuits on the
  // top level end alike, with nothing to import.
  const TRefusal cases[] = {
      {"no format", u""_s, u"TOVLRegistrationGroups"_s, group,
       u"Формат файла экспорта устарел и больше не поддерживается"_s},
      {"format 1", u"1"_s, u"TOVLRegistrationGroups"_s, group,
       u"Формат файла экспорта устарел и больше не поддерживается"_s},
      {"every book empty",
       u"2"_s,
       u"TOVLRegistrationGroups"_s,
       {},
       u"В файле нет ни одной записи для импорта"_s},
      {"only books never read", u"2"_s, u"TOVLShortCircuits"_s,
       u"<Item ClassName=\"TOVLShortCircuit\"><ID>1</ID></Item>"_s,
       u"В файле нет ни одной записи для импорта"_s},
      {"a number that is no integer", u"2"_s, u"TOVLEventCards"_s,
       u"<Item ClassName=\"TOVLEventCard\"><FunctionCardItems><Item ClassName=\"TOVLFunctionCard\">"
       u"<Number>7.5</Number></Item></FunctionCardItems></Item>"_s,
       u"Недопустимый символ \"7.5\"."_s,
       u"Некорректное значение поля TOVLFunctionCard.Number: \"7.5\" при импорте."_s},
      {"a format that is no number", u"NaN"_s, u"TOVLRegistrationGroups"_s, group,
       u"Формат файла экспорта устарел и больше не поддерживается"_s},
      {"an ID beyond 32 bits", u"2"_s, u"TOVLOrganizationTypes"_s,
       u"<Item ClassName=\"TOVLOrganizationType\"><ID>99999999999</ID><Identifier>Т</Identifier></Item>"_s,
       u"Недопустимый символ \"99999999999\"."_s,
       u"Некорректное значение поля TOVLOrganizationType.ID: \"99999999999\" при импорте."_s},
      {"a count beyond 32 bits", u"2"_s, u"TOVLEventCards"_s,
       u"<Item ClassName=\"TOVLEventCard\"><ShortCircuitItems><Item ClassName=\"TOVLShortCircuit\">"
       u"<ShortCircuitCount>2147483648</ShortCircuitCount></Item></ShortCircuitItems></Item>"_s,
       u"Недопустимый символ \"2147483648\"."_s,
       u"Некорректное значение поля TOVLShortCircuit.ShortCircuitCount: \"2147483648\" при импорте."_s},
      {"a huge invalid value", u"2"_s, u"TOVLEventCards"_s,
       u"<Item ClassName=\"TOVLEventCard\"><FunctionCardItems><Item ClassName=\"TOVLFunctionCard\"><Number>"_s +
           QString(100000, u'9') + u"x</Number></Item></FunctionCardItems></Item>"_s,
       u"Недопустимый символ \""_s + QString(100, u'9') + u"\"."_s,
       u"Некорректное значение поля TOVLFunctionCard.Number: \""_s + QString(100, u'9') +
           u"\" при импорте."_s},
      {"two objects of one GUID", u"2"_s, u"TOVLEnergyObjects"_s,
       u"<Item ClassName=\"TOVLEnergyObject\"><GUID>{00000000-0000-0000-0000-000000000077}</GUID>"
       u"<Identifier>ПС-7</Identifier></Item><Item ClassName=\"TOVLEnergyObject\">"
       u"<GUID>{00000000-0000-0000-0000-000000000077}</GUID><Identifier>ПС-8</Identifier></Item>"_s,
       u"В файле несколько объектов класса TOVLEnergyObject с шифром {00000000-0000-0000-0000-000000000077}."_s},
  };
  for (const TRefusal& c : cases) {
    SCOPED_TRACE(c.Name);
    QString file = File(c.Book, c.Items, c.Format);
    // An empty Format stands for a missing attribute, not for an empty one, so the attribute is
    // cut out of the finished text.
    if (c.Format.isEmpty()) file.replace(u" Format=\"\""_s, QString());
    // The logger has to exist before the load, as its entries are compared with the one line that
    // the refusal writes. It is created anew in each pass, which keeps the cases apart.
    TScopedTestLogger log;
    try {
      Load(file);
      // Reached only when Load returns normally. The failure is recorded without leaving the loop,
      // so the remaining cases still run.
      ADD_FAILURE() << "read";
    } catch (const EOVLImportError& e) {
      EXPECT_EQ(e.Message(), c.Message);
    }
    // Only the cases of an invalid value name a log line. For the others the log is not examined,
    // whatever it holds.
    if (!c.Log.isEmpty()) {
      EXPECT_EQ(log.Entries(), QStringList{c.Log});
    }
  }
}

// A format above 2 is accepted, so an installation can read files newer than itself. The class
// name of an item is matched without regard to letter case, while the value of a flag is not: True
// reads as false.
TEST_F(ImportReaderTest, ANewerFormatAndAClassNameInOtherLetterCaseAreRead) {
  Load(File(
      u"TOVLRegistrationGroups"_s,
      u"<Item ClassName=\"tovlregistrationgroup\"><Actual>True</Actual><Identifier>Новая</Identifier></Item>"_s,
      u"3"_s));
  const QList<TOVLImportItem*> items = Items(TOVLRegistrationGroup::ClassInfo());
  ASSERT_EQ(items.size(), 1);
  const auto* group = static_cast<const TOVLRegistrationGroup*>(items[0]->GetImportObject());
  EXPECT_EQ(group->GetShortName(), u"Новая"_s);
  EXPECT_FALSE(group->GetActual());  // only "true" is true
  EXPECT_EQ(items[0]->GetStatus(), istNotExist);
}

// The item is of a known class but stands in the book of another one. The whole read ends with an
// error; the item is not skipped.
TEST_F(ImportReaderTest, AnotherClassInABookStopsTheRead) {
  EXPECT_THROW(Load(File(u"TOVLRegistrationGroups"_s,
                         u"<Item ClassName=\"TOVLExecution\"><Identifier>Х</Identifier></Item>"_s)),
               EOVLImportError);
}

// The decimal sign does not depend on the locale: 6,3 and 6.3 both give exactly 6.3. The two items
// share their Ident and differ in Unit, and both remain in the list.
TEST_F(ImportReaderTest, DecimalCommaAndPointGiveTheSameNumber) {
  Load(File(
      u"TOVLVoltageClassifier"_s,
      u"<Item "
      u"ClassName=\"TOVLVoltageClassifierItem\"><Ident>6.3</Ident><Unit>кВ</Unit><Value>6,3</Value></Item>"
      u"<Item ClassName=\"TOVLVoltageClassifierItem\"><Ident>6.3</Ident><Unit>В</Unit><Value>6.3</Value></Item>"_s));
  const QList<TOVLImportItem*> items = Items(TOVLVoltageClassifierItem::ClassInfo());
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(static_cast<TOVLVoltageClassifierItem*>(items[0]->GetImportObject())->GetVoltageValue(), 6.3);
  EXPECT_EQ(static_cast<TOVLVoltageClassifierItem*>(items[1]->GetImportObject())->GetVoltageValue(), 6.3);
}

// The short circuits stand after the function cards in the file, so the number 12 can only be
// resolved once the whole card has been read. Two function cards with 12 get the very same object;
// 13 names no short circuit of the card and leaves a null reference, without an error.
TEST_F(ImportReaderTest, FunctionCardsShareAShortCircuitOfTheirCardByItsId) {
  const QString function = u"<Item ClassName=\"TOVLFunctionCard\"><ShortCircuit>12</ShortCircuit></Item>"_s;
  Load(File(u"TOVLEventCards"_s,
            u"<Item ClassName=\"TOVLEventCard\"><FunctionCardItems>"_s + function + function +
                u"<Item ClassName=\"TOVLFunctionCard\"><ShortCircuit>13</ShortCircuit></Item>"
                u"</FunctionCardItems><ShortCircuitItems><Item ClassName=\"TOVLShortCircuit\">"
                u"<ID>12</ID><ShortCircuitForm>К1</ShortCircuitForm></Item></ShortCircuitItems>"
                u"</Item>"_s));
  const auto* card =
      static_cast<const TOVLEventCard*>(Items(TOVLEventCard::ClassInfo()).value(0)->GetImportObject());
  ASSERT_EQ(card->GetFunctionCards().GetCount(), 3);
  ASSERT_EQ(card->GetShortCircuits().GetCount(), 1);
  const TOVLShortCircuit* circuit = card->GetShortCircuits()[0];
  EXPECT_EQ(circuit->GetShortCircuitForm(), Form);
  EXPECT_EQ(card->GetFunctionCards()[0]->GetShortCircuit(), circuit);
  EXPECT_EQ(card->GetFunctionCards()[1]->GetShortCircuit(), circuit);
  EXPECT_EQ(card->GetFunctionCards()[2]->GetShortCircuit(), nullptr);
  // The children are the three function cards. The short circuit belongs to the card but gets no
  // import item of its own.
  EXPECT_EQ(Items(TOVLEventCard::ClassInfo())[0]->GetChildItems().size(), 3u);
}

// A file of an older installation: LF or CR LF inside texts, the unset value shifted by its zone.
TEST_F(ImportReaderTest, AnOlderFileReadsWithItsLineBreaksAndUnsetDates) {
  Load(File(u"TOVLSecondEquipmentTypeClassifier"_s,
            u"<Item ClassName=\"TOVLSecondEquipmentType\"><StartDate>30.04.2010 22:00:00</StartDate>"
            u"<StopDate>30.12.1899 2:00:00</StopDate><Identifier>КБ</Identifier></Item>"_s) +
       QString());
  const auto* complex = static_cast<const TOVLSecondEquipmentType*>(
      Items(TOVLSecondEquipmentType::ClassInfo()).value(0)->GetImportObject());
  // The times in the file are two hours behind the ones expected: 30.04.2010 22:00 becomes
  // midnight of 01.05.2010. The stop date is the exception. Day zero of TDateTime is 30.12.1899,
  // and 2:00 on that day is taken as no date instead of being shifted to 4:00.
  EXPECT_EQ(complex->GetStartDate(), TDateTime::EncodeDateTime(2010, 5, 1, 0, 0));
  EXPECT_EQ(complex->GetStopDate(), TDateTime());

  Load(File(u"TOVLEventCards"_s,
            u"<Item ClassName=\"TOVLEventCard\"><Timestamp>01.03.2024 8:00:00</Timestamp>"
            u"<Description>первая\r\nвторая\nтретья</Description>"
            u"<LetterTitle>a\nb</LetterTitle></Item>"_s));
  const auto* card =
      static_cast<const TOVLEventCard*>(Items(TOVLEventCard::ClassInfo()).value(0)->GetImportObject());
  // The description comes out with CR LF at both breaks, although the file has CR LF at one and a
  // bare LF at the other. The letter title below keeps its bare LF, so the conversion is a matter
  // of the field and not of the reader as a whole.
  EXPECT_EQ(card->GetDescription(), u"первая\r\nвторая\r\nтретья"_s);
  EXPECT_EQ(card->GetLetterTitle(), u"a\nb"_s);
  EXPECT_EQ(card->GetTimestamp(), TDateTime::EncodeDateTime(2024, 3, 1, 10, 0));
}

TEST_F(ImportReaderTest, ReferencesFindTheBooksFirstThenTheFile) {
  // File() makes a single book, so the second one is put in before the end of the root. The three
  // organizations name a type that only the file has, a type that the books have, and the latter
  // in another letter case.
  Load(File(u"TOVLOrganizationTypes"_s,
            u"<Item ClassName=\"TOVLOrganizationType\"><Identifier>Новый тип</Identifier></Item>"_s)
           .replace(
               u"</OVLImport>"_s,
               u"<TOVLOrganizations><Item ClassName=\"TOVLOrganization\"><OrganizationType>Новый тип"
               u"</OrganizationType><Identifier>А</Identifier></Item><Item ClassName=\"TOVLOrganization\">"
               u"<OrganizationType>Владелец</OrganizationType><Identifier>Б</Identifier></Item>"
               u"<Item ClassName=\"TOVLOrganization\"><OrganizationType>владелец</OrganizationType>"
               u"<Identifier>В</Identifier></Item></TOVLOrganizations></OVLImport>"_s));
  const QList<TOVLImportItem*> organizations = Items(TOVLOrganization::ClassInfo());
  ASSERT_EQ(organizations.size(), 3);
  auto typeOf = [&](int AnIndex) {
    return static_cast<TOVLOrganization*>(organizations[AnIndex]->GetImportObject())->GetOrganizationType();
  };
  // The new type has no stored object, so the reference must lead to the object just read.
  // Importing the organization then depends on that type being imported too.
  EXPECT_EQ(typeOf(0), Items(TOVLOrganizationType::ClassInfo())[0]->GetImportObject());
  EXPECT_EQ(typeOf(1), OwnerType);
  EXPECT_EQ(typeOf(2), nullptr);  // short names are compared exactly
}

TEST_F(ImportReaderTest, AReferenceFindsAnObjectOfTheFileWhereverItsBookStands) {
  // The books are read in the priority order whatever order the file has: an organization finds a new
  // type also when the types come after it, the file then being read again.
  const QString types =
      u"<TOVLOrganizationTypes><Item ClassName=\"TOVLOrganizationType\"><Identifier>Новый тип"
      u"</Identifier></Item></TOVLOrganizationTypes>"_s;
  const QString organizations =
      u"<TOVLOrganizations><Item ClassName=\"TOVLOrganization\"><OrganizationType>Новый тип"
      u"</OrganizationType><Identifier>А</Identifier></Item><Item ClassName=\"TOVLOrganization\">"
      u"<OrganizationType>Владелец</OrganizationType><Identifier>Б</Identifier></Item></TOVLOrganizations>"_s;
  // The same two books in both orders. The first 30 characters are enough for the trace, as the
  // names of the leading elements already differ there.
  for (const QString& books : QStringList{types + organizations, organizations + types}) {
    SCOPED_TRACE(books.left(30).toStdString());
    Load(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<OVLImport Version=\"1.0\" Format=\"2\">"_s +
         books + u"</OVLImport>\r\n"_s);
    const QList<TOVLImportItem*> read = Items(TOVLOrganization::ClassInfo());
    ASSERT_EQ(read.size(), 2);
    ASSERT_EQ(Items(TOVLOrganizationType::ClassInfo()).size(), 1);
    EXPECT_EQ(static_cast<TOVLOrganization*>(read[0]->GetImportObject())->GetOrganizationType(),
              Items(TOVLOrganizationType::ClassInfo())[0]->GetImportObject());
    EXPECT_EQ(static_cast<TOVLOrganization*>(read[1]->GetImportObject())->GetOrganizationType(), OwnerType);
    // The organizations are new to the books in either order.
    EXPECT_EQ(read[0]->GetStatus(), istNotExist);
  }
}

// The Conflicts element of a sub-card may name a group: one daUseImported for StaffCulpubilities
// is spread over three attributes. A decision that is not known, such as daBogus, is dropped
// without an error, so Comment gets no entry. The decisions of the card itself stay apart from
// those of its function card, and a plain name such as Description gives just one entry.
TEST_F(ImportReaderTest, SubCardDecisionsOfAGroupSetEveryAttributeOfIt) {
  Load(File(u"TOVLEventCards"_s,
            u"<Item ClassName=\"TOVLEventCard\"><FunctionCardItems>"
            u"<Item ClassName=\"TOVLFunctionCard\"><Conflicts><StaffCulpubilities>daUseImported"
            u"</StaffCulpubilities><Comment>daBogus</Comment></Conflicts></Item>"
            u"</FunctionCardItems><Conflicts><Description>daUseOriginal</Description></Conflicts>"
            u"</Item>"_s));
  TOVLImportItem* card = Items(TOVLEventCard::ClassInfo()).value(0);
  const TOVLImportItem::TDiffActions own = {{u"Description"_s, daUseOriginal}};
  EXPECT_EQ(card->GetAttributeDiffActions(), own);
  QStringList names;
  for (const auto& [name, action] : card->GetChildItems()[0]->GetAttributeDiffActions()) {
    names.append(name);
    EXPECT_EQ(action, daUseImported);
  }
  // Sorting makes the comparison independent of the order in which the container gives its
  // entries.
  names.sort();
  EXPECT_EQ(names, (QStringList{u"OrganizationsShortNameEx"_s, u"StaffCategoriesShortNameEx"_s,
                                u"StaffCulpabilitiesShortNameEx"_s}));
}

// A device that cannot go back: the file is read once, in the priority order, and verified after it.
class TSequentialBuffer final : public QIODevice {
 public:
  // The device is opened here, as a reader expects one that can be read at once. It owns its
  // bytes, so the caller's array need not outlive it.
  explicit TSequentialBuffer(QByteArray ABytes) : FBytes(std::move(ABytes)) { open(QIODevice::ReadOnly); }
  bool isSequential() const override { return true; }
  // The count of the base class has to be added, since QIODevice may already have taken bytes into
  // its own buffer that the caller has not seen yet.
  qint64 bytesAvailable() const override { return FBytes.size() - FRead + QIODevice::bytesAvailable(); }

 protected:
  qint64 readData(char* AData, qint64 ASize) override {
    // No more than the rest is copied: with 10 bytes held, 8 of them read and 16 asked for, 2 are
    // copied and FRead ends at 10.
    const qint64 size = std::min(ASize, FBytes.size() - FRead);
    std::memcpy(AData, FBytes.constData() + FRead, static_cast<size_t>(size));
    FRead += size;
    return size;
  }
  // QIODevice declares this pure virtual, so it must be there; -1 reports an error to anyone who
  // writes.
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QByteArray FBytes;
  qint64 FRead = 0;
};

// What verification made of an item and its children, as text.
QStringList Describe(const TOVLImportItem& AnItem, const QString& AnIndent = {}) {
  QStringList messages;
  for (const QString& message : *AnItem.GetMessages()) messages.append(message);
  messages.sort();
  const TObject* original = AnItem.GetOriginalObject();
  QString line = AnIndent + QString::number(AnItem.GetStatus()) + u" params "_s +
                 QString::number(AnItem.GetParams().toInt()) + u" action "_s +
                 QString::number(AnItem.GetDiffAction()) + u" original "_s +
                 (original ? original->ClassName() + u' ' + OVLImportGuidOf(original).toString() : u"-"_s) +
                 u" element "_s + (AnItem.GetXmlNode().Element ? u"kept"_s : u"gone"_s) + u": "_s +
                 messages.join(u"; "_s);
  QStringList result{line};
  for (const auto& child : AnItem.GetChildItems()) result += Describe(*child, AnIndent + u"  "_s);
  return result;
}

// Walks the classes in the order of the import priority and not in that of the file, so a file
// with its books moved gives the same lines. The result is plain text and remains valid when the
// next load replaces the items.
QStringList DescribeAll() {
  QStringList result;
  for (TClass itemClass : TOVLImportHelper::ImportPriority())
    for (const TOVLImportItem* item : OVLImportHelper()->GetImportItems(itemClass))
      result += Describe(*item, itemClass->Name() + u' ');
  return result;
}

// The same bytes are read twice, from a buffer that can go back and from one that cannot, and the
// verification must end the same. This is done for both positions of the cards, because with the
// cards first the books they refer to have not been read yet.
TEST_F(ImportReaderTest, CardsComparedWhileTheFileIsReadEndAsWhenComparedAfterIt) {
  DropLinesWithoutCulpability();
  QString text = Decode(WriteBytes(Installation()));
  // The stored side differs now: a function card (the file deciding for its own comment), a tree item.
  const QString function = u"<Item ClassName=\"TOVLFunctionCard\">"_s;
  ASSERT_GT(text.indexOf(function), 0);
  text.insert(text.indexOf(function) + function.size(),
              u"<Conflicts><Comment>daUseImported</Comment></Conflicts>"_s);
  // The stored objects change only after the text was written. Changed earlier, they would be
  // written with the new values and nothing would differ.
  FunctionCard->SetComment(u"Не сработала"_s);
  Branch->SetName(u"Другой филиал"_s);
  const qsizetype start = text.indexOf(u"<TOVLEventCards>"_s);
  const qsizetype end = text.indexOf(u"</TOVLEventCards>"_s) + QStringView(u"</TOVLEventCards>").size();
  ASSERT_GT(start, 0);
  QString cardsFirst = text;
  const QString cards = cardsFirst.mid(start, end - start);
  cardsFirst.remove(start, end - start);
  // The search for the closing bracket starts at the root element, as the first one in the text
  // ends the XML declaration. Adding 1 puts the cards right behind the root's opening tag.
  cardsFirst.insert(cardsFirst.indexOf(u'>', cardsFirst.indexOf(u"<OVLImport"_s)) + 1, cards);
  for (const QString& file : {text, cardsFirst}) {
    SCOPED_TRACE(file == text ? "the books in their order" : "the cards first");
    // FF FE is the byte order mark of little-endian UTF-16. The units are then copied as they lie
    // in memory, two bytes each, which agrees with the mark on a little-endian host. The length 2
    // is given explicitly for the array to take just these two bytes.
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(file.utf16()), file.size() * 2);
    LoadBytes(bytes);
    // Taken before the second load, which fills the same helper anew.
    const QStringList streamed = DescribeAll();
    TSequentialBuffer once(bytes);
    OVLImportHelper()->LoadImportData(once);
    EXPECT_EQ(streamed, DescribeAll());
    const QList<TOVLImportItem*> read = Items(TOVLEventCard::ClassInfo());
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[0]->GetStatus(), istExistDifferent);
    EXPECT_TRUE(std::any_of(read[0]->GetChildItems().begin(), read[0]->GetChildItems().end(),
                            [](const auto& AChild) { return AChild->GetStatus() == istExistDifferent; }));
    // Settled after the comparison: an identical card has no conflict left.
    EXPECT_EQ(read[1]->GetStatus(), istExistAnalogue);
    EXPECT_TRUE(read[1]->HasParam(iopConflictsResolved));
  }
}

TEST_F(ImportReaderTest, MalformedAndHostileFilesGiveAnErrorNamingThePlace) {
  // The cases are a file cut off inside an item, an end tag that does not match, entities declared
  // in the file, a run of 40 opening brackets and elements nested 100 deep. The entity would
  // expand to a mere 8 times 10 characters and the nested elements are all closed, so neither is
  // refused for being large or unbalanced.
  const QString cases[] = {
      u"<OVLImport Format=\"2\"><TOVLExecutions><Item ClassName=\"TOVLExecution\">"_s,  // truncated
      u"<OVLImport Format=\"2\"><TOVLExecutions></TOVLExecution></OVLImport>"_s,
      u"<!DOCTYPE OVLImport [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
      u"<OVLImport Format=\"2\"><TOVLExecutions><Item "
      u"ClassName=\"TOVLExecution\"><Identifier>&b;</Identifier>"
      u"</Item></TOVLExecutions></OVLImport>"_s,
      u"<OVLImport Format=\"2\"><TOVLExecutions><Item ClassName=\"TOVLExecution\">"_s + QString(40, u'<') +
          u"a"_s,
      u"<OVLImport Format=\"2\"><TOVLExecutions><Item ClassName=\"TOVLExecution\">"_s +
          QString(u"<a>"_s).repeated(100) + QString(u"</a>"_s).repeated(100) +
          u"</Item></TOVLExecutions></OVLImport>"_s,
  };
  for (const QString& file : cases) {
    SCOPED_TRACE(file.left(80).toStdString());
    try {
      Load(file);
      ADD_FAILURE() << "read";
    } catch (const EOVLImportError& e) {
      // Only the beginning is compared: the line number and the text after it differ from case to
      // case.
      EXPECT_TRUE(e.Message().startsWith(u"Ошибка в файле обмена (строка "_s)) << e.Message().toStdString();
    }
  }
}

}  // namespace

namespace {

// A small mutation loop over the golden file: every mutant is read or refused with an import error,
// never anything else (a crash, another exception).
TEST_F(ImportReaderTest, MutatedFilesAreReadOrRefusedCleanly) {
  QFile golden(QStringLiteral(OVL_TEST_FIXTURES "/exchange/installation.xml"));
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
  const QString text = Decode(golden.readAll());
  // A fixed seed makes a run repeatable: with the same golden file the same mutants come in the
  // same order.
  quint32 seed = 43;
  // A linear congruential generator whose product wraps at 32 bits, as unsigned arithmetic does.
  // The lowest 8 bits are dropped because they repeat with a short period. ABound must not be 0,
  // as it is the divisor.
  auto next = [&seed](quint32 ABound) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % ABound;
  };
  // Markup that breaks the structure, values that are wrong in some fields, a conflict element,
  // and half of a surrogate pair, which is no character on its own.
  const QString pieces[] = {u"<"_s,
                            u">"_s,
                            u"&"_s,
                            u"</Item>"_s,
                            u"<Item>"_s,
                            u"\""_s,
                            u"{"_s,
                            u"7.5"_s,
                            u"daNone"_s,
                            u"<Conflicts><X>daMerge</X></Conflicts>"_s,
                            QString(QChar(0xD800))};
  int refused = 0;
  // OVL_FUZZ_ROUNDS runs a longer loop by hand.
  const int rounds = qEnvironmentVariableIntValue("OVL_FUZZ_ROUNDS") > 0
                         ? qEnvironmentVariableIntValue("OVL_FUZZ_ROUNDS")
                         : 400;
  for (int round = 0; round < rounds; ++round) {
    QString mutant = text;
    // One to four changes for each mutant. A removal takes at most 40 characters, so at most 120
    // are gone when the last position is drawn; the golden text has to be longer than that to keep
    // the bound above 0.
    for (quint32 i = 0, n = 1 + next(4); i < n; ++i) {
      const qsizetype at = next(static_cast<quint32>(mutant.size()));
      switch (next(3)) {
        case 0:
          mutant.remove(at, 1 + next(40));
          break;
        case 1:
          mutant.insert(at, pieces[next(std::size(pieces))]);
          break;
        default:
          mutant.replace(at, 1, QChar(u'0' + next(10)));
          break;
      }
    }
    try {
      // Only the import error is caught. Another exception leaves the test and fails it.
      Load(mutant);
    } catch (const EOVLImportError&) {
      ++refused;
    }
  }
  // Without a single refusal the loop would show nothing, for instance if the changes no longer
  // reached the markup.
  EXPECT_GT(refused, 0);
}

}  // namespace

namespace {

// The list import over a scripted one-item importer: which items go, in which order, what is collected.
class ImportListTest : public ImportReaderTest {
 protected:
  void SetUp() override {
    ImportReaderTest::SetUp();
    // The scripted importer notes the name before it decides, so FImported holds attempts and not
    // successes. It fails in two ways: by an exception for FRaising, or by a message and false for
    // FFailing. Success has to set istImportComplete, as the real outcome of an item is read from
    // its status. The lambda holds this, therefore TearDown takes it out again.
    OVLImportHelper()->SetOneItemImporter([this](TOVLImportItem& AnItem, bool) {
      const QString name = OVLImportShortNameOf(AnItem.GetImportObject());
      FImported.append(name);
      if (name == FRaising) throw EOVLImportError(u"Ошибка импорта "_s + name);
      if (name == FFailing) {
        AnItem.SetMessage(u"Не импортировано: "_s + name);
        return false;
      }
      AnItem.SetStatus(istImportComplete);
      return true;
    });
  }
  void TearDown() override {
    // The helper outlives the fixture object, and an importer left in it would refer to a test
    // that is gone.
    OVLImportHelper()->SetOneItemImporter(nullptr);
    ImportReaderTest::TearDown();
  }
  static QStringList Sorted(const IHashSet<QString>& ASet) {
    QStringList result;
    for (const QString& text : *ASet) result.append(text);
    result.sort();
    return result;
  }
  // Three new organizations, the child listed before its parent and grandparent.
  void LoadTree() {
    Load(File(u"TOVLOrganizations"_s,
              u"<Item ClassName=\"TOVLOrganization\"><Identifier>Внук</Identifier><Parent>Сын</Parent></Item>"
              u"<Item ClassName=\"TOVLOrganization\"><Identifier>Сын</Identifier><Parent>Отец</Parent></Item>"
              u"<Item ClassName=\"TOVLOrganization\"><Identifier>Отец</Identifier><Parent/></Item>"
              u"<Item ClassName=\"TOVLOrganization\"><OrganizationType>Владелец</OrganizationType>"
              u"<Identifier>МРСК</Identifier><Name>МРСК Центра</Name><Parent/></Item>"_s));
  }
  QStringList FImported;
  QString FFailing;
  QString FRaising;
};

TEST_F(ImportListTest, ParentsReadWithAnItemGoFirstAndIdenticalItemsNotAtAll) {
  LoadTree();
  QList<TOVLImportItem*> items = Items(TOVLOrganization::ClassInfo());
  ASSERT_EQ(items.size(), 4);
  EXPECT_EQ(items[3]->GetStatus(), istExistAnalogue);
  // A list that was worked through gives a set, empty when nothing failed. An empty list and a
  // null one give null instead, so a caller has to check before looking into the result.
  const IHashSet<QString> errors = OVLImportHelper()->ImportList(&items, true);
  ASSERT_NE(errors, nullptr);
  EXPECT_TRUE(errors->GetIsEmpty());
  // The turn of the grandchild already brings in both ancestors. They are not imported again when
  // their own turns come, hence three names and not six.
  EXPECT_EQ(FImported, (QStringList{u"Отец"_s, u"Сын"_s, u"Внук"_s}));
  const QList<TOVLImportItem*> empty;
  EXPECT_EQ(OVLImportHelper()->ImportList(&empty, true), nullptr);
  EXPECT_EQ(OVLImportHelper()->ImportList(nullptr, true), nullptr);
}

TEST_F(ImportListTest, AFailedParentKeepsItsChildOutAndErrorsAreCollected) {
  LoadTree();
  QList<TOVLImportItem*> items = Items(TOVLOrganization::ClassInfo());
  FFailing = u"Сын"_s;
  FRaising = u"Отец"_s;
  // The grandchild waits for its father, whose import raises; the father raises once more on its turn.
  const IHashSet<QString> errors = OVLImportHelper()->ImportList(&items, true);
  EXPECT_EQ(Sorted(errors), (QStringList{u"Ошибка импорта Отец"_s}));
  // Each of the three turns begins with the topmost ancestor and ends there, as it raises; neither
  // of the others is attempted. The errors are a set, so the same text raised three times is
  // collected once.
  EXPECT_EQ(FImported, (QStringList{u"Отец"_s, u"Отец"_s, u"Отец"_s}));
  FRaising.clear();
  // Only the raising is switched off; the son still fails. The names have to be cleared, or the
  // second pass would be appended to the first.
  FImported.clear();
  const IHashSet<QString> again = OVLImportHelper()->ImportList(&items, true);
  // The grandchild fails with its father: its own messages (the verifier's) are collected too.
  EXPECT_EQ(Sorted(again),
            (QStringList{u"Не импортировано: Сын"_s, u"Подобной записи не существует в базе данных"_s}));
  // The turn of the grandchild imports the grandfather and fails at the son, and the son fails
  // again on his own turn. The grandfather is complete by then and is not repeated, and the
  // grandchild does not reach the importer.
  EXPECT_EQ(FImported, (QStringList{u"Отец"_s, u"Сын"_s, u"Сын"_s}));
}

}  // namespace
