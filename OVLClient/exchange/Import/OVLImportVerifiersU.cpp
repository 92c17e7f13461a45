/*
 * Finds the stored counterpart of an imported object in the books in memory and records on its
 * import item how the two relate. The controller picks the verifier by the import object's
 * run-time class; the verifier looks the counterpart up by short name, GUID or voltage, compares,
 * and ends in SetStatus, which adds the matching message. Tree books first attach the parent named
 * in the file, because it takes part in the comparison. Event cards also spread the verdict over
 * the child items of their sub-cards. The GUID and card verifiers split into a lookup and a
 * comparison that can run apart from it.
 */
#include "Import/OVLImportVerifiersU.h"

#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLBaseNameClassifierU.h"
#include "Classifiers/OVLBaseNameHierarchyClassifierU.h"
#include "Classifiers/OVLEnergyObjectTypeClassifierU.h"
#include "Classifiers/OVLEquipmentGroupClassifierU.h"
#include "Classifiers/OVLEstimationClassifierU.h"
#include "Classifiers/OVLExecutionClassifierU.h"
#include "Classifiers/OVLOrganizationTypeClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLPanelNameClassifierU.h"
#include "Classifiers/OVLRegistrationGroupClassifierU.h"
#include "Classifiers/OVLSecondEquipmentNameClassifierU.h"
#include "Classifiers/OVLShortCircuitFormClassifierU.h"
#include "Classifiers/OVLShortCircuitPlaceClassifierU.h"
#include "Classifiers/OVLStaffCategoryClassifierU.h"
#include "Classifiers/OVLStaffCulpabilityClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Classifiers/OVLTechnicalReasonClassifierU.h"
#include "Classifiers/OVLTransmissionMediumClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentTypeClassifierU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "Import/OVLImportAttributeListU.h"
#include "Import/OVLImportHelperU.h"

