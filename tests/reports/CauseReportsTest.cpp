// The distributions of wrong actuations by cause: the cause cross view built column by column from the
// book's hierarchy, the reports over grouping items and their templates, and the reports over voltage
// classes with the class a card gets from the equipment its device functions protect.

#include "reports/ReportsFixture.h"

#include "Classifiers/OVLVoltageClassClassifierU.h"
#include "Reports/StatReports/OVLCauseStatsReportU.h"
#include "Reports/OVLUserDataSetsU.h"
#include "platform/report/OVLReport.h"
#include "support/OVLModelFixtureSupport.h"

#include <gtest/gtest.h>

#include <ostream>

// Checks the cause reports by turning their results into lines of text and comparing whole tables.
// The fixture registers the classifiers, and tests put codes into them and cards onto events, then
// call Build, which settles the counts. Columns shows those counts, and the cross view helpers
// show what the builder adds from them and how the grid prints it. The chart tests extend the same
// fixture but read a chart dataset, whose counts rest on function cards and the equipment of their
// events. Actuation counts differ between cards where a sum has to show which of them were
// counted.
inline void PrintTo(const QString& AText, std::ostream* AStream) {
  *AStream << '"' << AText.toStdString() << '"';
}

namespace {

class CauseReportsTest : public ReportsFixture {
 protected:
  void SetUp() override {
    ReportsFixture::SetUp();
    // The classifiers must be registered before the controller can hand them out below. TearDown
    // removes them in reverse order, before the base fixture goes.
    TBaseClassifier::Register<TOVLStaffCulpabilitys>();
    TBaseClassifier::Register<TOVLTechnicalReasons>();
    TBaseClassifier::Register<TOVLVoltageClassClassifier>();
    // The tests create no voltage classes themselves: rows such as "3-35 кВ" in the voltage report
    // rest on these defaults.
    TOVLVoltageClassClassifier::FillDefaultValues();
    // Both pointers are good only until TearDown unregisters the classifiers.
    Culpabilities = ClassifiersController()->Get<TOVLStaffCulpabilitys>();
    Reasons = ClassifiersController()->Get<TOVLTechnicalReasons>();
  }
  void TearDown() override {
    TBaseClassifier::Unregister<TOVLVoltageClassClassifier>();
    TBaseClassifier::Unregister<TOVLTechnicalReasons>();
    TBaseClassifier::Unregister<TOVLStaffCulpabilitys>();
    ReportsFixture::TearDown();
  }
  // Names an item just added to a classifier, as a root or as a child, depending on where the
  // caller got it. The name "Код " plus the short name is what makes an expected row read "11/Код
  // 11".
  template <class T>
  T* Code(TBaseClassifierItem* AnItem, const QString& AShortName, bool AnActual = true) {
    auto* code = OVLNamedItem<T>(AnItem, AShortName, NextID());
    code->SetName(u"Код "_s + AShortName);
    code->SetActual(AnActual);
    return code;
  }
  TOVLStaffCulpability* Culpability(TBaseClassifierItem* AnItem, const QString& AShortName,
                                    bool AnActual = true) {
    return Code<TOVLStaffCulpability>(AnItem, AShortName, AnActual);
  }
  // Every value the builder added, in order: "row header | column header | cell".
  static QStringList Recorded(const TfrxCrossView& ACross) {
    // Levels of one header are joined by "/" and the three parts by " | ". A heading row has an
    // empty cell, so its line ends in " | ".
    QStringList lines;
    for (const TfrxCrossView::TValue& value : ACross.Values()) {
      QStringList parts;
      for (const QVariantList* path : {&value.Rows, &value.Columns, &value.Cells}) {
        QStringList texts;
        for (const QVariant& v : *path) texts << v.toString();
        parts << texts.join(u'/');
      }
      lines << parts.join(u" | "_s);
    }
    return lines;
  }
  static std::string Lines(const QStringList& ALines) { return ALines.join(u'\n').toStdString(); }
  // The printed rows are the rows in the order the builder added them.
  static void ExpectPrintedInAddedOrder(TfrxCrossView& ACross) {
    // The grid arranges the rows itself, so the order of adding has to survive that. Each code row
    // is added once for the count and once for the percent, hence only the first occurrence of a
    // key is kept.
    QStringList added;
    for (const TfrxCrossView::TValue& value : ACross.Values()) {
      const QString key = value.Rows.value(0).toString() + u'/' + value.Rows.value(1).toString();
      if (!added.contains(key)) added << key;
    }
    const TfrxCrossGrid grid(ACross);
    QStringList printed;
    // The header rows are skipped. Grid columns 0 and 1 hold the two row levels, the same pair the
    // keys above are made of.
    for (int row = grid.HeaderRows(); row < grid.GridRows(); ++row)
      printed << grid.Text(row, 0) + u'/' + grid.Text(row, 1);
    EXPECT_EQ(printed.join(u'\n').toStdString(), added.join(u'\n').toStdString());
  }
  static std::unique_ptr<TfrxCrossView> Cross(const QString& AName = u"Cross"_s) {
    auto cross = std::make_unique<TfrxCrossView>();
    cross->SetName(AName);
    // Two row levels hold the code and its name; two column levels hold the caption and "Кол-во"
    // or "%". The view's own totals are off because the cause builder adds total rows and the
    // report adds a total column as ordinary values.
    cross->SetRowLevels(2);
    cross->SetColumnLevels(2);
    cross->SetShowColumnTotal(false);
    cross->SetShowRowTotal(false);
    return cross;
  }
  TOVLFunctionCard* Wrong(TOVLSecondEquipment* AFunction, int ACount,
                          std::initializer_list<TOVLStaffCulpability*> ACodes) {
    // Each call makes an event of its own, dated inside the period set by Year. The actuation
    // count is the weight of the card, and every code listed adds one record, so a code given
    // twice is recorded twice.
    TOVLFunctionCard* card = FunctionCardOf(Event(Day(2026, 3, 10)), AFunction, u"НЛ"_s);
    card->SetActuationCount(ACount);
    for (TOVLStaffCulpability* code : ACodes) AddCulpability(card, code, DefaultCategory, nullptr);
    return card;
  }
  static void Year(TOVLBaseReportData* AData) {
    AData->SetStartDate(Day(2026, 1, 1));
    AData->SetEndDate(Day(2026, 12, 31));
  }
  // "caption: code=count, ..." per built row, the total last.
  static QStringList Columns(const TOVLSEBuildedReportData<TOVLSEBuildedReportTableItem>* AData) {
    QStringList lines;
    auto line = [](const QString& ACaption, const TOVLSEBuildedReportTableItem* ARow) -> QString {
      QStringList counts;
      for (auto it = ARow->GetIntegers().cbegin(); it != ARow->GetIntegers().cend(); ++it)
        counts << u"%1=%2"_s.arg(it.key()).arg(it.value());
      // Sorted as text to make the result independent of the order of the map, so "11=2" comes
      // before "5=3". A row without counts keeps its caption and ends in ": ".
      counts.sort();
      return ACaption + u": "_s + counts.join(u", "_s);
    };
    for (const auto& row : AData->GetTableData())
      lines << line(OVLGetDisplayText(row->GetClassifierItem()), row.get());
    // The total is an item apart from the table rows, and it is not the sum of them: a card
    // counted at an object and at its ancestor is in it once.
    lines << line(u"Всего"_s, AData->GetTotalTableItem());
    return lines;
  }

