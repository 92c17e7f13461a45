/*
 * Makes a storing import undoable as a whole: the outermost scope owns the session of its thread,
 * and scopes opened inside it borrow that session. Items and objects hand in their former state
 * before they change, and it waits in the card save scope as undo work. Commit settles that scope
 * and then runs the deferred memory actions; a scope that dies without it undoes everything.
 */
#include "Import/OVLImportSessionU.h"

#include "Classifiers/BaseClassifierU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "Import/OVLImportItemU.h"

#include <QList>
#include <QPair>

namespace {
thread_local TOVLImportSession* ActiveSession = nullptr;
}  // namespace

TOVLImportSession* TOVLImportSession::Active() { return ActiveSession; }

TOVLImportSession::TScope::TScope() : FPrevious(ActiveSession) {
  if (ActiveSession) {
    FSession = ActiveSession;
    return;
  }
  FOwned = std::make_unique<TOVLImportSession>();
  FSession = FOwned.get();
  ActiveSession = FSession;
}

TOVLImportSession::TScope::~TScope() {
  if (!FOwned) return;
  // Reset before the session is destroyed, so the undo actions run by that destruction find no
  // active session.
  ActiveSession = FPrevious;
  // Without Commit the card save scope rolls back: rows, then objects, then books.
  FOwned.reset();
}

void TOVLImportSession::TScope::Commit() {
  if (!FOwned) return;
  FOwned->FScope.Commit();
  for (const auto& action : FOwned->FCommitted) action();
}

void TOVLImportSession::RememberItem(TOVLImportItem& AnItem) {
  if (FRemembered.contains(&AnItem)) return;
  FRemembered.insert(&AnItem);
  // A separate set, since the undo clears the item's own messages before it refills them.
  IHashSet<QString> messages = TCollections::CreateHashSet<QString>();
  messages->AddRange(AnItem.GetMessages());
  QList<QPair<TOVLImportItem*, TOVLDiffAction>> children;
  // Remembered by address and compared with the children still present, so a dropped child is not
  // dereferenced.
  for (const auto& child : AnItem.GetChildItems()) children.append({child.get(), child->GetDiffAction()});
  TOVLImportItem* item = &AnItem;
  OnRollback([item, messages, children, status = AnItem.GetStatus(), original = AnItem.GetOriginalObject(),
              params = AnItem.GetParams(), error = AnItem.GetHasErrorMessage(),
              action = AnItem.GetDiffAction()] {
    item->SetStatus(status);
    item->SetOriginalObject(original);
    item->SetParams(params);
    item->SetHasErrorMessage(error);
    item->SetDiffAction(action);
    item->GetMessages()->Clear();
    item->AddMessages(messages);
    // Children dropped on the way (new sub-cards left unchecked) stay dropped.
    for (const auto& [child, childAction] : children)
      for (const auto& present : item->GetChildItems())
        if (present.get() == child) child->SetDiffAction(childAction);
  });
}

void TOVLImportSession::RememberObject(TBaseClassifierItem* AnObject) {
  if (!AnObject || FRemembered.contains(AnObject)) return;
  FRemembered.insert(AnObject);
  if (auto* card = ObjectCast<TOVLEventCard>(AnObject)) {
    // RememberEventCard covers the sub-cards as well; marking them below turns later calls for
    // them into no-ops.
    FScope.RememberEventCard(*card);
    for (TOVLFunctionCard* function : card->GetFunctionCards()) FRemembered.insert(function);
    for (TOVLSecondEquipmentCard* device : card->GetSecondEquipmentCards()) FRemembered.insert(device);
    for (TOVLSecondEquipmentTypeCard* complex : card->GetSecondEquipmentTypeCards())
      FRemembered.insert(complex);
    return;
  }
  FScope.RememberItem(AnObject);
}
