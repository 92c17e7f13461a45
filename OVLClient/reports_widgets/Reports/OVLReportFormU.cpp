/*
 * Drives a report page: a wizard of settings pages on the left, a report tab and a chart tab on
 * the right. Forming a report validates the settings, copies them into the handler's data, runs
 * Build on a worker while the window thread keeps processing events, then loads a template, binds
 * it and prepares its pages. Hiding, reloading or destroying the page stops a running build, and
 * the forming code then returns without touching the page. The chart tab builds its data when it
 * is opened; forming the chart afterwards only binds and draws that data.
 */
#include "Reports/OVLReportFormU.h"

#include "Reports/OVLInputQueryU.h"
#include "Reports/OVLReportProgressBarU.h"
#include "Reports/OVLReportTemplatesU.h"
#include "Reports/OVLUserDataSetsU.h"

#include "Common/ExceptionsNotifierU.h"
#include "Common/FileLoggerU.h"
#include "Common/OVLMessagesU.h"
#include "Common/OVLUserSettingsU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "OVLUndoRecordsU.h"
#include "Shell/OVLWaitCursorU.h"
#include "Shell/OVLMenuServiceU.h"
#include "Shell/OVLShellServicesU.h"

#include "platform/messages/OVLFileDialogService.h"
#include "platform/report/OVLReport.h"
#include "platform/report/OVLReportDesigner.h"
#include "platform/report/OVLReportExport.h"
#include "platform/report/OVLReportPreview.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <chrono>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TOVLReportForm, TCustomPageForm)

namespace {

// One handler shared by all report forms. Being a function-local static, it is constructed at its
// first use, so no order of static initialisation matters.
std::function<void(TfrxReport&)>& DesignerHandler() {
  static std::function<void(TfrxReport&)> handler;
  return handler;
}

// The memo is looked up under this object name both when a template is read and when a copy of it
// is saved.
const QString KReportNameMemo = u"ReportName"_s;

// Disables the page's controls for a scope and enables them again on every way out of it.
class TControlsLock final {
 public:
  // Locks add up: FormReport holds one while DoPreview takes a second, and only the release of the
  // outer one enables the controls again.
  explicit TControlsLock(TOVLReportForm* AForm) : FForm(AForm) { AForm->LockControls(); }
  ~TControlsLock() {
    // The page may have been destroyed while the build ran.
    if (FForm) FForm->UnlockControls();
  }
  // Not copyable: a copy would unlock a second time and take the lock count below the number of
  // holders.
  TControlsLock(const TControlsLock&) = delete;
  TControlsLock& operator=(const TControlsLock&) = delete;

 private:
  // Turns null when the page is destroyed, which can happen while FillReportData processes events.
  QPointer<TOVLReportForm> FForm;
};

// The widget under its component name (tests find it by that name).
template <class T>
T* Named(T* AWidget, const QString& AName) {
  // Returns the widget it was given, so creating, naming and assigning fit in one expression.
  AWidget->setObjectName(AName);
  return AWidget;
}

// Null both when the template has no such object and when the object is not a memo; callers decide
// whether that is an error.
TfrxMemoView* FindReportNameMemo(TfrxReport* AFrxReport) {
  return dynamic_cast<TfrxMemoView*>(AFrxReport->FindObject(KReportNameMemo));
}

}  // namespace

// The running build: Build on a worker, its end (or error) kept for the window thread.
struct TOVLReportForm::TBuildTask {
  // Not owned: the data belongs to the handler and must outlive the worker, which is why StopBuild
  // waits for the end of Build.
  TOVLBaseReportData* Data = nullptr;
  std::future<void> Future;
  // Set by StopBuild and read by FillReportData, both on the window thread; the worker does not
  // touch it.
  bool Stopped = false;
};

// Creates the layout and the hooks only. The settings pages wait for Init and the preview widgets
// for their first use, which keeps making a page cheap.
TOVLReportForm::TOVLReportForm(QWidget* AParent)
    : TCustomPageForm(AParent),
      FMainReport(std::make_unique<TfrxReport>()),
      FChartReport(std::make_unique<TfrxReport>()) {
  BuildLayout();
  HookReportEvents(FMainReport.get(), false);
  HookReportEvents(FChartReport.get(), true);
}

TOVLReportForm::~TOVLReportForm() {
  // Goes first: the worker may still be reading data, and nothing below may be torn down under it.
  StopBuild();
  // Deleted here, while both reports still exist: the window's destroyed signal runs a lambda that
  // reads the report's prepared pages.
  if (FPreviewWindow) delete FPreviewWindow.data();
  // Each page goes before its tab.
  for (auto& info : FSettingsPageInfos) delete info->FTabSheet;
  FSettingsPageInfos.clear();
}

TfrxPreviewWindow* TOVLReportForm::PreviewWindow() const { return FPreviewWindow; }

TfrxPreviewWidget* TOVLReportForm::ReportPreview() const {
  MakePreviews();
  return frxPreview;
}

TfrxPreviewWidget* TOVLReportForm::ChartPreview() const {
  MakePreviews();
  return frxChartPreview;
}

// Creates both previews together at the first request for either, so testing frxPreview alone is
// enough. Const because the const getters call it.
void TOVLReportForm::MakePreviews() const {
  if (frxPreview) return;
  frxPreview = Named(new TfrxPreviewWidget(), u"frxPreview"_s);
  tsReport->layout()->addWidget(frxPreview);
  frxChartPreview = Named(new TfrxPreviewWidget(), u"frxChartPreview"_s);
  // Inserted in front of the options group, with the stretch, so the chart takes the free width.
  static_cast<QBoxLayout*>(tsChart->layout())->insertWidget(0, frxChartPreview, 1);
  // Made last, their controls stand at the end of the window's Tab order: they go back between the tab
  // bar and the chart's options, where they stand when made with the page.
  QList<QWidget*> moved;
  // The widgets are collected before any of them is moved, because setTabOrder changes the very
  // chain this loop walks.
  for (TfrxPreviewWidget* preview : {frxPreview, frxChartPreview})
    for (QWidget* w = preview->nextInFocusChain(); w != preview && preview->isAncestorOf(w);
         w = w->nextInFocusChain())
      if (w->focusPolicy() != Qt::NoFocus && !w->focusProxy()) moved.append(w);
  // Walks back from the series list to the nearest widget that takes focus. If there is none, the
  // walk comes round to clbSeries itself and ends there.
  QWidget* before = clbSeries->previousInFocusChain();
  while (before != clbSeries && before->focusPolicy() == Qt::NoFocus) before = before->previousInFocusChain();
  // Each widget is placed after the one moved before it, so the controls keep their own order
  // among themselves.
  for (QWidget* w : moved) {
    QWidget::setTabOrder(before, w);
    before = w;
  }
}

