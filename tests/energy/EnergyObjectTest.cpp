/*
 * Exercises the energy object's own rules on the fixture's in-memory book: validation, the
 * uniqueness check on its key, the kind tests that only write to the log, its texts, and copying
 * and comparing. Objects mostly come from NewObject with all references set, and a case then
 * changes a field or two to reach the state it wants. The key is the type, owner, voltage and
 * power system plus a name, and a setter that would repeat it in the same book throws and leaves
 * the old value. Several tests work through a table of cases in one shared book, so a case that
 * could disturb the next one deletes its object at the end.
 */
#include "EnergyModelFixture.h"

#include "Classifiers/OVLClassifierCommonU.h"
#include "Common/OVLExceptionsU.h"

#include <functional>

namespace {

class EnergyObjectTest : public EnergyModelFixture {};

// The whole refusal text for an object with the references NewObject gives. Type, owner and power
// system appear by their full names, for example "ПАО Владелец" and not "Владелец"; the dispatcher
// is absent because it is not part of the key.
const QString KTakenPS1 =
    u"Энергообъект \"ПС-1\"\r\n"
    u"с типом \"Подстанция\"\r\n"
    u"с собственником \"ПАО Владелец\"\r\n"
    u"с напряжением \"110 кВ\"\r\n"
    u"уже существует в энергосистеме \"Свердловская энергосистема\"."_s;

}  // namespace

TEST_F(EnergyObjectTest, ValidateNamesTheFirstMissingFieldInOrder) {
  // The trailing underscores keep these enumerators from hiding the fixture's members Owner and
  // Dispatcher.
  enum TField { Kind, Power, Owner_, Dispatcher_, Volt };
  struct TCase {
    QList<TField> Missing;
    QString Expected;
  };
  // Each of the first five rows drops the front field of the row above, so the expected texts
  // spell out the order of the checks: type, power system, owner, dispatcher, voltage. The row
  // with type and voltage shows that a gap between missing fields does not matter, and the last
  // row expects no error.
  const TCase cases[] = {
      {{Kind, Power, Owner_, Dispatcher_, Volt}, u"Необходимо задать тип энергообъекта"_s},
      {{Power, Owner_, Dispatcher_, Volt}, u"Необходимо задать энергосистему"_s},
      {{Owner_, Dispatcher_, Volt}, u"Необходимо задать управляющую компанию"_s},
      {{Dispatcher_, Volt}, u"Необходимо задать операционную зону"_s},
      {{Volt}, u"Необходимо задать напряжение"_s},
      {{Kind, Volt}, u"Необходимо задать тип энергообъекта"_s},
      {{}, {}},
  };
  for (const TCase& c : cases) {
    // The objects stay in the book, so its growing item count gives each one a different short
    // name.
    TOVLEnergyObject* object = NewObject(u"ПС-%1"_s.arg(Objects.GetItemCount()));
    if (c.Missing.contains(Kind)) object->SetEnergyObjectType(nullptr);
    if (c.Missing.contains(Power)) object->SetTESNEnterprise(nullptr);
    if (c.Missing.contains(Owner_)) object->SetManagingOrganization(nullptr);
    if (c.Missing.contains(Dispatcher_)) object->SetDispatchingOrganization(nullptr);
    if (c.Missing.contains(Volt)) object->SetVoltage(nullptr);
    QString message;
    // Only EBaseClassifierItem is caught, so an error of another class fails the test. When
    // nothing is thrown, the message stays empty and matches the last row.
    try {
      object->Validate();
    } catch (const EBaseClassifierItem& e) {
      message = e.Message();
    }
    EXPECT_EQ(message, c.Expected) << c.Missing.size();
  }
}

