/*
 * Holds the editor's working copies of function cards for one value of the repeated flag and
 * writes them back to the stored cards. The table owns its copies through unique pointers; edits,
 * moves and deletions touch only the copies until SaveFuncCards runs. The operation set on a copy
 * decides what its save does: insert, update, delete or nothing. Deleted copies with a nonzero ID
 * wait in a second list, because their rows go only at the save. Append and Take are the shared
 * way in and out of the table, so that views are told of each row that comes or goes.
 */
#include "DataSources/OVLFuncCardDataSourceU.h"

#include "Classifiers/OVLEstimationClassifierU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLPanelNameClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Common/OVLExceptionsU.h"
#include "EventCards/OVLCardSaveScopeU.h"

#include <QUuid>

#include <algorithm>
#include <stdexcept>

namespace {

[[noreturn]] void AssertionFailed(const char* AText) { throw std::logic_error(AText); }

// The stored short circuit a copy's short circuit stands for: a working copy's source, else itself;
// none for a short circuit that has no row.
TOVLShortCircuit* StoredShortCircuit(TOVLShortCircuit* ACircuit) {
  // For a working copy the result is its original, even if that is null; the function card is then
  // stored without a short circuit. A stored card must not point at the editor's copy.
  if (auto* mod = ObjectCast<TShortCircuitMod>(ACircuit)) return mod->GetOriginalShortCircuit();
  return ACircuit && ACircuit->GetID() > 0 ? ACircuit : nullptr;
}

}  // namespace

TOVLFuncCardDataSource::TOVLFuncCardDataSource(TOVLEventCard* AnEventCard, TFuncCardModList* APrepared,
                                               bool ARepeatAction, QObject* AParent)
    : TOVLCardTableModel(AParent), FEventCard(AnEventCard), FRepeatAction(ARepeatAction) {
  if (!AnEventCard) AssertionFailed("TOVLFuncCardDataSource: no event card");
  if (APrepared) {
    // Moving a copy out leaves a null in APrepared, which the erase below drops. With flags false,
    // true, false the first table takes two copies and leaves one, so the same list can then be
    // given to the second table.
    for (std::unique_ptr<TFuncCardMod>& copy : *APrepared)
      if (copy && copy->GetRepeatedAction() == ARepeatAction) FFuncCards.push_back(std::move(copy));
    std::erase(*APrepared, nullptr);
  } else {
    // The stored cards stay with the event card; the table owns only the copies made from them.
    for (TOVLFunctionCard* card : AnEventCard->GetFunctionCards())
      if (card->GetRepeatedAction() == ARepeatAction)
        FFuncCards.push_back(std::make_unique<TFuncCardMod>(card));
  }
}

TOVLFuncCardDataSource::~TOVLFuncCardDataSource() = default;

TFuncCardMod* TOVLFuncCardDataSource::GetCard(int ARecordIndex) const {
  return ARecordIndex >= 0 && ARecordIndex < GetRecordCount()
             ? FFuncCards[static_cast<size_t>(ARecordIndex)].get()
             : nullptr;
}

// Compares addresses, not contents; a copy that has moved to the other table gives -1 here.
int TOVLFuncCardDataSource::IndexOf(const TFuncCardMod* ACard) const {
  for (int i = 0; i < GetRecordCount(); ++i)
    if (FFuncCards[static_cast<size_t>(i)].get() == ACard) return i;
  return -1;
}

// With duplicate numbers the first row wins.
int TOVLFuncCardDataSource::IndexOfNumber(int ANumber) const {
  for (int i = 0; i < GetRecordCount(); ++i)
    if (FFuncCards[static_cast<size_t>(i)]->GetNumber() == ANumber) return i;
  return -1;
}

int TOVLFuncCardDataSource::IndexOfGUID(const QUuid& AGUID) const {
  for (int i = 0; i < GetRecordCount(); ++i)
    if (FFuncCards[static_cast<size_t>(i)]->GetGUID() == AGUID) return i;
  return -1;
}

// The list is a snapshot of borrowed pointers: later moves do not change it, but a pointer dies
// with its copy, for example after DeleteCard on a copy with ID 0 or after Clear.
QList<TFuncCardMod*> TOVLFuncCardDataSource::GetCards() const {
  QList<TFuncCardMod*> result;
  result.reserve(static_cast<qsizetype>(FFuncCards.size()));
  for (const auto& copy : FFuncCards) result.append(copy.get());
  return result;
}

