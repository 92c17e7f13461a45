// The report page of the reports over estimated cards with the real settings pages: the card view
// narrows and widens the parameter list and the kinds the handler counts.

#include "reports/ReportSettingsPagesFixture.h"

#include "Reports/OVLEstimatedCardReportFormU.h"
#include "Reports/OVLReportU.h"
#include "Reports/StatReports/OVLCauseStatsReportU.h"
#include "Reports/StatReports/OVLExtendedSecondEquipmentStatsReportU.h"
#include "Reports/StatReports/OVLIndividualSecondEquipmentStatsReportU.h"
#include "Reports/StatReports/OVLSecondEquipmentStatsReportU.h"
#include "Reports/StatReports/OVLStaffCulpabilityBySecondEquipmentReportU.h"
#include "Reports/StatReports/OVLStatReportsRegistrationU.h"
#include "Reports/StatReports/OVLTechnicalReasonBySecondEquipmentReportU.h"
#include "Shell/OVLPageFormControllerU.h"

#include <QComboBox>
#include <QListWidget>
#include <QTabWidget>

namespace {

// Opens report forms with their real settings pages, switches the card view and compares the
// parameter list with what the chosen view should leave. The first tests use a small report and
// form declared here, which also let them read the active kinds back from the registered handler.
// The later ones register the statistical reports, find each form through the page controller by
// its handler and check its pages, order and chart tab. In both, the report is registered before
// its form is made, and the form is gone before the report is unregistered.
class TCardsReport final : public TOVLReport {
  OVL_CLASS(TCardsReport)
 public:
  QString GetFastReportPath() override { return QStringLiteral("fr/Cards.fr3"); }
};
OVL_DEFINE_CLASS(TCardsReport, TOVLReport)

class TCardsReportForm final : public TOVLEstimatedCardReportForm {
  OVL_CLASS(TCardsReportForm)
 public:
  static TClass ServicedClass() { return TCardsReport::ClassInfo(); }
  static QString GetName() { return QStringLiteral("Распределение"); }
  // Дата and the card view stay in every view. The other five are split: the type page for
  // complexes, the panel name for devices and the remaining three for functions. The order given
  // here is also the order of the list.
  TOVLReportSettingsPageTypeList GetSettingsPages() override {
    return CreatePageTypeList({rspDate, rspSecondEquipment, rspSecondEquipmentType, rspPanelNameOVL,
                               rspCardView, rspSecondEquipmentNames, rspSE});
  }
  // This report has no chart to go with it.
  TClass ServicedChartReportClass() override { return nullptr; }
  // Lends the tests the list held by the base form; the form keeps it.
  QListWidget* Parameters() const { return lbParameters; }
};
OVL_DEFINE_CLASS(TCardsReportForm, TOVLEstimatedCardReportForm)

class EstimatedCardReportFormTest : public ReportSettingsPagesFixture {
 protected:
  void SetUp() override {
    ReportSettingsPagesFixture::SetUp();
    TOVLReport::Register<TCardsReport>();
    Form = std::make_unique<TCardsReportForm>();
    Form->SetPageClass(TCustomPageForm::ClassOf<TCardsReportForm>());
    Form->resize(1200, 800);
    Form->show();
  }
  void TearDown() override {
    // The form works with the registered report, so it is destroyed first.
    Form.reset();
    TOVLReport::Unregister<TCardsReport>();
    ReportSettingsPagesFixture::TearDown();
  }
  // The captions as they stand at the moment of the call, in list order; call it again after each
  // change of the view.
  QStringList Listed() const {
    QStringList captions;
    for (int i = 0; i < Form->Parameters()->count(); ++i)
      captions.append(Form->Parameters()->item(i)->text());
    return captions;
  }
  // Reads the kinds from the controller's item for the report, not from the form, so it shows that
  // the change in the list has reached the handler. The report must be registered, as the item is
  // used without a check.
  QList<TOVLReportSettingsPageType> Active() const {
    const auto kinds =
        OVLReportController()->GetItemByClass(TCardsReport::ClassInfo())->GetActiveReportSettings();
    QList<TOVLReportSettingsPageType> result;
    for (int i = 0; i < kinds->GetCount(); ++i) result.append(kinds->GetItem(i));
    return result;
  }
  // Finds the page by its type, as its position differs between forms. Null when the form has no
  // such page; the page belongs to the form.
  TCardViewReportSettingsPage* View() const {
    for (const auto& info : Form->SettingsPageInfos())
      if (auto* view = dynamic_cast<TCardViewReportSettingsPage*>(info->FSettingsPage)) return view;
    return nullptr;
  }

