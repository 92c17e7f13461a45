#pragma once

// The grid table view of the screens: a QTableView over a flat data source, through a sort-and-filter
// proxy of its own. A record index is a row of the data source (for a book page, the item's index in the
// book); a row index is a row as shown, after filtering and sorting. Every operation says which one it
// takes.
//
//   auto* grid = new TOVLGridView(page);
//   grid->setObjectName(u"gvItems"_s);
//   grid->SetDataSource(source);                           // the page's model, not owned
//   grid->SetRecordFilter([&](int record, const QModelIndex&) { return filter.Accepts(record); });
//   connect(grid, &TOVLGridView::FocusedRecordChanged, page, &TPage::ShowValues);
//   grid->SetFocusedRecordIndex(book.IndexOf(item));       // focus without selecting
//   grid->SetFooterVisible(true);                          // "<count>" below the first visible column
//
// Sorting by a header click reads the sort column's values once; filtering asks the record test once
// per record; neither reads the other cells. Window thread only.

#include "platform/widgets/OVLGridProxyModel.h"
#include "platform/widgets/OVLItemViews.h"

#include <QPersistentModelIndex>
#include <QTableView>

#include <functional>
#include <set>

class TOVLGridView : public QTableView, public TOVLGuardedView {
  Q_OBJECT
 public:
  explicit TOVLGridView(QWidget* AParent = nullptr);

  // The data source shown; not owned. Null shows nothing.
  void SetDataSource(QAbstractItemModel* ASource);
  QAbstractItemModel* DataSource() const { return FSource; }
  // A proxy with the data source's rows that adds columns of its own (a check column, say) between the
  // data source and the grid; not owned, null removes it. DataSource() and the record indexes stay those
  // of the data source, so the page that owns it does not notice.
  void SetColumnDecorator(QAbstractProxyModel* ADecorator);
  QAbstractProxyModel* ColumnDecorator() const { return FDecorator; }
  TOVLGridProxyModel* Proxy() const { return FProxy; }
  // Maps no rows until the grid is first shown or its rows are asked here (RowCount, the row and record
  // indexes, the top row and the focus set by row or record wake it); its model shows none till then.
  // For a grid made hidden over a large book: the resets of the book cost nothing until it is seen.
  void SetDormantUntilShown() { FProxy->SetDormant(); }

  // Records and rows.
  int RecordCount() const;
  int RowCount() const;
  // -1 for a row outside the grid; -1 for a record that is filtered out.
  int RecordIndexOfRow(int ARowIndex) const;
  int RowIndexOfRecord(int ARecordIndex) const;

  // The focused row's record (-1 without focus). Setting focuses without selecting, scrolls it into view
  // and raises FocusedRecordChanged unless an event guard holds it; -1 clears the focus.
  int FocusedRecordIndex() const;
  void SetFocusedRecordIndex(int ARecordIndex);
  int FocusedRowIndex() const;
  void SetFocusedRowIndex(int ARowIndex);
  // Records of the selected rows, in row order.
  QList<int> SelectedRecordIndexes() const;
  // The first row shown at the top, and scrolling to put a row there.
  int TopRowIndex() const;
  void SetTopRowIndex(int ARowIndex);

  // Null shows every record. The focused record and the selected ones stay focused and selected while
  // they pass.
  void SetRecordFilter(TOVLRecordFilter AFilter);

  // The footer shows AText (a count by default) below the first visible column.
  void SetFooterVisible(bool AVisible);
  bool IsFooterVisible() const;
  // Computes the footer text from the number of shown records; null gives the plain count.
  void SetFooterTextFunction(std::function<QString(int AShownCount)> AFunction);
  TOVLViewFooter* Footer() const { return FFooter; }

  // Typing looks for the next row whose text in AColumn starts with what was typed and focuses that
  // cell; -1 looks in the focused column.
  void SetIncrementalSearchColumn(int AColumn) { FSearchColumn = AColumn; }
  // Rows as high as the lines their record shows (null: one line each, the fast default).
  void SetRowLinesFunction(std::function<int(int ARecordIndex)> ALines);
  // The header's context menu shows and hides columns; the columns of ANotOffered are not offered.
  void OfferColumnChoice(std::set<int> ANotOffered = {});
  // Widens every shown column to its caption (the grid scrolls sideways instead); a caption the user
  // narrows later is elided. Call after the data source is set and before hiding columns, so that the
  // hidden ones keep their width for when they are shown.
  void FitColumnsToCaptions();

  // Hot-tracked row (-1 when the mouse is outside the rows).
  int HotRowIndex() const { return FHotRow; }

 signals:
  // The focused record changed (-1: none).
  void FocusedRecordChanged(int ARecordIndex);

 protected:
  void currentChanged(const QModelIndex& ACurrent, const QModelIndex& APrevious) override;
  void keyboardSearch(const QString& ASearch) override;
  void paintEvent(QPaintEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;
  void showEvent(QShowEvent* AEvent) override;
  void updateGeometries() override;
  bool viewportEvent(QEvent* AEvent) override;

 private:
  void UpdateFooter();
  // Rows get their heights once shown: a hidden grid of a page made at start is refilled as its book is
  // read, and each pass reads the lines of every row.
  void UpdateRowHeights();
  void ApplyRowHeights();

  TOVLGridProxyModel* FProxy;
  QAbstractItemModel* FSource = nullptr;
  QAbstractProxyModel* FDecorator = nullptr;
  TOVLViewFooter* FFooter;
  std::function<QString(int)> FFooterText;
  int FHotRow = -1;
  int FFocusedRecord = -1;
  int FSearchColumn = -1;
  std::function<int(int)> FRowLines;
  bool FRowHeightsStale = false;
};
