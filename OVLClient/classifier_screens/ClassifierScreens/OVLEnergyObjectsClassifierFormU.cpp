/*
 * Shows the energy objects in three trees, grouped by territory, managing organization and
 * operation zone, and in a plain list. Each tree has a data source that keeps its grouping and
 * view, fills on demand and turns a dropped object into a new reference. A fourth source holds the
 * territory grouping for selection and takes the first tab when the form type is not the main one.
 * The tree sources are created before the tabs whose fill callbacks use them.
 */
#include "ClassifierScreens/OVLEnergyObjectsClassifierFormU.h"

#include "ClassifierScreens/OVLComplexColumnsU.h"
#include "Classifiers/EnergyObject/OVLEnergyObjectFilterDataU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "platform/widgets/OVLTreeList.h"

#include <QTabWidget>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TOVLEnergyObjectsClassifierForm, TOVLComplexClassifierPageForm)

TOVLEnergyObjectsViewDataSource::TOVLEnergyObjectsViewDataSource(TOVLEnergyObjectsGroupType AGroupType,
                                                                 QObject* AParent)
    : TOVLComplexViewDataSource(TOVLEnergyObject::ClassInfo(), OVLEnergyObjectsTreeColumns(AGroupType),
                                &FView, AParent, QString(), u"???"_s),
      FGroupType(AGroupType) {}

// An object can be dragged, its group nodes cannot, because a drop is written to a reference of
// the object.
bool TOVLEnergyObjectsViewDataSource::DoAllowMoveItem(TBaseClassifierItem* AnItem) const {
  return AnItem->Is<TOVLEnergyObject>();
}

bool TOVLEnergyObjectsViewDataSource::DoCanMoveItemTo(TBaseClassifierItem* AnItem,
                                                      TBaseClassifierItem* ATargetItem) const {
  if (!AnItem->Is<TOVLEnergyObject>() || !ATargetItem) return false;
  switch (FGroupType) {
    case TOVLEnergyObjectsGroupType::ByTESNEnterprise:
    case TOVLEnergyObjectsGroupType::SelectByTESNEnterprise:
      return ATargetItem->Is<TOVLTESNEnterprise>();
    // Both organization groupings take the same class of target. Which reference the drop writes
    // is settled by the grouping in DoUpdateClassifiersLink.
    case TOVLEnergyObjectsGroupType::ByManagingOrganization:
    case TOVLEnergyObjectsGroupType::ByDispatchingOrganization:
      return ATargetItem->Is<TOVLOrganization>();
  }
  return false;
}

// The place in the tree follows from a reference, so moving an object means setting that
// reference, and the old parent is not needed. Dropped on an organization, the object gets a new
// managing organization in the ownership tree but a new dispatching one in the zone tree.
void TOVLEnergyObjectsViewDataSource::DoUpdateClassifiersLink(TBaseClassifierItem* AnItem,
                                                              TBaseClassifierItem*,
                                                              TBaseClassifierItem* ANewParentItem) {
  auto* object = ObjectCast<TOVLEnergyObject>(AnItem);
  if (!object) return;
  switch (FGroupType) {
    case TOVLEnergyObjectsGroupType::ByTESNEnterprise:
    case TOVLEnergyObjectsGroupType::SelectByTESNEnterprise:
      object->SetTESNEnterprise(ObjectCast<TOVLTESNEnterprise>(ANewParentItem));
      break;
    case TOVLEnergyObjectsGroupType::ByManagingOrganization:
      object->SetManagingOrganization(ObjectCast<TOVLOrganization>(ANewParentItem));
      break;
    case TOVLEnergyObjectsGroupType::ByDispatchingOrganization:
      object->SetDispatchingOrganization(ObjectCast<TOVLOrganization>(ANewParentItem));
      break;
  }
}

TOVLEnergyObjectsClassifierForm::TOVLEnergyObjectsClassifierForm()
    : TOVLComplexClassifierPageForm(TOVLEnergyObject::ClassInfo()) {
  setObjectName(u"TOVLEnergyObjectsClassifierForm"_s);
  FTerritory = new TOVLEnergyObjectsViewDataSource(TOVLEnergyObjectsGroupType::ByTESNEnterprise, this);
  FOwnership = new TOVLEnergyObjectsViewDataSource(TOVLEnergyObjectsGroupType::ByManagingOrganization, this);
  FZone = new TOVLEnergyObjectsViewDataSource(TOVLEnergyObjectsGroupType::ByDispatchingOrganization, this);
  // Gets no tab of its own: showEvent puts it into tab 0 in place of FTerritory.
  FSelectTerritory =
      new TOVLEnergyObjectsViewDataSource(TOVLEnergyObjectsGroupType::SelectByTESNEnterprise, this);
  AddTreeTab(u"По территории"_s, u"tlTerritory"_s, FTerritory, [this] { FTerritory->Fill(); });
  AddTreeTab(u"По принадлежности"_s, u"tlOwnership"_s, FOwnership, [this] { FOwnership->Fill(); });
  AddTreeTab(u"Операционная зона"_s, u"tlOperationZone"_s, FZone, [this] { FZone->Fill(); });
  AddGridTab(
      u"Список"_s, u"gvList"_s,
      new TOVLComplexGridDataSource(TOVLEnergyObjects::ClassInfo(), OVLEnergyObjectsGridColumns(), this));
  FFilterData = new TOVLEnergyObjectFilterData();
  FinishTabs();
}

// Unlike the data sources, the filter data is created without a parent, so it has to be deleted
// here.
TOVLEnergyObjectsClassifierForm::~TOVLEnergyObjectsClassifierForm() { delete FFilterData; }

TOVLEnergyObjectsViewDataSource* TOVLEnergyObjectsClassifierForm::Source(
    TOVLEnergyObjectsGroupType AGroupType) {
  // Territory is the starting choice, so a grouping without a case of its own would also get it.
  TOVLEnergyObjectsViewDataSource* source = FTerritory;
  switch (AGroupType) {
    case TOVLEnergyObjectsGroupType::ByManagingOrganization:
      source = FOwnership;
      break;
    case TOVLEnergyObjectsGroupType::ByDispatchingOrganization:
      source = FZone;
      break;
    case TOVLEnergyObjectsGroupType::SelectByTESNEnterprise:
      source = FSelectTerritory;
      break;
    case TOVLEnergyObjectsGroupType::ByTESNEnterprise:
      break;
  }
  RefillIfStale(source);
  return source;
}

void TOVLEnergyObjectsClassifierForm::showEvent(QShowEvent* AnEvent) {
  if (GetFormType() != TCustomFormType::cftMain) {
    // Tab 0 is chosen at show time because the constructor does not look at the form type. The
    // source is filled before DataChanged and the expansion, since expandAll reaches just the
    // nodes the tree has by then.
    SetTreeSource(0, FSelectTerritory, [this] { FSelectTerritory->Fill(); });
    FSelectTerritory->Fill();
    FSelectTerritory->DataChanged();
    Tree(0)->expandAll();
  } else {
    SetTreeSource(0, FTerritory, [this] { FTerritory->Fill(); });
  }
  TOVLComplexClassifierPageForm::showEvent(AnEvent);
  if (QAbstractItemView* view = GetActiveUIComponent()) view->setFocus();
}
