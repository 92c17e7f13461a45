/*
 * Holds the devices: how their fields and links map to storage, import and undo, how a device is
 * copied, compared, saved and shown as text, and how the book rebuilds its links after a read. A
 * device refers to organisations, an energy object and a factory name by pointer and lists its
 * complexes, each of which lists its devices in turn. Read fills both of those lists from the same
 * link rows, and Save writes the rows from the device's list. Idle periods are rows of their own
 * that are tied to the device by its ID.
 */
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"

#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLClassifierCommonU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLPanelNameClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Classifiers/OVLTransactionalSaveU.h"
#include "Classifiers/OVLTechnologicalAccountingClassifierU.h"
#include "Common/CommonStringUtilsU.h"
#include "Common/DateUtilsU.h"
#include "Common/OVLExceptionsU.h"
#include "DAL/OVLClassifierExtensionU.h"
#include "DAL/OVLDALU.h"
#include "platform/db/OVLDbConnection.h"

#include <vector>

namespace {

// The two texts tell apart two kinds of gap in values read through another object: a dash when
// that object is missing, KUndefined when it is there but has no value.
const QString KDash = QStringLiteral("-");
const QString KUndefined = QStringLiteral("Не определено");

template <class T>
QString ShortNameOr(const T* AItem, const QString& ADefault) {
  return AItem ? QString(AItem->GetShortName()) : ADefault;
}

// Accepts indexes from 0 to the count less one, so a list of two entries takes 0 and 1 and throws
// on -1 and 2. An empty list throws on any index.
template <class L>
auto* EntryAt(const L& AList, int AIndex) {
  if (AIndex < 0 || AIndex >= AList.GetCount()) throw EArgumentOutOfRangeException();
  return AList.GetItem(AIndex);
}

template <class L>
QString ShortNames(const L& AList) {
  return AList.Aggregate([](auto* AItem) { return QString(AItem->GetShortName()); }, QStringLiteral(", "));
}

// The word keeps a missing reference apart from an item that has not been saved and still has the
// ID 0.
QString IDOrNull(const TBaseClassifierItem* AItem) {
  return AItem ? QString::number(AItem->GetID()) : QStringLiteral("null");
}

}  // namespace

