/*
 * Describes two filter panels as tables of fields and translates what the user picked into the
 * criteria of the matching book. The base form builds the controls from the table; FillFilterData
 * later reads them back by the same names, so a name has to be changed in both places. Both panels
 * end the transfer with BeforeFilterItems, after the last criterion is set. ApplyUserDefaults
 * starts a panel from the system and organization in the user settings. The equipment panel can
 * also add an empty entry to its lists, which the energy objects panel does not do.
 */
#include "ClassifierScreens/OVLComplexBookFilterFormsU.h"

#include "Classifiers/EnergyObject/OVLEnergyObjectFilterDataU.h"
#include "Classifiers/OVLEnergyObjectTypeClassifierU.h"
#include "Classifiers/OVLEquipmentGroupClassifierU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentFilterDataU.h"
#include "Common/OVLUserSettingsU.h"
#include "Shell/Popup/OVLPopupCheckGridFormU.h"
#include "Shell/Popup/OVLPopupCheckTreeListFormU.h"

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TOVLEnergyObjectsFilterForm, TOVLComplexFilterForm)
OVL_DEFINE_CLASS(TOVLPrimaryEquipmentFilterForm, TOVLComplexFilterForm)

namespace {

using TState = TFilterStateService;

// A check tree over a tree book, offering the items the test keeps (with the subtrees below them).
template <class TBook>
std::function<TOVLPopup*(QWidget*)> CheckTree(bool (*AKeep)(const TBaseClassifierItem*)) {
  // The test is a plain function pointer, so only captureless functions fit. It may be null, as
  // for the equipment groups, where no test is given.
  return OVLCheckTreePopup(TBook::ClassInfo(), AKeep);
}

// The popup is created by the factory, once an owner widget is known, and not while the field
// table is being built.
std::function<TOVLPopup*(QWidget*)> Voltages() {
  return [](QWidget* AOwner) -> TOVLPopup* { return new TOVLPopupCheckGridVoltage(AOwner, false); };
}

// The empty entry lets items without the value pass the criterion.
void AddEmpty(TOVLSelectedItems& AList, bool AnAdd) {
  // A null pointer in the list stands for "no value". With AnAdd false the list stays exactly as
  // picked.
  if (AnAdd) AList.AddItem(nullptr);
}

// Copies the item pointers, not the items, into a list of its own. The caller can then add the
// empty entry without changing what is ticked in the panel.
TOVLSelectedItems Copy(const TOVLSelectedItems& AList) {
  TOVLSelectedItems result;
  for (TBaseClassifierItem* item : AList) result.AddItem(item);
  return result;
}

}  // namespace

// ---- energy objects

TOVLEnergyObjectsFilterForm::TOVLEnergyObjectsFilterForm(QWidget* AParent)
    : TOVLComplexFilterForm(
          {{TOVLFilterField::Text, u"edtIdentifier"_s, u"Идентификатор"_s},
           {TOVLFilterField::Popup, u"pedDispatching"_s, u"Операционная зона"_s,
            CheckTree<TOVLOrganizations>(OVLIsDispatchingOrganization), false, TState::OperationZones, 2},
           {TOVLFilterField::Check, u"chbShowAllTree"_s, u"Показать всё дерево"_s},
           {TOVLFilterField::Popup, u"pedManaging"_s, u"Управляющая компания"_s,
            CheckTree<TOVLOrganizations>(OVLIsManagingOrganization), false, TState::ManagingOrganizations, 1},
           // The type is not remembered between visits.
           {TOVLFilterField::Popup, u"pedTypes"_s, u"Тип объекта"_s,
            CheckTree<TOVLEnergyObjectTypes>(OVLIsRequirementFieldFilling)},
           {TOVLFilterField::Popup, u"pedTESNEnterprise"_s, u"Энергосистема"_s,
            CheckTree<TOVLTESNEnterprises>(OVLIsRequirementFieldFilling), false, TState::TESNEnterprises, 0},
           {TOVLFilterField::Popup, u"pedVoltage"_s, u"Напряжение"_s, Voltages(), false, TState::Voltages,
            3}},
          AParent) {
  setObjectName(u"TOVLEnergyObjectsFilterForm"_s);
}

