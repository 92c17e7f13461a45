/*
 * Maps the event card and the six card books to database columns, titles and XML import names, and
 * carries the card's own operations. An event card lists its sub-cards by plain pointer: cards
 * that were read belong to their books, while clones made for another card are kept by the card
 * that lists them. Saving runs from the event card down to its sub-cards inside one write scope;
 * deleting runs the other way, first in the database and then in memory. The comparisons are split
 * in two, the card's own fields in IsEqualEventCard and three kinds of sub-cards in the Compare
 * methods. Three of the books also attach staff culpability entries to their cards after each
 * read.
 */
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
#include <utility>
#include <stdexcept>

using namespace OVLCardWrite;

// ---- exception, card list ----------------------------------------------------------------------------

OVL_DEFINE_CLASS(TAttachmentFileNotfoundException, Exception)

TAttachmentFileNotfoundException::TAttachmentFileNotfoundException(const QString& APath)
    : Exception(QStringLiteral("Не найден файл вложения по указанному пути: %1").arg(APath)) {}

// ---- base card ---------------------------------------------------------------------------------------

TClass TOVLBaseCard::ClassInfo() {
  // Built once, on the first call, and kept for the life of the program, so the returned pointer
  // stays valid and can be compared or stored.
  static const TClassInfo info = TClassInfo::Describe<TOVLBaseCard>(
      QStringLiteral("TOVLBaseCard"), TBaseClassifierItem::ClassInfo(), [](auto& c) {
        // The link from a sub-card to its event card. It uses the same KEventCardID column as the
        // five detail lists of TOVLEventCard, so both ends of the relation must keep naming the
        // same constant.
        c.Property(QStringLiteral("EventCard"), &TOVLBaseCard::GetEventCard, &TOVLBaseCard::SetEventCard)
            .ForeignPropertyDALSupport(KEventCardID);
      });
  return &info;
}

// Takes over just the book and the ID. The EventCard reference is not copied here, so a copy made
// through this method alone does not yet know its event card.
void TOVLBaseCard::Assign(const TBaseClassifierItem& ASource) {
  SetClassifier(ASource.GetClassifier());
  SetID(ASource.GetID());
}

// ---- event card --------------------------------------------------------------------------------------

