/*
 * Applies the user's decisions about the sub-cards of an imported event card to a target event
 * card. DoDetailEventCard indexes the child items by their imported and their original object; the
 * delete, add and merge steps then look each card up there and act on its status and chosen
 * action. Whatever joins the target is a copy whose references went through CorrectReference.
 * FStore decides throughout whether copies go into their books and rows are deleted, or whether
 * the import item merely keeps the copies. The maps, FItem and FStore hold for one run, so the
 * steps work only when called from DoDetailEventCard.
 */
#include "Import/OVLEventCardImporterU.h"

#include "Classifiers/BaseClassifierU.h"
#include "Classifiers/OVLEstimationClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLShortCircuitFormClassifierU.h"
#include "Classifiers/OVLShortCircuitPlaceClassifierU.h"
#include "Classifiers/OVLStaffCategoryClassifierU.h"
#include "Classifiers/OVLStaffCulpabilityClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentTypeClassifierU.h"
#include "Common/OVLFormatU.h"
#include "DAL/OVLDALU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "Export/OVLXMLTextFormsU.h"
#include "Import/OVLImportProcessorsU.h"
#include "Import/OVLImportSessionU.h"
#include "Import/OVLOneItemImporterU.h"

#include <stdexcept>

namespace {

// The first %s takes the GUID of the target event card, the second the GUID of the missing device.
// Both places that report it pass the arguments in this order, so the same card gives the same
// text and the error set holds it once.
const QString KMissingDevice = QStringLiteral(
    "В событии %s найдена карточка устройства VOR ссылающаяся на устройство VOR (%s) которое отсуствует в "
    "импортируемом файле. Данная карточка устройства VOR не будет импортирована в событие.");

// The real property a displayed text of a card stands for: of the card itself, of each culpability
// entry, or of the card's short circuit.
enum class TMappedOwner { Card, Entry, ShortCircuit };
// Name is the property to copy on the owner. For ShortCircuit it is not read, because the whole
// short circuit is replaced.
struct TMappedProperty {
  TMappedOwner Owner;
  QString Name;
};

// Keyed by the read-only text property that carries the user's decision. A decision on
// EstimationShortNameEx, for example, is carried out by copying Estimation. A read-only property
// that is not a list and has no entry here is skipped by MergeCard.
const QHash<QString, TMappedProperty>& MappedProperties() {
  static const QHash<QString, TMappedProperty> map = {
      {QStringLiteral("EstimationShortNameEx"), {TMappedOwner::Card, QStringLiteral("Estimation")}},
      {QStringLiteral("TechnicalReasonsShortName"), {TMappedOwner::Card, QStringLiteral("TechnicalReasons")}},
      {QStringLiteral("StaffCulpabilitiesShortNameEx"),
       {TMappedOwner::Entry, QStringLiteral("StaffCulpability")}},
      {QStringLiteral("StaffCategoriesShortNameEx"), {TMappedOwner::Entry, QStringLiteral("StaffCategory")}},
      {QStringLiteral("OrganizationsShortNameEx"), {TMappedOwner::Entry, QStringLiteral("Organization")}},
      {QStringLiteral("ShortCircuitFormShortName"),
       {TMappedOwner::ShortCircuit, QStringLiteral("ShortCircuitForm")}},
      {QStringLiteral("ShortCircuitPlaceShortName"),
       {TMappedOwner::ShortCircuit, QStringLiteral("ShortCircuitPlace")}},
  };
  return map;
}

// Exact, case-sensitive match; null when the class has no such property, which callers take as
// nothing to copy.
const TPropertyInfo* PropertyByName(TClass AClass, const QString& AName) {
  for (const TPropertyInfo* property : AClass->Properties())
    if (property->Name() == AName) return property;
  return nullptr;
}

// The cast is unchecked: it relies on CorrectReference answering with an object of the class it
// was given. The result can be null, and callers that cannot do without the reference test for it.
template <class T>
T* Corrected(T* AnObject, bool AStoreToDB) {
  return static_cast<T*>(TOVLOneItemImporter::CorrectReference(AnObject, AStoreToDB));
}

// Lets the templates below reach the right list of an event card. The general form has no body, so
// another card type needs its own specialisation before it links.
template <class T>
TOVLCardList<T>& CardsOf(TOVLEventCard& ACard);
template <>
TOVLCardList<TOVLFunctionCard>& CardsOf(TOVLEventCard& ACard) {
  return ACard.GetFunctionCards();
}
template <>
TOVLCardList<TOVLSecondEquipmentCard>& CardsOf(TOVLEventCard& ACard) {
  return ACard.GetSecondEquipmentCards();
}
template <>
TOVLCardList<TOVLSecondEquipmentTypeCard>& CardsOf(TOVLEventCard& ACard) {
  return ACard.GetSecondEquipmentTypeCards();
}

// Function cards are matched by GUID alone; device and complex cards are matched by their own
// IsSame.
bool SameCard(const TOVLFunctionCard* ALeft, const TOVLFunctionCard* ARight) {
  return ALeft->GetGUID() == ARight->GetGUID();
}
bool SameCard(const TOVLSecondEquipmentCard* ALeft, const TOVLSecondEquipmentCard* ARight) {
  return ALeft->IsSame(ARight);
}
bool SameCard(const TOVLSecondEquipmentTypeCard* ALeft, const TOVLSecondEquipmentTypeCard* ARight) {
  return ALeft->IsSame(ARight);
}

// The sub-card of ATarget a child item's counterpart is: that very card, or for a copy of the stored card
// (a conflict export's clone) the card of ATarget that is the same card.
template <class T>
T* FindInTarget(TOVLEventCard& ATarget, TObject* ACounterpart) {
  // Null for an object of another class, which lets a caller try the three card types one after
  // the other.
  auto* card = ObjectCast<T>(ACounterpart);
  if (!card) return nullptr;
  TOVLCardList<T>& cards = CardsOf<T>(ATarget);
  // Identity goes before likeness, so a card that is itself in the target is not swapped for an
  // earlier one that merely counts as the same.
  if (cards.Contains(card)) return card;
  for (T* present : cards)
    if (SameCard(present, card)) return present;
  return nullptr;
}

}  // namespace

