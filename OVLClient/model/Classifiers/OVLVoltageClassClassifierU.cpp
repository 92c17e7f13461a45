/*
 * Holds a fixed table of voltage ranges and turns it into the items of the registered book.
 * FillDefaultValues copies each range into a new item, and the item derives its text from its two
 * bounds. The last range, with both bounds 0, stands for equipment without a voltage and is what
 * GetUndefinedVoltageClassItem looks for.
 */
#include "Classifiers/OVLVoltageClassClassifierU.h"

namespace {
struct TVoltageClassRange {
  double Min;
  double Max;
};
constexpr TVoltageClassRange KDefaultClasses[] = {{3, 35},    {110, 220},  {330, 330},
                                                  {500, 500}, {750, 1150}, {0, 0}};
}  // namespace

OVL_DEFINE_CLASS(TOVLVoltageClassClassifierItem, TBaseClassifierItem)

QString TOVLVoltageClassClassifierItem::ConvertToString() const {
  if (FMinVoltage != FMaxVoltage)
    return OVLNumberToText(FMinVoltage) + u'-' + OVLNumberToText(FMaxVoltage) + QStringLiteral(" кВ");
  if (FMaxVoltage <= 0) return QStringLiteral("Без класса напряжения");
  return OVLNumberToText(FMaxVoltage) + QStringLiteral(" кВ");
}

QString TOVLVoltageClassClassifierItem::GetItemName() const { return QStringLiteral("Уровень напряжения"); }

OVL_DEFINE_CLASS(TOVLVoltageClassClassifier, TBaseClassifier)

QString TOVLVoltageClassClassifier::GetClassifierName() const { return QStringLiteral("Уровни напряжения"); }

QString TOVLVoltageClassClassifier::GetItemHintPart() const { return QStringLiteral("уровень напряжения"); }

void TOVLVoltageClassClassifier::FillDefaultValues() {
  // Being static, it looks the book up in the controller and does nothing when there is none. The
  // book is not emptied first, so each call appends the whole table again.
  auto* book = ClassifiersController()->Get<TOVLVoltageClassClassifier>();
  if (!book) return;
  for (const TVoltageClassRange& range : KDefaultClasses) {
    auto* item = static_cast<TOVLVoltageClassClassifierItem*>(book->Add());
    item->SetMinVoltage(range.Min);
    item->SetMaxVoltage(range.Max);
  }
}

// Comparing doubles exactly works here because the bounds are stored as the table gives them,
// never calculated.
TOVLVoltageClassClassifierItem* TOVLVoltageClassClassifier::GetUndefinedVoltageClassItem() const {
  for (int i = 0; i < GetItemCount(); ++i)
    if (GetItem(i)->GetMaxVoltage() == 0 && GetItem(i)->GetMinVoltage() == 0) return GetItem(i);
  return nullptr;
}
