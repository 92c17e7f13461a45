/*
 * Lets the user edit the database connection, test it and make it the program's own. Every edit
 * leads to ConnectionChanged, which rebuilds FConnectionString from the fields of the chosen
 * provider and refreshes the masked preview; testing and applying both work on that string.
 * UpdateData fills the fields from the current settings through SetConnectionSettings, which holds
 * back the change handler until all fields agree. Apply does not reconnect: it tests, saves the
 * new string, shuts the database down and asks for a restart.
 */
#include "Shell/OVLConnectionPageFormU.h"

#include "Common/OVLCoreU.h"
#include "Common/OVLMessagesU.h"
#include "Common/OVLUserSettingsU.h"
#include "Shell/OVLShellServicesU.h"

#include "platform/db/OVLDbConnection.h"  // the core holds a connection
#include "platform/messages/OVLFileDialogService.h"
#include "platform/messages/OVLMessageService.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolButton>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TOVLConnectionPageForm, TCustomPageForm)

namespace {

const QString KNotConnected = u"Соединение с базой данных не установлено."_s;

// The default action supplies the button's text, tooltip, enabled state and click, so those are
// changed on the action. Visibility is not among them, which is why SetShowApplyButton also hides
// the button itself.
QToolButton* ActionButton(QAction* AnAction, QWidget* AParent) {
  auto* button = new QToolButton(AParent);
  button->setDefaultAction(AnAction);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  button->setMinimumWidth(130);
  return button;
}

}  // namespace

QString TOVLConnectionPageForm::GetName() { return u"Соединение с БД"_s; }

QString TOVLConnectionPageForm::ResourceID() { return u"IDB_CONNECTION_PAGE_32X32"_s; }

