// The performance rates over the cards in memory: the texts of every value for a small set of cards,
// the match of registration groups and executions, and the page that recomputes them when shown.

#include "EventScreens/OVLPerformanceRateFormU.h"
#include "EventScreens/OVLPerformanceRateU.h"

#include "cardops/CardOpsFixture.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

class PerformanceRateTest : public CardOpsFixture {
 protected:
  void SetUp() override {
    CardOpsFixture::SetUp();
    for (const QString& code : {u"НИ"_s, u"??"_s, u"П сигнал"_s})
      Estimation[code] = OVLNamedItem<TOVLEstimation>(Estimations->Add(), code, NextID());
    Event = Card(1);
  }
  void TearDown() override {
    TOVLPerformanceRate::ReleaseInstance();
    CardOpsFixture::TearDown();
  }

  // ACount actuations estimated AnEstimation on AFunction.
  void Acted(TOVLSecondEquipment* AFunction, const QString& AnEstimation, int ACount) {
    NewFunctionCard(Event, AFunction, false, AnEstimation)->SetActuationCount(ACount);
  }
  // The value texts of every rate, in the list's order.
  static QStringList Values() {
    QStringList values;
    for (int i = 0; i < OVLPerformanceRate()->GetPerformanceRateCount(); ++i)
      values << OVLPerformanceRate()->GetPerformanceRate(i)->Create()->GetValue();
    return values;
  }

  TOVLEventCard* Event = nullptr;
};

TEST_F(PerformanceRateTest, WithoutCardsTheReliabilitiesAreFullAndTheFrequenciesZero) {
  Book->DeleteItem(Event);
  EXPECT_EQ(Values(), (QStringList{
                          u"K1 = 100.00%"_s,
                          u"K2 = 100.00%"_s,
                          u"K3 = 100.00%"_s,
                          u"F1(урз) = 0.00\rF1(упа) = 0.00\rF1(упаск) = 0.00"_s,
                          u"F2(урз) = 0.00\rF2(упа) = 0.00\rF2(упаск) = 0.00"_s,
                          u"F3(урз) = 0.00\rF3(упа) = 0.00\rF3(упаск) = 0.00"_s,
                          u"F4(эм) = 0.00\rF4(мэ) = 0.00\rF4(мп) = 0.00"_s,
                          u"F5(эм) = 0.00\rF5(мэ) = 0.00\rF5(мп) = 0.00"_s,
                          u"F6(эм) = 0.00\rF6(мэ) = 0.00\rF6(мп) = 0.00"_s,
                      }));
}

TEST_F(PerformanceRateTest, EveryRateCountsTheActuationsOfItsEstimations) {
  // Both functions are of the group "РЗ"; only device A's factory name has the execution "МП".
  Execution->SetShortName(u"МП"_s);
  auto* bare = OVLNamedItem<TOVLPanelName>(FPanelNames.Add(), u"Без исполнения"_s, NextID());
  DeviceB->SetPanelName(bare);
  Acted(FunctionA, u"П"_s, 2);
  Acted(FunctionA, u"ПУ"_s, 1);
  Acted(FunctionB, u"НО"_s, 1);
  Acted(FunctionB, u"НИ"_s, 1);
  Acted(FunctionB, u"НЛ"_s, 2);
  Acted(FunctionB, u"??"_s, 3);
  // Neither the right estimation nor any other.
  Acted(FunctionA, u"П сигнал"_s, 50);
  Acted(FunctionA, u"Д"_s, 7);
  EXPECT_EQ(Values(), (QStringList{
                          u"K1 = 30.00%"_s,  // 3 of 3 + 1 + 2 + 1 + 3
                          u"K2 = 75.00%"_s,  // 3 of 3 + 1
                          u"K3 = 50.00%"_s,  // 3 of 3 + 1 + 2
                          u"F1(урз) = 5.00\rF1(упа) = 0.00\rF1(упаск) = 0.00"_s,
                          u"F2(урз) = 1.50\rF2(упа) = 0.00\rF2(упаск) = 0.00"_s,
                          u"F3(урз) = 2.00\rF3(упа) = 0.00\rF3(упаск) = 0.00"_s,
                          // Device B has no execution: only device A's three right actuations count.
                          u"F4(эм) = 0.00\rF4(мэ) = 0.00\rF4(мп) = 3.00"_s,
                          u"F5(эм) = 0.00\rF5(мэ) = 0.00\rF5(мп) = 3.00"_s,
                          u"F6(эм) = 0.00\rF6(мэ) = 0.00\rF6(мп) = 0.00"_s,
                      }));
}

