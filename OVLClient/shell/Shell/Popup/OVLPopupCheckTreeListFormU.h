#pragma once

// Check tree popups: any number of items of a tree book ticked in a tree list over a hierarchy view,
// optionally with related books' items hung under the tree's items and an empty entry first. In mode
// "Ветка целиком" a tick applies to the node's whole branch, hidden nodes included. The levels variant
// adds "Уровень", which ticks every node of one depth (or every energy object) at once.
//
//   auto* popup = new TOVLPopupCheckTreeList(panel, tree, {}, {}, {});
//   popup->UpdateControl();                          // every item ticked
//   popup->SelectBranch(root);

#include "Classifiers/ViewHelpersU.h"
#include "DataSources/OVLCustomDataSourcesU.h"
#include "Shell/Popup/OVLPopupFormU.h"
#include "platform/widgets/OVLTreeList.h"

#include <QHash>
#include <QSet>

#include <memory>

class QComboBox;
class QGridLayout;
class QLineEdit;
class TOVLCheckComboBox;

// The ticked items over one hierarchy view, and the tree list's model of it: column 0 the name (the
// item's image, retired names and unfocusable parents coloured), column 1 the tick.
class TOVLPopupCheckTreeListDataSource final : public TOVLCustomSimpleHierarchyViewDataSource {
  Q_OBJECT
 public:
  enum { KNameColumn, KCheckColumn };

  TOVLPopupCheckTreeListDataSource(TBaseHierarchyClassifier* ATree, TShouldCopyPredicate AShouldCopyPredicate,
                                   QList<TBaseClassifier*> AListOfRelatedClassifiers,
                                   TIsRelatedPredicate AnIsRelatedPredicate,
                                   TOVLTreeSelectionMode ASelectionMode, bool AShowEmptyItem,
                                   QString AEmptyItemTitle);

  void DoFill();
  void SelectAll();
  void ClearSelection();
  void SelectBranch(THierarchyViewItem* ARootItem);
  // The selection in the view's depth-first order (skipped until sorting is allowed).
  void SortSelectedItems();
  // A tick of the node by mode: one item, or the node with its whole branch.
  void SetValue(THierarchyViewItem* ANode, bool AValue);
  void SetSelection(const QList<TBaseClassifierItem*>& AnItems);

  TOVLSelectedItems* SelectedItems() const { return FSelectedItems.get(); }
  bool IsAllItemsSelected() const { return FView.GetFlatCount() == FSelectedItems->GetCount(); }
  TBaseClassifierItem* EmptyItem() const { return FShowEmptyItem ? FView.GetEmptyItem() : nullptr; }
  THierarchyView& View() { return FView; }
  TBaseHierarchyClassifier* Tree() const { return FTree; }
  TOVLTreeSelectionMode SelectionMode() const { return FSelectionMode; }
  void SetSelectionMode(TOVLTreeSelectionMode AValue);
  bool AllowSortSelectedItems() const { return FAllowSortSelectedItems; }
  void SetAllowSortSelectedItems(bool AValue) { FAllowSortSelectedItems = AValue; }
  bool DisplayFullItemName() const { return FDisplayFullItemName; }
  void SetDisplayFullItemName(bool AValue) { FDisplayFullItemName = AValue; }
  QString NodeText(const THierarchyViewItem* ANode) const;
  // Keys of the related books for the fill (THierarchyView::Fill), so a node's related items are looked
  // up instead of every item being tested at every node.
  void SetParentKeys(QList<TParentKeyFunction> AValue) { FParentKeys = std::move(AValue); }

  // How names are drawn and which nodes can be focused.
  void SetAppearance(bool AHighlightNoActual, bool AllowSelectParent);
  // The views read every node's tick and name again (the shape of the tree is unchanged).
  void AnnounceNodesChanged();

  QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& AIndex) const override;
  // A tick of column 1: SetValue, then NodeTicked.
  bool setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole = Qt::EditRole) override;

 signals:
  // The user ticked or unticked the node in the tree list.
  void NodeTicked(THierarchyViewItem* ANode);

 protected:
  THierarchyView* GetView() const override { return const_cast<THierarchyView*>(&FView); }
  int GetColumnCount() const override { return 2; }
  QVariant GetValueForViewItem(TBaseClassifierItem* AnItem, TBaseClassifierItem* AParentItem, int AColumn,
                               THierarchyViewItem* ANode) const override;

 private:
  void SetBranch(THierarchyViewItem* ANode, bool AValue);
  void Announce(const QModelIndex& AParent);

  std::unique_ptr<TOVLSelectedItems> FSelectedItems;
  THierarchyView FView;
  TBaseHierarchyClassifier* FTree;
  TShouldCopyPredicate FShouldCopyPredicate;
  QList<TBaseClassifier*> FListOfRelatedClassifiers;
  QList<TParentKeyFunction> FParentKeys;
  TIsRelatedPredicate FIsRelatedPredicate;
  TOVLTreeSelectionMode FSelectionMode;
  bool FDisplayFullItemName = false;
  bool FShowEmptyItem;
  QString FEmptyItemTitle;
  bool FAllowSortSelectedItems = false;
  bool FHighlightNoActual = true;
  bool FAllowSelectParent = true;
};

