/*
 * Exercises devices, their functions, complexes and idle periods in memory: derived names and
 * codes, dates, validation, equality, copying and the links between books. Most tests build items
 * in the books of the shared fixture, change them and check the texts, lists or messages that
 * result. Reference objects such as PanelName, Standard and Group are shared by the items of a
 * test, so changing one shows in everything that refers to it. Where the current time matters, the
 * test sets the clock before creating or asking an item. Lists on both sides of a link agree only
 * after a fill or an update; direct edits touch one side.
 */
#include "DevicesModelFixture.h"

#include "Classifiers/SecondEquipment/ManagementTypeU.h"
#include "Classifiers/SecondEquipment/SecondEquipmentDateAutoFillServiceU.h"
#include "Common/OVLExceptionsU.h"

#include <functional>
#include <utility>

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class DeviceModelTest : public DevicesModelFixture {};

// Hour and minute default to 0, so Date(2026, 3, 10) means midnight at the start of that day.
TDateTime Date(int AYear, int AMonth, int ADay, int AHour = 0, int AMinute = 0) {
  return TDateTime::EncodeDateTime(AYear, AMonth, ADay, AHour, AMinute);
}

}  // namespace

// The short name is the name, then the kit, then the factory short name in brackets. A kit that is
// empty, blank or "-" is left out, and so is a factory name that is absent or blank: "ШЭ-1", "К1"
// and "ШЭ2607" give "ШЭ-1 К1 (ШЭ2607)".
TEST_F(DeviceModelTest, DeviceShortNameIsDerivedFromNameKitAndFactoryName) {
  struct TCase {
    QString Kit;
    bool WithFactoryName;
    QString FactoryShortName;
    QString Expected;
  };
  const TCase cases[] = {
      {u"-"_s, false, {}, u"ШЭ-1"_s},
      {{}, false, {}, u"ШЭ-1"_s},
      {u"  "_s, false, {}, u"ШЭ-1"_s},
      {u"К1"_s, false, {}, u"ШЭ-1 К1"_s},
      {u"К1"_s, true, u"ШЭ2607"_s, u"ШЭ-1 К1 (ШЭ2607)"_s},
      {u"-"_s, true, u"ШЭ2607"_s, u"ШЭ-1 (ШЭ2607)"_s},
      {u"К1"_s, true, u" "_s, u"ШЭ-1 К1"_s},
  };
  for (const TCase& c : cases) {
    TOVLSecondEquipmentPanel* device = NewDevice(u"ШЭ-1"_s, c.Kit);
    // PanelName is shared by all cases, so its text is set anew each time. An empty entry in the
    // table means the usual "ШЭ2607"; the single blank of the last case is not empty and is passed
    // on as it is.
    PanelName->SetShortName(c.FactoryShortName.isEmpty() ? u"ШЭ2607"_s : c.FactoryShortName);
    device->SetPanelName(c.WithFactoryName ? PanelName : nullptr);
    EXPECT_EQ(device->GetShortName(), c.Expected) << c.Kit.toStdString();
  }
}

// The short name joins the standard function's name and the device's short name with a blank. The
// code is device, slash, registration group, dot, short name, with "-" for an absent device or
// group: "-/РЗ.ДЗ" has no device.
TEST_F(DeviceModelTest, FunctionShortNameAndCodeAreDerived) {
  TOVLSecondEquipmentPanel* device = NewDevice(u"ШЭ-1"_s, u"К1"_s);
  struct TCase {
    bool Standard, Device, Group;
    QString ShortName, Code;
  };
  // The group is reached through the standard function. In the third case the group is set but the
  // function has no standard, so the code still shows "-" in its place.
  const TCase cases[] = {
      {false, false, false, {}, u"-/-."_s},
      {true, false, true, u"ДЗ"_s, u"-/РЗ.ДЗ"_s},
      {false, true, true, u"ШЭ-1 К1 (ШЭ2607)"_s, u"ШЭ-1 К1 (ШЭ2607)/-.ШЭ-1 К1 (ШЭ2607)"_s},
      {true, true, false, u"ДЗ ШЭ-1 К1 (ШЭ2607)"_s, u"ШЭ-1 К1 (ШЭ2607)/-.ДЗ ШЭ-1 К1 (ШЭ2607)"_s},
      {true, true, true, u"ДЗ ШЭ-1 К1 (ШЭ2607)"_s, u"ШЭ-1 К1 (ШЭ2607)/РЗ.ДЗ ШЭ-1 К1 (ШЭ2607)"_s},
  };
  for (const TCase& c : cases) {
    TOVLSecondEquipment* function = NewFunction(c.Device ? device : nullptr);
    function->SetSecondEquipmentName(c.Standard ? Standard : nullptr);
    // Standard is shared, so the group is set or cleared on it for every function that uses it.
    // The last case leaves it set.
    Standard->SetRegistrationGroup(c.Group ? Group : nullptr);
    EXPECT_EQ(function->GetShortName(), c.ShortName);
    EXPECT_EQ(function->GetCode(), c.Code);
  }
  // The derived short name is what the identifier column receives.
  TOVLSecondEquipment* function = NewFunction(device);
  // Reads through the property metadata by name instead of calling the getter, so it covers the
  // registered property too.
  EXPECT_EQ(TOVLSecondEquipment::ClassInfo()->FindProperty(u"ShortName"_s)->GetValue(function).toString(),
            u"ДЗ ШЭ-1 К1 (ШЭ2607)"_s);
}

