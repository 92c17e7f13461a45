#include "Shell/Popup/PopupCheckGridForm2.h"

#include "Classifiers/OVLBaseNameClassifierU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentTypeClassifierU.h"
#include "OVLUndoControllerU.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int KCheckColumn = 0;

// Counts one level of a nested update for as long as it lives, also when the update raises.
struct TScopedCount {
  explicit TScopedCount(int& ACount) : FCount(ACount) { ++FCount; }
  ~TScopedCount() { --FCount; }
  TScopedCount(const TScopedCount&) = delete;
  TScopedCount& operator=(const TScopedCount&) = delete;
  int& FCount;
};
constexpr int KTextColumn = 1;
constexpr int KTextToFilterColumn = 2;

// A grid that says "<Нет данных>" when no row is shown.
class TCheckGridView final : public QTreeWidget {
 public:
  using QTreeWidget::QTreeWidget;

 protected:
  void paintEvent(QPaintEvent* AEvent) override {
    QTreeWidget::paintEvent(AEvent);
    // By row: asking a row item whether it is hidden first looks the item up among all rows.
    for (int i = 0; i < topLevelItemCount(); ++i)
      if (!isRowHidden(i, QModelIndex())) return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    painter.drawText(viewport()->rect().adjusted(0, 8, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                     QStringLiteral("<Нет данных>"));
  }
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
    : FList(std::make_unique<TOVLSelectedItems>()),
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
  FCheckData.clear();
  FList = std::make_unique<TOVLSelectedItems>();
  OVLGetItemListFiltered(FClassifier, FFilter, *FList);
  if (FShowEmptyItem) FList->InsertItem(0, FEmptyItem.get());
  OVLSortItemList(*FList, FComparison);  // the empty entry sorts with the others
  for (TBaseClassifierItem* item : *FList) FCheckData.insert(item, true);
  emit Changed();
}

void TPopupCheckGridDataSource::CheckAll(bool ASet, const QList<int>* AFilteredIndexes) {
  if (AFilteredIndexes) {
    for (int index : *AFilteredIndexes) FCheckData.insert(GetItem(index), ASet);
  } else {
    for (TBaseClassifierItem* item : *FList) FCheckData.insert(item, ASet);
  }
  emit Changed();
}

void TPopupCheckGridDataSource::CheckItem(TBaseClassifierItem* AnItem, bool ASet) {
  FCheckData.insert(AnItem, ASet);
  emit Changed();
}

std::unique_ptr<TOVLSelectedItems> TPopupCheckGridDataSource::GetCheckedItems() const {
  auto list = std::make_unique<TOVLSelectedItems>();
  for (TBaseClassifierItem* item : *FList)
    if (FCheckData.value(item, false)) list->AddItem(item);
  return list;
}

QString TPopupCheckGridDataSource::GetTextToFilter(const TBaseClassifierItem* AnItem) const {
  return FUseTextToFilter ? GetText(AnItem) : QString();
}

QString TPopupCheckGridDataSource::GetText(const TBaseClassifierItem* AnItem) const {
  return (FOptions & pvoFullName) ? OVLGetDisplayFullText(AnItem) : OVLGetDisplayText(AnItem);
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
  tvGrid = new TCheckGridView(this);
  tvGrid->setObjectName(QStringLiteral("tvGrid"));
  tvGrid->setHeaderHidden(true);
  tvGrid->setRootIsDecorated(false);
  tvGrid->setUniformRowHeights(true);
  tvGrid->setColumnCount(3);
  tvGrid->setColumnHidden(KTextToFilterColumn, true);
  tvGrid->header()->setStretchLastSection(false);
  tvGrid->header()->setSectionResizeMode(KCheckColumn, QHeaderView::Fixed);
  tvGrid->header()->resizeSection(KCheckColumn, 25);
  tvGrid->header()->setSectionResizeMode(KTextColumn, QHeaderView::Stretch);
  layout->addWidget(tvGrid, 1);
  edtSearch = OVLNewPopupSearchEdit(this, QStringLiteral("edtSearch"));
  layout->addWidget(edtSearch);
  FBottomPanel = OVLNewPopupSelectButtons(
      this, [this] { SelectAll(); }, [this] { ClearAllClick(); });
  layout->addWidget(FBottomPanel);
  connect(edtSearch, &QLineEdit::textChanged, this, [this] { SearchTextChanged(); });
  connect(tvGrid, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* ARow, int AColumn) {
    if (FUpdating || AColumn != KCheckColumn) return;
    FDataSource->CheckItem(FDataSource->GetItem(tvGrid->indexOfTopLevelItem(ARow)),
                           ARow->checkState(KCheckColumn) == Qt::Checked);
  });
  SetDataSource(std::make_unique<TPopupCheckGridDataSource>(
      AClassifierClass, std::move(AFilter), std::move(AComparison), false, QString(), AnUseTextToFilter));
}

