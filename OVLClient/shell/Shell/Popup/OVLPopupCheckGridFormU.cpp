#include "Shell/Popup/OVLPopupCheckGridFormU.h"

#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLVoltageClassifierU.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int KCheckColumn = 0;
constexpr int KTextColumn = 1;
constexpr int KItemRole = Qt::UserRole + 1;

TBaseClassifierItem* ItemOf(const QTreeWidgetItem* ARow) {
  return static_cast<TBaseClassifierItem*>(ARow->data(KTextColumn, KItemRole).value<void*>());
}
}  // namespace

// ---- data source ----------------------------------------------------------------------------------------

TOVLCheckGridDataSource::TOVLCheckGridDataSource(TBaseClassifier* AClassifier, TOVLItemFilter AFilter,
                                                 bool AnAllowNullFlag, TOVLItemComparison AComparison)
    : FList(std::make_unique<TOVLSelectedItems>()),
      FClassifier(AClassifier),
      FFilter(std::move(AFilter)),
      FAllowNullFlag(AnAllowNullFlag),
      FComparison(std::move(AComparison)) {
  Q_ASSERT(AClassifier);
}

TOVLCheckGridDataSource::TOVLCheckGridDataSource(TGetItemListProc AGetItemListProc, bool AnAllowNullFlag,
                                                 TOVLItemComparison AComparison)
    : FList(std::make_unique<TOVLSelectedItems>()),
      FAllowNullFlag(AnAllowNullFlag),
      FComparison(std::move(AComparison)),
      FGetItemListProc(std::move(AGetItemListProc)) {
  Q_ASSERT(FGetItemListProc);
}

void TOVLCheckGridDataSource::UpdateData() {
  FCheckData.clear();
  FVisibleData.clear();
  if (FClassifier) {
    FList = std::make_unique<TOVLSelectedItems>();
    OVLGetItemListFiltered(FClassifier, FFilter, *FList);
  } else {
    FList = FGetItemListProc();
    if (!FList) FList = std::make_unique<TOVLSelectedItems>();
  }
  OVLSortItemList(*FList, FComparison);
  for (TBaseClassifierItem* item : *FList) {
    FCheckData.insert(item, true);
    FVisibleData.insert(item, true);
  }
}

QString TOVLCheckGridDataSource::GetText(const TBaseClassifierItem* AnItem) const {
  return OVLGetDisplayText(AnItem);
}

void TOVLCheckGridDataSource::ForceCheckAll(bool AValue) {
  for (TBaseClassifierItem* item : *FList) FCheckData.insert(item, AValue);
}

void TOVLCheckGridDataSource::CheckAllVisible(bool AValue) {
  for (TBaseClassifierItem* item : *FList)
    if (IsVisible(item)) FCheckData.insert(item, AValue);
}

std::unique_ptr<TOVLSelectedItems> TOVLCheckGridDataSource::GetCheckedItems() const {
  auto list = std::make_unique<TOVLSelectedItems>();
  for (TBaseClassifierItem* item : *FList)
    if (IsChecked(item)) list->AddItem(item);
  return list;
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

TOVLPopupCheckGrid::~TOVLPopupCheckGrid() = default;

void TOVLPopupCheckGrid::Initialize() {
  FSelectedItems = std::make_unique<TOVLSelectedItems>();
  QVBoxLayout* layout = OVLNewPopupLayout(this);
  lstCheckGrid = OVLNewPopupCheckList(this, QStringLiteral("lstCheckGrid"), 2);
  layout->addWidget(lstCheckGrid, 1);
  edtSearch = OVLNewPopupSearchEdit(this, QStringLiteral("edtSearch"));
  layout->addWidget(edtSearch);
  layout->addWidget(OVLNewPopupSelectButtons(
      this, [this] { SelectAllClick(); }, [this] { ClearAllClick(); }));
  connect(edtSearch, &QLineEdit::textChanged, this, [this] { SearchTextChanged(); });
  connect(lstCheckGrid, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* ARow, int AColumn) {
    if (FUpdating || AColumn != KCheckColumn) return;
    FDataSource->CheckItem(ItemOf(ARow), ARow->checkState(KCheckColumn) == Qt::Checked);
    lstCheckGrid->setCurrentItem(nullptr);
    Change();
  });
}

void TOVLPopupCheckGrid::Repaint() {
  ++FUpdating;
  const TOVLSelectedItems& rows = FDataSource->Rows();
  if (lstCheckGrid->topLevelItemCount() != rows.GetCount()) {
    lstCheckGrid->clear();
    for (TBaseClassifierItem* item : rows) {
      auto* row = new QTreeWidgetItem(lstCheckGrid);
      row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
      row->setData(KTextColumn, KItemRole, QVariant::fromValue<void*>(item));
    }
  }
  for (int i = 0; i < rows.GetCount(); ++i) {
    QTreeWidgetItem* row = lstCheckGrid->topLevelItem(i);
    TBaseClassifierItem* item = rows.GetItem(i);
    row->setData(KTextColumn, KItemRole, QVariant::fromValue<void*>(item));
    row->setText(KTextColumn, FDataSource->GetText(item));
    row->setCheckState(KCheckColumn, FDataSource->IsChecked(item) ? Qt::Checked : Qt::Unchecked);
    row->setHidden(!FDataSource->IsVisible(item));
  }
  --FUpdating;
}

const TOVLSelectedItems* TOVLPopupCheckGrid::GetSelectedItems() {
  FSelectedItems = FDataSource->GetCheckedItems();
  return FSelectedItems.get();
}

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
  FDataSource->ForceCheckAll(false);
  Repaint();
  UpdateEditText();
}

void TOVLPopupCheckGrid::UpdateControl() {
  FDataSource->UpdateData();
  ApplySearch();
  UpdateEditText();
}

void TOVLPopupCheckGrid::ResetControl() { edtSearch->clear(); }

void TOVLPopupCheckGrid::ApplySearch() {
  const QString text = edtSearch->text().trimmed().isEmpty() ? QString() : edtSearch->text();
  for (TBaseClassifierItem* item : FDataSource->Rows())
    FDataSource->SetVisible(item,
                            text.isEmpty() || FDataSource->GetText(item).contains(text, Qt::CaseInsensitive));
  lstCheckGrid->setUpdatesEnabled(false);
  Repaint();
  lstCheckGrid->setUpdatesEnabled(true);
}

void TOVLPopupCheckGrid::hideEvent(QHideEvent* AEvent) {
  lstCheckGrid->setCurrentItem(nullptr);
  TOVLPopup::hideEvent(AEvent);
}

// ---- voltage
// ------------------------------------------------------------------------------------------------

TOVLPopupCheckGridVoltage::TOVLPopupCheckGridVoltage(QWidget* AnOwner, bool AnAllowNullFlag)
    : TOVLPopupCheckGrid(AnOwner, ClassifiersController()->Get<TOVLVoltageClassifier>(), {}, AnAllowNullFlag,
                         &TOVLPopupCheckGridVoltage::CompareVoltage),
      FClassifier(ClassifiersController()->Get<TOVLVoltageClassifier>()) {}

int TOVLPopupCheckGridVoltage::CompareVoltage(const TBaseClassifierItem* ALeft,
                                              const TBaseClassifierItem* ARight) {
  if (ALeft == ARight) return 0;
  if (!ALeft) return -1;
  if (!ARight) return 1;
  const double left = static_cast<const TOVLVoltageClassifierItem*>(ALeft)->GetVoltageValue();
  const double right = static_cast<const TOVLVoltageClassifierItem*>(ARight)->GetVoltageValue();
  return left < right ? -1 : (left > right ? 1 : 0);
}
