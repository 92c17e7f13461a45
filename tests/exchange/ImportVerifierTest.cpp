// Verification: the counterpart of each object read and the status with its message, per family.

#include "ExchangeInstallation.h"

#include <gtest/gtest.h>

namespace {

// The expected texts are compared whole, so a changed letter in a message of the verifier fails
// the tests here.
const QString KAnalogue = u"Идентичная запись существует в базе данных"_s;
// The established text ends its "некоторыe" with a Latin e.
const QString KDifferent =
    u"Существует аналогичный объект справочника, но некоторы"_s + QChar(u'e') + u" поля различны"_s;
const QString KNotExist = u"Подобной записи не существует в базе данных"_s;
// For a stored sub-card that the file does not have, the reverse of KNotExist.
const QString KLocal = u"Подобной записи не найдено в импортируемом файле"_s;

class ImportVerifierTest : public ExchangeInstallationFixture {
 protected:
  // The body brings its own book elements, so one file can hold several books or a book with
  // several items.
  static QString File(const QString& ABody) {
    return u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<OVLImport Version=\"1.0\" Format=\"2\">"_s +
           ABody + u"</OVLImport>\r\n"_s;
  }
  // The order is that of the set and is not sorted. That is enough as long as the tests expect
  // exactly one message; comparing the whole list also shows that there is no second one.
  static QStringList Messages(const TOVLImportItem& AnItem) {
    QStringList messages;
    for (const QString& message : *AnItem.GetMessages()) messages.append(message);
    return messages;
  }
};

// One item to verify. Status stands for more than itself: the expected message and whether a
// stored counterpart must be found are both derived from it. Of Params only iopNeedParent is
// compared.
struct TStatusCase {
  const char* Name;
  QString Body;
  TClass Class;
  TOVLImportObjectStatus Status;
  TOVLImportObjectParams Params;
};

// Named items and tree items are found by their exact short name, so another letter case means a
// new item. Once found, a different name or parent makes them different, but the Actual flag does
// not count. Energy objects are found by GUID alone: an unknown GUID gives a new object even
// though its short name is that of a stored one.
TEST_F(ImportVerifierTest, EachFamilyFindsItsCounterpartAndSaysHowTheyRelate) {
  const TStatusCase cases[] = {
      {"named, same full name",
       u"<TOVLExecutions><Item ClassName=\"TOVLExecution\"><Identifier>Шкаф</Identifier>"
       u"</Item></TOVLExecutions>"_s,
       TOVLExecution::ClassInfo(),
       istExistAnalogue,
       {}},
      {"named, other full name",
       u"<TOVLExecutions><Item ClassName=\"TOVLExecution\"><Name>Другое</Name>"
       u"<Identifier>Шкаф</Identifier></Item></TOVLExecutions>"_s,
       TOVLExecution::ClassInfo(),
       istExistDifferent,
       {}},
      {"named, other flags count not",
       u"<TOVLRegistrationGroups><Item ClassName=\"TOVLRegistrationGroup\">"
       u"<Actual>true</Actual><Name>Релейная защита</Name><Identifier>РЗ</Identifier>"
       u"</Item></TOVLRegistrationGroups>"_s,
       TOVLRegistrationGroup::ClassInfo(),
       istExistAnalogue,
       {}},
      {"named, other letter case",
       u"<TOVLExecutions><Item ClassName=\"TOVLExecution\"><Identifier>шкаф</Identifier>"
       u"</Item></TOVLExecutions>"_s,
       TOVLExecution::ClassInfo(),
       istNotExist,
       {}},
      {"tree, same parent",
       u"<TOVLEquipmentGroups><Item ClassName=\"TOVLEquipmentGroup\"><Name>Воздушные линии</Name>"
       u"<Identifier>ВЛ</Identifier><Parent>ЛЭП</Parent></Item></TOVLEquipmentGroups>"_s,
       TOVLEquipmentGroup::ClassInfo(),
       istExistAnalogue,
       {}},
      {"tree, moved to the top",
       u"<TOVLEquipmentGroups><Item ClassName=\"TOVLEquipmentGroup\">"
       u"<Name>Воздушные линии</Name><Identifier>ВЛ</Identifier><Parent/></Item>"
       u"</TOVLEquipmentGroups>"_s,
       TOVLEquipmentGroup::ClassInfo(),
       istExistDifferent,
       {}},
      {"tree, parent nowhere",
       u"<TOVLEquipmentGroups><Item ClassName=\"TOVLEquipmentGroup\">"
       u"<Name>Воздушные линии</Name><Identifier>ВЛ</Identifier><Parent>Нет</Parent></Item>"
       u"</TOVLEquipmentGroups>"_s,
       TOVLEquipmentGroup::ClassInfo(), istExistDifferent, iopNeedParent},
      {"tree, new under a parent nowhere",
       u"<TOVLEquipmentGroups><Item ClassName=\"TOVLEquipmentGroup\">"
       u"<Identifier>КЛ</Identifier><Parent>Нет</Parent></Item>"
       u"</TOVLEquipmentGroups>"_s,
       TOVLEquipmentGroup::ClassInfo(), istNotExist, iopNeedParent},
      {"voltage by its ident",
       u"<TOVLVoltageClassifier><Item ClassName=\"TOVLVoltageClassifierItem\">"
       u"<Unit>В</Unit><Value>0.4</Value></Item></TOVLVoltageClassifier>"_s,
       TOVLVoltageClassifierItem::ClassInfo(),
       istExistDifferent,
       {}},
      {"GUID, same fields",
       u"<TOVLEnergyObjects><Item ClassName=\"TOVLEnergyObject\"><GUID>{00000000-0000-0000-0000-"
       u"000000000002}</GUID><Identifier>ПС-2</Identifier></Item></TOVLEnergyObjects>"_s,
       TOVLEnergyObject::ClassInfo(),
       istExistAnalogue,
       {}},
      {"GUID unknown",
       u"<TOVLEnergyObjects><Item ClassName=\"TOVLEnergyObject\"><GUID>{00000000-0000-0000-0000-"
       u"000000000099}</GUID><Identifier>ПС-2</Identifier></Item></TOVLEnergyObjects>"_s,
       TOVLEnergyObject::ClassInfo(),
       istNotExist,
       {}},
  };
  const QHash<TOVLImportObjectStatus, QString> message = {
      {istExistAnalogue, KAnalogue}, {istExistDifferent, KDifferent}, {istNotExist, KNotExist}};
  for (const TStatusCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Load(File(c.Body));
    const QList<TOVLImportItem*> items = Items(c.Class);
    // Several cases use the same class, so a single item also shows that a load leaves nothing of
    // the previous one behind.
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0]->GetStatus(), c.Status);
    // The other bits are masked out, so a case says nothing about them. A parent found nowhere
    // sets this one whether the item itself is stored or new.
    EXPECT_EQ(items[0]->GetParams() & iopNeedParent, c.Params);
    EXPECT_EQ(Messages(*items[0]), QStringList{message.value(c.Status)});
    // A different item still has its counterpart, which is what a comparison of the two sides
    // needs. Only a new item has none.
    EXPECT_EQ(items[0]->GetOriginalObject() != nullptr, c.Status != istNotExist);
  }
}

