/*
 * Implements the device function, which joins a device, a standard function name and the primary
 * equipment it serves, and the book that holds such functions. ClassInfo registers the properties
 * under the names used for storage, XML import and undo. The short name is not a field of its own:
 * it is composed from the standard name and the device, and GetCode, ToString and the
 * required-field check build on it. After a read the book hands the idle periods out to its items.
 * The four predicates at the end look through a function to the organisations of its device.
 */
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"

#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLClassifierCommonU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLPanelNameClassifierU.h"
#include "Classifiers/OVLSecondEquipmentNameClassifierU.h"
#include "Classifiers/OVLTransmissionMediumClassifierU.h"
#include "Classifiers/OVLTransactionalSaveU.h"
#include "Common/CommonStringUtilsU.h"
#include "Common/OVLExceptionsU.h"
#include "DAL/OVLClassifierExtensionU.h"

namespace {

const QString KDash = QStringLiteral("-");
const QString KUndefined = QStringLiteral("Не определено");

// Keeps ToString usable on a half-filled item by printing "null" for a missing reference.
QString IDOrNull(const TBaseClassifierItem* AItem) {
  return AItem ? QString::number(AItem->GetID()) : QStringLiteral("null");
}

}  // namespace

TClass TOVLSecondEquipment::ClassInfo() {
  // The description is built once, on the first call, and later calls return the same address.
  static const TClassInfo info = TClassInfo::Describe<TOVLSecondEquipment>(
      QStringLiteral("TOVLSecondEquipment"), TBaseNameClassifierItemWithGuid::ClassInfo(), [](auto& c) {
        using T = TOVLSecondEquipment;
        c.ClassifierItemDALSupport(QStringLiteral("SecondEquipment"));
        c.Property(QStringLiteral("IsPairEquipment"), &T::GetIsPairEquipment, &T::SetIsPairEquipment)
            .PropertyMapping(QStringLiteral("IsPairEquipment"))
            .PropertyInfo(QStringLiteral("Парность"), 7)
            .ClassifierXMLImport(QStringLiteral("IsPairEquipment"))
            .UndoField();
        // The device is stored by its ID but found by GUID during XML import. The standard
        // function and the transmission medium below are looked up by their short name, so a
        // renamed entry there no longer matches older import text.
        c.Property(QStringLiteral("SecondEquipmentPanel"), &T::GetSecondEquipmentPanel,
                   &T::SetSecondEquipmentPanel)
            .ForeignPropertyDALSupport(QStringLiteral("SecondEquipmentPanelID"))
            .PropertyInfo(QStringLiteral("Устройство VOR"), 4)
            .ClassifierXMLImportLinkedObject(QStringLiteral("SecondEquipmentPanelGUID"),
                                             QStringLiteral("GUID"))
            .UndoField();
        // The getter receives a const item, yet the property hands out a pointer to the changeable
        // list, hence the const_cast. Changes made through that pointer go straight into the item.
        c.Property(
             QStringLiteral("PrimaryEquipments"),
             [](const T& AItem) { return const_cast<TPrimaryEquipmentList*>(&AItem.FPrimaryEquipments); })
            .LinkType(ltSecondEquipmentToPrimaryEquipment)
            .PropertyInfo(QStringLiteral("Первичное оборудование"), 5)
            .UndoField();
        // Read-only count that carries the link-table description: the table, the column of the
        // owner, the column of the linked item and the method that adds one. The method name in
        // the text must stay in step with AddPrimaryEquipment.
        c.Property(QStringLiteral("PrimaryEquipmentItemCount"), &T::GetPrimaryEquipmentItemCount)
            .ClassifierLinkDalSupport(QStringLiteral("SecondEquipment_PrimaryEquipments"),
                                      QStringLiteral("SecondEquipmentID"),
                                      QStringLiteral("PrimaryEquipmentID"),
                                      QStringLiteral("AddPrimaryEquipment"), &T::AddPrimaryEquipment);
        // Has no column mapping and no undo mark: the periods come from a book of their own and
        // are put into the item by UpdateItemIdlePeriods.
        c.Property(QStringLiteral("IdlePeriods"), [](const T& AItem) {
           return &const_cast<T&>(AItem).GetIdlePeriods();
         }).PropertyInfo(QStringLiteral("Периоды простоя"), 11);
        c.Property(QStringLiteral("SecondEquipmentName"), &T::GetSecondEquipmentName,
                   &T::SetSecondEquipmentName)
            .ForeignPropertyDALSupport(QStringLiteral("SecondEquipmentNameID"))
            .PropertyInfo(QStringLiteral("Стандартная функция VOR"), 3)
            .ClassifierXMLImportLinkedObject(QStringLiteral("SecondEquipmentName"),
                                             QStringLiteral("ShortName"))
            .UndoField();
        c.Property(QStringLiteral("TransmissionMedium"), &T::GetTransmissionMedium, &T::SetTransmissionMedium)
            .ForeignPropertyDALSupport(QStringLiteral("TransmissionMediumID"))
            .PropertyInfo(QStringLiteral("Среда передачи информации"), 8)
            .ClassifierXMLImportLinkedObject(QStringLiteral("TransmissionMedium"),
                                             QStringLiteral("ShortName"))
            .UndoField();
        c.Property(QStringLiteral("FrequencyValue"), &T::GetFrequencyValue, &T::SetFrequencyValue)
            .PropertyMapping(QStringLiteral("FrequencyValue"))
            .PropertyInfo(QStringLiteral("Частота"), 6)
            .ClassifierXMLImport(QStringLiteral("FrequencyValue"))
            .UndoField();
        c.Property(QStringLiteral("StartDate"), &T::GetStartDate, &T::SetStartDate)
            .AsDate()
            .PropertyMapping(QStringLiteral("StartDate"))
            .PropertyInfo(QStringLiteral("Дата ввода"), 9)
            .ClassifierXMLImport(QStringLiteral("StartDate"))
            .UndoField();
        c.Property(QStringLiteral("StopDate"), &T::GetStopDate, &T::SetStopDate)
            .AsDate()
            .PropertyMapping(QStringLiteral("StopDate"))
            .PropertyInfo(QStringLiteral("Дата вывода"), 10)
            .ClassifierXMLImport(QStringLiteral("StopDate"))
            .UndoField();
      });
  return &info;
}

