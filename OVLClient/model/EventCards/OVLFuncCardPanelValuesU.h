#pragma once

// The number fields of the function card panel as the user typed them, written into a working copy in
// the panel's order; the first bad one stops the write with its message, the fields before it written:
//
//   TOVLFuncCardPanelNumbers numbers{edtStage->text(), edtCount->text(), edtCapacity->text()};
//   if (const QString error = numbers.WriteTo(*copy); !error.isEmpty()) OVLShowErrorMessage(error);

#include "EventCards/OVLCardModsU.h"

#include <QString>

struct TOVLFuncCardPanelNumbers {
  QString StageNumber;
  QString ActuationCount;
  QString ControlActionCapacity;

  // Empty when every field was written; else the message of the first bad one.
  QString WriteTo(TFuncCardMod& ACard) const;
};
