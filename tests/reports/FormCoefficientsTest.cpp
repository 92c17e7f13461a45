// The data of the coefficient forms 14 to 17 and of the reliability forms 18 and 19: their columns,
// formulas, rows and the divisors of the averages.

#include "reports/FormReportsFixture.h"

#include "Reports/Forms/OVLCoefficientsReportDataU.h"
#include "Reports/Forms/OVLReliabilityReportDataU.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

// Built carries the fixture's settings over to a form of its own and builds it; Lines then turns
// the finished rows into text that a test can compare as a whole. Cards and devices must exist
// before Built runs, and Choose and BuildView come first as well, since Built copies the chosen
// items and hands on the view. ChosenDevices and ChosenFactoryNames narrow the form only if a test
// sets them before that call.
class FormCoefficientsTest : public FormReportsFixture {
 protected:
  // The fixture's period, grouping and chosen items on a form's own parameters, then built.
  template <class T>
  std::unique_ptr<T> Built(TOVLTreeSelectionMode AMode = tsmAllBranch) {
    auto data = std::make_unique<T>();
    data->SetStartDate(Data.GetStartDate());
    data->SetEndDate(Data.GetEndDate());
    data->SetEnergyObjectGroupType(Data.GetEnergyObjectGroupType());
    // The form gets a plain pointer to the fixture's view, which therefore has to outlive the
    // form.
    data->SetHierarchyView(&View);
    data->SetTreeSelectionMode(AMode);
    // The list is dereferenced without a check, so Choose must have run before. Only the pointers
    // to the items are copied.
    std::vector<TBaseClassifierItem*> chosen(Data.GetEnergyObjectGroupItems()->begin(),
                                             Data.GetEnergyObjectGroupItems()->end());
    auto items = std::make_unique<TOVLReportItemList>();
    for (TBaseClassifierItem* item : chosen) items->AddItem(item);
    // The form takes over the list it is given; a separate list leaves the fixture's own one in
    // place for the next form built in the same test.
    data->SetEnergyObjectGroupItems(std::move(items));
    // An unset optional leaves the form's list untouched, which differs from passing an empty
    // list. Both lists have to be in place before Build.
    if (ChosenDevices) data->SetSEs(ListOf(*ChosenDevices));
    if (ChosenFactoryNames) data->SetPanelNames(ListOf(*ChosenFactoryNames));
    data->Build();
    return data;
  }
  // Every row as "number|ident key=value ...", the keys in display order and then ATotalKey.
  static QStringList Lines(const TOVLCoefficientsReportData& AData, const QString& ATotalKey) {
    QStringList keys = AData.GetColumnKeys();
    // An empty key leaves the total out of the lines, for tables that have no such column.
    if (!ATotalKey.isEmpty()) keys << ATotalKey;
    QStringList lines;
    for (int i = 0; i < AData.GetRowCount(); ++i) {
      // The row title keeps its leading spaces, so the expected texts also check the depth of a
      // row.
      QStringList values{AData.GetValue(i, u"NumberRow"_s).toString() + u"|"_s +
                         AData.GetValue(i, u"IdentRow"_s).toString()};
      for (const QString& key : keys) values << key + u"="_s + AData.GetValue(i, key).toString();
      lines << values.join(u' ');
    }
    return lines;
  }
  // A count of zero adds no card, which lets a test pass computed counts, zeros included.
  void CardsOf(TOVLSecondEquipmentPanel* ADevice, std::initializer_list<std::pair<const char*, int>> ACards) {
    for (const auto& [estimation, count] : ACards)
      for (int i = 0; i < count; ++i) DeviceCard(ADevice, QString::fromUtf8(estimation));
  }

  static std::unique_ptr<TOVLReportItemList> ListOf(const std::vector<TBaseClassifierItem*>& AnItems) {
    auto list = std::make_unique<TOVLReportItemList>();
    for (TBaseClassifierItem* item : AnItems) list->AddItem(item);
    return list;
  }

  // Unset: every device, every factory name.
  std::optional<std::vector<TBaseClassifierItem*>> ChosenDevices;
  std::optional<std::vector<TBaseClassifierItem*>> ChosenFactoryNames;
};

