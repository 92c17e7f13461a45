// The exchange file as the writers produce it: a small installation against a golden file, byte for
// byte, and the rules that one file does not show at a glance.

#include "ExchangeTestSupport.h"

#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLEnergyObjectTypeClassifierU.h"
#include "Classifiers/OVLEquipmentGroupClassifierU.h"
#include "Classifiers/OVLEstimationClassifierU.h"
#include "Classifiers/OVLExecutionClassifierU.h"
#include "Classifiers/OVLOrganizationTypeClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLPanelNameClassifierU.h"
#include "Classifiers/OVLRegistrationGroupClassifierU.h"
#include "Classifiers/OVLSecondEquipmentNameClassifierU.h"
#include "Classifiers/OVLShortCircuitFormClassifierU.h"
#include "Classifiers/OVLShortCircuitPlaceClassifierU.h"
#include "Classifiers/OVLStaffCategoryClassifierU.h"
#include "Classifiers/OVLStaffCulpabilityClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Classifiers/OVLTechnicalReasonClassifierU.h"
#include "Classifiers/OVLTechnologicalAccountingClassifierU.h"
#include "Classifiers/OVLTransmissionMediumClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLIdlePeriodClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentTypeClassifierU.h"
#include "EventCards/OVLCardStaffCulpabilitiesU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "Import/OVLImportItemU.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A small installation that uses every writer: each book's items, an event card with a sub-card of
// each kind, and one without an ID.
class XMLWritersTest : public ExchangeFixture {
 protected:
  void SetUp() override {
    ExchangeFixture::SetUp();
    OVLUserSettings()->SetUserTimeZone(2);

    Group =
        Named<TOVLRegistrationGroup>(Book<TOVLRegistrationGroups>()->Add(), u"РЗ"_s, u"Релейная защита"_s);
    StandardName = Named<TOVLSecondEquipmentName>(Book<TOVLSecondEquipmentNames>()->Add(), u"ДЗ"_s,
                                                  u"Дистанционная защита"_s);
    StandardName->SetRegistrationGroup(Group);
    Kv04 = static_cast<TOVLVoltageClassifierItem*>(Book<TOVLVoltageClassifier>()->Add());
    Kv04->SetVoltageUnit(u"кВ"_s);
    Kv04->SetVoltageValue(0.4);
    Kv04->SetID(++FNextID);
    Lines = Named<TOVLEquipmentGroup>(Book<TOVLEquipmentGroups>()->AddRootItem(), u"ЛЭП"_s, u"Линии"_s);
    Overhead = Named<TOVLEquipmentGroup>(Lines->AddChild(), u"ВЛ"_s, u"Воздушные линии"_s);
    OwnerType = Named<TOVLOrganizationType>(Book<TOVLOrganizationTypes>()->Add(), u"Владелец"_s,
                                            u"Владелец или эксплуатирующая организация"_s);
    OwnerType->SetID(3);
    Owner = Named<TOVLOrganization>(Book<TOVLOrganizations>()->AddRootItem(), u"МРСК"_s, u"МРСК Центра"_s);
    Owner->SetOrganizationType(OwnerType);
    Branch = Named<TOVLOrganization>(Owner->AddChild(), u"Филиал"_s);
    Substation = Named<TOVLEnergyObjectType>(Book<TOVLEnergyObjectTypes>()->AddRootItem(), u"ПС"_s);
    System = Named<TOVLTESNEnterprise>(Book<TOVLTESNEnterprises>()->AddRootItem(), u"ОЭС"_s);
    Grid = Named<TOVLTESNEnterprise>(System->AddChild(), u"ПЭС"_s, u"Предприятие сетей"_s);
    Grid->SetIsEnterprise(true);
    Cabinet = Named<TOVLExecution>(Book<TOVLExecutions>()->Add(), u"Шкаф"_s);
    PanelName = Named<TOVLPanelName>(Book<TOVLPanelNames>()->Add(), u"ШЭ2607"_s);
    PanelName->SetExecution(Cabinet);
    PanelName->SetProducer(Owner);
    Right = Named<TOVLEstimation>(Book<TOVLEstimations>()->Add(), u"П"_s, u"Правильное"_s);
    Cause = Named<TOVLStaffCulpability>(Book<TOVLStaffCulpabilitys>()->AddRootItem(), u"Ошибка"_s);
    Reason = Named<TOVLTechnicalReason>(Book<TOVLTechnicalReasons>()->AddRootItem(), u"Старение"_s);
    Reason->SetActual(false);
    Place = Named<TOVLShortCircuitPlace>(Book<TOVLShortCircuitPlaces>()->Add(), u"ЛЭП"_s);
    Form = Named<TOVLShortCircuitForm>(Book<TOVLShortCircuitForms>()->Add(), u"К1"_s);
    Medium = Named<TOVLTransmissionMedium>(Book<TOVLTransmissionMediums>()->Add(), u"ВЧ"_s);
    Category = Named<TOVLStaffCategory>(Book<TOVLStaffCategories>()->Add(), u"00"_s, u"Не определена"_s);
    Accounting = Named<TOVLTechnologicalAccounting>(Book<TOVLTechnologicalAccountings>()->Add(), u"РДУ"_s);

    Object = Named<TOVLEnergyObject>(Book<TOVLEnergyObjects>()->Add(), u"ПС-1"_s, u"Подстанция 1"_s);
    Object->SetGUID(Guid(1));
    Object->SetEnergyObjectType(Substation);
    Object->SetTESNEnterprise(Grid);
    Object->SetManagingOrganization(Owner);
    Object->SetVoltage(Kv04);
    Unnamed = Named<TOVLEnergyObject>(Book<TOVLEnergyObjects>()->Add(), u"ПС-2"_s);
    Unnamed->SetGUID(Guid(2));

    Line = Named<TOVLPrimaryEquipment>(Book<TOVLPrimaryEquipments>()->Add(), u"Л-1"_s, u"Линия 1"_s);
    Line->SetGUID(Guid(3));
    Line->SetEquipmentGroup(Overhead);
    Line->SetDispathersManagement(Owner);
    Line->AddEnergyObject(Object);
    Line->AddEnergyObject(Unnamed);
    Line->AddDispathersAuthority(Branch);

    Complex = Named<TOVLSecondEquipmentType>(Book<TOVLSecondEquipmentTypeClassifier>()->Add(), u"КА"_s);
    Complex->SetStartDate(TDateTime::EncodeDateTime(2010, 5, 1, 0, 0));

    Device =
        Named<TOVLSecondEquipmentPanel>(Book<TOVLSecondEquipmentPanels>()->Add(), u"ШЭ-1"_s, u"Шкаф 1"_s);
    Device->SetGUID(Guid(4));
    Device->SetStartDate(TDateTime::EncodeDate(2012, 7, 15));
    Device->SetPanelName(PanelName);
    Device->SetEnergyObject(Object);
    Device->SetTechnologyManagement(Branch);
    Device->SetKitValue(u"1"_s);
    Device->SetTechnologicalAccounting(Accounting);
    Device->AddTechnologicalAuthority(Owner);
    Device->AddSecondEquipmentType(Complex);
    Idle = static_cast<TOVLIdlePeriod*>(Book<TOVLIdlePeriods>()->Add());
    Idle->SetStartDate(TDateTime::EncodeDateTime(2020, 1, 10, 9, 30));
    Idle->SetStopDate(TDateTime::EncodeDateTime(2020, 1, 11, 2, 0));
    Idle->SetID(++FNextID);
    Device->AddIdlePeriod(Idle);

    Function = Named<TOVLSecondEquipment>(Book<TOVLSecondEquipments>()->Add(), u"ДЗ-1"_s, u"Дистанционная"_s);
    Function->SetGUID(Guid(5));
    Function->SetIsPairEquipment(true);
    Function->SetSecondEquipmentPanel(Device);
    Function->SetSecondEquipmentName(StandardName);
    Function->SetTransmissionMedium(Medium);
    Function->SetFrequencyValue(u"50"_s);
    Function->SetStartDate(TDateTime::EncodeDate(2012, 7, 15));
    Function->AddPrimaryEquipment(Line);

    Card = static_cast<TOVLEventCard*>(Book<TOVLEventCards>()->Add());
    Card->SetID(57);
    Card->SetGUID(Guid(6));
    Card->SetExternalNumber(u"A-12"_s);
    Card->SetTimestamp(TDateTime::EncodeDateTime(2024, 3, 1, 10, 0));
    Card->SetPrimaryEquipment(Line);
    Card->SetDescription(u"Отключение <Л-1> & \"АПВ\"\r\nвторая строка"_s);
    Card->SetNeedCorrect(false);
    Circuit = static_cast<TOVLShortCircuit*>(Book<TOVLShortCircuits>()->Add());
    Circuit->SetID(9);
    Circuit->SetEventCard(Card);
    Circuit->SetShortCircuitForm(Form);
    Circuit->SetShortCircuitPlace(Place);
    Card->GetShortCircuits().Add(Circuit);
    FunctionCard = static_cast<TOVLFunctionCard*>(Book<TOVLFunctionCards>()->Add());
    FunctionCard->SetGUID(Guid(7));
    FunctionCard->SetEventCard(Card);
    FunctionCard->SetNumber(1);
    FunctionCard->SetSecondEquipment(Function);
    FunctionCard->SetComment(u"Сработала"_s);
    FunctionCard->SetControlActionCapacity(12.5);
    FunctionCard->SetShortCircuit(Circuit);
    FunctionCard->SetEstimation(Right);
    FunctionCard->AddTechnicalReason(Reason);
    AddLine(FunctionCard, Cause, Category, Branch);
    AddLine(FunctionCard, nullptr, Category, Owner);  // left out: no culpability
    AddLine(FunctionCard, Cause, nullptr, nullptr);
    Card->GetFunctionCards().Add(FunctionCard);
    DeviceCard = static_cast<TOVLSecondEquipmentCard*>(Book<TOVLSecondEquipmentCardClassifier>()->AddItem(
        std::make_unique<TOVLSecondEquipmentCard>(Card, Device, false)));
    DeviceCard->SetEstimation(Right);
    Card->GetSecondEquipmentCards().Add(DeviceCard);
    ComplexCard =
        static_cast<TOVLSecondEquipmentTypeCard*>(Book<TOVLSecondEquipmentTypeCardClassifier>()->AddItem(
            std::make_unique<TOVLSecondEquipmentTypeCard>(Card, Complex)));
    ComplexCard->SetNotEstimate(true);
    Card->GetSecondEquipmentTypeCards().Add(ComplexCard);

    NewCard = static_cast<TOVLEventCard*>(Book<TOVLEventCards>()->Add());
    NewCard->SetGUID(Guid(8));
    NewCard->SetExternalNumber(u"A-13"_s);
    NewCard->SetTimestamp(TDateTime::EncodeDateTime(2024, 3, 2, 2, 0));  // midnight in Moscow
  }

