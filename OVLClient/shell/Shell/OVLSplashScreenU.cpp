/*
 * Passes splash screen calls on to the hosted window and composes the version text it shows.
 */
#include "Shell/OVLSplashScreenU.h"

#include "Common/OVLVersionPostfixU.h"

#include <QCoreApplication>

OVL_DEFINE_CLASS(TOVLSplashScreen, TBaseSingleton)

TOVLSplashScreen* OVLSplashScreen() { return TOVLSplashScreen::Instance(); }

// An empty application version gives empty text even if a postfix exists; otherwise "1.2" with
// postfix "beta" reads "1.2 beta".
QString TOVLSplashScreen::VersionText() {
  const QString version = QCoreApplication::applicationVersion();
  if (version.isEmpty()) return {};
  return TOVLVersionPostfix::GetHasVersionPosfix() ? version + u' ' + TOVLVersionPostfix::GetVersionPosfix()
                                                   : version;
}

void TOVLSplashScreen::ShowSplashScreen() { FHost.ShowSplashScreen(VersionText()); }
void TOVLSplashScreen::UpdateStatusStr(const QString& ANewStatus) { FHost.UpdateStatusStr(ANewStatus); }
void TOVLSplashScreen::HideSplashScreen() { FHost.HideSplashScreen(); }
