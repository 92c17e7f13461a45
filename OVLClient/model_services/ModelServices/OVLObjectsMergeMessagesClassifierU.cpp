/*
 * Supplies the captions and error texts of the merge dialog for three books, keyed by the class of
 * the book. DoStartup builds one message object per book and passes it to AddMessage, which files
 * a raw pointer in the hash and the object itself in the owning vector. GetMessage answers from
 * the hash alone, so a class without a message yields nullptr.
 */
#include "ModelServices/OVLObjectsMergeMessagesClassifierU.h"

#include "Classifiers/OVLPanelNameClassifierU.h"
#include "Classifiers/OVLSecondEquipmentNameClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentTypeClassifierU.h"

using namespace Qt::StringLiterals;

namespace {

class TOVLObjectMergeMessage final : public TOVLBaseObjectMergeMessage {
 public:
  // Texts go by position: form caption, group caption, main item, merged item, the error for a
  // missing choice, the error for two equal choices. value() gives an empty string past the end,
  // so a short list leaves blank texts instead of failing.
  TOVLObjectMergeMessage(TClass AServicedClass, QStringList ATexts) : FServicedClass(AServicedClass) {
    FFormCaption = ATexts.value(0);
    FGroupCaption = ATexts.value(1);
    FObject1Caption = ATexts.value(2);
    FObject2Caption = ATexts.value(3);
    FMustSelectedError = ATexts.value(4);
    FMustBeDifferentError = ATexts.value(5);
  }
  TClass GetServicedClass() const override { return FServicedClass; }

 private:
  TClass FServicedClass;
};

}  // namespace

OVL_DEFINE_CLASS(TOVLObjectMergeMessagesClassifier, TBaseSingleton)
TOVLObjectMergeMessagesClassifier* OVLObjectMergeMessagesClassifier() {
  return TOVLObjectMergeMessagesClassifier::Instance();
}

const TOVLBaseObjectMergeMessage* TOVLObjectMergeMessagesClassifier::GetMessage(TClass AServicedClass) const {
  return FMessages.value(AServicedClass, nullptr);
}

void TOVLObjectMergeMessagesClassifier::AddMessage(std::unique_ptr<TOVLBaseObjectMergeMessage> AMessage) {
  if (!AMessage) return;
  // The raw pointer has to be read before the move below empties AMessage. A message replaced here
  // stays in FOwned, so pointers given out earlier remain valid.
  FMessages.insert(AMessage->GetServicedClass(), AMessage.get());
  FOwned.push_back(std::move(AMessage));
}

void TOVLObjectMergeMessagesClassifier::DoStartup() {
  if (!FMessages.isEmpty()) return;  // the start hook may run twice
  AddMessage(std::make_unique<TOVLObjectMergeMessage>(
      TOVLPanelNames::ClassInfo(),
      QStringList{u"Объединение заводских наименований устройств VOR"_s,
                  u"Заводские наименования устройств VOR"_s,
                  u"Основное заводское наименование устройства VOR"_s,
                  u"Объединяемое заводское наименование устройства VOR"_s,
                  u"Должны быть выбраны оба заводских наименований устройств VOR"_s,
                  u"Должны быть выбраны два разных заводских наименований устройств VOR"_s}));
  AddMessage(std::make_unique<TOVLObjectMergeMessage>(
      TOVLSecondEquipmentNames::ClassInfo(),
      QStringList{u"Объединение стандартных функций VOR"_s, u"Стандартные функций VOR"_s,
                  u"Основная стандартная функция VOR"_s, u"Объединяемая стандартная функция VOR"_s,
                  u"Должны быть выбраны обе стандартных функций VOR"_s,
                  u"Должны быть выбраны две разные стандартные функции VOR"_s}));
  AddMessage(std::make_unique<TOVLObjectMergeMessage>(
      TOVLSecondEquipmentTypeClassifier::ClassInfo(),
      QStringList{u"Объединение комплексов устройств VOR"_s, u"Комплексы устройств VOR"_s,
                  u"Основное наименование комплекса"_s, u"Объединяемое наименование комплекса"_s,
                  u"Должны быть выбраны оба комплекса устройств VOR"_s,
                  u"Должны быть выбраны два разных комплекса"_s}));
}
