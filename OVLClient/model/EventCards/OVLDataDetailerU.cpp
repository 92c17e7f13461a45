#include "EventCards/OVLDataDetailerU.h"

#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentTypeClassifierU.h"
#include "Common/FileLoggerU.h"
#include "Common/OVLFormatU.h"
#include "Common/OVLUserSettingsU.h"
#include "DAL/OVLDALU.h"
#include "EventCards/OVLSecondEquipmentCardUtilitiesU.h"
#include "EventCards/OVLSecondEquipmentTypeCardUtilitiesU.h"

#include <QSet>

namespace {

quint64 GDetailCount = 0;

template <class TBook>
TBook* Registered() {
  return ClassifiersController()->Get<TBook>();
}

// Drops from every event card's list of kind TCard the cards ABook no longer holds; the event cards that
// lost one are appended to AnAffected.
template <class TCard>
void DropFreedCards(const TBaseClassifier& ABook, TOVLEventCards& AnEventCards,
                    TOVLCardList<TCard>& (TOVLEventCard::*AList)(), QList<TOVLEventCard*>& AnAffected) {
  // Built on the first card that lists any: before the first detailing of a read none does.
  QSet<const TBaseClassifierItem*> live;
  bool liveBuilt = false;
  for (const auto& item : AnEventCards.Items()) {
    auto* eventCard = static_cast<TOVLEventCard*>(item.get());
    TOVLCardList<TCard>& cards = (eventCard->*AList)();
    if (cards.IsEmpty()) continue;
    if (!liveBuilt) {
      live.reserve(ABook.GetItemCount());
      for (const auto& bookItem : ABook.Items()) live.insert(bookItem.get());
      liveBuilt = true;
    }
    const QList<TCard*> listed = cards.Items();
    bool lost = false;
    for (TCard* card : listed)
      if (!live.contains(card)) {
        cards.Remove(card);
        lost = true;
      }
    if (lost) AnAffected.append(eventCard);
  }
}

// The cards the detailing makes all have ID 0, and a book keeps its ID index up to date for each added
// item by a look among the items of the same ID: over thousands of new cards that grows quadratic. The
// index is rebuilt once on its next use instead.
void ResetIdIndexes() {
  for (TBaseClassifier* book :
       {static_cast<TBaseClassifier*>(Registered<TOVLSecondEquipmentCardClassifier>()),
        static_cast<TBaseClassifier*>(Registered<TOVLSecondEquipmentTypeCardClassifier>())})
    if (book) book->ResetIdCache();
}

}  // namespace

namespace ovl_detail {

void LogUnusedSecondEquipmentCard(const TOVLEventCard& AnEventCard, const TOVLSecondEquipmentCard& ACard) {
  const TOVLSecondEquipmentPanel* device = ACard.GetSecondEquipment();
  OVLFileLogger()->LogFmt(
      QStringLiteral(
          "В карточке события № %d найдена карточка устройства \"%s\" для которой нет соответствующей "
          "карточки функции."),
      {AnEventCard.GetID(), device ? device->GetShortName() : QString()});
}

TBaseClassifier* SecondEquipmentCardBook() { return Registered<TOVLSecondEquipmentCardClassifier>(); }

}  // namespace ovl_detail

TCardHelper::TEventCardIndex TCardHelper::GetEventCardIndex(const TBaseClassifier& AnEventCards) {
  TEventCardIndex result;
  result.reserve(AnEventCards.GetItemCount());
  int position = 0;
  for (const auto& item : AnEventCards.Items())
    result.insert(static_cast<const TOVLEventCard*>(item.get()), position++);
  return result;
}

bool TCardHelper::SecondEquipmentTypeExists(const TOVLCardList<TOVLSecondEquipmentTypeCard>& ACards,
                                            const TOVLSecondEquipmentType* ASecondEquipmentType) {
  for (const TOVLSecondEquipmentTypeCard* card : ACards)
    if (card && card->GetSecondEquipmentType() == ASecondEquipmentType) return true;
  return false;
}