QList<TFuncCardMod*> TOVLFuncCardDataSource::GetDeletedCards() const {
  QList<TFuncCardMod*> result;
  for (const auto& copy : FDeletedCards) result.append(copy.get());
  return result;
}

void TOVLFuncCardDataSource::Append(std::unique_ptr<TFuncCardMod> ACard) {
  // The count before the push is the new row's index, and Qt has to be told of it before the list
  // grows.
  const int row = GetRecordCount();
  beginInsertRows({}, row, row);
  FFuncCards.push_back(std::move(ACard));
  endInsertRows();
}

// Hands ownership to the caller, or returns null when the copy is not in this table. The object
// itself stays at its address, so raw pointers to it remain good while the caller keeps it.
std::unique_ptr<TFuncCardMod> TOVLFuncCardDataSource::Take(TFuncCardMod* ACard) {
  const int row = IndexOf(ACard);
  if (row < 0) return nullptr;
  beginRemoveRows({}, row, row);
  // Moved out before the erase, which would otherwise destroy the copy along with its slot.
  std::unique_ptr<TFuncCardMod> result = std::move(FFuncCards[static_cast<size_t>(row)]);
  FFuncCards.erase(FFuncCards.begin() + row);
  endRemoveRows();
  return result;
}

TFuncCardMod* TOVLFuncCardDataSource::CreateCard(int ANumber) {
  auto card = std::make_unique<TFuncCardMod>();
  card->SetGUID(QUuid::createUuid());
  card->SetOperation(opInsert);
  card->SetNumber(ANumber);
  card->SetRepeatedAction(FRepeatAction);
  card->SetEventCard(FEventCard);
  // The raw pointer is read before the move empties card. The fields are filled before Append, so
  // views that read the new row at once find it complete.
  TFuncCardMod* result = card.get();
  Append(std::move(card));
  return result;
}

TFuncCardMod* TOVLFuncCardDataSource::RegisterFuncCard(std::unique_ptr<TFuncCardMod> ACard, int ANumber) {
  // Without a counterpart and with ID 0 the copy is saved as a new row and cannot overwrite the
  // card it was copied from.
  ACard->SetOriginalFuncCard(nullptr);
  ACard->SetID(0);
  ACard->SetOperation(opInsert);
  ACard->SetNumber(ANumber);
  ACard->SetEventCard(FEventCard);
  TFuncCardMod* result = ACard.get();
  Append(std::move(ACard));
  return result;
}

void TOVLFuncCardDataSource::DeleteCard(TFuncCardMod* ACard) {
  std::unique_ptr<TFuncCardMod> card = Take(ACard);
  if (!card) return;
  card->SetOperation(opDelete);
  // A copy with ID 0 has no row to delete and is freed on return, so the caller's ACard pointer is
  // dead then. One with ID 17, say, moves to FDeletedCards and stays valid until the save or
  // Clear.
  if (card->GetID() != 0) FDeletedCards.push_back(std::move(card));
}

void TOVLFuncCardDataSource::SyncronizeFrom(TOVLFuncCardDataSource& AnOther) {
  // Works on a snapshot, because Take removes rows from AnOther during the loop. Going from last
  // to first, copies A and B arrive here as B, then A, after the rows already present.
  const QList<TFuncCardMod*> cards = AnOther.GetCards();
  for (auto it = cards.crbegin(); it != cards.crend(); ++it) {
    if ((*it)->GetRepeatedAction() != FRepeatAction) continue;
    std::unique_ptr<TFuncCardMod> card = AnOther.Take(*it);
    // The stored row stays the card's row: inserting a second row with its GUID before the first one
    // is deleted would leave two cards behind when the save stops in between.
    if (card->GetOriginalFuncCard()) card->MarkModified();
    Append(std::move(card));
  }
}

void TOVLFuncCardDataSource::Synchronize(TOVLFuncCardDataSource& AFirst, TOVLFuncCardDataSource& ASecond) {
  // Copies moved by this call carry the first table's flag, so the second call does not move them
  // back when the two flags differ.
  AFirst.SyncronizeFrom(ASecond);
  ASecond.SyncronizeFrom(AFirst);
}