// The new group stands first and becomes the parent of the second item. The stored group lies
// under another parent, so the item is different, but its parent is known and iopNeedParent stays
// unset.
TEST_F(ImportVerifierTest, AParentOnlyInTheFileStillCountsAsDifferent) {
  Load(File(
      u"<TOVLEquipmentGroups><Item ClassName=\"TOVLEquipmentGroup\"><Identifier>Новая</Identifier><Parent/>"
      u"</Item><Item ClassName=\"TOVLEquipmentGroup\"><Name>Воздушные линии</Name><Identifier>ВЛ</Identifier>"
      u"<Parent>Новая</Parent></Item></TOVLEquipmentGroups>"_s));
  const QList<TOVLImportItem*> items = Items(TOVLEquipmentGroup::ClassInfo());
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(static_cast<TOVLEquipmentGroup*>(items[1]->GetImportObject())->GetParent(),
            items[0]->GetImportObject());
  EXPECT_EQ(items[1]->GetStatus(), istExistDifferent);
  EXPECT_FALSE(items[1]->HasParam(iopNeedParent));
}

// No stored card has this GUID, so the sub-cards have nothing to be compared with. They are new as
// well and come out already chosen for import, without a decision of the user.
TEST_F(ImportVerifierTest, ANewEventCardChoosesEveryOneOfItsSubCards) {
  Load(File(
      u"<TOVLEventCards><Item ClassName=\"TOVLEventCard\"><GUID>{00000000-0000-0000-0000-000000000077}</GUID>"
      u"<FunctionCardItems><Item ClassName=\"TOVLFunctionCard\"/></FunctionCardItems><SecondEquipmentCards>"
      u"<Item ClassName=\"TOVLSecondEquipmentCard\"/></SecondEquipmentCards></Item></TOVLEventCards>"_s));
  TOVLImportItem* card = Items(TOVLEventCard::ClassInfo()).value(0);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->GetStatus(), istNotExist);
  ASSERT_EQ(card->GetChildItems().size(), 2u);
  for (const auto& child : card->GetChildItems()) {
    EXPECT_EQ(child->GetStatus(), istNotExist);
    EXPECT_EQ(child->GetDiffAction(), daChecked);
  }
}