// Pins what is shown when a link on the way to a value is absent. Two different texts are in use,
// "-" and "Не определено", and which one appears depends on the reader and on where the path ends.
TEST_F(DeviceModelTest, DeviceCodeAndDisplayReaders) {
  TOVLSecondEquipmentPanel* device = NewDevice(u"ШЭ-1"_s);
  // The parts are the energy object's code, the execution, the factory name and, after the dot,
  // the device's short name.
  EXPECT_EQ(device->GetCode(), First->GetCode() + u"/Шкаф/ШЭ2607.ШЭ-1 (ШЭ2607)"_s);
  device->SetEnergyObject(nullptr);
  device->SetPanelName(nullptr);
  // Clearing two links empties three parts, since the execution is reached through the factory
  // name. The short name also loses its brackets.
  EXPECT_EQ(device->GetCode(), u"-/-/-.ШЭ-1"_s);
  EXPECT_EQ(device->GetTESNEnterpriseShortName(), u"-"_s);
  EXPECT_EQ(device->GetManagingOrganizationShortName(), u"-"_s);
  // Energy object and dispatcher management answer "Не определено", while enterprise, managing
  // organisation and execution answer "-".
  EXPECT_EQ(device->GetEnergyObjectShortName(), u"Не определено"_s);
  EXPECT_EQ(device->GetExecutionShortName(), u"-"_s);
  EXPECT_EQ(device->GetDispatchersManagementShortName(), u"Не определено"_s);

  TOVLSecondEquipment* function = NewFunction(nullptr);
  EXPECT_EQ(function->GetPanelNameShortName(), u"-"_s);
  // Without a device the execution reads "-". Further down, the function has a device whose
  // factory name has no execution, and the same reader answers "Не определено".
  EXPECT_EQ(function->GetExecutionShortName(), u"-"_s);
  EXPECT_EQ(function->GetSecondEquipmentPanelShortName(), u"Не определено"_s);
  function->SetSecondEquipmentPanel(NewDevice(u"ШЭ-2"_s));
  // Changes the shared PanelName, which the new device uses, after the device has been linked to
  // the function.
  PanelName->SetExecution(nullptr);
  EXPECT_EQ(function->GetPanelNameShortName(), u"ШЭ2607"_s);
  EXPECT_EQ(function->GetExecutionShortName(), u"Не определено"_s);
  EXPECT_EQ(function->GetRegistrationGroupShortName(), u"РЗ"_s);
  function->SetSecondEquipmentName(nullptr);
  // The group goes away together with the standard function that carries it.
  EXPECT_EQ(function->GetRegistrationGroupShortName(), u"-"_s);
}

// An item is mounted until its stop moment is reached; an empty stop sets no limit. IsMounted
// ignores the start date, whereas IsMountedEx also requires that the start is not in the future.
// That is why "starts tomorrow" gives true and false.
TEST_F(DeviceModelTest, MountedFollowsTheInjectedClock) {
  struct TCase {
    const char* Name;
    TDateTime Start, Stop;
    int Hour;  // the clock on 10.03.2026
    bool Mounted, MountedEx;
  };
  // The time of day counts: with the clock at 12:00 on 10.03, a stop at 18:00 that day is still
  // ahead, but a stop at midnight has already passed.
  const TCase cases[] = {
      {"no dates", {}, {}, 12, true, true},
      {"stops today at midnight, just after it", {}, Date(2026, 3, 10), 0, false, false},
      {"stops today at midnight, late in the day", {}, Date(2026, 3, 10), 23, false, false},
      {"stops tomorrow", {}, Date(2026, 3, 11), 12, true, true},
      {"stopped yesterday", {}, Date(2026, 3, 9), 12, false, false},
      {"stops today later", {}, Date(2026, 3, 10, 18), 12, true, true},
      {"starts tomorrow", Date(2026, 3, 11), {}, 12, true, false},
      {"started today", Date(2026, 3, 10), {}, 12, true, true},
  };
  TOVLSecondEquipmentPanel* device = NewDevice(u"ШЭ-1"_s);
  TOVLSecondEquipment* function = NewFunction(device);
  for (const TCase& c : cases) {
    // The same two items serve all cases, so clock and both dates are set each time; an empty date
    // clears the one from the case before.
    SetNow(2026, 3, 10, c.Hour);
    function->SetStartDate(c.Start);
    function->SetStopDate(c.Stop);
    device->SetStartDate(c.Start);
    device->SetStopDate(c.Stop);
    EXPECT_EQ(function->IsMounted(), c.Mounted) << c.Name;
    EXPECT_EQ(function->IsMountedEx(), c.MountedEx) << c.Name;
    // The device is compared with the plain result only; the stricter one is checked on the
    // function.
    EXPECT_EQ(device->IsMounted(), c.Mounted) << c.Name;
  }
}

