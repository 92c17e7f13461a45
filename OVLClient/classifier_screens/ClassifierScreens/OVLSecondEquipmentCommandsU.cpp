#include "ClassifierScreens/OVLSecondEquipmentCommandsU.h"

#include "ClassifierScreens/OVLSecondEquipmentClassifierFormU.h"
#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Common/OVLCoreU.h"
#include "DAL/OVLClassifierExtensionU.h"
#include "ModelServices/OVLObjectsMergerU.h"
#include "OVLUndoControllerU.h"
#include "Shell/OVLPageFormControllerU.h"
#include "platform/db/OVLDbConnection.h"

OVL_DEFINE_CLASS(TOVLSecondEquipmentUIHelper, TCustomUIHelper)

namespace {

TOVLSecondEquipmentClassifierForm* ActivePage() {
  return dynamic_cast<TOVLSecondEquipmentClassifierForm*>(OVLActiveComplexPage());
}

}  // namespace

bool TOVLSecondEquipmentCreateNewItemCommand::Enabled() const {
  TOVLSecondEquipmentClassifierForm* page = ActivePage();
  if (!page || page->GetActiveIndex() == TOVLSecondEquipmentClassifierForm::KAuthorityTab) return false;
  if (page->IsGridActive()) return true;
  TBaseClassifierItem* item = OVLActiveComplexItem();
  return item && (item->Is<TOVLPrimaryEquipment>() || item->Is<TOVLSecondEquipment>());
}

TBaseClassifierItem* TOVLSecondEquipmentCreateNewItemCommand::CreateNewItem(
    TCustomComplexPageForm* APageForm) {
  auto* page = dynamic_cast<TOVLSecondEquipmentClassifierForm*>(APageForm);
  if (!page) return nullptr;
  // On a function's node the new one goes under the same equipment node.
  THierarchyViewItem* node = page->GetSelectedViewItem();
  if (node && node->GetClassifierItem()->Is<TOVLSecondEquipment>()) node = node->GetParent();
  auto* equipment = node ? ObjectCast<TOVLPrimaryEquipment>(node->GetClassifierItem()) : nullptr;
  auto* object = equipment && node->GetParent()
                     ? ObjectCast<TOVLEnergyObject>(node->GetParent()->GetClassifierItem())
                     : nullptr;

  auto* book = ClassifiersController()->Get<TOVLSecondEquipments>();
  auto* function = static_cast<TOVLSecondEquipment*>(book->Add());
  try {
    function->SetIsPairEquipment(false);
    if (equipment) {
      function->AddPrimaryEquipment(equipment);
      function->SetSeletedEnergyObject(object);
    }
    // The function writes its link rows with its row, in one transaction.
    function->SetModified(true);
  } catch (...) {
    if (function->GetID() <= 0) book->DeleteItem(function);
    throw;
  }
  OVLUndoController()->AddAddUndoAction(function);
  OVLPageFormController()->RefreshCommands();
  return function;
}

bool TOVLSecondEquipmentDeleteItemCommand::Enabled() const {
  TBaseClassifierItem* item = OVLActiveComplexItem();
  return item && item->Is<TOVLSecondEquipment>();
}

// Inside the delete's transaction: a refused delete keeps the link rows too.
void TOVLSecondEquipmentDeleteItemCommand::OnBeforeDelete(TBaseClassifierItem* AnItem) {
  if (TDbConnection* connection = OVLCore()->GetConnection())
    TOVLClassifierExtension::DeleteAllSecondEquipmentToPrimaryEquipmentLink(connection, AnItem->GetID());
}

void TOVLSecondEquipmentDeleteItemCommand::SelectItemBeforeDelete(TBaseClassifierItem*) {
  if (TCustomComplexPageForm* page = OVLActiveComplexPage()) page->SelectItemBeforeDelete();
}

TClass TOVLSecondEquipmentsMergeWithCommand::ItemClass() const { return TOVLSecondEquipment::ClassInfo(); }

bool TOVLSecondEquipmentsMergeWithCommand::Merge(TBaseClassifierItem* AnItem) {
  return OVLObjectsMerger()->MergeSecondEquipments(AnItem);
}

bool TOVLSecondEquipmentEditElementCommand::DoGetEnabled(TBaseClassifierItem* AnItem) const {
  return AnItem && (AnItem->Is<TOVLPrimaryEquipment>() || AnItem->Is<TOVLEnergyObject>() ||
                    AnItem->Is<TOVLOrganization>() || AnItem->Is<TOVLTESNEnterprise>());
}

TClass TOVLSecondEquipmentUIHelper::PairClass() { return TOVLSecondEquipments::ClassInfo(); }

void TOVLSecondEquipmentUIHelper::BuildCommands(TCustomContextCommandGroup* ARoot, int) {
  OVLBuildComplexBookCommands<TOVLSecondEquipmentCreateNewItemCommand, TOVLSecondEquipmentDeleteItemCommand,
                              TOVLSecondEquipment, TOVLSecondEquipmentsMergeWithCommand,
                              TOVLSecondEquipmentEditElementCommand>(ARoot);
}