  TOVLStaffCulpabilitys* Culpabilities = nullptr;
  TOVLTechnicalReasons* Reasons = nullptr;
};

// Retired roots form their own section and come first, although O is made last. Inside a section a
// code's percent is taken of that section: 3 of the 6 new ones is 50.00. The section totals are
// taken of the whole table: 4 and 6 of 10 give 40.00 and 60.00. The running sum at G's subtotal is
// 3 + 2 + 1 = 6, as it includes the separated "5" printed before the headings. The subtotal labels
// differ in trailing spaces, which keeps them apart as row headers.
TEST_F(CauseReportsTest, TheBuilderWalksTheBookWithGroupsSubtotalsAndSections) {
  // R{G{11,12},5} and the old root O{99}: "5" is separated, so it stands before R's heading.
  auto* r = Culpability(Culpabilities->AddRootItem(), u"R"_s);
  auto* g = Culpability(r->AddChild(), u"G"_s);
  Culpability(g->AddChild(), u"11"_s);
  Culpability(g->AddChild(), u"12"_s);
  Culpability(r->AddChild(), u"5"_s);
  auto* o = Culpability(Culpabilities->AddRootItem(), u"O"_s, false);
  Culpability(o->AddChild(), u"99"_s, false);
  TOVLSEBuildedReportTableItem column;
  // Values are entered under short names, by which the builder finds them while it walks the book.
  column.AddColValue(u"11"_s, 2);
  column.AddColValue(u"12"_s, 1);
  column.AddColValue(u"5"_s, 3);
  column.AddColValue(u"99"_s, 4);
  auto cross = Cross();
  // The last argument allows old codes. With false there is no old section and no total for it, as
  // the next test shows.
  TOVLCauseCrossView(cross.get(), OVLStaffCulpabilityBook(), true).FillColumn(&column, u"К"_s);
  EXPECT_FALSE(cross->AllowDuplicates());
  EXPECT_EQ(Recorded(*cross).join(u'\n').toStdString(),
            Lines({
                u" /O | К/Кол-во | "_s,
                u"99/Код 99 | К/Кол-во | 4"_s,
                u"99/Код 99 | К/% | 100.00"_s,
                u"/Всего: | К/Кол-во | 4"_s,
                u"/Всего: | К/% | 100.00"_s,
                u"/Всего по старым кодам: | К/Кол-во | 4"_s,
                u"/Всего по старым кодам: | К/% | 40.00"_s,
                u"5/Код 5 | К/Кол-во | 3"_s,
                u"5/Код 5 | К/% | 50.00"_s,
                u" /R | К/Кол-во | "_s,
                u" /G | К/Кол-во | "_s,
                u"11/Код 11 | К/Кол-во | 2"_s,
                u"11/Код 11 | К/% | 33.33"_s,
                u"12/Код 12 | К/Кол-во | 1"_s,
                u"12/Код 12 | К/% | 16.67"_s,
                u"/Всего:  | К/Кол-во | 6"_s,
                u"/Всего:  | К/% | 100.00"_s,
                // G's subtotal set the running sum back: R's own subtotal is empty.
                u"/Всего:   | К/Кол-во | -"_s,
                u"/Всего:   | К/% | -"_s,
                u"/Всего по новым кодам: | К/Кол-во | 6"_s,
                u"/Всего по новым кодам: | К/% | 60.00"_s,
                u"/Всего по таблице: | К/Кол-во | 10"_s,
                u"/Всего по таблице: | К/% | 100.00"_s,
            }));
  ExpectPrintedInAddedOrder(*cross);
}

// A group that holds nothing but separated codes gets neither heading nor subtotal. The retired
// root O is left out with its 7. The retired "30" under the actual root H is still listed with its
// count, but has no percent and adds nothing, so both totals are 1, the count of code 5.
TEST_F(CauseReportsTest, SeparatedCodesAndOldCodesWhenTheyAreNotAllowed) {
  // A group of separated codes only, a retired child under an actual root, a retired root.
  auto* g = Culpability(Culpabilities->AddRootItem(), u"G"_s);
  Culpability(g->AddChild(), u"5"_s);
  Culpability(g->AddChild(), u"6"_s);
  auto* h = Culpability(Culpabilities->AddRootItem(), u"H"_s);
  Culpability(h->AddChild(), u"30"_s, false);
  Culpability(Culpabilities->AddRootItem(), u"O"_s, false);
  TOVLSEBuildedReportTableItem column;
  column.AddColValue(u"5"_s, 1);
  column.AddColValue(u"30"_s, 2);
  column.AddColValue(u"O"_s, 7);
  auto cross = Cross();
  TOVLCauseCrossView(cross.get(), OVLStaffCulpabilityBook(), false).FillColumn(&column, u"К"_s);
  EXPECT_EQ(Recorded(*cross).join(u'\n').toStdString(),
            Lines({
                u"5/Код 5 | К/Кол-во | 1"_s,
                u"5/Код 5 | К/% | 100.00"_s,
                u"6/Код 6 | К/Кол-во | -"_s,
                u"6/Код 6 | К/% | -"_s,
                u" /H | К/Кол-во | "_s,
                u"30/Код 30 | К/Кол-во | 2"_s,
                u"30/Код 30 | К/% | -"_s,
                // The retired code adds nothing to the subtotal either.
                u"/Всего: | К/Кол-во | -"_s,
                u"/Всего: | К/% | -"_s,
                u"/Всего по новым кодам: | К/Кол-во | 1"_s,
                u"/Всего по новым кодам: | К/% | 100.00"_s,
                u"/Всего по таблице: | К/Кол-во | 1"_s,
                u"/Всего по таблице: | К/% | 100.00"_s,
            }));

  // The technical reasons separate nothing: the same shape gets a heading and a subtotal.
  auto* t = Code<TOVLTechnicalReason>(Reasons->AddRootItem(), u"T"_s);
  Code<TOVLTechnicalReason>(t->AddChild(), u"5"_s);
  auto reasons = Cross();
  // A column without values still lists every code of the book. Counts and percents of nothing
  // print as "-", so there is no division by zero to see in the output.
  TOVLSEBuildedReportTableItem empty;
  TOVLCauseCrossView(reasons.get(), OVLTechnicalReasonBook(), false).FillColumn(&empty, u"К"_s);
  EXPECT_EQ(Recorded(*reasons).join(u'\n').toStdString(), Lines({
                                                              u" /T | К/Кол-во | "_s,
                                                              u"5/Код 5 | К/Кол-во | -"_s,
                                                              u"5/Код 5 | К/% | -"_s,
                                                              u"/Всего: | К/Кол-во | -"_s,
                                                              u"/Всего: | К/% | -"_s,
                                                              u"/Всего по новым кодам: | К/Кол-во | -"_s,
                                                              u"/Всего по новым кодам: | К/% | -"_s,
                                                              u"/Всего по таблице: | К/Кол-во | -"_s,
                                                              u"/Всего по таблице: | К/% | -"_s,
                                                          }));
}

// The card with count 2 and two records of the code gives 2 × 2 = 4. It counts at its object and
// again at the system above it, yet the total is 4 and not 8. The rows follow the order of the
// choice, with an item chosen twice kept at its first place.
TEST_F(CauseReportsTest, TheGroupingReportCountsCardsAtTheirObjectsAndAncestors) {
  auto* leaf = Culpability(Culpabilities->AddRootItem(), u"1"_s);
  auto report = TOVLReport::NewInstance(TOVLStaffCulpabilityStatsReport::ClassInfo());
  auto* data = static_cast<TOVLStaffCulpabilityStatsData*>(report->GetReportData());
  Year(data);
  data->SetEnergyObjectGroupItems(List({Second, System, First, System}));
  Wrong(FunctionA, 2, {leaf, leaf});  // two records of one code add twice
  Wrong(FunctionA, 1, {});            // no record: nothing
  // A complex card counts once for each device card of its event.
  TOVLEventCard* event = Event(Day(2026, 5, 1));
  DeviceCardOf(event, DeviceA);
  DeviceCardOf(event, DeviceB);
  TOVLSecondEquipmentTypeCard* complex = ComplexCardOf(event, ComplexB);
  // Set by hand, because only cards with a wrong estimation are distributed and ComplexCardOf is
  // given none.
  complex->SetEstimation(Estimation.value(u"НЛ"_s));
  AddCulpability(complex, leaf, DefaultCategory, nullptr);
  // Only the chosen kind of card is counted, so the complex card and its culpability stay out of
  // this first build.
  data->SetCardViewType(cvFunctionCard);
  data->Build();
  // "ПС-2" has no card; "Свердл" (chosen twice) once, before "ПС-1" as chosen.
  EXPECT_EQ(Lines(Columns(data)), Lines({u"Свердл: 1=4"_s, u"ПС-1: 1=4"_s, u"Всего: 1=4"_s}));

  // A second Build replaces the first result: the rows go from 4 to 2 instead of adding up to 6.
  // The 2 comes from the two device cards of the event.
  data->SetCardViewType(cvSecondEquipmentTypeCard);
  data->Build();
  EXPECT_EQ(Lines(Columns(data)), Lines({u"Свердл: 1=2"_s, u"ПС-1: 1=2"_s, u"Всего: 1=2"_s}));

  // The name matters: FillCrossView accepts only the cross view that belongs to the current
  // grouping, and "CrossA" fits the grouping this report starts with.
  auto cross = Cross(u"CrossA"_s);
  report->FillCrossView(cross.get());
  EXPECT_TRUE(cross->Visible());
  // The total column is the last one and comes from the total item, so it shows 2 although two
  // object columns show 2 each. Code 1 has no group above it, so there is no heading or subtotal
  // row.
  EXPECT_EQ(TfrxCrossGrid(*cross).ToLines().join(u'\n'),
            QStringList({u" |  | Свердл |  | ПС-1 |  | Всего: | "_s,
                         u" |  | Кол-во | % | Кол-во | % | Кол-во | %"_s,
                         u"1 | Код 1 | 2 | 100.00 | 2 | 100.00 | 2 | 100.00"_s,
                         u" | Всего по новым кодам: | 2 | 100.00 | 2 | 100.00 | 2 | 100.00"_s,
                         u" | Всего по таблице: | 2 | 100.00 | 2 | 100.00 | 2 | 100.00"_s})
                .join(u'\n'));
  ExpectPrintedInAddedOrder(*cross);
}

// Both cards have the culpability being counted. Setting the list of reasons is enough to filter
// by it, without naming a criterion: the card with the other reason is dropped, which leaves 2
// instead of 2 + 5 = 7.
TEST_F(CauseReportsTest, TheOtherKindOfCauseFiltersTheCardsOneDistributes) {
  auto* leaf = Culpability(Culpabilities->AddRootItem(), u"1"_s);
  auto report = TOVLReport::NewInstance(TOVLStaffCulpabilityStatsReport::ClassInfo());
  auto* data = static_cast<TOVLStaffCulpabilityStatsData*>(report->GetReportData());
  Year(data);
  data->SetEnergyObjectGroupItems(List({First}));
  Wrong(FunctionA, 2, {leaf})->AddTechnicalReason(Reason);
  Wrong(FunctionA, 5, {leaf})->AddTechnicalReason(OtherReason);
  data->SetTechnicalReasons(List({Reason}));
  data->Build();
  EXPECT_EQ(Lines(Columns(data)), Lines({u"ПС-1: 1=2"_s, u"Всего: 1=2"_s}));
}

// The path and the accepted cross view must agree, since each template holds its own view: a
// report filled into the view of the other template asserts instead of leaving an empty table.
// Groupings with no template of their own assert when the path is asked for.
TEST_F(CauseReportsTest, TheGroupingChoosesTheTemplateAndItsCrossView) {
  auto report = TOVLReport::NewInstance(TOVLTechnicalReasonStatsReport::ClassInfo());
  TOVLBaseReportData* data = report->GetReportData();
  struct TCase {
    TOVLEnergyObjectsGroupType Grouping;
    QString Template, Cross, Other;
  };
  for (const TCase& c :
       {TCase{TOVLEnergyObjectsGroupType::ByTESNEnterprise, u"A"_s, u"CrossA"_s, u"CrossB"_s},
        TCase{TOVLEnergyObjectsGroupType::ByManagingOrganization, u"B"_s, u"CrossB"_s, u"CrossA"_s},
        TCase{TOVLEnergyObjectsGroupType::ByDispatchingOrganization, u"A"_s, u"CrossA"_s, u"CrossB"_s}}) {
    SCOPED_TRACE(c.Cross.toStdString());
    data->SetEnergyObjectGroupType(c.Grouping);
    EXPECT_EQ(report->GetFastReportPath(), u"fr/OVLTechnicalReasonStatsReport"_s + c.Template + u".fr3"_s);
    // No Build has run here; the name of the view is tested even when there are no columns to add.
    auto right = Cross(c.Cross), wrong = Cross(c.Other);
    EXPECT_NO_THROW(report->FillCrossView(right.get()));
    EXPECT_THROW(report->FillCrossView(wrong.get()), EAssertionFailed);
  }
  data->SetEnergyObjectGroupType(TOVLEnergyObjectsGroupType::SelectByTESNEnterprise);
  EXPECT_THROW(report->GetFastReportPath(), EAssertionFailed);
}

TEST_F(CauseReportsTest, WithoutColumnsTheCrossViewHidesAndNoDataFollowsTheChoice) {
  auto report = TOVLReport::NewInstance(TOVLStaffCulpabilityStatsReport::ClassInfo());
  TOVLBaseReportData* data = report->GetReportData();
  Year(data);
  // An object without cards gives no column. With no column at all, the view is hidden and
  // receives no values, not even the rows of the book.
  data->SetEnergyObjectGroupItems(List({Second}));
  data->Build();
  auto cross = Cross(u"CrossA"_s);
  report->FillCrossView(cross.get());
  EXPECT_FALSE(cross->Visible());
  EXPECT_TRUE(cross->Values().empty());
  EXPECT_EQ(report->GetVar(u"NoData"_s).toString(), QString());
  // "NoData" looks at the items chosen, not at the result: it was empty above although no card was
  // found, and it changes here without another Build.
  data->SetEnergyObjectGroupItems(List({}));
  EXPECT_EQ(report->GetVar(u"NoData"_s).toString(), u"Нет данных"_s);
  // An unknown variable yields an invalid value and no exception.
  EXPECT_FALSE(report->GetVar(u"Unknown"_s).isValid());
  EXPECT_EQ(report->GetSettingsPages().size(), 15);
  EXPECT_EQ(report->GetSettingsPages().at(12), rspTechnicalReason);
}

// A class is found from the highest voltage in kV among the equipment. f500 protects 110 and 500
// kV and counts at 500. 10 kV falls into 3-35. 40 kV lies between two classes, and its 5
// actuations appear nowhere, not even in the total, which is 2 + 1 + 3 = 6. A function with no
// voltage in kV is different: its 3 go to the row without a class and into the total.
TEST_F(CauseReportsTest, AVoltageReportCountsACardByTheHighestKilovoltsItsFunctionsProtect) {
  auto* leaf = Culpability(Culpabilities->AddRootItem(), u"1"_s);
  auto kv = [this](double AValue, const QString& AUnit = u"кВ"_s) {
    TOVLVoltageClassifierItem* voltage = NewVoltage(AValue);
    voltage->SetVoltageUnit(AUnit);
    return voltage;
  };
  // A null voltage is allowed and stands for equipment without a rating.
  auto equipment = [this](TOVLVoltageClassifierItem* AVoltage) {
    return OVLNewEquipment(Equipments, u"О"_s, Line110, AVoltage, {First}, NextID());
  };
  auto function = [this](TOVLSecondEquipmentPanel* ADevice,
                         std::initializer_list<TOVLPrimaryEquipment*> AnItems) {
    return OVLNewFunction(*Functions, ADevice, Standard, AnItems, NextID());
  };
  TOVLSecondEquipmentPanel* d500 = NewDevice(u"Ш500"_s);
  TOVLSecondEquipment* f500 = function(d500, {equipment(Kv110), equipment(kv(500))});
  function(d500, {equipment(kv(330))});  // another function of the device: device cards only
  TOVLSecondEquipment* f40 = function(NewDevice(u"Ш40"_s), {equipment(kv(40))});
  // 400 in another unit no longer outweighs 10 kV.
  TOVLSecondEquipment* fMixed =
      function(NewDevice(u"Ш10"_s), {equipment(kv(10)), equipment(kv(400, u"В"_s))});
  // Neither item gives kilovolts: one has no voltage, and the 6 of the other is in another unit
  // and must not be read as 6 kV.
  TOVLSecondEquipment* fNone = function(NewDevice(u"Ш0"_s), {equipment(nullptr), equipment(kv(6, u"В"_s))});
  Wrong(f500, 2, {leaf});
  Wrong(f40, 5, {leaf});
  Wrong(fMixed, 1, {leaf});
  Wrong(fNone, 3, {leaf});
  TOVLEventCard* event = Event(Day(2026, 5, 1));
  TOVLSecondEquipmentCard* deviceCard = DeviceCardOf(event, d500);
  deviceCard->SetEstimation(Estimation.value(u"НЛ"_s));
  AddCulpability(deviceCard, leaf, DefaultCategory, nullptr);

  auto report = TOVLReport::NewInstance(TOVLStaffCulpabilityByVoltageReport::ClassInfo());
  auto* data = static_cast<TOVLCauseByVoltageData*>(report->GetReportData());
  Year(data);
  data->SetCardViewType(cvFunctionCard);
  data->Build();
  EXPECT_EQ(Lines(Columns(data)),
            Lines({u"3-35 кВ: 1=1"_s, u"110-220 кВ: "_s, u"330 кВ: "_s, u"500 кВ: 1=2"_s, u"750-1150 кВ: "_s,
                   u"Без класса напряжения: 1=3"_s, u"Всего: 1=6"_s}));
  data->SetCardViewType(cvSecondEquipmentCard);
  data->Build();
  // The device card looks at all functions of its device, 110, 500 and 330 kV, and still counts at
  // the highest. Index 3 is the fourth row, as the classes stand in rising order.
  EXPECT_EQ(Columns(data).at(3), u"500 кВ: 1=1"_s);

  auto cross = Cross();
  report->FillCrossView(cross.get());
  EXPECT_TRUE(cross->Visible());
  ExpectPrintedInAddedOrder(*cross);
  EXPECT_EQ(report->GetVar(u"NoData"_s).toString(), QString());
  // Of the variables asked here, only "NoData" is known to the report.
  EXPECT_FALSE(report->GetVar(u"U"_s).isValid());
  EXPECT_EQ(report->GetSettingsPages().size(), 14);
}

}  // namespace

