#pragma once

// The second-generation check grid: a flat grid with a hidden search column, filtered with a LIKE
// condition ("%" + text + "%", case ignored; the text is a pattern, so "%" matches every row). The
// buttons and SelectAll act on the rows the filter passes; while the popup is hidden every row passes.
// The selection list is cached until the ticks change. Screens derive grids of their own by overriding
// the data source and its search text.
//
//   auto* popup = new TPopupCheckGridSecondEquipmentType(form);
//   popup->FullResetWithoutNotify();                  // every complex ticked, no change callback

#include "Shell/Popup/OVLPopupFormU.h"

#include <QHash>
#include <QRegularExpression>

#include <memory>

class QLabel;
class QLineEdit;
class QToolButton;

enum TPopupViewOption { pvoFullName = 1 };
using TPopupViewOptions = int;

// The grid's model: column 0 the tick, 1 the row text, 2 the search text (hidden in the grid).
class TPopupCheckGridDataSource : public TOVLPopupListModel {
  Q_OBJECT
 public:
  enum { KCheckColumn, KTextColumn, KTextToFilterColumn, KColumnCount };

  TPopupCheckGridDataSource(TClass AClassifierClass, TOVLItemFilter AFilter, TOVLItemComparison AComparison,
                            bool AShowEmptyItem = false, const QString& AEmptyItemTitle = {},
                            bool AnUseTextToFilter = false);
  ~TPopupCheckGridDataSource() override;

  void UpdateData();
  // The rows at the indexes (all rows without a list) get the value; one change event.
  void CheckAll(bool ASet, const QList<int>* AFilteredIndexes = nullptr);
  void CheckItem(TBaseClassifierItem* AnItem, bool ASet);
  // A new list of the ticked items in row order, owned by the caller.
  std::unique_ptr<TOVLSelectedItems> GetCheckedItems() const;
  TBaseClassifierItem* GetItem(int ARecordIndex) const { return List().GetItem(ARecordIndex); }
  int GetRecordCount() const { return List().GetCount(); }
  bool IsChecked(int ARecordIndex) const {
    return FCheckData.value(GetItem(ARecordIndex), FCheckedByDefault);
  }

  virtual QString GetTextToFilter(const TBaseClassifierItem* AnItem) const;
  virtual QString GetText(const TBaseClassifierItem* AnItem) const;

  TPopupViewOptions Options() const { return FOptions; }
  void SetOptions(TPopupViewOptions AValue) { FOptions = AValue; }
  bool ShowEmptyItem() const { return FShowEmptyItem; }
  TBaseClassifierItem* EmptyItem() const { return FEmptyItem.get(); }
  bool UseTextToFilter() const { return FUseTextToFilter; }
  TBaseClassifier* Classifier() const { return FClassifier; }
  // Retired items' texts are drawn in the retired colour.
  void SetHighlightNoActual(bool AValue) { FHighlightNoActual = AValue; }

 signals:
  void Changed();

 protected:
  int RecordCount() const override { return GetRecordCount(); }
  int ColumnCount() const override { return KColumnCount; }
  TBaseClassifierItem* RecordItem(int ARecord) const override { return GetItem(ARecord); }
  QVariant CellValue(int ARecord, int AColumn, int ARole) const override;
  bool IsRecordTicked(int ARecord) const override { return IsChecked(ARecord); }
  // CheckItem.
  void TickRecord(int ARecord, bool AValue) override { CheckItem(GetItem(ARecord), AValue); }
  bool RowsListed() const override { return !FListStale; }

