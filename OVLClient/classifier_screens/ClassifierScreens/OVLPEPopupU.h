#pragma once

// The modal selection of primary equipment used by the device function form: the territory tree
// (power systems, energy objects, equipment), optionally restricted to one energy object and the chain of
// power systems above it, with a check box on every equipment row. The result is the checked equipment in
// the order it was checked.
//
//   TfmPEPopup dialog(this);
//   dialog.DataSource()->SetEnergyObject(function->GetEnergyObject());   // before Execute
//   if (dialog.Execute())
//     for (TOVLPrimaryEquipment* equipment : dialog.DataSource()->GetSelectedItems()) ...

#include "ClassifierScreens/OVLComplexViewDataSourcesU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentViewU.h"

#include <QDialog>

class TOVLTreeList;

// The territory view; with an energy object set, only that object under its own power system and the
// power systems above it, and under it only its equipment.
class TOVLPETerritoryView final : public TOVLPrimaryEquipmentTerritoryView {
 public:
  void SetEnergyObject(TOVLEnergyObject* AnEnergyObject) { FEnergyObject = AnEnergyObject; }
  TOVLEnergyObject* GetEnergyObject() const { return FEnergyObject; }

 protected:
  bool FilterItem(TBaseClassifierItem* AnItem) override;
  void AddParentByTerritory(TChildrenMap& AChildrenMap, TBaseClassifierItem* AnItem) override;

 private:
  TOVLEnergyObject* FEnergyObject = nullptr;
};

class TPEPopupDataSource final : public TOVLComplexViewDataSource {
  Q_OBJECT
 public:
  explicit TPEPopupDataSource(QObject* AParent = nullptr);

  void SetEnergyObject(TOVLEnergyObject* AnEnergyObject) { FView.SetEnergyObject(AnEnergyObject); }
  // Refills the view.
  void Refill();
  const TOVLBaseItemList<TOVLPrimaryEquipment>& GetSelectedItems() const { return FSelectedItems; }
  // The check column: the row's equipment is in the list; none for parent rows.
  int CheckColumn() const { return static_cast<int>(Columns().size()); }
  void SetChecked(TOVLPrimaryEquipment* AnEquipment, bool AChecked);

  int columnCount(const QModelIndex& AParent = QModelIndex()) const override;
  QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& AIndex) const override;
  QVariant headerData(int ASection, Qt::Orientation AnOrientation,
                      int ARole = Qt::DisplayRole) const override;

 private:
  TOVLPETerritoryView FView;
  TOVLBaseItemList<TOVLPrimaryEquipment> FSelectedItems;
};

class TfmPEPopup final : public QDialog {
  Q_OBJECT
 public:
  explicit TfmPEPopup(QWidget* AnOwner = nullptr);
  TPEPopupDataSource* DataSource() const { return FDataSource; }
  TOVLTreeList* TreeList() const { return tlPrimaryEquipment; }
  // Modal; true when closed with "OK".
  bool Execute();

 protected:
  void showEvent(QShowEvent* AEvent) override;

 private:
  TPEPopupDataSource* FDataSource;
  TOVLTreeList* tlPrimaryEquipment;
};