// Copies the references as pointers, so both functions then refer to the same device, standard
// name and medium.
void TOVLSecondEquipment::Assign(const TBaseClassifierItem& ASource) {
  const auto& source = OVLAssignSource<TOVLSecondEquipment>(ASource);
  TBaseNameClassifierItemWithGuid::Assign(ASource);
  FIsPairEquipment = source.FIsPairEquipment;
  SetTransmissionMedium(source.GetTransmissionMedium());
  SetFrequencyValue(source.GetFrequencyValue());
  FStartDate = source.FStartDate;
  SetStopDate(source.GetStopDate());
  // Assigning an item to itself must not run the lists through their own Assign.
  if (&source != this) {
    FPrimaryEquipments.Assign(&source.FPrimaryEquipments);
    // An existing rare part takes the copy even from an empty source, so that old periods do not
    // remain. If it is not made and the source has no periods, there is nothing to copy.
    if (FRare.IsMade() || !source.GetIdlePeriods().IsEmpty())
      GetIdlePeriods().Assign(&source.GetIdlePeriods());
  }
  FSecondEquipmentPanel = source.FSecondEquipmentPanel;
  FSecondEquipmentName = source.FSecondEquipmentName;
}

// Adds the GUID, the pair flag, the equipment list and both dates to the base comparison. The cast
// result is tested first, so an item of another class gives false.
bool TOVLSecondEquipment::IsEqual(const TBaseClassifierItem* AValue) const {
  if (!TBaseNameClassifierItemWithGuid::IsEqual(AValue)) return false;
  const auto* other = ObjectCast<TOVLSecondEquipment>(AValue);
  return other && GetGUID() == other->GetGUID() && FIsPairEquipment == other->FIsPairEquipment &&
         FPrimaryEquipments.IsEqual(&other->FPrimaryEquipments) && FStartDate == other->FStartDate &&
         GetStopDate() == other->GetStopDate();
}

