/*
 * Decides when the devices page offers its create, delete, merge and edit commands and does the
 * device-specific part of them. The commands work on the active page and its selected item, which
 * they ask for anew at each call. Creating adds a device to the book, gives it an energy object
 * and records an undo action; deleting first clears the device's link rows over the current
 * connection. The UI helper ties the whole set to the devices book.
 */
#include "ClassifierScreens/OVLSecondEquipmentPanelCommandsU.h"

#include "ClassifierScreens/OVLSecondEquipmentPanelClassifierFormU.h"
#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Common/OVLCoreU.h"
#include "DAL/OVLClassifierExtensionU.h"
#include "DAL/OVLDALU.h"
#include "ModelServices/OVLObjectsMergerU.h"
#include "OVLUndoControllerU.h"
#include "Shell/CustomComplexPageFormU.h"
#include "Shell/OVLPageFormControllerU.h"
#include "platform/db/OVLDbConnection.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TOVLSecondEquipmentPanelUIHelper, TCustomUIHelper)

namespace {

// Null when no page is active and also when the active page is of another class, so callers need a
// single check.
TOVLSecondEquipmentPanelClassifierForm* ActiveDevicesPage() {
  return dynamic_cast<TOVLSecondEquipmentPanelClassifierForm*>(OVLActiveComplexPage());
}

}  // namespace

bool TOVLSecondEquipmentPanelCreateNewItemCommand::Enabled() const {
  TOVLSecondEquipmentPanelClassifierForm* page = ActiveDevicesPage();
  // On the authority tab, index 2, create is refused before the selection is even looked at.
  if (!page || page->GetActiveIndex() == TOVLSecondEquipmentPanelClassifierForm::KAuthorityTab) return false;
  TBaseClassifierItem* item = OVLActiveComplexItem();
  return item && (item->Is<TOVLEnergyObject>() || item->Is<TOVLSecondEquipmentPanel>());
}

// Adds the device to the book and fills the minimum. A wrong page or a tree selection that leads
// to no energy object throws before anything is added, so the book stays unchanged in those cases.
TBaseClassifierItem* TOVLSecondEquipmentPanelCreateNewItemCommand::CreateNewItem(
    TCustomComplexPageForm* APageForm) {
  auto* page = dynamic_cast<TOVLSecondEquipmentPanelClassifierForm*>(APageForm);
  if (!page) throw std::logic_error("TOVLSecondEquipmentPanelCreateNewItemCommand: not the devices page");
  // Stays null when the list is active: the new device then starts without an energy object, to be
  // chosen in the edit form.
  TOVLEnergyObject* object = nullptr;
  if (!page->IsGridActive()) {
    TBaseClassifierItem* selected = OVLActiveComplexItem();
    // A device stands under its own energy object on the trees that offer create.
    if (auto* device = ObjectCast<TOVLSecondEquipmentPanel>(selected)) selected = device->GetEnergyObject();
    // Also catches a selected device that has no energy object: the cast then yields null and the
    // throw follows.
    object = ObjectCast<TOVLEnergyObject>(selected);
    if (!object) throw std::logic_error("TOVLSecondEquipmentPanelCreateNewItemCommand: no energy object");
  }
  auto* book = ClassifiersController()->Get<TOVLSecondEquipmentPanels>();
  auto* device = static_cast<TOVLSecondEquipmentPanel*>(book->Add());
  try {
    device->SetEnergyObject(object);
    device->SetModified(true);
  } catch (...) {
    // Takes the half-prepared device out of the book again, provided it has no positive ID yet;
    // the error itself goes on to the caller.
    if (device->GetID() <= 0) book->DeleteItem(device);
    throw;
  }
  // Recorded after the setters have succeeded, so a failed creation leaves no undo action behind.
  OVLUndoController()->AddAddUndoAction(device);
  OVLPageFormController()->RefreshCommands();
  return device;
}

bool TOVLSecondEquipmentPanelDeleteItemCommand::Enabled() const {
  TBaseClassifierItem* item = OVLActiveComplexItem();
  return item && item->Is<TOVLSecondEquipmentPanel>();
}

void TOVLSecondEquipmentPanelDeleteItemCommand::OnBeforeDelete(TBaseClassifierItem* AnItem) {
  TDbConnection* connection = OVLCore()->GetConnection();
  // Without a connection there are no rows to clear, and the deletion goes on in memory.
  if (!connection) return;
  TOVLClassifierExtension::DeleteAllSecondEquipmentPanelToDispatchersAuthorityLink(connection,
                                                                                   AnItem->GetID());
  TOVLClassifierExtension::DeleteAllSecondEquipmentPanelToTechnologicalAuthorityLink(connection,
                                                                                     AnItem->GetID());
  // The empty list at the end is the new set of complexes for this device, so no link row to a
  // complex remains for its ID.
  OVLDALService()->UpdateOneToManyLink(u"SecondEquipmentType_SecondEquipmentPanels"_s,
                                       u"SecondEquipmentPanelID"_s, u"SecondEquipmentTypeID"_s,
                                       AnItem->GetID(), {});
}

// The item is not needed: the active page works out itself which row to select, and without a page
// nothing happens.
void TOVLSecondEquipmentPanelDeleteItemCommand::SelectItemBeforeDelete(TBaseClassifierItem*) {
  if (TCustomComplexPageForm* page = OVLActiveComplexPage()) page->SelectItemBeforeDelete();
}

TClass TOVLSecondEquipmentPanelsMergeWithCommand::ItemClass() const {
  return TOVLSecondEquipmentPanel::ClassInfo();
}

bool TOVLSecondEquipmentPanelsMergeWithCommand::Merge(TBaseClassifierItem* AnItem) {
  return OVLObjectsMerger()->MergeSecondEquipmentPanels(AnItem);
}

bool TOVLSecondEquipmentPanelEditElementCommand::DoGetEnabled(TBaseClassifierItem* AnItem) const {
  // The null test comes first because Is is called on the item.
  return AnItem && (AnItem->Is<TOVLPrimaryEquipment>() || AnItem->Is<TOVLEnergyObject>() ||
                    AnItem->Is<TOVLOrganization>() || AnItem->Is<TOVLTESNEnterprise>());
}

TClass TOVLSecondEquipmentPanelUIHelper::PairClass() { return TOVLSecondEquipmentPanels::ClassInfo(); }

// The context argument is ignored, so the same commands are built wherever the helper is asked.
void TOVLSecondEquipmentPanelUIHelper::BuildCommands(TCustomContextCommandGroup* ARoot, int) {
  OVLBuildComplexBookCommands<TOVLSecondEquipmentPanelCreateNewItemCommand,
                              TOVLSecondEquipmentPanelDeleteItemCommand, TOVLSecondEquipmentPanel,
                              TOVLSecondEquipmentPanelsMergeWithCommand,
                              TOVLSecondEquipmentPanelEditElementCommand>(ARoot);
}
