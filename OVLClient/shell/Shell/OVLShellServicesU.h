#pragma once

// Services the shell calls that tests replace: opening a URL (the help page) and starting the program
// again after a connection change.
//
//   TOVLUrlService::SetHandler([&](const QUrl& AUrl) { opened = AUrl; return true; });   // in a test
//   TOVLRestartService::Restart();   // the executable again, with this run's arguments (-ini too)

#include <QStringList>
#include <QUrl>

#include <functional>

class TOVLUrlService final {
 public:
  using THandler = std::function<bool(const QUrl&)>;
  // Null goes back to the desktop's default handler.
  static void SetHandler(THandler AHandler);
  static bool OpenUrl(const QUrl& AUrl);
};

class TOVLRestartService final {
 public:
  using THandler = std::function<bool(const QString& AProgram, const QStringList& AArguments)>;
  static void SetHandler(THandler AHandler);
  // Starts the executable again with the arguments of this run, so the new process reads the same
  // settings file; a failure is not reported.
  static void Restart();
  // Tells the user that a fresh start applies the settings, asks for it and ends the message loop:
  // what is held in memory was read under the settings being left.
  static void AnnounceAndQuit();
};
