#pragma once

// Event cards and their sub-cards. An event card records one actuation event on one piece of primary
// equipment; its function cards, device cards, complex cards, short circuits and attachments are rows
// of their own tables pointing back to it. Every card and sub-card is owned by its book; the five lists
// of an event card only refer to them:
//
//   auto* card = static_cast<TOVLEventCard*>(eventCards->Add());
//   auto* function = static_cast<TOVLFunctionCard*>(functionCards->Add());
//   function->SetEventCard(card);
//   card->GetFunctionCards().Add(function);
//   card->SaveCardItems();       // card, attachments, short circuits, function, device, complex cards
//   card->DeleteCardItems();     // the card and everything of it, from the database and the books
//
// Saving and deleting a whole card each run in one transaction: a failure leaves the stored card, and
// the IDs of the objects in memory, as they were. Window thread only.

#include "Classifiers/BaseClassifierU.h"
#include "Classifiers/OVLBaseItemListU.h"
#include "Classifiers/OVLTechnicalReasonClassifierU.h"
#include "Common/CommonIntfU.h"
#include "Common/DateTimeU.h"
#include "Common/OVLExceptionsU.h"
#include "Common/OVLRarePartU.h"
#include "EventCards/OVLBaseStaffCulpabilitiesU.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

class TOVLEstimation;
class TOVLPrimaryEquipment;
class TOVLSecondEquipment;
class TOVLSecondEquipmentPanel;
class TOVLSecondEquipmentType;
class TOVLShortCircuitForm;
class TOVLShortCircuitPlace;
class TOVLStaffCulpability;
class TOVLOrganization;
class TOVLEventCard;
class TOVLFunctionCard;
class TOVLSecondEquipmentCard;
class TOVLSecondEquipmentTypeCard;
class TOVLShortCircuit;
class TOVLEventCardAttachment;

class TAttachmentFileNotfoundException final : public Exception {
  OVL_CLASS(TAttachmentFileNotfoundException)
 public:
  // "Не найден файл вложения по указанному пути: %s"
  explicit TAttachmentFileNotfoundException(const QString& APath);
};

// A plain list of cards: in order, refers to cards owned by their books, the same object at most once.
template <class T>
class TOVLCardList final : public IObjectList {
 public:
  using TItem = T;

  int GetCount() const override { return static_cast<int>(FItems.size()); }
  T* GetItem(int AIndex) const { return FItems.at(AIndex); }
  T* operator[](int AIndex) const { return FItems.at(AIndex); }
  TObject* GetObjectIntf(int AIndex) const override { return FItems.at(AIndex); }
  bool IsEmpty() const { return FItems.isEmpty(); }
  bool Contains(const T* AItem) const { return FItems.contains(const_cast<T*>(AItem)); }
  int IndexOf(const T* AItem) const { return static_cast<int>(FItems.indexOf(const_cast<T*>(AItem))); }
  // Position of the new entry; nothing for none or an object already listed (-1 then).
  int Add(T* AItem) {
    if (!AItem || Contains(AItem)) return -1;
    FItems.append(AItem);
    return GetCount() - 1;
  }
  // std::logic_error for an object of another class.
  int AddObjectIntf(TObject* AObject) override {
    T* item = ObjectCast<T>(AObject);
    if (AObject && !item) throw std::logic_error("TOVLCardList: an object of another class");
    return Add(item);
  }
  void Remove(T* AItem) { FItems.removeOne(AItem); }
  void Clear() override { FItems.clear(); }
  // Replaces the entries with AItems, which must be set and distinct (the cards of one book are): the
  // look for a present entry that Add makes is spared.
  void AssignDistinct(std::span<T* const> AItems) {
    FItems.clear();
    FItems.reserve(static_cast<qsizetype>(AItems.size()));
    for (T* item : AItems) FItems.append(item);
  }
  const QList<T*>& Items() const { return FItems; }
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 private:
  QList<T*> FItems;
};

// Base of every sub-card: the event card it belongs to (column "EventCardID").
class TOVLBaseCard : public TBaseClassifierItem {
  OVL_CLASS(TOVLBaseCard)
 public:
  // The source's book and ID (not the tag); the subclasses copy their fields.
  void Assign(const TBaseClassifierItem& ASource) override;

