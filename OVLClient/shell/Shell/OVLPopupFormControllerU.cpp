/*
 * Runs modal classifier dialogs in which the user picks or edits an item, and hands the choice
 * back through the caller's pointer references. A selection method wraps the dialog's construction
 * in a factory, mostly through BookDialog, and passes it to SelectAs, which calls
 * InternalSelectClassifierItem and casts the picked item to the wanted type. The two filtered
 * selections also supply a callback that sets up the filter of the page inside the dialog.
 * Selection state belongs to the active complex page, which is saved before such a dialog is built
 * and restored once it is destroyed. The edit methods run their dialogs directly and return
 * nothing.
 */
#include "Shell/OVLPopupFormControllerU.h"

#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentFilterDataU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelFilterDataU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentTypeClassifierU.h"
#include "Shell/CustomComplexPageFormU.h"
#include "Shell/OVLSelectClassifierItemPopupForm.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TOVLPopupFormController, TBaseSingleton)

TOVLPopupFormController* OVLPopupFormController() { return TOVLPopupFormController::Instance(); }

QString OVLEnergyObjectCaption() { return u"энергообъект"_s; }
QString OVLPrimaryEquipmentCaption() { return u"первичное оборудование"_s; }
QString OVLSecondEquipmentCaption() { return u"устройство VOR"_s; }
QString OVLSecondEquipmentPanelCaption() { return u"Устройства VOR"_s; }

namespace {

// Looked up afresh at every use, because the answer depends on the top hosting context: the
// caller's page before and after a dialog, the dialog's own page while its context is on top. Null
// when no page is active or the active one is of another kind, so callers must test it.
TCustomComplexPageForm* ActiveComplexPage() {
  return dynamic_cast<TCustomComplexPageForm*>(OVLPageFormController()->GetActivePage());
}

// Selecting is allowed in both cases: false gives opAllowSelect alone, true adds opAllowEdit.
// Combinations with opHideFilter, or editing without selecting, are spelled out by the callers.
TOVLSelectClassifierItemFormOptions SelectOptions(bool AnAllowEdit) {
  return AnAllowEdit ? opAllowSelect | opAllowEdit : opAllowSelect;
}

// The dialog for a whole book, opened without moving its focus to the current item.
TOVLPopupFormController::TDialogFactory BookDialog(TClass ABookClass, const QString& ACaption,
                                                   TOVLSelectClassifierItemFormOptions AOptions,
                                                   bool AnUpdate,
                                                   std::function<void()> AOnAfterActivate = nullptr) {
  // Captures by value, since the factory is called after BookDialog has returned and its reference
  // parameters may be gone. The current item is ignored; only the parent reaches the dialog.
  return [=](TBaseClassifierItem*, TBaseClassifierItem* AParent) {
    return std::make_unique<TOVLSelectClassifierItemForm>(ABookClass, AParent, ACaption, AOptions, AnUpdate,
                                                          AOnAfterActivate);
  };
}

// Works on base-class copies of both pointers, so the caller's variables change only after the
// dialog was accepted and the item proved to be a T. On false both keep their old values, even if
// an item of another class was picked.
template <class T>
bool SelectAs(TOVLPopupFormController* AController, const TOVLPopupFormController::TDialogFactory& AFactory,
              T*& AnItem, TBaseClassifierItem*& AParent) {
  TBaseClassifierItem* item = AnItem;
  TBaseClassifierItem* parent = AParent;
  if (!AController->InternalSelectClassifierItem(AFactory, item, parent)) return false;
  auto* typed = ObjectCast<T>(item);
  if (!typed) return false;
  AnItem = typed;
  AParent = parent;
  return true;
}

// For callers with no interest in the parent: the dialog starts with a null parent, and the parent
// it reports is dropped.
template <class T>
bool SelectAs(TOVLPopupFormController* AController, const TOVLPopupFormController::TDialogFactory& AFactory,
              T*& AnItem) {
  TBaseClassifierItem* parent = nullptr;
  return SelectAs(AController, AFactory, AnItem, parent);
}

}  // namespace

