// The idle-period frame: when two periods overlap, the checks against the equipment dates and their
// texts, the duration column, cell edits cut to the minute, and that the frame edits copies only.

#include "ClassifierScreens/OVLIdlePeriodsFrameU.h"

#include <QTableView>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Everything happens in March 2024, so a case differs only by day, hour and minute; At(1, 11, 59)
// is 1 March, 11:59.
TDateTime At(int ADay, int AHour, int AMinute) {
  return TDateTime::EncodeDateTime(2024, 3, ADay, AHour, AMinute);
}

// The caller owns the period and hands out raw pointers from it. The default ID of 0 is the one a
// row added in the frame also has.
std::unique_ptr<TOVLIdlePeriod> Period(TDateTime AStart, TDateTime AStop, int AnID = 0) {
  auto period = std::make_unique<TOVLIdlePeriod>();
  period->SetID(AnID);
  period->SetStartDate(AStart);
  period->SetStopDate(AStop);
  return period;
}

// The texts are compared whole, down to the punctuation: of these four only KBeforeStart ends with
// a full stop.
const QString KIntersect =
    u"Таблица \"Периоды неработоспособности\" содержит пересекающиеся значения, измените значения полей "
    u"\"Начало\" и/или \"Конец\""_s;
const QString KBeforeStart =
    u"Таблица \"Периоды неработоспособности\" содержит период(ы) неработоспособности выходящие за дату "
    u"наладки, измените значения полей \"Начало\" и/или \"Конец\"."_s;
const QString KReachesEnd =
    u"Значения таблицы \"Периоды неработоспособности\" не соответствуют значениям полей \"Дата начала "
    u"эксплуатации\"/ \"Дата демонтажа\""_s;
const QString KBackwards =
    u"Таблица \"Периоды неработоспособности\" содержит значения дата и время начала которых позже даты и "
    u"времени конца, измените значения полей \"Начало\" и/или \"Конец\""_s;

struct TIntersectCase {
  const char* Name;
  TDateTime LeftStart, LeftStop, RightStart, RightStop;
  bool Intersect;
};

// Periods are half-open in effect: 10:00-12:00 and 12:00-14:00 share an instant and do not
// overlap, while a start at 11:59 does. Each relation also appears with its sides exchanged where
// that makes a difference, so the result must not depend on order.
TEST(IdlePeriodsFrameTest, IntersectionRules) {
  const TIntersectCase cases[] = {
      {"touching, later second", At(1, 10, 0), At(1, 12, 0), At(1, 12, 0), At(1, 14, 0), false},
      {"touching, earlier second", At(1, 12, 0), At(1, 14, 0), At(1, 10, 0), At(1, 12, 0), false},
      {"one minute overlap", At(1, 10, 0), At(1, 12, 0), At(1, 11, 59), At(1, 13, 0), true},
      {"identical", At(1, 10, 0), At(1, 12, 0), At(1, 10, 0), At(1, 12, 0), true},
      {"inside", At(1, 10, 0), At(1, 14, 0), At(1, 11, 0), At(1, 12, 0), true},
      {"around", At(1, 11, 0), At(1, 12, 0), At(1, 10, 0), At(1, 14, 0), true},
      {"other day", At(1, 10, 0), At(1, 12, 0), At(2, 10, 0), At(2, 12, 0), false},
      {"earlier day", At(2, 10, 0), At(2, 12, 0), At(1, 10, 0), At(1, 12, 0), false},
  };
  for (const TIntersectCase& c : cases) {
    const auto left = Period(c.LeftStart, c.LeftStop);
    const auto right = Period(c.RightStart, c.RightStop);
    EXPECT_EQ(OVLIdlePeriodsIntersect(left.get(), right.get()), c.Intersect) << c.Name;
    const QList<TOVLIdlePeriod*> list{left.get(), right.get()};
    // Empty equipment dates switch the date checks off, and all periods here run forwards, so a
    // row can be invalid only because of the overlap.
    const TOVLIdlePeriodsCheck check(list, {}, {});
    EXPECT_EQ(check.HasIntersections(), c.Intersect) << c.Name;
    EXPECT_EQ(check.IsRowInvalid(0), c.Intersect) << c.Name;
    // An overlap marks both of its rows, not just the later one.
    EXPECT_EQ(check.IsRowInvalid(1), c.Intersect) << c.Name;
  }
}