  TOVLEventCard* GetEventCard() const { return FEventCard; }
  void SetEventCard(TOVLEventCard* AValue) { FEventCard = AValue; }

 private:
  TOVLEventCard* FEventCard = nullptr;
};

// Base of function, device and complex cards: the estimation, technical reasons (a link table) and
// staff-culpability entries (a detail table) of the card.
//
// The culpability list refers to its entries. Entries the card fills from its detail book, and entries
// handed over with AdoptStaffCulpability, are kept alive by the card and by every card assigned from it;
// entries added with AddBaseStaffCulpablity stay the caller's.
namespace OVLCardWrite {
struct TEstimatedCardTables;
}

class TOVLBaseEstimatedCard : public TOVLBaseCard {
  OVL_CLASS(TOVLBaseEstimatedCard)
 public:
  using TTechnicalReasonList = TOVLBaseItemList<TOVLTechnicalReason>;

  // The base-card part, then the estimation and both lists (the same entries).
  void Assign(const TBaseClassifierItem& ASource) override;
  // The item hash, the estimation and every technical reason in list order.
  int GetHashCode() const override;
  // Writes the row, the technical-reason links and the culpability rows, in one transaction. The
  // default staff category is looked up before anything is written: without it nothing changes.
  void Save() override;

  // Deletes the stored row with its technical-reason links and culpability rows, in one transaction;
  // nothing for a card without ID. Memory is the caller's.
  void DeleteRows();

  // The reference-book item the card is about (function, device or complex).
  virtual TBaseClassifierItem* GetCardItem() const = 0;
  // An estimation that is negative and not a D code.
  virtual bool IsNegativeEstimationWithoutD() const;
  // Reasons and culpabilities exist only for such an estimation: otherwise both lists are emptied.
  virtual void UpdateEstimationState();

  void AddTechnicalReason(TOVLTechnicalReason* ATechnicalReason);
  void AddBaseStaffCulpablity(TOVLBaseStaffCulpability* ABaseStaffCulpability);
  // Adds the entry and keeps it alive as long as the card (or a card assigned from it) refers to it.
  void AdoptStaffCulpability(std::unique_ptr<TOVLBaseStaffCulpability> AnEntry);
  void ClearTechnicalReasonsAndStaffCulpabilities();
  // Empties the culpability list and fills it with copies of AEntries, which the card keeps.
  void ReplaceStaffCulpabilities(const QList<TBaseClassifierItem*>& AEntries);

  TOVLEstimation* GetEstimation() const { return FEstimation; }
  void SetEstimation(TOVLEstimation* AValue) { FEstimation = AValue; }
  TOVLStaffCulpabilityList& GetStaffCulpabilities() { return FStaffCulpabilities; }
  const TOVLStaffCulpabilityList& GetStaffCulpabilities() const { return FStaffCulpabilities; }
  TTechnicalReasonList& GetTechnicalReasons() { return FTechnicalReasons; }
  const TTechnicalReasonList& GetTechnicalReasons() const { return FTechnicalReasons; }

  // Key column of the card in its detail and link tables, its culpability and reason tables.
  const QString& GetFieldCardID() const;
  const QString& GetStaffCulpabilityTable() const;
  const QString& GetTechnicalReasonTable() const;

  // Display texts.
  QString GetEstimationShortName() const;  // empty without estimation
  QString GetStaffCulpabilitiesShortName() const;
  QString GetStaffCulpabilitiesShortNameEx() const;
  QString GetOrganizationsShortName() const;
  QString GetOrganizationsShortNameEx() const;
  QString GetStaffCategoriesShortName() const;
  QString GetStaffCategoriesShortNameEx() const;
  QString GetTechnicalReasonsShortName() const;  // empty without reasons

 protected:
  // ATables outlives every card (the tables of its kind).
  explicit TOVLBaseEstimatedCard(const OVLCardWrite::TEstimatedCardTables& ATables);

 private:
  enum class TCulpabilityPart { Culpability, Category, Organization };
  QString GetStaffCulpabilitiesString(TCulpabilityPart APart, const QString& AEmptyText,
                                      const QString& ADelimiter) const;

  TOVLEstimation* FEstimation = nullptr;
  TOVLStaffCulpabilityList FStaffCulpabilities;
  // Made for the first kept entry: most cards keep none, and a book read makes hundreds of thousands.
  std::unique_ptr<std::vector<std::shared_ptr<TOVLBaseStaffCulpability>>> FKeptStaffCulpabilities;
  const OVLCardWrite::TEstimatedCardTables* FTables;
  TTechnicalReasonList FTechnicalReasons;
};