// Carries out the decisions held by AnItem's children on ATarget and returns the messages about
// device cards that could not be added. A message does not stop the run: the remaining cards are
// still handled.
IHashSet<QString> TOVLEventCardImporter::DoDetailEventCard(TOVLImportItem& AnItem, TOVLEventCard& AnImported,
                                                           bool AStoreToDB, TOVLEventCard& ATarget) {
  FItem = &AnItem;
  FStore = AStoreToDB;
  // The maps and sets are keyed by object addresses, so entries left from an earlier run could
  // match unrelated objects.
  FImportMap.clear();
  FOriginalMap.clear();
  FCircuitCopies.clear();
  FCircuitReplaced.clear();
  IHashSet<QString> errors = TCollections::CreateHashSet<QString>();

  // A chosen device card whose device is found nowhere is reported before the unlinked cards leave
  // (a card without a device links nothing, so it would leave without a word).
  for (const auto& child : AnItem.GetChildItems())
    if (const auto* device = ObjectCast<TOVLSecondEquipmentCard>(child->GetImportObject());
        device && child->GetStatus() == istNotExist && child->GetDiffAction() == daChecked &&
        !Corrected(device->GetSecondEquipment(), FStore))
      errors->Add(Format(KMissingDevice, {OVLXMLGuidText(ATarget.GetGUID()),
                                          OVLXMLGuidText(device->GetSecondEquipmentImportGuid())}));

  // 1-2: the new sub-cards the user did not keep leave; the children left, by their two objects.
  TOVLImportItemHelper::DeleteImportUncheckedCards(AnItem);
  // The maps keep plain pointers to the children, so this runs after DeleteImportUncheckedCards,
  // and the child list must not lose items from here on.
  for (const auto& child : AnItem.GetChildItems()) {
    if (child->GetImportObject()) FImportMap.insert(child->GetImportObject(), child.get());
    TObject* original = child->GetOriginalObject();
    // No counterpart means there is nothing to delete or merge for this child; it is reachable
    // through FImportMap alone.
    if (!original) continue;
    if (TObject* present = FindInTarget<TOVLFunctionCard>(ATarget, original))
      original = present;
    else if (TObject* device = FindInTarget<TOVLSecondEquipmentCard>(ATarget, original))
      original = device;
    else if (TObject* complex = FindInTarget<TOVLSecondEquipmentTypeCard>(ATarget, original))
      original = complex;
    // The key is the target's own card where one matches, because DeleteCards looks up the cards
    // it finds in ATarget. With a copy as the key, a card marked for deletion would be missed.
    FOriginalMap.insert(original, child.get());
  }

  // 3: the card's own row.
  ATarget.SetRepeatedActionProcessed(false);
  if (FStore) ATarget.SetModified(true);

  const bool isNew = AnItem.GetStatus() == istNotExist;
  // Deleting comes first, so the later steps see only the cards that stay. Function cards are
  // added before the loose short circuits below.
  DeleteCards(ATarget);
  AddFunctionCards(AnImported, ATarget);
  // A new card keeps the short circuits no function card of the file names, as the file has them.
  if (isNew) {
    // Every function card still in AnImported counts here, including one that AddFunctionCards
    // skipped; a short circuit named by such a card is not copied on its own.
    QSet<const TOVLShortCircuit*> named;
    for (const TOVLFunctionCard* function : AnImported.GetFunctionCards())
      named.insert(function->GetShortCircuit());
    for (TOVLShortCircuit* circuit : AnImported.GetShortCircuits())
      if (!named.contains(circuit)) CopyShortCircuit(circuit, ATarget);
  }
  AddCards<TOVLSecondEquipmentCard>(AnImported, ATarget, errors);
  AddCards<TOVLSecondEquipmentTypeCard>(AnImported, ATarget, errors);
  MergeCards<TOVLFunctionCard>(AnImported, ATarget);
  MergeCards<TOVLSecondEquipmentCard>(AnImported, ATarget);
  MergeCards<TOVLSecondEquipmentTypeCard>(AnImported, ATarget);
  return errors;
}

