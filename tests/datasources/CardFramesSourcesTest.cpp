// The device and complex card lists of the card editor rebuilt from its function card working copies:
// one device card per device and repeated flag, estimations that follow the copies, complexes stopped
// before the event left out, and the information texts of the selected card.

#include "DataSources/OVLSecondEquipmentCardDataSourcesU.h"

#include "cards/CardsModelFixture.h"
#include "support/OVLTestInstallation.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

namespace {

// Builds function card working copies in memory and checks which device and complex cards the two
// sources derive from them. A test fills Copies through Copy, hands All() to the device source,
// and passes the resulting device cards on to the complex source, which takes its estimations from
// them. The event card Event is shared by both sources and is made anew for each test. The last
// test goes the other way and puts stored cards into Event before the sources read it.
class CardFramesSourcesTest : public CardsModelFixture {
 protected:
  void SetUp() override {
    CardsModelFixture::SetUp();
    Event = NewEventCard(NextID());
    Event->SetTimestamp(TDateTime::EncodeDateTime(2026, 3, 10, 12, 0));
  }
  // Copies owns the new object. The returned pointer stays good while the list grows, since the
  // list moves just the owning pointers, and ends when the copy is removed.
  TFuncCardMod* Copy(TOVLSecondEquipment* AFunction, bool ARepeated, const QString& AnEstimation) {
    auto copy = std::make_unique<TFuncCardMod>();
    copy->SetSecondEquipment(AFunction);
    copy->SetRepeatedAction(ARepeated);
    copy->SetEstimation(Estimation.value(AnEstimation));
    Copies.push_back(std::move(copy));
    return Copies.back().get();
  }
  // Borrowed pointers in the order of Copies. Call it again after a change of Copies, as an older
  // result may point to a destroyed copy.
  QList<TFuncCardMod*> All() const {
    QList<TFuncCardMod*> result;
    for (const auto& copy : Copies) result.append(copy.get());
    return result;
  }
  // "device/repeated/estimation" of every device card in the list.
  static std::string DeviceCards(const TOVLSecondEquipmentCardDataSource& ASource) {
    QStringList result;
    for (int i = 0; i < ASource.GetRecordCount(); ++i)
      result << u"%1/%2/%3"_s
                    .arg(ASource.GetValue(i, TOVLSecondEquipmentCardDataSource::cSecondEquipment).toString())
                    .arg(ASource.GetCard(i)->GetRepeatedAction() ? 1 : 0)
                    .arg(ASource.GetValue(i, TOVLSecondEquipmentCardDataSource::cEstimation).toString());
    // The factory name in brackets is cut from the device text so that expectations can name the
    // device alone, as in "ШЭ-1/0/П".
    return result.join(u'|').replace(u" (ШЭ2607)"_s, QString()).toStdString();
  }