// Not final: the card editor's working copy derives from it.
class TOVLFunctionCard : public TOVLBaseEstimatedCard {
  OVL_CLASS(TOVLFunctionCard)
 public:
  TOVLFunctionCard();

  void Assign(const TBaseClassifierItem& ASource) override;
  TBaseClassifierItem* GetCardItem() const override;
  // The same function (by GUID) and the same repeated-action flag.
  bool IsSame(const TOVLFunctionCard* AFunctionCard) const;
  // "Карточка функции VOR \"<function>\" к событию № <event card ID> "
  QString ConvertToString() const override;

  const QUuid& GetGUID() const { return FGUID; }
  void SetGUID(const QUuid& AValue) { FGUID = AValue; }
  int GetNumber() const { return FNumber; }
  void SetNumber(int AValue) { FNumber = AValue; }
  TOVLSecondEquipment* GetSecondEquipment() const { return FSecondEquipment; }
  void SetSecondEquipment(TOVLSecondEquipment* AValue) { FSecondEquipment = AValue; }
  int GetActuatedStageNumber() const { return FActuatedStageNumber; }
  void SetActuatedStageNumber(int AValue) { FActuatedStageNumber = AValue; }
  int GetActuationCount() const { return FActuationCount; }
  void SetActuationCount(int AValue) { FActuationCount = AValue; }
  TOVLShortCircuit* GetShortCircuit() const { return FShortCircuit; }
  void SetShortCircuit(TOVLShortCircuit* AValue) { FShortCircuit = AValue; }
  TOVLStaffCulpability* GetStaffCulpability() const { return FRare->StaffCulpability; }
  void SetStaffCulpability(TOVLStaffCulpability* AValue) { FRare.Set(&TRare::StaffCulpability, AValue); }
  TOVLOrganization* GetCulpableOrganization() const { return FRare->CulpableOrganization; }
  void SetCulpableOrganization(TOVLOrganization* AValue) { FRare.Set(&TRare::CulpableOrganization, AValue); }
  const QString& GetComment() const { return FRare->Comment; }
  void SetComment(const QString& AValue) { FRare.Set(&TRare::Comment, AValue); }
  double GetControlActionCapacity() const { return FControlActionCapacity; }
  void SetControlActionCapacity(double AValue) { FControlActionCapacity = AValue; }
  bool GetRepeatedAction() const { return FRepeatedAction; }
  void SetRepeatedAction(bool AValue) { FRepeatedAction = AValue; }

  // Display texts; empty without a function unless said otherwise.
  QString GetEnergyObjectShortName() const;
  QString GetPrimaryEquipmentShortName() const;
  QString GetPanelNameShortName() const;
  QString GetSecondEquipmentShortName() const;  // "Не определено" without a function
  QString GetShortCircuitFormShortName() const;
  QString GetShortCircuitPlaceShortName() const;

 private:
  QUuid FGUID;
  int FNumber = 0;
  bool FRepeatedAction = false;
  TOVLSecondEquipment* FSecondEquipment = nullptr;
  int FActuatedStageNumber = 1;
  int FActuationCount = 1;
  TOVLShortCircuit* FShortCircuit = nullptr;
  // Few function cards have a comment; the culpability and the culpable organisation are the editor's.
  struct TRare {
    QString Comment;
    TOVLStaffCulpability* StaffCulpability = nullptr;
    TOVLOrganization* CulpableOrganization = nullptr;
  };
  TOVLRarePart<TRare> FRare;
  double FControlActionCapacity = 0;
};

// The device card: one per device and repeated-action flag of an event card.
class TOVLSecondEquipmentCard final : public TOVLBaseEstimatedCard {
  OVL_CLASS(TOVLSecondEquipmentCard)
 public:
  TOVLSecondEquipmentCard();
  TOVLSecondEquipmentCard(TOVLEventCard* AEventCard, TOVLSecondEquipmentPanel* ASecondEquipment,
                          bool ARepeatedAction);

