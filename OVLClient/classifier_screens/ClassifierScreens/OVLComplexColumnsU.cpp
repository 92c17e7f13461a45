/*
 * Builds the column lists for the views of energy objects and primary equipment. A column pairs a
 * caption with a function that turns a leaf item and its parent item into the cell's value. Small
 * factory functions make one column apiece, and the functions after the namespace arrange them in
 * display order and pick the list for a group type or view kind. Each list is a function-local
 * static, built on the first call and then handed out by reference, so callers share it and it
 * must hold no state of a single page. Some equipment columns read the parent, so one item can
 * show different text under different nodes.
 */
#include "ClassifierScreens/OVLComplexColumnsU.h"

#include "Classifiers/OVLEnergyObjectTypeClassifierU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

using TValue = std::function<QVariant(TBaseClassifierItem*, TBaseClassifierItem*)>;

// A column over the leaf item of class T.
template <class T, class F>
TOVLViewColumn Column(const QString& ACaption, F AValue) {
  // AValue is captured by copy because the column goes into a static list and outlives this call;
  // a reference would dangle.
  return {ACaption, [AValue](TBaseClassifierItem* AnItem, TBaseClassifierItem* AParentItem) -> QVariant {
            const T* item = ObjectCast<T>(AnItem);
            // An item that is not a T gives an empty string, so the value functions may use their
            // item without testing it. Both branches are wrapped in QVariant to give the
            // conditional a single type.
            return item ? QVariant(AValue(item, AParentItem)) : QVariant(QString());
          }};
}

// ---- energy objects

using TObject = TOVLEnergyObject;

// Column passes the parent to every value function; those that need only the leaf take it as an
// unnamed auto parameter.
TOVLViewColumn ObjectShortName() {
  return Column<TObject>(u"Идентификатор *"_s,
                         [](const TObject* AnItem, auto) { return AnItem->GetShortName(); });
}
TOVLViewColumn ObjectName() {
  return Column<TObject>(u"Наименование"_s, [](const TObject* AnItem, auto) { return AnItem->GetName(); });
}
TOVLViewColumn ObjectCode() {
  return Column<TObject>(u"Код"_s, [](const TObject* AnItem, auto) { return AnItem->GetCode(); });
}
// The caption is a parameter because the lists word it differently over the same value.
TOVLViewColumn ObjectType(const QString& ACaption) {
  return Column<TObject>(
      ACaption, [](const TObject* AnItem, auto) { return OVLGetDisplayText(AnItem->GetEnergyObjectType()); });
}
TOVLViewColumn ObjectVoltage() {
  return Column<TObject>(u"Напряжение *"_s,
                         [](const TObject* AnItem, auto) { return OVLGetDisplayText(AnItem->GetVoltage()); });
}
TOVLViewColumn ObjectSystem() {
  return Column<TObject>(u"Энергосистема *"_s, [](const TObject* AnItem, auto) {
    return OVLGetDisplayText(AnItem->GetTESNEnterprise());
  });
}
TOVLViewColumn ObjectManaging() {
  return Column<TObject>(u"Управляющая компания *"_s, [](const TObject* AnItem, auto) {
    return OVLGetDisplayText(AnItem->GetManagingOrganization());
  });
}
TOVLViewColumn ObjectDispatching() {
  return Column<TObject>(u"Уровень диспетчеризации *"_s, [](const TObject* AnItem, auto) {
    return OVLGetDisplayText(AnItem->GetDispatchingOrganization());
  });
}
TOVLViewColumn ObjectGuid() {
  return Column<TObject>(u"Шифр"_s, [](const TObject* AnItem, auto) { return AnItem->GetGUIDAsString(); });
}

// ---- primary equipment

using TEquipment = TOVLPrimaryEquipment;

