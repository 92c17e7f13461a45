/*
 * Routes opening a URL and restarting the program through replaceable handlers, falling back to
 * Qt's desktop services and a detached process when none is set.
 */
#include "Shell/OVLShellServicesU.h"

#include "Common/OVLUserSettingsU.h"

#include "platform/messages/OVLMessageService.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>

namespace {

// A function-local static is built on first use, so a handler can be set even during static
// initialisation elsewhere.
TOVLUrlService::THandler& UrlHandler() {
  static TOVLUrlService::THandler handler;
  return handler;
}

TOVLRestartService::THandler& RestartHandler() {
  static TOVLRestartService::THandler handler;
  return handler;
}

}  // namespace

void TOVLUrlService::SetHandler(THandler AHandler) { UrlHandler() = std::move(AHandler); }

bool TOVLUrlService::OpenUrl(const QUrl& AUrl) {
  return UrlHandler() ? UrlHandler()(AUrl) : QDesktopServices::openUrl(AUrl);
}

void TOVLRestartService::SetHandler(THandler AHandler) { RestartHandler() = std::move(AHandler); }

void TOVLRestartService::Restart() {
  const QString program = QCoreApplication::applicationFilePath();
  // Drops the program's own name: "app -ini a.ini" passes on "-ini" and "a.ini".
  const QStringList arguments = QCoreApplication::arguments().mid(1);
  if (RestartHandler())
    RestartHandler()(program, arguments);
  else
    QProcess::startDetached(program, arguments);
}

void TOVLRestartService::AnnounceAndQuit() {
  TMessageService::Show(
      {TMessageIcon::Information, TMessageButtons::Ok, QStringLiteral("VOR"),
       QStringLiteral("Для применения настроек необходимо перезапустить программу.\rПрограмма "
                      "будет перезапущена."),
       true});
  // The request is recorded before the message loop is told to end; no process is started in this
  // method.
  OVLRequestRestart();
  QCoreApplication::quit();
}
