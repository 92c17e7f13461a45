#pragma once

// The borderless splash window shown while the main window loads: the program version at the top
// right and one status line at the bottom that the loading code updates.
//
//   TSplashScreenHost splash;
//   splash.ShowSplashScreen(u"7.0.0.0 ВК7"_s);          // empty version: no version label
//   splash.UpdateStatusStr(u"Загрузка данных ..."_s);   // paints at once
//   splash.HideSplashScreen();                           // later status updates do nothing
//
// Window thread only; each update lets the application process its pending events once.

#include <QLabel>
#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

class TSplashScreenForm final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int BackgroundWidth = 600;
  static constexpr int BackgroundHeight = 400;
  // The right edge of the version label, from the left edge of the window.
  static constexpr int VersionRight = 272;

  explicit TSplashScreenForm(const QString& AVersion, QWidget* AParent = nullptr);

  QLabel* VersionLabel() const { return FVersion; }
  QLabel* StatusLabel() const { return FStatus; }

 private:
  QLabel* FBackground;
  QLabel* FVersion;
  QLabel* FStatus;
};

class TSplashScreenHost {
 public:
  TSplashScreenHost() = default;
  ~TSplashScreenHost();
  TSplashScreenHost(const TSplashScreenHost&) = delete;
  TSplashScreenHost& operator=(const TSplashScreenHost&) = delete;

  // AVersion is the version text with its edition mark, empty when the program has none.
  void ShowSplashScreen(const QString& AVersion);
  // The text is set at once; the window is painted (and the events waiting handled) at most every
  // KRepaintInterval ms, the first text at once: a start sets many texts in a row.
  void UpdateStatusStr(const QString& ANewStatus);
  void HideSplashScreen();
  static constexpr int KRepaintInterval = 40;
  // The window while it is shown, else null.
  TSplashScreenForm* SplashForm() const { return FSplashForm; }

 private:
  QPointer<TSplashScreenForm> FSplashForm;
  QElapsedTimer FPainted;
};
