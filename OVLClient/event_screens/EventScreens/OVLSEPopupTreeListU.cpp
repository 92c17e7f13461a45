/*
 * Shows classifier nodes as a tree in a drop-down and keeps at most one item as the choice. The
 * choice lives in FSelectedItems, apart from the tree's current row, so an item can be chosen
 * while no node shows it. A clicked device function and an item set from outside both pass through
 * SetChoice, and tree refreshes go through Reload, which ends by applying the search text. The
 * narrowing flag is held in both the data source and the check box, and the two have to be kept in
 * step.
 */
#include "EventScreens/OVLSEPopupTreeListU.h"

#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

TOVLSEPopupTreeList::TOVLSEPopupTreeList(QWidget* AnOwner, TovlExtendedFilterMethod AFilterMethod,
                                         bool AByEnergyObject)
    : TOVLPopup(AnOwner), FSelectedItems(std::make_unique<TOVLSelectedItems>()) {
  setObjectName(QStringLiteral("OVLSEPopupTreeList"));
  FDataSource = TOVLSecondEquipmentViewDataSource::CreateForEnergoObjectGroupType(AByEnergyObject,
                                                                                  std::move(AFilterMethod));
  QVBoxLayout* layout = OVLNewPopupLayout(this);
  FTree = new QTreeView(this);
  FTree->setObjectName(QStringLiteral("lstSecondEquipments"));
  FTree->setModel(FDataSource.get());
  FTree->setHeaderHidden(true);
  FTree->setMouseTracking(true);
  FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (int column = 1; column < FDataSource->columnCount(); ++column) FTree->setColumnHidden(column, true);
  layout->addWidget(FTree, 1);
  FSearchEdit = OVLNewPopupSearchEdit(this, QStringLiteral("edtSearch"));
  layout->addWidget(FSearchEdit);
  auto* bottom = new QHBoxLayout();
  FBookButton = OVLNewPopupButton(this, QStringLiteral("btnClassifierPopup"),
                                  QStringLiteral("Функции устройств"), QString());
  FFilterCheckBox = new QCheckBox(QStringLiteral("Фильтровать по первичному оборудованию"), this);
  FFilterCheckBox->setObjectName(QStringLiteral("chkFilterByPrimaryEquipment"));
  FFilterCheckBox->setChecked(AByEnergyObject);
  bottom->addWidget(FBookButton);
  bottom->addWidget(FFilterCheckBox, 1);
  layout->addLayout(bottom);

  connect(FSearchEdit, &QLineEdit::textChanged, this, [this] { SearchTextChanged(); });
  connect(FTree, &QTreeView::clicked, this, &TOVLSEPopupTreeList::ClickNode);
  // QCheckBox::clicked fires for the user but not for setChecked, so code that sets the box itself
  // also has to call SetByEnergyObject and Reload.
  connect(FFilterCheckBox, &QCheckBox::clicked, this, [this](bool AChecked) {
    FDataSource->SetByEnergyObject(AChecked);
    Reload();
    if (FTree->model()->rowCount() > 0) FTree->expand(FTree->model()->index(0, 0));
  });
  connect(FBookButton, &QToolButton::clicked, this,
          [this] { ShowClassifierPage(TOVLSecondEquipments::ClassInfo(), GetSelectedItem()); });
  resize(600, 650);
}

// The tree is a child widget, deleted by the QWidget base only after the FDataSource member is
// gone, so the model is detached while both exist.
TOVLSEPopupTreeList::~TOVLSEPopupTreeList() { FTree->setModel(nullptr); }

QString TOVLSEPopupTreeList::SearchText() const { return FSearchEdit->text(); }

// FDataChanged records that the tree has been loaded once, and later callers test it to avoid a
// second first load.
void TOVLSEPopupTreeList::Reload() {
  FDataSource->DataChanged();
  FDataChanged = true;
  FTree->expandAll();
  ApplySearch();
}

// Matches by pointer, not by content. A null item or no match gives an invalid index.
QModelIndex TOVLSEPopupTreeList::FindNode(const TBaseClassifierItem* AnItem) const {
  if (!AnItem) return {};
  const IList<THierarchyViewItem*> nodes = FDataSource->View().GetFlatItemList();
  for (THierarchyViewItem* node : *nodes)
    if (node->GetClassifierItem() == AnItem) return FDataSource->IndexOfNode(node);
  return {};
}