TOVLViewColumn EquipmentShortName() {
  return Column<TEquipment>(u"Идентификатор *"_s,
                            [](const TEquipment* AnItem, auto) { return AnItem->GetShortName(); });
}
TOVLViewColumn EquipmentName() {
  return Column<TEquipment>(u"Наименование"_s,
                            [](const TEquipment* AnItem, auto) { return AnItem->GetName(); });
}
TOVLViewColumn EquipmentCode() {
  return Column<TEquipment>(u"Код"_s, [](const TEquipment* AnItem, auto) { return AnItem->GetCode(); });
}
TOVLViewColumn EquipmentGroup() {
  return Column<TEquipment>(u"Комплекс оборудования *"_s, [](const TEquipment* AnItem, auto) {
    return AnItem->GetEquipmentGroupShortName();
  });
}
TOVLViewColumn EquipmentVoltage(const QString& ACaption = u"Напряжение *"_s) {
  return Column<TEquipment>(ACaption,
                            [](const TEquipment* AnItem, auto) { return AnItem->GetVoltageString(); });
}
TOVLViewColumn EquipmentGuid() {
  return Column<TEquipment>(u"Шифр"_s,
                            [](const TEquipment* AnItem, auto) { return AnItem->GetGUIDAsString(); });
}
// The trees and the selection list pass the full caption, the grid the short "ДУ".
TOVLViewColumn EquipmentDispatcher(const QString& ACaption) {
  return Column<TEquipment>(ACaption, [](const TEquipment* AnItem, auto) {
    return AnItem->GetDispathersManagementCompanyShortName();
  });
}
TOVLViewColumn EquipmentObjects() {
  return Column<TEquipment>(
      u"Энергообъект *"_s, [](const TEquipment* AnItem, auto) { return AnItem->GetEnergyObjectsAsString(); });
}

}  // namespace

// Each tree leaves out the column it is grouped by, since the parent nodes already show it:
// territory has no energy system, ownership no managing company, zone no dispatching level. The
// other two links stay.
const TOVLViewColumns& OVLEnergyObjectsTreeColumns(TOVLEnergyObjectsGroupType AGroupType) {
  // All three lists are built on the first call, whichever group type is asked for. The returned
  // references stay valid until the program ends.
  static const TOVLViewColumns territory{
      ObjectShortName(), ObjectName(),     ObjectCode(),        ObjectType(u"Тип энергообъекта *"_s),
      ObjectVoltage(),   ObjectManaging(), ObjectDispatching(), ObjectGuid()};
  static const TOVLViewColumns ownership{
      ObjectShortName(), ObjectName(),   ObjectCode(),        ObjectType(u"Тип объекта *"_s),
      ObjectVoltage(),   ObjectSystem(), ObjectDispatching(), ObjectGuid()};
  static const TOVLViewColumns zone{
      ObjectShortName(), ObjectName(),     ObjectCode(),   ObjectType(u"Тип объекта *"_s),
      ObjectVoltage(),   ObjectManaging(), ObjectSystem(), ObjectGuid()};
  switch (AGroupType) {
    case TOVLEnergyObjectsGroupType::ByManagingOrganization:
      return ownership;
    case TOVLEnergyObjectsGroupType::ByDispatchingOrganization:
      return zone;
    // The selection variant shares the territory list. Leaving the switch by break also gives a
    // value without a case of its own a valid reference.
    case TOVLEnergyObjectsGroupType::ByTESNEnterprise:
    case TOVLEnergyObjectsGroupType::SelectByTESNEnterprise:
      break;
  }
  return territory;
}

// The flat list has no grouping nodes, so all three links are shown, and they come first.
const TOVLViewColumns& OVLEnergyObjectsGridColumns() {
  static const TOVLViewColumns columns{ObjectSystem(),
                                       ObjectManaging(),
                                       ObjectDispatching(),
                                       ObjectShortName(),
                                       ObjectName(),
                                       ObjectCode(),
                                       ObjectType(u"Тип энергообъекта *"_s),
                                       ObjectVoltage(),
                                       ObjectGuid()};
  return columns;
}

QString OVLManagementTypesText(const TOVLPrimaryEquipment* AnEquipment,
                               const TBaseClassifierItem* AnOrganization) {
  const auto* organization = ObjectCast<TOVLOrganization>(AnOrganization);
  // The organization must be tested before the comparisons below: with a null one, equipment that
  // has no dispatching management would compare equal to it and be marked "ДУ".
  if (!AnEquipment || !organization) return {};
  QStringList kinds;
  // Management is a single link compared by identity, so the node must carry the same organization
  // object as the equipment. The two authority kinds are looked up by organization instead.
  if (AnEquipment->GetDispathersManagement() == organization) kinds << u"ДУ"_s;
  if (AnEquipment->GetTechnologicalManagement() == organization) kinds << u"ТУ"_s;
  if (AnEquipment->FindDispathersAuthority(organization)) kinds << u"ДВ"_s;
  if (AnEquipment->FindTechnologicalAuthority(organization)) kinds << u"ТВ"_s;
  // The order follows the tests above. An organization with dispatching management and
  // technological authority gives "ДУ,ТВ"; one with no relation gives an empty string.
  return kinds.join(u',');
}