TEST_F(ImportVerifierTest, AStoredSubCardMissingFromTheFileBecomesALocalChild) {
  // The stored card as the file has it, without its device card, and with a new function card.
  QString file = WriteObjects({Card});
  const qsizetype start = file.indexOf(u"<SecondEquipmentCards>"_s);
  // The length of the end tag is added so that the replacement takes in the whole element and
  // leaves no stray tag behind.
  const qsizetype end =
      file.indexOf(u"</SecondEquipmentCards>"_s) + QStringLiteral("</SecondEquipmentCards>").size();
  file.replace(start, end - start, u"<SecondEquipmentCards/>"_s);
  file.replace(
      u"</FunctionCardItems>"_s,
      u"<Item ClassName=\"TOVLFunctionCard\"><RepeatedAction>true</RepeatedAction></Item></FunctionCardItems>"_s);
  Load(file);
  TOVLImportItem* card = Items(TOVLEventCard::ClassInfo()).value(0);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->GetStatus(), istExistDifferent);
  EXPECT_EQ(card->GetOriginalObject(), Card);
  QList<TOVLImportObjectStatus> statuses;
  for (const auto& child : card->GetChildItems()) statuses.append(child->GetStatus());
  // function cards (stored one, new one), complex card, then the local device card
  EXPECT_EQ(statuses,
            (QList<TOVLImportObjectStatus>{istExistDifferent, istNotExist, istExistAnalogue, istExistLocal}));
  // The local child comes after those read from the file, here three of them, which gives it index
  // 3.
  const TOVLImportItem& local = *card->GetChildItems()[3];
  EXPECT_EQ(local.GetOriginalObject(), DeviceCard);
  // A local child has only its stored side. Code that walks the children must therefore expect a
  // null import object, just as a new child has a null original.
  EXPECT_EQ(local.GetImportObject(), nullptr);
  EXPECT_EQ(Messages(local), QStringList{KLocal});
  EXPECT_EQ(Messages(*card->GetChildItems()[1]), QStringList{KNotExist});
  EXPECT_EQ(card->GetChildItems()[1]->GetDiffAction(), daChecked);
}

// The function card refers to equipment by its GUID, and the file also has a device card and a
// complex card. No other function card needs these two, so they have to go together with it.
TEST_F(ImportVerifierTest, AnUncheckedNewFunctionCardGoesWithTheDeviceCardOnlyItLinked) {
  Load(File(
      u"<TOVLEventCards><Item ClassName=\"TOVLEventCard\"><FunctionCardItems><Item "
      u"ClassName=\"TOVLFunctionCard\">"
      u"<SecondEquipmentGUID>{00000000-0000-0000-0000-000000000005}</SecondEquipmentGUID></Item>"
      u"</FunctionCardItems><SecondEquipmentCards><Item ClassName=\"TOVLSecondEquipmentCard\">"
      u"<SecondEquipmentPanelGUID>{00000000-0000-0000-0000-000000000004}</SecondEquipmentPanelGUID></Item>"
      u"</SecondEquipmentCards><SecondEquipmentTypeCards><Item ClassName=\"TOVLSecondEquipmentTypeCard\">"
      u"<SecondEquipmentType>КА</SecondEquipmentType></Item></SecondEquipmentTypeCards></Item>"
      u"</TOVLEventCards>"_s));
  TOVLImportItem* card = Items(TOVLEventCard::ClassInfo()).value(0);
  ASSERT_EQ(card->GetChildItems().size(), 3u);
  // The function cards come first among the children, which makes index 0 the function card.
  // Setting daNone alone removes nothing.
  card->GetChildItems()[0]->SetDiffAction(daNone);  // the user unchecks the function card
  // The removal is a separate step that changes the list of children itself, so positions or
  // references taken before it must not be used afterwards. All three children are gone, not just
  // the unchecked one.
  TOVLImportItemHelper::DeleteImportUncheckedCards(*card);
  EXPECT_TRUE(card->GetChildItems().empty());
}

}  // namespace
