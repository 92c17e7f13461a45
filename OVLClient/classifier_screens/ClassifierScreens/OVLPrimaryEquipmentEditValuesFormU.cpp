/*
 * Edits one primary equipment item through text fields, popups and three grids. LoadControls()
 * copies the item's link lists into working lists and gives those to the grid models; the add and
 * delete actions change only the working lists and then reset the models. ApplyControls() writes
 * the fields and lists back and reports whether anything changed. CreateUndoItem() reads the lists
 * from the item itself, so it has to run before that. The code field is display only and is
 * recomputed from a temporary clone when the energy objects change.
 */
#include "ClassifierScreens/OVLPrimaryEquipmentEditValuesFormU.h"

#include "ClassifierScreens/OVLClassifierScreensFunctionsU.h"
#include "ClassifierScreens/OVLItemListModelU.h"
#include "Classifiers/OVLEquipmentGroupClassifierU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "OVLUndoRecordsU.h"
#include "Shell/OVLFunctionsU.h"
#include "Shell/Popup/OVLPopupGridFormU.h"
#include "platform/widgets/OVLPopupEdit.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TOVLPrimaryEquipmentEdValueForm, TComplexEditValuesFormBase)

namespace {

// A row whose item does not cast to an energy object gets an empty text.
QString EnergyObjectCode(const TBaseClassifierItem* AnItem) {
  const auto* object = ObjectCast<TOVLEnergyObject>(AnItem);
  return object ? object->GetCode() : QString();
}

// Gives OVLGetDisplayText() the form a model column takes; all three grids use it for their first
// column.
QString ShortName(const TBaseClassifierItem* AnItem) { return OVLGetDisplayText(AnItem); }

}  // namespace

