// The equipment of energy objects by voltage class: devices and functions by registration group, devices by
// transmission medium, counted from the books by their service dates against the period.

#include "reports/ReportsFixture.h"

#include "Classifiers/OVLRegistrationGroupClassifierU.h"
#include "Classifiers/OVLTransmissionMediumClassifierU.h"
#include "Classifiers/OVLVoltageClassClassifierU.h"
#include "Reports/StatReports/OVLEnergyObjectEquipmentReportU.h"
#include "platform/report/OVLReportCrossView.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Checks the equipment report by building small device books and comparing the printed tables with
// the expected text. The fixture fills the classifiers with groups and media and gives one report
// its period and filters. A test then adds devices and hangs functions on them with Function,
// which also makes the equipment that carries the voltage. Cells builds the data, prints one table
// and turns it into a map from captions to text. It also refills RowOrder and Columns, so these
// describe the table printed last.
class EquipmentReportTest : public ReportsFixture {
 protected:
  void SetUp() override {
    ReportsFixture::SetUp();
    TBaseClassifier::Register<TOVLVoltageClassClassifier>();
    TOVLVoltageClassClassifier::FillDefaultValues();
    TBaseClassifier::Register<TOVLRegistrationGroups>();
    TBaseClassifier::Register<TOVLTransmissionMediums>();
    // The book's order, not the report's: the rows sort themselves.
    for (const QString& code : {u"СА"_s, u"УПАСК"_s, u"РЗ"_s})
      Groups[code] = OVLNamedItem<TOVLRegistrationGroup>(
          ClassifiersController()->Get<TOVLRegistrationGroups>()->Add(), code, NextID());
    for (const QString& code : {u"ВОЛС"_s, u"Спутник"_s, u"ВЧ связь"_s})
      Media[code] = OVLNamedItem<TOVLTransmissionMedium>(
          ClassifiersController()->Get<TOVLTransmissionMediums>()->Add(), code, NextID());
    Report = TOVLReport::NewInstance(TOVLEnergyObjectEquipmentReport::ClassInfo());
    TOVLBaseReportData* data = Report->GetReportData();
    data->SetStartDate(Day(2026, 1, 1));
    data->SetEndDate(Day(2026, 12, 31));
    data->SetEnergyObjectGroupItems(List({System}));
    data->SetEnergyObjectTypes(List({Type}));
    data->SetPanelNames(List({PanelName}));
    // УПАСК is chosen too, yet the device table has no row for it: the tests expect rows for РЗ
    // and СА and the total.
    data->SetRegistrationGroups(List({Groups[u"РЗ"_s], Groups[u"СА"_s], Groups[u"УПАСК"_s]}));
  }
  void TearDown() override {
    // The report goes before the classifiers it was set up with, and these leave in the reverse
    // order of their registration.
    Report.reset();
    TBaseClassifier::Unregister<TOVLTransmissionMediums>();
    TBaseClassifier::Unregister<TOVLRegistrationGroups>();
    TBaseClassifier::Unregister<TOVLVoltageClassClassifier>();
    ReportsFixture::TearDown();
  }

