#pragma once

// A report through its real template as the report page prepares it, and what the command-line tools
// read from the files it is exported to.
//
//   TfrxReport frx;  OVLPrepareThroughTemplate(handler, frx, false);   // pages, as previewed
//   OVLToolOutput(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});

#include "Reports/OVLReportBindingU.h"
#include "Reports/OVLReportTemplatesU.h"
#include "Reports/OVLReportU.h"
#include "Reports/StatReports/OVLStatReportU.h"
#include "platform/report/OVLReport.h"

#include <QProcess>
#include <QString>
#include <QStringList>

inline QString OVLToolOutput(const QString& AProgram, const QStringList& AnArguments) {
  QProcess process;
  process.start(AProgram, AnArguments);
  process.waitForFinished(30000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

// On pages, or endless as for the spreadsheet export.
inline void OVLPrepareThroughTemplate(TOVLReport* AHandler, TfrxReport& AFrx, bool AnEndless) {
  AFrx.LoadFromFile(OVLReportTemplateFile(AHandler->GetFastReportPath()));
  auto* chart = ObjectCast<TOVLStatChartReport>(AHandler);
  TOVLChartOptions options;
  if (chart) {
    TOVLChartDataSet* series = chart->ChartDataSet();
    series->SetSwapAxesFlag(false);
    for (int i = 0; i < series->GetSeriesCount(); ++i) {
      options.SeriesTitles << series->GetSeriesTitle(i);
      options.SeriesEnabled << true;
    }
    for (int i = 0; i < series->GetRowCount(); ++i) {
      options.RowLabels << series->GetRowLabel(i);
      options.RowsEnabled << true;
    }
  }
  OVLBindReport(AHandler, &AFrx, chart ? chart->ChartDataSet() : nullptr, options);
  AFrx.OnGetValue = [AHandler](const QString& AName, QVariant& AValue) { AValue = AHandler->GetVar(AName); };
  AFrx.OnBeforePrint = [AHandler, chart](TfrxReportComponent* AnObject) {
    if (auto* cross = dynamic_cast<TfrxCrossView*>(AnObject)) AHandler->FillCrossView(cross);
    if (!chart) AHandler->OnBeforePrint(AnObject);
  };
  if (AnEndless) AFrx.SetEndlessPages();
  AFrx.PrepareReport();
}