// IsRequiredFieldFilling is the weaker check: with type and voltage unset it still returns true,
// while Validate throws on the same object.
TEST_F(EnergyObjectTest, RequiredFieldsLeaveOutTypeAndVoltage) {
  TOVLEnergyObject* object = NewObject(u"ПС-1"_s);
  object->SetEnergyObjectType(nullptr);
  object->SetVoltage(nullptr);
  EXPECT_TRUE(object->IsRequiredFieldFilling());
  EXPECT_THROW(object->Validate(), EBaseClassifierItem);
  // A short name made only of blanks counts as missing. It is put back afterwards, so that the
  // dispatcher alone explains the second false.
  object->SetShortName(u"  "_s);
  EXPECT_FALSE(object->IsRequiredFieldFilling());
  object->SetShortName(u"ПС-1"_s);
  object->SetDispatchingOrganization(nullptr);
  EXPECT_FALSE(object->IsRequiredFieldFilling());
}

TEST_F(EnergyObjectTest, ShortNameKeyCheck) {
  NewObject(u"ПС-1"_s);
  TOVLOrganization* otherDispatcher = NewOrganization(u"ОДУ-2"_s, u"ОДУ Сибири"_s, DispatcherType);
  struct TCase {
    const char* Name;
    std::function<void(TOVLEnergyObject*)> Prepare;
    QString NewShortName;
    bool Refused;
  };
  // The first two rows repeat the key and must be refused: the dispatcher is no part of it, and
  // letter case is ignored. In the others a key field differs or is unset, which is enough to
  // avoid a clash, except in the last row, where the key is repeated in full and only the flag
  // lets it through. The root system counts as different although it is the parent of the first
  // object's system.
  const TCase cases[] = {
      {"same key, other dispatcher",
       [&](TOVLEnergyObject* o) { o->SetDispatchingOrganization(otherDispatcher); }, u"ПС-1"_s, true},
      {"letter case only", [](TOVLEnergyObject*) {}, u"пс-1"_s, true},
      {"other voltage", [&](TOVLEnergyObject* o) { o->SetVoltage(Kv220); }, u"ПС-1"_s, false},
      {"no type", [](TOVLEnergyObject* o) { o->SetEnergyObjectType(nullptr); }, u"ПС-1"_s, false},
      {"no voltage", [](TOVLEnergyObject* o) { o->SetVoltage(nullptr); }, u"ПС-1"_s, false},
      {"no owner", [](TOVLEnergyObject* o) { o->SetManagingOrganization(nullptr); }, u"ПС-1"_s, false},
      {"no power system", [](TOVLEnergyObject* o) { o->SetTESNEnterprise(nullptr); }, u"ПС-1"_s, false},
      {"other power system", [&](TOVLEnergyObject* o) { o->SetTESNEnterprise(RootSystem); }, u"ПС-1"_s,
       false},
      {"no-check flag", [](TOVLEnergyObject* o) { o->SetUpdateNoUseCheckUniqueConstraint(true); }, u"ПС-1"_s,
       false},
  };
  for (const TCase& c : cases) {
    TOVLEnergyObject* object = NewObject(u"ПС-2"_s + QString::fromUtf8(c.Name));
    c.Prepare(object);
    const QString before = object->GetShortName();
    const QString message = MessageOf([&] { object->SetShortName(c.NewShortName); });
    if (c.Refused) {
      // The text quotes the name being set, not the one already in the book: the letter case row
      // expects "пс-1", though the taken name is "ПС-1".
      EXPECT_TRUE(message.startsWith(u"Энергообъект \""_s + c.NewShortName + u"\"\r\n"_s)) << c.Name;
      EXPECT_EQ(object->GetShortName(), before) << c.Name;
    } else {
      EXPECT_EQ(message, QString()) << c.Name;
      EXPECT_EQ(object->GetShortName(), c.NewShortName) << c.Name;
    }
    // An accepted row leaves a second "ПС-1" in the book. Deleting it means each row is compared
    // with the first object only.
    Objects.DeleteItem(object);
  }
}