// Gives a yes or no where Validate throws, and also asks for a non-blank short name.
bool TOVLSecondEquipment::IsRequiredFieldFilling() const {
  return !GetShortName().trimmed().isEmpty() && FSecondEquipmentName && FSecondEquipmentPanel &&
         !FPrimaryEquipments.IsEmpty();
}

// Stops at the first gap, in the order device, standard function, equipment. When both the device
// and the equipment are missing, only the device is reported.
void TOVLSecondEquipment::Validate() {
  if (!FSecondEquipmentPanel) throw EBaseClassifierItem(QStringLiteral("Необходимо задать устройство VOR"));
  if (!FSecondEquipmentName)
    throw EBaseClassifierItem(QStringLiteral("Необходимо задать стандартную функцию устройства"));
  if (FPrimaryEquipments.IsEmpty())
    throw EBaseClassifierItem(QStringLiteral("Необходимо задать первичное оборудование"));
}

void TOVLSecondEquipment::Save() {
  OVLSaveInTransaction({this}, [this](TDbConnection* AConnection) {
    // The row goes first because the link rows need GetID, which a new item may not have before it
    // is saved.
    TBaseNameClassifierItemWithGuid::Save();
    // Without a connection the link rows are not touched here.
    if (!AConnection) return;
    // Old links are deleted before the current ones are stored. With A and B in the table and B
    // and C in memory, both old rows go and then B and C are written, so A is gone and B is not
    // doubled.
    TOVLClassifierExtension::DeleteAllSecondEquipmentToPrimaryEquipmentLink(AConnection, GetID());
    TOVLClassifierExtension::StoreClassfierItemsLinks(AConnection, this);
  });
}

QString TOVLSecondEquipment::GetItemName() const { return QStringLiteral("Функция устройств VOR"); }

QString TOVLSecondEquipment::GetShortName() const {
  // One buffer, as a rule: views sort by this text for every function.
  const QString standard = FSecondEquipmentName ? FSecondEquipmentName->GetShortName() : QString();
  // The reserve is only an estimate with 48 characters to spare; a longer text still fits, at the
  // price of another allocation.
  QString result;
  result.reserve(standard.size() + 1 + (FSecondEquipmentPanel ? FSecondEquipmentPanel->GetName().size() : 0) +
                 48);
  result += standard;
  result += u' ';
  if (FSecondEquipmentPanel) FSecondEquipmentPanel->AppendShortName(result);
  // Trimming removes the separating blank when one half is missing: without a standard name, " P1"
  // becomes "P1". With neither half the result is empty, which IsRequiredFieldFilling then
  // refuses.
  return std::move(result).trimmed();
}

QString TOVLSecondEquipment::ToString() const {
  // The five texts are passed to one arg call, so a "%1" inside a name is printed as it is and not
  // taken for a placeholder.
  QString result =
      QStringLiteral("SecondEquipment: ID = %1, Identifier = %2, Name = %3, GUID = %4, IsPairEquipment = %5")
          .arg(QString::number(GetID()), GetShortName(), GetName(), GetGUIDAsString(),
               FIsPairEquipment ? QStringLiteral("True") : QStringLiteral("False"));
  result += QStringLiteral(", PrimaryEquipments = ") +
            (FPrimaryEquipments.IsEmpty() ? QStringLiteral("0") : FPrimaryEquipments.ConvertToString());
  result += QStringLiteral(", SecondEquipmentPanelID = ") + IDOrNull(FSecondEquipmentPanel);
  result += QStringLiteral(", SecondEquipmentNameID = ") + IDOrNull(FSecondEquipmentName);
  return result;
}

// Also registered in ClassInfo as the adder for link rows; a null item is ignored.
void TOVLSecondEquipment::AddPrimaryEquipment(TOVLPrimaryEquipment* AValue) {
  if (AValue) FPrimaryEquipments.AddItem(AValue);
}

