// Organisations with their roles by type, and the power-system tree whose power systems are unique among
// power systems only.

#include "ClassifierTestSupport.h"

#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLOrganizationTypeClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Common/OVLExceptionsU.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(OrganizationsTest, RolesByTypeShortName) {
  // Declared before organizations and so destroyed after it: no organization outlives the type it
  // points to.
  TOVLOrganizationTypes types;
  TOVLOrganizations organizations;
  auto newType = [&](const QString& AShortName) {
    return static_cast<TOVLOrganizationType*>(AddNamedItem(types, AShortName));
  };
  TOVLOrganizationType* owner = newType(u"Владелец или эксплуатирующая организация"_s);
  // A second item with the same text between blanks. It gives the same role as owner, so roles
  // follow the trimmed text of the type, not one particular item.
  TOVLOrganizationType* paddedOwner = newType(u" Владелец или эксплуатирующая организация "_s);
  TOVLOrganizationType* dispatcher = newType(u"Субъект оперативно-диспетчерского управления"_s);
  // The book accepts this beside owner because organisation types fold the case of Latin letters
  // only, so "В" and "в" count as different. The role check is just as strict, and this type gives
  // no role.
  TOVLOrganizationType* ownerOtherCase = newType(u"владелец или эксплуатирующая организация"_s);
  TOVLOrganizationType* producer = newType(u"Производитель"_s);

  struct TCase {
    const char* Name;
    TOVLOrganizationType* Type;
    QString ShortName;
    bool Managing;
    bool Dispatching;
  };
  // The last row has the owner type but an empty short name and expects neither role: a matching
  // type is not enough for an unfilled organisation.
  const TCase cases[] = {
      {"owner", owner, u"Владелец"_s, true, false},
      {"owner text with blanks", paddedOwner, u"Пробел"_s, true, false},
      {"dispatcher", dispatcher, u"ОДУ"_s, false, true},
      {"owner text in another case", ownerOtherCase, u"Регистр"_s, false, false},
      {"another type", producer, u"ЭКРА"_s, false, false},
      {"no type", nullptr, u"Без типа"_s, false, false},
      {"owner without short name", owner, {}, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto* organization = static_cast<TOVLOrganization*>(organizations.AddRootItem());
    // All rows share one book, so every short name in the table has to be unique, or this setter
    // throws.
    organization->SetShortName(c.ShortName);
    organization->SetOrganizationType(c.Type);
    EXPECT_EQ(OVLIsManagingOrganization(organization), c.Managing);
    EXPECT_EQ(OVLIsDispatchingOrganization(organization), c.Dispatching);
    // Without a type the getter gives a fixed text instead of an empty one. With a type it gives
    // the short name as stored, blanks included.
    EXPECT_EQ(organization->GetOrganizationTypeShortName(),
              c.Type ? c.Type->GetShortName() : u"Не определено"_s);
  }
  EXPECT_FALSE(OVLIsManagingOrganization(nullptr));
  // The argument is a type whose own text would match, yet the answer is false, because the
  // function looks at the class of the item first.
  EXPECT_FALSE(OVLIsDispatchingOrganization(owner)) << "an item of another book";
}

TEST(OrganizationsTest, CopyAndComparisonTakeTheType) {
  TOVLOrganizationTypes types;
  TOVLOrganizations organizations;
  auto* type = static_cast<TOVLOrganizationType*>(AddNamedItem(types, u"Производитель"_s));
  auto* organization = static_cast<TOVLOrganization*>(AddNamedItem(organizations, u"ЭКРА"_s));
  organization->SetName(u"ООО НПП ЭКРА"_s);
  organization->SetOrganizationType(type);

  std::unique_ptr<TBaseClassifierItem> copy = organization->Clone();
  auto* same = static_cast<TOVLOrganization*>(copy.get());
  // The copy points to the very same type item; the type itself is not duplicated.
  EXPECT_EQ(same->GetOrganizationType(), type);
  EXPECT_TRUE(organization->IsEqual(same));
  // Another object with equal content, so the check below would fail if IsEqual compared the type
  // pointers.
  std::unique_ptr<TBaseClassifierItem> typeCopy = type->Clone();
  same->SetOrganizationType(static_cast<TOVLOrganizationType*>(typeCopy.get()));
  EXPECT_TRUE(organization->IsEqual(same)) << "types compare by IsEqual";
  // A missing type differs from a set one. This also drops the pointer to typeCopy, which is
  // destroyed before copy.
  same->SetOrganizationType(nullptr);
  EXPECT_FALSE(organization->IsEqual(same));
}

class PowerSystemsTest : public ::testing::Test {
 protected:
  TOVLTESNEnterprise* AddNode(TOVLTESNEnterprise* AParent, const QString& AShortName, bool AEnterprise) {
    // A null parent makes a root.
    auto* node = static_cast<TOVLTESNEnterprise*>(AParent ? AParent->AddChild() : FBook.AddRootItem());
    // The flag must be set before the name. A new node is a power system, so naming it first would
    // check an enterprise by the power-system rule and refuse, for example, an enterprise
    // "Свердловская" beside the system of that name.
    node->SetIsEnterprise(AEnterprise);
    node->SetShortName(AShortName);
    return node;
  }
  static QString Message(const QString& AValue) {
    // The text quotes the value that was asked for, in its own letter case, not the stored name it
    // clashes with.
    return u"Энергосистема \""_s + AValue + u"\" уже существует."_s;
  }

