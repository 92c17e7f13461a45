// The lines of the required-field check of function, device and complex cards, compared exactly.

#include "cards/CardsModelFixture.h"

#include "EventCards/EventCardValidatorU.h"

#include <functional>

namespace {

// Builds complete and incomplete cards on one event and compares the text TEventCardValidator
// writes with the expected text character for character, the \r\n that closes a line included.
// SetUp makes the event anew for each test, after the base fixture is ready. Function cards go to
// the validator one at a time, so cards left on the event by earlier cases don't matter. Device
// and complex cards go as the event's whole list, where lines follow the order of creation. An
// empty string means nothing is missing.
class CardValidationTest : public CardsModelFixture {
 protected:
  // Number 1 is the one most expected lines quote. The short circuit is there by default because
  // FunctionA counts as a protection function, so cases about estimations and reasons would
  // otherwise get the short-circuit line too.
  TOVLFunctionCard* FunctionCard(TOVLSecondEquipment* AFunction, const QString& AnEstimation,
                                 bool AShortCircuit = true) {
    TOVLFunctionCard* card = NewFunctionCard(Event, AFunction, false, AnEstimation);
    card->SetNumber(1);
    if (AShortCircuit) card->SetShortCircuit(NewShortCircuit(Event));
    return card;
  }
  QString Validate(const TOVLFunctionCard* ACard) {
    QString text;
    TEventCardValidator::ValidateFunctionCard(ACard, text);
    return text;
  }

  TOVLEventCard* Event = nullptr;
  void SetUp() override {
    CardsModelFixture::SetUp();
    Event = NewEventCard(1);
  }
};

TEST_F(CardValidationTest, FunctionCardLines) {
  struct TCase {
    const char* Name;
    std::function<TOVLFunctionCard*()> Make;
    QString Expected;
  };
  const std::vector<TCase> cases = {
      {"neither function nor estimation",
       [&] {
         TOVLFunctionCard* card = FunctionCard(nullptr, {});
         card->SetNumber(3);
         return card;
       },
       u"\"Функция устройства VOR\"  на карточке 3\r\n\"Оценка действия\" на карточке 3\r\n"_s},
      {"positive estimation needs no reasons", [&] { return FunctionCard(FunctionA, u"П"_s); }, QString()},
      {"negative estimation without reasons and culpabilities",
       [&] { return FunctionCard(FunctionA, u"НО"_s); },
       u"\"Технические причины\" на карточке 1\r\n\"Организационные причины\" на карточке 1\r\n"_s},
      {"a D code needs no reasons", [&] { return FunctionCard(FunctionA, u"Д"_s); }, QString()},
      {"two entries without culpability code give one line",
       [&] {
         // The second argument of AddCulpability is the cause. The first and third entries lack it
         // and share one line; the second has a cause, and its missing category adds nothing.
         TOVLFunctionCard* card = FunctionCard(FunctionA, u"НО"_s);
         card->AddTechnicalReason(Reason);
         AddCulpability(card, nullptr, DefaultCategory, nullptr);
         AddCulpability(card, Cause, nullptr, Owner);
         AddCulpability(card, nullptr, nullptr, Dispatcher);
         return card;
       },
       u"\"Организационные причины\" (код причины) на карточке 1\r\n"_s},
      {"complete negative card",
       [&] {
         TOVLFunctionCard* card = FunctionCard(FunctionA, u"НЛ"_s);
         card->AddTechnicalReason(Reason);
         AddCulpability(card, Cause, DefaultCategory, Owner);
         return card;
       },
       QString()},
      {"protection function without short circuit", [&] { return FunctionCard(FunctionA, u"П"_s, false); },
       u"Вид, место и количество КЗ на карточке 1\r\n"_s},
      {"protection group in another letter case",
       [&] {
         Group->SetShortName(u"рз"_s);
         return FunctionCard(FunctionA, u"П"_s, false);
       },
       u"Вид, место и количество КЗ на карточке 1\r\n"_s},
      {"other group needs no short circuit",
       [&] {
         Group->SetShortName(u"ПА"_s);
         return FunctionCard(FunctionA, u"П"_s, false);
       },
       QString()},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Has to run before Make, which is why the cards are built by lambdas: two cases rename the
    // shared Group, and a leftover ПА would lift the need for a short circuit in any case placed
    // after it.
    Group->SetShortName(u"РЗ"_s);
    EXPECT_EQ(Validate(c.Make()), c.Expected);
  }
}

TEST_F(CardValidationTest, DeviceAndComplexCardLinesNameTheirItem) {
  TOVLSecondEquipmentCard* unestimated = NewDeviceCard(Event, DeviceA);
  TOVLSecondEquipmentCard* withoutDevice = NewDeviceCard(Event, nullptr);
  // A negative estimation asks for both kinds of reasons. The missing device gets no line of its
  // own; it just leaves the quoted name empty.
  withoutDevice->SetEstimation(Estimation[u"НО"_s]);
  QString devices;
  TEventCardValidator::ValidateSecondEquipmentCards(Event->GetSecondEquipmentCards(), devices);
  EXPECT_EQ(devices,
            u"\"Оценка действия\" на карточке устройства \"%1\"\r\n"
            u"\"Технические причины\" на карточке устройства \"\"\r\n"
            u"\"Организационные причины\" на карточке устройства \"\"\r\n"_s.arg(
                unestimated->GetSecondEquipment()->GetShortName()));

  NewComplexCard(Event, ComplexA);
  TOVLSecondEquipmentTypeCard* notEstimated = NewComplexCard(Event, ComplexB);
  notEstimated->SetNotEstimate(true);
  QString complexes;
  TEventCardValidator::ValidateSecondEquipmentTypeCards(Event->GetSecondEquipmentTypeCards(), complexes);
  EXPECT_EQ(complexes, u"\"Оценка действия\" на карточке комплексов VOR \"КА\"\r\n"_s)
      << "a card marked not to be estimated yields no line at all";
  EXPECT_EQ(TEventCardValidator::ValidationHeading, u"Не заполнены следующие обязательные поля:"_s);
}

}  // namespace