  void Assign(const TBaseClassifierItem& ASource) override;
  int GetHashCode() const override;
  TBaseClassifierItem* GetCardItem() const override;
  // APanelCard is set, the devices have the same GUID and the flags are equal.
  bool IsSame(const TOVLSecondEquipmentCard* APanelCard) const;
  // "Карточка устройства VOR \"<device>\" к событию № <event card ID> "
  QString ConvertToString() const override;

  TOVLSecondEquipmentPanel* GetSecondEquipment() const { return FSecondEquipment; }
  void SetSecondEquipment(TOVLSecondEquipmentPanel* AValue) { FSecondEquipment = AValue; }
  // The device GUID read from an exchange file; not stored.
  const QUuid& GetSecondEquipmentImportGuid() const { return FSecondEquipmentImportGuid; }
  void SetSecondEquipmentImportGuid(const QUuid& AValue) { FSecondEquipmentImportGuid = AValue; }
  bool GetRepeatedAction() const { return FRepeatedAction; }
  void SetRepeatedAction(bool AValue) { FRepeatedAction = AValue; }
  QString GetEnergyObjectShortName() const;

 private:
  TOVLSecondEquipmentPanel* FSecondEquipment = nullptr;
  QUuid FSecondEquipmentImportGuid;
  bool FRepeatedAction = false;
};

// The complex card: one per device complex of an event card's devices.
class TOVLSecondEquipmentTypeCard final : public TOVLBaseEstimatedCard {
  OVL_CLASS(TOVLSecondEquipmentTypeCard)
 public:
  TOVLSecondEquipmentTypeCard();
  TOVLSecondEquipmentTypeCard(TOVLEventCard* AEventCard, TOVLSecondEquipmentType* ASEType);

  void Assign(const TBaseClassifierItem& ASource) override;
  int GetHashCode() const override;
  TBaseClassifierItem* GetCardItem() const override;
  // False whenever the card is marked not to be estimated.
  bool IsNegativeEstimationWithoutD() const override;
  // A card marked not to be estimated first loses its estimation.
  void UpdateEstimationState() override;
  // The two complexes have equal short names.
  bool IsSame(const TOVLSecondEquipmentTypeCard* ASETypeCard) const;
  // "Карточка комплекса VOR \"<complex>\" к событию № <event card ID> "
  QString ConvertToString() const override;

  TOVLSecondEquipmentType* GetSecondEquipmentType() const { return FSecondEquipmentType; }
  void SetSecondEquipmentType(TOVLSecondEquipmentType* AValue) { FSecondEquipmentType = AValue; }
  bool GetNotEstimate() const { return FNotEstimate; }
  void SetNotEstimate(bool AValue) { FNotEstimate = AValue; }

 private:
  TOVLSecondEquipmentType* FSecondEquipmentType = nullptr;
  bool FNotEstimate = false;
};

// Not final: the card editor's working copy derives from it.
class TOVLShortCircuit : public TOVLBaseCard {
  OVL_CLASS(TOVLShortCircuit)
 public:
  // The base-card part, then ID, event card, form, place and count.
  void Assign(const TBaseClassifierItem& ASource) override;
  // Without a form: equal to another short circuit without a form, whatever the places. Otherwise equal
  // forms, and both places unset or equal.
  bool IsEqual(const TBaseClassifierItem* AValue) const override;
  // "Короткое замыкание в карточке события № <external number of the event card>"
  QString ConvertToString() const override;

  TOVLShortCircuitForm* GetShortCircuitForm() const { return FShortCircuitForm; }
  void SetShortCircuitForm(TOVLShortCircuitForm* AValue) { FShortCircuitForm = AValue; }
  TOVLShortCircuitPlace* GetShortCircuitPlace() const { return FShortCircuitPlace; }
  void SetShortCircuitPlace(TOVLShortCircuitPlace* AValue) { FShortCircuitPlace = AValue; }
  int GetShortCircuitCount() const { return FShortCircuitCount; }
  void SetShortCircuitCount(int AValue) { FShortCircuitCount = AValue; }
  QString GetShortCircuitFormShortName() const;   // empty when unset
  QString GetShortCircuitPlaceShortName() const;  // empty when unset

 private:
  TOVLShortCircuitForm* FShortCircuitForm = nullptr;
  TOVLShortCircuitPlace* FShortCircuitPlace = nullptr;
  int FShortCircuitCount = 1;
};

