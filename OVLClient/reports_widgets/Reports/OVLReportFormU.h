#pragma once

// The report page: a wizard of settings pages on the left, the report preview and the chart on the right.
// Forming a report fills the handler's parameter object from the pages, builds its data on one worker
// task while the window keeps processing events, loads the handler's template, binds it to the handler's
// datasets and shows the prepared report, first in a window of its own, then in the page. Each report
// page is a subclass naming its handler, its wizard pages and its chart companion:
//
//   class TOVLSomeReportForm final : public TOVLReportForm {
//     OVL_CLASS(TOVLSomeReportForm)
//    public:
//     static TClass ServicedClass() { return TOVLSomeReport::ClassInfo(); }
//     static QString GetName() { return u"Некий отчёт"_s; }
//     static int SortOrder() { return 3; }
//     TOVLReportSettingsPageTypeList GetSettingsPages() override { return {rspDate, rspVoltage}; }
//     TClass ServicedChartReportClass() override { return nullptr; }
//   };
//   TCustomPageForm::Register<TOVLSomeReportForm>();
//
// The wizard pages come from the settings-page factory (OVLReportSettingsPageHostU.h). Window thread only;
// only the parameter object's Build runs on the worker.

#include "Reports/OVLReportBindingU.h"
#include "Reports/OVLReportSettingsPageHostU.h"
#include "Reports/OVLReportU.h"
#include "Shell/PageFormsU.h"

#include <QPointer>

#include <functional>
#include <future>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class TfrxPreviewWidget;
class TfrxPreviewWindow;
class TfrxReport;

// One wizard page on its hidden tab; the tab owns the page.
struct TReportSettingsPageInfo {
  QWidget* FTabSheet = nullptr;
  IReportSettingsPage* FSettingsPage = nullptr;
};

class TOVLReportForm : public TCustomPageForm {
  OVL_CLASS(TOVLReportForm)
 public:
  explicit TOVLReportForm(QWidget* AParent = nullptr);
  ~TOVLReportForm() override;

  static TClass GetPageFormGroupClass() { return TOVLReportsPageFormGroup::ClassInfo(); }

  void UpdateData(bool AReloadFromDatabase) override;

  // All pages are validated; each failing page adds its message and a line break.
  virtual bool Validate(QString& AMsg);
  virtual void ResetControls();
  virtual void DoRefreshParameterNamesList();
  virtual TOVLReportSettingsPageTypeList GetSettingsPages() = 0;
  // None when the report has no chart.
  virtual TClass ServicedChartReportClass() = 0;

  // The main handler: for the custom report, the handler the loaded template names once it names one.
  TOVLReport* Report() const;
  TOVLReport* ChartReport() const;
  TOVLChartDataSet* ChartReportDataSet() const;

  // The actions of the buttons.
  void FormReport();
  void ExportToExcel();
  virtual void EditTemplate();
  void EditChartTemplate();
  void FormChart();
  void NextPage();
  void PriorPage();
  void CancelPages();
  void RefreshBooks();

  // Fills AReportData from the pages and builds it on the worker. False when the build was stopped (the
  // page was hidden); an error of Build is raised here, on the window thread.
  bool FillReportData(TOVLBaseReportData* AReportData);
  // "ReportName" of the loaded template into FReportName; the memo is required unless this is the
  // custom report's page.
  void ReadReportName(TfrxReport* AFrxReport);
  void DoPreview(TOVLReport* AReport, TfrxReport* AFrxReport, bool AOnlyPrepare, TfrxPreviewWidget* APreview);
  void HidePreview();
  // Asks a running build to stop and waits until its task has ended.
  void StopBuild();

  // The page's settings pages in wizard order.
  const std::vector<std::unique_ptr<TReportSettingsPageInfo>>& SettingsPageInfos() const {
    return FSettingsPageInfos;
  }
  TfrxReport* MainReport() const { return FMainReport.get(); }
  TfrxReport* ChartFrxReport() const { return FChartReport.get(); }
  // The previews are made when first asked for (the page's first showing at the latest): the menu makes
  // every report page at start.
  TfrxPreviewWidget* ReportPreview() const;
  TfrxPreviewWidget* ChartPreview() const;
  TfrxPreviewWindow* PreviewWindow() const;
  const QString& GetReportName() const { return FReportName; }
  TOVLChartType ChartType() const;
  TOVLChartOptions ChartOptions() const;
  bool IsBuildRunning() const { return FBuildReportTask != nullptr; }
  // Switches the wizard, the previews, the main menu and closing the application together.
  void EnableControls(bool AnEnabled);
  // Nested scopes that need the controls off: they come back when the outermost one ends.
  void LockControls();
  void UnlockControls();

