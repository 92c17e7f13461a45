// The rows of the coefficient forms: the column rule of their devices, the device and the function
// variants of the rows builder with single-item and whole-branch selection, and the mean row.

#include "reports/FormReportsFixture.h"

#include "Reports/Common/ReportCalculationsU.h"
#include "Reports/Common/ReportRowsBuilderWithSecondEquipmentPanelsU.h"
#include "Reports/Common/ReportRowsBuilderWithSecondEquipmentsU.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

// РА and РАС are absent from this list, yet the rule accepts both: РА becomes a column of its own,
// and РАС is ignored beside other groups.
const QStringList FormColumns{u"РЗ"_s, u"СА"_s, u"ПА"_s, u"УПАСК"_s, u"ТА"_s, u"МФУ"_s};

// Right actuations against failures, in every column.
long double KOverFailures(const TIntegerParameters& AParameters, const QString&) {
  // The column argument is unused, so one formula serves all columns: П, П and НО give 2 / (2 + 1)
  // = 0,66667. With neither a right nor a failing card there is no value, and the cell prints "-".
  return TReportCalculations::CalculateK(AParameters, {atFail});
}

class FormRowsBuilderTest : public FormReportsFixture {
 protected:
  QStringList Rows(const TDataRowList& ARows, const QStringList& AColumns) const {
    // The total column is appended as the last key, so every expected line ends with it whatever
    // columns the test asks for.
    QStringList keys = AColumns;
    keys << u"SecondEquipmentPanelColumn"_s;
    QStringList lines;
    for (const TDataRow& row : ARows) lines << RowText(row, keys);
    return lines;
  }
};

// A second distinct group turns the column into МФУ, and a further РЗ function does not turn it
// back. ПА with УПАСК is the exception and stays ПА in either order. One function with an
// unsuitable group, or without a standard function, excludes the whole device, wherever it stands
// in the order.
TEST_F(FormRowsBuilderTest, ADevicesColumnFollowsTheGroupsOfItsFunctions) {
  struct TCase {
    const char* Name;
    QStringList Groups;
    // An empty text is not the same as "<out>": a device with only РАС has a state whose column is
    // empty, while an excluded device has no state at all.
    QString Column;  // "<out>": left out of the form
  };
  const std::vector<TCase> cases = {
      {"РЗ and СА", {u"РЗ"_s, u"СА"_s}, u"МФУ"_s},
      {"ПА and УПАСК", {u"ПА"_s, u"УПАСК"_s}, u"ПА"_s},
      {"УПАСК and ПА", {u"УПАСК"_s, u"ПА"_s}, u"ПА"_s},
      {"РЗ and the optional РАС", {u"РЗ"_s, u"РАС"_s}, u"РЗ"_s},
      {"the optional РАС first", {u"РАС"_s, u"СА"_s}, u"СА"_s},
      {"only РАС", {u"РАС"_s}, QString()},
      {"only РА", {u"РА"_s}, u"РА"_s},
      {"МФУ stays", {u"РЗ"_s, u"СА"_s, u"РЗ"_s}, u"МФУ"_s},
      {"a group outside the valid ones", {u"РЗ"_s, u"УСА"_s}, u"<out>"_s},
      {"a function without standard function", {u"РЗ"_s, QString()}, u"<out>"_s},
      {"an invalid group first", {u"УСА"_s, u"РЗ"_s}, u"<out>"_s},
  };
  std::vector<TOVLSecondEquipmentPanel*> devices;
  // Devices are stored in the order of the cases, so one index serves both. All of them have to
  // exist before the fold below, which runs once.
  for (const TCase& c : cases) devices.push_back(DeviceWith(QString::fromUtf8(c.Name), First, c.Groups));
  const auto states = OVLFoldPanelFunctions(TCoefficientPanelColumnRule(FormColumns));
  for (size_t i = 0; i < cases.size(); ++i) {
    const TPanelColumnState* state = states.States.Find(devices[i]);
    EXPECT_EQ(state ? state->Column : u"<out>"_s, cases[i].Column) << cases[i].Name;
    // A device must be in exactly one of the two results: either it has a state or it is listed as
    // not shown.
    EXPECT_EQ(states.NotShownPanels.contains(devices[i]), !state) << cases[i].Name;
  }
}

