/*
 * Follows the references of exported objects depth first and hands each newly reached object to a
 * callback. TOVLExportPreparation marks an object as visited, reports it and asks the registry for
 * the preparer of its class, which calls back into the same preparation for each reference. A
 * preparer is either a list of property names resolved through class metadata or a hand-written
 * rule for a card. The registry has to be filled before a run, since an object without a preparer
 * is reported but not followed further.
 */
#include "Export/OVLExportPreparersU.h"

#include "Classifiers/BaseClassifierU.h"
#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLEnergyObjectTypeClassifierU.h"
#include "Classifiers/OVLEquipmentGroupClassifierU.h"
#include "Classifiers/OVLEstimationClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLPanelNameClassifierU.h"
#include "Classifiers/OVLSecondEquipmentNameClassifierU.h"
#include "Classifiers/OVLShortCircuitFormClassifierU.h"
#include "Classifiers/OVLShortCircuitPlaceClassifierU.h"
#include "Classifiers/OVLStaffCategoryClassifierU.h"
#include "Classifiers/OVLStaffCulpabilityClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Classifiers/OVLTechnicalReasonClassifierU.h"
#include "Classifiers/OVLTransmissionMediumClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentTypeClassifierU.h"
#include "EventCards/OVLBaseStaffCulpabilitiesU.h"
#include "EventCards/OVLEventCardClassifierU.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

// ---- base classes --------------------------------------------------------------------------------------

OVL_DEFINE_CLASS(TOVLCustomExportedObjectPreparer, TObject)
OVL_DEFINE_CLASS(TOVLBaseExportPreparer, TOVLCustomExportedObjectPreparer)
OVL_DEFINE_CLASS(TOVLBaseHierarchyExportPreparer, TOVLBaseExportPreparer)

void TOVLCustomExportedObjectPreparer::Prepare(TObject* AnObject, TOVLExportPreparation& ARun) const {
  // DoPrepare implementations rely on this test: the card preparers use the result of their cast
  // directly.
  if (!AnObject || !ServicedClassIs(AnObject->ClassType()))
    throw std::logic_error("export preparer: an object of another class");
  DoPrepare(AnObject, ARun);
}

TOVLBaseExportPreparer::TOVLBaseExportPreparer(TClass AServicedClass, const QStringList& AReferences)
    : FServicedClass(AServicedClass) {
  // Names are resolved once, so a wrong one throws while the preparers are being registered and
  // not halfway through an export.
  for (const QString& name : AReferences) {
    const TPropertyInfo* property = AServicedClass->FindProperty(name);
    if (!property || !(property->IsObject() || property->IsList()))
      throw std::logic_error(QString(u"export preparer: "_s + AServicedClass->Name() + u'.' + name +
                                     u" is no reference property"_s)
                                 .toStdString());
    FReferences.push_back(property);
  }
}

void TOVLBaseExportPreparer::DoPrepare(TObject* AnObject, TOVLExportPreparation& ARun) const {
  for (const TPropertyInfo* property : FReferences) {
    if (property->IsObject()) {
      // An unset reference needs no test here, because Visit turns null away.
      ARun.AddObjectWithPrepare(property->GetObject(AnObject));
    } else if (IObjectList* list = property->GetList(AnObject)) {
      // A null list adds nothing, and null entries are dropped like unset references.
      for (int i = 0; i < list->GetCount(); ++i) ARun.AddObjectWithPrepare(list->GetObjectIntf(i));
    }
  }
}

void TOVLBaseHierarchyExportPreparer::DoPrepare(TObject* AnObject, TOVLExportPreparation& ARun) const {
  auto* item = ObjectCast<TBaseHierarchyClassifierItem>(AnObject);
  if (!item) throw std::logic_error("export preparer: a tree rule for an object that is no tree item");
  // The parent's whole branch is followed before this item's own references. For G under C under
  // R, adding G reports G, C, R, then the references of R, of C and of G.
  ARun.AddObjectWithPrepare(item->GetParent());
  TOVLBaseExportPreparer::DoPrepare(AnObject, ARun);
}