TClass TOVLEventCard::ClassInfo() {
  // Each property chains what it takes part in: a column (PropertyMapping), a title
  // (PropertyInfo), undo, XML import. A property left out of one of these chains is simply absent
  // there. The first number given to PropertyInfo runs from 0 to 10 over this card without a
  // repeat and does not follow the order of registration: Timestamp has 0, although it is
  // registered fifth.
  static const TClassInfo info = TClassInfo::Describe<
      TOVLEventCard>(QStringLiteral("TOVLEventCard"), TBaseClassifierItem::ClassInfo(), [](auto& c) {
    // The same table name is given to the TOVLEventCards book further down; the two have to change
    // together.
    c.ClassifierItemDALSupport(QStringLiteral("EventCard"));
    c.Property(QStringLiteral("GUID"), &TOVLEventCard::GetGUID, &TOVLEventCard::SetGUID)
        .PropertyMapping(QStringLiteral("GUID"))
        .PropertyInfo(QStringLiteral("Шифр"), 1)
        .UndoField()
        .ClassifierXMLImport(QStringLiteral("GUID"));
    c.Property(QStringLiteral("NeedCorrect"), &TOVLEventCard::GetNeedCorrect, &TOVLEventCard::SetNeedCorrect)
        .PropertyMapping(QStringLiteral("NeedCorrect"))
        .PropertyInfo(QStringLiteral("Не завершено"), 7)
        .UndoField()
        .ClassifierXMLImport(QStringLiteral("NeedCorrect"));
    c.Property(QStringLiteral("ExternalNumber"), &TOVLEventCard::GetExternalNumber,
               &TOVLEventCard::SetExternalNumber)
        .PropertyMapping(QStringLiteral("ExternalNumber"))
        .PropertyInfo(QStringLiteral("Внешний номер"), 2, 3)
        .UndoField()
        .ClassifierXMLImport(QStringLiteral("ExternalNumber"));
    c.Property(QStringLiteral("Description"), &TOVLEventCard::GetDescription, &TOVLEventCard::SetDescription)
        .PropertyMapping(QStringLiteral("Description"))
        .PropertyInfo(QStringLiteral("Описание события"), 4)
        .UndoField()
        .ClassifierXMLImport(QStringLiteral("Description"));
    c.Property(QStringLiteral("Timestamp"), &TOVLEventCard::GetTimestamp, &TOVLEventCard::SetTimestamp)
        .PropertyMapping(QStringLiteral("Timestamp"))
        .PropertyInfo(QStringLiteral("Дата и время"), 0)
        .UndoField()
        .ClassifierXMLImport(QStringLiteral("Timestamp"));
    // The database row refers to the equipment by ID, but an imported XML names it by GUID: the
    // value of PrimaryEquipmentGUID is matched against the GUID property of the equipment.
    c.Property(QStringLiteral("PrimaryEquipment"), &TOVLEventCard::GetPrimaryEquipment,
               &TOVLEventCard::SetPrimaryEquipment)
        .ForeignPropertyDALSupport(QStringLiteral("PrimaryEquipmentID"))
        .ClassifierXMLImportLinkedObject(QStringLiteral("PrimaryEquipmentGUID"), QStringLiteral("GUID"))
        .PropertyInfo(QStringLiteral("Первичное оборудование"), 3)
        .UndoField();
    c.Property(QStringLiteral("LetterTitle"), &TOVLEventCard::GetLetterTitle, &TOVLEventCard::SetLetterTitle)
        .PropertyMapping(QStringLiteral("LetterTitle"))
        .PropertyInfo(QStringLiteral("Название письма"), 5)
        .UndoField()
        .ClassifierXMLImport(QStringLiteral("LetterTitle"));
    c.Property(QStringLiteral("LetterAbstract"), &TOVLEventCard::GetLetterAbstract,
               &TOVLEventCard::SetLetterAbstract)
        .PropertyMapping(QStringLiteral("LetterAbstract"))
        .PropertyInfo(QStringLiteral("Содержание письма"), 6)
        .UndoField()
        .ClassifierXMLImport(QStringLiteral("LetterAbstract"));
    // The list type is spelled out because GetFunctionCards and GetSecondEquipmentCards also have
    // overloads that take an ID, and the bare address of an overloaded method would be ambiguous.
    // These lists have no column of their own: their rows point back to the card through
    // KEventCardID.
    c.Property(QStringLiteral("FunctionCards"),
               ListGetter<TOVLEventCard, TOVLCardList<TOVLFunctionCard>>(&TOVLEventCard::GetFunctionCards))
        .DetailPropertyDALSupport(KEventCardID);
    c.Property(QStringLiteral("SecondEquipmentCards"),
               ListGetter<TOVLEventCard, TOVLCardList<TOVLSecondEquipmentCard>>(
                   &TOVLEventCard::GetSecondEquipmentCards))
        .DetailPropertyDALSupport(KEventCardID);
    c.Property(QStringLiteral("SecondEquipmentTypeCards"),
               ListGetter<TOVLEventCard, TOVLCardList<TOVLSecondEquipmentTypeCard>>(
                   &TOVLEventCard::GetSecondEquipmentTypeCards))
        .DetailPropertyDALSupport(KEventCardID);
    c.Property(QStringLiteral("ShortCircuits"),
               ListGetter<TOVLEventCard, TOVLCardList<TOVLShortCircuit>>(&TOVLEventCard::GetShortCircuits))
        .DetailPropertyDALSupport(KEventCardID);
    c.Property(
         QStringLiteral("Attachments"),
         ListGetter<TOVLEventCard, TOVLCardList<TOVLEventCardAttachment>>(&TOVLEventCard::GetAttachments))
        .DetailPropertyDALSupport(KEventCardID);
    // Stored with the card but without a title, undo or XML import. Assign and IsEqualEventCard do
    // not touch it either, so a copied card does not take over the flag.
    c.Property(QStringLiteral("RepeatedActionProcessed"), &TOVLEventCard::GetRepeatedActionProcessed,
               &TOVLEventCard::SetRepeatedActionProcessed)
        .PropertyMapping(QStringLiteral("RepeatedActionProcessed"));
    // Computed from the primary equipment, so it has a getter alone and no column.
    c.Property(QStringLiteral("PrimaryEquipmentShortName"), &TOVLEventCard::GetPrimartyEquipmentShortName);
    // The three properties below have a title and the name of a card class but no value of their
    // own: the getter returns the shared empty string, and without a mapping nothing is stored for
    // them.
    auto empty = [](const TOVLEventCard&) { return TOVLEventCard::GetEmptyString(); };
    c.Property(QStringLiteral("FunctionCardCompareResult"), empty)
        .PropertyInfo(QStringLiteral("Карточки функций VOR"), 8, 0, {}, QStringLiteral("TOVLFunctionCard"));
    c.Property(QStringLiteral("PanelCardCompareResult"), empty)
        .PropertyInfo(QStringLiteral("Карточки устройств VOR"), 9, 0, {},
                      QStringLiteral("TOVLSecondEquipmentCard"));
    c.Property(QStringLiteral("SETypeCardCompareResult"), empty)
        .PropertyInfo(QStringLiteral("Карточки комплексов VOR"), 10, 0, {},
                      QStringLiteral("TOVLSecondEquipmentTypeCard"));
  });
  return &info;
}

