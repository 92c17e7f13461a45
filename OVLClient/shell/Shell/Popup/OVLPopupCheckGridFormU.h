#pragma once

// Check grids: any number of items of a flat list ticked. The first generation keeps a check map and a
// visibility map beside its rows; the buttons and SelectAll act on the rows the search shows, and the
// search stays applied while the popup is hidden. The voltage grid orders the levels by value.
//
//   auto* popup = new TOVLPopupCheckGridVoltage(form, false);
//   popup->UpdateControl();                           // every level ticked
//   const TOVLSelectedItems* items = popup->GetSelectedItems();   // valid until the next call

#include "Shell/Popup/OVLPopupFormU.h"

#include <QHash>

#include <memory>
#include <vector>

class QLineEdit;
class TOVLVoltageClassifier;

using TGetItemListProc = std::function<std::unique_ptr<TOVLSelectedItems>()>;

// The check map and visibility map beside the rows, and the grid's model of them: column 0 the tick,
// column 1 the row text.
class TOVLCheckGridDataSource : public TOVLPopupListModel {
  Q_OBJECT
 public:
  enum { KCheckColumn, KTextColumn, KColumnCount };

  TOVLCheckGridDataSource(TBaseClassifier* AClassifier, TOVLItemFilter AFilter, bool AnAllowNullFlag,
                          TOVLItemComparison AComparison);
  TOVLCheckGridDataSource(TGetItemListProc AGetItemListProc, bool AnAllowNullFlag,
                          TOVLItemComparison AComparison);
  ~TOVLCheckGridDataSource() override = default;

  void UpdateData();
  virtual QString GetText(const TBaseClassifierItem* AnItem) const;

  const TOVLSelectedItems& Rows() const { return *FList; }
  // By item: a row's own state, else what was set for an item the rows do not hold (false by default).
  bool IsChecked(TBaseClassifierItem* AnItem) const;
  void CheckItem(TBaseClassifierItem* AnItem, bool AValue);
  bool IsVisible(TBaseClassifierItem* AnItem) const;
  void SetVisible(TBaseClassifierItem* AnItem, bool AValue);
  bool IsRowChecked(int ARow) const { return FRowChecked[static_cast<size_t>(ARow)]; }
  bool IsRowVisible(int ARow) const { return FRowVisible[static_cast<size_t>(ARow)]; }
  void SetRowVisible(int ARow, bool AValue) { FRowVisible[static_cast<size_t>(ARow)] = AValue; }
  void ForceCheckAll(bool AValue);
  void CheckAllVisible(bool AValue);
  int CheckedCount() const;
  // A new list of the ticked items, in row order.
  std::unique_ptr<TOVLSelectedItems> GetCheckedItems() const;

 signals:
  // The user ticked or unticked the item.
  void Ticked(TBaseClassifierItem* AnItem);

 protected:
  int RecordCount() const override { return FList->GetCount(); }
  int ColumnCount() const override { return KColumnCount; }
  TBaseClassifierItem* RecordItem(int ARecord) const override { return FList->GetItem(ARecord); }
  QVariant CellValue(int ARecord, int AColumn, int ARole) const override;
  bool IsRecordTicked(int ARecord) const override { return IsRowChecked(ARecord); }
  // The check map, then Ticked.
  void TickRecord(int ARecord, bool AValue) override;

 private:
  // The row of a listed item, -1 for another; the index is made at the first question by item (the
  // rows are worked by their number, and a list of a whole book is long).
  int RowOf(const TBaseClassifierItem* AnItem) const;

  // Tick and visibility per row; the maps keep what is set for items outside the rows.
  std::vector<char> FRowChecked;
  std::vector<char> FRowVisible;
  QHash<TBaseClassifierItem*, bool> FCheckData;
  QHash<TBaseClassifierItem*, bool> FVisibleData;
  mutable QHash<const TBaseClassifierItem*, int> FRowOf;
  mutable bool FRowsIndexed = false;
  std::unique_ptr<TOVLSelectedItems> FList;
  TBaseClassifier* FClassifier = nullptr;
  TOVLItemFilter FFilter;
  bool FAllowNullFlag;
  TOVLItemComparison FComparison;
  TGetItemListProc FGetItemListProc;
};

class TOVLPopupCheckGrid : public TOVLPopup {
  Q_OBJECT
 public:
  TOVLPopupCheckGrid(QWidget* AnOwner, TBaseClassifier* AClassifier, TOVLItemFilter AFilter,
                     bool AnAllowNullFlag, TOVLItemComparison AComparer);
  TOVLPopupCheckGrid(QWidget* AnOwner, TGetItemListProc AGetItemListProc, bool AnAllowNullFlag,
                     TOVLItemComparison AComparer);
  ~TOVLPopupCheckGrid() override;

  // A new list at every call; the one handed out before is freed.
  const TOVLSelectedItems* GetSelectedItems() override;
  void SetSelectedItem(TBaseClassifierItem* AnItem) override;
  void SetSelectedItems(const TOVLSelectedItems* AnItems);
  void SelectAll() override;
  void ClearSelection() override;
  void UpdateControl() override;
  void ResetControl() override;
  void SelectAllClick();
  void ClearAllClick();

  TOVLPopupCheckGridView* Grid() const { return lstCheckGrid; }
  QLineEdit* SearchEdit() const { return edtSearch; }
  TOVLCheckGridDataSource* DataSource() const { return FDataSource.get(); }

 protected:
  int SelectedCount() override { return FDataSource->CheckedCount(); }
  void ApplySearch() override;
  void hideEvent(QHideEvent* AEvent) override;
  // The rows from the data source, in their order.
  void Repaint();

 private:
  void Initialize();

  TOVLPopupCheckGridView* lstCheckGrid;
  QLineEdit* edtSearch;
  std::unique_ptr<TOVLSelectedItems> FSelectedItems;
  std::unique_ptr<TOVLCheckGridDataSource> FDataSource;
};

class TOVLPopupCheckGridVoltage final : public TOVLPopupCheckGrid {
  Q_OBJECT
 public:
  TOVLPopupCheckGridVoltage(QWidget* AnOwner, bool AnAllowNullFlag);

  // By voltage value ascending; a row without an item first.
  static int CompareVoltage(const TBaseClassifierItem* ALeft, const TBaseClassifierItem* ARight);

 private:
  TOVLVoltageClassifier* FClassifier;
};
