/*
 * Checks how an item of primary equipment validates itself, builds its texts, keeps its three
 * lists, copies and compares, and which texts its book gives. Tests take groups, voltages,
 * organisations and energy objects from the shared fixture and attach them to items made by
 * NewEquipment. The equipment only points to what is attached, so the checks on list entries
 * compare addresses. Where a rule has many cases, a table lists inputs with expected results and a
 * loop runs them, with the inputs or the case name printed on failure.
 */
#include "EnergyModelFixture.h"

#include "Common/OVLExceptionsU.h"

#include <functional>

namespace {

// Adds to the shared model just a way to make equipment; everything an item can refer to comes
// from the base.
class PrimaryEquipmentTest : public EnergyModelFixture {
 protected:
  // The item belongs to the Equipments book, so callers must not delete it. It gets its ID by hand
  // instead of through a save. Short names may repeat: the validation test makes several items
  // called "Л-1" in the same book.
  TOVLPrimaryEquipment* NewEquipment(const QString& AShortName) {
    auto* equipment = static_cast<TOVLPrimaryEquipment*>(Equipments.Add());
    equipment->SetShortName(AShortName);
    equipment->SetID(NextID());
    return equipment;
  }
};

}  // namespace

TEST_F(PrimaryEquipmentTest, ValidateNamesTheFirstMissingFieldInOrder) {
  TOVLEnergyObject* object = NewObject(u"ПС-1"_s);
  struct TCase {
    bool Group, Voltage, Object;
    QString Expected;
  };
  // The checks run in the order group, voltage, energy object, and the first gap decides the
  // message. With only the group missing or with all three missing, the text is the one about the
  // group. An empty expected text means that Validate must not throw.
  const TCase cases[] = {
      {false, false, false, u"Необходимо задать комплекс оборудования"_s},
      {false, true, true, u"Необходимо задать комплекс оборудования"_s},
      {true, false, false, u"Необходимо задать класс напряжения"_s},
      {true, false, true, u"Необходимо задать класс напряжения"_s},
      {true, true, false, u"Должен быть задан хотябы один энергообъект"_s},
      {true, true, true, {}},
  };
  for (const TCase& c : cases) {
    // A fresh item for each case, because values set for one case would otherwise carry over to
    // the next.
    TOVLPrimaryEquipment* equipment = NewEquipment(u"Л-1"_s);
    if (c.Group) equipment->SetEquipmentGroup(Line110);
    if (c.Voltage) equipment->SetVoltage(Kv110);
    if (c.Object) equipment->AddEnergyObject(object);
    QString message;
    try {
      equipment->Validate();
    } catch (const EBaseClassifierItem& e) {
      message = e.Message();
    }
    EXPECT_EQ(message, c.Expected) << c.Group << c.Voltage << c.Object;
    // This check is looser than Validate: it ignores the voltage. Group and object without voltage
    // give true here, while Validate throws for the same item.
    EXPECT_EQ(equipment->IsRequiredFieldFilling(), c.Group && c.Object) << c.Group << c.Voltage << c.Object;
  }
  // A short name of a single space counts as not filled, even with group and energy object in
  // place.
  TOVLPrimaryEquipment* blank = NewEquipment(u" "_s);
  blank->SetEquipmentGroup(Line110);
  blank->AddEnergyObject(object);
  EXPECT_FALSE(blank->IsRequiredFieldFilling());
}

TEST_F(PrimaryEquipmentTest, IsLEPLooksUpTheGroupTree) {
  auto* other = static_cast<TOVLEquipmentGroup*>(FGroups.AddRootItem());
  other->SetShortName(u"Тр"_s);
  // Group short names are unique case-blind across the whole tree: the lower-case spelling lives in a
  // book of its own.
  TOVLEquipmentGroups otherBook;
  // The tree is "лэп", a child without a name, then "КЛ". The equipment is put in the lowest
  // group, so IsLEP has to climb two levels and ignore case to find the match.
  auto* lowerCase = static_cast<TOVLEquipmentGroup*>(otherBook.AddRootItem());
  lowerCase->SetShortName(u"лэп"_s);
  auto* deep =
      static_cast<TOVLEquipmentGroup*>(static_cast<TOVLEquipmentGroup*>(lowerCase->AddChild())->AddChild());
  deep->SetShortName(u"КЛ"_s);
  auto* padded = static_cast<TOVLEquipmentGroup*>(FGroups.AddRootItem());
  // The trailing space is deliberate: the name is compared untrimmed, so this group does not
  // count.
  padded->SetShortName(u"ЛЭП "_s);
  struct TCase {
    TOVLEquipmentGroup* Group;
    bool Expected;
  };
  // Keep a group of FGroups last. The equipment stays in the fixture's book after the test, while
  // otherBook and its groups end with the test body, so the item should not be left pointing at
  // one of them.
  const TCase cases[] = {{nullptr, false}, {Lines, true}, {Line110, true},
                         {other, false},   {deep, true},  {padded, false}};
  TOVLPrimaryEquipment* equipment = NewEquipment(u"Л-1"_s);
  for (const TCase& c : cases) {
    equipment->SetEquipmentGroup(c.Group);
    EXPECT_EQ(equipment->IsLEP(), c.Expected) << (c.Group ? c.Group->GetShortName().toStdString() : "none");
  }
}