// A new card starts with its own GUID and the current time. IsEqualEventCard compares the GUID, so
// two freshly created cards differ until Assign or a setter gives them the same one.
TOVLEventCard::TOVLEventCard() : FGUID(OVLNewGuid()), FTimestamp(TDateTime::Now()) {}

bool TOVLEventCard::IsEqual(const TBaseClassifierItem* AValue) const {
  const auto* other = ObjectCast<TOVLEventCard>(AValue);
  return other && IsEqualEventCard(other);
}

namespace {

// Drops every character with a code up to 32, which covers spaces, tabs and line breaks, inside
// the text as well as at its ends: "a b" and "ab" compare as equal. A non-breaking space has code
// 160 and is kept.
QString WithoutBlanks(const QString& AText) {
  QString result;
  result.reserve(AText.size());
  for (QChar ch : AText)
    if (ch.unicode() > 32) result.append(ch);
  return result;
}

// The day and the second of the day, without the local-time conversions of a QDateTime (each asks the C
// library for the zone, which dominates comparing a whole file of cards).
std::pair<qint64, int> WithoutMilliseconds(TDateTime AValue) {
  qint64 day = 0;
  int msecs = 0;
  AValue.SplitToDayAndMSecs(day, msecs);
  // Integer division cuts the milliseconds off and does not round. 12:00:00.900 is 43200900 ms and
  // gives 43200, the same as 12:00:00.000; 12:00:00.999 and 12:00:01.000 give 43200 and 43201 and
  // so differ, though they are one millisecond apart.
  return {day, msecs / 1000};
}

}  // namespace

// Compares the card's own fields and none of its sub-card lists; function, device and complex
// cards go through the Compare methods below. The ID and the external number do not count. The
// GUID comes first, so for unrelated cards the texts are never stripped of blanks.
bool TOVLEventCard::IsEqualEventCard(const TOVLEventCard* AnOtherEventCard) const {
  if (!AnOtherEventCard) return false;
  const TOVLEventCard& other = *AnOtherEventCard;
  return FGUID == other.FGUID && WithoutBlanks(FDescription) == WithoutBlanks(other.FDescription) &&
         WithoutMilliseconds(FTimestamp) == WithoutMilliseconds(other.FTimestamp) &&
         GetLetterTitle() == other.GetLetterTitle() && GetLetterAbstract() == other.GetLetterAbstract() &&
         FNeedCorrect == other.FNeedCorrect && OVLSameValue(FPrimaryEquipment, other.FPrimaryEquipment);
}

