// The main window over a generated installation, opened on a report page of Отчёты with the card view
// switched to device functions and the report formed over every year; saves a screenshot of the page before
// and after forming for a look.
//
//   ovl_bench_generate --scale small --database /tmp/ovl-small.sqlite
//   xvfb-run -a -s "-screen 0 1366x768x24" ovl_report_pages_gallery --database /tmp/ovl-small.sqlite
//       --templates <source folder> --screenshot /tmp/report     (one command line; report-1.png, -2.png)
//   --page TOVLForm15ReportForm opens that report page instead, with its settings at their defaults;
//   --chart also forms its chart (report-3.png), then with the axes swapped (report-4.png); the chart
//   pictures themselves go beside them at full size (report-3-chart.png, report-4-chart.png).

#include "ClassifierScreens/OVLClassifierScreensRegistrationU.h"
#include "Common/OVLCoreU.h"
#include "EventScreens/OVLEventScreensRegistrationU.h"
#include "OVLBenchGenerator.h"
#include "OVLBenchInstallation.h"
#include "OVLBenchLog.h"
#include "Reports/OVLDependentReportSettingsPagesU.h"
#include "Reports/OVLReportRegistrationU.h"
#include "Reports/OVLReportTemplatesU.h"
#include "Reports/StatReports/OVLStaffCulpabilityBySecondEquipmentReportU.h"
#include "Shell/OVLMainFormU.h"
#include "Shell/OVLPageFormControllerU.h"
#include "Shell/OVLShellRegistrationU.h"
#include "platform/messages/OVLMessageService.h"
#include "platform/report/OVLReportPrepared.h"
#include "platform/report/OVLReportPreview.h"
#include "platform/widgets/OVLEditors.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// The window, and the chart picture the chart tab previews.
void SaveChart(QWidget* AWindow, QWidget* AForm, const QString& AFileName) {
  AWindow->grab().save(AFileName + u".png"_s);
  const auto* preview = AForm->findChild<TfrxPreviewWidget*>(u"frxChartPreview"_s);
  if (!preview || preview->PageCount() == 0) return;
  for (const TfrxPreparedBox& box : preview->PreparedReport().Pages.front().Boxes)
    if (box.Kind == TfrxPreparedBox::TKind::Image && box.Image) box.Image->save(AFileName + u"-chart.png"_s);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QTextStream err(stderr);
  OVLSilenceBenchLog();
  TScopedMessageSink sink;
  const QStringList arguments = application.arguments();
  if (!OVLBenchLoadInstallation(arguments, err)) return 1;
  const QString templates = OVLBenchArgument(arguments, u"--templates"_s, QString());
  if (!templates.isEmpty()) OVLSetReportTemplateRoot(templates);
  RegisterShellClasses();
  RegisterClassifierScreensClasses();
  RegisterEventScreensClasses();
  RegisterReportClasses();
  RegisterShellServices();

  auto* window = new TMainForm;
  window->resize(1366, 740);
  window->show();
  const QString screenshot = OVLBenchArgument(arguments, u"--screenshot"_s, QString());
  const QString pageName = OVLBenchArgument(arguments, u"--page"_s, QString());
  QTimer::singleShot(500, [&] {
    TOVLPageFormController* controller = OVLPageFormController();
    TClass page = TOVLStaffCulpabilityBySecondEquipmentReportForm::ClassInfo();
    for (int i = 0; i < controller->GetPagesClassesCount(); ++i)
      if (controller->GetPageClass(i)->Class->Name() == pageName) page = controller->GetPageClass(i)->Class;
    controller->ActivatePage(page);
    auto* form = dynamic_cast<TOVLReportForm*>(controller->GetActivePage());
    if (!form) {
      err << "the report page did not open\n";
      application.exit(1);
      return;
    }
    for (const auto& info : form->SettingsPageInfos()) {
      if (auto* dates = dynamic_cast<TDateReportSettingsPage*>(info->FSettingsPage))
        dates->StartDateEdit()->SetDate(QDate(2000, 1, 1));
      if (auto* view = dynamic_cast<TCardViewReportSettingsPage*>(info->FSettingsPage))
        view->CardViewTypeBox()->setCurrentIndex(2);
    }
    if (auto* list = form->findChild<QListWidget*>(u"lbParameters"_s); list && pageName.isEmpty())
      list->setCurrentRow(8);
    QTimer::singleShot(500, [&, form] {
      if (!screenshot.isEmpty()) window->grab().save(screenshot + u"-1.png"_s);
      if (auto* button = form->findChild<QPushButton*>(u"btnFormReport"_s)) button->click();
      QTimer::singleShot(1500, [&, form] {
        if (screenshot.isEmpty()) return;
        window->grab().save(screenshot + u"-2.png"_s);
        if (!arguments.contains(u"--chart"_s)) {
          application.quit();
          return;
        }
        if (auto* tabs = form->findChild<QTabWidget*>(u"pcPreview"_s)) tabs->setCurrentIndex(1);
        QTimer::singleShot(500, [&, form] {
          if (auto* button = form->findChild<QPushButton*>(u"btnFormChart"_s)) button->click();
          QTimer::singleShot(1500, [&, form] {
            SaveChart(window, form, screenshot + u"-3"_s);
            if (auto* swap = form->findChild<QCheckBox*>(u"chkSwapAxes"_s)) swap->setChecked(true);
            if (auto* button = form->findChild<QPushButton*>(u"btnFormChart"_s)) button->click();
            QTimer::singleShot(1500, [&, form] {
              SaveChart(window, form, screenshot + u"-4"_s);
              application.quit();
            });
          });
        });
      });
    });
  });
  const int result = application.exec();
  delete window;
  OVLCore()->ShutDownDB();
  return result;
}
