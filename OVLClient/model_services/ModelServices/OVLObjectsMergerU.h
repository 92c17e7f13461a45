#pragma once

// Merging of duplicate reference-book items: the main item stays, the merged item goes. Every reference
// to the merged item (in memory and in the database) is turned to the main item, the children of a merged
// tree item move under the main item, then the merged item's row is deleted and the undo stack cleared.
//
//   OVLObjectsMerger()->MergeOrganizations(organization);          // asks the merge dialog for the pair
//   TOVLOrganizationMerger().Merge(main, duplicate);               // the merge itself, without a dialog
//
// A merge is one transaction: when any step fails, the database and the books are as they were before
// and the error reaches the caller. The merged item leaves its book but is not freed (screens may still
// hold it); the merger keeps it for the rest of the run.
//
// The dialogs belong to the screens, which install them with OVLSetObjectsMergeDialogs at start-up.
// Window thread only.

#include "Classifiers/BaseClassifierU.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TDbConnection;
class TOVLIdlePeriod;
class TPropertyInfo;

// Whether the pair may be merged; clears AErrorText and fills it when it refuses.
using TMergeFilterProc =
    std::function<bool(TBaseClassifierItem* AFirst, TBaseClassifierItem* ASecond, QString& AErrorText)>;

// The dialog the merger asks for: the generic one, or one of the dialogs with checks of their own.
enum class TOVLMergeDialogKind {
  Objects,
  PanelNames,
  EnergyObjects,
  PrimaryEquipments,
  SecondEquipments,
  SecondEquipmentPanels
};

struct TOVLMergeDialogRequest {
  TOVLMergeDialogKind Kind = TOVLMergeDialogKind::Objects;
  TClass ClassifierClass = nullptr;  // the book whose items are merged
  TMergeFilterProc Filter;           // may be empty
  // Group, main-item and merged-item captions; all empty: the dialog keeps its own.
  QString GroupCaption;
  QString FirstCaption;
  QString SecondCaption;
  TBaseClassifierItem* FirstObject = nullptr;  // preselected as the main item
};

class IOVLObjectsMergeDialogs {
 public:
  virtual ~IOVLObjectsMergeDialogs() = default;
  // Shows the dialog modally; true (OK) with the chosen main and merged items.
  virtual bool Execute(const TOVLMergeDialogRequest& ARequest, TBaseClassifierItem*& AFirst,
                       TBaseClassifierItem*& ASecond) = 0;
};
void OVLSetObjectsMergeDialogs(std::shared_ptr<IOVLObjectsMergeDialogs> ADialogs);

// The checks of the generic dialog for four tree books.
bool TESNEnterpriseFilter(TBaseClassifierItem* AFirst, TBaseClassifierItem* ASecond, QString& AErrorText);
bool OrganizationFilter(TBaseClassifierItem* AFirst, TBaseClassifierItem* ASecond, QString& AErrorText);
bool EquipmentGroupFilter(TBaseClassifierItem* AFirst, TBaseClassifierItem* ASecond, QString& AErrorText);
bool EnergyObjectTypeFilter(TBaseClassifierItem* AFirst, TBaseClassifierItem* ASecond, QString& AErrorText);

// The checks a merge dialog makes when "Объединить" is pressed, in the dialog's order: true when the
// pair may be merged, else false with the refusal text. The merger repeats them on the pair a dialog
// returns, so a dialog that let a wrong pair through changes nothing.
bool OVLCheckMergeChoice(const TOVLMergeDialogRequest& ARequest, TBaseClassifierItem* AFirst,
                         TBaseClassifierItem* ASecond, QString& AErrorText);

// One merge. The base re-points every stored reference the metadata registry knows of; a merger adds
// what is its own in DoMerge.
class TAbstractObjectsMerger {
 public:
  virtual ~TAbstractObjectsMerger() = default;
  virtual TClass GetServicedClass() const = 0;
  // AFirst stays, ASecond goes. Both must be different items of the serviced book (Exception else).
  void Merge(TBaseClassifierItem* AFirst, TBaseClassifierItem* ASecond);

 protected:
  // The default: MoveChilds for a tree item, RepointReferences, DeleteObject.
  virtual void DoMerge();

  void MoveChilds();
  // Turns every reference to FSecond into FFirst and saves each changed item, except items in ASkip.
  void RepointReferences(const QSet<const TBaseClassifierItem*>& ASkip = {});
  // The merged item's own link rows and its row; it leaves its book once the merge holds.
  void DeleteObject();

