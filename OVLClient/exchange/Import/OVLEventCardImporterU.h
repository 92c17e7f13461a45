#pragma once

// Brings the sub-cards of an imported event card into line with the user's decisions: sub-cards chosen
// from the file are added as copies, stored sub-cards marked for deletion are deleted, and sub-cards
// present on both sides merged property by property. Works on the child items the verifier attached to
// the card's import item, one per sub-card.
//
//   TOVLEventCardImporter importer;
//   IHashSet<QString> errors = importer.DoDetailEventCard(item, *importedCard, true, *storedCard);
//
// Storing, it runs inside the one-item importer's transaction (a failure there puts everything back);
// without storing the copies it makes are kept by the import item and nothing reaches the books or the
// database. Window thread only.

#include "Common/CollectionsU.h"
#include "Import/OVLImportItemU.h"

#include <QHash>
#include <QSet>
#include <QString>

class TOVLBaseEstimatedCard;
class TOVLEventCard;
class TOVLFunctionCard;
class TOVLShortCircuit;

class TOVLEventCardImporter final {
 public:
  TOVLEventCardImporter() = default;
  TOVLEventCardImporter(const TOVLEventCardImporter&) = delete;
  TOVLEventCardImporter& operator=(const TOVLEventCardImporter&) = delete;

  // Completes ATarget (the newly stored card or the stored counterpart) from AnImported; the error texts
  // of sub-cards that could not be imported (a device card whose device is missing). A new card also
  // takes the short circuits of the file that no function card names.
  IHashSet<QString> DoDetailEventCard(TOVLImportItem& AnItem, TOVLEventCard& AnImported, bool AStoreToDB,
                                      TOVLEventCard& ATarget);

 private:
  void DeleteCards(TOVLEventCard& ATarget);
  void AddFunctionCards(TOVLEventCard& AnImported, TOVLEventCard& ATarget);
  template <class T>
  void AddCards(TOVLEventCard& AnImported, TOVLEventCard& ATarget, IHashSet<QString>& AnErrors);
  template <class T>
  void MergeCards(TOVLEventCard& AnImported, TOVLEventCard& ATarget);
  void MergeCard(TOVLBaseEstimatedCard& AStored, TOVLBaseEstimatedCard& AnImported,
                 const TOVLImportItem& AChild, TOVLEventCard& ATarget);
  void MergeStaffCulpabilities(TOVLBaseEstimatedCard& AStored, const TOVLBaseEstimatedCard& AnImported,
                               TOVLDiffAction AnAction, const QString& AProperty);
  void ReplaceShortCircuit(TOVLFunctionCard& AStored, const TOVLFunctionCard& AnImported,
                           TOVLDiffAction AnAction, TOVLEventCard& ATarget);
  // The one copy of an imported short circuit in ATarget.
  TOVLShortCircuit* CopyShortCircuit(TOVLShortCircuit* AnImported, TOVLEventCard& ATarget);
  // A stored sub-card's row with its link rows goes, and the card leaves its book.
  void DeleteSubCard(TOVLBaseEstimatedCard* ACard);
  // A short circuit that no function card of ATarget refers to any more goes.
  void DeleteUnusedShortCircuit(TOVLShortCircuit* ACircuit, TOVLEventCard& ATarget);
  // Into its book and saved when storing; else kept by the import item.
  void Place(std::unique_ptr<class TBaseClassifierItem> AnItem, class TBaseClassifierItem*& AResult);
  void CorrectCard(TOVLBaseEstimatedCard& ACard);

  TOVLImportItem* FItem = nullptr;
  bool FStore = false;
  QHash<const TObject*, TOVLImportItem*> FImportMap;
  QHash<const TObject*, TOVLImportItem*> FOriginalMap;
  QHash<const TOVLShortCircuit*, TOVLShortCircuit*> FCircuitCopies;
  QSet<const TOVLFunctionCard*> FCircuitReplaced;
};
