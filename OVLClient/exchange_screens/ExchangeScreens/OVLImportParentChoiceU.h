#pragma once

// The dialog "Выбрать родителя": gives an imported tree item its parent among the stored items of its
// book. The choice is refused when it is the item's own stored counterpart or lies below it (the tree
// would close into a loop), and, for organisations, when the parent's type is set and differs. Accepted,
// the item counts as resolved. The review of objects opens it. Window thread only.

#include "Import/OVLImportItemU.h"

#include <QDialog>

class QLabel;
class TBaseClassifierItem;
class TOVLPopupTreeList;

class TOVLParentChoice final : public QDialog {
 public:
  explicit TOVLParentChoice(TOVLImportItem& AnItem, QWidget* AParent = nullptr);

  // The error that refuses AParent for the item; empty when it may be taken.
  static QString CheckParent(const TOVLImportItem& AnItem, const TBaseClassifierItem* AParent);
  // OK: checks the choice (an error box captioned "Импорт" keeps the dialog open), else applies it.
  bool Apply();
  TOVLPopupTreeList* Tree() const { return FTree; }
  QString LabelText() const;

 private:
  TOVLImportItem& FItem;
  QLabel* lblCaption;
  TOVLPopupTreeList* FTree;
};

// Opens the dialog modally; true when a parent was given.
bool OVLChooseImportParent(TOVLImportItem& AnItem);