TEST_F(FormCoefficientsTest, TheFormsShowTheirColumnsInTheDefaultOrder) {
  Choose({First});
  BuildView();
  // Form 14 has no МФУ column; the three forms below have it as their sixth.
  EXPECT_EQ(Built<TOVLForm14ReportData>()->GetColumnKeys(),
            (QStringList{u"РЗ"_s, u"СА"_s, u"ПА"_s, u"УПАСК"_s, u"ТА"_s}));
  std::vector<std::unique_ptr<TOVLCoefficientsReportData>> forms;
  forms.push_back(Built<TOVLForm15ReportData>());
  forms.push_back(Built<TOVLForm16ReportData>());
  forms.push_back(Built<TOVLForm17ReportData>());
  for (const auto& data : forms) {
    EXPECT_EQ(data->GetColumnKeys(), (QStringList{u"РЗ"_s, u"СА"_s, u"ПА"_s, u"УПАСК"_s, u"ТА"_s, u"МФУ"_s}));
    EXPECT_EQ(data->GetColumnTitle(u"ПА"_s), u"ПА\r\nкроме\r\nУПАСК"_s);
    EXPECT_EQ(data->GetColumnTitle(u"МФУ"_s), u"МФУ\r\nVOR *"_s);
    // РА is no column of these forms, and an unknown key gives a null string.
    EXPECT_TRUE(data->GetColumnTitle(u"РА"_s).isNull());
    // The text stays empty although there is no data: it reports missing groups, not missing
    // cards.
    EXPECT_EQ(data->GetNoDataText(), QString());
    EXPECT_FALSE(data->GetHasData()) << "no card counted";
  }
}

TEST_F(FormCoefficientsTest, AListOfGroupsWithoutAnyColumnLeavesNothingToShow) {
  Choose({First});
  BuildView();
  // Built is of no use here, because the list of groups has to be set before Build.
  auto data = std::make_unique<TOVLForm14ReportData>();
  data->SetRegistrationGroups(List({StandardOf(u"РАС"_s)->GetRegistrationGroup()}));
  data->Build();
  // The only listed group, РАС, matches none of the form's columns, so no column remains.
  EXPECT_FALSE(data->GetHasAnyRegGroup());
  EXPECT_EQ(data->GetNoDataText(), u"Не задана ни одна из подходящих групп учета"_s);
  // Form 15 always has МФУ.
  auto panels = std::make_unique<TOVLForm15ReportData>();
  panels->SetRegistrationGroups(List({StandardOf(u"РАС"_s)->GetRegistrationGroup()}));
  panels->Build();
  EXPECT_EQ(panels->GetColumnKeys(), QStringList{u"МФУ"_s});
}

TEST_F(FormCoefficientsTest, TheDeviceFormsWeighRightCardsAgainstTheirOwnKinds) {
  TOVLSecondEquipmentPanel* mixed = DeviceWith(u"Смеш"_s, First, {u"РЗ"_s});
  // П is the right kind; which of the other two weighs against it depends on the form. This device
  // has a different result in each form, so mixed-up formulas would show.
  CardsOf(mixed, {{"П", 4}, {"НО", 1}, {"НЛ", 3}});
  TOVLSecondEquipmentPanel* fake = DeviceWith(u"Ложн"_s, Second, {u"СА"_s});
  CardsOf(fake, {{"НЛ", 2}});
  Choose({First, Second});
  BuildView();
  const QString m = OVLGetDisplayText(mixed), f = OVLGetDisplayText(fake);
  // Mixed and Fake are the values of the two devices, Mean the one in the total column of the
  // average row.
  struct TCase {
    std::unique_ptr<TOVLCoefficientsReportData> Data;
    QString Mixed, Fake, Mean;
  };
  std::vector<TCase> cases;
  // Form 15 weighs both kinds: 4 / (4 + 1 + 3) = 0.5 and 0 / 2 = 0, on average 0.25.
  cases.push_back({Built<TOVLForm15ReportData>(), u"0,50000"_s, u"0"_s, u"0,25000"_s});
  // Form 16 ignores НЛ: 4 / (4 + 1) = 0.8. The second device has nothing to divide by and shows a
  // dash, and a dash does not enter the divisor of the average, which stays 0.8 instead of 0.4.
  cases.push_back({Built<TOVLForm16ReportData>(), u"0,80000"_s, u"-"_s, u"0,80000"_s});
  // Form 17 ignores НО: 4 / (4 + 3) = 0.57143. The second device has a real zero, which does count
  // in the average: 0.57143 / 2 = 0.28571.
  cases.push_back({Built<TOVLForm17ReportData>(), u"0,57143"_s, u"0"_s, u"0,28571"_s});
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Data->ClassName().toStdString());
    // With one device on each object, the object row repeats the device's value. The row numbers
    // start at the third level because the levels above are counted although they have no rows
    // here.
    EXPECT_EQ(Lines(*c.Data, u"SecondEquipmentPanelColumn"_s),
              (QStringList{
                  u"1.1.1.|    ПС-1 РЗ="_s + c.Mixed +
                      u" СА=- ПА=- УПАСК=- ТА=- МФУ=- SecondEquipmentPanelColumn="_s + c.Mixed,
                  u"1.1.1.1.|      "_s + m + u" РЗ="_s + c.Mixed +
                      u" СА=- ПА=- УПАСК=- ТА=- МФУ=- SecondEquipmentPanelColumn="_s + c.Mixed,
                  u"1.1.2.|    ПС-2 РЗ=- СА="_s + c.Fake +
                      u" ПА=- УПАСК=- ТА=- МФУ=- SecondEquipmentPanelColumn="_s + c.Fake,
                  u"1.1.2.1.|      "_s + f + u" РЗ=- СА="_s + c.Fake +
                      u" ПА=- УПАСК=- ТА=- МФУ=- SecondEquipmentPanelColumn="_s + c.Fake,
                  u"|Среднее значение: РЗ="_s + c.Mixed + u" СА="_s + c.Fake +
                      u" ПА=- УПАСК=- ТА=- МФУ=- SecondEquipmentPanelColumn="_s + c.Mean,
              }));
  }
}