TClass TOVLSecondEquipmentPanel::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TOVLSecondEquipmentPanel>(
      QStringLiteral("TOVLSecondEquipmentPanel"), TBaseNameClassifierItemWithGuid::ClassInfo(), [](auto& c) {
        using T = TOVLSecondEquipmentPanel;
        c.ClassifierItemDALSupport(QStringLiteral("SecondEquipmentPanel"));
        c.Property(QStringLiteral("StartDate"), &T::GetStartDate, &T::SetStartDate)
            .AsDate()
            .PropertyMapping(QStringLiteral("StartDate"))
            .PropertyInfo(QStringLiteral("Дата начала эксплуатации"), 10)
            .ClassifierXMLImport(QStringLiteral("StartDate"))
            .UndoField();
        c.Property(QStringLiteral("StopDate"), &T::GetStopDate, &T::SetStopDate)
            .AsDate()
            .PropertyMapping(QStringLiteral("StopDate"))
            .PropertyInfo(QStringLiteral("Дата вывода из эксплуатации"), 11)
            .ClassifierXMLImport(QStringLiteral("StopDate"))
            .UndoField();
        c.Property(QStringLiteral("DispatchersManagement"), &T::GetDispatchersManagement,
                   &T::SetDispatchersManagement)
            .ForeignPropertyDALSupport(QStringLiteral("DispatchersManagementID"))
            .PropertyInfo(QStringLiteral("Диспетчерское управление"), 6)
            .ClassifierXMLImportLinkedObject(QStringLiteral("DispatchersManagement"),
                                             QStringLiteral("ShortName"))
            .UndoField();
        // The getter receives a const device but has to hand out a list that can be changed, hence
        // the const_cast. The result is the device's own list and not a copy, so a change made
        // through it changes the device.
        c.Property(
             QStringLiteral("DispatchersAuthority"),
             [](const T& AItem) { return const_cast<TOVLAuthorityList*>(&AItem.FDispatchersAuthority); })
            .LinkType(ltSecondEquipmentPanelToDispatchersAuthority)
            .PropertyInfo(QStringLiteral("Диспетчерское ведение"), 7)
            .UndoField();
        // Each link list has a second property like this one. The list property carries the
        // caption and undo, while the count property names the link table, its two key columns and
        // the method that adds a linked item.
        c.Property(QStringLiteral("DispatchersAuthorityItemCount"), &T::GetDispatchersAuthorityItemCount)
            .ClassifierLinkDalSupport(QStringLiteral("SecondEquipmentPanel_DispatchersAuthority"),
                                      QStringLiteral("SecondEquipmentPanelID"),
                                      QStringLiteral("OrganizationID"),
                                      QStringLiteral("AddDispatchersAuthority"), &T::AddDispatchersAuthority);
        c.Property(QStringLiteral("TechnologyManagement"), &T::GetTechnologyManagement,
                   &T::SetTechnologyManagement)
            .ForeignPropertyDALSupport(QStringLiteral("TechnologyManagementID"))
            .PropertyInfo(QStringLiteral("Технологическое управление"), 8)
            .ClassifierXMLImportLinkedObject(QStringLiteral("TechnologyManagement"),
                                             QStringLiteral("ShortName"))
            .UndoField();
        c.Property(
             QStringLiteral("TechnologicalAuthority"),
             [](const T& AItem) { return const_cast<TOVLAuthorityList*>(&AItem.FTechnologicalAuthority); })
            .LinkType(ltSecondEquipmentPanelToTechnologicalAuthority)
            .PropertyInfo(QStringLiteral("Технологическое ведение"), 9)
            .UndoField();
        c.Property(QStringLiteral("TechnologicalAuthorityItemCount"), &T::GetTechnologicalAuthorityItemCount)
            .ClassifierLinkDalSupport(
                QStringLiteral("SecondEquipmentPanel_TechnologicalAuthority"),
                QStringLiteral("SecondEquipmentPanelID"), QStringLiteral("OrganizationID"),
                QStringLiteral("AddTechnologicalAuthority"), &T::AddTechnologicalAuthority);
        c.Property(QStringLiteral("SecondEquipmentTypes"),
                   [](const T& AItem) {
                     return const_cast<TSecondEquipmentTypeList*>(&AItem.FSecondEquipmentTypes);
                   })
            .LinkType(ltSecondEquipmentPanelToSecondEquipmentType)
            .PropertyInfo(QStringLiteral("Комплекс VOR"), 12)
            .UndoListField();
        // Save rewrites the rows of this same table through UpdateOneToManyLink, so the table and
        // column names here and there must agree.
        c.Property(QStringLiteral("SecondEquipmentTypesItemCount"), &T::GetSecondEquipmentTypesItemCount)
            .ClassifierLinkDalSupport(QStringLiteral("SecondEquipmentType_SecondEquipmentPanels"),
                                      QStringLiteral("SecondEquipmentPanelID"),
                                      QStringLiteral("SecondEquipmentTypeID"),
                                      QStringLiteral("AddSecondEquipmentType"), &T::AddSecondEquipmentType);
        // Import finds the energy object by GUID, where the other linked objects of a device are
        // found by short name.
        c.Property(QStringLiteral("EnergyObject"), &T::GetEnergyObject, &T::SetEnergyObject)
            .ForeignPropertyDALSupport(QStringLiteral("EnergyObjectID"))
            .PropertyInfo(QStringLiteral("Энергообъект"), 3)
            .ClassifierXMLImportLinkedObject(QStringLiteral("EnergyObject"), QStringLiteral("GUID"))
            .UndoField();
        // The non-const getter is used, so reading this property can create the list. It has no
        // storage or undo mapping here, because the periods are separate items that Save stores
        // one by one.
        c.Property(QStringLiteral("IdlePeriods"), [](const T& AItem) {
           return &const_cast<T&>(AItem).GetIdlePeriods();
         }).PropertyInfo(QStringLiteral("Периоды простоя"), 14);
        c.Property(QStringLiteral("PanelName"), &T::GetPanelName, &T::SetPanelName)
            .ForeignPropertyDALSupport(QStringLiteral("PanelNameID"))
            .PropertyInfo(QStringLiteral("Заводское наименование устройства VOR"), 4)
            .ClassifierXMLImportLinkedObject(QStringLiteral("PanelName"), QStringLiteral("ShortName"))
            .UndoField();
        c.Property(QStringLiteral("KitValue"), &T::GetKitValue, &T::SetKitValue)
            .PropertyMapping(QStringLiteral("KitValue"))
            .PropertyInfo(QStringLiteral("Комплект"), 5)
            .ClassifierXMLImport(QStringLiteral("KitValue"))
            .UndoField();
        c.Property(QStringLiteral("TechnologicalAccounting"), &T::GetTechnologicalAccounting,
                   &T::SetTechnologicalAccounting)
            .ForeignPropertyDALSupport(QStringLiteral("TechnologicalAccountingID"))
            .PropertyInfo(QStringLiteral("Тех. учет и анализ осуществляется"), 13)
            .ClassifierXMLImportLinkedObject(QStringLiteral("TechnologicalAccounting"),
                                             QStringLiteral("ShortName"))
            .UndoField();
      });
  return &info;
}

