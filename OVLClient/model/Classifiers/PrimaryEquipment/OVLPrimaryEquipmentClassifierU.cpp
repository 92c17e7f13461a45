/*
 * Describes a piece of primary equipment with its single references (group, voltage, two managing
 * organisations) and its three lists of linked objects, and saves it with those links. The class
 * description tells the data layer, the exchange import and undo how to reach each of them. When
 * the data access service is the storage, Save writes the row and its link rows in one
 * transaction, otherwise the row alone goes through the base. The rest adds, removes and finds
 * list entries, and builds texts for display, where an absent reference gets a placeholder.
 */
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"

#include "Classifiers/OVLClassifierCommonU.h"
#include "Classifiers/OVLEquipmentGroupClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Common/OVLExceptionsU.h"
#include "Common/OVLObjectStorageU.h"
#include "DAL/OVLClassifierExtensionU.h"
#include "DAL/OVLDALU.h"
#include "platform/db/OVLDbConnection.h"

#include <QLocale>

namespace {

// Shown in place of a reference that is not set.
const QString KDash = QStringLiteral("-");

template <class T>
QString ShortNameOrDash(const T* AItem) {
  return AItem ? AItem->GetShortName() : KDash;
}

// Accepts 0 to count - 1: with two entries, 0 and 1 pass while -1 and 2 raise. On an empty list
// every index raises.
template <class L>
void CheckIndex(const L& AList, int AIndex) {
  if (AIndex < 0 || AIndex >= AList.GetCount()) throw EArgumentOutOfRangeException();
}

// The position of the entry that is the same item as AValue (same book and ID), -1 when none.
template <class L, class T>
int PositionOf(const L& AList, const T* AValue) {
  if (!AValue || !AList.ContainsItem(AValue)) return -1;
  for (int i = 0; i < AList.GetCount(); ++i)
    if (TBaseClassifierItem::IsSame(AList.GetItem(i), AValue)) return i;
  return -1;
}

// Calls each entry without a null test, relying on the Add methods to keep null out of the lists.
template <class L>
QString ShortNames(const L& AList) {
  return AList.Aggregate([](auto* AItem) { return AItem->GetShortName(); }, QStringLiteral(", "));
}

}  // namespace

