/*
 * Brings up a fresh main window for each test and keeps the page under test as a plain pointer
 * beside it. The suite set-up registers the page and helper types first, because SetUp activates
 * the page by its class. SetUp reads the books and empties the undo stack before the window
 * exists, and TearDown drops the window before the base fixture is taken down. When nothing is
 * installed SetUp stops early, so both pointers stay null and tests must check IsInstalled().
 */
#pragma once

// A main window with one reference-book page and its command set registered and the page active, over
// a seeded database: the commands run as the toolbar runs them.

#include "OVLUndoControllerU.h"
#include "Shell/OVLMainFormU.h"
#include "Shell/OVLPageFormControllerU.h"
#include "Shell/OVLShellRegistrationU.h"
#include "support/OVLTestInstallation.h"

#include <QSqlQuery>

#include <memory>

template <class TPage, class THelper>
class TPageCommandsTest : public TOVLInstallationTest {
 protected:
  using TOVLInstallationTest::TOVLInstallationTest;
  static void SetUpTestSuite() {
    TOVLInstallationTest::SetUpTestSuite();
    RegisterShellClasses();
    TCustomPageForm::Register<TPage>();
    TCustomUIHelper::Register<THelper>();
  }
  void SetUp() override {
    TOVLInstallationTest::SetUp();
    if (!IsInstalled()) return;
    ReadBooks();
    OVLUndoController()->Clear();
    FWindow = std::make_unique<TMainForm>();
    FWindow->resize(1000, 700);
    FWindow->show();
    OVLPageFormController()->ActivatePage(TPage::ClassInfo());
    FPage = dynamic_cast<TPage*>(OVLPageFormController()->GetActivePage());
  }
  void TearDown() override {
    if (FWindow) FWindow->close();
    FWindow.reset();
    TOVLInstallationTest::TearDown();
  }
  TCustomContextCommand* Command(const QUuid& AnID) {
    TCustomContextCommand* command = nullptr;
    OVLPageFormController()->GetCommandsRoot()->FindCommand(AnID, command);
    return command;
  }
  // Returns -1 when the query yields no row, so a failed count cannot pass for an empty table.
  int RowCount(const QString& ATable) {
    QSqlQuery rows = Connection().Exec(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(ATable), {});
    return rows.next() ? rows.value(0).toInt() : -1;
  }

  std::unique_ptr<TMainForm> FWindow;
  TPage* FPage = nullptr;
};
