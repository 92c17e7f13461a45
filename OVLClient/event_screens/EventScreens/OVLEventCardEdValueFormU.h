#pragma once

// The modal editor of one event card: create, copy, edit or view. It works on working copies of the
// function cards, short circuits, device and complex cards and attachments, and writes them back in one
// transaction on "OK" or "Применить". The event card commands drive it:
//
//   TOVLEventCardEdValueForm editor(nullptr, card, /*copy attachments*/ false, /*new*/ true);
//   editor.SetCanEditCard(lockTaken);
//   editor.RegisterFuncCard([&](TFuncCardMod* ACopy) { ... });   // copy command, before exec()
//   int result = editor.exec();                                   // mrOk, mrCancel or mrClose
//   if (result == TOVLEventCardEdValueForm::mrOk || editor.WasApplied()) ...
//
// Window thread only.

#include <QDialog>

#include <functional>

class TFuncCardMod;
class TOVLEventCard;

class TOVLEventCardEdValueForm : public QDialog {
  Q_OBJECT
 public:
  // The modal results the commands read from exec().
  enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrClose = 8 };

  // The card is required (std::logic_error). Create: (card, false, true); edit: (card, false, false);
  // copy: (clone, true, true).
  TOVLEventCardEdValueForm(QWidget* AnOwner, TOVLEventCard* AnEventCard, bool ACopyAttachmentsMode,
                           bool AForCreateNew);
  ~TOVLEventCardEdValueForm() override;

  // False: read-only view, "OK" and "Применить" disabled and nothing saved.
  void SetCanEditCard(bool AValue);
  bool CanEditCard() const { return FCanEditCard; }
  // True after a successful "Применить".
  bool WasApplied() const { return FWasApplied; }
  // Adds one new function card, filled by AFill, to the table of its repeated flag.
  TFuncCardMod* RegisterFuncCard(const std::function<void(TFuncCardMod*)>& AFill);

  TOVLEventCard* EventCard() const { return FOriginalItem; }

 private:
  TOVLEventCard* FOriginalItem;
  bool FCopyAttachmentsMode;
  bool FForCreateNew;
  bool FCanEditCard = true;
  bool FWasApplied = false;
};