// The order follows the dependencies: grids need their models, the list boxes need grids and
// buttons, and popups attach to edits that already exist. No item is selected at this point, hence
// the UpdateControls(nullptr) at the end.
TOVLPrimaryEquipmentEdValueForm::TOVLPrimaryEquipmentEdValueForm(QWidget* AParent)
    : TOVLComplexEditValuesForm(u"Первичное оборудование"_s, AParent) {
  setObjectName(u"TOVLPrimaryEquipmentEdValueForm"_s);
  QFormLayout* fields = FieldsLayout();
  PutCaptionsAboveFields();
  edtCode = OVLNewLineEdit(this, u"edtCode"_s);
  edtCode->setReadOnly(true);
  edtShortName = OVLNewLineEdit(this, u"edtShortName"_s);
  edtName = OVLNewLineEdit(this, u"edtName"_s);
  // LoadControls() and ApplyControls() do not touch these two edits directly; they go through
  // LoadNameEdits() and ApplyNameEdits(), which rely on this registration.
  SetNameEdits(edtShortName, edtName);
  pedEquipmentGroup = OVLNewPopupEdit(this, u"pedEquipmentGroup"_s);
  pedVoltage = OVLNewPopupEdit(this, u"pedVoltage"_s);
  pedDispathersManagement = OVLNewPopupEdit(this, u"pedDispathersManagement"_s);
  pedTechnologicalManagement = OVLNewPopupEdit(this, u"pedTechnologicalManagement"_s);

  // A column is a caption with a function from item to text. The models have no list until
  // LoadControls() sets one.
  FEnergyObjectsModel =
      new TOVLItemListModel({{u"Идентификатор"_s, ShortName}, {u"Шифр"_s, EnergyObjectCode}}, this);
  FDispathersAuthorityModel = new TOVLItemListModel({{u"Идентификатор"_s, ShortName}}, this);
  FTechnologicalAuthorityModel = new TOVLItemListModel({{u"Идентификатор"_s, ShortName}}, this);
  grdEnergyObjects = NewListGrid(u"grdEnergyObjects"_s, FEnergyObjectsModel);
  grdDispathersAuthority = NewListGrid(u"grdDispathersAuthority"_s, FDispathersAuthorityModel);
  grdTechnologicalAuthority = NewListGrid(u"grdTechnologicalAuthority"_s, FTechnologicalAuthorityModel);

  QToolButton* addObject = NewListButton(u"btnAddEnergyObject"_s, u"Добавить энергообъект"_s, true);
  QToolButton* deleteObject = NewListButton(u"btnDeleteEnergyObject"_s, u"Удалить энергообъект"_s, false);
  QToolButton* addDispatcher = NewListButton(u"btnAddDispathersAuthority"_s, u"Добавить организацию"_s, true);
  QToolButton* deleteDispatcher =
      NewListButton(u"btnDeleteDispathersAuthority"_s, u"Удалить организацию"_s, false);
  QToolButton* addTechnological =
      NewListButton(u"btnAddTechnologicalAuthority"_s, u"Добавить организацию"_s, true);
  QToolButton* deleteTechnological =
      NewListButton(u"btnDeleteTechnologicalAuthority"_s, u"Удалить организацию"_s, false);
  // Passing the form as the context object ends these connections when the form is destroyed, so
  // no lambda runs with a dangling this.
  connect(addObject, &QToolButton::clicked, this, [this] { AddEnergyObject(); });
  connect(deleteObject, &QToolButton::clicked, this, [this] { DeleteEnergyObject(); });
  connect(addDispatcher, &QToolButton::clicked, this, [this] { AddDispathersAuthority(); });
  connect(deleteDispatcher, &QToolButton::clicked, this, [this] { DeleteDispathersAuthority(); });
  connect(addTechnological, &QToolButton::clicked, this, [this] { AddTechnologicalAuthority(); });
  connect(deleteTechnological, &QToolButton::clicked, this, [this] { DeleteTechnologicalAuthority(); });

  fields->addRow(u"Код"_s, edtCode);
  fields->addRow(u"Идентификатор *"_s, edtShortName);
  fields->addRow(u"Наименование"_s, edtName);
  fields->addRow(u"Комплекс оборудования *"_s, pedEquipmentGroup);
  fields->addRow(u"Класс напряжения *"_s, pedVoltage);
  fields->addRow(u"Энергообъекты *"_s, NewListBox(grdEnergyObjects, addObject, deleteObject));
  fields->addRow(u"Диспетчерское управление"_s, pedDispathersManagement);
  fields->addRow(u"Технологическое управление"_s, pedTechnologicalManagement);
  fields->addRow(u"Диспетчерское ведение"_s,
                 NewListBox(grdDispathersAuthority, addDispatcher, deleteDispatcher));
  fields->addRow(u"Технологическое ведение"_s,
                 NewListBox(grdTechnologicalAuthority, addTechnological, deleteTechnological));

  FEquipmentGroupPopup = AttachPopup(
      new TOVLPopupTreeList(
          this, TOVLEquipmentGroups::ClassInfo(),
          [](TBaseHierarchyClassifierItem* AnItem) { return OVLIsRequirementFieldFilling(AnItem); }, false,
          OVLSimpleComparison),
      pedEquipmentGroup);
  FVoltagePopup =
      AttachPopup(new TOVLPopupGrid(this, TOVLVoltageClassifier::ClassInfo(), OVLIsRequirementFieldFilling,
                                    false, OVLVoltageWholePartComparison, false, false),
                  pedVoltage);
  // This predicate is also the one AddDispathersAuthority() uses, and the technological popup
  // shares its own with AddTechnologicalAuthority(). Change a rule in both places, or the field
  // and the grid beside it will follow different rules for organizations.
  FDispathersManagementPopup = AttachPopup(
      new TOVLPopupTreeList(
          this, TOVLOrganizations::ClassInfo(),
          [](TBaseHierarchyClassifierItem* AnItem) { return OVLIsDispatchingOrganization(AnItem); }, true,
          OVLSimpleComparison),
      pedDispathersManagement);
  FTechnologicalManagementPopup =
      AttachPopup(new TOVLPopupTreeList(
                      this, TOVLOrganizations::ClassInfo(),
                      [](TBaseHierarchyClassifierItem* AnItem) { return OVLIsManagingOrganization(AnItem); },
                      true, OVLSimpleComparison),
                  pedTechnologicalManagement);
  KeepWidth();
  UpdateControls(nullptr);
}

