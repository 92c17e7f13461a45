// Form 11A's data: the two card lists of table 1.1 and its lines with their group frames and suffixes,
// the numbered devices of table 1.2, and the count tables of parts 2 and 3.

#include "reports/FormReportsFixture.h"

#include "Reports/Forms/OVLForm11AReportDataU.h"

#include <gtest/gtest.h>

using namespace ovl_form11a;

namespace {

// Builds Form 11A's tables from objects made in memory and compares the resulting rows, without a
// report handler or template. The fixture fills FormData with the period, the grouping, the
// hierarchy view and the energy objects; a test then adds devices, functions and event cards and
// chooses voltages. A table object takes a pointer to FormData and reads nothing useful until
// Build() has run, so everything must be in place before that call. Table 1.1 is the exception:
// its lines come from a free function that is handed the cards directly.
const QString K1 = u"\u00A0"_s;
// Table 1.1 appends one of these suffixes to the texts of its group cells. Neighbouring groups
// with the same name then still differ as text: ПС-1 ends in K2 under the first event and in K1
// under the next.
const QString K2 = u"\u00A0\u00A0"_s;

class Form11ADataTest : public FormReportsFixture {
 protected:
  // The view is built before its address goes to FormData. A test that adds another energy object
  // has to call BuildView() again and pass a new item list, as the test of table 1.2 does.
  // Voltages are not chosen here, because the tests need different sets.
  void SetUp() override {
    FormReportsFixture::SetUp();
    BuildView();
    FormData.SetStartDate(Day(2026, 1, 1));
    FormData.SetEndDate(Day(2026, 12, 31));
    FormData.SetEnergyObjectGroupType(TOVLEnergyObjectsGroupType::ByTESNEnterprise);
    FormData.SetHierarchyView(&View);
    FormData.SetEnergyObjectGroupItems(List({System, First, Second}));
  }
  void SetVoltages(std::initializer_list<TBaseClassifierItem*> AVoltages) {
    FormData.SetVoltages(List(AVoltages));
  }

