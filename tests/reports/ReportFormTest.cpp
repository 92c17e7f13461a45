// The report page: wizard, validation, the build on its worker, preview, Excel export and template copies.

#include "ReportFormFixture.h"

#include "Reports/OVLReportProgressBarU.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Drives the report form through its own buttons and checks what reaches the fixture's recorders:
// messages, progress captions, file requests, opened links, prompts and the prepared pages. Pages
// and failures are chosen before the form is shown, then a click starts the work. The build runs
// on a worker thread, yet click() returns only when it has ended, while timers go on firing, so
// the lines after a click can read the result at once. An enabled dpWizard is the sign that the
// form has given its controls back.
class ReportFormTest : public ReportFormFixture {};

TEST_F(ReportFormTest, EveryFailingPageGivesOneLineInOneErrorBoxAndNothingIsBuilt) {
  // The empty text in the middle belongs to a page that passes, so three pages give two lines.
  Pages = {{u"Период"_s, u"Не задана начальная дата"_s},
           {u"Напряжение"_s, {}},
           {u"Оценка"_s, u"Не выбрана оценка"_s}};
  ShowForm();
  Form->findChild<QPushButton*>(u"btnFormReport"_s)->click();
  ASSERT_EQ(Messages->Messages().size(), 1);
  EXPECT_EQ(Messages->Messages()[0].Icon, TMessageIcon::Error);
  // Page order is kept and each line ends in CR LF, the last one too.
  EXPECT_EQ(Messages->Messages()[0].Text, u"Не задана начальная дата\r\nНе выбрана оценка\r\n"_s);
  EXPECT_EQ(Data()->Builds, 0);
  EXPECT_EQ(Form->ReportPreview()->PageCount(), 0);
}

TEST_F(ReportFormTest, FormingFillsEveryPageBuildsOnAWorkerAndPreviewsWithProgressCaptionsInOrder) {
  ShowForm();
  Form->findChild<QPushButton*>(u"btnFormReport"_s)->click();
  EXPECT_TRUE(Messages->Messages().isEmpty());
  EXPECT_EQ(Data()->Builds, 1);
  EXPECT_NE(Data()->BuildThread, QThread::currentThread());
  EXPECT_EQ(Filled, (QStringList{u"Период"_s, u"Напряжение"_s}));
  EXPECT_TRUE(Data()->GetCalcWithNeedCorrect());
  const QStringList captions{u"Загрузка параметров отчета"_s, u"Формирование данных для отчета"_s,
                             u"Подготовка отчета"_s, u"Формирование страницы 1"_s};
  // Whole lists are compared, so a missing, repeated or reordered caption fails as well.
  EXPECT_EQ(Progress->Captions, captions);
  // Parameter loading counts the pages 0..N-1: 0 is where the bar starts, 50 the last shown.
  EXPECT_EQ(Progress->LoadingPositions, (QList<int>{50}));
  EXPECT_EQ(Form->ReportPreview()->PageCount(), 1);
  // A fatal check, because the next line goes through this pointer.
  ASSERT_NE(Form->PreviewWindow(), nullptr);
  EXPECT_EQ(Form->PreviewWindow()->Preview()->PageCount(), 1);
  EXPECT_EQ(Form->GetReportName(), u"TTestReport"_s);
  EXPECT_TRUE(PageText(Form->ReportPreview()->PreparedReport()).contains(u"Вторая строка"_s));
  EXPECT_TRUE(Form->findChild<QWidget*>(u"dpWizard"_s)->isEnabled());
}

TEST_F(ReportFormTest, NoDataMemoShowsOnlyWhenTheHandlerSaysSo) {
  for (const bool noData : {false, true}) {
    SCOPED_TRACE(noData);
    // The flag is a text: "1" asks for the memo, a null string does not.
    Handler()->NoData = noData ? u"1"_s : QString();
    ShowForm();
    // Calls the form directly instead of clicking. The prepared report is read on the next line,
    // so this call too must not return before it is ready.
    Form->FormReport();
    EXPECT_EQ(PageText(Form->ReportPreview()->PreparedReport()).contains(u"Нет данных"_s), noData);
    // Drops the form so that the next round starts without the previous report.
    Form.reset();
  }
}

