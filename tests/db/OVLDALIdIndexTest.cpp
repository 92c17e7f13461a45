// The ID index of the reader: IDs near the count sit in a vector, others (negative, far beyond the count)
// in a hash; both must answer alike.

#include "Classifiers/OVLExecutionClassifierU.h"
#include "DAL/OVLDALCachesU.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

namespace {

// The IDs are in insertion order. They must be distinct and must not include the absent values the
// test looks up: -7, 4, 5000 and 1 << 30.
struct TIdIndexCase {
  const char* Name;
  std::vector<int> IDs;
};

class DALIdIndexTest : public ::testing::TestWithParam<TIdIndexCase> {};

TEST_P(DALIdIndexTest, FindsEveryInsertedIDAndNoOther) {
  std::deque<TOVLExecution> items(GetParam().IDs.size());
  TOVLIdIndex index;
  EXPECT_TRUE(index.IsEmpty());
  // The index holds pointers into the deque, so the items must stay in place while it is used.
  for (size_t i = 0; i < items.size(); ++i) index.AddOrSetValue(GetParam().IDs[i], &items[i]);
  for (size_t i = 0; i < items.size(); ++i)
    EXPECT_EQ(index.GetItem(GetParam().IDs[i]), &items[i]) << GetParam().IDs[i];
  // 4 falls in a gap between small IDs, while the other values are negative or far off, so both
  // kinds of lookup have to miss.
  for (int absent : {-7, 4, 5000, 1 << 30}) EXPECT_EQ(index.GetItem(absent), nullptr) << absent;
  QList<int> keys = index.GetKeys();
  // The order of the keys is not promised, so both sides are sorted before comparing.
  std::sort(keys.begin(), keys.end());
  std::vector<int> expected = GetParam().IDs;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(std::vector<int>(keys.begin(), keys.end()), expected);
}

INSTANTIATE_TEST_SUITE_P(Ids, DALIdIndexTest,
                         ::testing::Values(TIdIndexCase{"Dense", {1, 2, 3, 6, 0}},
                                           TIdIndexCase{"FarAndNegative", {1, 2000000, -3, 3, 1000000000}},
                                           TIdIndexCase{"GrowingPastTheFirstLimit", {4097, 1, 2, 8000, 3}}),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST(DALIdIndex, ALaterItemWithTheSameIDReplacesTheEarlierOne) {
  TOVLExecution first, second, far1, far2;
  TOVLIdIndex index;
  index.AddOrSetValue(3, &first);
  index.AddOrSetValue(3, &second);
  index.AddOrSetValue(-9, &far1);
  index.AddOrSetValue(-9, &far2);
  EXPECT_EQ(index.GetItem(3), &second);
  EXPECT_EQ(index.GetItem(-9), &far2);
  // Four calls with two different IDs leave two keys, one small and one negative.
  EXPECT_EQ(index.GetKeys().size(), 2);
}

}  // namespace