// The charts of the distributions: every function card of the book counted anew per row and series.
class CauseChartsTest : public CauseReportsTest {
 protected:
  // A wrong actuation of FunctionA on an event at the equipment with these culpability codes.
  TOVLFunctionCard* WrongAt(TOVLPrimaryEquipment* AnEquipment, int ACount, const QStringList& ACodes,
                            const QString& AnEstimation = u"НЛ"_s, TDateTime ATime = Day(2026, 3, 10)) {
    // The function is always FunctionA; what varies is the equipment of the event, from which the
    // charts take the voltage. The reports above take it from the equipment the functions protect.
    TOVLFunctionCard* card = FunctionCardOf(Event(ATime), FunctionA, AnEstimation);
    card->GetEventCard()->SetPrimaryEquipment(AnEquipment);
    card->SetActuationCount(ACount);
    for (const QString& code : ACodes) AddCulpability(card, CulpabilityCode(code), DefaultCategory, nullptr);
    return card;
  }
  TOVLStaffCulpability* CulpabilityCode(const QString& AShortName) {
    // Looks through the whole book first, so that cards naming the same short name share one code.
    // A second code of the same name would make it unclear which one a series counts.
    for (int i = 0; i < Culpabilities->GetFlatItemCount(); ++i)
      if (auto* code = static_cast<TOVLStaffCulpability*>(Culpabilities->GetFlatItem(i));
          code->GetShortName() == AShortName)
        return code;
    // A code not found is added as an actual root.
    return Culpability(Culpabilities->AddRootItem(), AShortName);
  }
  TOVLPrimaryEquipment* EquipmentAt(double AValue, const QString& AUnit = u"кВ"_s) {
    TOVLVoltageClassifierItem* voltage = NewVoltage(AValue);
    voltage->SetVoltageUnit(AUnit);
    return OVLNewEquipment(Equipments, u"О"_s, Line110, voltage, {First}, NextID());
  }
  // "row label: field=value ..." per chart row through the chart dataset, series without count left out.
  static QStringList ChartLines(TOVLReport* AChart, QStringList* ATitles = nullptr) {
    auto* chart = ObjectCast<TOVLCauseChartReport>(AChart);
    TOVLChartDataSet* series = chart->ChartDataSet();
    // With the axes not swapped, the dataset's rows are the items or voltage classes and its
    // columns are the series, which is what the loops below rely on.
    series->SetSwapAxesFlag(false);
    // The titles are appended to the caller's list, so the caller passes an empty one. They cover
    // every series, including those without counts.
    if (ATitles)
      for (int i = 0; i < series->GetSeriesCount(); ++i) *ATitles << series->GetSeriesTitle(i);
    QStringList lines;
    for (series->First(); !series->Eof(); series->Next()) {
      QStringList values;
      // Dataset columns are numbered from 1 and series from 0, so "X1" belongs to
      // CauseSeries().at(0). The line shows the series' own field name, which does not depend on
      // its position.
      for (int i = 0; i < series->GetSeriesCount(); ++i)
        if (const int value = series->Value(u"X%1"_s.arg(i + 1)).toInt(); value != 0)
          values << u"%1=%2"_s.arg(chart->CauseSeries().at(i).Field).arg(value);
      // The label keeps its leading spaces, so the expected text also checks how far an object is
      // indented under its system.
      lines << series->Value(u"Label"_s).toString() + u":"_s + (values.isEmpty() ? u""_s : u" "_s) +
                   values.join(u' ');
    }
    return lines;
  }
};