TEST_F(PrimaryEquipmentTest, CodeAndDisplayTexts) {
  TOVLPrimaryEquipment* equipment = NewEquipment(u"Л-1"_s);
  // Group, short name and voltage joined by dots, with a placeholder text for each missing
  // reference. Without energy objects there is no part for them and no slash.
  EXPECT_EQ(equipment->GetCode(), u"Не задана.Л-1.Не задано"_s);
  EXPECT_EQ(equipment->GetEquipmentGroupShortName(), u"-"_s);
  EXPECT_EQ(equipment->GetDispathersManagementCompanyShortName(), u"-"_s);
  EXPECT_EQ(equipment->GetTechnologicalManagementCompaneShortName(), u"-"_s);
  // The two voltage texts differ only when no voltage is set: a dash here, words from
  // GetVoltageAsString. With a voltage both give "0.4 кВ".
  EXPECT_EQ(equipment->GetVoltageString(), u"-"_s);
  EXPECT_EQ(equipment->GetVoltageAsString(), u"Не определено"_s);
  EXPECT_EQ(equipment->GetEnergyObjectsAsString(), QString());
  EXPECT_EQ(equipment->GetDispathersAuthorityItemsAsString(), QString());

  TOVLEnergyObject* first = NewObject(u"ПС-1"_s);
  TOVLEnergyObject* second = NewObject(u"ПС-2"_s);
  // Moved to the root system so that the two objects differ in the code: "ОЭС.Свердл" for the
  // first, plain "ОЭС" for the second.
  second->SetTESNEnterprise(RootSystem);
  equipment->AddEnergyObject(first);
  equipment->AddEnergyObject(second);
  equipment->SetEquipmentGroup(Line110);
  auto* half = NewVoltage(0.4);
  equipment->SetVoltage(half);
  equipment->SetDispathersManagement(Dispatcher);
  equipment->SetTechnologicalManagement(Owner);
  equipment->AddDispathersAuthority(Dispatcher);
  equipment->AddDispathersAuthority(Owner);
  // Each energy object adds its own code, system/owner/dispatcher/short name, in list order,
  // followed by a slash. Then come group, short name and voltage: "ВЛ", "Л-1" and "0.4". The dot
  // inside the voltage looks like a separator, so the code cannot be split at dots.
  EXPECT_EQ(equipment->GetCode(), u"ОЭС.Свердл/Владелец/ОДУ/ПС-1/ОЭС/Владелец/ОДУ/ПС-2/ВЛ.Л-1.0.4"_s);
  EXPECT_EQ(equipment->GetEnergyObjectsAsString(), u"ПС-1, ПС-2"_s);
  EXPECT_EQ(equipment->GetDispathersAuthorityItemsAsString(), u"ОДУ, Владелец"_s);
  EXPECT_EQ(equipment->GetVoltageString(), u"0.4 кВ"_s);
  EXPECT_EQ(equipment->GetVoltageAsString(), u"0.4 кВ"_s);
  EXPECT_EQ(equipment->GetEquipmentGroupShortName(), u"ВЛ"_s);
  EXPECT_EQ(equipment->GetDispathersManagementCompanyShortName(), u"ОДУ"_s);
  EXPECT_EQ(equipment->GetTechnologicalManagementCompaneShortName(), u"Владелец"_s);
}

