/*
 * Keeps the card editor's copies of an event card's device cards and complex cards, shows them as
 * table rows and writes them back on Save. SetEventCard fills FCards with copies, and the Set
 * methods then add and drop copies to match the function cards or complexes they are given, so the
 * event card itself stays unchanged until Save. Both Save methods follow one path inside a
 * transaction: delete the stored cards, put copies of the list into the book, add and remove cards
 * to match the event card's functions, then save what is left as new rows. The function cards must
 * be saved before the device cards, and those before the complex cards. GetInfoText reads the
 * event card's own cards, not the copies.
 */
#include "DataSources/OVLSecondEquipmentCardDataSourcesU.h"

#include "Classifiers/OVLEstimationClassifierU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentTypeClassifierU.h"
#include "DAL/OVLDALU.h"
#include "EventCards/OVLFuncCardRulesU.h"
#include "EventCards/OVLSECardStaffCulpabilitiesU.h"
#include "EventCards/OVLSETypeCardStaffCulpabilitiesU.h"
#include "EventCards/OVLSecondEquipmentCardUtilitiesU.h"
#include "EventCards/OVLSecondEquipmentTypeCardUtilitiesU.h"

#include <QSet>
#include <QStringList>

#include <stdexcept>

namespace {

// Gives the classifier book of this type or throws, so callers can dereference the result without
// a check. Both Save methods call it before they open a transaction or touch a list, so a missing
// book leaves everything as it was.
template <class TBook>
TBook* Book() {
  TBook* book = ClassifiersController()->Get<TBook>();
  if (!book) throw std::logic_error("the card editor's save needs its card books");
  return book;
}

// The result holds the card's own entry pointers, not copies. It is built one by one because a
// QList of derived pointers does not convert to a QList of base pointers.
QList<TBaseClassifierItem*> EntriesOf(const TOVLBaseEstimatedCard& ACard) {
  QList<TBaseClassifierItem*> result;
  for (TOVLBaseStaffCulpability* entry : ACard.GetStaffCulpabilities()) result.append(entry);
  return result;
}

// A copy with copies of the card's culpability entries (the card's own stay with it).
template <class TCard>
std::unique_ptr<TCard> CopyOf(const TCard& ACard) {
  auto copy = std::make_unique<TCard>();
  copy->Assign(ACard);
  // Runs after Assign, so the entries the copy ends up with are the ones made here.
  copy->ReplaceStaffCulpabilities(EntriesOf(ACard));
  return copy;
}

// The stored rows of the cards go, and the cards leave their book with their culpability entries.
template <class TCard, class TEntryBook>
void DeleteStoredCards(TOVLCardList<TCard>& AList) {
  // The pointers are taken out before Clear because the loop still needs the cards. The list must
  // therefore not own them; they are deleted through their book below.
  const QList<TCard*> cards = AList.Items();
  AList.Clear();
  TEntryBook* entries = ClassifiersController()->Get<TEntryBook>();
  for (TCard* card : cards) {
    // Read before the rows go, since the id is also the key of the culpability entries. Cards with
    // id 0 have no stored rows, so for them just the book entry is removed.
    const int id = card->GetID();
    if (id > 0) {
      card->DeleteRows();
      // The entry book may be absent here, unlike the card book that Book insists on; the entries
      // are then left out of the clean-up.
      if (entries) entries->DeleteItems(QList<TBaseClassifierItem*>(entries->ItemsOfMaster(id)));
    }
    if (TBaseClassifier* book = card->GetClassifier()) book->DeleteItem(card);
  }
}

// The list becomes copies of ACards, held by ABook; each is stored as a new row.
template <class TCard>
void StoreAnew(TOVLCardList<TCard>& AList, TBaseClassifier& ABook, const QList<TCard*>& ACards) {
  // Save is not called on the copies here; SaveAsNewRows does that once the list has its final
  // members. The book receives the ownership and AList keeps the pointer that AddItem returns, so
  // the cast relies on that being the card just handed over.
  for (const TCard* card : ACards) {
    std::unique_ptr<TCard> copy = CopyOf(*card);
    AList.Add(static_cast<TCard*>(ABook.AddItem(std::move(copy))));
  }
}

// The card leaves the list first, so the list never holds a pointer to a card its book has already
// deleted. ACard must not be used after the call.
template <class TCard>
void RemoveFromListAndBook(TOVLCardList<TCard>& AList, TCard* ACard) {
  AList.Remove(ACard);
  if (ACard->GetID() > 0) ACard->DeleteRows();
  if (TBaseClassifier* book = ACard->GetClassifier()) book->DeleteItem(ACard);
}

// An id of 0 marks a card as not stored, as the checks for ID > 0 above show. Resetting it makes
// Save treat each card as new, which is needed because the earlier rows were deleted in the same
// transaction.
template <class TCard>
void SaveAsNewRows(const TOVLCardList<TCard>& AList) {
  for (TCard* card : AList) {
    card->SetID(0);
    card->Save();
  }
}

// With reasons A and B and one culpability X the text is "Тех.причины: A, B", a line break, then
// "Орг.причины: X". Both labels appear even when their lists are empty.
QString ReasonLines(const TOVLBaseEstimatedCard& ACard) {
  QStringList culpabilities;
  for (const TOVLBaseStaffCulpability* entry : ACard.GetStaffCulpabilities())
    culpabilities << TOVLFuncCardRules::CulpabilityText(*entry);
  QStringList reasons;
  for (const TOVLTechnicalReason* reason : ACard.GetTechnicalReasons())
    reasons << OVLGetDisplayFullText(reason);
  return QStringLiteral("Тех.причины: ") + reasons.join(QStringLiteral(", ")) + u'\n' +
         QStringLiteral("Орг.причины: ") + culpabilities.join(QStringLiteral("; "));
}

// Strips line breaks from both ends and adds exactly one, so entries can be joined without blank
// lines: "\nA\n\n" becomes "A\n". Breaks inside the text and spaces at the ends stay, and an empty
// text becomes a single line break.
QString TrimmedEntry(QString AText) {
  while (AText.startsWith(u'\n')) AText.remove(0, 1);
  while (AText.endsWith(u'\n')) AText.chop(1);
  return AText + u'\n';
}

// Null is passed on as it is, so OVLGetDisplayText decides what a missing item looks like.
QString ShortNameOrDash(const TBaseClassifierItem* AnItem) { return OVLGetDisplayText(AnItem); }

}  // namespace