TEST_F(EnergyObjectTest, RefusalTextShowsFullNamesAndKeepsTheOldValue) {
  NewObject(u"ПС-1"_s);
  TOVLEnergyObject* object = NewObject(u"ПС-2"_s);
  EXPECT_EQ(MessageOf([&] { object->SetShortName(u"ПС-1"_s); }), KTakenPS1);
  EXPECT_EQ(object->GetShortName(), u"ПС-2"_s);

  // Re-casing its own short name is no clash: the item itself is skipped.
  object->SetShortName(u"пс-2"_s);
  EXPECT_EQ(object->GetShortName(), u"пс-2"_s);
  // Outside a book nothing is compared.
  auto detached = Objects.CreateItem();
  // It gets the same type, power system, owner and voltage as the first object, so being outside
  // the book is all that keeps the short name from clashing.
  auto* free = static_cast<TOVLEnergyObject*>(detached.get());
  free->SetEnergyObjectType(Type);
  free->SetTESNEnterprise(System);
  free->SetManagingOrganization(Owner);
  free->SetVoltage(Kv110);
  EXPECT_NO_THROW(free->SetShortName(u"ПС-1"_s));
}

// The other key setters put the object's full name where the short name goes.
TEST_F(EnergyObjectTest, KeySettersCompareTheFullName) {
  NewObject(u"ПС-1"_s);
  TOVLEnergyObject* other = NewObject(u"ПС-1"_s);  // same short name, held apart by its voltage
  other->SetVoltage(Kv220);
  ASSERT_EQ(other->GetShortName(), u"ПС-1"_s);

  // Same key as the first object once the voltage is 110, but its full name is not "ПС-1": accepted.
  other->SetName(u"Подстанция 1"_s);
  EXPECT_NO_THROW(other->SetVoltage(Kv110));
  EXPECT_EQ(other->GetVoltage(), Kv110);

  // The full name is set to "пс-1" while the voltage is still 220, so the key is not yet complete.
  // Going to 110 completes it, and the full name then matches the first object's short name with
  // case ignored.
  TOVLEnergyObject* third = NewObject(u"ПС-3"_s);
  third->SetVoltage(Kv220);
  third->SetName(u"пс-1"_s);
  const QString message = MessageOf([&] { third->SetVoltage(Kv110); });
  // The same text as for a short name clash, but with the object's full name in its own letter
  // case on the first line. The constant is copied first because replace changes the string in
  // place.
  EXPECT_EQ(message, QString(KTakenPS1).replace(u"\"ПС-1\"\r\n"_s, u"\"пс-1\"\r\n"_s));
  EXPECT_EQ(third->GetVoltage(), Kv220);

  struct TCase {
    const char* Name;
    std::function<void(TOVLEnergyObject*)> Set;
  };
  TOVLOrganization* otherOwner = NewOrganization(u"Вл-2"_s, u"Владелец 2"_s, OwnerType);
  TOVLEnergyObjectType* otherType = static_cast<TOVLEnergyObjectType*>(FTypes.AddRootItem());
  otherType->SetShortName(u"РП"_s);
  const TCase setters[] = {
      {"type", [&](TOVLEnergyObject* o) { o->SetEnergyObjectType(Type); }},
      {"owner", [&](TOVLEnergyObject* o) { o->SetManagingOrganization(Owner); }},
      {"power system", [&](TOVLEnergyObject* o) { o->SetTESNEnterprise(System); }},
  };
  // Runs parallel to setters: apart[i] moves the object off the key in the very field that
  // setters[i] puts back, so both arrays must keep the same order.
  const std::function<void(TOVLEnergyObject*)> apart[] = {
      [&](TOVLEnergyObject* o) { o->SetEnergyObjectType(otherType); },
      [&](TOVLEnergyObject* o) { o->SetManagingOrganization(otherOwner); },
      [&](TOVLEnergyObject* o) { o->SetTESNEnterprise(RootSystem); },
  };
  for (int i = 0; i < 3; ++i) {
    TOVLEnergyObject* object = NewObject(u"ПС-4%1"_s.arg(i));
    apart[i](object);
    // The name has to come after apart[i]. From here one field alone separates the object from the
    // first one's key, and the setter under test closes that gap.
    object->SetName(u"ПС-1"_s);
    EXPECT_THROW(setters[i].Set(object), EOVLDBUniqueConstraint) << setters[i].Name;
    Objects.DeleteItem(object);
  }
  // The dispatching organisation is not part of the key.
  TOVLEnergyObject* last = NewObject(u"ПС-5"_s);
  // Setting the full name does not itself run the check: the other key fields already equal the
  // first object's, and the name is still accepted.
  last->SetName(u"ПС-1"_s);
  EXPECT_NO_THROW(last->SetDispatchingOrganization(NewOrganization(u"ОДУ-3"_s, u"ОДУ 3"_s, DispatcherType)));
}