TEST_F(ReportFormTest, BuiltInTemplateWithoutReportNameMemoIsRefused) {
  Handler()->Path = u"fr/NoReportName.fr3"_s;
  ShowForm();
  Form->findChild<QPushButton*>(u"btnFormReport"_s)->click();
  ASSERT_EQ(Messages->Messages().size(), 1);
  EXPECT_EQ(Messages->Messages()[0].Text, u"В отчёте отсутствует поле ReportName"_s);
  // A refusal must hand the controls back just as a finished report does.
  EXPECT_TRUE(Form->findChild<QWidget*>(u"dpWizard"_s)->isEnabled());
}

TEST_F(ReportFormTest, BuildThatRaisesShowsItsErrorAndNoPreview) {
  // The error is raised inside the build, on its worker, and has to be carried to the form, which
  // shows its text in one message.
  Data()->Fail = true;
  ShowForm();
  Form->findChild<QPushButton*>(u"btnFormReport"_s)->click();
  ASSERT_EQ(Messages->Messages().size(), 1);
  EXPECT_EQ(Messages->Messages()[0].Text, u"Сбой построения данных"_s);
  EXPECT_EQ(Form->ReportPreview()->PageCount(), 0);
  // After a failure there is no preview window at all, not an empty one.
  EXPECT_EQ(Form->PreviewWindow(), nullptr);
  // The progress bar is one shared instance, so a failed build has to end it too.
  EXPECT_FALSE(OVLReportProgressBar()->GetIsWorking());
  EXPECT_TRUE(Form->findChild<QWidget*>(u"dpWizard"_s)->isEnabled());
  EXPECT_FALSE(Form->IsBuildRunning());
}

TEST_F(ReportFormTest, HidingThePageStopsTheBuildAndWaitsForItsTaskBeforeReturning) {
  // Keeps the build going until it is cancelled, so the page is surely hidden in the middle of it.
  Data()->WaitForCancel = true;
  ShowForm();
  // Stays false if the callback below never gets as far as hide(), so the check after the click
  // fails in that case too.
  bool endedBeforeHideReturned = false;
  // Acts once the build runs: a fixed delay can fall before it starts on a loaded machine.
  QTimer poll;
  QElapsedTimer waited;
  waited.start();
  // The callback runs while click() further down is still on the stack, which keeps the captured
  // locals alive. Form as the context object ends the connection together with the form.
  QObject::connect(&poll, &QTimer::timeout, Form.get(), [this, &poll, &waited, &endedBeforeHideReturned] {
    // Waits for the build at most 10 seconds, then goes on, so the assertion below fails instead
    // of the timer polling for ever.
    if (!Form->IsBuildRunning() && waited.elapsed() < 10000) return;
    // Stopped before hide(), so a tick that falls into its wait cannot enter this code again.
    poll.stop();
    ASSERT_TRUE(Form->IsBuildRunning());
    // While it builds, no page change and no closing of the client.
    EXPECT_FALSE(Menu.MenuEnabled);
    EXPECT_FALSE(Menu.CloseEnabled);
    Form->hide();
    // Read directly after hide() returns: it is true only if hide() waited for the task. The flag
    // is set on the worker, hence the atomic load.
    endedBeforeHideReturned = Data()->Ended.load();
  });
  // Must be started before the click, which does not return until the build is over.
  poll.start(10);
  Form->findChild<QPushButton*>(u"btnFormReport"_s)->click();
  EXPECT_TRUE(endedBeforeHideReturned);
  EXPECT_TRUE(Data()->SawCancel.load());
  EXPECT_FALSE(Form->IsBuildRunning());
  EXPECT_EQ(Form->ReportPreview()->PageCount(), 0);
  // A cancelled build is not an error and shows no message.
  EXPECT_TRUE(Messages->Messages().isEmpty());
  EXPECT_TRUE(Form->findChild<QWidget*>(u"dpWizard"_s)->isEnabled());
  EXPECT_TRUE(Menu.MenuEnabled && Menu.CloseEnabled);
}

