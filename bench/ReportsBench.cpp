// The data of every report page of Отчёты over a generated installation: each page opened offscreen with
// the whole period, every item of every settings page chosen and the other settings at their defaults,
// its report data filled and built as the page does it, then built once more to time the build alone.
// A page with a chart tab has its chart's data filled the same way, then built and every chart value
// read, timed as well. One line per page, "<page caption>: <rows> rows, <ms> ms" (", chart <ms> ms"
// after it for a chart), and last "report pages: N, with data: D, slowest: M ms". Fails when a build
// takes more than a second.
//
//   ovl_bench_generate --scale large --database /tmp/ovl-large.sqlite
//   ovl_reports_bench --database /tmp/ovl-large.sqlite
//   --page TEXT: only the pages whose caption holds TEXT or whose class is TEXT;
//   --runs N: each build N times, "<min> / <median> ms";
//   --dump DIR: each page also formed through its template into DIR (NN.txt: every box of the preview,
//   NN.xlsx: the Excel export, NN-chart.txt: the chart's data and picture), to compare two builds.

#include "Common/OVLCoreU.h"
#include "OVLBenchGenerator.h"
#include "OVLBenchInstallation.h"
#include "OVLBenchLog.h"
#include "OVLBenchTiming.h"
#include "Reports/StatReports/OVLCauseStatsReportU.h"
#include "Reports/StatReports/OVLUVTableReportU.h"
#include "Reports/Common/ReportRowsU.h"
#include "Reports/StatReports/OVLEnergyObjectEquipmentReportU.h"
#include "Reports/OVLReportFormU.h"
#include "Reports/OVLReportRegistrationU.h"
#include "Reports/OVLReportSettingsPagesU.h"
#include "Reports/OVLUserDataSetsU.h"
#include "Shell/OVLPageFormControllerU.h"
#include "Reports/FormReports/OVLEnergoReportU.h"
#include "Reports/Forms/OVLForm11AReportDataU.h"
#include "Reports/Forms/OVLReliabilityReportDataU.h"
#include "platform/db/OVLDbConnection.h"
#include "Reports/OVLReportTemplatesU.h"
#include "Shell/OVLMenuServiceU.h"
#include "Shell/OVLShellServicesU.h"
#include "platform/messages/OVLFileDialogService.h"
#include "platform/messages/OVLMessageService.h"
#include "platform/report/OVLReport.h"
#include "platform/report/OVLReportPreview.h"
#include "platform/widgets/OVLEditors.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTextStream>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The rows the built data holds: statistics rows, else the row dataset's records, else the records the
// master dataset selects.
int RowCount(TOVLReport* AHandler) {
  if (const auto* figures = ObjectCast<TOVLUVTableReport>(AHandler)) {
    int rows = 0;
    for (const TOVLGroupFigures& group : figures->GetFigures().GetGroups()) rows += group.FItems.size();
    return rows;
  }
  if (const auto* rows = ObjectCast<TRowStatListData>(AHandler->GetReportData()))
    return rows->GetRowStatList().GetCount();
  // The energo forms: the functions and function cards gathered; 12B: the rows of its tables.
  if (const auto* energo = ObjectCast<TOVL17EnergoData>(AHandler->GetReportData()))
    return energo->GetFilteredSecondEquipment().GetCount() +
           static_cast<int>(energo->GetFilteredFuncCards().size());
  if (const auto* energo = ObjectCast<TOVL18EnergoReport>(AHandler))
    return energo->Cells().GetSecondEquipment().GetCount() +
           static_cast<int>(energo->Cells().GetFunctionCards().size());
  if (const auto* form = ObjectCast<TOVLForm12BData>(AHandler->GetReportData()))
    return static_cast<int>(form->GetTable1()->GetRows().size() + form->GetTable2()->GetRows().size());
  // The reliability forms: the rows of their first table; the coefficient forms: their rows.
  if (const auto* tables = ObjectCast<TOVLReliabilityReportData>(AHandler->GetReportData()))
    return tables->GetData(0) ? tables->GetData(0)->GetRowCount() : 0;
  if (const auto* table = ObjectCast<TOVLCoefficientsReportData>(AHandler->GetReportData()))
    return table->GetRowCount();
  // The equipment by voltage class: its cells that count something.
  if (const auto* equipment = ObjectCast<TOVLEnergyObjectEquipmentReportData>(AHandler->GetReportData())) {
    int cells = 0;
    for (const auto& part : equipment->GetData())
      for (const auto& item : part->GetList()) cells += item->Value > 0 ? 1 : 0;
    return cells;
  }
  // The cause distributions: their columns that count something.
  if (const auto* causes = dynamic_cast<const TOVLSEBuildedReportData<TOVLSEBuildedReportTableItem>*>(
          AHandler->GetReportData());
      causes && ObjectCast<TOVLCauseReport>(AHandler)) {
    int columns = 0;
    for (const auto& column : causes->GetTableData()) columns += column->GetIntegers().isEmpty() ? 0 : 1;
    return columns;
  }
  // Form 11A: the device and function cards its table 1.1 lists.
  if (const auto* form = ObjectCast<TOVLForm11AData>(AHandler->GetReportData());
      form && form->GetCount() > 1) {
    const auto* functions =
        dynamic_cast<const ovl_form11a::TTable1Part1FunctionCardData*>(form->GetReportData(0));
    const auto* devices =
        dynamic_cast<const ovl_form11a::TTable1Part1SecondEquipmentCardData*>(form->GetReportData(1));
    return functions && devices ? static_cast<int>(functions->Cards().size() + devices->Cards().size()) : 0;
  }
  try {
    TfrxUserDataSet* master = AHandler->GetUserDataSet(u"MasterData"_s);
    if (auto* rows = dynamic_cast<TOVLUserDataSet*>(master)) return rows->GetCount();
    // Events selected while the template reads them: their records are counted by walking them.
    if (auto* events = dynamic_cast<TOVLEventCardUserDataSet*>(master)) {
      int count = 0;
      for (events->First(); !events->Eof(); events->Next()) ++count;
      return count;
    }
  } catch (const Exception&) {
  }
  return 0;
}

