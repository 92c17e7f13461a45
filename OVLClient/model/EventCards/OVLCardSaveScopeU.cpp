/*
 * Ties a database transaction or savepoint to a stack of undo steps for the objects in memory. The
 * constructor opens the database side, the Remember methods and OnRollback push undo steps, and
 * Commit keeps everything. If the scope ends without a commit, the destructor undoes it all. An
 * object must therefore be remembered before the save changes it, and must live until the scope
 * ends.
 */
#include "EventCards/OVLCardSaveScopeU.h"

#include "EventCards/OVLEventCardClassifierU.h"
#include "platform/db/OVLDbConnection.h"
#include "platform/db/OVLDbDialect.h"

#include <QHash>

namespace {

// The five lists of a card as they stand.
struct TCardLists {
  QList<TOVLFunctionCard*> FunctionCards;
  QList<TOVLSecondEquipmentCard*> DeviceCards;
  QList<TOVLSecondEquipmentTypeCard*> ComplexCards;
  QList<TOVLShortCircuit*> ShortCircuits;
  QList<TOVLEventCardAttachment*> Attachments;
};

template <class T>
void PutBack(TOVLCardList<T>& AList, const QList<T*>& AnItems) {
  AList.AssignDistinct(std::span<T* const>(AnItems.constData(), static_cast<size_t>(AnItems.size())));
}

}  // namespace

TOVLCardSaveScope::TOVLCardSaveScope(TMode AMode) {
  TDbConnection* connection = OVLDALService()->GetConnection();
  const bool open = connection && connection->IsOpen();
  if (AMode == TMode::ImportPart) {
    // A savepoint needs a transaction around it, so with a depth of 0 or a closed connection the
    // part falls back to a transaction of its own.
    if (open && connection->TransactionDepth() > 0)
      FSavepoint.emplace(*connection);
    else
      FTransaction.emplace(connection);
    return;
  }
  FTransaction.emplace(connection);
  // A short circuit is deleted before the function cards that named it are written.
  if (open) TOVLDALService::ExecuteQuery(connection, connection->Dialect().DeferConstraintsStatement());
}

TOVLCardSaveScope::~TOVLCardSaveScope() {
  if (FCommitted) return;
  // The rows first, then the objects, then the books (which free what the save added).
  FSavepoint.reset();
  FTransaction.reset();
  // Newest first lets the oldest snapshot win: an item remembered with ID 0, and again after it
  // became 7, is set to 7 and then to 0. The steps run inside a destructor, so an exception
  // escaping from one would end the program.
  for (auto it = FUndo.rbegin(); it != FUndo.rend(); ++it) (*it)();
  FJournal.Rollback();
}

void TOVLCardSaveScope::RememberEventCard(TOVLEventCard& ACard) {
  // Shared ownership because std::function needs a copyable closure, which a captured unique_ptr
  // would prevent.
  std::shared_ptr<TBaseClassifierItem> values = ACard.Clone();
  const TCardLists lists{ACard.GetFunctionCards().Items(), ACard.GetSecondEquipmentCards().Items(),
                         ACard.GetSecondEquipmentTypeCards().Items(), ACard.GetShortCircuits().Items(),
                         ACard.GetAttachments().Items()};
  const int id = ACard.GetID();
  const bool processed = ACard.GetRepeatedActionProcessed();
  TOVLEventCard* card = &ACard;
  FUndo.push_back([card, values, lists, id, processed] {
    card->Assign(*values);
    card->SetID(id);
    card->SetRepeatedActionProcessed(processed);
    // The lists are put back after Assign, so the remembered membership stands whatever Assign did
    // to them.
    PutBack(card->GetFunctionCards(), lists.FunctionCards);
    PutBack(card->GetSecondEquipmentCards(), lists.DeviceCards);
    PutBack(card->GetSecondEquipmentTypeCards(), lists.ComplexCards);
    PutBack(card->GetShortCircuits(), lists.ShortCircuits);
    PutBack(card->GetAttachments(), lists.Attachments);
  });
  // These steps are pushed after the card's own and so run before it on failure.
  for (TOVLFunctionCard* item : lists.FunctionCards) RememberItem(item);
  for (TOVLSecondEquipmentCard* item : lists.DeviceCards) RememberItem(item);
  for (TOVLSecondEquipmentTypeCard* item : lists.ComplexCards) RememberItem(item);
  for (TOVLShortCircuit* item : lists.ShortCircuits) RememberItem(item);
  for (TOVLEventCardAttachment* item : lists.Attachments) RememberItem(item);
}

void TOVLCardSaveScope::RememberItem(TBaseClassifierItem* AnItem) {
  if (!AnItem) return;
  std::shared_ptr<TBaseClassifierItem> values = AnItem->Clone();
  const int id = AnItem->GetID();
  FUndo.push_back([AnItem, values, id] {
    AnItem->Assign(*values);
    AnItem->SetID(id);
  });
  if (auto* card = ObjectCast<TOVLBaseEstimatedCard>(AnItem))
    for (TOVLBaseStaffCulpability* entry : card->GetStaffCulpabilities()) {
      const int entryID = entry->GetID();
      const int master = entry->GetMasterKeyID();
      FUndo.push_back([entry, entryID, master] {
        entry->SetID(entryID);
        entry->SetMasterKeyID(master);
      });
    }
}

void TOVLCardSaveScope::OnRollback(std::function<void()> AnUndo) { FUndo.push_back(std::move(AnUndo)); }

void TOVLCardSaveScope::Commit() {
  if (FSavepoint)
    FSavepoint->Release();
  else
    FTransaction->Commit();
  // Set only once the database has accepted the work: if Release or Commit throws, the destructor
  // still restores the objects and the books.
  FCommitted = true;
  FJournal.Commit();
}