// Copies the card's own fields but no sub-cards: the lists of this card stay as they were.
// AssignEventCardEquipmentCards or CopyCardForExport adds the sub-cards where they are wanted.
void TOVLEventCard::Assign(const TBaseClassifierItem& ASource) {
  TBaseClassifierItem::Assign(ASource);
  const auto& source = OVLAssignSource<TOVLEventCard>(ASource);
  FGUID = source.FGUID;
  FExternalNumber = source.FExternalNumber;
  FDescription = source.FDescription;
  FTimestamp = source.FTimestamp;
  FPrimaryEquipment = source.FPrimaryEquipment;
  SetLetterTitle(source.GetLetterTitle());
  SetLetterAbstract(source.GetLetterAbstract());
  FNeedCorrect = source.FNeedCorrect;
}

namespace {

// Clones made for another card belong to no book: the card that lists them keeps them.
template <class T>
T* KeepClone(const T& ASource, std::vector<std::unique_ptr<TBaseClassifierItem>>& AKept) {
  std::unique_ptr<TBaseClassifierItem> clone = ASource.Clone();
  T* result = static_cast<T*>(clone.get());
  // Ownership passes to AKept. The raw pointer taken before the move stays valid, even when the
  // vector grows later, because growth moves the owning pointers and not the cards.
  AKept.push_back(std::move(clone));
  return result;
}

}  // namespace

// Appends clones to the lists without clearing them first, so it suits a card whose lists are
// still empty; a second call would add a second set. The clones live as long as this card keeps
// them and are in no book. Attachments are not taken over.
void TOVLEventCard::AssignEventCardEquipmentCards(const TOVLEventCard& AnEventCard) {
  for (TOVLFunctionCard* card : AnEventCard.FFunctionCards) {
    TOVLFunctionCard* clone = KeepClone(*card, FRare.Edit().KeptCards);
    FFunctionCards.Add(clone);
    // The circuits come from the cloned function cards and not from the source's circuit list, so
    // a circuit that no function card refers to is left behind.
    if (clone->GetShortCircuit()) FShortCircuits.Add(clone->GetShortCircuit());
  }
  for (TOVLSecondEquipmentCard* card : AnEventCard.FSecondEquipmentCards)
    FSecondEquipmentCards.Add(KeepClone(*card, FRare.Edit().KeptCards));
  for (TOVLSecondEquipmentTypeCard* card : AnEventCard.FSecondEquipmentTypeCards)
    FSecondEquipmentTypeCards.Add(KeepClone(*card, FRare.Edit().KeptCards));
}

// The copy has its own fields but lists the very function cards and short circuits of this card,
// not clones. It must therefore not outlive them, and a change to a sub-card through the copy
// changes the original. Device cards, complex cards and attachments are not listed.
std::unique_ptr<TOVLEventCard> TOVLEventCard::CopyCardForExport() const {
  auto copy = std::make_unique<TOVLEventCard>();
  copy->Assign(*this);
  // Gives the copy the same ID, so it stands for the same database row as the original.
  copy->SetID(GetID());
  for (TOVLFunctionCard* card : FFunctionCards) copy->FFunctionCards.Add(card);
  for (TOVLShortCircuit* circuit : FShortCircuits) copy->FShortCircuits.Add(circuit);
  return copy;
}

// An unsaved card has ID 0 and shows up with the number 0.
QString TOVLEventCard::ConvertToString() const { return QStringLiteral("Событие № %1").arg(GetID()); }