// The page locks the menu and the window's closing while it forms; there is no main window here.
class TNoMenu final : public IUIMenuControl, public IApplicationCloseControl {
 public:
  void EnableMenu(bool) override {}
  void EnableClose(bool) override {}
};

// Every box of a prepared report, a picture by the hash of its pixels.
void DumpPrepared(const TfrxPreparedReport& AReport, QTextStream& AOut) {
  for (int p = 0; p < AReport.PageCount(); ++p) {
    AOut << u"page "_s << p << u'\n';
    for (const TfrxPreparedBox& box : AReport.Pages[static_cast<size_t>(p)].Boxes) {
      AOut << static_cast<int>(box.Kind) << u' ' << box.Name << u' ' << box.Rect.x() << u',' << box.Rect.y()
           << u',' << box.Rect.width() << u',' << box.Rect.height() << u' ' << box.Text;
      if (box.Image)
        AOut << u" image "_s
             << QCryptographicHash::hash(QByteArrayView(box.Image->constBits(), box.Image->sizeInBytes()),
                                         QCryptographicHash::Sha1)
                    .toHex();
      AOut << u'\n';
    }
  }
}

void DumpChartData(TOVLChartDataSet* ASeries, QTextStream& AOut) {
  for (const bool swap : {false, true}) {
    ASeries->SetSwapAxesFlag(swap);
    AOut << u"swap "_s << swap << u'\n';
    for (int s = 0; s < ASeries->GetSeriesCount(); ++s)
      AOut << u"series "_s << ASeries->GetSeriesTitle(s) << u'\n';
    for (int r = 0; r < ASeries->GetRowCount(); ++r) AOut << u"row "_s << ASeries->GetRowLabel(r) << u'\n';
    for (ASeries->First(); !ASeries->Eof(); ASeries->Next())
      for (int s = 1; s <= ASeries->GetSeriesCount(); ++s)
        AOut << ASeries->Value(u"X%1"_s.arg(s)).toString() << (s == ASeries->GetSeriesCount() ? u'\n' : u' ');
  }
  ASeries->SetSwapAxesFlag(false);
}

