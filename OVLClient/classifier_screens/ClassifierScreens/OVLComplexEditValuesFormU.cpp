/*
 * Runs the life of a docked edit form: it holds one selected item, fills the controls from it and
 * writes them back on OK. UpdateControls decides whether the item is held, and the other steps
 * test or read that held selection, FSelectionData. Button clicks go through RunGuarded into
 * Confirm or Cancel, which call the virtual steps a concrete form supplies. Confirm keeps two
 * copies of the old state: an undo record for the user and a TItemRollback for a failed save. The
 * name edits, popups and list buttons a form registers are then handled here for it.
 */
#include "ClassifierScreens/OVLComplexEditValuesFormU.h"

#include "ClassifierScreens/OVLClassifierScreensFunctionsU.h"
#include "ClassifierScreens/OVLItemListModelU.h"
#include "Classifiers/OVLBaseNameClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Common/ExceptionsNotifierU.h"
#include "Common/OVLMessagesU.h"
#include "OVLUndoControllerU.h"
#include "Shell/CustomComplexPageFormU.h"
#include "Shell/OVLFunctionsU.h"
#include "Shell/OVLPageFormControllerU.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TComplexEditValuesFormBase, TCustomEditValuesForm)

namespace {

// One selector is shared by every form. It starts as an empty function, which SelectEnergyObject
// tests for before calling, and the local static exists from the first use whatever the start-up
// order.
TComplexEditValuesFormBase::TEnergyObjectSelector& EnergyObjectSelector() {
  static TComplexEditValuesFormBase::TEnergyObjectSelector selector;
  return selector;
}

// Puts the item's values back from a snapshot taken before OK; the values were the item's own, so the
// uniqueness test is not asked again on the way back.
class TItemRollback final {
 public:
  // The snapshot is a clone owned by this object, while the item itself is only pointed to and
  // must outlive it.
  explicit TItemRollback(TBaseClassifierItem* AnItem) : FItem(AnItem), FSnapshot(AnItem->Clone()) {}
  void Restore() {
    // The flag's earlier value is kept and put back on both the normal and the throwing path, so
    // an item that already skipped the test goes on skipping it.
    const bool noCheck = FItem->GetNoUseCheckUniqueConstraint();
    FItem->SetUpdateNoUseCheckUniqueConstraint(true);
    try {
      FItem->Assign(*FSnapshot);
    } catch (...) {
      FItem->SetUpdateNoUseCheckUniqueConstraint(noCheck);
      throw;
    }
    FItem->SetUpdateNoUseCheckUniqueConstraint(noCheck);
  }

 private:
  TBaseClassifierItem* FItem;
  std::unique_ptr<TBaseClassifierItem> FSnapshot;
};

}  // namespace

TComplexEditValuesFormBase::TComplexEditValuesFormBase(const QString& AGroupCaption, QWidget* AParent)
    : TCustomEditValuesForm(AParent) {
  auto* layout = new QVBoxLayout(this);
  grpFields = new QGroupBox(AGroupCaption, this);
  grpFields->setObjectName(u"grpFields"_s);
  FFields = new QFormLayout(grpFields);
  FFields->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  FFields->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The fields scroll when the panel is narrower or lower than they are; the buttons stay in sight.
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(u"sbxFields"_s);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setWidget(grpFields);
  layout->addWidget(scroll, 1);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  btnOk = new QPushButton(u"OK"_s, this);
  btnOk->setObjectName(u"btnOk"_s);
  btnOk->setDefault(true);
  btnOk->setAutoDefault(true);
  btnCancel = new QPushButton(u"Отмена"_s, this);
  btnCancel->setObjectName(u"btnCancel"_s);
  btnCancel->setShortcut(QKeySequence(Qt::Key_Escape));
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  layout->addLayout(buttons);
  // Both clicks pass through RunGuarded because an exception must not travel out through Qt's
  // signal dispatch. Code that calls Confirm or Cancel directly gets the exception itself.
  connect(btnOk, &QPushButton::clicked, this, [this] { RunGuarded(&TComplexEditValuesFormBase::Confirm); });
  connect(btnCancel, &QPushButton::clicked, this,
          [this] { RunGuarded(&TComplexEditValuesFormBase::Cancel); });
}

