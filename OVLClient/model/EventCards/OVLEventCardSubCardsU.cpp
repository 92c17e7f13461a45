// The sub-cards of an event card: estimated cards (function, device and complex cards), short circuits
// and attachments.

#include "EventCards/OVLEventCardClassifierU.h"

#include "Classifiers/CollectionHelpersU.h"
#include "Classifiers/OVLClassifierCommonU.h"
#include "Classifiers/OVLEstimationClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLShortCircuitFormClassifierU.h"
#include "Classifiers/OVLShortCircuitPlaceClassifierU.h"
#include "Classifiers/OVLStaffCategoryClassifierU.h"
#include "Classifiers/OVLStaffCulpabilityClassifierU.h"
#include "Classifiers/OVLTechnicalReasonClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentTypeClassifierU.h"
#include "Common/HashCodeU.h"
#include "Common/OVLGuidU.h"
#include "DAL/OVLBlobWriterU.h"
#include "DAL/OVLClassifierExtensionU.h"
#include "DAL/OVLDALU.h"
#include "EventCards/EstimationHelpersU.h"
#include "EventCards/OVLCardStaffCulpabilitiesU.h"
#include "EventCards/OVLEventCardLocksManagerU.h"
#include "EventCards/OVLEventCardWriteU.h"
#include "EventCards/OVLSECardStaffCulpabilitiesU.h"
#include "EventCards/OVLSETypeCardStaffCulpabilitiesU.h"
#include "platform/db/OVLDbConnection.h"
#include "platform/db/OVLDbDialect.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <stdexcept>

using namespace OVLCardWrite;

// ---- estimated card ----------------------------------------------------------------------------------

TClass TOVLBaseEstimatedCard::ClassInfo() {
  // Built on the first call and kept for the whole run; its address is the class reference handed
  // out. Asking for the parent's ClassInfo here makes sure the parent is described first.
  static const TClassInfo info = TClassInfo::Describe<TOVLBaseEstimatedCard>(
      QStringLiteral("TOVLBaseEstimatedCard"), TOVLBaseCard::ClassInfo(), [](auto& c) {
        // Stored as the ID in EstimationID, but matched by short name when it comes from an XML
        // import.
        c.Property(QStringLiteral("Estimation"), &TOVLBaseEstimatedCard::GetEstimation,
                   &TOVLBaseEstimatedCard::SetEstimation)
            .ForeignPropertyDALSupport(QStringLiteral("EstimationID"))
            .ClassifierXMLImportLinkedObject(QStringLiteral("Estimation"), QStringLiteral("ShortName"))
            .UndoField();
        // The list has no column mapping here: its rows live in a separate link table that Save
        // rewrites itself. The link table differs between function, device and complex cards.
        c.Property(QStringLiteral("StaffCulpabilities"),
                   ListGetter<TOVLBaseEstimatedCard, TOVLStaffCulpabilityList>(
                       &TOVLBaseEstimatedCard::GetStaffCulpabilities))
            .template LinkedWithClassifier<TOVLOrganizations>()
            .template LinkedWithClassifier<TOVLStaffCulpabilitys>()
            .template LinkedWithClassifier<TOVLStaffCategories>()
            .template LinkedWithClassifier<TOVLSETypeCardStaffCulpabilityClassifier>();
        // From here on the properties are texts derived from the card, with a getter alone and no
        // column, so they are neither stored nor settable.
        c.Property(QStringLiteral("EstimationShortName"), &TOVLBaseEstimatedCard::GetEstimationShortName);
        c.Property(QStringLiteral("TechnicalReasonsShortName"),
                   &TOVLBaseEstimatedCard::GetTechnicalReasonsShortName);
        c.Property(QStringLiteral("StaffCulpabilitiesShortName"),
                   &TOVLBaseEstimatedCard::GetStaffCulpabilitiesShortName);
        c.Property(QStringLiteral("StaffCategoriesShortName"),
                   &TOVLBaseEstimatedCard::GetStaffCategoriesShortName);
        c.Property(QStringLiteral("OrganizationsShortName"),
                   &TOVLBaseEstimatedCard::GetOrganizationsShortName);
        // Uses the same getter as the plain property, because a single value needs no delimiter.
        // The other Ex texts have getters of their own, which separate entries by line breaks.
        c.Property(QStringLiteral("EstimationShortNameEx"), &TOVLBaseEstimatedCard::GetEstimationShortName);
        c.Property(QStringLiteral("StaffCulpabilitiesShortNameEx"),
                   &TOVLBaseEstimatedCard::GetStaffCulpabilitiesShortNameEx);
        c.Property(QStringLiteral("StaffCategoriesShortNameEx"),
                   &TOVLBaseEstimatedCard::GetStaffCategoriesShortNameEx);
        c.Property(QStringLiteral("OrganizationsShortNameEx"),
                   &TOVLBaseEstimatedCard::GetOrganizationsShortNameEx);
      });
  return &info;
}

// Keeps a pointer to the table names, not a copy, so ATables must outlive the card. Each derived
// constructor passes the tables of its kind, which lets Save and DeleteRows below serve all three
// kinds without overrides in this code.
TOVLBaseEstimatedCard::TOVLBaseEstimatedCard(const OVLCardWrite::TEstimatedCardTables& ATables)
    : FTables(&ATables) {}

const QString& TOVLBaseEstimatedCard::GetFieldCardID() const { return FTables->FieldCardID; }
const QString& TOVLBaseEstimatedCard::GetStaffCulpabilityTable() const {
  return FTables->StaffCulpabilityTable;
}
const QString& TOVLBaseEstimatedCard::GetTechnicalReasonTable() const {
  return FTables->TechnicalReasonTable;
}

