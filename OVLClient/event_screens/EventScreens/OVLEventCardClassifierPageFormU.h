#pragma once

// The events page "События": the event cards listed by the list provider in a read-only master grid,
// the function cards of the focused card in the detail grid below it. The filter panels fill the
// page's two filter data and call ApplyFilter; the page itself never edits a card (the commands do).
// Shown with no card focused, it focuses and selects the first row as the grid shows it.
//
//   auto* page = static_cast<TOVLEventCardClassifierForm*>(controller->GetActivePage());
//   page->FFilterData->SetInternalNumber(42);
//   page->FFilterData->SetEnabled(true);
//   page->ApplyFilter();                 // the focused card stays focused while it is listed
//
// Window thread only.

#include "EventCards/OVLEventCardClassifierU.h"
#include "EventCards/OVLEventCardFilterDataU.h"
#include "EventScreens/OVLEventCardPageDataSourcesU.h"
#include "Shell/PageFormsU.h"

#include <memory>

class QSplitter;
class TOVLGridView;

class TOVLEventCardClassifierForm final : public TCustomClassifierPageForm {
  OVL_CLASS(TOVLEventCardClassifierForm)
 public:
  explicit TOVLEventCardClassifierForm(QWidget* AParent = nullptr);
  ~TOVLEventCardClassifierForm() override;

  static TClass ServicedClass() { return TOVLEventCards::ClassInfo(); }
  static QString GetName();
  static TClass GetPageFormGroupClass() { return TOVLEventsPageFormGroup::ClassInfo(); }
  static QString ResourceID();
  static int SortOrder() { return 19; }

  // Showing the cards changes no reference book.
  bool IsClassifierChangingPage() const override { return false; }
  void UpdateData(bool AReloadFromDatabase) override;
  void UpdateUI() override { ApplyFilter(); }
  // The focused card's sub-cards all listed again (the extended filter aside).
  void UpdateDataWithUpdateUI() override;
  // Lists the cards that pass the enabled filters; the focused card stays focused while listed.
  void ApplyFilter();

  // With a card: exactly its row focused and selected, or nothing when the filter hides it; with none,
  // both grids lose focus and selection.
  void Select(TBaseClassifierItem* AnItem, TBaseClassifierItem* AParentItem, bool ARaiseEvent,
              int AFindOptions) override;
  using TCustomClassifierPageForm::Select;
  void NavigateTo(TBaseClassifierItem* AnItem) override;
  // The item of the active grid's focused row: the card, or the function card in the detail grid.
  std::shared_ptr<ISelectionData> GetSelection() override;
  TBaseClassifierItem* GetSelection(TOVLGridView* AView) const;
  // The grid that had the focus last (the master grid at first).
  TOVLGridView* GetActiveUIComponent() const;
  // The cards of the selected rows of the active grid, in selection order; owned by the caller.
  std::unique_ptr<TOVLBaseItemList<TOVLEventCard>> GetMultiSelection() const;

  // How often the footer was rebuilt (it is, when the page is shown after a reference-book page).
  int FooterBuildCount() const { return FFooterBuildCount; }

  QSplitter* grdData;
  TOVLGridView* grdViewEventCard;
  TOVLGridView* grdViewFunctionCard;
  TOVLEventCardGridDataSource* dsEventCard;
  TOVLFunctionCardDataSource* dsFunctionCard;
  std::unique_ptr<TOVLEventCardFilterData> FFilterData;
  std::unique_ptr<TOVLEventCardExtendedFilterData> FExtendedFilterData;
  int FSelectedCardId = 0;
  QString FTableMasterInitSettingsIdent;
  QString FTableDetailInitSettingsIdent;

 protected:
  void showEvent(QShowEvent* AnEvent) override;
  bool eventFilter(QObject* AWatched, QEvent* AnEvent) override;

 private:
  void DoUpdateUI();
  void StoreSelection();
  void RestoreSelection();
  void FocusFirstRowWhenNone();
  void RebuildFooter();
  void ShowDetailOf(int ARecordIndex);

  TOVLGridView* FActiveView;
  int FFooterBuildCount = 0;
};
