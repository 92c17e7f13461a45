#pragma once

// The view objects of the complex reference-book pages: one per view control, offering the same
// operations for a tree list of hierarchy-view nodes and for a grid of the book's items. The page talks
// to whichever view is active through them; the filter panels of the plain tree and grid pages use them
// for their selection handling.
//
//   TTreeListUIHelper helper(tree, 0, page);         // view index 0 keys the page's expand state
//   helper.DoFilter(&filterData, true);              // one pass: expand state, visibility, footer count
//   auto state = helper.GetSelectionState();
//   ...                                               // a change of the book
//   helper.RestoreSelectionState(state, true);        // the same item under the same parent, or none
//
// Nodes are indexes of the tree's data source, rows of the grid are rows as shown. Window thread only.

#include "Shell/PageFormsU.h"

#include <QModelIndex>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class QAbstractItemView;
class TBaseFilterData;
class THierarchyViewItem;
class TOVLGridView;
class TOVLTreeList;

// The options of Select (a set of bits).
enum TClassifierItemFindOption : int {
  // With a parent item given: the first node under another parent.
  cifoSelectFirstAnotherParentItem = 1
};

// Writes the footer text from the summary value (the text starts as the view made it).
using TGetSummaryText = std::function<void(const QVariant& AValue, QString& AText)>;
// The test of one tree node (a node of the tree's data source).
using TTreeNodeFilterFunction = std::function<bool(const QModelIndex& ANode)>;

class TBaseComplexPageFormUIHelper {
 public:
  virtual ~TBaseComplexPageFormUIHelper() = default;
  TBaseComplexPageFormUIHelper(const TBaseComplexPageFormUIHelper&) = delete;
  TBaseComplexPageFormUIHelper& operator=(const TBaseComplexPageFormUIHelper&) = delete;

  // The control's update bracket; the end also refreshes what the view shows.
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  virtual void UpdateUI() = 0;
  virtual void RefreshView() = 0;
  virtual void SelectedNodeMakeVisible() = 0;
  // AFindOptions: TClassifierItemFindOption bits.
  virtual void Select(TBaseClassifierItem* AnItem, TBaseClassifierItem* AParentItem, int AFindOptions,
                      bool ARaiseEvent) = 0;
  virtual void SelectParent() = 0;
  virtual std::shared_ptr<ISelectionData> GetSelection() = 0;
  virtual std::shared_ptr<ISelectionViewState> GetSelectionState() = 0;
  virtual void RestoreSelectionState(const std::shared_ptr<ISelectionViewState>& AState,
                                     bool ACheckParent) = 0;
  virtual void DoFilter(TBaseFilterData* AFilterData, bool AUpdateDataAndFilter) = 0;
  virtual void SelectFirstRow() = 0;
  virtual void SelectItemBeforeDelete() = 0;
  // The footer with the count of shown items (of exactly AClass for a tree), its text from
  // AGetSummaryText when given.
  virtual void AddSummaryFooter(TGetSummaryText AGetSummaryText, TClass AClass) = 0;

 protected:
  TBaseComplexPageFormUIHelper() = default;
  // The nested update bracket of the view: drawing stops at the first begin, the last end refreshes.
  void BeginViewUpdate(QAbstractItemView* AView);
  void EndViewUpdate(QAbstractItemView* AView);

 private:
  int FUpdateCount = 0;
};

// The node to focus before the focused node of a tree is deleted; the reference-book screens install it.
using TNextFocusedNodeForDelete = std::function<QModelIndex(TOVLTreeList* ATreeList)>;
void OVLSetNextFocusedNodeForDelete(TNextFocusedNodeForDelete AFunction);

class TTreeListUIHelper : public TBaseComplexPageFormUIHelper {
 public:
  // APageForm may be none; with one, its serviced class keys the expand state of ATreeListIndex.
  TTreeListUIHelper(TOVLTreeList* ATreeList, int ATreeListIndex, TCustomClassifierPageForm* APageForm);
  ~TTreeListUIHelper() override;

  void BeginUpdate() override;
  void EndUpdate() override;
  void UpdateUI() override;
  void RefreshView() override;
  void SelectedNodeMakeVisible() override;
  void Select(TBaseClassifierItem* AnItem, TBaseClassifierItem* AParentItem, int AFindOptions,
              bool ARaiseEvent) override;
  void SelectParent() override;
  std::shared_ptr<ISelectionData> GetSelection() override;
  std::shared_ptr<ISelectionViewState> GetSelectionState() override;
  void RestoreSelectionState(const std::shared_ptr<ISelectionViewState>& AState, bool ACheckParent) override;
  void DoFilter(TBaseFilterData* AFilterData, bool AUpdateDataAndFilter) override;
  void SelectFirstRow() override;
  void SelectItemBeforeDelete() override;
  void AddSummaryFooter(TGetSummaryText AGetSummaryText, TClass AClass) override;

