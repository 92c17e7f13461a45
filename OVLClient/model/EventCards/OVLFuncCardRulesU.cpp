/*
 * Builds working copies of an event card's function cards and short circuits, decides which cards
 * count as repeated actuations, and supplies the editor with card numbers, the function popup's
 * filter, parsed numbers and the comment text. The copies refer by raw pointer to circuits owned
 * by the TShortCircuitModList, so that list must outlive them. The rules communicate through the
 * repeated flag and the card number: a flagged card is mostly skipped by later checks, and a
 * larger number means a later actuation. Classifier entries such as "АПВ" are found by their
 * display text.
 */
#include "EventCards/OVLFuncCardRulesU.h"

#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLEstimationClassifierU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLRegistrationGroupClassifierU.h"
#include "Classifiers/OVLSecondEquipmentNameClassifierU.h"
#include "Classifiers/OVLShortCircuitPlaceClassifierU.h"
#include "Classifiers/OVLStaffCategoryClassifierU.h"
#include "Classifiers/OVLStaffCulpabilityClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Common/FileLoggerU.h"
#include "Common/OVLExceptionsU.h"
#include "Common/OVLUserSettingsU.h"

#include <QHash>
#include <QLocale>
#include <QStringList>
#include <QUuid>

#include <algorithm>