namespace {

// Supplies the class under which the controller files the verifier, so a derived verifier names
// its model class once, as T.
template <class T>
class TVerifying : public TOVLCustomObjectVerifier {
 public:
  TClass VerifiedClass() const override { return T::ClassInfo(); }
};

// Found: the counterpart, and analogue when AEqual holds; none: a new record.
void Settle(TOVLImportItem& AnItem, TObject* ACounterpart, bool AEqual) {
  // AEqual is not looked at here, so callers may pass the result of a comparison made with a null
  // counterpart.
  if (!ACounterpart) {
    TOVLCustomObjectVerifier::SetStatus(AnItem, istNotExist);
    return;
  }
  AnItem.SetOriginalObject(ACounterpart);
  TOVLCustomObjectVerifier::SetStatus(AnItem, AEqual ? istExistAnalogue : istExistDifferent);
}

// False when the stored object is null, which lets callers evaluate it before Settle tests for
// null.
bool IsEqualItem(const TObject* AStored, const TObject* AnImported) {
  const auto* stored = ObjectCast<TBaseClassifierItem>(AStored);
  return stored && stored->IsEqual(ObjectCast<TBaseClassifierItem>(AnImported));
}

// Named books: the short name finds the counterpart, the full name decides.
template <class T>
class TOVLBaseNameClassifierVerifier : public TVerifying<T> {
 public:
  void DoVerify(TOVLImportItem& AnItem) const override {
    const auto* imported = static_cast<const T*>(AnItem.GetImportObject());
    auto* stored =
        static_cast<T*>(OVLImportHelper()->StoredByShortName(T::ClassInfo(), imported->GetShortName()));
    // Fields other than the two names do not count. A stored "A" / "Alpha" against an imported "A"
    // / "Alpha 2" gives istExistDifferent; with no stored "A" the result is istNotExist.
    Settle(AnItem, stored, stored && stored->GetName() == imported->GetName());
  }
};

// Tree books: the short name finds the counterpart wherever it stands; the file's Parent names the parent.
template <class T>
class TOVLBaseNameHierarchyClassifierVerifier : public TVerifying<T> {
 public:
  // Changes the imported object too: its parent is set before the counterpart is tested, so a new
  // record also receives it.
  void DoVerify(TOVLImportItem& AnItem) const override {
    auto* imported = static_cast<T*>(AnItem.GetImportObject());
    auto* stored =
        static_cast<T*>(OVLImportHelper()->StoredByShortName(T::ClassInfo(), imported->GetShortName()));
    const auto& element = AnItem.GetXmlNode().Element;
    const QString parentName = element ? element->ChildText(QStringLiteral("Parent")) : QString();
    TBaseClassifierItem* parent = nullptr;
    // A blank name means a root item and raises no flag. A name that finds nothing leaves the
    // parent null as well, and iopNeedParent is what tells the two cases apart.
    if (!parentName.trimmed().isEmpty()) {
      parent = OVLImportHelper()->SearchByShortName(T::ClassInfo(), parentName);
      if (!parent) AnItem.SetParams(iopNeedParent);
    }
    imported->SetParent(static_cast<TBaseHierarchyClassifierItem*>(parent));
    if (!stored) {
      TOVLCustomObjectVerifier::SetStatus(AnItem, istNotExist);
      return;
    }
    AnItem.SetOriginalObject(stored);
    // Parents are compared by address, so the parent found by name must be the very object the
    // stored item hangs on.
    const bool same = stored->IsEqual(imported) && stored->GetParent() == imported->GetParent();
    // With the named parent not found, this point is reached only if the stored item is a root
    // too. An analogue is not imported, so the request for a parent is dropped.
    if (same) AnItem.ExcludeParam(iopNeedParent);
    TOVLCustomObjectVerifier::SetStatus(AnItem, same ? istExistAnalogue : istExistDifferent);
  }
};

// Looks up by short name like the named books, but leaves it to the model class's IsEqual to say
// which fields make a difference.
template <class T>
class TByShortNameVerifier : public TVerifying<T> {
 public:
  void DoVerify(TOVLImportItem& AnItem) const override {
    const auto* imported = static_cast<const T*>(AnItem.GetImportObject());
    TBaseClassifierItem* stored =
        OVLImportHelper()->StoredByShortName(T::ClassInfo(), imported->GetShortName());
    Settle(AnItem, stored, IsEqualItem(stored, imported));
  }
};

// Items with a GUID: the GUID finds the counterpart (the first in book order of several).
template <class T>
class TByGuidVerifier : public TVerifying<T> {
 public:
  // Simply the two halves in a row, so an item verified in one go gets the same status as one
  // verified in two steps.
  void DoVerify(TOVLImportItem& AnItem) const override { VerifyWith(AnItem, FindCounterpart(AnItem)); }
  bool VerifiesApart() const override { return true; }
  TObject* FindCounterpart(const TOVLImportItem& AnItem) const override {
    return OVLImportHelper()->StoredByGuid(T::ClassInfo(), OVLImportGuidOf(AnItem.GetImportObject()));
  }
  void VerifyWith(TOVLImportItem& AnItem, TObject* ACounterpart) const override {
    Settle(AnItem, ACounterpart, IsEqualItem(ACounterpart, AnItem.GetImportObject()));
  }
};

// Either of two keys finds a level: the ident, or unit and value together. The scan stops at the
// first hit in book order, whichever key matched. With ident 1 at 110 kV stored ahead of ident 2
// at 220 kV, an imported ident 2 at 110 kV is paired with ident 1.
class TOVLVoltageVerifier final : public TVerifying<TOVLVoltageClassifierItem> {
 public:
  void DoVerify(TOVLImportItem& AnItem) const override {
    const auto* imported = static_cast<const TOVLVoltageClassifierItem*>(AnItem.GetImportObject());
    TBaseClassifierItem* stored = nullptr;
    // Without a book for the class nothing is found, and the level counts as new.
    if (TBaseClassifier* book = ClassifiersController()->GetClassifierByItemClass(VerifiedClass()))
      for (int i = 0; i < book->GetFlatItemCount() && !stored; ++i) {
        const auto* level = ObjectCast<TOVLVoltageClassifierItem>(book->GetFlatItem(i));
        if (level && (level->GetIdent() == imported->GetIdent() ||
                      (level->GetVoltageUnit() == imported->GetVoltageUnit() &&
                       level->GetVoltageValue() == imported->GetVoltageValue())))
          stored = book->GetFlatItem(i);
      }
    Settle(AnItem, stored, IsEqualItem(stored, imported));
  }
};

// Pairs cards by GUID, then compares the card itself and its three kinds of sub-cards separately.
// The card is an analogue only if all four comparisons agree, while each sub-card item keeps a
// status of its own for the user's choice.
class TOVLEventCardVerifier final : public TVerifying<TOVLEventCard> {
 public:
  void DoVerify(TOVLImportItem& AnItem) const override { VerifyWith(AnItem, FindCounterpart(AnItem)); }
  bool VerifiesApart() const override { return true; }
  TObject* FindCounterpart(const TOVLImportItem& AnItem) const override {
    const auto* imported = static_cast<const TOVLEventCard*>(AnItem.GetImportObject());
    return OVLImportHelper()->StoredByGuid(VerifiedClass(), imported->GetGUID());
  }
  void VerifyWith(TOVLImportItem& AnItem, TObject* ACounterpart) const override {
    const auto* imported = static_cast<const TOVLEventCard*>(AnItem.GetImportObject());
    auto* stored = static_cast<TOVLEventCard*>(ACounterpart);
    if (!stored) {
      SetStatus(AnItem, istNotExist);
      // A new card brings its sub-cards along: the children become new and are checked, since
      // there is no stored card to weigh them against.
      for (const auto& child : AnItem.GetChildItems()) {
        SetStatus(*child, istNotExist);
        child->SetDiffAction(daChecked);
      }
      return;
    }
    AnItem.SetOriginalObject(stored);
    const bool equalCard = stored->IsEqualEventCard(imported);
    TOVLCardCompareResultList functions, devices, complexes;
    // The three comparisons are run in full, not chained with &&, because each also fills the list
    // of pairs that FillImportItem needs. Stopping at the first difference would leave children of
    // the other kinds unpaired.
    const bool equalFunctions = stored->CompareFunctionCards(*imported, functions);
    const bool equalDevices = stored->ComparePanelCards(*imported, devices);
    const bool equalComplexes = stored->CompareSETypeCards(*imported, complexes);
    // Has to come before the loop below, which takes a child without a counterpart for a new one.
    // The children added here for stored sub-cards have a counterpart and are therefore passed
    // over by it.
    for (const TOVLCardCompareResultList* results : {&functions, &devices, &complexes})
      FillImportItem(AnItem, *results);
    // Sub-cards without a stored partner are new and chosen for import.
    for (const auto& child : AnItem.GetChildItems())
      if (!child->GetOriginalObject()) {
        child->SetDiffAction(daChecked);
        SetStatus(*child, istNotExist);
      }
    SetStatus(AnItem, equalCard && equalFunctions && equalDevices && equalComplexes ? istExistAnalogue
                                                                                    : istExistDifferent);
  }

