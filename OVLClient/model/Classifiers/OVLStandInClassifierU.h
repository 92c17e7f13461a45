#pragma once

// Placeholder books for the registration list: where the book of another area is not built yet, a
// stand-in with that book's class name and display name keeps the registry's positions and names. It
// has no table, so it is never read or written. Each is replaced by the real book as that lands.

#include "Classifiers/BaseClassifierU.h"

enum TOVLStandInBook {
  sbIdlePeriods,
  sbSecondEquipments,
  sbSECardStaffCulpabilities,
  sbFunctionCardStaffCulpabilities,
  sbSETypeCardStaffCulpabilities,
  sbEventCards,
  sbFunctionCards,
  sbShortCircuits,
  sbEventCardAttachments,
  sbSecondEquipmentCards,
  sbSecondEquipmentTypeCards,
  sbEnergyObjects,
  sbPrimaryEquipments,
  sbSecondEquipmentPanels,
  sbSecondEquipmentTypes,
};

struct TOVLStandInBookInfo {
  const char16_t* ClassName;
  const char16_t* ClassifierName;
};

inline constexpr TOVLStandInBookInfo KStandInBooks[] = {
    {u"TOVLIdlePeriods", u"Периоды неработоспособности"},
    {u"TOVLSecondEquipments", u"Функции устройств VOR"},
    {u"TOVLSECardStaffCulpabilityClassifier", u"Организационные причины в карточке устройств VOR"},
    {u"TOVLFunctionCardStaffCulpabilityClassifier", u"Организационные причины в карточке функций VOR"},
    {u"TOVLSETypeCardStaffCulpabilityClassifier", u"Организационные причины в карточке комплексов VOR"},
    {u"TOVLEventCards", u"События"},
    {u"TOVLFunctionCards", u"Карточки функций VOR"},
    {u"TOVLShortCircuits", u"Короткие замыкания"},
    {u"TOVLEventCardAttachments", u"Вложения для событий"},
    {u"TOVLSecondEquipmentCardClassifier", u"Карточки устройств VOR"},
    {u"TOVLSecondEquipmentTypeCardClassifier", u"Карточки комплексов VOR"},
    {u"TOVLEnergyObjects", u"Энергообъекты"},
    {u"TOVLPrimaryEquipments", u"Первичное оборудование"},
    {u"TOVLSecondEquipmentPanels", u"Устройства VOR"},
    {u"TOVLSecondEquipmentTypeClassifier", u"Комплексы VOR"},
};

template <TOVLStandInBook N>
class TOVLStandInClassifier final : public TBaseClassifier {
  OVL_CLASS(TOVLStandInClassifier)
 public:
  QString GetClassifierName() const override { return QString::fromUtf16(KStandInBooks[N].ClassifierName); }
};

template <TOVLStandInBook N>
TClass TOVLStandInClassifier<N>::ClassInfo() {
  static const TClassInfo info(QString::fromUtf16(KStandInBooks[N].ClassName), TBaseClassifier::ClassInfo(),
                               TClassInfo::FactoryOf<TOVLStandInClassifier<N>>());
  return &info;
}

// Registers the stand-in (not with the class registry: the real class takes the name there).
template <TOVLStandInBook N>
void RegisterStandInClassifier() {
  TBaseClassifier::Register<TOVLStandInClassifier<N>>();
}