  // A function of the device in that registration group on new equipment at that voltage (kV; 0: none).
  TOVLSecondEquipment* Function(TOVLSecondEquipmentPanel* ADevice, const QString& AGroup, double AKiloVolt,
                                TOVLTransmissionMedium* AMedium = nullptr) {
    // The running number gives each call its own standard name, so two functions of one group on
    // the same device stay two different functions. The group hangs on this name, not on the
    // function.
    auto* name = OVLNamedItem<TOVLSecondEquipmentName>(FStandards.Add(),
                                                       u"Ф"_s + AGroup + QString::number(NextID()), NextID());
    name->SetRegistrationGroup(Groups.value(AGroup));
    // A reference into the hash: the item assigned below is stored for later calls with the same
    // value. For 10 the first call makes an item and the second finds it; for 0 the entry stays
    // null and the equipment gets no voltage.
    TOVLVoltageClassifierItem*& voltage = Voltages[AKiloVolt];
    if (!voltage && AKiloVolt > 0)
      voltage = AKiloVolt == 110 ? Kv110 : AKiloVolt == 220 ? Kv220 : NewVoltage(AKiloVolt);
    // Everything stands on the 110 kV line whatever its voltage, so a 10 kV function lands under
    // 3-35 кВ by the voltage of its equipment, not of the line.
    TOVLPrimaryEquipment* equipment =
        OVLNewEquipment(Equipments, u"О"_s + QString::number(NextID()), Line110, voltage, {First}, NextID());
    TOVLSecondEquipment* function = OVLNewFunction(*Functions, ADevice, name, {equipment}, NextID());
    function->SetTransmissionMedium(AMedium);
    return function;
  }
  // The printed cross view as "row caption / column / Кол-во or Изменение" -> text.
  std::map<std::string, std::string> Cells(const QString& ACross) {
    // Built anew on each call, so functions added since the last one are counted.
    Report->GetReportData()->Build();
    TfrxCrossView cross;
    cross.SetName(ACross);
    // Two levels each way fix the layout read below: two header lines on top and two caption
    // columns at the left, hence the loops that start at 2.
    cross.SetRowLevels(2);
    cross.SetColumnLevels(2);
    // The view's own totals are off; the row Всего: that the tests read comes from the report's
    // data.
    cross.SetShowRowTotal(false);
    cross.SetShowColumnTotal(false);
    Report->FillCrossView(&cross);
    const QStringList lines = TfrxCrossGrid(cross).ToLines();
    std::map<std::string, std::string> cells;
    // Without both header lines there is nothing to key the cells by; RowOrder and Columns then
    // keep what the call before left.
    if (lines.size() < 2) return cells;
    QStringList outer = lines[0].split(u" | "_s);
    // Left to right, so a caption carries over a span of any width: "330 кВ", "", "500 кВ", ""
    // becomes two of each. It starts at 1 because each step looks one back.
    for (int i = 1; i < outer.size(); ++i)
      if (outer[i].isEmpty()) outer[i] = outer[i - 1];  // a spanning header prints once
    const QStringList inner = lines[1].split(u" | "_s);
    for (qsizetype l = 2; l < lines.size(); ++l) {
      const QStringList row = lines[l].split(u" | "_s);
      // The key takes the inner row caption and both column captions, as in "Устройства РЗ / 3-35
      // кВ / Кол-во". value() gives an empty caption where a header line is shorter than the row,
      // instead of reading past its end.
      for (qsizetype c = 2; c < row.size(); ++c)
        cells[QString(row[1] + u" / "_s + outer.value(c) + u" / "_s + inner.value(c)).toStdString()] =
            row[c].toStdString();
    }
    RowOrder.clear();
    for (qsizetype l = 2; l < lines.size(); ++l) RowOrder << lines[l].split(u" | "_s).value(1);
    // Drops the two caption columns. Each class stands over both Кол-во and Изменение, so its
    // caption comes twice; removing duplicates keeps the first and with it the printed order.
    Columns = outer.mid(2);
    Columns.removeDuplicates();
    return cells;
  }

  std::unique_ptr<TOVLReport> Report;
  QHash<QString, TOVLRegistrationGroup*> Groups;
  QHash<QString, TOVLTransmissionMedium*> Media;
  QHash<double, TOVLVoltageClassifierItem*> Voltages;  // one item per value, as the book demands
  QStringList RowOrder;
  QStringList Columns;
};

// No device is added here, so the whole grid must come from the classifiers and the settings
// alone.
TEST_F(EquipmentReportTest, EveryGroupAndClassHasItsCellsAndEmptyOnesPrintADash) {
  auto cells = Cells(u"Cross1"_s);
  EXPECT_EQ(RowOrder, (QStringList{u"Устройства РЗ"_s, u"Устройства СА"_s, u"Всего:"_s}));
  EXPECT_EQ(Columns, (QStringList{u"3-35 кВ"_s, u"110-220 кВ"_s, u"330 кВ"_s, u"500 кВ"_s, u"750-1150 кВ"_s,
                                  u"Без класса напряжения"_s}));
  // Reading a key that the table lacks adds it with empty text, so a missing cell fails against
  // the dash as well.
  EXPECT_EQ(cells["Устройства СА / 500 кВ / Кол-во"], "-");
  EXPECT_EQ(cells["Всего: / 500 кВ / Изменение"], "-");
  EXPECT_EQ(Report->GetVar(u"NoData"_s).toString(), QString());
  EXPECT_FALSE(Report->GetVar(u"Unknown"_s).isValid());
  EXPECT_EQ(Report->GetUserDataSet(u"MasterData"_s), nullptr);

  // A medium outside the four prints dashes and comes first.
  cells = Cells(u"Cross3"_s);
  // The book holds ВОЛС, Спутник, ВЧ связь in that order; the report reorders them and prints ВЧ
  // связь under the caption "ВЧ каналу".
  EXPECT_EQ(RowOrder, (QStringList{u"Спутник"_s, u"ВЧ каналу"_s, u"ВОЛС"_s, u"Всего:"_s}));
  EXPECT_EQ(cells["Спутник / Без класса напряжения / Кол-во"], "-");
}