// Copies the estimation, the reasons and the culpabilities. The derived cards call this first and
// then add their own fields.
void TOVLBaseEstimatedCard::Assign(const TBaseClassifierItem& ASource) {
  TOVLBaseCard::Assign(ASource);
  const auto& source = OVLAssignSource<TOVLBaseEstimatedCard>(ASource);
  // Assigning a card to itself stops here, before its lists would be assigned from themselves.
  if (&source == this) return;
  FEstimation = source.FEstimation;
  FTechnicalReasons.Assign(&source.FTechnicalReasons);
  FStaffCulpabilities.Assign(&source.FStaffCulpabilities);
  // The vector is new but its entries are shared with the source, so the raw pointers in
  // FStaffCulpabilities stay valid even if the source card dies first. It also means that editing
  // an adopted entry through one card changes it for the other; ReplaceStaffCulpabilities makes
  // separate copies instead.
  FKeptStaffCulpabilities = source.FKeptStaffCulpabilities
                                ? std::make_unique<std::vector<std::shared_ptr<TOVLBaseStaffCulpability>>>(
                                      *source.FKeptStaffCulpabilities)
                                : nullptr;
}

// Built from the base item, the estimation and the technical reasons in list order. Staff
// culpabilities are not part of it, so cards that differ in them alone hash alike.
int TOVLBaseEstimatedCard::GetHashCode() const {
  int hash = THashCode::Combine(TBaseClassifierItem::GetHashCode(), HashOf(FEstimation));
  for (TOVLTechnicalReason* reason : FTechnicalReasons) hash = THashCode::Combine(hash, HashOf(reason));
  return hash;
}

// The decision rests on the short name of the estimation; a card without an estimation answers
// false.
bool TOVLBaseEstimatedCard::IsNegativeEstimationWithoutD() const {
  return FEstimation && TEstimationHelpers::IsNegativeEstimationWithoutD(FEstimation->GetShortName());
}

// Keeps the rule that reasons and culpabilities exist just for a negative estimation. To be called
// after the estimation changes: a card moved from a negative to another estimation, or to none,
// loses both lists.
void TOVLBaseEstimatedCard::UpdateEstimationState() {
  if (!IsNegativeEstimationWithoutD()) ClearTechnicalReasonsAndStaffCulpabilities();
}

void TOVLBaseEstimatedCard::AddTechnicalReason(TOVLTechnicalReason* ATechnicalReason) {
  FTechnicalReasons.AddItem(ATechnicalReason);
}

// Adds an entry without taking ownership: the caller must keep it alive as long as it is listed.
// AdoptStaffCulpability is the owning counterpart.
void TOVLBaseEstimatedCard::AddBaseStaffCulpablity(TOVLBaseStaffCulpability* ABaseStaffCulpability) {
  FStaffCulpabilities.AddItem(ABaseStaffCulpability);
}

// Takes ownership of the entry and lists it. Ownership sits in FKeptStaffCulpabilities, while
// FStaffCulpabilities holds a plain pointer to the same object; null is ignored.
void TOVLBaseEstimatedCard::AdoptStaffCulpability(std::unique_ptr<TOVLBaseStaffCulpability> AnEntry) {
  if (!AnEntry) return;
  std::shared_ptr<TOVLBaseStaffCulpability> entry(std::move(AnEntry));
  // Created on first need, so a card without adopted entries carries just a null pointer. Assign
  // and the clearing methods treat that null as nothing owned.
  if (!FKeptStaffCulpabilities)
    FKeptStaffCulpabilities = std::make_unique<std::vector<std::shared_ptr<TOVLBaseStaffCulpability>>>();
  // The owner is stored before the plain pointer, so if one of the two steps throws, the list is
  // not left with an entry that has already been destroyed.
  FKeptStaffCulpabilities->push_back(entry);
  FStaffCulpabilities.AddItem(entry.get());
}

void TOVLBaseEstimatedCard::ClearTechnicalReasonsAndStaffCulpabilities() {
  FTechnicalReasons.Clear();
  // The list goes before the owners: the other way round it would for a moment hold pointers to
  // freed entries.
  FStaffCulpabilities.Clear();
  FKeptStaffCulpabilities.reset();
}

// Replaces the entries by clones that this card owns, so later edits do not touch the originals.
// AEntries must not contain entries kept alive by this card alone, because they are freed before
// the loop clones them.
void TOVLBaseEstimatedCard::ReplaceStaffCulpabilities(const QList<TBaseClassifierItem*>& AEntries) {
  FStaffCulpabilities.Clear();
  FKeptStaffCulpabilities.reset();
  for (TBaseClassifierItem* entry : AEntries) {
    std::unique_ptr<TBaseClassifierItem> copy = entry->Clone();
    // A clone of some other class is not adopted and dies at the end of this pass.
    if (auto* culpability = ObjectCast<TOVLBaseStaffCulpability>(copy.get())) {
      // Hands the same object from the base-typed owner to one of the derived type. Without the
      // release, two owners would delete it.
      copy.release();
      AdoptStaffCulpability(std::unique_ptr<TOVLBaseStaffCulpability>(culpability));
    }
  }
}

