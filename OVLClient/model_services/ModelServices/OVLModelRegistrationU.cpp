/*
 * Makes the model's classes and books known and connects the services that work on them.
 * RegisterModelClasses puts each item class and book class into the class registry and registers
 * the book, then installs the provider that turns stored IDs into items for the user settings, and
 * at the end the database storage and the event card detailer. The provider leans on the earlier
 * steps: it finds a book class by name in the registry and the book itself through the classifier
 * controller.
 */
#include "ModelServices/OVLModelRegistrationU.h"

#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLEnergyObjectTypeClassifierU.h"
#include "Classifiers/OVLEquipmentGroupClassifierU.h"
#include "Classifiers/OVLEstimationClassifierU.h"
#include "Classifiers/OVLExecutionClassifierU.h"
#include "Classifiers/OVLFunctionsU.h"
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
#include "Classifiers/OVLTechnologicalAccountingClassifierU.h"
#include "Classifiers/OVLTransmissionMediumClassifierU.h"
#include "Classifiers/OVLVoltageClassClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLIdlePeriodClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentTypeClassifierU.h"
#include "Common/OVLUserSettingsU.h"
#include "EventCards/OVLCardStaffCulpabilitiesU.h"
#include "EventCards/OVLDataDetailerU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "EventCards/OVLSECardStaffCulpabilitiesU.h"
#include "EventCards/OVLSETypeCardStaffCulpabilitiesU.h"
#include "DAL/OVLDALU.h"

#include <memory>

namespace {

// The book class and its item class become known by name (exchange files, settings), then the book is
// registered, which creates its one instance.
template <class TBook, class TItem>
void RegisterBook() {
  // Both classes enter the registry before the book is registered, so their names can already be
  // found when its instance is created.
  TClassRegistry::Register(TItem::ClassInfo());
  TClassRegistry::Register(TBook::ClassInfo());
  TBaseClassifier::Register<TBook>();
}

// The user settings keep the user's organisation and energy system by ID; the books turn them into items.
class TUserSettingsItemProvider final : public IUserSettingsItemProvider {
 public:
  // Goes from name to class, from class to book and from book to item. A name that is not
  // registered, or a class without a book, gives null and no error, so a setting that names an
  // unknown book reads as "nothing chosen".
  TObject* GetClassifierItem(int AItemID, const QString& ABookClassName) const override {
    // -1 is the stored form of "no item" and is answered without touching the registry; any other
    // ID, 0 included, is looked up in the book.
    if (AItemID == -1) return nullptr;
    // The lookup goes by class name, so after a book class is renamed, names stored earlier no
    // longer find it.
    TClass bookClass = TClassRegistry::Find(ABookClassName);
    TBaseClassifier* book = bookClass ? ClassifiersController()->Get(bookClass) : nullptr;
    return book ? book->GetItemByID(AItemID) : nullptr;
  }
  // The reverse of GetClassifierItem: an object that is not a classifier item gives -1, which
  // turns back into null there. The ID alone does not tell the book, so the caller has to know the
  // class name as well.
  int GetClassifierItemID(const TObject* AItem) const override {
    const auto* item = ObjectCast<TBaseClassifierItem>(AItem);
    return item ? item->GetID() : -1;
  }
  // Here and in the next method the cast result is passed on unchecked, so an object of another
  // type reaches the called function as null.
  bool IsDispatchingOrganization(const TObject* AOrganization) const override {
    return OVLIsDispatchingOrganization(ObjectCast<TBaseClassifierItem>(AOrganization));
  }
  bool IsManagingOrganization(const TObject* AOrganization) const override {
    return OVLIsManagingOrganization(ObjectCast<TBaseClassifierItem>(AOrganization));
  }
};

}  // namespace

