#pragma once

// The one page of the complex books: tree tabs over hierarchy views and a list tab over the book, each
// with its column table, the footer counting the book's items shown, and the tab change that keeps the
// selection. A book's page adds its tabs in its constructor and says how each view is filled:
//
//   AddTreeTab(u"По территории"_s, u"tlTerritory"_s, territorySource, [this] { FTerritory.Fill(); });
//   AddGridTab(u"Список"_s, u"gvList"_s, listSource);
//   FinishTabs();                            // layouts restored, the first tab active
//
// Layouts of every view are restored when the tabs are finished and stored when the page goes.
//
// A tree on a tab not shown is refilled when it is next shown or asked for (Tree, TreeSource), not at
// every change of data: until then nothing reads it. Trees another model reads through (a column
// decorator) and the trees of a page hosted elsewhere than the main window are refilled at once.

#include "ClassifierScreens/OVLComplexViewDataSourcesU.h"
#include "Shell/CustomComplexPageFormU.h"

#include <QList>

#include <functional>

class QTabWidget;
class TOVLGridView;
class TOVLTreeList;

class TOVLComplexClassifierPageForm : public TCustomComplexPageForm {
  OVL_CLASS(TOVLComplexClassifierPageForm)
 public:
  // ALeafClass: the book's item class; the tree footers count it and its nodes never expand.
  explicit TOVLComplexClassifierPageForm(TClass ALeafClass, QWidget* AParent = nullptr);
  ~TOVLComplexClassifierPageForm() override;

  int GetTreeViewIndex() override { return FActiveIndex; }
  QAbstractItemView* GetActiveUIComponent() override;
  bool CanItemExpand(TBaseClassifierItem* AnItem) override;
  // Trees not shown lose their focus; every view is refilled and read again (a tree not shown when it is
  // next shown or asked for).
  void UpdateDataSources() override;
  // The footer, the views refilled, then the filter.
  void UpdateUI() override;

  QTabWidget* Tabs() const { return pcViews; }
  int GetActiveIndex() const { return FActiveIndex; }
  int GetTreeCount() const { return static_cast<int>(FTrees.size()); }
  // The tree of a tab and its source, refilled first when a change of data has not reached them yet.
  TOVLTreeList* Tree(int AnIndex);
  TOVLCustomSimpleHierarchyViewDataSource* TreeSource(int AnIndex);
  TOVLGridView* Grid() const { return FGrid; }
  TOVLComplexGridDataSource* GridSource() const { return FGridSource; }
  // Whether the active view is the list grid.
  bool IsGridActive() const { return FActiveIndex == GetTreeCount(); }

 protected:
  // The source and the view it reads are the page's (the source a child of the page).
  void AddTreeTab(const QString& ACaption, const QString& AName,
                  TOVLCustomSimpleHierarchyViewDataSource* ASource, std::function<void()> AFill);
  void AddGridTab(const QString& ACaption, const QString& AName, TOVLComplexGridDataSource* ASource);
  void FinishTabs();
  // The tree of the tab reads another source (the selection variant of a view).
  void SetTreeSource(int AnIndex, TOVLCustomSimpleHierarchyViewDataSource* ASource,
                     std::function<void()> AFill);
  // The tab showing the source is refilled first when a change of data has not reached it yet.
  void RefillIfStale(const TOVLCustomSimpleHierarchyViewDataSource* ASource);

 private:
  struct TTreeTab {
    TOVLTreeList* Tree;
    TOVLCustomSimpleHierarchyViewDataSource* Source;
    std::function<void()> Fill;
    // The data changed since the tree's last refill (it was not shown then).
    bool Stale = false;
  };
  bool eventFilter(QObject* AWatched, QEvent* AnEvent) override;
  void TabChanged(int AnIndex);
  void Refill(int AnIndex);
  void RefillIfStale(int AnIndex);
  // Whether the refill of a tree not shown may wait until it is shown or asked for.
  bool CanWaitToRefill(int AnIndex) const;
  void SetViewsUpdating(bool AnUpdating);
  void AddFooter();

  TClass FLeafClass;
  QTabWidget* pcViews;
  QList<TTreeTab> FTrees;
  TOVLGridView* FGrid = nullptr;
  TOVLComplexGridDataSource* FGridSource = nullptr;
  int FActiveIndex = 0;
  // The tree a tab change being made has refilled as it was shown (-1: none).
  int FRefilledForTabChange = -1;
  bool FLayoutsRestored = false;
};