QString TOVLEventCard::GetItemName() const { return QStringLiteral("Событие"); }

// The part shared by the three kinds of estimated cards: the estimation, the technical reasons and
// the staff culpabilities. The three comparisons below start with it and add the fields of their
// own kind.
bool TOVLEventCard::IsBaseEstimatedCardEqual(const TOVLBaseEstimatedCard& ALeft,
                                             const TOVLBaseEstimatedCard& ARight) {
  return OVLSameValue(ALeft.GetEstimation(), ARight.GetEstimation()) &&
         ALeft.GetTechnicalReasons().IsEqual(&ARight.GetTechnicalReasons()) &&
         ALeft.GetStaffCulpabilities().IsEqual(&ARight.GetStaffCulpabilities());
}

// Looks at the content of the two cards and not at which function they belong to: the
// SecondEquipment reference is not compared here.
bool TOVLEventCard::IsFunctionCardEqual(const TOVLFunctionCard& ALeft, const TOVLFunctionCard& ARight) {
  return IsBaseEstimatedCardEqual(ALeft, ARight) && ALeft.GetNumber() == ARight.GetNumber() &&
         OVLSameValue(ALeft.GetShortCircuit(), ARight.GetShortCircuit()) &&
         SameValue(ALeft.GetControlActionCapacity(), ARight.GetControlActionCapacity()) &&
         ALeft.GetComment() == ARight.GetComment() &&
         ALeft.GetRepeatedAction() == ARight.GetRepeatedAction() &&
         ALeft.GetActuationCount() == ARight.GetActuationCount();
}

// Adds the repeated-action flag to the shared part. The device itself is not compared, so two
// cards of different devices with the same content count as equal here.
bool TOVLEventCard::IsPanelCardEqual(const TOVLSecondEquipmentCard& ALeft,
                                     const TOVLSecondEquipmentCard& ARight) {
  return IsBaseEstimatedCardEqual(ALeft, ARight) && ALeft.GetRepeatedAction() == ARight.GetRepeatedAction();
}

// Adds the NotEstimate flag to the shared part; as with device cards, the complex itself is not
// compared.
bool TOVLEventCard::IsSETypeCardEqual(const TOVLSecondEquipmentTypeCard& ALeft,
                                      const TOVLSecondEquipmentTypeCard& ARight) {
  return IsBaseEstimatedCardEqual(ALeft, ARight) && ALeft.GetNotEstimate() == ARight.GetNotEstimate();
}

// This and the next two methods hand CompareCards their own pair of lists and the matching
// equality test. Differences are reported through ACompareResult; neither event card is changed.
bool TOVLEventCard::CompareFunctionCards(const TOVLEventCard& AnOtherEventCard,
                                         TOVLCardCompareResultList& ACompareResult) const {
  return CompareCards(FFunctionCards, AnOtherEventCard.FFunctionCards, &IsFunctionCardEqual, ACompareResult);
}

bool TOVLEventCard::ComparePanelCards(const TOVLEventCard& AnOtherEventCard,
                                      TOVLCardCompareResultList& ACompareResult) const {
  return CompareCards(FSecondEquipmentCards, AnOtherEventCard.FSecondEquipmentCards, &IsPanelCardEqual,
                      ACompareResult);
}

bool TOVLEventCard::CompareSETypeCards(const TOVLEventCard& AnOtherEventCard,
                                       TOVLCardCompareResultList& ACompareResult) const {
  return CompareCards(FSecondEquipmentTypeCards, AnOtherEventCard.FSecondEquipmentTypeCards,
                      &IsSETypeCardEqual, ACompareResult);
}

