#pragma once

// The splash screen of the start: the main window shows it before it builds the menu and loads the
// data, reports progress through it and releases it afterwards. The data access service reports its
// reading progress here too.
//
//   OVLSplashScreen()->ShowSplashScreen();
//   OVLSplashScreen()->UpdateStatusStr(u"Загрузка данных ..."_s);
//   OVLSplashScreen()->HideSplashScreen();
//   TOVLSplashScreen::ReleaseInstance();

#include "Common/CommonClassesU.h"

#include "platform/widgets/OVLSplashScreenForm.h"

#include <QString>

class TOVLSplashScreen final : public TBaseSingleton {
  OVL_SINGLETON(TOVLSplashScreen)
 public:
  void ShowSplashScreen();
  // Nothing when the window is not shown.
  void UpdateStatusStr(const QString& ANewStatus);
  void HideSplashScreen();
  TSplashScreenForm* SplashForm() const { return FHost.SplashForm(); }

  // The version the window shows: the program's file version and the edition mark, empty when the
  // program has no version.
  static QString VersionText();

 protected:
  TOVLSplashScreen() = default;

 private:
  TSplashScreenHost FHost;
};

TOVLSplashScreen* OVLSplashScreen();