// A card adds its count once to a series, however many of its codes belong there. With the 110 kV
// list, A21 is 1 + 3 + 4 = 8: the two counted cards at the line and the one without a voltage.
// With no list, the 220 kV card adds 6, which makes 14. An empty list leaves only the 4 without a
// voltage. The system and the object under it show the same counts because each card counts at
// both.
TEST_F(CauseChartsTest, TheDistributionChartCountsEveryWrongFunctionCardPerChosenItemAndSeries) {
  TOVLEnergyObject* third = NewObject(u"ПС-3"_s);
  TOVLPrimaryEquipment* at220 = OVLNewEquipment(Equipments, u"Л-2"_s, Line110, Kv220, {First}, NextID());
  TOVLPrimaryEquipment* unrated = OVLNewEquipment(Equipments, u"Р"_s, Line110, nullptr, {First}, NextID());
  WrongAt(Line, 1, {u"2"_s, u"11"_s});                        // once in A3, A8, A9, A13 and A21
  WrongAt(Line, 3, {u"11"_s, u"12"_s});                       // once in A8, A13 and A21 for its two codes
  WrongAt(unrated, 4, {u"10"_s});                             // no voltage passes any voltage list
  WrongAt(at220, 6, {u"9"_s});                                // 220 kV: only without a voltage list
  WrongAt(Line, 5, {u"5"_s}, u"П"_s);                         // a right actuation
  WrongAt(Line, 5, {u"5"_s}, u"НЛ"_s, Day(2025, 12, 31));     // outside the period
  WrongAt(Line, 5, {u"7"_s})->SetSecondEquipment(FunctionB);  // a device function not chosen
  WrongAt(Line, 5, {u"ЭП"_s});                                // a code of no series
  TOVLEventCard* event = Event(Day(2026, 5, 1));              // device cards are no function cards
  TOVLSecondEquipmentCard* deviceCard = DeviceCardOf(event, DeviceA);
  deviceCard->SetEstimation(Estimation.value(u"НЛ"_s));
  AddCulpability(deviceCard, CulpabilityCode(u"2"_s), DefaultCategory, nullptr);

  auto chart = TOVLReport::NewInstance(TOVLStaffCulpabilityStatsChartReport::ClassInfo());
  TOVLBaseReportData* data = chart->GetReportData();
  Year(data);
  // The third object has no cards, to show that the chart keeps such a row where the cross view
  // drops the column.
  data->SetEnergyObjectGroupItems(List({System, First, third}));
  // Leaves out the card moved to FunctionB.
  data->SetSecondEquipments(List({FunctionA}));
  // The charts do not follow this choice. Otherwise the device card with code 2 would be counted
  // and the function cards would not.
  data->SetCardViewType(cvSecondEquipmentCard);
  struct TCase {
    const char* Voltages;
    // A plain function pointer, so the lambdas capture nothing and get the voltage as an argument.
    // Each call makes a new list, whose ownership passes to the data. A null pointer means no
    // list, which is not the same as an empty one.
    std::unique_ptr<TOVLReportItemList> (*List)(TOVLVoltageClassifierItem*);
    QString Counts;
  };
  const TCase cases[] = {
      {"a list with 110 kV", [](TOVLVoltageClassifierItem* AKv110) { return ReportsFixture::List({AKv110}); },
       u" A3=4 A4=3 A8=4 A9=1 A13=4 A19=4 A21=8"_s},
      {"no list", [](TOVLVoltageClassifierItem*) { return std::unique_ptr<TOVLReportItemList>(); },
       u" A3=4 A4=3 A8=4 A9=1 A13=4 A18=6 A19=4 A21=14"_s},
      {"an empty list", [](TOVLVoltageClassifierItem*) { return ReportsFixture::List({}); },
       u" A19=4 A21=4"_s}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Voltages);
    data->SetVoltages(c.List(Kv110));
    data->Build();
    // Declared inside the loop because ChartLines appends to it; otherwise the second case would
    // find 36 titles.
    QStringList titles;
    // The item without cards stays a row, every series at 0.
    EXPECT_EQ(Lines(ChartLines(chart.get(), &titles)),
              Lines({u"Свердл:"_s + c.Counts, u"  ПС-1:"_s + c.Counts, u"  ПС-3:"_s}));
    // ASSERT, since the lines below index up to 17.
    ASSERT_EQ(titles.size(), 18);
    EXPECT_EQ(titles.at(8), u"Вина прочего персонала эксплуатации"_s);
    EXPECT_EQ(titles.at(17), u"Всего"_s);
  }
  // Each chart has its own set of series: A11 is no field of this one, though the voltage chart
  // has it. An unknown field asserts instead of reading as 0.
  EXPECT_THROW(chart->GetUserDataSet(u"Chart"_s)->Value(u"A11"_s), EAssertionFailed);
}

