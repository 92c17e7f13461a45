/*
 * Describes the technological-accounting entries and their book for storage. SetShortName is not
 * overridden, so no uniqueness check is added here and the base setter applies.
 */
#include "Classifiers/OVLTechnologicalAccountingClassifierU.h"

TClass TOVLTechnologicalAccounting::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TOVLTechnologicalAccounting>(
      QStringLiteral("TOVLTechnologicalAccounting"), TBaseNameClassifierItem::ClassInfo(),
      [](auto& c) { c.ClassifierItemDALSupport(QStringLiteral("TechnologicalAccounting")); });
  return &info;
}

// Item name, book name and hint share one text here but are separate literals; a change of wording
// has to be made in all three.
QString TOVLTechnologicalAccounting::GetItemName() const { return QStringLiteral("Тех. учет и анализ"); }

TClass TOVLTechnologicalAccountings::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TOVLTechnologicalAccountings>(
      QStringLiteral("TOVLTechnologicalAccountings"), TBaseNameClassifier::ClassInfo(),
      [](auto& c) { c.ClassifierDALSupport(QStringLiteral("TechnologicalAccounting")); });
  return &info;
}

QString TOVLTechnologicalAccountings::GetClassifierName() const {
  return QStringLiteral("Тех. учет и анализ");
}

QString TOVLTechnologicalAccountings::GetItemHintPart() const { return QStringLiteral("Тех. учет и анализ"); }

TOVLTechnologicalAccounting* TOVLTechnologicalAccountings::GetItems(int AIndex) const {
  // No cast is needed, as GetItem returns the derived type.
  return GetItem(AIndex);
}
