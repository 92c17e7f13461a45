#pragma once

// The import of one verified item into the books and the database: first every object of the file it
// depends on that is not stored yet (class by class in import priority order), then the item itself: a
// new object is added, an existing one merged property by property as the user decided, and an event
// card completed with its sub-cards (OVLEventCardImporterU.h).
//
//   TOVLOneItemImporter importer(*item);
//   if (!importer.DoImport(true)) show(item->GetMessages());   // EOVLImportError: refused (a locked card)
//
// Storing, one object with its dependencies is written in one transaction: when any step fails, the
// database, the books and the import items are put back as they were, the item keeps the error among
// its messages, and the error passes on. Without storing (the conflict export over a clone of an item)
// nothing of the database or the books changes: the merged result is left in the clone's counterpart.
// Window thread only.

#include "Common/OVLClassInfoU.h"
#include "Import/OVLImportItemU.h"

#include <QList>
#include <QSet>

#include <memory>

class TBaseClassifierItem;
class TOVLEventCardImporter;

// The objects an import object refers to, directly or through objects of the file, each once, in the
// order found; a loop through the file ends at an object already listed.
class TDependenciesList final {
 public:
  // Every compared reference of AnObject, by AnItem's decisions (none recorded: the imported value);
  // a reference decided daUseOriginal brings none. An event card adds those of its sub-objects.
  void FindDependencies(const TObject* AnObject, const TOVLImportItem* AnItem);
  void AddDependence(TBaseClassifierItem* AnObject);
  const QList<TBaseClassifierItem*>& Items() const { return FItems; }

 private:
  QList<TBaseClassifierItem*> FItems;
  QSet<const TBaseClassifierItem*> FListed;
};

class TOVLOneItemImporter final {
 public:
  explicit TOVLOneItemImporter(TOVLImportItem& AnItem);
  ~TOVLOneItemImporter();
  TOVLOneItemImporter(const TOVLOneItemImporter&) = delete;
  TOVLOneItemImporter& operator=(const TOVLOneItemImporter&) = delete;

  // True when no error message was recorded in the item.
  bool DoImport(bool AStoreToDB);
  // Whether a dependency still to import is of another class than the item (a tree parent is not).
  bool HasNotImportedDependencies();
  // The import items of the dependencies that still need importing, in the order found.
  const QList<TOVLImportItem*>& NotImportedDependencies();
  // The dependencies dialog over them (registered by the import page), or "Нет зависимостей для
  // добавления в базу" when there are none.
  void ShowImportDependencies();

  // Copies one property of AnImported onto AStored by the decision: item lists emptied first unless
  // merged, then the imported members not yet present appended; any other value set as it is. References
  // to objects of the file become their stored counterparts (without storing, those not stored yet stay).
  static void CopyProperty(TObject& AStored, const TObject& AnImported, bool AStoreToDB,
                           TOVLDiffAction AnAction, const TPropertyInfo& AProperty);
  // A reference of the import: the counterpart of the file's object it names; none for an object of the
  // file not stored yet when storing, the object itself otherwise; any other object as it is.
  static TObject* CorrectReference(TObject* AnObject, bool AStoreToDB);
  // Every compared reference and item-list member of AnObject through CorrectReference.
  static void CorrectDependencies(TObject& AnObject, bool AStoreToDB);

 private:
  void CollectDependencies();
  bool Run(bool AStoreToDB);
  void ImportDependencies();
  TBaseClassifierItem* AddNewObject(bool AStoreToDB);
  void MergeObject(bool AStoreToDB);
  void DetailEventCard(TBaseClassifierItem* ATarget, bool AStoreToDB, IHashSet<QString>& AnErrors);
  void SetResultMessages(const IHashSet<QString>& AnErrors);

  TOVLImportItem& FItem;
  std::unique_ptr<TDependenciesList> FDependencies;
  QList<TOVLImportItem*> FNotImported;
  std::unique_ptr<TOVLEventCardImporter> FEventCardImporter;
};

// The dependencies dialog of the import page: set by the page at start; none below the screens.
using TOVLShowDependenciesHandler = void (*)(const QList<TOVLImportItem*>& AnItems);
void OVLSetShowDependenciesHandler(TOVLShowDependenciesHandler AHandler);

// Asks, once for the whole list, whether to import when an item of AnItems depends on objects of other
// classes not imported yet (the recommended order is broken): "Нарушен рекомендуемый порядок импорта ...".
// True when no item has such dependencies or the user answered Yes.
bool OVLConfirmImportOrder(const QList<TOVLImportItem*>& AnItems);

// Makes the one-item importer the import helper's (part of the exchange registration at start).
void OVLRegisterOneItemImporter();