// ---- device cards -------------------------------------------------------------------------------------

TOVLSecondEquipmentCardDataSource::TOVLSecondEquipmentCardDataSource(QObject* AParent)
    : TOVLCardTableModel(AParent) {}

// FCards owns the copies, so release hands each one over to it. Pointers obtained earlier from
// GetCard or GetCards must not be used after this call. A null event card leaves the list empty.
void TOVLSecondEquipmentCardDataSource::SetEventCard(TOVLEventCard* AnEventCard) {
  beginResetModel();
  FEventCard = AnEventCard;
  FCards.Clear();
  if (AnEventCard)
    for (const TOVLSecondEquipmentCard* card : AnEventCard->GetSecondEquipmentCards())
      FCards.AddItem(CopyOf(*card).release());
  endResetModel();
}

void TOVLSecondEquipmentCardDataSource::SetSecondEquipments(const QList<TFuncCardMod*>& AFuncCards,
                                                            bool AUpdateEstimation) {
  // The utility changes FCards in place and may add or drop rows, so the whole change sits between
  // the two reset calls and views never see it half done.
  beginResetModel();
  TOVLSecondEquipmentCardUtilities<TFuncCardMod>::ModifySecondEquipmentCardsByFunctionCards(
      FCards, AFuncCards, FEventCard, AUpdateEstimation);
  endResetModel();
}