// Hands the new object to its owner: the book of its class when storing, otherwise the import
// item. Callers put the plain pointer into the target's list themselves, so that list depends on
// the owner named here keeping the object alive.
void TOVLEventCardImporter::Place(std::unique_ptr<TBaseClassifierItem> AnItem,
                                  TBaseClassifierItem*& AResult) {
  AnItem->SetUpdateNoUseCheckUniqueConstraint(false);
  // Cleared in both modes: a copy that is merely kept belongs to no book.
  AnItem->SetClassifier(nullptr);
  if (!FStore) {
    AResult = static_cast<TBaseClassifierItem*>(FItem->KeepObject(std::move(AnItem)));
    return;
  }
  // The book is found by the object's run-time class; a class without one is a programming error
  // and throws.
  TBaseClassifier* book = ClassifiersController()->GetClassifierByItemClass(AnItem->ClassType());
  if (!book)
    throw std::logic_error(
        QString(QStringLiteral("TOVLEventCardImporter: no book holds ") + AnItem->ClassName()).toStdString());
  AResult = book->AddItem(std::move(AnItem));
  AResult->SetModified(true);
}

// Swaps each reference of the card for what CorrectReference returns. It changes the culpability
// entries in place, so the card must already have entries of its own; otherwise the card it was
// cloned from would change as well.
void TOVLEventCardImporter::CorrectCard(TOVLBaseEstimatedCard& ACard) {
  ACard.SetEstimation(Corrected(ACard.GetEstimation(), FStore));
  // Gathered in a separate list first, because the card's list is emptied before it is refilled.
  // When storing, a reason that corrects to null is dropped.
  QList<TOVLTechnicalReason*> reasons;
  for (TOVLTechnicalReason* reason : ACard.GetTechnicalReasons())
    if (TOVLTechnicalReason* corrected = Corrected(reason, FStore); corrected || !FStore)
      reasons.append(corrected);
  ACard.GetTechnicalReasons().Clear();
  for (TOVLTechnicalReason* reason : reasons) ACard.GetTechnicalReasons().AddItemIntf(reason);
  for (TOVLBaseStaffCulpability* entry : ACard.GetStaffCulpabilities()) {
    entry->SetStaffCulpability(Corrected(entry->GetStaffCulpability(), FStore));
    entry->SetStaffCategory(Corrected(entry->GetStaffCategory(), FStore));
    entry->SetOrganization(Corrected(entry->GetOrganization(), FStore));
  }
  // References that exist on one card class alone; the common ones are done above.
  if (auto* function = ObjectCast<TOVLFunctionCard>(&ACard)) {
    function->SetSecondEquipment(Corrected(function->GetSecondEquipment(), FStore));
    function->SetStaffCulpability(Corrected(function->GetStaffCulpability(), FStore));
    function->SetCulpableOrganization(Corrected(function->GetCulpableOrganization(), FStore));
  } else if (auto* device = ObjectCast<TOVLSecondEquipmentCard>(&ACard)) {
    device->SetSecondEquipment(Corrected(device->GetSecondEquipment(), FStore));
  } else if (auto* complex = ObjectCast<TOVLSecondEquipmentTypeCard>(&ACard)) {
    complex->SetSecondEquipmentType(Corrected(complex->GetSecondEquipmentType(), FStore));
  }
}