// The function's period is cut to whole days and fitted into the device's period. An empty
// function date takes the device's date, and an empty device date sets no limit. For a device from
// 1 to 10 February, a function from 5 January to 20 February becomes 1 to 10 February.
TEST(DeviceDates, FillDatesFitsFunctionDatesIntoTheDevice) {
  struct TCase {
    const char* Name;
    TDateTime PanelStart, PanelStop, Start, Stop, ExpectedStart, ExpectedStop;
  };
  // The fourth case has device dates at 9:00 and expects midnight, so the time is also cut from
  // dates taken over from the device.
  const TCase cases[] = {
      {"device without dates: time cut only",
       {},
       {},
       Date(2026, 1, 5, 10, 30),
       Date(2026, 2, 20, 8),
       Date(2026, 1, 5),
       Date(2026, 2, 20)},
      {"outside the device period", Date(2026, 2, 1), Date(2026, 2, 10), Date(2026, 1, 5), Date(2026, 2, 20),
       Date(2026, 2, 1), Date(2026, 2, 10)},
      {"inside the device period", Date(2026, 2, 1), Date(2026, 2, 10), Date(2026, 2, 3), Date(2026, 2, 5),
       Date(2026, 2, 3), Date(2026, 2, 5)},
      {"function without dates",
       Date(2026, 2, 1, 9),
       Date(2026, 2, 10, 9),
       {},
       {},
       Date(2026, 2, 1),
       Date(2026, 2, 10)},
      {"device start only",
       Date(2026, 2, 1),
       {},
       {},
       Date(2026, 2, 20, 7),
       Date(2026, 2, 1),
       Date(2026, 2, 20)},
  };
  for (const TCase& c : cases) {
    // FillDates changes its last two arguments in place, and the cases are const, so it works on
    // copies.
    TDateTime start = c.Start;
    TDateTime stop = c.Stop;
    TSecondEquipmentDateAutoFillService::FillDates(c.PanelStart, c.PanelStop, start, stop);
    EXPECT_EQ(start, c.ExpectedStart) << c.Name;
    EXPECT_EQ(stop, c.ExpectedStop) << c.Name;
  }
}

TEST(DeviceDates, ManagementTypeTexts) {
  EXPECT_EQ(ManagementTypeToString(mtDispathersManagement), u"ДУ"_s);
  EXPECT_EQ(ManagementTypeToString(mtDispathersAuthority), u"ДВ"_s);
  EXPECT_EQ(ManagementTypeToString(mtTechnologicalManagement), u"ТУ"_s);
  EXPECT_EQ(ManagementTypeToString(mtTechnologicalAuthority), u"ТВ"_s);
  // Values matching none of the four names give "-" instead of an error, above the named ones as
  // well as below.
  EXPECT_EQ(ManagementTypeToString(static_cast<TOVLManagementType>(4)), u"-"_s);
  EXPECT_EQ(ManagementTypeToString(static_cast<TOVLManagementType>(-1)), u"-"_s);
}

// Validation stops at the first unmet requirement, so the order of the checks is part of what is
// tested. A device asks for the factory name, then the energy object; a function asks for the
// device, then the standard function, then primary equipment.
TEST_F(DeviceModelTest, ValidationNamesTheFirstMissingField) {
  TOVLSecondEquipmentPanel* device = NewDevice(u"ШЭ-1"_s);
  device->SetPanelName(nullptr);
  device->SetEnergyObject(nullptr);
  // Both fields are empty here, but the message speaks of the first one alone.
  EXPECT_EQ(MessageOf([&] { device->Validate(); }),
            u"Необходимо задать заводское наименование оборудования"_s);
  device->SetPanelName(PanelName);
  EXPECT_EQ(MessageOf([&] { device->Validate(); }), u"Необходимо задать энергообъект"_s);
  EXPECT_FALSE(device->IsRequiredFieldFilling());
  device->SetEnergyObject(First);
  // An empty text means that Validate raised nothing. IsRequiredFieldFilling must agree with it,
  // giving the same answer as a bool.
  EXPECT_EQ(MessageOf([&] { device->Validate(); }), QString());
  EXPECT_TRUE(device->IsRequiredFieldFilling());

  TOVLSecondEquipment* function = NewFunction(nullptr);
  // Removes the standard function and the primary equipment, so that together with the null device
  // all three requirements are unmet. They are then met one by one, and the message moves on.
  function->SetSecondEquipmentName(nullptr);
  function->GetPrimaryEquipments().Clear();
  EXPECT_EQ(MessageOf([&] { function->Validate(); }), u"Необходимо задать устройство VOR"_s);
  function->SetSecondEquipmentPanel(device);
  EXPECT_EQ(MessageOf([&] { function->Validate(); }), u"Необходимо задать стандартную функцию устройства"_s);
  function->SetSecondEquipmentName(Standard);
  EXPECT_EQ(MessageOf([&] { function->Validate(); }), u"Необходимо задать первичное оборудование"_s);
  EXPECT_FALSE(function->IsRequiredFieldFilling());
  function->AddPrimaryEquipment(Bus);
  EXPECT_EQ(MessageOf([&] { function->Validate(); }), QString());
  EXPECT_TRUE(function->IsRequiredFieldFilling());
}

