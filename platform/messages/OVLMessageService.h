#pragma once

// The one way any layer shows a message box. The shell installs a widget sink at start-up;
// tests install a TScriptedMessageSink and read what would have been shown.
//
//   TMessageService::SetSink(std::make_shared<TScriptedMessageSink>());
//   TMessageService::Show({TMessageIcon::Error, TMessageButtons::Ok, u"VOR"_s, u"text"_s});

#include <QList>
#include <QString>

#include <memory>

enum class TMessageIcon { Error, Warning, Information, Question };
enum class TMessageButtons { Ok, YesNo, YesCancel, RetryCancel };
enum class TMessageAnswer { Ok, Yes, No, Cancel, Retry };

struct TMessage {
  TMessageIcon Icon = TMessageIcon::Information;
  TMessageButtons Buttons = TMessageButtons::Ok;
  QString Caption;
  QString Text;
  bool Topmost = false;
};

class IMessageSink {
 public:
  virtual ~IMessageSink() = default;
  virtual TMessageAnswer Show(const TMessage& AMessage) = 0;
};

class TMessageService final {
 public:
  // ASink may be null: messages then go to standard error and get the safe answer.
  static void SetSink(std::shared_ptr<IMessageSink> ASink);
  static std::shared_ptr<IMessageSink> Sink();
  static TMessageAnswer Show(const TMessage& AMessage);
  // The answer a box gets when nobody can press a button: Ok, No or Cancel.
  static TMessageAnswer SafeAnswer(TMessageButtons AButtons);
};

// Records every message and answers from a script; without a scripted answer, the safe answer.
class TScriptedMessageSink final : public IMessageSink {
 public:
  TMessageAnswer Show(const TMessage& AMessage) override;
  void SetNextAnswer(TMessageAnswer AAnswer) { FAnswers.append(AAnswer); }
  const QList<TMessage>& Messages() const { return FMessages; }
  void Clear() {
    FMessages.clear();
    FAnswers.clear();
  }

 private:
  QList<TMessage> FMessages;
  QList<TMessageAnswer> FAnswers;
};

// Installs a scripted sink for the lifetime of the guard (tests).
class TScopedMessageSink final {
 public:
  TScopedMessageSink();
  ~TScopedMessageSink();
  TScopedMessageSink(const TScopedMessageSink&) = delete;
  TScopedMessageSink& operator=(const TScopedMessageSink&) = delete;
  TScriptedMessageSink& operator*() { return *FSink; }
  TScriptedMessageSink* operator->() { return FSink.get(); }

 private:
  std::shared_ptr<TScriptedMessageSink> FSink;
  std::shared_ptr<IMessageSink> FPrevious;
};
