/*
 * Binds the general culpability entry, book and controller to function cards, adding no data to
 * the entry itself.
 */
#pragma once

// Staff culpabilities of function cards; new entries of one editor get the temporary IDs -1, -2, -3 ...

#include "EventCards/OVLBaseStaffCulpabilitiesU.h"

class TOVLFunctionCardStaffCulpability final : public TOVLBaseStaffCulpability {
  OVL_CLASS(TOVLFunctionCardStaffCulpability)
};

class TOVLFunctionCardStaffCulpabilityClassifier final
    : public TBaseDetailClassifier<TOVLFunctionCardStaffCulpability> {
  OVL_CLASS(TOVLFunctionCardStaffCulpabilityClassifier)
 public:
  QString GetClassifierName() const override;
};

class TOVLFunctionCardStaffCulpabilityController final
    : public TOVLStaffCulpabilityControllerT<TOVLFunctionCardStaffCulpability> {
 protected:
  std::unique_ptr<TOVLBaseStaffCulpability> CreateDetailClassifierItem() override;

 private:
  // Counted per controller and never reset, so the ID of a removed new entry is not given out
  // again by the same controller.
  int FNewItemId = -1;
};