// Builds every widget in code, row by row. The change handler touches nearly all of them, so it
// must not run before the last one exists; nothing here alters a field after its signal is
// connected, and the first run is the explicit call at the end.
TOVLConnectionPageForm::TOVLConnectionPageForm(QWidget* AParent) : TCustomPageForm(AParent) {
  setObjectName(u"ConnectionForm"_s);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(u"sbMain"_s);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  (new QVBoxLayout(this))->addWidget(scroll);
  auto* body = new QWidget(scroll);
  scroll->setWidget(body);
  auto* grid = new QGridLayout(body);
  grid->setColumnStretch(1, 1);
  grid->setColumnMinimumWidth(1, 360);
  int row = 0;
  // Captures row by reference, so each call fills the next grid line and the later rows continue
  // from the same counter.
  const auto addRow = [&](QLabel* ALabel, QWidget* AnEditor) {
    ALabel->setBuddy(AnEditor);
    grid->addWidget(ALabel, row, 0);
    grid->addWidget(AnEditor, row, 1);
    ++row;
  };
  const auto edit = [&](const char* AName) {
    auto* result = new QLineEdit(body);
    result->setObjectName(QString::fromLatin1(AName));
    connect(result, &QLineEdit::textChanged, this, &TOVLConnectionPageForm::ConnectionChanged);
    return result;
  };

  edtConnectionString = new QLineEdit(body);
  edtConnectionString->setObjectName(u"edtConnectionString"_s);
  edtConnectionString->setReadOnly(true);
  edtConnectionString->setFrame(false);
  edtConnectionString->setFocusPolicy(Qt::ClickFocus);
  edtConnectionString->setStyleSheet(u"QLineEdit { background: rgb(245, 245, 245); }"_s);
  addRow(new QLabel(u"Строка соединения"_s, body), edtConnectionString);

  cbProvider = new QComboBox(body);
  cbProvider->setObjectName(u"cbProvider"_s);
  cbProvider->addItem(u"Сервер PostgreSQL"_s, static_cast<int>(TDBProvider::PostgreSQL));
  cbProvider->addItem(u"Файл базы данных SQLite"_s, static_cast<int>(TDBProvider::SQLite));
  // Connected only after the items are added: the first addItem moves the current index from -1 to
  // 0 and would call the handler while the edits are still uncreated.
  connect(cbProvider, &QComboBox::currentIndexChanged, this, &TOVLConnectionPageForm::ConnectionChanged);
  addRow(new QLabel(u"Вид базы данных"_s, body), cbProvider);

  auto* fileRow = new QWidget(body);
  auto* fileLayout = new QHBoxLayout(fileRow);
  fileLayout->setContentsMargins(0, 0, 0, 0);
  edtFileName = edit("edtFileName");
  btnChooseFile = new QToolButton(fileRow);
  btnChooseFile->setObjectName(u"btnChooseFile"_s);
  btnChooseFile->setText(u"..."_s);
  btnChooseFile->setToolTip(u"Выбрать файл базы данных"_s);
  connect(btnChooseFile, &QToolButton::clicked, this, &TOVLConnectionPageForm::ChooseFile);
  // Adding the edit to this layout moves it from body to fileRow. ConnectionChanged relies on that
  // when it hides the whole row through the edit's parent.
  fileLayout->addWidget(edtFileName, 1);
  fileLayout->addWidget(btnChooseFile);
  lblFileName = new QLabel(u"Файл базы данных SQLite"_s, body);
  addRow(lblFileName, fileRow);
  // addRow made the container the label's buddy; the edit replaces it, as it is the widget that
  // takes input.
  lblFileName->setBuddy(edtFileName);

  lblServerName = new QLabel(u"Имя сервера PostgreSQL"_s, body);
  edtServerName = edit("edtServerName");
  edtServerName->setPlaceholderText(u"сервер[:порт]"_s);
  addRow(lblServerName, edtServerName);
  lblLogin = new QLabel(u"Имя пользователя"_s, body);
  edtLogin = edit("edtLogin");
  addRow(lblLogin, edtLogin);
  lblPassword = new QLabel(u"Пароль пользователя"_s, body);
  edtPassword = edit("edtPassword");
  edtPassword->setEchoMode(QLineEdit::Password);
  addRow(lblPassword, edtPassword);
  lblDBName = new QLabel(u"База данных PostgreSQL"_s, body);
  lblDBName->setObjectName(u"lblDBName"_s);
  edtDBName = edit("edtDBName");
  addRow(lblDBName, edtDBName);

  lblCEWarning = new QLabel(
      u"Этот вид базы данных больше не поддерживается. Необходимо перенастроить программу на работу с "
      "базой данных PostgreSQL или SQLite."_s,
      body);
  lblCEWarning->setObjectName(u"lblCEWarning"_s);
  lblCEWarning->setWordWrap(true);
  lblCEWarning->setStyleSheet(u"color: rgb(192, 0, 0);"_s);
  lblCEWarning->hide();
  grid->addWidget(lblCEWarning, row++, 0, 1, 2);
  lblRealBase1 = new QLabel(u"Внимание! Выбрана боевая база"_s, body);
  lblRealBase1->setObjectName(u"lblRealBase1"_s);
  lblRealBase1->setStyleSheet(u"color: rgb(192, 0, 0); font-weight: bold;"_s);
  lblRealBase1->hide();
  grid->addWidget(lblRealBase1, row++, 0, 1, 2);

  actCheckConnection = new QAction(u"Тест подключения"_s, this);
  actCheckConnection->setObjectName(u"actCheckConnection"_s);
  actCheckConnection->setToolTip(
      u"Проверить возможность подключения к базе данных с указанными настройками"_s);
  connect(actCheckConnection, &QAction::triggered, this, &TOVLConnectionPageForm::CheckConnection);
  actApply = new QAction(u"Применить"_s, this);
  actApply->setObjectName(u"actApply"_s);
  connect(actApply, &QAction::triggered, this, &TOVLConnectionPageForm::Apply);
  auto* buttons = new QHBoxLayout();
  buttons->addWidget(ActionButton(actCheckConnection, body));
  btnApply = ActionButton(actApply, body);
  buttons->addWidget(btnApply);
  buttons->addStretch();
  grid->addLayout(buttons, row++, 0, 1, 2);
  // By now row is one past the buttons; this empty line takes the spare height and keeps the form
  // at the top.
  grid->setRowStretch(row, 1);

  setTabOrder(cbProvider, edtFileName);
  setTabOrder(edtFileName, btnChooseFile);
  setTabOrder(btnChooseFile, edtServerName);
  setTabOrder(edtServerName, edtLogin);
  setTabOrder(edtLogin, edtPassword);
  setTabOrder(edtPassword, edtDBName);
  // The page takes the focus when it is shown: it goes to the first field.
  setFocusProxy(cbProvider);
  // Brings field visibility, the string and the preview into line with the initial choice.
  // PostgreSQL is the first item, so the file row starts hidden.
  ConnectionChanged();
}

