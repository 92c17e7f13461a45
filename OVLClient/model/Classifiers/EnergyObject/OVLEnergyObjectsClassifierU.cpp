/*
 * Describes the energy object to the storage, import and display metadata, and guards its
 * references. Each setter first runs its checks on the proposed value and stores it afterwards.
 * Uniqueness covers short name, voltage, managing organisation, type and system, and a clash goes
 * to OVLRefuseDuplicate; the checks of system level and organisation kind only write to the log.
 * Validate and IsRequiredFieldFilling judge completeness separately, since the setters accept
 * null.
 */
#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"

#include "Classifiers/OVLClassifierCommonU.h"
#include "Classifiers/OVLEnergyObjectTypeClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Common/CommonStringUtilsU.h"
#include "Common/FileLoggerU.h"
#include "Common/OVLExceptionsU.h"
#include "Common/OVLFormatU.h"

#include <QStringList>

namespace {

const QString KUndefined = QStringLiteral("Не определено");
// This text and the next are compared letter for letter with the short name of an organisation's
// type in CheckOrganizationKind. If the type is renamed in the data but not here, every assignment
// of such an organisation is logged.
const QString KOwnerTypeShortName = QStringLiteral("Владелец или эксплуатирующая организация");
const QString KDispatcherTypeShortName = QStringLiteral("Субъект оперативно-диспетчерского управления");

// AVoltage must not be null; both callers test it first. Ident "110" with unit "кВ" gives "110
// кВ".
QString VoltageText(const TOVLVoltageClassifierItem* AVoltage) {
  return AVoltage->GetIdent() + u' ' + AVoltage->GetVoltageUnit();
}

template <class T>
QString ShortNameOrUndefined(const T* AItem) {
  return AItem ? AItem->GetShortName() : KUndefined;
}

// A missing reference prints as the word null, which cannot be confused with an ID.
template <class T>
QString IdText(const T* AItem) {
  return AItem ? QString::number(AItem->GetID()) : QStringLiteral("null");
}

}  // namespace

// The description is built once, on the first call, and its address stays the same for the whole
// run, so it can serve as the identity of the class.
TClass TOVLEnergyObject::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TOVLEnergyObject>(
      QStringLiteral("TOVLEnergyObject"), TBaseNameClassifierItemWithGuid::ClassInfo(), [](auto& c) {
        c.ClassifierItemDALSupport(QStringLiteral("EnergyObject"));
        // The properties are bound to the setters, not to the fields, so a value written through
        // this description passes the same checks as one set in code.
        c.Property(QStringLiteral("EnergyObjectType"), &TOVLEnergyObject::GetEnergyObjectType,
                   &TOVLEnergyObject::SetEnergyObjectType)
            .ForeignPropertyDALSupport(QStringLiteral("EnergyObjectTypeID"))
            .PropertyInfo(QStringLiteral("Тип"), 3)
            .ClassifierXMLImportLinkedObject(QStringLiteral("EnergyObjectType"), QStringLiteral("ShortName"))
            .UndoField();
        c.Property(QStringLiteral("TESNEnterprise"), &TOVLEnergyObject::GetTESNEnterprise,
                   &TOVLEnergyObject::SetTESNEnterprise)
            .ForeignPropertyDALSupport(QStringLiteral("TESNEnterpriseID"))
            .PropertyInfo(QStringLiteral("Энергосистема"), 4)
            .ClassifierXMLImportLinkedObject(QStringLiteral("TOVLTESNEnterprise"),
                                             QStringLiteral("ShortName"))
            .UndoField();
        c.Property(QStringLiteral("ManagingOrganization"), &TOVLEnergyObject::GetManagingOrganization,
                   &TOVLEnergyObject::SetManagingOrganization)
            .ForeignPropertyDALSupport(QStringLiteral("ManagingOrganizationID"))
            .PropertyInfo(QStringLiteral("Управляющая компания"), 5)
            .ClassifierXMLImportLinkedObject(QStringLiteral("ManagingOrganization"),
                                             QStringLiteral("ShortName"))
            .UndoField();
        c.Property(QStringLiteral("DispatchingOrganization"), &TOVLEnergyObject::GetDispatchingOrganization,
                   &TOVLEnergyObject::SetDispatchingOrganization)
            .ForeignPropertyDALSupport(QStringLiteral("DispatchingOrganizationID"))
            .PropertyInfo(QStringLiteral("Операционная зона"), 6)
            .ClassifierXMLImportLinkedObject(QStringLiteral("DispatchingOrganization"),
                                             QStringLiteral("ShortName"))
            .UndoField();
        // The voltage is linked by Ident on import, while the four references above are linked by
        // ShortName.
        c.Property(QStringLiteral("Voltage"), &TOVLEnergyObject::GetVoltage, &TOVLEnergyObject::SetVoltage)
            .ForeignPropertyDALSupport(QStringLiteral("VoltageID"))
            .PropertyInfo(QStringLiteral("Уровень напряжения"), 7, 5)
            .ClassifierXMLImportLinkedObject(QStringLiteral("Voltage"), QStringLiteral("Ident"))
            .UndoField();
      });
  return &info;
}