namespace {

// Goes from the function card to its SecondEquipment and from there to the panel, which is the
// device. The result is null when either link is missing, so callers test it before use.
const TOVLSecondEquipmentPanel* DeviceOf(const TOVLFunctionCard* ACard) {
  return ACard->GetSecondEquipment() ? ACard->GetSecondEquipment()->GetSecondEquipmentPanel() : nullptr;
}

// Compares by ID and not by object, so a complex matches even if the caller got the ID from
// another instance. A missing device and null entries in its list give no match.
bool HasComplex(const TOVLSecondEquipmentPanel* ADevice, int ASecondEquipmentTypeID) {
  return ADevice &&
         ADevice->GetSecondEquipmentTypes().Any([ASecondEquipmentTypeID](TOVLSecondEquipmentType* AType) {
           return AType && AType->GetID() == ASecondEquipmentTypeID;
         });
}

}  // namespace

// Despite its name, the parameter is the ID of the device (the panel) and not of the card's
// SecondEquipment. Cards without a device are left out, and the result keeps the order of the
// card's list.
QList<TOVLFunctionCard*> TOVLEventCard::GetFunctionCards(int ASecondEquipmentID) const {
  QList<TOVLFunctionCard*> result;
  for (TOVLFunctionCard* card : FFunctionCards) {
    const TOVLSecondEquipmentPanel* device = DeviceOf(card);
    if (device && device->GetID() == ASecondEquipmentID) result.append(card);
  }
  return result;
}

// Narrows the list above to one value of the repeated-action flag. A device can have function
// cards with either value, and this separates the two groups.
QList<TOVLFunctionCard*> TOVLEventCard::GetFunctionCards(int ASecondEquipmentID, bool ARepeatedAction) const {
  QList<TOVLFunctionCard*> result = GetFunctionCards(ASecondEquipmentID);
  result.removeIf(
      [ARepeatedAction](TOVLFunctionCard* ACard) { return ACard->GetRepeatedAction() != ARepeatedAction; });
  return result;
}

// Finds the cards whose device belongs to the complex. A device may belong to several complexes,
// so the same card can turn up for more than one complex ID.
QList<TOVLSecondEquipmentCard*> TOVLEventCard::GetSecondEquipmentCards(int ASecondEquipmentTypeID) const {
  QList<TOVLSecondEquipmentCard*> result;
  for (TOVLSecondEquipmentCard* card : FSecondEquipmentCards)
    if (HasComplex(card->GetSecondEquipment(), ASecondEquipmentTypeID)) result.append(card);
  return result;
}

// Goes through the first device card of the complex: if the complex has cards for devices 10 and
// 12, in that order, the function cards of device 10 are returned. Both values of the
// repeated-action flag are included. The result is empty when the complex has no device card.
QList<TOVLFunctionCard*> TOVLEventCard::GetFunctionCardsBySEType(int ASecondEquipmentTypeID) const {
  const QList<TOVLSecondEquipmentCard*> cards = GetSecondEquipmentCards(ASecondEquipmentTypeID);
  if (cards.isEmpty() || !cards.first()->GetSecondEquipment()) return {};
  return GetFunctionCards(cards.first()->GetSecondEquipment()->GetID());
}

// Collects the distinct complexes of the devices behind the function cards, in order of first
// appearance. Function cards without a device and null entries add nothing.
QList<TOVLSecondEquipmentType*> TOVLEventCard::GetFunctionSecondEquipmentTypes() const {
  // A card has a few complexes: looking through them beats a set built for every card; the set takes
  // over only for a long list.
  constexpr qsizetype KScanned = 16;
  QList<TOVLSecondEquipmentType*> result;
  QSet<const TOVLSecondEquipmentType*> seen;
  for (TOVLFunctionCard* card : FFunctionCards)
    if (const TOVLSecondEquipmentPanel* device = DeviceOf(card))
      for (TOVLSecondEquipmentType* type : device->GetSecondEquipmentTypes()) {
        if (!type) continue;
        // With 0 to 15 complexes found, the result list itself is searched. From 16 on the set
        // answers instead.
        if (result.size() < KScanned) {
          if (result.contains(type)) continue;
        } else {
          // Runs once, when the result has just reached 16 entries: the set takes them over and
          // from then on gets each new complex together with the result. Without this step the
          // first 16 complexes could be added a second time.
          if (seen.isEmpty()) seen = QSet<const TOVLSecondEquipmentType*>(result.cbegin(), result.cend());
          if (seen.contains(type)) continue;
          seen.insert(type);
        }
        result.append(type);
      }
  return result;
}