// Replaces the designer dialog for all report forms; an empty function brings the dialog back,
// since OpenDesigner tests for it.
void TOVLReportForm::SetDesignerHandler(std::function<void(TfrxReport&)> AHandler) {
  DesignerHandler() = std::move(AHandler);
}

// ---- layout --------------------------------------------------------------------------------------------

void TOVLReportForm::BuildLayout() {
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(splitter);

  dpWizard = Named(new QGroupBox(u"Мастер"_s), u"dpWizard"_s);
  FWizardLayout = new QVBoxLayout(dpWizard);

  auto* gbParameters = Named(new QGroupBox(u"Параметры отчёта"_s), u"gbParameters"_s);
  auto* parametersLayout = new QVBoxLayout(gbParameters);
  lbParameters = Named(new QListWidget(), u"lbParameters"_s);
  // Lets eventFilter see the list's key presses before the list handles them.
  lbParameters->installEventFilter(this);
  parametersLayout->addWidget(lbParameters);
  auto* buttonsRow = new QHBoxLayout;
  btnRefresh = Named(new QToolButton(), u"btnRefresh"_s);
  btnRefresh->setText(u"⟳"_s);
  btnRefresh->setToolTip(u"Обновить данные справочников"_s);
  buttonsRow->addWidget(btnRefresh);
  btnFormReport = Named(new QPushButton(u"Формировать отчёт"_s), u"btnFormReport"_s);
  buttonsRow->addWidget(btnFormReport, 1);
  parametersLayout->addLayout(buttonsRow);
  btnEditTemplate = Named(new QPushButton(u"Изменить шаблон"_s), u"btnEditTemplate"_s);
  parametersLayout->addWidget(btnEditTemplate);
  btnExcel = Named(new QPushButton(u"Сформировать отчёт в Excel"_s), u"btnExcel"_s);
  parametersLayout->addWidget(btnExcel);
  FWizardLayout->addWidget(gbParameters, 1);

  auto* gbValues = Named(new QGroupBox(u"Значения параметров"_s), u"gbValues"_s);
  auto* valuesLayout = new QVBoxLayout(gbValues);
  pcParameters = Named(new QStackedWidget(), u"pcParameters"_s);
  valuesLayout->addWidget(pcParameters, 1);
  chkCalcWithNeedCorrect =
      Named(new QCheckBox(u"С учетом требующих корректировки"_s), u"chkCalcWithNeedCorrect"_s);
  valuesLayout->addWidget(chkCalcWithNeedCorrect);
  chkAllowNotActual =
      Named(new QCheckBox(u"Отображать неактуальные значения классификатора"_s), u"chkAllowNotActual"_s);
  valuesLayout->addWidget(chkAllowNotActual);
  auto* navigation = new QHBoxLayout;
  btnPrior = Named(new QPushButton(u"Назад"_s), u"btnPrior"_s);
  btnCancel = Named(new QPushButton(u"Отмена"_s), u"btnCancel"_s);
  btnNext = Named(new QPushButton(u"Далее"_s), u"btnNext"_s);
  navigation->addWidget(btnPrior);
  navigation->addWidget(btnCancel);
  navigation->addWidget(btnNext);
  valuesLayout->addLayout(navigation);
  FWizardLayout->addWidget(gbValues, 2);
  // Both sides stay hidden until the page is first shown: a splitter asks every shown side for its
  // least size at each side it takes, and the menu makes every report page at the start.
  dpWizard->hide();
  splitter->addWidget(dpWizard);

  pcPreview = Named(new QTabWidget(), u"pcPreview"_s);
  tsReport = Named(new QWidget(), u"tsReport"_s);
  auto* reportLayout = new QVBoxLayout(tsReport);
  reportLayout->setContentsMargins(0, 0, 0, 0);
  pcPreview->addTab(tsReport, u"Отчёт"_s);

  tsChart = Named(new QWidget(), u"tsChart"_s);
  auto* chartLayout = new QHBoxLayout(tsChart);
  chartLayout->setContentsMargins(0, 0, 0, 0);
  auto* gbChart = Named(new QGroupBox(u"Параметры диаграммы"_s), u"gbChartParameters"_s);
  auto* chartOptions = new QVBoxLayout(gbChart);
  chartOptions->addWidget(new QLabel(u"Элементы легенды (ряды)"_s));
  clbSeries = Named(new QListWidget(), u"clbSeries"_s);
  chartOptions->addWidget(clbSeries, 1);
  chartOptions->addWidget(new QLabel(u"Подписи горизонтальной оси (категории)"_s));
  clbRows = Named(new QListWidget(), u"clbRows"_s);
  chartOptions->addWidget(clbRows, 1);
  btnFormChart = Named(new QPushButton(u"Формировать диаграмму"_s), u"btnFormChart"_s);
  chartOptions->addWidget(btnFormChart);
  chkShowLegend = Named(new QCheckBox(u"Показать легенду"_s), u"chkShowLegend"_s);
  chkShowLegend->setChecked(true);
  chkSwapAxes = Named(new QCheckBox(u"Поменять оси"_s), u"chkSwapAxes"_s);
  chkStacked = Named(new QCheckBox(u"С накоплением"_s), u"chkStacked"_s);
  chkShowMarks = Named(new QCheckBox(u"Показать отметки"_s), u"chkShowMarks"_s);
  for (QCheckBox* box : {chkShowLegend, chkSwapAxes, chkStacked, chkShowMarks}) chartOptions->addWidget(box);
  cbChartType = Named(new QComboBox(), u"cbChartType"_s);
  // The order matters: ChartType reads index 1 as horizontal bars, 2 as a pie and anything else as
  // vertical bars.
  cbChartType->addItems({u"Столбчатая"_s, u"Линейчатая"_s, u"Круговая"_s});
  chartOptions->addWidget(cbChartType);
  btnEditChartTemplate = Named(new QPushButton(u"Изменить шаблон"_s), u"btnEditChartTemplate"_s);
  chartOptions->addWidget(btnEditChartTemplate);
  chartLayout->addWidget(gbChart);
  pcPreview->addTab(tsChart, u"Графика"_s);
  pcPreview->hide();
  splitter->addWidget(pcPreview);
  splitter->setStretchFactor(0, 0);
  splitter->setStretchFactor(1, 1);
  // Sized when first shown, for the same reason.
  FSplitter = splitter;

  // Signals are connected only after the widgets are filled: adding the first combo item or the
  // first tab already emits a change, which would run the chart code on a half-built page.
  const auto guarded = [this](void (TOVLReportForm::*AnAction)()) { return Guarded(AnAction); };
  connect(btnFormReport, &QPushButton::clicked, this, guarded(&TOVLReportForm::FormReport));
  connect(btnExcel, &QPushButton::clicked, this, guarded(&TOVLReportForm::ExportToExcel));
  connect(btnEditTemplate, &QPushButton::clicked, this, guarded(&TOVLReportForm::EditTemplate));
  connect(btnEditChartTemplate, &QPushButton::clicked, this, guarded(&TOVLReportForm::EditChartTemplate));
  connect(btnFormChart, &QPushButton::clicked, this, guarded(&TOVLReportForm::FormChart));
  connect(btnRefresh, &QToolButton::clicked, this, guarded(&TOVLReportForm::RefreshBooks));
  connect(btnNext, &QPushButton::clicked, this, guarded(&TOVLReportForm::NextPage));
  connect(btnPrior, &QPushButton::clicked, this, guarded(&TOVLReportForm::PriorPage));
  connect(btnCancel, &QPushButton::clicked, this, guarded(&TOVLReportForm::CancelPages));
  // Both signals are needed: a click on the row that is already current emits no row change, yet
  // should bring its page up again.
  connect(lbParameters, &QListWidget::itemClicked, this, [this] { ParameterClicked(); });
  connect(lbParameters, &QListWidget::currentRowChanged, this, [this] { ParameterClicked(); });
  connect(chkAllowNotActual, &QCheckBox::toggled, this, [this] { AllowNotActualChanged(); });
  // Besides swapping, this refills both lists, so ticks set by the user return to their defaults.
  connect(chkSwapAxes, &QCheckBox::toggled, this, guarded(&TOVLReportForm::SwapAxes));
  connect(cbChartType, &QComboBox::currentIndexChanged, this, [this] { ChartTypeChanged(); });
  connect(clbSeries, &QListWidget::itemChanged, this,
          [this](QListWidgetItem* AnItem) { SeriesItemChanged(AnItem); });
  connect(pcPreview, &QTabWidget::currentChanged, this, guarded(&TOVLReportForm::PreviewTabChanged));
}