void TOVLSEPopupTreeList::SetChoice(TBaseClassifierItem* AnItem) {
  FSelectedItems->Clear();
  if (AnItem) {
    FSelectedItems->AddItem(AnItem);
    FLastSelectedSecondEquipment = AnItem;
  }
  UpdateEditText();
}

bool TOVLSEPopupTreeList::TrySetSelectedItem(TBaseClassifierItem* AnItem) {
  FSelectedItems->Clear();
  if (!AnItem) {
    UpdateEditText();
    return true;
  }
  if (!FDataChanged) Reload();
  QModelIndex node = FindNode(AnItem);
  // Example: the box is ticked and the item is absent from the narrowed tree. The box is cleared
  // and the full tree searched; a hit leaves it cleared. A miss ticks it again, reloads, and the
  // method returns false, though SetChoice still takes the item.
  if (!node.isValid() && FFilterCheckBox->isChecked()) {
    FFilterCheckBox->setChecked(false);
    FDataSource->SetByEnergyObject(false);
    Reload();
    node = FindNode(AnItem);
    if (!node.isValid()) {
      FFilterCheckBox->setChecked(true);
      FDataSource->SetByEnergyObject(true);
      Reload();
    }
  }
  if (node.isValid()) {
    FTree->scrollTo(node);
    FTree->setCurrentIndex(node);
  }
  SetChoice(AnItem);
  return node.isValid();
}

void TOVLSEPopupTreeList::ClearSelection() {
  FSelectedItems->Clear();
  FTree->setCurrentIndex({});
  UpdateEditText();
}

void TOVLSEPopupTreeList::UpdateControl() {
  // Read before the selection is cleared below. ClearSelection leaves FLastSelectedSecondEquipment
  // alone, so after it this method brings the last chosen item back.
  TBaseClassifierItem* remembered = GetSelectedItem() ? GetSelectedItem() : FLastSelectedSecondEquipment;
  FSelectedItems->Clear();
  FTree->setCurrentIndex({});
  Reload();
  if (remembered) TrySetSelectedItem(remembered);
  UpdateEditText();
}

void TOVLSEPopupTreeList::ResetControl() { FSearchEdit->clear(); }

void TOVLSEPopupTreeList::SetEnabled(bool AnEnabled) {
  setEnabled(AnEnabled);
  FTree->setEnabled(AnEnabled);
  FTree->setVisible(AnEnabled);
  FBookButton->setEnabled(AnEnabled);
  FFilterCheckBox->setEnabled(AnEnabled);
}

void TOVLSEPopupTreeList::ClickNode(const QModelIndex& AnIndex) {
  // The old choice is dropped before the node is examined, so clicking a parent node clears it
  // without calling Change().
  FSelectedItems->Clear();
  THierarchyViewItem* node = FDataSource->GetRecordNode(AnIndex);
  if (!node) {
    UpdateEditText();
    return;
  }
  if (ObjectCast<TOVLSecondEquipment>(node->GetClassifierItem())) {
    SetChoice(node->GetClassifierItem());
    Change();
    CloseDropDown();
  } else {
    UpdateEditText();
  }
}

void TOVLSEPopupTreeList::ApplySearch() {
  const QString text = SearchText().trimmed();
  const IList<THierarchyViewItem*> nodes = FDataSource->View().GetFlatItemList();
  for (THierarchyViewItem* node : *nodes) {
    const QModelIndex index = FDataSource->IndexOfNode(node);
    const auto* function = ObjectCast<TOVLSecondEquipment>(node->GetClassifierItem());
    // Only device functions are hidden by the search; their parent nodes stay visible even with no
    // match below. Typing " ab " keeps a function whose short name is "xABy", since the text is
    // trimmed and case is ignored.
    if (text.isEmpty())
      FTree->setRowHidden(index.row(), index.parent(), false);
    else if (function)
      FTree->setRowHidden(index.row(), index.parent(),
                          !function->GetShortName().contains(text, Qt::CaseInsensitive));
  }
  FTree->expandAll();
}

void TOVLSEPopupTreeList::showEvent(QShowEvent* AnEvent) {
  FFilterCheckBox->setChecked(FDataSource->GetByEnergyObject());
  TBaseClassifierItem* remembered = GetSelectedItem();
  if (!FDataChanged) Reload();
  if (remembered) TrySetSelectedItem(remembered);
  FSearchEdit->clear();
  TOVLPopup::showEvent(AnEvent);
}