// A file stored in the database with its event card. The content is held in memory only between being
// filled (from AttachmentPath, or set directly with the path "STREAM") and being saved; it is not read
// with the book.
class TOVLEventCardAttachment final : public TOVLBaseCard {
  OVL_CLASS(TOVLEventCardAttachment)
 public:
  static const QString StreamPath;  // "STREAM"

  // The base-card part, the description, the path and a copy of the content.
  void Assign(const TBaseClassifierItem& ASource) override;
  // Nothing for an empty path; TAttachmentFileNotfoundException for a path that is neither a file nor
  // "STREAM"; else the row with its content. The content is released afterwards, also on failure.
  void Save() override;

  const QString& GetDescription() const { return FDescription; }
  void SetDescription(const QString& AValue) { FDescription = AValue; }
  const QString& GetAttachmentPath() const { return FAttachmentPath; }
  void SetAttachmentPath(const QString& AValue) { FAttachmentPath = AValue; }
  // The content, empty when none is held.
  QByteArray GetAttachment() const { return FAttachment.value_or(QByteArray()); }
  void SetAttachment(const QByteArray& AValue) { FAttachment = AValue; }
  bool HasAttachment() const { return FAttachment.has_value(); }
  void RemoveAttachment() { FAttachment.reset(); }

  // The stored content of AnAttachment's row into ADestStream (the blob writer of the data service).
  static void SaveToStream(const TOVLEventCardAttachment& AnAttachment, QIODevice& ADestStream);
  // The stored content into AFilename on a worker; AnOnWriteDone (required) runs when it is done.
  static void SaveToFile(const TOVLEventCardAttachment& AnAttachment, const QString& AFilename,
                         const std::function<void(const std::shared_ptr<IAsyncResult>&)>& AnOnWriteDone);

 private:
  QString FDescription;
  std::optional<QByteArray> FAttachment;
  QString FAttachmentPath;
};

// One pair of the comparison of two event cards' sub-cards; either side may be missing.
struct TOVLCardCompareResult {
  TOVLCardCompareResult(TOVLBaseEstimatedCard* ALeftCard, TOVLBaseEstimatedCard* ARightCard, bool AnIsEquial)
      : LeftCard(ALeftCard), RightCard(ARightCard), IsEquial(AnIsEquial) {}
  bool IsExistsLeftCard() const { return LeftCard != nullptr; }
  bool IsExistsRightCard() const { return RightCard != nullptr; }

  TOVLBaseEstimatedCard* LeftCard;
  TOVLBaseEstimatedCard* RightCard;
  bool IsEquial;
};
using TOVLCardCompareResultList = std::vector<std::unique_ptr<TOVLCardCompareResult>>;

class TOVLEventCard final : public TBaseClassifierItem {
  OVL_CLASS(TOVLEventCard)
 public:
  // A new GUID, "needs correction", the current time, five empty lists.
  TOVLEventCard();

  bool IsEqual(const TBaseClassifierItem* AValue) const override;
  // GUID, description without characters up to code 32, time stamp without milliseconds, letter title
  // and abstract, the correction flag and the primary equipment. Sub-cards do not take part.
  bool IsEqualEventCard(const TOVLEventCard* AnOtherEventCard) const;
  // The item part, then GUID, external number, description, time stamp, equipment, letter, correction
  // flag; not the ID, the lists or the repeated-action mark.
  void Assign(const TBaseClassifierItem& ASource) override;
  // Appends clones of AnEventCard's function, device and complex cards (with the short circuits the
  // function cards point to, not cloned).
  void AssignEventCardEquipmentCards(const TOVLEventCard& AnEventCard);
  // A card in no book's list with this card's book, ID, fields, function cards and short circuits.
  std::unique_ptr<TOVLEventCard> CopyCardForExport() const;
  QString ConvertToString() const override;  // "Событие № <ID>"
  QString GetItemName() const override;      // "Событие"

