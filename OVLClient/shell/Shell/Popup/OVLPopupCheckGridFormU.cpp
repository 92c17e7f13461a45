/*
 * Backs a popup that lists classifier items with a tick on each row and a search box that hides
 * rows. UpdateData fills the list from a classifier or a callback and starts each row ticked and
 * visible; ticks and visibility then live in arrays that run parallel to the list. The popup's
 * methods change those arrays and call Repaint, because the arrays themselves notify nobody. A
 * tick by the user goes the other way, through TickRecord and the Ticked signal to Change. Until
 * UpdateControl has run there are no rows to tick.
 */
#include "Shell/Popup/OVLPopupCheckGridFormU.h"

#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLVoltageClassifierU.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

// ---- data source ----------------------------------------------------------------------------------------

TOVLCheckGridDataSource::TOVLCheckGridDataSource(TBaseClassifier* AClassifier, TOVLItemFilter AFilter,
                                                 bool AnAllowNullFlag, TOVLItemComparison AComparison)
    : TOVLPopupListModel(true),
      FList(std::make_unique<TOVLSelectedItems>()),
      FClassifier(AClassifier),
      FFilter(std::move(AFilter)),
      FAllowNullFlag(AnAllowNullFlag),
      FComparison(std::move(AComparison)) {
  Q_ASSERT(AClassifier);
}

// FClassifier keeps its null default here, and that is how UpdateData knows to ask the callback
// for the rows.
TOVLCheckGridDataSource::TOVLCheckGridDataSource(TGetItemListProc AGetItemListProc, bool AnAllowNullFlag,
                                                 TOVLItemComparison AComparison)
    : TOVLPopupListModel(true),
      FList(std::make_unique<TOVLSelectedItems>()),
      FAllowNullFlag(AnAllowNullFlag),
      FComparison(std::move(AComparison)),
      FGetItemListProc(std::move(AGetItemListProc)) {
  Q_ASSERT(FGetItemListProc);
}

void TOVLCheckGridDataSource::UpdateData() {
  // The scope spans the whole rebuild, because FList and the row arrays differ in length until the
  // last two assignments.
  const TResetScope reset(*this);
  FCheckData.clear();
  FVisibleData.clear();
  FRowOf.clear();
  FRowsIndexed = false;
  if (FClassifier) {
    // A panel shown again refills what it listed last.
    const bool asIs = !FFilter && !FComparison && OVLListHoldsTheBookAsIs(*FList, *FClassifier);
    if (!asIs) {
      FList = std::make_unique<TOVLSelectedItems>();
      OVLGetItemListFiltered(FClassifier, FFilter, *FList);
    }
  } else {
    FList = FGetItemListProc();
    // A callback may return null; the empty list put in its place lets the other methods
    // dereference FList unchecked.
    if (!FList) FList = std::make_unique<TOVLSelectedItems>();
  }
  OVLSortItemList(*FList, FComparison);
  // Earlier ticks and search results are dropped, so the caller has to apply the search again
  // afterwards, as UpdateControl does.
  FRowChecked.assign(static_cast<size_t>(FList->GetCount()), true);
  FRowVisible.assign(static_cast<size_t>(FList->GetCount()), true);
}

// An item listed twice is found at its last row, since a later insert replaces the earlier one: at
// rows 2 and 5 the answer is 5. UpdateData has to reset the index, or items would lead to rows of
// the old list.
int TOVLCheckGridDataSource::RowOf(const TBaseClassifierItem* AnItem) const {
  if (!FRowsIndexed) {
    FRowsIndexed = true;
    FRowOf.reserve(FList->GetCount());
    for (int row = 0; row < FList->GetCount(); ++row) FRowOf.insert(FList->GetItem(row), row);
  }
  return FRowOf.value(AnItem, -1);
}

bool TOVLCheckGridDataSource::IsChecked(TBaseClassifierItem* AnItem) const {
  const int row = RowOf(AnItem);
  return row >= 0 ? IsRowChecked(row) : FCheckData.value(AnItem, false);
}

// A tick on an item outside the rows is seen by IsChecked alone; CheckedCount and GetCheckedItems
// read the rows, and the next UpdateData drops it.
void TOVLCheckGridDataSource::CheckItem(TBaseClassifierItem* AnItem, bool AValue) {
  if (const int row = RowOf(AnItem); row >= 0)
    FRowChecked[static_cast<size_t>(row)] = AValue;
  else
    FCheckData.insert(AnItem, AValue);
}

bool TOVLCheckGridDataSource::IsVisible(TBaseClassifierItem* AnItem) const {
  const int row = RowOf(AnItem);
  return row >= 0 ? IsRowVisible(row) : FVisibleData.value(AnItem, false);
}