TEST_F(FormCoefficientsTest, Form14ShowsK1OfTheFunctionsInPercent) {
  TOVLSecondEquipmentPanel* device = DeviceOn(u"Р"_s, First);
  TOVLSecondEquipment* protection = FunctionOf(device, u"РЗ"_s);
  TOVLSecondEquipment* automation = FunctionOf(device, u"СА"_s);
  // The group columns come from function cards: РЗ is 9 / (9 + 1) = 90 percent, СА is 1 / (1 + 1)
  // = 50 percent.
  for (int i = 0; i < 9; ++i) FunctionCard(protection, u"П"_s);
  FunctionCard(protection, u"НИ"_s);
  FunctionCard(automation, u"П"_s);
  FunctionCard(automation, u"НО"_s);
  // Device cards feed only the total column, 1 / (1 + 1) = 50 percent. The НЛ card leaves РЗ at
  // 90, and the function rows show a dash there because a device card belongs to no single
  // function.
  CardsOf(device, {{"П", 1}, {"НЛ", 1}});
  Choose({First});
  BuildView();
  const auto data = Built<TOVLForm14ReportData>();
  EXPECT_EQ(Lines(*data, u"SecondEquipmentPanelColumn"_s),
            (QStringList{
                u"1.1.1.|    ПС-1 РЗ=90 СА=50 ПА=- УПАСК=- ТА=- SecondEquipmentPanelColumn=50"_s,
                u"1.1.1.1.|      "_s + OVLGetDisplayText(device) +
                    u" РЗ=90 СА=50 ПА=- УПАСК=- ТА=- SecondEquipmentPanelColumn=50"_s,
                u"1.1.1.1.1.|        "_s + OVLGetDisplayText(protection) +
                    u" РЗ=90 СА=- ПА=- УПАСК=- ТА=- SecondEquipmentPanelColumn=-"_s,
                u"1.1.1.1.2.|        "_s + OVLGetDisplayText(automation) +
                    u" РЗ=- СА=50 ПА=- УПАСК=- ТА=- SecondEquipmentPanelColumn=-"_s,
                u"|Среднее значение: РЗ=90 СА=50 ПА=- УПАСК=- ТА=- SecondEquipmentPanelColumn=50"_s,
            }));
}

