/*
 * Shows event cards in a master grid and the function cards of the focused one in a detail grid
 * below it. Filtering goes through ApplyFilter and DoUpdateUI to the event card data provider,
 * whose list the master grid's record indexes refer to; the focused card is carried across by its
 * ID. Record indexes and visible rows are separate numberings, so code that touches the selection
 * model converts between them first. The grid that last had the focus is the active one, and it
 * decides what the selection methods return.
 */
#include "EventScreens/OVLEventCardClassifierPageFormU.h"

#include "Common/OVLCoreU.h"
#include "Common/OVLDebugU.h"
#include "EventCards/OVLEventCardDataProviderU.h"
#include "Shell/OVLClassifierChangesCheckerU.h"
#include "Shell/OVLPageFormControllerU.h"

#include "platform/db/OVLDbConnection.h"  // the core holds a connection
#include "platform/widgets/OVLGridView.h"
#include "platform/widgets/OVLLayoutStorage.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <set>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TOVLEventCardClassifierForm, TCustomClassifierPageForm)

namespace {

// The look of both grids: white bold header, white and light blue rows, blue selection with black text.
void StyleGrid(TOVLGridView* AGrid) {
  QPalette palette = AGrid->palette();
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::AlternateBase, QColor(243, 251, 254));
  palette.setColor(QPalette::Highlight, QColor(163, 196, 237));
  palette.setColor(QPalette::HighlightedText, Qt::black);
  AGrid->setPalette(palette);
  AGrid->setAlternatingRowColors(true);
  AGrid->horizontalHeader()->setStyleSheet(
      u"QHeaderView::section { background-color: white; color: black; font-weight: bold; "
      u"border: none; border-right: 1px solid #d0d0d0; border-bottom: 1px solid #d0d0d0; padding: 2px; }"_s);
  AGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  AGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Several rows can be selected at once, which GetMultiSelection relies on.
  AGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

// Hidden columns and widths before a stored layout is restored; a column is never narrower than its
// caption.
void SetDefaultColumns(TOVLGridView* AGrid, const std::set<int>& AHidden, const QList<int>& AWidths) {
  QHeaderView* header = AGrid->horizontalHeader();
  // value() gives 0 past the end of the list, so a missing or zero width falls back to the
  // caption's own. A width of 118 stays 118 over a caption that needs 90, and becomes 130 when the
  // caption needs 130.
  for (int column = 0; column < header->count(); ++column)
    header->resizeSection(column, std::max(AWidths.value(column), header->sectionSizeHint(column)));
  // Hiding follows sizing because the size hint of a hidden section is 0. Done in this order, a
  // hidden column already has a fitting width when the user shows it.
  for (int column : AHidden) header->setSectionHidden(column, true);
}

}  // namespace

QString TOVLEventCardClassifierForm::GetName() { return u"События"_s; }

QString TOVLEventCardClassifierForm::ResourceID() { return u"IDB_EVENT_CARD_32X32"_s; }

