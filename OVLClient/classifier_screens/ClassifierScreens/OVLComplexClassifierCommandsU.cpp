/*
 * Carries out the commands of the pages that show one book as a grid and as trees: create, copy,
 * delete, edit, merge, undo, expand, collapse and export. Commands hold no page or item; they ask
 * for the active ones on each call, so Execute checks them again after Enabled. The common bases
 * handle selection, filter and refresh, and the classes for each book supply the item class and
 * the linking of new items. Creating and copying register an undo step after the item is stored,
 * while editing and merging clear the undo list. The UI helpers at the end assemble these classes
 * into a command set for each book.
 */
#include "ClassifierScreens/OVLComplexClassifierCommandsU.h"

#include "ClassifierScreens/OVLComplexClassifierPageFormU.h"
#include "ClassifierScreens/OVLPrimaryEquipmentClassifierFormU.h"
#include "Classifiers/BaseFilterDataU.h"
#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Common/OVLCoreU.h"
#include "DAL/OVLClassifierExtensionU.h"
#include "ModelServices/OVLObjectsMergerU.h"
#include "OVLUndoControllerU.h"
#include "Shell/CustomComplexPageFormU.h"
#include "Shell/OVLPageFormControllerU.h"
#include "Shell/OVLPopupFormControllerU.h"
#include "Shell/Popup/OVLPopupFormU.h"
#include "platform/db/OVLDbConnection.h"
#include "platform/widgets/OVLTreeList.h"

#include <QApplication>
#include <QUuid>

#include <optional>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TOVLEnergyObjectsUIHelper, TCustomUIHelper)
OVL_DEFINE_CLASS(TOVLPrimaryEquipmentsUIHelper, TCustomUIHelper)

TCustomComplexPageForm* OVLActiveComplexPage() {
  // Null when no page is active or the active one is of another kind, which is what turns these
  // commands off elsewhere.
  return dynamic_cast<TCustomComplexPageForm*>(OVLPageFormController()->GetActivePage());
}

// The returned pointer is not owned. In a tree it may be a grouping node, such as an organization,
// and not an item of the page's book, so callers test its class.
TBaseClassifierItem* OVLActiveComplexItem() {
  TCustomComplexPageForm* page = OVLActiveComplexPage();
  if (!page) return nullptr;
  const std::shared_ptr<ISelectionData> selection = page->GetSelection();
  return selection ? selection->GetItem() : nullptr;
}

namespace {

void RefreshCommands() { OVLPageFormController()->RefreshCommands(); }

// Qt stacks override cursors, so each set needs one restore. Declared right after the set, this
// guard gives the cursor back on early returns and exceptions too.
struct TRestoreCursor {
  ~TRestoreCursor() { QApplication::restoreOverrideCursor(); }
};

// A missing page also gives false, so a caller that wants "a tree is active" has to test the page
// separately.
bool IsGridActive(TCustomComplexPageForm* APage) {
  return APage && APage->GetActiveUIComponentType() == TComplexUIComponentType::ctGrid;
}

// The filter keeps the new item when it passes, else goes off so that the item stays in sight.
void ShowNewItem(TCustomComplexPageForm* APage, TBaseClassifierItem* AnItem) {
  TBaseFilterData* filter = APage->GetFilterData();
  if (filter && filter->DoFilterNewItem(AnItem)) {
    // The mark lasts for this one filter run. It is cleared on success and on failure, otherwise
    // later runs would go on treating the item as just added.
    filter->SetJustAddedItem(AnItem);
    try {
      APage->DoFilter(true);
    } catch (...) {
      filter->SetJustAddedItem(nullptr);
      throw;
    }
    filter->SetJustAddedItem(nullptr);
  } else {
    TurnOffActiveFormFilter();
  }
}

}  // namespace

// ---- create

void TOVLComplexClassifierCreateNewItemCommand::InitializeCaption() { FCaption = u"Добавить"_s; }