  // Changes that are undone in memory when the merge fails.
  void SetReference(TObject* AOwner, const TPropertyInfo& AProperty, TObject* AValue);
  void SetListEntries(TObject* AOwner, const TPropertyInfo& AProperty, const QList<TObject*>& AEntries);
  void SaveItem(TBaseClassifierItem* AnItem);
  void OnFailure(std::function<void()> AUndo) { FUndo.push_back(std::move(AUndo)); }
  // Runs once the transaction is committed (memory steps that cannot fail).
  void OnCommitted(std::function<void()> AStep) { FCommitted.push_back(std::move(AStep)); }
  // Deletes a row of AnItem's table with its link rows and detail rows (a card's reasons and culpabilities)
  // and, once the merge holds, takes the item out of its book.
  void DeleteItemWithRows(TBaseClassifierItem* AnItem, const std::function<void()>& ADetach);

  // Idle periods name their function or device by ID: those of the merged item pass to the main item.
  void MoveIdlePeriods(int (TOVLIdlePeriod::*AGetID)() const, void (TOVLIdlePeriod::*ASetID)(int));

  TBaseClassifierItem* FFirst = nullptr;
  TBaseClassifierItem* FSecond = nullptr;

 private:
  TDbConnection* FConnection = nullptr;
  std::vector<std::function<void()>> FUndo;
  std::vector<std::function<void()>> FCommitted;
};

// A merger of the default steps names its book only; one with steps of its own overrides DoMerge.
#define OVL_DECLARE_MERGER(Name)               \
  class Name : public TAbstractObjectsMerger { \
   public:                                     \
    TClass GetServicedClass() const override;  \
  };
#define OVL_DECLARE_OWN_MERGER(Name)           \
  class Name : public TAbstractObjectsMerger { \
   public:                                     \
    TClass GetServicedClass() const override;  \
                                               \
   protected:                                  \
    void DoMerge() override;                   \
  };
OVL_DECLARE_MERGER(TOVLTESNEnterpiseMerger)
OVL_DECLARE_OWN_MERGER(TOVLOrganizationMerger)
OVL_DECLARE_MERGER(TOVLEquipmentGroupMerger)
OVL_DECLARE_MERGER(TOVLEnergyObjectTypeMerger)
OVL_DECLARE_MERGER(TOVLEnergyObjectsMerger)
OVL_DECLARE_OWN_MERGER(TOVLPrimaryEquipmentMerger)
OVL_DECLARE_MERGER(TOVLPanelNameMerger)
OVL_DECLARE_MERGER(TOVLSecondEquipmentNameMerger)
OVL_DECLARE_OWN_MERGER(TOVLSecondEquipmentMerger)
OVL_DECLARE_OWN_MERGER(TOVLSecondEquipmentPanelMerger)
OVL_DECLARE_OWN_MERGER(TOVLSecondEquipmentTypeMerger)
#undef OVL_DECLARE_OWN_MERGER
#undef OVL_DECLARE_MERGER

class TOVLObjectsMerger final : public TBaseSingleton {
  OVL_SINGLETON(TOVLObjectsMerger)
 public:
  // Each asks its dialog for the pair (AFirst preselected as the main item) and merges on OK; false
  // when the dialog was cancelled or no dialog is installed. A pair the dialog checks refuse raises
  // Exception with the refusal text.
  bool Merge(TBaseClassifierItem* AFirstObject);  // factory names, standard functions, complexes
  bool MergePanelNames(TBaseClassifierItem* APanelName);
  bool MergeTESNEnterprises(TBaseClassifierItem* AFirstTESNEnterprise);
  bool MergeOrganizations(TBaseClassifierItem* AFirstOrganization);
  bool MergeEquipmentGroups(TBaseClassifierItem* AFirstEquipmentGroup);
  bool MergeEnergyObjectTypes(TBaseClassifierItem* AFirstEnergyObjectType);
  bool MergeEnergyObjects(TBaseClassifierItem* AFirstEnergyObject);
  bool MergePrimaryEquipments(TBaseClassifierItem* AFirstPrimaryEquipment);
  bool MergeSecondEquipments(TBaseClassifierItem* AFirstSecondEquipment);
  bool MergeSecondEquipmentPanels(TBaseClassifierItem* AFirstPanel);

  // Keeps a merged item alive for the rest of the run.
  void KeepMergedItem(std::unique_ptr<TBaseClassifierItem> AnItem) {
    FMergedItems.push_back(std::move(AnItem));
  }

 protected:
  TOVLObjectsMerger() = default;
  void DoStartup() override;

 private:
  using TMergerFactory = std::function<std::unique_ptr<TAbstractObjectsMerger>()>;
  bool Run(TOVLMergeDialogRequest ARequest, const TMergerFactory& AMerger);

  QHash<TClass, TMergerFactory> FMergers;
  std::vector<std::unique_ptr<TBaseClassifierItem>> FMergedItems;
};

TOVLObjectsMerger* OVLObjectsMerger();
