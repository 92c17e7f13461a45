#pragma once

// Tells the event card list to rebuild itself after reference books may have changed: set at start-up
// and whenever a reference-book page or the import page is shown; the list clears it when it rebuilds.

#include "Common/CommonClassesU.h"

class TOVLClassifierChangesChecker final : public TBaseSingleton {
  OVL_SINGLETON(TOVLClassifierChangesChecker)
 public:
  bool FIsNeedUpdateEventCards = false;

 protected:
  TOVLClassifierChangesChecker() = default;
  void DoStartup() override { FIsNeedUpdateEventCards = true; }
};

TOVLClassifierChangesChecker* OVLClassifierChangesChecker();
