#pragma once

// One save of an event card with its sub-cards by the card editor: one transaction on the data access
// service's connection, and on failure the objects in memory put back as they were when they were
// remembered, with every book as it was:
//
//   TOVLCardSaveScope scope;
//   scope.RememberEventCard(*card);             // card, its lists, sub-cards, culpability entries
//   scope.RememberItem(workingCopy);            // any other object the save changes
//   scope.OnRollback([&] { copy->SetOperation(previous); });
//   ...save steps...
//   scope.Commit();                             // without it (an exception): rolled back, memory restored
//
// Window thread only.

#include "Classifiers/OVLBookJournalU.h"
#include "DAL/OVLDALU.h"
#include "platform/db/OVLDbConnection.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TBaseClassifierItem;
class TOVLEventCard;

class TOVLCardSaveScope final {
 public:
  // A card save: one transaction (joining an open one), constraints checked at its end. A part of an
  // import: a savepoint when a transaction is open (a batch of imported objects), else a transaction of
  // its own, constraints checked at once, so that the part can fail alone and the rest goes on.
  enum class TMode { CardSave, ImportPart };
  explicit TOVLCardSaveScope(TMode AMode = TMode::CardSave);
  ~TOVLCardSaveScope();
  TOVLCardSaveScope(const TOVLCardSaveScope&) = delete;
  TOVLCardSaveScope& operator=(const TOVLCardSaveScope&) = delete;

  // The card's values, ID and five lists, and every sub-card it lists now with RememberItem.
  void RememberEventCard(TOVLEventCard& ACard);
  // The item's values and ID (by a clone: an attachment's content too); for an estimated card the IDs
  // and master keys of its culpability entries too.
  void RememberItem(TBaseClassifierItem* AnItem);
  // Runs on failure, newest first, before the books are put back.
  void OnRollback(std::function<void()> AnUndo);
  // Commits the transaction; memory stays as the save left it.
  void Commit();

 private:
  std::optional<TOVLDALTransaction> FTransaction;
  std::optional<TDbSavepoint> FSavepoint;
  TOVLBookJournal FJournal;
  std::vector<std::function<void()>> FUndo;
  bool FCommitted = false;
};