// References are copied as pointers, so both devices then share the same organisations, factory
// name and energy object.
void TOVLSecondEquipmentPanel::Assign(const TBaseClassifierItem& ASource) {
  const auto& source = OVLAssignSource<TOVLSecondEquipmentPanel>(ASource);
  TBaseNameClassifierItemWithGuid::Assign(ASource);
  FStartDate = source.FStartDate;
  SetStopDate(source.GetStopDate());
  FPanelName = source.FPanelName;
  FEnergyObject = source.FEnergyObject;
  FDispatchersManagement = source.FDispatchersManagement;
  FTechnologyManagement = source.FTechnologyManagement;
  FKitValue = source.FKitValue;
  FTechnologicalAccounting = source.FTechnologicalAccounting;
  // Copying a device onto itself ends here, so that no list is asked to refill itself from itself.
  if (&source == this) return;
  // The non-const getter creates the list, so it is called only when there is something to do. If
  // this device already has a list, it is assigned even from an empty source; otherwise its old
  // periods would survive the copy.
  if (FRare.IsMade() || !source.GetIdlePeriods().IsEmpty()) GetIdlePeriods().Assign(&source.GetIdlePeriods());
  FDispatchersAuthority.Assign(&source.FDispatchersAuthority);
  FTechnologicalAuthority.Assign(&source.FTechnologicalAuthority);
  FSecondEquipmentTypes.Assign(&source.FSecondEquipmentTypes);
}

std::unique_ptr<TBaseClassifierItem> TOVLSecondEquipmentPanel::Clone() const {
  auto result = std::make_unique<TOVLSecondEquipmentPanel>();
  // Set before Assign, so that the flag is already in force when the copy takes over the values of
  // the original. It stays set on the returned copy.
  result->SetUpdateNoUseCheckUniqueConstraint(true);
  result->Assign(*this);
  return result;
}

bool TOVLSecondEquipmentPanel::IsEqual(const TBaseClassifierItem* AValue) const {
  if (!TBaseNameClassifierItemWithGuid::IsEqual(AValue)) return false;
  const auto* other = ObjectCast<TOVLSecondEquipmentPanel>(AValue);
  if (!other || !FDispatchersAuthority.IsEqual(&other->FDispatchersAuthority)) return false;
  if (GetGUID() != other->GetGUID() || FStartDate != other->FStartDate ||
      GetStopDate() != other->GetStopDate())
    return false;
  if (!OVLSameValue(FDispatchersManagement, other->FDispatchersManagement) ||
      !OVLSameValue(FTechnologyManagement, other->FTechnologyManagement))
    return false;
  if (!FTechnologicalAuthority.IsEqual(&other->FTechnologicalAuthority)) return false;
  if (!OVLSameValue(FPanelName, other->FPanelName) ||
      !OVLSameValue(FTechnologicalAccounting, other->FTechnologicalAccounting))
    return false;
  if (FSecondEquipmentTypes.GetCount() != other->FSecondEquipmentTypes.GetCount()) return false;
  // With the counts equal, it is enough to look for each complex of this device in the other: {A,
  // B} against {A, C} fails on B. Complexes are compared without their devices, because those
  // devices list the complexes again and the comparison would turn back on itself.
  for (const TOVLSecondEquipmentType* complex : FSecondEquipmentTypes)
    if (!other->FSecondEquipmentTypes.Any([complex](TOVLSecondEquipmentType* AOther) {
          return complex->IsEqualWithoutSecondEquipments(AOther);
        }))
      return false;
  if (GetIdlePeriods().GetCount() != other->GetIdlePeriods().GetCount()) return false;
  // Periods are matched by their dates alone, in any order. The owner IDs would set a new device
  // apart from an equal saved one, as its periods get the device ID only during Save.
  for (const TOVLIdlePeriod* period : GetIdlePeriods())
    if (!other->GetIdlePeriods().Any(
            [period](TOVLIdlePeriod* AOther) { return period->IsEqualByDates(AOther); }))
      return false;
  return true;
}