// Wraps a member action into a function without arguments, so that signals carrying a value, such
// as the new tab index or the checked state, can be connected to it as well. The exception ends
// here and does not travel through Qt's signal delivery.
std::function<void()> TOVLReportForm::Guarded(void (TOVLReportForm::*AnAction)()) {
  // Every action reports its errors the way the application does, after the controls came back.
  return [this, AnAction] {
    try {
      (this->*AnAction)();
    } catch (...) {
      TApplicationExceptions::HandleCurrentException();
    }
  };
}

// Connects a report's callbacks to its handler. The handler is looked up at each call and not
// captured, because Report depends on FReportName, which changes when another template is read.
void TOVLReportForm::HookReportEvents(TfrxReport* AFrxReport, bool AIsChart) {
  // The handler's answer replaces the value for every name asked; without a handler the value
  // stays as the engine passed it.
  AFrxReport->OnGetValue = [this, AIsChart](const QString& AName, QVariant& AValue) {
    TOVLReport* handler = AIsChart ? ChartReport() : Report();
    if (handler) AValue = handler->GetVar(AName);
  };
  // Cross tables are filled for both reports, but the handler's own OnBeforePrint is called for
  // the main report only.
  AFrxReport->OnBeforePrint = [this, AIsChart](TfrxReportComponent* AnObject) {
    TOVLReport* handler = AIsChart ? ChartReport() : Report();
    if (!handler) return;
    if (auto* cross = dynamic_cast<TfrxCrossView*>(AnObject)) handler->FillCrossView(cross);
    if (!AIsChart) handler->OnBeforePrint(AnObject);
  };
  // What a template holds that the engine cannot print goes to the application log.
  AFrxReport->OnLog = [](const QString& AMessage) { OVLFileLogger()->Log(AMessage); };
  // All three progress callbacks test the same flag, which HidePreview sets so that preparing an
  // empty report does not flash the progress bar.
  AFrxReport->OnProgressStart = [this, AIsChart] {
    if (FNotShowReportProgress) return;
    OVLReportProgressBar()->ShowProgressBar(AIsChart ? u"Подготовка диаграммы"_s : u"Подготовка отчета"_s);
    QCoreApplication::processEvents();
  };
  AFrxReport->OnProgress = [this](int APageNumber) {
    if (FNotShowReportProgress) return;
    OVLReportProgressBar()->SetMessage(u"Формирование страницы %d"_s, {APageNumber});
    // Ten points a page, so page 3 shows 30; the total number of pages is not used.
    OVLReportProgressBar()->SetProgress(APageNumber * 10);
    QCoreApplication::processEvents();
  };
  AFrxReport->OnProgressStop = [this] {
    if (!FNotShowReportProgress) OVLReportProgressBar()->HideProgressBar();
  };
}

// ---- handlers ------------------------------------------------------------------------------------------

TOVLReport* TOVLReportForm::Report() const {
  const TClass serviced = GetServicedClass();
  if (!serviced || !serviced->InheritsFrom(TOVLReport::ClassInfo()))
    throw EAssertionFailed(u"Страница отчета обслуживает не обработчик отчета"_s);
  if (IsCustomReportPage() && !FReportName.isEmpty()) {
    TOVLReport* named = OVLReportController()->GetItemByName(FReportName);
    if (!named)
      throw Exception(u"Не найден обработчик отчёта с именем \""_s + FReportName +
                      u"\". Проверьте правильность имени обработчика в файле отчёта в поле ReportName"_s);
    return named;
  }
  return OVLReportController()->GetItemByClass(serviced);
}

// Null when the page has no chart class; FormShow then hides the chart tab.
TOVLReport* TOVLReportForm::ChartReport() const {
  const TClass chartClass = const_cast<TOVLReportForm*>(this)->ServicedChartReportClass();
  return chartClass ? OVLChartReportController()->GetItemByClass(chartClass) : nullptr;
}

// Does not return null: a missing handler, a handler without datasets or a first dataset of
// another type each raise an error. Pages without a chart must test ChartReport first, as SwapAxes
// and DoPreview do.
TOVLChartDataSet* TOVLReportForm::ChartReportDataSet() const {
  TOVLReport* chart = ChartReport();
  if (!chart) throw EAssertionFailed(u"Нет обработчика диаграммы"_s);
  if (chart->GetUserDataSetCount() < 1) throw EAssertionFailed(u"Обработчик диаграммы без набора данных"_s);
  auto* dataSet = dynamic_cast<TOVLChartDataSet*>(chart->GetUserDataSetByIndex(0));
  if (!dataSet) throw EAssertionFailed(u"Первый набор данных диаграммы не TOVLChartDataSet"_s);
  return dataSet;
}

