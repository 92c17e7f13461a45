// The simple books: actual flags, copying, comparison, required fields, null-safe names, estimation map,
// and the display routines over items.

#include "ClassifierTestSupport.h"

#include "Classifiers/OVLBaseItemListU.h"
#include "Classifiers/OVLClassifierCommonU.h"
#include "Classifiers/OVLEnergyObjectTypeClassifierU.h"
#include "Classifiers/OVLEquipmentGroupClassifierU.h"
#include "Classifiers/OVLEstimationClassifierU.h"
#include "Classifiers/OVLExecutionClassifierU.h"
#include "Classifiers/OVLFunctionsU.h"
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
#include "Classifiers/OVLVoltageClassClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Common/OVLExceptionsU.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Books whose items can be retired: the flag's property, its value at creation, and whether IsEqual
// compares it.
struct TActualCase {
  // Becomes the test's name suffix, so it must be unique in the table and hold only characters
  // GoogleTest accepts there.
  const char* Book;
  // Builds a fresh book for each case, so no item or flag carries over from one row to the next.
  std::function<std::unique_ptr<TBaseClassifier>()> Create;
  // Looked up in the item's class at run time: a misspelled name compiles and only fails in the
  // test's ASSERT_NE.
  const char16_t* Property;  // nullptr: the item cannot be retired
  // The rows without a property hold true here, because OVLIsActual must report an item that
  // cannot be retired as actual.
  bool ActualAtCreation;
  // Read only for rows with a property; the test returns before it for the others.
  bool ComparedByIsEqual;
};

// The flagged books fall into three patterns: created not actual and ignored by IsEqual
// (registration groups, culpabilities, technical reasons), created actual and ignored (panel
// names), created actual and compared (transmission mediums, staff categories). Staff categories
// name the property IsActual, not Actual.
const TActualCase KActualCases[] = {
    {"TOVLRegistrationGroups", NewBook<TOVLRegistrationGroups>, u"Actual", false, false},
    {"TOVLSecondEquipmentNames", NewBook<TOVLSecondEquipmentNames>, nullptr, true, false},
    {"TOVLEquipmentGroups", NewBook<TOVLEquipmentGroups>, nullptr, true, false},
    {"TOVLOrganizationTypes", NewBook<TOVLOrganizationTypes>, nullptr, true, false},
    {"TOVLOrganizations", NewBook<TOVLOrganizations>, nullptr, true, false},
    {"TOVLEnergyObjectTypes", NewBook<TOVLEnergyObjectTypes>, nullptr, true, false},
    {"TOVLTESNEnterprises", NewBook<TOVLTESNEnterprises>, nullptr, true, false},
    {"TOVLExecutions", NewBook<TOVLExecutions>, nullptr, true, false},
    {"TOVLPanelNames", NewBook<TOVLPanelNames>, u"Actual", true, false},
    {"TOVLEstimations", NewBook<TOVLEstimations>, nullptr, true, false},
    {"TOVLStaffCulpabilitys", NewBook<TOVLStaffCulpabilitys>, u"Actual", false, false},
    {"TOVLTechnicalReasons", NewBook<TOVLTechnicalReasons>, u"Actual", false, false},
    {"TOVLShortCircuitPlaces", NewBook<TOVLShortCircuitPlaces>, nullptr, true, false},
    {"TOVLShortCircuitForms", NewBook<TOVLShortCircuitForms>, nullptr, true, false},
    {"TOVLTransmissionMediums", NewBook<TOVLTransmissionMediums>, u"Actual", true, true},
    {"TOVLStaffCategories", NewBook<TOVLStaffCategories>, u"IsActual", true, true},
    {"TOVLTechnologicalAccountings", NewBook<TOVLTechnologicalAccountings>, nullptr, true, false},
};

class ActualFlagTest : public ::testing::TestWithParam<TActualCase> {};

