#pragma once

// The review of one kind of sub-card (function, device or complex cards) of an imported event card,
// opened without blocking from the object review of event cards. Value decisions go into the items at
// once, some only where the card's estimation or function allows them; the check marks reach the items
// only through "Сохранить и вернуться на вкладку "Основное"" (or the conflict export). Stored function
// cards missing from the file can be marked for deletion.
//
//   auto* cards = new TOVLViewImportCardsForm(review, onExport, onDelete, onClose, eventItem,
//                                             TOVLFunctionCard::ClassInfo());
//   cards->show();
//
// Window thread only.

#include "ExchangeScreens/OVLImportObjectsReviewU.h"

class TOVLViewImportCardsForm final : public TOVLViewImportCustomForm {
 public:
  using TItemEvent = std::function<void(TOVLImportItem& AnEventCardItem)>;
  using TCloseEvent = std::function<void(TClass ACardClass)>;

  TOVLViewImportCardsForm(QWidget* AParent, TItemEvent AnOnExportConflicts, TItemEvent AnOnDeleteCards,
                          TCloseEvent AnOnClose, TOVLImportItem& AnEventCardItem, TClass ACardClass);
  ~TOVLViewImportCardsForm() override;

  TOVLImportItem& EventCardItem() const { return FEventCardItem; }
  TClass CardClass() const { return FCardClass; }
  QPushButton* DeleteButton() const { return btnDelete; }
  QPushButton* SaveButton() const { return btnSave; }
  QPushButton* CloseButton() const { return btnClose; }

  // A check mark differs from the one at opening (cards marked for deletion not counted).
  bool HasChanges() const;
  // Whether a double click may choose a value of the row in the band.
  bool IsChoiceAllowed(int ARow, int ABand) const;
  void UpdateButtons() override;
  void ValueDoubleClicked(int ARow, int AColumn) override;
  void DeleteCards();
  void SaveAndReturn();
  void ExportConflicts();
  // The window's class name followed by the card class name.
  QString LayoutName() const override;
  void done(int AResult) override;

 protected:
  QList<TOVLImportStatus> ShownStatuses() const override;
  bool RowShown(int ARow) const override;

 private:
  TOVLImportItem& FEventCardItem;
  TClass FCardClass;
  // The check marks as they were at opening.
  TOVLViewImportObjectsDataSource* FKept;
  TItemEvent FOnExportConflicts;
  TItemEvent FOnDeleteCards;
  TCloseEvent FOnClose;
  QPushButton* btnDelete;
  QPushButton* btnSave;
  QPushButton* btnClose;
};