TEST_F(ReportFormTest, ExcelExportWritesThePageNameXlsxAndEveryWayOutEnablesTheControls) {
  ShowForm();
  const QString target = Folder.filePath(u"Тестовый отчёт.xlsx"_s);
  // Serves one request only: the second click below finds no name, which counts as a cancel.
  Files->SetNextFileName(target);
  // No report has been formed yet, so the export builds it itself; that is the one build counted
  // below.
  Form->findChild<QPushButton*>(u"btnExcel"_s)->click();
  EXPECT_TRUE(Messages->Messages().isEmpty());
  ASSERT_EQ(Files->Requests().size(), 1);
  EXPECT_EQ(Files->Requests()[0].ProposedName, u"Тестовый отчёт.xlsx"_s);
  EXPECT_EQ(Files->Requests()[0].DefaultSuffix, u"xlsx"_s);
  EXPECT_TRUE(QFileInfo(target).size() > 0);
  EXPECT_EQ(OpenedUrls, (QList<QUrl>{QUrl::fromLocalFile(target)}));
  EXPECT_TRUE(Form->findChild<QWidget*>(u"dpWizard"_s)->isEnabled());
  EXPECT_TRUE(Form->ReportPreview()->isVisibleTo(Form.get()));

  // Cancelled in the dialog: nothing is built, the controls come back.
  Form->findChild<QPushButton*>(u"btnExcel"_s)->click();
  // Still the 1 from the first export.
  EXPECT_EQ(Data()->Builds, 1);
  EXPECT_TRUE(Form->findChild<QWidget*>(u"dpWizard"_s)->isEnabled());
  EXPECT_TRUE(Form->findChild<QWidget*>(u"pcPreview"_s)->isEnabled());
}

TEST_F(ReportFormTest, TemplateCopyNamesTheHandlerAndLeavesTheBuiltInUnchanged) {
  ShowForm();
  const QByteArray builtIn = ReadFile(Folder.filePath(u"fr/TestReport.fr3"_s));
  QDir().mkpath(Folder.filePath(u"custom"_s));
  // Takes the name before the click, so that the fifth input meets an existing file.
  WriteFile(Folder.filePath(u"custom/Занят.fr3"_s), "x");
  // One click uses up all six: a refused name brings the prompt back. Five are refused (blank,
  // three with path parts, one taken) and the sixth is accepted, hence five messages and six
  // prompts.
  Inputs = {u" "_s, u"../x"_s, u"a\\b"_s, u".."_s, u"Занят"_s, u"Моя копия"_s};
  Form->findChild<QPushButton*>(u"btnEditTemplate"_s)->click();

  QStringList texts;
  for (const TMessage& message : Messages->Messages()) texts << message.Text;
  ASSERT_EQ(texts.size(), 5);
  EXPECT_EQ(texts[0], u"Не задано имя шаблона отчета"_s);
  for (int i = 1; i <= 3; ++i)
    EXPECT_TRUE(texts[i].startsWith(u"Недопустимое имя шаблона отчета"_s)) << texts[i].toStdString();
  EXPECT_EQ(texts[4], u"Файл Занят уже существует! Задайте другое имя."_s);
  // Seen from custom, "../x" would have landed here.
  EXPECT_FALSE(QFileInfo::exists(Folder.filePath(u"x.fr3"_s)));
  EXPECT_EQ(Prompts, QStringList(6, u"Введите новое имя для отчёта"_s));

  const QString copy = Folder.filePath(u"custom/Моя копия.fr3"_s);
  ASSERT_TRUE(QFileInfo::exists(copy));
  EXPECT_EQ(ReadFile(Folder.filePath(u"fr/TestReport.fr3"_s)), builtIn);
  // The copy is read back from disk as a report, so the check covers what was really saved.
  TfrxReport saved;
  saved.LoadFromFile(copy);
  auto* memo = dynamic_cast<TfrxMemoView*>(saved.FindObject(u"ReportName"_s));
  ASSERT_NE(memo, nullptr);
  EXPECT_EQ(memo->Text(), u"TTestReport"_s);
  // The designer is opened once, on the copy and not on the built-in template.
  EXPECT_EQ(Designed, QStringList{copy});
}

TEST_F(ReportFormTest, WizardStepsStopAtBothEndsAndCancelGoesBackToTheFirstPage) {
  Pages = {{u"Период"_s, {}}, {u"Напряжение"_s, {}}, {u"Оценка"_s, {}}};
  ShowForm();
  const auto row = [this] { return Form->findChild<QListWidget*>(u"lbParameters"_s)->currentRow(); };
  struct TStep {
    const char* Button;
    int Expected;
  };
  // From row 0: back stays at 0, next gives 1 and 2, a third next stays at 2, back gives 1, cancel
  // gives 0.
  const TStep steps[] = {{"btnPrior", 0}, {"btnNext", 1},  {"btnNext", 2},
                         {"btnNext", 2},  {"btnPrior", 1}, {"btnCancel", 0}};
  for (const TStep& step : steps) {
    Form->findChild<QPushButton*>(QString::fromLatin1(step.Button))->click();
    EXPECT_EQ(row(), step.Expected) << step.Button;
  }
  // Refreshed when first chosen; the reset afterwards leaves the pages as they are until data change.
  EXPECT_EQ(PageAt(0)->Updates, 1);
  EXPECT_EQ(PageAt(1)->Updates, 0);
}

