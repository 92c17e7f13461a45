/*
 * Walks all descendants of a form, picks the outermost editors, fits each into its parent and
 * clears popup edits that still show their object name. A null component is ignored.
 */
#include "Shell/CommonUIFunctionsU.h"

#include "platform/widgets/OVLEditors.h"
#include "platform/widgets/OVLPopupEdit.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLineEdit>

namespace {

// The editors the routine lays out; the parts inside one of them (a popup edit's or combo box's own
// line edit) are not editors of the form.
bool IsLaidOutEditor(const QWidget* AWidget) {
  return qobject_cast<const TOVLPopupEdit*>(AWidget) != nullptr ||
         qobject_cast<const QComboBox*>(AWidget) != nullptr ||
         qobject_cast<const TOVLDateEdit*>(AWidget) != nullptr ||
         qobject_cast<const QLineEdit*>(AWidget) != nullptr;
}

// Climbs from the widget's parent up to, but not including, the form. Spin boxes count as
// containers here although they are not laid out themselves; otherwise their inner line edit would
// be taken for an editor of the form.
bool IsInsideEditor(const QWidget* AWidget, const QWidget* AForm) {
  for (const QWidget* parent = AWidget->parentWidget(); parent != nullptr && parent != AForm;
       parent = parent->parentWidget())
    if (IsLaidOutEditor(parent) || qobject_cast<const QAbstractSpinBox*>(parent) != nullptr) return true;
  return false;
}

void FillParent(QWidget* AnEditor) {
  QWidget* parent = AnEditor->parentWidget();
  if (parent == nullptr) return;
  QLayout* layout = parent->layout();
  // Only a parent without a layout gets a new one with the editor in it. An existing layout keeps
  // its contents and merely receives the margins.
  if (layout == nullptr) {
    layout = new QHBoxLayout(parent);
    layout->addWidget(AnEditor);
  }
  layout->setContentsMargins(10, 3, 3, 3);
}

}  // namespace

void UpdateComponentsLayout(QWidget* AComponent) {
  if (AComponent == nullptr) return;
  for (QWidget* widget : AComponent->findChildren<QWidget*>()) {
    if (!IsLaidOutEditor(widget) || IsInsideEditor(widget, AComponent)) continue;
    FillParent(widget);
    if (auto* popup = qobject_cast<TOVLPopupEdit*>(widget);
        popup != nullptr && popup->Text() == popup->objectName())
      popup->SetText({});
  }
}