// The classes are narrower than in the reports, and they leave gaps: 35 and 154 kV are upper edges
// that still count, while 40 kV lies between 35 and 110 and counts nowhere. 10 in another unit
// does not reach "6-10 кВ". Classes without cards stay as rows.
TEST_F(CauseChartsTest, TheVoltageChartHasTheSevenClassesOfTheEventsEquipment) {
  WrongAt(EquipmentAt(35), 1, {u"11"_s});
  WrongAt(EquipmentAt(154), 2, {u"4"_s});
  WrongAt(EquipmentAt(40), 5, {u"5"_s});          // between the classes
  WrongAt(EquipmentAt(10, u"В"_s), 5, {u"6"_s});  // not in kV
  WrongAt(EquipmentAt(500), 3, {u"20"_s});
  auto chart = TOVLReport::NewInstance(TOVLStaffCulpabilityByVoltageChartReport::ClassInfo());
  TOVLBaseReportData* data = chart->GetReportData();
  Year(data);
  // If the list were used, the cards at 35, 154 and 500 kV would be lost, as it names 110 kV only.
  data->SetVoltages(List({Kv110}));  // the voltage chart asks no voltage list
  data->Build();
  EXPECT_EQ(Lines(ChartLines(chart.get())),
            Lines({u"6-10 кВ:"_s, u"20-35 кВ: A3=1 A8=1 A12=1 A20=1"_s, u"110-154 кВ: A11=2 A12=2 A20=2"_s,
                   u"220 кВ:"_s, u"330 кВ:"_s, u"500 кВ: A19=3 A20=3"_s, u"750-1150 кВ:"_s}));
}