void TOVLEnergyObject::Assign(const TBaseClassifierItem& ASource) {
  // The source is converted before anything is changed, so if the conversion refuses it this
  // object keeps its values.
  const TOVLEnergyObject* source = &OVLAssignSource<TOVLEnergyObject>(ASource);
  TBaseNameClassifierItemWithGuid::Assign(ASource);
  // The references go through the setters one at a time. If this object is in a book, each
  // uniqueness check sees the new values assigned so far together with the old ones still to be
  // replaced.
  SetEnergyObjectType(source->FEnergyObjectType);
  SetTESNEnterprise(source->FTESNEnterprise);
  SetManagingOrganization(source->FManagingOrganization);
  SetDispatchingOrganization(source->FDispatchingOrganization);
  SetVoltage(source->FVoltage);
}

bool TOVLEnergyObject::IsEqual(const TBaseClassifierItem* AValue) const {
  // The exact class match is what makes the cast below valid; an item of a derived class is never
  // equal to this one.
  if (!TBaseNameClassifierItemWithGuid::IsEqual(AValue) || AValue->ClassType() != ClassType()) return false;
  const auto* other = static_cast<const TOVLEnergyObject*>(AValue);
  return OVLSameValue(FEnergyObjectType, other->FEnergyObjectType) &&
         OVLSameValue(FTESNEnterprise, other->FTESNEnterprise) &&
         OVLSameValue(FManagingOrganization, other->FManagingOrganization) &&
         OVLSameValue(FDispatchingOrganization, other->FDispatchingOrganization) &&
         OVLSameValue(FVoltage, other->FVoltage);
}

// Differs from Validate in both directions: type and voltage are not asked for, but a short name
// is, and one made of spaces counts as missing.
bool TOVLEnergyObject::IsRequiredFieldFilling() const {
  return !GetShortName().trimmed().isEmpty() && FTESNEnterprise && FManagingOrganization &&
         FDispatchingOrganization;
}

// Stops at the first missing reference: an object with neither type nor voltage reports only the
// type. The short name is not looked at.
void TOVLEnergyObject::Validate() {
  if (!FEnergyObjectType) throw EBaseClassifierItem(QStringLiteral("Необходимо задать тип энергообъекта"));
  if (!FTESNEnterprise) throw EBaseClassifierItem(QStringLiteral("Необходимо задать энергосистему"));
  if (!FManagingOrganization)
    throw EBaseClassifierItem(QStringLiteral("Необходимо задать управляющую компанию"));
  if (!FDispatchingOrganization)
    throw EBaseClassifierItem(QStringLiteral("Необходимо задать операционную зону"));
  if (!FVoltage) throw EBaseClassifierItem(QStringLiteral("Необходимо задать напряжение"));
}

QString TOVLEnergyObject::GetItemName() const { return QStringLiteral("Энергообъект"); }

// References are printed by ID, and no line break is added at the end; the book's ToString
// supplies one per item.
QString TOVLEnergyObject::ToString() const {
  return QStringLiteral("EnergyObject: ID = ") + QString::number(GetID()) + QStringLiteral(", Name = ") +
         GetName() + QStringLiteral(", Identifier = ") + GetShortName() +
         QStringLiteral(", EnergyObjectTypeID = ") + IdText(FEnergyObjectType) +
         QStringLiteral(", TESNEnterpriseID = ") + IdText(FTESNEnterprise) +
         QStringLiteral(", ManagingOrganizationID = ") + IdText(FManagingOrganization) +
         QStringLiteral(", DispatchingOrganizationID = ") + IdText(FDispatchingOrganization) +
         QStringLiteral(", VoltageID = ") + IdText(FVoltage);
}

void TOVLEnergyObject::SetShortName(const QString& AValue) {
  // The check must come before the store: it compares the proposed name with the current one, and
  // after storing it would find nothing changed and skip the search.
  CheckUniqueConstraint(AValue, FVoltage, FManagingOrganization, FEnergyObjectType, FTESNEnterprise);
  StoreShortName(AValue);
}

void TOVLEnergyObject::SetEnergyObjectType(TOVLEnergyObjectType* AValue) {
  CheckUniqueConstraint(GetName(), FVoltage, FManagingOrganization, AValue, FTESNEnterprise);
  FEnergyObjectType = AValue;
}