// Cross1 counts devices and Cross2 functions. The relay with two РЗ functions at 110 kV gives 1 in
// the first and 2 in the second.
TEST_F(EquipmentReportTest, DevicesCountOncePerGroupAndClassFunctionsEachTime) {
  TOVLSecondEquipmentPanel* relay = NewDevice(u"ШЭ-5"_s);
  Function(relay, u"РЗ"_s, 110);
  Function(relay, u"РЗ"_s, 110);
  // One device in two groups: each group row shows it, while the 3-35 кВ total is 1 for devices
  // and 2 for functions. The УПАСК function at 10 kV adds to neither total, or they would be 2 and
  // 3.
  TOVLSecondEquipmentPanel* both = NewDevice(u"ШЭ-6"_s);
  Function(both, u"РЗ"_s, 10);
  Function(both, u"СА"_s, 10);
  Function(NewDevice(u"ШЭ-7"_s), u"УПАСК"_s, 10, Media[u"ВОЛС"_s]);  // no row of its own in the groups
  Function(NewDevice(u"ШЭ-8"_s), u"РЗ"_s, 400);                      // no class holds 400 kV
  Function(NewDevice(u"ШЭ-9"_s), u"РЗ"_s, 0);                        // no voltage

  struct TCell {
    const char* Cross;
    const char* Cell;
    const char* Text;
  };
  const TCell expected[] = {
      {"Cross1", "Устройства РЗ / 110-220 кВ / Кол-во", "1"},
      {"Cross1", "Устройства РЗ / 3-35 кВ / Кол-во", "1"},
      {"Cross1", "Устройства СА / 3-35 кВ / Кол-во", "1"},
      {"Cross1", "Всего: / 3-35 кВ / Кол-во", "1"},  // the device of both groups once
      {"Cross1", "Устройства РЗ / Без класса напряжения / Кол-во", "2"},
      {"Cross2", "Функции РЗ / 110-220 кВ / Кол-во", "2"},
      {"Cross2", "Всего: / 3-35 кВ / Кол-во", "2"},
      {"Cross2", "Функции РЗ / Без класса напряжения / Изменение", "2"},
      {"Cross3", "ВОЛС / 3-35 кВ / Кол-во", "1"},
  };
  std::map<std::string, std::map<std::string, std::string>> byCross;
  for (const char* cross : {"Cross1", "Cross2", "Cross3"}) byCross[cross] = Cells(QString::fromUtf8(cross));
  for (const TCell& c : expected) EXPECT_EQ(byCross[c.Cross][c.Cell], c.Text) << c.Cross << ": " << c.Cell;
  EXPECT_EQ(byCross["Cross1"].count("УПАСК / 3-35 кВ / Кол-во"), 0u);
}

// All three devices fall in the 110-220 кВ column, so one counted wrongly would raise the 1. The
// device stopped within the period still counts but its change is 0; the one stopped before it and
// the one started after it count in neither figure.
TEST_F(EquipmentReportTest, ServiceDatesAgainstThePeriod) {
  TOVLSecondEquipmentPanel* stopped = NewDevice(u"ШЭ-5"_s);
  stopped->SetStopDate(Day(2026, 6, 1));
  Function(stopped, u"РЗ"_s, 110);
  TOVLSecondEquipmentPanel* gone = NewDevice(u"ШЭ-6"_s);
  gone->SetStopDate(Day(2025, 6, 1));
  Function(gone, u"РЗ"_s, 220);
  TOVLSecondEquipmentPanel* later = NewDevice(u"ШЭ-7"_s);
  later->SetStartDate(Day(2027, 2, 1));
  Function(later, u"РЗ"_s, 220);

  auto cells = Cells(u"Cross1"_s);
  EXPECT_EQ(cells["Устройства РЗ / 110-220 кВ / Кол-во"], "1");
  EXPECT_EQ(cells["Устройства РЗ / 110-220 кВ / Изменение"], "0");
  // The change total counts devices whose change is not 0: none here.
  EXPECT_EQ(cells["Всего: / 110-220 кВ / Кол-во"], "1");
  EXPECT_EQ(cells["Всего: / 110-220 кВ / Изменение"], "0");
  // A second fill of the same build prints the same.
  EXPECT_EQ(Cells(u"Cross1"_s), cells);
}

// Compared as bare numbers, 400 would beat 10 and, as no class holds it, move the function to the
// column without a class. The unit keeps the 400 V item out, so 10 kV decides.
TEST_F(EquipmentReportTest, TheHighestVoltageIsTakenOverKiloVoltsOnly) {
  TOVLSecondEquipment* function = Function(NewDevice(u"ШЭ-5"_s), u"РЗ"_s, 10);
  TOVLVoltageClassifierItem* volts = NewVoltage(400);
  volts->SetVoltageUnit(u"В"_s);
  function->AddPrimaryEquipment(OVLNewEquipment(Equipments, u"Щит"_s, Line110, volts, {First}, NextID()));
  auto cells = Cells(u"Cross2"_s);
  EXPECT_EQ(cells["Функции РЗ / 3-35 кВ / Кол-во"], "1");
  EXPECT_EQ(cells["Функции РЗ / Без класса напряжения / Кол-во"], "-");
}

}  // namespace