bool TOVLSecondEquipmentPanel::IsRequiredFieldFilling() const {
  return !GetShortName().trimmed().isEmpty() && FPanelName && FEnergyObject;
}

// Stops at the first gap, so a device lacking both fields reports the factory name.
void TOVLSecondEquipmentPanel::Validate() {
  if (!FPanelName)
    throw EBaseClassifierItem(QStringLiteral("Необходимо задать заводское наименование оборудования"));
  if (!FEnergyObject) throw EBaseClassifierItem(QStringLiteral("Необходимо задать энергообъект"));
}

// Merges, undo, grid edits and imports re-save devices of older installations that lack a factory name
// or an energy object, so the save leaves validation to the edit forms.
void TOVLSecondEquipmentPanel::Save() {
  // Gathers the device, its complexes and its periods up front, since the steps below can save or
  // change each of them. The const access to the periods avoids creating an empty list on a device
  // that has none.
  std::vector<TBaseClassifierItem*> items{this};
  for (TOVLSecondEquipmentType* complex : FSecondEquipmentTypes) items.push_back(complex);
  for (TOVLIdlePeriod* period : std::as_const(*this).GetIdlePeriods()) items.push_back(period);
  OVLSaveInTransaction(items, [this](TDbConnection* AConnection) {
    // The device goes first, because the link rows and the periods below are written with its ID.
    TBaseNameClassifierItemWithGuid::Save();
    // Both authority links are deleted and then stored anew from the current lists, so an
    // organisation dropped in an edit does not keep its row. Without a connection the link steps
    // are skipped, while the items are still saved.
    if (AConnection) {
      TOVLClassifierExtension::DeleteAllSecondEquipmentPanelToDispatchersAuthorityLink(AConnection, GetID());
      TOVLClassifierExtension::DeleteAllSecondEquipmentPanelToTechnologicalAuthorityLink(AConnection,
                                                                                         GetID());
      TOVLClassifierExtension::StoreClassfierItemsLinks(AConnection, this);
    }
    auto* complexes = ClassifiersController()->Get<TOVLSecondEquipmentTypeClassifier>();
    QList<int> complexIDs;
    // AddItem takes ownership through the unique_ptr, so a complex may be handed over only if no
    // book has it. Both the complexes book and the complex's own book are asked, since wrapping a
    // pointer that already has an owner would lead to deleting it twice.
    for (TOVLSecondEquipmentType* complex : FSecondEquipmentTypes) {
      if (complex->GetID() == 0) complex->Save();
      // A complex that no book holds (made for this device) is handed to the complexes book.
      if (complexes && !complexes->Find(complex) &&
          !(complex->GetClassifier() && complex->GetClassifier()->Find(complex)))
        complexes->AddItem(std::unique_ptr<TBaseClassifierItem>(complex));
      // Taken after the save above, so a new complex contributes its real ID and not 0. The list
      // is passed on even when empty, which lets the link table follow a device that has lost its
      // last complex.
      complexIDs.append(complex->GetID());
    }
    if (AConnection)
      OVLDALService()->UpdateOneToManyLink(QStringLiteral("SecondEquipmentType_SecondEquipmentPanels"),
                                           QStringLiteral("SecondEquipmentPanelID"),
                                           QStringLiteral("SecondEquipmentTypeID"), GetID(), complexIDs);
    // The owner ID is set here and not when the period is added, because a new device has no ID
    // until the save above. With an ID of 0 the setter would store NoID, and the period would be
    // saved without its device.
    for (TOVLIdlePeriod* period : std::as_const(*this).GetIdlePeriods()) {
      period->SetSecondEquipmentPanelID(GetID());
      period->Save();
    }
  });
}