TEST_F(PrimaryEquipmentTest, ListOperations) {
  TOVLPrimaryEquipment* equipment = NewEquipment(u"Л-1"_s);
  TOVLEnergyObject* first = NewObject(u"ПС-1"_s);
  TOVLEnergyObject* second = NewObject(u"ПС-2"_s);
  // Four calls leave two entries: null is ignored, and so is an object already in the list, which
  // keeps its first position.
  equipment->AddEnergyObject(first);
  equipment->AddEnergyObject(nullptr);
  equipment->AddEnergyObject(second);
  equipment->AddEnergyObject(first);
  ASSERT_EQ(equipment->GetEnergyObjectCount(), 2);
  EXPECT_EQ(equipment->GetEnergyObject(0), first);
  EXPECT_EQ(equipment->GetEnergyObject(1), second);

  // Starts at a value that neither a hit nor a miss produces, so the check shows that the search
  // wrote the position. A miss sets it to -1.
  int position = -2;
  EXPECT_TRUE(equipment->FindEnergyObject(second, position));
  EXPECT_EQ(position, 1);
  EXPECT_FALSE(equipment->FindEnergyObject(nullptr, position));
  EXPECT_EQ(position, -1);
  equipment->DeleteEnergyObject(0);
  EXPECT_FALSE(equipment->FindEnergyObject(first));
  EXPECT_EQ(equipment->GetEnergyObjectCount(), 1);
  // After the delete the only valid index is 0, so 1, equal to the count, is already out of range.
  EXPECT_THROW(equipment->DeleteEnergyObject(1), EArgumentOutOfRangeException);
  EXPECT_THROW(equipment->GetEnergyObject(-1), EArgumentOutOfRangeException);

  // The two authority lists are separate; a missing organisation is no entry (it would have no row).
  equipment->AddDispathersAuthority(Dispatcher);
  equipment->AddDispathersAuthority(Dispatcher);
  equipment->AddDispathersAuthority(nullptr);
  equipment->AddTechnologicalAuthority(nullptr);
  equipment->AddTechnologicalAuthority(Owner);
  EXPECT_EQ(equipment->GetDispathersAuthorityItemCount(), 1);
  EXPECT_EQ(equipment->GetTechnologicalAuthorityItemCount(), 1);
  EXPECT_TRUE(equipment->FindDispathersAuthority(Dispatcher));
  // Dispatcher is in the other list only, so the search must miss and reset the position.
  EXPECT_FALSE(equipment->FindTechnologicalAuthority(Dispatcher, position));
  EXPECT_EQ(position, -1);
  EXPECT_TRUE(equipment->FindTechnologicalAuthority(Owner, position));
  EXPECT_EQ(position, 0);
  EXPECT_EQ(equipment->GetTechnologicalAuthorityItem(0), Owner);
  equipment->DeleteDispathersAuthority(0);
  equipment->DeleteTechnologicalAuthority(0);
  EXPECT_EQ(equipment->GetDispathersAuthorityItemCount() + equipment->GetTechnologicalAuthorityItemCount(),
            0);
  EXPECT_THROW(equipment->GetDispathersAuthorityItem(0), EArgumentOutOfRangeException);
}

TEST_F(PrimaryEquipmentTest, IsLinkedWithOrganization) {
  TOVLOrganization* dispatchAuthority = NewOrganization(u"ДВ"_s, u"ДВ"_s, DispatcherType);
  TOVLOrganization* techAuthority = NewOrganization(u"ТВ"_s, u"ТВ"_s, OwnerType);
  TOVLOrganization* stranger = NewOrganization(u"Чужая"_s, u"Чужая"_s, OwnerType);
  TOVLPrimaryEquipment* equipment = NewEquipment(u"Л-1"_s);
  equipment->SetDispathersManagement(Dispatcher);
  equipment->SetTechnologicalManagement(Owner);
  equipment->AddDispathersAuthority(dispatchAuthority);
  equipment->AddTechnologicalAuthority(techAuthority);
  struct TCase {
    TOVLOrganization* Organization;
    bool Expected;
  };
  // One organisation for each of the four ways to be linked: the two managements and the two
  // authority lists.
  const TCase cases[] = {{Dispatcher, true},    {Owner, true},     {dispatchAuthority, true},
                         {techAuthority, true}, {stranger, false}, {nullptr, false}};
  for (const TCase& c : cases) EXPECT_EQ(equipment->IsLinkedWithOrganization(c.Organization), c.Expected);
  TOVLPrimaryEquipment* bare = NewEquipment(u"Л-2"_s);
  // Both managements of this item are null, so a bare pointer comparison would wrongly match null
  // with null.
  EXPECT_FALSE(bare->IsLinkedWithOrganization(nullptr));
}