 private:
  TPopupViewOptions FOptions = 0;
  bool FHighlightNoActual = false;
  // The ticks that differ from the default of the rows; a tick of every row is a new default, not
  // one entry per row (a book of devices has 100000).
  QHash<TBaseClassifierItem*, bool> FCheckData;
  bool FCheckedByDefault = true;
  // Without a filter the rows are listed when first read: a panel made and cleared at once does not
  // list a book of 100000 devices.
  const TOVLSelectedItems& List() const {
    if (FListStale) FillList();
    return *FList;
  }
  void FillList() const;
  mutable std::unique_ptr<TOVLSelectedItems> FList;
  mutable bool FListStale = true;
  TBaseClassifier* FClassifier;
  TOVLItemFilter FFilter;
  TOVLItemComparison FComparison;
  bool FShowEmptyItem;
  std::unique_ptr<TBaseClassifierItem> FEmptyItem;
  bool FUseTextToFilter;
};

class TPopupCheckGrid2 : public TOVLPopup {
  Q_OBJECT
 public:
  TPopupCheckGrid2(QWidget* AnOwner, TClass AClassifierClass, TOVLItemFilter AFilter,
                   TOVLItemComparison AComparison, bool AnUseTextToFilter = false,
                   bool AHighlightNoActual = false);
  ~TPopupCheckGrid2() override;

  // Cached until the ticks change.
  const TOVLSelectedItems* GetSelectedItems() override;
  void SetSelectedItem(TBaseClassifierItem* AnItem) override;
  void SetSelectedItems(const TOVLSelectedItems* AnItems);
  // Ticks the rows the filter passes.
  void SelectAll() override;
  void ClearSelection() override;
  void UpdateControl() override;
  void ResetControl() override;
  // UpdateControl, ResetControl and SelectAll without the change callback.
  void FullResetWithoutNotify();
  void ClearAllClick();

  bool IsEmptyItemSelected();
  TPopupCheckGridDataSource* DataSource() const { return FDataSource.get(); }
  TOVLPopupCheckGridView* Grid() const {
    tvGrid->Proxy()->Wake();
    return tvGrid;
  }
  QLineEdit* SearchEdit() const { return edtSearch; }
  // The records the current filter passes (every record while it is off).
  QList<int> FilteredRecords() const;
  bool IsFilterActive() const { return FFilterActive; }

 protected:
  // Subclasses give their own data source (with their own search text) from their constructor.
  void SetDataSource(std::unique_ptr<TPopupCheckGridDataSource> ADataSource);
  void ApplySearch() override;
  void showEvent(QShowEvent* AEvent) override;
  void hideEvent(QHideEvent* AEvent) override;
  QWidget* BottomPanel() const { return FBottomPanel; }
  // The rows' texts, ticks and colours from the data source, without a change callback.
  void Repaint();

 private:
  // The grid has mapped no row, never shown nor searched, so every record passes.
  bool PassesAllUnmapped() const;
  void SetFilterActive(bool AValue);
  // The rows the filter passes get the tick.
  void CheckShown(bool ASet);
  void DataSourceChanged();
  // The grid's record filter from the search text while the filter is on.
  void ApplyFilter();

  TOVLPopupCheckGridView* tvGrid;
  QLineEdit* edtSearch;
  QWidget* FBottomPanel;
  std::unique_ptr<TPopupCheckGridDataSource> FDataSource;
  std::unique_ptr<TOVLSelectedItems> FSelectedItems;
  bool FIsSelectionChange = true;
  bool FHighlightNoActual;
  bool FFilterActive = false;
  QRegularExpression FLike;
  int FUpdating = 0;
};

class TPopupCheckGridSecondEquipmentType final : public TPopupCheckGrid2 {
  Q_OBJECT
 public:
  explicit TPopupCheckGridSecondEquipmentType(QWidget* AnOwner, TOVLItemFilter AFilter = {},
                                              TOVLItemComparison AComparison = {});
  QToolButton* ShowClassifierButton() const { return btnShowClassifierForm; }

 private:
  QToolButton* btnShowClassifierForm;
};

// The LIKE test of the grid filter: "%" any run, "_" any one character, case ignored.
QRegularExpression OVLLikeExpression(const QString& APattern);
bool OVLMatchesLike(const QString& AText, const QString& APattern);
