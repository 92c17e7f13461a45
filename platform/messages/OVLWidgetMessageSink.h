#pragma once

#include "platform/messages/OVLMessageService.h"

// Shows messages as modal QMessageBox dialogs; installed by the shell at start-up.
class TWidgetMessageSink final : public IMessageSink {
 public:
  TMessageAnswer Show(const TMessage& AMessage) override;
};
