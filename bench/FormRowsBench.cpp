// The computation under the regulatory forms over a generated installation: the device and the function
// rows builders (whole period, every power system and energy object chosen, whole branches), the
// device-to-group map and the readiness coefficient of every device in service. Together they must take at
// most a second; a readiness outside [0, 1] fails the run.
//
//   ovl_bench_generate --scale large --backend sqlite --database /tmp/ovl-large.sqlite
//   ovl_form_rows_bench --backend sqlite --database /tmp/ovl-large.sqlite

#include "Classifiers/EnergyObject/OVLEnergyObjectsViewU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Common/OVLCoreU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "OVLBenchInstallation.h"
#include "OVLBenchLog.h"
#include "OVLBenchTiming.h"
#include "Reports/Common/OVLSecondEquipmentPanelFilterU.h"
#include "Reports/Common/ReportCalculationsU.h"
#include "Reports/Common/ReportRowsBuilderWithSecondEquipmentPanelsU.h"
#include "Reports/Common/ReportRowsBuilderWithSecondEquipmentsU.h"
#include "platform/db/OVLDbConnection.h"

#include <QCoreApplication>
#include <QTextStream>

#include <ctime>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// The processor time of this thread: on a machine shared with other work the wall time says little.
double ThreadCpuMs() {
  // Seconds and nanoseconds both become milliseconds: 2 s and 500000000 ns give 2500. The clock
  // counts the calling thread alone, so work done on other threads would not show here.
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

}  // namespace

