// The number fields of the function card panel written into a working copy: each bad field stops the
// write with its own message and leaves the copy's values from that field on.

#include "EventCards/OVLFuncCardPanelValuesU.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(FuncCardPanelNumbers, TheFirstBadFieldStopsTheWriteWithItsMessage) {
  struct TCase {
    const char* Name;
    TOVLFuncCardPanelNumbers Numbers;
    QString Message;
    int Stage, Count;
    double Capacity;
  };
  const TCase cases[] = {
      {"all good", {u"2"_s, u"1"_s, u".5"_s}, QString(), 2, 1, 0.5},
      {"bad stage",
       {u"-1"_s, u"x"_s, u"y"_s},
       u"Некорректное значение номера ступени: \"-1\". Допустимо только целое, неотрицательное число."_s,
       7,
       3,
       9},
      {"bad count",
       {u"2"_s, u"1,5"_s, u"y"_s},
       u"Некорректное значение количества срабатываний: \"1,5\". Допустимо только целое, неотрицательное число."_s,
       2,
       3,
       9},
      {"bad capacity",
       {u"2"_s, u"4"_s, u"1.2.3"_s},
       u"Некорректное значение объёма упр. воздействий: \"1.2.3\""_s,
       2,
       4,
       9},
      {"empty capacity", {u"0"_s, u"0"_s, u""_s}, QString(), 0, 0, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TFuncCardMod card;
    card.SetActuatedStageNumber(7);
    card.SetActuationCount(3);
    card.SetControlActionCapacity(9);
    EXPECT_EQ(c.Numbers.WriteTo(card), c.Message);
    EXPECT_EQ(card.GetActuatedStageNumber(), c.Stage);
    EXPECT_EQ(card.GetActuationCount(), c.Count);
    EXPECT_EQ(card.GetControlActionCapacity(), c.Capacity);
  }
}

}  // namespace