// Writes the card row, then the links to its reasons, then one row for each culpability. The order
// matters because the link rows carry the ID of the card.
void TOVLBaseEstimatedCard::Save() {
  // Looked up before anything is written: without the default category the card stays as stored.
  TOVLStaffCategory* defaultCategory = TOVLBaseStaffCulpability::GetDefaultStaffCategory();
  TCardWriteScope scope;
  // The card is handed to the scope before the first write, since the steps below give its entries
  // new IDs and master keys.
  scope.RememberEstimatedCard(this);

  TOVLBaseCard::Save();
  // Read after the base save, not before, so that the link rows refer to the stored card.
  const int cardID = GetID();
  OVLDALService()->UpdateOneToManyLink(FTables->TechnicalReasonTable, FTables->FieldCardID,
                                       KTechnicalReasonID, cardID,
                                       TCollectionHelpers::GetIds(FTechnicalReasons));
  // Culpability rows are not compared with the stored ones: all are deleted and the current list
  // is inserted again, so a written entry gets a new ID at each save.
  TOVLClassifierExtension::DeleteCardToStaffCulpabilityLinks(Connection(), FTables->FieldCardID,
                                                             FTables->StaffCulpabilityTable, cardID);
  for (TOVLBaseStaffCulpability* entry : FStaffCulpabilities) {
    // An entry without a culpability is not written, though it stays in the list. Of three entries
    // with one blank, two rows are stored and the blank one keeps its old ID.
    if (entry->GetStaffCulpability()) {
      // A missing category is replaced by the default one in the row alone; the entry in memory
      // keeps its null category.
      const int categoryID =
          (entry->GetStaffCategory() ? entry->GetStaffCategory() : defaultCategory)->GetID();
      // A missing organization is passed on as 0.
      const int organizationID = entry->GetOrganization() ? entry->GetOrganization()->GetID() : 0;
      entry->SetID(TOVLClassifierExtension::AddCardToStaffCulpability(
          Connection(), FTables->FieldCardID, FTables->StaffCulpabilityTable, organizationID, categoryID,
          entry->GetStaffCulpability()->GetID(), cardID));
    }
    entry->SetMasterKeyID(cardID);
  }
  // Reached when every write above succeeded; an exception leaves the scope uncommitted.
  scope.Commit();
}

// Removes the card together with its link rows. An ID of zero or less marks a card that was never
// stored, for which there is nothing to delete.
void TOVLBaseEstimatedCard::DeleteRows() {
  const int cardID = GetID();
  if (cardID <= 0) return;
  TCardWriteScope scope;
  // Both link tables are emptied of this card before its own row goes, since their rows refer to
  // it. Table and field names are put into the text because SQL parameters can stand for values
  // alone; the ID is bound.
  for (const QString& table : {FTables->TechnicalReasonTable, FTables->StaffCulpabilityTable})
    Execute(QStringLiteral("DELETE FROM ") + Quote(table) + QStringLiteral(" WHERE ") +
                Quote(FTables->FieldCardID) + QStringLiteral(" = ?"),
            {cardID});
  OVLDALService()->DeleteObject(this);
  scope.Commit();
}

QString TOVLBaseEstimatedCard::GetEstimationShortName() const { return ShortNameOf(FEstimation); }

// Common source of the six culpability texts below: APart picks what is shown of each entry and
// ADelimiter separates them. AEmptyText is used when the card has no entries at all, not for a
// single entry whose part is missing.
QString TOVLBaseEstimatedCard::GetStaffCulpabilitiesString(TCulpabilityPart APart, const QString& AEmptyText,
                                                           const QString& ADelimiter) const {
  if (FStaffCulpabilities.IsEmpty()) return AEmptyText;
  return FStaffCulpabilities.Aggregate(
      [APart](TOVLBaseStaffCulpability* AnEntry) {
        switch (APart) {
          case TCulpabilityPart::Culpability:
            return OVLGetDisplayText(AnEntry->GetStaffCulpability());
          case TCulpabilityPart::Category:
            return OVLGetDisplayText(AnEntry->GetStaffCategory());
          case TCulpabilityPart::Organization:
            // Leaves the switch for the return behind it, which gives the lambda a result on every
            // path.
            break;
        }
        return OVLGetDisplayText(AnEntry->GetOrganization());
      },
      ADelimiter);
}

namespace {
// Shown by the plain texts when a card has no culpabilities; their Ex versions stay empty in that
// case.
const QString KUndefined = QStringLiteral("Не определено");
const QString KListDelimiter = QStringLiteral(", ");
const QString KLineBreak = QStringLiteral("\r\n");
}  // namespace

QString TOVLBaseEstimatedCard::GetStaffCulpabilitiesShortName() const {
  return GetStaffCulpabilitiesString(TCulpabilityPart::Culpability, KUndefined, KListDelimiter);
}
QString TOVLBaseEstimatedCard::GetStaffCulpabilitiesShortNameEx() const {
  return GetStaffCulpabilitiesString(TCulpabilityPart::Culpability, {}, KLineBreak);
}
QString TOVLBaseEstimatedCard::GetOrganizationsShortName() const {
  return GetStaffCulpabilitiesString(TCulpabilityPart::Organization, KUndefined, KListDelimiter);
}
QString TOVLBaseEstimatedCard::GetOrganizationsShortNameEx() const {
  return GetStaffCulpabilitiesString(TCulpabilityPart::Organization, {}, KLineBreak);
}
QString TOVLBaseEstimatedCard::GetStaffCategoriesShortName() const {
  return GetStaffCulpabilitiesString(TCulpabilityPart::Category, KUndefined, KListDelimiter);
}
QString TOVLBaseEstimatedCard::GetStaffCategoriesShortNameEx() const {
  return GetStaffCulpabilitiesString(TCulpabilityPart::Category, {}, KLineBreak);
}
// Unlike the culpability texts, a card without reasons gives an empty text, not the undefined
// mark.
QString TOVLBaseEstimatedCard::GetTechnicalReasonsShortName() const {
  return FTechnicalReasons.IsEmpty() ? QString() : FTechnicalReasons.ConvertToString();
}

// ---- function card -----------------------------------------------------------------------------------