TOVLEventCardClassifierForm::TOVLEventCardClassifierForm(QWidget* AParent)
    : TCustomClassifierPageForm(AParent),
      FFilterData(std::make_unique<TOVLEventCardFilterData>()),
      FExtendedFilterData(std::make_unique<TOVLEventCardExtendedFilterData>()) {
  setObjectName(u"OVLEventCardClassifierForm"_s);
  // Both keys are built from the object name set above. The destructor stores the layouts under
  // the same keys, so changing the name loses the layouts users have saved.
  FTableMasterInitSettingsIdent = objectName() + u"Master"_s;
  FTableDetailInitSettingsIdent = objectName() + u"Detail"_s;

  grdData = new QSplitter(Qt::Vertical, this);
  grdData->setObjectName(u"grdData"_s);
  grdViewEventCard = new TOVLGridView(grdData);
  grdViewEventCard->setObjectName(u"grdViewEventCard"_s);
  grdViewFunctionCard = new TOVLGridView(grdData);
  grdViewFunctionCard->setObjectName(u"grdViewFunctionCard"_s);
  grdData->addWidget(grdViewEventCard);
  grdData->addWidget(grdViewFunctionCard);
  grdData->setStretchFactor(0, 3);
  grdData->setStretchFactor(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(grdData);
  // The host focuses the page once it is shown: the keys go to the cards at once.
  setFocusProxy(grdViewEventCard);

  dsEventCard = new TOVLEventCardGridDataSource(this);
  dsFunctionCard = new TOVLFunctionCardDataSource(this);
  // The sources are attached before the column defaults and signal connections: the header takes
  // its columns from the model, and setting a model on a Qt view replaces its selection model.
  grdViewEventCard->SetDataSource(dsEventCard);
  grdViewFunctionCard->SetDataSource(dsFunctionCard);
  // Only the master grid sorts by the comparer; the detail keeps the card's order.
  grdViewFunctionCard->setSortingEnabled(false);
  StyleGrid(grdViewEventCard);
  StyleGrid(grdViewFunctionCard);
  using TMaster = TOVLEventCardGridDataSource;
  using TDetail = TOVLFunctionCardDataSource;
  // Widths go by column position, hidden columns included, so a new column in the source shifts
  // the meaning of this list.
  SetDefaultColumns(grdViewEventCard,
                    {TMaster::clmnExternalNumber, TMaster::clmnManagingOrganization,
                     TMaster::clmnDispatchingOrganization, TMaster::clmnDescription},
                    {118, 0, 165, 86, 0, 0, 77, 76, 77, 67, 74});
  SetDefaultColumns(grdViewFunctionCard,
                    {TDetail::clmnDetailShortCircuitForm, TDetail::clmnDetailShortCircuitPlace,
                     TDetail::clmnDetailActuatedStageNumber, TDetail::clmnDetailActuationCount,
                     TDetail::clmnDetailStaffCulpabilities, TDetail::clmnDetailCulpableOrganization,
                     TDetail::clmnDetailTechnicalReason, TDetail::clmnDetailRegistrationGroup,
                     TDetail::clmnDetailExecution},
                    {});
  grdViewEventCard->OfferColumnChoice();
  grdViewFunctionCard->OfferColumnChoice({TDetail::clmnDetailActuatedStageNumber,
                                          TDetail::clmnDetailRegistrationGroup,
                                          TDetail::clmnDetailExecution});
  // Restored after the defaults, so that a stored layout overrides them.
  TDisplaySettingStoreService::Restore(grdViewEventCard, FTableMasterInitSettingsIdent);
  TDisplaySettingStoreService::Restore(grdViewFunctionCard, FTableDetailInitSettingsIdent);

  // Set before the event filters are installed, so there is an active grid from the start, even if
  // neither has had the focus.
  FActiveView = grdViewEventCard;
  grdViewEventCard->installEventFilter(this);
  grdViewFunctionCard->installEventFilter(this);
  // The detail follows the focused card, whatever moved the focus.
  connect(grdViewEventCard->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] { ShowDetailOf(grdViewEventCard->FocusedRecordIndex()); });
  // Needed besides currentRowChanged, because a Qt selection model drops its current index on a
  // model reset without emitting that signal.
  connect(dsEventCard, &QAbstractItemModel::modelReset, this,
          [this] { ShowDetailOf(grdViewEventCard->FocusedRecordIndex()); });
  const auto refresh = [] {
    if (TOVLPageFormController::HasInstance()) OVLPageFormController()->RefreshCommands();
  };
  connect(grdViewEventCard, &TOVLGridView::FocusedRecordChanged, this, refresh);
  connect(grdViewFunctionCard, &TOVLGridView::FocusedRecordChanged, this, refresh);
}

TOVLEventCardClassifierForm::~TOVLEventCardClassifierForm() {
  // The layouts are saved while the grids still have their columns; detaching the sources first
  // would leave nothing to store.
  TDisplaySettingStoreService::Store(grdViewEventCard, FTableMasterInitSettingsIdent);
  TDisplaySettingStoreService::Store(grdViewFunctionCard, FTableDetailInitSettingsIdent);
  grdViewFunctionCard->SetDataSource(nullptr);
  grdViewEventCard->SetDataSource(nullptr);
}

void TOVLEventCardClassifierForm::UpdateData(bool AReloadFromDatabase) {
  // The start has just read every book: the page shown then lists the cards it read instead of reading
  // and detailing the whole book a second time.
  const TBaseClassifier* cards = GetClassifier();
  // An empty book is still read during the start; the reload is skipped when loading is in
  // progress and at least one card is present.
  const bool readByTheStart = OVLCore()->GetIsProgramLoading() && cards && cards->GetFlatItemCount() > 0;
  DoUpdateData(AReloadFromDatabase && !readByTheStart, [this] {
    const auto measure = Debug::StartMeasure(u"Загрузка справочников"_s);
    if (TBaseClassifier* book = GetClassifier()) book->Update();
  });
}

void TOVLEventCardClassifierForm::ApplyFilter() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Override cursors stack up in Qt, so each one set must be taken off again. The destructor does
  // this on every way out, an exception included.
  struct TRestoreCursor {
    ~TRestoreCursor() { QApplication::restoreOverrideCursor(); }
  } restoreCursor;
  DoUpdateUI();
}