// Follows one item through a flip of its flag. For TOVLPanelNames the flag starts true, is set to
// false, the copy must also be false, then the copy alone goes back to true and IsEqual must still
// say equal, since that row has ComparedByIsEqual false.
TEST_P(ActualFlagTest, FlagAtCreationCopyAndComparison) {
  const TActualCase& c = GetParam();
  std::unique_ptr<TBaseClassifier> book = c.Create();
  TBaseClassifierItem* item = AddNamedItem(*book, u"А1"_s);
  // The row's property doubles as the expected answer: an item implements IActuable exactly when
  // it has a flag to set.
  EXPECT_EQ(dynamic_cast<IActuable*>(item) != nullptr, c.Property != nullptr);
  EXPECT_EQ(OVLIsActual(item), c.ActualAtCreation);
  if (!c.Property) return;

  // The name is stored as char16_t so that it can stand in a static table; it turns into a QString
  // only here. The check is an ASSERT because the next lines dereference the result.
  const TPropertyInfo* flag = item->ClassType()->FindProperty(QString::fromUtf16(c.Property));
  ASSERT_NE(flag, nullptr);
  // Writing through the property description instead of a typed setter lets one test body serve
  // every item class.
  flag->SetValue(item, !c.ActualAtCreation);
  EXPECT_EQ(OVLIsActual(item), !c.ActualAtCreation);
  // Where the flag has just become true, this passes only if the short name given above is all the
  // item requires. Where it has become false, the flag alone is reason enough for a false answer.
  EXPECT_EQ(OVLIsRequirementAndActualFieldFilling(item), !c.ActualAtCreation);

  // The flag no longer has its creation value at this point, so a copy that merely started afresh
  // would be noticed.
  std::unique_ptr<TBaseClassifierItem> copy = item->Clone();
  EXPECT_EQ(OVLIsActual(copy.get()), !c.ActualAtCreation) << "Assign copies the flag";
  EXPECT_TRUE(item->IsEqual(copy.get()));
  // Now the two items differ in the flag and nothing else, so the next answer shows whether
  // IsEqual looks at it.
  flag->SetValue(copy.get(), c.ActualAtCreation);
  EXPECT_EQ(item->IsEqual(copy.get()), !c.ComparedByIsEqual);
}

INSTANTIATE_TEST_SUITE_P(Books, ActualFlagTest, ::testing::ValuesIn(KActualCases),
                         [](const auto& AInfo) { return std::string(AInfo.param.Book); });

TEST(SimpleClassifiersTest, AssignRefusesAnotherClass) {
  TOVLRegistrationGroups groups;
  TOVLPanelNames panels;
  TOVLTechnicalReasons reasons;
  TOVLExecutions executions;
  TBaseClassifierItem* execution = AddNamedItem(executions, u"МП"_s);
  // All three calls return the base pointer type, so the braces form a list by themselves. The
  // execution is of a different class from each target, which is what Assign must reject.
  for (TBaseClassifierItem* item :
       {AddNamedItem(groups, u"РЗ"_s), AddNamedItem(panels, u"ШЭ"_s), AddNamedItem(reasons, u"Т1"_s)}) {
    SCOPED_TRACE(item->ClassName().toStdString());
    EXPECT_THROW(item->Assign(*execution), EConvertError);
  }
}

// Walks a standard function through a missing group, a set group, and then the comparison cases.
TEST(SimpleClassifiersTest, StandardFunctionNeedsItsGroup) {
  TOVLRegistrationGroups groups;
  TOVLSecondEquipmentNames names;
  // AddNamedItem returns the base type; the cast holds because the item was made by a book of this
  // very class.
  auto* group = static_cast<TOVLRegistrationGroup*>(AddNamedItem(groups, u"РЗ"_s));
  auto* name = static_cast<TOVLSecondEquipmentName*>(AddNamedItem(names, u"ДЗ"_s));

  EXPECT_FALSE(name->IsRequiredFieldFilling());
  EXPECT_FALSE(OVLIsRequirementFieldFilling(name));
  // The getter must give a placeholder text for a missing group instead of failing on the null
  // pointer.
  EXPECT_EQ(name->GetRegistrationGroupShortName(), u"Не определено"_s);
  name->SetRegistrationGroup(group);
  EXPECT_TRUE(name->IsRequiredFieldFilling());
  EXPECT_EQ(name->GetRegistrationGroupShortName(), u"РЗ"_s);

  // Comparison: groups both missing, or equal by IsEqual (an equal copy of the group will do).
  std::unique_ptr<TBaseClassifierItem> copy = name->Clone();
  auto* same = static_cast<TOVLSecondEquipmentName*>(copy.get());
  // The copy refers to the same group object; cloning the name does not clone what it points to.
  EXPECT_EQ(same->GetRegistrationGroup(), group);
  EXPECT_TRUE(name->IsEqual(same));
  std::unique_ptr<TBaseClassifierItem> groupCopy = group->Clone();
  // groupCopy still owns this object, and the copied name refers to it only until the reset below.
  same->SetRegistrationGroup(static_cast<TOVLRegistrationGroup*>(groupCopy.get()));
  EXPECT_TRUE(name->IsEqual(same));
  // One group set and the other missing counts as different; clearing the second one as well makes
  // the items equal again.
  same->SetRegistrationGroup(nullptr);
  EXPECT_FALSE(name->IsEqual(same));
  name->SetRegistrationGroup(nullptr);
  EXPECT_TRUE(name->IsEqual(same));
}