  // A device of that element base on the object.
  TOVLSecondEquipmentPanel* DeviceOf(const QString& AName, const QString& AnExecution,
                                     TOVLEnergyObject* AnObject = nullptr) {
    // The reference points into the hash, and operator[] inserts a null pointer on first use, so
    // assigning to execution also stores it. A second device with the same element base gets the
    // same object.
    TOVLExecution*& execution = FExecutionOf[AnExecution];
    // The fixture already owns an execution with its own short name. Using it here avoids a second
    // item of the same name among the executions.
    if (AnExecution == Execution->GetShortName()) execution = Execution;
    if (!execution) execution = OVLNamedItem<TOVLExecution>(FExecutions.Add(), AnExecution, NextID());
    // The element base is set on the factory name, not on the device, so each device gets a
    // factory name of its own. With a shared one, the last SetExecution() would change the earlier
    // devices too.
    auto* factory = OVLNamedItem<TOVLPanelName>(FPanelNames.Add(), u"Т-"_s + AName, NextID());
    factory->SetExecution(execution);
    return OVLNewDevice(*Devices, AName, factory, AnObject ? AnObject : First, NextID());
  }
  // A function of the group on an equipment item of that voltage.
  TOVLSecondEquipment* FunctionAt(TOVLSecondEquipmentPanel* ADevice, const QString& AGroup, double AKv) {
    // Same lazy cache as for the executions, keyed by kilovolts. The double key works because the
    // tests pass whole literals such as 110 or 150, which compare exactly.
    TOVLVoltageClassifierItem*& voltage = FVoltageOf[AKv];
    // 110 and 220 resolve to the fixture's own items; other values are created once by
    // NewVoltage() and then reused.
    if (!voltage) voltage = AKv == 110 ? Kv110 : AKv == 220 ? Kv220 : NewVoltage(AKv);
    // Each call makes a new equipment item, so the voltage belongs to this one function. Two
    // functions of one device can therefore sit at 110 and 220 kV. The item is placed on First
    // whatever object the device has.
    TOVLPrimaryEquipment* equipment =
        OVLNewEquipment(Equipments, u"Е-"_s + QString::number(AKv), Line110, voltage, {First}, NextID());
    return OVLNewFunction(*Functions, ADevice, StandardOf(AGroup), {equipment}, NextID());
  }
  // Chooses each voltage used so far, plus the two of the fixture. The 400 kV device is thus among
  // the chosen voltages and still has no count in table 2.1, which shows that the bands leave it
  // out and not the choice.
  QList<TBaseClassifierItem*> AllVoltages() const {
    QList<TBaseClassifierItem*> list{Kv110, Kv220};
    // FVoltageOf also holds Kv110 and Kv220 once FunctionAt() has used them, hence the check
    // against duplicates.
    for (TOVLVoltageClassifierItem* voltage : FVoltageOf)
      if (!list.contains(voltage)) list << voltage;
    return list;
  }
  // Call this after the last FunctionAt(), since the voltages are collected at this moment. The
  // returned reference is valid until the next call, which replaces FPart2, or until the test
  // ends.
  TTablePart2TableData& Part2() {
    auto list = std::make_unique<TOVLReportItemList>();
    for (TBaseClassifierItem* item : AllVoltages()) list->AddItem(item);
    FormData.SetVoltages(std::move(list));
    FPart2 = std::make_unique<TTablePart2TableData>(&FormData);
    FPart2->Build();
    return *FPart2;
  }
  // Every row as "IdentRow: column=value ..." over the columns that hold a count.
  template <class TTable>
  static QStringList Counts(const TTable& ATable, int AColumns) {
    QStringList rows;
    // A table without data still reports one row, whose cells hold no value. Such a cell is not
    // "-", so without this return the row would come out as a list of empty counts.
    if (!ATable.GetHasData()) return rows;
    for (int i = 0; i < ATable.GetRowCount(); ++i) {
      // Zero counts are printed as "-" and left out here, so a row without counts shrinks to its
      // name and a colon.
      QStringList cells{ATable.GetValue(u"IdentRow"_s, i).toString() + u":"_s};
      for (int c = 0; c < AColumns; ++c)
        if (ATable.GetValue(u"A"_s + QString::number(c), i).toString() != u"-")
          cells << u"A%1=%2"_s.arg(c).arg(ATable.GetValue(u"A"_s + QString::number(c), i).toString());
      rows << cells.join(u' ');
    }
    return rows;
  }

  // Declared before FPart2, so it is destroyed after it: the part 2 object was built on a pointer
  // to this member.
  TOVLForm11AData FormData;