// ОЭС and the two objects chosen, Свердл between them not: the objects number 1.1.1. and 1.1.2.
class FormPanelRowsTest : public FormRowsBuilderTest {
 protected:
  // The devices score 2/3 (Relay, РЗ), 0 (Multi, whose two groups make it МФУ) and 1 (Auto, СА);
  // Allowed has no score and must not lower a mean.
  void SetUp() override {
    FormRowsBuilderTest::SetUp();
    Relay = DeviceWith(u"Р"_s, First, {u"РЗ"_s});
    Multi = DeviceWith(u"М"_s, First, {u"РЗ"_s, u"СА"_s});
    Auto = DeviceWith(u"А"_s, Second, {u"СА"_s});
    Allowed = DeviceWith(u"Д"_s, Second, {u"СА"_s});
    for (const char* estimation : {"П", "П", "НО"}) DeviceCard(Relay, QString::fromUtf8(estimation));
    DeviceCard(Multi, u"НО"_s);
    DeviceCard(Auto, u"П"_s);
    DeviceCard(Allowed, u"Д"_s);  // neither right nor failing: no value
    // A second root, never chosen: its device has a П card in РЗ, so if it were counted, the mean
    // of that column would rise from 0,66667 to 0,83333.
    TOVLTESNEnterprise* perm = NewSystem(u"Пермь"_s);
    Idle = NewObjectIn(u"ПС-П"_s, perm);
    DeviceCard(DeviceWith(u"Вне"_s, Idle, {u"РЗ"_s}), u"П"_s);                // under no chosen item
    Choose({RootSystem, First, Second, NewObjectIn(u"ПС-пусто"_s, System)});  // the last without devices
    // Has to follow the creation of the last object, since the view is a copy of the tree and does
    // not pick up later additions.
    BuildView();
  }

  TOVLSecondEquipmentPanel *Relay = nullptr, *Multi = nullptr, *Auto = nullptr, *Allowed = nullptr;
  // Inside this class and its tests the name hides the Idle method of the fixture, which adds an
  // idle period; calling that one here needs a qualified name.
  TOVLEnergyObject* Idle = nullptr;
};

// Means are taken over devices, not over the rows below: ОЭС gets (2/3 + 0 + 1) / 3 = 0,55556,
// whereas averaging ПС-1 and ПС-2 would give 0,66667. The last row counts each device once,
// although ОЭС and its objects are both chosen. ПС-пусто has no devices and gets no row.
TEST_F(FormPanelRowsTest, SingleItemRowsShowGroupMeansAndTheMeanRow) {
  Data.SetTreeSelectionMode(tsmSingleItem);
  const QStringList columns{u"РЗ"_s, u"СА"_s, u"МФУ"_s};
  EXPECT_EQ(
      Rows(TReportRowsBuilderWithSecondEquipmentPanels::BuildRows(&Data, KOverFailures, columns), columns),
      (QStringList{
          u"1.|ОЭС РЗ=0,66667 СА=1 МФУ=0 SecondEquipmentPanelColumn=0,55556"_s,
          u"1.1.1.|    ПС-1 РЗ=0,66667 СА=- МФУ=0 SecondEquipmentPanelColumn=0,33333"_s,
          u"1.1.2.|    ПС-2 РЗ=- СА=1 МФУ=- SecondEquipmentPanelColumn=1"_s,
          u"|Среднее значение: РЗ=0,66667 СА=1 МФУ=0 SecondEquipmentPanelColumn=0,55556"_s,
      }));
}

// The group rows and the mean row match those of single-item mode; only device rows are added.
// Allowed is listed with "-" everywhere, because a device needs no value to get its row.
TEST_F(FormPanelRowsTest, WholeBranchRowsAddTheDevicesUnderTheirObjects) {
  Data.SetTreeSelectionMode(tsmAllBranch);
  const QStringList columns{u"РЗ"_s, u"СА"_s, u"МФУ"_s};
  // Captions are taken from the same display function instead of being spelled out, so the
  // expectation depends on order, numbering and values only.
  const QString relay = OVLGetDisplayText(Relay), multi = OVLGetDisplayText(Multi),
                automation = OVLGetDisplayText(Auto), allowed = OVLGetDisplayText(Allowed);
  EXPECT_EQ(
      Rows(TReportRowsBuilderWithSecondEquipmentPanels::BuildRows(&Data, KOverFailures, columns), columns),
      (QStringList{
          u"1.|ОЭС РЗ=0,66667 СА=1 МФУ=0 SecondEquipmentPanelColumn=0,55556"_s,
          u"1.1.1.|    ПС-1 РЗ=0,66667 СА=- МФУ=0 SecondEquipmentPanelColumn=0,33333"_s,
          u"1.1.1.1.|      "_s + relay + u" РЗ=0,66667 СА=- МФУ=- SecondEquipmentPanelColumn=0,66667"_s,
          u"1.1.1.2.|      "_s + multi + u" РЗ=- СА=- МФУ=0 SecondEquipmentPanelColumn=0"_s,
          u"1.1.2.|    ПС-2 РЗ=- СА=1 МФУ=- SecondEquipmentPanelColumn=1"_s,
          u"1.1.2.1.|      "_s + automation + u" РЗ=- СА=1 МФУ=- SecondEquipmentPanelColumn=1"_s,
          u"1.1.2.2.|      "_s + allowed + u" РЗ=- СА=- МФУ=- SecondEquipmentPanelColumn=-"_s,
          u"|Среднее значение: РЗ=0,66667 СА=1 МФУ=0 SecondEquipmentPanelColumn=0,55556"_s,
      }));
}