// Both devices list two complexes, so comparing list lengths is not enough: {К-А, К-Б} against
// {К-А, К-В} must count as different.
TEST_F(DeviceModelTest, DevicesDifferingInOneComplexAreNotEqual) {
  TOVLSecondEquipmentType* a = NewComplex(u"К-А"_s);
  TOVLSecondEquipmentType* b = NewComplex(u"К-Б"_s);
  TOVLSecondEquipmentType* c = NewComplex(u"К-В"_s);
  TOVLSecondEquipmentPanel* device = NewDevice(u"ШЭ-1"_s);
  device->AddSecondEquipmentType(a);
  device->AddSecondEquipmentType(b);
  auto copy = device->Clone();
  auto* other = static_cast<TOVLSecondEquipmentPanel*>(copy.get());
  EXPECT_TRUE(device->IsEqual(other));
  EXPECT_EQ(other->GetSecondEquipmentTypesItemCount(), 2);
  // The clone has a list of its own; the original keeps both of its complexes.
  other->GetSecondEquipmentTypes().RemoveItem(b);
  other->AddSecondEquipmentType(c);
  EXPECT_FALSE(device->IsEqual(other));

  // The kit value and the energy object take no part; the authorities and dates do.
  copy = device->Clone();
  // Assigning to copy destroyed the previous clone, so other has to be fetched again before use.
  other = static_cast<TOVLSecondEquipmentPanel*>(copy.get());
  other->SetEnergyObject(Second);
  EXPECT_TRUE(device->IsEqual(other));
  other->AddDispatchersAuthority(Dispatcher);
  EXPECT_FALSE(device->IsEqual(other));
}

// Shows which values take part in equality and which are copied; the two sets differ. The
// frequency is copied but not compared.
TEST_F(DeviceModelTest, FunctionEqualityAndCopy) {
  TOVLSecondEquipmentPanel* device = NewDevice(u"ШЭ-1"_s);
  TOVLSecondEquipment* function = NewFunction(device);
  function->AddPrimaryEquipment(Line);
  function->SetSeletedEnergyObject(First);
  function->SetFrequencyValue(u"50"_s);
  auto copy = function->Clone();
  auto* other = static_cast<TOVLSecondEquipment*>(copy.get());
  EXPECT_TRUE(function->IsEqual(other));
  EXPECT_EQ(other->GetSecondEquipmentPanel(), device);
  EXPECT_EQ(other->GetFrequencyValue(), u"50"_s);
  // The selected energy object stays behind: the clone starts with none, although the original has
  // First.
  EXPECT_EQ(other->GetSeletedEnergyObject(), nullptr);
  other->SetFrequencyValue(u"60"_s);  // takes no part
  EXPECT_TRUE(function->IsEqual(other));
  // The two items have separate equipment lists. The clone loses Line, which makes them unequal
  // and also changes its pair answer further down, while the original keeps both.
  other->GetPrimaryEquipments().RemoveItem(Line);
  EXPECT_FALSE(function->IsEqual(other));
  EXPECT_TRUE(function->GetCanHavePairEquipment());  // the line stands on two objects
  EXPECT_FALSE(other->GetCanHavePairEquipment());
}

// The organisations are set on the device alone, and the role questions are put to the function,
// which has to look them up there.
TEST_F(DeviceModelTest, OrganisationRolesOfAFunctionGoThroughItsDevice) {
  TOVLSecondEquipmentPanel* device = NewDevice(u"ШЭ-1"_s);
  device->SetDispatchersManagement(Dispatcher);
  device->SetTechnologyManagement(Owner);
  device->AddTechnologicalAuthority(Dispatcher);
  TOVLSecondEquipment* function = NewFunction(device);
  EXPECT_TRUE(OVLIsDispatchersManagement(function, Dispatcher));
  EXPECT_FALSE(OVLIsDispatchersManagement(function, Owner));
  EXPECT_TRUE(OVLIsTechnologyManagement(function, Owner));
  // Dispatcher is in the technological authority list but not in the dispatcher one; the two roles
  // are kept apart.
  EXPECT_FALSE(OVLIsDispatchersAuthority(function, Dispatcher));
  EXPECT_TRUE(OVLIsTechnologicalAuthority(function, Dispatcher));
  EXPECT_TRUE(device->IsLinkedWithOrganization(Dispatcher));
  // A function without a device holds no role and answers false. A null organisation, or an item
  // that is not a function, is an error and throws.
  EXPECT_FALSE(OVLIsDispatchersManagement(NewFunction(nullptr), Dispatcher));
  EXPECT_THROW(OVLIsDispatchersManagement(function, nullptr), EConvertError);
  EXPECT_THROW(OVLIsDispatchersManagement(device, Dispatcher), EConvertError);
}

// Names are compared without regard to case, so "КОМПЛЕКС-а" collides with "Комплекс-А" even when
// the flag that skips the uniqueness check is set.
TEST_F(DeviceModelTest, ComplexShortNamesAreUniqueCaseBlindEvenWithoutChecks) {
  NewComplex(u"Комплекс-А"_s);
  TOVLSecondEquipmentType* second = NewComplex(u"Комплекс-Б"_s);
  second->SetUpdateNoUseCheckUniqueConstraint(true);
  // The message quotes the text as it was entered, not the spelling of the existing complex.
  EXPECT_EQ(MessageOf([&] { second->SetShortName(u"КОМПЛЕКС-а"_s); }),
            u"Комплекс \"КОМПЛЕКС-а\" уже существует."_s);
  // A refused name leaves the old one in place.
  EXPECT_EQ(second->GetShortName(), u"Комплекс-Б"_s);
  // Setting an item's own name again is not a clash with itself.
  EXPECT_EQ(MessageOf([&] { second->SetShortName(u"Комплекс-Б"_s); }), QString());
}