// ---- wizard --------------------------------------------------------------------------------------------

void TOVLReportForm::Init() {
  if (FIsInited) return;
  FNotShowReportProgress = false;
  FIsInited = true;
  if (TOVLReport* handler = Report()) {
    auto kinds = TCollections::CreateList<TOVLReportSettingsPageType>();
    for (const TOVLReportSettingsPageType kind : GetSettingsPages()) kinds->Add(kind);
    handler->SetActiveReportSettings(kinds);
    // Copies the check box now, because AllowNotActualChanged leaves the handler alone until the
    // form is initialised.
    handler->GetReportData()->SetAllowNotActual(chkAllowNotActual->isChecked());
  }
  // A page that cannot be created leaves no half-built wizard: the next show tries again.
  struct TUndoInit {
    TOVLReportForm* Form;
    bool Done = false;
    // Runs when one of the steps below throws. The tabs are deleted before their entries, as in
    // the destructor, and clearing the flag lets Init run again.
    ~TUndoInit() {
      if (Done) return;
      for (auto& info : Form->FSettingsPageInfos) delete info->FTabSheet;
      Form->FSettingsPageInfos.clear();
      Form->lbParameters->clear();
      Form->FIsInited = false;
    }
  } undo{this};
  for (const TOVLReportSettingsPageType kind : GetSettingsPages()) {
    auto info = std::make_unique<TReportSettingsPageInfo>();
    info->FTabSheet = new QWidget;
    auto* tabLayout = new QVBoxLayout(info->FTabSheet);
    tabLayout->setContentsMargins(0, 0, 0, 0);
    pcParameters->addWidget(info->FTabSheet);
    // Owns the tab while the settings page is being created: the entry is not yet in
    // FSettingsPageInfos, so the undo above could not find the tab if creation throws.
    std::unique_ptr<QWidget> tab(info->FTabSheet);
    info->FSettingsPage = OVLCreateReportSettingsPage(kind, info->FTabSheet);
    tab.release();
    // The page may already have put its widget into the layout of the tab it was given; it is
    // added only if it is not there.
    if (QWidget* page = info->FSettingsPage->GetPageWidget(); page && tabLayout->indexOf(page) < 0)
      tabLayout->addWidget(page);
    FSettingsPageInfos.push_back(std::move(info));
    if (FOnAfterCreateSettingsPage) FOnAfterCreateSettingsPage(FSettingsPageInfos.back()->FSettingsPage);
    FSettingsPageInfos.back()->FTabSheet->setWindowTitle(
        FSettingsPageInfos.back()->FSettingsPage->GetCaption());
  }
  DoRefreshParameterNamesList();
  // A second pass, once all pages exist: a page may follow one that stands after it in the list.
  // Only a changeable page may be followed, and any other is reported as an error.
  for (const auto& dependent : FSettingsPageInfos) {
    const TOVLReportSettingsPageTypes followed = dependent->FSettingsPage->GetDependedOnPageTypes();
    if (followed.IsEmpty()) continue;
    for (const auto& other : FSettingsPageInfos) {
      if (!followed.Contains(other->FSettingsPage->GetSettingsPageType())) continue;
      if (!other->FSettingsPage->IsChangeable())
        throw EAssertionFailed(
            u"Страница \"%1\" не может быть зависимой"_s.arg(other->FSettingsPage->GetCaption()));
      dependent->FSettingsPage->AddDependingOnPage(other->FSettingsPage);
    }
  }
  pcPreview->setCurrentWidget(tsReport);
  // Set as the last step, so that leaving earlier through an exception takes the pages down again.
  undo.Done = true;
}

// Signals are blocked because clearing and refilling the list would otherwise call
// ParameterClicked halfway through.
void TOVLReportForm::DoRefreshParameterNamesList() {
  const QSignalBlocker blocker(lbParameters);
  lbParameters->clear();
  for (const auto& info : FSettingsPageInfos) AddParameterItem(info.get());
}

// The entry must already be in FSettingsPageInfos. For one that is not, the role stays unset and
// ParameterClicked would read it as 0, the first page.
void TOVLReportForm::AddParameterItem(TReportSettingsPageInfo* AnInfo) {
  auto* item = new QListWidgetItem(AnInfo->FSettingsPage->GetCaption(), lbParameters);
  // Forms that list only some of their pages find the page of a row through its item.
  for (size_t i = 0; i < FSettingsPageInfos.size(); ++i)
    if (FSettingsPageInfos[i].get() == AnInfo) item->setData(Qt::UserRole, static_cast<int>(i));
}

void TOVLReportForm::showEvent(QShowEvent* AnEvent) {
  // FSplitter is set only until the first show, so showing both sides and giving them their widths
  // happens once and later widths chosen by the user stay.
  if (FSplitter) {
    dpWizard->show();
    pcPreview->show();
    FSplitter->setSizes({320, 900});
    FSplitter = nullptr;
  }
  TCustomPageForm::showEvent(AnEvent);
  // A show that comes from the window system, such as a restore after minimising, must not go on:
  // FormShow would reset everything the user has entered.
  if (AnEvent->spontaneous()) return;
  // Errors stop here, inside the event, and reach the user as the application shows them.
  try {
    FormShow();
  } catch (...) {
    TApplicationExceptions::HandleCurrentException();
  }
}

void TOVLReportForm::hideEvent(QHideEvent* AnEvent) {
  // Blocks until the worker has ended. There is no test for spontaneous events here, so a hide
  // coming from the window system stops the build too.
  StopBuild();
  TCustomPageForm::hideEvent(AnEvent);
}

// Runs at each show by the application, not just the first: it returns to the first settings page
// and the report tab and puts the default values back.
void TOVLReportForm::FormShow() {
  Init();
  pcPreview->setCurrentWidget(tsReport);
  SelectParameter(0);
  // Keeps the chart tab out of reach on a page without a chart handler, for which
  // PreviewTabChanged would raise an error.
  pcPreview->setTabVisible(pcPreview->indexOf(tsChart), ChartReport() != nullptr);
  btnEditTemplate->setVisible(true);
  btnEditChartTemplate->setVisible(true);
  ReportPreview()->SetOnEdit(Guarded(&TOVLReportForm::EditTemplate));
  ChartPreview()->SetOnEdit(Guarded(&TOVLReportForm::EditChartTemplate));
  ResetControls();
  // Comes after the reset, so the changeable pages are told of the load when all pages already
  // hold their default values.
  for (const auto& info : FSettingsPageInfos)
    if (info->FSettingsPage->IsChangeable()) info->FSettingsPage->PageLoaded();
}