// Reads the provider from the item's data, not its position, so the items can be reordered freely.
TDBProvider TOVLConnectionPageForm::Provider() const {
  return static_cast<TDBProvider>(cbProvider->currentData().toInt());
}

// For SQLite, AServerName carries the file path and the other three texts are dropped; for
// PostgreSQL the file field is emptied. Values of one provider therefore never linger in the
// hidden fields of the other.
void TOVLConnectionPageForm::SetConnectionSettings(const QString& AServerName, const QString& ADatabaseName,
                                                   const QString& ALogin, const QString& APassword,
                                                   TDBProvider AProvider) {
  {
    // Each setText below may emit textChanged; without this flag the string would be rebuilt from
    // a mix of old and new values.
    FFilling = true;
    const int index = cbProvider->findData(static_cast<int>(AProvider));
    // A provider missing from the list falls back to the first item. The next line asks the combo
    // box again instead of trusting AProvider, so the fields match what is displayed.
    cbProvider->setCurrentIndex(index < 0 ? 0 : index);
    const bool file = Provider() == TDBProvider::SQLite;
    edtFileName->setText(file ? AServerName : QString());
    edtServerName->setText(file ? QString() : AServerName);
    edtDBName->setText(file ? QString() : ADatabaseName);
    edtLogin->setText(file ? QString() : ALogin);
    edtPassword->setText(file ? QString() : APassword);
    FFilling = false;
  }
  // Called explicitly because the signals were ignored during the fill, and because setting equal
  // values emits none.
  ConnectionChanged();
}

void TOVLConnectionPageForm::ConnectionChanged() {
  if (FFilling) return;
  const bool file = Provider() == TDBProvider::SQLite;
  lblFileName->setVisible(file);
  edtFileName->parentWidget()->setVisible(file);
  for (QWidget* widget : {static_cast<QWidget*>(lblServerName), static_cast<QWidget*>(edtServerName),
                          static_cast<QWidget*>(lblLogin), static_cast<QWidget*>(edtLogin),
                          static_cast<QWidget*>(lblPassword), static_cast<QWidget*>(edtPassword),
                          static_cast<QWidget*>(lblDBName), static_cast<QWidget*>(edtDBName)})
    widget->setVisible(!file);
  // This member holds the real string, password included, and is what testing and applying use.
  // The edit below gets only the masked copy, so never read the string back from it.
  FConnectionString =
      file ? TOVLConnectionSettings::BuildConnectionString(edtFileName->text(), {}, {}, {},
                                                           TDBProvider::SQLite)
           : TOVLConnectionSettings::BuildConnectionString(edtServerName->text(), edtDBName->text(),
                                                           edtLogin->text(), edtPassword->text());
  // The password is never shown in clear.
  edtConnectionString->setText(TOVLConnectionSettings::MaskPasswords(FConnectionString));
  // Shows the start of a long string; setText leaves the cursor at the end.
  edtConnectionString->setCursorPosition(0);
  // Must follow the rebuild, since the check compares the new FConnectionString.
  ValidateForRealBD();
}

void TOVLConnectionPageForm::ChooseFile() {
  const QString name =
      TFileDialogService::GetOpenFileName({u"Файл базы данных"_s,
                                           u"Базы данных SQLite (*.db *.sqlite *.sqlite3);;Все файлы (*)"_s,
                                           {},
                                           edtFileName->text(),
                                           false});
  // An empty name keeps the current path. A different one reaches ConnectionChanged through the
  // edit's textChanged signal.
  if (!name.isEmpty()) edtFileName->setText(name);
}

bool TOVLConnectionPageForm::IsRealBaseSelected() const {
  // Only a live connection is the one the client works on.
  return FUseRealBaseCheck && OVLCore()->GetConnection() &&
         TOVLCore::IsSameDatabase(FConnectionString, OVLCore()->GetConnectionString());
}