TEST_F(DeviceModelTest, ComplexEqualityAndDeviceText) {
  TOVLSecondEquipmentType* a = NewComplex(u"К-А"_s);
  EXPECT_EQ(a->SecondEquipmentsToStr(), QString());
  // A second book holds b, so that two complexes with the same short name do not share one.
  TOVLSecondEquipmentTypeClassifier otherBook;
  auto* b = static_cast<TOVLSecondEquipmentType*>(otherBook.Add());
  b->Assign(*a);
  TOVLSecondEquipmentPanel* device = NewDevice(u"ШЭ-1"_s);
  // Adds the device to the complex's list alone; the text and the equality below need nothing from
  // the device's side.
  a->GetSecondEquipments().AddItem(device);
  a->GetSecondEquipments().AddItem(NewDevice(u"ШЭ-2"_s, u"К2"_s));
  // One line for each device, with a line break after the last one as well.
  EXPECT_EQ(a->SecondEquipmentsToStr(), u"* ШЭ-1 (ШЭ2607)\n* ШЭ-2 К2 (ШЭ2607)\n"_s);
  // Only the device lists differ at this point, so the comparison that leaves them out is true and
  // the full one is false. The second Assign copies the list and makes both agree.
  EXPECT_TRUE(a->IsEqualWithoutSecondEquipments(b));
  EXPECT_FALSE(a->IsEqual(b));
  b->Assign(*a);
  EXPECT_TRUE(a->IsEqual(b));
  b->SetStopDate(Date(2026, 1, 1));
  EXPECT_FALSE(a->IsEqualWithoutSecondEquipments(b));
}

// Lists on the other side refer to items by pointer, so an item that leaves its book must be taken
// out of them. The test goes through removal by index, by a set of IDs and by a single ID.
TEST_F(DeviceModelTest, LeavingABookLeavesTheOtherSideWithoutTheItem) {
  TOVLSecondEquipmentType* complex = NewComplex(u"К-А"_s);
  TOVLSecondEquipmentType* kept = NewComplex(u"К-Б"_s);
  TOVLSecondEquipmentPanel* device = NewDevice(u"ШЭ-1"_s);
  TOVLSecondEquipmentPanel* other = NewDevice(u"ШЭ-2"_s);
  // The map goes from device ID to complex IDs and fills both directions: complex then lists
  // device, and kept lists device and other.
  Devices->FillSecondEquipmentTypes(
      {{device->GetID(), {complex->GetID(), kept->GetID()}}, {other->GetID(), {kept->GetID()}}});
  ASSERT_EQ(complex->GetSecondEquipments().GetCount(), 1);

  int index = -1;
  ASSERT_TRUE(Complexes->Find(complex, index));
  // The device had two complexes; the one that remains must be kept.
  Complexes->Delete(index);
  EXPECT_EQ(device->GetSecondEquipmentTypesItemCount(), 1);
  EXPECT_EQ(device->GetSecondEquipmentTypesItem(0), kept);

  Devices->DeleteItemsByIDs({device->GetID()});
  ASSERT_EQ(kept->GetSecondEquipments().GetCount(), 1);
  EXPECT_EQ(kept->GetSecondEquipments().GetItem(0), other);
  // The position is looked up again, because the deletions before this may have shifted it.
  ASSERT_TRUE(Devices->Find(other, index));
  Devices->Delete(index);
  EXPECT_TRUE(kept->GetSecondEquipments().IsEmpty());

  // Idle periods dropped by a re-read (by IDs) or one by one leave their device and function.
  TOVLSecondEquipmentPanel* holder = NewDevice(u"ШЭ-3"_s);
  TOVLSecondEquipment* function = NewFunction(holder);
  auto* ofDevice = static_cast<TOVLIdlePeriod*>(Periods->Add());
  ofDevice->SetSecondEquipmentPanelID(holder->GetID());
  // IDs are given by hand, because the deletions below find the periods by ID.
  ofDevice->SetID(NextID());
  auto* ofFunction = static_cast<TOVLIdlePeriod*>(Periods->Add());
  ofFunction->SetSecondEquipmentID(function->GetID());
  ofFunction->SetID(NextID());
  // Setting an owner ID does not put a period into the owner's list, so the test adds it directly.
  holder->AddIdlePeriod(ofDevice);
  function->GetIdlePeriods().AddItem(ofFunction);
  Periods->DeleteItemsByIDs({ofDevice->GetID()});
  EXPECT_TRUE(holder->GetIdlePeriods().IsEmpty());
  Periods->DeleteItemByID(ofFunction->GetID());
  EXPECT_TRUE(function->GetIdlePeriods().IsEmpty());
  EXPECT_EQ(Periods->GetCount(), 0);
  // By now kept lists no device. Linking it to holder from both ends prepares the last check, a
  // complex removed by a single ID.
  holder->AddSecondEquipmentType(kept);
  kept->GetSecondEquipments().AddItem(holder);
  Complexes->DeleteItemByID(kept->GetID());
  EXPECT_EQ(holder->GetSecondEquipmentTypesItemCount(), 0);
}