// The range is checked here, so a bad index raises EArgumentOutOfRangeException before the list is
// asked.
TOVLPrimaryEquipment* TOVLSecondEquipment::GetPrimaryEquipmentItems(int AIndex) const {
  if (AIndex < 0 || AIndex >= FPrimaryEquipments.GetCount()) throw EArgumentOutOfRangeException();
  return FPrimaryEquipments.GetItem(AIndex);
}

QString TOVLSecondEquipment::GetPrimaryEquipmentItemsAsString() const {
  return FPrimaryEquipments.ConvertToString();
}

QString TOVLSecondEquipment::GetSecondEquipmentNameShortName() const {
  return GetShortNameSafe(FSecondEquipmentName, KUndefined);
}
QString TOVLSecondEquipment::GetSecondEquipmentPanelShortName() const {
  return GetShortNameSafe(FSecondEquipmentPanel, KUndefined);
}

// A missing device and a device without a panel name both reach the helper as null, so they are
// displayed alike. GetExecutionShortName follows the same path.
QString TOVLSecondEquipment::GetPanelNameShortName() const {
  return TBaseClassifierItemHelper::GetDisplayString<TOVLPanelName>(
      FSecondEquipmentPanel ? FSecondEquipmentPanel->GetPanelName() : nullptr,
      [](const TOVLPanelName* AName) { return AName->GetShortName(); });
}

QString TOVLSecondEquipment::GetExecutionShortName() const {
  return TBaseClassifierItemHelper::GetDisplayString<TOVLPanelName>(
      FSecondEquipmentPanel ? FSecondEquipmentPanel->GetPanelName() : nullptr,
      [](const TOVLPanelName* AName) { return AName->GetExecutionShortName(); });
}

QString TOVLSecondEquipment::GetRegistrationGroupShortName() const {
  return TBaseClassifierItemHelper::GetDisplayString<TOVLSecondEquipmentName>(
      FSecondEquipmentName,
      [](const TOVLSecondEquipmentName* AName) { return AName->GetRegistrationGroupShortName(); });
}

QString TOVLSecondEquipment::GetStartDateAsString() const {
  return TOVLSecondEquipmentPanel::DateToText(FStartDate);
}
QString TOVLSecondEquipment::GetStopDateAsString() const {
  return TOVLSecondEquipmentPanel::DateToText(GetStopDate());
}

// One piece of equipment on two or more energy objects is enough, such as a line between two
// substations. Counts of 1 and 2 give true, 1 and 1 give false, and an empty list gives false.
bool TOVLSecondEquipment::GetCanHavePairEquipment() const {
  return FPrimaryEquipments.Any(
      [](TOVLPrimaryEquipment* AItem) { return AItem && AItem->GetEnergyObjectCount() > 1; });
}

// Looks at the stop date only, against the current moment; a default TDateTime means that no stop
// is set. A start date in the future does not matter here.
bool TOVLSecondEquipment::IsMounted() const {
  return GetStopDate() == TDateTime() || TDateTime::Now() < GetStopDate();
}

// Compares with today's date and respects the start as well. A function that starts tomorrow and
// has no stop is mounted for IsMounted but not here. A stop dated today already counts as
// dismounted, while a start dated today counts as mounted.
bool TOVLSecondEquipment::IsMountedEx() const {
  const TDateTime today = TDateTime::Today();
  if (GetStopDate() != TDateTime() && GetStopDate() <= today) return false;
  return FStartDate == TDateTime() || FStartDate <= today;
}

// Missing parts become dashes so that the separators keep their places: a function with neither
// device nor standard name gives "-/-.".
QString TOVLSecondEquipment::GetCode() const {
  QString result = FSecondEquipmentPanel ? FSecondEquipmentPanel->GetShortName() : KDash;
  result += u'/';
  // The group is reached through the standard name, so both pointers are checked before the short
  // name is read.
  result += FSecondEquipmentName && FSecondEquipmentName->GetRegistrationGroup()
                ? FSecondEquipmentName->GetRegistrationGroup()->GetShortName()
                : KDash;
  return result + u'.' + GetShortName();
}

