// The short-name rule of every named book: which items take part, how names compare, whether the no-check
// flag is honoured, and the exact message.

#include "ClassifierTestSupport.h"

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
#include "Classifiers/OVLTechnicalReasonClassifierU.h"
#include "Classifiers/OVLTechnologicalAccountingClassifierU.h"
#include "Classifiers/OVLTransmissionMediumClassifierU.h"
#include "Common/OVLExceptionsU.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The scope tells whose names a new value is compared with, not who is checked. Under Roots a
// child is refused the name of a root, but a root may take the name of a child. Book is for flat
// books, where all items count.
enum class TScope { Book, WholeTree, Roots, NoCheck };
// With "Жк-a" taken, both kinds refuse "Жк-A". "ЖК-a" differs in a Cyrillic letter, so CaseBlind
// refuses it and LatinOnly accepts it.
enum class TFold { CaseBlind, LatinOnly };

struct TRule {
  const char* Book;
  // A factory rather than a book, because each test needs a fresh empty one and some need two of
  // the same class.
  std::function<std::unique_ptr<TBaseClassifier>()> Create;
  TScope Scope;
  TFold Fold;
  // True when an item with its no-check flag set may take a used name; false when the book refuses
  // it regardless.
  bool FlagHonoured;
  QString Lead;  // the message is Lead + value + "\" уже существует."
};

// A new named book is covered by adding a row here. In the NoCheck row the lead is empty since no
// message is expected, and its fold and flag columns do not affect any result.
const TRule KRules[] = {
    {"TOVLRegistrationGroups", NewBook<TOVLRegistrationGroups>, TScope::Book, TFold::CaseBlind, true,
     u"Группа учёта \""_s},
    {"TOVLSecondEquipmentNames", NewBook<TOVLSecondEquipmentNames>, TScope::Book, TFold::CaseBlind, true,
     u"Наименование устройств VOR \""_s},
    {"TOVLEquipmentGroups", NewBook<TOVLEquipmentGroups>, TScope::WholeTree, TFold::CaseBlind, true,
     u"Комплекс оборудования \""_s},
    {"TOVLOrganizationTypes", NewBook<TOVLOrganizationTypes>, TScope::Book, TFold::LatinOnly, true,
     u"Тип организации \""_s},
    {"TOVLOrganizations", NewBook<TOVLOrganizations>, TScope::WholeTree, TFold::CaseBlind, true,
     u"Организация \""_s},
    {"TOVLEnergyObjectTypes", NewBook<TOVLEnergyObjectTypes>, TScope::WholeTree, TFold::CaseBlind, true,
     u"Тип энергообъекта \""_s},
    {"TOVLExecutions", NewBook<TOVLExecutions>, TScope::Book, TFold::CaseBlind, true, u"Исполнение \""_s},
    {"TOVLPanelNames", NewBook<TOVLPanelNames>, TScope::Book, TFold::CaseBlind, true, u"Панель \""_s},
    {"TOVLEstimations", NewBook<TOVLEstimations>, TScope::Book, TFold::CaseBlind, true, u"Оценка \""_s},
    {"TOVLStaffCulpabilitys", NewBook<TOVLStaffCulpabilitys>, TScope::WholeTree, TFold::CaseBlind, true,
     u"Организационная причина \""_s},
    {"TOVLTechnicalReasons", NewBook<TOVLTechnicalReasons>, TScope::Roots, TFold::CaseBlind, true,
     u"Техническая причина \""_s},
    {"TOVLShortCircuitPlaces", NewBook<TOVLShortCircuitPlaces>, TScope::Book, TFold::CaseBlind, false,
     u"Место КЗ \""_s},
    {"TOVLShortCircuitForms", NewBook<TOVLShortCircuitForms>, TScope::Book, TFold::CaseBlind, true,
     u"Вид КЗ \""_s},
    {"TOVLTransmissionMediums", NewBook<TOVLTransmissionMediums>, TScope::Book, TFold::CaseBlind, false,
     u"Среда передачи \""_s},
    {"TOVLStaffCategories", NewBook<TOVLStaffCategories>, TScope::Book, TFold::CaseBlind, false,
     u"Категория \""_s},
    {"TOVLTechnologicalAccountings",
     NewBook<TOVLTechnologicalAccountings>,
     TScope::NoCheck,
     TFold::CaseBlind,
     true,
     {}},
};

