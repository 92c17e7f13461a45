/*
 * Puts a real report form on top of a small test report and replaces what surrounds it with
 * scripts and recorders. A test first sets the scripts, such as Pages, Inputs or FailingKind, then
 * calls ShowForm; the form reads its page kinds from a static list, and the factory turns each
 * into a fake page. Filling appends to Filled, and building goes to TTestReportData, whose flags
 * choose failure or a wait for cancel. The hooks are process-wide and capture the fixture, so
 * TearDown destroys the form first and then takes each hook out.
 */
#pragma once

// A report page over a test handler: the templates of tests/fixtures/reportform copied into a temporary
// program folder, scripted wizard pages, message boxes, file dialogs, input boxes, designer and URL
// opener, and the progress captions recorded.

#include "Common/MemoryIniFileU.h"
#include "Common/OVLPathsU.h"
#include "Common/OVLUserSettingsU.h"
#include "Reports/OVLInputQueryU.h"
#include "Reports/OVLReportFormU.h"
#include "Reports/OVLReportProgressBarU.h"
#include "Reports/OVLReportTemplatesU.h"
#include "Reports/OVLUserDataSetsU.h"
#include "Shell/OVLMenuServiceU.h"
#include "Shell/OVLShellServicesU.h"

#include "platform/messages/OVLFileDialogService.h"
#include "platform/messages/OVLMessageService.h"
#include "platform/report/OVLReport.h"
#include "platform/report/OVLReportPreview.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

