#pragma once

// The edit-values form of the primary equipment page: the values of the selected item and its three
// link lists (energy objects, dispatch and technological authority). The buttons beside the lists
// change working copies; OK puts them into the item, which saves its row and its link rows in one
// transaction, so a refused OK or "Отмена" leaves the item and the database as they were.

#include "ClassifierScreens/OVLComplexEditValuesFormU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"

#include <functional>

class QLineEdit;
class QTableView;
class QToolButton;
class TOVLItemListModel;
class TOVLPopup;
class TOVLPopupEdit;

class TOVLPrimaryEquipmentEdValueForm final : public TOVLComplexEditValuesForm<TOVLPrimaryEquipment> {
  OVL_CLASS(TOVLPrimaryEquipmentEdValueForm)
 public:
  explicit TOVLPrimaryEquipmentEdValueForm(QWidget* AParent = nullptr);
  static TClass ServicedClass() { return TOVLPrimaryEquipments::ClassInfo(); }

  // The working copies the grids show.
  const TOVLPrimaryEquipment::TEnergyObjectList& EnergyObjects() const { return FEnergyObjects; }
  const TOVLAuthorityList& DispathersAuthorities() const { return FDispathersAuthorities; }
  const TOVLAuthorityList& TechnologicalAuthorities() const { return FTechnologicalAuthorities; }

  // The buttons' actions.
  void AddEnergyObject();
  void DeleteEnergyObject();
  void AddDispathersAuthority();
  void DeleteDispathersAuthority();
  void AddTechnologicalAuthority();
  void DeleteTechnologicalAuthority();

  TOVLPopup* EquipmentGroupPopup() const { return FEquipmentGroupPopup; }
  TOVLPopup* VoltagePopup() const { return FVoltagePopup; }
  TOVLPopup* DispathersManagementPopup() const { return FDispathersManagementPopup; }
  TOVLPopup* TechnologicalManagementPopup() const { return FTechnologicalManagementPopup; }

 protected:
  void LoadControls() override;
  void ClearControls() override;
  void EnableControls(bool AnEnabled) override;
  std::unique_ptr<TComplexUndoItem> CreateUndoItem() override;
  bool ApplyControls() override;

 private:
  void ListsChanged();
  void RefreshCode();

  QLineEdit* edtCode;
  QLineEdit* edtShortName;
  QLineEdit* edtName;
  TOVLPopupEdit* pedEquipmentGroup;
  TOVLPopupEdit* pedVoltage;
  TOVLPopupEdit* pedDispathersManagement;
  TOVLPopupEdit* pedTechnologicalManagement;
  QTableView* grdEnergyObjects;
  QTableView* grdDispathersAuthority;
  QTableView* grdTechnologicalAuthority;
  TOVLPopup* FEquipmentGroupPopup;
  TOVLPopup* FVoltagePopup;
  TOVLPopup* FDispathersManagementPopup;
  TOVLPopup* FTechnologicalManagementPopup;
  TOVLItemListModel* FEnergyObjectsModel;
  TOVLItemListModel* FDispathersAuthorityModel;
  TOVLItemListModel* FTechnologicalAuthorityModel;
  TOVLPrimaryEquipment::TEnergyObjectList FEnergyObjects;
  TOVLAuthorityList FDispathersAuthorities;
  TOVLAuthorityList FTechnologicalAuthorities;
};
