#pragma once

// The report fixture grown by what the regulatory forms count: standard functions of any registration
// group, devices and their functions on chosen energy objects, idle periods, estimated device cards, and
// the grouping view of the power systems with their energy objects built by hand, as the grouping page
// hands it over.
//
// The grouping of the base fixture: "ОЭС" (level 1) with "Свердл" (level 2) holding ПС-1 and ПС-2 (level 3).

#include "reports/ReportsFixture.h"

#include "Classifiers/ViewHelpersU.h"
#include "Reports/Common/ReportRowsU.h"

#include <QHash>

#include <memory>
#include <ostream>

inline void PrintTo(const QString& AText, std::ostream* AStream) {
  *AStream << '"' << AText.toStdString() << '"';
}
inline void PrintTo(const QStringList& ATexts, std::ostream* AStream) {
  *AStream << '\n' << ATexts.join(u'\n').toStdString() << '\n';
}

class FormReportsFixture : public ReportsFixture {
 protected:
  void SetUp() override {
    ReportsFixture::SetUp();
    Data.SetStartDate(TDateTime::EncodeDate(2026, 1, 1));
    Data.SetEndDate(TDateTime::EncodeDate(2026, 12, 31));
    Data.SetEnergyObjectGroupType(TOVLEnergyObjectsGroupType::ByTESNEnterprise);
    Data.SetHierarchyView(&View);
  }

  // A power system under AParent (a root without one).
  TOVLTESNEnterprise* NewSystem(const QString& AShortName, TOVLTESNEnterprise* AParent = nullptr) {
    auto* item = AParent ? AParent->AddChild() : FSystems.AddRootItem();
    return OVLNamedItem<TOVLTESNEnterprise>(item, AShortName, NextID());
  }
  TOVLEnergyObject* NewObjectIn(const QString& AShortName, TOVLTESNEnterprise* ASystem) {
    TOVLEnergyObject* object = NewObject(AShortName);
    object->SetTESNEnterprise(ASystem);
    return object;
  }

  // The standard function of a registration group, made on first use with the group of the counted codes
  // when there is one ("РЗ" is the base fixture's "ДЗ").
  TOVLSecondEquipmentName* StandardOf(const QString& ARegGroup) {
    if (ARegGroup == Group->GetShortName()) return Standard;
    if (TOVLSecondEquipmentName* found = FStandardOf.value(ARegGroup)) return found;
    TOVLRegistrationGroup* group = RegistrationGroup.value(ARegGroup);
    if (!group) {
      group = OVLNamedItem<TOVLRegistrationGroup>(FGroupsOfFunctions.Add(), ARegGroup, NextID());
      RegistrationGroup.insert(ARegGroup, group);
    }
    auto* standard = OVLNamedItem<TOVLSecondEquipmentName>(FStandards.Add(), u"Ф-"_s + ARegGroup, NextID());
    standard->SetRegistrationGroup(group);
    FStandardOf.insert(ARegGroup, standard);
    return standard;
  }
  TOVLSecondEquipmentPanel* DeviceOn(const QString& AName, TOVLEnergyObject* AnObject) {
    TOVLSecondEquipmentPanel* device = NewDevice(AName);
    device->SetEnergyObject(AnObject);
    return device;
  }
  // A function of the group's standard function; none: a function without standard function.
  TOVLSecondEquipment* FunctionOf(TOVLSecondEquipmentPanel* ADevice, const QString& ARegGroup) {
    return OVLNewFunction(*Functions, ADevice, ARegGroup.isEmpty() ? nullptr : StandardOf(ARegGroup), {Bus},
                          NextID());
  }
  // A device with one function per group.
  TOVLSecondEquipmentPanel* DeviceWith(const QString& AName, TOVLEnergyObject* AnObject,
                                       const QStringList& ARegGroups) {
    TOVLSecondEquipmentPanel* device = DeviceOn(AName, AnObject);
    for (const QString& group : ARegGroups) FunctionOf(device, group);
    return device;
  }
  TOVLIdlePeriod* Idle(TOVLSecondEquipmentPanel* ADevice, TDateTime AStart, TDateTime AStop) {
    auto* period = static_cast<TOVLIdlePeriod*>(Periods->Add());
    period->SetID(NextID());
    period->SetSecondEquipmentPanelID(ADevice->GetID());
    period->SetStartDate(AStart);
    period->SetStopDate(AStop);
    ADevice->AddIdlePeriod(period);
    return period;
  }
  // A device card of an event in March with that estimation ("П", "НО", ...).
  TOVLSecondEquipmentCard* DeviceCard(TOVLSecondEquipmentPanel* ADevice, const QString& AnEstimation) {
    TOVLSecondEquipmentCard* card = DeviceCardOf(Event(Day(2026, 3, 10)), ADevice);
    card->SetEstimation(Estimation.value(AnEstimation));
    return card;
  }
  TOVLFunctionCard* FunctionCard(TOVLSecondEquipment* AFunction, const QString& AnEstimation) {
    return FunctionCardOf(Event(Day(2026, 3, 10)), AFunction, AnEstimation);
  }

  // The grouping view by power system: the system tree, under each system its energy objects in book
  // order after its child systems.
  void BuildView() {
    View.Clear();
    for (int i = 0; i < FSystems.GetRootItemCount(); ++i)
      View.AddRootItem(ViewNode(nullptr, static_cast<TOVLTESNEnterprise*>(FSystems.GetRootItems(i))));
  }
  void Choose(std::initializer_list<TBaseClassifierItem*> AnItems) {
    Data.SetEnergyObjectGroupItems(List(AnItems));
  }

  // A row as "number|ident|column=value ..." over the given keys.
  static QString RowText(const TDataRow& ARow, const QStringList& AKeys) {
    QStringList values{ARow.GetValue(u"NumberRow"_s).toString() + u"|"_s +
                       ARow.GetValue(u"IdentRow"_s).toString()};
    for (const QString& key : AKeys) values << key + u"="_s + ARow.GetValue(key).toString();
    return values.join(u' ');
  }

  THierarchyView View;

 private:
  std::unique_ptr<THierarchyViewItem> ViewNode(THierarchyViewItem* AParent, TOVLTESNEnterprise* ASystem) {
    auto node = std::make_unique<THierarchyViewItem>(AParent, ASystem);
    for (int i = 0; i < ASystem->GetChildCount(); ++i)
      node->AddItem(ViewNode(node.get(), static_cast<TOVLTESNEnterprise*>(ASystem->GetChild(i))));
    for (int i = 0; i < Objects.GetItemCount(); ++i)
      if (auto* object = static_cast<TOVLEnergyObject*>(Objects.GetItem(i));
          object->GetTESNEnterprise() == ASystem)
        node->AddItem(std::make_unique<THierarchyViewItem>(node.get(), object));
    return node;
  }

  QHash<QString, TOVLSecondEquipmentName*> FStandardOf;
};