TClass TOVLPrimaryEquipment::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TOVLPrimaryEquipment>(
      QStringLiteral("TOVLPrimaryEquipment"), TBaseNameClassifierItemWithGuid::ClassInfo(), [](auto& c) {
        using T = TOVLPrimaryEquipment;
        c.ClassifierItemDALSupport(QStringLiteral("PrimaryEquipment"));
        // Each list is registered twice. This property hands out the list itself, with its link
        // type, caption and import key; the count property after it names the link table, its two
        // ID columns and the method that adds one linked object. A new list needs both.
        c.Property(
             QStringLiteral("DispathersAuthorityList"),
             [](const T& AItem) { return const_cast<TOVLAuthorityList*>(&AItem.FDispathersAuthorityList); })
            .LinkType(ltPrimaryEquipmentToDispathersAuthority)
            .PropertyInfo(QStringLiteral("Диспетчерское ведение"), 6)
            .ClassifierXMLImportLinkedObject(QStringLiteral("DispatchersAuthorityItems"),
                                             QStringLiteral("ShortName"))
            .UndoField();
        c.Property(QStringLiteral("DispathersAuthorityItemCount"), &T::GetDispathersAuthorityItemCount)
            .ClassifierLinkDalSupport(QStringLiteral("PrimaryEquipment_DispatchersAuthority"),
                                      QStringLiteral("PrimaryEquipmentID"), QStringLiteral("OrganizationID"),
                                      QStringLiteral("AddDispathersAuthority"), &T::AddDispathersAuthority);
        c.Property(QStringLiteral("DispathersManagement"), &T::GetDispathersManagement,
                   &T::SetDispathersManagement)
            .ForeignPropertyDALSupport(QStringLiteral("DispathersManagementID"))
            .PropertyInfo(QStringLiteral("Диспетчерское управление"), 4)
            .ClassifierXMLImportLinkedObject(QStringLiteral("DispathersManagement"),
                                             QStringLiteral("ShortName"))
            .UndoField();
        c.Property(QStringLiteral("EquipmentGroup"), &T::GetEquipmentGroup, &T::SetEquipmentGroup)
            .ForeignPropertyDALSupport(QStringLiteral("EquipmentGroupID"))
            .PropertyInfo(QStringLiteral("Комплекс оборудования"), 3)
            .ClassifierXMLImportLinkedObject(QStringLiteral("EquipmentGroup"), QStringLiteral("ShortName"))
            .UndoField();
        c.Property(QStringLiteral("EnergyObjectsList"),
                   [](const T& AItem) { return const_cast<TEnergyObjectList*>(&AItem.FEnergyObjectsList); })
            .LinkType(ltPrimaryEquipmentToEnergyObject)
            .PropertyInfo(QStringLiteral("Энергообъекты"), 8)
            .ClassifierXMLImportLinkedObject(QStringLiteral("EnergyObjects"), QStringLiteral("GUID"))
            .UndoField();
        c.Property(QStringLiteral("EnergyObjectCount"), &T::GetEnergyObjectCount)
            .ClassifierLinkDalSupport(QStringLiteral("PrimaryEquipment_EnergyObject"),
                                      QStringLiteral("PrimaryEquipmentID"), QStringLiteral("EnergyObjectID"),
                                      QStringLiteral("AddEnergyObject"), &T::AddEnergyObject);
        c.Property(QStringLiteral("TechnologicalAuthorityList"),
                   [](const T& AItem) {
                     return const_cast<TOVLAuthorityList*>(&AItem.FTechnologicalAuthorityList);
                   })
            .LinkType(ltPrimaryEquipmentToTechnologicalAuthority)
            .PropertyInfo(QStringLiteral("Технологическое ведение"), 7)
            .ClassifierXMLImportLinkedObject(QStringLiteral("TechnologicalAuthorityItems"),
                                             QStringLiteral("ShortName"))
            .UndoField();
        c.Property(QStringLiteral("TechnologicalAuthorityItemCount"), &T::GetTechnologicalAuthorityItemCount)
            .ClassifierLinkDalSupport(QStringLiteral("PrimaryEquipment_TechnologicalAuthority"),
                                      QStringLiteral("PrimaryEquipmentID"), QStringLiteral("OrganizationID"),
                                      QStringLiteral("AddTechnologicalAuthority"),
                                      &T::AddTechnologicalAuthority);
        c.Property(QStringLiteral("TechnologicalManagement"), &T::GetTechnologicalManagement,
                   &T::SetTechnologicalManagement)
            .ForeignPropertyDALSupport(QStringLiteral("TechnologicalManagementID"))
            .PropertyInfo(QStringLiteral("Технологическое управление"), 5)
            .ClassifierXMLImportLinkedObject(QStringLiteral("TechnologicalManagement"),
                                             QStringLiteral("ShortName"))
            .UndoField();
        c.Property(QStringLiteral("Voltage"), &T::GetVoltage, &T::SetVoltage)
            .ForeignPropertyDALSupport(QStringLiteral("VoltageID"))
            .PropertyInfo(QStringLiteral("Уровень напряжения"), 9, 5)
            .ClassifierXMLImportLinkedObject(QStringLiteral("Voltage"), QStringLiteral("Ident"))
            .UndoField();
      });
  return &info;
}