// Without storing this does nothing, and the card merely leaves the target's list in the caller.
// When storing, the book lets go of the card last, after its rows and its import item have been
// dealt with; callers must not touch the card afterwards.
void TOVLEventCardImporter::DeleteSubCard(TOVLBaseEstimatedCard* ACard) {
  if (!FStore || !ACard) return;
  // With its technical-reason and culpability rows, as the card editor deletes it.
  ACard->DeleteRows();
  // The item of a deleted card must not keep pointing at it.
  if (TOVLImportItem* child = FOriginalMap.value(ACard, nullptr)) child->SetOriginalObject(nullptr);
  if (TBaseClassifier* book = ACard->GetClassifier()) book->DeleteItem(ACard);
}

// Removes a short circuit once no function card of the target names it. Callers therefore first
// take the function card out of the list or point it at another short circuit; otherwise the loop
// finds the old link and nothing happens.
void TOVLEventCardImporter::DeleteUnusedShortCircuit(TOVLShortCircuit* ACircuit, TOVLEventCard& ATarget) {
  if (!ACircuit) return;
  for (const TOVLFunctionCard* function : ATarget.GetFunctionCards())
    if (function->GetShortCircuit() == ACircuit) return;
  ATarget.GetShortCircuits().Remove(ACircuit);
  // An ID of 0 or less means there is no stored row, as with the copies made here before they are
  // saved; leaving the list is then enough.
  if (!FStore || ACircuit->GetID() <= 0) return;
  OVLDALService()->DeleteObject(ACircuit);
  if (TBaseClassifier* book = ACircuit->GetClassifier()) book->DeleteItem(ACircuit);
}

void TOVLEventCardImporter::DeleteCards(TOVLEventCard& ATarget) {
  // A card without a child item is not marked, so cards of the target that the import does not
  // mention stay.
  auto marked = [this](TObject* ACard) {
    const TOVLImportItem* child = FOriginalMap.value(ACard, nullptr);
    return child && child->GetDiffAction() == daDelete;
  };
  // Function cards first: the short circuits they named go once no kept card names them.
  QList<TOVLShortCircuit*> circuits;
  // Walks a copy of the list, since Remove changes the list itself. The two loops further down do
  // the same.
  for (TOVLFunctionCard* card : QList<TOVLFunctionCard*>(ATarget.GetFunctionCards().Items())) {
    if (!marked(card)) continue;
    if (card->GetShortCircuit()) circuits.append(card->GetShortCircuit());
    ATarget.GetFunctionCards().Remove(card);
    DeleteSubCard(card);
  }
  for (TOVLShortCircuit* circuit : circuits) DeleteUnusedShortCircuit(circuit, ATarget);
  for (TOVLSecondEquipmentCard* card :
       QList<TOVLSecondEquipmentCard*>(ATarget.GetSecondEquipmentCards().Items()))
    if (marked(card)) {
      ATarget.GetSecondEquipmentCards().Remove(card);
      DeleteSubCard(card);
    }
  for (TOVLSecondEquipmentTypeCard* card :
       QList<TOVLSecondEquipmentTypeCard*>(ATarget.GetSecondEquipmentTypeCards().Items()))
    if (marked(card)) {
      ATarget.GetSecondEquipmentTypeCards().Remove(card);
      DeleteSubCard(card);
    }
}