// If the box for values that are no longer actual was off, setting it fires AllowNotActualChanged,
// which passes the new state to the handler and the pages before they are reset.
void TOVLReportForm::ResetControls() {
  const TOVLWaitCursor cursor;
  chkCalcWithNeedCorrect->setChecked(true);
  chkAllowNotActual->setChecked(true);
  for (const auto& info : FSettingsPageInfos) info->FSettingsPage->ResetControls();
  // A separate loop: a page marked for update while another one is being reset has its mark
  // cleared as well.
  for (const auto& info : FSettingsPageInfos) info->FSettingsPage->SetIsNeedUpdate(false);
}

// Init comes before the reload so that pages exist to be marked afterwards, even if the form has
// not been shown yet.
void TOVLReportForm::UpdateData(bool AReloadFromDatabase) {
  TCustomPageForm::UpdateData(AReloadFromDatabase);
  Init();
  // A reload frees items a running build may be reading.
  StopBuild();
  DoUpdateData(AReloadFromDatabase, [] {
    if (auto* cards = ClassifiersController()->Get<TOVLEventCards>()) cards->Update();
  });
  for (const auto& info : FSettingsPageInfos) info->FSettingsPage->SetIsNeedUpdate(true);
}

void TOVLReportForm::RefreshBooks() {
  UpdateData(true);
  // Resets the pages only. Unlike the form's ResetControls, this keeps the two check boxes and
  // leaves the update marks that UpdateData has just set.
  for (const auto& info : FSettingsPageInfos) info->FSettingsPage->ResetControls();
}

// Selects a row and shows its page. An index outside the list is ignored, so row 0 of an empty
// list is harmless to ask for.
void TOVLReportForm::SelectParameter(int AnIndex) {
  if (AnIndex < 0 || AnIndex >= lbParameters->count()) return;
  {
    // With the signal blocked, ParameterClicked runs exactly once from the call below, also when
    // the row was already current and no signal would come.
    const QSignalBlocker blocker(lbParameters);
    lbParameters->setCurrentRow(AnIndex);
  }
  ParameterClicked();
}

void TOVLReportForm::ParameterClicked() {
  const QListWidgetItem* item = lbParameters->currentItem();
  // The page index comes from the item and not from its row, since the list may show only some of
  // the pages. Without a current item it is -1 and nothing happens.
  const int index = item ? item->data(Qt::UserRole).toInt() : -1;
  if (index < 0 || index >= static_cast<int>(FSettingsPageInfos.size())) return;
  TReportSettingsPageInfo* info = FSettingsPageInfos[static_cast<size_t>(index)].get();
  // Brought up to date before it is shown, so the user does not see its former content.
  info->FSettingsPage->UpdateControls();
  pcParameters->setCurrentWidget(info->FTabSheet);
}

bool TOVLReportForm::eventFilter(QObject* AWatched, QEvent* AnEvent) {
  // The parameter list is chosen with the mouse and the wizard buttons only.
  if (AWatched == lbParameters && AnEvent->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(AnEvent)->key();
    // Tab and Shift+Tab pass, or keyboard focus could not leave the list; other keys are
    // swallowed.
    if (key != Qt::Key_Tab && key != Qt::Key_Backtab) return true;
  }
  return TCustomPageForm::eventFilter(AWatched, AnEvent);
}

void TOVLReportForm::NextPage() {
  const int row = lbParameters->currentRow();
  // With three rows, row 2 is the last and the button does nothing. With no current row, the value
  // -1 leads to row 0, or nowhere if the list is empty.
  if (row >= lbParameters->count() - 1) return;
  SelectParameter(row + 1);
}

void TOVLReportForm::PriorPage() {
  const int row = lbParameters->currentRow();
  // Covers the first row and also -1, when no row is current.
  if (row <= 0) return;
  SelectParameter(row - 1);
}

void TOVLReportForm::CancelPages() {
  SelectParameter(0);
  ResetControls();
}

void TOVLReportForm::AllowNotActualChanged() {
  const bool allow = chkAllowNotActual->isChecked();
  // Before Init the handler is not touched; Init passes the state of the box itself.
  if (FIsInited)
    if (TOVLReport* handler = Report()) handler->GetReportData()->SetAllowNotActual(allow);
  for (const auto& info : FSettingsPageInfos) info->FSettingsPage->SetAllowNotActual(allow);
  const int row = lbParameters->currentRow();
  if (row >= 0 && row < static_cast<int>(FSettingsPageInfos.size()))
    FSettingsPageInfos[static_cast<size_t>(row)]->FSettingsPage->UpdateControls();
}

// Asks each page, even after one has failed, so the user sees all problems at once. Two failing
// pages with the messages A and B give "A", a line break, "B" and a line break.
bool TOVLReportForm::Validate(QString& AMsg) {
  AMsg.clear();
  bool result = true;
  for (const auto& info : FSettingsPageInfos) {
    QString message;
    if (info->FSettingsPage->Validate(message)) continue;
    AMsg += message + u"\r\n"_s;
    result = false;
  }
  return result;
}

// ---- building ------------------------------------------------------------------------------------------

void TOVLReportForm::LockControls() {
  // Only the first lock disables. With two nested locks the count goes 0, 1, 2, 1, 0, and the
  // controls come back at the last step only.
  if (FControlsLocks++ == 0) EnableControls(false);
}

void TOVLReportForm::UnlockControls() {
  if (--FControlsLocks == 0) EnableControls(true);
}

void TOVLReportForm::EnableControls(bool AnEnabled) {
  dpWizard->setEnabled(AnEnabled);
  pcPreview->setEnabled(AnEnabled);
  // The menu and the application's close control are locked along with the page, as event
  // processing during a build would otherwise let the user act on them. Either service may be
  // absent.
  if (IUIMenuControl* menu = OVLIUIMenuControl()) menu->EnableMenu(AnEnabled);
  if (IApplicationCloseControl* close = OVLApplicationCloseControl()) close->EnableClose(AnEnabled);
}