namespace {

// These are matched against classifier texts, so renaming an entry there changes the rules. "АПВ"
// serves twice: as a part of a function's short name and as the exact name of a short circuit
// place.
const QString KApv = QStringLiteral("АПВ");
const QString KRpv = QStringLiteral("РПВ");
const QString KPn = QStringLiteral("ПН");
const QString KRz = QStringLiteral("РЗ");

// A missing item gives an empty text, which equals none of the constants above, so callers can
// compare without a null check.
QString ShortNameOf(const TBaseClassifierItem* AnItem) {
  return AnItem ? OVLGetDisplayText(AnItem) : QString();
}

TOVLSecondEquipmentPanel* DeviceOf(const TOVLFunctionCard* ACard) {
  return ACard->GetSecondEquipment() ? ACard->GetSecondEquipment()->GetSecondEquipmentPanel() : nullptr;
}
TOVLEnergyObject* EnergyObjectOf(const TOVLFunctionCard* ACard) {
  const TOVLSecondEquipmentPanel* device = DeviceOf(ACard);
  return device ? device->GetEnergyObject() : nullptr;
}
// A copy without function or estimation takes part in no rule.
bool TakesPart(const TOVLFunctionCard* ACard) {
  // Code that has passed this check dereferences GetSecondEquipment() without testing it again.
  return ACard->GetSecondEquipment() && ACard->GetEstimation();
}
// Two missing items do not match: null on either side gives false.
bool SameID(const TBaseClassifierItem* ALeft, const TBaseClassifierItem* ARight) {
  return ALeft && ARight && ALeft->GetID() == ARight->GetID();
}
// The standard function's registration group is "РЗ" exactly.
bool IsExactlyRZ(const TOVLSecondEquipment* AFunction) {
  const TOVLSecondEquipmentName* standard = AFunction ? AFunction->GetSecondEquipmentName() : nullptr;
  return standard && ShortNameOf(standard->GetRegistrationGroup()) == KRz;
}

// Rule 1: one copy per actuation, the extra ones new cards numbered past the largest number.
void SplitByActuationCount(TFuncCardModList& ACopies) {
  // With cards 1, 2 and 3, where card 2 has count 3, the new cards get 4 and 5 and card 2 stays
  // with count 1. Being numbered last, they also count as later than every stored card in the
  // rules that follow.
  int maxNumber = 1;
  for (const auto& copy : ACopies) maxNumber = std::max(maxNumber, copy->GetNumber());
  // The size is fixed before the loop so that appended cards are not visited. Access is by index
  // because push_back can invalidate iterators; the source pointer stays valid, since the list
  // moves only the owning pointers.
  const size_t stored = ACopies.size();
  for (size_t i = 0; i < stored; ++i) {
    TFuncCardMod* source = ACopies[i].get();
    const int count = source->GetActuationCount();
    if (count <= 1 || !TakesPart(source)) continue;
    for (int n = 1; n < count; ++n) {
      auto split = std::make_unique<TFuncCardMod>(source);
      // The copy constructor took these over from the source; unless they are reset, the new card
      // would pass for the stored one.
      split->SetOriginalFuncCard(nullptr);
      split->SetID(0);
      split->SetGUID(QUuid::createUuid());
      split->SetActuationCount(1);
      split->SetRepeatedAction(false);
      split->SetNumber(++maxNumber);
      split->SetOperation(opInsert);
      // Its culpability entries are the new card's own.
      for (TOVLBaseStaffCulpability* entry : split->GetStaffCulpabilities()) entry->SetID(0);
      ACopies.push_back(std::move(split));
    }
    // Reset only after the loop, together with the update mark, so the source stands for exactly
    // one of the actuations it was split into.
    source->SetActuationCount(1);
    source->MarkModified();
  }
}

void MarkRepeated(TFuncCardMod* ACopy) {
  ACopy->SetRepeatedAction(true);
  ACopy->MarkModified();
}

// Rule 3 over the repeated copies found so far.
void AddRepeatedShortCircuits(const TFuncCardModList& ACopies, const QList<TFuncCardMod*>& ARepeated,
                              TShortCircuitModList& AShortCircuits) {
  if (ARepeated.isEmpty()) return;
  TOVLShortCircuitPlace* apvPlace = nullptr;
  if (auto* places = ClassifiersController()->Get<TOVLShortCircuitPlaces>())
    for (const auto& item : places->Items())
      if (ShortNameOf(item.get()) == KApv) {
        apvPlace = static_cast<TOVLShortCircuitPlace*>(item.get());
        break;
      }
  // The place is looked up before any card is examined, so one entry in ARepeated is enough to
  // raise this, even if that card would be skipped below.
  if (!apvPlace)
    throw Exception(
        QStringLiteral("Не найден элемент справочника мест короткого замыкания с идентификатором \"%1\"")
            .arg(KApv));
  for (TFuncCardMod* repeated : ARepeated) {
    const TOVLShortCircuit* circuit = repeated->GetShortCircuit();
    if (!TakesPart(repeated) || !IsExactlyRZ(repeated->GetSecondEquipment()) || !EnergyObjectOf(repeated) ||
        !circuit)
      continue;
    // The caller passes the same list again after each auto-reclosing copy, so a card can come
    // here several times; one whose place already reads "АПВ" or "РПВ" keeps its circuit.
    const QString place = circuit->GetShortCircuitPlaceShortName();
    if (place == KApv || place == KRpv) continue;
    TFuncCardMod* partner = nullptr;
    for (const auto& copy : ACopies) {
      TFuncCardMod* candidate = copy.get();
      // The partner must be an unflagged card; the first match in list order is taken.
      if (candidate->GetRepeatedAction() || !TakesPart(candidate) || !candidate->GetShortCircuit() ||
          !IsSecondEquipmentRZ(candidate->GetSecondEquipment()))
        continue;
      // EnergyObjectOf(repeated) was checked above, so its device is not null and two cards
      // without a device cannot match here.
      if (DeviceOf(candidate) == DeviceOf(repeated) &&
          EnergyObjectOf(candidate) == EnergyObjectOf(repeated) &&
          SameID(candidate->GetSecondEquipment(), repeated->GetSecondEquipment())) {
        partner = candidate;
        break;
      }
    }
    if (!partner) continue;
    // A new short circuit: the partner's stays as it is, stored or not.
    auto added = std::make_unique<TShortCircuitMod>();
    // The qualified call runs the base class version of Assign, whatever TShortCircuitMod may
    // override. ID, place and operation are set afterwards so that the copied values do not win.
    added->TOVLShortCircuit::Assign(*partner->GetShortCircuit());
    added->SetID(0);
    added->SetShortCircuitPlace(apvPlace);
    added->SetOperation(opInsert);
    // The card keeps a plain pointer; the object's address does not change when its ownership
    // moves to AShortCircuits two lines below.
    repeated->SetShortCircuit(added.get());
    repeated->MarkModified();
    AShortCircuits.push_back(std::move(added));
  }
}

// Rule 2, with rule 3 after each auto-reclosing copy.
void MarkAutoReclosing(const TFuncCardModList& ACopies, TShortCircuitModList& AShortCircuits) {
  // Collects flagged cards in the order they are met, without owning them. A card flagged by the
  // inner loop is met again by the outer one, hence the duplicate check in join.
  QList<TFuncCardMod*> repeated;
  auto join = [&repeated](TFuncCardMod* ACopy) {
    if (!repeated.contains(ACopy)) repeated.append(ACopy);
  };
  for (const auto& item : ACopies) {
    TFuncCardMod* copy = item.get();
    if (!TakesPart(copy)) continue;
    // A card that is already repeated starts no marking of its own, but it still needs rule 3.
    if (copy->GetRepeatedAction()) {
      join(copy);
      continue;
    }
    // The function's name only has to contain "АПВ", in this letter case, while the estimation
    // must be exactly "ПН".
    if (!copy->GetSecondEquipment()->GetShortName().contains(KApv) || copy->GetEstimationShortName() != KPn ||
        !EnergyObjectOf(copy))
      continue;
    for (const auto& other : ACopies) {
      TFuncCardMod* later = other.get();
      // Order is judged by card number, not by position in the list: if card 1 qualifies, cards 2
      // and 3 on the same device are both flagged, wherever they stand.
      if (!TakesPart(later) || later->GetRepeatedAction() || later->GetNumber() <= copy->GetNumber())
        continue;
      if (DeviceOf(later) == DeviceOf(copy) && EnergyObjectOf(later) == EnergyObjectOf(copy)) {
        MarkRepeated(later);
        join(later);
      }
    }
    // Partners are sought among cards unflagged at this moment, so moving the call behind the loop
    // could leave fewer of them.
    AddRepeatedShortCircuits(ACopies, repeated, AShortCircuits);
  }
}

// Rule 4.
void MarkDifferentPlaces(const TFuncCardModList& ACopies) {
  // For cards 1, 2 and 3 of one function, listed in that order at places A, B and A, card 1 flags
  // card 2 and leaves card 3. Card 2 is then skipped as a starting point, so card 3 stays
  // unflagged although its place differs from card 2's.
  for (const auto& item : ACopies) {
    TFuncCardMod* copy = item.get();
    if (!TakesPart(copy) || copy->GetRepeatedAction() || !copy->GetShortCircuit() || !EnergyObjectOf(copy))
      continue;
    for (const auto& other : ACopies) {
      TFuncCardMod* later = other.get();
      if (!TakesPart(later) || later->GetRepeatedAction() || later->GetNumber() <= copy->GetNumber() ||
          !later->GetShortCircuit())
        continue;
      // Device and energy object are compared by address, the function by ID and the place by its
      // short name.
      if (DeviceOf(later) == DeviceOf(copy) && EnergyObjectOf(later) == EnergyObjectOf(copy) &&
          SameID(later->GetSecondEquipment(), copy->GetSecondEquipment()) &&
          later->GetShortCircuitPlaceShortName() != copy->GetShortCircuitPlaceShortName())
        MarkRepeated(later);
    }
  }
}

bool HasFormAndPlace(const TOVLShortCircuit* ACircuit) {
  return ACircuit && ACircuit->GetShortCircuitForm() && ACircuit->GetShortCircuitPlace();
}

}  // namespace

