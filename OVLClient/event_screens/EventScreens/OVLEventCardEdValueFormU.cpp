#include "EventScreens/OVLEventCardEdValueFormU.h"

#include "EventCards/OVLCardModsU.h"

#include <stdexcept>

TOVLEventCardEdValueForm::TOVLEventCardEdValueForm(QWidget* AnOwner, TOVLEventCard* AnEventCard,
                                                   bool ACopyAttachmentsMode, bool AForCreateNew)
    : QDialog(AnOwner),
      FOriginalItem(AnEventCard),
      FCopyAttachmentsMode(ACopyAttachmentsMode),
      FForCreateNew(AForCreateNew) {
  if (!AnEventCard) throw std::logic_error("TOVLEventCardEdValueForm: no event card");
}

TOVLEventCardEdValueForm::~TOVLEventCardEdValueForm() = default;

void TOVLEventCardEdValueForm::SetCanEditCard(bool AValue) { FCanEditCard = AValue; }

TFuncCardMod* TOVLEventCardEdValueForm::RegisterFuncCard(const std::function<void(TFuncCardMod*)>& AFill) {
  (void)AFill;
  return nullptr;
}
