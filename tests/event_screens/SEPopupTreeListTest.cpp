// The device function popup of the function card panel over a small installation: the narrowed tree
// widened to show a card's function, clicks on function and other nodes, and the search applied once
// after the typing stops.

#include "EventScreens/OVLSEPopupTreeListU.h"

#include "EventCards/OVLFuncCardRulesU.h"
#include "platform/widgets/OVLPostedMessages.h"
#include "views/ViewsFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>

namespace {

class SEPopupTreeListTest : public ViewsFixture {
 protected:
  void SetUp() override {
    ViewsFixture::SetUp();
    TOVLTimerIntervals::SetFilterApply(20);
  }
  void TearDown() override {
    TOVLTimerIntervals::Reset();
    ViewsFixture::TearDown();
  }
  std::unique_ptr<TOVLSEPopupTreeList> Popup(bool ANarrowed) {
    auto popup = std::make_unique<TOVLSEPopupTreeList>(
        nullptr,
        TOVLFuncCardRules::MakeFunctionPopupFilter(
            [this] { return Equipment; }, [] { return TDateTime(); },
            [this] { return FPopup ? FPopup->SearchText() : QString(); }),
        ANarrowed);
    FPopup = popup.get();
    return popup;
  }
  // The visible function rows of the tree.
  int VisibleFunctions(TOVLSEPopupTreeList& APopup) {
    int result = 0;
    const IList<THierarchyViewItem*> nodes = APopup.DataSource()->View().GetFlatItemList();
    for (THierarchyViewItem* node : *nodes) {
      const QModelIndex index = APopup.DataSource()->IndexOfNode(node);
      if (ObjectCast<TOVLSecondEquipment>(node->GetClassifierItem()) &&
          !APopup.Tree()->isRowHidden(index.row(), index.parent()))
        ++result;
    }
    return result;
  }

  TOVLPrimaryEquipment* Equipment = nullptr;
  TOVLSEPopupTreeList* FPopup = nullptr;
};

TEST_F(SEPopupTreeListTest, AFunctionOutsideTheNarrowedTreeTurnsTheSwitchOff) {
  Equipment = Line;
  auto popup = Popup(true);
  EXPECT_TRUE(popup->TrySetSelectedItem(F3));  // on the bus, not on the line
  EXPECT_FALSE(popup->FilterCheckBox()->isChecked());
  EXPECT_EQ(popup->GetSelectedItem(), F3);
  EXPECT_TRUE(popup->TrySetSelectedItem(F1));
}

TEST_F(SEPopupTreeListTest, AFunctionNowhereInTheTreeLeavesTheSwitchAsItWas) {
  Equipment = Bus;
  auto popup = Popup(true);
  EXPECT_FALSE(popup->TrySetSelectedItem(F2));  // a function of the line on the other object
  EXPECT_TRUE(popup->FilterCheckBox()->isChecked());
  EXPECT_EQ(popup->GetSelectedItem(), F2) << "the card's function is still shown";
}

TEST_F(SEPopupTreeListTest, OnlyAFunctionNodeIsChosenByAClick) {
  Equipment = Line;
  auto popup = Popup(false);
  popup->UpdateControl();
  int changes = 0;
  popup->SetOnChange([&changes](TOVLPopup*) { ++changes; });
  TOVLSecondEquipmentViewDataSource* source = popup->DataSource();
  const QModelIndex object = source->index(0, 0);
  popup->TrySetSelectedItem(F1);
  popup->ClickNode(object);
  EXPECT_EQ(popup->GetSelectedItem(), nullptr);
  EXPECT_EQ(changes, 0);
  const QModelIndex function = source->IndexOfNode(source->View().GetRootItem(0)->GetItem(1)->GetItem(0));
  popup->ClickNode(function);
  EXPECT_EQ(popup->GetSelectedItem(), F1);
  EXPECT_EQ(changes, 1);
}

TEST_F(SEPopupTreeListTest, TheSearchFiltersOnceAfterTheLastKeystroke) {
  Equipment = Line;
  auto popup = Popup(false);
  popup->UpdateControl();
  EXPECT_EQ(VisibleFunctions(*popup), 5);
  // Three quick keystrokes (the test key table has no Cyrillic letters).
  for (const QString& typed : {u"а"_s, u"ап"_s, u"апв"_s}) popup->SearchEdit()->setText(typed);
  EXPECT_EQ(VisibleFunctions(*popup), 5) << "nothing before the timer";
  EXPECT_TRUE(QTest::qWaitFor([&] { return VisibleFunctions(*popup) == 2; }, 2000));
  popup->ResetControl();
  EXPECT_TRUE(QTest::qWaitFor([&] { return VisibleFunctions(*popup) == 5; }, 2000));
}

}  // namespace