// Copies the settings into the data and runs Build, returning when it has ended. False means that
// the build was stopped, and the page may then be destroyed: callers must return at once without
// touching members. An error of Build comes out as an exception.
bool TOVLReportForm::FillReportData(TOVLBaseReportData* AReportData) {
  AReportData->SetCalcWithNeedCorrect(chkCalcWithNeedCorrect->isChecked());
  TOVLReportProgressBar* progress = OVLReportProgressBar();
  struct THideProgress {
    // Covers every way out, exceptions included, and reaches the bar through the global function,
    // so it works even when the page is gone.
    ~THideProgress() { OVLReportProgressBar()->HideProgressBar(); }
  } hideProgress;
  progress->ShowProgressBar(u"Загрузка параметров отчета"_s);
  const int count = static_cast<int>(FSettingsPageInfos.size());
  for (int i = 0; i < count; ++i) {
    // With four pages the bar shows 0, 25, 50 and 75. Without pages the loop does not run, so
    // there is no division by zero.
    progress->SetProgress(i * 100 / count);
    QCoreApplication::processEvents();
    FSettingsPageInfos[static_cast<size_t>(i)]->FSettingsPage->FillReportData(AReportData);
  }
  progress->HideProgressBar();
  Report()->OnBeforeBuild();
  progress->ShowProgressBar(u"Формирование данных для отчета"_s);

  // One worker per build; the window thread keeps processing events while it waits.
  auto task = std::make_shared<TBuildTask>();
  task->Data = AReportData;
  // Must precede the start of the worker: a cancel request left by an earlier StopBuild would
  // otherwise apply to the new build.
  AReportData->ResetBuildCancel();
  task->Future = std::async(std::launch::async, [AReportData] { AReportData->Build(); });
  // Lets StopBuild find the build. The local pointer keeps the task alive after StopBuild has
  // taken the member away.
  FBuildReportTask = task;
  // Waits in steps of 30 ms and handles events in between. One of those events may hide or destroy
  // the page and so call StopBuild from inside this loop.
  while (task->Future.wait_for(std::chrono::milliseconds(30)) == std::future_status::timeout)
    QCoreApplication::processEvents();
  // The page may be gone by now: only the task's own state is read from here on.
  const bool stopped = task->Stopped;
  // The order of the test matters: when stopped is true, the member is not read, since the page
  // that holds it may no longer exist.
  if (!stopped && FBuildReportTask == task) FBuildReportTask.reset();
  if (stopped) {
    try {
      // Takes the result so that an exception kept in the future ends here.
      task->Future.get();
    } catch (...) {
      // A stopped build shows nothing, its error neither.
    }
    return false;
  }
  // An error of Build is raised here: nothing built so far is shown or exported.
  task->Future.get();
  return true;
}

// Ends the running build, if there is one. Moving the member out first makes a second call, such
// as one from the destructor after a hide, return at once.
void TOVLReportForm::StopBuild() {
  std::shared_ptr<TBuildTask> task = std::move(FBuildReportTask);
  if (!task) return;
  // Set before the wait, so FillReportData finds it as soon as its loop sees the finished future.
  task->Stopped = true;
  task->Data->RequestBuildCancel();
  // Build has no other way to end early; nothing may change the model until it has ended.
  task->Future.wait();
}

void TOVLReportForm::LoadTemplate(TfrxReport* AFrxReport, const QString& ARelativePath) {
  AFrxReport->LoadFromFile(OVLReportTemplateFile(ARelativePath));
}

// A page for a fixed report insists on the memo. A custom page accepts a template without it, and
// the empty name then makes Report fall back to the serviced class.
void TOVLReportForm::ReadReportName(TfrxReport* AFrxReport) {
  TfrxMemoView* memo = FindReportNameMemo(AFrxReport);
  if (!IsCustomReportPage() && !memo) throw Exception(u"В отчёте отсутствует поле ReportName"_s);
  FReportName = memo ? memo->Text().trimmed() : QString();
}

// Empty here: a step that FormReport and ExportToExcel call before they ask Report for its data.
void TOVLReportForm::PrepareForming() {}

QString TOVLReportForm::FormingTemplatePath() { return Report()->GetFastReportPath(); }

QString TOVLReportForm::ExcelTemplatePath() { return Report()->GetFastReportXLSPath(); }

void TOVLReportForm::WriteReportSettings() { OVLUserSettings()->WriteReportSettings(); }

// Validation comes before the lock, so nothing is disabled for invalid settings. The template is
// loaded only after a successful build, so a stopped or failed one leaves the report shown before
// in place.
void TOVLReportForm::FormReport() {
  QString message;
  if (!Validate(message)) {
    OVLShowErrorMessage(message);
    return;
  }
  const TControlsLock lock(this);
  PrepareForming();
  if (!FillReportData(Report()->GetReportData())) return;
  LoadTemplate(FMainReport.get(), FormingTemplatePath());
  // Must come before Report is asked again below, as the name read here may select the handler on
  // a custom page.
  ReadReportName(FMainReport.get());
  WriteReportSettings();
  DoPreview(Report(), FMainReport.get(), false, ReportPreview());
}

// Binds the handler to the loaded template and prepares the pages. With AOnlyPrepare nothing is
// shown, which is how the Excel export gets its pages.
void TOVLReportForm::DoPreview(TOVLReport* AReport, TfrxReport* AFrxReport, bool AOnlyPrepare,
                               TfrxPreviewWidget* APreview) {
  const TOVLWaitCursor cursor;
  const bool isChart = AFrxReport == FChartReport.get();
  // Stays null for the main report and for a page without a chart handler; OVLBindReport accepts
  // that and gets default options.
  TOVLChartDataSet* chartDataSet = isChart && ChartReport() ? ChartReportDataSet() : nullptr;
  OVLBindReport(AReport, AFrxReport, chartDataSet, chartDataSet ? ChartOptions() : TOVLChartOptions());
  // Closed before the prepared pages are cleared, because the window may still be showing them.
  if (FPreviewWindow) FPreviewWindow->close();
  // Nested inside FormReport's lock, but the only one when called from FormChart. The progress
  // callbacks process events while the pages are prepared.
  const TControlsLock lock(this);
  AFrxReport->ClearPrepared();
  AFrxReport->PrepareReport();
  if (!AOnlyPrepare) {
    ShowPreviewWindow(AFrxReport);
    APreview->SetPreparedReport(AFrxReport->PreparedReport());
  }
  APreview->ExportFileName = PageClass() ? PageClass()->Name : QString();
}

