// The events grid model over the event card list provider: card rows with their visible function cards
// below, under the model tester while the filters change and the book grows; and the book models, which
// follow their books by themselves.

#include "DataSources/OVLEventCardDataSourceU.h"

#include "Classifiers/OVLEquipmentGroupClassifierU.h"
#include "Classifiers/OVLExecutionClassifierU.h"
#include "Common/OVLRttiFunctionsU.h"
#include "DataSources/OVLCustomDataSourcesU.h"
#include "cardops/CardOpsFixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace {

// Card rows: ID and description; function card rows: repeated flag and estimation.
class TEventsSource final : public TOVLEventCardDataSource {
 protected:
  // The count holds for card rows and function card rows alike, so what a column means depends on
  // the level of the row.
  int GetColumnCount() const override { return 2; }
  QVariant GetEventCardValue(TOVLEventCard* ACard, int AColumn) const override {
    return AColumn == 0 ? QVariant(ACard->GetID()) : QVariant(ACard->GetDescription());
  }
  QVariant GetFunctionCardValue(TOVLFunctionCard* ACard, int AColumn) const override {
    // The flag travels as a bool, which QVariant turns into "false" or "true" as text. Shown()
    // therefore prints a card with one plain and one repeated function card as "1[false true]".
    return AColumn == 0 ? QVariant(ACard->GetRepeatedAction()) : QVariant(ACard->GetEstimationShortName());
  }
};

void CollectWarnings(QtMsgType AType, const QMessageLogContext&, const QString& AText);
// A Qt message handler is a plain function with no context of its own, so the texts have to be
// gathered in a place every caller can reach. The list is shared by all tests in the process, and
// each watch has to clear it before it starts.
QStringList& Warnings() {
  static QStringList warnings;
  return warnings;
}
void CollectWarnings(QtMsgType AType, const QMessageLogContext&, const QString& AText) {
  // Warnings and anything graver are kept, debug and info texts are dropped. Nothing is passed on
  // to the previous handler, so a collected text shows up only when a test prints it.
  if (AType != QtDebugMsg && AType != QtInfoMsg) Warnings() << AText;
}

// The model tester's complaints while it watches AModels.
class TWatched final {
 public:
  // The models must outlive this object. The handler goes in before the testers are built, because
  // a tester checks its model as soon as it is constructed and those first complaints have to be
  // caught too.
  explicit TWatched(std::initializer_list<QAbstractItemModel*> AModels) {
    Warnings().clear();
    FPrevious = qInstallMessageHandler(&CollectWarnings);
    for (QAbstractItemModel* model : AModels)
      FTesters.push_back(std::make_unique<QAbstractItemModelTester>(
          model, QAbstractItemModelTester::FailureReportingMode::Warning));
  }
  // The body runs before the members are destroyed, so the previous handler is back in place by
  // the time the testers go.
  ~TWatched() { qInstallMessageHandler(FPrevious); }
  QString Complaints() const { return Warnings().join(u'\n'); }

 private:
  QtMessageHandler FPrevious = nullptr;
  // Held by pointer because a tester is a QObject, which can be neither copied nor moved into the
  // vector.
  std::vector<std::unique_ptr<QAbstractItemModelTester>> FTesters;
};

// What a model announced, by kind.
struct TAnnounced {
  // The spies connect here, so only what the model signals after construction is counted. Rows
  // that exist already leave the counts at zero.
  explicit TAnnounced(QAbstractItemModel* AModel)
      : Inserted(AModel, &QAbstractItemModel::rowsInserted),
        Removed(AModel, &QAbstractItemModel::rowsRemoved),
        Moved(AModel, &QAbstractItemModel::rowsMoved),
        Reset(AModel, &QAbstractItemModel::modelReset) {}
  // Counts signals, not rows: one signal covering three rows adds 1. The casts are needed because
  // the spies count in a wider type, which the braces would refuse to narrow to int.
  QList<int> Counts() const {
    return {static_cast<int>(Inserted.count()), static_cast<int>(Removed.count()),
            static_cast<int>(Moved.count()), static_cast<int>(Reset.count())};
  }
  QSignalSpy Inserted, Removed, Moved, Reset;
};

class TExecutionsSource final : public TOVLCustomSimpleClassifierDataSource {
 protected:
  TClass GetClassifierClass() const override { return TOVLExecutions::ClassInfo(); }
  // The row serves directly as the item's index in the book, so the model shows the right IDs only
  // while its rows and the book's items run in the same order.
  QVariant DoGetValueByIndex(int ARow, int) const override { return GetClassifier()->GetItem(ARow)->GetID(); }
};

