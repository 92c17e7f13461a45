// The count of devices and their functions on the chosen primary equipment, per chosen group item, with one
// row per chosen equipment item under its energy object; counted from the books by their service dates.
//
// The fixture: "ОЭС" > "Свердл" holding ПС-А and ПС-Б; ПС-А has Л-1 and then Т-1, ПС-Б has Л-2 (110 kV).
// Device А1 on ПС-А has one function on Л-1, А2 two on Т-1, Б one on Л-2.

#include "reports/ReportsFixture.h"

#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Reports/StatReports/OVLSEPanelCountReportU.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class SEPanelCountReportTest : public ReportsFixture {
 protected:
  void SetUp() override {
    ReportsFixture::SetUp();
    TBaseClassifier::Register<TOVLEnergyObjects>();
    TBaseClassifier::Register<TOVLPrimaryEquipments>();
    Branch = OVLNamedItem<TOVLOrganization>(Owner->AddChild(), u"Филиал"_s, NextID());
    Branch->SetOrganizationType(OwnerType);
    A = Object(u"ПС-А"_s);
    B = Object(u"ПС-Б"_s);
    L1 = OVLNewEquipment(*ClassifiersController()->Get<TOVLPrimaryEquipments>(), u"Л-1"_s, Line110, Kv110,
                         {A}, NextID());
    T1 = OVLNewEquipment(*ClassifiersController()->Get<TOVLPrimaryEquipments>(), u"Т-1"_s, Line110, Kv110,
                         {A}, NextID());
    L2 = OVLNewEquipment(*ClassifiersController()->Get<TOVLPrimaryEquipments>(), u"Л-2"_s, Line110, Kv110,
                         {B}, NextID());
    DA1 = OVLNewDevice(*Devices, u"А1"_s, PanelName, A, NextID());
    DA2 = OVLNewDevice(*Devices, u"А2"_s, PanelName, A, NextID());
    DB = OVLNewDevice(*Devices, u"Б"_s, PanelName, B, NextID());
    FA1 = OVLNewFunction(*Functions, DA1, Standard, {L1}, NextID());
    OVLNewFunction(*Functions, DA2, Standard, {T1}, NextID());
    OVLNewFunction(*Functions, DA2, Standard, {T1}, NextID());
    FB = OVLNewFunction(*Functions, DB, Standard, {L2}, NextID());

    Report = TOVLReport::NewInstance(TOVLSEPanelCountReport::ClassInfo());
    Data = static_cast<TOVLSEPanelCountData*>(Report->GetReportData());
    Data->SetStartDate(Day(2026, 1, 1));
    Data->SetEndDate(Day(2026, 12, 31));
    Choose({System, A, B});
    Data->SetPrimaryEquipments(List({L1, T1, L2}));
  }
  void TearDown() override {
    Report.reset();
    TBaseClassifier::Unregister<TOVLPrimaryEquipments>();
    TBaseClassifier::Unregister<TOVLEnergyObjects>();
    ReportsFixture::TearDown();
  }

  TOVLEnergyObject* Object(const QString& AShortName) {
    return OVLNewEnergyObject(*ClassifiersController()->Get<TOVLEnergyObjects>(), AShortName, AShortName,
                              Type, System, Owner, Dispatcher, Kv110, NextID());
  }
  void Choose(std::initializer_list<TBaseClassifierItem*> AnItems) {
    Data->SetEnergyObjectGroupItems(List(AnItems));
  }
  // The ownership grouping: ПС-А under "Филиал" (a child of "Владелец"), ПС-Б under "Владелец".
  void ByOwnership() {
    Data->SetEnergyObjectGroupType(TOVLEnergyObjectsGroupType::ByManagingOrganization);
    A->SetManagingOrganization(Branch);
    B->SetManagingOrganization(Owner);
  }

  // Built rows as "Number|A|B|C|D|E".
  QStringList Rows() {
    Data->Build();
    TfrxUserDataSet* rows = Report->GetUserDataSet(u"MasterData"_s);
    QStringList lines;
    for (rows->First(); !rows->Eof(); rows->Next()) {
      QStringList values;
      for (const QString& field : {u"Number"_s, u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s})
        values << rows->Value(field).toString();
      lines << values.join(u'|');
    }
    return lines;
  }
  QString Totals() {
    QStringList values;
    for (const QString& name : {u"TotalA"_s, u"TotalB"_s, u"TotalC"_s, u"TotalD"_s})
      values << Report->GetVar(name).toString();
    return values.join(u' ');
  }
  // The first row's columns "B" and "E" (functions and devices) as "B/E".
  QString FirstRowCounts() {
    const QStringList rows = Rows();
    if (rows.isEmpty()) return {};
    const QStringList values = rows.first().split(u'|');
    return values[2] + u'/' + values[5];
  }

  std::unique_ptr<TOVLReport> Report;
  TOVLSEPanelCountData* Data = nullptr;
  TOVLOrganization* Branch = nullptr;
  TOVLEnergyObject* A = nullptr;
  TOVLEnergyObject* B = nullptr;
  TOVLPrimaryEquipment* L1 = nullptr;
  TOVLPrimaryEquipment* T1 = nullptr;
  TOVLPrimaryEquipment* L2 = nullptr;
  TOVLSecondEquipmentPanel* DA1 = nullptr;
  TOVLSecondEquipmentPanel* DA2 = nullptr;
  TOVLSecondEquipmentPanel* DB = nullptr;
  TOVLSecondEquipment* FA1 = nullptr;
  TOVLSecondEquipment* FB = nullptr;
};