void TOVLPrimaryEquipment::Assign(const TBaseClassifierItem& ASource) {
  const TOVLPrimaryEquipment* source = &OVLAssignSource<TOVLPrimaryEquipment>(ASource);
  TBaseNameClassifierItemWithGuid::Assign(ASource);
  // References are copied, not the objects behind them: both items then point to the same group,
  // voltage and organisations.
  FEquipmentGroup = source->FEquipmentGroup;
  FVoltage = source->FVoltage;
  FDispathersManagement = source->FDispathersManagement;
  FTechnologicalManagement = source->FTechnologicalManagement;
  // Without this return, assigning an item to itself would clear the very lists it is about to
  // copy from and leave them empty.
  if (source == this) return;  // the lists are already the source's
  FEnergyObjectsList.Clear();
  FDispathersAuthorityList.Clear();
  FTechnologicalAuthorityList.Clear();
  // Entries go in through the Add methods, which apply the same null test as for any other caller.
  for (TOVLEnergyObject* object : source->FEnergyObjectsList) AddEnergyObject(object);
  for (TOVLOrganization* organization : source->FDispathersAuthorityList)
    AddDispathersAuthority(organization);
  for (TOVLOrganization* organization : source->FTechnologicalAuthorityList)
    AddTechnologicalAuthority(organization);
}

bool TOVLPrimaryEquipment::IsEqual(const TBaseClassifierItem* AValue) const {
  // The class test makes the static_cast below valid. The lists and references are compared after
  // it, so equality covers the links as well as the names.
  if (!TBaseNameClassifierItemWithGuid::IsEqual(AValue) || AValue->ClassType() != ClassType()) return false;
  const auto* other = static_cast<const TOVLPrimaryEquipment*>(AValue);
  return FDispathersAuthorityList.IsEqual(&other->FDispathersAuthorityList) &&
         FTechnologicalAuthorityList.IsEqual(&other->FTechnologicalAuthorityList) &&
         FEnergyObjectsList.IsEqual(&other->FEnergyObjectsList) &&
         OVLSameValue(FDispathersManagement, other->FDispathersManagement) &&
         OVLSameValue(FEquipmentGroup, other->FEquipmentGroup) && GetGUID() == other->GetGUID() &&
         OVLSameValue(FTechnologicalManagement, other->FTechnologicalManagement) &&
         OVLSameValue(FVoltage, other->FVoltage);
}

// Does not cover the same fields as Validate: the short name counts here and the voltage does not,
// while Validate asks for the voltage and leaves the name alone. Both want a group and at least
// one energy object.
bool TOVLPrimaryEquipment::IsRequiredFieldFilling() const {
  return !GetShortName().trimmed().isEmpty() && FEquipmentGroup && !FEnergyObjectsList.IsEmpty();
}

void TOVLPrimaryEquipment::Validate() {
  // The first missing field decides the message: with group, voltage and energy objects all
  // absent, only the group is reported.
  if (!FEquipmentGroup) throw EBaseClassifierItem(QStringLiteral("Необходимо задать комплекс оборудования"));
  if (!FVoltage) throw EBaseClassifierItem(QStringLiteral("Необходимо задать класс напряжения"));
  if (FEnergyObjectsList.IsEmpty())
    throw EBaseClassifierItem(QStringLiteral("Должен быть задан хотябы один энергообъект"));
}

QString TOVLPrimaryEquipment::GetItemName() const { return QStringLiteral("Первичное оборудование"); }

void TOVLPrimaryEquipment::Save() {
  // No connection means another storage is in use or the service has none to give; the row is then
  // saved without a transaction and without link rows.
  TDbConnection* connection =
      ClassifierStorage() == OVLDALStorage() ? OVLDALService()->GetConnection() : nullptr;
  if (!connection) {
    TBaseNameClassifierItemWithGuid::Save();
    return;
  }
  // Taken before the save because an insert changes the ID. If a new item with ID 0 gets 57 and
  // storing the links then fails, the handler below sets it back to 0.
  const int oldID = GetID();
  TOVLDALTransaction transaction(connection);
  try {
    TBaseNameClassifierItemWithGuid::Save();
    // Link rows refer to the equipment by its ID, so they are written only when the row has a
    // positive one.
    if (GetID() > 0) {
      // The links are replaced as a whole: the stored rows go first, then the current lists are
      // written. A link taken out of a list since the last save would otherwise stay in the
      // database.
      TOVLClassifierExtension::DeletePrimaryEquipmentLinks(connection, GetID());
      TOVLClassifierExtension::StoreClassfierItemsLinks(connection, this);
    }
    // Reached only when both the row and its links were written without an exception.
    transaction.Commit();
  } catch (...) {
    // The inserted row is rolled back with the rest: the item must not keep its identity.
    if (GetID() != oldID) SetID(oldID);
    // Passed on after the ID is restored, so the caller still learns that the save failed.
    throw;
  }
}