void TOVLEventCardClassifierForm::DoUpdateUI() {
  StoreSelection();
  // The focus is restored at the end of the scope, once the provider has its new list and the
  // detail has been refreshed. Restoring earlier would look up the card in the old list.
  struct TRestore {
    TOVLEventCardClassifierForm* Page;
    ~TRestore() { Page->RestoreSelection(); }
  } restore{this};
  TOVLEventCardDataProvider* provider = OVLEventCardDataProvider();
  const bool simple = FFilterData->GetEnabled();
  // An extended filter without any criterion filters nothing: it must not hide the cards that have no
  // sub-cards.
  const bool extended = FExtendedFilterData->GetEnabled() && !FExtendedFilterData->IsEmpty();
  if (simple || extended) {
    const TOVLEventCardFilterData* filter = FFilterData.get();
    // With just the extended filter on, simple is false and the predicate accepts every card,
    // leaving the choice to the extended data. With just the simple one, the second argument is
    // null. With both on, both are handed over.
    provider->ApplyFilter(
        [filter, simple](const TOVLEventCard* ACard) { return !simple || filter->DoFilterEventCard(ACard); },
        extended ? FExtendedFilterData.get() : nullptr);
  } else {
    provider->ApplyNoFilter();
  }
  // The master source follows the provider's reset by itself.
  dsFunctionCard->DataChanged();
}

// Keeps the ID, since a filter or reload can change the index. When no card is focused, the ID
// stored earlier stays.
void TOVLEventCardClassifierForm::StoreSelection() {
  const TOVLEventCard* card =
      OVLEventCardDataProvider()->GetEventCard(grdViewEventCard->FocusedRecordIndex());
  if (card) FSelectedCardId = card->GetID();
}

