#pragma once

// The page "Соединение с БД": the database the client works on. The user picks SQLite (a database file)
// or PostgreSQL (server, database, login, password); the page shows the resulting connection string with
// the password masked, tests it and applies it. Applying saves the string and restarts the program, so
// that nothing read from the previous database stays in memory.
//
// The export for analysis embeds the same page as its target-database form:
//
//   auto* target = new TOVLConnectionPageForm(this);
//   target->SetShowApplyButton(false);
//   target->SetUseRealBaseCheck(true);   // warns when the target is the client's own database
//   target->SetOnTestConnection([](const QString& AConnString, QString& AError) { ... });
//   target->GetConnectionString();       // with the password
//   target->IsRealBaseSelected();        // the export refuses to empty it
//
// Window thread only.

#include "Common/OVLConnectionSettingsU.h"
#include "Shell/PageFormsU.h"

#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

class TOVLConnectionPageForm final : public TCustomPageForm {
  OVL_CLASS(TOVLConnectionPageForm)
 public:
  // Tests a connection string: True, or False and the error message (it begins with a line break).
  using TOnTestConnectionFunc = std::function<bool(const QString& AConnString, QString& AErrorMessage)>;

  explicit TOVLConnectionPageForm(QWidget* AParent = nullptr);

  static TClass ServicedClass() { return TOVLConnectionSettings::ClassInfo(); }
  static QString GetName();
  static TClass GetPageFormGroupClass() { return TOVLAdministrationPageFormGroup::ClassInfo(); }
  static QString ResourceID();
  static int SortOrder() { return 0; }

  void UpdateData(bool AReloadFromDatabase) override;
  void UpdateUI() override {}

  // The four values of a server database; AProvider chooses the kind (for SQLite AServerName is the file).
  void SetConnectionSettings(const QString& AServerName, const QString& ADatabaseName, const QString& ALogin,
                             const QString& APassword, TDBProvider AProvider = TDBProvider::PostgreSQL);
  void SetShowApplyButton(bool AValue);
  void SetUseRealBaseCheck(bool AValue);
  void SetOnTestConnection(TOnTestConnectionFunc AValue) { FOnTestConnection = std::move(AValue); }
  // The full string of the page, with the password.
  QString GetConnectionString() const { return FConnectionString; }
  static QString GetValueFromConnectionString(const QString& AConnString, const QString& AKeyToFind) {
    return TOVLConnectionSettings::GetValueFromConnectionString(AConnString, AKeyToFind);
  }
  // The real-base check is on and the page names the database the client works on.
  bool IsRealBaseSelected() const;

  // The actions of the page's buttons.
  void CheckConnection();
  void Apply();

 private:
  TDBProvider Provider() const;
  void ConnectionChanged();
  void ValidateForRealBD();
  void ChooseFile();

  QComboBox* cbProvider;
  QLineEdit* edtConnectionString;
  QLabel* lblFileName;
  QLineEdit* edtFileName;
  QToolButton* btnChooseFile;
  QLabel* lblServerName;
  QLineEdit* edtServerName;
  QLabel* lblLogin;
  QLineEdit* edtLogin;
  QLabel* lblPassword;
  QLineEdit* edtPassword;
  QLabel* lblDBName;
  QLineEdit* edtDBName;
  QLabel* lblCEWarning;
  QLabel* lblRealBase1;
  QAction* actCheckConnection;
  QAction* actApply;
  QToolButton* btnApply;

  TDBServerType FConnectionType = dbstExpress;
  bool FShowApplyButton = true;
  TOnTestConnectionFunc FOnTestConnection;
  bool FUseRealBaseCheck = false;
  QString FConnectionString;
  bool FFilling = false;
};