class TGroupsSource final : public TOVLCustomSimpleHierarchyClassifierDataSource {
 public:
  // A tree row is not unique without its parent, so this source is handed the item itself instead
  // of a row number.
  QVariant GetValue(TBaseHierarchyClassifierItem* AnItem, int) const override { return AnItem->GetID(); }

 protected:
  TClass GetClassifierClass() const override { return TOVLEquipmentGroups::ClassInfo(); }
};

// The IDs a model shows under AParent, in row order, each with its children in brackets.
QString Shown(const QAbstractItemModel& AModel, const QModelIndex& AParent = {}) {
  // Calls itself with each row as the parent and stops where a row has no children. A root 7 with
  // children 8 and 9, followed by a root 10, gives "7[8 9] 10". Only column 0 is read.
  QStringList rows;
  for (int row = 0; row < AModel.rowCount(AParent); ++row) {
    const QModelIndex index = AModel.index(row, 0, AParent);
    const QString children = Shown(AModel, index);
    rows << AModel.data(index).toString() + (children.isEmpty() ? QString() : u'[' + children + u']');
  }
  return rows.join(u' ');
}

// The IDs of a book in order, each tree item with its children in brackets.
QString Held(const std::vector<std::unique_ptr<TBaseHierarchyClassifierItem>>& AItems);
// Writes the same format as Shown() but reads the book directly, so comparing the two strings
// checks content, order and nesting at once.
QString Held(const TBaseClassifier& ABook) {
  QStringList rows;
  for (const auto& item : ABook.Items()) {
    QString text = QString::number(item->GetID());
    // The cast gives null for an item of a flat book, which then contributes its bare ID.
    if (auto* tree = ObjectCast<TBaseHierarchyClassifierItem>(item.get()); tree && tree->GetChildCount() > 0)
      text += u'[' + Held(tree->Childs()) + u']';
    rows << text;
  }
  return rows.join(u' ');
}
// Handles the levels below the top, where the items are already known to be tree items and need no
// cast.
QString Held(const std::vector<std::unique_ptr<TBaseHierarchyClassifierItem>>& AItems) {
  QStringList rows;
  for (const auto& item : AItems)
    rows << QString::number(item->GetID()) +
                (item->GetChildCount() > 0 ? u'[' + Held(item->Childs()) + u']' : QString());
  return rows.join(u' ');
}

// Starts each test with three cards: card 1 with a plain and a repeated function card, card 2 with
// a plain one, card 3 with none. The view of all cards is applied once they exist.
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

  // Constructed with the fixture, before SetUp() has put any card into the book.
  TEventsSource Source;
  TOVLEventCard* First = nullptr;
  TOVLEventCard* Second = nullptr;
};

TEST_F(EventCardDataSourceTest, CardRowsHoldTheirVisibleFunctionCards) {
  ASSERT_EQ(Source.rowCount(), 3);
  const QModelIndex first = Source.index(0, 0);
  EXPECT_EQ(Source.data(first).toInt(), 1);
  EXPECT_EQ(Source.data(Source.index(0, 1)).toString(), u"первое"_s);
  // The item role hands back the card object behind the row, whatever the column displays.
  EXPECT_EQ(VarToObject(Source.data(first, OVLClassifierItemRole)), First);
  ASSERT_EQ(Source.rowCount(first), 2);
  // Children hang under column 0 only; the same card asked through column 1 has none.
  EXPECT_EQ(Source.rowCount(Source.index(0, 1)), 0);
  EXPECT_EQ(Source.rowCount(Source.index(2, 0)), 0);

  // Row 1, column 1 under card 1 is the estimation of its second function card.
  const QModelIndex function = Source.index(1, 1, first);
  EXPECT_EQ(Source.data(function).toString(), u"П"_s);
  EXPECT_EQ(Source.parent(function), first);
  // A function card row also answers for the card it belongs to, while a card row gives null when
  // asked for a function card.
  EXPECT_EQ(Source.GetEventCard(function), First);
  EXPECT_EQ(Source.GetFunctionCard(function), First->GetFunctionCards()[1]);
  EXPECT_EQ(Source.GetFunctionCard(first), nullptr);
  EXPECT_EQ(Source.rowCount(function), 0);

  // Only the repeated function cards stay visible.
  OVLEventCardDataProvider()->ApplyFuncCardFilter(
      [](const TOVLFunctionCard* ACard) { return ACard->GetRepeatedAction(); });
  Source.DataChanged();
  // The index is fetched anew, since one taken before the filter does not survive the reset.
  ASSERT_EQ(Source.rowCount(Source.index(0, 0)), 1);
  // Visible row 0 now stands for entry 1 of the card's own list, so row numbers and list positions
  // differ under a filter.
  EXPECT_EQ(Source.GetFunctionCard(Source.index(0, 0, Source.index(0, 0))), First->GetFunctionCards()[1]);
  // Card 2 has no repeated function card, yet its own row stays.
  EXPECT_EQ(Source.rowCount(Source.index(1, 0)), 0);
}