void TOVLFuncCardDataSource::Clear() {
  // A reset drops the views' indexes before the copies behind them are freed.
  beginResetModel();
  FFuncCards.clear();
  FDeletedCards.clear();
  endResetModel();
}

void TOVLFuncCardDataSource::SaveFuncCards(const TShortCircuitModList& AShortCircuits,
                                           TOVLCardSaveScope* AScope) {
  // The operation and original are captured before anything is saved, since SaveFuncCard
  // overwrites them. The deleted copies are included because their save clears the original.
  if (AScope)
    for (const TFuncCardModList* list : {&FFuncCards, &FDeletedCards})
      for (const auto& copy : *list) {
        TFuncCardMod* card = copy.get();
        AScope->RememberItem(card);
        AScope->OnRollback([card, operation = card->GetOperation(), original = card->GetOriginalFuncCard()] {
          card->SetOperation(operation);
          card->SetOriginalFuncCard(original);
        });
      }
  for (const auto& copy : FFuncCards) {
    auto* circuit = ObjectCast<TShortCircuitMod>(copy->GetShortCircuit());
    // Only working copies are checked; a stored short circuit fails the cast and is kept. The link
    // is cut before the save, and the copy is marked because one left at opNone would not be
    // written.
    if (circuit && !OVLFindShortCircuitMod(AShortCircuits, circuit)) {
      copy->SetShortCircuit(nullptr);
      copy->MarkModified();
    }
    SaveFuncCard(copy.get());
  }
  for (const auto& copy : FDeletedCards) SaveFuncCard(copy.get());
  if (AScope) {
    // Freed with the scope once it commits; back in the table when it does not.
    auto deleted = std::make_shared<TFuncCardModList>(std::move(FDeletedCards));
    // The rollback steps above hold raw pointers to these copies, so the copies must live as long
    // as the scope may still roll back. Moving the list keeps their addresses.
    AScope->OnRollback([this, deleted] { FDeletedCards = std::move(*deleted); });
  }
  // Frees the deleted copies when there is no scope, and leaves a list that was moved from
  // definitely empty.
  FDeletedCards.clear();
}

void TOVLFuncCardDataSource::SaveFuncCard(TFuncCardMod* ACard) {
  ACard->UpdateEstimationState();
  // An update writes into the original card, so a copy without one has to be inserted instead. A
  // copy at opNone is left alone, original or not.
  if (!ACard->GetOriginalFuncCard() && ACard->GetOperation() == opUpdate) ACard->SetOperation(opInsert);
  switch (ACard->GetOperation()) {
    case opInsert: {
      auto* book = ClassifiersController()->Get<TOVLFunctionCards>();
      if (!book) AssertionFailed("TOVLFuncCardDataSource.SaveFuncCard: no function card book");
      auto created = std::make_unique<TOVLFunctionCard>();
      // The qualified call runs this class's Assign without virtual dispatch. The ID and the short
      // circuit are set afterwards because Assign may bring the copy's own values along.
      created->TOVLFunctionCard::Assign(*ACard);
      created->SetID(0);
      created->SetShortCircuit(StoredShortCircuit(ACard->GetShortCircuit()));
      auto* card = static_cast<TOVLFunctionCard*>(book->AddItem(std::move(created)));
      TOVLEventCard* eventCard = card->GetEventCard();
      if (eventCard) eventCard->GetFunctionCards().Add(card);
      try {
        card->Save();
      } catch (...) {
        // Undone in reverse order: the event card lets go of the card before the book deletes it.
        // The working copy is still opInsert without an original, so a later save can try the
        // insert again.
        if (eventCard) eventCard->GetFunctionCards().Remove(card);
        book->DeleteItem(card);
        throw;
      }
      // Linked only after Save succeeded; from here on a further change to this copy can be saved
      // as an update of the new card.
      ACard->SetOriginalFuncCard(card);
      ACard->SetID(card->GetID());
      ACard->SetOperation(opNone);
      break;
    }
    case opUpdate: {
      TOVLFunctionCard* card = ACard->GetOriginalFuncCard();
      card->TOVLFunctionCard::Assign(*ACard);
      // Must follow Assign, which could otherwise leave the stored card pointing at a working
      // short circuit.
      card->SetShortCircuit(StoredShortCircuit(ACard->GetShortCircuit()));
      card->Save();
      ACard->SetOperation(opNone);
      break;
    }
    case opDelete: {
      TOVLFunctionCard* card = ACard->GetOriginalFuncCard();
      // A copy whose original is already cleared has nothing left to delete, so a second save of
      // it does nothing.
      if (!card) break;
      if (TOVLEventCard* eventCard = card->GetEventCard()) eventCard->GetFunctionCards().Remove(card);
      // Cleared before the stored card is deleted, so that the copy keeps no dangling pointer.
      ACard->SetOriginalFuncCard(nullptr);
      if (ACard->GetID() != 0) {
        // Called on the stored card itself, so it has to run while the book still holds the
        // object.
        card->DeleteRows();
        if (TBaseClassifier* book = card->GetClassifier()) book->DeleteItem(card);
      }
      break;
    }
    case opNone:
      break;
  }
}