TClass TOVLFunctionCard::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TOVLFunctionCard>(
      QStringLiteral("TOVLFunctionCard"), TOVLBaseEstimatedCard::ClassInfo(), [](auto& c) {
        c.ClassifierItemDALSupport(FunctionCardTables().CardTable);
        c.template ForeignClassifierNotUpdated<TOVLEventCards>();
        // The GUID is stored and imported, so it survives a transfer, whereas the database ID is
        // not imported for this card.
        c.Property(QStringLiteral("GUID"), &TOVLFunctionCard::GetGUID, &TOVLFunctionCard::SetGUID)
            .PropertyMapping(QStringLiteral("GUID"))
            .UndoField()
            .ClassifierXMLImport(QStringLiteral("GUID"));
        c.Property(QStringLiteral("Number"), &TOVLFunctionCard::GetNumber, &TOVLFunctionCard::SetNumber)
            .PropertyMapping(QStringLiteral("Number"))
            .PropertyInfo(QStringLiteral("Номер карточки"), 0, 3)
            .UndoField()
            .ClassifierXMLImport(QStringLiteral("Number"));
        // The column holds the numeric ID of the function, while an import looks the function up
        // by its GUID.
        c.Property(QStringLiteral("SecondEquipment"), &TOVLFunctionCard::GetSecondEquipment,
                   &TOVLFunctionCard::SetSecondEquipment)
            .ForeignPropertyDALSupport(QStringLiteral("SecondEquipmentID"))
            .ClassifierXMLImportLinkedObject(QStringLiteral("SecondEquipmentGUID"), QStringLiteral("GUID"))
            .PropertyInfo(QStringLiteral("Функция устройства VOR"), 4)
            .UndoField();
        c.Property(QStringLiteral("ActuatedStageNumber"), &TOVLFunctionCard::GetActuatedStageNumber,
                   &TOVLFunctionCard::SetActuatedStageNumber)
            .PropertyMapping(QStringLiteral("ActuatedStageNumber"))
            .UndoField()
            .ClassifierXMLImport(QStringLiteral("ActuatedStageNumber"));
        c.Property(QStringLiteral("ActuationCount"), &TOVLFunctionCard::GetActuationCount,
                   &TOVLFunctionCard::SetActuationCount)
            .PropertyMapping(QStringLiteral("ActuationCount"))
            .UndoField()
            .ClassifierXMLImport(QStringLiteral("ActuationCount"));
        // Imported by ID, and this works because TOVLShortCircuit imports its ID as well. Unlike
        // the fields around it, this one is not marked as an undo field.
        c.Property(QStringLiteral("ShortCircuit"), &TOVLFunctionCard::GetShortCircuit,
                   &TOVLFunctionCard::SetShortCircuit)
            .ForeignPropertyDALSupport(QStringLiteral("ShortCircuitID"))
            .ClassifierXMLImportLinkedObject(QStringLiteral("ShortCircuit"), QStringLiteral("ID"));
        c.Property(QStringLiteral("Comment"), &TOVLFunctionCard::GetComment, &TOVLFunctionCard::SetComment)
            .PropertyMapping(QStringLiteral("Comment"))
            .PropertyInfo(QStringLiteral("Описание работы функции VOR"), 13)
            .UndoField()
            .ClassifierXMLImport(QStringLiteral("Comment"));
        c.Property(QStringLiteral("ControlActionCapacity"), &TOVLFunctionCard::GetControlActionCapacity,
                   &TOVLFunctionCard::SetControlActionCapacity)
            .PropertyMapping(QStringLiteral("ControlActionCapacity"))
            .PropertyInfo(QStringLiteral("Объем управляющих воздействий"), 14, 5)
            .UndoField()
            .ClassifierXMLImport(QStringLiteral("ControlActionCapacity"));
        c.Property(QStringLiteral("RepeatedAction"), &TOVLFunctionCard::GetRepeatedAction,
                   &TOVLFunctionCard::SetRepeatedAction)
            .PropertyMapping(QStringLiteral("RepeatedAction"))
            .PropertyInfo(QStringLiteral("Повторная работа"), 10)
            .UndoField()
            .ClassifierXMLImport(QStringLiteral("RepeatedAction"));
        // Reasons are described for each kind of card and not in the base class, because the link
        // table they are kept in comes from the tables of that kind.
        DescribeTechnicalReasons<TOVLFunctionCard>(c, FunctionCardTables());
        // Shared by the three texts that follow, all of which are derived from FSecondEquipment.
        const QString device = QStringLiteral("SecondEquipment");
        c.Property(QStringLiteral("EnergyObjectShortName"), &TOVLFunctionCard::GetEnergyObjectShortName)
            .PropertyInfo(QStringLiteral("Энергообъект"), 1, 0, {}, {}, device);
        c.Property(QStringLiteral("PrimaryEquipmentShortName"),
                   &TOVLFunctionCard::GetPrimaryEquipmentShortName)
            .PropertyInfo(QStringLiteral("Первичное оборудование"), 2, 0, {}, {}, device);
        c.Property(QStringLiteral("PanelNameShortName"), &TOVLFunctionCard::GetPanelNameShortName)
            .PropertyInfo(QStringLiteral("Заводское наименование устройства VOR"), 3, 0, {}, {}, device);
        c.Property(QStringLiteral("SecondEquipmentShortName"),
                   &TOVLFunctionCard::GetSecondEquipmentShortName);
        DescribeCardTexts<TOVLFunctionCard>(c, 5);
        c.Property(QStringLiteral("ShortCircuitFormShortName"),
                   &TOVLFunctionCard::GetShortCircuitFormShortName)
            .PropertyInfo(QStringLiteral("Вид КЗ"), 11, 0, {}, {}, QStringLiteral("ShortCircuit"))
            .ExportConflict(QStringLiteral("ShortCircuit"));
        c.Property(QStringLiteral("ShortCircuitPlaceShortName"),
                   &TOVLFunctionCard::GetShortCircuitPlaceShortName)
            .PropertyInfo(QStringLiteral("Место КЗ"), 12, 0, {}, {}, QStringLiteral("ShortCircuit"))
            .ExportConflict(QStringLiteral("ShortCircuit"));
      });
  return &info;
}

