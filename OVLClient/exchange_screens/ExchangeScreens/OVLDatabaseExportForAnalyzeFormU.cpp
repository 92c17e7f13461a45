/*
 * Builds a wizard of report settings pages beside a connection form and runs one database export
 * from what they hold. The settings pages are made once, on the first show or the first data
 * update, whichever comes earlier. FPages, the rows of lbParameters and the tabs of pcParameters
 * are filled in step, so one index serves all three. An export goes from the check of the pages
 * through one report data object to the service, together with the connection string; the
 * service's callback then leads to ExportDone, which lifts the lock set at the start.
 */
#include "ExchangeScreens/OVLDatabaseExportForAnalyzeFormU.h"

#include "Common/OVLConnectionSettingsU.h"
#include "Common/OVLCoreU.h"
#include "Common/OVLMessagesU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "Reports/OVLBaseReportDataU.h"
#include "Shell/OVLConnectionPageFormU.h"
#include "Shell/OVLMenuServiceU.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TDatabaseExportForAnalyzeForm, TCustomPageForm)

namespace {

// The order here is the order of the wizard: Init makes the pages from it one by one, so rspDate
// gets index 0 and rspSecondEquipment index 5.
const TOVLReportSettingsPageTypeList& PageKinds() {
  static const TOVLReportSettingsPageTypeList kinds = {
      rspDate, rspVoltage, rspGroupViewExport, rspRegistrationGroup, rspExecution, rspSecondEquipment};
  return kinds;
}

}  // namespace

QString TDatabaseExportForAnalyzeForm::GetName() { return u"Преобразование данных"_s; }