  // Pairs the sub-cards of this card with those of another by IsSame; true when all pair up equal.
  bool CompareFunctionCards(const TOVLEventCard& AnOtherEventCard,
                            TOVLCardCompareResultList& ACompareResult) const;
  bool ComparePanelCards(const TOVLEventCard& AnOtherEventCard,
                         TOVLCardCompareResultList& ACompareResult) const;
  bool CompareSETypeCards(const TOVLEventCard& AnOtherEventCard,
                          TOVLCardCompareResultList& ACompareResult) const;
  static bool IsBaseEstimatedCardEqual(const TOVLBaseEstimatedCard& ALeft,
                                       const TOVLBaseEstimatedCard& ARight);
  static bool IsFunctionCardEqual(const TOVLFunctionCard& ALeft, const TOVLFunctionCard& ARight);
  static bool IsPanelCardEqual(const TOVLSecondEquipmentCard& ALeft, const TOVLSecondEquipmentCard& ARight);
  static bool IsSETypeCardEqual(const TOVLSecondEquipmentTypeCard& ALeft,
                                const TOVLSecondEquipmentTypeCard& ARight);

  // Function cards whose function belongs to the device with that ID (and have that flag).
  QList<TOVLFunctionCard*> GetFunctionCards(int ASecondEquipmentID) const;
  QList<TOVLFunctionCard*> GetFunctionCards(int ASecondEquipmentID, bool ARepeatedAction) const;
  // Device cards whose device belongs to the complex with that ID.
  QList<TOVLSecondEquipmentCard*> GetSecondEquipmentCards(int ASecondEquipmentTypeID) const;
  // The function cards of the device of the first device card of that complex.
  QList<TOVLFunctionCard*> GetFunctionCardsBySEType(int ASecondEquipmentTypeID) const;
  // The distinct complexes of the function cards' devices, in order of first appearance.
  QList<TOVLSecondEquipmentType*> GetFunctionSecondEquipmentTypes() const;

  // Saves the card and every sub-card in the order card, attachments, short circuits, function cards,
  // device cards, complex cards, in one transaction.
  void SaveCardItems();
  // Deletes the card with its function, device and complex cards, short circuits, attachments and their
  // link and culpability rows, in one transaction; then removes them from their books (which frees them,
  // this card included).
  void DeleteCardItems();

  const QUuid& GetGUID() const { return FGUID; }
  void SetGUID(const QUuid& AValue) { FGUID = AValue; }
  bool GetNeedCorrect() const { return FNeedCorrect; }
  void SetNeedCorrect(bool AValue) { FNeedCorrect = AValue; }
  const QString& GetExternalNumber() const { return FExternalNumber; }
  void SetExternalNumber(const QString& AValue) { FExternalNumber = AValue; }
  const QString& GetDescription() const { return FDescription; }
  void SetDescription(const QString& AValue) { FDescription = AValue; }
  TDateTime GetTimestamp() const { return FTimestamp; }
  void SetTimestamp(TDateTime AValue) { FTimestamp = AValue; }
  TOVLPrimaryEquipment* GetPrimaryEquipment() const { return FPrimaryEquipment; }
  void SetPrimaryEquipment(TOVLPrimaryEquipment* AValue) { FPrimaryEquipment = AValue; }
  const QString& GetLetterTitle() const { return FRare->LetterTitle; }
  void SetLetterTitle(const QString& AValue) { FRare.Set(&TRare::LetterTitle, AValue); }
  const QString& GetLetterAbstract() const { return FRare->LetterAbstract; }
  void SetLetterAbstract(const QString& AValue) { FRare.Set(&TRare::LetterAbstract, AValue); }
  bool GetRepeatedActionProcessed() const { return FRepeatedActionProcessed; }
  void SetRepeatedActionProcessed(bool AValue) { FRepeatedActionProcessed = AValue; }

  TOVLCardList<TOVLFunctionCard>& GetFunctionCards() { return FFunctionCards; }
  const TOVLCardList<TOVLFunctionCard>& GetFunctionCards() const { return FFunctionCards; }
  TOVLCardList<TOVLSecondEquipmentCard>& GetSecondEquipmentCards() { return FSecondEquipmentCards; }
  const TOVLCardList<TOVLSecondEquipmentCard>& GetSecondEquipmentCards() const {
    return FSecondEquipmentCards;
  }
  TOVLCardList<TOVLSecondEquipmentTypeCard>& GetSecondEquipmentTypeCards() {
    return FSecondEquipmentTypeCards;
  }
  const TOVLCardList<TOVLSecondEquipmentTypeCard>& GetSecondEquipmentTypeCards() const {
    return FSecondEquipmentTypeCards;
  }
  TOVLCardList<TOVLShortCircuit>& GetShortCircuits() { return FShortCircuits; }
  const TOVLCardList<TOVLShortCircuit>& GetShortCircuits() const { return FShortCircuits; }
  TOVLCardList<TOVLEventCardAttachment>& GetAttachments() { return FAttachments; }
  const TOVLCardList<TOVLEventCardAttachment>& GetAttachments() const { return FAttachments; }

