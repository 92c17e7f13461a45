#pragma once

// The base of the complex reference-book pages (energy objects, primary equipment, device functions,
// devices): one book in several views on tabs, tree lists that group the items and a plain grid. The page
// keeps one view object per view control and routes selection, filtering, refreshing and the footer to
// the active one; it holds the criteria of its filter panel (created and freed by the concrete page),
// keeps the docked edit-values form in step with the selection, and remembers expanded nodes per view.
// Also here: the base of their filter panels and of their edit-values forms.
//
//   class TOVLEnergyObjectPageForm final : public TCustomComplexPageForm {
//     TOVLEnergyObjectPageForm() {
//       FFilterData = new TOVLEnergyObjectFilterData();        // freed by the page's destructor
//       FGrid->SetRecordFilter([this](int ARecord, const QModelIndex&) {
//         return DoFilterDataControllerRecord(ARecord);
//       });
//       connect(FTerritoryTree, &TOVLTreeList::FocusedNodeChanged, this,
//               [this] { RefreshCommandsAndEditValues(); });
//       connect(FTerritoryTree, &TOVLTreeList::NodeExpandedChanged, this,
//               [this](const QModelIndex& ANode, bool AnExpanded) { SetNodeExpanded(ANode, 0, AnExpanded);
//               });
//     }
//     QAbstractItemView* GetActiveUIComponent() override { return FTabs->currentIndex() == 0 ? ... }
//     ...
//   };
//
// Nodes of the page's tree lists are hierarchy-view nodes (record handle: the view item). Window thread
// only.

#include "Classifiers/OVLBookRegistryGenerationU.h"
#include "Shell/ComplexPageUIHelpersU.h"
#include "Shell/CustomFilterFormU.h"
#include "Shell/PageFormsU.h"

#include <QPointer>

#include <memory>
#include <unordered_map>

class QAbstractItemView;
class TBaseFilterData;
class TOVLCustomSimpleHierarchyViewDataSource;
class TOVLPopupEdit;

// A page of type cftPopup serves inside a select dialog and leaves the edit-values form alone.
enum class TCustomFormType { cftMain, cftPopup };
enum class TComplexUIComponentType { ctTreeList, ctGrid };

class TCustomComplexPageForm : public TCustomClassifierPageForm {
  OVL_CLASS(TCustomComplexPageForm)
 public:
  explicit TCustomComplexPageForm(QWidget* AParent = nullptr);
  ~TCustomComplexPageForm() override;

  // DoFilter(true).
  void UpdateUI() override;
  // Re-reads the book from the database when asked, then the page refills its views.
  void UpdateData(bool AReloadFromDatabase) override;
  // The active view focuses its first row.
  void OnOpenFromMainMenu() override;
  void Select(TBaseClassifierItem* AnItem, TBaseClassifierItem* AParentItem, bool ARaiseEvent,
              int AFindOptions) override;
  std::shared_ptr<ISelectionData> GetSelection() override;
  using TCustomClassifierPageForm::Select;
  void NavigateTo(TBaseClassifierItem* AnItem) override;

  // The index of the active tree view (it keys the view's expand state).
  virtual int GetTreeViewIndex() = 0;
  // The control of the active view: a tree list or the grid.
  virtual QAbstractItemView* GetActiveUIComponent() = 0;
  // Whether the expanded state of the item's node is remembered.
  virtual bool CanItemExpand(TBaseClassifierItem* AnItem) = 0;
  // Refill the views' data (hierarchy views) from the book.
  virtual void UpdateDataSources() = 0;
  // A tree-list view object for a tree list, else a grid view object.
  virtual std::unique_ptr<TBaseComplexPageFormUIHelper> CreateHelper(QAbstractItemView* AComponent);

  // The view object of the active view, made on first use; none without an active view.
  TBaseComplexPageFormUIHelper* UIHelper();
  TComplexUIComponentType GetActiveUIComponentType();

  void BeginUpdate();
  void EndUpdate();
  void RefreshView();
  void SelectParent();
  void SelectItemBeforeDelete();
  void DeselectAll();
  // The active view applies the page's criteria, shows its focused node and the edit-values form follows.
  void DoFilter(bool AUpdateDataAndFilter);
  // While held, DoFilter does nothing: the page controller holds it while the filter panel is reset
  // just before the page's UpdateUI, which filters the views anew anyway.
  void SetFilterHeld(bool AHeld) { FFilterHeld = AHeld; }
  // Set by the page controller between UpdateData, which has just refilled the views, and the UpdateUI
  // that follows it at once: that UpdateUI need not refill them again.
  void SetViewsJustFilled(bool AFilled) { FViewsJustFilled = AFilled; }
  bool ViewsJustFilled() const { return FViewsJustFilled; }
  // The record test the page gives its grid: the book's item at ARecordIndex against the criteria while
  // they are enabled.
  bool DoFilterDataControllerRecord(int ARecordIndex) const;

