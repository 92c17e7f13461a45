/*
 * Tests the staff culpability entries of cards, each tying a cause, a staff category and an
 * organization together, at the levels they pass through: the text, equality and clone of a single
 * entry, the controllers that create entries, the data source that displays them and the book that
 * finds them by master key. Causes and organizations come from books inside the fixture, while
 * categories go through the global ClassifiersController(). SetUp creates category "01" but not
 * "00", so a test that adds entries through a controller has to create "00" beforehand.
 */
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLStaffCategoryClassifierU.h"
#include "Classifiers/OVLStaffCulpabilityClassifierU.h"
#include "EventCards/OVLCardStaffCulpabilitiesU.h"
#include "EventCards/OVLSECardStaffCulpabilitiesU.h"
#include "EventCards/OVLSETypeCardStaffCulpabilitiesU.h"
#include "support/OVLModelFixtureSupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Two tests compare this with the exception's message in full, so a change of wording has to be
// made here as well.
const QString KNoDefaultCategory =
    u"В базе данных отсутствует значение справочника \"Категории персонала\" с идентификатором \"00\", "
    u"используемое по умолчанию."_s;

// Causes and organisations in local books; the staff categories in the registered book, which is where
// the default category is looked up.
class StaffCulpabilityTest : public ::testing::Test {
 protected:
  // The order matters: the book is registered, then fetched, and only then can NewCategory add to
  // it through Categories.
  void SetUp() override {
    TBaseClassifier::Register<TOVLStaffCategories>();
    Categories = ClassifiersController()->Get<TOVLStaffCategories>();
    Cause = OVLNamedItem<TOVLStaffCulpability>(FCauses.AddRootItem(), u"Ошибка"_s, 1);
    Owner = OVLNamedItem<TOVLOrganization>(FOrganizations.AddRootItem(), u"Владелец"_s, 2);
    Other = OVLNamedItem<TOVLOrganization>(FOrganizations.AddRootItem(), u"Подрядчик"_s, 3);
    Category01 = NewCategory(u"01"_s, 4);
  }
  // The registration is reached through a global controller and not owned by the fixture, so it is
  // taken back here to pair with the one in SetUp.
  void TearDown() override { TBaseClassifier::Unregister<TOVLStaffCategories>(); }

  // Adds to the registered book, so the new category is visible to GetDefaultStaffCategory as
  // well. That lookup goes by the short name: "00" is found although its ID here is 20.
  TOVLStaffCategory* NewCategory(const QString& AShortName, int AID) {
    return OVLNamedItem<TOVLStaffCategory>(Categories->Add(), AShortName, AID);
  }
  // Null is allowed for each argument and means that the part is not set. The caller owns the
  // entry, but the three items stay in the books of the fixture.
  static std::unique_ptr<TOVLSECardStaffCulpability> Entry(TOVLStaffCulpability* ACause,
                                                           TOVLStaffCategory* ACategory,
                                                           TOVLOrganization* AOrganization) {
    auto entry = std::make_unique<TOVLSECardStaffCulpability>();
    entry->SetStaffCulpability(ACause);
    entry->SetStaffCategory(ACategory);
    entry->SetOrganization(AOrganization);
    return entry;
  }

  // Cause, Owner and Other point to items of these two books, so they are usable as long as the
  // fixture exists.
  TOVLStaffCulpabilitys FCauses;
  TOVLOrganizations FOrganizations;
  TOVLStaffCategories* Categories = nullptr;
  TOVLStaffCulpability* Cause = nullptr;
  TOVLOrganization* Owner = nullptr;
  TOVLOrganization* Other = nullptr;
  TOVLStaffCategory* Category01 = nullptr;
};

TEST_F(StaffCulpabilityTest, TextShowsTheSetParts) {
  // Set parts appear in the order cause, category, organization, joined by ", ". A missing part
  // leaves no gap or extra comma: cause and organization alone give "(Ошибка, Владелец)", and
  // nothing set gives "()".
  struct {
    bool Cause, Category, Organization;
    QString Text;
  } cases[] = {{true, false, false, u"(Ошибка)"_s},
               {true, false, true, u"(Ошибка, Владелец)"_s},
               {true, true, true, u"(Ошибка, 01, Владелец)"_s},
               {false, true, false, u"(01)"_s},
               {false, false, false, u"()"_s}};
  for (const auto& c : cases) {
    TOVLFunctionCardStaffCulpability entry;
    // c.Cause is the flag of the table row, the plain Cause is the fixture's item.
    entry.SetStaffCulpability(c.Cause ? Cause : nullptr);
    entry.SetStaffCategory(c.Category ? Category01 : nullptr);
    entry.SetOrganization(c.Organization ? Owner : nullptr);
    EXPECT_EQ(entry.ConvertToString(), c.Text);
  }
}