// Writes the card and its five lists as one unit. Each object is handed to the scope before the
// first Save, so the scope knows them all before anything changes. A kind of sub-card added later
// needs a line in both halves.
void TOVLEventCard::SaveCardItems() {
  TCardWriteScope scope;
  scope.Remember(this);
  for (TOVLEventCardAttachment* attachment : FAttachments) scope.RememberAttachment(attachment);
  for (TOVLShortCircuit* circuit : FShortCircuits) scope.Remember(circuit);
  for (TOVLFunctionCard* card : FFunctionCards) scope.RememberEstimatedCard(card);
  for (TOVLSecondEquipmentCard* card : FSecondEquipmentCards) scope.RememberEstimatedCard(card);
  for (TOVLSecondEquipmentTypeCard* card : FSecondEquipmentTypeCards) scope.RememberEstimatedCard(card);

  // A sub-card row needs its card's ID, a function card the ID of its short circuit.
  Save();
  for (TOVLEventCardAttachment* attachment : FAttachments) attachment->Save();
  for (TOVLShortCircuit* circuit : FShortCircuits) circuit->Save();
  for (TOVLFunctionCard* card : FFunctionCards) card->Save();
  for (TOVLSecondEquipmentCard* card : FSecondEquipmentCards) card->Save();
  for (TOVLSecondEquipmentTypeCard* card : FSecondEquipmentTypeCards) card->Save();
  // Reached only when every Save has returned; an exception on the way leaves the scope
  // uncommitted.
  scope.Commit();
}

// Deletes the card with its sub-cards from the database and then from memory. An unsaved card (ID
// 0) has no rows and goes straight to the second half. The card no longer exists when the method
// returns, so the caller must not use its pointer again.
void TOVLEventCard::DeleteCardItems() {
  const int id = GetID();
  if (id > 0) {
    // By the card's ID rather than by the lists: rows the detailing dropped from memory go too, or the
    // card row could never be deleted.
    TCardWriteScope scope;
    TOVLEventCardLocksManager::DeleteNonActualLocks(id);
    // Function card rows go before the ShortCircuit rows because they hold the ID of their
    // circuit; this is the reverse of the order in SaveCardItems.
    DeleteEstimatedCardRows(FunctionCardTables(), id);
    DeleteEstimatedCardRows(DeviceCardTables(), id);
    DeleteEstimatedCardRows(ComplexCardTables(), id);
    DeleteRowsOfEventCard(QStringLiteral("ShortCircuit"), id);
    DeleteRowsOfEventCard(QStringLiteral("EventCardAttachment"), id);
    // The card's own row goes last, since the rows deleted above refer to it.
    OVLDALService()->DeleteObject(this);
    // The commit comes before anything is removed from memory: if one of the deletions throws, the
    // books and the lists of this card are still complete.
    scope.Commit();
  }

  // Each kind of estimated card names the culpability book that belongs to it; a wrong pairing
  // would compile just as well as long as the book type fits the helper. Function cards go before
  // the short circuits they refer to.
  RemoveEstimatedCards<TOVLFunctionCardStaffCulpabilityClassifier>(FFunctionCards);
  RemoveEstimatedCards<TOVLSECardStaffCulpabilityClassifier>(FSecondEquipmentCards);
  RemoveEstimatedCards<TOVLSETypeCardStaffCulpabilityClassifier>(FSecondEquipmentTypeCards);
  for (TOVLShortCircuit* circuit : FShortCircuits.Items()) RemoveFromBook(circuit);
  for (TOVLEventCardAttachment* attachment : FAttachments.Items()) RemoveFromBook(attachment);
  // The listed cards have been taken out of their books by now, so the pointers left in the lists
  // must not be followed any more. The lists are emptied while this card still exists.
  FFunctionCards.Clear();
  FSecondEquipmentCards.Clear();
  FSecondEquipmentTypeCards.Clear();
  FShortCircuits.Clear();
  FAttachments.Clear();
  RemoveFromBook(this);  // frees this card: nothing may follow
}