// Returns 1 when the installation does not load or a readiness is out of range, else 0. Going over
// a second only marks the printed line and leaves the exit code alone.
int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  QTextStream out(stdout);
  QTextStream err(stderr);
  OVLSilenceBenchLog();
  if (!OVLBenchLoadInstallation(application.arguments(), err)) return 1;

  // Declared before the report data, which is given its address below, so it is destroyed after
  // it.
  TOVLEnergyObjectsView view;
  view.Fill(TOVLEnergyObjectsGroupType::ByTESNEnterprise);
  auto chosen = std::make_unique<TOVLReportItemList>();
  for (int i = 0; i < view.GetFlatCount(); ++i) chosen->AddItem(view.GetFlatItem(i)->GetClassifierItem());
  // Both start at the opposite end of the range of double, so the first event card replaces both.
  // The period is therefore taken from the cards, and the installation must have at least one.
  TDateTime first(std::numeric_limits<double>::max()), last(std::numeric_limits<double>::lowest());
  const auto* events = ClassifiersController()->Get<TOVLEventCards>();
  for (int i = 0; i < events->GetItemCount(); ++i) {
    first = std::min(first, events->GetItem(i)->GetTimestamp());
    last = std::max(last, events->GetItem(i)->GetTimestamp());
  }
  TOVLBaseReportData data;
  // The time of day is cut off, so the period starts and ends on whole dates.
  data.SetStartDate(first.DatePart());
  data.SetEndDate(last.DatePart());
  data.SetEnergyObjectGroupType(TOVLEnergyObjectsGroupType::ByTESNEnterprise);
  data.SetHierarchyView(&view);
  // The list is moved into the report data and the local pointer is empty afterwards, which is why
  // the count printed next is read back from the data.
  data.SetEnergyObjectGroupItems(std::move(chosen));
  out << u"group items chosen: %1, event cards: %2\n"_s.arg(data.GetEnergyObjectGroupItems()->GetCount())
             .arg(events->GetItemCount());

  const QStringList columns{u"РЗ"_s, u"СА"_s, u"ПА"_s, u"УПАСК"_s, u"ТА"_s, u"МФУ"_s};
  const TCalculateFunction k = [](const TIntegerParameters& AParameters, const QString&) {
    return TReportCalculations::CalculateK(AParameters, {atFake, atFail, atExcessive});
  };
  // This span covers the repeated runs of both builders, while each wall time below is a median of
  // its runs. The processor time is thus expected to be about three times the sum of the two
  // medians.
  const double cpuStart = ThreadCpuMs();
  // The tree selection at its default, single items; whole branches are printed for comparison.
  qsizetype panelRows = 0, functionRows = 0;
  // The row count is captured by reference and overwritten on each run, so the number printed is
  // that of the last run.
  const double panels = MedianMs(3, [&] {
    panelRows = TReportRowsBuilderWithSecondEquipmentPanels::BuildRows(&data, k, columns).size();
  });
  const double functions = MedianMs(
      3, [&] { functionRows = TReportRowsBuilderWithSecondEquipments::BuildRows(&data, k, columns).size(); });
  const double cpuBuilders = ThreadCpuMs() - cpuStart;
  // The mode is a setting of the shared report data, so it has to go back to single items before
  // the measurements that follow the branch runs.
  data.SetTreeSelectionMode(tsmAllBranch);
  qsizetype panelBranchRows = 0, functionBranchRows = 0;
  const double panelBranches = MedianMs(1, [&] {
    panelBranchRows = TReportRowsBuilderWithSecondEquipmentPanels::BuildRows(&data, k, columns).size();
  });
  const double functionBranches = MedianMs(1, [&] {
    functionBranchRows = TReportRowsBuilderWithSecondEquipments::BuildRows(&data, k, columns).size();
  });
  data.SetTreeSelectionMode(tsmSingleItem);
  int mapped = 0;
  // The callback refuses no group and returns each group's own name as its report group, so the
  // map is measured without any regrouping.
  const double groups = MedianMs(3, [&] {
    mapped = TOVLSecondEquipmentPanelProvider::GetPanelToRegGroupMap(
                 [](const QString& AGroup, bool& ASide, QString& AReportGroup) {
                   ASide = false;
                   AReportGroup = AGroup;
                   return true;
                 },
                 {}, {}, true)
                 .GetCount();
  });
  int devices = 0, outside = 0;
  const double readiness = MedianMs(3, [&] {
    // The counters are reset inside the measured function because it runs three times; otherwise
    // the device count would come out tripled.
    devices = outside = 0;
    // Building the filter is part of the measured time.
    const auto filter = TOVLSecondEquipmentPanelFilter::GetFilter({sepftDate, sepftEnergyObject});
    const auto* book = ClassifiersController()->Get<TOVLSecondEquipmentPanels>();
    for (int i = 0; i < book->GetItemCount(); ++i) {
      const TOVLSecondEquipmentPanel* device = book->GetItem(i);
      if (!filter->IsSuitable(device, &data)) continue;
      TReportCofficientValue value;
      TReportCalculations::CalculateKgotovn(device, value, data.GetStartDate(), data.GetEndDate());
      ++devices;
      // A device without a value counts as outside too. The limits themselves pass: 0 and 1 are
      // accepted, 1.01 is not.
      if (!value.GetHasValue() || value.GetValue() < 0 || value.GetValue() > 1) ++outside;
    }
  });
  out << u"device rows: %1 (%2 ms), function rows: %3 (%4 ms), devices grouped: %5 (%6 ms), "
         u"readiness of %7 devices (%8 ms)\n"_s.arg(panelRows)
             .arg(panels, 0, 'f', 1)
             .arg(functionRows)
             .arg(functions, 0, 'f', 1)
             .arg(mapped)
             .arg(groups, 0, 'f', 1)
             .arg(devices)
             .arg(readiness, 0, 'f', 1);
  out << u"whole branches: device rows: %1 (%2 ms), function rows: %3 (%4 ms)\n"_s.arg(panelBranchRows)
             .arg(panelBranches, 0, 'f', 1)
             .arg(functionBranchRows)
             .arg(functionBranches, 0, 'f', 1);
  // The whole-branch runs are printed for comparison and left out of the total.
  const double total = panels + functions + groups + readiness;
  out << u"together: %1 ms%2; processor time of the three runs of both builders: %3 ms\n"_s
             .arg(total, 0, 'f', 1)
             .arg(total > 1000 ? u" (over a second)"_s : QString())
             .arg(cpuBuilders, 0, 'f', 1);
  if (outside > 0) err << u"readiness outside [0, 1]: %1 devices\n"_s.arg(outside);
  OVLCore()->ShutDownDB();
  return outside > 0 ? 1 : 0;
}
