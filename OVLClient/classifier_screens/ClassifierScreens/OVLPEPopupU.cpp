/*
 * Lets the user tick primary equipment in a territory tree, which can be narrowed to one energy
 * object. TOVLPETerritoryView decides which items appear and under which parent,
 * TPEPopupDataSource adds a check column to that view, and TfmPEPopup shows the result in a
 * dialog. The ticks are kept by equipment in FSelectedItems and not by tree row, so rows showing
 * the same equipment share one state.
 */
#include "ClassifierScreens/OVLPEPopupU.h"

#include "ClassifierScreens/OVLClassifierScreensFunctionsU.h"
#include "ClassifierScreens/OVLComplexColumnsU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "platform/widgets/OVLTreeList.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Whether ASystem is AStart or one of its ancestors.
bool IsInChain(const TBaseClassifierItem* ASystem, const TOVLTESNEnterprise* AStart) {
  // Climbs from AStart to the root. If C lies under B and B under A, starting at C matches C, B
  // and A but not another child of B. A null start matches nothing.
  for (const TBaseHierarchyClassifierItem* item = AStart; item; item = item->GetParent())
    if (item == ASystem) return true;
  return false;
}

}  // namespace

// With an energy object set, an item must also be that object's enterprise or one of its
// ancestors, which cuts away the other branches. If the object has no enterprise, no item passes.
bool TOVLPETerritoryView::FilterItem(TBaseClassifierItem* AnItem) {
  return TOVLPrimaryEquipmentTerritoryView::FilterItem(AnItem) &&
         (!FEnergyObject || IsInChain(AnItem, FEnergyObject->GetTESNEnterprise()));
}

// With an energy object set, equipment linked to it is placed directly under it, and the object
// itself is placed by the base rule. Anything else gets no parent from here, including equipment
// linked only to other objects.
void TOVLPETerritoryView::AddParentByTerritory(TChildrenMap& AChildrenMap, TBaseClassifierItem* AnItem) {
  if (!FEnergyObject) {
    TOVLPrimaryEquipmentTerritoryView::AddParentByTerritory(AChildrenMap, AnItem);
  } else if (auto* equipment = ObjectCast<TOVLPrimaryEquipment>(AnItem)) {
    if (equipment->FindEnergyObject(FEnergyObject)) AddParent(AChildrenMap, equipment, FEnergyObject);
  } else if (AnItem == FEnergyObject) {
    TOVLPrimaryEquipmentTerritoryView::AddParentByTerritory(AChildrenMap, AnItem);
  }
}

TPEPopupDataSource::TPEPopupDataSource(QObject* AParent)
    : TOVLComplexViewDataSource(TOVLPrimaryEquipment::ClassInfo(), OVLPrimaryEquipmentSelectColumns(), &FView,
                                AParent) {}

void TPEPopupDataSource::Refill() {
  FView.Fill();
  DataChanged();
}

// Emits no signal; setData announces the change to the views itself.
void TPEPopupDataSource::SetChecked(TOVLPrimaryEquipment* AnEquipment, bool AChecked) {
  if (AChecked)
    FSelectedItems.AddItem(AnEquipment);
  else
    FSelectedItems.RemoveItem(AnEquipment);
}

// The check column comes after the columns of the base, so the count is its index plus one: index
// 5 means 6 columns.
int TPEPopupDataSource::columnCount(const QModelIndex& AParent) const {
  return AParent.column() > 0 ? 0 : CheckColumn() + 1;
}

QVariant TPEPopupDataSource::data(const QModelIndex& AIndex, int ARole) const {
  if (AIndex.isValid() && AIndex.column() == CheckColumn()) {
    // Other roles get nothing, so the cell has no text beside its box. Nodes that are not
    // equipment get no check state either, and therefore no box.
    if (ARole != Qt::CheckStateRole) return {};
    auto* equipment = ObjectCast<TOVLPrimaryEquipment>(GetRecordNode(AIndex)->GetClassifierItem());
    if (!equipment) return {};
    return FSelectedItems.ContainsItem(equipment) ? Qt::Checked : Qt::Unchecked;
  }
  return TOVLComplexViewDataSource::data(AIndex, ARole);
}

bool TPEPopupDataSource::setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole) {
  if (!AIndex.isValid() || AIndex.column() != CheckColumn() || ARole != Qt::CheckStateRole) return false;
  auto* equipment = ObjectCast<TOVLPrimaryEquipment>(GetRecordNode(AIndex)->GetClassifierItem());
  if (!equipment) return false;
  // Only the full Checked state selects; any other value, a partial check included, removes the
  // equipment.
  SetChecked(equipment, AValue.toInt() == Qt::Checked);
  // The same equipment may stand on another row under another energy object.
  emit dataChanged(index(0, CheckColumn()), index(rowCount() - 1, CheckColumn()), {Qt::CheckStateRole});
  emit dataChanged(AIndex, AIndex, {Qt::CheckStateRole});
  return true;
}

// Uses the same equipment test as data() and setData(), so only rows that show a box can be
// toggled.
Qt::ItemFlags TPEPopupDataSource::flags(const QModelIndex& AIndex) const {
  Qt::ItemFlags result = TOVLComplexViewDataSource::flags(AIndex);
  if (AIndex.isValid() && AIndex.column() == CheckColumn() &&
      ObjectCast<TOVLPrimaryEquipment>(GetRecordNode(AIndex)->GetClassifierItem()))
    result |= Qt::ItemIsUserCheckable;
  return result;
}

// The check column has no caption.
QVariant TPEPopupDataSource::headerData(int ASection, Qt::Orientation AnOrientation, int ARole) const {
  if (AnOrientation == Qt::Horizontal && ASection == CheckColumn())
    return ARole == Qt::DisplayRole ? QString() : QVariant();
  return TOVLComplexViewDataSource::headerData(ASection, AnOrientation, ARole);
}

TfmPEPopup::TfmPEPopup(QWidget* AnOwner) : QDialog(AnOwner) {
  setObjectName(u"fmPEPopup"_s);
  setWindowTitle(u"Выбор первичного оборудования"_s);
  resize(900, 550);
  auto* layout = new QVBoxLayout(this);
  tlPrimaryEquipment = new TOVLTreeList(this);
  tlPrimaryEquipment->setObjectName(u"tlPrimaryEquipment"_s);
  FDataSource = new TPEPopupDataSource(this);
  tlPrimaryEquipment->SetDataSource(FDataSource);
  OVLSetDefaultColumnWidths(tlPrimaryEquipment, FDataSource->columnCount());
  layout->addWidget(tlPrimaryEquipment, 1);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(u"OK"_s, QDialogButtonBox::AcceptRole);
  ok->setObjectName(u"btnOk"_s);
  ok->setDefault(true);
  QPushButton* cancel = buttons->addButton(u"Отмена"_s, QDialogButtonBox::RejectRole);
  cancel->setObjectName(u"btnCancel"_s);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

// Ticks change the selection at once and neither button reverts them here, so the result is what
// tells OK from cancel.
bool TfmPEPopup::Execute() { return exec() == QDialog::Accepted; }

// The tree is filled at show time, not in the constructor. Refill must come before expandAll,
// which can only open rows that exist already.
void TfmPEPopup::showEvent(QShowEvent* AEvent) {
  FDataSource->Refill();
  tlPrimaryEquipment->expandAll();
  QDialog::showEvent(AEvent);
}
