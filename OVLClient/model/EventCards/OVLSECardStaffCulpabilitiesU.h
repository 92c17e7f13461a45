/*
 * Declares an entry, the detail classifier typed by it and a matching controller; their behaviour
 * comes from the shared bases, and the classifier supplies its own display name.
 */
#pragma once

// Staff culpabilities of device cards; new entries keep ID 0.

#include "EventCards/OVLBaseStaffCulpabilitiesU.h"

class TOVLSECardStaffCulpability final : public TOVLBaseStaffCulpability {
  OVL_CLASS(TOVLSECardStaffCulpability)
};

class TOVLSECardStaffCulpabilityClassifier final : public TBaseDetailClassifier<TOVLSECardStaffCulpability> {
  OVL_CLASS(TOVLSECardStaffCulpabilityClassifier)
 public:
  QString GetClassifierName() const override;
};

class TOVLSECardStaffCulpabilityController final
    : public TOVLStaffCulpabilityControllerT<TOVLSECardStaffCulpability> {};
