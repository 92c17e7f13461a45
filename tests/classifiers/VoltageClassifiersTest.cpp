// Voltage levels (key: unit case-blind with exactly the value) and the six voltage classes built in code.

#include "Classifiers/OVLVoltageClassClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Common/OVLExceptionsU.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// GoogleTest builds a new fixture for every test, so each starts with an empty book and levels of
// one test never clash with another's.
class VoltageLevelsTest : public ::testing::Test {
 protected:
  // The unit goes in before the value, so the value setter completes the key and is where a taken
  // level gets refused.
  TOVLVoltageClassifierItem* AddLevel(double AValue, const QString& AUnit) {
    auto* level = static_cast<TOVLVoltageClassifierItem*>(FBook.Add());
    level->SetVoltageUnit(AUnit);
    level->SetVoltageValue(AValue);
    return level;
  }
  TOVLVoltageClassifier FBook;
};

TEST_F(VoltageLevelsTest, KeyIsUnitCaseBlindAndExactValue) {
  AddLevel(110, u"кВ"_s);
  EXPECT_NO_THROW(AddLevel(110.5, u"кВ"_s));
  EXPECT_NO_THROW(AddLevel(110, u"В"_s));

  TOVLVoltageClassifierItem* other = AddLevel(35, u"КВ"_s);
  try {
    // With its unit КВ this level would become 110 КВ, which clashes with the stored 110 кВ
    // because case is ignored. The message keeps the spelling of the level being changed.
    other->SetVoltageValue(110);
    ADD_FAILURE() << "a taken level was accepted";
  } catch (const EOVLDBUniqueConstraint& e) {
    EXPECT_EQ(e.Message(), u"Напряжение \"110 КВ\" уже существует."_s);
  }
  // The refused value must not stick: the level still reads 35.
  EXPECT_EQ(other->GetVoltageValue(), 35);

  TOVLVoltageClassifierItem* volts = AddLevel(35, u"В"_s);
  EXPECT_THROW(volts->SetVoltageUnit(u"кв"_s), EOVLDBUniqueConstraint) << "35 КВ is taken";
  EXPECT_EQ(volts->GetVoltageUnit(), u"В"_s);
  // At 35 the new unit differs from the old only in case, so the level would collide with itself
  // if the search included it.
  EXPECT_NO_THROW(other->SetVoltageUnit(u"кВ"_s)) << "the level itself is skipped";

  // Switches the check off for this item, which lets it become 110 В although that level was added
  // above.
  volts->SetUpdateNoUseCheckUniqueConstraint(true);
  EXPECT_NO_THROW(volts->SetVoltageValue(110));
}

TEST_F(VoltageLevelsTest, TextsAndRequiredFields) {
  TOVLVoltageClassifierItem* level = AddLevel(110, u"кВ"_s);
  EXPECT_EQ(level->ConvertToString(), u"110 кВ"_s);
  EXPECT_EQ(level->GetIdent(), u"110"_s);
  EXPECT_TRUE(level->IsRequiredFieldFilling());
  EXPECT_EQ(AddLevel(0.4, u"кВ"_s)->ConvertToString(), u"0.4 кВ"_s);
  // Zero counts as a value not filled in, and a blank unit as a missing one.
  EXPECT_FALSE(AddLevel(0, u"кВ"_s)->IsRequiredFieldFilling());
  EXPECT_FALSE(AddLevel(6, u"  "_s)->IsRequiredFieldFilling());
}

TEST_F(VoltageLevelsTest, CopyRunsTheKeyCheckAndComparisonIsExact) {
  TOVLVoltageClassifierItem* level = AddLevel(110, u"кВ"_s);
  TOVLVoltageClassifierItem* other = AddLevel(220, u"кВ"_s);
  std::unique_ptr<TBaseClassifierItem> copy = level->Clone();
  EXPECT_TRUE(level->IsEqual(copy.get()));
  // The copy carries 110 кВ, which the first level still occupies in this book, so assigning it to
  // the 220 level is refused.
  EXPECT_THROW(other->Assign(*copy), EOVLDBUniqueConstraint);

  auto* upper = static_cast<TOVLVoltageClassifierItem*>(copy.get());
  upper->SetVoltageUnit(u"КВ"_s);
  EXPECT_FALSE(level->IsEqual(upper)) << "units compare exactly";
}

TEST(VoltageClassesTest, SixClassesWithTheirTexts) {
  // The controller is shared by the whole process, so it is emptied before and after to keep other
  // tests' books out and this one from leaking.
  ClassifiersController()->Clear();
  TBaseClassifier::Register<TOVLVoltageClassClassifier>();
  TOVLVoltageClassClassifier::FillDefaultValues();
  auto* book = ClassifiersController()->Get<TOVLVoltageClassClassifier>();
  ASSERT_NE(book, nullptr);

  struct TClassCase {
    double Min;
    double Max;
    QString Text;
  };
  // The order is part of the expectation, as rows are compared by index. Equal bounds print one
  // number, and 0 with 0 is the undefined class.
  const TClassCase expected[] = {
      {3, 35, u"3-35 кВ"_s},   {110, 220, u"110-220 кВ"_s},   {330, 330, u"330 кВ"_s},
      {500, 500, u"500 кВ"_s}, {750, 1150, u"750-1150 кВ"_s}, {0, 0, u"Без класса напряжения"_s},
  };
  // Must stop the test on a mismatch, since the loop below reads all six positions.
  ASSERT_EQ(book->GetItemCount(), 6);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    TOVLVoltageClassClassifierItem* item = book->GetItem(i);
    EXPECT_EQ(item->GetMinVoltage(), expected[i].Min);
    EXPECT_EQ(item->GetMaxVoltage(), expected[i].Max);
    EXPECT_EQ(item->ConvertToString(), expected[i].Text);
    EXPECT_EQ(item->GetID(), 0);
  }
  EXPECT_EQ(book->GetUndefinedVoltageClassItem(), book->GetItem(5));
  ClassifiersController()->Clear();

  // Without the default values there is no undefined class to find, and the getter returns null.
  TOVLVoltageClassClassifier empty;
  EXPECT_EQ(empty.GetUndefinedVoltageClassItem(), nullptr);
}

}  // namespace
