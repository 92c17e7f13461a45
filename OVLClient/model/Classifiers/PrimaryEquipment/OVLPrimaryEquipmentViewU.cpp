/*
 * Builds the three trees by giving the shared Fill of THierarchyView a book of upper nodes, the
 * books of children, two filters and a step that links a child to its parents. The territory and
 * proper-place views differ in the reference that places an energy object, and share the step that
 * puts equipment under its objects. The dispatching view has no energy-object level and links
 * equipment straight to organisations.
 */
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentViewU.h"

#include "Classifiers/EnergyObject/OVLEnergyObjectsViewU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"

// Incomplete equipment is kept too. AnItem is used without a check and must not be null.
bool DefaultPrimaryEquipmentParentItemFilter(TBaseClassifierItem* AnItem, THierarchyViewItem*) {
  return AnItem->Is<TOVLPrimaryEquipment>() || AnItem->IsRequiredFieldFilling();
}

// Makes one AddParent call per energy object, so equipment on three objects gets three parents,
// and equipment on none gets no parent here.
void OVLAddPrimaryEquipmentUnderEnergyObjects(TChildrenMap& AChildrenMap, TOVLPrimaryEquipment* AnEquipment) {
  for (TOVLEnergyObject* object : AnEquipment->GetEnergyObjectsList())
    THierarchyView::AddParent(AChildrenMap, AnEquipment, object);
}

namespace {

// Energy objects under the parent AParentOf gives; primary equipment under each of its energy objects.
template <class F>
void AddObjectOrEquipment(TChildrenMap& AMap, TBaseClassifierItem* AnItem, F AParentOf, const char* AWhere) {
  if (auto* object = ObjectCast<TOVLEnergyObject>(AnItem))
    THierarchyView::AddParent(AMap, object, AParentOf(object));
  else
    OVLAddPrimaryEquipmentUnderEnergyObjects(AMap, OVLViewCast<TOVLPrimaryEquipment>(AnItem, AWhere));
}

const QList<TClass>& ObjectsAndEquipment() {
  static const QList<TClass> classes{TOVLEnergyObjects::ClassInfo(), TOVLPrimaryEquipments::ClassInfo()};
  return classes;
}

}  // namespace

bool TOVLPrimaryEquipmentTerritoryView::FilterItem(TBaseClassifierItem* AnItem) {
  return AnItem->IsRequiredFieldFilling();
}

void TOVLPrimaryEquipmentTerritoryView::AddParentByTerritory(TChildrenMap& AChildrenMap,
                                                             TBaseClassifierItem* AnItem) {
  AddObjectOrEquipment(
      AChildrenMap, AnItem, [](TOVLEnergyObject* AObject) { return AObject->GetTESNEnterprise(); },
      "TOVLPrimaryEquipmentTerritoryView.AddParentByTerritory");
}

// Both lambdas go through virtual methods, so a derived view can change the node filter or the
// linking without repeating this call.
void TOVLPrimaryEquipmentTerritoryView::Fill() {
  Fill(
      TOVLTESNEnterprises::ClassInfo(), ObjectsAndEquipment(),
      [this](TBaseClassifierItem* AnItem) { return FilterItem(AnItem); },
      TIsChildPredicate{DefaultPrimaryEquipmentParentItemFilter},
      [this](TChildrenMap& AMap, TBaseClassifierItem* AnItem) { AddParentByTerritory(AMap, AnItem); });
}

void TOVLPrimaryEquipmentToProperPlaceView::Fill() {
  Fill(TOVLOrganizations::ClassInfo(), ObjectsAndEquipment(), OVLIsManagingOrganization,
       TIsChildPredicate{DefaultPrimaryEquipmentParentItemFilter},
       [](TChildrenMap& AMap, TBaseClassifierItem* AnItem) {
         AddObjectOrEquipment(
             AMap, AnItem, [](TOVLEnergyObject* AObject) { return AObject->GetManagingOrganization(); },
             "TOVLPrimaryEquipmentToProperPlaceView.AddParent");
       });
}

void TOVLPrimaryEquipmentDispathingView::Fill() {
  Fill(TOVLOrganizations::ClassInfo(), {TOVLPrimaryEquipments::ClassInfo()}, OVLIsRequirementFieldFilling,
       TIsChildPredicate{DefaultPrimaryEquipmentParentItemFilter},
       [](TChildrenMap& AMap, TBaseClassifierItem* AnItem) {
         auto* equipment =
             OVLViewCast<TOVLPrimaryEquipment>(AnItem, "TOVLPrimaryEquipmentDispathingView.AddParent");
         THierarchyView::AddParent(AMap, equipment, equipment->GetDispathersManagement());
         THierarchyView::AddParent(AMap, equipment, equipment->GetTechnologicalManagement());
         // An authority holder that is also the management of the same kind was linked above and
         // is skipped. With dispatch management X and dispatch authority X and Y, this loop adds
         // only Y.
         for (TOVLOrganization* organization : equipment->GetDispathersAuthorityList())
           if (organization != equipment->GetDispathersManagement())
             THierarchyView::AddParent(AMap, equipment, organization);
         for (TOVLOrganization* organization : equipment->GetTechnologicalAuthorityList())
           if (organization != equipment->GetTechnologicalManagement())
             THierarchyView::AddParent(AMap, equipment, organization);
       });
}