TEST_F(FormCoefficientsTest, OverallReliabilityNeverExceedsEitherPartialOne) {
  // Every mix of up to two cards of each kind on its own device.
  std::vector<TOVLSecondEquipmentPanel*> devices;
  // The loops give 3 * 3 * 3 * 2 = 54 devices. The very first one has no card at all.
  for (int right = 0; right <= 2; ++right)
    for (int fail = 0; fail <= 2; ++fail)
      for (int fake = 0; fake <= 2; ++fake)
        for (int excessive = 0; excessive <= 1; ++excessive) {
          TOVLSecondEquipmentPanel* device =
              DeviceWith(u"Д"_s + QString::number(devices.size()), First, {u"РЗ"_s});
          CardsOf(device, {{"П", right}, {"НО", fail}, {"НЛ", fake}, {"НИ", excessive}});
          devices.push_back(device);
        }
  Choose({First});
  BuildView();
  const auto r = Built<TOVLForm15ReportData>();
  const auto d = Built<TOVLForm16ReportData>();
  const auto s = Built<TOVLForm17ReportData>();
  // The three forms are compared row by row through the same index, so a differing number of rows
  // has to end the test here.
  ASSERT_EQ(r->GetRowCount(), d->GetRowCount());
  ASSERT_EQ(r->GetRowCount(), s->GetRowCount());
  auto number = [](const TOVLCoefficientsReportData& AData, int ARow) {
    const QString text = AData.GetValue(ARow, u"SecondEquipmentPanelColumn"_s).toString();
    return text == u"-" ? 2.0 : QString(text).replace(u',', u'.').toDouble();  // "-": no bound
  };
  int devicesSeen = 0;
  for (int i = 0; i < r->GetRowCount(); ++i) {
    // Six spaces and the name prefix pick out the device rows; object rows and the average are
    // skipped.
    if (!r->GetValue(i, u"IdentRow"_s).toString().startsWith(u"      Д"_s)) continue;
    ++devicesSeen;
    const double total = number(*r, i);
    // Only a dash turns into a number above 1, and a device without an overall value has nothing
    // to compare.
    if (total > 1) continue;
    // Each text is rounded to five decimals and may be off by half a unit of the last one, which
    // the 1e-5 allows for. One card each of П, НО and НЛ gives 0.33333 overall against 0.50000 in
    // either partial form.
    EXPECT_LE(total, number(*d, i) + 1e-5) << r->GetValue(i, u"IdentRow"_s).toString().toStdString();
    EXPECT_LE(total, number(*s, i) + 1e-5) << r->GetValue(i, u"IdentRow"_s).toString().toStdString();
  }
  // The count, 53 here, also guards against a prefix that matches no row, which would let the loop
  // pass without checking anything.
  EXPECT_EQ(devicesSeen, static_cast<int>(devices.size()) - 1) << "the device without cards has no row";
}

// Two chosen devices A and B of group РЗ on ПС-1; A's functions carry 3 right actuations, A has two right
// device cards, B no card.
class ReliabilityFormsTest : public FormCoefficientsTest {
 protected:
  void SetUp() override {
    FormCoefficientsTest::SetUp();
    A = DeviceWith(u"A"_s, First, {u"РЗ"_s});
    B = DeviceWith(u"B"_s, First, {u"РЗ"_s});
    // Each of the two devices has just added one function, so A's is the last but one. Adding
    // anything in between would put the card on another device.
    TOVLFunctionCard* card = FunctionCard(Functions->GetItem(Functions->GetItemCount() - 2), u"П"_s);
    // One card can stand for several actuations: this one counts as three.
    card->SetActuationCount(3);
    CardsOf(A, {{"П", 2}});
    Choose({First});
    BuildView();
  }
  // A reliability form holds several tables, each of which is read like a coefficient form.
  static QStringList Table(const TOVLReliabilityReportData& AData, int ATable, bool AWithTotal) {
    return Lines(*AData.GetData(ATable), AWithTotal ? u"TotalRow"_s : QString());
  }
  TOVLSecondEquipmentPanel *A = nullptr, *B = nullptr;
};