QString TOVLSecondEquipmentPanel::GetItemName() const { return QStringLiteral("Устройства VOR"); }

// Built in one buffer: views sort and filter by this text for every device.
QString TOVLSecondEquipmentPanel::GetShortName() const {
  QString result;
  AppendShortName(result);
  return result;
}

// Appends the name, then the kit after a space, then the factory name in brackets: name R1, kit 2
// and factory name X give "R1 2 (X)". Text already in AText is kept.
void TOVLSecondEquipmentPanel::AppendShortName(QString& AText) const {
  const QString& name = GetName();
  // A blank kit or a single dash counts as no kit, so R1 with the kit "-" and factory name X gives
  // "R1 (X)". Trimming serves the test alone; the kit is appended with its spaces.
  const bool kit = !QStringView(FKitValue).trimmed().isEmpty() && FKitValue != KDash;
  const QString panel = FPanelName ? FPanelName->GetShortName() : QString();
  const bool hasPanel = !QStringView(panel).trimmed().isEmpty();
  // Reserves the exact final length: one extra character for the space before the kit, three for
  // the space and the brackets around the factory name. "R1 2 (X)" takes 2 + 2 + 4 = 8.
  AText.reserve(AText.size() + name.size() + (kit ? FKitValue.size() + 1 : 0) +
                (hasPanel ? panel.size() + 3 : 0));
  AText += name;
  if (kit) {
    AText += u' ';
    AText += FKitValue;
  }
  if (hasPanel) {
    AText += u" (";
    AText += panel;
    AText += u')';
  }
}

// A default TDateTime means that no date is set, and it gives an empty text instead of a formatted
// zero date.
QString TOVLSecondEquipmentPanel::DateToText(TDateTime AValue) {
  return AValue == TDateTime() ? QString() : TDateUtils::AsDateString(AValue);
}

QString TOVLSecondEquipmentPanel::ToString() const {
  // All values go into one arg call, which fills the places in a single pass. With chained calls,
  // a name containing text such as %5 would itself be taken for a place to fill.
  return QStringLiteral(
             "SecondEquipment: , ID = %1, Identifier = %2, Name = %3, GUID = %4, StartDate = %5, "
             "StopDate = %6, DispatchersManagementID = %7, TechnologyManagementID = %8, PanelNameID = %9")
      .arg(QString::number(GetID()), GetShortName(), GetName(), GetGUIDAsString(), DateToText(FStartDate),
           DateToText(GetStopDate()), IDOrNull(FDispatchersManagement), IDOrNull(FTechnologyManagement),
           IDOrNull(FPanelName));
}

// ClassInfo registers this method as the one that adds linked organisations. A null is dropped,
// because ShortNames and other readers of the list use its entries without a test.
void TOVLSecondEquipmentPanel::AddDispatchersAuthority(TOVLOrganization* AValue) {
  if (AValue) FDispatchersAuthority.AddItem(AValue);
}
void TOVLSecondEquipmentPanel::AddTechnologicalAuthority(TOVLOrganization* AValue) {
  if (AValue) FTechnologicalAuthority.AddItem(AValue);
}
// Fills the device's side alone. Whoever links the two must also add the device to the complex's
// list, as FillSecondEquipmentTypes does.
void TOVLSecondEquipmentPanel::AddSecondEquipmentType(TOVLSecondEquipmentType* AValue) {
  if (AValue) FSecondEquipmentTypes.AddItem(AValue);
}
// The null test comes first, so a null does not create the list of periods either.
void TOVLSecondEquipmentPanel::AddIdlePeriod(TOVLIdlePeriod* AValue) {
  if (AValue) GetIdlePeriods().AddItem(AValue);
}

TOVLOrganization* TOVLSecondEquipmentPanel::GetDispatchersAuthorityItem(int AIndex) const {
  return EntryAt(FDispatchersAuthority, AIndex);
}
TOVLOrganization* TOVLSecondEquipmentPanel::GetTechnologicalAuthorityItem(int AIndex) const {
  return EntryAt(FTechnologicalAuthority, AIndex);
}
TOVLSecondEquipmentType* TOVLSecondEquipmentPanel::GetSecondEquipmentTypesItem(int AIndex) const {
  return EntryAt(FSecondEquipmentTypes, AIndex);
}

