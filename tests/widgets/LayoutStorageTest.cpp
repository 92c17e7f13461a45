/*
 * Drives the layout store through real widgets and an ini file in a temporary directory. A typical
 * test arranges a grid or tree, stores it under an ident that becomes a section of the ini file,
 * builds a new view over the same model and checks what restoring brings back. Others edit the
 * file between the two steps, count how often it is opened, or check edit form widths. File name,
 * log and ini factory are set through static calls and so outlast a single test, which is why they
 * have to be put back.
 */
#include "platform/widgets/OVLGridView.h"
#include "platform/widgets/OVLLayoutStorage.h"
#include "platform/widgets/OVLTreeList.h"

#include "widgets/WidgetsTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The model belongs to the fixture, so it outlives the views, which are locals of the tests. Log
// collects what the service reports, letting a test demand silence or exactly one line.
class LayoutStorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    TDisplaySettingStoreService::SetClientSettingsFileName(Dir.filePath(u"ClientSettings.ini"_s));
    TDisplaySettingStoreService::SetLog([this](const QString& ALine) { Log << ALine; });
    FillTable(Model, {{u"b"_s, 2}, {u"a"_s, 1}, {u"c"_s, 3}});
    Model.setColumnCount(3);
  }
  void TearDown() override {
    // The log callback captures this fixture, so it has to be removed before the fixture is
    // destroyed.
    TDisplaySettingStoreService::SetLog(nullptr);
    TDisplaySettingStoreService::SetClientSettingsFileName({});
  }
  std::unique_ptr<TOVLGridView> NewGrid() {
    auto grid = std::make_unique<TOVLGridView>();
    grid->setObjectName(u"gvItems"_s);
    grid->SetDataSource(&Model);
    return grid;
  }
  // Opens the file directly, bypassing any factory a test has set, so these accesses do not add to
  // the counts of openings.
  TIniFile Ini() const { return TIniFile(TDisplaySettingStoreService::GetClientSettingsFileName()); }

  QTemporaryDir Dir;
  QStandardItemModel Model;
  QStringList Log;
};

TEST_F(LayoutStorageTest, GridLayoutIsRestoredAfterTheViewIsRecreated) {
  {
    auto grid = NewGrid();
    grid->horizontalHeader()->moveSection(2, 0);  // visual order: 2 0 1
    grid->setColumnWidth(0, 123);
    grid->setColumnHidden(1, true);
    grid->sortByColumn(0, Qt::DescendingOrder);
    TDisplaySettingStoreService::Store(grid.get(), u"TPageForm"_s);
  }
  // The new grid starts in the default order 0 1 2, so the values checked below can only come from
  // the file.
  auto grid = NewGrid();
  TDisplaySettingStoreService::Restore(grid.get(), u"TPageForm"_s);
  QHeaderView* header = grid->horizontalHeader();
  EXPECT_EQ(header->logicalIndex(0), 2);
  EXPECT_EQ(header->logicalIndex(1), 0);
  EXPECT_EQ(header->logicalIndex(2), 1);
  EXPECT_EQ(grid->columnWidth(0), 123);
  EXPECT_TRUE(grid->isColumnHidden(1));
  EXPECT_FALSE(grid->isColumnHidden(2));
  EXPECT_EQ(header->sortIndicatorSection(), 0);
  EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
  // Descending order gives c, b, a; "c" was the third record filled in, hence index 2. This shows
  // the rows are really sorted, not just the indicator set.
  EXPECT_EQ(grid->RecordIndexOfRow(0), 2);  // "c" first
  EXPECT_TRUE(Log.isEmpty()) << Log.join(u'\n').toStdString();
}

TEST_F(LayoutStorageTest, TreeLayoutIsRestoredToo) {
  FillTree(Model);
  Model.setColumnCount(2);
  {
    TOVLTreeList tree;
    tree.setObjectName(u"tlItems"_s);
    tree.SetDataSource(&Model);
    tree.header()->moveSection(1, 0);
    tree.setColumnWidth(0, 77);
    tree.sortByColumn(0, Qt::AscendingOrder);
    TDisplaySettingStoreService::Store(&tree, nullptr, &tree);  // ident: the tree's own name
  }
  TOVLTreeList tree;
  tree.setObjectName(u"tlItems"_s);
  tree.SetDataSource(&Model);
  TDisplaySettingStoreService::Restore(&tree, nullptr, &tree);
  EXPECT_EQ(tree.header()->logicalIndex(0), 1);
  EXPECT_EQ(tree.columnWidth(0), 77);
  EXPECT_EQ(tree.header()->sortIndicatorSection(), 0);
}