void TOVLPrimaryEquipment::AddEnergyObject(TOVLEnergyObject* AValue) {
  // GetCode and the short name texts call each entry directly, so a null must not get in.
  if (AValue) FEnergyObjectsList.AddItem(AValue);
}

// A missing organisation is ignored as well: a none entry would break every reader of the list.
void TOVLPrimaryEquipment::AddDispathersAuthority(TOVLOrganization* AValue) {
  if (AValue) FDispathersAuthorityList.AddItem(AValue);
}

void TOVLPrimaryEquipment::AddTechnologicalAuthority(TOVLOrganization* AValue) {
  if (AValue) FTechnologicalAuthorityList.AddItem(AValue);
}

void TOVLPrimaryEquipment::DeleteEnergyObject(int AIndex) {
  // The index that FindEnergyObject returns fits here, but its -1 for an absent object raises, so
  // test the result of the search first.
  CheckIndex(FEnergyObjectsList, AIndex);
  FEnergyObjectsList.Delete(AIndex);
}

void TOVLPrimaryEquipment::DeleteDispathersAuthority(int AIndex) {
  CheckIndex(FDispathersAuthorityList, AIndex);
  FDispathersAuthorityList.Delete(AIndex);
}

void TOVLPrimaryEquipment::DeleteTechnologicalAuthority(int AIndex) {
  CheckIndex(FTechnologicalAuthorityList, AIndex);
  FTechnologicalAuthorityList.Delete(AIndex);
}

bool TOVLPrimaryEquipment::FindEnergyObject(const TOVLEnergyObject* AValue) const {
  return AValue && FEnergyObjectsList.ContainsItem(AValue);
}
bool TOVLPrimaryEquipment::FindEnergyObject(const TOVLEnergyObject* AValue, int& AIndex) const {
  // AIndex is overwritten in both cases: with the position when found, with -1 when not. A null
  // AValue counts as not found.
  AIndex = PositionOf(FEnergyObjectsList, AValue);
  return AIndex >= 0;
}
bool TOVLPrimaryEquipment::FindDispathersAuthority(const TOVLOrganization* AValue) const {
  return AValue && FDispathersAuthorityList.ContainsItem(AValue);
}
bool TOVLPrimaryEquipment::FindDispathersAuthority(const TOVLOrganization* AValue, int& AIndex) const {
  AIndex = PositionOf(FDispathersAuthorityList, AValue);
  return AIndex >= 0;
}
bool TOVLPrimaryEquipment::FindTechnologicalAuthority(const TOVLOrganization* AValue) const {
  return AValue && FTechnologicalAuthorityList.ContainsItem(AValue);
}
bool TOVLPrimaryEquipment::FindTechnologicalAuthority(const TOVLOrganization* AValue, int& AIndex) const {
  AIndex = PositionOf(FTechnologicalAuthorityList, AValue);
  return AIndex >= 0;
}

TOVLEnergyObject* TOVLPrimaryEquipment::GetEnergyObject(int AIndex) const {
  // Raises on a bad index instead of returning null, so a caller looping over the list should stop
  // at its count.
  CheckIndex(FEnergyObjectsList, AIndex);
  return FEnergyObjectsList.GetItem(AIndex);
}
TOVLOrganization* TOVLPrimaryEquipment::GetDispathersAuthorityItem(int AIndex) const {
  CheckIndex(FDispathersAuthorityList, AIndex);
  return FDispathersAuthorityList.GetItem(AIndex);
}
TOVLOrganization* TOVLPrimaryEquipment::GetTechnologicalAuthorityItem(int AIndex) const {
  CheckIndex(FTechnologicalAuthorityList, AIndex);
  return FTechnologicalAuthorityList.GetItem(AIndex);
}