// ---- one run -------------------------------------------------------------------------------------------

bool TOVLExportPreparation::Visit(TObject* AnObject) {
  if (!AnObject) return false;
  // The insert does not say whether the object was new, so the growth of the set does: from 3 to 4
  // means a first visit, 3 again means a repeat.
  const qsizetype before = FVisited.size();
  FVisited.insert(AnObject);
  return FVisited.size() != before;
}

void TOVLExportPreparation::AddObjectWithPrepare(TObject* AnObject) {
  // The mark is set before the preparer runs, which is what ends cycles: with A referring to B and
  // B back to A, the second arrival at A returns here.
  if (!Visit(AnObject)) return;
  // Reporting comes before the references, so an object precedes whatever is first reached through
  // it. An empty callback is allowed and the walk still goes on.
  if (FAdd) FAdd(AnObject);
  if (const auto* preparer =
          OVLDatabaseExportPreparerController()->GetPreparerByServicedClass(AnObject->ClassType()))
    preparer->Prepare(AnObject, *this);
}

void TOVLExportPreparation::PrepareObject(TObject* AnObject) {
  // Uses the same visited set as AddObjectWithPrepare, so an object passed here first is not
  // reported later, even when other objects refer to it.
  if (!Visit(AnObject)) return;
  if (const auto* preparer =
          OVLDatabaseExportPreparerController()->GetPreparerByServicedClass(AnObject->ClassType()))
    preparer->Prepare(AnObject, *this);
}

// ---- the preparers -------------------------------------------------------------------------------------

namespace {

// Supplies the metadata of T to the protected base constructor, so that a registration states just
// a model class and its property names.
template <class T>
class TPreparerOf : public TOVLBaseExportPreparer {
 public:
  explicit TPreparerOf(const QStringList& AReferences)
      : TOVLBaseExportPreparer(T::ClassInfo(), AReferences) {}
};

// The same for tree classes. The list may be left out when the parent is the one reference to
// follow.
template <class T>
class THierarchyPreparerOf : public TOVLBaseHierarchyExportPreparer {
 public:
  explicit THierarchyPreparerOf(const QStringList& AReferences = {})
      : TOVLBaseHierarchyExportPreparer(T::ClassInfo(), AReferences) {}
};

// What a function, device or complex card brings: its estimation, technical reasons and, for each staff
// culpability line, the culpability, the staff category and the culprit organisation.
void AddEstimatedCardReferences(const TOVLBaseEstimatedCard& ACard, TOVLExportPreparation& ARun) {
  ARun.AddObjectWithPrepare(ACard.GetEstimation());
  for (TOVLTechnicalReason* reason : ACard.GetTechnicalReasons()) ARun.AddObjectWithPrepare(reason);
  // The line itself is not reported, just the three objects it points to, and each of them may be
  // null.
  for (TOVLBaseStaffCulpability* line : ACard.GetStaffCulpabilities()) {
    ARun.AddObjectWithPrepare(line->GetStaffCulpability());
    ARun.AddObjectWithPrepare(line->GetStaffCategory());
    ARun.AddObjectWithPrepare(line->GetOrganization());
  }
}

// Written by hand because a property list would report the nested device and complex cards
// themselves, while here the walk has to pass through them to their references.
class TOVLExportEventCardPreparer final : public TOVLCustomExportedObjectPreparer {
 public:
  TClass ServicedClass() const override { return TOVLEventCard::ClassInfo(); }