// An edit leaves links one-sided until the books are read again: a device lists a complex that does not
// list it back, a complex still lists a device that dropped it. Either side leaving must leave no pointer.
TEST_F(DeviceModelTest, OneSidedLinksAreDroppedWhenEitherSideLeaves) {
  TOVLSecondEquipmentType* listedByDevice = NewComplex(u"К-А"_s);
  TOVLSecondEquipmentType* listingDevice = NewComplex(u"К-Б"_s);
  TOVLSecondEquipmentPanel* device = NewDevice(u"ШЭ-1"_s);
  TOVLSecondEquipmentPanel* dropped = NewDevice(u"ШЭ-2"_s);
  // The complex's own list stays empty. Removal cannot rely on the leaving item's list to learn
  // who still points at it.
  device->AddSecondEquipmentType(listedByDevice);
  // The mirrored case: the device lists no complex, yet a complex lists it.
  listingDevice->GetSecondEquipments().AddItem(dropped);

  Complexes->DeleteItemByID(listedByDevice->GetID());
  EXPECT_EQ(device->GetSecondEquipmentTypesItemCount(), 0);
  Devices->DeleteItemByID(dropped->GetID());
  EXPECT_TRUE(listingDevice->GetSecondEquipments().IsEmpty());
}

// A fill replaces what was there before, puts the links on both sides and passes over IDs that
// belong to no item. It works the same starting from either book.
TEST_F(DeviceModelTest, LinkMapsFillBothSidesAndSkipUnknownIDs) {
  TOVLSecondEquipmentType* complex = NewComplex(u"К-А"_s);
  TOVLSecondEquipmentPanel* device = NewDevice(u"ШЭ-1"_s);
  TOVLSecondEquipmentPanel* lonely = NewDevice(u"ШЭ-2"_s);
  lonely->AddSecondEquipmentType(complex);  // no row holds it: gone after the fill
  // 9999 is no complex and 8888 is no device. What remains is a single link between device and
  // complex.
  Devices->FillSecondEquipmentTypes(
      {{device->GetID(), {9999, complex->GetID()}}, {8888, {complex->GetID()}}});
  ASSERT_EQ(device->GetSecondEquipmentTypesItemCount(), 1);
  EXPECT_EQ(device->GetSecondEquipmentTypesItem(0), complex);
  EXPECT_EQ(lonely->GetSecondEquipmentTypesItemCount(), 0);
  ASSERT_EQ(complex->GetSecondEquipments().GetCount(), 1);
  EXPECT_EQ(complex->GetSecondEquipments().GetItem(0), device);

  // The other direction, from complex ID to device IDs. 7777 is passed over and the remaining
  // order is kept, so lonely comes before device.
  Complexes->FillSecondEquipments({{complex->GetID(), {7777, lonely->GetID(), device->GetID()}}});
  ASSERT_EQ(complex->GetSecondEquipments().GetCount(), 2);
  EXPECT_EQ(complex->GetSecondEquipments().GetItem(0), lonely);
  EXPECT_EQ(lonely->GetSecondEquipmentTypesItemCount(), 1);  // the device side follows
  // Still one entry: the link that already existed is not added a second time.
  EXPECT_EQ(device->GetSecondEquipmentTypesItemCount(), 1);
}

TEST_F(DeviceModelTest, NewIdlePeriodCoversTheCurrentMinute) {
  // The clock must be set before the period is built, because the constructor takes its dates from
  // it. Seconds and milliseconds are cut, so 10:15:42.123 becomes 10:15.
  TClock::SetTestClock([] { return QDateTime(QDate(2026, 3, 10), QTime(10, 15, 42, 123)); });
  TOVLIdlePeriod period;
  EXPECT_EQ(period.GetStartDate(), Date(2026, 3, 10, 10, 15));
  // A new period starts and stops at the same minute and belongs to nobody.
  EXPECT_EQ(period.GetStopDate(), period.GetStartDate());
  EXPECT_EQ(period.GetSecondEquipmentID(), -1);
  EXPECT_EQ(period.GetSecondEquipmentPanelID(), -1);
  // The text shows days alone, although the dates hold a time.
  EXPECT_EQ(period.ToString(), u"10.03.2026 - 10.03.2026"_s);
}

// Both setters turn zero and anything below into -1, the one value for no owner; positive IDs pass
// unchanged.
TEST_F(DeviceModelTest, IdlePeriodOwnerOfZeroOrBelowIsNone) {
  // A NULL column reads back as 0; it must stay none so that it is written back as NULL.
  struct TCase {
    int Value, Expected;
  };
  const TCase cases[] = {{0, -1}, {-1, -1}, {-7, -1}, {1, 1}, {42, 42}};
  TOVLIdlePeriod period;
  for (const TCase& c : cases) {
    period.SetSecondEquipmentID(c.Value);
    period.SetSecondEquipmentPanelID(c.Value);
    EXPECT_EQ(period.GetSecondEquipmentID(), c.Expected) << c.Value;
    EXPECT_EQ(period.GetSecondEquipmentPanelID(), c.Expected) << c.Value;
    const TPropertyInfo* column = TOVLIdlePeriod::ClassInfo()->FindProperty(u"SecondEquipmentID"_s);
    // Goes through the property, the way a reader would. After the cases 1 and 42 this also shows
    // that an empty value clears an owner set before.
    column->SetValue(&period, QVariant());  // what a NULL column gives the reader
    EXPECT_EQ(period.GetSecondEquipmentID(), -1);
  }
}

