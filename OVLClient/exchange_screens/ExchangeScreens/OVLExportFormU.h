#pragma once

// The export page «Экспорт» of Администрирование: one tab per editing reference-book page and the events
// page, each hosting a private instance of that page with the check column «Экспортировать» added to its
// grids and trees. The marks are the exported set of the export helper; the toolbar checks or unchecks
// every shown row of the active tab and writes the marked objects, with everything they refer to, into an
// exchange file.
//
//   OVLPageFormController()->ActivatePage(TOVLExportForm::ClassInfo());   // tabs built, События active
//   TOVLExportItemsChecker::IterateAllItems(ctCheck);                     // the shown rows marked
//   TOVLExportCommand().Execute();                                        // asks the file, writes it
//
// Window thread only; the file is written on a worker while the window stays live.

#include "Export/OVLExportHelperU.h"
#include "Shell/ContextCommandU.h"
#include "Shell/PageFormsU.h"
#include "Shell/UIHelperU.h"

#include <QSet>
#include <QUuid>

class QTabWidget;
class QProgressBar;

inline const QUuid COVLExportCheckAllActionID{u"{9908C119-6C48-4A9D-BFE2-A6A19A791B75}"};
inline const QUuid COVLExportUnCheckAllActionID{u"{48538A47-929E-44C8-A94E-668FDB61EFB8}"};
inline const QUuid COVLExportCommandActionID{u"{6FA2AC24-F9D6-47F5-A1BB-A11ED888A352}"};

class TOVLExportForm final : public TCustomPageForm {
  OVL_CLASS(TOVLExportForm)
 public:
  explicit TOVLExportForm(QWidget* AParent = nullptr);
  ~TOVLExportForm() override;

  static TClass ServicedClass() { return TOVLExportHelper::ClassInfo(); }
  static QString GetName();
  static TClass GetPageFormGroupClass() { return TOVLAdministrationPageFormGroup::ClassInfo(); }
  static QString ResourceID();
  static int SortOrder() { return 1; }

  // Frees the tabs and their pages, then one tab per editing book page in page order, События active.
  void BuildUI();
  // Frees every tab with its hosted page and empties the exported set.
  void ClearPages();
  // Adds the check column to the grids and trees of a hosted page and makes its own columns read-only.
  void AddCheckItem(TCustomPageForm* APage);
  // The tab change: the page of the new tab prepared when shown first, refreshed, the filter applied.
  void UpdateActivePage(bool ATurnFilterOn);
  // The hosted page of the active tab; none without tabs.
  TCustomPageForm* GetCurrentClassifierPage() const;
  TCustomPageForm* GetHostedPage() const override { return GetCurrentClassifierPage(); }
  // Whether the check column was added to the page (it is when its tab was first shown).
  bool IsPagePrepared(const TCustomPageForm* APage) const { return FPrepared.contains(APage); }

  // Builds the tabs on the first call of a showing; a reload then reloads the active hosted page.
  void UpdateData(bool AReloadFromDatabase) override;
  void UpdateUI() override;
  bool IsClassifierChangingPage() const override { return true; }

  // The export of the marked objects: preparation here, the file written on a worker while a progress bar
  // runs and the navigation is locked. True when it was written; false for a blank name.
  bool ExportToFile(const QString& AFileName);

  QTabWidget* pcMain;
  QProgressBar* pbExport;

 protected:
  void closeEvent(QCloseEvent* AnEvent) override;

 private:
  void PreparePage(TCustomPageForm* APage);
  void ApplyFilterPanel(TCustomPageForm* APage, bool ATurnFilterOn);

  QSet<const TCustomPageForm*> FPrepared;
  bool FBuilt = false;
  bool FBuilding = false;
};

enum TOVLCheckType { ctCheck, ctUnCheck };

class TOVLExportItemsChecker final {
 public:
  // Marks (or unmarks) every shown row of the active tab's hosted page; the export page must be active.
  static void IterateAllItems(TOVLCheckType ACheckType);
  // The same on a given hosted page (tests, and the page itself).
  static void IteratePageItems(TCustomPageForm* APage, TOVLCheckType ACheckType);
};

class TOVLExportCheckAllCommand final : public TCustomContextCommand {
 public:
  using TCustomContextCommand::TCustomContextCommand;
  QUuid ActionID() const override { return COVLExportCheckAllActionID; }
  QString ResourceID() const override { return QStringLiteral("IDB_EXPORT_CHECK_16X16"); }
  void Execute() override;

 protected:
  void DoInitialize(int AParam) override;
};

class TOVLExportUnCheckAllCommand final : public TCustomContextCommand {
 public:
  using TCustomContextCommand::TCustomContextCommand;
  QUuid ActionID() const override { return COVLExportUnCheckAllActionID; }
  QString ResourceID() const override { return QStringLiteral("IDB_EXPORT_UNCHECK_16X16"); }
  void Execute() override;

 protected:
  void DoInitialize(int AParam) override;
};

class TOVLExportCommand final : public TCustomContextCommand {
 public:
  using TCustomContextCommand::TCustomContextCommand;
  QUuid ActionID() const override { return COVLExportCommandActionID; }
  QString ResourceID() const override { return QStringLiteral("IDB_EXPORT_16X16"); }
  void Execute() override;

 protected:
  void DoInitialize(int AParam) override;
};

class TOVLExportPageUIHelper final : public TCustomUIHelper {
  OVL_CLASS(TOVLExportPageUIHelper)
 public:
  using TCustomUIHelper::TCustomUIHelper;
  static TClass PairClass() { return TOVLExportHelper::ClassInfo(); }
  void BuildCommands(TCustomContextCommandGroup* ARoot, int AContext) override;
};
