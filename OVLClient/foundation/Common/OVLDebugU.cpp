/*
 * Writes debug lines and times code spans through tokens that report when they stop or are
 * destroyed. Output and clock each sit behind a replaceable function, with qDebug and the steady
 * clock as defaults. Both are shared by the whole process, so a replacement also affects tokens
 * already running.
 */
#include "Common/OVLDebugU.h"

#include "Common/OVLFormatU.h"

#include <QDebug>

#include <chrono>

namespace {

std::function<void(const QString&)>& Output() {
  static std::function<void(const QString&)> output;
  return output;
}

std::function<qint64()>& TickSource() {
  static std::function<qint64()> ticks;
  return ticks;
}

}  // namespace

void Debug::WriteLine(const QString& AMessage) {
  if (const auto& output = Output())
    output(AMessage);
  else
    qDebug().noquote() << AMessage;
}

void Debug::WriteLine(const QString& AMessageWithFormat, const QVariantList& AParameters) {
  WriteLine(Format(AMessageWithFormat, AParameters));
}

std::shared_ptr<IDebugMeasurerToken> Debug::StartMeasure() {
  return std::make_shared<TDebugMeasurer>(QString());
}

std::shared_ptr<IDebugMeasurerToken> Debug::StartMeasure(const QString& AMessage) {
  return std::make_shared<TDebugMeasurer>(AMessage);
}

std::shared_ptr<IDebugMeasurerToken> Debug::StartMeasure(const QString& AMessage,
                                                         const QVariantList& AParameters) {
  return std::make_shared<TDebugMeasurer>(Format(AMessage, AParameters));
}

void Debug::SetOutput(std::function<void(const QString&)> AOutput) { Output() = std::move(AOutput); }

void Debug::SetTickSource(std::function<qint64()> ATicks) { TickSource() = std::move(ATicks); }

// The steady clock ignores changes of the system time; only differences between two readings mean
// anything.
qint64 Debug::Ticks() {
  if (const auto& ticks = TickSource()) return ticks();
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

TDebugMeasurer::TDebugMeasurer(QString AMessage)
    : FStartTicks(Debug::Ticks()), FMessage(std::move(AMessage)) {}

// Tokens are shared pointers, so the span ends when the last copy goes.
TDebugMeasurer::~TDebugMeasurer() { Stop(); }

void TDebugMeasurer::SetMessage(const QString& AMessage, const QVariantList& AParameters) {
  // Without parameters the text is kept as it is, so a percent sign in a plain label is not read
  // as a format.
  FMessage = AParameters.isEmpty() ? AMessage : Format(AMessage, AParameters);
}

void TDebugMeasurer::Restart(const QString& AMessage) { Restart(AMessage, {}); }

void TDebugMeasurer::Restart(const QString& AMessage, const QVariantList& AParameters) {
  // Stops first, so the finished span is written under its old label.
  Stop();
  SetMessage(AMessage, AParameters);
  FStartTicks = Debug::Ticks();
  FStopped = false;
}

void TDebugMeasurer::Stop() {
  if (FStopped) return;
  // Keeps the destructor from writing the span again after an explicit Stop.
  FStopped = true;
  const qint64 elapsed = Debug::Ticks() - FStartTicks;
  if (elapsed >= MinimalDisplayValueInMsec) Debug::WriteLine(QStringLiteral("%s %d мс"), {FMessage, elapsed});
}
