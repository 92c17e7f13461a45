/*
 * Turns the panel's three texts into numbers with the TOVLFuncCardRules parsers and sets each on
 * ACard at once. With "1", "x" and "2" the stage becomes 1, the count's message is returned and
 * the capacity is never parsed.
 */
#include "EventCards/OVLFuncCardPanelValuesU.h"

#include "EventCards/OVLFuncCardRulesU.h"

QString TOVLFuncCardPanelNumbers::WriteTo(TFuncCardMod& ACard) const {
  const std::optional<int> stage = TOVLFuncCardRules::ParseNonNegativeInteger(StageNumber);
  if (!stage)
    return QStringLiteral(
               "Некорректное значение номера ступени: \"%1\". Допустимо только целое, неотрицательное "
               "число.")
        .arg(StageNumber);
  ACard.SetActuatedStageNumber(*stage);
  const std::optional<int> count = TOVLFuncCardRules::ParseNonNegativeInteger(ActuationCount);
  if (!count)
    return QStringLiteral(
               "Некорректное значение количества срабатываний: \"%1\". Допустимо только целое, "
               "неотрицательное число.")
        .arg(ActuationCount);
  ACard.SetActuationCount(*count);
  // Unlike the two integers above, an empty capacity text is accepted and written as 0.
  const std::optional<double> capacity = TOVLFuncCardRules::ParseCapacity(ControlActionCapacity);
  if (!capacity)
    return QStringLiteral("Некорректное значение объёма упр. воздействий: \"%1\"").arg(ControlActionCapacity);
  ACard.SetControlActionCapacity(*capacity);
  return {};
}
