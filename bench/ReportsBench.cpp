// The data of every report page of Отчёты over a generated installation: each page opened offscreen with
// the whole period, every item of every settings page chosen and the other settings at their defaults,
// its report data filled and built as the page does it, then built once more to time the build alone.
// One line per page, "<page caption>: <rows> rows, <ms> ms", and last
// "report pages: N, with data: D, slowest: M ms". Fails when a build takes more than a second.
//
//   ovl_bench_generate --scale large --database /tmp/ovl-large.sqlite
//   ovl_reports_bench --database /tmp/ovl-large.sqlite

#include "Common/OVLCoreU.h"
#include "OVLBenchInstallation.h"
#include "OVLBenchLog.h"
#include "OVLBenchTiming.h"
#include "Reports/Common/ReportRowsU.h"
#include "Reports/OVLReportFormU.h"
#include "Reports/OVLReportRegistrationU.h"
#include "Reports/OVLReportSettingsPagesU.h"
#include "Reports/OVLUserDataSetsU.h"
#include "Shell/OVLPageFormControllerU.h"
#include "Reports/Forms/OVLReliabilityReportDataU.h"
#include "platform/db/OVLDbConnection.h"
#include "platform/messages/OVLMessageService.h"
#include "platform/widgets/OVLEditors.h"

#include <QApplication>
#include <QTextStream>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The rows the built data holds: statistics rows, else the row dataset's records.
int RowCount(TOVLReport* AHandler) {
  if (const auto* rows = ObjectCast<TRowStatListData>(AHandler->GetReportData()))
    return rows->GetRowStatList().GetCount();
  // The reliability forms: the rows of their first table; the coefficient forms: their rows.
  if (const auto* tables = ObjectCast<TOVLReliabilityReportData>(AHandler->GetReportData()))
    return tables->GetData(0) ? tables->GetData(0)->GetRowCount() : 0;
  if (const auto* table = ObjectCast<TOVLCoefficientsReportData>(AHandler->GetReportData()))
    return table->GetRowCount();
  try {
    if (auto* rows = dynamic_cast<TOVLUserDataSet*>(AHandler->GetUserDataSet(u"MasterData"_s)))
      return rows->GetCount();
  } catch (const Exception&) {
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication application(argc, argv);
  QTextStream out(stdout);
  QTextStream err(stderr);
  OVLSilenceBenchLog();
  TScopedMessageSink sink;
  if (!OVLBenchLoadInstallation(application.arguments(), err)) return 1;
  RegisterReportClasses();

  TOVLPageFormController* controller = OVLPageFormController();
  int pages = 0;
  int withData = 0;
  double slowest = 0;
  for (int i = 0; i < controller->GetPagesClassesCount(); ++i) {
    TPageFormClassRef pageClass = controller->GetPageClass(i);
    if (pageClass->GroupClass != TOVLReportsPageFormGroup::ClassInfo()) continue;
    ++pages;
    int rows = 0;
    double ms = 0;
    QString failure;
    try {
      std::unique_ptr<TCustomPageForm> page(pageClass->Create());
      auto* form = dynamic_cast<TOVLReportForm*>(page.get());
      if (!form) throw Exception(u"не страница отчёта"_s);
      form->SetPageClass(pageClass);
      if (!form->Report()) throw Exception(u"нет обработчика отчёта"_s);
      form->resize(1200, 800);
      form->show();
      for (const auto& info : form->SettingsPageInfos())
        if (auto* dates = dynamic_cast<TDateReportSettingsPage*>(info->FSettingsPage))
          dates->StartDateEdit()->SetDate(QDate(1900, 1, 1));
      TOVLReport* handler = form->Report();
      if (form->FillReportData(handler->GetReportData())) {
        ms = MedianMs(1, [&] { handler->GetReportData()->Build(); });
        rows = RowCount(handler);
      }
    } catch (const std::exception& e) {
      const auto* own = dynamic_cast<const Exception*>(&e);
      failure = own ? own->Message() : QString::fromUtf8(e.what());
    }
    withData += rows > 0 ? 1 : 0;
    slowest = std::max(slowest, ms);
    out << pageClass->Name << u": "_s << rows << u" rows, "_s << QString::number(ms, 'f', 1) << u" ms"_s
        << (failure.isEmpty() ? QString() : u" ("_s + failure + u')') << Qt::endl;
  }
  out << u"report pages: %1, with data: %2, slowest: %3 ms"_s.arg(pages).arg(withData).arg(slowest, 0, 'f', 1)
      << Qt::endl;
  OVLCore()->ShutDownDB();
  return slowest <= 1000 ? 0 : 1;
}