// The common path of the selection methods. Both references are input and output: they are given
// to the factory as the starting item and parent, and are overwritten only when true is returned.
bool TOVLPopupFormController::InternalSelectClassifierItem(const TDialogFactory& AFactory,
                                                           TBaseClassifierItem*& AnItem,
                                                           TBaseClassifierItem*& AParentItem) {
  // Checked before SaveSelection, so this throw leaves no saved selection waiting to be restored.
  if (!AFactory)
    throw std::logic_error("TOVLPopupFormController.InternalSelectClassifierItem: no dialog factory");
  if (TCustomComplexPageForm* page = ActiveComplexPage()) page->SaveSelection();
  bool accepted = false;
  TBaseClassifierItem* selected = nullptr;
  TBaseClassifierItem* selectedParent = nullptr;
  // The caller's page gets its selection back whatever the dialog does.
  const auto restore = [] {
    if (TCustomComplexPageForm* page = ActiveComplexPage()) page->RestoreSelection(true);
  };
  // The dialog lives only inside this block, so it is destroyed before restore() runs on either
  // path, and restore() then looks up the active page without it. The results must therefore be
  // read before the block ends.
  try {
    std::unique_ptr<TOVLSelectClassifierItemForm> dialog = AFactory(AnItem, AParentItem);
    accepted = dialog->exec() == QDialog::Accepted;
    selected = dialog->SelectedClassifierItem();
    selectedParent = dialog->SelectedClassifierParentItem();
  } catch (...) {
    restore();
    throw;
  }
  restore();
  // Accepting with nothing selected counts as a cancel. The parent is not tested, so a true result
  // can come with a null parent.
  if (!accepted || !selected) return false;
  AnItem = selected;
  AParentItem = selectedParent;
  return true;
}

bool TOVLPopupFormController::SelectEnergyObject(TOVLEnergyObject*& AnEnergyObject) {
  return SelectAs(
      this, BookDialog(TOVLEnergyObjects::ClassInfo(), OVLEnergyObjectCaption(), SelectOptions(false), false),
      AnEnergyObject);
}

bool TOVLPopupFormController::SelectOrEditEnergyObject(TOVLEnergyObject*& AnEnergyObject) {
  return SelectAs(
      this, BookDialog(TOVLEnergyObjects::ClassInfo(), OVLEnergyObjectCaption(), SelectOptions(true), false),
      AnEnergyObject);
}

// AnEnergyObject is the parent in both directions: it is passed to the dialog at the start and, on
// success, replaced by the parent the dialog reports.
bool TOVLPopupFormController::SelectPrimaryEquipment(TOVLPrimaryEquipment*& APrimaryEquipment,
                                                     TBaseClassifierItem*& AnEnergyObject) {
  return SelectAs(this,
                  BookDialog(TOVLPrimaryEquipments::ClassInfo(), OVLPrimaryEquipmentCaption(),
                             SelectOptions(false), true),
                  APrimaryEquipment, AnEnergyObject);
}

// Unlike SelectPrimaryEquipment, this opens the dialog from the current item instead of the book
// class, hence the demand for a non-null APrimaryEquipment.
bool TOVLPopupFormController::SelectPrimaryEquipmentEx(TOVLPrimaryEquipment*& APrimaryEquipment,
                                                       TBaseClassifierItem*& AnEnergyObject,
                                                       int AFindOptions) {
  if (!APrimaryEquipment)
    throw std::logic_error("TOVLPopupFormController.SelectPrimaryEquipmentEx: no current primary equipment");
  const TDialogFactory factory = [AFindOptions](TBaseClassifierItem* ACurrent, TBaseClassifierItem* AParent) {
    auto dialog = std::make_unique<TOVLSelectClassifierItemForm>(
        ACurrent, AParent, OVLPrimaryEquipmentCaption(), SelectOptions(false), true, nullptr);
    // Set before the dialog is returned, so the options are in place when
    // InternalSelectClassifierItem executes it.
    dialog->SetFindOptions(AFindOptions);
    return dialog;
  };
  return SelectAs(this, factory, APrimaryEquipment, AnEnergyObject);
}

bool TOVLPopupFormController::SelectSecondEquipment(TOVLSecondEquipment*& ASecondEquipment) {
  return SelectAs(
      this,
      BookDialog(TOVLSecondEquipments::ClassInfo(), OVLSecondEquipmentCaption(), SelectOptions(false), true),
      ASecondEquipment);
}