TEST_F(EnergyObjectTest, DuplicateKeyWhileLoadingKeepsTheValue) {
  NewObject(u"ПС-1"_s);
  TOVLEnergyObject* object = NewObject(u"ПС-2"_s);
  {
    // The inner braces end the loading state before the value is read back. While it lasts, a
    // repeated key raises nothing and the new short name is stored.
    TClassifierLoadingScope loading;
    EXPECT_NO_THROW(object->SetShortName(u"ПС-1"_s));
  }
  EXPECT_EQ(object->GetShortName(), u"ПС-1"_s);
}

// A reference of the wrong kind is logged, not refused. Each row expects exactly one log line, or
// none where the text is empty.
TEST_F(EnergyObjectTest, KindTestsOnlyLog) {
  TOVLOrganization* noType = NewOrganization(u"Без типа"_s, u"Без типа"_s, nullptr);
  // The trailing blank is deliberate: the type name must match exactly, so an organisation of this
  // type is logged as an improper owner.
  TOVLOrganizationType* paddedOwner = NewOrganizationType(u"Владелец или эксплуатирующая организация "_s);
  TOVLOrganization* padded = NewOrganization(u"Пробел"_s, u"Пробел"_s, paddedOwner);
  struct TCase {
    const char* Name;
    std::function<void(TOVLEnergyObject*)> Set;
    QString Expected;  // empty: nothing logged
  };
  const TCase cases[] = {
      {"root power system", [&](TOVLEnergyObject* o) { o->SetTESNEnterprise(RootSystem); },
       u"Энергообъект \"ПС-7\" не может относиться к энергосистеме первого уровня \"ОЭС\""_s},
      {"child power system", [&](TOVLEnergyObject* o) { o->SetTESNEnterprise(System); }, {}},
      {"no power system", [&](TOVLEnergyObject* o) { o->SetTESNEnterprise(nullptr); }, {}},
      {"owner of dispatcher kind", [&](TOVLEnergyObject* o) { o->SetManagingOrganization(Dispatcher); },
       u"Энергообъект \"ПС-7\" (ID 7) не может быть в собственности у организации \"ОДУ\" (ID 12)."_s},
      {"owner without type", [&](TOVLEnergyObject* o) { o->SetManagingOrganization(noType); },
       u"Энергообъект \"ПС-7\" (ID 7) не может быть в собственности у организации \"Без типа\" (ID 13)."_s},
      {"owner type with a blank", [&](TOVLEnergyObject* o) { o->SetManagingOrganization(padded); },
       u"Энергообъект \"ПС-7\" (ID 7) не может быть в собственности у организации \"Пробел\" (ID 14)."_s},
      {"proper owner", [&](TOVLEnergyObject* o) { o->SetManagingOrganization(Owner); }, {}},
      {"no owner", [&](TOVLEnergyObject* o) { o->SetManagingOrganization(nullptr); }, {}},
      {"dispatcher of owner kind", [&](TOVLEnergyObject* o) { o->SetDispatchingOrganization(Owner); },
       u"Энергообъект \"ПС-7\" (ID 7) не может быть в диспетчерском управлении у организации \"Владелец\" (ID 11)."_s},
      {"proper dispatcher", [&](TOVLEnergyObject* o) { o->SetDispatchingOrganization(Dispatcher); }, {}},
      {"no dispatcher", [&](TOVLEnergyObject* o) { o->SetDispatchingOrganization(nullptr); }, {}},
      // A copy goes through the setters, so it meets the same tests.
      {"copy of an object under a root power system",
       [&](TOVLEnergyObject* o) {
         auto source = Objects.CreateItem();
         auto* s = static_cast<TOVLEnergyObject*>(source.get());
         s->Assign(*o);  // takes the book too, so the source's own setter logs: not counted
         s->SetTESNEnterprise(RootSystem);
         LogLines().clear();
         o->Assign(*s);
         EXPECT_EQ(o->GetTESNEnterprise(), RootSystem);
       },
       u"Энергообъект \"ПС-7\" не может относиться к энергосистеме первого уровня \"ОЭС\""_s},
  };
  // The expected texts quote these IDs, so they replace the ones the fixture handed out. The
  // lambdas in the table run only later, in the loop, and so see the new values.
  Owner->SetID(11);
  Dispatcher->SetID(12);
  noType->SetID(13);
  padded->SetID(14);
  for (const TCase& c : cases) {
    TOVLEnergyObject* object = NewObject(u"ПС-7"_s);
    object->SetID(7);
    // Clears whatever building the object may have logged, so that only the setter under test is
    // counted.
    LogLines().clear();
    c.Set(object);
    EXPECT_EQ(LogLines(), c.Expected.isEmpty() ? QStringList() : QStringList{c.Expected}) << c.Name;
    Objects.DeleteItem(object);
  }
  // Outside a book the power system is stored without the first-level test.
  auto detached = Objects.CreateItem();
  LogLines().clear();
  static_cast<TOVLEnergyObject*>(detached.get())->SetTESNEnterprise(RootSystem);
  EXPECT_TRUE(LogLines().isEmpty());
  EXPECT_EQ(static_cast<TOVLEnergyObject*>(detached.get())->GetTESNEnterprise(), RootSystem);
}

