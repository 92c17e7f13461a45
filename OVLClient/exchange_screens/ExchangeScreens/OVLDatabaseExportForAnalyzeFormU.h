#pragma once

// The page "Преобразование данных" of Администрирование: which event cards go to the database for
// analysis (the settings pages of the report framework, in a wizard) and where that database is (the
// connection page embedded without its apply button). "Преобразовать" starts the export on its worker;
// until its end is reported the page's controls, the main menu and closing the program are off, so that
// no book changes under the worker and no second export starts.
//
//   TCustomPageForm::Register<TDatabaseExportForAnalyzeForm>();   // RegisterDatabaseExportForAnalyzePage()
//
// Window thread only.

#include "Export/OVLDatabaseExportServiceU.h"
#include "Reports/OVLReportSettingsPageHostU.h"
#include "Shell/PageFormsU.h"

#include <memory>
#include <vector>

class QCheckBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QStackedWidget;
class TOVLConnectionPageForm;

class TDatabaseExportForAnalyzeForm final : public TCustomPageForm {
  OVL_CLASS(TDatabaseExportForAnalyzeForm)
 public:
  explicit TDatabaseExportForAnalyzeForm(QWidget* AParent = nullptr);
  ~TDatabaseExportForAnalyzeForm() override;

  static QString GetName();
  static TClass GetPageFormGroupClass() { return TOVLAdministrationPageFormGroup::ClassInfo(); }
  static QString ResourceID() { return QStringLiteral("IDB_DATABASE_EXPORT_FOR_ANALYZE_PAGE_32X32"); }

  void UpdateData(bool AReloadFromDatabase) override;

  void ResetControls();
  void UpdateControls();
  // The actions of the buttons.
  void NextPage();
  void PriorPage();
  void CancelPages();
  void Export();
  // Every settings page's check; the failing pages' messages, each followed by a line break.
  bool Validate(QString& AMessage);
  // The settings of what the pages show now.
  std::shared_ptr<IDatabaseExportForAnalyzeSettings> BuildSettings();

  bool IsExportRunning() const { return FService->IsRunning(); }
  TOVLConnectionPageForm* ConnectionForm() const { return FConnectionForm; }
  IReportSettingsPage* SettingsPage(int AnIndex) const { return FPages.at(size_t(AnIndex)).Page; }
  int SettingsPageCount() const { return static_cast<int>(FPages.size()); }
  int CurrentPageIndex() const;

 protected:
  void showEvent(QShowEvent* AnEvent) override;

 private:
  struct TPageEntry {
    QWidget* Tab = nullptr;
    IReportSettingsPage* Page = nullptr;
  };
  void Init();
  void SelectPage(int AnIndex);
  void EnableControls(bool AnEnabled);
  void ExportDone(const std::shared_ptr<IAsyncResult>& AResult);

  std::shared_ptr<IDatabaseExportForAnalyzeService> FService;
  std::vector<TPageEntry> FPages;
  bool FIsInited = false;

  QGroupBox* gbParameters;
  QListWidget* lbParameters;
  QGroupBox* gbValues;
  QStackedWidget* pcParameters;
  QPushButton* btnPrior;
  QPushButton* btnNext;
  QPushButton* btnCancel;
  QCheckBox* chkCalcWithNeedCorrect;
  QPushButton* btnExport;
  QGroupBox* gbConnection;
  TOVLConnectionPageForm* FConnectionForm = nullptr;
};

// Registers the page; the preparers and processors of its export come with the exchange classes.
void RegisterDatabaseExportForAnalyzePage();