void TOVLCheckGridDataSource::SetVisible(TBaseClassifierItem* AnItem, bool AValue) {
  if (const int row = RowOf(AnItem); row >= 0)
    SetRowVisible(row, AValue);
  else
    FVisibleData.insert(AnItem, AValue);
}

// Both the text cell and the popup's search read this method, so an override changes what is shown
// and what is matched together.
QString TOVLCheckGridDataSource::GetText(const TBaseClassifierItem* AnItem) const {
  return OVLGetDisplayText(AnItem);
}

void TOVLCheckGridDataSource::ForceCheckAll(bool AValue) {
  std::fill(FRowChecked.begin(), FRowChecked.end(), AValue);
}

// Hidden rows keep their ticks. With three ticked rows and a search showing one of them, unticking
// here leaves a CheckedCount of 2.
void TOVLCheckGridDataSource::CheckAllVisible(bool AValue) {
  for (size_t row = 0; row < FRowChecked.size(); ++row)
    if (FRowVisible[row]) FRowChecked[row] = AValue;
}

int TOVLCheckGridDataSource::CheckedCount() const {
  return static_cast<int>(std::count(FRowChecked.begin(), FRowChecked.end(), true));
}

// Rows hidden by the search are included when ticked.
std::unique_ptr<TOVLSelectedItems> TOVLCheckGridDataSource::GetCheckedItems() const {
  auto list = std::make_unique<TOVLSelectedItems>();
  for (int row = 0; row < FList->GetCount(); ++row)
    if (IsRowChecked(row)) list->AddItem(FList->GetItem(row));
  return list;
}

QVariant TOVLCheckGridDataSource::CellValue(int ARecord, int AColumn, int ARole) const {
  if (AColumn == KTextColumn && ARole == Qt::DisplayRole) return GetText(FList->GetItem(ARecord));
  return {};
}

// The tick is stored before the signal, so a slot that asks for the checked items already sees it.
// ARecord must be a valid row, as nothing checks it.
void TOVLCheckGridDataSource::TickRecord(int ARecord, bool AValue) {
  FRowChecked[static_cast<size_t>(ARecord)] = AValue;
  emit Ticked(FList->GetItem(ARecord));
}

// ---- popup ------------------------------------------------------------------------------------------------

TOVLPopupCheckGrid::TOVLPopupCheckGrid(QWidget* AnOwner, TBaseClassifier* AClassifier, TOVLItemFilter AFilter,
                                       bool AnAllowNullFlag, TOVLItemComparison AComparer)
    : TOVLPopup(AnOwner),
      FDataSource(std::make_unique<TOVLCheckGridDataSource>(AClassifier, std::move(AFilter), AnAllowNullFlag,
                                                            std::move(AComparer))) {
  Initialize();
}

TOVLPopupCheckGrid::TOVLPopupCheckGrid(QWidget* AnOwner, TGetItemListProc AGetItemListProc,
                                       bool AnAllowNullFlag, TOVLItemComparison AComparer)
    : TOVLPopup(AnOwner),
      FDataSource(std::make_unique<TOVLCheckGridDataSource>(std::move(AGetItemListProc), AnAllowNullFlag,
                                                            std::move(AComparer))) {
  Initialize();
}

// Both constructors end here, after FDataSource exists, because the grid is bound to it at once.
void TOVLPopupCheckGrid::Initialize() {
  FSelectedItems = std::make_unique<TOVLSelectedItems>();
  QVBoxLayout* layout = OVLNewPopupLayout(this);
  lstCheckGrid = new TOVLPopupCheckGridView(this, QStringLiteral("lstCheckGrid"));
  lstCheckGrid->Bind(FDataSource.get());
  layout->addWidget(lstCheckGrid, 1);
  edtSearch = OVLNewPopupSearchEdit(this, QStringLiteral("edtSearch"));
  layout->addWidget(edtSearch);
  layout->addWidget(OVLNewPopupSelectButtons(
      this, [this] { SelectAllClick(); }, [this] { ClearAllClick(); }));
  SetKeyboardOrder(edtSearch, lstCheckGrid);
  connect(edtSearch, &QLineEdit::textChanged, this, [this] { SearchTextChanged(); });
  // Only TickRecord emits this signal, so ticks set from code through CheckItem or CheckAllVisible
  // do not reach Change by this path.
  connect(FDataSource.get(), &TOVLCheckGridDataSource::Ticked, this, [this] {
    // The highlight goes; the focused row stays, so the keyboard goes on from it.
    lstCheckGrid->clearSelection();
    Change();
  });
}