TShortCircuitModList TOVLFuncCardRules::MakeShortCircuitMods(const TOVLEventCard& AnEventCard) {
  TShortCircuitModList result;
  result.reserve(static_cast<size_t>(AnEventCard.GetShortCircuits().GetCount()));
  for (TOVLShortCircuit* circuit : AnEventCard.GetShortCircuits())
    result.push_back(std::make_unique<TShortCircuitMod>(circuit));
  return result;
}

TFuncCardModList TOVLFuncCardRules::MakeFuncCardMods(const TOVLEventCard& AnEventCard,
                                                     const TShortCircuitModList& AShortCircuits) {
  // Circuits without an original are left out, so null is never a key and a card without a short
  // circuit finds nothing below.
  QHash<const TOVLShortCircuit*, TShortCircuitMod*> bySource;
  for (const auto& circuit : AShortCircuits)
    if (circuit->GetOriginalShortCircuit())
      bySource.insert(circuit->GetOriginalShortCircuit(), circuit.get());
  TFuncCardModList result;
  result.reserve(static_cast<size_t>(AnEventCard.GetFunctionCards().GetCount()));
  for (TOVLFunctionCard* card : AnEventCard.GetFunctionCards()) {
    auto copy = std::make_unique<TFuncCardMod>(card);
    // Redirecting the card to the working copy lets the card and the circuit list share one
    // object, so an edit of the circuit is seen through both.
    if (TShortCircuitMod* circuit = bySource.value(card->GetShortCircuit())) copy->SetShortCircuit(circuit);
    result.push_back(std::move(copy));
  }
  return result;
}

