/*
 * Builds a filter panel from a list of field descriptions and keeps its popup selections between
 * uses. The constructor makes one control per description and files it under the field's name, so
 * names must be unique. A user's change runs FieldChanged, which stores the popup selections in
 * the shared filter state service and then marks the filter as changed. DoUpdateFilterControls
 * goes the other way: it clears everything, then restores the stored selections or applies the
 * user defaults. Resets are kept from looking like user changes by different means for each kind
 * of field.
 */
#include "ClassifierScreens/OVLComplexFilterFormU.h"

#include "ClassifierScreens/OVLClassifierScreensFunctionsU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Shell/Popup/OVLPopupCheckGridFormU.h"
#include "Shell/Popup/OVLPopupCheckTreeListFormU.h"
#include "platform/widgets/OVLPopupEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TOVLComplexFilterForm, TCustomComplexFilterForm)

std::function<TOVLPopup*(QWidget*)> OVLCheckTreePopup(TClass ABookClass,
                                                      bool (*AKeep)(const TBaseClassifierItem*)) {
  // The book is looked up when the popup is made, not when the factory is. It has to be a
  // hierarchy book, or the cast yields null; a null AKeep lets every item through.
  return [ABookClass, AKeep](QWidget* AOwner) -> TOVLPopup* {
    return new TOVLPopupCheckTreeList(
        AOwner, dynamic_cast<TBaseHierarchyClassifier*>(ClassifiersController()->Get(ABookClass)),
        [AKeep](TBaseHierarchyClassifierItem* AnItem) { return !AKeep || AKeep(AnItem); }, {}, {});
  };
}

std::function<TOVLPopup*(QWidget*)> OVLCheckGridPopup(TClass ABookClass) {
  // The flat counterpart of the tree factory, with the same late lookup of the book.
  return [ABookClass](QWidget* AOwner) -> TOVLPopup* {
    return new TOVLPopupCheckGrid(AOwner, ClassifiersController()->Get(ABookClass), {}, false,
                                  OVLSimpleComparison);
  };
}

TOVLComplexFilterForm::TOVLComplexFilterForm(QList<TOVLFilterField> AFields, QWidget* AParent)
    : TCustomComplexFilterForm(AParent), FFields(std::move(AFields)) {
  auto* layout = new QHBoxLayout(this);
  auto* grid = new QGridLayout();
  layout->addLayout(grid, 1);
  // Two columns of label and field, filled row by row.
  for (int i = 0; i < FFields.size(); ++i) {
    const TOVLFilterField& field = FFields[i];
    // Field 3 gets row 1 and column 2, so its label stands in column 2 and its control in column
    // 3; field 4 starts row 2 at column 0.
    const int row = i / 2;
    const int column = (i % 2) * 2;
    QWidget* control = nullptr;
    switch (field.Kind) {
      case TOVLFilterField::Text: {
        QLineEdit* edit = OVLNewLineEdit(this, field.Name);
        connect(edit, &QLineEdit::textChanged, this, [this] { FieldChanged(); });
        control = edit;
        break;
      }
      case TOVLFilterField::Popup: {
        TOVLPopupEdit* edit = OVLNewPopupEdit(this, field.Name);
        TOVLPopup* popup = OVLAttachPopup(field.CreatePopup(this), edit);
        // The handler is set after the popup is attached to its edit, and DoResetFilterFields
        // takes it off while clearing.
        popup->SetOnChange([this](TOVLPopup*) { FieldChanged(); });
        FPopups.insert(field.Name, popup);
        control = edit;
        break;
      }
      case TOVLFilterField::Check: {
        auto* box = new QCheckBox(field.Label, this);
        box->setObjectName(field.Name);
        box->setChecked(field.ResetChecked);
        // The clicked signal comes from the user's action and not from setChecked, so resetting
        // the box does not count as a change. The text edit's textChanged has no such distinction.
        connect(box, &QCheckBox::clicked, this, [this] { FieldChanged(); });
        control = box;
        break;
      }
      case TOVLFilterField::Widget:
        // The factory must return a widget, since it is used at once. Its changes are not
        // connected to FieldChanged, and it is left alone by the reset.
        control = field.CreateWidget(this);
        control->setObjectName(field.Name);
        break;
    }
    if (field.Kind != TOVLFilterField::Check) control->setMinimumWidth(160);
    FControls.insert(field.Name, control);
    // A check box carries its own caption, so it takes both the label and the field column.
    if (field.Kind == TOVLFilterField::Check) {
      grid->addWidget(control, row, column, 1, 2);
    } else {
      auto* label = new QLabel(field.Label, this);
      label->setBuddy(control);
      grid->addWidget(label, row, column);
      grid->addWidget(control, row, column + 1);
    }
  }
  // Only the field columns, 1 and 3, share the spare width; the labels keep their natural size.
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  auto* buttons = new QVBoxLayout();
  btnOk = new QToolButton(this);
  btnOk->setObjectName(u"btnOk"_s);
  btnOk->setText(u"Применить фильтр"_s);
  btnOk->setToolTip(OVLApplyFilterHint());
  btnOk->setCheckable(true);
  btnOk->setToolButtonStyle(Qt::ToolButtonTextOnly);
  btnClear = new QToolButton(this);
  btnClear->setObjectName(u"btnClear"_s);
  btnClear->setText(u"Очистить фильтр"_s);
  pnlIndicator = new QWidget(this);
  pnlIndicator->setObjectName(u"pnlIndicator"_s);
  buttons->addWidget(btnOk);
  buttons->addWidget(btnClear);
  buttons->addWidget(pnlIndicator);
  buttons->addStretch();
  layout->addLayout(buttons);
  connect(btnOk, &QToolButton::clicked, this, [this] { OnButtonOkClick(btnOk); });
  // The clear handler is given btnOk too, because that is the checkable button showing whether the
  // filter is applied.
  connect(btnClear, &QToolButton::clicked, this, [this] { OnButtonClearClick(btnOk); });
}

