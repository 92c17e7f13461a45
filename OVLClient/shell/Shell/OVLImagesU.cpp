#include "Shell/OVLImagesU.h"

#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Common/OVLRttiFunctionsU.h"
#include "DataSources/OVLCustomDataSourcesU.h"

int OVLGetImageIndexByClassifierItem(const TBaseClassifierItem* AnItem) {
  if (dynamic_cast<const TOVLEnergyObject*>(AnItem) != nullptr) return 0;
  if (const auto* system = dynamic_cast<const TOVLTESNEnterprise*>(AnItem))
    return system->GetIsEnterprise() ? 1 : 2;
  if (dynamic_cast<const TOVLOrganization*>(AnItem) != nullptr) return 3;
  if (dynamic_cast<const TOVLPrimaryEquipment*>(AnItem) != nullptr) return 4;
  if (dynamic_cast<const TOVLSecondEquipment*>(AnItem) != nullptr ||
      dynamic_cast<const TOVLSecondEquipmentPanel*>(AnItem) != nullptr)
    return 5;
  return -1;
}

int OVLGetImageIndexByTreeListNode(const QModelIndex& ANode) {
  if (!ANode.isValid()) return -1;
  return OVLGetImageIndexByClassifierItem(
      dynamic_cast<const TBaseClassifierItem*>(VarToObject(ANode.data(OVLClassifierItemRole))));
}