// Build may run on another thread than the test. Fail and WaitForCancel are plain fields, so set
// them before the build starts; read BuildThread once Ended is true.
class TTestReportData final : public TOVLBaseReportData {
  OVL_CLASS(TTestReportData)
 public:
  // A failing build has raised Builds and noted its thread but leaves Ended false, so a test can
  // tell "started and failed" from "not started" and from "finished".
  void Build() override {
    ++Builds;
    BuildThread = QThread::currentThread();
    if (Fail) throw Exception(QStringLiteral("Сбой построения данных"));
    if (WaitForCancel) {
      // If no cancel comes within ten seconds the loop gives up and SawCancel stays false: the
      // test fails instead of hanging.
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (!IsBuildCancelled() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      SawCancel = IsBuildCancelled();
      // A build that checks late: the page must still wait for it.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    // Set as the last step, after the late 300 ms, so a page that did not wait for the build finds
    // it false.
    Ended = true;
  }
  std::atomic<int> Builds{0};
  QThread* BuildThread = nullptr;
  bool Fail = false;
  bool WaitForCancel = false;
  std::atomic<bool> Ended{false};
  std::atomic<bool> SawCancel{false};
};

// Two rows, "Name" and "Value".
class TTestRowsDataSet final : public TOVLUserDataSet {
 public:
  int GetCount() override { return 2; }
  // A name other than "Name" gives the row number counted from 1, so "Value" reads 1 and then 2.
  QVariant GetVar(const QString& AName, int AnIndex) override {
    if (AName == u"Name")
      return AnIndex == 0 ? QStringLiteral("Первая строка") : QStringLiteral("Вторая строка");
    return AnIndex + 1;
  }
};

// The data set is a member handed out by address: it lives as long as the report and must not be
// deleted by the caller. A name other than "Rows" gives null.
class TTestReport final : public TOVLReport {
  OVL_CLASS(TTestReport)
 public:
  QString GetFastReportPath() override { return Path; }
  TClass GetServicedReportDataClass() override { return TTestReportData::ClassInfo(); }
  TfrxUserDataSet* GetUserDataSet(const QString& AName) override {
    return AName == u"Rows" ? &Rows : nullptr;
  }
  int GetUserDataSetCount() override { return 1; }
  TfrxUserDataSet* GetUserDataSetByIndex(int) override { return &Rows; }
  QVariant GetVar(const QString& AName) override {
    // The one variable a test can steer, through the NoData field. Any other name answers "2026",
    // so a template may ask for what it likes.
    if (AName == u"NoData") return NoData;
    return QStringLiteral("2026");
  }
  // Relative to the template root, which SetUp points at the temporary folder. A test may set
  // another path before the report is made.
  QString Path = QStringLiteral("fr/TestReport.fr3");
  QString NoData;
  TTestRowsDataSet Rows;
};

// The chart companion: its dataset 0 views the handler's rows as series "Значение" (and "Номер").
class TTestChartReport final : public TOVLChartReport {
  OVL_CLASS(TTestChartReport)
 public:
  QString GetFastReportPath() override { return QStringLiteral("fr/TestChart.fr3"); }
  TClass GetServicedReportDataClass() override { return TTestReportData::ClassInfo(); }
  TfrxUserDataSet* GetUserDataSet(const QString& AName) override {
    return AName == u"Chart" ? &Chart : nullptr;
  }
  int GetUserDataSetCount() override { return 1; }
  TfrxUserDataSet* GetUserDataSetByIndex(int) override { return &Chart; }
  QVariant GetVar(const QString&) override { return {}; }
  TTestRowsDataSet Rows;
  // Declared after Rows because it takes its address: members are built in this order and
  // destroyed in reverse, so the chart does not outlive its rows. Both series read the column
  // "Value" and so carry the same numbers, 1 and 2.
  TOVLChartDataSet Chart{&Rows,
                         {QStringLiteral("Value"), QStringLiteral("Value")},
                         {QStringLiteral("Значение"), QStringLiteral("Номер")},
                         QStringLiteral("Name")};
};

// Serves the same report as TTestReportForm but names a chart class, where the other returns null;
// the pair covers a page with a chart and one without.
class TTestChartReportForm final : public TOVLReportForm {
  OVL_CLASS(TTestChartReportForm)
 public:
  static TClass ServicedClass() { return TTestReport::ClassInfo(); }
  static QString GetName() { return QStringLiteral("Отчёт с диаграммой"); }
  TOVLReportSettingsPageTypeList GetSettingsPages() override { return {rspDate, rspVoltage}; }
  TClass ServicedChartReportClass() override { return TTestChartReport::ClassInfo(); }
};

class TTestReportForm final : public TOVLReportForm {
  OVL_CLASS(TTestReportForm)
 public:
  static TClass ServicedClass() { return TTestReport::ClassInfo(); }
  static QString GetName() { return QStringLiteral("Тестовый отчёт"); }
  TOVLReportSettingsPageTypeList GetSettingsPages() override { return Kinds; }
  TClass ServicedChartReportClass() override { return nullptr; }
  // Static, so shared by all forms of this class. It has to be filled before the form is made;
  // ShowForm clears and refills it.
  static inline TOVLReportSettingsPageTypeList Kinds;
};

// A wizard page that fails with its message when it has one.
class TFakeSettingsPage final : public QWidget, public IReportSettingsPage {
 public:
  // The list AFilled belongs to the caller and must outlive the page; the page itself belongs to
  // its owner widget.
  TFakeSettingsPage(QWidget* AOwner, TOVLReportSettingsPageType AKind, QString ACaption, QString AFailure,
                    QStringList* AFilled)
      : QWidget(AOwner),
        FKind(AKind),
        FCaption(std::move(ACaption)),
        FFailure(std::move(AFailure)),
        FFilled(AFilled) {}
  QWidget* GetPageWidget() override { return this; }
  QString GetCaption() const override { return FCaption; }
  TOVLReportSettingsPageType GetSettingsPageType() const override { return FKind; }
  void ResetControls() override { NeedUpdate = true; }
  // Updates counts real refreshes, not calls: two calls in a row give 1, and a third after
  // ResetControls gives 2.
  void UpdateControls() override {
    if (!NeedUpdate) return;
    ++Updates;
    NeedUpdate = false;
  }
  void SetIsNeedUpdate(bool AValue) override { NeedUpdate = AValue; }
  void SetAllowNotActual(bool AValue) override { AllowNotActual = AValue; }
  bool Validate(QString& AMessage) override {
    // The message is written on success too, so text left by an earlier page does not remain in
    // it.
    AMessage = FFailure;
    return FFailure.isEmpty();
  }
  // The data is not touched; the order of captions in the shared list shows which pages were
  // filled and when.
  void FillReportData(TOVLBaseReportData*) override { FFilled->append(FCaption); }

  bool NeedUpdate = true;
  bool AllowNotActual = false;
  int Updates = 0;

 private:
  TOVLReportSettingsPageType FKind;
  QString FCaption;
  QString FFailure;
  QStringList* FFilled;
};

// The captions the progress window showed, each once in a row, and the positions while loading
// parameters.
struct TProgressRecord {
  QStringList Captions;
  QList<int> LoadingPositions;
};

class TRecordingProgressView final : public IReportProgressView {
 public:
  explicit TRecordingProgressView(TProgressRecord* ARecord) : FRecord(ARecord) {}
  void SetCaption(const QString& ACaption) override {
    // Stored even when the caption is not recorded, since SetPosition depends on the current one:
    // positions under another caption than the loading one are dropped.
    FCaption = ACaption;
    // The general caption is left out and repeats in a row are merged: A, A, B, A is recorded as
    // A, B, A.
    if (ACaption != u"Формирование отчёта" &&
        (FRecord->Captions.isEmpty() || FRecord->Captions.last() != ACaption))
      FRecord->Captions.append(ACaption);
  }
  void SetPosition(int APosition) override {
    if (FCaption == u"Загрузка параметров отчета") FRecord->LoadingPositions.append(APosition);
  }
  void ShowView() override {}
  void HideView() override {}

 private:
  TProgressRecord* FRecord;
  QString FCaption;
};

// The main window's menu and close switches.
class TFakeMenuControl final : public IUIMenuControl, public IApplicationCloseControl {
 public:
  void EnableMenu(bool AnEnabled) override { MenuEnabled = AnEnabled; }
  void EnableClose(bool AnEnabled) override { CloseEnabled = AnEnabled; }
  // Both switches start on, so a test sees false only after the page has turned one off.
  bool MenuEnabled = true;
  bool CloseEnabled = true;
};

class ReportFormFixture : public ::testing::Test {
 protected:
  // An empty Failure makes the page pass validation; any other text makes it fail with that text.
  struct TFakePage {
    QString Caption;
    QString Failure;
  };

  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    Folder = QDir(Dir.path());
    QDir().mkpath(Folder.filePath(QStringLiteral("fr")));
    // The templates are copied, so a test may change or delete them without touching the fixtures
    // that other tests read.
    const QDir fixtures(QStringLiteral(OVL_TEST_FIXTURES "/reportform/fr"));
    for (const QString& name : fixtures.entryList(QDir::Files))
      QFile::copy(fixtures.filePath(name), Folder.filePath(QStringLiteral("fr/") + name));
    OVLSetProgramFolder(Dir.path());
    OVLSetReportTemplateRoot(Dir.path());
    Ini = std::make_unique<TMemoryIniFile>(Folder.filePath(QStringLiteral("OVLClient.ini")));
    // The settings get a bare pointer while the fixture keeps ownership, so TearDown sets it back
    // to null before Ini is destroyed.
    OVLUserSettings()->SetIniFile(Ini.get());
    // Handler() looks the report up by class in the controller, so this must come before any page
    // that needs it.
    TOVLReport::Register<TTestReport>();
    OVLUIMenuServiceRegistrator()->RegisterUIMenuControl(&Menu);
    OVLUIMenuServiceRegistrator()->RegisterApplicationCloseControl(&Menu);
    OVLSetReportSettingsPageFactory([this](TOVLReportSettingsPageType AKind, QWidget* AOwner) {
      // An empty FailingKind equals no kind, so by default no page fails. It is compared at each
      // call and can be set after SetUp.
      if (AKind == FailingKind) throw Exception(QStringLiteral("Не зарегистрирован класс настроек отчёта"));
      // Kinds the test did not name get a page that passes.
      const qsizetype index = PageKinds.indexOf(AKind);
      // PageKinds and Pages run in parallel: with the default pages rspVoltage is found at index 1
      // and gets "Напряжение".
      const TFakePage fake =
          index >= 0 ? Pages.at(index) : TFakePage{QStringLiteral("Страница %1").arg(int(AKind)), {}};
      auto* page = new TFakeSettingsPage(AOwner, AKind, fake.Caption, fake.Failure, &Filled);
      // Only watched here. The owner widget deletes the page, after which the pointer in the list
      // is dead.
      CreatedPages.append(page);
      return page;
    });
    OVLSetInputQueryHandler([this](const QString& ACaption, const QString& APrompt, QString& AValue) {
      Prompts.append(APrompt);
      // Noted before the answer overwrites AValue, so Proposed holds what the page offered and not
      // what the test typed.
      Proposed.append(AValue);
      EXPECT_EQ(ACaption, QStringLiteral("VOR"));
      // No answer left in the queue acts as a cancelled box; each answered box uses up one entry.
      if (Inputs.isEmpty()) return false;
      AValue = Inputs.takeFirst();
      return true;
    });
    TOVLReportForm::SetDesignerHandler([this](TfrxReport& AReport) { Designed.append(AReport.FileName()); });
    TOVLUrlService::SetHandler([this](const QUrl& AUrl) {
      OpenedUrls.append(AUrl);
      return true;
    });
    // Each new view writes to the same record, so captions of several runs in one test follow one
    // another in it.
    TOVLReportProgressBar::SetViewFactory(
        [this] { return std::unique_ptr<IReportProgressView>(new TRecordingProgressView(Progress.get())); });
  }

  // The order matters. The form goes while its handlers still exist, and the progress bar drops
  // its view before the record behind it dies. The hooks are cleared because their lambdas hold
  // this fixture's address and would outlive it.
  void TearDown() override {
    Form.reset();
    TOVLReportProgressBar::ReleaseInstance();
    TOVLReportProgressBar::SetViewFactory({});
    TOVLUrlService::SetHandler({});
    TOVLReportForm::SetDesignerHandler({});
    OVLSetInputQueryHandler({});
    OVLSetReportSettingsPageFactory({});
    OVLUIMenuServiceRegistrator()->RegisterUIMenuControl(nullptr);
    OVLUIMenuServiceRegistrator()->RegisterApplicationCloseControl(nullptr);
    TOVLReport::Unregister<TTestReport>();
    OVLUserSettings()->SetIniFile(nullptr);
    OVLSetReportTemplateRoot({});
    OVLSetProgramFolder({});
  }

  // The form with one wizard page per entry of Pages, shown.
  void ShowForm() {
    PageKinds.clear();
    TTestReportForm::Kinds.clear();
    // Five kinds, taken in order, so Pages may have at most five entries. The n-th entry gets the
    // n-th kind, which is how the factory finds its way back.
    const TOVLReportSettingsPageType kinds[] = {rspDate, rspVoltage, rspEstimation, rspExecution, rspSE};
    for (qsizetype i = 0; i < Pages.size(); ++i) {
      PageKinds.append(kinds[i]);
      TTestReportForm::Kinds.append(kinds[i]);
    }
    CreatedPages.clear();
    Form = std::make_unique<TTestReportForm>();
    Form->SetPageClass(TCustomPageForm::ClassOf<TTestReportForm>());
    Form->resize(1200, 800);
    Form->show();
  }
  // Another page class, shown.
  template <class T>
  std::unique_ptr<T> ShowPage() {
    auto page = std::make_unique<T>();
    page->SetPageClass(TCustomPageForm::ClassOf<T>());
    page->resize(1200, 800);
    page->show();
    return page;
  }

  TTestReport* Handler() const { return OVLReportController()->GetItem<TTestReport>(); }
  // The cast rests on TTestReport naming TTestReportData as its data class; change both together.
  TTestReportData* Data() const { return static_cast<TTestReportData*>(Handler()->GetReportData()); }
  TFakeSettingsPage* PageAt(int AnIndex) const { return CreatedPages.at(AnIndex); }
  // Pages are joined with nothing between them, so a search may match across a page break.
  static QString PageText(const TfrxPreparedReport& AReport) {
    QString text;
    for (int i = 0; i < AReport.PageCount(); ++i) text += AReport.PageText(i);
    return text;
  }
  static QByteArray ReadFile(const QString& AName) {
    QFile file(AName);
    // A file that cannot be opened gives empty bytes, the same as an empty file; check that it
    // exists where the difference matters.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  static void WriteFile(const QString& AName, const QByteArray& AData) {
    QFile file(AName);
    // A failed ASSERT returns from this helper and marks the test failed, but the test body goes
    // on. On success old contents are replaced, and the data is on disk when the helper returns,
    // as the file closes there.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(AData);
  }

  // Members are destroyed from the last to the first, so the folder, declared first, outlasts the
  // ini file, the record and the form.
  QTemporaryDir Dir;
  QDir Folder;
  std::unique_ptr<TMemoryIniFile> Ini;
  TFakeMenuControl Menu;
  TScopedMessageSink Messages;
  TScopedFileDialogSink Files;
  QList<TFakePage> Pages{{QStringLiteral("Период"), {}}, {QStringLiteral("Напряжение"), {}}};
  QList<TOVLReportSettingsPageType> PageKinds;
  std::optional<TOVLReportSettingsPageType> FailingKind;
  QList<TFakeSettingsPage*> CreatedPages;
  QStringList Filled;
  QStringList Inputs;
  QStringList Prompts;
  QStringList Proposed;
  QStringList Designed;
  QList<QUrl> OpenedUrls;
  std::unique_ptr<TProgressRecord> Progress = std::make_unique<TProgressRecord>();
  std::unique_ptr<TTestReportForm> Form;
};

// One static object per class, made on first use, so the pointer itself identifies the class and
// can be compared. Asking for the parent's info inside makes sure that one exists first. Being
// inline, the definition may sit in a header and still give a single object for the whole program.
inline TClass TTestReportData::ClassInfo() {
  static const TClassInfo info(QStringLiteral("TTestReportData"), TOVLBaseReportData::ClassInfo(),
                               TClassInfo::FactoryOf<TTestReportData>());
  return &info;
}
inline TClass TTestReport::ClassInfo() {
  static const TClassInfo info(QStringLiteral("TTestReport"), TOVLReport::ClassInfo(),
                               TClassInfo::FactoryOf<TTestReport>());
  return &info;
}
inline TClass TTestChartReport::ClassInfo() {
  static const TClassInfo info(QStringLiteral("TTestChartReport"), TOVLChartReport::ClassInfo(),
                               TClassInfo::FactoryOf<TTestChartReport>());
  return &info;
}
inline TClass TTestChartReportForm::ClassInfo() {
  static const TClassInfo info(QStringLiteral("TTestChartReportForm"), TOVLReportForm::ClassInfo(),
                               TClassInfo::FactoryOf<TTestChartReportForm>());
  return &info;
}
inline TClass TTestReportForm::ClassInfo() {
  static const TClassInfo info(QStringLiteral("TTestReportForm"), TOVLReportForm::ClassInfo(),
                               TClassInfo::FactoryOf<TTestReportForm>());
  return &info;
}