// The selection is restored both on success and on failure. CreateNewItem may return null, and
// then neither the views nor the filter are touched. A failure inside it is passed on after the
// restore.
void TOVLComplexClassifierCreateNewItemCommand::Execute() {
  TCustomComplexPageForm* page = OVLActiveComplexPage();
  if (!page || !Enabled()) return;
  page->SaveSelection();
  TBaseClassifierItem* item = nullptr;
  try {
    item = CreateNewItem(page);
    if (item) {
      page->UpdateUI();
      ShowNewItem(page, item);
    }
  } catch (...) {
    page->RestoreSelection(true);
    throw;
  }
  page->RestoreSelection(true);
  // Comes after RestoreSelection, which would otherwise move the focus from the new item back to
  // the old one.
  if (item) page->Select(item, nullptr, false, 0);
  page->UpdateEditValueForm();
  RefreshCommands();
}

// ---- undo, expand, collapse, export

void TOVLComplexClassifierUndoCommand::DoInitialize(int) {
  FCaption = u"Отменить"_s;
  FHint = u"Отменить последнее действие"_s;
}

bool TOVLComplexClassifierUndoCommand::Enabled() const { return OVLUndoController()->HasUndoActions(); }

// Undo works without an active page as well; only the display steps are skipped then. The returned
// item decides what follows: an item is selected once the sources and the filter are renewed,
// while null means there is nothing to show and the user's place has to be kept instead.
void TOVLComplexClassifierUndoCommand::Execute() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TRestoreCursor restore;
  TCustomComplexPageForm* page = OVLActiveComplexPage();
  TBaseClassifierItem* item = OVLUndoController()->UndoLastAction();
  if (page) {
    if (item) {
      page->UpdateDataSources();
      page->DoFilter(false);
      page->Select(item, nullptr, false, 0);
    } else {
      // The order matters: SaveSelection records the selection that SelectItemBeforeDelete has
      // left, and this is what comes back after the sources are rebuilt.
      page->SelectItemBeforeDelete();
      page->SaveSelection();
      page->UpdateDataSources();
      page->DoFilter(false);
      page->RestoreSelection(true);
    }
    // The selection came back without its event: the value panel shows the focused item again.
    page->UpdateEditValueForm();
  }
  RefreshCommands();
}

void TOVLComplexClassifierExpandAllCommand::DoInitialize(int) { FCaption = u"Развернуть все"_s; }

// Needs a tree in front; Execute repeats the test and also ignores an active view that is not a
// TOVLTreeList.
bool TOVLComplexClassifierExpandAllCommand::Enabled() const {
  TCustomComplexPageForm* page = OVLActiveComplexPage();
  return page && !IsGridActive(page);
}

void TOVLComplexClassifierExpandAllCommand::Execute() {
  TCustomComplexPageForm* page = OVLActiveComplexPage();
  if (!page || IsGridActive(page)) return;
  if (auto* tree = qobject_cast<TOVLTreeList*>(page->GetActiveUIComponent())) tree->expandAll();
}

void TOVLComplexClassifierCollapseAllCommand::DoInitialize(int) { FCaption = u"Свернуть все"_s; }

bool TOVLComplexClassifierCollapseAllCommand::Enabled() const {
  TCustomComplexPageForm* page = OVLActiveComplexPage();
  return page && !IsGridActive(page);
}

void TOVLComplexClassifierCollapseAllCommand::Execute() {
  TCustomComplexPageForm* page = OVLActiveComplexPage();
  if (!page || IsGridActive(page)) return;
  if (auto* tree = qobject_cast<TOVLTreeList*>(page->GetActiveUIComponent())) tree->collapseAll();
}

// Exports whichever view is active at that moment, grid or tree; null without a suitable page.
QAbstractItemView* TOVLHComplexClassifierExportToExcelItemCommand::GetView() const {
  TCustomComplexPageForm* page = OVLActiveComplexPage();
  return page ? page->GetActiveUIComponent() : nullptr;
}