TClass TOVLEnergyObjectsFilterForm::ServicedClass() { return TOVLEnergyObjects::ClassInfo(); }

// Criteria of another type are left untouched. The lists are passed just as picked, without an
// empty entry, since this panel has no box for unfilled fields.
void TOVLEnergyObjectsFilterForm::FillFilterData(TBaseFilterData* AFilterData) {
  auto* criteria = dynamic_cast<TOVLEnergyObjectFilterData*>(AFilterData);
  if (!criteria) return;
  criteria->SetIdentifier(TextOf(u"edtIdentifier"_s));
  criteria->SetObjectType(SelectionOf(u"pedTypes"_s));
  criteria->SetTESNEnterprise(SelectionOf(u"pedTESNEnterprise"_s));
  criteria->SetDispatchingOrganization(SelectionOf(u"pedDispatching"_s));
  criteria->SetManagingOrganization(SelectionOf(u"pedManaging"_s));
  criteria->SetVoltage(SelectionOf(u"pedVoltage"_s));
  criteria->SetViewAllTree(IsChecked(u"chbShowAllTree"_s));
  // Has to follow the setters, so that the criteria prepare themselves from the new values and not
  // from those of the previous run.
  criteria->BeforeFilterItems();
}

// The two roles are tested independently: an organization that is both managing and dispatching is
// preselected in both fields, and one that is neither in none.
void TOVLEnergyObjectsFilterForm::ApplyUserDefaults() {
  SelectBranch(u"pedTESNEnterprise"_s,
               ObjectCast<TBaseClassifierItem>(OVLUserSettings()->GetUserTESNEnterprise()));
  auto* organization = ObjectCast<TBaseClassifierItem>(OVLUserSettings()->GetUserOrganization());
  if (OVLIsManagingOrganization(organization)) SelectBranch(u"pedManaging"_s, organization);
  if (OVLIsDispatchingOrganization(organization)) SelectBranch(u"pedDispatching"_s, organization);
}

// ---- primary equipment

TOVLPrimaryEquipmentFilterForm::TOVLPrimaryEquipmentFilterForm(QWidget* AParent)
    : TOVLComplexFilterForm(
          {{TOVLFilterField::Text, u"edtIdentifier"_s, u"Идентификатор"_s},
           {TOVLFilterField::Popup, u"pedManaging"_s, u"Управляющая\nкомпания"_s,
            CheckTree<TOVLOrganizations>(OVLIsManagingOrganization), false, TState::ManagingOrganizations, 1},
           {TOVLFilterField::Popup, u"pedEnergyObjects"_s, u"Энергообъект"_s,
            [](QWidget* AOwner) -> TOVLPopup* {
              // Energy objects are offered in a flat check grid over the book itself, unlike the
              // tree books, which are named by class and shown as check trees.
              return new TOVLPopupCheckGrid(AOwner, ClassifiersController()->Get<TOVLEnergyObjects>(), {},
                                            false, OVLSimpleComparison);
            },
            false, TState::EnergyObjects, 4},
           {TOVLFilterField::Popup, u"pedVoltage"_s, u"Напряжение"_s, Voltages(), false, TState::Voltages, 3},
           {TOVLFilterField::Popup, u"pedTESNEnterprise"_s, u"Энергосистема"_s,
            CheckTree<TOVLTESNEnterprises>(OVLIsRequirementFieldFilling), false, TState::TESNEnterprises, 0},
           {TOVLFilterField::Popup, u"pedEquipmentGroup"_s, u"Комплекс\nоборудования"_s,
            CheckTree<TOVLEquipmentGroups>(nullptr)},
           {TOVLFilterField::Popup, u"pedDispatchingManagement"_s, u"Диспетчерское управление"_s,
            CheckTree<TOVLOrganizations>(OVLIsDispatchingOrganization), false,
            TState::DispatchingOrganizations, 2},
           {TOVLFilterField::Popup, u"pedDispatchingAuthority"_s, u"Диспетчерское ведение"_s,
            CheckTree<TOVLOrganizations>(OVLIsDispatchingOrganization), false, TState::DispatchingAuthorities,
            6},
           {TOVLFilterField::Popup, u"pedOperationZone"_s, u"Дисп./техн. упр./ведение"_s,
            CheckTree<TOVLOrganizations>(OVLIsOrganizationTypeFilled), false, TState::AllManagements, 5},
           {TOVLFilterField::Check, u"chbShowAllTree"_s, u"Показать всё дерево"_s},
           {TOVLFilterField::Check,
            u"chbShowEmptyFields"_s,
            u"Показывать оборудование\nс незаполненными полями"_s,
            {},
            true}},
          AParent) {
  setObjectName(u"TOVLPrimaryEquipmentFilterForm"_s);
}