// Returns the target's own copy of an imported short circuit, making it on the first request and
// answering later ones from FCircuitCopies. Null gives null, so a function card without a short
// circuit needs no special case.
TOVLShortCircuit* TOVLEventCardImporter::CopyShortCircuit(TOVLShortCircuit* AnImported,
                                                          TOVLEventCard& ATarget) {
  if (!AnImported) return nullptr;
  // Function cards that share a short circuit in the file share its one copy.
  if (TOVLShortCircuit* copy = FCircuitCopies.value(AnImported, nullptr)) return copy;
  auto created = std::make_unique<TOVLShortCircuit>();
  created->TOVLShortCircuit::Assign(*AnImported);
  // The zero ID marks it as a new object; the imported ID must not be taken for a row of this
  // database.
  created->SetID(0);
  created->SetEventCard(&ATarget);
  created->SetShortCircuitForm(Corrected(created->GetShortCircuitForm(), FStore));
  created->SetShortCircuitPlace(Corrected(created->GetShortCircuitPlace(), FStore));
  TBaseClassifierItem* placed = nullptr;
  // Fetched before the move below, after which created is empty.
  auto* circuit = created.get();
  ATarget.GetShortCircuits().Add(circuit);
  Place(std::move(created), placed);
  FCircuitCopies.insert(AnImported, circuit);
  return circuit;
}

// Adds a copy of each imported function card that is new and that the user left checked. Existing
// cards are left to MergeCards.
void TOVLEventCardImporter::AddFunctionCards(TOVLEventCard& AnImported, TOVLEventCard& ATarget) {
  for (TOVLFunctionCard* imported : AnImported.GetFunctionCards()) {
    const TOVLImportItem* child = FImportMap.value(imported, nullptr);
    if (!child || child->GetStatus() != istNotExist || child->GetDiffAction() != daChecked) continue;
    // The short circuit is stored before the function card that names it.
    TOVLShortCircuit* circuit = CopyShortCircuit(imported->GetShortCircuit(), ATarget);
    std::unique_ptr<TBaseClassifierItem> created = imported->Clone();
    auto* copy = static_cast<TOVLFunctionCard*>(created.get());
    copy->SetID(0);
    copy->SetEventCard(&ATarget);
    // The clone would otherwise go on naming the short circuit of the imported card.
    copy->SetShortCircuit(circuit);
    // Entries of its own: the imported card's stay as they were read.
    copy->ReplaceStaffCulpabilities(QList<TBaseClassifierItem*>(imported->GetStaffCulpabilities().begin(),
                                                                imported->GetStaffCulpabilities().end()));
    // Must follow the replacement of the entries, because it rewrites the references inside them.
    CorrectCard(*copy);
    ATarget.GetFunctionCards().Add(copy);
    TBaseClassifierItem* placed = nullptr;
    Place(std::move(created), placed);
  }
}

