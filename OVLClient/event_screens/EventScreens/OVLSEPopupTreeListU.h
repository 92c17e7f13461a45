#pragma once

// The device function popup of the function card panel: a tree energy object -> primary equipment ->
// device function, as the editor's filter method decides it, with a search box and the switch
// "Фильтровать по первичному оборудованию" that narrows the tree to the event's own equipment. It
// chooses at most one device function:
//
//   auto* popup = new TOVLSEPopupTreeList(panel, filter, false);
//   popup->AttachToPopupEdit(edtSecondEquipment);
//   popup->TrySetSelectedItem(card->GetSecondEquipment());
//
// Window thread only.

#include "DataSources/OVLSecondEquipmentViewDataSourceU.h"
#include "Shell/Popup/OVLPopupFormU.h"

#include <memory>

class QCheckBox;
class QLineEdit;
class QToolButton;
class QTreeView;
class TOVLSecondEquipment;

class TOVLSEPopupTreeList final : public TOVLPopup {
  Q_OBJECT
 public:
  TOVLSEPopupTreeList(QWidget* AnOwner, TovlExtendedFilterMethod AFilterMethod, bool AByEnergyObject);
  ~TOVLSEPopupTreeList() override;

  void SetSelectedItem(TBaseClassifierItem* AnItem) override { TrySetSelectedItem(AnItem); }
  // Selects the item's node; when the narrowed tree lacks it the switch is turned off to find it (and
  // back on when that fails too). Whether the node was found; the item is the selection either way.
  bool TrySetSelectedItem(TBaseClassifierItem* AnItem);
  const TOVLSelectedItems* GetSelectedItems() override { return FSelectedItems.get(); }
  void SelectAll() override {}
  void ClearSelection() override;
  // Reloads the tree, keeping the selection (or the function chosen last).
  void UpdateControl() override;
  // The search text cleared.
  void ResetControl() override;
  // Form, tree, toolbar and book button together.
  void SetEnabled(bool AnEnabled);

  TOVLSecondEquipmentViewDataSource* DataSource() const { return FDataSource.get(); }
  QTreeView* Tree() const { return FTree; }
  QLineEdit* SearchEdit() const { return FSearchEdit; }
  QCheckBox* FilterCheckBox() const { return FFilterCheckBox; }
  // The search text the filter method reads.
  QString SearchText() const;
  // A click on a node: a device function is chosen and the drop-down closes; any other node leaves
  // nothing chosen and the drop-down open.
  void ClickNode(const QModelIndex& AnIndex);

 protected:
  void ApplySearch() override;
  void showEvent(QShowEvent* AnEvent) override;

 private:
  void Reload();
  QModelIndex FindNode(const TBaseClassifierItem* AnItem) const;
  void SetChoice(TBaseClassifierItem* AnItem);

  std::unique_ptr<TOVLSecondEquipmentViewDataSourceByEnergyObjects> FDataSource;
  std::unique_ptr<TOVLSelectedItems> FSelectedItems;
  TBaseClassifierItem* FLastSelectedSecondEquipment = nullptr;
  bool FDataChanged = false;
  QTreeView* FTree;
  QLineEdit* FSearchEdit;
  QToolButton* FBookButton;
  QCheckBox* FFilterCheckBox;
};