// A new card gets a fresh GUID at once, so it has an identity before it is saved. Assign then
// replaces it with the source's.
TOVLFunctionCard::TOVLFunctionCard() : TOVLBaseEstimatedCard(FunctionCardTables()), FGUID(OVLNewGuid()) {}

// The copy keeps the GUID and number of the source, so it stands for the same card and not for a
// new one. It also refers to the same function and short circuit objects; a copy meant for another
// event card needs its short circuit set anew.
void TOVLFunctionCard::Assign(const TBaseClassifierItem& ASource) {
  TOVLBaseEstimatedCard::Assign(ASource);
  const auto& source = OVLAssignSource<TOVLFunctionCard>(ASource);
  FGUID = source.FGUID;
  FNumber = source.FNumber;
  SetEventCard(source.GetEventCard());
  FSecondEquipment = source.FSecondEquipment;
  FActuatedStageNumber = source.FActuatedStageNumber;
  FActuationCount = source.FActuationCount;
  FShortCircuit = source.FShortCircuit;
  SetStaffCulpability(source.GetStaffCulpability());
  SetCulpableOrganization(source.GetCulpableOrganization());
  SetComment(source.GetComment());
  FControlActionCapacity = source.FControlActionCapacity;
  FRepeatedAction = source.FRepeatedAction;
}

// Gives code that handles all kinds of card the item this one is about; the device and complex
// cards answer with their own item.
TBaseClassifierItem* TOVLFunctionCard::GetCardItem() const { return FSecondEquipment; }

// Compares what the cards are about, not their own IDs or GUIDs. Two cards for one function, one
// of them marked as repeated action, are therefore different, while differing estimations or
// comments do not matter.
bool TOVLFunctionCard::IsSame(const TOVLFunctionCard* AFunctionCard) const {
  if (!AFunctionCard || FRepeatedAction != AFunctionCard->FRepeatedAction) return false;
  const TOVLSecondEquipment* other = AFunctionCard->FSecondEquipment;
  // Cards without a function pair only with each other.
  if (!FSecondEquipment || !other) return !FSecondEquipment && !other;
  // Comparing GUIDs and not pointers lets two separate objects of one function match.
  return FSecondEquipment->GetGUID() == other->GetGUID();
}

QString TOVLFunctionCard::ConvertToString() const {
  return QStringLiteral("Карточка функции VOR \"%1\" к событию № %2 ")
      .arg(GetSecondEquipmentShortName())
      .arg(EventCardID(*this));
}

// Two links can be missing here, the function and its device; either gives an empty text. The
// texts below ask the function directly and test one.
QString TOVLFunctionCard::GetEnergyObjectShortName() const {
  const TOVLSecondEquipmentPanel* device =
      FSecondEquipment ? FSecondEquipment->GetSecondEquipmentPanel() : nullptr;
  return device ? device->GetEnergyObjectShortName() : QString();
}
QString TOVLFunctionCard::GetPrimaryEquipmentShortName() const {
  return FSecondEquipment ? FSecondEquipment->GetPrimaryEquipmentItemsAsString() : QString();
}
QString TOVLFunctionCard::GetPanelNameShortName() const {
  return FSecondEquipment ? FSecondEquipment->GetPanelNameShortName() : QString();
}
QString TOVLFunctionCard::GetSecondEquipmentShortName() const { return GetShortNameSafe(FSecondEquipment); }
QString TOVLFunctionCard::GetShortCircuitFormShortName() const {
  return FShortCircuit ? FShortCircuit->GetShortCircuitFormShortName() : QString();
}
QString TOVLFunctionCard::GetShortCircuitPlaceShortName() const {
  return FShortCircuit ? FShortCircuit->GetShortCircuitPlaceShortName() : QString();
}

// ---- device card -------------------------------------------------------------------------------------

TClass TOVLSecondEquipmentCard::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TOVLSecondEquipmentCard>(
      QStringLiteral("TOVLSecondEquipmentCard"), TOVLBaseEstimatedCard::ClassInfo(), [](auto& c) {
        c.ClassifierItemDALSupport(DeviceCardTables().CardTable);
        c.template ForeignClassifierNotUpdated<TOVLEventCards>();
        // In this class SecondEquipment is the device, a TOVLSecondEquipmentPanel, as the column
        // and XML names show. The property of the same name in TOVLFunctionCard is a function, so
        // the two must not be exchanged.
        c.Property(QStringLiteral("SecondEquipment"), &TOVLSecondEquipmentCard::GetSecondEquipment,
                   &TOVLSecondEquipmentCard::SetSecondEquipment)
            .ForeignPropertyDALSupport(QStringLiteral("SecondEquipmentPanelID"))
            .ClassifierXMLImportLinkedObject(QStringLiteral("SecondEquipmentPanelGUID"),
                                             QStringLiteral("GUID"))
            .PropertyInfo(QStringLiteral("Устройство VOR"), 0, 0, {}, {}, QStringLiteral("Panel"))
            .UndoField();
        // Has neither a column nor an XML mapping, so its value lives in memory alone.
        c.Property(QStringLiteral("SecondEquipmentImportGuid"),
                   &TOVLSecondEquipmentCard::GetSecondEquipmentImportGuid,
                   &TOVLSecondEquipmentCard::SetSecondEquipmentImportGuid);
        c.Property(QStringLiteral("RepeatedAction"), &TOVLSecondEquipmentCard::GetRepeatedAction,
                   &TOVLSecondEquipmentCard::SetRepeatedAction)
            .PropertyMapping(QStringLiteral("RepeatedAction"))
            .PropertyInfo(QStringLiteral("Повторная работа"), 7)
            .UndoField()
            .ClassifierXMLImport(QStringLiteral("RepeatedAction"));
        DescribeTechnicalReasons<TOVLSecondEquipmentCard>(c, DeviceCardTables());
        c.Property(QStringLiteral("EnergyObjectShortName"),
                   &TOVLSecondEquipmentCard::GetEnergyObjectShortName)
            .PropertyInfo(QStringLiteral("Энергообъект"), 1, 0, {}, {}, QStringLiteral("Panel"));
        DescribeCardTexts<TOVLSecondEquipmentCard>(c, 2);
      });
  return &info;
}