TClass TOVLPrimaryEquipmentFilterForm::ServicedClass() { return TOVLPrimaryEquipments::ClassInfo(); }

// Most lists pass through withEmpty, so a single check box decides for all of them whether
// equipment lacking a value gets through. The same flag is also handed over on its own through
// SetIsShowEmptyFields.
void TOVLPrimaryEquipmentFilterForm::FillFilterData(TBaseFilterData* AFilterData) {
  auto* criteria = dynamic_cast<TOVLPrimaryEquipmentFilterData*>(AFilterData);
  if (!criteria) return;
  const bool empty = IsChecked(u"chbShowEmptyFields"_s);
  // With two voltages ticked and the box on, the criterion receives three entries, the last one
  // null; with the box off it receives the two. The panel's own selection still holds two either
  // way.
  auto withEmpty = [this, empty](const QString& AName) {
    TOVLSelectedItems list = Copy(SelectionOf(AName));
    AddEmpty(list, empty);
    return list;
  };
  criteria->SetIdentifier(TextOf(u"edtIdentifier"_s));
  criteria->SetManagingOrganization(withEmpty(u"pedManaging"_s));
  // This criterion takes a map keyed by GUID instead of a list. It is built straight from the
  // panel's selection, so no empty entry is added here whatever the box says.
  criteria->SetEnergyObjects(
      TGuidMapHelpers::CreateGuidToItemMap<TOVLEnergyObject>(&SelectionOf(u"pedEnergyObjects"_s)));
  criteria->SetVoltage(withEmpty(u"pedVoltage"_s));
  criteria->SetTESNEnterprise(withEmpty(u"pedTESNEnterprise"_s));
  criteria->SetEquipmentGroup(withEmpty(u"pedEquipmentGroup"_s));
  criteria->SetDispatchingManagement(withEmpty(u"pedDispatchingManagement"_s));
  criteria->SetDispatchingAuthority(withEmpty(u"pedDispatchingAuthority"_s));
  criteria->SetOperationZone(withEmpty(u"pedOperationZone"_s));
  criteria->SetViewAllTree(IsChecked(u"chbShowAllTree"_s));
  criteria->SetIsShowEmptyFields(empty);
  // Called last, once the lists and both flags are in place.
  criteria->BeforeFilterItems();
}

// Unlike the energy objects panel, one field serves both roles: a managing or a dispatching
// organization goes into pedOperationZone, and the separate managing and dispatching fields are
// not preselected here.
void TOVLPrimaryEquipmentFilterForm::ApplyUserDefaults() {
  SelectBranch(u"pedTESNEnterprise"_s,
               ObjectCast<TBaseClassifierItem>(OVLUserSettings()->GetUserTESNEnterprise()));
  auto* organization = ObjectCast<TBaseClassifierItem>(OVLUserSettings()->GetUserOrganization());
  if (OVLIsDispatchingOrganization(organization) || OVLIsManagingOrganization(organization))
    SelectBranch(u"pedOperationZone"_s, organization);
  if (organization) TurnFilterIndicator(true);
}