  QString GetPrimartyEquipmentShortName() const;  // "Не определено" without equipment
  static QString GetEmptyString() { return {}; }

 private:
  QUuid FGUID;
  bool FNeedCorrect = true;
  bool FRepeatedActionProcessed = false;
  QString FExternalNumber;
  QString FDescription;
  TDateTime FTimestamp;
  TOVLPrimaryEquipment* FPrimaryEquipment = nullptr;
  TOVLCardList<TOVLFunctionCard> FFunctionCards;
  TOVLCardList<TOVLSecondEquipmentCard> FSecondEquipmentCards;
  TOVLCardList<TOVLSecondEquipmentTypeCard> FSecondEquipmentTypeCards;
  TOVLCardList<TOVLShortCircuit> FShortCircuits;
  TOVLCardList<TOVLEventCardAttachment> FAttachments;
  // What few cards have: the letter's title and abstract, and the clones made by
  // AssignEventCardEquipmentCards, which belong to no book.
  struct TRare {
    QString LetterTitle;
    QString LetterAbstract;
    std::vector<std::unique_ptr<TBaseClassifierItem>> KeptCards;
  };
  TOVLRarePart<TRare> FRare;
};

// ---- books ----

class TOVLEventCards final : public TBaseClassifier {
  OVL_CLASS(TOVLEventCards)
 public:
  TClass GetItemClass() const override;
  QString GetClassifierName() const override;  // "События"
  QString GetItemHintPart() const override;    // "событие"
  TOVLEventCard* GetItem(int AIndex) const {
    return static_cast<TOVLEventCard*>(TBaseClassifier::GetItem(AIndex));
  }
};

// Function and device card books re-read their culpability book before they are read; all three fill
// every card's culpability list with copies of its entries afterwards.
class TOVLFunctionCards final : public TBaseClassifier {
  OVL_CLASS(TOVLFunctionCards)
 public:
  TClass GetItemClass() const override;
  QString GetClassifierName() const override;  // "Карточки функций VOR"
  void Read() override;
  TOVLFunctionCard* GetItem(int AIndex) const {
    return static_cast<TOVLFunctionCard*>(TBaseClassifier::GetItem(AIndex));
  }
};

class TOVLShortCircuits final : public TBaseClassifier {
  OVL_CLASS(TOVLShortCircuits)
 public:
  TClass GetItemClass() const override;
  QString GetClassifierName() const override;  // "Короткие замыкания"
  TOVLShortCircuit* GetItem(int AIndex) const {
    return static_cast<TOVLShortCircuit*>(TBaseClassifier::GetItem(AIndex));
  }
};

class TOVLEventCardAttachments final : public TBaseClassifier {
  OVL_CLASS(TOVLEventCardAttachments)
 public:
  TClass GetItemClass() const override;
  QString GetClassifierName() const override;  // "Вложения для событий"
  TOVLEventCardAttachment* GetItem(int AIndex) const {
    return static_cast<TOVLEventCardAttachment*>(TBaseClassifier::GetItem(AIndex));
  }
};

class TOVLSecondEquipmentCardClassifier final : public TBaseClassifier {
  OVL_CLASS(TOVLSecondEquipmentCardClassifier)
 public:
  TClass GetItemClass() const override;
  QString GetClassifierName() const override;  // "Карточки устройств VOR"
  void Read() override;
  TOVLSecondEquipmentCard* GetItem(int AIndex) const {
    return static_cast<TOVLSecondEquipmentCard*>(TBaseClassifier::GetItem(AIndex));
  }
};

class TOVLSecondEquipmentTypeCardClassifier final : public TBaseClassifier {
  OVL_CLASS(TOVLSecondEquipmentTypeCardClassifier)
 public:
  TClass GetItemClass() const override;
  QString GetClassifierName() const override;  // "Карточки комплексов VOR"
  void Read() override;
  TOVLSecondEquipmentTypeCard* GetItem(int AIndex) const {
    return static_cast<TOVLSecondEquipmentTypeCard*>(TBaseClassifier::GetItem(AIndex));
  }
};