TEST_F(LayoutStorageTest, SettingsIdentIsOwnerAndControlNamesWithoutSeparator) {
  QObject owner;
  owner.setObjectName(u"frmDevices"_s);
  QObject control;
  control.setObjectName(u"tlDevices"_s);
  EXPECT_EQ(TDisplaySettingStoreService::GetSettingsIdent(&owner, &control), u"frmDevicestlDevices"_s);
  EXPECT_EQ(TDisplaySettingStoreService::GetSettingsIdent(nullptr, &control), u"tlDevices"_s);
}

TEST_F(LayoutStorageTest, StoreKeepsOtherSections) {
  Ini().WriteInteger(u"CustomEditValuesFormWidth"_s, u"TFooForm"_s, 300);
  auto grid = NewGrid();
  TDisplaySettingStoreService::Store(grid.get(), u"A"_s);
  TDisplaySettingStoreService::Store(grid.get(), u"B"_s);
  EXPECT_EQ(Ini().ReadInteger(u"CustomEditValuesFormWidth"_s, u"TFooForm"_s, 0), 300);
  EXPECT_TRUE(Ini().SectionExists(u"A"_s));
  EXPECT_TRUE(Ini().SectionExists(u"B"_s));
}

TEST_F(LayoutStorageTest, DamagedEntryIsIgnoredWithALogLine) {
  // Each case spoils one key of a good entry for three columns. A column's value reads place,
  // width, visibility.
  struct TCase {
    const char* Name;
    QString Key;
    QString Value;
  };
  const TCase cases[] = {
      {"column count of another view", u"ColumnCount"_s, u"5"_s},
      {"count not a number", u"ColumnCount"_s, u"three"_s},
      {"column missing", u"Column1"_s, u""_s},
      {"two columns at one place", u"Column1"_s, u"0,50,1"_s},
      {"place out of range", u"Column1"_s, u"7,50,1"_s},
      {"negative width", u"Column1"_s, u"1,-4,1"_s},
      {"visibility not 0 or 1", u"Column1"_s, u"1,50,2"_s},
      {"sort column out of range", u"SortColumn"_s, u"9"_s},
      {"sort order unknown", u"SortOrder"_s, u"up"_s},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    {
      auto grid = NewGrid();
      // Gives the stored order a visible mark: were any of it applied, logical index 0 would be 2
      // instead of 0.
      grid->horizontalHeader()->moveSection(2, 0);
      TDisplaySettingStoreService::Store(grid.get(), u"TPageForm"_s);
    }
    Ini().WriteString(u"TPageForm"_s, c.Key, c.Value);
    Log.clear();
    auto grid = NewGrid();
    TDisplaySettingStoreService::Restore(grid.get(), u"TPageForm"_s);
    EXPECT_EQ(grid->horizontalHeader()->logicalIndex(0), 0);  // nothing applied
    // Has to be an ASSERT, since the next line reads Log[0].
    ASSERT_EQ(Log.size(), 1);
    EXPECT_TRUE(Log[0].contains(u"TPageForm"_s)) << Log[0].toStdString();
  }
}

TEST_F(LayoutStorageTest, MissingEntryChangesNothingAndLogsNothing) {
  auto grid = NewGrid();
  const int width = grid->columnWidth(1);
  TDisplaySettingStoreService::Restore(grid.get(), u"TNeverStored"_s);
  EXPECT_EQ(grid->columnWidth(1), width);
  EXPECT_TRUE(Log.isEmpty());
}

TEST_F(LayoutStorageTest, LayoutsGoThroughTheBoundIniClass) {
  int opened = 0;
  TDisplaySettingStoreService::SetIniFactory(
      [&](const QString& AFileName) -> std::unique_ptr<TCustomIniFile> {
        ++opened;
        return std::make_unique<TIniFile>(AFileName);
      });
  auto grid = NewGrid();
  TDisplaySettingStoreService::Store(grid.get(), u"X"_s);
  TDisplaySettingStoreService::Restore(grid.get(), u"X"_s);
  // The factory captures a local by reference and TearDown does not reset it, so it must go before
  // the test returns.
  TDisplaySettingStoreService::SetIniFactory(nullptr);
  EXPECT_EQ(opened, 2);
}

