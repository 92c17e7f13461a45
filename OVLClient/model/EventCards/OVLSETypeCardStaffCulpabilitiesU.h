/*
 * Declares an entry for complex cards, the detail classifier typed by it and a matching
 * controller; their behaviour comes from the shared bases, and the classifier supplies its own
 * display name.
 */
#pragma once

// Staff culpabilities of complex cards; new entries keep ID 0.

#include "EventCards/OVLBaseStaffCulpabilitiesU.h"

class TOVLSETypeCardStaffCulpability final : public TOVLBaseStaffCulpability {
  OVL_CLASS(TOVLSETypeCardStaffCulpability)
};

class TOVLSETypeCardStaffCulpabilityClassifier final
    : public TBaseDetailClassifier<TOVLSETypeCardStaffCulpability> {
  OVL_CLASS(TOVLSETypeCardStaffCulpabilityClassifier)
 public:
  QString GetClassifierName() const override;
};

class TOVLSETypeCardStaffCulpabilityController final
    : public TOVLStaffCulpabilityControllerT<TOVLSETypeCardStaffCulpability> {};
