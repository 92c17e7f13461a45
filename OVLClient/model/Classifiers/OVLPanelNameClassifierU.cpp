/*
 * Describes panel names and their book to the class registry, and implements copying, comparing,
 * the completeness test and naming of a panel name. A panel name adds an execution, a producer and
 * an actual flag to the base named item. The base class's part runs first in comparing and in the
 * completeness test, and the fields added here come after it.
 */
#include "Classifiers/OVLPanelNameClassifierU.h"

TClass TOVLPanelName::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TOVLPanelName>(
      QStringLiteral("TOVLPanelName"), TBaseNameClassifierItem::ClassInfo(), [](auto& c) {
        c.ClassifierItemDALSupport(QStringLiteral("PanelName"));
        c.Property(QStringLiteral("Execution"), &TOVLPanelName::GetExecution, &TOVLPanelName::SetExecution)
            .ForeignPropertyDALSupport(QStringLiteral("ExecutionID"))
            .PropertyName(QStringLiteral("Исполнение"))
            .PropertyInfo(QStringLiteral("Исполнение"), 2)
            .ClassifierXMLImportLinkedObject(QStringLiteral("Execution"), QStringLiteral("ShortName"))
            .UndoField();
        // The producer is an organisation: the column is ProducerID, while the exchange element is
        // called Organization and is matched by ShortName.
        c.Property(QStringLiteral("Producer"), &TOVLPanelName::GetProducer, &TOVLPanelName::SetProducer)
            .ForeignPropertyDALSupport(QStringLiteral("ProducerID"))
            .PropertyName(QStringLiteral("Производители"))
            .PropertyInfo(QStringLiteral("Производители"), 3)
            .ClassifierXMLImportLinkedObject(QStringLiteral("Organization"), QStringLiteral("ShortName"))
            .UndoField();
        // A plain value with a column of its own, not a link, and declared without an exchange
        // element.
        c.Property(QStringLiteral("Actual"), &TOVLPanelName::GetActual, &TOVLPanelName::SetActual)
            .PropertyMapping(QStringLiteral("Actual"))
            .UndoField();
      });
  return &info;
}

void TOVLPanelName::Assign(const TBaseClassifierItem& ASource) {
  // Converting first means that a source of the wrong class, if the conversion throws, changes no
  // field here.
  const auto& source = OVLAssignSource<TOVLPanelName>(ASource);
  TBaseNameClassifierItem::Assign(ASource);
  FActual = source.FActual;
  FExecution = source.FExecution;
  FProducer = source.FProducer;
}

bool TOVLPanelName::IsEqual(const TBaseClassifierItem* AValue) const {
  if (!TBaseNameClassifierItem::IsEqual(AValue)) return false;
  const auto* other = ObjectCast<TOVLPanelName>(AValue);
  // The cast result is tested before its fields are read. Execution and producer are compared with
  // == directly, not through their IsEqual, and two missing ones count as equal.
  return other && FExecution == other->FExecution && FProducer == other->FProducer;
}

bool TOVLPanelName::IsRequiredFieldFilling() const {
  // An execution is required on top of what the base asks for; a missing producer does not make
  // the item incomplete.
  return TBaseNameClassifierItem::IsRequiredFieldFilling() && FExecution;
}

QString TOVLPanelName::GetItemName() const { return QStringLiteral("Заводское наименование устройства VOR"); }

void TOVLPanelName::SetShortName(const QString& AValue) {
  // The check has to precede the store: an exception from it leaves the old short name in place.
  OVLCheckUniqueShortName(this, AValue, TShortNameComparison::CaseBlind, TShortNameScope::AllItems, true,
                          OVLUniqueShortNameMessage(QStringLiteral("Панель \""), AValue));
  StoreShortName(AValue);
}

QString TOVLPanelName::GetExecutionShortName() const { return GetShortNameSafe(FExecution); }

TClass TOVLPanelNames::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TOVLPanelNames>(
      QStringLiteral("TOVLPanelNames"), TBaseNameClassifier::ClassInfo(),
      [](auto& c) { c.ClassifierDALSupport(QStringLiteral("PanelName")); });
  return &info;
}

QString TOVLPanelNames::GetClassifierName() const {
  return QStringLiteral("Заводские наименования устройств VOR");
}

QString TOVLPanelNames::GetItemHintPart() const {
  return QStringLiteral("заводское наименование устройства VOR");
}
