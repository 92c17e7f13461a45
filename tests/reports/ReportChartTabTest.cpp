// The chart tab of a report page: opening it builds both handlers' data, the series and row lists follow
// the chart dataset and the chart type, and the chart is formed from them.

#include "ReportFormFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace {

// Drives the chart tab of a report page through its widgets, which are found by object name.
// Switching to the tab builds the data and fills the series and row lists; chart type and axis
// swap then change what is listed and ticked. Checked turns a list into texts with "+" or "-" in
// front, so ticks and order are compared in one step. The report class has to be registered before
// the page is shown and stays so until the page is closed.
class ReportChartTabTest : public ReportFormFixture {
 protected:
  void SetUp() override {
    ReportFormFixture::SetUp();
    TOVLReport::Register<TTestChartReport>();
    Page = ShowPage<TTestChartReportForm>();
    Tabs = Page->findChild<QTabWidget*>(u"pcPreview"_s);
    Series = Page->findChild<QListWidget*>(u"clbSeries"_s);
    Rows = Page->findChild<QListWidget*>(u"clbRows"_s);
  }
  void TearDown() override {
    // Tabs, Series and Rows point to widgets of the page and dangle once it is gone.
    Page.reset();
    TOVLReport::Unregister<TTestChartReport>();
    ReportFormFixture::TearDown();
  }
  TTestChartReport* Chart() const { return OVLChartReportController()->GetItem<TTestChartReport>(); }
  void OpenChartTab() { Tabs->setCurrentWidget(Page->findChild<QWidget*>(u"tsChart"_s)); }
  static QStringList Checked(QListWidget* AList) {
    QStringList texts;
    for (int i = 0; i < AList->count(); ++i)
      texts << (AList->item(i)->checkState() == Qt::Checked ? u"+"_s : u"-"_s) + AList->item(i)->text();
    return texts;
  }

  std::unique_ptr<TTestChartReportForm> Page;
  QTabWidget* Tabs = nullptr;
  QListWidget* Series = nullptr;
  QListWidget* Rows = nullptr;
};

TEST_F(ReportChartTabTest, OpeningTheTabBuildsBothHandlersAndFillsTheLists) {
  EXPECT_TRUE(Tabs->isTabVisible(Tabs->indexOf(Page->findChild<QWidget*>(u"tsChart"_s))));
  OpenChartTab();
  EXPECT_TRUE(Messages->Messages().isEmpty());
  EXPECT_EQ(Data()->Builds, 1);
  // The page's own report and the chart report each have their data object, and opening the tab
  // builds both once.
  EXPECT_EQ(static_cast<TTestReportData*>(Chart()->GetReportData())->Builds, 1);
  EXPECT_EQ(Checked(Series), (QStringList{u"+Значение"_s, u"+Номер"_s}));
  EXPECT_EQ(Checked(Rows), (QStringList{u"+Первая строка"_s, u"+Вторая строка"_s}));
  // The settings pages are locked while the chart tab is shown, so the settings cannot drift from
  // the data already built; going back to the report tab unlocks them.
  for (const auto& info : Page->SettingsPageInfos()) EXPECT_FALSE(info->FTabSheet->isEnabled());

  Page->findChild<QCheckBox*>(u"chkSwapAxes"_s)->setChecked(true);
  EXPECT_EQ(Checked(Series), (QStringList{u"+Первая строка"_s, u"+Вторая строка"_s}));
  EXPECT_EQ(Checked(Rows), (QStringList{u"+Значение"_s, u"+Номер"_s}));
  Page->findChild<QCheckBox*>(u"chkSwapAxes"_s)->setChecked(false);

  Page->findChild<QPushButton*>(u"btnFormChart"_s)->click();
  EXPECT_TRUE(Messages->Messages().isEmpty());
  EXPECT_EQ(Page->ChartPreview()->PageCount(), 1);
  auto* chart = dynamic_cast<TfrxChartView*>(Page->ChartFrxReport()->FindObject(u"Chart"_s));
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->Series().size(), 2u);
  EXPECT_EQ(Data()->Builds, 1);  // the chart shows the data built when the tab was opened

  Tabs->setCurrentWidget(Page->findChild<QWidget*>(u"tsReport"_s));
  for (const auto& info : Page->SettingsPageInfos()) EXPECT_TRUE(info->FTabSheet->isEnabled());
}

TEST_F(ReportChartTabTest, InvalidSettingsOpenTheTabSilentlyWithoutBuilding) {
  Page.reset();
  // The text beside Период makes that page invalid, while the empty one leaves Напряжение valid: a
  // single invalid page is enough to prevent the build.
  Pages = {{u"Период"_s, u"Не задан период"_s}, {u"Напряжение"_s, {}}};
  PageKinds = {rspDate, rspVoltage};
  Page = ShowPage<TTestChartReportForm>();
  // The earlier widgets went with the old page, so Tabs is looked up again, and the series list is
  // fetched by name below instead of through Series.
  Tabs = Page->findChild<QTabWidget*>(u"pcPreview"_s);
  OpenChartTab();
  EXPECT_TRUE(Messages->Messages().isEmpty());
  EXPECT_EQ(Data()->Builds, 0);
  EXPECT_EQ(Page->findChild<QListWidget*>(u"clbSeries"_s)->count(), 0);
  Tabs->setCurrentWidget(Page->findChild<QWidget*>(u"tsReport"_s));
  for (const auto& info : Page->SettingsPageInfos()) EXPECT_TRUE(info->FTabSheet->isEnabled());
}

TEST_F(ReportChartTabTest, APieKeepsOneTickedSeriesAndBarsTickThemAll) {
  OpenChartTab();
  auto* type = Page->findChild<QComboBox*>(u"cbChartType"_s);
  auto* stacked = Page->findChild<QCheckBox*>(u"chkStacked"_s);
  type->setCurrentIndex(2);
  EXPECT_EQ(Checked(Series), (QStringList{u"+Значение"_s, u"-Номер"_s}));
  EXPECT_FALSE(stacked->isEnabled());
  // With a pie the ticks behave like radio buttons: ticking Номер takes the tick from Значение.
  Series->item(1)->setCheckState(Qt::Checked);
  EXPECT_EQ(Checked(Series), (QStringList{u"-Значение"_s, u"+Номер"_s}));
  Page->findChild<QCheckBox*>(u"chkSwapAxes"_s)->setChecked(true);
  // The swap lists new series, and the pie starts over with the first one ticked; the choice of
  // the second is not carried over.
  EXPECT_EQ(Checked(Series), (QStringList{u"+Первая строка"_s, u"-Вторая строка"_s}));
  type->setCurrentIndex(1);
  EXPECT_EQ(Checked(Series), (QStringList{u"+Первая строка"_s, u"+Вторая строка"_s}));
  EXPECT_TRUE(stacked->isEnabled());
}

}  // namespace