void TOVLReportForm::ShowPreviewWindow(TfrxReport* AFrxReport) {
  // The engine's own window first, as the template's preview options ask; closing it shows the report
  // in the page again.
  auto* window = new TfrxPreviewWindow;
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowTitle(PageClass() ? PageClass()->Name : u"VOR"_s);
  // Only the exact text "True" makes the window modal; a missing attribute leaves the rest of the
  // application usable.
  if (AFrxReport->Attribute(u"PreviewOptions.Modal"_s) == u"True"_s)
    window->setWindowModality(Qt::ApplicationModal);
  window->Preview()->ExportFileName = PageClass() ? PageClass()->Name : QString();
  TfrxPreviewWidget* embedded = AFrxReport == FChartReport.get() ? ChartPreview() : ReportPreview();
  QPointer<TfrxPreviewWidget> target(embedded);
  TfrxReport* report = AFrxReport;
  // Using the page as context drops this connection with the page, so the raw report pointer,
  // owned by the page, is not used after it. The preview widget is watched separately through its
  // QPointer.
  connect(window, &QObject::destroyed, this, [target, report] {
    if (target) target->SetPreparedReport(report->PreparedReport());
  });
  window->resize(900, 700);
  window->show();
  // Laid out first, so the page fits the window's width.
  window->Preview()->SetPreparedReport(AFrxReport->PreparedReport());
  window->Preview()->ZoomToWidth();
  FPreviewWindow = window;
}

// Empties the report tab by preparing a cleared report and showing the result. The template in
// FMainReport is lost, so a later run has to load one again.
void TOVLReportForm::HidePreview() {
  FNotShowReportProgress = true;
  struct TRestore {
    bool& Flag;
    // Turns the progress bar back on even if preparing throws; otherwise later reports would be
    // prepared without it.
    ~TRestore() { Flag = false; }
  } restore{FNotShowReportProgress};
  FMainReport->Clear();
  FMainReport->PrepareReport();
  ReportPreview()->SetPreparedReport(FMainReport->PreparedReport());
}

void TOVLReportForm::ExportToExcel() {
  // The old report is cleared before validation, so the preview is empty even if the settings turn
  // out to be invalid or the file dialog is cancelled.
  HidePreview();
  QString message;
  if (!Validate(message)) {
    OVLShowErrorMessage(message);
    return;
  }
  // The controls come back on every way out: cancel, error or done.
  const TControlsLock lock(this);
  const QString pageName = PageClass() ? PageClass()->Name : u"Отчёт"_s;
  // Asked before the build, so cancelling costs no waiting.
  const QString fileName = TFileDialogService::GetSaveFileName(
      {u"Сформировать отчёт в Excel"_s, u"Файлы Excel (*.xlsx)|*.xlsx|All files|*.*"_s, u"xlsx"_s,
       pageName + u".xlsx"_s, true});
  if (fileName.isEmpty()) return;
  PrepareForming();
  if (!FillReportData(Report()->GetReportData())) return;
  LoadTemplate(FMainReport.get(), ExcelTemplatePath());
  // Applied after the template is loaded and before DoPreview prepares the pages, which is when it
  // has to be in force.
  FMainReport->SetEndlessPages();
  ReadReportName(FMainReport.get());
  WriteReportSettings();
  // The preview is hidden while the pages are prepared and exported; the guard below shows it
  // again, also after an error.
  ReportPreview()->setVisible(false);
  struct TShowWorkspace {
    QPointer<TfrxPreviewWidget> Preview;
    ~TShowWorkspace() {
      if (Preview) Preview->setVisible(true);
    }
  } showWorkspace{ReportPreview()};
  DoPreview(Report(), FMainReport.get(), true, ReportPreview());
  TfrxExportToXlsx(FMainReport->PreparedReport(), fileName);
  TOVLUrlService::OpenUrl(QUrl::fromLocalFile(fileName));
  // Clears the pages made for Excel, so they are not left in the report tab.
  HidePreview();
}

// ---- templates -----------------------------------------------------------------------------------------

void TOVLReportForm::OpenDesigner(TfrxReport& AFrxReport) {
  if (DesignerHandler()) {
    DesignerHandler()(AFrxReport);
    return;
  }
  TfrxDesigner designer(AFrxReport, this);
  designer.exec();
}

// Makes a custom report out of the handler's template: asks for a free name, saves a copy under it
// and opens the copy in the designer, so the original template stays unchanged.
void TOVLReportForm::EditTemplate() {
  const QString folder = OVLCustomReportFolder();
  if (!QDir().mkpath(folder)) {
    OVLShowWarningMessage(u"Невозможно создать папку: \""_s + folder + u"\" !"_s);
    return;
  }
  QString name;
  // Repeats until the name is usable: an empty, refused or already taken name asks again, and only
  // cancelling the query leaves without a template.
  for (;;) {
    name.clear();
    if (!OVLInputQuery(u"VOR"_s, u"Введите новое имя для отчёта"_s, name)) return;
    name = name.trimmed();
    if (name.isEmpty()) {
      OVLShowErrorMessage(u"Не задано имя шаблона отчета"_s);
      continue;
    }
    QString error;
    if (!OVLCheckReportTemplateName(name, error)) {
      OVLShowErrorMessage(error);
      continue;
    }
    // The name is appended directly, so this relies on the folder path ending with a separator.
    if (QFileInfo::exists(folder + name + u".fr3"_s)) {
      OVLShowWarningMessage(u"Файл "_s + name + u" уже существует! Задайте другое имя."_s);
      continue;
    }
    break;
  }
  TOVLReport* handler = Report();
  TfrxReport copy;
  LoadTemplate(&copy, handler->GetFastReportPath());
  TfrxMemoView* memo = FindReportNameMemo(&copy);
  if (!memo) throw Exception(u"В отчёте отсутствует поле ReportName"_s);
  // Links the copy to its handler: ReadReportName later reads this text, and Report looks the
  // handler up by it on a custom page.
  memo->SetText(handler->ClassName());
  const QString fileName = folder + name + u".fr3"_s;
  copy.SaveToFile(fileName);
  // The designer works on FMainReport loaded from the new file, not on the local copy, which ends
  // with this method.
  FMainReport->LoadFromFile(fileName);
  OpenDesigner(*FMainReport);
}

// Unlike EditTemplate, this opens the chart handler's own template and makes no copy under a new
// name.
void TOVLReportForm::EditChartTemplate() {
  TOVLReport* chart = ChartReport();
  if (!chart) throw EAssertionFailed(u"Нет обработчика диаграммы"_s);
  LoadTemplate(FChartReport.get(), chart->GetFastReportPath());
  OpenDesigner(*FChartReport);
}

// ---- chart ---------------------------------------------------------------------------------------------