QAbstractItemView* TOVLHComplexClassifierExportToHtmlItemCommand::GetView() const {
  TCustomComplexPageForm* page = OVLActiveComplexPage();
  return page ? page->GetActiveUIComponent() : nullptr;
}

// ---- edit element

void TOVLComplexClassifierEditElementCommand::DoInitialize(int) { FCaption = u"Редактировать элемент"_s; }

// The item may be a grouping node from another book; DoGetEnabled of the concrete command decides
// which classes can be edited from the page.
void TOVLComplexClassifierEditElementCommand::Execute() {
  TCustomComplexPageForm* page = OVLActiveComplexPage();
  TBaseClassifierItem* item = OVLActiveComplexItem();
  if (!page || !item || !DoGetEnabled(item)) return;
  page->SaveSelection();
  try {
    OVLPopupFormController()->EditClassifierItem(item, QString());
    // Reached only when editing returned without an exception. RefreshCommands follows so that the
    // undo command, which asks HasUndoActions, is evaluated again.
    OVLUndoController()->Clear();
    RefreshCommands();
  } catch (...) {
    page->RestoreSelection(true);
    throw;
  }
  page->UpdateUI();
  page->RestoreSelection(true);
}

// ---- copy

bool TOVLComplexClassifierCopyCommandBase::Enabled() const {
  TBaseClassifierItem* item = OVLActiveComplexItem();
  return item && item->ClassType() == ItemClass();
}

