#pragma once

// Small pieces the edit forms and filter panels of the complex books share: named controls, popups
// attached to their edits, loading a popup from an item and taking a changed choice back.

#include "Shell/Popup/OVLPopupFormU.h"

#include <QString>

#include <functional>

class QAbstractItemView;
class QLineEdit;
class QWidget;
class TOVLPopupEdit;

QLineEdit* OVLNewLineEdit(QWidget* AParent, const QString& AName);
TOVLPopupEdit* OVLNewPopupEdit(QWidget* AParent, const QString& AName);
// The popup becomes the edit's drop-down; returns the popup.
TOVLPopup* OVLAttachPopup(TOVLPopup* APopup, TOVLPopupEdit* AnEdit);
// Each popup leaves its edit and is freed (a popup freed with its edit's frame would reach for the edit
// while the edit is being destroyed).
void OVLFreePopups(const QList<TOVLPopup*>& APopups);
// Reloads the popup's list from its book (without the change event) and chooses AnItem (none: nothing).
void OVLLoadPopup(TOVLPopup* APopup, TBaseClassifierItem* AnItem);

// The widths a view starts with before its stored layout, if any, is restored: the identifier column
// wide enough for the names of the deepest nodes.
void OVLSetDefaultColumnWidths(QAbstractItemView* AView, int AColumnCount);

// Voltages ascending by the whole part of their value; 110 and 110.5 rank equal.
int OVLVoltageWholePartComparison(const TBaseClassifierItem* ALeft, const TBaseClassifierItem* ARight);

// Calls ASetter with the popup's choice (none when nothing is chosen) when it differs from ACurrent;
// true when it did.
template <class T>
bool OVLApplyPopup(TOVLPopup* APopup, const T* ACurrent, const std::function<void(T*)>& ASetter) {
  T* chosen = static_cast<T*>(APopup->GetSelectedItem());
  if (chosen == ACurrent) return false;
  ASetter(chosen);
  return true;
}
