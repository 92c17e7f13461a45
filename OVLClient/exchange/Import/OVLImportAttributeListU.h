#pragma once

// The attribute differences of an import item: its object from the file and its stored counterpart
// compared property by property as display texts, one row per compared property (those with a caption
// in the metadata registry), with the user's decision per property. Building the list brings the
// item's "conflicts resolved" flag up to date, and so does every decision made through it.
//
//   TImportAttributeList list(item);                       // item.HasParam(iopConflictsResolved) is now
//   current if (TAttributeDifference* row = list.TryGetAttributeByVisibleIndex(0))
//     list.ChangeAttributeDiffAction(*row, daUseImported);  // the whole group of the row, then the flag
//
// Window thread only.

#include "Import/OVLImportItemU.h"

#include <QList>
#include <QString>

#include <map>
#include <memory>

struct TAttributeDifference {
  QString AttributeName;  // the caption
  QString PropertyName;   // the key of the item's decisions
  QString Group;
  QString OriginalValue;
  QString ImportedValue;
  TOVLDiffAction DiffAction = daNone;
  bool HasConflictInChilds = false;
  bool IsValuesEqual() const { return OriginalValue == ImportedValue; }
};

class TImportAttributeList final {
 public:
  explicit TImportAttributeList(TOVLImportItem& AnItem);

  TOVLImportItem& ImportItem() const { return FItem; }
  // By visible order.
  const std::map<int, std::unique_ptr<TAttributeDifference>>& Items() const { return FItems; }
  TAttributeDifference* TryGetAttributeByVisibleIndex(int AVisibleOrder) const;
  int ParentRecordIndex() const { return FParentRecordIndex; }
  const QList<int>& ListRecordsTable() const { return FListRecordsTable; }

  // The decision for the row, and for every row of its group; then the item's flag.
  void ChangeAttributeDiffAction(TAttributeDifference& ARow, TOVLDiffAction AnAction);
  // Whether a sub-card item keeps its event card open.
  static bool HasConflict(const TOVLImportItem& AChild);
  void UpdateImportItem();
  // The flag a list of the item would set, found without building its display rows: a read of many
  // cards settles every item and sub-card this way.
  static void SettleConflictsResolved(TOVLImportItem& AnItem);

 private:
  static void SetConflictsResolved(TOVLImportItem& AnItem, bool ADecided);

  TOVLImportItem& FItem;
  std::map<int, std::unique_ptr<TAttributeDifference>> FItems;
  int FParentRecordIndex = -1;
  QList<int> FListRecordsTable;
};