// Territory: equipment rows follow their object in reverse book order, "C" and "D" stay empty.
TEST_F(SEPanelCountReportTest, TerritoryRowsAndEquipmentInReverseBookOrder) {
  EXPECT_EQ(Rows(), (QStringList{
                        u"1|Свердл |4|||3"_s,
                        u"1.1|  ПС-А ||||2"_s,
                        u"|    Т-1|2|||1"_s,
                        u"|    Л-1|1|||1"_s,
                        u"1.2|  ПС-Б ||||1"_s,
                        u"|    Л-2|1|||1"_s,
                    }));
  EXPECT_EQ(Totals(), u"4 0 0 3"_s);
  // A second build replaces the rows rather than adding to them.
  EXPECT_EQ(Rows().size(), 6);
  EXPECT_EQ(Totals(), u"4 0 0 3"_s);
}

// Ownership: management and authority of the row's organisation; an organisation with a chosen energy
// object below counts only devices of those objects; every device once in the totals.
TEST_F(SEPanelCountReportTest, OwnershipCountsManagementAndAuthorityOncePerDevice) {
  ByOwnership();
  DA1->SetTechnologyManagement(Branch);
  DA1->AddTechnologicalAuthority(Owner);
  DA2->SetTechnologyManagement(Owner);
  DB->SetTechnologyManagement(Owner);
  DB->AddTechnologicalAuthority(Branch);  // "Филиал" stands for ПС-А only
  Choose({Owner, Branch, A, B});
  EXPECT_EQ(Rows(), (QStringList{
                        u"1|Владелец |4|2|1|3"_s,
                        u"1.1|  Филиал |3|1|0|2"_s,
                        u"1.1.1|    ПС-А ||2|1|2"_s,
                        u"|      Т-1|2|1|0|1"_s,
                        u"|      Л-1|1|1|1|1"_s,
                        u"1.2|  ПС-Б ||1|0|1"_s,
                        u"|    Л-2|1|1|0|1"_s,
                    }));
  // А1 stands in "C" of three rows and in "D" of three: once in each total.
  EXPECT_EQ(Totals(), u"4 3 1 3"_s);

  // Organisations not chosen count nowhere in "C" and "D": А2 is managed by "Владелец", А1 is under its
  // authority; the totals still sum the top items above the chosen ones.
  Choose({Branch, A});
  EXPECT_EQ(Rows(), (QStringList{
                        u"1|Филиал |3|1|0|2"_s,
                        u"1.1|  ПС-А ||1|0|2"_s,
                        u"|    Т-1|2|0|0|1"_s,
                        u"|    Л-1|1|1|0|1"_s,
                    }));
  EXPECT_EQ(Totals(), u"3 1 0 2"_s);
}

