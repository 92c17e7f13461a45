// The device and complex tabs of the card editor: cards rebuilt from the function card copies, the
// properties of the focused card with their enabled states, "Не оценивать" clearing the estimation.

#include "EventScreens/OVLEquipmentCardFramesU.h"

#include "EventScreens/OVLStaffCulpabilitiesFrameU.h"
#include "Shell/Popup/OVLPopupGridFormU.h"
#include "cards/CardsModelFixture.h"
#include "platform/widgets/OVLGridView.h"
#include "platform/widgets/OVLPopupEdit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Function card copies go in and cards of devices or complexes come out. A test puts copies into
// Copies, hands All() to a frame and reads the rebuilt cards back through Source().
class EquipmentCardFramesTest : public CardsModelFixture {
 protected:
  void SetUp() override {
    CardsModelFixture::SetUp();
    // The tests open frames that show reasons, so this book is added to those of the base fixture.
    // TearDown takes it out again before the base fixture goes, the reverse of this order.
    TBaseClassifier::Register<TOVLTechnicalReasons>();
    Event = NewEventCard(NextID());
    Event->SetTimestamp(TDateTime::EncodeDateTime(2026, 3, 10, 12, 0));
  }
  void TearDown() override {
    TBaseClassifier::Unregister<TOVLTechnicalReasons>();
    CardsModelFixture::TearDown();
  }
  // Copies owns the new copy. The returned pointer stays good when further copies are added, since
  // the list moves its owning pointers and not the cards themselves.
  TFuncCardMod* Copy(TOVLSecondEquipment* AFunction, const QString& AnEstimation) {
    auto copy = std::make_unique<TFuncCardMod>();
    copy->SetSecondEquipment(AFunction);
    copy->SetEstimation(Estimation.value(AnEstimation));
    Copies.push_back(std::move(copy));
    return Copies.back().get();
  }
  QList<TFuncCardMod*> All() const {
    QList<TFuncCardMod*> result;
    for (const auto& copy : Copies) result.append(copy.get());
    return result;
  }

  TOVLEventCard* Event = nullptr;
  TFuncCardModList Copies;
};

TEST_F(EquipmentCardFramesTest, TheFocusedDeviceCardShowsItsPropertiesAndStates) {
  TframeSECards devices;
  devices.SetEventCard(Event);
  Copy(FunctionA, u"НО"_s);
  devices.SetSecondEquipments(All(), false);
  ASSERT_EQ(devices.Source().GetRecordCount(), 1);
  EXPECT_EQ(devices.Grid()->FocusedRecordIndex(), 0);
  EXPECT_EQ(devices.Properties()->ItemEdit()->text(), DeviceA->GetShortName());
  // НО was given to the function card copy. The device card rebuilt from it starts without an
  // estimation of its own, which keeps the reasons disabled.
  EXPECT_FALSE(devices.Properties()->ReasonsEdit()->isEnabled()) << "no estimation yet";

  int changes = 0;
  devices.OnCardChanged = [&changes] { ++changes; };
  devices.Properties()->EstimationPopup()->SetSelectedItem(Estimation.value(u"НО"_s));
  // Setting the item from code is followed by an explicit change event, standing in for a user's
  // choice in the popup.
  devices.Properties()->EstimationPopup()->RaiseOnChange();
  EXPECT_GE(changes, 1);
  EXPECT_EQ(devices.Source().GetCard(0)->GetEstimation(), Estimation.value(u"НО"_s));
  EXPECT_TRUE(devices.Properties()->ReasonsEdit()->isEnabled());
  EXPECT_TRUE(devices.Properties()->Culpabilities()->AddButton()->isEnabled());
  EXPECT_EQ(Event->GetSecondEquipmentCards().GetCount(), 0) << "the event card waits for the save";
}

TEST_F(EquipmentCardFramesTest, NotToEstimateDisablesAndClearsTheEstimation) {
  TframeSECards devices;
  TframeSETypeCards complexes;
  devices.SetEventCard(Event);
  complexes.SetEventCard(Event);
  Copy(FunctionB, u"НО"_s);
  devices.SetSecondEquipments(All(), false);
  // The complexes are built from the device cards, so the device frame has to be filled first.
  complexes.SetSecondEquipmentTypes({ComplexB}, devices.GetCardList(), false,
                                    Event->GetTimestamp().DatePart());
  ASSERT_EQ(complexes.Source().GetRecordCount(), 1);
  TOVLSecondEquipmentTypeCard* card = complexes.Source().GetCard(0);
  // The estimation is set on the card, past the controls, and FocusChanged then brings the
  // properties up to date. It also gives the check box something to clear: П before, null after.
  card->SetEstimation(Estimation.value(u"П"_s));
  complexes.FocusChanged();
  ASSERT_NE(complexes.Properties()->NotEstimateBox(), nullptr);
  complexes.Properties()->NotEstimateBox()->setChecked(true);
  EXPECT_TRUE(card->GetNotEstimate());
  EXPECT_EQ(card->GetEstimation(), nullptr);
  EXPECT_FALSE(complexes.Properties()->EstimationPopup()->PopupEdit()->isEnabled());
}

}  // namespace