TPopupCheckGrid2::~TPopupCheckGrid2() {
  if (FDataSource) disconnect(FDataSource.get(), nullptr, this, nullptr);
}

void TPopupCheckGrid2::SetDataSource(std::unique_ptr<TPopupCheckGridDataSource> ADataSource) {
  if (FDataSource) disconnect(FDataSource.get(), nullptr, this, nullptr);
  FDataSource = std::move(ADataSource);
  connect(FDataSource.get(), &TPopupCheckGridDataSource::Changed, this, &TPopupCheckGrid2::DataSourceChanged);
  FIsSelectionChange = true;
  Repaint();
}

void TPopupCheckGrid2::DataSourceChanged() {
  FIsSelectionChange = true;
  if (!FUpdating) Repaint();
  Change();
}

void TPopupCheckGrid2::Repaint() {
  ++FUpdating;
  tvGrid->setUpdatesEnabled(false);
  const int count = FDataSource->GetRecordCount();
  const QRegularExpression like = OVLLikeExpression(u'%' + edtSearch->text() + u'%');
  const int column = FDataSource->UseTextToFilter() ? KTextToFilterColumn : KTextColumn;
  auto fill = [&](QTreeWidgetItem* ARow, int AIndex) {
    TBaseClassifierItem* item = FDataSource->GetItem(AIndex);
    ARow->setText(KTextColumn, FDataSource->GetText(item));
    ARow->setText(KTextToFilterColumn, FDataSource->GetTextToFilter(item));
    ARow->setCheckState(KCheckColumn, FDataSource->IsChecked(AIndex) ? Qt::Checked : Qt::Unchecked);
    const bool retired = FHighlightNoActual && item != FDataSource->EmptyItem() && !OVLIsActual(item);
    ARow->setForeground(KTextColumn, retired ? QBrush(OVLNoActualColor()) : QBrush());
  };
  // A row item of the grid announces every change it takes, which first looks the item up among all rows:
  // new rows are filled before they join the grid, and rows already in it change without announcing,
  // the grid redrawn once afterwards. Rows are hidden by number for the same reason.
  const bool rebuild = tvGrid->topLevelItemCount() != count;
  if (rebuild) {
    tvGrid->clear();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
      auto* row = new QTreeWidgetItem;
      row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
      fill(row, i);
      rows.append(row);
    }
    tvGrid->addTopLevelItems(rows);
  }
  if (!rebuild) {
    const QSignalBlocker blocker(tvGrid->model());
    for (int i = 0; i < count; ++i) fill(tvGrid->topLevelItem(i), i);
  }
  for (int i = 0; i < count; ++i) {
    const bool hide = FFilterActive && !like.match(tvGrid->topLevelItem(i)->text(column)).hasMatch();
    if (tvGrid->isRowHidden(i, QModelIndex()) != hide) tvGrid->setRowHidden(i, QModelIndex(), hide);
  }
  tvGrid->setUpdatesEnabled(true);
  tvGrid->viewport()->update();
  --FUpdating;
}

QList<int> TPopupCheckGrid2::FilteredRecords() const {
  QList<int> records;
  for (int i = 0; i < tvGrid->topLevelItemCount(); ++i)
    if (!tvGrid->isRowHidden(i, QModelIndex())) records.append(i);
  return records;
}

void TPopupCheckGrid2::SetFilterActive(bool AValue) {
  if (!AValue && !FFilterActive) return;  // every row is shown already
  FFilterActive = AValue;
  Repaint();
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
  FDataSource->CheckAll(false);
  if (AnItems)
    for (TBaseClassifierItem* item : *AnItems) FDataSource->CheckItem(item, true);
  Repaint();
  UpdateEditText();
}

void TPopupCheckGrid2::SelectAll() {
  const QList<int> records = FilteredRecords();
  // The change callback still runs; the grid is redrawn once, below.
  {
    const TScopedCount updating(FUpdating);
    FDataSource->CheckAll(true, &records);
  }
  Repaint();
}

void TPopupCheckGrid2::ClearAllClick() {
  const QList<int> records = FilteredRecords();
  FDataSource->CheckAll(false, &records);
}

void TPopupCheckGrid2::ClearSelection() {
  edtSearch->clear();
  ApplySearch();
  const QList<int> records = FilteredRecords();
  FDataSource->CheckAll(false, &records);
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
  tvGrid->setCurrentItem(nullptr);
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