// Needs an event card set by SetEventCard, as FEventCard is used without a check. The changes are
// committed only if no step before the last line throws.
void TOVLSecondEquipmentCardDataSource::Save() {
  auto& book = *Book<TOVLSecondEquipmentCardClassifier>();
  TOVLCardList<TOVLSecondEquipmentCard>& list = FEventCard->GetSecondEquipmentCards();
  TOVLDALTransaction transaction(OVLDALService()->GetConnection());
  DeleteStoredCards<TOVLSecondEquipmentCard, TOVLSECardStaffCulpabilityClassifier>(list);
  StoreAnew(list, book, GetCards());
  // This pass works from the event card's stored function cards, not the editor's working copies,
  // which is why those must be saved first.
  TOVLSecondEquipmentCardUtilities<TOVLFunctionCard>::AddSecondEquipmentCardsByFunctionCards(
      list, FEventCard->GetFunctionCards(), FEventCard);
  // Whatever the flag: a device no stored function card names has no card.
  QSet<const TOVLSecondEquipmentPanel*> devices;
  // Only the device counts in this pass. If the function cards name just D1, cards for D1 stay
  // with either repeated flag, while a card for D2 is removed.
  for (const TOVLFunctionCard* card : FEventCard->GetFunctionCards())
    if (card->GetSecondEquipment()) devices.insert(card->GetSecondEquipment()->GetSecondEquipmentPanel());
  // The loop walks a copy of the list, because RemoveFromListAndBook changes the list itself.
  const QList<TOVLSecondEquipmentCard*> cards = list.Items();
  for (auto it = cards.crbegin(); it != cards.crend(); ++it)
    if (!devices.contains((*it)->GetSecondEquipment())) RemoveFromListAndBook(list, *it);
  SaveAsNewRows(list);
  transaction.Commit();
}

// Matches on device and repeated flag together, so a repeated and a first action on one device
// have separate texts. Edits not yet saved do not show, since the event card's function cards are
// read.
QString TOVLSecondEquipmentCardDataSource::GetInfoText(const TOVLSecondEquipmentCard* ACard) const {
  if (!ACard || !FEventCard || !ACard->GetSecondEquipment()) return {};
  QString result;
  for (const TOVLFunctionCard* card : FEventCard->GetFunctionCards()) {
    // On a function card GetSecondEquipment gives the function, whose panel is the device; on a
    // device card the method of the same name gives the device directly. Hence the comparison of
    // one's panel with the other's equipment.
    const TOVLSecondEquipment* function = card->GetSecondEquipment();
    if (!function || function->GetSecondEquipmentPanel() != ACard->GetSecondEquipment() ||
        card->GetRepeatedAction() != ACard->GetRepeatedAction())
      continue;
    result += TrimmedEntry(function->GetShortName() + QStringLiteral(": ") +
                           QStringLiteral("Оценка: %1").arg(card->GetEstimationShortName()) +
                           QStringLiteral(". ") + u'\n' + ReasonLines(*card));
  }
  return result;
}

QString TOVLSecondEquipmentCardDataSource::ColumnCaption(int AColumn) {
  switch (AColumn) {
    case cSecondEquipment:
      return QStringLiteral("Устройство VOR");
    case cEstimation:
      return QStringLiteral("Оценка действия");
    case cTechnicalReasons:
      return QStringLiteral("Технические причины");
    case cEnergyObject:
      return QStringLiteral("Энергообъект");
    case cRepeatedAction:
      return QStringLiteral("Повторная работа");
    default:
      return {};
  }
}

QVariant TOVLSecondEquipmentCardDataSource::GetValue(int ARecordIndex, int AColumn) const {
  const TOVLSecondEquipmentCard* card = GetCard(ARecordIndex);
  if (!card) return {};
  // Protects the device accesses below. Without a device the flag column gives false whatever the
  // card holds, and the other columns give a dash.
  if (!card->GetSecondEquipment())
    return AColumn == cRepeatedAction ? QVariant(false) : QVariant(QStringLiteral("-"));
  switch (AColumn) {
    case cSecondEquipment:
      return card->GetSecondEquipment()->GetShortName();
    case cEstimation:
      return card->GetEstimationShortName();
    case cTechnicalReasons:
      return OVLGetDisplayText(card->GetTechnicalReasons(), QStringLiteral(", "));
    case cEnergyObject:
      return ShortNameOrDash(card->GetSecondEquipment()->GetEnergyObject());
    case cRepeatedAction:
      return card->GetRepeatedAction();
    default:
      return {};
  }
}

// The flag column answers just the check state role, so no "true" or "false" text is drawn beside
// the box. A row without a card gives an empty value, which reads as unchecked.
QVariant TOVLSecondEquipmentCardDataSource::data(const QModelIndex& AIndex, int ARole) const {
  if (!AIndex.isValid()) return {};
  if (AIndex.column() == cRepeatedAction) {
    if (ARole != Qt::CheckStateRole) return {};
    return GetValue(AIndex.row(), cRepeatedAction).toBool() ? Qt::Checked : Qt::Unchecked;
  }
  return TOVLCardTableModel::data(AIndex, ARole);
}