void TOVLEnergyObject::SetTESNEnterprise(TOVLTESNEnterprise* AValue) {
  // CheckFirstLevelTESNEnterprise does not look at the book itself, so this condition keeps
  // objects outside a book, such as ones still being filled, from producing log lines.
  if (GetClassifier()) {
    CheckUniqueConstraint(GetName(), FVoltage, FManagingOrganization, FEnergyObjectType, AValue);
    CheckFirstLevelTESNEnterprise(AValue);
  }
  FTESNEnterprise = AValue;
}

void TOVLEnergyObject::SetManagingOrganization(TOVLOrganization* AValue) {
  CheckUniqueConstraint(GetName(), FVoltage, AValue, FEnergyObjectType, FTESNEnterprise);
  // Runs even for an object outside a book. It only logs, so an organisation of another kind is
  // stored all the same.
  CheckOrganizationKind(AValue, KOwnerTypeShortName,
                        QStringLiteral(") не может быть в собственности у организации \""));
  FManagingOrganization = AValue;
}

// The dispatching organisation is not part of the uniqueness key, so there is no uniqueness check
// here: two objects differing only in it still clash.
void TOVLEnergyObject::SetDispatchingOrganization(TOVLOrganization* AValue) {
  CheckOrganizationKind(AValue, KDispatcherTypeShortName,
                        QStringLiteral(") не может быть в диспетчерском управлении у организации \""));
  FDispatchingOrganization = AValue;
}

void TOVLEnergyObject::SetVoltage(TOVLVoltageClassifierItem* AValue) {
  CheckUniqueConstraint(GetName(), AValue, FManagingOrganization, FEnergyObjectType, FTESNEnterprise);
  FVoltage = AValue;
}

QString TOVLEnergyObject::GetTESNEnterpriseShortName() const { return ShortNameOrUndefined(FTESNEnterprise); }
QString TOVLEnergyObject::GetManagingOrganizationShortName() const {
  return ShortNameOrUndefined(FManagingOrganization);
}
QString TOVLEnergyObject::GetDispatchingOrganizationShortName() const {
  return ShortNameOrUndefined(FDispatchingOrganization);
}
QString TOVLEnergyObject::GetEnergyObjectTypeShortName() const {
  return ShortNameOrUndefined(FEnergyObjectType);
}

QString TOVLEnergyObject::GetVoltageAsString() const { return FVoltage ? VoltageText(FVoltage) : KUndefined; }

bool TOVLEnergyObject::IsLinkedWithOrganization(const TOVLOrganization* AOrganization) const {
  // Without the null test, a null organisation would count as linked to any object that lacks one
  // of the two references.
  return AOrganization &&
         (AOrganization == FManagingOrganization || AOrganization == FDispatchingOrganization);
}

// Builds system path, managing organisation, dispatching organisation and short name, separated by
// slashes. For system B under A, managing organisation M, no dispatching organisation and short
// name S the result is "A.B/M/-/S". Without a system the path and its slash are dropped, giving
// "M/-/S", whereas a missing organisation keeps its place as a dash.
QString TOVLEnergyObject::GetCode() const {
  QStringList path;
  // The walk goes from the object's system up to the root, so prepending puts the root first. The
  // cast is unchecked and relies on every ancestor being a named tree item.
  for (const TBaseHierarchyClassifierItem* node = FTESNEnterprise; node; node = node->GetParent())
    path.prepend(static_cast<const TBaseNameHierarchyClassifierItem*>(node)->GetShortName());
  QString result = path.join(u'.');
  if (!result.isEmpty()) result += u'/';
  result += (FManagingOrganization ? FManagingOrganization->GetShortName() : QStringLiteral("-")) + u'/';
  result +=
      (FDispatchingOrganization ? FDispatchingOrganization->GetShortName() : QStringLiteral("-")) + u'/';
  return result + GetShortName();
}