// The order matters. Splitting comes first so that the new cards go through the other rules, and
// place comparison comes last because it ignores cards flagged by auto-reclosing, including those
// given a new short circuit at "АПВ".
TFuncCardModList TOVLFuncCardRules::GetRecalculatedRepeatActionFunctionCardList(
    TOVLEventCard& AnEventCard, TShortCircuitModList& AShortCircuits) {
  TFuncCardModList copies = MakeFuncCardMods(AnEventCard, AShortCircuits);
  SplitByActuationCount(copies);
  MarkAutoReclosing(copies, AShortCircuits);
  MarkDifferentPlaces(copies);
  return copies;
}

TFuncCardMod* TOVLFuncCardRules::UpdateFunctionCardsRepeatedActionStatus(
    TFuncCardMod* ASelected, const QList<TFuncCardMod*>& AFirstTable, bool ASecondTableEmpty) {
  // Nothing is flagged unless the selected card is unflagged, has a function and a circuit with
  // both form and place, and the second table is empty.
  if (!ASelected || !HasFormAndPlace(ASelected->GetShortCircuit()) || !ASelected->GetSecondEquipment() ||
      ASelected->GetRepeatedAction() || !ASecondTableEmpty)
    return nullptr;
  const TOVLShortCircuit* own = ASelected->GetShortCircuit();
  TFuncCardMod* candidate = nullptr;
  for (TFuncCardMod* copy : AFirstTable) {
    if (copy == ASelected || copy->GetRepeatedAction() ||
        !SameID(copy->GetSecondEquipment(), ASelected->GetSecondEquipment()))
      continue;
    const TOVLShortCircuit* other = copy->GetShortCircuit();
    if (!HasFormAndPlace(other)) continue;
    // Form and place are compared by address; a difference in either one is enough.
    if (other->GetShortCircuitForm() == own->GetShortCircuitForm() &&
        other->GetShortCircuitPlace() == own->GetShortCircuitPlace())
      continue;
    // The loop goes on, so the last differing copy in table order decides. If card 4 is selected
    // and cards 2 and 6 differ, in that order, the candidate is first 4 and finally 6.
    candidate = copy->GetNumber() > ASelected->GetNumber() ? copy : ASelected;
  }
  // The operation stays: the next synchronisation moves the card to the second table.
  if (candidate) candidate->SetRepeatedAction(true);
  return candidate;
}