QString TOVLFuncCardDataSource::ColumnCaption(int AColumn) {
  switch (AColumn) {
    case cNumber:
      return QStringLiteral("Номер карточки");
    case cEnergyObject:
      return QStringLiteral("Энергообъект");
    case cShortCircuitForm:
      return QStringLiteral("Вид короткого замыкания");
    case cShortCircuitPlace:
      return QStringLiteral("Место короткого замыкания");
    case cPrimaryEquipment:
      return QStringLiteral("Первичное оборудование");
    case cPanelName:
      return QStringLiteral("Заводское наименование устройства VOR");
    case cSecondEquipment:
      return QStringLiteral("Функция устройства VOR");
    case cEstimation:
      return QStringLiteral("Оценка действия");
    case cActuationCount:
      return QStringLiteral("Количество срабатываний");
    case cTechnicalReasons:
      return QStringLiteral("Технические причины");
    case cControlActionCapacity:
      return QStringLiteral("Объем упр. воздействий");
    case cSecondEquipmentName:
      return QStringLiteral("Полное наименование");
    default:
      return {};
  }
}

QVariant TOVLFuncCardDataSource::GetValue(int ARecordIndex, int AColumn) const {
  const TFuncCardMod* card = GetCard(ARecordIndex);
  if (!card) return {};
  const TOVLSecondEquipment* function = card->GetSecondEquipment();
  // The device is reached through the function, so a card without a function shows an empty energy
  // object and panel name as well.
  const TOVLSecondEquipmentPanel* device = function ? function->GetSecondEquipmentPanel() : nullptr;
  const TOVLShortCircuit* circuit = card->GetShortCircuit();
  switch (AColumn) {
    case cNumber:
      return card->GetNumber();
    case cEnergyObject:
      return device && device->GetEnergyObject() ? OVLGetDisplayText(device->GetEnergyObject()) : QString();
    case cShortCircuitForm:
      return circuit ? circuit->GetShortCircuitFormShortName() : QStringLiteral("-");
    case cShortCircuitPlace:
      return circuit ? circuit->GetShortCircuitPlaceShortName() : QStringLiteral("-");
    case cPrimaryEquipment: {
      // A copy without an event card of its own falls back to the editor's, which the constructor
      // guarantees is not null.
      const TOVLEventCard* eventCard = card->GetEventCard() ? card->GetEventCard() : FEventCard;
      return eventCard->GetPrimaryEquipment() ? OVLGetDisplayText(eventCard->GetPrimaryEquipment())
                                              : QString();
    }
    case cPanelName:
      return device && device->GetPanelName() ? OVLGetDisplayText(device->GetPanelName()) : QString();
    case cSecondEquipment:
      return function ? function->GetShortName() : QString();
    case cEstimation:
      return OVLGetDisplayText(card->GetEstimation());
    case cActuationCount:
      return QString::number(card->GetActuationCount());
    case cTechnicalReasons:
      return OVLGetDisplayFullText(card->GetTechnicalReasons());
    case cControlActionCapacity:
      return QString::number(card->GetControlActionCapacity());
    case cSecondEquipmentName:
      return function ? function->GetName() : QString();
    default:
      // Reached only for an existing row: column 12 of row 0 gives this text, while a row past the
      // end has already returned an invalid value.
      return QStringLiteral("???");
  }
}
