/*
 * Builds named edit controls, ties popups to them, loads a popup without raising its change event,
 * and sets starting column widths. The comparison at the end ranks items for sorting by voltage.
 * These functions keep no state of their own, so each works only on the controls and items passed
 * in.
 */
#include "ClassifierScreens/OVLClassifierScreensFunctionsU.h"

#include "Classifiers/OVLVoltageClassifierU.h"
#include "platform/widgets/OVLItemViews.h"
#include "platform/widgets/OVLPopupEdit.h"

#include <QLineEdit>
#include <QTableView>
#include <QTreeView>

#include <cmath>

QLineEdit* OVLNewLineEdit(QWidget* AParent, const QString& AName) {
  auto* edit = new QLineEdit(AParent);
  edit->setObjectName(AName);
  return edit;
}

TOVLPopupEdit* OVLNewPopupEdit(QWidget* AParent, const QString& AName) {
  auto* edit = new TOVLPopupEdit(AParent);
  edit->setObjectName(AName);
  return edit;
}

TOVLPopup* OVLAttachPopup(TOVLPopup* APopup, TOVLPopupEdit* AnEdit) {
  APopup->AttachToPopupEdit(AnEdit);
  return APopup;
}

void OVLFreePopups(const QList<TOVLPopup*>& APopups) {
  for (TOVLPopup* popup : APopups) {
    popup->DetachFromPopupEdit();
    delete popup;
  }
}

void OVLLoadPopup(TOVLPopup* APopup, TBaseClassifierItem* AnItem) {
  APopup->UpdateControlNoChange();
  // The handler is taken off while the item is set, so filling a form does not pass for a user's
  // choice, and is put back unchanged afterwards.
  const TOVLPopup::TChangeHandler handler = APopup->OnChange();
  APopup->SetOnChange({});
  APopup->SetSelectedItem(AnItem);
  APopup->SetOnChange(handler);
}

void OVLSetDefaultColumnWidths(QAbstractItemView* AView, int AColumnCount) {
  auto width = [](int AColumn) { return AColumn == 0 ? 220 : 120; };
  if (auto* tree = qobject_cast<QTreeView*>(AView)) {
    for (int column = 0; column < AColumnCount; ++column) tree->setColumnWidth(column, width(column));
    OVLFitColumnsToCaptions(tree->header());
  } else if (auto* grid = qobject_cast<QTableView*>(AView)) {
    for (int column = 0; column < AColumnCount; ++column) grid->setColumnWidth(column, width(column));
    OVLFitColumnsToCaptions(grid->horizontalHeader());
  }
}

int OVLVoltageWholePartComparison(const TBaseClassifierItem* ALeft, const TBaseClassifierItem* ARight) {
  auto wholePart = [](const TBaseClassifierItem* AnItem) {
    const auto* voltage = ObjectCast<TOVLVoltageClassifierItem>(AnItem);
    // The fraction is cut, not rounded: 110.9 gives 110, while 0.4 and 0.22 both give 0. An item
    // that is not a voltage also counts as 0.
    return voltage ? std::trunc(voltage->GetVoltageValue()) : 0.0;
  };
  const double left = wholePart(ALeft);
  const double right = wholePart(ARight);
  return left < right ? -1 : (left > right ? 1 : 0);
}