void TOVLConnectionPageForm::ValidateForRealBD() { lblRealBase1->setVisible(IsRealBaseSelected()); }

void TOVLConnectionPageForm::SetShowApplyButton(bool AValue) {
  FShowApplyButton = AValue;
  actApply->setVisible(AValue);
  // Hiding is backed by disabling, and Apply also returns early while FShowApplyButton is false.
  actApply->setEnabled(AValue);
  btnApply->setVisible(AValue);
}

void TOVLConnectionPageForm::SetUseRealBaseCheck(bool AValue) {
  FUseRealBaseCheck = AValue;
  if (AValue) lblDBName->setText(lblDBName->text() + u" (укажите пустую БД со структурой)"_s);
  // The flag is part of the check, and no field has changed to trigger it, so the warning is
  // refreshed here.
  ValidateForRealBD();
}

void TOVLConnectionPageForm::UpdateData(bool AReloadFromDatabase) {
  TCustomPageForm::UpdateData(AReloadFromDatabase);
  TOVLConnectionSettings* settings = OVLConnectionSettings();
  // A first start has no string at all: nothing was refused, and the embedded file is what it needs.
  const bool unset = OVLCore()->GetConnectionString().trimmed().isEmpty();
  // The warning needs a non-blank string of a type other than dbstExpress. A string of spaces
  // counts as unset and shows no warning.
  lblCEWarning->setVisible(!unset && OVLCore()->GetConnectionType() != dbstExpress);
  if (OVLCore()->GetConnectionType() == dbstExpress) {
    SetConnectionSettings(settings->GetDataSource(), settings->GetDBName(), settings->GetLogin(),
                          settings->GetPassword(), settings->GetProvider());
  } else if (unset) {
    FConnectionType = dbstExpress;
    SetConnectionSettings({}, {}, {}, {}, TDBProvider::SQLite);
  } else {
    // A refused kind is shown, never converted.
    FConnectionType = dbstExpress;
    // Leaves all fields empty and the provider at its default argument, unlike the unset case
    // above, which selects SQLite.
    SetConnectionSettings({}, {}, {}, {});
  }
}

void TOVLConnectionPageForm::CheckConnection() {
  // Skips the test only when the text is identical and a connection is live; the same string
  // without a connection is still tested.
  if (FConnectionString == OVLCore()->GetConnectionString() && OVLCore()->GetConnection()) {
    OVLShowInfoMessage(u"Соединение с данной базой данных уже установлено"_s);
    return;
  }
  QString error;
  // FOnTestConnection, when set, replaces the built-in test. Either one reports failure through
  // its result and puts the details in error.
  const bool ok = FOnTestConnection ? FOnTestConnection(FConnectionString, error)
                                    : TOVLConnectionSettings::TestConnection(FConnectionString, error);
  if (ok)
    OVLShowInfoMessage(u"Соединение с базой данных установлено успешно."_s);
  else
    OVLShowErrorMessage(KNotConnected + error);
}

void TOVLConnectionPageForm::Apply() {
  if (!FShowApplyButton) return;
  QString error;
  // Tested before anything is changed, so a failed test leaves the core's string, the saved
  // settings and the open connection as they were.
  if (!TOVLConnectionSettings::TestConnection(FConnectionString, error)) {
    OVLShowErrorMessage(KNotConnected + error);
    return;
  }
  // The books, cards, locks and undo records in memory belong to the database being left, so the new
  // one is only opened by a fresh start: reconnecting in place would let saves by ID land in its rows.
  const QString previous = OVLCore()->GetConnectionString();
  // Has to precede SaveSettings, which takes no string of its own. The previous value is kept for
  // the rollback below.
  OVLCore()->SetConnectionString(FConnectionString);
  try {
    OVLCore()->SaveSettings();
  } catch (...) {
    // If saving throws, the core gets its old string back and the exception goes on to the caller.
    // The shutdown is not reached, so the session stays on the old database.
    OVLCore()->SetConnectionString(previous);
    throw;
  }
  // Only after a successful save, because there is no way back from here: the database is closed
  // first, then the restart is announced and the program quits.
  OVLCore()->ShutDownDB();
  TOVLRestartService::AnnounceAndQuit();
}
