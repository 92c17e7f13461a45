#pragma once

// The preview of a prepared report, as a widget to embed in a page or as a window of its own.
// Its tool bar zooms, pages, prints and exports; the edit button shows only when OnEdit is set.
//
//   auto* Preview = new TfrxPreviewWidget(this);
//   Preview->ExportFileName = u"Отчёт"_s;                   // exports ask through TFileDialogService
//   Preview->OnEdit = [this] { OpenDesigner(); };
//   Preview->SetPreparedReport(Report.PreparedReport());

#include "platform/report/OVLReportPrepared.h"

#include <QMainWindow>
#include <QWidget>

#include <functional>

class QAction;
class QLabel;
class QScrollArea;
class QSpinBox;
class QToolBar;
class TfrxPageView;

class TfrxPreviewWidget final : public QWidget {
  Q_OBJECT

 public:
  explicit TfrxPreviewWidget(QWidget* AParent = nullptr);
  ~TfrxPreviewWidget() override;

  void SetPreparedReport(TfrxPreparedReport AReport);
  const TfrxPreparedReport& PreparedReport() const { return FReport; }
  void Clear() { SetPreparedReport({}); }

  double Zoom() const { return FZoom; }
  void SetZoom(double AZoom);
  void ZoomToWidth();
  int PageIndex() const { return FPageIndex; }
  void SetPageIndex(int AIndex);
  int PageCount() const { return FReport.PageCount(); }

  // An export offered by the export button: a caption, a file filter and the writer.
  using TExporter = std::function<void(const TfrxPreparedReport& AReport, const QString& AFileName)>;
  void AddExport(const QString& ACaption, const QString& AFilter, const QString& ASuffix,
                 TExporter AExporter);
  // The file name proposed by every export (without folder).
  QString ExportFileName;

  // Prints the report. Unset: the print dialog, then the printer.
  std::function<void(const TfrxPreparedReport& AReport)> OnPrint;
  // Opens the template for editing; the edit button is hidden while unset.
  void SetOnEdit(std::function<void()> AHandler);
  // Errors of exports and printing, in the system's words. Unset: the message service's error box.
  std::function<void(const QString& AMessage)> OnError;

  void Print();
  void Export(int AIndex);

 signals:
  void PageChanged(int APageIndex);

 protected:
  void resizeEvent(QResizeEvent* AEvent) override;

 private:
  struct TExport {
    QString Caption, Filter, Suffix;
    TExporter Exporter;
  };
  void UpdateControls();
  void Fail(const QString& AMessage);

  TfrxPreparedReport FReport;
  double FZoom = 1;
  bool FFitWidth = true;
  int FPageIndex = 0;
  QList<TExport> FExports;
  std::function<void()> FOnEdit;
  QToolBar* FToolBar = nullptr;
  QScrollArea* FScroll = nullptr;
  TfrxPageView* FPageView = nullptr;
  QSpinBox* FPageEdit = nullptr;
  QLabel* FPageCountLabel = nullptr;
  QAction* FEditAction = nullptr;
  QAction* FExportAction = nullptr;
};

class TfrxPreviewWindow final : public QMainWindow {
  Q_OBJECT

 public:
  explicit TfrxPreviewWindow(QWidget* AParent = nullptr);
  TfrxPreviewWidget* Preview() const { return FPreview; }

 private:
  TfrxPreviewWidget* FPreview;
};