// Makes only the fixed widgets and the service. The list and the stack stay empty until Init, so
// SettingsPageCount() is 0 and the buttons that move between pages do nothing before it.
TDatabaseExportForAnalyzeForm::TDatabaseExportForAnalyzeForm(QWidget* AParent)
    : TCustomPageForm(AParent), FService(CreateDatabaseExportForAnalyzeService()) {
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout();
  layout->addLayout(top, 1);

  gbParameters = new QGroupBox(u" Параметры "_s, this);
  gbParameters->setObjectName(u"gbParameters"_s);
  auto* parametersLayout = new QVBoxLayout(gbParameters);
  lbParameters = new QListWidget(gbParameters);
  lbParameters->setObjectName(u"lbParameters"_s);
  parametersLayout->addWidget(lbParameters);
  top->addWidget(gbParameters, 1);

  gbValues = new QGroupBox(u" Значения параметров "_s, this);
  gbValues->setObjectName(u"gbValues"_s);
  auto* valuesLayout = new QVBoxLayout(gbValues);
  pcParameters = new QStackedWidget(gbValues);
  pcParameters->setObjectName(u"pcParameters"_s);
  valuesLayout->addWidget(pcParameters, 1);
  auto* wizardButtons = new QHBoxLayout();
  chkCalcWithNeedCorrect = new QCheckBox(u"С учетом требующих корректировки"_s, gbValues);
  chkCalcWithNeedCorrect->setObjectName(u"chkCalcWithNeedCorrect"_s);
  wizardButtons->addWidget(chkCalcWithNeedCorrect);
  wizardButtons->addStretch(1);
  btnPrior = new QPushButton(u"Назад"_s, gbValues);
  btnPrior->setObjectName(u"btnPrior"_s);
  btnNext = new QPushButton(u"Далее"_s, gbValues);
  btnNext->setObjectName(u"btnNext"_s);
  btnCancel = new QPushButton(u"Отмена"_s, gbValues);
  btnCancel->setObjectName(u"btnCancel"_s);
  wizardButtons->addWidget(btnPrior);
  wizardButtons->addWidget(btnNext);
  wizardButtons->addWidget(btnCancel);
  valuesLayout->addLayout(wizardButtons);
  top->addWidget(gbValues, 3);

  gbConnection = new QGroupBox(u" Настройки подключения к БД "_s, this);
  gbConnection->setObjectName(u"gbConnection"_s);
  auto* connectionLayout = new QVBoxLayout(gbConnection);
  FConnectionForm = new TOVLConnectionPageForm(gbConnection);
  FConnectionForm->setObjectName(u"ConnectionForm"_s);
  FConnectionForm->SetShowApplyButton(false);
  FConnectionForm->SetUseRealBaseCheck(true);
  FConnectionForm->SetOnTestConnection([](const QString& AConnString, QString& AError) {
    return TOVLConnectionSettings::TestConnection(AConnString, AError);
  });
  connectionLayout->addWidget(FConnectionForm);
  layout->addWidget(gbConnection);

  auto* exportButtons = new QHBoxLayout();
  exportButtons->addStretch(1);
  btnExport = new QPushButton(u"Преобразовать"_s, this);
  btnExport->setObjectName(u"btnExport"_s);
  exportButtons->addWidget(btnExport);
  layout->addLayout(exportButtons);

  // The row can be -1 when the list has no current item, hence the check before it is used as an
  // index.
  connect(lbParameters, &QListWidget::currentRowChanged, this, [this](int ARow) {
    if (ARow >= 0 && ARow < SettingsPageCount()) SelectPage(ARow);
  });
  connect(btnPrior, &QPushButton::clicked, this, [this] { PriorPage(); });
  connect(btnNext, &QPushButton::clicked, this, [this] { NextPage(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { CancelPages(); });
  connect(btnExport, &QPushButton::clicked, this, [this] { Export(); });
}

TDatabaseExportForAnalyzeForm::~TDatabaseExportForAnalyzeForm() = default;

// Called from both showEvent and UpdateData, as either may come first; the flag keeps a second
// call from adding the pages again.
void TDatabaseExportForAnalyzeForm::Init() {
  if (FIsInited) return;
  for (const TOVLReportSettingsPageType kind : PageKinds()) {
    TPageEntry entry;
    entry.Tab = new QWidget(pcParameters);
    auto* tabLayout = new QVBoxLayout(entry.Tab);
    tabLayout->setContentsMargins(0, 0, 0, 0);
    pcParameters->addWidget(entry.Tab);
    entry.Page = OVLCreateReportSettingsPage(kind, entry.Tab);
    // A page may have no widget, or may have put it into the tab's layout itself; only a widget
    // not yet in the layout is added.
    if (QWidget* page = entry.Page->GetPageWidget(); page && tabLayout->indexOf(page) < 0)
      tabLayout->addWidget(page);
    lbParameters->addItem(entry.Page->GetCaption());
    FPages.push_back(entry);
  }
  // Every caption in full, without a scroll bar.
  lbParameters->setMinimumWidth(lbParameters->sizeHintForColumn(0) + 2 * lbParameters->frameWidth() + 8);
  // A second pass, once all pages exist: a page may follow one that stands after it in the list.
  // Only changeable pages are followed.
  for (const TPageEntry& dependent : FPages) {
    const TOVLReportSettingsPageTypes followed = dependent.Page->GetDependedOnPageTypes();
    for (const TPageEntry& other : FPages)
      if (followed.Contains(other.Page->GetSettingsPageType()) && other.Page->IsChangeable())
        dependent.Page->AddDependingOnPage(other.Page);
  }
  FIsInited = true;
}

void TDatabaseExportForAnalyzeForm::showEvent(QShowEvent* AnEvent) {
  TCustomPageForm::showEvent(AnEvent);
  // A spontaneous show comes from the window system, for instance when a minimized window is
  // restored; going on would throw away what the user has entered.
  if (AnEvent->spontaneous()) return;
  Init();
  // The working server, login and password, with no database chosen yet.
  const QString working = OVLCore()->GetConnectionString();
  const TDBProvider provider = TOVLConnectionSettings::GetProvider(working);
  const auto value = [&](const QString& AKey) {
    return TOVLConnectionSettings::GetValueFromConnectionString(working, AKey);
  };
  // Only a PostgreSQL connection lends its server and login; for any other provider the form
  // starts as an empty SQLite one.
  if (provider == TDBProvider::PostgreSQL)
    FConnectionForm->SetConnectionSettings(value(u"Data Source"_s), QString(), value(u"User ID"_s),
                                           value(u"Password"_s), provider);
  else
    FConnectionForm->SetConnectionSettings(QString(), QString(), QString(), QString(), TDBProvider::SQLite);
  ResetControls();
  // Comes after ResetControls, so the pages load over their default state, and before SelectPage,
  // which updates the first page's controls.
  for (const TPageEntry& entry : FPages)
    if (entry.Page->IsChangeable()) entry.Page->PageLoaded();
  SelectPage(0);
}

void TDatabaseExportForAnalyzeForm::UpdateData(bool AReloadFromDatabase) {
  // A reload frees the cards the running export reads.
  if (AReloadFromDatabase && IsExportRunning()) return;
  DoUpdateData(AReloadFromDatabase, [] {
    if (auto* cards = ClassifiersController()->Get<TOVLEventCards>()) cards->Update();
  });
  Init();
  // Only marks the pages as outdated. ResetControls takes the marks off again.
  for (const TPageEntry& entry : FPages) entry.Page->SetIsNeedUpdate(true);
}

void TDatabaseExportForAnalyzeForm::ResetControls() {
  // Every card by default, as in the reports.
  chkCalcWithNeedCorrect->setChecked(true);
  for (const TPageEntry& entry : FPages) entry.Page->ResetControls();
  // A loop of its own, after every page has been reset: a mark that one page's reset sets on
  // another is cleared too.
  for (const TPageEntry& entry : FPages) entry.Page->SetIsNeedUpdate(false);
}

void TDatabaseExportForAnalyzeForm::UpdateControls() {
  for (const TPageEntry& entry : FPages) entry.Page->UpdateControls();
}

int TDatabaseExportForAnalyzeForm::CurrentPageIndex() const { return pcParameters->currentIndex(); }

// The one way to change the page, for the list, the buttons and the code alike. The page's
// controls are updated before its tab is brought up.
void TDatabaseExportForAnalyzeForm::SelectPage(int AnIndex) {
  if (AnIndex < 0 || AnIndex >= SettingsPageCount()) return;
  FPages[size_t(AnIndex)].Page->UpdateControls();
  pcParameters->setCurrentWidget(FPages[size_t(AnIndex)].Tab);
  // Without the blocker setCurrentRow would emit currentRowChanged and enter SelectPage a second
  // time for the same page.
  const QSignalBlocker blocker(lbParameters);
  lbParameters->setCurrentRow(AnIndex);
}

void TDatabaseExportForAnalyzeForm::NextPage() {
  // With six pages the last move is from 4 to 5; at 5 the call does nothing. Before Init the test
  // is -1 < -1, which fails as well.
  if (CurrentPageIndex() < SettingsPageCount() - 1) SelectPage(CurrentPageIndex() + 1);
}

void TDatabaseExportForAnalyzeForm::PriorPage() {
  if (CurrentPageIndex() > 0) SelectPage(CurrentPageIndex() - 1);
}

// Returns to the first page and the default settings; the connection form keeps its values.
void TDatabaseExportForAnalyzeForm::CancelPages() {
  SelectPage(0);
  ResetControls();
}

// Export turns everything off and ExportDone turns it on again, so each call with false needs a
// later one with true. The menu and close controls may be absent.
void TDatabaseExportForAnalyzeForm::EnableControls(bool AnEnabled) {
  gbParameters->setEnabled(AnEnabled);
  gbValues->setEnabled(AnEnabled);
  gbConnection->setEnabled(AnEnabled);
  btnExport->setEnabled(AnEnabled);
  // The worker reads the books without locks: no other page may change them until it ends.
  if (IUIMenuControl* menu = OVLIUIMenuControl()) menu->EnableMenu(AnEnabled);
  if (IApplicationCloseControl* close = OVLApplicationCloseControl()) close->EnableClose(AnEnabled);
}

bool TDatabaseExportForAnalyzeForm::Validate(QString& AMessage) {
  AMessage.clear();
  for (const TPageEntry& entry : FPages) {
    QString message;
    // The line break is added even to an empty message, so a failing page always makes AMessage
    // non-empty and the result false. Two failures "A" and "B" give "A\r\nB\r\n".
    if (!entry.Page->Validate(message)) AMessage += message + u"\r\n"_s;
  }
  return AMessage.isEmpty();
}

std::shared_ptr<IDatabaseExportForAnalyzeSettings> TDatabaseExportForAnalyzeForm::BuildSettings() {
  // SelectPage updates only the page it opens, so pages the user never visited are brought up to
  // date here before their values are taken.
  UpdateControls();
  TOVLBaseReportData reportData;
  reportData.SetCalcWithNeedCorrect(chkCalcWithNeedCorrect->isChecked());
  for (const TPageEntry& entry : FPages) entry.Page->FillReportData(&reportData);
  return CreateDatabaseExportForAnalyzeSettings(reportData);
}

void TDatabaseExportForAnalyzeForm::Export() {
  if (FService->IsRunning()) return;
  // The target is emptied whatever is selected: a period without an end would leave it empty.
  QString message;
  if (!Validate(message)) {
    OVLShowErrorMessage(message);
    return;
  }
  const auto settings = BuildSettings();
  const QString target = FConnectionForm->GetConnectionString();
  // When the service refuses to start, the controls stay on. The callback has to arrive after this
  // call returns: run inside it, ExportDone would enable the controls first and the line below
  // would leave them off.
  if (!FService->ExportDatabase(
          target, settings, [this](const std::shared_ptr<IAsyncResult>& AResult) { ExportDone(AResult); }))
    return;
  EnableControls(false);
}

void TDatabaseExportForAnalyzeForm::ExportDone(const std::shared_ptr<IAsyncResult>& AResult) {
  // Done before the outcome is looked at, so a failed export unlocks the page, the menu and
  // closing just as a finished one does.
  EnableControls(true);
  if (AResult->GetIsCompleted())
    OVLShowInfoMessage(u"Экспорт базы данных завершен."_s);
  else
    OVLShowErrorMessage(u"Экспорт базы данных не завершен. \r\n"_s + AResult->GetErrorMessage());
}

void RegisterDatabaseExportForAnalyzePage() { TCustomPageForm::Register<TDatabaseExportForAnalyzeForm>(); }
