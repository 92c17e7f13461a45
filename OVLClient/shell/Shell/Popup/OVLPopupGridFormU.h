#pragma once

// Single-choice popups: one item of a book (or none, where the owner allows it, shown as "-"), from a
// flat list (TOVLPopupGrid) or the book's tree (TOVLPopupTreeList). Typing narrows the list at once; a
// click or Enter chooses and closes. The book button opens the book's whole page in a modal window,
// after which the popup reloads.
//
//   auto* popup = new TOVLPopupGrid(form, TOVLExecutionClassifier::ClassInfo(), {}, true, {}, true, false);
//   popup->AttachToPopupEdit(edit);
//   popup->UpdateControl();
//   popup->SetSelectedItem(card->GetExecution());

#include "Classifiers/ViewHelpersU.h"
#include "Shell/Popup/OVLPopupFormU.h"
#include "platform/widgets/OVLTreeList.h"

#include <QAbstractItemModel>

#include <memory>
#include <vector>

class QLineEdit;
class QToolButton;

// The grid's rows and its model of them, read-only: every column shows the row's text ("-" for the
// empty entry); column 0 is hidden in the grid.
class TOVLPopupGridDataSource final : public TOVLPopupListModel {
  Q_OBJECT
 public:
  enum { KCheckColumn, KIdentifierColumn, KColumnCount };

  TOVLPopupGridDataSource(TClass AClassifierClass, TOVLItemFilter AFilter, TOVLItemComparison AComparer);

  // Rows: the book's items passing the filter and containing the search text (case ignored), sorted;
  // the empty entry first when allowed and no search is active. One reset of the views.
  void DoFill(bool AnAllowNullFlag, const QString& ASearchText);
  QString GetText(int ARow) const;
  int GetRecordCount() const { return FList->GetCount(); }
  TBaseClassifierItem* GetItem(int ARow) const { return FList->GetItem(ARow); }
  int IndexOf(const TBaseClassifierItem* AnItem) const { return FList->IndexOf(AnItem); }
  bool DisplayFullItemName() const { return FDisplayFullItemName; }
  void SetDisplayFullItemName(bool AValue) { FDisplayFullItemName = AValue; }
  TClass ClassifierClass() const { return FClassifierClass; }

 protected:
  int RecordCount() const override { return FList->GetCount(); }
  int ColumnCount() const override { return KColumnCount; }
  TBaseClassifierItem* RecordItem(int ARecord) const override { return FList->GetItem(ARecord); }
  QVariant CellValue(int ARecord, int AColumn, int ARole) const override;

 private:
  bool FDisplayFullItemName = false;
  QString FSearchText;
  TClass FClassifierClass;
  TOVLItemComparison FComparer;
  TOVLItemFilter FFilter;
  std::unique_ptr<TOVLSelectedItems> FList;
};

class TOVLPopupGrid final : public TOVLPopup {
  Q_OBJECT
 public:
  TOVLPopupGrid(QWidget* AnOwner, TClass AClassifierClass, TOVLItemFilter AFilter, bool AnAllowNullFlag,
                TOVLItemComparison AComparer, bool AClassifierPopupVisible,
                bool ADontClearSelectedItemOnMouseDown);
  ~TOVLPopupGrid() override;

  void SetSelectedItem(TBaseClassifierItem* AnItem) override;
  // The same list for the popup's whole life.
  const TOVLSelectedItems* GetSelectedItems() override { return FSelectedItems.get(); }
  void SelectAll() override {}
  void ClearSelection() override;
  void UpdateControl() override;
  // Refills with the current search text, the choice kept.
  void UpdateData();
  void ResetControl() override;

  bool DisplayFullItemName() const { return FDataSource->DisplayFullItemName(); }
  void SetDisplayFullItemName(bool AValue);
  bool AllowHotTrack() const { return FAllowHotTrack; }
  void SetAllowHotTrack(bool AValue) { FAllowHotTrack = AValue; }
  void SetIsActiveViewItemForPageForm(std::function<bool(TBaseClassifierItem*)> APredicate) {
    FIsActiveViewItemForPageForm = std::move(APredicate);
  }
  int HighlightedRecordIndex() const { return FHighlightedRecordIndex; }

  TOVLGridView* Grid() const { return grdDataView; }
  QLineEdit* SearchEdit() const { return edtSearch; }
  QToolButton* ClassifierPopupButton() const { return btnClassifierPopup; }

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

 private:
  void Fill();
  void Choose(TBaseClassifierItem* AnItem, bool AnyRow);
  void SetHighlighted(int ARow);

  TOVLGridView* grdDataView;
  QLineEdit* edtSearch;
  QToolButton* btnClassifierPopup;
  std::unique_ptr<TOVLPopupGridDataSource> FDataSource;
  int FHighlightedRecordIndex = -1;
  bool FAllowNullFlag;
  QString FSearchText;
  std::unique_ptr<TOVLSelectedItems> FSelectedItems;
  std::function<bool(TBaseClassifierItem*)> FIsActiveViewItemForPageForm;
  bool FAllowHotTrack = true;
  bool FClassifierPopupVisible;
  bool FDontClearSelectedItemOnMouseDown;
};