TComplexEditValuesFormBase::~TComplexEditValuesFormBase() { OVLFreePopups(FPopups); }

void TComplexEditValuesFormBase::SetEnergyObjectSelector(TEnergyObjectSelector ASelector) {
  EnergyObjectSelector() = std::move(ASelector);
}

bool TComplexEditValuesFormBase::SelectEnergyObject(TOVLEnergyObject*& AnEnergyObject) {
  // The result is cleared first, so a caller never sees a stale object after false. True needs
  // both the dialog's consent and a non-null object.
  AnEnergyObject = nullptr;
  if (!EnergyObjectSelector()) return false;
  // Pending events are handled here, so other handlers may run before the dialog opens.
  QApplication::processEvents();
  return EnergyObjectSelector()(this, AnEnergyObject) && AnEnergyObject;
}

QTableView* TComplexEditValuesFormBase::NewListGrid(const QString& AName, TOVLItemListModel* AModel) {
  auto* grid = new QTableView(this);
  grid->setObjectName(AName);
  grid->setModel(AModel);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  // One selected row at a time suits OVLDeleteFocusedEntry, which removes just the entry at the
  // current row.
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->verticalHeader()->hide();
  grid->horizontalHeader()->setStretchLastSection(true);
  grid->setMinimumHeight(80);
  grid->setMaximumHeight(120);
  return grid;
}

QToolButton* TComplexEditValuesFormBase::NewListButton(const QString& AName, const QString& AHint,
                                                       bool AnAdd) {
  auto* button = new QToolButton(this);
  button->setObjectName(AName);
  button->setToolTip(AHint);
  // The text stands in when the icon theme has no such icon.
  button->setIcon(QIcon::fromTheme(AnAdd ? u"list-add"_s : u"list-remove"_s));
  button->setText(AnAdd ? u"+"_s : u"−"_s);
  // Registration here is what lets EnableControls switch the button together with the form.
  FListButtons.append(button);
  return button;
}

QWidget* TComplexEditValuesFormBase::NewListBox(QTableView* AGrid, QToolButton* AnAdd, QToolButton* ADelete) {
  auto* box = new QWidget(this);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(AGrid, 1);
  auto* buttons = new QVBoxLayout();
  buttons->addWidget(AnAdd);
  buttons->addWidget(ADelete);
  buttons->addStretch();
  row->addLayout(buttons);
  return box;
}

void TComplexEditValuesFormBase::AddAuthorities(TOVLAuthorityList& AList,
                                                bool (*AKind)(const TBaseClassifierItem*),
                                                const std::function<void()>& AChanged) {
  if (!GetHasSelectedItem()) return;
  // The filter leaves out organisations already in AList, so no duplicate is offered. The cast is
  // unchecked, so AKind must accept nothing but organisations. AList is captured by reference and
  // has to live as long as the callbacks are in use.
  AddOrganizationsToAuthority(
      this,
      [&AList, AKind](TBaseClassifierItem* AnItem) { return AKind(AnItem) && !AList.ContainsItem(AnItem); },
      [&AList](TBaseClassifierItem* AnItem) { AList.AddItem(static_cast<TOVLOrganization*>(AnItem)); },
      AChanged);
}

TOVLPopup* TComplexEditValuesFormBase::AttachPopup(TOVLPopup* APopup, TOVLPopupEdit* AnEdit) {
  FPopups.append(OVLAttachPopup(APopup, AnEdit));
  return APopup;
}

// An error leaving a button handler is logged and shown by the application's handler.
void TComplexEditValuesFormBase::RunGuarded(void (TComplexEditValuesFormBase::*AHandler)()) {
  try {
    (this->*AHandler)();
  } catch (...) {
    TApplicationExceptions::HandleCurrentException();
  }
}