// Needs a selected item, since GetItem() is dereferenced at once. The link lists are copied rather
// than shown directly, so that the buttons can change them while the item keeps its own until
// ApplyControls().
void TOVLPrimaryEquipmentEdValueForm::LoadControls() {
  TOVLPrimaryEquipment* item = GetItem();
  OVLCopyEntries(item->GetEnergyObjectsList(), FEnergyObjects);
  OVLCopyEntries(item->GetDispathersAuthorityList(), FDispathersAuthorities);
  OVLCopyEntries(item->GetTechnologicalAuthorityList(), FTechnologicalAuthorities);
  // The models work on the form's own lists through these pointers, so after a later change a
  // Reset() is enough and the list need not be set again.
  FEnergyObjectsModel->SetList(&FEnergyObjects);
  FDispathersAuthorityModel->SetList(&FDispathersAuthorities);
  FTechnologicalAuthorityModel->SetList(&FTechnologicalAuthorities);
  edtCode->setText(item->GetCode());
  LoadNameEdits();
  FVoltagePopup->ResetControl();
  OVLLoadPopup(FEquipmentGroupPopup, item->GetEquipmentGroup());
  OVLLoadPopup(FVoltagePopup, item->GetVoltage());
  OVLLoadPopup(FDispathersManagementPopup, item->GetDispathersManagement());
  OVLLoadPopup(FTechnologicalManagementPopup, item->GetTechnologicalManagement());
}

// Empties the working lists as well as the controls, so entries of the previous item cannot carry
// over. The models are detached with a null list, and LoadControls() attaches them again.
void TOVLPrimaryEquipmentEdValueForm::ClearControls() {
  TComplexEditValuesFormBase::ClearControls();
  FEnergyObjects.Clear();
  FDispathersAuthorities.Clear();
  FTechnologicalAuthorities.Clear();
  FEnergyObjectsModel->SetList(nullptr);
  FDispathersAuthorityModel->SetList(nullptr);
  FTechnologicalAuthorityModel->SetList(nullptr);
}

void TOVLPrimaryEquipmentEdValueForm::EnableControls(bool AnEnabled) {
  // The base call has to come first: whatever it does to the edits, the code field ends up
  // read-only, even when AnEnabled is true.
  TComplexEditValuesFormBase::EnableControls(AnEnabled);
  // The code is computed, never typed.
  edtCode->setReadOnly(true);
}

// The lists as the item holds them now, that is before OK puts the working copies in.
std::unique_ptr<TComplexUndoItem> TOVLPrimaryEquipmentEdValueForm::CreateUndoItem() {
  TOVLPrimaryEquipment* item = GetItem();
  auto undoItem = std::make_unique<TComplexUndoItem>(item);
  undoItem->SaveEnergyObjectList(item->GetEnergyObjectsList());
  // Both authority lists are saved through the same method, so the constant is what tells dispatch
  // from technological authority.
  undoItem->SaveAuthorityList(cltPrimaryDispatchersAuthority, item->GetDispathersAuthorityList());
  undoItem->SaveAuthorityList(cltPrimaryTechnologicalAuthority, item->GetTechnologicalAuthorityList());
  return undoItem;
}

