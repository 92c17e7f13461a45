/*
 * Builds the form on which one energy object is edited: two name edits, four tree popups, a
 * voltage grid popup and a code shown for reading. The constructor ties a popup to each of the
 * five reference edits and keeps it in a field. LoadControls copies the item into the controls;
 * ApplyControls writes them back and tells whether something changed. Both go through the same
 * popup fields, so a new reference has to be added in the constructor and in both methods.
 */
#include "ClassifierScreens/OVLEnergyObjectEditValuesFormU.h"

#include "Classifiers/OVLEnergyObjectTypeClassifierU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "ClassifierScreens/OVLClassifierScreensFunctionsU.h"
#include "Shell/Popup/OVLPopupGridFormU.h"
#include "platform/widgets/OVLPopupEdit.h"

#include <QFormLayout>
#include <QLineEdit>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TOVLEnergyObjectsEdValueForm, TComplexEditValuesFormBase)

TOVLEnergyObjectsEdValueForm::TOVLEnergyObjectsEdValueForm(QWidget* AParent)
    : TOVLComplexEditValuesForm(u"Энергообъект"_s, AParent) {
  setObjectName(u"TOVLEnergyObjectsEdValueForm"_s);
  QFormLayout* fields = FieldsLayout();
  edtCode = OVLNewLineEdit(this, u"edtCode"_s);
  // The code is shown but not edited: ApplyControls has no line that writes it back to the item.
  edtCode->setReadOnly(true);
  edtCode->setEnabled(false);
  edtShortName = OVLNewLineEdit(this, u"edtShortName"_s);
  edtName = OVLNewLineEdit(this, u"edtName"_s);
  // Hands the pair of edits to the base class, which is why LoadNameEdits and ApplyNameEdits below
  // take no arguments.
  SetNameEdits(edtShortName, edtName);
  pedEnergyObjectType = OVLNewPopupEdit(this, u"pedEnergyObjectType"_s);
  pedTESNEnterprise = OVLNewPopupEdit(this, u"pedTESNEnterprise"_s);
  pedManagingOrganization = OVLNewPopupEdit(this, u"pedManagingOrganization"_s);
  pedDispatchingOrganization = OVLNewPopupEdit(this, u"pedDispatchingOrganization"_s);
  pedVoltage = OVLNewPopupEdit(this, u"pedVoltage"_s);
  fields->addRow(u"Код"_s, edtCode);
  fields->addRow(u"Идентификатор *"_s, edtShortName);
  fields->addRow(u"Наименование"_s, edtName);
  fields->addRow(u"Тип энергообъекта*"_s, pedEnergyObjectType);
  fields->addRow(u"Территориальная\nэнергосистема *"_s, pedTESNEnterprise);
  fields->addRow(u"Управляющая\nкомпания *"_s, pedManagingOrganization);
  fields->addRow(u"Операционная \nзона *"_s, pedDispatchingOrganization);
  fields->addRow(u"Напряжение *"_s, pedVoltage);

  // One predicate serves the trees of types and power systems; the wrapper gives it the hierarchy
  // item as its parameter. The voltage grid gets the same function directly.
  auto required = [](TBaseHierarchyClassifierItem* AnItem) { return OVLIsRequirementFieldFilling(AnItem); };
  FTypePopup = AttachPopup(
      new TOVLPopupTreeList(this, TOVLEnergyObjectTypes::ClassInfo(), required, false, OVLSimpleComparison),
      pedEnergyObjectType);
  FTESNEnterprisePopup = AttachPopup(
      new TOVLPopupTreeList(this, TOVLTESNEnterprises::ClassInfo(), required, false, OVLSimpleComparison),
      pedTESNEnterprise);
  // This popup and the next read the same organizations book and differ in the predicate. The two
  // fields have the same type, so a mix-up between them would compile.
  FManagingPopup =
      AttachPopup(new TOVLPopupTreeList(
                      this, TOVLOrganizations::ClassInfo(),
                      [](TBaseHierarchyClassifierItem* AnItem) { return OVLIsManagingOrganization(AnItem); },
                      false, OVLSimpleComparison),
                  pedManagingOrganization);
  FDispatchingPopup = AttachPopup(
      new TOVLPopupTreeList(
          this, TOVLOrganizations::ClassInfo(),
          [](TBaseHierarchyClassifierItem* AnItem) { return OVLIsDispatchingOrganization(AnItem); }, false,
          OVLSimpleComparison),
      pedDispatchingOrganization);
  FVoltagePopup =
      AttachPopup(new TOVLPopupGrid(this, TOVLVoltageClassifier::ClassInfo(), OVLIsRequirementFieldFilling,
                                    false, OVLVoltageWholePartComparison, true, false),
                  pedVoltage);
  // Each call places the second widget after the first, so the pairs form one chain from the
  // identifier to Cancel. A field put between two others has to replace their pair with two new
  // ones.
  setTabOrder(edtShortName, edtName);
  setTabOrder(edtName, pedEnergyObjectType);
  setTabOrder(pedEnergyObjectType, pedTESNEnterprise);
  setTabOrder(pedTESNEnterprise, pedManagingOrganization);
  setTabOrder(pedManagingOrganization, pedDispatchingOrganization);
  setTabOrder(pedDispatchingOrganization, pedVoltage);
  setTabOrder(pedVoltage, OkButton());
  setTabOrder(OkButton(), CancelButton());
  KeepWidth();
  // Stays last: the edit and popup fields have no initial values, and the load and apply methods
  // dereference them without a test.
  UpdateControls(nullptr);
}

void TOVLEnergyObjectsEdValueForm::LoadControls() {
  TOVLEnergyObject* item = GetItem();
  edtCode->setText(item->GetCode());
  LoadNameEdits();
  FVoltagePopup->ResetControl();
  OVLLoadPopup(FTypePopup, item->GetEnergyObjectType());
  OVLLoadPopup(FTESNEnterprisePopup, item->GetTESNEnterprise());
  OVLLoadPopup(FManagingPopup, item->GetManagingOrganization());
  OVLLoadPopup(FDispatchingPopup, item->GetDispatchingOrganization());
  OVLLoadPopup(FVoltagePopup, item->GetVoltage());
}

bool TOVLEnergyObjectsEdValueForm::ApplyControls() {
  TOVLEnergyObject* item = GetItem();
  bool changed = ApplyNameEdits();
  // The |= operator runs the call on its right even when changed is already true. With || a
  // changed name would skip the five popups, and their choices would not reach the item.
  changed |= OVLApplyPopup<TOVLEnergyObjectType>(FTypePopup, item->GetEnergyObjectType(),
                                                 [item](auto* AValue) { item->SetEnergyObjectType(AValue); });
  changed |= OVLApplyPopup<TOVLTESNEnterprise>(FTESNEnterprisePopup, item->GetTESNEnterprise(),
                                               [item](auto* AValue) { item->SetTESNEnterprise(AValue); });
  changed |= OVLApplyPopup<TOVLOrganization>(FManagingPopup, item->GetManagingOrganization(),
                                             [item](auto* AValue) { item->SetManagingOrganization(AValue); });
  changed |=
      OVLApplyPopup<TOVLOrganization>(FDispatchingPopup, item->GetDispatchingOrganization(),
                                      [item](auto* AValue) { item->SetDispatchingOrganization(AValue); });
  changed |= OVLApplyPopup<TOVLVoltageClassifierItem>(FVoltagePopup, item->GetVoltage(),
                                                      [item](auto* AValue) { item->SetVoltage(AValue); });
  return changed;
}