TEST_F(ReliabilityFormsTest, Form18DividesByTheDevicesOfEachGroupAndAllDevices) {
  ChosenDevices = std::vector<TBaseClassifierItem*>{A, B};
  const auto data = Built<TOVLForm18ReportData>();
  // Form 18 divides a group column only by devices that have function cards in that group. B has
  // none, so the divisor is 1.
  EXPECT_EQ(data->GetEquipmentCounts().value(u"РЗ"_s), 1);
  // The empty key holds the divisor of the total column: all chosen devices, with or without
  // cards.
  EXPECT_EQ(data->GetEquipmentCounts().value(QString()), 2);
  ASSERT_EQ(data->GetTableCount(), 3);
  const QString a = OVLGetDisplayText(A);
  // РЗ is 3 actuations / 1 device, the total 2 device cards / 2 devices.
  EXPECT_EQ(Table(*data, 1, true),
            (QStringList{u"1.|ПС-1 РЗ=3.00000 СА=- ПА=- УПАСК=- ТА=- TotalRow=1.00000"_s,
                         u"1.1.|  "_s + a + u" РЗ=3.00000 СА=- ПА=- УПАСК=- ТА=- TotalRow=1.00000"_s}));
  // A has no card of the kind shown here, but its divisors are not zero, so the result is 0.00000
  // and not a dash.
  EXPECT_EQ(Table(*data, 2, true),
            (QStringList{u"1.|ПС-1 РЗ=0.00000 СА=- ПА=- УПАСК=- ТА=- TotalRow=0.00000"_s,
                         u"1.1.|  "_s + a + u" РЗ=0.00000 СА=- ПА=- УПАСК=- ТА=- TotalRow=0.00000"_s}));
  EXPECT_EQ(data->GetData(0)->GetColumnBandTitle(), u"Усредненное число срабатываний (f1)"_s);
}

TEST_F(ReliabilityFormsTest, Form18DevicesWithoutOneKindOfCardShowDashesOrNoRow) {
  TOVLSecondEquipmentPanel* cardsOnly = DeviceWith(u"C"_s, First, {u"СА"_s});
  CardsOf(cardsOnly, {{"НЛ", 1}});
  // Function cards only: no row, nothing for its object, but a РЗ device that divides.
  TOVLSecondEquipmentPanel* functionsOnly = DeviceWith(u"F"_s, First, {u"РЗ"_s});
  // The function added last is the one of the device created just before.
  FunctionCard(Functions->GetItem(Functions->GetItemCount() - 1), u"П"_s);
  ChosenDevices = std::vector<TBaseClassifierItem*>{A, B, cardsOnly, functionsOnly};
  const auto data = Built<TOVLForm18ReportData>();
  EXPECT_EQ(data->GetEquipmentCounts().value(u"РЗ"_s), 2);
  // РЗ is 3 / 2 = 1.5; the actuation of the device without device cards would have made it 2.0,
  // yet that device still divides. The total of the object is (2 + 1) / 4 = 0.75 and includes the
  // card of C, although C's own row shows dashes throughout.
  EXPECT_EQ(
      Table(*data, 0, true),
      (QStringList{
          u"1.|ПС-1 РЗ=1.50000 СА=- ПА=- УПАСК=- ТА=- TotalRow=0.75000"_s,
          u"1.1.|  "_s + OVLGetDisplayText(A) + u" РЗ=1.50000 СА=- ПА=- УПАСК=- ТА=- TotalRow=0.50000"_s,
          u"1.2.|  "_s + OVLGetDisplayText(cardsOnly) + u" РЗ=- СА=- ПА=- УПАСК=- ТА=- TotalRow=-"_s}));
}

TEST_F(ReliabilityFormsTest, ObjectsNotChosenGiveNoRowsButCountInTheirChosenAncestors) {
  TOVLEnergyObject* other = NewObjectIn(u"ПС-3"_s, System);
  TOVLSecondEquipmentPanel* elsewhere = DeviceWith(u"E"_s, other, {u"РЗ"_s});
  CardsOf(elsewhere, {{"П", 2}});
  Choose({System, First});
  // SetUp built the view before ПС-3 existed and with a different choice, so it has to be built
  // again.
  BuildView();
  ChosenDevices = std::vector<TBaseClassifierItem*>{A, B, elsewhere};
  const auto data = Built<TOVLForm18ReportData>();
  // The system's total takes in the two cards from ПС-3: (2 + 2) / 3 = 1.33333, while ПС-1 has 2 /
  // 3. Device E has no function card, so it does not divide РЗ, which stays 3 / 1.
  EXPECT_EQ(Table(*data, 1, true),
            (QStringList{u"1.|Свердл РЗ=3.00000 СА=- ПА=- УПАСК=- ТА=- TotalRow=1.33333"_s,
                         u"1.1.|  ПС-1 РЗ=3.00000 СА=- ПА=- УПАСК=- ТА=- TotalRow=0.66667"_s,
                         u"1.1.1.|    "_s + OVLGetDisplayText(A) +
                             u" РЗ=3.00000 СА=- ПА=- УПАСК=- ТА=- TotalRow=0.66667"_s}));
}