TOVLSecondEquipmentCard::TOVLSecondEquipmentCard() : TOVLBaseEstimatedCard(DeviceCardTables()) {}

// Delegates to the default constructor, which selects the device tables. The pointers are stored
// unchecked: a card without a device is allowed, and IsSame and the texts below handle it.
TOVLSecondEquipmentCard::TOVLSecondEquipmentCard(TOVLEventCard* AEventCard,
                                                 TOVLSecondEquipmentPanel* ASecondEquipment,
                                                 bool ARepeatedAction)
    : TOVLSecondEquipmentCard() {
  SetEventCard(AEventCard);
  FSecondEquipment = ASecondEquipment;
  FRepeatedAction = ARepeatedAction;
}

void TOVLSecondEquipmentCard::Assign(const TBaseClassifierItem& ASource) {
  TOVLBaseEstimatedCard::Assign(ASource);
  const auto& source = OVLAssignSource<TOVLSecondEquipmentCard>(ASource);
  SetEventCard(source.GetEventCard());
  FSecondEquipment = source.FSecondEquipment;
  FRepeatedAction = source.FRepeatedAction;
}

// Extends the base hash by the two fields that also decide IsSame, the device and the repeated
// action flag, which enters as 0 or 1.
int TOVLSecondEquipmentCard::GetHashCode() const {
  return THashCode::Combine(
      THashCode::Combine(TOVLBaseEstimatedCard::GetHashCode(), HashOf(FSecondEquipment)), FRepeatedAction);
}

TBaseClassifierItem* TOVLSecondEquipmentCard::GetCardItem() const { return FSecondEquipment; }

// Same rule as for function cards, applied to the device: equal repeated action flags and equal
// device GUIDs. Two cards without a device match if their flags agree.
bool TOVLSecondEquipmentCard::IsSame(const TOVLSecondEquipmentCard* APanelCard) const {
  if (!APanelCard || FRepeatedAction != APanelCard->FRepeatedAction) return false;
  const TOVLSecondEquipmentPanel* other = APanelCard->FSecondEquipment;
  if (!FSecondEquipment || !other) return !FSecondEquipment && !other;
  return FSecondEquipment->GetGUID() == other->GetGUID();
}

QString TOVLSecondEquipmentCard::ConvertToString() const {
  return QStringLiteral("Карточка устройства VOR \"%1\" к событию № %2 ")
      .arg(GetShortNameSafe(FSecondEquipment))
      .arg(EventCardID(*this));
}

QString TOVLSecondEquipmentCard::GetEnergyObjectShortName() const {
  return FSecondEquipment ? FSecondEquipment->GetEnergyObjectShortName() : QString();
}

// ---- complex card ------------------------------------------------------------------------------------

TClass TOVLSecondEquipmentTypeCard::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TOVLSecondEquipmentTypeCard>(
      QStringLiteral("TOVLSecondEquipmentTypeCard"), TOVLBaseEstimatedCard::ClassInfo(), [](auto& c) {
        c.ClassifierItemDALSupport(ComplexCardTables().CardTable);
        c.template ForeignClassifierNotUpdated<TOVLEventCards>();
        // Imported by short name, the same key by which IsSame matches complexes; the column holds
        // the ID.
        c.Property(QStringLiteral("SecondEquipmentType"),
                   &TOVLSecondEquipmentTypeCard::GetSecondEquipmentType,
                   &TOVLSecondEquipmentTypeCard::SetSecondEquipmentType)
            .ForeignPropertyDALSupport(QStringLiteral("SecondEquipmentTypeID"))
            .ClassifierXMLImportLinkedObject(QStringLiteral("SecondEquipmentType"),
                                             QStringLiteral("ShortName"))
            .PropertyInfo(QStringLiteral("Комплекс VOR"), 0)
            .UndoField();
        // Stored with the card. When it is set, UpdateEstimationState removes the estimation.
        c.Property(QStringLiteral("NotEstimate"), &TOVLSecondEquipmentTypeCard::GetNotEstimate,
                   &TOVLSecondEquipmentTypeCard::SetNotEstimate)
            .PropertyMapping(QStringLiteral("NotEstimate"))
            .PropertyInfo(QStringLiteral("Не оценивать"), 1)
            .UndoField()
            .ClassifierXMLImport(QStringLiteral("NotEstimate"));
        DescribeTechnicalReasons<TOVLSecondEquipmentTypeCard>(c, ComplexCardTables());
        DescribeCardTexts<TOVLSecondEquipmentTypeCard>(c, 2);
      });
  return &info;
}

TOVLSecondEquipmentTypeCard::TOVLSecondEquipmentTypeCard() : TOVLBaseEstimatedCard(ComplexCardTables()) {}

// Leaves FNotEstimate at its default, so the flag has to be set separately where it is wanted.
TOVLSecondEquipmentTypeCard::TOVLSecondEquipmentTypeCard(TOVLEventCard* AEventCard,
                                                         TOVLSecondEquipmentType* ASEType)
    : TOVLSecondEquipmentTypeCard() {
  SetEventCard(AEventCard);
  FSecondEquipmentType = ASEType;
}