TEST_F(FormPanelRowsTest, OnlyDevicesOfTheChosenStandardFunctionsCountAndNoCardsGiveNoRows) {
  // Multi remains, since one of its functions is СА, and it keeps the МФУ column: the filter picks
  // devices but does not change their column. The total of ОЭС becomes (0 + 1) / 2 = 0,50000.
  Data.SetSecondEquipmentNames(List({StandardOf(u"СА"_s)}));  // Relay has none of them
  const QStringList columns{u"РЗ"_s, u"СА"_s, u"МФУ"_s};
  EXPECT_EQ(
      Rows(TReportRowsBuilderWithSecondEquipmentPanels::BuildRows(&Data, KOverFailures, columns), columns),
      (QStringList{
          u"1.|ОЭС РЗ=- СА=1 МФУ=0 SecondEquipmentPanelColumn=0,50000"_s,
          u"1.1.1.|    ПС-1 РЗ=- СА=- МФУ=0 SecondEquipmentPanelColumn=0"_s,
          u"1.1.2.|    ПС-2 РЗ=- СА=1 МФУ=- SecondEquipmentPanelColumn=1"_s,
          u"|Среднее значение: РЗ=- СА=1 МФУ=0 SecondEquipmentPanelColumn=0,50000"_s,
      }));
  // Without any counted device even the mean row is missing, so the result is an empty list and
  // not a list with one blank row.
  Data.SetSecondEquipmentNames(std::make_unique<TOVLReportItemList>());  // an empty list: none
  EXPECT_TRUE(
      TReportRowsBuilderWithSecondEquipmentPanels::BuildRows(&Data, KOverFailures, columns).isEmpty());
}

// A relay device with a РЗ and an СА function and its own device card.
class FormFunctionRowsTest : public FormRowsBuilderTest {
 protected:
  // The device cards give 2 / 4 = 0,50000, a result the function cards cannot produce: pooled they
  // give 2/3, and the mean of their columns is 0,75. A total taken from the wrong cards therefore
  // shows up.
  void SetUp() override {
    FormRowsBuilderTest::SetUp();
    Device = DeviceOn(u"Р"_s, First);
    Protection = FunctionOf(Device, u"РЗ"_s);
    Automation = FunctionOf(Device, u"СА"_s);
    FunctionCard(Protection, u"П"_s);
    FunctionCard(Protection, u"НО"_s);
    FunctionCard(Automation, u"П"_s);
    DeviceCard(Device, u"П"_s);
    DeviceCard(Device, u"П"_s);
    DeviceCard(Device, u"НО"_s);
    DeviceCard(Device, u"НО"_s);
    // The root is not chosen, yet Свердл keeps the number 1.1. and its indent, as both follow the
    // place in the tree.
    Choose({System, First});
    BuildView();
  }
  TOVLSecondEquipmentPanel* Device = nullptr;
  TOVLSecondEquipment *Protection = nullptr, *Automation = nullptr;
};

// Function rows have "-" in the total column because device cards belong to the device as a whole;
// its own row and the group rows carry that value.
TEST_F(FormFunctionRowsTest, FunctionsFillTheirColumnsAndDeviceCardsTheTotal) {
  const QStringList columns{u"РЗ"_s, u"СА"_s};
  Data.SetTreeSelectionMode(tsmAllBranch);
  const QString device = OVLGetDisplayText(Device), protection = OVLGetDisplayText(Protection),
                automation = OVLGetDisplayText(Automation);
  EXPECT_EQ(Rows(TReportRowsBuilderWithSecondEquipments::BuildRows(&Data, KOverFailures, columns), columns),
            (QStringList{
                u"1.1.|  Свердл РЗ=0,50000 СА=1 SecondEquipmentPanelColumn=0,50000"_s,
                u"1.1.1.|    ПС-1 РЗ=0,50000 СА=1 SecondEquipmentPanelColumn=0,50000"_s,
                u"1.1.1.1.|      "_s + device + u" РЗ=0,50000 СА=1 SecondEquipmentPanelColumn=0,50000"_s,
                u"1.1.1.1.1.|        "_s + protection + u" РЗ=0,50000 СА=- SecondEquipmentPanelColumn=-"_s,
                u"1.1.1.1.2.|        "_s + automation + u" РЗ=- СА=1 SecondEquipmentPanelColumn=-"_s,
                u"|Среднее значение: РЗ=0,50000 СА=1 SecondEquipmentPanelColumn=0,50000"_s,
            }));
  // The same data is built again with only the mode changed: Свердл, ПС-1 and the mean row remain,
  // while the device and its two functions drop out.
  Data.SetTreeSelectionMode(tsmSingleItem);
  EXPECT_EQ(
      Rows(TReportRowsBuilderWithSecondEquipments::BuildRows(&Data, KOverFailures, columns), columns).size(),
      3);
}

}  // namespace