TOVLComplexFilterForm::~TOVLComplexFilterForm() { OVLFreePopups(FPopups.values()); }

QLineEdit* TOVLComplexFilterForm::TextEdit(const QString& AName) const {
  // Gives null for an unknown name and for a field of another kind, so TextOf and IsChecked fall
  // back to an empty text and false.
  return qobject_cast<QLineEdit*>(FControls.value(AName));
}

TOVLPopup* TOVLComplexFilterForm::Popup(const QString& AName) const { return FPopups.value(AName); }

QCheckBox* TOVLComplexFilterForm::CheckBox(const QString& AName) const {
  return qobject_cast<QCheckBox*>(FControls.value(AName));
}

QString TOVLComplexFilterForm::TextOf(const QString& AName) const {
  QLineEdit* edit = TextEdit(AName);
  return edit ? edit->text() : QString();
}

bool TOVLComplexFilterForm::IsChecked(const QString& AName) const {
  QCheckBox* box = CheckBox(AName);
  return box && box->isChecked();
}

const TOVLSelectedItems& TOVLComplexFilterForm::SelectionOf(const QString& AName) const {
  // The static list gives the returned reference something lasting to point at when the popup or
  // its selection is missing, so callers need no null test.
  static const TOVLSelectedItems empty;
  TOVLPopup* popup = Popup(AName);
  const TOVLSelectedItems* items = popup ? popup->GetSelectedItems() : nullptr;
  return items ? *items : empty;
}

void TOVLComplexFilterForm::FieldChanged() {
  // Changes made by code stop here, before they can overwrite the stored selections or mark the
  // filter.
  if (FQuiet || !GetCanRaiseOnChange()) return;
  StoreFilterState();
  VisualFilterOn(btnOk);
}

// Every remembered popup is written, not just the changed one. ListCount as the StateList marks a
// popup whose selection is not kept.
void TOVLComplexFilterForm::StoreFilterState() {
  for (const TOVLFilterField& field : FFields)
    if (field.Kind == TOVLFilterField::Popup && field.StateList != TFilterStateService::ListCount)
      FilterStateService()->Set(field.StateList, SelectionOf(field.Name));
}