TEST_F(EnergyObjectTest, CodeAndDisplayTexts) {
  TOVLEnergyObject* object = NewObject(u"ПС-1"_s);
  // The code is the path of power systems from the root, joined by dots, then owner, dispatcher
  // and the object's own short name, joined by slashes. Directly under the root, the path shrinks
  // to "ОЭС".
  EXPECT_EQ(object->GetCode(), u"ОЭС.Свердл/Владелец/ОДУ/ПС-1"_s);
  EXPECT_EQ(object->GetVoltageAsString(), u"110 кВ"_s);
  EXPECT_EQ(object->GetTESNEnterpriseShortName(), u"Свердл"_s);
  EXPECT_EQ(object->GetEnergyObjectTypeShortName(), u"ПС"_s);

  object->SetTESNEnterprise(RootSystem);
  EXPECT_EQ(object->GetCode(), u"ОЭС/Владелец/ОДУ/ПС-1"_s);

  TOVLEnergyObject* bare = static_cast<TOVLEnergyObject*>(Objects.Add());
  bare->SetShortName(u"ТП"_s);
  // With all three references unset, the code holds two dashes and not three, so the number of
  // slashes is not constant.
  EXPECT_EQ(bare->GetCode(), u"-/-/ТП"_s);
  const QString undefined = u"Не определено"_s;
  EXPECT_EQ(bare->GetTESNEnterpriseShortName(), undefined);
  EXPECT_EQ(bare->GetManagingOrganizationShortName(), undefined);
  EXPECT_EQ(bare->GetDispatchingOrganizationShortName(), undefined);
  EXPECT_EQ(bare->GetEnergyObjectTypeShortName(), undefined);
  EXPECT_EQ(bare->GetVoltageAsString(), undefined);

  EXPECT_TRUE(object->IsLinkedWithOrganization(Owner));
  EXPECT_TRUE(object->IsLinkedWithOrganization(Dispatcher));
  EXPECT_FALSE(object->IsLinkedWithOrganization(nullptr));
  // Both organisations of this object are null, yet a null argument must not count as a match.
  EXPECT_FALSE(bare->IsLinkedWithOrganization(nullptr));
  EXPECT_FALSE(bare->IsLinkedWithOrganization(Owner));
}