TEST_F(StaffCulpabilityTest, EqualityComparesTheThreeReferencesOnly) {
  auto a = Entry(nullptr, nullptr, Owner);
  auto b = Entry(nullptr, nullptr, Owner);
  // Only b gets these two values, so the equality below shows that neither the ID nor the master
  // key is compared.
  b->SetID(7);
  b->SetMasterKeyID(9);
  EXPECT_TRUE(a->IsEqual(b.get()));

  // Each of these differs from a in exactly one reference, so a failure points to the reference
  // that was not compared.
  auto otherOrganization = Entry(nullptr, nullptr, Other);
  auto withCategory = Entry(nullptr, Category01, Owner);
  auto withCause = Entry(Cause, nullptr, Owner);
  EXPECT_FALSE(a->IsEqual(otherOrganization.get()));
  EXPECT_FALSE(a->IsEqual(withCategory.get()));
  // The same pair the other way round: a set category against an unset one must differ from both
  // sides.
  EXPECT_FALSE(withCategory->IsEqual(a.get()));
  EXPECT_FALSE(a->IsEqual(withCause.get()));
  // An item of another kind is unequal even when it is the very organization a refers to, and null
  // is an ordinary false.
  EXPECT_FALSE(a->IsEqual(Owner));
  EXPECT_FALSE(a->IsEqual(nullptr));

  // A different entry class with the same references is still the same culpability.
  TOVLFunctionCardStaffCulpability functionEntry;
  // The cause and the category stay unset, which matches the two nulls in a.
  functionEntry.SetOrganization(Owner);
  EXPECT_TRUE(a->IsEqual(&functionEntry));
}

TEST_F(StaffCulpabilityTest, CloneCopiesReferencesIDAndMasterKey) {
  // All three references are set, so that losing one in the clone would make IsEqual fail.
  auto entry = Entry(Cause, Category01, Owner);
  entry->SetID(5);
  entry->SetMasterKeyID(11);
  std::unique_ptr<TBaseClassifierItem> clone = entry->Clone();
  // Clone returns the base item type. The cast gives null if the copy is not of the entry's own
  // class, so this also checks the type.
  auto* copy = ObjectCast<TOVLSECardStaffCulpability>(clone.get());
  ASSERT_NE(copy, nullptr);
  // IsEqual ignores these two values, so they need checks of their own.
  EXPECT_EQ(copy->GetID(), 5);
  EXPECT_EQ(copy->GetMasterKeyID(), 11);
  EXPECT_TRUE(copy->IsEqual(entry.get()));
}

TEST_F(StaffCulpabilityTest, DefaultCategoryIsTheFirstWithShortName00) {
  try {
    TOVLBaseStaffCulpability::GetDefaultStaffCategory();
    // Reached only if nothing was thrown; FAIL then leaves the test.
    FAIL() << "no category 00 yet";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), KNoDefaultCategory);
  }
  // The book already holds "01", so the lookup has to pass over it to find this one.
  TOVLStaffCategory* first = NewCategory(u"00"_s, 20);
  EXPECT_EQ(TOVLBaseStaffCulpability::GetDefaultStaffCategory(), first);
}