bool TOVLFuncCardRules::IsRepeatedFunctionCardTableVisible(const QList<TFuncCardMod*>& AFirstTable,
                                                           int ASecondTableCount) {
  // A filled second table is shown without consulting the classifier, so a missing "ПН" matters
  // only when it is empty.
  if (ASecondTableCount > 0) return true;
  const TOVLEstimation* pn = nullptr;
  if (auto* estimations = ClassifiersController()->Get<TOVLEstimations>())
    for (const auto& item : estimations->Items())
      if (ShortNameOf(item.get()) == KPn) {
        pn = static_cast<TOVLEstimation*>(item.get());
        break;
      }
  if (!pn) {
    OVLFileLogger()->Log(QStringLiteral("Не найден элемент справочника оценок с идентификатором ПН"));
    return false;
  }
  // Letter case is ignored in the function name here, unlike in MarkAutoReclosing.
  return std::any_of(AFirstTable.begin(), AFirstTable.end(), [pn](const TFuncCardMod* ACopy) {
    return ACopy->GetSecondEquipment() &&
           ACopy->GetSecondEquipment()->GetShortName().contains(KApv, Qt::CaseInsensitive) &&
           SameID(ACopy->GetEstimation(), pn);
  });
}

int TOVLFuncCardRules::GenerateFuncCardNumber(const TOVLEventCard* AnEventCard,
                                              const QList<TFuncCardMod*>& AFirstTable,
                                              const QList<TFuncCardMod*>& ASecondTable) {
  // Stored cards count even if they are in neither table, so their numbers are not handed out
  // again. Stored 1 to 3 and a table holding 5 give 6; with no cards at all the result is 1.
  int result = 0;
  if (AnEventCard)
    for (const TOVLFunctionCard* card : AnEventCard->GetFunctionCards())
      result = std::max(result, card->GetNumber());
  for (const TFuncCardMod* copy : AFirstTable) result = std::max(result, copy->GetNumber());
  for (const TFuncCardMod* copy : ASecondTable) result = std::max(result, copy->GetNumber());
  return result + 1;
}

TovlExtendedFilterMethod TOVLFuncCardRules::MakeFunctionPopupFilter(
    std::function<TOVLPrimaryEquipment*()> AnEquipment, std::function<TDateTime()> AnEventDate,
    std::function<QString()> ASearchText) {
  // The getters are captured by value, so the filter may outlive this call, but whatever they
  // refer to must live as long as the filter.
  return [AnEquipment, AnEventDate, ASearchText](
             TBaseClassifierItem* AOwner, const QList<TBaseClassifierItem*>* AAncestors,
             TBaseClassifierItem* ACandidate, bool& AStop, bool AByEnergyObject, THierarchyView* /*AView*/) {
    TOVLPrimaryEquipment* equipment = AnEquipment ? AnEquipment() : nullptr;
    if (!equipment) {
      AStop = true;
      return false;
    }
    // Each candidate type has its own test: energy object, primary equipment, then function. Other
    // types fall through to the final refusal.
    if (auto* object = ObjectCast<TOVLEnergyObject>(ACandidate))
      return equipment->GetEnergyObjectsList().ContainsItem(object);
    if (auto* piece = ObjectCast<TOVLPrimaryEquipment>(ACandidate)) {
      // The editor's own equipment passes before AByEnergyObject is considered; that flag only
      // shuts out the other equipment.
      if (piece == equipment) return true;
      if (AByEnergyObject) return false;
      auto* object = ObjectCast<TOVLEnergyObject>(AOwner);
      return object && piece->GetEnergyObjectsList().ContainsItem(object);
    }
    if (auto* function = ObjectCast<TOVLSecondEquipment>(ACandidate)) {
      auto* piece = ObjectCast<TOVLPrimaryEquipment>(AOwner);
      if (!piece || !function->GetPrimaryEquipments().ContainsItem(piece)) return false;
      const TOVLSecondEquipmentPanel* device = function->GetSecondEquipmentPanel();
      // The object is read from the entry before the last, so at least two ancestors are needed;
      // with exactly two it is index 0.
      if (!device || !AAncestors || AAncestors->size() < 2) return false;
      const TBaseClassifierItem* object = AAncestors->at(AAncestors->size() - 2);
      if (!ObjectCast<TOVLEnergyObject>(object) || device->GetEnergyObject() != object) return false;
      const QString text = ASearchText ? ASearchText().trimmed() : QString();
      if (!text.isEmpty() && !function->GetShortName().contains(text, Qt::CaseInsensitive)) return false;
      if (OVLUserSettings()->NotShowDismountedSecondEquipmentInFunctionCard()) {
        const TDateTime stop = function->GetStopDate();
        const TDateTime day = AnEventDate ? AnEventDate().DatePart() : TDateTime();
        // A zero stop date means not dismounted. Otherwise the stop day must lie after the event
        // day: for an event on the 10th, a function stopped on the 10th is hidden and one stopped
        // on the 11th is shown, whatever the time of day.
        if (stop.Value() != 0 && !(stop.DatePart().Value() > day.Value())) return false;
      }
      return true;
    }
    return false;
  };
}