// Takes the five key values as they would be after the change: the calling setter passes its new
// value and the stored ones for the rest. Nothing is modified here, so the check can run ahead of
// the store.
void TOVLEnergyObject::CheckUniqueConstraint(const QString& AShortName,
                                             const TOVLVoltageClassifierItem* AVoltage,
                                             const TOVLOrganization* AManagingOrganization,
                                             const TOVLEnergyObjectType* AType,
                                             const TOVLTESNEnterprise* ATESNEnterprise) const {
  // Outside a book there are no other objects to compare with; the flag lets a caller switch the
  // check off.
  if (GetNoUseCheckUniqueConstraint() || !GetClassifier()) return;
  // A key with a missing reference cannot clash. When a new object is filled step by step, the
  // search therefore starts only with the setter that supplies the last of these four references.
  if (!ATESNEnterprise || !AVoltage || !AType || !AManagingOrganization) return;
  // Setting a value again to what it already is skips the search. The name is compared exactly
  // here, so changing "abc" to "ABC" still goes on to the case-blind lookup.
  if (ATESNEnterprise == FTESNEnterprise && AVoltage == FVoltage && AShortName == GetShortName() &&
      AType == FEnergyObjectType && AManagingOrganization == FManagingOrganization)
    return;
  // The short-name index narrows the walk to the objects whose short name matches case-blind.
  const QList<TBaseClassifierItem*> candidates = GetClassifier()->FindByShortName(
      AShortName, TShortNameComparison::CaseBlind, TShortNameScope::AllItems);
  for (const TBaseClassifierItem* candidate : candidates) {
    // This object can be among the candidates itself, for instance when only a reference or the
    // letter case of its name changes, and must not clash with itself.
    if (candidate == this) continue;
    const auto* other = ObjectCast<TOVLEnergyObject>(candidate);
    // References are compared by address, so two objects clash only when they point to the very
    // same voltage, system, type and organisation items.
    if (!other || other->FVoltage != AVoltage || other->FTESNEnterprise != ATESNEnterprise ||
        other->FEnergyObjectType != AType || other->FManagingOrganization != AManagingOrganization)
      continue;
    // The message reads the type, organisation, voltage and system without further tests; the null
    // check above has made sure all four are set. One clash is enough, so the walk ends after it.
    OVLRefuseDuplicate(this, QStringLiteral("Энергообъект \"") + AShortName + u'"' + KLineBreak +
                                 QStringLiteral("с типом \"") + AType->GetName() + u'"' + KLineBreak +
                                 QStringLiteral("с собственником \"") + AManagingOrganization->GetName() +
                                 u'"' + KLineBreak + QStringLiteral("с напряжением \"") +
                                 VoltageText(AVoltage) + u'"' + KLineBreak +
                                 QStringLiteral("уже существует в энергосистеме \"") +
                                 ATESNEnterprise->GetName() + QStringLiteral("\"."));
    return;
  }
}

void TOVLEnergyObject::CheckFirstLevelTESNEnterprise(const TOVLTESNEnterprise* AValue) const {
  // First level means having no parent: for root A with child B, assigning A is logged and
  // assigning B is not. The check does not stop the assignment.
  if (!AValue || AValue->GetParent()) return;
  OVLFileLogger()->Log(
      Format(QStringLiteral("Энергообъект \"%s\" не может относиться к энергосистеме первого уровня \"%s\""),
             {GetShortName(), AValue->GetShortName()}));
}

// ARoleText is the middle of the sentence: it has to begin with the bracket that closes "(ID " and
// end with the quote that opens the organisation's name.
void TOVLEnergyObject::CheckOrganizationKind(const TOVLOrganization* AValue, const QString& ATypeShortName,
                                             const QString& ARoleText) const {
  if (!AValue) return;
  const auto* type = AValue->GetOrganizationType();
  // An organisation without a type fails this test and is logged like one of the wrong type.
  if (type && type->GetShortName() == ATypeShortName) return;
  OVLFileLogger()->Log(QStringLiteral("Энергообъект \"") + GetShortName() + QStringLiteral("\" (ID ") +
                       QString::number(GetID()) + ARoleText + AValue->GetShortName() +
                       QStringLiteral("\" (ID ") + QString::number(AValue->GetID()) + QStringLiteral(")."));
}

TClass TOVLEnergyObjects::ClassInfo() {
  // The book names the same "EnergyObject" as its item's description above; a change of one calls
  // for a change of the other.
  static const TClassInfo info = TClassInfo::Describe<TOVLEnergyObjects>(
      QStringLiteral("TOVLEnergyObjects"), TBaseNameClassifier::ClassInfo(),
      [](auto& c) { c.ClassifierDALSupport(QStringLiteral("EnergyObject")); });
  return &info;
}

QString TOVLEnergyObjects::GetClassifierName() const { return QStringLiteral("Энергообъекты"); }
QString TOVLEnergyObjects::GetItemHintPart() const { return QStringLiteral("энергообъект"); }

// Each item ends with a line break, the last one too, so a book of two items gives three lines:
// the count and one per item.
QString TOVLEnergyObjects::ToString() const {
  QString result =
      QStringLiteral("EnergyObjects: ItemCount = ") + QString::number(GetItemCount()) + KLineBreak;
  for (int i = 0; i < GetItemCount(); ++i) result += GetItem(i)->ToString() + KLineBreak;
  return result;
}