const TOVLViewColumns& OVLPrimaryEquipmentTreeColumns(TOVLPrimaryEquipmentViewKind AKind) {
  static const TOVLViewColumns territory{EquipmentShortName(),
                                         EquipmentName(),
                                         EquipmentCode(),
                                         EquipmentGroup(),
                                         EquipmentDispatcher(u"Диспетчерское управление"_s),
                                         EquipmentVoltage(),
                                         EquipmentGuid()};
  // Here the energy system and the dispatching organization are those of the parent energy object,
  // not of the equipment, and both cells stay empty under any other kind of parent.
  static const TOVLViewColumns properPlace{
      EquipmentShortName(),
      EquipmentName(),
      EquipmentCode(),
      EquipmentGroup(),
      Column<TEquipment>(u"Энергосистема"_s,
                         [](const TEquipment*, TBaseClassifierItem* AParent) {
                           const auto* object = ObjectCast<TOVLEnergyObject>(AParent);
                           return object ? OVLGetDisplayText(object->GetTESNEnterprise()) : QString();
                         }),
      Column<TEquipment>(u"Диспетчерское управление"_s,
                         [](const TEquipment*, TBaseClassifierItem* AParent) {
                           const auto* object = ObjectCast<TOVLEnergyObject>(AParent);
                           // The organization is tested as well as the object, because its short
                           // name is read through the pointer.
                           return object && object->GetDispatchingOrganization()
                                      ? object->GetDispatchingOrganization()->GetShortName()
                                      : QString();
                         }),
      EquipmentVoltage(),
      EquipmentGuid()};
  // The parent that matters here is an organization, so the energy objects get a column of their
  // own. Equipment listed under two organizations can show "ДУ" under one and "ДВ" under the
  // other.
  static const TOVLViewColumns dispatching{
      EquipmentShortName(),
      EquipmentName(),
      EquipmentCode(),
      EquipmentGroup(),
      EquipmentObjects(),
      Column<TEquipment>(u"Тип управления/ведения"_s,
                         [](const TEquipment* AnItem, TBaseClassifierItem* AParent) {
                           return OVLManagementTypesText(AnItem, AParent);
                         }),
      EquipmentVoltage(),
      EquipmentGuid()};
  switch (AKind) {
    case TOVLPrimaryEquipmentViewKind::ProperPlace:
      return properPlace;
    case TOVLPrimaryEquipmentViewKind::Dispatching:
      return dispatching;
    case TOVLPrimaryEquipmentViewKind::Territory:
      break;
  }
  return territory;
}

// With no parent to relate the equipment to, the grid names the dispatching and technological
// management companies in two columns instead of showing the kind of management.
const TOVLViewColumns& OVLPrimaryEquipmentGridColumns() {
  static const TOVLViewColumns columns{
      EquipmentShortName(),
      EquipmentName(),
      EquipmentCode(),
      EquipmentGroup(),
      EquipmentObjects(),
      EquipmentDispatcher(u"ДУ"_s),
      Column<TEquipment>(u"ТУ"_s, [](const TEquipment* AnItem,
                                     auto) { return AnItem->GetTechnologicalManagementCompaneShortName(); }),
      EquipmentVoltage(),
      EquipmentGuid()};
  return columns;
}

// Same columns and order as the territory tree; only the voltage caption differs, and as captions
// are stored in the columns this needs a list of its own.
const TOVLViewColumns& OVLPrimaryEquipmentSelectColumns() {
  static const TOVLViewColumns columns{EquipmentShortName(),
                                       EquipmentName(),
                                       EquipmentCode(),
                                       EquipmentGroup(),
                                       EquipmentDispatcher(u"Диспетчерское управление"_s),
                                       EquipmentVoltage(u"Напряжение"_s),
                                       EquipmentGuid()};
  return columns;
}
