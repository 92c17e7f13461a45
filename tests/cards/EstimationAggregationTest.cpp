// Device and complex card estimations derived from the cards below them.

#include "cards/CardsModelFixture.h"
#include "EventCards/OVLSecondEquipmentCardUtilitiesU.h"
#include "EventCards/OVLSecondEquipmentTypeCardUtilitiesU.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Estimations are derived in two steps, from function cards to device cards and from device cards
// to complex cards. Both need the auto-fill setting, so it is switched on for each test and
// restored afterwards.
class EstimationAggregationTest : public CardsModelFixture {
 protected:
  void SetUp() override {
    CardsModelFixture::SetUp();
    FOldAutoFill = OVLUserSettings()->AutoFillEstimationInCards();
    OVLUserSettings()->SetAutoFillEstimationInCards(true);
    Card = NewEventCard(1);
  }
  void TearDown() override {
    OVLUserSettings()->SetAutoFillEstimationInCards(FOldAutoFill);
    CardsModelFixture::TearDown();
  }

  void UpdateDeviceCards() {
    TOVLSecondEquipmentCardUtilities<TOVLFunctionCard>::UpdateSecondEquipmenCardEstimation(
        Card->GetSecondEquipmentCards(), Card->GetFunctionCards());
  }
  // Reads the estimations the device cards hold at this moment. After a change to function cards,
  // UpdateDeviceCards has to run first for the change to reach the complex cards.
  void UpdateComplexCards() {
    TOVLSecondEquipmentTypeCardUtilities::UpdateSecondEquipmenTypeCardEstimation(
        Card->GetSecondEquipmentTypeCards(), Card->GetSecondEquipmentCards());
  }
  static QString CodeOf(const TOVLBaseEstimatedCard* ACard) { return ACard->GetEstimationShortName(); }

  TOVLEventCard* Card = nullptr;

 private:
  bool FOldAutoFill = false;
};

// A group is one device with one repeated flag. DeviceA unrepeated has П and ПУ and gives П,
// DeviceA repeated has НО alone and keeps it, and DeviceB unrepeated has НО and НЛ, which combine
// to Н.
TEST_F(EstimationAggregationTest, DeviceCardsTakeTheCodeOfTheirOwnGroup) {
  NewFunctionCard(Card, FunctionA, false, u"П"_s);
  NewFunctionCard(Card, FunctionA, false, u"ПУ"_s);
  NewFunctionCard(Card, FunctionA, true, u"НО"_s);
  NewFunctionCard(Card, FunctionB, false, u"НО"_s);
  NewFunctionCard(Card, FunctionB, false, u"НЛ"_s);
  NewFunctionCard(Card, FunctionB, false);         // no estimation: ignored
  NewFunctionCard(Card, nullptr, false, u"НЛ"_s);  // no function: in no group
  TOVLSecondEquipmentCard* first = NewDeviceCard(Card, DeviceA, false);
  TOVLSecondEquipmentCard* repeated = NewDeviceCard(Card, DeviceA, true);
  TOVLSecondEquipmentCard* other = NewDeviceCard(Card, DeviceB, false);
  TOVLSecondEquipmentCard* lonely = NewDeviceCard(Card, DeviceB, true);
  // The code is set beforehand so that a card left alone can be told from one that was cleared.
  lonely->SetEstimation(Estimation[u"Д"_s]);

  UpdateDeviceCards();
  EXPECT_EQ(CodeOf(first), u"П"_s);
  EXPECT_EQ(CodeOf(repeated), u"НО"_s);
  EXPECT_EQ(CodeOf(other), u"Н"_s);
  EXPECT_EQ(CodeOf(lonely), u"Д"_s) << "no function card of its group: kept";
}

TEST_F(EstimationAggregationTest, ChangedEstimationClearsReasonsAndCulpabilities) {
  TOVLFunctionCard* function = NewFunctionCard(Card, FunctionA, false, u"НО"_s);
  TOVLSecondEquipmentCard* device = NewDeviceCard(Card, DeviceA, false);
  // Equal to the code the function card will yield, which makes the first update one without a
  // change.
  device->SetEstimation(Estimation[u"НО"_s]);
  device->AddTechnicalReason(Reason);
  AddCulpability(device, Cause, nullptr, nullptr);

  UpdateDeviceCards();  // the same estimation: nothing is lost
  EXPECT_EQ(device->GetTechnicalReasons().GetCount(), 1);
  EXPECT_EQ(device->GetStaffCulpabilities().GetCount(), 1);

  // НО becomes НЛ, so the derived code now differs from the stored one. Reasons and culpabilities
  // were given for the old estimation and must go with it.
  function->SetEstimation(Estimation[u"НЛ"_s]);
  UpdateDeviceCards();
  EXPECT_EQ(CodeOf(device), u"НЛ"_s);
  EXPECT_EQ(device->GetTechnicalReasons().GetCount(), 0);
  EXPECT_EQ(device->GetStaffCulpabilities().GetCount(), 0);
}