 protected:
  // Function cards and short circuits are exported objects of their own (the writer also places them under
  // their books); device and complex cards travel inside the event card, so only what they refer to is added.
  void DoPrepare(TObject* AnObject, TOVLExportPreparation& ARun) const override {
    const auto* card = ObjectCast<TOVLEventCard>(AnObject);
    ARun.AddObjectWithPrepare(card->GetPrimaryEquipment());
    for (TOVLFunctionCard* functionCard : card->GetFunctionCards()) ARun.AddObjectWithPrepare(functionCard);
    for (TOVLSecondEquipmentCard* deviceCard : card->GetSecondEquipmentCards()) {
      ARun.AddObjectWithPrepare(deviceCard->GetSecondEquipment());
      AddEstimatedCardReferences(*deviceCard, ARun);
    }
    for (TOVLSecondEquipmentTypeCard* complexCard : card->GetSecondEquipmentTypeCards()) {
      ARun.AddObjectWithPrepare(complexCard->GetSecondEquipmentType());
      AddEstimatedCardReferences(*complexCard, ARun);
    }
    for (TOVLShortCircuit* shortCircuit : card->GetShortCircuits()) {
      // The circuit may have been visited already through a function card above. The next two
      // calls do not depend on that, so its form and place are still added. They are named here
      // because no preparer is registered for TOVLShortCircuit itself.
      ARun.AddObjectWithPrepare(shortCircuit);
      ARun.AddObjectWithPrepare(shortCircuit->GetShortCircuitForm());
      ARun.AddObjectWithPrepare(shortCircuit->GetShortCircuitPlace());
    }
  }
};

// Adds the references particular to a function card, then those it shares with the other estimated
// cards. A culpability or organisation found both on the card and in one of its lines is reported
// once, thanks to the visited set.
class TOVLExportFunctionCardPreparer final : public TOVLCustomExportedObjectPreparer {
 public:
  TClass ServicedClass() const override { return TOVLFunctionCard::ClassInfo(); }

 protected:
  void DoPrepare(TObject* AnObject, TOVLExportPreparation& ARun) const override {
    const auto* card = ObjectCast<TOVLFunctionCard>(AnObject);
    ARun.AddObjectWithPrepare(card->GetSecondEquipment());
    ARun.AddObjectWithPrepare(card->GetShortCircuit());
    ARun.AddObjectWithPrepare(card->GetStaffCulpability());
    ARun.AddObjectWithPrepare(card->GetCulpableOrganization());
    AddEstimatedCardReferences(*card, ARun);
  }
};

// Takes the concrete pointer from make_unique and converts it to the base pointer the registry
// owns.
template <class T>
void Register(std::unique_ptr<T> APreparer) {
  OVLDatabaseExportPreparerController()->RegisterPreparer(std::move(APreparer));
}

}  // namespace

// ---- registry ------------------------------------------------------------------------------------------

OVL_DEFINE_CLASS(TOVLDatabaseExportPreparerController, TBaseSingleton)

TOVLDatabaseExportPreparerController* OVLDatabaseExportPreparerController() {
  return TOVLDatabaseExportPreparerController::Instance();
}

void TOVLDatabaseExportPreparerController::RegisterPreparer(
    std::unique_ptr<TOVLCustomExportedObjectPreparer> APreparer) {
  // The lock below covers the cache but not this list, so registration has to be over before
  // another thread starts looking up preparers.
  FPreparers.push_back(std::move(APreparer));
  const QMutexLocker lock(&FByClassLock);
  // A new preparer can change earlier answers: a class remembered as having none may now be
  // served.
  FByClass.clear();
}

const TOVLCustomExportedObjectPreparer* TOVLDatabaseExportPreparerController::GetPreparerByServicedClass(
    TClass AClass) const {
  // Held for the whole search, because even this const lookup may write to the cache.
  const QMutexLocker lock(&FByClassLock);
  auto found = FByClass.constFind(AClass);
  // Compares with the end and not with null, since a stored null is a valid answer that saves
  // another search.
  if (found != FByClass.cend()) return found.value();
  const TOVLCustomExportedObjectPreparer* result = nullptr;
  // The first match wins and a preparer also serves descendants, so one for a derived class has to
  // be registered before one for its ancestor, or it is never chosen.
  for (const auto& preparer : FPreparers)
    if (preparer->ServicedClassIs(AClass)) {
      result = preparer.get();
      break;
    }
  FByClass.insert(AClass, result);
  return result;
}

