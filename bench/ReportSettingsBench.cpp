// The settings pages of an estimated-card report over a generated installation: the time to create and
// reset the whole form, to refresh the pages that follow a grouping change, to switch the card view to
// the device functions and to fill the parameter object.
//
//   ovl_bench_generate --scale large --backend sqlite --database /tmp/ovl-large.sqlite
//   ovl_report_settings_bench --backend sqlite --database /tmp/ovl-large.sqlite

#include "Common/OVLCoreU.h"
#include "OVLBenchInstallation.h"
#include "OVLBenchLog.h"
#include "OVLBenchTiming.h"
#include "Reports/OVLDependentReportSettingsPagesU.h"
#include "platform/db/OVLDbConnection.h"
#include "platform/messages/OVLMessageService.h"

#include <QApplication>
#include <QComboBox>
#include <QTextStream>

using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QTextStream out(stdout);
  QTextStream err(stderr);
  OVLSilenceBenchLog();
  TScopedMessageSink sink;
  if (!OVLBenchLoadInstallation(application.arguments(), err)) return 1;
  OVLRegisterReportSettingsPages();

  // The code below relies on this order: it takes the grouping page as pages[2] and the card view
  // page as pages.last(), so a kind put before rspGroupView or after rspCardView changes what
  // those casts receive.
  const TOVLReportSettingsPageTypeList kinds =
      CreatePageTypeList({rspDate, rspEnergyObjectType, rspGroupView, rspVoltage, rspEquipmentGroups,
                          rspPrimaryEquipment, rspExecution, rspRegistrationGroup, rspOrganizationsOVL,
                          rspPanelNameOVL, rspSecondEquipmentNames, rspSE, rspSecondEquipment, rspCardView});
  QWidget host;
  QList<TBaseReportSettingsPage*> pages;
  double create = 0;
  for (TOVLReportSettingsPageType kind : kinds) {
    // Timed over a single run because the body appends to the list: a second run would leave a
    // duplicate page of the same kind.
    const double ms =
        MedianMs(1, [&] { pages.append(OVLReportSettingsController()->CreateSettingsPage(kind, &host)); });
    if (ms > 100) out << u"  create %1: %2 ms\n"_s.arg(pages.last()->GetCaption()).arg(ms, 0, 'f', 1);
    create += ms;
  }
  // Wiring takes the complete list, so it follows the creation loop, and it precedes the first
  // reset.
  OVLWireSettingsPages(pages);
  for (TBaseReportSettingsPage* page : pages) {
    const double ms = MedianMs(1, [&] { page->ResetControls(); });
    if (ms > 100) out << u"  reset %1: %2 ms\n"_s.arg(page->GetCaption()).arg(ms, 0, 'f', 1);
  }
  const double reset = MedianMs(3, [&] { OVLResetSettingsPages(pages); });
  auto* grouping = ObjectCast<TGroupViewReportSettingsPage>(pages[2]);
  auto* view = ObjectCast<TCardViewReportSettingsPage>(pages.last());
  // Each run flips the index, since a combo box set to the index it already has signals no change.
  // Starting from 0, the three runs select 1, 0 and 1.
  const double regroup = MedianMs(3, [&] {
    grouping->GroupTypeBox()->setCurrentIndex(grouping->GroupTypeBox()->currentIndex() == 0 ? 1 : 0);
    for (TBaseReportSettingsPage* page : pages) page->UpdateControls();
  });
  // Starting from any index but 2, the three runs select 2, 1 and 2, which leaves the device
  // functions chosen for the fill below. An even number of runs would end on 1.
  const double functions = MedianMs(3, [&] {
    view->CardViewTypeBox()->setCurrentIndex(view->CardViewTypeBox()->currentIndex() == 2 ? 1 : 2);
  });
  TOVLBaseReportData data;
  const double fill = MedianMs(3, [&] {
    for (TBaseReportSettingsPage* page : pages) page->FillReportData(&data);
  });
  out << u"energy objects under the grouping: %1, device functions written: %2\n"_s
             .arg(grouping->GetEnergyObjectForFiltering()->GetCount())
             .arg(data.GetSecondEquipments() ? data.GetSecondEquipments()->GetCount() : 0);
  out << u"create %1 ms, reset %2 ms, grouping change and refresh %3 ms, card view switch %4 ms, fill %5 ms\n"_s
             .arg(create, 0, 'f', 1)
             .arg(reset, 0, 'f', 1)
             .arg(regroup, 0, 'f', 1)
             .arg(functions, 0, 'f', 1)
             .arg(fill, 0, 'f', 1);
  // A page deleted here drops out of its parent's child list, so host does not delete it again
  // when main returns.
  qDeleteAll(pages);
  OVLCore()->ShutDownDB();
  return 0;
}