void TOVLComplexFilterForm::RestoreFilterState() {
  QList<const TOVLFilterField*> remembered;
  for (const TOVLFilterField& field : FFields)
    if (field.Kind == TOVLFilterField::Popup && field.StateList != TFilterStateService::ListCount)
      remembered << &field;
  // Popups are restored by RestoreOrder, for those whose content depends on another's selection.
  // Equal orders keep the order of the fields: orders 2, 1, 1 restore the second field, the third,
  // then the first.
  std::stable_sort(remembered.begin(), remembered.end(),
                   [](const TOVLFilterField* ALeft, const TOVLFilterField* ARight) {
                     return ALeft->RestoreOrder < ARight->RestoreOrder;
                   });
  for (const TOVLFilterField* field : remembered) {
    TOVLPopup* popup = Popup(field->Name);
    const TFilterStateService::TItemList& items = FilterStateService()->Get(field->StateList);
    // The setter is reached through the concrete popup class, so a remembered popup must be one of
    // these two kinds to get its selection back.
    if (auto* tree = qobject_cast<TOVLPopupCheckTreeList*>(popup)) {
      tree->SetSelectedItems(&items);
    } else if (auto* grid = qobject_cast<TOVLPopupCheckGrid*>(popup)) {
      grid->SetSelectedItems(&items);
    }
  }
}

void TOVLComplexFilterForm::SelectBranch(const QString& AName, TBaseClassifierItem* AnItem) {
  // A null item, an unknown name or a popup that is no check tree is passed over without effect.
  if (auto* tree = qobject_cast<TOVLPopupCheckTreeList*>(Popup(AName)); tree && AnItem)
    tree->SelectBranch(AnItem);
}

void TOVLComplexFilterForm::DoUpdateFilterControls() {
  // Storing is turned off before anything is cleared, because emptying a text edit can reach
  // FieldChanged, which would store selections that are just being reset.
  FilterStateService()->SetAllowStore(false);
  for (TOVLPopup* popup : FPopups) popup->UpdateControlNoChange();
  DoResetFilterFields();
  ResetFilter();
  btnOk->setChecked(false);
  btnOk->setToolTip(OVLApplyFilterHint());
  // The restore comes last, since an earlier one would be wiped by the reset. User defaults apply
  // only when the service reports that it restored nothing.
  if (!FilterStateService()->RestoreFilterState([this] { RestoreFilterState(); })) ApplyUserDefaults();
}

void TOVLComplexFilterForm::DoResetFilterFields() {
  for (const TOVLFilterField& field : FFields) {
    switch (field.Kind) {
      case TOVLFilterField::Text:
        // Clearing a non-empty edit emits textChanged, so FQuiet or the base's change flag has to
        // hold the event back.
        TextEdit(field.Name)->clear();
        break;
      case TOVLFilterField::Popup: {
        TOVLPopup* popup = Popup(field.Name);
        // The handler is set aside while the selection is cleared and then put back, so a popup's
        // reset never reaches FieldChanged.
        const TOVLPopup::TChangeHandler handler = popup->OnChange();
        popup->SetOnChange({});
        popup->ClearSelection();
        popup->SetOnChange(handler);
        break;
      }
      case TOVLFilterField::Check:
        // The box returns to its own default, which may be checked, and not simply to unchecked.
        CheckBox(field.Name)->setChecked(field.ResetChecked);
        break;
      case TOVLFilterField::Widget:
        break;
    }
  }
}

void TOVLComplexFilterForm::hideEvent(QHideEvent* AnEvent) {
  FilterStateService()->SetAllowStore(false);
  // A hidden panel resets without applying anything.
  FQuiet = true;
  // With FQuiet set, FieldChanged returns before storing, so the emptied popups do not replace the
  // remembered selections that the next DoUpdateFilterControls asks for.
  DoResetFilterFields();
  FQuiet = false;
  TCustomComplexFilterForm::hideEvent(AnEvent);
}