TEST_F(EnergyObjectTest, DiagnosticTexts) {
  TOVLEnergyObject* object = NewObject(u"ПС-1"_s, u"Подстанция 1"_s);
  object->SetID(5);
  Type->SetID(1);
  System->SetID(2);
  Owner->SetID(3);
  Dispatcher->SetID(4);
  // An unset reference is printed as null in place of its ID.
  object->SetVoltage(nullptr);
  const QString text =
      u"EnergyObject: ID = 5, Name = Подстанция 1, Identifier = ПС-1, EnergyObjectTypeID = 1, "
      u"TESNEnterpriseID = 2, ManagingOrganizationID = 3, DispatchingOrganizationID = 4, VoltageID = null"_s;
  EXPECT_EQ(object->ToString(), text);
  // The count and the single entry hold only while this is the one object in the book. Each line
  // of the book's text, the last included, ends with a line break.
  EXPECT_EQ(Objects.ToString(), u"EnergyObjects: ItemCount = 1\r\n"_s + text + u"\r\n"_s);
}

TEST_F(EnergyObjectTest, CopyAndComparison) {
  // Short name equal to the full name: the only way copying can meet the source's key.
  TOVLEnergyObject* source = NewObject(u"ПС-1"_s, u"ПС-1"_s);
  // A clone carries the no-check flag, so it does not meet its source.
  std::unique_ptr<TBaseClassifierItem> clone = source->Clone();
  EXPECT_TRUE(clone->IsEqual(source));
  EXPECT_TRUE(source->IsEqual(clone.get()));
  EXPECT_EQ(static_cast<TOVLEnergyObject*>(clone.get())->GetGUID(), source->GetGUID());

  // Without the flag, copying into another item of the book repeats the key: refused.
  TOVLEnergyObject* target = NewObject(u"ПС-2"_s);
  // The target starts apart from the source in names and voltage, so the clash can arise only from
  // the values being copied.
  target->SetVoltage(Kv220);
  EXPECT_THROW(target->Assign(*source), EOVLDBUniqueConstraint);

  struct TCase {
    const char* Name;
    std::function<void(TOVLEnergyObject*)> Change;
  };
  TOVLOrganization* other = NewOrganization(u"Др"_s, u"Другая"_s, OwnerType);
  const TCase cases[] = {
      {"name", [](TOVLEnergyObject* o) { o->SetName(u"Другое"_s); }},
      {"short name", [](TOVLEnergyObject* o) { o->SetShortName(u"ПС-9"_s); }},
      {"type", [](TOVLEnergyObject* o) { o->SetEnergyObjectType(nullptr); }},
      {"power system", [&](TOVLEnergyObject* o) { o->SetTESNEnterprise(RootSystem); }},
      {"owner", [&](TOVLEnergyObject* o) { o->SetManagingOrganization(other); }},
      {"dispatcher", [](TOVLEnergyObject* o) { o->SetDispatchingOrganization(nullptr); }},
      {"voltage", [&](TOVLEnergyObject* o) { o->SetVoltage(Kv220); }},
  };
  for (const TCase& c : cases) {
    // A fresh clone per row, equal to the source until one field changes, so each row proves that
    // this field alone takes part in the comparison. Unsetting a reference counts as a difference
    // too.
    std::unique_ptr<TBaseClassifierItem> copy = source->Clone();
    c.Change(static_cast<TOVLEnergyObject*>(copy.get()));
    EXPECT_FALSE(copy->IsEqual(source)) << c.Name;
  }
  // The GUID is not compared.
  std::unique_ptr<TBaseClassifierItem> copy = source->Clone();
  static_cast<TOVLEnergyObject*>(copy.get())->SetGUID(QUuid::createUuid());
  EXPECT_TRUE(copy->IsEqual(source));
  // An item of another class is unequal even with the same full and short names.
  auto* equipment = static_cast<TOVLPrimaryEquipment*>(Equipments.Add());
  equipment->SetName(source->GetName());
  equipment->SetShortName(source->GetShortName());
  EXPECT_FALSE(source->IsEqual(equipment));
}

TEST_F(EnergyObjectTest, BookTexts) {
  EXPECT_EQ(Objects.GetClassifierName(), u"Энергообъекты"_s);
  EXPECT_EQ(Objects.GetItemHintPart(), u"энергообъект"_s);
  // The item has just been added without a name: GetItemName gives the word for this kind of item,
  // not the object's own name.
  EXPECT_EQ(Objects.Add()->GetItemName(), u"Энергообъект"_s);
  EXPECT_EQ(Objects.GetItemClass(), TOVLEnergyObject::ClassInfo());
}
