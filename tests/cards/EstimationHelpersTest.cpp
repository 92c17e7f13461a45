/*
 * Checks how estimation codes are classified and how a list of codes is reduced to a single one.
 * The first suite sends each code through five yes/no questions and the lookup of its actuation
 * type, so the sets and the lookup are held to the same table. The second suite sends whole lists
 * through CalculateEstimation. Both are table-driven: a row is a plain struct that the test body
 * reads through GetParam, and the tests share no state, so a new case needs a new row and no new
 * code.
 */
#include "EventCards/EstimationHelpersU.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace Qt::StringLiterals;

namespace {

// Rows are filled by position and five neighbouring fields are bool, so a swapped pair would still
// compile. The row of "Д" starts with true, false: negative, but outside the set without D.
struct TCodeCase {
  QString Code;
  bool Negative;
  bool NegativeWithoutD;
  bool N;
  bool Positive;
  bool Signal;
  TActuationType Actuation;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct; without it a failed case would be shown as raw bytes.
void PrintTo(const TCodeCase& ACase, std::ostream* AStream) { *AStream << ACase.Code.toStdString(); }

class EstimationCodeTest : public ::testing::TestWithParam<TCodeCase> {};

TEST_P(EstimationCodeTest, BelongsToItsSets) {
  const TCodeCase& c = GetParam();
  EXPECT_EQ(TEstimationHelpers::IsNegativeEstimation(c.Code), c.Negative);
  EXPECT_EQ(TEstimationHelpers::IsNegativeEstimationWithoutD(c.Code), c.NegativeWithoutD);
  EXPECT_EQ(TEstimationHelpers::IsNEstimation(c.Code), c.N);
  EXPECT_EQ(TEstimationHelpers::IsPositiveEstimation(c.Code), c.Positive);
  EXPECT_EQ(TEstimationHelpers::IsSignalEstimation(c.Code), c.Signal);
  EXPECT_EQ(OVLGetActuationType(c.Code), c.Actuation);
}

// Every code of the sets, and names that only look like one (comparison is exact).
INSTANTIATE_TEST_SUITE_P(Codes, EstimationCodeTest,
                         ::testing::Values(TCodeCase{u"НЛ"_s, true, true, false, false, false, atFake},
                                           TCodeCase{u"НО"_s, true, true, false, false, false, atFail},
                                           TCodeCase{u"НИ"_s, true, true, false, false, false, atExcessive},
                                           TCodeCase{u"Д"_s, true, false, false, false, false, atAllow},
                                           TCodeCase{u"НЛ сигнал"_s, true, true, false, false, true, atNone},
                                           TCodeCase{u"НИ сигнал"_s, true, true, false, false, true, atNone},
                                           TCodeCase{u"НО сигнал"_s, true, true, false, false, true, atNone},
                                           TCodeCase{u"Д сигнал"_s, true, false, false, false, true, atNone},
                                           TCodeCase{u"Н"_s, true, true, true, false, false, atNegative},
                                           TCodeCase{u"ПУ1"_s, false, false, false, true, false, atRight},
                                           TCodeCase{u"ПУ2"_s, false, false, false, true, false, atRight},
                                           TCodeCase{u"ПУ"_s, false, false, false, true, false, atRight},
                                           TCodeCase{u"ПН"_s, false, false, false, true, false, atRight},
                                           TCodeCase{u"П"_s, false, false, false, true, false, atRight},
                                           TCodeCase{u"П сигнал"_s, false, false, false, true, true, atNone},
                                           TCodeCase{u"??"_s, false, false, false, false, false, atUnknown},
                                           TCodeCase{u""_s, false, false, false, false, false, atNone},
                                           TCodeCase{u"нл"_s, false, false, false, false, false, atNone},
                                           TCodeCase{u"НЛсигнал"_s, false, false, false, false, false,
                                                     atNone},
                                           TCodeCase{u"П "_s, false, false, false, false, false, atNone}));

struct TAggregateCase {
  QStringList Codes;
  QString Expected;
};

void PrintTo(const TAggregateCase& ACase, std::ostream* AStream) {
  *AStream << ACase.Codes.join(u',').toStdString();
}

class CalculateEstimationTest : public ::testing::TestWithParam<TAggregateCase> {};

TEST_P(CalculateEstimationTest, GivesTheAggregateCode) {
  EXPECT_EQ(TEstimationHelpers::CalculateEstimation(GetParam().Codes), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, CalculateEstimationTest,
    ::testing::Values(
        TAggregateCase{{u"П"_s, u"ПУ"_s}, u"П"_s}, TAggregateCase{{u"П"_s, u"П"_s}, u"П"_s},
        TAggregateCase{{u"ПУ1"_s, u"ПУ1"_s}, u"ПУ1"_s}, TAggregateCase{{u"НО"_s, u"П"_s}, u"НО"_s},
        TAggregateCase{{u"ПУ"_s, u"ПН"_s, u"НИ"_s, u"НИ"_s}, u"НИ"_s},
        TAggregateCase{{u"НО"_s, u"НЛ"_s}, u"Н"_s}, TAggregateCase{{u"НЛ"_s, u"НЛ сигнал"_s}, u"Н"_s},
        TAggregateCase{{u"Д"_s, u"ПУ"_s}, u"Д"_s}, TAggregateCase{{u"П сигнал"_s}, u"П сигнал"_s},
        TAggregateCase{{u""_s, u"ПН"_s}, u"ПН"_s}, TAggregateCase{{u"??"_s, u"ПН"_s}, u"ПН"_s},
        TAggregateCase{{u""_s, u""_s}, u""_s}, TAggregateCase{{u"??"_s}, u""_s}, TAggregateCase{{}, u""_s}));

}  // namespace