// The fields are taken over as they stand, without a call to UpdateEstimationState, so the flag
// and the estimation agree in the copy just as far as they did in the source.
void TOVLSecondEquipmentTypeCard::Assign(const TBaseClassifierItem& ASource) {
  TOVLBaseEstimatedCard::Assign(ASource);
  const auto& source = OVLAssignSource<TOVLSecondEquipmentTypeCard>(ASource);
  SetEventCard(source.GetEventCard());
  FNotEstimate = source.FNotEstimate;
  FSecondEquipmentType = source.FSecondEquipmentType;
}

int TOVLSecondEquipmentTypeCard::GetHashCode() const {
  return THashCode::Combine(TOVLBaseEstimatedCard::GetHashCode(), HashOf(FSecondEquipmentType));
}

TBaseClassifierItem* TOVLSecondEquipmentTypeCard::GetCardItem() const { return FSecondEquipmentType; }

// A complex marked as not to be estimated does not count as negative, whatever estimation it still
// carries.
bool TOVLSecondEquipmentTypeCard::IsNegativeEstimationWithoutD() const {
  return !FNotEstimate && TOVLBaseEstimatedCard::IsNegativeEstimationWithoutD();
}

void TOVLSecondEquipmentTypeCard::UpdateEstimationState() {
  // The estimation is dropped first, so the base step finds none and clears the reasons and
  // culpabilities too. For example, setting the flag on a negatively estimated complex and calling
  // this leaves all three empty.
  if (FNotEstimate) SetEstimation(nullptr);
  TOVLBaseEstimatedCard::UpdateEstimationState();
}

// Complexes are matched by short name, not by GUID as functions and devices are, so renaming one
// breaks the match. The flag FNotEstimate is not compared.
bool TOVLSecondEquipmentTypeCard::IsSame(const TOVLSecondEquipmentTypeCard* ASETypeCard) const {
  if (!ASETypeCard) return false;
  const TOVLSecondEquipmentType* other = ASETypeCard->FSecondEquipmentType;
  if (!FSecondEquipmentType || !other) return !FSecondEquipmentType && !other;
  return FSecondEquipmentType->GetShortName() == other->GetShortName();
}

QString TOVLSecondEquipmentTypeCard::ConvertToString() const {
  return QStringLiteral("Карточка комплекса VOR \"%1\" к событию № %2 ")
      .arg(GetShortNameSafe(FSecondEquipmentType))
      .arg(EventCardID(*this));
}

// ---- short circuit -----------------------------------------------------------------------------------

TClass TOVLShortCircuit::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TOVLShortCircuit>(
      QStringLiteral("TOVLShortCircuit"), TOVLBaseCard::ClassInfo(), [](auto& c) {
        c.ClassifierItemDALSupport(QStringLiteral("ShortCircuit"));
        c.template ForeignClassifierNotUpdated<TOVLEventCards>();
        // The sender's ID: the function cards of one event card point to their short circuit by it.
        c.Property(QStringLiteral("ID"), &TBaseClassifierItem::GetID, &TBaseClassifierItem::SetID)
            .IdentProperty(QStringLiteral("ID"))
            .ClassifierXMLImport(QStringLiteral("ID"));
        // Form and place are both stored by ID and imported by short name, so an import depends on
        // the names agreeing with the classifiers here.
        c.Property(QStringLiteral("ShortCircuitForm"), &TOVLShortCircuit::GetShortCircuitForm,
                   &TOVLShortCircuit::SetShortCircuitForm)
            .ForeignPropertyDALSupport(QStringLiteral("ShortCircuitFormID"))
            .ClassifierXMLImportLinkedObject(QStringLiteral("ShortCircuitForm"), QStringLiteral("ShortName"))
            .PropertyInfo(QStringLiteral("Вид КЗ"), 1)
            .UndoField();
        c.Property(QStringLiteral("ShortCircuitPlace"), &TOVLShortCircuit::GetShortCircuitPlace,
                   &TOVLShortCircuit::SetShortCircuitPlace)
            .ForeignPropertyDALSupport(QStringLiteral("ShortCircuitPlaceID"))
            .ClassifierXMLImportLinkedObject(QStringLiteral("ShortCircuitPlace"), QStringLiteral("ShortName"))
            .PropertyInfo(QStringLiteral("Место КЗ"), 2)
            .UndoField();
        c.Property(QStringLiteral("ShortCircuitCount"), &TOVLShortCircuit::GetShortCircuitCount,
                   &TOVLShortCircuit::SetShortCircuitCount)
            .PropertyMapping(QStringLiteral("ShortCircuitCount"))
            .PropertyInfo(QStringLiteral("Число срабатываний КЗ"), 3)
            .UndoField()
            .ClassifierXMLImport(QStringLiteral("ShortCircuitCount"));
        c.Property(QStringLiteral("ShortCircuitFormShortName"),
                   &TOVLShortCircuit::GetShortCircuitFormShortName);
        c.Property(QStringLiteral("ShortCircuitPlaceShortName"),
                   &TOVLShortCircuit::GetShortCircuitPlaceShortName);
      });
  return &info;
}

// Copies pointers to the form and place, which are classifier items shared by many short circuits,
// and the count by value.
void TOVLShortCircuit::Assign(const TBaseClassifierItem& ASource) {
  TOVLBaseCard::Assign(ASource);
  const auto& source = OVLAssignSource<TOVLShortCircuit>(ASource);
  SetEventCard(source.GetEventCard());
  FShortCircuitForm = source.FShortCircuitForm;
  FShortCircuitPlace = source.FShortCircuitPlace;
  FShortCircuitCount = source.FShortCircuitCount;
}