// The counts are powers of two, so each sum tells which cards are in it. A1 is 1 + 2 = 3, A2 is 2
// + 8 = 10, and the total is 1 + 2 + 8 = 11, with the card of two reasons taken once. The 4 of the
// retired code, the 16 under the old root and the 32 without a reason are missing from all three.
TEST_F(CauseChartsTest, EachTechnicalReasonSeriesCountsOnlyTheActualCodesOfItsRoot) {
  auto* hardware = Code<TOVLTechnicalReason>(Reasons->AddRootItem(), u"1"_s);
  // The names of the actual roots become the titles of the series, so they replace the default
  // "Код 1" here.
  hardware->SetName(u"Неисправности аппаратуры"_s);
  auto* element = Code<TOVLTechnicalReason>(hardware->AddChild(), u"1.1"_s);
  auto* retired = Code<TOVLTechnicalReason>(hardware->AddChild(), u"1.2"_s, false);
  auto* circuits = Code<TOVLTechnicalReason>(Reasons->AddRootItem(), u"2"_s);
  circuits->SetName(u"Вторичные цепи"_s);
  auto* cable = Code<TOVLTechnicalReason>(circuits->AddChild(), u"2.1"_s);
  auto* old = Code<TOVLTechnicalReason>(Reasons->AddRootItem(), u"0"_s, false);
  auto* oldCode = Code<TOVLTechnicalReason>(old->AddChild(), u"01"_s);  // actual, but under an old root
  auto wrong = [this](int ACount, std::initializer_list<TOVLTechnicalReason*> AReasons) {
    // Every card also has a culpability, which shows that the reason charts pay no attention to
    // it.
    TOVLFunctionCard* card = WrongAt(Line, ACount, {u"11"_s});
    for (TOVLTechnicalReason* reason : AReasons) card->AddTechnicalReason(reason);
  };
  wrong(1, {element});
  wrong(2, {element, cable});  // once in its total
  wrong(4, {retired});
  wrong(8, {circuits});  // a group code counts in its root's series
  wrong(16, {oldCode});
  wrong(32, {});  // a culpability alone is no technical reason
  struct TCase {
    TClass Chart;
    QString Row;
  };
  for (const TCase& c : {TCase{TOVLTechnicalReasonStatsChartReport::ClassInfo(), u"ПС-1"_s},
                         TCase{TOVLTechnicalReasonByVoltageChartReport::ClassInfo(), u"110-154 кВ"_s}}) {
    SCOPED_TRACE(c.Chart->Name().toStdString());
    auto chart = TOVLReport::NewInstance(c.Chart);
    TOVLBaseReportData* data = chart->GetReportData();
    Year(data);
    data->SetEnergyObjectGroupItems(List({First}));
    data->Build();
    QStringList titles;
    // Only one row is looked up, because the voltage chart has further rows for its empty classes.
    EXPECT_TRUE(ChartLines(chart.get(), &titles).contains(c.Row + u": A1=3 A2=10 A3=11"_s))
        << Lines(ChartLines(chart.get()));
    EXPECT_EQ(titles, (QStringList{u"Неисправности аппаратуры"_s, u"Вторичные цепи"_s, u"Всего"_s}));
  }

  // The series stay as first read: a root made later is no series, and its codes count nowhere.
  auto chart = TOVLReport::NewInstance(TOVLTechnicalReasonStatsChartReport::ClassInfo());
  Year(chart->GetReportData());
  chart->GetReportData()->SetEnergyObjectGroupItems(List({First}));
  // The result is not needed: reading the chart once makes it take its series from the book. This
  // has to happen before the new root is added, or that root would become a series too.
  ChartLines(chart.get());
  // If this card were counted, the total would be 11 + 64 = 75.
  wrong(64, {Code<TOVLTechnicalReason>(Reasons->AddRootItem(), u"3"_s)});
  // Building again recounts the cards but leaves the series as they are.
  chart->GetReportData()->Build();
  QStringList titles;
  EXPECT_EQ(Lines(ChartLines(chart.get(), &titles)), Lines({u"ПС-1: A1=3 A2=10 A3=11"_s}));
  EXPECT_EQ(titles.size(), 3);
}
