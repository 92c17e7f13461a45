/*
 * Runs a save callback in one database transaction when the classifiers live in the DAL storage,
 * and restores the items' IDs if it fails.
 */
#include "Classifiers/OVLTransactionalSaveU.h"

#include "Common/OVLObjectStorageU.h"
#include "DAL/OVLDALU.h"
#include "platform/db/OVLDbConnection.h"

#include <optional>
#include <utility>

void OVLSaveInTransaction(const std::vector<TBaseClassifierItem*>& AItems,
                          const std::function<void(TDbConnection*)>& ASave) {
  // With another storage the callback receives null and runs without a transaction.
  TDbConnection* connection =
      ClassifierStorage() == OVLDALStorage() ? OVLDALService()->GetConnection() : nullptr;
  // Recorded before ASave can change them: an item numbered 57 during a failed save gets its
  // former ID back.
  std::vector<std::pair<TBaseClassifierItem*, int>> identities;
  identities.reserve(AItems.size());
  for (TBaseClassifierItem* item : AItems) identities.emplace_back(item, item->GetID());
  std::optional<TOVLDALTransaction> transaction;
  if (connection) transaction.emplace(connection);
  try {
    ASave(connection);
    // Inside the try, so a failing commit restores the IDs too.
    if (transaction) transaction->Commit();
  } catch (...) {
    transaction.reset();  // rolled back before the IDs are given back
    for (auto& [item, id] : identities) item->SetID(id);
    throw;
  }
}