// The data source is a member and dies before the child widgets, which the QWidget base deletes
// later, so the grid has to let go of it first.
TOVLPopupCheckGrid::~TOVLPopupCheckGrid() { lstCheckGrid->SetDataSource(nullptr); }

void TOVLPopupCheckGrid::Repaint() {
  FDataSource->AnnounceRowsChanged();
  // Rows the search hides are filtered out; the filter reads the visibility map, one test per row.
  lstCheckGrid->SetRecordFilter(
      [this](int ARecord, const QModelIndex&) { return FDataSource->IsRowVisible(ARecord); });
}

const TOVLSelectedItems* TOVLPopupCheckGrid::GetSelectedItems() {
  FSelectedItems = FDataSource->GetCheckedItems();
  return FSelectedItems.get();
}

// A null item only unticks the rows shown.
void TOVLPopupCheckGrid::SetSelectedItem(TBaseClassifierItem* AnItem) {
  FDataSource->CheckAllVisible(false);
  if (AnItem) FDataSource->CheckItem(AnItem, true);
  Repaint();
}

void TOVLPopupCheckGrid::SetSelectedItems(const TOVLSelectedItems* AnItems) {
  FDataSource->CheckAllVisible(false);
  if (AnItems)
    for (TBaseClassifierItem* item : *AnItems) FDataSource->CheckItem(item, true);
  Repaint();
  UpdateEditText();
}

void TOVLPopupCheckGrid::SelectAll() {
  FDataSource->CheckAllVisible(true);
  Repaint();
}

void TOVLPopupCheckGrid::SelectAllClick() { SelectAll(); }

void TOVLPopupCheckGrid::ClearAllClick() {
  FDataSource->CheckAllVisible(false);
  Repaint();
}

void TOVLPopupCheckGrid::ClearSelection() {
  edtSearch->clear();
  // Every row is unticked, hidden or not, so the result does not depend on when the emptied search
  // is applied.
  FDataSource->ForceCheckAll(false);
  Repaint();
  UpdateEditText();
}

// The order matters: UpdateData makes each row visible, and ApplySearch then hides again what the
// text still in the box does not match.
void TOVLPopupCheckGrid::UpdateControl() {
  FDataSource->UpdateData();
  ApplySearch();
  UpdateEditText();
}

void TOVLPopupCheckGrid::ResetControl() { edtSearch->clear(); }

void TOVLPopupCheckGrid::ApplySearch() {
  // Blank input shows every row, but other text is matched with its spaces: "10 " finds "10 kV"
  // and not "110", while "10" finds both.
  const QString text = edtSearch->text().trimmed().isEmpty() ? QString() : edtSearch->text();
  const TOVLSelectedItems& rows = FDataSource->Rows();
  for (int row = 0; row < rows.GetCount(); ++row)
    FDataSource->SetRowVisible(
        row, text.isEmpty() || FDataSource->GetText(rows.GetItem(row)).contains(text, Qt::CaseInsensitive));
  Repaint();
}

void TOVLPopupCheckGrid::hideEvent(QHideEvent* AEvent) {
  // Index -1 drops the focused record, so the next showing does not start from the old row.
  lstCheckGrid->SetFocusedRecordIndex(-1);
  TOVLPopup::hideEvent(AEvent);
}

// ---- voltage
// ------------------------------------------------------------------------------------------------

TOVLPopupCheckGridVoltage::TOVLPopupCheckGridVoltage(QWidget* AnOwner, bool AnAllowNullFlag)
    : TOVLPopupCheckGrid(AnOwner, ClassifiersController()->Get<TOVLVoltageClassifier>(), {}, AnAllowNullFlag,
                         &TOVLPopupCheckGridVoltage::CompareVoltage),
      FClassifier(ClassifiersController()->Get<TOVLVoltageClassifier>()) {}

// Values are compared as numbers, so 35 comes before 110, which a text order would reverse. The
// sign is worked out by comparison because a difference cut to int would make 0.4 and 0.9 equal.
int TOVLPopupCheckGridVoltage::CompareVoltage(const TBaseClassifierItem* ALeft,
                                              const TBaseClassifierItem* ARight) {
  if (ALeft == ARight) return 0;
  if (!ALeft) return -1;
  if (!ARight) return 1;
  // The casts are unchecked: each non-null item must be a TOVLVoltageClassifierItem, which holds
  // for a list filled from the voltage classifier.
  const double left = static_cast<const TOVLVoltageClassifierItem*>(ALeft)->GetVoltageValue();
  const double right = static_cast<const TOVLVoltageClassifierItem*>(ARight)->GetVoltageValue();
  return left < right ? -1 : (left > right ? 1 : 0);
}