TEST(SimpleClassifiersTest, FactoryNameNeedsExecutionAndComparesTheVeryItems) {
  TOVLExecutions executions;
  TOVLOrganizations organizations;
  TOVLPanelNames panels;
  auto* execution = static_cast<TOVLExecution*>(AddNamedItem(executions, u"МП"_s));
  auto* producer = static_cast<TOVLOrganization*>(AddNamedItem(organizations, u"ЭКРА"_s));
  auto* panel = static_cast<TOVLPanelName*>(AddNamedItem(panels, u"ШЭ2607"_s));

  EXPECT_FALSE(panel->IsRequiredFieldFilling());
  EXPECT_EQ(panel->GetExecutionShortName(), u"Не определено"_s);
  // Set before the execution so that the still unfilled state can be blamed on the execution
  // alone.
  panel->SetProducer(producer);
  EXPECT_FALSE(panel->IsRequiredFieldFilling()) << "the producer is not required";
  panel->SetExecution(execution);
  EXPECT_TRUE(panel->IsRequiredFieldFilling());
  EXPECT_EQ(panel->GetExecutionShortName(), u"МП"_s);

  std::unique_ptr<TBaseClassifierItem> copy = panel->Clone();
  auto* same = static_cast<TOVLPanelName*>(copy.get());
  EXPECT_EQ(same->GetExecution(), execution);
  EXPECT_EQ(same->GetProducer(), producer);
  EXPECT_TRUE(panel->IsEqual(same));
  std::unique_ptr<TBaseClassifierItem> executionCopy = execution->Clone();
  // Standard functions accept an equal copy of their group, but here the reference itself is
  // compared, so replacing the execution by its clone breaks equality.
  same->SetExecution(static_cast<TOVLExecution*>(executionCopy.get()));
  EXPECT_FALSE(panel->IsEqual(same)) << "an equal copy of the execution is another item";
  // Restored first, so that the missing producer is the only difference left for the last
  // comparison.
  same->SetExecution(execution);
  same->SetProducer(nullptr);
  EXPECT_FALSE(panel->IsEqual(same));
}

// Takes each item through three short names: empty and blank ones leave the required field
// unfilled, one letter fills it.
TEST(SimpleClassifiersTest, RequiredShortName) {
  TOVLExecutions executions;
  TOVLTechnicalReasons reasons;
  TOVLTechnologicalAccountings accountings;
  for (TBaseClassifierItem* item :
       {AddNamedItem(executions, {}), AddNamedItem(reasons, {}), AddNamedItem(accountings, {})}) {
    SCOPED_TRACE(item->ClassName().toStdString());
    EXPECT_FALSE(OVLIsRequirementFieldFilling(item));
    // Spaces and a tab are not a name: a check for an empty string alone would let this through.
    SetItemShortName(item, u" \t "_s);
    EXPECT_FALSE(item->IsRequiredFieldFilling());
    SetItemShortName(item, u"Б"_s);
    EXPECT_TRUE(item->IsRequiredFieldFilling());
  }
  // A null item answers false, so callers may ask without checking the pointer first.
  EXPECT_FALSE(OVLIsRequirementFieldFilling(nullptr));
}

TEST(SimpleClassifiersTest, ShortNameSafeOfTreeItems) {
  TOVLEquipmentGroups groups;
  TOVLEnergyObjectTypes types;
  TOVLStaffCulpabilitys culpabilities;
  TOVLTechnicalReasons reasons;
  // The list type is spelled out because the four book pointers have different types and the
  // compiler could not deduce a common one.
  for (TBaseClassifier* book :
       std::initializer_list<TBaseClassifier*>{&groups, &types, &culpabilities, &reasons}) {
    // An unchecked cast: a book added to this list must have items derived from
    // TBaseNameHierarchyClassifierItem.
    auto* item = static_cast<TBaseNameHierarchyClassifierItem*>(AddNamedItem(*book, u"К"_s));
    EXPECT_EQ(GetShortNameSafe(item), u"К"_s);
  }
  // The cast gives the null a pointer type for the call; the expected text is the same placeholder
  // that the group and execution getters return.
  EXPECT_EQ(GetShortNameSafe(static_cast<const TBaseNameHierarchyClassifierItem*>(nullptr)),
            u"Не определено"_s);
}

TEST(SimpleClassifiersTest, EstimationIdentMap) {
  TOVLEstimations estimations;
  // An empty book still yields a usable map with no entries, not a null one.
  EXPECT_EQ(estimations.GetIdentMap()->GetCount(), 0);
  TBaseClassifierItem* right = AddNamedItem(estimations, u"П"_s);
  TBaseClassifierItem* fake = AddNamedItem(estimations, u"НЛ"_s);
  // Lower case on purpose: the lookup of the upper case spelling below must miss it.
  AddNamedItem(estimations, u"пу"_s);
  // Requested again after the items are added instead of keeping the map of the empty book.
  IDictionary<QString, TOVLEstimation*> map = estimations.GetIdentMap();
  EXPECT_EQ(map->GetCount(), 3);
  EXPECT_EQ(map->GetItem(u"П"_s), right);
  EXPECT_EQ(map->GetItem(u"НЛ"_s), fake);
  EXPECT_FALSE(map->ContainsKey(u"ПУ"_s)) << "keys are the exact short names";
}

