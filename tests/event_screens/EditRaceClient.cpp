// One client of the edit race: connects to the database named by OVL_RACE_CONNECTION, prints "READY",
// waits for a line on standard input and then opens the event card given as its argument for editing,
// as the edit command does. The scripted editor stays open for OVL_RACE_HOLD_MS and prints "EDIT" when
// it could edit the card; a client that could not declines the read-only view and prints "REFUSED" with
// the question it was asked.

#include "Common/OVLCoreU.h"
#include "DAL/OVLDALU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "EventScreens/OVLEventCardClassifierUICommandsU.h"
#include "ModelServices/OVLModelRegistrationU.h"

#include "platform/db/OVLDbConnection.h"
#include "platform/messages/OVLMessageService.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

class TRaceEditor final : public IOVLEventCardEditor {
 public:
  void SetCanEditCard(bool AValue) override { FCanEdit = AValue; }
  void RegisterFuncCard(const std::function<void(TFuncCardMod*)>&) override {}
  int ShowModal() override {
    if (FCanEdit) {
      std::printf("EDIT\n");
      std::fflush(stdout);
    }
    QThread::msleep(qEnvironmentVariableIntValue("OVL_RACE_HOLD_MS"));
    return COVLEditorResultCancel;
  }
  bool WasApplied() const override { return false; }

 private:
  bool FCanEdit = false;
};

// Declines every question and prints it.
class TDecliningSink final : public IMessageSink {
 public:
  TMessageAnswer Show(const TMessage& AMessage) override {
    std::printf("REFUSED %s\n", AMessage.Text.toUtf8().constData());
    std::fflush(stdout);
    return TMessageAnswer::No;
  }
};

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  if (argc < 2) return 2;
  try {
    RegisterModelClasses();
    OVLRegisterDALStorage();
    OVLCore()->SetConnectionString(qEnvironmentVariable("OVL_RACE_CONNECTION"));
    OVLCore()->StartUPDB();
    TMessageService::SetSink(std::make_shared<TDecliningSink>());
    OVLSetEventCardEditorFactory([](TOVLEventCard*, bool, bool) { return std::make_unique<TRaceEditor>(); });
    TOVLEventCard card;
    card.SetID(QString::fromLocal8Bit(argv[1]).toInt());

    std::printf("READY\n");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    OVLEditEventCard(&card);
    OVLCore()->ShutDownDB();
  } catch (const Exception& AnError) {
    std::fprintf(stderr, "%s\n", AnError.Message().toUtf8().constData());
    return 1;
  }
  return 0;
}