TEST(IdlePeriodsFrameTest, ChecksAgainstEquipmentDatesAndTheirOrder) {
  const TDateTime start = TDateTime::EncodeDate(2024, 3, 2);
  const TDateTime end = TDateTime::EncodeDate(2024, 3, 5);
  struct TCase {
    const char* Name;
    TDateTime Start, Stop;
    QStringList Errors;
  };
  const TCase cases[] = {
      {"starts on the start day", At(2, 0, 0), At(2, 8, 0), {}},
      {"day before the start", At(1, 23, 0), At(2, 1, 0), {KBeforeStart}},
      {"stops on the end day", At(4, 20, 0), At(5, 1, 0), {KReachesEnd}},
      {"the day before the end", At(4, 1, 0), At(4, 23, 59), {}},
      {"backwards", At(3, 12, 0), At(3, 10, 0), {KBackwards}},
  };
  for (const TCase& c : cases) {
    const auto period = Period(c.Start, c.Stop);
    const QList<TOVLIdlePeriod*> list{period.get()};
    // The limits become 2 March 12:00 and 5 March 06:00, but whole days are compared. A start at
    // 00:00 on 2 March is accepted although it is before noon, and a stop at 01:00 on 5 March is
    // refused although it is before 06:00.
    const TOVLIdlePeriodsCheck check(list, start + 0.5, end + 0.25);  // day parts count
    EXPECT_EQ(check.GetValidationErrors(), c.Errors) << c.Name;
    EXPECT_EQ(check.IsRowInvalid(0), !c.Errors.isEmpty()) << c.Name;
  }

  // All four at once come in their fixed order; without equipment dates only the others remain.
  const auto a = Period(At(1, 10, 0), At(1, 12, 0));
  // This one starts at 11:00, inside the first period, and stops at 09:00, so it brings both the
  // overlap and the backwards text. The first two periods lie before the start day of 2 March, yet
  // that text is expected once.
  const auto b = Period(At(1, 11, 0), At(1, 9, 0));
  // 6 March is past the end day of 5 March, which gives the remaining text.
  const auto c = Period(At(6, 10, 0), At(6, 12, 0));
  const QList<TOVLIdlePeriod*> list{a.get(), b.get(), c.get()};
  EXPECT_EQ(TOVLIdlePeriodsCheck(list, start, end).GetValidationErrors(),
            (QStringList{KIntersect, KBeforeStart, KReachesEnd, KBackwards}));
  EXPECT_EQ(TOVLIdlePeriodsCheck(list, {}, {}).GetValidationErrors(), (QStringList{KIntersect, KBackwards}));
  // With no periods there is nothing to compare with the dates, so the list of errors is empty.
  EXPECT_TRUE(TOVLIdlePeriodsCheck({}, start, end).GetValidationErrors().isEmpty());
}

TEST(IdlePeriodsFrameTest, DurationIsWholeMinutes) {
  struct TCase {
    TDateTime Start, Stop;
    const char* Text;
  };
  // Hours do not wrap into days: from 1 March 10:00 to 3 March 11:05 is two days, one hour and
  // five minutes, shown as 49:05. A period of zero length shows 00:00, which is different from the
  // empty text of an unfinished one.
  const TCase cases[] = {
      {At(1, 10, 0), At(1, 12, 0), "02:00"},
      {At(1, 10, 0), At(1, 10, 59), "00:59"},
      {At(1, 10, 0), At(3, 11, 5), "49:05"},
      {At(1, 10, 0), At(1, 10, 0), "00:00"},
      // Nothing to measure until both ends are set.
      {At(1, 10, 0), TDateTime(), ""},
      {TDateTime(), At(1, 12, 0), ""},
      {TDateTime(), TDateTime(), ""},
  };
  for (const TCase& c : cases) {
    const auto period = Period(c.Start, c.Stop);
    EXPECT_EQ(TOVLIdlePeriodsDataSource::DurationText(period.get()), QString::fromLatin1(c.Text));
  }
}