  std::unique_ptr<TCardsReportForm> Form;
};

TEST_F(EstimatedCardReportFormTest, TheCardViewHidesAndRestoresItsKinds) {
  // The pages that the card view follows refresh while the form resets, so the list may already be
  // narrowed to the first view when the form opens.
  ASSERT_NE(View(), nullptr);

  // Line is the row of the card view box: 0 complexes, 1 devices, 2 functions. Shown and Kinds
  // describe the same pages in the same order, once by caption and once by kind.
  struct TCase {
    int Line;
    QStringList Shown;
    QList<TOVLReportSettingsPageType> Kinds;
  };
  // A combo box signals only when its index changes, so each step picks another row than the one
  // before. Going 1, 2, 0 also takes the list from three entries to five and back to three, which
  // tests both hiding and restoring.
  const TCase cases[] = {
      {1,  // devices
       {u"Дата"_s, u"Заводское наименование устройств VOR"_s, u"Вид представления"_s},
       {rspDate, rspPanelNameOVL, rspCardView}},
      {2,  // functions
       {u"Дата"_s, u"Функции устройств VOR"_s, u"Вид представления"_s, u"Стандартные функции VOR"_s,
        u"Устройства VOR"_s},
       {rspDate, rspSecondEquipment, rspCardView, rspSecondEquipmentNames, rspSE}},
      {0,  // complexes
       {u"Дата"_s, u"Комплекс VOR"_s, u"Вид представления"_s},
       {rspDate, rspSecondEquipmentType, rspCardView}},
  };
  for (const TCase& c : cases) {
    View()->CardViewTypeBox()->setCurrentIndex(c.Line);
    // Compared right after the index is set, with no event loop run in between: the list has to
    // follow at once.
    EXPECT_EQ(Listed(), c.Shown) << c.Line;
    EXPECT_EQ(Active(), c.Kinds) << c.Line;
  }

  // The row chosen before stays chosen by its number: row 4 was the card view, row 2 is the last now.
  Form->Parameters()->setCurrentRow(2);
  // The list grows from three entries to five, and row 2 is the card view in both: Дата and one
  // page of the view stand before it.
  View()->CardViewTypeBox()->setCurrentIndex(2);
  EXPECT_EQ(Form->Parameters()->currentRow(), 2);
  EXPECT_EQ(Form->Parameters()->currentItem()->text(), u"Вид представления"_s);
  // Back to three entries, where row 2 is the last one and still exists, so the choice holds.
  View()->CardViewTypeBox()->setCurrentIndex(1);
  EXPECT_EQ(Form->Parameters()->currentRow(), 2);
}

TEST_F(EstimatedCardReportFormTest, PagesShownAgainComeBackFresh) {
  View()->CardViewTypeBox()->setCurrentIndex(1);  // devices: the function pages are hidden
  // Searched among all pages, hidden ones included, since the functions page is not listed at this
  // point.
  TBaseReportSettingsPage* functions = nullptr;
  for (const auto& info : Form->SettingsPageInfos())
    if (info->FSettingsPage->GetSettingsPageType() == rspSecondEquipment)
      functions = dynamic_cast<TBaseReportSettingsPage*>(info->FSettingsPage);
  ASSERT_NE(functions, nullptr);
  // Cleared while the page is hidden, so the flag found set below can only come from showing it
  // again.
  functions->SetIsNeedUpdate(false);
  View()->CardViewTypeBox()->setCurrentIndex(2);
  EXPECT_TRUE(functions->IsNeedUpdate());
}

// The reports of Отчёты that count estimated cards open on this form.
class DistributionPagesTest : public ReportSettingsPagesFixture {
 protected:
  void SetUp() override {
    ReportSettingsPagesFixture::SetUp();
    // Puts the reports where the page controller finds them; without it the lookups by handler
    // below would have nothing to return.
    OVLRegisterStatReports();
  }
  void TearDown() override {
    // Undone before the base fixture takes down what it set up.
    OVLUnregisterStatReports();
    ReportSettingsPagesFixture::TearDown();
  }
};

TEST_F(DistributionPagesTest, TheDistributionsByDeviceOpenInReportsAndFollowTheCardView) {
  // OtherCause is the caption of the page for the opposite kind of cause: the report on
  // organizational causes offers the technical ones, and the other way round.
  struct TCase {
    TClass Handler;
    QString Name;
    int SortOrder;
    QString OtherCause;
  };
  const TCase cases[] = {
      {TOVLStaffCulpabilityBySecondEquipmentReport::ClassInfo(),
       u"Распределение показателей организационных причин неправильной работы VOR по устройствам "
       u"(комплексам) VOR"_s,
       9, u"Технические причины"_s},
      {TOVLTechnicalReasonBySecondEquipmentReport::ClassInfo(),
       u"Распределение показателей технических причин неправильной работы VOR по устройствам "
       u"(комплексам) VOR"_s,
       10, u"Организационные причины"_s},
  };
  for (const TCase& c : cases) {
    TPageFormClassRef pageClass = OVLPageFormController()->GetPageClassByServicedClass(c.Handler);
    ASSERT_NE(pageClass, nullptr) << c.SortOrder;
    EXPECT_EQ(pageClass->Name, c.Name);
    EXPECT_EQ(pageClass->GroupClass, TOVLReportsPageFormGroup::ClassInfo());
    EXPECT_EQ(pageClass->SortOrder, c.SortOrder);
    // The page owns its settings pages and widgets. The pointers taken from it below are borrowed
    // and end with this pass of the loop.
    std::unique_ptr<TCustomPageForm> page(pageClass->Create());
    page->SetPageClass(pageClass);
    auto* form = dynamic_cast<TOVLEstimatedCardReportForm*>(page.get());
    ASSERT_NE(form, nullptr);
    form->resize(1200, 800);
    form->show();
    // Stops the test on a different count, so that index 12 below is sure to exist.
    ASSERT_EQ(form->SettingsPageInfos().size(), 15u);
    EXPECT_EQ(form->SettingsPageInfos()[12]->FSettingsPage->GetCaption(), c.OtherCause);
    TCardViewReportSettingsPage* view = nullptr;
    for (const auto& info : form->SettingsPageInfos())
      if (auto* found = dynamic_cast<TCardViewReportSettingsPage*>(info->FSettingsPage)) view = found;
    ASSERT_NE(view, nullptr);
    // Complexes, devices, functions: each hides the pages that do not apply to its cards.
    auto* parameters = form->findChild<QListWidget*>(u"lbParameters"_s);
    // Of the 15 pages devices hide two, functions one and complexes three. The row for complexes
    // comes last for the same reason as above: each step has to be a real change of the box.
    for (const auto& [line, listed] : {std::pair{1, 13}, std::pair{2, 14}, std::pair{0, 12}}) {
      view->CardViewTypeBox()->setCurrentIndex(line);
      EXPECT_EQ(parameters->count(), listed) << c.SortOrder << " " << line;
    }
  }
}

TEST_F(DistributionPagesTest, TheDeviceStatisticsOpenWithTheirPagesAndAChartTab) {
  struct TCase {
    TClass Handler;
    int SortOrder;
    QStringList Pages;
    // Listed for complexes, devices, functions; empty for a page that does not follow the card view.
    QList<int> Listed;
  };
  // Shared by the two plain statistics. It has no card view page, so their Listed stays empty.
  const QStringList table{u"Дата"_s,
                          u"Напряжение"_s,
                          u"Представление-Единица представления"_s,
                          u"Первичное оборудование"_s,
                          u"Группа учёта"_s,
                          u"Вид исполнения"_s,
                          u"Функции устройств VOR"_s,
                          u"Исполнитель"_s};
  // The extended report has 13 pages, of which complexes hide two and devices and functions one
  // each, hence 11, 12, 12.
  const TCase cases[] = {
      {TOVLSecondEquipmentStatsReport::ClassInfo(), 2, table, {}},
      {TOVLIndividualSecondEquipmentStatsReport::ClassInfo(), 6, table, {}},
      {TOVLExtendedSecondEquipmentStatsReport::ClassInfo(),
       11,
       {u"Дата"_s, u"Напряжение"_s, u"Тип объекта электроэнергетики"_s,
        u"Представление-Единица представления"_s, u"Комплекс оборудования"_s, u"Первичное оборудование"_s,
        u"Группа учёта"_s, u"Вид исполнения"_s, u"Производитель техники VOR"_s, u"Вид представления"_s,
        u"Заводское наименование устройств VOR"_s, u"Стандартные функции VOR"_s, u"Исполнитель"_s},
       {11, 12, 12}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.SortOrder);
    TPageFormClassRef pageClass = OVLPageFormController()->GetPageClassByServicedClass(c.Handler);
    ASSERT_NE(pageClass, nullptr);
    EXPECT_EQ(pageClass->GroupClass, TOVLReportsPageFormGroup::ClassInfo());
    EXPECT_EQ(pageClass->SortOrder, c.SortOrder);
    std::unique_ptr<TCustomPageForm> page(pageClass->Create());
    page->SetPageClass(pageClass);
    auto* form = dynamic_cast<TOVLReportForm*>(page.get());
    ASSERT_NE(form, nullptr);
    form->resize(1200, 800);
    form->show();
    QStringList captions;
    TCardViewReportSettingsPage* view = nullptr;
    for (const auto& info : form->SettingsPageInfos()) {
      captions << info->FSettingsPage->GetCaption();
      if (auto* found = dynamic_cast<TCardViewReportSettingsPage*>(info->FSettingsPage)) view = found;
    }
    // Joined into one string, so a failure prints both lists as readable text and a wrong order
    // fails as well as a missing page.
    EXPECT_EQ(captions.join(u"; "_s).toStdString(), c.Pages.join(u"; "_s).toStdString());
    auto* tabs = form->findChild<QTabWidget*>(u"pcPreview"_s);
    ASSERT_NE(tabs, nullptr);
    // A missing chart page fails here too: indexOf gives -1 for it, and a tab at -1 is not
    // visible.
    EXPECT_TRUE(tabs->isTabVisible(tabs->indexOf(form->findChild<QWidget*>(u"tsChart"_s))));
    // The view page must be there exactly when counts are given for it, so a report that gains or
    // loses the page fails here instead of skipping the loop below.
    EXPECT_EQ(view != nullptr, !c.Listed.isEmpty());
    auto* parameters = form->findChild<QListWidget*>(u"lbParameters"_s);
    // Here the position in Listed is itself the row of the box. The loop does not run for a form
    // without the view page.
    for (int line = 0; view && line < c.Listed.size(); ++line) {
      view->CardViewTypeBox()->setCurrentIndex(line);
      EXPECT_EQ(parameters->count(), c.Listed[line]) << line;
    }
  }
}

// Each pair names a table report and the chart report its form must carry. The form is found by
// the table's handler alone; the chart comes with it.
TEST_F(DistributionPagesTest, TheSixDistributionsByCauseShowTheirChartTab) {
  const std::pair<TClass, TClass> cases[] = {
      {TOVLStaffCulpabilityStatsReport::ClassInfo(), TOVLStaffCulpabilityStatsChartReport::ClassInfo()},
      {TOVLTechnicalReasonStatsReport::ClassInfo(), TOVLTechnicalReasonStatsChartReport::ClassInfo()},
      {TOVLStaffCulpabilityByVoltageReport::ClassInfo(),
       TOVLStaffCulpabilityByVoltageChartReport::ClassInfo()},
      {TOVLTechnicalReasonByVoltageReport::ClassInfo(), TOVLTechnicalReasonByVoltageChartReport::ClassInfo()},
      {TOVLStaffCulpabilityBySecondEquipmentReport::ClassInfo(),
       TOVLStaffCulpabilityBySecondEquipmentChartReport::ClassInfo()},
      {TOVLTechnicalReasonBySecondEquipmentReport::ClassInfo(),
       TOVLTechnicalReasonBySecondEquipmentChartReport::ClassInfo()}};
  for (const auto& [handler, chart] : cases) {
    // Names the handler in each failure, as the checks below read the same for all six.
    SCOPED_TRACE(handler->Name().toStdString());
    TPageFormClassRef pageClass = OVLPageFormController()->GetPageClassByServicedClass(handler);
    ASSERT_NE(pageClass, nullptr);
    std::unique_ptr<TCustomPageForm> page(pageClass->Create());
    page->SetPageClass(pageClass);
    auto* form = dynamic_cast<TOVLReportForm*>(page.get());
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->ChartReport(), nullptr);
    // Compares the exact class, so a chart of another distribution fails even though it is a chart
    // report too.
    EXPECT_EQ(form->ChartReport()->ClassType(), chart);
    auto* tabs = form->findChild<QTabWidget*>(u"pcPreview"_s);
    ASSERT_NE(tabs, nullptr);
    EXPECT_TRUE(tabs->isTabVisible(tabs->indexOf(form->findChild<QWidget*>(u"tsChart"_s))));
    // The chart prints the variables of its report.
    form->Report()->GetReportData()->SetExecutorName(u"Петров"_s);
    // The name was given only to the data of the table report. Reading it through the chart shows
    // that a setting made for one reaches the other without being set twice.
    EXPECT_EQ(form->ChartReport()->GetVar(u"Executor"_s).toString(), u"Петров"_s);
  }
}

}  // namespace