 private:
  // Left is the stored sub-card, right the imported one. Stored A and B against imported B1 and
  // C1, with B and B1 paired: the child holding B1 gets B as its counterpart, A gets an added
  // child with istExistLocal, and C1 is left to the caller, which marks it new.
  static void FillImportItem(TOVLImportItem& AnItem, const TOVLCardCompareResultList& AResults) {
    for (const auto& result : AResults) {
      if (result->IsExistsLeftCard() && result->IsExistsRightCard()) {
        for (const auto& child : AnItem.GetChildItems())
          if (child->GetImportObject() == result->RightCard) {
            child->SetOriginalObject(result->LeftCard);
            SetStatus(*child, result->IsEquial ? istExistAnalogue : istExistDifferent);
            TImportAttributeList::SettleConflictsResolved(*child);
            // A differing sub-card is preselected only when its item reports itself ready to
            // import; an identical one keeps the decision it had.
            if (child->GetStatus() == istExistDifferent && child->GetIsItemReadyToImport())
              child->SetDiffAction(daChecked);
            break;
          }
      } else if (result->IsExistsLeftCard()) {
        // This child has no import object: it exists so that a sub-card known only to the database
        // shows up among the others. It is added outside the loop over the children, where growing
        // the list cannot disturb an iteration.
        TOVLImportItem* local = AnItem.AddChildItem(std::make_unique<TOVLImportItem>());
        local->SetOriginalObject(result->LeftCard);
        SetStatus(*local, istExistLocal);
      }
    }
  }
};

}  // namespace

// Messages add up, as nothing here removes an earlier one. The counterpart has to be set
// separately for the statuses that imply one.
void TOVLCustomObjectVerifier::SetStatus(TOVLImportItem& AnItem, TOVLImportObjectStatus AStatus) {
  AnItem.SetStatus(AStatus);
  switch (AStatus) {
    case istExistAnalogue:
      AnItem.AddMessage(QStringLiteral("Идентичная запись существует в базе данных"));
      break;
    case istExistDifferent:
      // The last "e" of "некоторыe" is Latin in the established text.
      AnItem.AddMessage(
          QStringLiteral("Существует аналогичный объект справочника, но некоторы\u0065 поля различны"));
      break;
    case istNotExist:
      AnItem.AddMessage(QStringLiteral("Подобной записи не существует в базе данных"));
      // A counterpart left from an earlier verification would otherwise contradict the status, and
      // CorrectReference in the importer would still hand it out.
      AnItem.SetOriginalObject(nullptr);
      break;
    case istExistLocal:
      AnItem.AddMessage(QStringLiteral("Подобной записи не найдено в импортируемом файле"));
      break;
    // No text here: for a finished import the importer writes the result message itself.
    case istDependsDifferent:
    case istImportComplete:
      break;
  }
}