QString TOVLPrimaryEquipment::GetEnergyObjectsAsString() const { return ShortNames(FEnergyObjectsList); }
QString TOVLPrimaryEquipment::GetDispathersAuthorityItemsAsString() const {
  return ShortNames(FDispathersAuthorityList);
}
QString TOVLPrimaryEquipment::GetTechnologicalAuthorityItemsAsString() const {
  return ShortNames(FTechnologicalAuthorityList);
}

QString TOVLPrimaryEquipment::GetEquipmentGroupShortName() const { return ShortNameOrDash(FEquipmentGroup); }
QString TOVLPrimaryEquipment::GetDispathersManagementCompanyShortName() const {
  return ShortNameOrDash(FDispathersManagement);
}
QString TOVLPrimaryEquipment::GetTechnologicalManagementCompaneShortName() const {
  return ShortNameOrDash(FTechnologicalManagement);
}

QString TOVLPrimaryEquipment::GetVoltageString() const {
  // Gives "110 кВ" for a set voltage, as GetVoltageAsString does; the two differ only in the text
  // for a missing one.
  return FVoltage ? FVoltage->GetIdent() + u' ' + FVoltage->GetVoltageUnit() : KDash;
}

QString TOVLPrimaryEquipment::GetVoltageAsString() const {
  return FVoltage ? FVoltage->GetIdent() + u' ' + FVoltage->GetVoltageUnit()
                  : QStringLiteral("Не определено");
}

// Climbs from the equipment's own group to the root, so a line in a subgroup at any depth below
// "ЛЭП" is recognised. The whole short name has to match after upper-casing: "лэп" does, "ЛЭП 110"
// does not. Without a group the answer is false.
bool TOVLPrimaryEquipment::IsLEP() const {
  const QLocale locale;
  for (const TBaseHierarchyClassifierItem* group = FEquipmentGroup; group; group = group->GetParent())
    if (locale.toUpper(static_cast<const TBaseNameHierarchyClassifierItem*>(group)->GetShortName()) ==
        QStringLiteral("ЛЭП"))
      return true;
  return false;
}

bool TOVLPrimaryEquipment::IsLinkedWithOrganization(const TOVLOrganization* AOrganization) const {
  // Needed because the managing organisations are compared by address: a null argument would equal
  // an unset one and the answer would be true.
  if (!AOrganization) return false;
  return FDispathersAuthorityList.ContainsItem(AOrganization) ||
         FTechnologicalAuthorityList.ContainsItem(AOrganization) || AOrganization == FDispathersManagement ||
         AOrganization == FTechnologicalManagement;
}

// Joins the codes of the energy objects, each followed by a slash, then group, short name and
// voltage value, separated by dots. Objects "A" and "B", group "G", name "T1" and 110 "кВ" give
// "A/B/G.T1.110". The voltage unit is left out, and with no energy objects the code begins with
// the group.
QString TOVLPrimaryEquipment::GetCode() const {
  QString result;
  for (const TOVLEnergyObject* object : FEnergyObjectsList) result += object->GetCode() + u'/';
  result += FEquipmentGroup ? FEquipmentGroup->GetShortName() : QStringLiteral("Не задана");
  result += u'.' + GetShortName() + u'.';
  result += FVoltage ? FVoltage->GetIdent() : QStringLiteral("Не задано");
  return result;
}

TClass TOVLPrimaryEquipments::ClassInfo() {
  // The book gives the same storage name, "PrimaryEquipment", as its items do in their own
  // description; change the two together.
  static const TClassInfo info = TClassInfo::Describe<TOVLPrimaryEquipments>(
      QStringLiteral("TOVLPrimaryEquipments"), TBaseNameClassifier::ClassInfo(),
      [](auto& c) { c.ClassifierDALSupport(QStringLiteral("PrimaryEquipment")); });
  return &info;
}

QString TOVLPrimaryEquipments::GetClassifierName() const { return QStringLiteral("Первичное оборудование"); }
QString TOVLPrimaryEquipments::GetItemHintPart() const { return QStringLiteral("первичное оборудование"); }