  // Around changes of the book: the view state and the selection, then back (the item under the same
  // parent when ACheckParent).
  void SaveSelection();
  void RestoreSelection(bool ACheckParent);
  void RefreshCommandsAndEditValues();
  void UpdateEditValueForm();
  void ShowEditValueForm();
  // Remembers the node's expanded state for (serviced class, AComplexIndex) when CanItemExpand.
  void SetNodeExpanded(const QModelIndex& ANode, int AComplexIndex, bool AIsExpanded);
  void ExpandTreeView(int AComplexIndex);
  bool TryGetActiveTreeListDataSource(TOVLCustomSimpleHierarchyViewDataSource*& ADataSource);
  static TBaseClassifierItem* GetClassifierItemFromNode(const QModelIndex& ANode);

  // The footer text: the distinct shown items of the tree footer's class, or the grid's own count.
  void GetSummaryText(const QVariant& AValue, QString& AText);
  template <class T>
  void AddSummaryFooter() {
    if (TBaseComplexPageFormUIHelper* helper = UIHelper())
      helper->AddSummaryFooter(
          [this](const QVariant& AValue, QString& AText) { GetSummaryText(AValue, AText); }, T::ClassInfo());
  }

  TCustomFormType GetFormType() const { return FFormType; }
  void SetFormType(TCustomFormType AValue) { FFormType = AValue; }
  TBaseFilterData* GetFilterData() const { return FFilterData; }
  const std::shared_ptr<ISelectionViewState>& GetSavedSelectionState() const { return FSelectionState; }

 protected:
  void showEvent(QShowEvent* AnEvent) override;

  // The page's criteria: the concrete page creates them and frees them in its destructor.
  TBaseFilterData* FFilterData = nullptr;

 private:
  TCustomFormType FFormType = TCustomFormType::cftMain;
  bool FFilterHeld = false;
  bool FViewsJustFilled = false;
  std::shared_ptr<ISelectionViewState> FSelectionState;
  std::shared_ptr<ISelectionData> FSelection;
  std::unordered_map<const QAbstractItemView*, std::unique_ptr<TBaseComplexPageFormUIHelper>> FUIHelpers;
  // The book the record test reads: the grid asks once per row, 300000 times a pass.
  mutable TOVLKeptBook FRecordBook;
};

// The filter panel of a complex page: it fills the page's criteria and has the page filter again.
class TCustomComplexFilterForm : public TCustomFilterForm {
  OVL_CLASS(TCustomComplexFilterForm)
 public:
  explicit TCustomComplexFilterForm(QWidget* AParent = nullptr);

  // The linked page when one is set, else the active page when it is a complex page.
  bool TryGetActivePage(TCustomComplexPageForm*& AForm) const;
  void SetLinkedPageForm(TCustomComplexPageForm* APage) { FLinkedPageForm = APage; }

  void TurnFilterOn() override;
  void TurnFilterOff() override;
  // The popup behind the popup edit refreshes its items.
  static void UpdatePopupEdit(TOVLPopupEdit* AControl);

 protected:
  // Copy the panel's controls into the criteria.
  virtual void FillFilterData(TBaseFilterData* AFilterData) = 0;
  void DoFillFilterData() override;

 private:
  QPointer<TCustomComplexPageForm> FLinkedPageForm;
};

// Called by the edit-values forms of the complex pages after they changed an item: the page shows the
// change, and turns its filter off instead of hiding the item when it no longer passes.
void OVLUpdateComplexPageForm(TCustomEditValuesForm* AForm, const std::shared_ptr<ISelectionData>& ASelection,
                              bool ACheckParent, bool AUpdateTree);

// The edit-values form of a complex page over items of exactly class T.
template <class T>
class TCustomComplexEditValuesForm : public TCustomEditValuesForm {
 public:
  using TCustomEditValuesForm::TCustomEditValuesForm;

  T* GetItem() const { return FSelectionData ? static_cast<T*>(FSelectionData->GetItem()) : nullptr; }
  bool GetHasSelectedItem() const { return FSelectionData && FSelectionData->GetItem(); }
  // Kept only for an item of exactly class T (a subclass clears it too).
  void SetSelectionData(const std::shared_ptr<ISelectionData>& AValue) {
    if (!AValue || !AValue->GetItem() || AValue->GetItem()->ClassName() != T::ClassInfo()->Name())
      FSelectionData.reset();
    else
      FSelectionData = AValue;
  }
  const std::shared_ptr<ISelectionData>& GetSelectionData() const { return FSelectionData; }
  void UpdatePageForm(const std::shared_ptr<ISelectionData>& ASelection, bool ACheckParent,
                      bool AUpdateTree) {
    OVLUpdateComplexPageForm(this, ASelection, ACheckParent, AUpdateTree);
  }

 protected:
  std::shared_ptr<ISelectionData> FSelectionData;
};