// Periods that have not been saved cannot be told apart by ID, so the list has to compare their
// dates or drop the second as a duplicate.
TEST_F(DeviceModelTest, UnsavedIdlePeriodsOfADeviceAreToldApartByTheirSpan) {
  TOVLSecondEquipmentPanel* device = NewDevice(u"ШЭ-1"_s);
  // A new period takes its dates from the clock. Moving it a day between the two Add calls gives
  // them different spans.
  SetNow(2026, 3, 10, 8);
  auto* first = static_cast<TOVLIdlePeriod*>(Periods->Add());
  SetNow(2026, 3, 11, 8);
  auto* second = static_cast<TOVLIdlePeriod*>(Periods->Add());
  device->AddIdlePeriod(first);
  device->AddIdlePeriod(second);
  EXPECT_EQ(device->GetIdlePeriods().GetCount(), 2);

  // Equality of devices compares the spans of the periods.
  auto copy = device->Clone();
  auto* other = static_cast<TOVLSecondEquipmentPanel*>(copy.get());
  EXPECT_TRUE(device->IsEqual(other));
  other->GetIdlePeriods().RemoveItem(second);
  // The clock still stands at 11.03 08:00, so this separate object has the same span as second and
  // the devices remain equal.
  other->AddIdlePeriod(static_cast<TOVLIdlePeriod*>(Periods->Add()));  // same span as second
  EXPECT_TRUE(device->IsEqual(other));
  // Index 1 is the period just added, which the original device does not hold. Moving its stop
  // date makes the clone alone different.
  other->GetIdlePeriods().GetItem(1)->SetStopDate(Date(2026, 3, 12));
  EXPECT_FALSE(device->IsEqual(other));
}

// Owner IDs on the periods decide which list they go into. Each book refills the lists of its own
// items from the book of periods.
TEST_F(DeviceModelTest, IdlePeriodsAreHandedToTheirDevicesAndFunctions) {
  TOVLSecondEquipmentPanel* device = NewDevice(u"ШЭ-1"_s);
  TOVLSecondEquipment* function = NewFunction(device);
  // An owner ID of -1 means none. The day makes the spans different, and the ID stands for a saved
  // row.
  auto newPeriod = [&](int AFunctionID, int ADeviceID, int ADay) {
    auto* period = static_cast<TOVLIdlePeriod*>(Periods->Add());
    period->SetSecondEquipmentID(AFunctionID);
    period->SetSecondEquipmentPanelID(ADeviceID);
    period->SetStartDate(Date(2026, 3, ADay));
    period->SetID(NextID());
    return period;
  };
  TOVLIdlePeriod* ofDevice = newPeriod(-1, device->GetID(), 1);
  TOVLIdlePeriod* ofFunction = newPeriod(function->GetID(), -1, 2);
  TOVLIdlePeriod* ofDeviceToo = newPeriod(-1, device->GetID(), 3);
  // Has no owner, so it must turn up in none of the lists below.
  newPeriod(-1, -1, 4);
  Devices->UpdateItemIdlePeriods();
  Functions->UpdateItemIdlePeriods();
  EXPECT_EQ(device->GetIdlePeriods().ToArray(), (QList<TOVLIdlePeriod*>{ofDevice, ofDeviceToo}));
  EXPECT_EQ(function->GetIdlePeriods().ToArray(), (QList<TOVLIdlePeriod*>{ofFunction}));
  // Asks the book of periods directly and must give the same periods, in the same order, as the
  // filled list.
  EXPECT_EQ(Periods->GetItemsBySecondEquipmentPanel(device->GetID()),
            (QList<TOVLIdlePeriod*>{ofDevice, ofDeviceToo}));
  EXPECT_EQ(Periods->GetItems(function->GetID()), (QList<TOVLIdlePeriod*>{ofFunction}));
  // A period that changed hands leaves its old owner's list at the next refill.
  ofFunction->SetSecondEquipmentID(-1);
  // Changing the owner ID leaves the lists as they were until the next update. That update has to
  // rebuild them, as merely adding would keep the old entries.
  ofDeviceToo->SetSecondEquipmentPanelID(-1);
  Devices->UpdateItemIdlePeriods();
  Functions->UpdateItemIdlePeriods();
  EXPECT_EQ(device->GetIdlePeriods().ToArray(), (QList<TOVLIdlePeriod*>{ofDevice}));
  EXPECT_TRUE(function->GetIdlePeriods().IsEmpty());
}