// The owner's periods stay untouched until the owner applies the frame's copies; kept rows keep their
// IDs, new rows have ID 0 and no dates, edits are cut to the minute and restyle every row.
TEST(IdlePeriodsFrameTest, EditsCopiesAndKeepsIDs) {
  // The vector owns the periods and the list gets raw pointers, so the vector is declared first
  // and outlives the list.
  std::vector<std::unique_ptr<TOVLIdlePeriod>> stored;
  stored.push_back(Period(At(1, 10, 0), At(1, 12, 0), 7));
  stored.push_back(Period(At(2, 10, 0), At(2, 12, 0), 9));
  TOVLBaseItemList<TOVLIdlePeriod> list;
  for (const auto& period : stored) list.AddItem(period.get());

  TframeIdlePeriods frame;
  frame.SetIdlePeriods(&list);
  ASSERT_EQ(frame.GetIdlePeriods().size(), 2);
  // A different address under the same ID shows that the frame holds a copy.
  EXPECT_NE(frame.GetIdlePeriods()[0], stored[0].get());
  EXPECT_EQ(frame.GetIdlePeriods()[0]->GetID(), 7);
  EXPECT_EQ(frame.GetIdlePeriods()[1]->GetID(), 9);
  // Copying alone is not a change; the same call must turn true after the edits below.
  EXPECT_FALSE(frame.IsChanged(list));

  TOVLIdlePeriodsDataSource* source = frame.DataSource();
  EXPECT_EQ(source->index(0, 0).data().toString(), u"01.03.2024 10:00"_s);
  // The second row moved into the first: both turn red, the stored period does not move.
  const QDateTime typed(QDate(2024, 3, 1), QTime(11, 30, 45, 500));
  // The start is set first, so between the two edits the period runs from 1 March 11:30 to 2 March
  // 12:00 and never backwards. The seconds and milliseconds of 11:30:45.500 are dropped, not
  // rounded up.
  ASSERT_TRUE(source->setData(source->index(1, TOVLIdlePeriodsDataSource::cStartDate), typed));
  ASSERT_TRUE(source->setData(source->index(1, TOVLIdlePeriodsDataSource::cStopDate),
                              QDateTime(QDate(2024, 3, 1), QTime(13, 0))));
  EXPECT_EQ(frame.GetIdlePeriods()[1]->GetStartDate(), At(1, 11, 30));
  EXPECT_EQ(stored[1]->GetStartDate(), At(2, 10, 0));
  EXPECT_TRUE(frame.IsChanged(list));
  // Row 0 was not edited, but its 10:00-12:00 now overlaps 11:30-13:00, so it has to be coloured
  // as well. The next check takes another column, since the colour covers more than the edited
  // cells.
  EXPECT_TRUE(source->index(0, 0).data(Qt::BackgroundRole).isValid());
  EXPECT_TRUE(source->index(1, 2).data(Qt::BackgroundRole).isValid());
  EXPECT_EQ(frame.GetValidationErrors(), QStringList{KIntersect});
  // The duration is worked out from the two dates, so its cell must not offer an editor.
  EXPECT_FALSE(source->flags(source->index(0, TOVLIdlePeriodsDataSource::cDuration)) & Qt::ItemIsEditable);

  frame.AddIdlePeriod();
  ASSERT_EQ(frame.GetIdlePeriods().size(), 3);
  EXPECT_EQ(frame.GetIdlePeriods()[2]->GetID(), 0);
  // A value of 0 stands for no date, and the cell then shows an empty text rather than a formatted
  // zero date.
  EXPECT_EQ(frame.GetIdlePeriods()[2]->GetStartDate().Value(), 0);
  EXPECT_EQ(source->index(2, 0).data().toString(), QString());
  frame.AddIdlePeriod();
  EXPECT_EQ(frame.GetIdlePeriods().size(), 4) << "two empty rows are two rows";

  // Deletion works on the grid's current row. Row 1 is the one with ID 9, so the IDs left are 7,
  // 0, 0, and the owner's list still has its two periods.
  frame.Grid()->setCurrentIndex(source->index(1, 0));
  frame.DeleteIdlePeriod();
  ASSERT_EQ(frame.GetIdlePeriods().size(), 3);
  EXPECT_EQ(frame.GetIdlePeriods()[0]->GetID(), 7);
  EXPECT_EQ(frame.GetIdlePeriods()[1]->GetID(), 0);
  EXPECT_EQ(list.GetCount(), 2);

  // An invalid index clears the current cell, leaving DeleteIdlePeriod without a row to act on.
  frame.Grid()->setCurrentIndex({});
  frame.DeleteIdlePeriod();
  EXPECT_EQ(frame.GetIdlePeriods().size(), 3) << "no focused row, nothing deleted";
  frame.Clear();
  EXPECT_TRUE(frame.GetIdlePeriods().isEmpty());
}

}  // namespace
