// The events grid model over the event card list provider: card rows with their visible function cards
// below, under the model tester while the filters change and the book grows.

#include "DataSources/OVLEventCardDataSourceU.h"

#include "Common/OVLRttiFunctionsU.h"
#include "DataSources/OVLCustomDataSourcesU.h"
#include "cardops/CardOpsFixture.h"

#include <QAbstractItemModelTester>

namespace {

// Card rows: ID and description; function card rows: repeated flag and estimation.
class TEventsSource final : public TOVLEventCardDataSource {
 protected:
  int GetColumnCount() const override { return 2; }
  QVariant GetEventCardValue(TOVLEventCard* ACard, int AColumn) const override {
    return AColumn == 0 ? QVariant(ACard->GetID()) : QVariant(ACard->GetDescription());
  }
  QVariant GetFunctionCardValue(TOVLFunctionCard* ACard, int AColumn) const override {
    return AColumn == 0 ? QVariant(ACard->GetRepeatedAction()) : QVariant(ACard->GetEstimationShortName());
  }
};

void CollectWarnings(QtMsgType AType, const QMessageLogContext&, const QString& AText);
QStringList& Warnings() {
  static QStringList warnings;
  return warnings;
}
void CollectWarnings(QtMsgType AType, const QMessageLogContext&, const QString& AText) {
  if (AType != QtDebugMsg && AType != QtInfoMsg) Warnings() << AText;
}

class EventCardDataSourceTest : public CardOpsFixture {
 protected:
  void SetUp() override {
    CardOpsFixture::SetUp();
    First = Card(1, u"первое"_s);
    NewFunctionCard(First, FunctionA, false, u"НО"_s);
    NewFunctionCard(First, FunctionB, true, u"П"_s);
    Second = Card(2, u"второе"_s);
    NewFunctionCard(Second, FunctionB, false, u"П"_s);
    Card(3, u"третье"_s);
    OVLEventCardDataProvider()->ApplyNoFilter();
    Source.DataChanged();
  }

  TEventsSource Source;
  TOVLEventCard* First = nullptr;
  TOVLEventCard* Second = nullptr;
};

TEST_F(EventCardDataSourceTest, CardRowsHoldTheirVisibleFunctionCards) {
  ASSERT_EQ(Source.rowCount(), 3);
  const QModelIndex first = Source.index(0, 0);
  EXPECT_EQ(Source.data(first).toInt(), 1);
  EXPECT_EQ(Source.data(Source.index(0, 1)).toString(), u"первое"_s);
  EXPECT_EQ(VarToObject(Source.data(first, OVLClassifierItemRole)), First);
  ASSERT_EQ(Source.rowCount(first), 2);
  EXPECT_EQ(Source.rowCount(Source.index(0, 1)), 0);
  EXPECT_EQ(Source.rowCount(Source.index(2, 0)), 0);

  const QModelIndex function = Source.index(1, 1, first);
  EXPECT_EQ(Source.data(function).toString(), u"П"_s);
  EXPECT_EQ(Source.parent(function), first);
  EXPECT_EQ(Source.GetEventCard(function), First);
  EXPECT_EQ(Source.GetFunctionCard(function), First->GetFunctionCards()[1]);
  EXPECT_EQ(Source.GetFunctionCard(first), nullptr);
  EXPECT_EQ(Source.rowCount(function), 0);

  // Only the repeated function cards stay visible.
  OVLEventCardDataProvider()->ApplyFuncCardFilter(
      [](const TOVLFunctionCard* ACard) { return ACard->GetRepeatedAction(); });
  Source.DataChanged();
  ASSERT_EQ(Source.rowCount(Source.index(0, 0)), 1);
  EXPECT_EQ(Source.GetFunctionCard(Source.index(0, 0, Source.index(0, 0))), First->GetFunctionCards()[1]);
  EXPECT_EQ(Source.rowCount(Source.index(1, 0)), 0);
}

TEST_F(EventCardDataSourceTest, TheModelTesterPassesWhileTheRowsChange) {
  Warnings().clear();
  const QtMessageHandler previous = qInstallMessageHandler(&CollectWarnings);
  {
    QAbstractItemModelTester tester(&Source, QAbstractItemModelTester::FailureReportingMode::Warning);
    OVLEventCardDataProvider()->ApplyFilter([](const TOVLEventCard* ACard) { return ACard->GetID() != 2; },
                                            nullptr);
    Source.DataChanged();
    // A card added to the book: the filtered view is dropped until the page filters again.
    Card(4, u"четвёртое"_s);
    Source.DataChanged();
    EXPECT_EQ(Source.rowCount(), 0);
    OVLEventCardDataProvider()->ApplyNoFilter();
    Source.DataChanged();
    EXPECT_EQ(Source.rowCount(), 4);
  }
  qInstallMessageHandler(previous);
  EXPECT_TRUE(Warnings().isEmpty()) << Warnings().join(u'\n').toStdString();
}

}  // namespace
