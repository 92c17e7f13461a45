#pragma once

// The edit-values skeleton of the complex books (energy objects, primary equipment, devices, device
// functions): the form docked beside the page shows the selected item, and OK checks, applies, saves and
// records one undo record. A form adds its controls and says how they load, compare and apply:
//
//   class TOVLEnergyObjectsEdValueForm final : public TOVLComplexEditValuesForm<TOVLEnergyObject> {
//     void LoadControls() override { edtName->setText(GetItem()->GetName()); ... }
//     bool CheckControls() override { return CheckShortName(edtShortName->text()); }
//     bool ApplyControls() override { ... return changed; }
//   };
//
// OK on a held item, in this order: the undo record is captured (CreateUndoItem); CheckControls may end
// it quietly; ApplyControls puts the changed values into the book's item; the item checks itself
// (Validate); when anything changed the item is saved (it writes its link rows in the same transaction),
// the record is pushed and the page updated (UpdatePageForm); the form-result event gets 1. A refusal of
// a setter, of the check or of the save puts every value of the item back as it was before OK, so nothing
// unsaved and without undo is left for reports and exports to read; the controls keep what was entered
// and the error is shown. Window thread only.

#include "Classifiers/BaseClassifierU.h"
#include "Classifiers/OVLBaseItemListU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Shell/PageFormsU.h"

#include <QList>
#include <QPushButton>
#include <QString>
#include <QTableView>

#include <functional>
#include <memory>

class QFormLayout;
class QGroupBox;
class QLineEdit;
class QToolButton;
class TOVLEnergyObject;
class TOVLItemListModel;
class TOVLPopup;
class TOVLPopupEdit;
class TComplexUndoItem;

// Same entries, order aside.
template <class T>
bool OVLSameEntries(const TOVLBaseItemList<T>& ALeft, const TOVLBaseItemList<T>& ARight) {
  if (ALeft.GetCount() != ARight.GetCount()) return false;
  for (T* item : ALeft)
    if (!ARight.ContainsItem(item)) return false;
  return true;
}

template <class T>
void OVLCopyEntries(const TOVLBaseItemList<T>& ASource, TOVLBaseItemList<T>& ATarget) {
  ATarget.Clear();
  for (T* item : ASource) ATarget.AddItem(item);
}

// Puts AWorking into the item's list when the entries differ; true when they did.
template <class T>
bool OVLApplyEntries(const TOVLBaseItemList<T>& AWorking, TOVLBaseItemList<T>& AnItemList) {
  if (OVLSameEntries(AWorking, AnItemList)) return false;
  OVLCopyEntries(AWorking, AnItemList);
  return true;
}

// Removes the entry at the grid's focused row; false without one.
template <class T>
bool OVLDeleteFocusedEntry(const QTableView* AGrid, TOVLBaseItemList<T>& AList) {
  const QModelIndex current = AGrid->currentIndex();
  if (!current.isValid() || current.row() >= AList.GetCount()) return false;
  AList.Delete(current.row());
  return true;
}

class TComplexEditValuesFormBase : public TCustomEditValuesForm {
  OVL_CLASS(TComplexEditValuesFormBase)
 public:
  // AGroupCaption: the caption of the box around the fields.
  explicit TComplexEditValuesFormBase(const QString& AGroupCaption, QWidget* AParent = nullptr);
  // The popups leave their edits before the widgets go.
  ~TComplexEditValuesFormBase() override;

  // Holds the selection when its item is of the form's class exactly, else nothing; then loads or
  // clears and enables the controls.
  void UpdateControls(const std::shared_ptr<ISelectionData>& ASelection) override;
  const std::shared_ptr<ISelectionData>& GetSelectionData() const { return FSelectionData; }
  bool GetHasSelectedItem() const { return FSelectionData != nullptr; }
  TBaseClassifierItem* GetSelectedItem() const {
    return FSelectionData ? FSelectionData->GetItem() : nullptr;
  }

  // The buttons' handlers; errors are left to the caller (the buttons show them).
  void Confirm();
  void Cancel();

  QPushButton* OkButton() const { return btnOk; }
  QPushButton* CancelButton() const { return btnCancel; }

  // A blank or white-space identifier is refused with "Необходимо задать идентификатор" (shown) and false.
  static bool CheckShortName(const QString& AShortName);

  // The select-or-edit energy object dialog: true with the chosen object. The screens' registration
  // installs the popup-form controller's; without one the forms' energy object buttons do nothing.
  using TEnergyObjectSelector = std::function<bool(QWidget* AOwner, TOVLEnergyObject*& AnEnergyObject)>;
  static void SetEnergyObjectSelector(TEnergyObjectSelector ASelector);