// Prepares items that each stress one formatting rule, checks them singly, then puts the named
// ones into a list for the joined texts.
TEST(SimpleClassifiersTest, DisplayTexts) {
  TOVLExecutions executions;
  TOVLEquipmentGroups groups;
  TOVLVoltageClassifier voltages;
  TOVLVoltageClassClassifier classes;
  auto* execution = static_cast<TOVLExecution*>(AddNamedItem(executions, u"МП"_s));
  execution->SetName(u"Микропроцессорное"_s);
  auto* bare = static_cast<TOVLExecution*>(AddNamedItem(executions, u"ЭМ"_s));
  // A blank name must count as no name, so the full text stays "ЭМ" without empty brackets.
  bare->SetName(u"  "_s);
  auto* group = static_cast<TOVLEquipmentGroup*>(AddNamedItem(groups, u"ЛЭП"_s));
  // The comma inside the name matters for the list text further down, where a comma also separates
  // items.
  group->SetName(u"Линии, 110 кВ"_s);
  auto* level = static_cast<TOVLVoltageClassifierItem*>(voltages.Add());
  level->SetVoltageUnit(u"кВ"_s);
  level->SetVoltageValue(0.4);
  int id = 0;
  // Gives the items the distinct ids 1, 2 and 3 before they go into the list.
  for (TBaseClassifierItem* item : std::initializer_list<TBaseClassifierItem*>{execution, bare, group})
    item->SetID(++id);
  auto* voltageClass = static_cast<TOVLVoltageClassClassifierItem*>(classes.Add());
  voltageClass->SetMinVoltage(3);
  voltageClass->SetMaxVoltage(35);

  // FullText is compared only when it is filled; the two voltage rows leave it empty and are
  // checked by their short text alone.
  struct TCase {
    const TBaseClassifierItem* Item;
    QString Text;
    QString FullText;  // empty: not a named item
  };
  // A null item shows as a dash in both forms. The voltage texts come from the values: 0.4 with
  // its unit gives "0.4 кВ", and the bounds 3 and 35 give "3-35 кВ".
  const TCase cases[] = {
      {nullptr, u"-"_s, u"-"_s}, {execution, u"МП"_s, u"МП (Микропроцессорное)"_s},
      {bare, u"ЭМ"_s, u"ЭМ"_s},  {group, u"ЛЭП"_s, u"ЛЭП (Линии, 110 кВ)"_s},
      {level, u"0.4 кВ"_s, {}},  {voltageClass, u"3-35 кВ"_s, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text.toStdString());
    EXPECT_EQ(OVLGetDisplayText(c.Item), c.Text);
    if (!c.FullText.isEmpty()) {
      EXPECT_EQ(OVLGetDisplayFullText(c.Item), c.FullText);
    }
  }

  TOVLBaseItemList<TBaseClassifierItem> list;
  EXPECT_EQ(OVLPopupGetDisplayText(list, false), QString());
  list.AddItem(execution);
  list.AddItem(bare);
  list.AddItem(group);
  EXPECT_EQ(OVLGetDisplayText(list, u", "_s), u"МП, ЭМ, ЛЭП"_s);
  // The popup form joins with a semicolon and no space; its flag switches from short texts to full
  // ones.
  EXPECT_EQ(OVLPopupGetDisplayText(list, false), u"МП;ЭМ;ЛЭП"_s);
  EXPECT_EQ(OVLPopupGetDisplayText(list, true), u"МП (Микропроцессорное);ЭМ;ЛЭП (Линии, 110 кВ)"_s);
  // A text holding a space or a comma is put in quotes, a plain one such as ЭМ is not, so the
  // comma within the third name cannot be taken for a separator.
  EXPECT_EQ(OVLGetDisplayFullText(list), u"\"МП (Микропроцессорное)\",ЭМ,\"ЛЭП (Линии, 110 кВ)\""_s);
  // The list refers to the item itself, so the new name shows without adding it again. Quotes
  // inside a quoted text are doubled: МП ("Сириус") becomes "МП (""Сириус"")". Cutting at the
  // first comma works because this name has none.
  execution->SetName(u"\"Сириус\""_s);
  EXPECT_EQ(OVLGetDisplayFullText(list).section(u',', 0, 0), u"\"МП (\"\"Сириус\"\")\""_s);
}

}  // namespace