// The page formed and exported as a user does it, its outputs written into ADir under APrefix.
void DumpPage(TOVLReportForm* AForm, TScriptedFileDialogSink& ADialogs, const QString& ADir,
              const QString& APrefix) {
  ADialogs.SetNextFileName(QDir(ADir).filePath(APrefix + u".xlsx"_s));
  AForm->ExportToExcel();
  AForm->FormReport();
  QFile text(QDir(ADir).filePath(APrefix + u".txt"_s));
  if (text.open(QIODevice::WriteOnly)) {
    QTextStream out(&text);
    if (auto* preview = AForm->findChild<TfrxPreviewWidget*>(u"frxPreview"_s))
      DumpPrepared(preview->PreparedReport(), out);
  }
  if (!AForm->ChartReport()) return;
  if (auto* tabs = AForm->findChild<QTabWidget*>(u"pcPreview"_s)) tabs->setCurrentIndex(1);
  QFile chart(QDir(ADir).filePath(APrefix + u"-chart.txt"_s));
  if (!chart.open(QIODevice::WriteOnly)) return;
  QTextStream out(&chart);
  DumpChartData(AForm->ChartReportDataSet(), out);
  AForm->FormChart();
  if (auto* preview = AForm->findChild<TfrxPreviewWidget*>(u"frxChartPreview"_s))
    DumpPrepared(preview->PreparedReport(), out);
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
  const QStringList arguments = application.arguments();
  const QString only = OVLBenchArgument(arguments, u"--page"_s);
  const int runs = std::max(1, OVLBenchArgument(arguments, u"--runs"_s, u"1"_s).toInt());
  const QString dump = OVLBenchArgument(arguments, u"--dump"_s);
  const QString templates = OVLBenchArgument(arguments, u"--templates"_s);
  if (!templates.isEmpty()) OVLSetReportTemplateRoot(templates);
  auto dialogs = std::make_shared<TScriptedFileDialogSink>();
  if (!dump.isEmpty()) {
    QDir().mkpath(dump);
    TFileDialogService::SetSink(dialogs);
    TOVLUrlService::SetHandler([](const QUrl&) { return true; });
    static TNoMenu menu;
    OVLUIMenuServiceRegistrator()->RegisterUIMenuControl(&menu);
    OVLUIMenuServiceRegistrator()->RegisterApplicationCloseControl(&menu);
  }
  const auto timesText = [runs](const std::vector<double>& ATimes) {
    const TBenchMinMedian figures = MinMedian(ATimes);
    return runs == 1
               ? QString::number(figures.Median, 'f', 1)
               : QString::number(figures.Min, 'f', 1) + u" / "_s + QString::number(figures.Median, 'f', 1);
  };

  TOVLPageFormController* controller = OVLPageFormController();
  int pages = 0;
  int withData = 0;
  double slowest = 0;
  for (int i = 0; i < controller->GetPagesClassesCount(); ++i) {
    TPageFormClassRef pageClass = controller->GetPageClass(i);
    if (pageClass->GroupClass != TOVLReportsPageFormGroup::ClassInfo()) continue;
    ++pages;
    if (!only.isEmpty() && !pageClass->Name.contains(only) && pageClass->Class->Name() != only) continue;
    int rows = 0;
    double ms = 0;
    double chartMs = -1;
    QString msText = u"0.0"_s;
    QString chartText;
    double chartValues = 0;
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
        // 18-энерго gathers before the build, on the window thread; the control-actions reports compute
        // when their template is read, not in Build.
        auto* figures = ObjectCast<TOVLUVTableReport>(handler);
        const std::vector<double> times = TimesMs(runs, [&] {
          handler->OnBeforeBuild();
          handler->GetReportData()->Build();
          if (figures) figures->BuildData();
        });
        ms = MinMedian(times).Median;
        msText = timesText(times);
        rows = RowCount(handler);
      }
      if (TOVLReport* chart = form->ChartReport(); chart && form->FillReportData(chart->GetReportData())) {
        TOVLChartDataSet* series = form->ChartReportDataSet();
        const std::vector<double> times = TimesMs(runs, [&] {
          chart->GetReportData()->Build();
          series->SetSwapAxesFlag(false);
          double sum = 0;
          for (series->First(); !series->Eof(); series->Next())
            for (int s = 1; s <= series->GetSeriesCount(); ++s)
              sum += series->Value(u"X%1"_s.arg(s)).toDouble();
          chartValues = sum;
        });
        chartMs = MinMedian(times).Median;
        chartText = timesText(times);
      }
      if (!dump.isEmpty()) DumpPage(form, *dialogs, dump, u"%1"_s.arg(pages, 2, 10, QChar(u'0')));
    } catch (const std::exception& e) {
      const auto* own = dynamic_cast<const Exception*>(&e);
      failure = own ? own->Message() : QString::fromUtf8(e.what());
    }
    withData += rows > 0 ? 1 : 0;
    slowest = std::max({slowest, ms, chartMs});
    out << pageClass->Name << u": "_s << rows << u" rows, "_s << msText << u" ms"_s
        << (chartMs < 0 ? QString()
                        : u", chart "_s + chartText + u" ms (sum of values "_s +
                              QString::number(chartValues, 'f', 0) + u')')
        << (failure.isEmpty() ? QString() : u" ("_s + failure + u')') << Qt::endl;
  }
  out << u"report pages: %1, with data: %2, slowest: %3 ms"_s.arg(pages).arg(withData).arg(slowest, 0, 'f', 1)
      << Qt::endl;
  OVLCore()->ShutDownDB();
  return slowest <= 1000 ? 0 : 1;
}