  // Whether AParentItem may stand as the parent of a node chosen by Select; a page's own tree view class
  // may refuse some.
  virtual bool FilterParent(TBaseClassifierItem* AnItem, TBaseClassifierItem* AParentItem);
  // Whether Select may choose ANode (a node of the data source) holding its item; a page's own tree view
  // class may look at the node's ancestors.
  virtual bool AcceptsSelectNode(const QModelIndex& ANode, TBaseClassifierItem* AnItem) const;

  // One depth-first pass over every node: the remembered expand state of (serviced class,
  // AComplexIndex), the visibility (with a filter: a node with a shown child is shown, else the filter
  // decides; without one visibility stays) and the count of shown leaf items for the footer.
  void ExpandTreeView(int AComplexIndex, const TTreeNodeFilterFunction& AFilterFunction);
  // The same, where a hierarchy view's node (the data source's) can be tested as it is.
  void ExpandTreeView(int AComplexIndex, const TTreeNodeFilterFunction& AFilterFunction,
                      const std::function<bool(THierarchyViewItem* ANode)>& AViewNodeFilter);
  void UpdateUIWithFilter(const TTreeNodeFilterFunction& AFilterFunction);
  void StoreSelection();
  void RestoreSelection();

  static TBaseClassifierItem* GetClassifierItemFromNode(const QModelIndex& ANode);
  QModelIndex GetSelectedNode() const;
  // The shown rows, through expanded nodes only, as decimal text.
  QString GetVisibleNodesCount() const;
  int CountVisibleNode() const;
  // Distinct shown items of the footer's class after the last pass.
  int GetLeafItemCount() const { return FLeafItemCount; }
  TOVLTreeList* TreeList() const { return FTreeList; }

 private:
  void PlaceFooter();
  void FocusAndSelect(const QModelIndex& ANode, bool ARaiseEvent, bool ATakeFocus);

  TOVLTreeList* FTreeList;
  TCustomClassifierPageForm* FPageForm;
  int FTreeListIndex;
  int FSelectedItemHashCode = 0;
  TGetSummaryText FGetSummaryText;
  TClass FLeafItemClass = nullptr;
  int FLeafItemCount = 0;
  bool FFooter = false;
};

class TGridUIHelper : public TBaseComplexPageFormUIHelper {
 public:
  // APageForm's book holds the grid's records (record index = index in the book).
  TGridUIHelper(TOVLGridView* AGrid, TCustomClassifierPageForm* APageForm);
  ~TGridUIHelper() override;

  void BeginUpdate() override;
  void EndUpdate() override;
  void UpdateUI() override;
  void RefreshView() override;
  void SelectedNodeMakeVisible() override;
  // AParentItem and AFindOptions do not apply to a grid.
  void Select(TBaseClassifierItem* AnItem, TBaseClassifierItem* AParentItem, int AFindOptions,
              bool ARaiseEvent) override;
  void SelectParent() override;
  std::shared_ptr<ISelectionData> GetSelection() override;
  std::shared_ptr<ISelectionViewState> GetSelectionState() override;
  void RestoreSelectionState(const std::shared_ptr<ISelectionViewState>& AState, bool ACheckParent) override;
  // The grid's record filter decides; AUpdateDataAndFilter does not apply.
  void DoFilter(TBaseFilterData* AFilterData, bool AUpdateDataAndFilter) override;
  void SelectFirstRow() override;
  void SelectItemBeforeDelete() override;
  // AClass does not apply: the grid counts its shown rows.
  void AddSummaryFooter(TGetSummaryText AGetSummaryText, TClass AClass) override;

  // The item of the book at the row's record; none outside the book.
  TBaseClassifierItem* GetClassifierItemFromRow(int ARowIndex) const;
  int GetSelectedRow() const;
  TOVLGridView* Grid() const { return FGrid; }

 private:
  TBaseClassifier* Book() const;

  TOVLGridView* FGrid;
  TCustomClassifierPageForm* FPageForm;
  TGetSummaryText FGetSummaryText;
};