  TOVLEventCard* Event = nullptr;
  TFuncCardModList Copies;
};

// Four copies give three cards: the two unrepeated copies of FunctionA share one, its repeated
// copy gets another, and FunctionB's device a third.
TEST_F(CardFramesSourcesTest, OneDeviceCardPerDeviceAndRepeatedFlag) {
  TScopedUserSetting<bool> fill(&TOVLUserSettings::AutoFillEstimationInCards,
                                &TOVLUserSettings::SetAutoFillEstimationInCards, true);
  TOVLSecondEquipmentCardDataSource devices;
  // The tester is attached before the first change, so it watches the list being filled and
  // shortened as well.
  QAbstractItemModelTester tester(&devices);
  devices.SetEventCard(Event);
  Copy(FunctionA, false, u"П"_s);
  Copy(FunctionA, false, u"П"_s);
  Copy(FunctionA, true, u"НО"_s);
  Copy(FunctionB, false, u"П"_s);
  devices.SetSecondEquipments(All(), true);
  EXPECT_EQ(DeviceCards(devices), u"ШЭ-1/0/П|ШЭ-1/1/НО|ШЭ-2/0/П"_s.toStdString());
  EXPECT_EQ(
      devices.data(devices.index(1, TOVLSecondEquipmentCardDataSource::cRepeatedAction), Qt::CheckStateRole),
      Qt::Checked);

  Copies.pop_back();  // the last copy of device 2 deleted
  devices.SetSecondEquipments(All(), false);
  EXPECT_EQ(DeviceCards(devices), u"ШЭ-1/0/П|ШЭ-1/1/НО"_s.toStdString());
  EXPECT_EQ(Event->GetSecondEquipmentCards().GetCount(), 0) << "the event card waits for the save";
}

// The copy has the estimation НО, yet with the setting off the text after the last slash stays
// empty.
TEST_F(CardFramesSourcesTest, WithoutAutoFillNewCardsStartWithoutEstimation) {
  TScopedUserSetting<bool> fill(&TOVLUserSettings::AutoFillEstimationInCards,
                                &TOVLUserSettings::SetAutoFillEstimationInCards, false);
  TOVLSecondEquipmentCardDataSource devices;
  devices.SetEventCard(Event);
  Copy(FunctionA, false, u"НО"_s);
  devices.SetSecondEquipments(All(), true);
  EXPECT_EQ(DeviceCards(devices), u"ШЭ-1/0/"_s.toStdString());
}

TEST_F(CardFramesSourcesTest, AComplexStoppedBeforeTheEventGetsNoCard) {
  TScopedUserSetting<bool> fill(&TOVLUserSettings::AutoFillEstimationInCards,
                                &TOVLUserSettings::SetAutoFillEstimationInCards, true);
  // The event is on March 10 at noon. ComplexA stopped the day before and drops out, while
  // ComplexB stopped on the day itself and still counts.
  ComplexA->SetStopDate(TDateTime::EncodeDate(2026, 3, 9));
  ComplexB->SetStopDate(TDateTime::EncodeDate(2026, 3, 10));
  TOVLSecondEquipmentCardDataSource devices;
  TOVLSecondEquipmentTypeCardDataSource complexes;
  devices.SetEventCard(Event);
  complexes.SetEventCard(Event);
  Copy(FunctionA, false, u"НО"_s);
  devices.SetSecondEquipments(All(), true);
  // ComplexesOf ignores the stop dates and returns both complexes; SetSecondEquipmentTypes is what
  // leaves the stopped one out.
  const QList<TOVLSecondEquipmentType*> used = TOVLSecondEquipmentTypeCardDataSource::ComplexesOf(All());
  EXPECT_EQ(used, (QList<TOVLSecondEquipmentType*>{ComplexA, ComplexB}));
  complexes.SetSecondEquipmentTypes(used, devices.GetCards(), false, Event->GetTimestamp().DatePart());
  ASSERT_EQ(complexes.GetRecordCount(), 1);
  EXPECT_EQ(complexes.GetValue(0, TOVLSecondEquipmentTypeCardDataSource::cSecondEquipmentType), u"КБ"_s);
  EXPECT_EQ(complexes.GetValue(0, TOVLSecondEquipmentTypeCardDataSource::cEstimation), u"НО"_s);

  // The flag is set before the device card turns from НО to П, so the update that follows meets a
  // card it has to pass over.
  complexes.GetCard(0)->SetNotEstimate(true);
  devices.GetCard(0)->SetEstimation(Estimation.value(u"П"_s));
  complexes.UpdateSecondEquipmenTypeCardEstimation(devices.GetCards());
  EXPECT_EQ(complexes.GetValue(0, TOVLSecondEquipmentTypeCardDataSource::cEstimation), u"НО"_s)
      << "a card not to estimate keeps what it has";

  complexes.SetSecondEquipmentTypes({}, devices.GetCards(), false, Event->GetTimestamp().DatePart());
  EXPECT_EQ(complexes.GetRecordCount(), 0);
}

TEST_F(CardFramesSourcesTest, TheInformationTextsListTheStoredCardsOfTheSelectedOne) {
  TOVLFunctionCard* stored = NewFunctionCard(Event, FunctionA, false, u"НО"_s);
  stored->AddTechnicalReason(Reason);
  AddCulpability(stored, Cause, DefaultCategory, nullptr);
  // A repeated card of the same function. The device card below is unrepeated, so the expected
  // text must not show this card's П.
  NewFunctionCard(Event, FunctionA, true, u"П"_s);
  TOVLSecondEquipmentCard* device = NewDeviceCard(Event, DeviceA, false);
  device->SetEstimation(Estimation.value(u"НО"_s));
  TOVLSecondEquipmentTypeCard* complex = NewComplexCard(Event, ComplexB);
  TOVLSecondEquipmentCardDataSource devices;
  TOVLSecondEquipmentTypeCardDataSource complexes;
  // The stored cards exist before this call, since the source takes its cards from the event card
  // it is given.
  devices.SetEventCard(Event);
  complexes.SetEventCard(Event);
  EXPECT_EQ(
      devices.GetInfoText(devices.GetCard(0)),
      FunctionA->GetShortName() + u": Оценка: НО. \nТех.причины: Старение\nОрг.причины: (Ошибка, 00)\n"_s);
  // A complex lists device cards instead of function cards. Reasons were added to the function
  // card alone, so both reason lines are empty here.
  EXPECT_EQ(complexes.GetInfoText(complex),
            DeviceA->GetShortName() + u": Оценка: НО.\nТех.причины: \nОрг.причины: \n"_s);
}

}  // namespace