// The same steps as for function cards, for the two card types that have no short circuit. Cards
// without a child item, already existing or not checked are passed over.
template <class T>
void TOVLEventCardImporter::AddCards(TOVLEventCard& AnImported, TOVLEventCard& ATarget,
                                     IHashSet<QString>& AnErrors) {
  for (T* imported : CardsOf<T>(AnImported)) {
    const TOVLImportItem* child = FImportMap.value(imported, nullptr);
    if (!child || child->GetStatus() != istNotExist || child->GetDiffAction() != daChecked) continue;
    std::unique_ptr<TBaseClassifierItem> created = imported->Clone();
    auto* copy = static_cast<T*>(created.get());
    copy->SetID(0);
    copy->SetEventCard(&ATarget);
    copy->ReplaceStaffCulpabilities(QList<TBaseClassifierItem*>(imported->GetStaffCulpabilities().begin(),
                                                                imported->GetStaffCulpabilities().end()));
    CorrectCard(*copy);
    // A device card is useless without its device, so it is reported and skipped. The copy is not
    // yet in the target's list at this point and is freed with created.
    if constexpr (std::is_same_v<T, TOVLSecondEquipmentCard>) {
      if (!copy->GetSecondEquipment()) {
        AnErrors->Add(Format(KMissingDevice, {OVLXMLGuidText(ATarget.GetGUID()),
                                              OVLXMLGuidText(imported->GetSecondEquipmentImportGuid())}));
        continue;
      }
    }
    CardsOf<T>(ATarget).Add(copy);
    TBaseClassifierItem* placed = nullptr;
    Place(std::move(created), placed);
  }
}

// Handles the cards that exist on both sides with differences and that the user left checked;
// which values change is then decided property by property in MergeCard.
template <class T>
void TOVLEventCardImporter::MergeCards(TOVLEventCard& AnImported, TOVLEventCard& ATarget) {
  for (T* imported : CardsOf<T>(AnImported)) {
    const TOVLImportItem* child = FImportMap.value(imported, nullptr);
    if (!child || child->GetStatus() != istExistDifferent || child->GetDiffAction() != daChecked) continue;
    T* stored = FindInTarget<T>(ATarget, child->GetOriginalObject());
    // When the target holds no matching card, the child's original object itself is changed,
    // provided it is of this card type.
    if (!stored) stored = ObjectCast<T>(child->GetOriginalObject());
    if (!stored) continue;
    MergeCard(*stored, *imported, *child, ATarget);
  }
}

// Takes over the properties decided as imported or merged. Writable properties and lists are
// copied directly; a read-only text is translated through MappedProperties into the reference,
// entries or short circuit behind it.
void TOVLEventCardImporter::MergeCard(TOVLBaseEstimatedCard& AStored, TOVLBaseEstimatedCard& AnImported,
                                      const TOVLImportItem& AChild, TOVLEventCard& ATarget) {
  // Comes before the first change, so the session is given the card as it was.
  if (FStore) TOVLImportSession::Active()->RememberObject(&AStored);
  for (const TPropertyInfo* property : AnImported.ClassType()->Properties()) {
    if (!property->HasAttribute(TOVLAttributeKind::PropertyInfo)) continue;
    // The starting value for a property without a recorded decision: the stored value stays.
    TOVLDiffAction action = daUseOriginal;
    AChild.TryGetAttributeDiffAction(property->Name(), action);
    if (action != daUseImported && action != daMerge) continue;
    // A read-only list still passes, since its contents can change although the list property
    // cannot be assigned.
    if (!property->IsReadOnly() || property->IsList()) {
      TOVLOneItemImporter::CopyProperty(AStored, AnImported, FStore, action, *property);
      continue;
    }
    const auto mapped = MappedProperties().constFind(property->Name());
    if (mapped == MappedProperties().cend()) continue;  // shown only, never merged
    switch (mapped->Owner) {
      case TMappedOwner::ShortCircuit:
        if (auto* function = ObjectCast<TOVLFunctionCard>(&AStored))
          ReplaceShortCircuit(*function, static_cast<const TOVLFunctionCard&>(AnImported), action, ATarget);
        break;
      case TMappedOwner::Entry:
        MergeStaffCulpabilities(AStored, AnImported, action, mapped->Name);
        break;
      case TMappedOwner::Card:
        // Looked up on the stored card's class; when that class lacks the property, nothing is
        // copied.
        if (const TPropertyInfo* real = PropertyByName(AStored.ClassType(), mapped->Name))
          TOVLOneItemImporter::CopyProperty(AStored, AnImported, FStore, action, *real);
        break;
    }
  }
  // Set even when no property was taken over.
  if (FStore) AStored.SetModified(true);
}