TEST_F(EstimationAggregationTest, NothingChangesWithoutTheSettingOrABookCode) {
  TOVLFunctionCard* function = NewFunctionCard(Card, FunctionA, false, u"П"_s);
  TOVLSecondEquipmentCard* device = NewDeviceCard(Card, DeviceA, false);
  // ПУ differs from the П that the function card would yield, so an update that wrongly ran would
  // show.
  device->SetEstimation(Estimation[u"ПУ"_s]);
  TOVLSecondEquipmentTypeCard* complex = NewComplexCard(Card, ComplexA);

  OVLUserSettings()->SetAutoFillEstimationInCards(false);
  UpdateDeviceCards();
  UpdateComplexCards();
  EXPECT_EQ(CodeOf(device), u"ПУ"_s);
  EXPECT_EQ(CodeOf(complex), u""_s);

  // An aggregate code the book lacks ("ПН" below, "П" once removed) leaves the cards as they are.
  OVLUserSettings()->SetAutoFillEstimationInCards(true);
  // This estimation exists only in the test and is not in the book. The function card refers to it
  // until its estimation is set to null below, so the local must live at least that long.
  TOVLEstimation missing;
  missing.SetShortName(u"ПН"_s);
  function->SetEstimation(&missing);
  UpdateDeviceCards();
  EXPECT_EQ(CodeOf(device), u"ПУ"_s);
  function->SetEstimation(nullptr);
  UpdateDeviceCards();
  EXPECT_EQ(CodeOf(device), u"ПУ"_s) << "an empty code never clears";

  NewFunctionCard(Card, FunctionA, false, u"П"_s);
  // Extraction takes П out of the book but keeps the object alive in this variable, as the new
  // function card still refers to it. The group still yields П, yet the book has no such code, so
  // the device card stays at ПУ.
  std::unique_ptr<TBaseClassifierItem> kept = Estimations->ExtractItem(Estimation[u"П"_s]);
  UpdateDeviceCards();
  EXPECT_EQ(CodeOf(device), u"ПУ"_s);
}

// ComplexA contains DeviceA only and takes its П. ComplexB contains both devices, and П with НО
// gives НО.
TEST_F(EstimationAggregationTest, ComplexCardsFollowTheDeviceCardsOfTheirComplex) {
  TOVLSecondEquipmentCard* deviceA = NewDeviceCard(Card, DeviceA, false);
  TOVLSecondEquipmentCard* deviceB = NewDeviceCard(Card, DeviceB, false);
  deviceA->SetEstimation(Estimation[u"П"_s]);
  deviceB->SetEstimation(Estimation[u"НО"_s]);
  TOVLSecondEquipmentTypeCard* onlyA = NewComplexCard(Card, ComplexA);
  TOVLSecondEquipmentTypeCard* both = NewComplexCard(Card, ComplexB);
  // Added so that the change from no estimation to НО has a reason to clear.
  both->AddTechnicalReason(Reason);
  TOVLSecondEquipmentTypeCard* notEstimated = NewComplexCard(Card, ComplexB);
  // This card is of the same complex as the one before it, so the flag alone explains why it stays
  // without a code.
  notEstimated->SetNotEstimate(true);
  TOVLSecondEquipmentType* unused = NewComplex(u"КВ"_s);
  TOVLSecondEquipmentTypeCard* noDevices = NewComplexCard(Card, unused);
  noDevices->SetEstimation(Estimation[u"Д"_s]);

  UpdateComplexCards();
  EXPECT_EQ(CodeOf(onlyA), u"П"_s);
  EXPECT_EQ(CodeOf(both), u"НО"_s) << "one negative outweighs the positive";
  EXPECT_EQ(both->GetTechnicalReasons().GetCount(), 0);
  EXPECT_EQ(CodeOf(notEstimated), u""_s);
  EXPECT_EQ(CodeOf(noDevices), u"Д"_s);

  // The item-list form used by the card editor gives the same.
  deviceA->SetEstimation(Estimation[u"НЛ"_s]);
  // The cards already belong to the fixture's books, so these lists are built without the argument
  // that makes a list an owning one.
  TOVLBaseItemList<TOVLSecondEquipmentTypeCard> complexes;
  complexes.AddItem(both);
  TOVLBaseItemList<TOVLSecondEquipmentCard> devices;
  devices.AddItem(deviceA);
  devices.AddItem(deviceB);
  TOVLSecondEquipmentTypeCardUtilities::UpdateSecondEquipmenTypeCardEstimation(complexes, devices);
  EXPECT_EQ(CodeOf(both), u"Н"_s);
}

}  // namespace