QString TOVLSecondEquipmentPanel::GetDispatchersAuthorityItemsAsString() const {
  return ShortNames(FDispatchersAuthority);
}
QString TOVLSecondEquipmentPanel::GetTechnologicalAuthorityItemsAsString() const {
  return ShortNames(FTechnologicalAuthority);
}
QString TOVLSecondEquipmentPanel::GetSecondEquipmentTypesItemsAsString() const {
  return ShortNames(FSecondEquipmentTypes);
}

QString TOVLSecondEquipmentPanel::GetEnergyObjectShortName() const {
  return ShortNameOr(FEnergyObject, KUndefined);
}
QString TOVLSecondEquipmentPanel::GetPanelNameShortName() const { return ShortNameOr(FPanelName, KDash); }
// There are three outcomes: a dash without a factory name, KUndefined when the factory name has no
// execution, and otherwise the short name of the execution. The two getters that read through the
// energy object follow the same pattern.
QString TOVLSecondEquipmentPanel::GetExecutionShortName() const {
  return FPanelName ? ShortNameOr(FPanelName->GetExecution(), KUndefined) : KDash;
}
QString TOVLSecondEquipmentPanel::GetTESNEnterpriseShortName() const {
  return FEnergyObject ? ShortNameOr(FEnergyObject->GetTESNEnterprise(), KUndefined) : KDash;
}
QString TOVLSecondEquipmentPanel::GetManagingOrganizationShortName() const {
  return FEnergyObject ? ShortNameOr(FEnergyObject->GetManagingOrganization(), KUndefined) : KDash;
}
QString TOVLSecondEquipmentPanel::GetDispatchersManagementShortName() const {
  return ShortNameOr(FDispatchersManagement, KUndefined);
}
QString TOVLSecondEquipmentPanel::GetTechnologyManagementShortName() const {
  return ShortNameOr(FTechnologyManagement, KUndefined);
}
QString TOVLSecondEquipmentPanel::GetStartDateAsString() const { return DateToText(FStartDate); }
QString TOVLSecondEquipmentPanel::GetStopDateAsString() const { return DateToText(GetStopDate()); }

// The stop is exclusive: a stop of 10 March 00:00 leaves the device mounted through 9 March and
// not from midnight on. Without a stop date it is mounted for good. The start date plays no part,
// so a device due to start later counts as mounted too.
bool TOVLSecondEquipmentPanel::IsMounted() const {
  return GetStopDate() == TDateTime() || TDateTime::Now() < GetStopDate();
}

bool TOVLSecondEquipmentPanel::IsLinkedWithOrganization(const TOVLOrganization* AOrganization) const {
  // Null has to be turned away first, or it would equal an unset management pointer below and
  // report a link that does not exist.
  if (!AOrganization) return false;
  return FDispatchersAuthority.ContainsItem(AOrganization) ||
         FTechnologicalAuthority.ContainsItem(AOrganization) || AOrganization == FDispatchersManagement ||
         AOrganization == FTechnologyManagement;
}

// Joins object code, execution and factory name with slashes, then adds the short name after a
// dot, with a dash for each missing part. A device named R1 with nothing else set gives
// "-/-/-.R1". With object code A, execution E and factory name X it gives "A/E/X.R1 (X)", where X
// comes twice because the short name includes it.
QString TOVLSecondEquipmentPanel::GetCode() const {
  QString result = FEnergyObject ? FEnergyObject->GetCode() : KDash;
  result += u'/';
  result += FPanelName && FPanelName->GetExecution() ? FPanelName->GetExecution()->GetShortName() : KDash;
  result += u'/';
  result += FPanelName ? FPanelName->GetShortName() : KDash;
  return result + u'.' + GetShortName();
}

TClass TOVLSecondEquipmentPanels::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TOVLSecondEquipmentPanels>(
      QStringLiteral("TOVLSecondEquipmentPanels"), TBaseNameClassifier::ClassInfo(),
      [](auto& c) { c.ClassifierDALSupport(QStringLiteral("SecondEquipmentPanel")); });
  return &info;
}