TClass TOVLSecondEquipments::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TOVLSecondEquipments>(
      QStringLiteral("TOVLSecondEquipments"), TBaseNameClassifier::ClassInfo(),
      [](auto& c) { c.ClassifierDALSupport(QStringLiteral("SecondEquipment")); });
  return &info;
}

QString TOVLSecondEquipments::GetClassifierName() const { return QStringLiteral("Функции устройств VOR"); }
QString TOVLSecondEquipments::GetItemHintPart() const { return QStringLiteral("функция устройств VOR"); }

// The order matters: the functions must be loaded and the period book refreshed before the periods
// are handed out, or items would get old ones. If the controller has no period book, the update is
// skipped.
void TOVLSecondEquipments::Read() {
  TBaseNameClassifier::Read();
  if (auto* periods = ClassifiersController()->Get<TOVLIdlePeriods>()) periods->Update();
  UpdateItemIdlePeriods();
}

// The getter tells the shared routine which function a period belongs to. It can be called without
// Read when only the periods have changed.
void TOVLSecondEquipments::UpdateItemIdlePeriods() {
  OVLRefillIdlePeriods(*this, &TOVLIdlePeriod::GetSecondEquipmentID);
}

QString TOVLSecondEquipments::ToString() const {
  QString result = QStringLiteral("SecondEquipments: ItemCount = %1").arg(GetCount()) + KLineBreak;
  for (int i = 0; i < GetCount(); ++i) result += GetItem(i)->ToString() + KLineBreak;
  return result;
}

namespace {

// Shared entry of the four predicates. Arguments of the wrong type raise EConvertError, while a
// function without a device returns null, which the callers turn into false.
const TOVLSecondEquipmentPanel* DeviceOf(const TBaseClassifierItem* ASecondEquipment,
                                         const TBaseClassifierItem* AOrganization,
                                         const TOVLOrganization*& AnOrganization) {
  const auto* function = ObjectCast<TOVLSecondEquipment>(ASecondEquipment);
  AnOrganization = ObjectCast<TOVLOrganization>(AOrganization);
  if (!function || !AnOrganization)
    throw EConvertError(QStringLiteral("A device function and an organisation are required"));
  return function->GetSecondEquipmentPanel();
}

}  // namespace

bool OVLIsDispatchersManagement(const TBaseClassifierItem* ASecondEquipment,
                                const TBaseClassifierItem* AOrganization) {
  const TOVLOrganization* organization = nullptr;
  const TOVLSecondEquipmentPanel* device = DeviceOf(ASecondEquipment, AOrganization, organization);
  // DeviceOf has ruled out a null organisation, so a device with no management set cannot match by
  // comparing null with null. The comparison is by address, so the organisation must be the very
  // object the device refers to.
  return device && device->GetDispatchersManagement() == organization;
}

bool OVLIsTechnologyManagement(const TBaseClassifierItem* ASecondEquipment,
                               const TBaseClassifierItem* AOrganization) {
  const TOVLOrganization* organization = nullptr;
  const TOVLSecondEquipmentPanel* device = DeviceOf(ASecondEquipment, AOrganization, organization);
  return device && device->GetTechnologyManagement() == organization;
}

bool OVLIsDispatchersAuthority(const TBaseClassifierItem* ASecondEquipment,
                               const TBaseClassifierItem* AOrganization) {
  const TOVLOrganization* organization = nullptr;
  const TOVLSecondEquipmentPanel* device = DeviceOf(ASecondEquipment, AOrganization, organization);
  // Authority is a list, so membership is asked of the list instead of comparing one pointer.
  return device && device->GetDispatchersAuthority().ContainsItem(organization);
}

bool OVLIsTechnologicalAuthority(const TBaseClassifierItem* ASecondEquipment,
                                 const TBaseClassifierItem* AOrganization) {
  const TOVLOrganization* organization = nullptr;
  const TOVLSecondEquipmentPanel* device = DeviceOf(ASecondEquipment, AOrganization, organization);
  return device && device->GetTechnologicalAuthority().ContainsItem(organization);
}