TEST_F(ReliabilityFormsTest, Form19CountsDeviceCardsInEveryGroupOfTheDevice) {
  TOVLSecondEquipmentPanel* both = DeviceWith(u"РП"_s, First, {u"РЗ"_s, u"ПА"_s});
  // The last function is the ПА one, so РЗ gets no function card. The line has to come before the
  // next device adds its own function.
  FunctionCard(Functions->GetItem(Functions->GetItemCount() - 1), u"П"_s);
  CardsOf(both, {{"П", 3}, {"НО", 1}});
  TOVLSecondEquipmentPanel* uncarded = DeviceWith(u"Б"_s, First, {u"ПА"_s});
  CardsOf(uncarded, {{"П", 1}});  // no function card: no group to count in
  ChosenDevices = std::vector<TBaseClassifierItem*>{A, B, both, uncarded};
  const auto data = Built<TOVLForm19ReportData>();
  ASSERT_EQ(data->GetTableCount(), 4);
  // Divisors: every chosen device with a function of the group, cards or not.
  EXPECT_EQ(data->GetEquipmentCounts().value(u"РЗ"_s), 3);
  EXPECT_EQ(data->GetEquipmentCounts().value(u"ПА"_s), 2);
  // Form 19 has no total column and therefore no divisor for all devices.
  EXPECT_FALSE(data->GetEquipmentCounts().contains(QString()));
  const QString a = OVLGetDisplayText(A), r = OVLGetDisplayText(both), u = OVLGetDisplayText(uncarded);
  // The three П cards of the device with two groups count in full in both: 3 / 3 in РЗ and 3 / 2
  // in ПА, though only ПА has a function card. The object has (2 + 3) / 3 = 1.66667 in РЗ. Its ПА
  // stays at 1.5 because the card of the device without function cards is not added; otherwise it
  // would be 4 / 2.
  EXPECT_EQ(Table(*data, 1, false),
            (QStringList{u"1.|ПС-1 РЗ=1.66667 СА=- ПА=1.50000 УПАСК=- ТА=-"_s,
                         u"1.1.|  "_s + a + u" РЗ=0.66667 СА=- ПА=- УПАСК=- ТА=-"_s,
                         u"1.2.|  "_s + r + u" РЗ=1.00000 СА=- ПА=1.50000 УПАСК=- ТА=-"_s,
                         u"1.3.|  "_s + u + u" РЗ=- СА=- ПА=- УПАСК=- ТА=-"_s}));
  // Index 2 is the row of the device with two groups. Its single НО card gives 1 / 3 and 1 / 2.
  EXPECT_EQ(Table(*data, 3, false)[2], u"1.2.|  "_s + r + u" РЗ=0.33333 СА=- ПА=0.50000 УПАСК=- ТА=-"_s);
  EXPECT_EQ(data->GetData(3)->GetColumnBandTitle(), u"Усредненное число отказов срабатываний (f7)"_s);
}

TEST_F(ReliabilityFormsTest, Form19CountsOnlyCardsOfTheChosenFactoryNames) {
  auto* other = static_cast<TOVLPanelName*>(FPanelNames.Add());
  other->SetID(NextID());
  other->SetShortName(u"ДРУГОЙ"_s);
  TOVLSecondEquipmentPanel* chosen = DeviceWith(u"C"_s, First, {u"РЗ"_s});
  // Only this device gets the new factory name, so the choice below has to drop A together with
  // its two cards.
  chosen->SetPanelName(other);
  FunctionCard(Functions->GetItem(Functions->GetItemCount() - 1), u"П"_s);
  CardsOf(chosen, {{"П", 1}});
  ChosenFactoryNames = std::vector<TBaseClassifierItem*>{other};  // not A's
  ChosenDevices = std::vector<TBaseClassifierItem*>{A, B, chosen};
  const auto data = Built<TOVLForm19ReportData>();
  // The chosen names limit the rows and the cards but not the divisor: one card / three РЗ devices
  // = 0.33333. Dividing by the one matching device would give 1.00000.
  EXPECT_EQ(Table(*data, 1, false), (QStringList{u"1.|ПС-1 РЗ=0.33333 СА=- ПА=- УПАСК=- ТА=-"_s,
                                                 u"1.1.|  "_s + OVLGetDisplayText(chosen) +
                                                     u" РЗ=0.33333 СА=- ПА=- УПАСК=- ТА=-"_s}));
}

}  // namespace