  // A named item with an ID of its own: item lists tell entries apart by book and ID.
  template <class T>
  T* Named(TBaseClassifierItem* AnItem, const QString& AShortName, const QString& AName = {}) {
    auto* item = static_cast<T*>(AnItem);
    item->SetShortName(AShortName);
    item->SetName(AName);
    item->SetID(++FNextID);
    return item;
  }

  static void AddLine(TOVLBaseEstimatedCard* ACard, TOVLStaffCulpability* ACause,
                      TOVLStaffCategory* ACategory, TOVLOrganization* AnOrganization) {
    auto line = std::make_unique<TOVLFunctionCardStaffCulpability>();
    line->SetStaffCulpability(ACause);
    line->SetStaffCategory(ACategory);
    line->SetOrganization(AnOrganization);
    ACard->AdoptStaffCulpability(std::move(line));
  }

  // Every object of the installation in book order, the technological accounting too (it has no writer).
  QList<const TObject*> Installation() const {
    return {Group,      StandardName, Kv04,    Lines,   Overhead,  OwnerType, Owner, Branch,
            Substation, System,       Grid,    Cabinet, PanelName, Right,     Cause, Reason,
            Place,      Form,         Idle,    Medium,  Function,  Category,  Card,  NewCard,
            Accounting, Object,       Unnamed, Line,    Device,    Complex};
  }