// (item, column, value): supplies every cell value of the tree when given.
using TGetDisplayValueFunc = std::function<void(TBaseClassifierItem* AnItem, int AColumn, QVariant& AValue)>;

// The tree's model: the view's roots, preceded by an entry holding nothing when the empty choice is
// allowed ("-"), each node's children below it, ordered by the comparer when one is given.
class TOVLPopupTreeListDataSource final : public QAbstractItemModel {
  Q_OBJECT
 public:
  TOVLPopupTreeListDataSource(TClass AClassifierClass, TShouldCopyPredicate AFilter, bool AnAllowNullFlag,
                              TGetDisplayValueFunc AOnGetDisplayValueFunc);
  ~TOVLPopupTreeListDataSource() override;

  // Refills the view from the book and orders the nodes; one reset of the views.
  void Fill(const TOVLItemComparison& AComparer);
  THierarchyView& View() { return FView; }
  bool DisplayFullItemName() const { return FDisplayFullItemName; }
  void SetDisplayFullItemName(bool AValue) { FDisplayFullItemName = AValue; }
  // Nodes with children drawn in gray and not selectable while false.
  void SetAllowSelectParent(bool AValue) { FAllowSelectParent = AValue; }
  TClass ClassifierClass() const { return FClassifierClass; }

  // The node's item; none for the empty entry and the invalid index.
  TBaseClassifierItem* ItemOf(const QModelIndex& ANode) const;
  bool IsEmptyEntry(const QModelIndex& ANode) const;
  bool HasChildren(const QModelIndex& ANode) const;
  // The first node holding the item, depth first; invalid for none or when no node holds it.
  QModelIndex IndexOfItem(const TBaseClassifierItem* AnItem) const;

  QModelIndex index(int ARow, int AColumn, const QModelIndex& AParent = {}) const override;
  QModelIndex parent(const QModelIndex& AChild) const override;
  int rowCount(const QModelIndex& AParent = {}) const override;
  int columnCount(const QModelIndex& AParent = {}) const override;
  QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& AIndex) const override;

 private:
  struct TNode {
    THierarchyViewItem* ViewItem = nullptr;  // none for the empty entry
    TNode* Parent = nullptr;
    int Row = 0;
    std::vector<TNode*> Children;
  };
  TNode* NodeOf(const QModelIndex& AIndex) const { return static_cast<TNode*>(AIndex.internalPointer()); }
  const std::vector<TNode*>& ChildrenOf(const QModelIndex& AParent) const;
  QString NodeText(const TNode* ANode, int AColumn) const;

  bool FDisplayFullItemName = false;
  THierarchyView FView;
  TShouldCopyPredicate FFilter;
  TClass FClassifierClass;
  bool FAllowNullFlag;
  TGetDisplayValueFunc FOnGetDisplayValueFunc;
  bool FAllowSelectParent = true;
  std::vector<std::unique_ptr<TNode>> FNodes;
  std::vector<TNode*> FRoots;
  QHash<const TBaseClassifierItem*, TNode*> FFirstNodes;
};

class TOVLPopupTreeList final : public TOVLPopup {
  Q_OBJECT
 public:
  TOVLPopupTreeList(QWidget* AnOwner, TClass AClassifierClass, TShouldCopyPredicate AFilter,
                    bool AnAllowNullFlag, TOVLItemComparison AComparer,
                    TGetDisplayValueFunc AOnGetDisplayValueFunc = {});
  ~TOVLPopupTreeList() override;

  void SetSelectedItem(TBaseClassifierItem* AnItem) override;
  const TOVLSelectedItems* GetSelectedItems() override { return FSelectedItems.get(); }
  void SelectAll() override {}
  void ClearSelection() override;
  void UpdateControl() override;
  void ResetControl() override;

  bool DisplayFullItemName() const { return FDataSource->DisplayFullItemName(); }
  void SetDisplayFullItemName(bool AValue) { FDataSource->SetDisplayFullItemName(AValue); }
  bool AllowSelectParent() const { return FAllowSelectParent; }
  void SetAllowSelectParent(bool AValue);

  TOVLTreeList* TreeList() const { return lstTreeList; }
  TOVLPopupTreeListDataSource* DataSource() const { return FDataSource.get(); }
  QLineEdit* SearchEdit() const { return edtSearch; }

 protected:
  void showEvent(QShowEvent* AEvent) override;
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

 private:
  void Clicked();
  // The focused node's item (none without one, or for the empty entry) becomes the choice; closes.
  void ChooseFocused();

  TOVLTreeList* lstTreeList;
  QLineEdit* edtSearch;
  QToolButton* btnClassifierPopup;
  std::unique_ptr<TOVLPopupTreeListDataSource> FDataSource;
  std::unique_ptr<TOVLSelectedItems> FSelectedItems;
  bool FCanClose = true;
  bool FAllowSelectParent = true;
  TOVLItemComparison FComparer;
};