 private:
  QHash<double, TOVLVoltageClassifierItem*> FVoltageOf;
  QHash<QString, TOVLExecution*> FExecutionOf;
  std::unique_ptr<TTablePart2TableData> FPart2;
};

// ---- card lists ----

TEST_F(Form11ADataTest, OnlyTheExpectedEstimationsAreListed) {
  const QStringList expected = OVLForm11AExpectedEstimations();
  ASSERT_EQ(expected.size(), 14);
  EXPECT_FALSE(expected.contains(u"Н"_s));
  EXPECT_EQ(expected.first(), u"П"_s);
  EXPECT_EQ(expected.last(), u"Д сигнал"_s);
  SetVoltages({Kv110});
  TOVLSecondEquipmentPanel* device = DeviceOn(u"Р"_s, First);
  TOVLSecondEquipment* function = FunctionOf(device, u"РЗ"_s);
  TOVLEventCard* event = Event(Day(2026, 3, 1));
  // Collects the expected cards in the order they are made. They share one event and get no number
  // here, so nothing else should reorder them.
  QList<TOVLFunctionCard*> listed;
  for (const QString& code : {u"П"_s, u"Н"_s, QString(), u"НИ сигнal"_s, u"Д сигнал"_s}) {
    TOVLFunctionCard* card = FunctionCardOf(event, function, Estimation.contains(code) ? code : QString());
    if (code == u"П" || code == u"Д сигнал") listed << card;
  }
  // The only device card carries Н, which is not an expected estimation. The device list must stay
  // empty although the function list of the same event does not.
  DeviceCardOf(event, device)->SetEstimation(Estimation.value(u"Н"_s));
  TTable1Part1FunctionCardData functions(&FormData);
  TTable1Part1SecondEquipmentCardData devices(&FormData);
  functions.Build();
  devices.Build();
  EXPECT_EQ(functions.Cards(), listed);
  EXPECT_TRUE(devices.Cards().isEmpty());
  EXPECT_FALSE(functions.IsValidEstimations(u"п"_s)) << "exact and case-sensitive";
}

TEST_F(Form11ADataTest, TheCardsSortByEventFlagAndNumberOrID) {
  SetVoltages({Kv110});
  TOVLSecondEquipmentPanel* device = DeviceOn(u"Р"_s, First);
  TOVLSecondEquipmentPanel* other = DeviceOn(u"Р2"_s, First);
  TOVLSecondEquipment* function = FunctionOf(device, u"РЗ"_s);
  // The later event is created first, so sorting by creation or ID instead of by date would put
  // its cards in front.
  TOVLEventCard* late = Event(Day(2026, 5, 1));
  TOVLEventCard* early = Event(Day(2026, 2, 1));
  // Of one event: the repeated card first by ID, but it prints after the one without the flag.
  TOVLSecondEquipmentCard* repeated = DeviceCardOf(early, device);
  repeated->SetRepeatedAction(true);
  TOVLSecondEquipmentCard* plain = DeviceCardOf(early, other);
  // Same device as the repeated card but a later event: the event decides before the flag does, so
  // this card comes last even though the flag is not set on it.
  TOVLSecondEquipmentCard* later = DeviceCardOf(late, device);
  for (TOVLSecondEquipmentCard* card : {repeated, plain, later})
    card->SetEstimation(Estimation.value(u"П"_s));
  // Number 2 is created before number 1, which sets the number against the ID. The card of the
  // late event has no number set and still goes last, because its event comes first in the
  // comparison.
  TOVLFunctionCard* second = FunctionCardOf(early, function, u"П"_s);
  second->SetNumber(2);
  TOVLFunctionCard* first = FunctionCardOf(early, function, u"П"_s);
  first->SetNumber(1);
  TOVLFunctionCard* lateCard = FunctionCardOf(late, function, u"П"_s);
  TTable1Part1FunctionCardData functions(&FormData);
  TTable1Part1SecondEquipmentCardData devices(&FormData);
  functions.Build();
  devices.Build();
  EXPECT_EQ(devices.Cards(), (QList<TOVLSecondEquipmentCard*>{plain, repeated, later}));
  EXPECT_EQ(functions.Cards(), (QList<TOVLFunctionCard*>{first, second, lateCard}));
}

// ---- table 1.1 ----

TEST_F(Form11ADataTest, WithoutDeviceCardsTable11HasOneFramedEmptyLine) {
  // Without cards there is still one line to print. It holds just the four border fields, each 15
  // = 1 + 2 + 4 + 8, a cell closed on all sides, and no column value.
  const std::vector<TDataRow> lines = OVLForm11ATable11Lines({}, {});
  ASSERT_EQ(lines.size(), 1u);
  for (const char* field :
       {"EventCardBorders", "OperationZoneBorders", "EnergyObjectBorders", "PrimaryEquipmentBorders"})
    EXPECT_EQ(lines[0].GetValue(QString::fromUtf8(field)).toInt(), 15) << field;
  EXPECT_EQ(lines[0].GetFields().size(), 4);
}

// One expected cell of table 1.1. A Value of {} expects that the line has no value in the field,
// while QString() expects a text that is empty.
struct TLineCheck {
  int Line;
  const char* Field;
  QVariant Value;
};

TEST_F(Form11ADataTest, Table11GroupsEventsObjectsAndEquipment) {
  // Two consecutive events at ПС-1 (the second with two devices, one of them on ПС-2), then a device
  // card without function cards.
  TOVLSecondEquipmentPanel* relay = DeviceOn(u"Р"_s, First);
  TOVLSecondEquipmentPanel* far = DeviceOn(u"Д"_s, Second);
  TOVLSecondEquipment* protection = FunctionOf(relay, u"РЗ"_s);
  TOVLSecondEquipment* automation = FunctionOf(far, u"СА"_s);
  TOVLEventCard* one = Event(Day(2026, 3, 1, 9));
  one->SetDescription(u"Гроза"_s);
  TOVLEventCard* two = Event(Day(2026, 3, 2, 10));
  TOVLSecondEquipmentCard* c1 = DeviceCardOf(one, relay);
  c1->SetEstimation(Estimation.value(u"НЛ"_s));
  TOVLFunctionCard* f1 = FunctionCardOf(one, protection, u"НЛ"_s);
  TOVLShortCircuit* circuit = NewShortCircuit(one);
  circuit->SetShortCircuitForm(Form);
  circuit->SetShortCircuitPlace(Place);
  f1->SetShortCircuit(circuit);
  TOVLSecondEquipmentCard* c2 = DeviceCardOf(two, relay);
  c2->SetEstimation(Estimation.value(u"П"_s));
  TOVLSecondEquipmentCard* c3 = DeviceCardOf(two, far);
  c3->SetEstimation(Estimation.value(u"П"_s));
  TOVLFunctionCard* f3 = FunctionCardOf(two, automation, u"П"_s);
  f3->SetShortCircuit(circuit);
  const std::vector<TDataRow> lines = OVLForm11ATable11Lines({f1, f3}, {c1, c2, c3});
  ASSERT_EQ(lines.size(), 5u);
  const TLineCheck checks[] = {
      {0, "A1", one->GetID()},
      {0, "A2", QString(u"01.03.2026 09:00"_s + K2)},
      {0, "A3", QString(u"ОДУ"_s + K2)},
      {0, "A4", QString(u"ПС-1"_s + K2)},
      {0, "A5", {}},
      {0, "A6", OVLGetDisplayText(relay)},
      {0, "A9", u"НЛ"_s},
      {0, "A10", u"-"_s},  // wrongly actuated without reasons
      {0, "A13", 1},
      {0, "A15", u"Гроза"_s},
      {1, "A5", QString(u"СШ"_s + K2)},
      {1, "A6", {}},
      {1, "A8", f1->GetSecondEquipmentShortName()},
      {1, "A14", u"К1, ВЛ"_s},
      {1, "A15", u"Гроза"_s},
      // The next event at the same object: one no-break space instead of two.
      {2, "A2", QString(u"02.03.2026 10:00"_s + K1)},
      {2, "A4", QString(u"ПС-1"_s + K1)},
      {2, "A10", QString()},  // a right one prints nothing
      {3, "A4", QString(u"ПС-2"_s + K1)},
      {3, "A3", QString(u"ОДУ"_s + K1)},
      {4, "A5", QString(u"СШ"_s + K2)},  // the last equipment text is kept across devices
      {4, "A14", QString()},             // a short circuit is printed for relay protection only
  };
  // Line and field are added to the message, since a failing comparison inside the loop would not
  // otherwise tell which entry it was.
  for (const TLineCheck& check : checks)
    EXPECT_EQ(lines[size_t(check.Line)].GetValue(QString::fromUtf8(check.Field)), check.Value)
        << check.Line << " " << check.Field;
  // Gives the frames of one line in the order event, zone, object, equipment.
  auto borders = [&lines](int ALine) {
    QStringList values;
    for (const char* field :
         {"EventCardBorders", "OperationZoneBorders", "EnergyObjectBorders", "PrimaryEquipmentBorders"})
      values << QString::number(lines[size_t(ALine)].GetValue(QString::fromUtf8(field)).toInt());
    return values.join(u' ');
  };
  // left 1, right 2, top 4, bottom 8
  EXPECT_EQ(borders(0), u"7 7 7 15"_s);
  EXPECT_EQ(borders(1), u"11 11 11 15"_s);
  EXPECT_EQ(borders(2), u"7 7 15 15"_s) << "the device without function cards closes its object";
  EXPECT_EQ(borders(3), u"3 3 7 15"_s) << "only the object and the equipment cells are separated";
  EXPECT_EQ(borders(4), u"11 11 11 11"_s);
}

// ---- table 1.2 ----

TEST_F(Form11ADataTest, Table12NumbersZonesObjectsAndDevices) {
  SetVoltages({Kv110});
  // Created last but named to sort first, so it must become 1.1 ahead of ПС-1. It did not exist
  // when SetUp() built the view, so both the view and the item list are renewed.
  TOVLEnergyObject* third = NewObjectIn(u"ПС-0"_s, System);
  BuildView();
  FormData.SetEnergyObjectGroupItems(List({System, First, Second, third}));
  // Created before А and given two functions. It must come second on its object and still be one
  // device with a count of 1.
  DeviceWith(u"Б"_s, First, {u"РА"_s, u"ОМП"_s});
  DeviceWith(u"А"_s, First, {u"РАС"_s});
  DeviceWith(u"В"_s, third, {u"СМПР"_s});
  DeviceWith(u"Г"_s, First, {u"РА"_s, u"РЗ"_s});  // a group outside the table
  TTable2Part1TableData table(&FormData);
  table.Build();
  // Each row fills only one of the zone, object and device columns, so joining them gives the one
  // name. Zone and object rows have no count, and trimmed() removes the space left at their end.
  QStringList rows;
  for (int i = 0; i < table.GetRowCount(); ++i)
    rows << QString(table.GetValue(u"N"_s, i).toString() + u" " + table.GetValue(u"OZ"_s, i).toString() +
                    table.GetValue(u"EO"_s, i).toString() + table.GetValue(u"D"_s, i).toString() + u" " +
                    table.GetValue(u"K"_s, i).toString())
                .trimmed();
  EXPECT_EQ(rows, (QStringList{u"1. ОДУ"_s, u"1.1. ПС-0"_s, u"1.1.1. В (ШЭ2607) 1"_s, u"1.2. ПС-1"_s,
                               u"1.2.1. А (ШЭ2607) 1"_s, u"1.2.2. Б (ШЭ2607) 1"_s}));
  // The zone row has no device value at all, which the joined text above could not tell from an
  // empty string.
  EXPECT_FALSE(table.GetHasValue(u"D"_s, 0));
}

TEST_F(Form11ADataTest, Table12WithoutDevicesPrintsOneBlankLine) {
  SetVoltages({Kv110});
  // РЗ is outside the table's groups, so the only device is dropped. One row without values
  // remains for the form to print.
  DeviceWith(u"Г"_s, First, {u"РЗ"_s});
  TTable2Part1TableData table(&FormData);
  table.Build();
  EXPECT_FALSE(table.GetHasData());
  EXPECT_EQ(table.GetRowCount(), 1);
  EXPECT_FALSE(table.GetValue(u"N"_s, 0).isValid());
}

// ---- parts 2 and 3 ----

TEST_F(Form11ADataTest, Table21CountsDevicesByKindBandAndElementBase) {
  FunctionAt(DeviceOf(u"МФ"_s, u"МП"_s), u"РЗ"_s, 110);
  // DeviceOf() makes a new device on each call, so the one just created is fetched back through
  // the last function. It then has РЗ at 110 and ПА at 220 kV, two kinds within one band, and is
  // counted once, in the multi-functional row.
  FunctionAt(Functions->GetItem(Functions->GetItemCount() - 1)->GetSecondEquipmentPanel(), u"ПА"_s, 220);
  TOVLSecondEquipmentPanel* pa = DeviceOf(u"ПА"_s, u"МЭ"_s);
  FunctionAt(pa, u"ПА"_s, 150);
  FunctionAt(pa, u"УПАСК"_s, 150);
  FunctionAt(DeviceOf(u"Низ"_s, u"ЭлМ"_s), u"РЗ"_s, 10);
  FunctionAt(DeviceOf(u"Выс"_s, u"МП"_s), u"СА"_s, 400);  // outside the bands
  TOVLSecondEquipmentPanel* mixed = DeviceOf(u"Смеш"_s, u"МП"_s);
  FunctionAt(mixed, u"РЗ"_s, 110);
  FunctionAt(mixed, u"РАС"_s, 110);
  TOVLSecondEquipmentPanel* outside = DeviceOf(u"Вне"_s, u"МП"_s);
  FunctionAt(outside, u"РЗ"_s, 110);
  // Stopped years before the reporting period begins, so the function is not active in it. No row
  // of table 3.1 shows a count for it.
  TOVLSecondEquipment* stopped = FunctionAt(outside, u"ЦС"_s, 110);
  stopped->SetStopDate(Day(2020, 1, 1));
  TTablePart2TableData& part = Part2();
  // The expected cells fit column = band * 3 + element base. The ЭлМ device at 10 kV is in band 0
  // and gives A0; 110, 150 and 220 kV share band 1, where МЭ gives 3 + 1 = A4 and МП gives 3 + 2 =
  // A5. Joining the rows into one string shows the whole table on failure.
  EXPECT_EQ(Counts(*part.GetTableData2_1(), 15).join(u'|').toStdString(),
            QStringList({u"Релейная защита: A0=1 A5=1"_s, u"Сетевая автоматика:"_s,
                         u"Противоаварийная автоматика: A4=1"_s, u"Режимная автоматика:"_s,
                         u"Технологическая автоматика объекта электроэнергетики:"_s,
                         u"Многофункциональные устройства VOR*: A5=1"_s})
                .join(u'|')
                .toStdString());
  // The device of РЗ and РАС is not one of table 2.2.
  EXPECT_TRUE(Counts(*part.GetTableData2_2(), 5).isEmpty());
  // The empty table keeps one row, but its cells hold no value, not the "-" that stands for zero
  // in a table with data.
  EXPECT_EQ(part.GetTableData2_2()->GetRowCount(), 1);
  EXPECT_FALSE(part.GetTableData2_2()->GetValue(u"A0"_s, 0).isValid());
  // Functions: the УПАСК function counts in the ПА row, and every function of a device counts.
  EXPECT_EQ(Counts(*part.GetTableData3_1(), 15).join(u'|').toStdString(),
            QStringList({u"Релейная защита: A0=1 A5=3"_s, u"Сетевая автоматика:"_s,
                         u"Противоаварийная автоматика: A4=2 A5=1"_s, u"Режимная автоматика:"_s,
                         u"Технологическая автоматика объекта электроэнергетики:"_s})
                .join(u'|')
                .toStdString());
}

TEST_F(Form11ADataTest, Table22CountsRecordingDevicesByBandWhateverTheirElementBase) {
  // Шкаф is none of the element bases that table 2.1 is tested with, yet the device counts: table
  // 2.2 has one column per band, and 500 kV falls into A3.
  FunctionAt(DeviceOf(u"Р1"_s, u"Шкаф"_s), u"РАС"_s, 500);
  TOVLSecondEquipmentPanel* both = DeviceOf(u"Р2"_s, u"МП"_s);
  FunctionAt(both, u"ОМП"_s, 110);
  // The second function is of another kind and another voltage, but 110 and 220 kV are one band.
  // The device appears once, as A1 of the multi-functional row, and in neither the ОМП nor the
  // СМПР row.
  FunctionAt(both, u"СМПР"_s, 220);
  TTablePart2TableData& part = Part2();
  EXPECT_EQ(
      Counts(*part.GetTableData2_2(), 5),
      (QStringList{u"РАС: A3=1"_s, u"СМПР:"_s, u"ОМП:"_s, u"Многофункциональные устройства РАСП**: A1=1"_s}));
  EXPECT_EQ(part.GetTableData2_2()->GetValue(u"A0"_s, 0), QVariant(u"-"_s));
  // Only side groups: nothing for table 2.1.
  EXPECT_FALSE(part.GetTableData2_1()->GetHasData());
}

}  // namespace
