#pragma once

// The edit-values form of the device functions page: device, standard function (the identifier is
// derived from both), name, transmission medium and frequency, service dates and the primary equipment
// the function protects. The primary equipment list is a working copy until OK; OK checks every input
// first and only then puts the values into the function, which saves its row and its link rows in one
// transaction. A refused OK leaves the function and the database as they were.
//
// Opened inside the selection of a paired function, the form keeps its primary equipment controls off
// for the rest of its life (DisableControlsForEquipmentPairing).

#include "ClassifierScreens/OVLComplexEditValuesFormU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Shell/OVLPopupFormControllerU.h"

#include <functional>

class QAction;
class QLineEdit;
class QTableView;
class QToolButton;
class TframeFrequencyValue;
class TOVLDateEdit;
class TOVLItemListModel;
class TOVLPopup;
class TOVLPopupEdit;

class TOVLSecondEquipmentEdValueForm final : public TOVLComplexEditValuesForm<TOVLSecondEquipment>,
                                             public IOVLEquipmentPairingForm {
  OVL_CLASS(TOVLSecondEquipmentEdValueForm)
 public:
  explicit TOVLSecondEquipmentEdValueForm(QWidget* AParent = nullptr);
  static TClass ServicedClass() { return TOVLSecondEquipments::ClassInfo(); }

  // The primary equipment dialog: true with the chosen items, offered under AnEnergyObject when given.
  // The screens' registration installs the equipment selection dialog; none: the add button does nothing.
  using TPrimaryEquipmentSelector = std::function<bool(QWidget* AOwner, TOVLEnergyObject* AnEnergyObject,
                                                       QList<TOVLPrimaryEquipment*>& AChosen)>;
  static void SetPrimaryEquipmentSelector(TPrimaryEquipmentSelector ASelector);

  void UpdateControls(const std::shared_ptr<ISelectionData>& ASelection) override;
  void DisableControlsForEquipmentPairing() override;

  // Whether the device popup offers ADevice for the shown function on the active page.
  bool IsDeviceOffered(const TBaseClassifierItem* ADevice) const;
  TOVLEnergyObject* GetParentEnergyObject() const { return FParentEnergyObject; }
  const TOVLSecondEquipment::TPrimaryEquipmentList& PrimaryEquipments() const { return FPrimaryEquipments; }
  bool IsPairing() const { return FPairing; }

  void AddPrimaryEquipment();
  void DeletePrimaryEquipment();

  TOVLPopup* DevicePopup() const { return FDevicePopup; }
  TOVLPopup* StandardFunctionPopup() const { return FStandardFunctionPopup; }
  TframeFrequencyValue* FrequencyFrame() const { return frameFrequencyValue; }

 protected:
  void LoadControls() override;
  void ClearControls() override;
  void EnableControls(bool AnEnabled) override;
  std::unique_ptr<TComplexUndoItem> CreateUndoItem() override;
  bool CheckControls() override;
  bool ApplyControls() override;
  void DiscardChanges() override;
  bool event(QEvent* AnEvent) override;

 private:
  void StandardFunctionChanged();
  void DeviceChanged();
  void DeriveIdentifier();
  void RefreshRegistrationGroup();
  TOVLEnergyObject* FindParentEnergyObject() const;
  bool FocusesEnergyObject(const TBaseClassifierItem* AnItem) const;

  QLineEdit* edtCode;
  TOVLPopupEdit* pedSecondEquipmentPanel;
  TOVLPopupEdit* pedSecondEquipmentName;
  QLineEdit* edtRegistrationGroup;
  QLineEdit* edtShortName;
  QLineEdit* edtName;
  TframeFrequencyValue* frameFrequencyValue;
  TOVLDateEdit* dteStartDate;
  TOVLDateEdit* dteStopDate;
  QTableView* grdPrimaryEquipments;
  QToolButton* btnAddPrimaryEquipment;
  QToolButton* btnDeletePrimaryEquipment;
  QAction* actAddPrimaryEquipment;
  QAction* actDeletePrimaryEquipment;
  TOVLPopup* FDevicePopup;
  TOVLPopup* FStandardFunctionPopup;
  TOVLItemListModel* FPrimaryEquipmentsModel;
  TOVLSecondEquipment::TPrimaryEquipmentList FPrimaryEquipments;
  TOVLEnergyObject* FParentEnergyObject = nullptr;
  bool FUpdatingControls = false;
  bool FPairing = false;
};