// Decides by form and place; the count, the event card and the ID play no part. An item of another
// class is unequal.
bool TOVLShortCircuit::IsEqual(const TBaseClassifierItem* AValue) const {
  const auto* other = ObjectCast<TOVLShortCircuit>(AValue);
  if (!other) return false;
  if (!FShortCircuitForm) return !other->FShortCircuitForm;
  if (!FShortCircuitForm->IsEqual(other->FShortCircuitForm)) return false;
  return OVLSameValue(FShortCircuitPlace, other->FShortCircuitPlace);
}

QString TOVLShortCircuit::ConvertToString() const {
  // Passing both values to one arg call fills the markers in a single pass, so a percent sign in
  // the card number is not taken for a marker. Without an event card the number is empty.
  return QStringLiteral("%1 в карточке события № %2")
      .arg(QStringLiteral("Короткое замыкание"),
           GetEventCard() ? GetEventCard()->GetExternalNumber() : QString());
}

QString TOVLShortCircuit::GetShortCircuitFormShortName() const { return ShortNameOf(FShortCircuitForm); }
QString TOVLShortCircuit::GetShortCircuitPlaceShortName() const { return ShortNameOf(FShortCircuitPlace); }

// ---- attachment --------------------------------------------------------------------------------------

const QString TOVLEventCardAttachment::StreamPath = QStringLiteral("STREAM");

TClass TOVLEventCardAttachment::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TOVLEventCardAttachment>(
      QStringLiteral("TOVLEventCardAttachment"), TOVLBaseCard::ClassInfo(), [](auto& c) {
        c.ClassifierItemDALSupport(QStringLiteral("EventCardAttachment"));
        c.template ForeignClassifierNotUpdated<TOVLEventCards>();
        c.Property(QStringLiteral("Description"), &TOVLEventCardAttachment::GetDescription,
                   &TOVLEventCardAttachment::SetDescription)
            .PropertyMapping(QStringLiteral("Description"));
        // Mapped to a column but marked on demand. To get the stored content out, SaveToStream and
        // SaveToFile address it by table and ID.
        c.Property(QStringLiteral("Attachment"), &TOVLEventCardAttachment::GetAttachment,
                   &TOVLEventCardAttachment::SetAttachment)
            .PropertyMapping(QStringLiteral("Attachment"))
            .OnDemand();
        // Not stored: the path just tells Save where new content comes from.
        c.Property(QStringLiteral("AttachmentPath"), &TOVLEventCardAttachment::GetAttachmentPath,
                   &TOVLEventCardAttachment::SetAttachmentPath);
      });
  return &info;
}

// Copies the path along with any content still held, so the copy can be saved by itself, from
// memory or from the file.
void TOVLEventCardAttachment::Assign(const TBaseClassifierItem& ASource) {
  TOVLBaseCard::Assign(ASource);
  const auto& source = OVLAssignSource<TOVLEventCardAttachment>(ASource);
  FDescription = source.FDescription;
  FAttachmentPath = source.FAttachmentPath;
  FAttachment = source.FAttachment;
}

// The path selects one of three cases. A blank path means there is no new content and nothing is
// written; StreamPath means the content is already in FAttachment; any other value names a file
// that is read now.
void TOVLEventCardAttachment::Save() {
  if (FAttachmentPath.trimmed().isEmpty()) return;
  // The content is held only until it is saved, whatever happens here.
  struct TRelease {
    TOVLEventCardAttachment* Owner;
    // A destructor runs on the early return, on an exception and after success alike. The
    // blank-path return above comes before this object exists and so releases nothing.
    ~TRelease() { Owner->RemoveAttachment(); }
  } release{this};
  if (FAttachmentPath == StreamPath) {
    // Saved once already, the content is no longer held: writing would store an empty file over it.
    if (!FAttachment) return;
  } else {
    QFile file(FAttachmentPath);
    // A directory fails the first test and an unreadable file the second; both are reported by the
    // same exception as a missing file, before anything is written.
    if (!QFileInfo(FAttachmentPath).isFile() || !file.open(QIODevice::ReadOnly))
      throw TAttachmentFileNotfoundException(FAttachmentPath);
    // The whole file is held in memory for the base save, which writes it through the mapped
    // Attachment property.
    FAttachment = file.readAll();
  }
  TOVLBaseCard::Save();
}

// Copies the content from the database, addressed by table and ID, into the stream. The attachment
// must have been saved before; content held in its FAttachment is not used.
void TOVLEventCardAttachment::SaveToStream(const TOVLEventCardAttachment& AnAttachment,
                                           QIODevice& ADestStream) {
  OVLDALService()->CreateBlobWriter()->WriteStream(
      Connection(), TOVLDALService::GetTableNameByItem(&AnAttachment), ADestStream, AnAttachment.GetID(),
      QStringLiteral("Attachment"));
}

// The asynchronous counterpart of SaveToStream, writing to a named file. The outcome arrives
// through AnOnWriteDone, not through a return value.
void TOVLEventCardAttachment::SaveToFile(
    const TOVLEventCardAttachment& AnAttachment, const QString& AFilename,
    const std::function<void(const std::shared_ptr<IAsyncResult>&)>& AnOnWriteDone) {
  // Refused before the write starts, since without a handler nobody would learn whether it
  // finished or failed.
  if (!AnOnWriteDone)
    throw std::invalid_argument("TOVLEventCardAttachment::SaveToFile: no completion handler");
  OVLDALService()->CreateAsyncBlobWriter()->Write(
      AFilename, TOVLDALService::GetTableNameByItem(&AnAttachment), AnOnWriteDone, Connection(),
      AnAttachment.GetID(), QStringLiteral("Attachment"));
}