  int FNextID = 100;
  TOVLRegistrationGroup* Group = nullptr;
  TOVLSecondEquipmentName* StandardName = nullptr;
  TOVLVoltageClassifierItem* Kv04 = nullptr;
  TOVLEquipmentGroup* Lines = nullptr;
  TOVLEquipmentGroup* Overhead = nullptr;
  TOVLOrganizationType* OwnerType = nullptr;
  TOVLOrganization* Owner = nullptr;
  TOVLOrganization* Branch = nullptr;
  TOVLEnergyObjectType* Substation = nullptr;
  TOVLTESNEnterprise* System = nullptr;
  TOVLTESNEnterprise* Grid = nullptr;
  TOVLExecution* Cabinet = nullptr;
  TOVLPanelName* PanelName = nullptr;
  TOVLEstimation* Right = nullptr;
  TOVLStaffCulpability* Cause = nullptr;
  TOVLTechnicalReason* Reason = nullptr;
  TOVLShortCircuitPlace* Place = nullptr;
  TOVLShortCircuitForm* Form = nullptr;
  TOVLTransmissionMedium* Medium = nullptr;
  TOVLStaffCategory* Category = nullptr;
  TOVLTechnologicalAccounting* Accounting = nullptr;
  TOVLEnergyObject* Object = nullptr;
  TOVLEnergyObject* Unnamed = nullptr;
  TOVLPrimaryEquipment* Line = nullptr;
  TOVLSecondEquipmentType* Complex = nullptr;
  TOVLSecondEquipmentPanel* Device = nullptr;
  TOVLIdlePeriod* Idle = nullptr;
  TOVLSecondEquipment* Function = nullptr;
  TOVLEventCard* Card = nullptr;
  TOVLShortCircuit* Circuit = nullptr;
  TOVLFunctionCard* FunctionCard = nullptr;
  TOVLSecondEquipmentCard* DeviceCard = nullptr;
  TOVLSecondEquipmentTypeCard* ComplexCard = nullptr;
  TOVLEventCard* NewCard = nullptr;
};