TEST_F(StaffCulpabilityTest, ControllersGiveNewEntriesKeyCategoryAndIDs) {
  // Has to exist before the first Add, because the controllers look up the default category while
  // adding and throw without it.
  TOVLStaffCategory* byDefault = NewCategory(u"00"_s, 20);

  TOVLFunctionCardStaffCulpabilityController functions;
  functions.SetMasterKeyID(42);
  for (int i = 0; i < 3; ++i) functions.Add();
  const IBaseClassifierItemList& functionEntries = functions.GetItems();
  ASSERT_EQ(functionEntries.GetCount(), 3);
  for (int i = 0; i < 3; ++i) {
    auto* entry = ObjectCast<TOVLFunctionCardStaffCulpability>(functionEntries.GetItemIntf(i));
    ASSERT_NE(entry, nullptr);
    // New function entries count down from -1, so the three get -1, -2 and -3 and differ from each
    // other.
    EXPECT_EQ(entry->GetID(), -1 - i);
    EXPECT_EQ(entry->GetMasterKeyID(), 42);
    EXPECT_EQ(entry->GetStaffCategory(), byDefault);
  }

  TOVLSECardStaffCulpabilityController devices;
  TOVLSETypeCardStaffCulpabilityController complexes;
  devices.SetMasterKeyID(7);
  // The Adds alternate between two controllers, and each must end up with its own three entries,
  // not six in a shared list.
  for (int i = 0; i < 3; ++i) {
    devices.Add();
    complexes.Add();
  }
  ASSERT_EQ(devices.GetItems().GetCount(), 3);
  ASSERT_EQ(complexes.GetItems().GetCount(), 3);
  for (int i = 0; i < 3; ++i) {
    // Unlike the function entries, new device entries all keep the ID 0.
    EXPECT_EQ(devices.GetItems().GetItemIntf(i)->GetID(), 0);
    EXPECT_TRUE(devices.GetItems().GetItemIntf(i)->Is<TOVLSECardStaffCulpability>());
    EXPECT_TRUE(complexes.GetItems().GetItemIntf(i)->Is<TOVLSETypeCardStaffCulpability>());
  }
}

TEST_F(StaffCulpabilityTest, ControllerWithoutDefaultCategoryAddsNothing) {
  TOVLSECardStaffCulpabilityController devices;
  try {
    devices.Add();
    FAIL() << "no category 00";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), KNoDefaultCategory);
  }
  // The exception must leave the list as it was, with no half-made entry in it.
  EXPECT_EQ(devices.GetItems().GetCount(), 0);
}

TEST_F(StaffCulpabilityTest, DataSourceShowsShortNamesOrDash) {
  TOVLSECardStaffCulpabilityController devices;
  // The category is left out to get the dash. No "00" is needed here, since the entry is handed
  // over by SetItems and not made by Add.
  auto entry = Entry(Cause, nullptr, Owner);
  TOVLStaffCulpabilityList list;
  list.AddItem(entry.get());
  devices.SetItems(&list);
  TOVLBaseCustomListDataSource<TOVLBaseStaffCulpability>& source = devices.DataSource();
  ASSERT_EQ(source.GetRecordCount(), 1);
  EXPECT_EQ(source.GetValue(0, TOVLBaseStaffCulpabilityDataSource::cStaffCulpability).toString(),
            u"Ошибка"_s);
  EXPECT_EQ(source.GetValue(0, TOVLBaseStaffCulpabilityDataSource::cStaffCategory).toString(), u"-"_s);
  EXPECT_EQ(source.GetValue(0, TOVLBaseStaffCulpabilityDataSource::cOrganization).toString(), u"Владелец"_s);
  // Compares addresses, not contents: the row has to be a different object from the entry handed
  // in.
  EXPECT_NE(source.GetList().GetItem(0), entry.get()) << "the editor works on a copy";
}

TEST_F(StaffCulpabilityTest, DetailBookListsTheEntriesOfOneCardInBookOrder) {
  TOVLFunctionCardStaffCulpabilityClassifier book;
  int id = 0;
  // IDs 1, 2, 3 get the master keys 5, 6, 5. The entry of key 6 lies between the other two, so
  // asking for 5 must skip it and return IDs 1 and 3 in that order.
  for (int master : {5, 6, 5}) {
    auto* entry = static_cast<TOVLFunctionCardStaffCulpability*>(book.Add());
    entry->SetID(++id);
    entry->SetMasterKeyID(master);
  }
  QList<TOVLFunctionCardStaffCulpability*> ofFive = book.GetItems(5);
  ASSERT_EQ(ofFive.size(), 2);
  EXPECT_EQ(ofFive[0]->GetID(), 1);
  EXPECT_EQ(ofFive[1]->GetID(), 3);
  // A key that no entry has gives an empty list, not an error.
  EXPECT_TRUE(book.GetItems(8).isEmpty());
  EXPECT_EQ(book.GetClassifierName(), u"Организационные причины в карточке функций VOR"_s);
  // The name does not depend on the contents, so an empty temporary book is enough.
  EXPECT_EQ(TOVLSECardStaffCulpabilityClassifier().GetClassifierName(),
            u"Организационные причины в карточке устройств VOR"_s);
  EXPECT_EQ(TOVLSETypeCardStaffCulpabilityClassifier().GetClassifierName(),
            u"Организационные причины в карточке комплексов VOR"_s);
}

}  // namespace