// Operation zones: an equipment row's "E" counts only devices under some dispatcher's management or
// authority.
TEST_F(SEPanelCountReportTest, OperationZonesCountDevicesUnderADispatcherOnly) {
  Data->SetEnergyObjectGroupType(TOVLEnergyObjectsGroupType::ByDispatchingOrganization);
  DA1->SetDispatchersManagement(Dispatcher);
  DB->AddDispatchersAuthority(Dispatcher);
  Choose({Dispatcher, A, B});
  EXPECT_EQ(Rows(), (QStringList{
                        u"1|ОДУ |4|1|1|3"_s,
                        u"1.1|  ПС-А ||1|0|2"_s,
                        u"|    Т-1|2|0|0|0"_s,
                        u"|    Л-1|1|1|0|1"_s,
                        u"1.2|  ПС-Б ||0|1|1"_s,
                        u"|    Л-2|1|0|1|1"_s,
                    }));
  EXPECT_EQ(Totals(), u"4 1 1 3"_s);
}

// Step 2 with step 7: an object with chosen equipment counts only the devices linked to it; an object
// without any still counts its devices in its organisation's rows.
TEST_F(SEPanelCountReportTest, ChosenEquipmentPerObjectDecidesWhichDevicesCount) {
  Data->SetPrimaryEquipments(List({L2}));
  EXPECT_EQ(Rows(), (QStringList{u"1|Свердл |1|||3"_s, u"1.1|  ПС-А ||||0"_s, u"1.2|  ПС-Б ||||1"_s,
                                 u"|    Л-2|1|||1"_s}));
  Data->SetPrimaryEquipments(List({L1, L2}));  // А2 has nothing on Л-1
  EXPECT_EQ(FirstRowCounts(), u"2/2"_s);
}

// Steps 3 and 4: a group item alone stands for all its energy objects, one with a chosen object or a
// chosen item below it only for those; the totals sum the top items only.
TEST_F(SEPanelCountReportTest, ScopeOfAChosenGroupItem) {
  struct TCase {
    const char* Name;
    std::function<void()> Choice;
    QString Counts;  // "B/E" of the first row
    QString Totals;
  };
  const TCase cases[] = {
      {"a power system alone", [this] { Choose({System}); }, u"4/3"_s, u"4 0 0 3"_s},
      {"with one of its objects",
       [this] {
         Choose({System, B});
       },
       u"1/1"_s, u"1 0 0 1"_s},
      {"with its parent",
       [this] {
         Choose({RootSystem, System});
       },
       u"4/3"_s, u"4 0 0 3"_s},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Choice();
    EXPECT_EQ(FirstRowCounts(), c.Counts);
    EXPECT_EQ(Totals(), c.Totals);
  }
  EXPECT_EQ(Rows(), (QStringList{u"1|ОЭС |4|||3"_s, u"1.1|  Свердл |4|||3"_s}));
}

// Step 7 without equipment chosen: devices of the chosen objects are left out, management of a device
// elsewhere still counts for the chosen organisation.
TEST_F(SEPanelCountReportTest, NoEquipmentChosenLeavesOnlyManagementOutsideTheObjects) {
  ByOwnership();
  DB->SetTechnologyManagement(Branch);
  DA1->SetTechnologyManagement(Branch);
  Choose({Branch});
  Data->SetPrimaryEquipments(List({}));
  EXPECT_EQ(Rows(), (QStringList{u"1|Филиал |0|1|0|0"_s}));
  EXPECT_EQ(Totals(), u"0 1 0 0"_s);
}