class TOVLPopupCheckTreeList : public TOVLPopup {
  Q_OBJECT
 public:
  static const QStringList& TreeListSelectionModeItems();

  TOVLPopupCheckTreeList(QWidget* AnOwner, TBaseHierarchyClassifier* ATree,
                         TShouldCopyPredicate AShouldCopyPredicate,
                         QList<TBaseClassifier*> AListOfRelatedClassifiers,
                         TIsRelatedPredicate AnIsRelatedPredicate, bool AShowEmptyItem = false,
                         const QString& AEmptyItemTitle = {});
  ~TOVLPopupCheckTreeList() override;

  void SetSelectedItem(TBaseClassifierItem* AnItem) override;
  void SetSelectedItems(const TOVLSelectedItems* AnItems);
  // The data source's list itself: select-all, select-branch and sorting replace it.
  const TOVLSelectedItems* GetSelectedItems() override { return FDataSource->SelectedItems(); }
  // Ticks the nodes the search shows.
  void SelectAll() override;
  void ClearSelection() override;
  void UpdateControl() override;
  void ResetControl() override;
  void SelectBranch(TBaseClassifierItem* ARootItem);

  bool IsAllItemsSelected() const { return FDataSource->IsAllItemsSelected(); }
  bool IsEmptyItemSelected() const;
  bool DisplayFullItemName() const { return FDataSource->DisplayFullItemName(); }
  void SetDisplayFullItemName(bool AValue);
  bool AllowSelectParent() const { return FAllowSelectParent; }
  void SetAllowSelectParent(bool AValue);
  bool HighlightNoActual() const { return FHighlightNoActual; }
  void SetHighlightNoActual(bool AValue);
  TOVLTreeSelectionMode TreeSelectionMode() const;
  void SetTreeSelectionMode(TOVLTreeSelectionMode AValue);
  THierarchyView& View() { return FDataSource->View(); }
  TOVLPopupCheckTreeListDataSource* DataSource() const { return FDataSource.get(); }

  TOVLTreeList* TreeList() const { return lstTreeList; }
  QLineEdit* SearchEdit() const { return edSearch; }
  // The data source's index (column 0) of that view node.
  QModelIndex NodeOf(const THierarchyViewItem* AViewItem) const {
    return FDataSource->IndexOfNode(AViewItem);
  }

  // The buttons of the bottom toolbar.
  virtual void SelectAllClick();
  virtual void ClearAllClick();

 protected:
  void ApplySearch() override;
  void showEvent(QShowEvent* AEvent) override;
  // The user ticked or unticked the node.
  virtual void NodeTicked(THierarchyViewItem* AViewItem);
  QWidget* TopToolbar() const { return FTopToolbar; }
  // Label and box in rows of their own, so that a narrow panel shrinks the boxes instead of cutting them.
  QGridLayout* TopToolbarLayout() const;
  // Tick states and colours from the data source, the tree fully expanded.
  void Refresh();

 private:
  void Rebuild();
  void SelectAllVisible(bool AValue);

  QWidget* FTopToolbar;
  QComboBox* cmbSelectionMode;
  TOVLTreeList* lstTreeList;
  QLineEdit* edSearch;
  std::unique_ptr<TOVLPopupCheckTreeListDataSource> FDataSource;
  bool FAllowSelectParent = true;
  bool FHighlightNoActual = true;
  int FUpdating = 0;
};

enum TTreeListLevel { tllOne, tllTwo, tllThree, tllFour, tllEnergyObject };
using TTreeListLevels = QSet<TTreeListLevel>;

class TOVLPopupCheckTreeListWithLevels final : public TOVLPopupCheckTreeList {
  Q_OBJECT
 public:
  TOVLPopupCheckTreeListWithLevels(QWidget* AnOwner, TBaseHierarchyClassifier* ATree,
                                   TShouldCopyPredicate AShouldCopyPredicate,
                                   QList<TBaseClassifier*> AListOfRelatedClassifiers,
                                   TIsRelatedPredicate AnIsRelatedPredicate, TTreeListLevels ALevels);

  void UpdateControl() override;
  void SelectAll() override;
  void ClearSelection() override;
  void SelectAllClick() override;
  void ClearAllClick() override;

  TOVLCheckComboBox* LevelBox() const { return ccmbLevel; }

 protected:
  void NodeTicked(THierarchyViewItem* AViewItem) override;
  void changeEvent(QEvent* AEvent) override;

 private:
  // Each entry ticked exactly when its level counts as selected.
  void MarkLevels();
  bool IsLevelSelected(int ATag) const;
  void LevelsChanged();
  void SetLevelsChecked(bool AValue);

  TOVLCheckComboBox* ccmbLevel;
  TTreeListLevels FLevels;
  QList<bool> FLevelStates;  // the entries' states before the user's last toggle
  int FMarking = 0;
};