void TOVLDataDetailer::DoDataDetail(TBaseClassifier* AClassifier) {
  if (!AClassifier) return;
  if (auto* eventCards = ObjectCast<TOVLEventCards>(AClassifier)) {
    DoDetailEventCards(eventCards);
    return;
  }
  // A sub-card book read again may have freed cards that event cards list (rows deleted elsewhere, and
  // the unsaved device and complex cards of the detailing, which have no rows). The lists must not keep
  // them; the cards that lost one are completed again. The full detailing follows every read of the
  // event card book itself, which reads these books first.
  TOVLEventCards* eventCards = Registered<TOVLEventCards>();
  if (!eventCards || eventCards->GetItemCount() == 0) return;
  TBaseClassifier::TResetScope reset(*eventCards);
  QList<TOVLEventCard*> affected;
  if (AClassifier == Registered<TOVLFunctionCards>())
    DropFreedCards<TOVLFunctionCard>(*AClassifier, *eventCards, &TOVLEventCard::GetFunctionCards, affected);
  else if (AClassifier == Registered<TOVLSecondEquipmentCardClassifier>())
    DropFreedCards<TOVLSecondEquipmentCard>(*AClassifier, *eventCards,
                                            &TOVLEventCard::GetSecondEquipmentCards, affected);
  else if (AClassifier == Registered<TOVLSecondEquipmentTypeCardClassifier>())
    DropFreedCards<TOVLSecondEquipmentTypeCard>(*AClassifier, *eventCards,
                                                &TOVLEventCard::GetSecondEquipmentTypeCards, affected);
  else if (AClassifier == Registered<TOVLShortCircuits>())
    DropFreedCards<TOVLShortCircuit>(*AClassifier, *eventCards, &TOVLEventCard::GetShortCircuits, affected);
  else if (AClassifier == Registered<TOVLEventCardAttachments>())
    DropFreedCards<TOVLEventCardAttachment>(*AClassifier, *eventCards, &TOVLEventCard::GetAttachments,
                                            affected);
  else
    return;
  ++GDetailCount;
  if (!affected.isEmpty()) ResetIdIndexes();
  for (TOVLEventCard* card : affected) FillCards(card);
}

void TOVLDataDetailer::DoDetailEventCards(TOVLEventCards* AnEventCards) {
  if (!AnEventCards) return;
  // Every card's sub-card lists change: the grids over the book read it again.
  TBaseClassifier::TResetScope reset(*AnEventCards);
  ++GDetailCount;
  ResetIdIndexes();
  const TCardHelper::TEventCardIndex index = TCardHelper::GetEventCardIndex(*AnEventCards);
  // One kind at a time, so that only one kind's groups are held at once (the load's peak of memory is
  // here); every kind is grouped before FillCards adds cards to any book, as if all were grouped at once.
  const auto fill = [&]<class TCard>(const TBaseClassifier* ABook,
                                     TOVLCardList<TCard>& (TOVLEventCard::*AList)()) {
    const auto groups = TCardHelper::GetEventCardGroups<TCard>(index, ABook);
    int position = 0;
    for (const auto& item : AnEventCards->Items())
      TCardHelper::Fill((static_cast<TOVLEventCard*>(item.get())->*AList)(), groups.Of(position++));
  };
  fill(Registered<TOVLFunctionCards>(), &TOVLEventCard::GetFunctionCards);
  fill(Registered<TOVLSecondEquipmentCardClassifier>(), &TOVLEventCard::GetSecondEquipmentCards);
  fill(Registered<TOVLSecondEquipmentTypeCardClassifier>(), &TOVLEventCard::GetSecondEquipmentTypeCards);
  fill(Registered<TOVLShortCircuits>(), &TOVLEventCard::GetShortCircuits);
  fill(Registered<TOVLEventCardAttachments>(), &TOVLEventCard::GetAttachments);
  for (const auto& item : AnEventCards->Items()) FillCards(static_cast<TOVLEventCard*>(item.get()));
}

void TOVLDataDetailer::FillCards(TOVLEventCard* AnEventCard) {
  using TUtilities = TOVLSecondEquipmentCardUtilities<TOVLFunctionCard>;
  TUtilities::AddSecondEquipmentCardsByFunctionCards(AnEventCard->GetSecondEquipmentCards(),
                                                     AnEventCard->GetFunctionCards(), AnEventCard);
  TUtilities::RemoveSecondEquipmentCardByFunctionCard(AnEventCard->GetSecondEquipmentCards(),
                                                      AnEventCard->GetFunctionCards(), AnEventCard);
  const QList<TOVLSecondEquipmentType*> complexes = AnEventCard->GetFunctionSecondEquipmentTypes();
  if (complexes.isEmpty()) return;
  bool added = false;
  TBaseClassifier* complexBook = Registered<TOVLSecondEquipmentTypeCardClassifier>();
  for (TOVLSecondEquipmentType* complex : complexes) {
    if (!complexBook ||
        TCardHelper::SecondEquipmentTypeExists(AnEventCard->GetSecondEquipmentTypeCards(), complex))
      continue;
    TCardHelper::Add(complexBook, AnEventCard->GetSecondEquipmentTypeCards(),
                     std::make_unique<TOVLSecondEquipmentTypeCard>(AnEventCard, complex));
    added = true;
  }
  if (added && OVLUserSettings()->AutoFillEstimationInCards())
    TOVLSecondEquipmentTypeCardUtilities::UpdateSecondEquipmenTypeCardEstimation(
        AnEventCard->GetSecondEquipmentTypeCards(), AnEventCard->GetSecondEquipmentCards());
}

quint64 TOVLDataDetailer::GetDetailCount() { return GDetailCount; }

void OVLRegisterDataDetailer() {
  TOVLDALService::SetDataDetailHandler(
      [](TBaseClassifier* AClassifier) { TOVLDataDetailer::DoDataDetail(AClassifier); });
}