QString TOVLEventCard::GetPrimartyEquipmentShortName() const { return GetShortNameSafe(FPrimaryEquipment); }

// ---- books -------------------------------------------------------------------------------------------

#define OVL_CARD_BOOK(Book, Item, Table, Name)                                                      \
  TClass Book::ClassInfo() {                                                                        \
    static const TClassInfo info =                                                                  \
        TClassInfo::Describe<Book>(QStringLiteral(#Book), TBaseClassifier::ClassInfo(),             \
                                   [](auto& c) { c.ClassifierDALSupport(QStringLiteral(Table)); }); \
    return &info;                                                                                   \
  }                                                                                                 \
  TClass Book::GetItemClass() const { return Item::ClassInfo(); }                                   \
  QString Book::GetClassifierName() const { return QStringLiteral(Name); }

// Each use defines ClassInfo, GetItemClass and GetClassifierName of one book, in the order book
// class, item class, table, title. The Read overrides of the estimated-card books are written out
// below.
OVL_CARD_BOOK(TOVLEventCards, TOVLEventCard, "EventCard", "События")
OVL_CARD_BOOK(TOVLFunctionCards, TOVLFunctionCard, "FunctionCard", "Карточки функций VOR")
OVL_CARD_BOOK(TOVLShortCircuits, TOVLShortCircuit, "ShortCircuit", "Короткие замыкания")
OVL_CARD_BOOK(TOVLEventCardAttachments, TOVLEventCardAttachment, "EventCardAttachment",
              "Вложения для событий")
OVL_CARD_BOOK(TOVLSecondEquipmentCardClassifier, TOVLSecondEquipmentCard, "SecondEquipmentCard",
              "Карточки устройств VOR")
OVL_CARD_BOOK(TOVLSecondEquipmentTypeCardClassifier, TOVLSecondEquipmentTypeCard, "SecondEquipmentTypeCard",
              "Карточки комплексов VOR")
#undef OVL_CARD_BOOK

QString TOVLEventCards::GetItemHintPart() const { return QStringLiteral("событие"); }

// The order matters: the culpability entries are brought up to date first, then the cards are
// read, and last the entries are attached to the cards just read. Filling before the read would
// attach them to the cards of the previous read. If the controller has no such book, the update is
// skipped and FillStaffCulpabilities receives null.
void TOVLFunctionCards::Read() {
  auto* details = ClassifiersController()->Get<TOVLFunctionCardStaffCulpabilityClassifier>();
  if (details) details->Update();
  TBaseClassifier::Read();
  FillStaffCulpabilities(*this, details);
}

// Same three steps as for the function cards, with the culpability book of the device cards.
void TOVLSecondEquipmentCardClassifier::Read() {
  auto* details = ClassifiersController()->Get<TOVLSECardStaffCulpabilityClassifier>();
  if (details) details->Update();
  TBaseClassifier::Read();
  FillStaffCulpabilities(*this, details);
}

void TOVLSecondEquipmentTypeCardClassifier::Read() {
  // The complex-card entries are read before any card book (the cards' linked books), not again here.
  TBaseClassifier::Read();
  // Has to follow the read, since it works on the cards now in the book. The entry book is passed
  // on as the controller returns it, null included.
  FillStaffCulpabilities(*this, ClassifiersController()->Get<TOVLSETypeCardStaffCulpabilityClassifier>());
}