TEST_F(PerformanceRateTest, ElectromechanicalDevicesOfBothSpellingsAddUp) {
  Execution->SetShortName(u"ЭМ"_s);
  auto* other = OVLNamedItem<TOVLExecution>(FExecutions.Add(), u"ЭлМ"_s, NextID());
  auto* panel = OVLNamedItem<TOVLPanelName>(FPanelNames.Add(), u"Реле"_s, NextID());
  panel->SetExecution(other);
  DeviceB->SetPanelName(panel);
  Acted(FunctionA, u"П"_s, 2);
  Acted(FunctionB, u"П"_s, 3);
  // Two quotients of one device each, added.
  EXPECT_EQ(OVLPerformanceRate()->GetPerformanceRate(7)->Create()->GetValue(),
            u"F5(эм) = 5.00\rF5(мэ) = 0.00\rF5(мп) = 0.00"_s);
}

TEST_F(PerformanceRateTest, AGroupPrefixedWithUCountsTowardsTheGroup) {
  Group->SetShortName(u"УРЗ"_s);
  Acted(FunctionA, u"П"_s, 4);
  EXPECT_EQ(OVLPerformanceRate()->GetPerformanceRate(4)->Create()->GetValue(),
            u"F2(урз) = 2.00\rF2(упа) = 0.00\rF2(упаск) = 0.00"_s);
}

TEST_F(PerformanceRateTest, RegistrationGroupsMatchByShortNameOrTheirUPrefix) {
  struct TCase {
    QString Own;
    QString Wanted;
    bool Matches;
  };
  const TCase cases[] = {
      {u"РЗ"_s, u"РЗ"_s, true},     {u"рз"_s, u"РЗ"_s, true},      {u"УРЗ"_s, u"РЗ"_s, true},
      {u"РЗ"_s, u"УРЗ"_s, true},    {u"УПАСК"_s, u"ПАСК"_s, true}, {u"ПАСК"_s, u"ПА"_s, false},
      {u"УУРЗ"_s, u"УРЗ"_s, false}, {u"ЭА"_s, u"ПА"_s, false},     {u""_s, u""_s, true},
      {u""_s, u"РЗ"_s, false},      {u"У"_s, u""_s, false},
  };
  for (const TCase& c : cases) {
    Group->SetShortName(c.Own);
    EXPECT_EQ(TBaseRate::MatchesRegistrationGroup(FunctionA, c.Wanted), c.Matches)
        << c.Own.toStdString() << " / " << c.Wanted.toStdString();
  }
  // No group asked for: every function, even none.
  EXPECT_TRUE(TBaseRate::MatchesRegistrationGroup(nullptr, std::nullopt));
  // A function without a device, or a standard function without a group, is in no group.
  Group->SetShortName(u"РЗ"_s);
  FunctionA->SetSecondEquipmentPanel(nullptr);
  EXPECT_FALSE(TBaseRate::MatchesRegistrationGroup(FunctionA, u"РЗ"_s));
  Standard->SetRegistrationGroup(nullptr);
  EXPECT_FALSE(TBaseRate::MatchesRegistrationGroup(FunctionB, u"РЗ"_s));
}

TEST_F(PerformanceRateTest, ThePageShowsEveryRateAndRecomputesWhenShown) {
  TPerformanceRateForm page;
  ASSERT_EQ(page.RateFrames().size(), 9u);
  TOVLPerformanceRateItem* k2 = page.RateFrames()[1];
  EXPECT_EQ(k2->objectName(), u"Rate1"_s);
  EXPECT_EQ(k2->lblRateDescription->text(), u"Эксплуатационная надежность срабатывания устройств VOR"_s);
  EXPECT_EQ(page.RateFrames()[0]->lblLegend->text().count(u'\n'), 4);

  page.UpdateUI();
  EXPECT_EQ(k2->lblRateValue->text(), u"K2 = 100.00%"_s);
  Acted(FunctionA, u"НО"_s, 1);
  page.UpdateUI();
  EXPECT_EQ(k2->lblRateValue->text(), u"K2 = 0.00%"_s);

  EXPECT_EQ(k2->lblShowLegend->text(), u"Показать описание"_s);
  EXPECT_TRUE(k2->lblFormula->isHidden());
  k2->lblShowLegendClick();
  EXPECT_EQ(k2->lblShowLegend->text(), u"Скрыть описание"_s);
  EXPECT_FALSE(k2->lblFormula->isHidden());
  k2->lblShowLegendClick();
  EXPECT_EQ(k2->lblShowLegend->text(), u"Показать описание"_s);
  EXPECT_TRUE(k2->lblLegend->isHidden());
}

}  // namespace