// Sets the short name and reports the refusal's message; empty when the value was taken.
QString TrySet(TBaseClassifierItem* AnItem, const QString& AValue) {
  // Only the uniqueness exception is turned into a message. Any other exception leaves the
  // function and fails the test.
  try {
    SetItemShortName(AnItem, AValue);
  } catch (const EOVLDBUniqueConstraint& e) {
    return e.Message();
  }
  return {};
}

class ShortNameUniquenessTest : public ::testing::TestWithParam<TRule> {
 protected:
  // What setting AValue on AnItem must give under the rule: the message, or empty when it is accepted.
  QString Refusal(const QString& AValue) const { return GetParam().Lead + AValue + u"\" уже существует."_s; }
  // Sets the value and checks the outcome; a refused item keeps its short name.
  void Expect(TBaseClassifierItem* AnItem, const QString& AValue, bool ARefused) const {
    SCOPED_TRACE(AValue.toStdString());
    // Read before the attempt, to compare with afterwards: a refusal must not leave the new value
    // behind.
    const QString before = ItemShortName(AnItem);
    const QString message = TrySet(AnItem, AValue);
    if (ARefused) {
      EXPECT_EQ(message, Refusal(AValue));
      EXPECT_EQ(ItemShortName(AnItem), before);
    } else {
      EXPECT_EQ(message, QString());
      EXPECT_EQ(ItemShortName(AnItem), AValue);
    }
  }
};

TEST_P(ShortNameUniquenessTest, RefusesTakenNamesWithItsMessage) {
  const TRule& rule = GetParam();
  // For a NoCheck book the same steps run, but each value is expected to be accepted.
  const bool checks = rule.Scope != TScope::NoCheck;
  std::unique_ptr<TBaseClassifier> book = rule.Create();
  TBaseClassifierItem* first = AddNamedItem(*book, u"Жк-a"_s);
  TBaseClassifierItem* second = AddNamedItem(*book, u"Другое"_s);

  Expect(second, u"Жк-a"_s, checks);
  // Where the value was accepted, second now bears it. Going back to a neutral name lets each step
  // start from the same state, whatever the outcome of the one before.
  SetItemShortName(second, u"Другое"_s);
  Expect(second, u"Жк-A"_s, checks);  // Latin case folds under both comparisons
  SetItemShortName(second, u"Другое"_s);
  // Refused when the book checks at all and also folds Cyrillic. For TOVLOrganizationTypes this is
  // true && false, so the value is accepted.
  Expect(second, u"ЖК-a"_s, checks && rule.Fold == TFold::CaseBlind);
  SetItemShortName(second, u"Другое"_s);

  // The item itself is skipped: changing the case of its own name is accepted.
  Expect(first, u"ЖК-A"_s, false);
  // Restores the exact text, so that the two steps below use a name that really is taken in this
  // book.
  SetItemShortName(first, u"Жк-a"_s);

  // A new item that belongs to no book compares with nothing.
  std::unique_ptr<TBaseClassifierItem> loose = book->CreateItem();
  Expect(loose.get(), u"Жк-a"_s, false);

  // The same name in another book of the same class.
  std::unique_ptr<TBaseClassifier> other = rule.Create();
  // The "x" is a passing name for a new item in the otherwise empty second book; the check must
  // not look beyond the item's own book.
  Expect(AddNamedItem(*other, u"x"_s), u"Жк-a"_s, false);
}

// The two subclasses add no code. They give their tests suite names of their own, so these can be
// instantiated with some of the rules while the base suite runs with all of them.
class CheckedShortNameTest : public ShortNameUniquenessTest {};
class TreeShortNameTest : public ShortNameUniquenessTest {};