TEST_F(EventCardDataSourceTest, TheModelTesterPassesWhileTheRowsChange) {
  Warnings().clear();
  const QtMessageHandler previous = qInstallMessageHandler(&CollectWarnings);
  {
    // The inner block ends the tester's life before the previous handler returns, so whatever it
    // reports is collected.
    QAbstractItemModelTester tester(&Source, QAbstractItemModelTester::FailureReportingMode::Warning);
    OVLEventCardDataProvider()->ApplyFilter([](const TOVLEventCard* ACard) { return ACard->GetID() != 2; },
                                            nullptr);
    Source.DataChanged();
    // A card added to the book: the filtered view is dropped until the page filters again.
    Card(4, u"четвёртое"_s);
    Source.DataChanged();
    // The view is empty, not merely short of the new card: the two rows that passed the filter are
    // gone as well.
    EXPECT_EQ(Source.rowCount(), 0);
    OVLEventCardDataProvider()->ApplyNoFilter();
    Source.DataChanged();
    EXPECT_EQ(Source.rowCount(), 4);
  }
  qInstallMessageHandler(previous);
  EXPECT_TRUE(Warnings().isEmpty()) << Warnings().join(u'\n').toStdString();
}

}  // namespace

namespace {

TEST(BookModels, FollowTheirBooksRowByRow) {
  TBaseClassifier::Register<TOVLExecutions>();
  TBaseClassifier::Register<TOVLEquipmentGroups>();
  // These pointers hold until the books are unregistered at the end of the test.
  auto* flat = ClassifiersController()->Get<TOVLExecutions>();
  auto* tree = ClassifiersController()->Get<TOVLEquipmentGroups>();
  int nextID = 0;
  // IDs follow the order of creation across both books: the flat items get 1 to 6, the tree items
  // 7 to 10, and the item added in the last step 11.
  auto add = [&](TBaseClassifierItem* AnItem) {
    AnItem->SetID(++nextID);
    return AnItem;
  };
  {
    TExecutionsSource flatSource;
    TGroupsSource treeSource;
    // Declared after the sources, so the testers are destroyed before the models they watch.
    TWatched watched{&flatSource, &treeSource};
    TAnnounced flatAnnounced(&flatSource);
    TAnnounced treeAnnounced(&treeSource);
    struct TStep {
      const char* Name;
      std::function<void()> Change;
      QList<int> FlatCounts;  // inserted, removed, moved, reset so far
      QList<int> TreeCounts;
    };
    // Filled by the first step. The steps capture by reference, so the later ones see the value.
    TBaseHierarchyClassifierItem* root = nullptr;
    QList<TBaseClassifierItem*> items;
    // The steps build on each other and the counts are running totals, so their order matters.
    // Pointers to deleted items stay in the list, and no step uses one again.
    const std::vector<TStep> steps = {
        {"inserts",
         [&] {
           for (int i = 0; i < 6; ++i) items << add(flat->Add());
           root = static_cast<TBaseHierarchyClassifierItem*>(add(tree->AddRootItem()));
           add(root->AddChild());
           add(root->AddChild());
           add(tree->AddRootItem());
         },
         {6, 0, 0, 0},
         {4, 0, 0, 0}},
        {"a removal", [&] { flat->DeleteItem(items[1]); }, {6, 1, 0, 0}, {4, 0, 0, 0}},
        {"a batch removal",
         [&] {
           // The flat book holds 1 3 4 5 6 here. IDs 5 and 3 leave from rows that do not touch,
           // and each is announced by itself, taking the removals from 1 to 3.
           flat->DeleteItems({items[4], items[2]});
         },
         {6, 3, 0, 0},
         {4, 0, 0, 0}},
        {"a move", [&] { flat->MoveItem(2, 0); }, {6, 3, 1, 0}, {4, 0, 0, 0}},
        {"tree: a child moved, one removed, a root removed",
         [&] {
           // The tree goes from "7[8 9] 10" to "7[9 8] 10", then loses child 8 and root 10,
           // leaving "7[9]": one move and two removals.
           root->MoveChild(1, 0);
           root->DeleteChild(root->GetChild(1));
           tree->DeleteRootItem(1);
         },
         {6, 3, 1, 0},
         {4, 2, 1, 0}},
        {"a reset with changes inside",
         [&] {
           // While the scope lives, the addition and the deletion are not announced one by one.
           // Insertions stay at 6 and removals at 3, and a single reset stands for both.
           TBaseClassifier::TResetScope reset(*flat);
           add(flat->Add());
           flat->DeleteItem(items[0]);
         },
         {6, 3, 1, 1},
         {4, 2, 1, 0}},
    };
    // Both models are checked after every step, so a change in one book that stirred the other
    // model would show.
    for (const TStep& step : steps) {
      step.Change();
      EXPECT_EQ(Shown(flatSource), Held(*flat)) << step.Name;
      EXPECT_EQ(Shown(treeSource), Held(*tree)) << step.Name;
      EXPECT_EQ(flatAnnounced.Counts(), step.FlatCounts) << step.Name;
      EXPECT_EQ(treeAnnounced.Counts(), step.TreeCounts) << step.Name;
    }
    // A child built outside the book is none of the model's business.
    auto detached =
        TBaseHierarchyClassifierItem::CreateWithParent(TOVLEquipmentGroup::ClassInfo(), nullptr, true);
    // With the classifier set, the item can reach the book although the book does not hold it, so
    // the counts must stay those of the last step.
    detached->SetClassifier(tree);
    detached->AddChild();
    EXPECT_EQ(treeAnnounced.Counts(), (QList<int>{4, 2, 1, 0}));
    EXPECT_TRUE(watched.Complaints().isEmpty()) << watched.Complaints().toStdString();
  }
  // The block above has already destroyed the models, so the books go with nobody following them.
  TBaseClassifier::Unregister<TOVLEquipmentGroups>();
  TBaseClassifier::Unregister<TOVLExecutions>();
}

TEST(BookModels, ForgetABookThatIsDestroyed) {
  TBaseClassifier::Register<TOVLExecutions>();
  // The item is there before the model exists, so the model has to pick up the present content and
  // not only later changes.
  ClassifiersController()->Get<TOVLExecutions>()->Add()->SetID(1);
  TExecutionsSource source;
  TWatched watched{&source};
  EXPECT_EQ(source.rowCount(), 1);
  // The source is still alive here, unlike in the test above, and must end up with no rows instead
  // of reading the destroyed book.
  TBaseClassifier::Unregister<TOVLExecutions>();
  EXPECT_EQ(source.rowCount(), 0);
  EXPECT_TRUE(watched.Complaints().isEmpty()) << watched.Complaints().toStdString();
}

TEST_F(EventCardDataSourceTest, TheGridFollowsTheBookAndTheFiltersWithoutBeingTold) {
  // Created after SetUp(), so the three cards added there are not counted. From here on the test
  // never calls DataChanged(); the rows have to follow by themselves.
  TAnnounced announced(&Source);
  int changes = 0;
  OVLEventCardDataProvider()->SetOnChanged([&] { ++changes; });
  TWatched watched{&Source};
  // All cards shown: a card added is a row more, a card removed a row less.
  TOVLEventCard* fourth = Card(4, u"четвёртое"_s);
  EXPECT_EQ(Shown(Source), u"1[false true] 2[false] 3 4"_s);
  EXPECT_EQ(announced.Inserted.count(), 1);
  Book->DeleteItem(Second);
  EXPECT_EQ(Shown(Source), u"1[false true] 3 4"_s);
  // The provider's positions close up as well: with card 2 gone, position 2 holds card 4.
  EXPECT_EQ(OVLEventCardDataProvider()->GetEventCard(2), fourth);
  // Filtering is a reset; a filtered view is dropped when the book changes, and the page is told.
  OVLEventCardDataProvider()->ApplyFilter([](const TOVLEventCard* ACard) { return ACard->GetID() != 3; },
                                          nullptr);
  EXPECT_EQ(Shown(Source), u"1[false true] 4"_s);
  Card(5);
  // Card 5 would pass the filter, but the whole view is dropped instead of being extended.
  EXPECT_EQ(Source.rowCount(), 0);
  // One call in all: the addition, the removal and the filtering before it did not reach the
  // callback, only the dropped view did.
  EXPECT_EQ(changes, 1);
  // A read of the book: the view of all cards is built again.
  OVLEventCardDataProvider()->ApplyNoFilter();
  {
    TBaseClassifier::TResetScope reset(*Book);
    Book->DeleteItem(First);
  }
  // Card 5, which had emptied the filtered view, appears now that all cards are shown.
  EXPECT_EQ(Shown(Source), u"3 4 5"_s);
  EXPECT_TRUE(watched.Complaints().isEmpty()) << watched.Complaints().toStdString();
}

}  // namespace
