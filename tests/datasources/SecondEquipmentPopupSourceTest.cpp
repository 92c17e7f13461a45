// The energy-object tree of device functions as the card editor's function popup fills it: the energy
// objects of the event's primary equipment, their equipment (only the event's own one when narrowed)
// and the functions on them, with the search text and the dismounted functions left out.

#include "DataSources/OVLSecondEquipmentViewDataSourceU.h"

#include "EventCards/OVLFuncCardRulesU.h"
#include "support/OVLTestInstallation.h"
#include "views/ViewsFixture.h"

#include <QAbstractItemModelTester>

namespace {

// The tree as "|"-joined indented names, devices without their factory name.
std::string Tree(const THierarchyView& AView) {
  // Cutting the name together with its leading blank leaves no space at the end of a line, so a
  // device line compares equal to plain text such as "    ДЗ ШЭ-1".
  return Dump(AView).join(u'|').replace(u" (ШЭ2607)"_s, QString()).toStdString();
}
std::string Joined(const QStringList& ALines) { return ALines.join(u'|').toStdString(); }

class SecondEquipmentPopupSourceTest : public ViewsFixture {
 protected:
  // The filter gets closures over the fixture's fields, not their values. A test therefore sets
  // Equipment, EventDate and SearchText before DataChanged(), and the source must not outlive the
  // fixture.
  std::unique_ptr<TOVLSecondEquipmentViewDataSourceByEnergyObjects> Source(bool AByEnergyObject) {
    return TOVLSecondEquipmentViewDataSource::CreateForEnergoObjectGroupType(
        AByEnergyObject,
        TOVLFuncCardRules::MakeFunctionPopupFilter([this] { return Equipment; }, [this] { return EventDate; },
                                                   [this] { return SearchText; }));
  }

  // Null stands for an event without equipment, which must give a tree with no roots.
  TOVLPrimaryEquipment* Equipment = nullptr;
  TDateTime EventDate = TDateTime::EncodeDateTime(2001, 1, 1, 10, 30);
  QString SearchText;
};

TEST_F(SecondEquipmentPopupSourceTest, TheTreeFollowsTheEventsEquipmentAndTheSwitch) {
  Equipment = Line;
  auto all = Source(false);
  // The tester listens to the model's signals, so it is attached before DataChanged() in order to
  // watch the filling itself.
  QAbstractItemModelTester tester(all.get());
  all->DataChanged();
  EXPECT_EQ(Tree(all->View()),
            Joined({u"ПС-А"_s, u"  СШ"_s, u"    АПВ ШЭ-1"_s, u"    ДЗ ШЭ-3"_s, u"  Л-1"_s, u"    ДЗ ШЭ-1"_s,
                    u"ПС-Б"_s, u"  Л-1"_s, u"    ДЗ ШЭ-2"_s, u"  Т-1"_s, u"    АПВ ШЭ-2"_s}));
  auto narrowed = Source(true);
  narrowed->DataChanged();
  EXPECT_EQ(Tree(narrowed->View()),
            Joined({u"ПС-А"_s, u"  Л-1"_s, u"    ДЗ ШЭ-1"_s, u"ПС-Б"_s, u"  Л-1"_s, u"    ДЗ ШЭ-2"_s}));
  EXPECT_EQ(all->rowCount(), 2);
  EXPECT_EQ(all->GetDisplayText(all->View().GetRootItem(0), 0), u"ПС-А"_s);
  EXPECT_EQ(all->GetDisplayText(all->View().GetRootItem(0), 1), QString());
}

TEST_F(SecondEquipmentPopupSourceTest, WithoutEquipmentTheTreeIsEmpty) {
  auto source = Source(false);
  source->DataChanged();
  EXPECT_EQ(source->View().GetRootCount(), 0);
}

TEST_F(SecondEquipmentPopupSourceTest, TheSearchTextKeepsTheMatchingFunctionsOnly) {
  Equipment = Line;
  SearchText = u"апв"_s;
  auto source = Source(false);
  source->DataChanged();
  // The match ignores case: "апв" finds "АПВ". Only functions are filtered, so equipment without a
  // match, such as both "Л-1" lines, stays as an empty branch.
  EXPECT_EQ(Tree(source->View()), Joined({u"ПС-А"_s, u"  СШ"_s, u"    АПВ ШЭ-1"_s, u"  Л-1"_s, u"ПС-Б"_s,
                                          u"  Л-1"_s, u"  Т-1"_s, u"    АПВ ШЭ-2"_s}));
}

TEST_F(SecondEquipmentPopupSourceTest, AFunctionDismountedOnTheEventDayIsHiddenWhenAsked) {
  Equipment = Bus;
  TScopedUserSetting<bool> hide(&TOVLUserSettings::NotShowDismountedSecondEquipmentInFunctionCard,
                                &TOVLUserSettings::SetNotShowDismountedSecondEquipmentInFunctionCard, true);
  struct TCase {
    TDateTime EventDate;
    bool Shown;
  };
  // The two moments are 11.5 hours apart across midnight: at 10:30 on 1 January the function is
  // hidden, at 23:00 on 31 December it is still shown.
  for (const TCase& c : {TCase{TDateTime::EncodeDateTime(2001, 1, 1, 10, 30), false},
                         TCase{TDateTime::EncodeDateTime(2000, 12, 31, 23, 0), true}}) {
    EventDate = c.EventDate;
    auto source = Source(true);
    source->DataChanged();
    // Looks for this one function only, so other lines of the tree cannot decide the case; a
    // failure prints the whole tree.
    EXPECT_EQ(Tree(source->View()).find(u"ДЗ ШЭ-3"_s.toStdString()) != std::string::npos, c.Shown)
        << Tree(source->View());
  }
}

}  // namespace
