// The date edit takes only the dates the databases give back exactly: a text of a day before 01.01.1900
// or after 30.12.9999 is never accepted as a date, and none of them becomes "empty".

#include "platform/widgets/OVLEditors.h"

#include <QAbstractSpinBox>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(DateEditRangeTest, OnlyDatesFrom1900To9999AreAccepted) {
  const std::vector<std::pair<QString, bool>> cases{{u"01.01.1900"_s, true},  {u"30.12.9999"_s, true},
                                                    {u"15.06.2024"_s, true},  {u"30.12.1899"_s, false},
                                                    {u"02.01.1800"_s, false}, {u"31.12.9999"_s, false}};
  TOVLDateEdit edit;
  const QAbstractSpinBox& box = edit;
  for (const auto& [typed, accepted] : cases) {
    QString text = typed;
    int position = static_cast<int>(text.size());
    EXPECT_EQ(box.validate(text, position) == QValidator::Acceptable, accepted) << typed.toStdString();
  }
  // A date set from outside the range shows empty rather than another day.
  edit.SetDate(QDate(1899, 12, 30));
  EXPECT_TRUE(edit.Date().isNull());
}

}  // namespace
