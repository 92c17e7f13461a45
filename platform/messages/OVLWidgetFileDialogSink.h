#pragma once

#include "platform/messages/OVLFileDialogService.h"

// A filter of pairs "description|patterns|..." (patterns separated by ";") in the form QFileDialog
// reads, "description (patterns);;..."; a filter without "|" is taken to be in that form already.
//   OVLQtNameFilter("Файл экспорта |*.xml") == "Файл экспорта (*.xml)"
QString OVLQtNameFilter(const QString& AFilter);

// Asks through modal QFileDialog windows over the active window; installed by the shell at start-up.
class TWidgetFileDialogSink final : public IFileDialogSink {
 public:
  QString GetSaveFileName(const TFileDialogRequest& ARequest) override;
  QString GetOpenFileName(const TFileDialogRequest& ARequest) override;
};
