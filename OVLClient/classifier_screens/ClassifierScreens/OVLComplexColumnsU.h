#pragma once

// The column tables of the energy object and primary equipment views: captions and values, per tab.

#include "ClassifierScreens/OVLComplexViewDataSourcesU.h"
#include "Classifiers/EnergyObject/OVLEnergyObjectsViewU.h"

class TOVLPrimaryEquipment;

// The three tree tabs (the selection variant of the territory shows the territory columns) and the list.
const TOVLViewColumns& OVLEnergyObjectsTreeColumns(TOVLEnergyObjectsGroupType AGroupType);
const TOVLViewColumns& OVLEnergyObjectsGridColumns();

enum class TOVLPrimaryEquipmentViewKind { Territory, ProperPlace, Dispatching };
const TOVLViewColumns& OVLPrimaryEquipmentTreeColumns(TOVLPrimaryEquipmentViewKind AKind);
const TOVLViewColumns& OVLPrimaryEquipmentGridColumns();
// The territory columns with the voltage not required, for the selection dialog.
const TOVLViewColumns& OVLPrimaryEquipmentSelectColumns();

// The relations of the equipment to the organisation: "ДУ", "ТУ", "ДВ", "ТВ" in this order, joined by ",".
QString OVLManagementTypesText(const TOVLPrimaryEquipment* AnEquipment,
                               const TBaseClassifierItem* AnOrganization);
