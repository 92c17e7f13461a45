#include "ClassifierScreens/OVLSecondEquipmentFilterFormU.h"

#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLExecutionClassifierU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLRegistrationGroupClassifierU.h"
#include "Classifiers/OVLSecondEquipmentNameClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentFilterDataU.h"
#include "Common/OVLUserSettingsU.h"

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TOVLSecondEquipmentFilterForm, TOVLComplexFilterForm)

namespace {

using TState = TFilterStateService;

// The panel fills its grid row by row, two fields a row: the left column's fields interleaved with the
// right column's.
QList<TOVLFilterField> Fields() {
  const QList<TOVLFilterField> left{
      {TOVLFilterField::Text, u"edtIdentifier"_s, u"Идентификатор"_s},
      {TOVLFilterField::Popup, u"pedManaging"_s, u"Владелец/эксп. организация"_s,
       OVLCheckTreePopup(TOVLOrganizations::ClassInfo(), OVLIsManagingOrganization), false,
       TState::ManagingOrganizations, 1},
      {TOVLFilterField::Popup, u"pedEnergyObjects"_s, u"Энергообъект"_s,
       OVLCheckGridPopup(TOVLEnergyObjects::ClassInfo()), false, TState::EnergyObjects, 4},
      {TOVLFilterField::Popup, u"pedExecutions"_s, u"Вид исполнения"_s,
       OVLCheckGridPopup(TOVLExecutions::ClassInfo()), false, TState::Executions, 5},
      {TOVLFilterField::Popup, u"pedSecondEquipmentNames"_s, u"Стандартная функция VOR"_s,
       OVLCheckGridPopup(TOVLSecondEquipmentNames::ClassInfo()), false, TState::SecondEquipmentNames, 9},
      {TOVLFilterField::Popup, u"pedTESNEnterprise"_s, u"Энергосистема"_s,
       OVLCheckTreePopup(TOVLTESNEnterprises::ClassInfo(), OVLIsRequirementFieldFilling), false,
       TState::TESNEnterprises, 0},
      {TOVLFilterField::Check, u"chbShowAllTree"_s, u"Показать все дерево"_s},
  };
  const QList<TOVLFilterField> right{
      {TOVLFilterField::Check, u"chbShowDismounted"_s, u"Отображать выведенные функции VOR"_s, {}, true},
      {TOVLFilterField::Popup, u"pedDispatchingManagement"_s, u"Диспетчерское управление"_s,
       OVLCheckTreePopup(TOVLOrganizations::ClassInfo(), OVLIsDispatchingOrganization), false,
       TState::DispatchingOrganizations, 3},
      {TOVLFilterField::Popup, u"pedDispatchingAuthority"_s, u"Диспетчерское ведение"_s,
       OVLCheckTreePopup(TOVLOrganizations::ClassInfo(), OVLIsDispatchingOrganization), false,
       TState::DispatchingAuthorities, 2},
      {TOVLFilterField::Popup, u"pedRegistrationGroups"_s, u"Группа учёта"_s,
       OVLCheckGridPopup(TOVLRegistrationGroups::ClassInfo()), false, TState::RegistrationGroups, 6},
      {TOVLFilterField::Popup, u"pedPanels"_s, u"Устройство VOR"_s,
       OVLCheckGridPopup(TOVLSecondEquipmentPanels::ClassInfo()), false, TState::SecondEquipments, 8},
      {TOVLFilterField::Popup, u"pedOperationZone"_s, u"Дисп./техн. упр./ведение"_s,
       OVLCheckTreePopup(TOVLOrganizations::ClassInfo(), OVLIsOrganizationTypeFilled), false,
       TState::AllManagements, 7},
  };
  QList<TOVLFilterField> fields;
  for (int i = 0; i < left.size(); ++i) {
    fields << left[i];
    if (i < right.size()) fields << right[i];
  }
  return fields;
}

}  // namespace

TOVLSecondEquipmentFilterForm::TOVLSecondEquipmentFilterForm(QWidget* AParent)
    : TOVLComplexFilterForm(Fields(), AParent) {
  setObjectName(u"TOVLSecondEquipmentFilterForm"_s);
}

TClass TOVLSecondEquipmentFilterForm::ServicedClass() { return TOVLSecondEquipments::ClassInfo(); }

void TOVLSecondEquipmentFilterForm::FillFilterData(TBaseFilterData* AFilterData) {
  auto* criteria = dynamic_cast<TOVLSecondEquipmentFilterData*>(AFilterData);
  if (!criteria) return;
  criteria->SetIdentifier(TextOf(u"edtIdentifier"_s));
  criteria->SetTESNEnterprise(SelectionOf(u"pedTESNEnterprise"_s));
  criteria->SetDispatchingManagement(SelectionOf(u"pedDispatchingManagement"_s));
  criteria->SetDispatchingAuthority(SelectionOf(u"pedDispatchingAuthority"_s));
  criteria->SetManagingOrganization(SelectionOf(u"pedManaging"_s));
  criteria->SetOperationZone(SelectionOf(u"pedOperationZone"_s));
  criteria->SetEnergyObjects(&SelectionOf(u"pedEnergyObjects"_s));
  criteria->SetExecutions(SelectionOf(u"pedExecutions"_s));
  criteria->SetSecondEquipmentNames(SelectionOf(u"pedSecondEquipmentNames"_s));
  criteria->SetRegistrationGroups(SelectionOf(u"pedRegistrationGroups"_s));
  criteria->SetPanels(SelectionOf(u"pedPanels"_s));
  criteria->SetShowDismountedEquipment(IsChecked(u"chbShowDismounted"_s));
  criteria->SetViewAllTree(IsChecked(u"chbShowAllTree"_s));
  criteria->BeforeFilterItems();
}

void TOVLSecondEquipmentFilterForm::ApplyUserDefaults() {
  SelectBranch(u"pedTESNEnterprise"_s,
               ObjectCast<TBaseClassifierItem>(OVLUserSettings()->GetUserTESNEnterprise()));
  auto* organization = ObjectCast<TBaseClassifierItem>(OVLUserSettings()->GetUserOrganization());
  if (OVLIsDispatchingOrganization(organization) || OVLIsManagingOrganization(organization))
    SelectBranch(u"pedOperationZone"_s, organization);
}