TEST_P(CheckedShortNameTest, NoCheckFlagIsHonouredWhereTheBookSaysSo) {
  const TRule& rule = GetParam();
  std::unique_ptr<TBaseClassifier> book = rule.Create();
  AddNamedItem(*book, u"Жк-a"_s);
  TBaseClassifierItem* second = AddNamedItem(*book, u"Другое"_s);
  // Set on the item being renamed, after its first name was given, so that it affects just the
  // attempt below.
  second->SetUpdateNoUseCheckUniqueConstraint(true);
  // The value differs from the taken one in a Cyrillic letter. That works because every row that
  // ignores the flag is CaseBlind; a LatinOnly row of that kind would need the exact text to be
  // refused.
  Expect(second, u"жк-a"_s, !rule.FlagHonoured);
}

TEST_P(TreeShortNameTest, Scope) {
  const TRule& rule = GetParam();
  std::unique_ptr<TBaseClassifier> book = rule.Create();
  // Builds "Корень" { "Дочерний", "Соседний" { "Внук" } } and "Второй корень", so a clash can be
  // tried across branches and across levels.
  TBaseClassifierItem* root = AddNamedItem(*book, u"Корень"_s);
  TBaseClassifierItem* otherRoot = AddNamedItem(*book, u"Второй корень"_s);
  AddNamedChild(root, u"Дочерний"_s);
  TBaseClassifierItem* sibling = AddNamedChild(root, u"Соседний"_s);
  TBaseClassifierItem* grandChild = AddNamedChild(sibling, u"Внук"_s);

  const bool wholeTree = rule.Scope == TScope::WholeTree;
  // A root takes the name of another root's child: refused by TOVLOrganizations (WholeTree),
  // accepted by TOVLTechnicalReasons (Roots).
  Expect(otherRoot, u"дочерний"_s, wholeTree);
  // Needed under Roots, where the name was just accepted. If it stayed, "Дочерний" would now be
  // the name of a root and the next step would be refused instead of accepted.
  SetItemShortName(otherRoot, u"Второй корень"_s);
  Expect(grandChild, u"Дочерний"_s, wholeTree);
  // Expected in both scopes, since roots count in each. The node clashes with its own parent here.
  Expect(sibling, u"корень"_s, true);  // the name of a root other than itself
}

// Becomes the last part of the test name. googletest requires it to be unique and made of letters,
// digits and underscores, which the class names in Book satisfy.
std::string RuleName(const ::testing::TestParamInfo<TRule>& AInfo) { return AInfo.param.Book; }
// Without this googletest would print the raw bytes of the structure in listings and failure
// messages.
void PrintTo(const TRule& ARule, std::ostream* AStream) { *AStream << ARule.Book; }

// Returns copies of the matching rows in table order.
std::vector<TRule> RulesWhere(const std::function<bool(const TRule&)>& APredicate) {
  std::vector<TRule> rules;
  for (const TRule& rule : KRules)
    if (APredicate(rule)) rules.push_back(rule);
  return rules;
}

// Runs with all sixteen rows, the NoCheck one included.
INSTANTIATE_TEST_SUITE_P(Books, ShortNameUniquenessTest, ::testing::ValuesIn(KRules), RuleName);
// Leaves out the NoCheck row: with no check to switch off, the no-check flag has nothing to show
// there.
INSTANTIATE_TEST_SUITE_P(Books, CheckedShortNameTest, ::testing::ValuesIn(RulesWhere([](const TRule& r) {
                           return r.Scope != TScope::NoCheck;
                         })),
                         RuleName);
// The filter is also a precondition. The Scope test calls AddNamedChild, which casts its parent to
// a tree item without checking, so a flat book must not get in.
INSTANTIATE_TEST_SUITE_P(Books, TreeShortNameTest, ::testing::ValuesIn(RulesWhere([](const TRule& r) {
                           return r.Scope == TScope::WholeTree || r.Scope == TScope::Roots;
                         })),
                         RuleName);

}  // namespace
