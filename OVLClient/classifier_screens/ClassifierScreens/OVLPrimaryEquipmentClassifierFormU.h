#pragma once

// The primary equipment page: by territory, by ownership, by management and authority, and the list.

#include "ClassifierScreens/OVLComplexClassifierPageFormU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentViewU.h"
#include "Shell/PageFormsU.h"

class TOVLPrimaryEquipmentClassifierForm final : public TOVLComplexClassifierPageForm {
  OVL_CLASS(TOVLPrimaryEquipmentClassifierForm)
 public:
  TOVLPrimaryEquipmentClassifierForm();
  ~TOVLPrimaryEquipmentClassifierForm() override;

  static TClass ServicedClass() { return TOVLPrimaryEquipments::ClassInfo(); }
  static QString GetName() { return QStringLiteral("Первичное оборудование"); }
  static TClass GetPageFormGroupClass() { return TOVLClassifiersPageFormGroup::ClassInfo(); }
  static QString ResourceID() { return QStringLiteral("IDB_PRIMARY_EQUIPMENT_32X32"); }
  static int SortOrder() { return 7; }

  // The tab index of "По управлению/ведению".
  static constexpr int KDispatchingTab = 2;

 private:
  TOVLPrimaryEquipmentTerritoryView FTerritory;
  TOVLPrimaryEquipmentToProperPlaceView FProperPlace;
  TOVLPrimaryEquipmentDispathingView FDispatching;
};