// ---- complex cards ------------------------------------------------------------------------------------

TOVLSecondEquipmentTypeCardDataSource::TOVLSecondEquipmentTypeCardDataSource(QObject* AParent)
    : TOVLCardTableModel(AParent) {}

// The list keeps the order and the set finds repeats: devices with complexes {A, B} and {B, C}
// give A, B, C. Cards without a function, or whose function has no device, add nothing.
QList<TOVLSecondEquipmentType*> TOVLSecondEquipmentTypeCardDataSource::ComplexesOf(
    const QList<TFuncCardMod*>& AFuncCards) {
  QList<TOVLSecondEquipmentType*> result;
  QSet<const TOVLSecondEquipmentType*> seen;
  for (const TFuncCardMod* card : AFuncCards) {
    const TOVLSecondEquipment* function = card->GetSecondEquipment();
    const TOVLSecondEquipmentPanel* device = function ? function->GetSecondEquipmentPanel() : nullptr;
    if (!device) continue;
    for (TOVLSecondEquipmentType* complex : device->GetSecondEquipmentTypes())
      if (!seen.contains(complex)) {
        seen.insert(complex);
        result.append(complex);
      }
  }
  return result;
}

void TOVLSecondEquipmentTypeCardDataSource::SetEventCard(TOVLEventCard* AnEventCard) {
  beginResetModel();
  FEventCard = AnEventCard;
  FCards.Clear();
  if (AnEventCard)
    for (const TOVLSecondEquipmentTypeCard* card : AnEventCard->GetSecondEquipmentTypeCards())
      FCards.AddItem(CopyOf(*card).release());
  endResetModel();
}

void TOVLSecondEquipmentTypeCardDataSource::SetSecondEquipmentTypes(
    const QList<TOVLSecondEquipmentType*>& AComplexes, const QList<TOVLSecondEquipmentCard*>& ADeviceCards,
    bool AUpdateEstimation, TDateTime AnEventDate) {
  beginResetModel();
  QSet<const TOVLSecondEquipmentType*> listed;
  for (TOVLSecondEquipmentType* complex : AComplexes) {
    // Recorded before the stop date is checked, so a complex that already has a card keeps it even
    // if it was stopped before the event.
    listed.insert(complex);
    const bool hasCard = FCards.Any([complex](const TOVLSecondEquipmentTypeCard* ACard) {
      return ACard->GetSecondEquipmentType() == complex;
    });
    // A stop value of 0 means no stop date. The comparison is strict: for an event at 45000 a stop
    // at 44999 gets no new card, while 45000 does. A time of day in AnEventDate would make a stop
    // at the start of that same day count as earlier, so pass the date alone.
    const TDateTime stop = complex->GetStopDate();
    if (hasCard || (stop.Value() != 0 && stop.Value() < AnEventDate.Value())) continue;
    FCards.AddItem(new TOVLSecondEquipmentTypeCard(FEventCard, complex));
    // A new card has not yet taken its estimation from the device cards, so adding one forces the
    // update, which then covers the whole list. Removing cards does not force it.
    AUpdateEstimation = true;
  }
  // Goes from the end because Delete shifts the later cards down; counting upwards would skip the
  // card after each deleted one.
  for (int i = FCards.GetCount() - 1; i >= 0; --i)
    if (!listed.contains(FCards.GetItem(i)->GetSecondEquipmentType())) FCards.Delete(i);
  if (AUpdateEstimation)
    TOVLSecondEquipmentTypeCardUtilities::UpdateSecondEquipmenTypeCardEstimationEx(GetCards(), ADeviceCards);
  endResetModel();
}

void TOVLSecondEquipmentTypeCardDataSource::UpdateSecondEquipmenTypeCardEstimation(
    const QList<TOVLSecondEquipmentCard*>& ADeviceCards) {
  // The cards are changed through their pointers and the row set stays the same, so a notification
  // is enough and no reset is wrapped around it.
  TOVLSecondEquipmentTypeCardUtilities::UpdateSecondEquipmenTypeCardEstimationEx(GetCards(), ADeviceCards);
  DataChanged();
}

