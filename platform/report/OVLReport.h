#pragma once

// A report: a loaded template, the datasets and variables it reads, and the prepared pages it makes.
//
//   TfrxReport Report;
//   Report.LoadFromFile(u"fr/OVLSomeReport.fr3"_s);         // throws EfrxReportError
//   Report.AddDataSet(&Rows);                               // bands bind by their dataset's name
//   Report.OnGetValue = [](const QString& AName, QVariant& AValue) { AValue = ...; };
//   Report.OnBeforePrint = [](TfrxReportComponent* AObject) { ... fill a cross view ... };
//   Report.PrepareReport();
//   TfrxExportToPdf(Report.PreparedReport(), u"out.pdf"_s);
//
// No script of a template ever runs and a template never reaches a database.

#include "platform/report/OVLReportChartView.h"
#include "platform/report/OVLReportComponents.h"
#include "platform/report/OVLReportCrossView.h"
#include "platform/report/OVLReportDataSet.h"
#include "platform/report/OVLReportPrepared.h"

#include <QByteArray>
#include <QStringList>
#include <QString>
#include <QVariant>

#include <functional>
#include <stdexcept>
#include <vector>

class EfrxReportError : public std::runtime_error {
 public:
  explicit EfrxReportError(const QString& AMessage)
      : std::runtime_error(AMessage.toStdString()), FMessage(AMessage) {}
  const QString& Message() const { return FMessage; }

 private:
  QString FMessage;
};

class TfrxReport final : public TfrxReportComponent {
 public:
  TfrxReport();
  ~TfrxReport() override;

  // Replaces the template; a broken file leaves the report as it was and the error names file and line.
  void LoadFromFile(const QString& AFileName);
  void LoadFromData(const QByteArray& AData, const QString& ASourceName = {});
  void SaveToFile(const QString& AFileName) const;
  QByteArray SaveToData() const;
  // An empty template: one data page and one A4 report page.
  void Clear();
  QString FileName() const { return FFileName; }

  std::vector<TfrxReportPage*> ReportPages() const;
  // Every object of the template, depth first in file order.
  std::vector<TfrxReportComponent*> AllObjects();

  // The datasets templates can read; a dataset is listed once however often it is added.
  void ClearDataSets() { FDataSets.clear(); }
  void AddDataSet(TfrxUserDataSet* ADataSet);
  const std::vector<TfrxUserDataSet*>& DataSets() const { return FDataSets; }
  TfrxUserDataSet* FindDataSet(const QString& AUserName) const;

  // Variables are asked of OnGetValue; [Page#], [TotalPages#], [Date] and [Time] are the engine's own.
  std::function<void(const QString& AName, QVariant& AValue)> OnGetValue;
  // Called for every band and object right before it prints (a cross view is filled there).
  std::function<void(TfrxReportComponent* AObject)> OnBeforePrint;
  // What the engine cannot print (an unknown band, attribute, expression or name), each told once per
  // preparation. Unset: written as a warning.
  std::function<void(const QString& AMessage)> OnLog;
  std::function<void()> OnProgressStart;
  std::function<void(int APageNumber)> OnProgress;
  std::function<void()> OnProgressStop;

  // Spreadsheet layout: pages grow without limit, headers are not reprinted, cross views do not
  // repeat their headers, report summaries are hidden. Changes the loaded template.
  void SetEndlessPages();

  // Lays the template out over the datasets; throws EfrxReportError when an object cannot be printed.
  void PrepareReport();
  const TfrxPreparedReport& PreparedReport() const { return FPrepared; }
  // The messages of the last preparation, in order.
  const QStringList& PrepareLog() const { return FPrepareLog; }
  void ClearPrepared() { FPrepared = {}; }

  // The value of one [expression] of the expression language (platform/report README) outside a
  // preparation: fields, engine names and variables; an empty value for what cannot be evaluated.
  QVariant Calc(const QString& AExpression);

 private:
  friend class TfrxEngine;
  // [Page#], [Date], [Time], else the variable OnGetValue answers; empty when none does.
  QVariant NameValue(const QString& AName);
  QStringList FPrepareLog;
  QString FFileName;
  QByteArray FDeclaration;  // the XML declaration as read
  QString FRootName = QStringLiteral("TfrxReport");
  QByteArray FLineBreak = "\r\n";
  bool FByteOrderMark = false;
  std::vector<TfrxUserDataSet*> FDataSets;
  TfrxPreparedReport FPrepared;
  int FPageNumber = 0;
};