void TOVLComplexClassifierCopyCommandBase::Execute() {
  TCustomComplexPageForm* page = OVLActiveComplexPage();
  TBaseClassifierItem* item = OVLActiveComplexItem();
  if (!page || !item || item->ClassType() != ItemClass() || !item->GetClassifier()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TRestoreCursor restore;
  TBaseClassifier* book = item->GetClassifier();
  std::unique_ptr<TBaseClassifierItem> created = book->CreateItem(true);
  // The book takes ownership here, so from now on the copy is reached through a plain pointer and
  // has to be removed through the book if storing fails.
  TBaseClassifierItem* copy = book->AddItem(std::move(created));
  copy->Assign(*item);
  AppendCopyTitleToItem(copy);
  // Set after Assign, so that a GUID brought over from the source cannot stay on the copy.
  if (auto* guided = dynamic_cast<TBaseNameClassifierItemWithGuid*>(copy))
    guided->SetGUID(QUuid::createUuid());
  try {
    // Equipment and functions write their link rows with their row; other items get theirs stored after.
    copy->SetModified(true);
    if (!copy->Is<TOVLPrimaryEquipment>() && !copy->Is<TOVLSecondEquipment>())
      if (TDbConnection* connection = OVLCore()->GetConnection())
        TOVLClassifierExtension::StoreClassfierItemsLinks(connection, copy);
  } catch (...) {
    // An ID of zero or less means that no record was made, and the copy is taken out of the book
    // again. If the row was stored, say with ID 57, and only the links failed, the copy stays in
    // the book, matching its record.
    if (copy->GetID() <= 0) book->DeleteItem(copy);
    throw;
  }
  copy->SetUpdateNoUseCheckUniqueConstraint(false);
  // Registered only after storing has succeeded, so undo never meets a copy that was dropped
  // above.
  OVLUndoController()->AddAddUndoAction(copy);
  page->UpdateUI();
  // Precedes Select: the filter has to let the copy through, or be turned off, before its row can
  // be focused.
  ShowNewItem(page, copy);
  page->Select(copy, nullptr, false, 0);
  page->UpdateEditValueForm();
  RefreshCommands();
}

// ---- merge

bool TOVLComplexClassifierMergeWithCommand::Enabled() const {
  TBaseClassifierItem* item = OVLActiveComplexItem();
  return item && item->InheritsFrom(ItemClass()) && item->IsRequiredFieldFilling();
}

// The undo list is cleared whatever Merge returns. The selection is saved after the merge, not
// before it, so that it describes the items the merge has left.
void TOVLComplexClassifierMergeWithCommand::Execute() {
  TCustomComplexPageForm* page = OVLActiveComplexPage();
  TBaseClassifierItem* item = OVLActiveComplexItem();
  if (!page || !item || !item->InheritsFrom(ItemClass())) return;
  Merge(item);
  ClearUndo();
  page->SaveSelection();
  page->UpdateUI();
  page->RestoreSelection(true);
}

// ---- energy objects

bool TOVLEnergyObjectsCreateNewItemCommand::Enabled() const {
  TCustomComplexPageForm* page = OVLActiveComplexPage();
  if (!page) return false;
  if (IsGridActive(page)) return true;
  TBaseClassifierItem* item = OVLActiveComplexItem();
  if (auto* system = ObjectCast<TOVLTESNEnterprise>(item)) return system->GetParent() != nullptr;
  return item && item->Is<TOVLOrganization>();
}

TBaseClassifierItem* TOVLEnergyObjectsCreateNewItemCommand::CreateNewItem(TCustomComplexPageForm* APageForm) {
  auto* book = ClassifiersController()->Get<TOVLEnergyObjects>();
  TBaseClassifierItem* selected = IsGridActive(APageForm) ? nullptr : OVLActiveComplexItem();
  auto* object = static_cast<TOVLEnergyObject*>(book->Add());
  try {
    // The first match wins: an organization that is both managing and dispatching is set as
    // managing only. An organization with neither role, or a call from the grid, gives an object
    // without a link. The casts rely on the two tests accepting nothing but organizations.
    if (auto* system = ObjectCast<TOVLTESNEnterprise>(selected))
      object->SetTESNEnterprise(system);
    else if (OVLIsManagingOrganization(selected))
      object->SetManagingOrganization(static_cast<TOVLOrganization*>(selected));
    else if (OVLIsDispatchingOrganization(selected))
      object->SetDispatchingOrganization(static_cast<TOVLOrganization*>(selected));
    // Comes after the link is set, so that the object is first stored with it. The catch below
    // tells by the ID whether a record was made.
    object->SetModified(true);
  } catch (...) {
    // A failed insert leaves no half-made object behind, and no record.
    if (object->GetID() <= 0) book->DeleteItem(object);
    throw;
  }
  OVLUndoController()->AddAddUndoAction(object);
  RefreshCommands();
  return object;
}

// Grouping nodes of the trees are excluded, so an organization or a system cannot be deleted from
// this page.
bool TOVLEnergyObjectsDeleteItemCommand::Enabled() const {
  TBaseClassifierItem* item = OVLActiveComplexItem();
  return item && item->Is<TOVLEnergyObject>();
}

void TOVLEnergyObjectsDeleteItemCommand::SelectItemBeforeDelete(TBaseClassifierItem*) {
  if (TCustomComplexPageForm* page = OVLActiveComplexPage()) page->SelectItemBeforeDelete();
}

TClass TOVLEnergyObjectsMergeWithCommand::ItemClass() const { return TOVLEnergyObject::ClassInfo(); }

bool TOVLEnergyObjectsMergeWithCommand::Merge(TBaseClassifierItem* AnItem) {
  return OVLObjectsMerger()->MergeEnergyObjects(AnItem);
}

// Allows editing of the nodes that group the objects in the trees; the energy objects themselves
// are not accepted here.
bool TOVLEnergyObjectEditElementCommand::DoGetEnabled(TBaseClassifierItem* AnItem) const {
  return AnItem && (AnItem->Is<TOVLOrganization>() || AnItem->Is<TOVLTESNEnterprise>());
}

TClass TOVLEnergyObjectsUIHelper::PairClass() { return TOVLEnergyObjects::ClassInfo(); }

void TOVLEnergyObjectsUIHelper::BuildCommands(TCustomContextCommandGroup* ARoot, int) {
  // The template arguments go by position: create, delete, item class, merge, edit.
  OVLBuildComplexBookCommands<TOVLEnergyObjectsCreateNewItemCommand, TOVLEnergyObjectsDeleteItemCommand,
                              TOVLEnergyObject, TOVLEnergyObjectsMergeWithCommand,
                              TOVLEnergyObjectEditElementCommand>(ARoot);
}

// ---- primary equipment

bool TOVLPrimaryEquipmentsCreateNewItemCommand::Enabled() const {
  auto* page = dynamic_cast<TOVLComplexClassifierPageForm*>(OVLActiveComplexPage());
  if (!page || page->GetActiveIndex() == TOVLPrimaryEquipmentClassifierForm::KDispatchingTab) return false;
  if (page->IsGridActive()) return true;
  TBaseClassifierItem* item = OVLActiveComplexItem();
  return item && item->Is<TOVLEnergyObject>();
}

TBaseClassifierItem* TOVLPrimaryEquipmentsCreateNewItemCommand::CreateNewItem(
    TCustomComplexPageForm* APageForm) {
  auto* book = ClassifiersController()->Get<TOVLPrimaryEquipments>();
  TBaseClassifierItem* selected = IsGridActive(APageForm) ? nullptr : OVLActiveComplexItem();
  auto* equipment = static_cast<TOVLPrimaryEquipment*>(book->Add());
  try {
    // The item writes its link rows with its row, in one transaction.
    if (auto* object = ObjectCast<TOVLEnergyObject>(selected)) equipment->AddEnergyObject(object);
    equipment->SetModified(true);
  } catch (...) {
    if (equipment->GetID() <= 0) book->DeleteItem(equipment);
    throw;
  }
  // After the try block, so equipment whose insert failed leaves no undo step.
  OVLUndoController()->AddAddUndoAction(equipment);
  RefreshCommands();
  return equipment;
}

bool TOVLPrimaryEquipmentsDeleteItemCommand::Enabled() const {
  TBaseClassifierItem* item = OVLActiveComplexItem();
  return item && item->Is<TOVLPrimaryEquipment>();
}

// Inside the delete's transaction: a refused delete keeps the link rows too.
void TOVLPrimaryEquipmentsDeleteItemCommand::OnBeforeDelete(TBaseClassifierItem* AnItem) {
  if (TDbConnection* connection = OVLCore()->GetConnection())
    TOVLClassifierExtension::DeletePrimaryEquipmentLinks(connection, AnItem->GetID());
}

void TOVLPrimaryEquipmentsDeleteItemCommand::SelectItemBeforeDelete(TBaseClassifierItem*) {
  if (TCustomComplexPageForm* page = OVLActiveComplexPage()) page->SelectItemBeforeDelete();
}

TClass TOVLPrimaryEquipmentsMergeWithCommand::ItemClass() const { return TOVLPrimaryEquipment::ClassInfo(); }

bool TOVLPrimaryEquipmentsMergeWithCommand::Merge(TBaseClassifierItem* AnItem) {
  return OVLObjectsMerger()->MergePrimaryEquipments(AnItem);
}

// Energy objects are accepted here, unlike in the command of their own page, because in the
// equipment trees they are grouping nodes.
bool TOVLPrimaryEquipmentEditElementCommand::DoGetEnabled(TBaseClassifierItem* AnItem) const {
  return AnItem && (AnItem->Is<TOVLEnergyObject>() || AnItem->Is<TOVLOrganization>() ||
                    AnItem->Is<TOVLTESNEnterprise>());
}

TClass TOVLPrimaryEquipmentsUIHelper::PairClass() { return TOVLPrimaryEquipments::ClassInfo(); }

void TOVLPrimaryEquipmentsUIHelper::BuildCommands(TCustomContextCommandGroup* ARoot, int) {
  OVLBuildComplexBookCommands<TOVLPrimaryEquipmentsCreateNewItemCommand,
                              TOVLPrimaryEquipmentsDeleteItemCommand, TOVLPrimaryEquipment,
                              TOVLPrimaryEquipmentsMergeWithCommand, TOVLPrimaryEquipmentEditElementCommand>(
      ARoot);
}