bool TComplexEditValuesFormBase::CheckShortName(const QString& AShortName) {
  // Trimming serves the test only: "  " is refused, while " A1 " passes and keeps its spaces.
  if (!AShortName.trimmed().isEmpty()) return true;
  OVLShowErrorMessage(u"Необходимо задать идентификатор"_s);
  return false;
}

void TComplexEditValuesFormBase::SetNameEdits(QLineEdit* AShortName, QLineEdit* AName) {
  FShortNameEdit = AShortName;
  FNameEdit = AName;
}

// An untouched edit passes without a test, as does a form with no identifier edit or an item that
// has no names. For example, "A1" changed to "  " goes to CheckShortName and is refused, but an
// item loaded with "" and left alone can still have its name edited.
bool TComplexEditValuesFormBase::CheckControls() {
  const auto* item = ObjectCast<TBaseNameClassifierItem>(GetSelectedItem());
  return !FShortNameEdit || !item || FShortNameEdit->text() == item->GetShortName() ||
         CheckShortName(FShortNameEdit->text());
}

void TComplexEditValuesFormBase::LoadNameEdits() {
  const auto* item = ObjectCast<TBaseNameClassifierItem>(GetSelectedItem());
  if (!item) return;
  if (FShortNameEdit) FShortNameEdit->setText(item->GetShortName());
  if (FNameEdit) FNameEdit->setText(item->GetName());
}

// Each setter is called only for a text that differs, so unchanged values cause neither a
// uniqueness test nor a save. The identifier goes first; if its setter throws, the name is not
// reached and Confirm restores the item.
bool TComplexEditValuesFormBase::ApplyNameEdits() {
  auto* item = ObjectCast<TBaseNameClassifierItem>(GetSelectedItem());
  if (!item) return false;
  bool changed = false;
  if (FShortNameEdit && FShortNameEdit->text() != item->GetShortName()) {
    item->SetShortName(FShortNameEdit->text());
    changed = true;
  }
  if (FNameEdit && FNameEdit->text() != item->GetName()) {
    item->SetName(FNameEdit->text());
    changed = true;
  }
  return changed;
}

void TComplexEditValuesFormBase::SetSelectionData(const std::shared_ptr<ISelectionData>& AValue) {
  // The conditional builds a new pointer before the assignment, so Cancel may pass FSelectionData
  // itself. An item of the wrong class counts as no selection.
  FSelectionData = AValue && AcceptsItem(AValue->GetItem()) ? AValue : nullptr;
}

void TComplexEditValuesFormBase::UpdateControls(const std::shared_ptr<ISelectionData>& ASelection) {
  SetSelectionData(ASelection);
  // Enabling comes before loading, so a form's LoadControls can still disable single controls to
  // suit the item.
  EnableControls(GetHasSelectedItem());
  if (GetHasSelectedItem())
    LoadControls();
  else
    ClearControls();
}

void TComplexEditValuesFormBase::ClearControls() { OVLClearInputControls(grpFields); }

void TComplexEditValuesFormBase::EnableControls(bool AnEnabled) {
  OVLEnableInputControls(grpFields, AnEnabled);
  btnOk->setEnabled(AnEnabled);
  btnCancel->setEnabled(AnEnabled);
  for (QToolButton* button : FListButtons) button->setEnabled(AnEnabled);
}

void TComplexEditValuesFormBase::SaveItem(TBaseClassifierItem* AnItem) { AnItem->SetModified(true); }

void TComplexEditValuesFormBase::PushUndo(std::unique_ptr<TComplexUndoItem> AnUndoItem) {
  OVLUndoController()->AddComplexUndoAction(std::move(AnUndoItem));
}

std::unique_ptr<TComplexUndoItem> TComplexEditValuesFormBase::CreateUndoItem() {
  return std::make_unique<TComplexUndoItem>(GetSelectedItem());
}