// Merges one property of the entries by position; the action is not used, so merging and taking
// the imported value are the same here. With two stored and three imported entries, the first two
// get the property and the third is added whole. With three stored and one imported, the last two
// stay as they are. A later call for another property finds the added entry among the stored ones
// and sets it there, so it is not added twice.
void TOVLEventCardImporter::MergeStaffCulpabilities(TOVLBaseEstimatedCard& AStored,
                                                    const TOVLBaseEstimatedCard& AnImported, TOVLDiffAction,
                                                    const QString& AProperty) {
  const TOVLStaffCulpabilityList& imported = AnImported.GetStaffCulpabilities();
  // An imported card without entries empties the stored list whichever property was decided, so
  // the other two properties are lost with it.
  if (imported.IsEmpty()) {
    AStored.ReplaceStaffCulpabilities({});
    return;
  }
  // A copy of a stored card (a conflict export) shares its entries with the stored card: it gets its own.
  if (!FStore)
    AStored.ReplaceStaffCulpabilities(QList<TBaseClassifierItem*>(AStored.GetStaffCulpabilities().begin(),
                                                                  AStored.GetStaffCulpabilities().end()));
  // Read after the replacement above, so the loop writes to the card's own entries and not to
  // shared ones.
  const QList<TOVLBaseStaffCulpability*> stored(AStored.GetStaffCulpabilities().begin(),
                                                AStored.GetStaffCulpabilities().end());
  for (int i = 0; i < imported.GetCount(); ++i) {
    TOVLBaseStaffCulpability* entry = imported.GetItem(i);
    if (i < stored.size()) {
      TOVLBaseStaffCulpability* target = stored[i];
      if (FStore) TOVLImportSession::Active()->RememberObject(target);
      // One property description serves both entries: it reads from the imported one and writes to
      // the stored one. If the class lacks the property, the entry is left alone.
      if (const TPropertyInfo* property = PropertyByName(target->ClassType(), AProperty))
        property->SetObject(target,
                            TOVLOneItemImporter::CorrectReference(property->GetObject(entry), FStore));
      continue;
    }
    // Beyond the stored entries the imported one joins as a copy of the stored card's own.
    std::unique_ptr<TBaseClassifierItem> copy = entry->Clone();
    auto* line = static_cast<TOVLBaseStaffCulpability*>(copy.release());
    line->SetID(0);
    // The whole entry is new to the card, so all three references are corrected, not just
    // AProperty.
    line->SetStaffCulpability(Corrected(line->GetStaffCulpability(), FStore));
    line->SetStaffCategory(Corrected(line->GetStaffCategory(), FStore));
    line->SetOrganization(Corrected(line->GetOrganization(), FStore));
    AStored.AdoptStaffCulpability(std::unique_ptr<TOVLBaseStaffCulpability>(line));
  }
}

// Gives the stored function card a copy of the imported short circuit in place of its own. An
// imported card without a short circuit leaves the stored one in place.
void TOVLEventCardImporter::ReplaceShortCircuit(TOVLFunctionCard& AStored, const TOVLFunctionCard& AnImported,
                                                TOVLDiffAction AnAction, TOVLEventCard& ATarget) {
  if (AnAction == daUseOriginal || !AnImported.GetShortCircuit()) return;
  // Form and place carry one decision: the card takes the imported short circuit once.
  if (FCircuitReplaced.contains(&AStored)) return;
  // ShortCircuitFormShortName and ShortCircuitPlaceShortName both lead here. If only the form was
  // chosen, the place still comes along with the imported short circuit; if both were, the second
  // call returns above.
  FCircuitReplaced.insert(&AStored);
  TOVLShortCircuit* previous = AStored.GetShortCircuit();
  TOVLShortCircuit* copy = CopyShortCircuit(AnImported.GetShortCircuit(), ATarget);
  // Re-pointed and stored first: the old short circuit's row can go only once no row names it.
  AStored.SetShortCircuit(copy);
  if (FStore) AStored.SetModified(true);
  // The old one survives when another function card of the target still names it.
  if (previous && previous != copy) DeleteUnusedShortCircuit(previous, ATarget);
}