TEST_F(LayoutStorageTest, EditFormOpensAtDesignWidthAndStoresTheWidthTheUserChoseOnClose) {
  {
    auto form = std::make_unique<QWidget>();
    form->resize(260, 100);  // the design width
    new TOVLEditFormWidthKeeper(form.get(), u"TOVLFooEditValuesForm"_s);
    EXPECT_EQ(form->width(), 260);
    // Squeezed by a small window around it: not the user's choice.
    form->resize(230, 100);
  }
  EXPECT_EQ(Ini().ReadInteger(u"CustomEditValuesFormWidth"_s, u"TOVLFooEditValuesForm"_s, 0), 260);
  {
    auto form = std::make_unique<QWidget>();
    auto* keeper = new TOVLEditFormWidthKeeper(form.get(), u"TOVLFooEditValuesForm"_s);
    // This form was never resized here, so 260 comes from the file, written when the first form
    // was destroyed.
    EXPECT_EQ(keeper->Width(), 260);
    // Only a width given this way counts as the user's choice; the plain resize to 230 above left
    // 260 in the file.
    keeper->SetWidth(310);
    form->resize(310, 100);
  }
  EXPECT_EQ(Ini().ReadInteger(u"CustomEditValuesFormWidth"_s, u"TOVLFooEditValuesForm"_s, 0), 310);
  QWidget form;
  form.resize(260, 100);
  new TOVLEditFormWidthKeeper(&form, u"TOVLFooEditValuesForm"_s);
  EXPECT_EQ(form.width(), 310);
}

TEST_F(LayoutStorageTest, GridsMadeTogetherShareOneReadingUntilTheFileChanges) {
  {
    auto grid = NewGrid();
    grid->setColumnWidth(0, 111);
    TDisplaySettingStoreService::Store(grid.get(), u"TPageForm"_s);
  }
  // Each opening reads a copy, as the client's locked file does: a reading kept too long shows stale.
  int opened = 0;
  int copies = 0;
  bool reusable = true;
  TDisplaySettingStoreService::SetIniFactory(
      [&](const QString& AFileName) -> std::unique_ptr<TCustomIniFile> {
        ++opened;
        // QFile::copy does not overwrite an existing file, so each reading needs a name of its
        // own.
        const QString copy = Dir.filePath(u"reading"_s + QString::number(++copies) + u".ini"_s);
        QFile::copy(AFileName, copy);
        return std::make_unique<TIniFile>(copy);
      });
  const auto restoredWidth = [this] {
    auto grid = NewGrid();
    TDisplaySettingStoreService::Restore(grid.get(), u"TPageForm"_s);
    return grid->columnWidth(0);
  };
  const auto anotherClientSaves = [this](int AWidth) {
    Ini().WriteString(u"TPageForm"_s, u"Column0"_s, u"0,"_s + QString::number(AWidth) + u",1"_s);
  };
  {
    // The predicate is asked whether a reading may be reused. It captures the flag by reference,
    // so changing the flag later affects this same scope.
    const TDisplaySettingStoreService::TReadOnce once([&](const TCustomIniFile&) { return reusable; });
    opened = 0;
    EXPECT_EQ(restoredWidth(), 111);
    EXPECT_EQ(restoredWidth(), 111);
    EXPECT_EQ(opened, 1);

    // "0,111,1" and "0,133,1" are both seven characters, so file size alone cannot reveal the
    // change.
    anotherClientSaves(133);  // the same length of text
    EXPECT_EQ(restoredWidth(), 133);
    EXPECT_EQ(restoredWidth(), 133);
    EXPECT_EQ(opened, 2);

    // A reading that is not the whole file serves its grid only.
    reusable = false;
    anotherClientSaves(144);
    opened = 0;
    // Both grids get the right width, but with reuse refused each needs its own opening, hence
    // two.
    EXPECT_EQ(restoredWidth(), 144);
    EXPECT_EQ(restoredWidth(), 144);
    EXPECT_EQ(opened, 2);
  }
  opened = 0;
  restoredWidth();
  restoredWidth();
  EXPECT_EQ(opened, 2);  // no reading outlives its scope
  TDisplaySettingStoreService::SetIniFactory(nullptr);
}

}  // namespace
