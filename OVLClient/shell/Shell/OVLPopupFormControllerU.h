#pragma once

// One call per large reference book that shows the book's whole page in a select dialog and hands back
// the item the user confirmed: edit-values forms, merge dialogs, the card editor and toolbar commands use
// it. The caller's complex page keeps its focused item across the dialog.
//
//   TOVLEnergyObject* object = card->GetEnergyObject();
//   if (OVLPopupFormController()->SelectEnergyObject(object)) card->SetEnergyObject(object);
//
//   TOVLSecondEquipmentSelectorFilter filter;             // the caller's, read only
//   filter.PrimaryEquipments().AddItem(line);
//   OVLPopupFormController()->SelectSecondEquipment(function, &filter);
//
// A select operation answers true when the user confirmed an item, and only then changes its arguments.
// Window thread only; the dialogs are modal.

#include "Classifiers/OVLBaseItemListU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Common/CommonClassesU.h"

#include <QString>

#include <functional>
#include <memory>

class TOVLEnergyObject;
class TOVLSecondEquipmentPanel;
class TOVLSelectClassifierItemForm;

class TOVLSelectorFilter {
 public:
  virtual ~TOVLSelectorFilter() = default;
  TOVLBaseItemList<TOVLPrimaryEquipment>& PrimaryEquipments() { return FPrimaryEquipments; }
  TOVLBaseItemList<TBaseClassifierItem>& EnergyObjects() { return FEnergyObjects; }
  const TOVLBaseItemList<TOVLPrimaryEquipment>& PrimaryEquipments() const { return FPrimaryEquipments; }
  const TOVLBaseItemList<TBaseClassifierItem>& EnergyObjects() const { return FEnergyObjects; }

 private:
  TOVLBaseItemList<TOVLPrimaryEquipment> FPrimaryEquipments;
  TOVLBaseItemList<TBaseClassifierItem> FEnergyObjects;
};

class TOVLSecondEquipmentSelectorFilter final : public TOVLSelectorFilter {
 public:
  TOVLBaseItemList<TOVLSecondEquipment>& ExcludeSecondEquipments() { return FExcludeSecondEquipments; }
  const TOVLBaseItemList<TOVLSecondEquipment>& ExcludeSecondEquipments() const {
    return FExcludeSecondEquipments;
  }
  bool ShowParentItemFromFilterList() const { return FShowParentItemFromFilterList; }
  void SetShowParentItemFromFilterList(bool AValue) { FShowParentItemFromFilterList = AValue; }

 private:
  TOVLBaseItemList<TOVLSecondEquipment> FExcludeSecondEquipments;
  bool FShowParentItemFromFilterList = false;
};

// The device-function edit form of the reference-book screens offers this, so that a filtered selection
// can switch off the controls that do not apply to pairing.
class IOVLEquipmentPairingForm {
 public:
  virtual ~IOVLEquipmentPairingForm() = default;
  virtual void DisableControlsForEquipmentPairing() = 0;
};

class TOVLPopupFormController final : public TBaseSingleton {
  OVL_SINGLETON(TOVLPopupFormController)
 public:
  using TDialogFactory = std::function<std::unique_ptr<TOVLSelectClassifierItemForm>(
      TBaseClassifierItem* ACurrentItem, TBaseClassifierItem* ACurrentParent)>;

  bool SelectEnergyObject(TOVLEnergyObject*& AnEnergyObject);
  bool SelectOrEditEnergyObject(TOVLEnergyObject*& AnEnergyObject);
  // AnEnergyObject: the energy object the equipment is chosen under, in and out.
  bool SelectPrimaryEquipment(TOVLPrimaryEquipment*& APrimaryEquipment, TBaseClassifierItem*& AnEnergyObject);
  // Opens on the current equipment (required) under AnEnergyObject, found with AFindOptions.
  bool SelectPrimaryEquipmentEx(TOVLPrimaryEquipment*& APrimaryEquipment,
                                TBaseClassifierItem*& AnEnergyObject, int AFindOptions);
  bool SelectSecondEquipment(TOVLSecondEquipment*& ASecondEquipment);
  bool SelectSecondEquipment(TOVLSecondEquipment*& ASecondEquipment,
                             const TOVLSecondEquipmentSelectorFilter* AFilterData);
  bool SelectSecondEquipmentPanel(TOVLSecondEquipmentPanel*& APanel);
  bool SelectSecondEquipmentPanel(TOVLSecondEquipmentPanel*& APanel, const TOVLSelectorFilter* AFilterData);
  // The item's book opened on the item for editing; edits are saved by the page.
  void EditClassifierItem(TBaseClassifierItem* AClassifierItem, const QString& AItemCaption);
  void EditSecondEquipmentTypeObject();

  // The common course: the caller's complex page keeps its selection, the dialog runs, and only a
  // confirmed item of the dialog's book is handed back.
  bool InternalSelectClassifierItem(const TDialogFactory& AFactory, TBaseClassifierItem*& AnItem,
                                    TBaseClassifierItem*& AParentItem);

 protected:
  TOVLPopupFormController() = default;
};

TOVLPopupFormController* OVLPopupFormController();

QString OVLEnergyObjectCaption();
QString OVLPrimaryEquipmentCaption();
QString OVLSecondEquipmentCaption();
QString OVLSecondEquipmentPanelCaption();