TEST_F(ReportFormTest, AWizardPageThatCannotBeCreatedIsShownAsAnErrorAndTriedAgainOnTheNextShow) {
  FailingKind = rspVoltage;
  ShowForm();
  EXPECT_EQ(Messages->Messages().size(), 1);
  // One page that fails empties the whole wizard, so the pages that could be made are not shown
  // alone.
  EXPECT_EQ(Form->SettingsPageInfos().size(), 0u);
  EXPECT_EQ(Form->findChild<QListWidget*>(u"lbParameters"_s)->count(), 0);
  FailingKind.reset();
  // The same form is hidden and shown again, so the retry belongs to showing and not to creation.
  Form->hide();
  Form->show();
  EXPECT_EQ(Form->SettingsPageInfos().size(), 2u);
  EXPECT_EQ(Form->findChild<QListWidget*>(u"lbParameters"_s)->count(), 2);
}

}  // namespace

namespace {

// The previews are made at the page's first showing, not with the page: the menu makes every report page
// at start. Made last, their controls still come between the preview's tabs and the chart's options in
// the Tab order, inside a window with controls after the page too.
TEST_F(ReportFormTest, PreviewsAreMadeWhenShownAndKeepTheirPlaceInTheTabOrder) {
  Pages = {{u"Период"_s, {}}};
  QWidget window;
  auto* column = new QVBoxLayout(&window);
  auto* first = new QPushButton(u"До"_s, &window);
  first->setObjectName(u"first"_s);
  column->addWidget(first);
  // Made by hand instead of through ShowForm, so that it can stand between two buttons of an outer
  // window.
  Form = std::make_unique<TTestReportForm>();
  Form->SetPageClass(TCustomPageForm::ClassOf<TTestReportForm>());
  column->addWidget(Form.get());
  auto* last = new QPushButton(u"После"_s, &window);
  last->setObjectName(u"last"_s);
  column->addWidget(last);
  EXPECT_EQ(Form->findChild<TfrxPreviewWidget*>(), nullptr) << "made with the page";
  window.resize(1200, 800);
  window.show();
  ASSERT_NE(Form->findChild<TfrxPreviewWidget*>(u"frxChartPreview"_s), nullptr);
  // The splitter's sides, kept hidden while the page was made, come with it, the wizard the narrower.
  QCoreApplication::processEvents();
  const auto* splitter = Form->findChild<QSplitter*>();
  ASSERT_NE(splitter, nullptr);
  EXPECT_TRUE(Form->findChild<QWidget*>(u"dpWizard"_s)->isVisible());
  EXPECT_TRUE(Form->findChild<QWidget*>(u"pcPreview"_s)->isVisible());
  ASSERT_EQ(splitter->sizes().size(), 2);
  EXPECT_GT(splitter->sizes()[0], 200);
  EXPECT_LT(splitter->sizes()[0], splitter->sizes()[1]);
  QStringList order;
  // Qt's focus chain is a ring, so the walk ends when it is back at its start. The test comes
  // after the step because start and end are the same widget.
  QWidget* w = first;
  do {
    // The chain also holds widgets that Tab skips; these are left out.
    if (w->focusPolicy() & Qt::TabFocus) order << w->objectName();
    w = w->nextInFocusChain();
  } while (w != first);
  const qsizetype tabs = order.indexOf(u"ScrollRightButton"_s);
  ASSERT_GE(tabs, 0) << order.join(u' ').toStdString();
  const QStringList preview{u"PreviewScrollArea"_s, u"PageEdit"_s, u"qt_spinbox_lineedit"_s};
  // Seven stops: three for each of the two previews, then the series list.
  EXPECT_EQ(order.mid(tabs + 1, 7), preview + preview + QStringList{u"clbSeries"_s})
      << order.join(u' ').toStdString();
  EXPECT_EQ(order.indexOf(u"last"_s), order.indexOf(u"btnEditChartTemplate"_s) + 1);
  // The layout made the window the form's parent, but Form owns it as well. Without this reset the
  // window's destructor would delete the form and Form would delete it a second time.
  Form.reset();
}

}  // namespace