const QString KGolden = QStringLiteral(OVL_TEST_FIXTURES "/exchange/installation.xml");

TEST_F(XMLWritersTest, TheInstallationMatchesTheGoldenFileByteForByte) {
  const QByteArray written = WriteBytes(Installation());
  if (qEnvironmentVariableIsSet("OVL_UPDATE_GOLDEN")) {
    QFile out(KGolden);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(written);
  }
  QFile golden(KGolden);
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
  const QByteArray expected = golden.readAll();
  EXPECT_EQ(Decode(written), Decode(expected));  // a readable difference first
  EXPECT_EQ(written, expected);
}

TEST_F(XMLWritersTest, TheFileStartsWithTheMarkAndTheDeclarationAndHoldsEveryBookInOrder) {
  const QByteArray bytes = WriteBytes({});
  ASSERT_GE(bytes.size(), 2);
  EXPECT_EQ(bytes.left(2), QByteArray("\xFF\xFE", 2));
  const QString text = Decode(bytes);
  EXPECT_TRUE(
      text.startsWith(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n"
                      u"<OVLImport Version=\"1.0.0.0 ВК7\" Format=\"2\">\r\n"_s));
  EXPECT_TRUE(text.endsWith(u"</OVLImport>\r\n"_s));
  EXPECT_FALSE(text.contains(QRegularExpression(u"[^\r]\n"_s)));

  QStringList books;
  QXmlStreamReader reader(text);
  reader.readNextStartElement();
  while (reader.readNextStartElement()) {
    books.append(reader.name().toString());
    EXPECT_TRUE(reader.isStartElement());
    reader.skipCurrentElement();
  }
  QStringList registered;
  for (int i = 0; i < ClassifiersController()->GetItemCount(); ++i)
    registered.append(ClassifiersController()->GetItem(i)->ClassName());
  EXPECT_EQ(books.size(), 34);
  EXPECT_EQ(books, registered);
  EXPECT_EQ(books.value(11), u"TOVLStaffCulpabilitys"_s);
  EXPECT_TRUE(text.contains(u"  <TOVLEventCards/>\r\n"_s));
}

TEST_F(XMLWritersTest, ExternalNumberCarriesTheSendersIdUnlessTheCardHasNone) {
  const QStringList saved = WriteLines(Card);
  EXPECT_TRUE(saved.contains(u"<ExternalNumber>57</ExternalNumber>"_s));
  const QStringList unsaved = WriteLines(NewCard);
  EXPECT_TRUE(unsaved.contains(u"<ExternalNumber>A-13</ExternalNumber>"_s));
}

TEST_F(XMLWritersTest, DateTimesAreMoscowTimeAndCalendarDatesStayAsTheyAre) {
  const QStringList card = WriteLines(Card);
  EXPECT_EQ(card.value(1), u"<Timestamp>01.03.2024 8:00:00</Timestamp>"_s);
  EXPECT_EQ(WriteLines(NewCard).value(1), u"<Timestamp>02.03.2024</Timestamp>"_s);
  const QStringList complex = WriteLines(Complex);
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
  EXPECT_FALSE(without.filter(u"<Voltage"_s).size());
  EXPECT_TRUE(without.contains(u"<Name/>"_s));
  EXPECT_FALSE(without.filter(u"<EnergyObjectType"_s).size());
}

TEST_F(XMLWritersTest, EveryCardEndsWithAConflictsElementEvenWithoutAnImportItem) {
  for (const TObject* card :
       {static_cast<const TObject*>(FunctionCard), static_cast<const TObject*>(DeviceCard),
        static_cast<const TObject*>(ComplexCard)}) {
    const QStringList lines = WriteLines(card);
    SCOPED_TRACE(card->ClassName().toStdString());
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.value(lines.size() - 2), u"<Conflicts/>"_s);
    EXPECT_EQ(lines.last(), u"</Item>"_s);
  }
}