// Results are gathered with |=, which evaluates its right side even when changed is already true.
// With a short-circuiting || an edited name would stop the rest from being applied: change the
// name and the voltage together, and the voltage would be lost.
bool TOVLPrimaryEquipmentEdValueForm::ApplyControls() {
  TOVLPrimaryEquipment* item = GetItem();
  bool changed = ApplyNameEdits();
  // Each popup call gets the item's present value and a setter, so a new choice reaches the item
  // through its own Set method.
  changed |= OVLApplyPopup<TOVLEquipmentGroup>(FEquipmentGroupPopup, item->GetEquipmentGroup(),
                                               [item](auto* AValue) { item->SetEquipmentGroup(AValue); });
  changed |= OVLApplyPopup<TOVLVoltageClassifierItem>(FVoltagePopup, item->GetVoltage(),
                                                      [item](auto* AValue) { item->SetVoltage(AValue); });
  changed |= OVLApplyPopup<TOVLOrganization>(FDispathersManagementPopup, item->GetDispathersManagement(),
                                             [item](auto* AValue) { item->SetDispathersManagement(AValue); });
  changed |=
      OVLApplyPopup<TOVLOrganization>(FTechnologicalManagementPopup, item->GetTechnologicalManagement(),
                                      [item](auto* AValue) { item->SetTechnologicalManagement(AValue); });
  // Source first, destination second, as with OVLCopyEntries(). Here the working list is the
  // source, the reverse of the direction in LoadControls().
  changed |= OVLApplyEntries(FEnergyObjects, item->GetEnergyObjectsList());
  changed |= OVLApplyEntries(FDispathersAuthorities, item->GetDispathersAuthorityList());
  changed |= OVLApplyEntries(FTechnologicalAuthorities, item->GetTechnologicalAuthorityList());
  return changed;
}

// Has to follow every change to a working list, because the lists are changed directly and the
// models do not learn of it otherwise. All three are reset, so callers need not say which list
// changed.
void TOVLPrimaryEquipmentEdValueForm::ListsChanged() {
  FEnergyObjectsModel->Reset();
  FDispathersAuthorityModel->Reset();
  FTechnologicalAuthorityModel->Reset();
}

// The code as the item would have it with the working energy objects.
void TOVLPrimaryEquipmentEdValueForm::RefreshCode() {
  // GetCode() works from the energy objects of the item it is called on, so the working list is
  // put into a clone and the code is read there. The selected item stays untouched, and the clone
  // is destroyed on return. Apart from the energy objects, the clone carries the item's own
  // values, not what is typed or picked in the form.
  std::unique_ptr<TBaseClassifierItem> copy = GetItem()->Clone();
  auto* equipment = static_cast<TOVLPrimaryEquipment*>(copy.get());
  OVLCopyEntries(FEnergyObjects, equipment->GetEnergyObjectsList());
  edtCode->setText(equipment->GetCode());
}

void TOVLPrimaryEquipmentEdValueForm::AddEnergyObject() {
  TOVLEnergyObject* object = nullptr;
  // The selection test comes first, so without an item the energy object choice is not even
  // started. When SelectEnergyObject() returns false, the list and the code stay as they are.
  if (!GetHasSelectedItem() || !SelectEnergyObject(object)) return;
  FEnergyObjects.AddItem(object);
  ListsChanged();
  RefreshCode();
}

void TOVLPrimaryEquipmentEdValueForm::DeleteEnergyObject() {
  // Returns early when no entry was deleted, so the grids and the code are refreshed only after a
  // real change.
  if (!GetHasSelectedItem() || !OVLDeleteFocusedEntry(grdEnergyObjects, FEnergyObjects)) return;
  ListsChanged();
  RefreshCode();
}

void TOVLPrimaryEquipmentEdValueForm::AddDispathersAuthority() {
  // AddAuthorities() serves both authority grids: it gets the working list to extend, the
  // predicate for organizations and a callback that refreshes the grids.
  AddAuthorities(FDispathersAuthorities, OVLIsDispatchingOrganization, [this] { ListsChanged(); });
}

void TOVLPrimaryEquipmentEdValueForm::DeleteDispathersAuthority() {
  // No RefreshCode() here: RefreshCode() takes only the energy objects from the form, so a change
  // of authorities would not alter its result.
  if (GetHasSelectedItem() && OVLDeleteFocusedEntry(grdDispathersAuthority, FDispathersAuthorities))
    ListsChanged();
}

void TOVLPrimaryEquipmentEdValueForm::AddTechnologicalAuthority() {
  AddAuthorities(FTechnologicalAuthorities, OVLIsManagingOrganization, [this] { ListsChanged(); });
}

void TOVLPrimaryEquipmentEdValueForm::DeleteTechnologicalAuthority() {
  if (GetHasSelectedItem() && OVLDeleteFocusedEntry(grdTechnologicalAuthority, FTechnologicalAuthorities))
    ListsChanged();
}