  // Called with each settings page right after it is created.
  std::function<void(IReportSettingsPage*)> FOnAfterCreateSettingsPage;
  // Opens the designer over a loaded report (modal); tests replace it.
  static void SetDesignerHandler(std::function<void(TfrxReport&)> AHandler);

 protected:
  void Init();
  void showEvent(QShowEvent* AnEvent) override;
  void hideEvent(QHideEvent* AnEvent) override;
  bool eventFilter(QObject* AWatched, QEvent* AnEvent) override;
  // The page shown: the wizard reset, the first parameter chosen.
  virtual void FormShow();
  // Loads the template at the handler's relative path into AFrxReport.
  void LoadTemplate(TfrxReport* AFrxReport, const QString& ARelativePath);
  void OpenDesigner(TfrxReport& AFrxReport);
  void SelectParameter(int AnIndex);
  // A row of the parameter list for the page.
  void AddParameterItem(TReportSettingsPageInfo* AnInfo);
  void ParameterClicked();
  // The custom report's page: its templates need no "ReportName" memo and may name another handler.
  virtual bool IsCustomReportPage() const { return false; }
  // Before the pages fill the parameter object (the custom page reads which handler its template names).
  virtual void PrepareForming();
  // The template "Формировать отчёт" shows: the handler's own by default.
  virtual QString FormingTemplatePath();
  // The template of the Excel export: the handler's own by default.
  virtual QString ExcelTemplatePath();
  // Where subclasses add controls of their own, below the parameter group.
  QVBoxLayout* WizardLayout() const { return FWizardLayout; }

  QGroupBox* dpWizard;
  QListWidget* lbParameters;
  QToolButton* btnRefresh;
  QPushButton* btnFormReport;
  QPushButton* btnEditTemplate;
  QPushButton* btnExcel;
  QStackedWidget* pcParameters;
  QCheckBox* chkCalcWithNeedCorrect;
  QCheckBox* chkAllowNotActual;
  QPushButton* btnPrior;
  QPushButton* btnCancel;
  QPushButton* btnNext;
  QTabWidget* pcPreview;
  QWidget* tsReport;
  QWidget* tsChart;
  void MakePreviews() const;
  mutable TfrxPreviewWidget* frxPreview = nullptr;
  mutable TfrxPreviewWidget* frxChartPreview = nullptr;
  // The wizard and the previews side by side, until sized at the first showing.
  QSplitter* FSplitter = nullptr;
  QListWidget* clbSeries;
  QListWidget* clbRows;
  QPushButton* btnFormChart;
  QCheckBox* chkShowLegend;
  QCheckBox* chkSwapAxes;
  QCheckBox* chkStacked;
  QCheckBox* chkShowMarks;
  QComboBox* cbChartType;
  QPushButton* btnEditChartTemplate;

  std::unique_ptr<TfrxReport> FMainReport;
  std::unique_ptr<TfrxReport> FChartReport;
  std::vector<std::unique_ptr<TReportSettingsPageInfo>> FSettingsPageInfos;
  QString FReportName;
  bool FIsInited = false;
  bool FNotShowReportProgress = false;

 private:
  void BuildLayout();
  void HookReportEvents(TfrxReport* AFrxReport, bool AIsChart);
  void PreviewTabChanged();
  std::function<void()> Guarded(void (TOVLReportForm::*AnAction)());
  void SwapAxes();
  void ChartTypeChanged();
  void SeriesItemChanged(QListWidgetItem* AnItem);
  void AllowNotActualChanged();
  void ShowPreviewWindow(TfrxReport* AFrxReport);
  void WriteReportSettings();

  struct TBuildTask;
  std::shared_ptr<TBuildTask> FBuildReportTask;
  QPointer<TfrxPreviewWindow> FPreviewWindow;
  QVBoxLayout* FWizardLayout = nullptr;
  bool FUpdatingChartLists = false;
  int FControlsLocks = 0;
};

// A report page without controls of its own, on the base page TBase: its settings pages are those of its
// handler TReport, it has no chart.
template <class TReport, class TBase = TOVLReportForm>
class TOVLHandlerReportForm : public TBase {
 public:
  using TBase::TBase;

  static TClass ServicedClass() { return TReport::ClassInfo(); }
  static QString ResourceID() { return QStringLiteral("IDB_DEFAULT_REPORT_32X32"); }
  TOVLReportSettingsPageTypeList GetSettingsPages() override {
    TOVLReport* handler = OVLReportController()->GetItemByClass(TReport::ClassInfo());
    return handler ? handler->GetSettingsPages() : TOVLReportSettingsPageTypeList();
  }
  TClass ServicedChartReportClass() override { return nullptr; }
};
