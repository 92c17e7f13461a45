/*
 * Builds a page of three primary equipment trees and one flat list. Each tree's data source is
 * given the address of a view member, and the tab's callback refills that same view with Fill().
 * The base page takes the tabs one at a time, and FinishTabs() follows once all of them and the
 * filter data are in place.
 */
#include "ClassifierScreens/OVLPrimaryEquipmentClassifierFormU.h"

#include "ClassifierScreens/OVLComplexColumnsU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentFilterDataU.h"

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TOVLPrimaryEquipmentClassifierForm, TOVLComplexClassifierPageForm)

TOVLPrimaryEquipmentClassifierForm::TOVLPrimaryEquipmentClassifierForm()
    : TOVLComplexClassifierPageForm(TOVLPrimaryEquipment::ClassInfo()) {
  setObjectName(u"TOVLPrimaryEquipmentClassifierForm"_s);
  const TClass leaf = TOVLPrimaryEquipment::ClassInfo();
  AddTreeTab(
      u"По территории"_s, u"tlTerritory"_s,
      new TOVLComplexViewDataSource(
          leaf, OVLPrimaryEquipmentTreeColumns(TOVLPrimaryEquipmentViewKind::Territory), &FTerritory, this),
      [this] { FTerritory.Fill(); });
  AddTreeTab(u"По принадлежности"_s, u"tlProperPlace"_s,
             new TOVLComplexViewDataSource(
                 leaf, OVLPrimaryEquipmentTreeColumns(TOVLPrimaryEquipmentViewKind::ProperPlace),
                 &FProperPlace, this),
             [this] { FProperPlace.Fill(); });
  // The header's KDispatchingTab is 2, counted from zero, so this tab has to stay third in the
  // order of calls.
  AddTreeTab(u"По управлению/ведению"_s, u"tlDispatching"_s,
             new TOVLComplexViewDataSource(
                 leaf, OVLPrimaryEquipmentTreeColumns(TOVLPrimaryEquipmentViewKind::Dispatching),
                 &FDispatching, this),
             [this] { FDispatching.Fill(); });
  AddGridTab(u"Список"_s, u"gvList"_s,
             new TOVLComplexGridDataSource(TOVLPrimaryEquipments::ClassInfo(),
                                           OVLPrimaryEquipmentGridColumns(), this));
  // Owned by this page: the destructor below deletes it.
  FFilterData = new TOVLPrimaryEquipmentFilterData();
  FinishTabs();
}

TOVLPrimaryEquipmentClassifierForm::~TOVLPrimaryEquipmentClassifierForm() { delete FFilterData; }
