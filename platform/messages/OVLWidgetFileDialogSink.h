#pragma once

#include "platform/messages/OVLFileDialogService.h"

// Asks through modal QFileDialog windows over the active window; installed by the shell at start-up.
class TWidgetFileDialogSink final : public IFileDialogSink {
 public:
  QString GetSaveFileName(const TFileDialogRequest& ARequest) override;
  QString GetOpenFileName(const TFileDialogRequest& ARequest) override;
};
