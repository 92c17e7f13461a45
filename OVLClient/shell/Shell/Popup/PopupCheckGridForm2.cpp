#include "Shell/Popup/PopupCheckGridForm2.h"

#include "Classifiers/OVLBaseNameClassifierU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentTypeClassifierU.h"
#include "OVLUndoControllerU.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

#include <numeric>

namespace {
// Counts one level of a nested update for as long as it lives, also when the update raises.
struct TScopedCount {
  explicit TScopedCount(int& ACount) : FCount(ACount) { ++FCount; }
  ~TScopedCount() { --FCount; }
  TScopedCount(const TScopedCount&) = delete;
  TScopedCount& operator=(const TScopedCount&) = delete;
  int& FCount;
};

}  // namespace

QRegularExpression OVLLikeExpression(const QString& APattern) {
  QString expression;
  expression.reserve(APattern.size() * 2 + 4);
  for (const QChar c : APattern) {
    if (c == u'%')
      expression += QStringLiteral(".*");
    else if (c == u'_')
      expression += u'.';
    else
      expression += QRegularExpression::escape(QString(c));
  }
  return QRegularExpression(
      QRegularExpression::anchoredPattern(expression),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
}

bool OVLMatchesLike(const QString& AText, const QString& APattern) {
  return OVLLikeExpression(APattern).match(AText).hasMatch();
}

// ---- data source ---------------------------------------------------------------------------------------

TPopupCheckGridDataSource::TPopupCheckGridDataSource(TClass AClassifierClass, TOVLItemFilter AFilter,
                                                     TOVLItemComparison AComparison, bool AShowEmptyItem,
                                                     const QString& AEmptyItemTitle, bool AnUseTextToFilter)
    : TOVLPopupListModel(true),
      FList(std::make_unique<TOVLSelectedItems>()),
      FClassifier(ClassifiersController()->Get(AClassifierClass)),
      FFilter(std::move(AFilter)),
      FComparison(std::move(AComparison)),
      FShowEmptyItem(AShowEmptyItem),
      FEmptyItem(TBaseClassifierItem::CreateOfClass(TBaseNameClassifierItem::ClassInfo(), true)),
      FUseTextToFilter(AnUseTextToFilter) {
  Q_ASSERT(FClassifier);
  auto* empty = static_cast<TBaseNameClassifierItem*>(FEmptyItem.get());
  empty->SetShortName(AEmptyItemTitle);
  empty->SetName(AEmptyItemTitle);
  UpdateData();
}

TPopupCheckGridDataSource::~TPopupCheckGridDataSource() = default;

void TPopupCheckGridDataSource::UpdateData() {
  {
    const TResetScope reset(*this);
    FCheckData.clear();
    FCheckedByDefault = true;
    FListStale = true;
    // A filter may ask other controls, which are as they are now only now.
    if (FFilter) FillList();
  }
  emit Changed();
}

void TPopupCheckGridDataSource::FillList() const {
  // A list that holds what a refill would list again is kept.
  if (FFilter || FComparison || FShowEmptyItem || !OVLListHoldsTheBookAsIs(*FList, *FClassifier)) {
    auto list = std::make_unique<TOVLSelectedItems>();
    OVLGetItemListFiltered(FClassifier, FFilter, *list);
    if (FShowEmptyItem) list->InsertItem(0, FEmptyItem.get());
    OVLSortItemList(*list, FComparison);  // the empty entry sorts with the others
    FList = std::move(list);
  }
  FListStale = false;
}

void TPopupCheckGridDataSource::CheckAll(bool ASet, const QList<int>* AFilteredIndexes) {
  if (AFilteredIndexes) {
    for (int index : *AFilteredIndexes) FCheckData.insert(GetItem(index), ASet);
  } else {
    FCheckData.clear();
    FCheckedByDefault = ASet;
  }
  emit Changed();
}

void TPopupCheckGridDataSource::CheckItem(TBaseClassifierItem* AnItem, bool ASet) {
  FCheckData.insert(AnItem, ASet);
  emit Changed();
}

std::unique_ptr<TOVLSelectedItems> TPopupCheckGridDataSource::GetCheckedItems() const {
  auto list = std::make_unique<TOVLSelectedItems>();
  if (!FCheckedByDefault && FCheckData.isEmpty()) return list;  // nothing ticked: no row to read
  for (TBaseClassifierItem* item : List())
    if (FCheckData.value(item, FCheckedByDefault)) list->AddItem(item);
  return list;
}

QString TPopupCheckGridDataSource::GetTextToFilter(const TBaseClassifierItem* AnItem) const {
  return FUseTextToFilter ? GetText(AnItem) : QString();
}

QString TPopupCheckGridDataSource::GetText(const TBaseClassifierItem* AnItem) const {
  return (FOptions & pvoFullName) ? OVLGetDisplayFullText(AnItem) : OVLGetDisplayText(AnItem);
}

QVariant TPopupCheckGridDataSource::CellValue(int ARecord, int AColumn, int ARole) const {
  TBaseClassifierItem* item = GetItem(ARecord);
  if (AColumn == KTextColumn && ARole == Qt::DisplayRole) return GetText(item);
  if (AColumn == KTextColumn && ARole == Qt::ForegroundRole && FHighlightNoActual && item != EmptyItem() &&
      !OVLIsActual(item))
    return OVLNoActualColor();
  if (AColumn == KTextToFilterColumn && ARole == Qt::DisplayRole) return GetTextToFilter(item);
  return {};
}

// ---- popup
// ---------------------------------------------------------------------------------------------------

TPopupCheckGrid2::TPopupCheckGrid2(QWidget* AnOwner, TClass AClassifierClass, TOVLItemFilter AFilter,
                                   TOVLItemComparison AComparison, bool AnUseTextToFilter,
                                   bool AHighlightNoActual)
    : TOVLPopup(AnOwner),
      FSelectedItems(std::make_unique<TOVLSelectedItems>()),
      FHighlightNoActual(AHighlightNoActual) {
  QVBoxLayout* layout = OVLNewPopupLayout(this);
  tvGrid = new TOVLPopupCheckGridView(this, QStringLiteral("tvGrid"));
  tvGrid->SetNoDataText(QStringLiteral("<Нет данных>"));
  // The grid reads no row until it is shown or its rows are asked: until then the rows need not be
  // listed.
  tvGrid->SetDormantUntilShown();
  layout->addWidget(tvGrid, 1);
  edtSearch = OVLNewPopupSearchEdit(this, QStringLiteral("edtSearch"));
  layout->addWidget(edtSearch);
  FBottomPanel = OVLNewPopupSelectButtons(
      this, [this] { SelectAll(); }, [this] { ClearAllClick(); });
  layout->addWidget(FBottomPanel);
  SetKeyboardOrder(edtSearch, tvGrid);
  connect(edtSearch, &QLineEdit::textChanged, this, [this] { SearchTextChanged(); });
  SetDataSource(std::make_unique<TPopupCheckGridDataSource>(
      AClassifierClass, std::move(AFilter), std::move(AComparison), false, QString(), AnUseTextToFilter));
}

TPopupCheckGrid2::~TPopupCheckGrid2() {
  tvGrid->SetDataSource(nullptr);
  if (FDataSource) disconnect(FDataSource.get(), nullptr, this, nullptr);
}

void TPopupCheckGrid2::SetDataSource(std::unique_ptr<TPopupCheckGridDataSource> ADataSource) {
  tvGrid->SetDataSource(nullptr);
  if (FDataSource) disconnect(FDataSource.get(), nullptr, this, nullptr);
  FDataSource = std::move(ADataSource);
  FDataSource->SetHighlightNoActual(FHighlightNoActual);
  connect(FDataSource.get(), &TPopupCheckGridDataSource::Changed, this, &TPopupCheckGrid2::DataSourceChanged);
  tvGrid->Bind(FDataSource.get());
  tvGrid->setColumnHidden(TPopupCheckGridDataSource::KTextToFilterColumn, true);
  FIsSelectionChange = true;
  Repaint();
}

bool TPopupCheckGrid2::PassesAllUnmapped() const {
  return tvGrid->Proxy()->IsDormant() && !tvGrid->Proxy()->HasRecordFilter();
}

void TPopupCheckGrid2::DataSourceChanged() {
  FIsSelectionChange = true;
  if (!FUpdating) Repaint();
  Change();
}

void TPopupCheckGrid2::Repaint() {
  const TScopedCount updating(FUpdating);
  // One pass over the rows: with the filter on, the filter's reset reads them all again.
  if (FFilterActive)
    ApplyFilter();
  else
    FDataSource->AnnounceRowsChanged();
}

void TPopupCheckGrid2::ApplyFilter() {
  if (!FFilterActive) {
    if (tvGrid->Proxy()->HasRecordFilter()) tvGrid->SetRecordFilter({});
    return;
  }
  FLike = OVLLikeExpression(u'%' + edtSearch->text() + u'%');
  const int column = FDataSource->UseTextToFilter() ? TPopupCheckGridDataSource::KTextToFilterColumn
                                                    : TPopupCheckGridDataSource::KTextColumn;
  tvGrid->SetRecordFilter([this, column](int ARecord, const QModelIndex&) {
    TBaseClassifierItem* item = FDataSource->GetItem(ARecord);
    const QString text = column == TPopupCheckGridDataSource::KTextColumn
                             ? FDataSource->GetText(item)
                             : FDataSource->GetTextToFilter(item);
    return FLike.match(text).hasMatch();
  });
}

QList<int> TPopupCheckGrid2::FilteredRecords() const {
  QList<int> records;
  if (PassesAllUnmapped()) {
    records.resize(FDataSource->GetRecordCount());
    std::iota(records.begin(), records.end(), 0);
    return records;
  }
  const int rows = tvGrid->RowCount();
  records.reserve(rows);
  for (int i = 0; i < rows; ++i) records.append(tvGrid->RecordIndexOfRow(i));
  std::sort(records.begin(), records.end());
  return records;
}

void TPopupCheckGrid2::SetFilterActive(bool AValue) {
  if (!AValue && !FFilterActive) return;  // every row is shown already
  FFilterActive = AValue;
  ApplyFilter();
}

const TOVLSelectedItems* TPopupCheckGrid2::GetSelectedItems() {
  if (FIsSelectionChange) {
    FSelectedItems = FDataSource->GetCheckedItems();
    FIsSelectionChange = false;
  }
  return FSelectedItems.get();
}

void TPopupCheckGrid2::SetSelectedItem(TBaseClassifierItem* AnItem) {
  FDataSource->CheckAll(false);
  if (AnItem) FDataSource->CheckItem(AnItem, true);
  Repaint();
}

void TPopupCheckGrid2::SetSelectedItems(const TOVLSelectedItems* AnItems) {
  {
    // A change event per tick, as ever, but one redraw: with the filter on, each re-filters the grid.
    const TScopedCount updating(FUpdating);
    FDataSource->CheckAll(false);
    if (AnItems)
      for (TBaseClassifierItem* item : *AnItems) FDataSource->CheckItem(item, true);
  }
  Repaint();
  UpdateEditText();
}

void TPopupCheckGrid2::SelectAll() {
  // The change callback still runs; the grid is redrawn once, below.
  {
    const TScopedCount updating(FUpdating);
    CheckShown(true);
  }
  Repaint();
}

void TPopupCheckGrid2::ClearAllClick() { CheckShown(false); }

void TPopupCheckGrid2::CheckShown(bool ASet) {
  // Every record shown: the ticks of all rows at once.
  if (PassesAllUnmapped() || tvGrid->RowCount() == FDataSource->GetRecordCount()) {
    FDataSource->CheckAll(ASet);
    return;
  }
  const QList<int> records = FilteredRecords();
  FDataSource->CheckAll(ASet, &records);
}

void TPopupCheckGrid2::ClearSelection() {
  edtSearch->clear();
  ApplySearch();
  // The search is off now: every row is shown, and all are unticked without listing the rows.
  FDataSource->CheckAll(false);
  UpdateEditText();
}

void TPopupCheckGrid2::UpdateControl() {
  {
    const TScopedCount updating(FUpdating);
    FDataSource->UpdateData();
  }
  Repaint();
  UpdateEditText();
}

void TPopupCheckGrid2::ResetControl() {
  edtSearch->clear();
  ApplySearch();
}

void TPopupCheckGrid2::FullResetWithoutNotify() {
  TChangeHandler handler = OnChange();
  SetOnChange(nullptr);
  try {
    UpdateControl();
    ResetControl();
    SelectAll();
  } catch (...) {
    SetOnChange(std::move(handler));
    throw;
  }
  SetOnChange(std::move(handler));
}

bool TPopupCheckGrid2::IsEmptyItemSelected() {
  return FDataSource->ShowEmptyItem() && GetSelectedItems()->IndexOf(FDataSource->EmptyItem()) >= 0;
}

void TPopupCheckGrid2::ApplySearch() { SetFilterActive(!edtSearch->text().isEmpty()); }

void TPopupCheckGrid2::showEvent(QShowEvent* AEvent) {
  if (!edtSearch->text().trimmed().isEmpty()) SetFilterActive(true);
  TOVLPopup::showEvent(AEvent);
}

void TPopupCheckGrid2::hideEvent(QHideEvent* AEvent) {
  // While hidden every row passes, so an owner's SelectAll reaches them all.
  if (FFilterActive) SetFilterActive(false);
  if (!tvGrid->Proxy()->IsDormant()) tvGrid->SetFocusedRecordIndex(-1);
  TOVLPopup::hideEvent(AEvent);
}

// ---- device complexes -------------------------------------------------------------------------------------

TPopupCheckGridSecondEquipmentType::TPopupCheckGridSecondEquipmentType(QWidget* AnOwner,
                                                                       TOVLItemFilter AFilter,
                                                                       TOVLItemComparison AComparison)
    : TPopupCheckGrid2(AnOwner, TOVLSecondEquipmentTypeClassifier::ClassInfo(), std::move(AFilter),
                       std::move(AComparison)) {
  btnShowClassifierForm = OVLNewPopupButton(BottomPanel(), QStringLiteral("btnShowClassifierForm"),
                                            QStringLiteral("Справочник"), QStringLiteral("document-open"));
  btnShowClassifierForm->setToolTip(QStringLiteral("Справочник комплексов"));
  static_cast<QHBoxLayout*>(BottomPanel()->layout())->insertWidget(2, btnShowClassifierForm);
  connect(btnShowClassifierForm, &QToolButton::clicked, this, [this] {
    const auto& edit = OVLPopupWindowHooks().EditSecondEquipmentTypeObject;
    if (!edit) return;
    edit();
    OVLUndoController()->Clear();
  });
}