// " 7 " gives 7. Empty text, "2.5" and a number too large for int fail in toInt, while "-1"
// converts and is refused by the sign check.
std::optional<int> TOVLFuncCardRules::ParseNonNegativeInteger(const QString& AText) {
  bool ok = false;
  const int value = AText.trimmed().toInt(&ok);
  if (!ok || value < 0) return std::nullopt;
  return value;
}

std::optional<double> TOVLFuncCardRules::ParseCapacity(const QString& AText) {
  QString text = AText.trimmed();
  if (text.isEmpty()) return 0.0;
  if (text.startsWith(u'.') || text.startsWith(u',')) text.prepend(u'0');
  bool ok = false;
  // The edit's mask gives a point; a comma typed elsewhere is read as well.
  double value = text.toDouble(&ok);
  if (!ok) value = QLocale(QLocale::Russian).toDouble(text, &ok);
  if (!ok) return std::nullopt;
  return value;
}

// Parts that are not set leave no stray comma, and an entry with none gives "()".
QString TOVLFuncCardRules::CulpabilityText(const TOVLBaseStaffCulpability& AnEntry) {
  QStringList parts;
  if (AnEntry.GetStaffCulpability()) parts << ShortNameOf(AnEntry.GetStaffCulpability());
  if (AnEntry.GetStaffCategory()) parts << ShortNameOf(AnEntry.GetStaffCategory());
  if (AnEntry.GetOrganization()) parts << ShortNameOf(AnEntry.GetOrganization());
  return u'(' + parts.join(QStringLiteral(", ")) + u')';
}

QString TOVLFuncCardRules::RebuildComment(const QString& AComment, bool AReasonsEnabled,
                                          const QList<TOVLBaseStaffCulpability*>& ACulpabilities,
                                          const IBaseClassifierItemList& ATechnicalReasons) {
  const QString KOrg = QStringLiteral("Орг.причины: ");
  const QString KTech = QStringLiteral("Техн. причины: ");
  // Old lines are removed even when reasons are disabled, so switching them off clears the comment
  // of them.
  QString rest = AComment;
  // Each marker drops the first line, where the previous rebuild put it.
  for (const QString& marker : {KOrg, KTech})
    if (rest.contains(marker, Qt::CaseInsensitive)) {
      // The second marker is sought in what the first pass left, so with both lines present two
      // lines go and the user's text remains. Without a line break the whole text is dropped.
      const qsizetype lineBreak = rest.indexOf(u'\n');
      rest = lineBreak < 0 ? QString() : rest.mid(lineBreak + 1);
    }
  if (!AReasonsEnabled) return rest;
  QString reasons;
  if (!ACulpabilities.isEmpty()) {
    QStringList texts;
    for (const TOVLBaseStaffCulpability* entry : ACulpabilities) texts << CulpabilityText(*entry);
    reasons = KOrg + texts.join(QStringLiteral("; "));
  }
  // The break is added even if one side is missing; the trimming below removes it then, so a
  // single reasons line has no blank line beside it.
  reasons += u'\n';
  if (ATechnicalReasons.GetCount() > 0) reasons += KTech + OVLGetDisplayFullText(ATechnicalReasons);
  while (reasons.startsWith(u'\n')) reasons.remove(0, 1);
  while (reasons.endsWith(u'\n')) reasons.chop(1);
  if (reasons.isEmpty()) return rest;
  // The break is added even before an empty rest, so that the next rebuild can cut the reasons off
  // line by line.
  return reasons + u'\n' + rest;
}