// Example: the name "A" is edited to "B" and Validate throws. The item goes back to "A", the edit
// still shows "B", the undo record is freed, and no form result is raised.
void TComplexEditValuesFormBase::Confirm() {
  TBaseClassifierItem* item = GetSelectedItem();
  if (!item) throw std::logic_error("TOVLComplexEditValuesForm.Confirm: no item is shown");
  // The record must be made while the item still has its old values. It is simply dropped when the
  // check refuses or nothing changes.
  std::unique_ptr<TComplexUndoItem> undoItem = CreateUndoItem();
  if (!CheckControls()) return;
  // Taken after the check, which changes nothing by contract, and before the first setter can
  // touch the item.
  TItemRollback rollback(item);
  bool changed = false;
  try {
    changed = ApplyControls();
    // Validation runs even when no value changed, so OK on an item that is already invalid reports
    // the error and does not close quietly.
    item->Validate();
    if (changed) SaveItem(item);
  } catch (...) {
    rollback.Restore();
    // The error goes on to the caller after the values are back; for a click that is RunGuarded,
    // which shows it.
    throw;
  }
  // This part stands outside the try block: the item is saved by now, so a later error must not
  // put the old values back. The undo record is pushed only for a change that was really saved.
  if (changed) {
    PushUndo(std::move(undoItem));
    AfterSave();
    UpdatePageForm(FSelectionData, true, true);
  }
  // An OK without changes also ends with 1, but leaves no undo record and no page refresh.
  RaiseOnFormResult(1);
}

void TComplexEditValuesFormBase::keyPressEvent(QKeyEvent* AnEvent) {
  // The focused widget must lie inside this form, so Enter typed elsewhere does not press OK. Esc
  // needs no such test, but counts only without modifiers.
  const int key = AnEvent->key();
  QWidget* focused = QApplication::focusWidget();
  // Lists and memos keep Enter for themselves; these pass it on unused.
  const bool singleLine = focused && isAncestorOf(focused) &&
                          (qobject_cast<QLineEdit*>(focused) || qobject_cast<QAbstractSpinBox*>(focused) ||
                           qobject_cast<QComboBox*>(focused));
  QPushButton* button = nullptr;
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && singleLine)
    button = btnOk;
  else if (key == Qt::Key_Escape && AnEvent->modifiers() == Qt::NoModifier)
    button = btnCancel;
  // With the button hidden or disabled, as when no item is held, the key goes on to the base
  // class.
  if (button && button->isVisible() && button->isEnabled()) {
    button->click();
    AnEvent->accept();
    return;
  }
  TCustomEditValuesForm::keyPressEvent(AnEvent);
}

// Working copies are reset before UpdateControls, since LoadControls may read them. Without an
// item the controls are just cleared, and the result 0 is raised in either case.
void TComplexEditValuesFormBase::Cancel() {
  if (GetHasSelectedItem()) DiscardChanges();
  UpdateControls(FSelectionData);
  RaiseOnFormResult(0);
}

void TComplexEditValuesFormBase::UpdatePageForm(const std::shared_ptr<ISelectionData>& ASelection,
                                                bool ACheckParent, bool AUpdateTree) {
  TOVLPageFormController* controller = OVLPageFormController();
  // The cast also gives null when there is no active page, so that case takes the path below.
  if (dynamic_cast<TCustomComplexPageForm*>(controller->GetActivePage())) {
    OVLUpdateComplexPageForm(this, ASelection, ACheckParent, AUpdateTree);
    return;
  }
  // Shown without its page (a test, a window of its own): only the form and the commands follow.
  UpdateControls(ASelection);
  controller->RefreshCommands();
}

void TComplexEditValuesFormBase::PutCaptionsAboveFields() {
  FFields->setRowWrapPolicy(QFormLayout::WrapAllRows);
  FFields->setLabelAlignment(Qt::AlignLeft);
}