// What few functions and devices carry (stop date, frequency, idle periods) goes with an assignment
// both ways: onto an item without it, and away from one that had it.
TEST_F(DeviceModelTest, AssigningCarriesTheRarelySetValuesBothWays) {
  TOVLSecondEquipmentPanel* device = NewDevice(u"ШЭ-1"_s);
  TOVLSecondEquipment* full = NewFunction(device);
  TOVLSecondEquipment* bare = NewFunction(device);
  auto* period = static_cast<TOVLIdlePeriod*>(Periods->Add());
  full->SetStopDate(Date(2024, 5, 1));
  full->SetFrequencyValue(u"50"_s);
  // The same period is put into a function's list here and into a device's list further down; the
  // lists only refer to it.
  full->GetIdlePeriods().AddItem(period);
  TOVLSecondEquipmentPanel* fullDevice = NewDevice(u"ШЭ-2"_s);
  TOVLSecondEquipmentPanel* bareDevice = NewDevice(u"ШЭ-3"_s);
  fullDevice->SetStopDate(Date(2024, 6, 1));
  fullDevice->AddIdlePeriod(period);

  // The clone of bare starts without the values, so the first Assign must create them and the
  // second must take them away again.
  auto target = bare->Clone();
  auto* function = static_cast<TOVLSecondEquipment*>(target.get());
  function->Assign(*full);
  EXPECT_EQ(function->GetStopDate(), Date(2024, 5, 1));
  EXPECT_EQ(function->GetFrequencyValue(), u"50"_s);
  EXPECT_EQ(function->GetIdlePeriods().ToArray(), (QList<TOVLIdlePeriod*>{period}));
  function->Assign(*bare);
  // An empty date, text and list must overwrite the filled ones; skipping empty values during an
  // assignment would leave the old ones behind.
  EXPECT_EQ(function->GetStopDate(), TDateTime());
  EXPECT_EQ(function->GetFrequencyValue(), QString());
  EXPECT_TRUE(function->GetIdlePeriods().IsEmpty());

  // The same round trip for a device, with its stop date and its idle period.
  auto deviceTarget = bareDevice->Clone();
  auto* other = static_cast<TOVLSecondEquipmentPanel*>(deviceTarget.get());
  other->Assign(*fullDevice);
  EXPECT_EQ(other->GetStopDate(), Date(2024, 6, 1));
  EXPECT_EQ(other->GetIdlePeriods().ToArray(), (QList<TOVLIdlePeriod*>{period}));
  other->Assign(*bareDevice);
  EXPECT_EQ(other->GetStopDate(), TDateTime());
  EXPECT_TRUE(other->GetIdlePeriods().IsEmpty());
  // std::as_const makes this a read of a const function. One whose list was not filled must still
  // answer with an empty list.
  EXPECT_TRUE(std::as_const(*bare).GetIdlePeriods().IsEmpty());
}

// The full texts are compared letter by letter, so any change of label, order or separator shows
// here, including the comma right after "SecondEquipment:" in the device text. Absent links are
// written as null and an empty date as nothing.
TEST_F(DeviceModelTest, DiagnosticTexts) {
  TOVLSecondEquipmentPanel* device = NewDevice(u"ШЭ-1"_s);
  device->SetStartDate(Date(2026, 2, 1));
  EXPECT_EQ(device->ToString(),
            u"SecondEquipment: , ID = %1, Identifier = ШЭ-1 (ШЭ2607), Name = ШЭ-1, GUID = %2, "
            u"StartDate = 01.02.2026, StopDate = , DispatchersManagementID = null, "
            u"TechnologyManagementID = null, PanelNameID = %3"_s.arg(device->GetID())
                .arg(device->GetGUIDAsString())
                .arg(PanelName->GetID()));
  TOVLSecondEquipment* function = NewFunction(nullptr);
  // Cleared so that the text shows 0 for the number of equipment items.
  function->GetPrimaryEquipments().Clear();
  EXPECT_EQ(function->ToString(),
            u"SecondEquipment: ID = %1, Identifier = ДЗ, Name = , GUID = %2, IsPairEquipment = False, "
            u"PrimaryEquipments = 0, SecondEquipmentPanelID = null, SecondEquipmentNameID = %3"_s
                .arg(function->GetID())
                .arg(function->GetGUIDAsString())
                .arg(Standard->GetID()));
}

// The three books of the device area write their diagnostic texts with one line break.
TEST_F(DeviceModelTest, BookDiagnosticTextsBreakLinesAlike) {
  // Two devices with one function each give both books the same count of 2 that the headers below
  // expect.
  NewFunction(NewDevice(u"ШЭ-1"_s));
  NewFunction(NewDevice(u"ШЭ-2"_s));
  // Builds the expected text from the header and the items' own texts, with "\r\n" after each of
  // them, the last one included. The book is a generic parameter, so one lambda serves three
  // unrelated item types.
  const auto lines = [](const QString& AHeader, const auto& ABook) {
    QString text = AHeader + u"\r\n"_s;
    for (int i = 0; i < ABook.GetCount(); ++i) text += ABook.GetItem(i)->ToString() + u"\r\n"_s;
    return text;
  };
  // The two energy objects come from the fixture; this test adds none.
  EXPECT_EQ(Objects.ToString(), lines(u"EnergyObjects: ItemCount = 2"_s, Objects));
  EXPECT_EQ(Functions->ToString(), lines(u"SecondEquipments: ItemCount = 2"_s, *Functions));
  EXPECT_EQ(Devices->ToString(), lines(u"SecondEquipmentPanels: ItemCount = 2"_s, *Devices));
}