  TOVLTESNEnterprises FBook;
};

TEST_F(PowerSystemsTest, PowerSystemsAreUniqueAmongPowerSystems) {
  TOVLTESNEnterprise* joint = AddNode(nullptr, u"ОЭС Урала"_s, false);
  TOVLTESNEnterprise* system = AddNode(joint, u"Свердловская"_s, false);
  AddNode(system, u"ПЭС-1"_s, true);
  TOVLTESNEnterprise* otherSystem = AddNode(joint, u"Пермская"_s, false);

  // Enterprises may share names with each other and with power systems.
  EXPECT_NO_THROW(AddNode(otherSystem, u"ПЭС-1"_s, true));
  EXPECT_NO_THROW(AddNode(otherSystem, u"Свердловская"_s, true));

  // A power system anywhere in the tree, letter case ignored.
  try {
    otherSystem->SetShortName(u"свердловская"_s);
    // Reached only if the setter returns normally; without it a missing exception would let the
    // test pass unnoticed.
    ADD_FAILURE() << "a power system took a taken name";
  } catch (const EOVLDBUniqueConstraint& e) {
    EXPECT_EQ(e.Message(), Message(u"свердловская"_s));
  }
  // The check runs before the value is stored, so a refused node keeps its old name.
  EXPECT_EQ(otherSystem->GetShortName(), u"Пермская"_s);
  EXPECT_NO_THROW(otherSystem->SetShortName(u"ПЭС-1"_s)) << "enterprise names do not count";
  EXPECT_NO_THROW(system->SetShortName(u"СВЕРДЛОВСКАЯ"_s)) << "the node itself is skipped";
}

TEST_F(PowerSystemsTest, TurningAnEnterpriseIntoAPowerSystemChecks) {
  AddNode(nullptr, u"Свердловская"_s, false);
  TOVLTESNEnterprise* root = AddNode(nullptr, u"ОЭС"_s, false);
  // Accepted although a power system has the same name, because the node is an enterprise. The
  // clash arises only when the flag is cleared below.
  TOVLTESNEnterprise* enterprise = AddNode(root, u"Свердловская"_s, true);

  try {
    enterprise->SetIsEnterprise(false);
    ADD_FAILURE() << "became a power system with a taken name";
  } catch (const EOVLDBUniqueConstraint& e) {
    EXPECT_EQ(e.Message(), Message(u"Свердловская"_s));
  }
  // The refused change leaves the flag as it was, so the node is still a valid enterprise.
  EXPECT_TRUE(enterprise->GetIsEnterprise());

  // Copying runs the flag through its setter, so a copy that turns it into a power system is refused too.
  auto* powerSystem = static_cast<TOVLTESNEnterprise*>(FBook.GetItem(0));
  std::unique_ptr<TBaseClassifierItem> copy = powerSystem->Clone();
  EXPECT_THROW(enterprise->Assign(*copy), EOVLDBUniqueConstraint);

  // Renamed while still an enterprise. "ПЭС" is free among the power systems, so clearing the flag
  // now succeeds.
  enterprise->SetShortName(u"ПЭС"_s);
  EXPECT_NO_THROW(enterprise->SetIsEnterprise(false));
  EXPECT_FALSE(enterprise->GetIsEnterprise());
}

TEST_F(PowerSystemsTest, ComparisonAndDiagnosticText) {
  TOVLTESNEnterprise* root = AddNode(nullptr, u"ОЭС"_s, false);
  root->SetName(u"ОЭС Урала"_s);
  // IDs are set by hand because the expected texts contain them, including the root's ID as the
  // child's ParentID.
  root->SetID(3);
  TOVLTESNEnterprise* enterprise = AddNode(root, u"ПЭС"_s, true);
  enterprise->SetName(u"Предприятие"_s);
  enterprise->SetID(8);

  // The short name appears as Identifier, a root has the ParentID null, and the flag is written as
  // 0 or -1, not as 1.
  EXPECT_EQ(
      root->ToString(),
      u"TESNEnterprise: ID = 3, Name = ОЭС Урала, Identifier = ОЭС, ParentID = null, IsEnterprise = 0"_s);
  EXPECT_EQ(
      enterprise->ToString(),
      u"TESNEnterprise: ID = 8, Name = Предприятие, Identifier = ПЭС, ParentID = 3, IsEnterprise = -1"_s);

  std::unique_ptr<TBaseClassifierItem> copy = enterprise->Clone();
  auto* same = static_cast<TOVLTESNEnterprise*>(copy.get());
  EXPECT_TRUE(enterprise->IsEqual(same));
  // The flag is the one difference between the two, so this shows that IsEqual takes it into
  // account.
  same->SetIsEnterprise(false);
  EXPECT_FALSE(enterprise->IsEqual(same));
  EXPECT_FALSE(AddNode(nullptr, u"Новая"_s, false)->GetIsEnterprise());
  // Added directly, since AddNode always sets the flag and would hide the default value.
  auto* fresh = static_cast<TOVLTESNEnterprise*>(FBook.AddRootItem());
  EXPECT_FALSE(fresh->GetIsEnterprise()) << "a new node is a power system";
}

}  // namespace