TEST_F(PrimaryEquipmentTest, CopyAndComparison) {
  TOVLEnergyObject* first = NewObject(u"ПС-1"_s);
  TOVLEnergyObject* second = NewObject(u"ПС-2"_s);
  TOVLOrganization* extra = NewOrganization(u"Доп"_s, u"Доп"_s, OwnerType);
  TOVLPrimaryEquipment* source = NewEquipment(u"Л-1"_s);
  source->SetName(u"Линия 1"_s);
  source->SetEquipmentGroup(Line110);
  source->SetVoltage(Kv110);
  source->SetDispathersManagement(Dispatcher);
  source->SetTechnologicalManagement(Owner);
  source->AddEnergyObject(first);
  source->AddEnergyObject(second);
  source->AddDispathersAuthority(Dispatcher);
  source->AddDispathersAuthority(extra);
  source->AddTechnologicalAuthority(Owner);

  TOVLPrimaryEquipment* target = NewEquipment(u"Л-2"_s);
  // Gives the target an entry of its own, so that the count of 2 below proves that Assign replaces
  // the lists and does not append.
  target->AddEnergyObject(NewObject(u"ПС-3"_s));
  target->Assign(*source);
  EXPECT_TRUE(target->IsEqual(source));
  // The GUID is copied too, so the target does not keep the one it had.
  EXPECT_EQ(target->GetGUID(), source->GetGUID());
  ASSERT_EQ(target->GetEnergyObjectCount(), 2);
  EXPECT_EQ(target->GetEnergyObject(0), first);
  EXPECT_EQ(target->GetDispathersAuthorityItem(1), extra);
  EXPECT_EQ(target->GetTechnologicalAuthorityItem(0), Owner);
  // An Assign that clears the lists before copying would empty the item here.
  target->Assign(*target);
  EXPECT_EQ(target->GetEnergyObjectCount(), 2);

  // Lists compare regardless of order.
  std::unique_ptr<TBaseClassifierItem> reordered = source->Clone();
  auto* r = static_cast<TOVLPrimaryEquipment*>(reordered.get());
  // Taking out the first entry and adding it again turns first, second into second, first; the
  // same is done with the dispatch authorities.
  r->DeleteEnergyObject(0);
  r->AddEnergyObject(first);
  r->DeleteDispathersAuthority(0);
  r->AddDispathersAuthority(Dispatcher);
  EXPECT_EQ(r->GetEnergyObject(0), second);
  EXPECT_TRUE(r->IsEqual(source));

  struct TCase {
    const char* Name;
    std::function<void(TOVLPrimaryEquipment*)> Change;
  };
  // Each case changes one thing on a fresh clone, so a failure names the field that IsEqual
  // overlooks.
  const TCase cases[] = {
      {"name", [](TOVLPrimaryEquipment* e) { e->SetName(u"Линия 2"_s); }},
      {"short name", [](TOVLPrimaryEquipment* e) { e->SetShortName(u"Л-9"_s); }},
      {"GUID", [](TOVLPrimaryEquipment* e) { e->SetGUID(QUuid::createUuid()); }},
      {"group", [&](TOVLPrimaryEquipment* e) { e->SetEquipmentGroup(Lines); }},
      {"voltage", [](TOVLPrimaryEquipment* e) { e->SetVoltage(nullptr); }},
      {"dispatch management", [&](TOVLPrimaryEquipment* e) { e->SetDispathersManagement(extra); }},
      {"technological management", [](TOVLPrimaryEquipment* e) { e->SetTechnologicalManagement(nullptr); }},
      {"energy objects", [](TOVLPrimaryEquipment* e) { e->DeleteEnergyObject(1); }},
      {"dispatch authority", [](TOVLPrimaryEquipment* e) { e->DeleteDispathersAuthority(1); }},
      {"technological authority", [&](TOVLPrimaryEquipment* e) { e->AddTechnologicalAuthority(extra); }},
  };
  for (const TCase& c : cases) {
    std::unique_ptr<TBaseClassifierItem> copy = source->Clone();
    c.Change(static_cast<TOVLPrimaryEquipment*>(copy.get()));
    // Both directions are needed because of the lists: a shortened list is still contained in the
    // source list, and a lengthened one still contains it, so a one-way containment check would
    // pass one of them.
    EXPECT_FALSE(copy->IsEqual(source)) << c.Name;
    EXPECT_FALSE(source->IsEqual(copy.get())) << c.Name;
  }
  // An energy object is a classifier item too, so this compiles; the wrong class is found only at
  // run time.
  EXPECT_THROW(target->Assign(*first), EConvertError);
}

TEST_F(PrimaryEquipmentTest, BookTexts) {
  EXPECT_EQ(Equipments.GetClassifierName(), u"Первичное оборудование"_s);
  EXPECT_EQ(Equipments.GetItemHintPart(), u"первичное оборудование"_s);
  EXPECT_EQ(Equipments.Add()->GetItemName(), u"Первичное оборудование"_s);
  // Compares class descriptors by address, so it shows which class the book makes without creating
  // an item.
  EXPECT_EQ(Equipments.GetItemClass(), TOVLPrimaryEquipment::ClassInfo());
}