// Needs an event card set, like the device list's Save. The complexes come from the event card's
// functions, not from what SetSecondEquipmentTypes was last given.
void TOVLSecondEquipmentTypeCardDataSource::Save() {
  auto& book = *Book<TOVLSecondEquipmentTypeCardClassifier>();
  TOVLCardList<TOVLSecondEquipmentTypeCard>& list = FEventCard->GetSecondEquipmentTypeCards();
  TOVLDALTransaction transaction(OVLDALService()->GetConnection());
  DeleteStoredCards<TOVLSecondEquipmentTypeCard, TOVLSETypeCardStaffCulpabilityClassifier>(list);
  StoreAnew(list, book, GetCards());
  const QList<TOVLSecondEquipmentType*> complexes = FEventCard->GetFunctionSecondEquipmentTypes();
  const QSet<const TOVLSecondEquipmentType*> used(complexes.cbegin(), complexes.cend());
  // Adds a card for each complex in use that the editor's list did not cover. This loop looks at
  // no stop dates, unlike SetSecondEquipmentTypes.
  for (TOVLSecondEquipmentType* complex : complexes) {
    const bool hasCard =
        std::any_of(list.begin(), list.end(), [complex](const TOVLSecondEquipmentTypeCard* ACard) {
          return ACard->GetSecondEquipmentType() == complex;
        });
    if (!hasCard)
      list.Add(static_cast<TOVLSecondEquipmentTypeCard*>(
          book.AddItem(std::make_unique<TOVLSecondEquipmentTypeCard>(FEventCard, complex))));
  }
  // Again a copy of the list, as cards whose complex is no longer in use leave the list during the
  // loop.
  const QList<TOVLSecondEquipmentTypeCard*> cards = list.Items();
  for (auto it = cards.crbegin(); it != cards.crend(); ++it)
    if (!used.contains((*it)->GetSecondEquipmentType())) RemoveFromListAndBook(list, *it);
  SaveAsNewRows(list);
  transaction.Commit();
}

// Device cards are matched by complex alone, so a device with a card for each repeated flag gives
// two entries, and a device in several complexes appears in the text of each.
QString TOVLSecondEquipmentTypeCardDataSource::GetInfoText(const TOVLSecondEquipmentTypeCard* ACard) const {
  if (!ACard || !FEventCard || !ACard->GetSecondEquipmentType()) return {};
  QString result;
  for (const TOVLSecondEquipmentCard* card : FEventCard->GetSecondEquipmentCards()) {
    const TOVLSecondEquipmentPanel* device = card->GetSecondEquipment();
    if (!device || !device->GetSecondEquipmentTypes().ContainsItem(ACard->GetSecondEquipmentType())) continue;
    result += TrimmedEntry(device->GetShortName() + QStringLiteral(": ") +
                           QStringLiteral("Оценка: %1").arg(card->GetEstimationShortName()) + u'.' + u'\n' +
                           ReasonLines(*card));
  }
  return result;
}

QString TOVLSecondEquipmentTypeCardDataSource::ColumnCaption(int AColumn) {
  switch (AColumn) {
    case cSecondEquipmentType:
      return QStringLiteral("Комплекс VOR");
    case cEstimation:
      return QStringLiteral("Оценка действия");
    case cTechnicalReasons:
      return QStringLiteral("Технические причины");
    default:
      return {};
  }
}

// Unlike a device card without its device, a card without a complex still shows its estimation and
// reasons; just the first column falls back to the text for a missing item.
QVariant TOVLSecondEquipmentTypeCardDataSource::GetValue(int ARecordIndex, int AColumn) const {
  const TOVLSecondEquipmentTypeCard* card = GetCard(ARecordIndex);
  if (!card) return {};
  switch (AColumn) {
    case cSecondEquipmentType:
      return ShortNameOrDash(card->GetSecondEquipmentType());
    case cEstimation:
      return card->GetEstimationShortName();
    case cTechnicalReasons:
      return OVLGetDisplayText(card->GetTechnicalReasons(), QStringLiteral(", "));
    default:
      return {};
  }
}