TOVLChartType TOVLReportForm::ChartType() const {
  switch (cbChartType->currentIndex()) {
    case 1:
      return TOVLChartType::HorizontalBar;
    case 2:
      return TOVLChartType::Pie;
    // Takes in index 0 as well as -1, a combo box without a selection.
    default:
      return TOVLChartType::Bar;
  }
}

// Titles and ticks are parallel lists: entry n of each belongs to series or row n of the dataset,
// in the order in which SwapAxes filled the lists.
TOVLChartOptions TOVLReportForm::ChartOptions() const {
  TOVLChartOptions options;
  options.ChartType = ChartType();
  for (int i = 0; i < clbSeries->count(); ++i) {
    options.SeriesTitles.append(clbSeries->item(i)->text());
    options.SeriesEnabled.append(clbSeries->item(i)->checkState() == Qt::Checked);
  }
  for (int i = 0; i < clbRows->count(); ++i) {
    options.RowLabels.append(clbRows->item(i)->text());
    options.RowsEnabled.append(clbRows->item(i)->checkState() == Qt::Checked);
  }
  options.ShowLegend = chkShowLegend->isChecked();
  options.Stacked = chkStacked->isChecked();
  options.ShowMarks = chkShowMarks->isChecked();
  return options;
}

// Runs at each change of tab. Entering the chart tab builds the data and fills the lists, but
// draws nothing; that is left to FormChart.
void TOVLReportForm::PreviewTabChanged() {
  const bool toChart = pcPreview->currentWidget() == tsChart;
  // The settings cannot be changed while the chart tab is open, so the chart stays in step with
  // the data built on entering it. Going back to the report tab enables them again.
  for (const auto& info : FSettingsPageInfos) info->FTabSheet->setEnabled(!toChart);
  if (!toChart) return;
  TOVLReport* chart = ChartReport();
  if (!chart) throw EAssertionFailed(u"Нет обработчика диаграммы"_s);
  QString message;
  // Leaves silently; the user gets the message when pressing the button that forms the chart.
  if (!Validate(message)) return;
  btnFormChart->setEnabled(false);
  btnEditChartTemplate->setEnabled(false);
  struct TEnable {
    // Guarded pointers, because the page and its buttons may be destroyed while FillReportData
    // processes events, and this destructor still runs afterwards.
    QPointer<QPushButton> A;
    QPointer<QPushButton> B;
    ~TEnable() {
      if (A) A->setEnabled(true);
      if (B) B->setEnabled(true);
    }
  } enable{btnFormChart, btnEditChartTemplate};
  LoadTemplate(FChartReport.get(), chart->GetFastReportPath());
  const int row = lbParameters->currentRow();
  if (row >= 0 && row < static_cast<int>(FSettingsPageInfos.size()))
    FSettingsPageInfos[static_cast<size_t>(row)]->FSettingsPage->UpdateControls();
  // The report's data is built first and the chart's second; if either build is stopped, the rest
  // is skipped.
  if (!FillReportData(Report()->GetReportData())) return;
  if (!FillReportData(chart->GetReportData())) return;
  WriteReportSettings();
  SwapAxes();
}

// Refills the series and row lists from the chart dataset, both on entering the tab and when the
// axes box is toggled. No data is built again.
void TOVLReportForm::SwapAxes() {
  if (!ChartReport()) return;
  TOVLChartDataSet* dataSet = ChartReportDataSet();
  // Set before the lists are read, so that titles, labels and counts come from the chosen
  // orientation.
  dataSet->SetSwapAxesFlag(chkSwapAxes->isChecked());
  // Setting a check state emits itemChanged; the flag makes SeriesItemChanged ignore these
  // changes.
  FUpdatingChartLists = true;
  clbSeries->clear();
  for (int i = 0; i < dataSet->GetSeriesCount(); ++i) {
    auto* item = new QListWidgetItem(dataSet->GetSeriesTitle(i), clbSeries);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // For a pie only the first series starts ticked: three series give on, off, off. For bars all
    // of them are on.
    item->setCheckState(i == 0 || ChartType() != TOVLChartType::Pie ? Qt::Checked : Qt::Unchecked);
  }
  clbRows->clear();
  for (int i = 0; i < dataSet->GetRowCount(); ++i) {
    auto* item = new QListWidgetItem(dataSet->GetRowLabel(i), clbRows);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
  }
  FUpdatingChartLists = false;
}

// For a pie, ticks of off, on, on become off, on, off; if none was ticked, none is afterwards.
// Going back to bars ticks all series again, whatever was chosen before.
void TOVLReportForm::ChartTypeChanged() {
  const bool pie = ChartType() == TOVLChartType::Pie;
  // Stacking is not offered for a pie; the box keeps its state for the return to bars.
  chkStacked->setEnabled(!pie);
  FUpdatingChartLists = true;
  bool firstTicked = false;
  for (int i = 0; i < clbSeries->count(); ++i) {
    QListWidgetItem* item = clbSeries->item(i);
    if (!pie) {
      item->setCheckState(Qt::Checked);
      continue;
    }
    // A pie shows one series: the first one ticked stays.
    const bool keep = !firstTicked && item->checkState() == Qt::Checked;
    firstTicked = firstTicked || keep;
    item->setCheckState(keep ? Qt::Checked : Qt::Unchecked);
  }
  FUpdatingChartLists = false;
}

// Makes the ticks act like radio buttons for a pie: ticking one series unticks the others.
// Unticking the only one is allowed and leaves none.
void TOVLReportForm::SeriesItemChanged(QListWidgetItem* AnItem) {
  if (FUpdatingChartLists || ChartType() != TOVLChartType::Pie || AnItem->checkState() != Qt::Checked) return;
  // Without the flag, each change below would enter this method again through the signal.
  FUpdatingChartLists = true;
  for (int i = 0; i < clbSeries->count(); ++i)
    if (clbSeries->item(i) != AnItem) clbSeries->item(i)->setCheckState(Qt::Unchecked);
  FUpdatingChartLists = false;
}

// Draws the chart from the data that PreviewTabChanged built on entering the tab, with the ticks
// and options as they stand now. It does not run Build itself.
void TOVLReportForm::FormChart() {
  QString message;
  if (!Validate(message)) {
    OVLShowErrorMessage(message);
    return;
  }
  TOVLReport* chart = ChartReport();
  if (!chart) return;
  // Loaded afresh each time: binding replaces the chart's series, and the template series must be
  // there again to take the format from.
  LoadTemplate(FChartReport.get(), chart->GetFastReportPath());
  WriteReportSettings();
  DoPreview(chart, FChartReport.get(), false, ChartPreview());
}