void TOVLEventCardClassifierForm::RestoreSelection() {
  if (FSelectedCardId <= 0) return;
  TOVLEventCardDataProvider* provider = OVLEventCardDataProvider();
  const TOVLEventCard* card = provider->GetEventCardById(FSelectedCardId);
  const int record = card ? provider->GetIndexByEventCard(card) : -1;
  // A card can exist in the book and still be missing from the filtered list. The focus is then
  // left as the grid has it.
  if (record < 0 || record >= grdViewEventCard->RecordCount()) return;
  grdViewEventCard->clearSelection();
  grdViewEventCard->SetFocusedRecordIndex(record);
  // Focus is set by record, but the selection model needs a row of the grid, and sorting can make
  // the two differ.
  const int row = grdViewEventCard->RowIndexOfRecord(record);
  if (row >= 0)
    grdViewEventCard->selectionModel()->select(grdViewEventCard->model()->index(row, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Refreshes just the function cards of the focused event; the list of events and its filter stay
// as they are.
void TOVLEventCardClassifierForm::UpdateDataWithUpdateUI() {
  const int record = grdViewEventCard->FocusedRecordIndex();
  if (record < 0) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  struct TRestoreCursor {
    ~TRestoreCursor() { QApplication::restoreOverrideCursor(); }
  } restoreCursor;
  dsFunctionCard->UpdateCurrentFunctionCardsData(record);
}

void TOVLEventCardClassifierForm::ShowDetailOf(int ARecordIndex) {
  // Saves work when several signals report the same record. After a filter change the same index
  // may stand for another card, which is why DoUpdateUI refreshes the detail source itself.
  if (dsFunctionCard->GetMasterRecord() == ARecordIndex) return;
  dsFunctionCard->SetMasterRecord(ARecordIndex);
}

void TOVLEventCardClassifierForm::Select(TBaseClassifierItem* AnItem, TBaseClassifierItem*, bool ARaiseEvent,
                                         int) {
  Q_ASSERT(!AnItem || ObjectCast<TOVLEventCard>(AnItem));
  // Optional, so that the guards exist just when events are to be held back, yet last until the
  // method returns and cover the clearing as well as the new selection.
  std::optional<TOVLEventGuard> masterGuard, detailGuard;
  if (!ARaiseEvent) {
    masterGuard.emplace(grdViewEventCard);
    detailGuard.emplace(grdViewFunctionCard);
  }
  // Both grids are cleared first, so a null item, or a card the current filter hides, ends with
  // nothing selected.
  grdViewFunctionCard->SetFocusedRecordIndex(-1);
  grdViewFunctionCard->clearSelection();
  grdViewEventCard->SetFocusedRecordIndex(-1);
  grdViewEventCard->clearSelection();
  const auto* card = ObjectCast<TOVLEventCard>(AnItem);
  if (!card) return;
  const int record = OVLEventCardDataProvider()->GetIndexByEventCard(card);
  const int row = grdViewEventCard->RowIndexOfRecord(record);
  if (row < 0) return;
  grdViewEventCard->SetFocusedRecordIndex(record);
  grdViewEventCard->selectionModel()->select(grdViewEventCard->model()->index(row, 0),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// The filter runs first so that the row is looked up in the current list, and Select then replaces
// the focus which that step restored. Focusing the master grid last also makes it the active one.
void TOVLEventCardClassifierForm::NavigateTo(TBaseClassifierItem* AnItem) {
  ApplyFilter();
  Select(AnItem, nullptr, false, 0);
  grdViewEventCard->setFocus();
}

// The result is an event card or a function card, depending on the grid. A record of the detail
// grid counts within the current master card, so it means nothing without it.
TBaseClassifierItem* TOVLEventCardClassifierForm::GetSelection(TOVLGridView* AView) const {
  Q_ASSERT(AView == grdViewEventCard || AView == grdViewFunctionCard);
  const int record = AView->FocusedRecordIndex();
  if (record < 0) return nullptr;
  if (AView == grdViewEventCard) return OVLEventCardDataProvider()->GetEventCard(record);
  return dsFunctionCard->GetFunctionCard(record);
}

std::shared_ptr<ISelectionData> TOVLEventCardClassifierForm::GetSelection() {
  return CreateSelectionData(GetSelection(GetActiveUIComponent()));
}

TOVLGridView* TOVLEventCardClassifierForm::GetActiveUIComponent() const { return FActiveView; }

// Returns event cards whichever grid is active: a function card selected in the detail stands for
// the event it belongs to. Three selected function cards of one event therefore pass the same card
// to AddItem three times. The caller owns the list.
std::unique_ptr<TOVLBaseItemList<TOVLEventCard>> TOVLEventCardClassifierForm::GetMultiSelection() const {
  auto result = std::make_unique<TOVLBaseItemList<TOVLEventCard>>();
  TOVLGridView* view = GetActiveUIComponent();
  for (const QItemSelectionRange& range : view->selectionModel()->selection()) {
    // Both ends belong to the range: 2 to 4 covers three rows. Each is turned into a record index,
    // as the grid may be sorted.
    for (int row = range.top(); row <= range.bottom(); ++row) {
      const int record = view->RecordIndexOfRow(row);
      TOVLEventCard* card = nullptr;
      if (view == grdViewEventCard) {
        card = OVLEventCardDataProvider()->GetEventCard(record);
      } else if (const TOVLFunctionCard* functionCard = dsFunctionCard->GetFunctionCard(record)) {
        card = functionCard->GetEventCard();
      }
      if (card) result->AddItem(card);
    }
  }
  return result;
}

void TOVLEventCardClassifierForm::showEvent(QShowEvent* AnEvent) {
  TCustomClassifierPageForm::showEvent(AnEvent);
  FocusFirstRowWhenNone();
  TOVLClassifierChangesChecker* checker = OVLClassifierChangesChecker();
  // The footer is rebuilt once per raised flag. Clearing it here keeps later shows from repeating
  // the work until the checker raises it again.
  if (!checker->FIsNeedUpdateEventCards) return;
  checker->FIsNeedUpdateEventCards = false;
  RebuildFooter();
}

void TOVLEventCardClassifierForm::FocusFirstRowWhenNone() {
  // A page opened without a focused card offers the first one shown, so that Enter opens it at once.
  if (grdViewEventCard->FocusedRowIndex() >= 0 || grdViewEventCard->RowCount() == 0) return;
  // Works by row and not by record, so it takes the card at the top of the sorted grid.
  grdViewEventCard->SetFocusedRowIndex(0);
  grdViewEventCard->selectionModel()->select(grdViewEventCard->model()->index(0, 0),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TOVLEventCardClassifierForm::RebuildFooter() {
  // The grid's own count of the shown cards, under the first visible column (it follows column moves).
  grdViewEventCard->SetFooterTextFunction(nullptr);
  grdViewEventCard->SetFooterVisible(true);
  ++FFooterBuildCount;
}

bool TOVLEventCardClassifierForm::eventFilter(QObject* AWatched, QEvent* AnEvent) {
  if (AnEvent->type() == QEvent::FocusIn) {
    // The filter is installed on the two grids alone, so anything but the detail is the master.
    // When the focus leaves for another widget, the last grid stays active and commands keep their
    // target.
    auto* view = AWatched == grdViewFunctionCard ? grdViewFunctionCard : grdViewEventCard;
    if (view != FActiveView) {
      FActiveView = view;
      // A hidden page still notes its active grid but leaves the commands of the visible page
      // alone.
      if (isVisible() && TOVLPageFormController::HasInstance()) OVLPageFormController()->RefreshCommands();
    }
  }
  return TCustomClassifierPageForm::eventFilter(AWatched, AnEvent);
}
