/*
 * Routes messages to one process-wide sink and falls back to standard error with a harmless answer
 * when there is none. The scripted sink and its scope guard plug into the same slot.
 */
#include "platform/messages/OVLMessageService.h"

#include <cstdio>

namespace {
std::shared_ptr<IMessageSink>& CurrentSink() {
  static std::shared_ptr<IMessageSink> sink;
  return sink;
}
}  // namespace

void TMessageService::SetSink(std::shared_ptr<IMessageSink> ASink) { CurrentSink() = std::move(ASink); }

std::shared_ptr<IMessageSink> TMessageService::Sink() { return CurrentSink(); }

TMessageAnswer TMessageService::SafeAnswer(TMessageButtons AButtons) {
  switch (AButtons) {
    case TMessageButtons::Ok:
      return TMessageAnswer::Ok;
    case TMessageButtons::YesNo:
      return TMessageAnswer::No;
    case TMessageButtons::YesCancel:
    case TMessageButtons::RetryCancel:
      return TMessageAnswer::Cancel;
  }
  return TMessageAnswer::Cancel;
}

TMessageAnswer TMessageService::Show(const TMessage& AMessage) {
  // Holding a copy keeps the sink alive while its box is open, even if SetSink is called
  // meanwhile.
  if (auto sink = CurrentSink()) return sink->Show(AMessage);
  std::fprintf(stderr, "%s: %s\n", qUtf8Printable(AMessage.Caption), qUtf8Printable(AMessage.Text));
  return SafeAnswer(AMessage.Buttons);
}

TMessageAnswer TScriptedMessageSink::Show(const TMessage& AMessage) {
  FMessages.append(AMessage);
  // Scripted answers are used up in the order they were added.
  if (!FAnswers.isEmpty()) return FAnswers.takeFirst();
  return TMessageService::SafeAnswer(AMessage.Buttons);
}

// FPrevious is read before SetSink replaces it; nested guards must therefore end in reverse order.
TScopedMessageSink::TScopedMessageSink()
    : FSink(std::make_shared<TScriptedMessageSink>()), FPrevious(TMessageService::Sink()) {
  TMessageService::SetSink(FSink);
}

TScopedMessageSink::~TScopedMessageSink() { TMessageService::SetSink(FPrevious); }
