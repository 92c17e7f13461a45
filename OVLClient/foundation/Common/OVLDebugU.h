#pragma once

// Debug output and timing of code spans for the developer (stderr through qDebug; tests redirect it).
//
//   auto token = Debug::StartMeasure(u"Загрузка %s"_s, {name});
//   ...                                   // when the token goes, "Загрузка X 42 мс" is written
//                                         // (spans under 16 ms write nothing)

#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>

class IDebugMeasurerToken {
 public:
  virtual ~IDebugMeasurerToken() = default;
  virtual void SetMessage(const QString& AMessage, const QVariantList& AParameters = {}) = 0;
  // Stops (writing as Stop does), then starts again with a new label.
  virtual void Restart(const QString& AMessage) = 0;
  virtual void Restart(const QString& AMessage, const QVariantList& AParameters) = 0;
};

class TDebugMeasurer final : public IDebugMeasurerToken {
 public:
  static constexpr qint64 MinimalDisplayValueInMsec = 16;

  explicit TDebugMeasurer(QString AMessage);
  ~TDebugMeasurer() override;
  TDebugMeasurer(const TDebugMeasurer&) = delete;
  TDebugMeasurer& operator=(const TDebugMeasurer&) = delete;

  void SetMessage(const QString& AMessage, const QVariantList& AParameters = {}) override;
  void Restart(const QString& AMessage) override;
  void Restart(const QString& AMessage, const QVariantList& AParameters) override;
  // Writes "<label> <ms> мс" when at least 16 ms passed since the start; a stopped token writes no more.
  void Stop();

 private:
  qint64 FStartTicks;
  QString FMessage;
  bool FStopped = false;
};

class Debug final {
 public:
  static void WriteLine(const QString& AMessage);
  static void WriteLine(const QString& AMessageWithFormat, const QVariantList& AParameters);
  static std::shared_ptr<IDebugMeasurerToken> StartMeasure();
  static std::shared_ptr<IDebugMeasurerToken> StartMeasure(const QString& AMessage);
  static std::shared_ptr<IDebugMeasurerToken> StartMeasure(const QString& AMessage,
                                                           const QVariantList& AParameters);

  // Tests: where lines go and the millisecond tick source; empty functions restore the defaults.
  static void SetOutput(std::function<void(const QString&)> AOutput);
  static void SetTickSource(std::function<qint64()> ATicks);
  static qint64 Ticks();
};