// Steps 6 and 7: what a function and its device must pass, seen in the power system's "B" (functions) and
// "E" (devices); the base counts are 4/3.
TEST_F(SEPanelCountReportTest, FunctionAndDeviceTests) {
  TOVLRegistrationGroup* otherGroup = RegistrationGroup.value(u"ПА"_s);
  auto* otherStandard = OVLNamedItem<TOVLSecondEquipmentName>(FStandards.Add(), u"АЛАР"_s, NextID());
  otherStandard->SetRegistrationGroup(otherGroup);
  auto* otherExecution = OVLNamedItem<TOVLExecution>(FExecutions.Add(), u"Блок"_s, NextID());
  struct TCase {
    const char* Name;
    std::function<void()> Setup;
    QString Counts;
  };
  const TCase cases[] = {
      {"no test chosen", [] {}, u"4/3"_s},
      {"a group no function has", [&] { Data->SetRegistrationGroups(List({otherGroup})); }, u"0/0"_s},
      {"a device whose functions are all of another group",
       [&] {
         FB->SetSecondEquipmentName(otherStandard);
         Data->SetRegistrationGroups(List({Group}));
       },
       u"3/2"_s},
      {"another execution", [&] { Data->SetExecutions(List({otherExecution})); }, u"0/0"_s},
      {"the execution chosen", [&] { Data->SetExecutions(List({Execution})); }, u"4/3"_s},
      {"a device stopped before the period, its function open", [&] { DB->SetStopDate(Day(2025, 6, 1)); },
       u"3/2"_s},
      {"a device started after the period", [&] { DB->SetStartDate(Day(2027, 2, 1)); }, u"3/2"_s},
      {"a device stopped on the first day", [&] { DB->SetStopDate(Day(2026, 1, 1, 8)); }, u"4/3"_s},
      {"its only function stopped before the period", [&] { FB->SetStopDate(Day(2025, 6, 1)); }, u"3/2"_s},
      {"a voltage no equipment has", [&] { Data->SetVoltages(List({Kv220})); }, u"0/0"_s},
      {"the voltage of one line",
       [&] {
         L2->SetVoltage(Kv220);
         Data->SetVoltages(List({Kv220}));
       },
       u"1/1"_s},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Setup();
    EXPECT_EQ(FirstRowCounts(), c.Counts);
    Data->SetRegistrationGroups(nullptr);
    Data->SetExecutions(nullptr);
    Data->SetVoltages(nullptr);
    DB->SetStartDate({});
    DB->SetStopDate({});
    FB->SetStopDate({});
    FB->SetSecondEquipmentName(Standard);
    L2->SetVoltage(Kv110);
  }
  // A device without functions never passes the voltage test.
  OVLNewDevice(*Devices, u"Пустой"_s, PanelName, A, NextID());
  EXPECT_EQ(FirstRowCounts(), u"4/3"_s);
}

TEST_F(SEPanelCountReportTest, VariablesAndUnknownNames) {
  Data->SetVoltageDisplayText(u"110 кВ"_s);
  Data->SetExecutorName(u"Петров"_s);
  Rows();
  EXPECT_EQ(Report->GetVar(u"StartDate"_s).toString(), u"01.01.2026"_s);
  EXPECT_EQ(Report->GetVar(u"EndDate"_s).toString(), u"31.12.2026"_s);
  EXPECT_EQ(Report->GetVar(u"U"_s).toString(), u"110 кВ"_s);
  EXPECT_EQ(Report->GetVar(u"Executor"_s).toString(), u"Петров"_s);
  EXPECT_EQ(Report->GetVar(u"TotalD"_s).toInt(), 3);
  EXPECT_EQ(Report->GetVar(u"NoData"_s).toString(), QString());
  EXPECT_FALSE(Report->GetVar(u"Date1"_s).isValid());
  EXPECT_THROW(Report->GetUserDataSet(u"Chart"_s), EAssertionFailed);
  TfrxUserDataSet* rows = Report->GetUserDataSet(u"MasterData"_s);
  rows->First();
  EXPECT_THROW(rows->Value(u"F"_s), EAssertionFailed);
  Choose({});
  Rows();
  EXPECT_EQ(Report->GetVar(u"NoData"_s).toString(), u"Нет данных"_s);
  EXPECT_EQ(Report->GetVar(u"TotalD"_s).toInt(), 0);
}

}  // namespace