// A new book needs its line here before the provider can find it by name. Where the line stands
// matters, since moving one changes both the loading order and the order in the exchange file.
void RegisterModelClasses() {
  // The reference books in their registration order (the order of the registry, of loading and of the
  // exchange file's book elements). One line per book.
  RegisterBook<TOVLRegistrationGroups, TOVLRegistrationGroup>();
  RegisterBook<TOVLSecondEquipmentNames, TOVLSecondEquipmentName>();
  RegisterBook<TOVLVoltageClassifier, TOVLVoltageClassifierItem>();
  RegisterBook<TOVLEquipmentGroups, TOVLEquipmentGroup>();
  RegisterBook<TOVLOrganizationTypes, TOVLOrganizationType>();
  RegisterBook<TOVLOrganizations, TOVLOrganization>();
  RegisterBook<TOVLEnergyObjectTypes, TOVLEnergyObjectType>();
  RegisterBook<TOVLTESNEnterprises, TOVLTESNEnterprise>();
  RegisterBook<TOVLExecutions, TOVLExecution>();
  RegisterBook<TOVLPanelNames, TOVLPanelName>();
  RegisterBook<TOVLEstimations, TOVLEstimation>();
  RegisterBook<TOVLStaffCulpabilitys, TOVLStaffCulpability>();
  RegisterBook<TOVLTechnicalReasons, TOVLTechnicalReason>();
  RegisterBook<TOVLShortCircuitPlaces, TOVLShortCircuitPlace>();
  RegisterBook<TOVLShortCircuitForms, TOVLShortCircuitForm>();
  RegisterBook<TOVLIdlePeriods, TOVLIdlePeriod>();
  RegisterBook<TOVLTransmissionMediums, TOVLTransmissionMedium>();
  RegisterBook<TOVLSecondEquipments, TOVLSecondEquipment>();
  RegisterBook<TOVLVoltageClassClassifier, TOVLVoltageClassClassifierItem>();
  // The default values are filled in directly after their own book is registered and before the
  // database storage is set up further down, so reads and saves do not yet go to the database at
  // this point.
  TOVLVoltageClassClassifier::FillDefaultValues();
  RegisterBook<TOVLStaffCategories, TOVLStaffCategory>();
  // The three kinds of card have a culpability book each. Their entries are detail entries of a
  // card, yet they need registering like other items.
  RegisterBook<TOVLSECardStaffCulpabilityClassifier, TOVLSECardStaffCulpability>();
  RegisterBook<TOVLFunctionCardStaffCulpabilityClassifier, TOVLFunctionCardStaffCulpability>();
  RegisterBook<TOVLSETypeCardStaffCulpabilityClassifier, TOVLSETypeCardStaffCulpability>();
  RegisterBook<TOVLEventCards, TOVLEventCard>();
  RegisterBook<TOVLFunctionCards, TOVLFunctionCard>();
  RegisterBook<TOVLShortCircuits, TOVLShortCircuit>();
  RegisterBook<TOVLEventCardAttachments, TOVLEventCardAttachment>();
  RegisterBook<TOVLSecondEquipmentCardClassifier, TOVLSecondEquipmentCard>();
  RegisterBook<TOVLSecondEquipmentTypeCardClassifier, TOVLSecondEquipmentTypeCard>();
  RegisterBook<TOVLTechnologicalAccountings, TOVLTechnologicalAccounting>();
  RegisterBook<TOVLEnergyObjects, TOVLEnergyObject>();
  RegisterBook<TOVLPrimaryEquipments, TOVLPrimaryEquipment>();
  RegisterBook<TOVLSecondEquipmentPanels, TOVLSecondEquipmentPanel>();
  RegisterBook<TOVLSecondEquipmentTypeClassifier, TOVLSecondEquipmentType>();

  // The provider keeps no items or books of its own and asks the registry and the controller on
  // each call. It can therefore be installed before the books have been loaded, and it sees items
  // that arrive later.
  OVLSetUserSettingsItemProvider(std::make_shared<TUserSettingsItemProvider>());
  // Book and item Read/Save go to the database from here on.
  OVLRegisterDALStorage();
  // Every read of the event card book links and completes the cards.
  OVLRegisterDataDetailer();
}