void TOVLDatabaseExportPreparerController::FinalizeInstance() {
  const QMutexLocker lock(&FByClassLock);
  // The cache holds bare pointers to the preparers, so it is emptied before their owner destroys
  // them.
  FByClass.clear();
  FPreparers.clear();
}

void OVLRegisterExportPreparers() {
  TOVLDatabaseExportPreparerController* registry = OVLDatabaseExportPreparerController();
  // A repeated call adds nothing. The test is for any preparer at all, so this function has to run
  // before other registrations.
  if (registry->GetPreparerCount() > 0) return;
  Register(std::make_unique<TOVLExportEventCardPreparer>());
  // The order of names is the order of the walk, and thus of newly added objects in the export
  // set: the panel and everything newly reached through it come before the equipment name.
  Register(std::make_unique<TPreparerOf<TOVLSecondEquipment>>(
      QStringList{u"SecondEquipmentPanel"_s, u"SecondEquipmentName"_s, u"TransmissionMedium"_s,
                  u"IdlePeriods"_s, u"PrimaryEquipments"_s}));
  // Names have to match the class metadata, including DispathersManagement here and
  // DispatchersManagement for the panel below. A name that finds no property makes the constructor
  // throw.
  Register(std::make_unique<TPreparerOf<TOVLPrimaryEquipment>>(
      QStringList{u"DispathersManagement"_s, u"EquipmentGroup"_s, u"Voltage"_s, u"TechnologicalManagement"_s,
                  u"DispathersAuthorityList"_s, u"TechnologicalAuthorityList"_s, u"EnergyObjectsList"_s}));
  Register(std::make_unique<TPreparerOf<TOVLEnergyObject>>(
      QStringList{u"EnergyObjectType"_s, u"TESNEnterprise"_s, u"ManagingOrganization"_s,
                  u"DispatchingOrganization"_s, u"Voltage"_s}));
  Register(std::make_unique<THierarchyPreparerOf<TOVLOrganization>>(QStringList{u"OrganizationType"_s}));
  Register(std::make_unique<TPreparerOf<TOVLPanelName>>(QStringList{u"Execution"_s, u"Producer"_s}));
  Register(std::make_unique<TPreparerOf<TOVLSecondEquipmentName>>(QStringList{u"RegistrationGroup"_s}));
  Register(std::make_unique<TPreparerOf<TOVLSecondEquipmentPanel>>(QStringList{
      u"PanelName"_s, u"EnergyObject"_s, u"DispatchersManagement"_s, u"TechnologyManagement"_s,
      u"DispatchersAuthority"_s, u"TechnologicalAuthority"_s, u"SecondEquipmentTypes"_s, u"IdlePeriods"_s}));
  // For this class and the next three the parent chain is all that is followed.
  Register(std::make_unique<THierarchyPreparerOf<TOVLTESNEnterprise>>());
  Register(std::make_unique<THierarchyPreparerOf<TOVLEquipmentGroup>>());
  Register(std::make_unique<THierarchyPreparerOf<TOVLStaffCulpability>>());
  Register(std::make_unique<THierarchyPreparerOf<TOVLEnergyObjectType>>());
  Register(std::make_unique<TOVLExportFunctionCardPreparer>());
  // With no names the walk stops at the medium, which has already been reported by the time its
  // preparer runs.
  Register(std::make_unique<TPreparerOf<TOVLTransmissionMedium>>(QStringList{}));
  // A technical reason refers to its parent reason: without it the receiver could not place the reason.
  Register(std::make_unique<THierarchyPreparerOf<TOVLTechnicalReason>>());
}