TEST_F(XMLWritersTest, ALineWithoutCulpabilityIsLeftOutAndTheOthersKeepTheirParts) {
  const QStringList lines = WriteLines(FunctionCard);
  const qsizetype start = lines.indexOf(u"<StaffCulpubilities>"_s);
  const qsizetype end = lines.indexOf(u"</StaffCulpubilities>"_s);
  ASSERT_GE(start, 0);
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
  EXPECT_EQ(lines.mid(start + 1, end - start - 1), expected);
}

TEST_F(XMLWritersTest, AnObjectWithoutWriterAddsNothing) {
  EXPECT_TRUE(WriteLines(Accounting).isEmpty());
  const QString text = WriteObjects({Accounting});
  EXPECT_TRUE(text.contains(u"<TOVLTechnologicalAccountings/>"_s));
}

TEST_F(XMLWritersTest, ObjectsKeepTheOrderTheyAreHandedOver) {
  auto* second = Named<TOVLExecution>(Book<TOVLExecutions>()->Add(), u"Панель"_s);
  const QString text = WriteObjects({second, Cabinet});
  EXPECT_LT(text.indexOf(u"Панель"_s), text.indexOf(u"Шкаф"_s));
}

// Decisions: grouped inside a card, under their own names on the item written at the top level.
TEST_F(XMLWritersTest, GroupedDecisionsGiveOneChildInACardAndNamedChildrenAtTheTop) {
  TOVLImportItem item;
  item.SetImportObject(FunctionCard);
  item.SetAttributeDiffAction(u"StaffCulpabilitiesShortNameEx"_s, daUseImported);
  item.SetAttributeDiffAction(u"StaffCategoriesShortNameEx"_s, daUseImported);
  item.SetAttributeDiffAction(u"Comment"_s, daUseOriginal);
  const QStringList lines = WriteLines(&item, &item);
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
  QHash<QString, QString> function = common;
  function.insert(u"ShortCircuitFormShortName"_s, u"ShortCircuit"_s);
  function.insert(u"ShortCircuitPlaceShortName"_s, u"ShortCircuit"_s);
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
  TOVLImportItem item;
  item.SetImportObject(Card);
  item.SetAttributeDiffAction(u"Description"_s, daUseImported);
  TOVLImportItem* functionItem = item.AddChildItem(std::make_unique<TOVLImportItem>());
  functionItem->SetOriginalObject(&storedFunction);
  functionItem->SetAttributeDiffAction(u"ShortCircuitFormShortName"_s, daUseOriginal);
  functionItem->SetAttributeDiffAction(u"ShortCircuitPlaceShortName"_s, daUseImported);
  TOVLImportItem* deviceItem = item.AddChildItem(std::make_unique<TOVLImportItem>());
  deviceItem->SetOriginalObject(&storedDevice);
  deviceItem->SetAttributeDiffAction(u"EstimationShortNameEx"_s, daUseImported);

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
  EXPECT_TRUE(
      text.endsWith(u"</ShortCircuitItems>\n<Conflicts>\n<Description>daUseImported</Description>\n"
                    u"</Conflicts>\n</Item>"_s));
}

TEST_F(XMLWritersTest, AnImportItemWithoutObjectWritesNothing) {
  TOVLImportItem item;
  EXPECT_TRUE(WriteLines(&item).isEmpty());
  const QString text = WriteObjects({&item});
  EXPECT_FALSE(text.contains(u"<Item"_s));
}

// The writers in their registration order; each class reaches its own, subclasses the nearest.
TEST_F(XMLWritersTest, EveryWrittenClassReachesItsOwnWriter) {
  const TOVLXMLProcessorsController* writers = OVLXMLProcessorsController();
  ASSERT_EQ(writers->GetXMLProcessorsCount(), 30);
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
    EXPECT_EQ(writers->GetXMLProcessorByServicedClass(servicedClass), writers->GetXMLProcessors(i));
  }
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
    if (!OVLXMLProcessorsController()->GetXMLProcessorByServicedClass(itemClass)) continue;
    SCOPED_TRACE(itemClass->Name().toStdString());
    if (itemClass->InheritsFrom(TOVLBaseStaffCulpability::ClassInfo()))
      continue;  // lines have their own form
    ASSERT_NE(TOVLXMLDocumentLayout::NodeNamesOf(itemClass), nullptr);
    EXPECT_NO_THROW(TOVLXMLDocumentLayout::ElementsOf(itemClass));
  }
}

}  // namespace