QString TOVLSecondEquipmentPanels::GetClassifierName() const { return QStringLiteral("Устройства VOR"); }
QString TOVLSecondEquipmentPanels::GetItemHintPart() const { return QStringLiteral("устройство VOR"); }

// The order matters: the devices must be in the book before periods and complexes can be attached
// to them, and the period book is updated before its periods are handed out. The link rows are
// read before either kind of list is rebuilt, so an exception from that read leaves those lists as
// they were.
void TOVLSecondEquipmentPanels::Read() {
  TOVLUnlinkingClassifier::Read();
  if (auto* periods = ClassifiersController()->Get<TOVLIdlePeriods>()) periods->Update();
  const TLinkMap links = GetPanelToTypeMap();
  UpdateItemIdlePeriods();
  FillSecondEquipmentTypes(links);
}

// Goes through the set version, so one device and many devices are unlinked by the same code.
void TOVLSecondEquipmentPanels::ItemLeaving(TBaseClassifierItem* AnItem) { ItemsLeaving({AnItem}); }

void TOVLSecondEquipmentPanels::ItemsLeaving(const QSet<TBaseClassifierItem*>& AItems) {
  // A complex may still list a device that dropped it in an edit, so every complex of the book lets go.
  if (AItems.isEmpty()) return;
  if (auto* complexes = ClassifiersController()->Get<TOVLSecondEquipmentTypeClassifier>())
    for (int i = 0; i < complexes->GetCount(); ++i) {
      auto& devices = complexes->GetItem(i)->GetSecondEquipments();
      // Runs from the end, because deleting an entry shifts those after it and a forward loop
      // would skip the next one. One pass over each list serves the whole set of leaving devices.
      for (int j = devices.GetCount() - 1; j >= 0; --j)
        if (AItems.contains(devices.GetItem(j))) devices.Delete(j);
    }
}

QString TOVLSecondEquipmentPanels::ToString() const {
  QString result = QStringLiteral("SecondEquipmentPanels: ItemCount = %1").arg(GetCount()) + KLineBreak;
  for (int i = 0; i < GetCount(); ++i) result += GetItem(i)->ToString() + KLineBreak;
  return result;
}

// The first column gives the key of the map and the second its values, so a device ID leads to the
// IDs of its complexes.
TOVLSecondEquipmentPanels::TLinkMap TOVLSecondEquipmentPanels::GetPanelToTypeMap() {
  return OVLReadComplexLinks(QStringLiteral("SecondEquipmentPanelID"),
                             QStringLiteral("SecondEquipmentTypeID"));
}

// Periods are matched by their device ID. Those that belong to functions alone carry NoID there
// and reach no device.
void TOVLSecondEquipmentPanels::UpdateItemIdlePeriods() {
  OVLRefillIdlePeriods(*this, &TOVLIdlePeriod::GetSecondEquipmentPanelID);
}

// The lists of all complexes are emptied before the first device is linked. Clearing them inside
// the device loop would throw away devices already added, since several devices can share one
// complex.
void TOVLSecondEquipmentPanels::FillSecondEquipmentTypes(const TLinkMap& AMap) {
  auto* complexes = ClassifiersController()->Get<TOVLSecondEquipmentTypeClassifier>();
  // Both sides are rebuilt from the same rows, so no complex keeps a device whose link row is gone.
  if (complexes)
    for (int i = 0; i < complexes->GetCount(); ++i) complexes->GetItem(i)->GetSecondEquipments().Clear();
  for (int i = 0; i < GetCount(); ++i) {
    TOVLSecondEquipmentPanel* device = GetItem(i);
    // Cleared even when there is no complexes book, so that a device does not keep pointers from
    // an earlier read.
    device->GetSecondEquipmentTypes().Clear();
    if (!complexes) continue;
    // A device without link rows gets an empty list from the map and stays without complexes. An
    // ID that the complexes book does not know is passed over.
    for (int complexID : AMap.value(device->GetID()))
      if (auto* complex = static_cast<TOVLSecondEquipmentType*>(complexes->GetItemByID(complexID))) {
        // Both directions are set together, so that a device is found from its complex and the
        // complex from its device. The lists share the books' items and make no copies.
        device->AddSecondEquipmentType(complex);
        complex->GetSecondEquipments().AddItem(device);
      }
  }
}