// AFilterData is captured as a pointer and read while the dialog runs, so it must stay alive until
// this call returns. Null is allowed and applies a cleared filter.
bool TOVLPopupFormController::SelectSecondEquipment(TOVLSecondEquipment*& ASecondEquipment,
                                                    const TOVLSecondEquipmentSelectorFilter* AFilterData) {
  const auto activate = [AFilterData] {
    TCustomComplexPageForm* page = ActiveComplexPage();
    auto* filter = page ? dynamic_cast<TOVLSecondEquipmentFilterData*>(page->GetFilterData()) : nullptr;
    // Covers both a missing complex page and filter data of another class; the dialog then opens
    // with its filter untouched.
    if (!filter) return;
    // Clearing comes first so that no earlier criteria mix with the new ones, and DoFilter comes
    // last so that it sees the complete, enabled filter.
    filter->Clear();
    if (AFilterData) {
      filter->SetPrimaryEquipments(&AFilterData->PrimaryEquipments());
      filter->SetEnergyObjects(&AFilterData->EnergyObjects());
      filter->SetExcludeSecondEquipments(&AFilterData->ExcludeSecondEquipments());
      filter->SetShowParentItemFromFilterList(AFilterData->ShowParentItemFromFilterList());
    }
    filter->SetEnabled(true);
    page->DoFilter(true);
    // The cast gives null both when there is no active edit form and when that form does not
    // implement the pairing interface; the step is then skipped.
    if (auto* form =
            dynamic_cast<IOVLEquipmentPairingForm*>(OVLPageFormController()->GetActiveEditValuesPage()))
      form->DisableControlsForEquipmentPairing();
  };
  return SelectAs(this,
                  BookDialog(TOVLSecondEquipments::ClassInfo(), OVLSecondEquipmentCaption(),
                             opAllowSelect | opAllowEdit | opHideFilter, true, activate),
                  ASecondEquipment);
}

bool TOVLPopupFormController::SelectSecondEquipmentPanel(TOVLSecondEquipmentPanel*& APanel) {
  return SelectAs(this,
                  BookDialog(TOVLSecondEquipmentPanels::ClassInfo(), OVLSecondEquipmentPanelCaption(),
                             SelectOptions(false), true),
                  APanel);
}

// Takes only energy objects from the filter and, unlike the filtered device selection, does not
// allow editing. AFilterData must outlive the call here too; null applies a cleared filter.
bool TOVLPopupFormController::SelectSecondEquipmentPanel(TOVLSecondEquipmentPanel*& APanel,
                                                         const TOVLSelectorFilter* AFilterData) {
  const auto activate = [AFilterData] {
    TCustomComplexPageForm* page = ActiveComplexPage();
    auto* filter = page ? dynamic_cast<TOVLSecondEquipmentPanelFilterData*>(page->GetFilterData()) : nullptr;
    if (!filter) return;
    filter->Clear();
    if (AFilterData) filter->SetEnergyObjects(AFilterData->EnergyObjects());
    filter->SetEnabled(true);
    page->DoFilter(true);
  };
  return SelectAs(this,
                  BookDialog(TOVLSecondEquipmentPanels::ClassInfo(), OVLSecondEquipmentPanelCaption(),
                             opAllowSelect | opHideFilter, true, activate),
                  APanel);
}

// The dialog's result is ignored, as nothing is selected here. The page's selection is saved and
// restored as in InternalSelectClassifierItem, including when the dialog throws.
void TOVLPopupFormController::EditClassifierItem(TBaseClassifierItem* AClassifierItem,
                                                 const QString& AItemCaption) {
  TCustomComplexPageForm* page = ActiveComplexPage();
  if (page) page->SaveSelection();
  const auto restore = [] {
    if (TCustomComplexPageForm* active = ActiveComplexPage()) active->RestoreSelection(true);
  };
  try {
    TOVLSelectClassifierItemForm dialog(AClassifierItem, nullptr, AItemCaption, opAllowEdit, true, nullptr);
    dialog.exec();
  } catch (...) {
    restore();
    throw;
  }
  restore();
}

void TOVLPopupFormController::EditSecondEquipmentTypeObject() {
  // The book is fetched only for its name as the caption; if there is none, the caption is empty
  // and the dialog still opens by class.
  TBaseClassifier* book = ClassifiersController()->Get(TOVLSecondEquipmentTypeClassifier::ClassInfo());
  TOVLSelectClassifierItemForm dialog(TOVLSecondEquipmentTypeClassifier::ClassInfo(), nullptr,
                                      book ? book->GetClassifierName() : QString(), opAllowEdit, false,
                                      nullptr);
  dialog.exec();
}