 protected:
  // Enter (either key) in a single-line field presses OK, Esc presses "Отмена", as in a dialog: the
  // panel is no dialog, so its default button is not pressed by Qt itself.
  void keyPressEvent(QKeyEvent* AnEvent) override;
  virtual bool AcceptsItem(const TBaseClassifierItem* AnItem) const = 0;
  // Fills the controls from the held item.
  virtual void LoadControls() = 0;
  // Empties the controls (no item held); the base empties every input control of the box.
  virtual void ClearControls();
  virtual void EnableControls(bool AnEnabled);
  // The record OK pushes; the base records the item's simple values.
  virtual std::unique_ptr<TComplexUndoItem> CreateUndoItem();
  // Before anything is applied; false ends OK with nothing changed (the check showed its message). The
  // base tests the identifier edit, only when it was changed: a blank identifier the item already had
  // is the item's own affair.
  virtual bool CheckControls();
  // Puts the changed values into the item; true when anything changed.
  virtual bool ApplyControls() = 0;
  // Saves the checked item (the base marks it modified, which saves it at once). A failure must leave
  // the database as it was; the item's values are put back by the caller.
  virtual void SaveItem(TBaseClassifierItem* AnItem);
  // Records the saved change; the base pushes the record as it is.
  virtual void PushUndo(std::unique_ptr<TComplexUndoItem> AnUndoItem);
  // "Отмена": working copies go back to the item's values before the controls reload.
  virtual void DiscardChanges() {}
  // After a successful save (the form may rebase its working copies).
  virtual void AfterSave() {}
  // After an item was changed: the page refreshes around the kept selection (turning its filter off when
  // the item no longer passes it), then the form reloads and the commands refresh.
  void UpdatePageForm(const std::shared_ptr<ISelectionData>& ASelection, bool ACheckParent, bool AUpdateTree);

  // The identifier and name edits of the named item; the base checks, loads and applies them.
  void SetNameEdits(QLineEdit* AShortName, QLineEdit* AName);
  void LoadNameEdits();
  // True when either changed (the identifier's setter may refuse the new one).
  bool ApplyNameEdits();

  // The popup becomes the edit's drop-down and is freed with the form; returns the popup.
  TOVLPopup* AttachPopup(TOVLPopup* APopup, TOVLPopupEdit* AnEdit);

  // The installed energy object dialog over the form; false without one or when nothing was chosen.
  bool SelectEnergyObject(TOVLEnergyObject*& AnEnergyObject);

  // A read-only grid of a link list, its add and delete buttons (enabled with the form's controls) and
  // the box that holds the grid with the buttons beside it.
  QTableView* NewListGrid(const QString& AName, TOVLItemListModel* AModel);
  QToolButton* NewListButton(const QString& AName, const QString& AHint, bool AnAdd);
  QWidget* NewListBox(QTableView* AGrid, QToolButton* AnAdd, QToolButton* ADelete);
  // Organisations of AKind not yet in AList, chosen in the organisations dialog, go into AList; then
  // AChanged runs.
  void AddAuthorities(TOVLAuthorityList& AList, bool (*AKind)(const TBaseClassifierItem*),
                      const std::function<void()>& AChanged);

  QFormLayout* FieldsLayout() const { return FFields; }
  // The panel beside the page is narrow and the captions are long: each caption above its field.
  void PutCaptionsAboveFields();
  QGroupBox* GroupBox() const { return grpFields; }

 private:
  void SetSelectionData(const std::shared_ptr<ISelectionData>& AValue);
  void RunGuarded(void (TComplexEditValuesFormBase::*AHandler)());

  std::shared_ptr<ISelectionData> FSelectionData;
  QGroupBox* grpFields;
  QList<TOVLPopup*> FPopups;
  QList<QToolButton*> FListButtons;
  QLineEdit* FShortNameEdit = nullptr;
  QLineEdit* FNameEdit = nullptr;
  QFormLayout* FFields;
  QPushButton* btnOk;
  QPushButton* btnCancel;
};

template <class T>
class TOVLComplexEditValuesForm : public TComplexEditValuesFormBase {
 public:
  using TComplexEditValuesFormBase::TComplexEditValuesFormBase;
  T* GetItem() const { return static_cast<T*>(GetSelectedItem()); }

 protected:
  // A subclass of T is not T's form.
  bool AcceptsItem(const TBaseClassifierItem* AnItem) const override {
    return AnItem && AnItem->ClassType() == T::ClassInfo();
  }
};