OVL_DEFINE_CLASS(TOVLImportVerifiersController, TBaseSingleton)

TOVLImportVerifiersController* OVLImportVerifiersController() {
  return TOVLImportVerifiersController::Instance();
}

void TOVLImportVerifiersController::RegisterVerifier(std::unique_ptr<TOVLCustomObjectVerifier> AVerifier) {
  // Read before the pointer is moved into the map. Registering a second verifier for the same
  // class replaces the first.
  const TClass verified = AVerifier->VerifiedClass();
  FVerifiers.insert(verified, std::shared_ptr<TOVLCustomObjectVerifier>(std::move(AVerifier)));
}

const TOVLCustomObjectVerifier* TOVLImportVerifiersController::GetVerifierForClass(TClass AClass) const {
  // The raw pointer is valid as long as the map keeps its entry, so callers must not hold it past
  // FinalizeInstance.
  return FVerifiers.value(AClass).get();
}

const TOVLCustomObjectVerifier* TOVLImportVerifiersController::GetVerifierForObject(
    const TObject* AnObject) const {
  // Goes by the run-time class without a walk up to base classes, so a subclass needs a
  // registration of its own.
  return AnObject ? GetVerifierForClass(AnObject->ClassType()) : nullptr;
}

void TOVLImportVerifiersController::DoVerify(TOVLImportItem& AnItem) const {
  if (const TOVLCustomObjectVerifier* verifier = GetVerifierForObject(AnItem.GetImportObject()))
    verifier->DoVerify(AnItem);
}

// Ties each model class to the rule that finds and compares its objects. A class without an entry
// is left unverified by DoVerify, so a new importable class needs one here. Lookups go through a
// hash by class and do not depend on the order of these calls.
void OVLRegisterImportVerifiers() {
  using V = TOVLCustomObjectVerifier;
  V::Register<TOVLBaseNameClassifierVerifier<TOVLShortCircuitForm>>();
  V::Register<TOVLBaseNameClassifierVerifier<TOVLShortCircuitPlace>>();
  V::Register<TOVLBaseNameHierarchyClassifierVerifier<TOVLTechnicalReason>>();
  V::Register<TOVLBaseNameClassifierVerifier<TOVLEstimation>>();
  V::Register<TOVLBaseNameClassifierVerifier<TOVLRegistrationGroup>>();
  V::Register<TOVLBaseNameClassifierVerifier<TOVLExecution>>();
  V::Register<TOVLBaseNameHierarchyClassifierVerifier<TOVLStaffCulpability>>();
  V::Register<TOVLBaseNameClassifierVerifier<TOVLStaffCategory>>();
  V::Register<TOVLBaseNameHierarchyClassifierVerifier<TOVLEnergyObjectType>>();
  V::Register<TOVLBaseNameHierarchyClassifierVerifier<TOVLEquipmentGroup>>();
  V::Register<TOVLVoltageVerifier>();
  V::Register<TOVLBaseNameHierarchyClassifierVerifier<TOVLTESNEnterprise>>();
  V::Register<TByShortNameVerifier<TOVLSecondEquipmentName>>();
  V::Register<TByShortNameVerifier<TOVLPanelName>>();
  V::Register<TOVLBaseNameHierarchyClassifierVerifier<TOVLOrganization>>();
  V::Register<TByGuidVerifier<TOVLEnergyObject>>();
  V::Register<TByGuidVerifier<TOVLPrimaryEquipment>>();
  V::Register<TByGuidVerifier<TOVLSecondEquipment>>();
  V::Register<TOVLEventCardVerifier>();
  V::Register<TOVLBaseNameClassifierVerifier<TOVLOrganizationType>>();
  V::Register<TByGuidVerifier<TOVLSecondEquipmentPanel>>();
  V::Register<TOVLBaseNameClassifierVerifier<TOVLSecondEquipmentType>>();
  V::Register<TOVLBaseNameClassifierVerifier<TOVLTransmissionMedium>>();
}
