// The rows of the import review grid over items read from small files: columns and texts, check marks,
// decisions per cell, column and row reaching the items, cell styles, numeric sorting and the hand-over
// of the check marks; and the review window of a class around them: the status filter, import of the
// checked visible rows with the order question, and the conflict export.

#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "ExchangeScreens/OVLImportCardsReviewU.h"
#include "ExchangeScreens/OVLImportDependenciesU.h"
#include "ExchangeScreens/OVLImportObjectsReviewU.h"
#include "ExchangeScreens/OVLImportReviewGridU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "Common/OVLUserSettingsU.h"
#include "Import/OVLExchangeRegistrationU.h"
#include "Import/OVLImportHelperU.h"
#include "Import/OVLOneItemImporterU.h"
#include "platform/messages/OVLFileDialogService.h"
#include "platform/ini/OVLIniFiles.h"
#include "platform/messages/OVLMessageService.h"
#include "platform/widgets/OVLBandedHeader.h"
#include "platform/widgets/OVLLayoutStorage.h"
#include "support/OVLTestInstallation.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QHeaderView>
#include <QTreeView>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <QBuffer>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QWindow>
#include <QSignalSpy>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

QString G(int ANumber) { return u"{00000000-0000-0000-0000-%1}"_s.arg(ANumber, 12, 10, QLatin1Char('0')); }

const char16_t* const KSeed =
    uR"(
  INSERT INTO "EnergyObject" ("ID", "Name", "Identifier", "GUID") VALUES (1, 'ПС 1', 'ПС-1', '{00000000-0000-0000-0000-000000000001}');
  INSERT INTO "EnergyObject" ("ID", "Name", "Identifier", "GUID") VALUES (2, 'ПС 2', 'ПС-2', '{00000000-0000-0000-0000-000000000002}');
)";

// Whether the item is new, changed or unchanged depends on the arguments: number 10 is new, number
// 1 with another name is a conflict, number 2 with the seeded texts needs no import. The texts are
// inserted unescaped.
QString EnergyObject(int AGuid, const QString& AName, const QString& AShortName) {
  return u"<Item ClassName=\"TOVLEnergyObject\"><GUID>"_s + G(AGuid) + u"</GUID><Name>"_s + AName +
         u"</Name><Identifier>"_s + AShortName + u"</Identifier></Item>"_s;
}

// Reads a file of the given book elements, each "Book" -> its items.
void LoadBooks(const QList<QPair<QString, QString>>& ABooks) {
  // Goes through a memory buffer straight to the helper, without a page or a file on disk.
  QString text = u"<?xml version=\"1.0\"?><OVLImport Version=\"1.0\" Format=\"2\">"_s;
  for (const auto& [book, items] : ABooks) text += u"<"_s + book + u">"_s + items + u"</"_s + book + u">"_s;
  QBuffer buffer;
  // The data has to be set before the buffer is opened: QBuffer ignores setData while it is open.
  buffer.setData((text + u"</OVLImport>"_s).toUtf8());
  buffer.open(QIODevice::ReadOnly);
  OVLImportHelper()->LoadImportData(buffer);
}

// The tests load items into the import helper and then build a row source or a review window over
// them. The windows take only a class and find its items in the helper, so loading has to come
// first.
class ImportReviewGridTest : public TOVLInstallationTest {
 protected:
  ImportReviewGridTest() : TOVLInstallationTest(QString::fromUtf16(KSeed), {u"EnergyObject"_s}) {}
  // The same order as for the page: installation, exchange classes if they are not registered yet,
  // restart. No window is created here, because the tests choose the class and the moment
  // themselves.
  void SetUp() override {
    TOVLInstallationTest::SetUp();
    if (!IsInstalled()) return;
    if (!OVLImportHelper()->GetImportProcessor(TOVLEnergyObject::ClassInfo())) RegisterExchangeClasses();
    Restart();
  }
  void TearDown() override {
    // The helper is shared by the tests of the process, so items left here would turn up in the
    // next one.
    OVLImportHelper()->Clear();
    TOVLInstallationTest::TearDown();
  }
  // Returns the items of one class in file order. Give the class that belongs to the book,
  // otherwise the list does not show what was loaded.
  static QList<TOVLImportItem*> Load(const QString& ABook, const QString& AnItems, TClass AClass) {
    LoadBooks({{ABook, AnItems}});
    return OVLImportHelper()->GetImportItems(AClass);
  }
  // The changed ПС-1, the new ПС-10 and the unchanged ПС-2, in that order.
  static QList<TOVLImportItem*> EnergyObjects() {
    // The tests rely on these positions: row 0 is the conflict, row 1 is ready to import, row 2
    // needs no import. Adding an item in front would shift the row numbers used throughout this
    // suite.
    return Load(u"TOVLEnergyObjects"_s,
                EnergyObject(1, u"ПС один"_s, u"ПС-1"_s) + EnergyObject(10, u"ПС 10"_s, u"ПС-10"_s) +
                    EnergyObject(2, u"ПС 2"_s, u"ПС-2"_s),
                TOVLEnergyObject::ClassInfo());
  }
  // The new line Л-10 on the new ПС-10, both in the file.
  static void LoadLineOnNewObject() {
    // The line refers to G(10), which only the file knows. Importing the line therefore needs the
    // energy object first, which is what the order question and the dependencies dialog are about.
    LoadBooks(
        {{u"TOVLEnergyObjects"_s, EnergyObject(10, u"ПС 10"_s, u"ПС-10"_s)},
         {u"TOVLPrimaryEquipments"_s,
          u"<Item ClassName=\"TOVLPrimaryEquipment\"><GUID>"_s + G(11) +
              u"</GUID><Name>Линия 10</Name><Identifier>Л-10</Identifier><EnergyObjects><Item>"_s + G(10) +
              u"</Item></EnergyObjects><DispatchersAuthorityItems/><TechnologicalAuthorityItems/></Item>"_s}});
  }
  // Asks the database, so it shows what has really been stored and not what an object in memory
  // holds. No such row gives a null string.
  QString StoredName(int AnID) {
    QSqlQuery rows = Connection().Exec(u"SELECT \"Name\" FROM \"EnergyObject\" WHERE \"ID\" = ?"_s, {AnID});
    return rows.next() ? rows.value(0).toString() : QString();
  }
  QStringList Texts() {
    QStringList texts;
    for (const TMessage& message : FMessages->Messages()) texts.append(message.Text);
    return texts;
  }
  // Returns -1 for an unknown caption, which the callers guard with ASSERT_GE where a wrong index
  // would do harm. The index is that of the row source; the header on screen has one more band in
  // front, so there the same band is number + 1.
  static int BandOf(const TOVLViewImportObjectsDataSource& ARows, const QString& ACaption) {
    for (int band = 0; band < ARows.BandCount(); ++band)
      if (ARows.Band(band).Caption == ACaption) return band;
    return -1;
  }
  // Starts from daNone and ignores the return value, so "no decision" and "decided as none" look
  // the same. The card tests, which need the difference, call TryGetAttributeDiffAction
  // themselves.
  static TOVLDiffAction Decision(const TOVLImportItem& AnItem, const QString& AProperty) {
    TOVLDiffAction action = daNone;
    AnItem.TryGetAttributeDiffAction(AProperty, action);
    return action;
  }

  TScopedMessageSink FMessages;
  TScopedFileDialogSink FDialogs;
};

TEST_P(ImportReviewGridTest, TheColumnsShowBothValuesAndTheMessagesOfEveryItem) {
  if (!IsInstalled()) return;
  const QList<TOVLImportItem*> items = EnergyObjects();
  ASSERT_EQ(items.size(), 3);
  // The actions have to be set before the row source is built, since it reads them while it is
  // created: an item marked daDelete gets no row, and daChecked makes the row start checked. Item
  // 0 has no action and starts unchecked.
  items[2]->SetDiffAction(daDelete);  // left out
  items[1]->SetDiffAction(daChecked);
  TOVLViewImportObjectsDataSource rows(TOVLEnergyObject::ClassInfo(), items);
  ASSERT_EQ(rows.RowCount(), 2);
  EXPECT_FALSE(rows.Row(0).CheckedForImport());
  EXPECT_TRUE(rows.Row(1).CheckedForImport());
  EXPECT_EQ(rows.Band(rows.BandCount() - 1).Caption, u"Результат сравнения"_s);
  EXPECT_TRUE(rows.Band(rows.BandCount() - 1).SingleColumnBand);
  // Two leading columns for the check mark and the status, two for each attribute band (stored and
  // imported value) and one for the result. Three attribute bands would give 2 + 6 + 1 = 9.
  EXPECT_EQ(rows.columnCount(), 2 + 2 * rows.AttributeBandCount() + 1);

  const int name = BandOf(rows, u"Наименование"_s);
  ASSERT_GE(name, 0);
  EXPECT_EQ(rows.headerData(rows.OriginalColumn(name), Qt::Horizontal).toString(), u"Текущее"_s);
  EXPECT_EQ(rows.headerData(rows.ImportedColumn(name), Qt::Horizontal).toString(), u"Импортируемое"_s);
  EXPECT_EQ(rows.CellText(0, rows.OriginalColumn(name)), u"ПС 1"_s);
  EXPECT_EQ(rows.CellText(0, rows.ImportedColumn(name)), u"ПС один"_s);
  // The status cell hands out the status itself under UserRole, here as a number to compare.
  EXPECT_EQ(rows.data(rows.index(0, TOVLViewImportObjectsDataSource::KStatusColumn), Qt::UserRole).toInt(),
            isConflict);

  // Loading may already have left messages on the item, so they are cleared first. The rows exist
  // by now: the result text is read from the item when asked for, not copied at creation.
  items[0]->GetMessages()->Clear();
  for (const QString& text : {u"Один"_s, u"Два"_s, u"Три"_s}) items[0]->AddMessage(text);
  // Sorted before comparing, so that the test checks which messages are joined with semicolons and
  // not their order.
  QStringList shown = rows.CellText(0, rows.ResultColumn()).split(u';');
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (QStringList{u"Два"_s, u"Один"_s, u"Три"_s}));
}

// Tries both ways of setting a mark, for the whole list and through the model's check role, on the
// row that needs no import, and then hands the marks over to the items.
TEST_P(ImportReviewGridTest, AnItemThatNeedsNoImportCannotBeChecked) {
  if (!IsInstalled()) return;
  TOVLViewImportObjectsDataSource rows(TOVLEnergyObject::ClassInfo(), EnergyObjects());
  ASSERT_TRUE(rows.Row(2).Item().GetNotNeedImport());
  rows.SetAllChecked(true);
  EXPECT_TRUE(rows.Row(0).CheckedForImport());
  EXPECT_TRUE(rows.Row(1).CheckedForImport());
  EXPECT_FALSE(rows.Row(2).CheckedForImport());
  // setData reports success even though the mark is not set; a caller has to read the row to learn
  // the outcome.
  EXPECT_TRUE(rows.setData(rows.index(2, 0), Qt::Checked, Qt::CheckStateRole));
  EXPECT_FALSE(rows.Row(2).CheckedForImport());
  // One conflicting row among the checked is not "several".
  EXPECT_FALSE(rows.HasMultipleConflictItemChecked());

  // Handed over: checked rows are to import, the unchanged item is left alone.
  rows.SetChecked(1, false);
  rows.ApplyChanges();
  EXPECT_EQ(rows.Row(0).Item().GetDiffAction(), daChecked);
  EXPECT_EQ(rows.Row(1).Item().GetDiffAction(), daNone);
  EXPECT_EQ(rows.Row(2).Item().GetDiffAction(), daNone);
}

// One conflicting item is decided by cell, by checked bands, by column, by row and by checked
// rows. Nearly every step picks the side opposite to the one before, so a command that did nothing
// would be noticed.
TEST_P(ImportReviewGridTest, DecisionsPerCellColumnAndRowReachTheItems) {
  if (!IsInstalled()) return;
  const QList<TOVLImportItem*> items = EnergyObjects();
  TOVLViewImportObjectsDataSource rows(TOVLEnergyObject::ClassInfo(), items);
  const int name = BandOf(rows, u"Наименование"_s);
  const int shortName = BandOf(rows, u"Идентификатор"_s);
  ASSERT_GE(name, 0);
  ASSERT_GE(shortName, 0);
  TOVLImportItem& conflict = *items[0];
  ASSERT_EQ(conflict.GetVisualStatus(), isConflict);
  using TStyle = TOVLImportCellStyle;
  // Styles before any decision: Normal where the two values differ and can be chosen between,
  // Disabled where there is nothing to choose.
  EXPECT_EQ(rows.CellStyle(0, rows.ImportedColumn(name)), TStyle::Normal);
  EXPECT_EQ(rows.CellStyle(0, rows.ImportedColumn(shortName)), TStyle::Disabled);  // equal values
  // A differing text counts as a difference to show, also for a new item.
  EXPECT_EQ(rows.CellStyle(1, rows.ImportedColumn(name)), TStyle::Normal);
  EXPECT_EQ(rows.CellStyle(2, rows.ImportedColumn(name)), TStyle::Disabled);  // unchanged

  // A click on equal values, or on a row that is only ready to import, changes nothing.
  rows.SelectDiffAction(0, rows.ImportedColumn(shortName));
  rows.SelectDiffAction(1, rows.ImportedColumn(name));
  EXPECT_TRUE(conflict.GetAttributeDiffActions().isEmpty());
  EXPECT_TRUE(items[1]->GetAttributeDiffActions().isEmpty());

  // The clicked side wins and resolves the item.
  rows.SelectDiffAction(0, rows.ImportedColumn(name));
  // One click is enough here because the name is the only value that differs. The chosen cell
  // becomes Selected and the other side stays Normal, so it can still be chosen instead.
  EXPECT_EQ(Decision(conflict, u"Name"_s), daUseImported);
  EXPECT_EQ(conflict.GetVisualStatus(), isConflictResolved);
  EXPECT_EQ(rows.CellStyle(0, rows.ImportedColumn(name)), TStyle::Selected);
  EXPECT_EQ(rows.CellStyle(0, rows.OriginalColumn(name)), TStyle::Normal);

  // The whole column, through the band check marks.
  rows.BandCheckChanged(name);
  EXPECT_TRUE(rows.IsBandChecked(name));
  EXPECT_FALSE(rows.HasMultipleCheckedBands());
  // The second mark goes to a band whose values are equal. It counts as a checked band all the
  // same, though there is nothing in it to decide for this item.
  rows.BandCheckChanged(shortName);
  EXPECT_TRUE(rows.HasMultipleCheckedBands());
  // Applies to the marked bands and then removes their marks, so a second call would need new
  // marks.
  rows.SelectDiffActionForCheckedBands(daUseOriginal);
  EXPECT_EQ(Decision(conflict, u"Name"_s), daUseOriginal);
  EXPECT_FALSE(rows.IsBandChecked(name));
  EXPECT_FALSE(rows.IsBandChecked(shortName));

  // The current column and the current row.
  rows.SelectDiffActionForColumn(rows.ImportedColumn(name), daUseImported);
  EXPECT_EQ(Decision(conflict, u"Name"_s), daUseImported);
  rows.SelectDiffActionForRow(0, daUseOriginal);
  EXPECT_EQ(Decision(conflict, u"Name"_s), daUseOriginal);
  // Checked rows only; the new item has nothing to decide.
  rows.SetAllChecked(false);
  // With no row checked the command must leave the earlier choice, daUseOriginal, as it is. Only
  // after row 0 is checked does the same call change it to the imported side.
  rows.SelectDiffActionForCheckedRows(daUseImported);
  EXPECT_EQ(Decision(conflict, u"Name"_s), daUseOriginal);
  rows.SetChecked(0, true);
  rows.SetChecked(1, true);
  rows.SelectDiffActionForCheckedRows(daUseImported);
  EXPECT_EQ(Decision(conflict, u"Name"_s), daUseImported);
  // Row 1 was checked too, but a new item has no stored value to weigh against the imported one
  // and so takes no decision.
  EXPECT_TRUE(items[1]->GetAttributeDiffActions().isEmpty());
  EXPECT_EQ(conflict.GetVisualStatus(), isConflictResolved);
}

// First the conversion of a cell's text into a number, then the order that follows from it in a
// band of voltages.
TEST_P(ImportReviewGridTest, NumericBandsSortAsNumbers) {
  if (!IsInstalled()) return;
  struct TCase {
    QString Text;
    double Number;
  };
  // What the cases settle: comma and point both work as the decimal sign, a unit after the number
  // is ignored, a minus sign is dropped so that -5 counts as 5, and a text with two points or no
  // text at all counts as 0.
  for (const TCase& c : QList<TCase>{{u"9"_s, 9},
                                     {u"10"_s, 10},
                                     {u"6,3"_s, 6.3},
                                     {u"6.3 кВ"_s, 6.3},
                                     {u"-5"_s, 5},
                                     {u"1.2.3"_s, 0},
                                     {QString(), 0}}) {
    SCOPED_TRACE(c.Text.toStdString());
    EXPECT_DOUBLE_EQ(TOVLViewImportObjectsDataSource::SortNumber(c.Text), c.Number);
  }

  // Written from the largest value to the smallest, so the right ascending order is the exact
  // reverse, 3, 2, 1, 0. Compared as text, "10" would come before "6" and the order would be 0, 3,
  // 2, 1.
  QString voltages;
  for (const QString& value : {u"10"_s, u"9"_s, u"6,3"_s, u"6"_s})
    voltages += u"<Item ClassName=\"TOVLVoltageClassifierItem\"><Ident>"_s + value +
                u"</Ident><Unit>кВ</Unit><Value>"_s + value + u"</Value></Item>"_s;
  const QList<TOVLImportItem*> items =
      Load(u"TOVLVoltageClassifier"_s, voltages, TOVLVoltageClassifierItem::ClassInfo());
  ASSERT_EQ(items.size(), 4);
  TOVLViewImportObjectsDataSource rows(TOVLVoltageClassifierItem::ClassInfo(), items);
  const int value = BandOf(rows, u"Значение"_s);
  ASSERT_GE(value, 0);
  const int column = rows.ImportedColumn(value);
  QList<int> order{0, 1, 2, 3};
  // Compare returns a signed result, while std::sort needs a strict "less than"; testing for below
  // zero makes equal values count as not less.
  std::sort(order.begin(), order.end(),
            [&](int ALeft, int ARight) { return rows.Compare(ALeft, ARight, column) < 0; });
  QStringList sorted;
  for (int row : order) sorted.append(rows.CellText(row, column));
  EXPECT_EQ(sorted.size(), 4);
  EXPECT_EQ(order, (QList<int>{3, 2, 1, 0})) << sorted.join(u' ').toStdString();
}

// The test follows one conflict through the window: hidden or shown by the status boxes, resolved,
// kept out of the import while hidden, and stored once it is visible again.
TEST_P(ImportReviewGridTest, TheReviewFiltersByStatusAndImportsOnlyTheCheckedVisibleRows) {
  if (!IsInstalled()) return;
  const QList<TOVLImportItem*> items = EnergyObjects();
  TOVLViewImportObjectsForm review(nullptr, true, TOVLEnergyObject::ClassInfo());
  EXPECT_TRUE(review.windowTitle().endsWith(u" - просмотр объектов импорта"_s));
  TOVLViewImportObjectsDataSource& rows = review.Rows();
  ASSERT_EQ(rows.RowCount(), 3);
  // The first box is off from the start and hides the unchanged row 2, so only the conflict and
  // the new object are listed.
  EXPECT_FALSE(review.StatusCheckBox(0)->isChecked());
  EXPECT_EQ(review.VisibleRows(), (QList<int>{0, 1}));
  review.StatusCheckBox(1)->setChecked(false);  // ready and resolved
  EXPECT_EQ(review.VisibleRows(), QList<int>{0});

  review.ToggleAllChecked();
  EXPECT_FALSE(review.ImportButton()->isEnabled());  // the conflict is not ready
  EXPECT_FALSE(review.ExportConflictsButton()->isEnabled());
  // Resolved by a double click, the row leaves "Конфликтные" for "Готовые к импорту".
  const int name = BandOf(rows, u"Наименование"_s);
  review.ValueDoubleClicked(0, rows.ImportedColumn(name));
  EXPECT_EQ(items[0]->GetVisualStatus(), isConflictResolved);
  // The second box is still off, so the resolved row has no status left under which it would be
  // shown and the list is empty.
  EXPECT_TRUE(review.VisibleRows().isEmpty());
  // Hidden checked rows are not imported.
  review.ImportAll();
  // Neither the count nor the stored name has changed, although the resolved item could be
  // imported by now.
  EXPECT_EQ(Count(u"EnergyObject"_s), 2);
  EXPECT_EQ(StoredName(1), u"ПС 1"_s);

  review.StatusCheckBox(1)->setChecked(true);
  EXPECT_EQ(review.VisibleRows(), (QList<int>{0, 1}));
  EXPECT_TRUE(review.ImportButton()->isEnabled());
  EXPECT_TRUE(review.ExportConflictsButton()->isEnabled());
  // The imported rows are shown anew: their marks and status images change.
  QSignalSpy redrawn(&rows, &QAbstractItemModel::dataChanged);
  review.ImportAll();
  ASSERT_FALSE(redrawn.isEmpty());
  // The first argument of dataChanged is the top left cell, so the last redraw has to start at the
  // very first cell.
  EXPECT_EQ(redrawn.last().at(0).value<QModelIndex>(), rows.index(0, 0));
  EXPECT_TRUE(Texts().isEmpty()) << Texts().join(u'|').toStdString();
  // The two visible rows went in together: object 10 was added and object 1 got the imported name.
  EXPECT_EQ(Count(u"EnergyObject"_s), 3);
  EXPECT_EQ(StoredName(1), u"ПС один"_s);
  // Importing clears the row's mark, so nothing checked is left and the import button goes off.
  EXPECT_FALSE(rows.Row(0).CheckedForImport());
  EXPECT_EQ(items[1]->GetStatus(), istImportComplete);
  EXPECT_FALSE(review.ImportButton()->isEnabled());
}

// A value's hint is the value cut into lines for the hint window; an empty value has none.
TEST_P(ImportReviewGridTest, ACellsHintIsItsValueWrappedForDisplay) {
  if (!IsInstalled()) return;
  // 84 characters: eighty times the same letter and four more. The hint is expected to break after
  // the eightieth, which leaves "лина" on the second line.
  const QString longName = QString(80, u'Д') + u"лина"_s;
  const QList<TOVLImportItem*> items = Load(
      u"TOVLEnergyObjects"_s, EnergyObject(1, longName, u"ПС-1"_s) + EnergyObject(10, u"ПС 10"_s, u"ПС-10"_s),
      TOVLEnergyObject::ClassInfo());
  TOVLViewImportObjectsDataSource rows(TOVLEnergyObject::ClassInfo(), items);
  ASSERT_EQ(rows.RowCount(), 2);
  const int name = BandOf(rows, u"Наименование"_s);
  const struct {
    int Row;
    int Column;
    QVariant Hint;
  } cases[] = {
      {0, rows.ImportedColumn(name), QString(QString(80, u'Д') + u"\nлина"_s)},
      {0, rows.OriginalColumn(name), u"ПС 1"_s},
      {1, rows.OriginalColumn(name), QVariant()},  // a new object has no stored value
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Column);
    EXPECT_EQ(rows.index(c.Row, c.Column).data(Qt::ToolTipRole), c.Hint);
  }
}

// The grid has the keys when the window opens; Enter from the grid or a filter box presses no button
// (the first one exports the conflicts), a focused button takes it; Esc cancels.
TEST_P(ImportReviewGridTest, TheGridHasTheKeysAndEnterPressesOnlyAFocusedButton) {
  if (!IsInstalled()) return;
  // The returned list is not needed. The call fills the helper, and the window reads the items of
  // its class from there.
  EnergyObjects();
  enum TTarget { tGrid, tFilter, tClose };
  // Result is compared only in the cases that close the window.
  const struct {
    TTarget Target;
    Qt::Key Key;
    bool Open;
    int Result;
  } cases[] = {{tGrid, Qt::Key_Return, true, 0},
               {tFilter, Qt::Key_Enter, true, 0},
               {tClose, Qt::Key_Return, false, QDialog::Accepted},
               {tGrid, Qt::Key_Escape, false, QDialog::Rejected}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.Target) * 10 + int(c.Open));
    TOVLViewImportObjectsForm review(nullptr, false, TOVLEnergyObject::ClassInfo());
    TOVLViewImportObjectsDataSource& rows = review.Rows();
    // A resolved and checked row enables the export button. Only then can the test show that Enter
    // does not press it.
    rows.SelectDiffAction(0, rows.ImportedColumn(BandOf(rows, u"Наименование"_s)));
    rows.SetChecked(0, true);
    review.show();
    QApplication::processEvents();
    ASSERT_TRUE(review.ExportConflictsButton()->isEnabled());
    EXPECT_EQ(review.focusWidget(), review.Tree());
    EXPECT_EQ(review.Tree()->currentIndex().row(), 0);
    // The grid is the default target; the other cases replace it. The close button is found by its
    // caption.
    QWidget* target = review.Tree();
    if (c.Target == tFilter) target = review.StatusCheckBox(1);
    if (c.Target == tClose) {
      for (QPushButton* button : review.findChildren<QPushButton*>())
        if (button->text() == u"Закрыть"_s) target = button;
    }
    target->setFocus();
    QTest::keyClick(target, c.Key);
    // Exporting conflicts asks for a file name, so an empty request list shows that the button was
    // not pressed, whichever key was sent.
    EXPECT_TRUE(FDialogs->Requests().isEmpty());
    EXPECT_EQ(review.isVisible(), c.Open);
    if (!c.Open) {
      EXPECT_EQ(review.result(), c.Result);
    }
  }
}

// A selected row paints each value in its own style's colour (a greyed equal value stays grey), and rows
// keep their height when laid out anew with the icon column scrolled out of view.
TEST_P(ImportReviewGridTest, SelectedAndScrolledRowsKeepTheirLook) {
  // Two checks in one window: the text colour of a greyed cell in a selected row, by painting that
  // cell alone into an image, and the row height after a new layout with the first columns
  // scrolled away.
  if (!IsInstalled()) return;
  EnergyObjects();
  TOVLViewImportObjectsForm review(nullptr, false, TOVLEnergyObject::ClassInfo());
  TOVLViewImportObjectsDataSource& rows = review.Rows();
  QTreeView* tree = review.Tree();
  // Narrower than the columns together, so that there is something to scroll; the ASSERT_GT on the
  // scroll bar confirms it.
  review.resize(500, 300);
  review.show();
  QApplication::processEvents();

  // Row 0's short name is equal on both sides: disabled, grey.
  const QModelIndex source = rows.index(0, rows.OriginalColumn(BandOf(rows, u"Идентификатор"_s)));
  ASSERT_EQ(rows.CellStyle(source.row(), source.column()), TOVLImportCellStyle::Disabled);
  // The tree shows a proxy model, so an index of the row source has to be mapped before the
  // delegate may use it.
  const QModelIndex cell = static_cast<QSortFilterProxyModel*>(tree->model())->mapFromSource(source);
  QStyleOptionViewItem option;
  option.initFrom(tree->viewport());
  option.palette = tree->palette();
  option.rect = QRect(0, 0, 120, 20);
  // Painted as selected in an active window, the state in which a delegate would normally switch
  // to the palette's highlighted text colour.
  option.state |= QStyle::State_Selected | QStyle::State_Active;
  // The row's selection background, as the tree paints it under the cells.
  const QColor background = tree->palette().color(QPalette::Active, QPalette::Highlight);
  QImage image(option.rect.size(), QImage::Format_RGB32);
  image.fill(background);
  {
    QPainter painter(&image);
    tree->itemDelegate()->paint(&painter, option, cell);
  }
  // Pixels are counted only if they differ from the background in lightness by more than 20, so
  // slight shades are ignored. Grey text shows up as darker pixels; text in the highlighted colour
  // would show up as lighter ones.
  int lighter = 0, darker = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      if (pixel.lightness() > background.lightness() + 20) ++lighter;
      if (pixel.lightness() < background.lightness() - 20) ++darker;
    }
  EXPECT_EQ(lighter, 0);  // no text in the selection's own (white) text colour
  EXPECT_GT(darker, 0);

  // Measured before scrolling, while the first column with its icon is still in view, as the
  // height to compare with.
  const int height = tree->visualRect(tree->model()->index(0, 0)).height();
  tree->horizontalScrollBar()->setValue(tree->horizontalScrollBar()->maximum());
  ASSERT_GT(tree->horizontalScrollBar()->value(), 0);
  // Redraw makes the tree lay out its rows again; without it the heights computed earlier could
  // simply be kept.
  rows.Redraw();
  QApplication::processEvents();
  // Measured at the result column, the last one, which is in view at the right end of the scroll
  // range.
  EXPECT_EQ(tree->visualRect(tree->model()->index(0, rows.ResultColumn())).height(), height);
}

// Scrolled sideways step by step, the banded header on screen is what a fresh paint of it gives: no piece
// of a band's frame or caption is left where it was.
TEST_P(ImportReviewGridTest, TheBandsFollowASidewaysScroll) {
  // Compares two images of the same header: the pixels actually on the screen after scrolling, and
  // a new painting of it. Pieces that scrolling failed to repaint would be in the first image
  // only.
  if (!IsInstalled()) return;
  EnergyObjects();
  TOVLViewImportObjectsForm review(nullptr, false, TOVLEnergyObject::ClassInfo());
  QTreeView* tree = review.Tree();
  review.resize(500, 300);
  review.show();
  // The image is taken from the screen, so the window must really be exposed, not just marked as
  // visible.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&review));
  QScrollBar* bar = tree->horizontalScrollBar();
  ASSERT_GT(bar->maximum(), 100);
  // Six steps of 37 pixels, 222 in total unless the bar reaches its end. Events are processed
  // after each, so each step scrolls a header that has already been painted.
  for (int step = 0; step < 6; ++step) {
    bar->setValue(bar->value() + 37);
    QApplication::processEvents();
  }
  QApplication::processEvents();
  QHeaderView* header = review.Header();
  // The screen is grabbed by window and offset, so the header's corner is needed in the
  // coordinates of the review window.
  const QPoint at = header->mapTo(&review, QPoint(0, 0));
  const QImage shown = review.windowHandle()
                           ->screen()
                           ->grabWindow(review.winId(), at.x(), at.y(), header->width(), header->height())
                           .toImage()
                           .convertToFormat(QImage::Format_RGB32);
  // grab() renders the header from scratch. Both images are brought to the same pixel format, so
  // that the values can be compared one by one.
  const QImage fresh = header->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), fresh.size());
  int differing = 0;
  for (int y = 0; y < fresh.height(); ++y)
    for (int x = 0; x < fresh.width(); ++x) differing += shown.pixel(x, y) != fresh.pixel(x, y);
  EXPECT_EQ(differing, 0);
}

// The line is imported from its own window while the energy object it needs is still only in the
// file. That breaks the recommended order and brings up the question.
TEST_P(ImportReviewGridTest, ImportingOutOfOrderAsksOnceAndCancelImportsNothing) {
  if (!IsInstalled()) return;
  LoadLineOnNewObject();
  TOVLViewImportObjectsForm review(nullptr, false, TOVLPrimaryEquipment::ClassInfo());
  review.ToggleAllChecked();
  ASSERT_TRUE(review.ImportButton()->isEnabled());
  review.ImportAll();  // the scripted box answers Cancel
  ASSERT_EQ(FMessages->Messages().size(), 1);
  EXPECT_EQ(FMessages->Messages().front().Caption, u"Нарушен рекомендуемый порядок импорта"_s);
  // After Cancel neither the line nor its energy object has been stored.
  EXPECT_EQ(Count(u"PrimaryEquipment"_s), 0);
  EXPECT_EQ(Count(u"EnergyObject"_s), 2);

  FMessages->Clear();
  FMessages->SetNextAnswer(TMessageAnswer::Yes);
  review.ImportAll();
  // A single question, and after Yes the missing energy object goes in together with the line:
  // three objects instead of two.
  EXPECT_EQ(FMessages->Messages().size(), 1);
  EXPECT_EQ(Count(u"PrimaryEquipment"_s), 1);
  EXPECT_EQ(Count(u"EnergyObject"_s), 3);
}

// The popup of a row opens the dependencies dialog of its item; importing there stores the dependency only.
TEST_P(ImportReviewGridTest, TheDependenciesOfARowOpenFromThePopup) {
  if (!IsInstalled()) return;
  LoadLineOnNewObject();
  OVLSetShowDependenciesHandler(&OVLShowImportDependencies);  // as the import screens register it
  TOVLViewImportObjectsForm review(nullptr, false, TOVLPrimaryEquipment::ClassInfo());
  // Prepares the popup anew on each call, so the entry reflects the state after the previous
  // import. A missing entry gives nullptr.
  const auto dependencies = [&]() -> QAction* {
    for (QAction* action :
         review.PreparePopup(0, TOVLViewImportObjectsDataSource::KCheckColumn, false)->actions())
      if (action->text() == u"Посмотреть зависимости"_s) return action;
    return nullptr;
  };
  QAction* entry = dependencies();
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->isVisible());
  ASSERT_TRUE(entry->isEnabled());
  QStringList seen;
  // Triggering the entry opens the dialog and does not return before it is closed, so the dialog
  // has to be operated from a timer that runs in its event loop. The timer must be started before
  // the trigger.
  QTimer poll;
  int tries = 0;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    TOVLImportDependenciesViewFrm* dialog = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget->isVisible() && !dialog) dialog = dynamic_cast<TOVLImportDependenciesViewFrm*>(widget);
    if (!dialog) {
      // After more than 200 tries at 10 ms, about two seconds, the visible dialogs are rejected.
      // The test then fails on its expectations instead of hanging.
      if (++tries > 200) {
        poll.stop();
        for (QWidget* widget : QApplication::topLevelWidgets())
          if (auto* other = qobject_cast<QDialog*>(widget); other && other->isVisible()) other->reject();
      }
      return;
    }
    // Stopped before the import, so that events processed during it cannot start this handler a
    // second time.
    poll.stop();
    const TOVLImportDependenciesDataSource& rows = dialog->DataSource();
    seen << dialog->windowTitle();
    for (int row = 0; row < rows.rowCount(); ++row)
      seen << rows.data(rows.index(row, TOVLImportDependenciesDataSource::colValue)).toString();
    // Closing the dialog is what lets the trigger below return; the result code repeats whether
    // the import succeeded.
    dialog->done(dialog->ImportAll() ? QDialog::Accepted : QDialog::Rejected);
  });
  poll.start();
  entry->trigger();
  // The title, then one value per row: the energy object is the line's only dependency, and the
  // line itself is not listed.
  EXPECT_EQ(seen, (QStringList{u"Зависимости импортируемого объекта"_s, u"ПС-10"_s}));
  EXPECT_EQ(Count(u"EnergyObject"_s), 3);
  EXPECT_EQ(Count(u"PrimaryEquipment"_s), 0);

  // Nothing left to bring along.
  dependencies()->trigger();
  EXPECT_EQ(Texts(), QStringList{u"Нет зависимостей для добавления в базу"_s});
  EXPECT_EQ(Count(u"PrimaryEquipment"_s), 0);
}

TEST_P(ImportReviewGridTest, AConflictExportWritesTheDecisionsAndLeavesStoredDataAlone) {
  if (!IsInstalled()) return;
  const QList<TOVLImportItem*> items = EnergyObjects();
  TOVLViewImportObjectsForm review(nullptr, false, TOVLEnergyObject::ClassInfo());
  TOVLViewImportObjectsDataSource& rows = review.Rows();
  // The export button needs a decision and a check mark: the name is decided for the imported side
  // and the row is checked.
  rows.SelectDiffAction(0, rows.ImportedColumn(BandOf(rows, u"Наименование"_s)));
  rows.SetChecked(0, true);
  review.UpdateButtons();
  ASSERT_TRUE(review.ExportConflictsButton()->isEnabled());
  // Taken before the export, so that a decision written into the object in memory would show up in
  // its name afterwards.
  auto* stored = ClassifiersController()->Get<TOVLEnergyObjects>()->GetItemByID(1);

  // Cancelled: nothing written, nothing said.
  review.ExportConflicts();
  EXPECT_TRUE(Texts().isEmpty());

  QTemporaryDir dir;
  const QString path = dir.filePath(u"conflicts.xml"_s);
  FDialogs->SetNextFileName(path);
  review.ExportConflicts();
  EXPECT_EQ(Texts(), QStringList{u"Конфликты успешно экспортированы"_s});
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The exported text is read as UTF-16, and + 2 steps over the first code unit, which is two
  // bytes long.
  const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(file.readAll().constData() + 2));
  EXPECT_TRUE(text.contains(u"ПС один"_s));
  // The file has the imported name, but the database row, the object in memory and the item's
  // status are as before: exporting applies nothing.
  EXPECT_EQ(StoredName(1), u"ПС 1"_s);
  EXPECT_EQ(static_cast<TOVLEnergyObject*>(stored)->GetName(), u"ПС 1"_s);
  EXPECT_EQ(Count(u"EnergyObject"_s), 2);
  EXPECT_EQ(items[0]->GetStatus(), istExistDifferent);
}

TEST_P(ImportReviewGridTest, ABrokenStoredLayoutIsRepairedLoggedAndApplied) {
  if (!IsInstalled()) return;
  EnergyObjects();
  QTemporaryDir dir;
  // The name of the settings file is shared by the whole process. It is kept here and put back at
  // the end of the test.
  const QString previous = TDisplaySettingStoreService::GetClientSettingsFileName();
  const QString settings = dir.filePath(u"ClientSettings.ini"_s);
  TDisplaySettingStoreService::SetClientSettingsFileName(settings);
  const QString layout = u"TOVLViewImportObjectsFormTOVLEnergyObject"_s;
  // The section name of one column: the layout name, a slash, the column number and a fixed
  // ending, so for column 3 "…/3: TcxTreeListColumn". It has to match what the window reads and
  // writes.
  const auto section = [&](int AColumn) { return u"%1/%2: TcxTreeListColumn"_s.arg(layout).arg(AColumn); };
  int columns = 0;
  {
    // This window serves two ends: it gives the number of columns to write sections for, and it
    // shows that restoring reports false while the file has no layout.
    TOVLViewImportObjectsForm review(nullptr, false, TOVLEnergyObject::ClassInfo());
    columns = review.Rows().columnCount();
    EXPECT_FALSE(review.RestoreTreeSettings());  // nothing stored
  }
  {
    TIniFile ini(settings);
    for (int column = 0; column < columns; ++column) {
      // A regular layout with two columns per band: column 4 gets position 0 in band 2 and width
      // 104. Column 3 is the broken one, with band -1 where 3 / 2 = 1 belongs.
      ini.WriteInteger(section(column), u"ColIndex"_s, column % 2);
      ini.WriteInteger(section(column), u"RowIndex"_s, 0);
      ini.WriteInteger(section(column), u"BandIndex"_s, column == 3 ? -1 : column / 2);
      ini.WriteInteger(section(column), u"Width"_s, 100 + column);
    }
    ini.UpdateFile();
  }
  {
    TOVLViewImportObjectsForm review(nullptr, false, TOVLEnergyObject::ClassInfo());
    review.show();
    auto* tree = review.findChild<QTreeView*>(u"lstImportObjects"_s);
    ASSERT_NE(tree, nullptr);
    // The stored width is in use, so one bad band index does not cause the rest of the layout to
    // be thrown away.
    EXPECT_EQ(tree->columnWidth(4), 104);
    EXPECT_TRUE(review.LayoutChanged());
    review.reject();
  }
  {
    TIniFile ini(settings);
    // The file now has band 1 for column 3. The default of -5 differs from both the broken and the
    // repaired value, so a missing entry would be noticed too.
    EXPECT_EQ(ini.ReadInteger(section(3), u"BandIndex"_s, -5), 1);
  }
  const QStringList& log = LogEntries();
  EXPECT_EQ(
      std::count_if(log.begin(), log.end(),
                    [&](const QString& ALine) {
                      return ALine.contains(u"Найдены некорректные настройки отображения формы импорта "_s +
                                            layout + u". Восстановлены значения по умолчанию."_s);
                    }),
      1)
      << log.join(u'\n').toStdString();

  // A missing column section: the stored layout is not used.
  {
    TIniFile ini(settings);
    // Removing the last column's section leaves a layout that does not cover every column. Unlike
    // a wrong band index this is not repaired: restoring reports false.
    ini.EraseSection(section(columns - 1));
    ini.UpdateFile();
  }
  {
    TOVLViewImportObjectsForm review(nullptr, false, TOVLEnergyObject::ClassInfo());
    EXPECT_FALSE(review.RestoreTreeSettings());
  }
  TDisplaySettingStoreService::SetClientSettingsFileName(previous);
}

TEST_P(ImportReviewGridTest, ThePopupOffersWhatTheRowOrBandAllows) {
  if (!IsInstalled()) return;
  EnergyObjects();
  TOVLViewImportObjectsForm review(nullptr, false, TOVLEnergyObject::ClassInfo());
  TOVLViewImportObjectsDataSource& rows = review.Rows();
  const auto entry = [&](QMenu* AMenu, const QString& ACaption) -> QAction* {
    for (QAction* action : AMenu->actions())
      if (action->text() == ACaption) return action;
    return nullptr;
  };
  // Turns an entry into one of four words, so that a failed check prints the state it found. The
  // test for a missing entry has to come first, because the others use the pointer.
  const auto state = [&](QMenu* AMenu, const QString& ACaption) {
    QAction* action = entry(AMenu, ACaption);
    return !action                ? u"none"_s
           : !action->isVisible() ? u"hidden"_s
           : action->isEnabled()  ? u"on"_s
                                  : u"off"_s;
  };
  const QString importCurrent = u"Импортировать"_s;
  const QString currentRow = u"Использовать импортируемое в текущей строке"_s;
  const QString currentColumn = u"Использовать импортируемое в текущем столбце"_s;
  const QString checkedColumns = u"Использовать импортируемое в выделенных столбцах"_s;
  const int name = BandOf(rows, u"Наименование"_s);

  // A new item may be imported at once; a conflict only once resolved.
  EXPECT_EQ(state(review.PreparePopup(1, rows.ImportedColumn(name), false), importCurrent), u"on"_s);
  // The menu is prepared for a given row, column and place, so it is requested again whenever the
  // cell or the data behind it has changed.
  QMenu* popup = review.PreparePopup(0, rows.ImportedColumn(name), false);
  EXPECT_EQ(state(popup, importCurrent), u"off"_s);
  EXPECT_EQ(state(popup, currentRow), u"hidden"_s);  // only over the check and status cells
  EXPECT_EQ(state(popup, u"Выбрать родителя"_s), u"hidden"_s);
  popup = review.PreparePopup(0, TOVLViewImportObjectsDataSource::KStatusColumn, false);
  // The row command is shown over the status cell but stays off until the row is checked; the next
  // lines check it and look again over the check cell.
  EXPECT_EQ(state(popup, currentRow), u"off"_s);  // not checked
  rows.SetChecked(0, true);
  EXPECT_EQ(state(review.PreparePopup(0, 0, false), currentRow), u"on"_s);
  // Deciding the only differing value resolves the conflict, and that turns the import entry on.
  rows.SelectDiffAction(0, rows.ImportedColumn(name));
  EXPECT_EQ(state(review.PreparePopup(0, rows.ImportedColumn(name), false), importCurrent), u"on"_s);

  // Over a band: nothing checked, nothing to do; its own mark allows its column only.
  popup = review.PreparePopup(-1, rows.ImportedColumn(name), true);
  EXPECT_EQ(state(popup, importCurrent), u"hidden"_s);
  EXPECT_EQ(state(popup, currentColumn), u"off"_s);
  EXPECT_EQ(state(popup, checkedColumns), u"off"_s);
  rows.BandCheckChanged(name);
  popup = review.PreparePopup(-1, rows.ImportedColumn(name), true);
  EXPECT_EQ(state(popup, currentColumn), u"on"_s);
  // One marked band is not enough for the command on several columns. With two marks it is
  // enabled, as the next test shows.
  EXPECT_EQ(state(popup, checkedColumns), u"off"_s);
}

// Band marks are set by clicking the bands of the header; the column commands of a band header follow them.
TEST_P(ImportReviewGridTest, ClickingBandsSetsTheMarksTheColumnCommandsUse) {
  if (!IsInstalled()) return;
  const QList<TOVLImportItem*> items = EnergyObjects();
  TOVLViewImportObjectsForm review(nullptr, false, TOVLEnergyObject::ClassInfo());
  review.show();
  TOVLViewImportObjectsDataSource& rows = review.Rows();
  TOVLBandedHeader* header = review.Header();
  const int name = BandOf(rows, u"Наименование"_s), shortName = BandOf(rows, u"Идентификатор"_s);
  ASSERT_GE(name, 0);
  ASSERT_GE(shortName, 0);
  const auto click = [&](int ABand) {
    // The header has one band in front of the attribute bands, over the check and status columns,
    // so band n of the row source is number n + 1 here.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, header->BandRect(ABand + 1).center());
  };
  EXPECT_EQ(header->Bands().value(name + 1).Caption, u"Наименование"_s);
  EXPECT_FALSE(header->Bands().value(0).Checkable);
  // The result band is the last of the row source, BandCount() - 1, and with the same shift of one
  // it is number BandCount() in the header.
  EXPECT_FALSE(header->Bands().value(rows.BandCount()).Checkable);  // "Результат сравнения"

  click(name);
  EXPECT_TRUE(rows.IsBandChecked(name));
  EXPECT_FALSE(header->isSortIndicatorShown());  // a band click does not sort
  click(name);
  EXPECT_FALSE(rows.IsBandChecked(name));
  // The mark was taken off by the second click, so this third one sets it again; with the next
  // band there are two marks, as the command needs.
  click(name);
  click(shortName);
  QMenu* popup = review.PreparePopup(-1, rows.OriginalColumn(name), true);
  QAction* selected = nullptr;
  for (QAction* action : popup->actions())
    if (action->text() == u"Использовать импортируемое в выделенных столбцах"_s) selected = action;
  ASSERT_NE(selected, nullptr);
  ASSERT_TRUE(selected->isEnabled());
  selected->trigger();
  // The command was called over a band but worked on the marked ones, and it used the marks up.
  // Only decisions were made: the stored data is as before.
  EXPECT_EQ(Decision(*items[0], u"Name"_s), daUseImported);
  EXPECT_FALSE(rows.IsBandChecked(name));
  EXPECT_FALSE(rows.IsBandChecked(shortName));
  EXPECT_EQ(Count(u"EnergyObject"_s), 2);
  EXPECT_EQ(StoredName(1), u"ПС 1"_s);

  // A column's caption below its band still sorts.
  QTest::mouseClick(
      header->viewport(), Qt::LeftButton, {},
      QPoint(header->sectionViewportPosition(rows.OriginalColumn(name)) + 10, header->height() - 5));
  EXPECT_EQ(header->sortIndicatorSection(), rows.OriginalColumn(name));
}

// Parameterised tests run only through an instantiation, so without this line the tests above
// would not be executed.
OVL_INSTANTIATE_DB_SUITE(ImportReviewGridTest);

// Card 42 with one function card on device 5, its estimation НО.
const char16_t* const KCardSeed =
    uR"(
  INSERT INTO "Estimation" ("ID", "Name", "Identifier") VALUES (1, 'Правильная', 'П');
  INSERT INTO "Estimation" ("ID", "Name", "Identifier") VALUES (2, 'Отказ', 'НО');
  INSERT INTO "StaffCategory" ("ID", "Name", "Identifier", "IsActual") VALUES (1, 'По умолчанию', '00', TRUE);
  INSERT INTO "EnergyObject" ("ID", "Name", "Identifier", "GUID") VALUES (1, 'ПС 1', 'ПС-1', '{00000000-0000-0000-0000-000000000001}');
  INSERT INTO "PrimaryEquipment" ("ID", "Name", "Identifier", "GUID") VALUES (1, 'Линия 1', 'Л-1', '{00000000-0000-0000-0000-000000000002}');
  INSERT INTO "SecondEquipmentPanel" ("ID", "Name", "Identifier", "GUID") VALUES (1, 'ШЭ-1', 'ШЭ-1', '{00000000-0000-0000-0000-000000000004}');
  INSERT INTO "SecondEquipment" ("ID", "Name", "Identifier", "GUID", "SecondEquipmentPanelID") VALUES (1, 'ДЗ', 'ДЗ', '{00000000-0000-0000-0000-000000000005}', 1);
  INSERT INTO "SecondEquipment_PrimaryEquipments" ("SecondEquipmentID", "PrimaryEquipmentID") VALUES (1, 1);
  INSERT INTO "EventCard" ("ID", "GUID", "Description", "PrimaryEquipmentID", "NeedCorrect") VALUES (42, '{00000000-0000-0000-0000-000000000006}', 'Отключение', 1, FALSE);
  INSERT INTO "FunctionCard" ("ID", "EventCardID", "GUID", "Number", "SecondEquipmentID", "RepeatedAction", "EstimationID") VALUES (1, 42, '{00000000-0000-0000-0000-000000000007}', 1, 1, FALSE, 2);
)";

// Event cards of the file are compared with the stored card 42. The seed's GUIDs in terms of G():
// 2 is the line, 5 the device, 6 the event card and 7 its function card. A function card with
// number 8 is new.
class ImportCardReviewTest : public TOVLInstallationTest {
 protected:
  ImportCardReviewTest()
      : TOVLInstallationTest(
            QString::fromUtf16(KCardSeed),
            {u"Estimation"_s, u"StaffCategory"_s, u"EnergyObject"_s, u"PrimaryEquipment"_s,
             u"SecondEquipmentPanel"_s, u"SecondEquipment"_s, u"EventCard"_s, u"FunctionCard"_s}) {}
  void SetUp() override {
    TOVLInstallationTest::SetUp();
    if (!IsInstalled()) return;
    // Sets the user's time zone to 0 before the restart and before cards are read. TearDown
    // releases it before the installation goes; without an installation it stays empty and the
    // release does nothing.
    FZone.emplace(&TOVLUserSettings::UserTimeZone, &TOVLUserSettings::SetUserTimeZone, 0);
    if (!OVLImportHelper()->GetImportProcessor(TOVLEnergyObject::ClassInfo())) RegisterExchangeClasses();
    Restart();
  }
  void TearDown() override {
    OVLImportHelper()->Clear();
    FZone.reset();
    TOVLInstallationTest::TearDown();
  }
  std::optional<TScopedUserSetting<int>> FZone;
  TScopedMessageSink FMessages;
};

// A band of the event card grid can stand for a list of child cards. The test decides such a band
// and expects the decision on the child item and on its differing attribute.
TEST_P(ImportCardReviewTest, ACardCommandDecidesEveryDifferingFunctionCardOfTheRow) {
  if (!IsInstalled()) return;
  // Repeats the stored card in everything but the function card's estimation, П in the file
  // against НО in the database. This one difference makes both the function card and the event
  // card above it istExistDifferent.
  const QString card =
      u"<Item ClassName=\"TOVLEventCard\"><GUID>"_s + G(6) + u"</GUID><PrimaryEquipmentGUID>"_s + G(2) +
      u"</PrimaryEquipmentGUID><Description>Отключение</Description><NeedCorrect>false</NeedCorrect>"
      u"<FunctionCardItems><Item ClassName=\"TOVLFunctionCard\"><GUID>"_s +
      G(7) + u"</GUID><Number>1</Number><SecondEquipmentGUID>"_s + G(5) +
      u"</SecondEquipmentGUID><RepeatedAction>false</RepeatedAction><Estimation>П</Estimation>"
      u"<TechnicalResons/><StaffCulpubilities/><Conflicts/></Item></FunctionCardItems>"
      u"<SecondEquipmentCards/><SecondEquipmentTypeCards/><ShortCircuitItems/></Item>"_s;
  LoadBooks({{u"TOVLEventCards"_s, card}});
  TOVLImportItem* item = OVLImportHelper()->GetImportItems(TOVLEventCard::ClassInfo()).value(0);
  ASSERT_NE(item, nullptr);
  ASSERT_EQ(item->GetStatus(), istExistDifferent);
  const QList<TOVLImportItem*> functions = item->GetChildItemsByClass(TOVLFunctionCard::ClassInfo());
  ASSERT_EQ(functions.size(), 1);
  ASSERT_EQ(functions[0]->GetStatus(), istExistDifferent);

  TOVLViewImportObjectsForm review(nullptr, false, TOVLEventCard::ClassInfo());
  TOVLViewImportObjectsDataSource& rows = review.Rows();
  int band = -1;
  for (int i = 0; i < rows.BandCount(); ++i)
    if (rows.Band(i).Caption == u"Карточки функций VOR"_s) band = i;
  ASSERT_GE(band, 0);
  ASSERT_TRUE(review.CardLookup());
  // The lookup turns a band number into the class of the child cards shown there. The column
  // command takes it as an argument, so that it can reach the children of the row's item.
  EXPECT_EQ(review.CardLookup()(band), TOVLFunctionCard::ClassInfo());
  EXPECT_EQ(rows.CellText(0, rows.ImportedColumn(band)), u"Конфликт"_s);

  rows.SelectDiffActionForColumn(rows.ImportedColumn(band), daUseImported, review.CardLookup());
  // The function card is taken for import and its estimation is decided, although the command was
  // given on the event card's row. The band no longer shows a conflict, and nothing has been
  // stored yet.
  EXPECT_EQ(functions[0]->GetDiffAction(), daChecked);
  TOVLDiffAction estimation = daNone;
  EXPECT_TRUE(functions[0]->TryGetAttributeDiffAction(u"EstimationShortNameEx"_s, estimation));
  EXPECT_EQ(estimation, daUseImported);
  EXPECT_NE(rows.CellText(0, rows.ImportedColumn(band)), u"Конфликт"_s);
  EXPECT_EQ(Count(u"FunctionCard"_s), 1);
}

// An event card 42 of the file with the given function cards.
QString EventCardFile(const QString& AFunctionCards) {
  // Has the GUID, equipment and texts of the stored card, so the function cards passed in are what
  // makes it differ. The remaining lists are present but empty.
  return u"<Item ClassName=\"TOVLEventCard\"><GUID>"_s + G(6) + u"</GUID><PrimaryEquipmentGUID>"_s + G(2) +
         u"</PrimaryEquipmentGUID><Description>Отключение</Description><NeedCorrect>false</NeedCorrect>"
         u"<FunctionCardItems>"_s +
         AFunctionCards +
         u"</FunctionCardItems><SecondEquipmentCards/><SecondEquipmentTypeCards/><ShortCircuitItems/></Item>"_s;
}

// The device is fixed to the stored one. The estimation is given by its identifier, П or НО. The
// arg() call applies to the literal with the number alone, not to the joined text, so percent
// signs in the other parts would be left alone.
QString FunctionCardFile(int AGuid, int ANumber, const QString& AnEstimation, bool ARepeated) {
  return u"<Item ClassName=\"TOVLFunctionCard\"><GUID>"_s + G(AGuid) +
         u"</GUID><Number>%1</Number>"_s.arg(ANumber) + u"<SecondEquipmentGUID>"_s + G(5) +
         u"</SecondEquipmentGUID><RepeatedAction>"_s + (ARepeated ? u"true"_s : u"false"_s) +
         u"</RepeatedAction><Estimation>"_s + AnEstimation +
         u"</Estimation><TechnicalResons/><StaffCulpubilities/><Conflicts/></Item>"_s;
}

// Whether the technical reasons may be chosen by double click follows the estimation in effect.
TEST_P(ImportCardReviewTest, TheEstimationInEffectDecidesWhetherReasonsMayBeChosen) {
  if (!IsInstalled()) return;
  // An empty Decision means that neither side of the estimation has been clicked.
  struct TCase {
    int StoredEstimation;  // 1 П, 2 НО
    QString Imported;
    std::optional<TOVLDiffAction> Decision;
    bool Allowed;
  };
  // The reasons may be chosen when НО is in effect. With П stored and НО in the file and no
  // decision, the stored П still counts and the choice is refused; taking the imported side allows
  // it, taking the stored side refuses it again.
  const QList<TCase> cases{{2, u"НО"_s, std::nullopt, true},
                           {1, u"П"_s, std::nullopt, false},
                           {1, u"НО"_s, std::nullopt, false},
                           {1, u"НО"_s, daUseImported, true},
                           {1, u"НО"_s, daUseOriginal, false}};
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Imported.toStdString() + " over " + std::to_string(test.StoredEstimation));
    // The items of the previous case are dropped first, then the row is changed directly in the
    // database, and the restart lets the program see the new value before the file is read.
    OVLImportHelper()->Clear();
    Connection().Exec(u"UPDATE \"FunctionCard\" SET \"EstimationID\" = ?"_s, {test.StoredEstimation});
    Restart();
    // Number 3 differs from the stored 1 on purpose: the card is then istExistDifferent even in
    // the cases where both estimations are equal.
    LoadBooks({{u"TOVLEventCards"_s, EventCardFile(FunctionCardFile(7, 3, test.Imported, false))}});
    TOVLImportItem* item = OVLImportHelper()->GetImportItems(TOVLEventCard::ClassInfo()).value(0);
    ASSERT_NE(item, nullptr);
    TOVLViewImportCardsForm cards(nullptr, {}, {}, {}, *item, TOVLFunctionCard::ClassInfo());
    TOVLViewImportObjectsDataSource& rows = cards.Rows();
    ASSERT_EQ(rows.RowCount(), 1);
    ASSERT_EQ(rows.Row(0).Item().GetStatus(), istExistDifferent);
    int reasons = -1, estimation = -1;
    for (int band = 0; band < rows.BandCount(); ++band) {
      if (rows.Band(band).Caption == u"Технические причины"_s) reasons = band;
      if (rows.Band(band).Caption == u"Оценка"_s) estimation = band;
    }
    ASSERT_GE(reasons, 0);
    ASSERT_GE(estimation, 0);
    // The decision is made as a user would make it, by selecting the cell of the wanted side.
    if (test.Decision)
      rows.SelectDiffAction(0, *test.Decision == daUseImported ? rows.ImportedColumn(estimation)
                                                               : rows.OriginalColumn(estimation));
    EXPECT_EQ(cards.IsChoiceAllowed(0, reasons), test.Allowed);
  }
}

// The card window: caption, filter, choices only for differing cards, check marks handed over only by
// saving, stored cards missing from the file marked for deletion, and the import then deleting them.
TEST_P(ImportCardReviewTest, TheFunctionCardWindowDecidesDeletesAndSaves) {
  if (!IsInstalled()) return;
  // Stored card 7 is missing from the file; card 8, a repeated action, is new.
  LoadBooks({{u"TOVLEventCards"_s, EventCardFile(FunctionCardFile(8, 2, u"П"_s, true))}});
  TOVLImportItem* item = OVLImportHelper()->GetImportItems(TOVLEventCard::ClassInfo()).value(0);
  ASSERT_NE(item, nullptr);
  TOVLViewImportObjectsForm review(nullptr, false, TOVLEventCard::ClassInfo());
  int functionBand = -1;
  for (int band = 0; band < review.Rows().BandCount(); ++band)
    if (review.Rows().Band(band).Caption == u"Карточки функций VOR"_s) functionBand = band;
  ASSERT_GE(functionBand, 0);
  // A double click on a band of child cards opens their window instead of choosing a side.
  review.ValueDoubleClicked(0, review.Rows().ImportedColumn(functionBand));
  TOVLViewImportCardsForm* cards = review.CardWindow(TOVLFunctionCard::ClassInfo());
  ASSERT_NE(cards, nullptr);
  EXPECT_TRUE(cards->isVisible());
  // Asked again, from any row, the open window comes to the front.
  EXPECT_EQ(review.OpenCardWindow(0, TOVLFunctionCard::ClassInfo()), cards);
  EXPECT_EQ(cards->windowTitle(), u"События  - просмотр объектов импорта вкладки \"Карточки функций VOR\""_s);
  EXPECT_FALSE(cards->StatusCheckBox(0)->isChecked());
  EXPECT_TRUE(cards->DeleteButton()->isVisibleTo(cards));

  TOVLViewImportObjectsDataSource& rows = cards->Rows();
  ASSERT_EQ(rows.RowCount(), 2);
  // The rows are told apart by status, so the test does not depend on which of the two cards is
  // listed first.
  int stored = -1, created = -1;
  for (int row = 0; row < rows.RowCount(); ++row)
    (rows.Row(row).Item().GetStatus() == istExistLocal ? stored : created) = row;
  ASSERT_GE(stored, 0);
  ASSERT_GE(created, 0);
  ASSERT_EQ(rows.Row(created).Item().GetStatus(), istNotExist);
  EXPECT_EQ(cards->VisibleRows().size(), 2);  // the stored-only card among the conflicts

  // A new card takes no decision by double click.
  for (int column = rows.KFirstValueColumn; column < rows.ResultColumn(); ++column)
    cards->ValueDoubleClicked(created, column);
  EXPECT_TRUE(rows.Row(created).Item().GetAttributeDiffActions().isEmpty());

  // Closing after changing a check mark tells that it was not taken.
  EXPECT_FALSE(cards->DeleteButton()->isEnabled());
  // Checking the stored card does two things: it counts as a change not yet saved, and it enables
  // deletion, which is meant for cards that exist only in the database.
  rows.SetChecked(stored, true);
  EXPECT_TRUE(cards->HasChanges());
  EXPECT_TRUE(cards->DeleteButton()->isEnabled());
  cards->DeleteCards();
  // Of the two checked cards only the one missing from the file is marked daDelete. It also leaves
  // the visible rows, while the database still has it.
  EXPECT_EQ(rows.Row(stored).Item().GetDiffAction(), daDelete);
  EXPECT_EQ(rows.Row(created).Item().GetDiffAction(), daChecked);  // checked, but not a stored-only card
  EXPECT_EQ(cards->VisibleRows(), QList<int>{created});
  EXPECT_FALSE(cards->HasChanges());  // a card marked for deletion does not count
  // The new card came checked; without it nothing would be left to save.
  EXPECT_TRUE(rows.Row(created).CheckedForImport());
  // Unchecking the only card left makes saving pointless and counts as a change, but the item
  // keeps daChecked, because marks reach the items only when the window is saved.
  rows.SetChecked(created, false);
  cards->UpdateButtons();
  EXPECT_FALSE(cards->SaveButton()->isEnabled());
  EXPECT_TRUE(cards->HasChanges());
  EXPECT_EQ(rows.Row(created).Item().GetDiffAction(), daChecked);  // not yet handed over
  rows.SetChecked(created, true);
  EXPECT_TRUE(cards->SaveButton()->isEnabled());
  EXPECT_EQ(Count(u"FunctionCard"_s), 1);

  // Saving hands the marks over, closes the window without a message and makes the review window
  // forget it. The database is still untouched.
  cards->SaveButton()->click();
  EXPECT_TRUE(FMessages->Messages().isEmpty());
  EXPECT_FALSE(cards->isVisible());
  EXPECT_EQ(review.CardWindow(TOVLFunctionCard::ClassInfo()), nullptr);
  EXPECT_EQ(rows.Row(created).Item().GetDiffAction(), daChecked);
  EXPECT_EQ(Count(u"FunctionCard"_s), 1);

  // The event card imported: the new card stored, the stored one gone.
  review.Rows().SetChecked(0, true);
  review.ImportCurrent(0);
  QStringList texts;
  for (const TMessage& message : FMessages->Messages()) texts.append(message.Text);
  EXPECT_TRUE(texts.isEmpty()) << texts.join(u'|').toStdString();
  QSqlQuery numbers =
      Connection().Exec(u"SELECT \"Number\" FROM \"FunctionCard\" WHERE \"EventCardID\" = 42"_s);
  QList<int> stored42;
  while (numbers.next()) stored42.append(numbers.value(0).toInt());
  // Only the new card with number 2 is left. The stored card with number 1 was deleted by the
  // import, not by the window.
  EXPECT_EQ(stored42, QList<int>{2});
}

// Leaving without saving reports changed check marks only; value decisions stay.
TEST_P(ImportCardReviewTest, ClosingWithoutSavingReportsChangedCheckMarksOnly) {
  if (!IsInstalled()) return;
  LoadBooks({{u"TOVLEventCards"_s, EventCardFile(FunctionCardFile(7, 1, u"П"_s, false))}});
  TOVLImportItem* item = OVLImportHelper()->GetImportItems(TOVLEventCard::ClassInfo()).value(0);
  ASSERT_NE(item, nullptr);
  for (const bool changeCheck : {false, true}) {
    SCOPED_TRACE(changeCheck);
    FMessages->Clear();
    int closed = 0;
    // The third callback is called with the class of the window when it closes, and the counter
    // checks that this happens exactly once. The window is created with new and deleted at the end
    // of the pass, because its rows are still read after it has closed.
    auto* cards = new TOVLViewImportCardsForm(
        nullptr, {}, {}, [&](TClass AClass) { closed += AClass == TOVLFunctionCard::ClassInfo(); }, *item,
        TOVLFunctionCard::ClassInfo());
    TOVLViewImportObjectsDataSource& rows = cards->Rows();
    ASSERT_EQ(rows.RowCount(), 1);
    int estimation = -1;
    for (int band = 0; band < rows.BandCount(); ++band)
      if (rows.Band(band).Caption == u"Оценка"_s) estimation = band;
    ASSERT_GE(estimation, 0);
    cards->ValueDoubleClicked(0, rows.ImportedColumn(estimation));
    EXPECT_TRUE(cards->IsChoiceAllowed(0, estimation));
    // Inverts whatever the mark was, so the pass makes a change regardless of the starting state.
    if (changeCheck) rows.SetChecked(0, !rows.Row(0).CheckedForImport());
    cards->show();
    cards->CloseButton()->click();
    EXPECT_EQ(closed, 1);
    QStringList texts;
    for (const TMessage& message : FMessages->Messages()) texts.append(message.Text);
    EXPECT_EQ(texts,
              changeCheck ? QStringList{u"Изменения сохранены, но не приняты к импорту"_s} : QStringList{});
    TOVLDiffAction decision = daNone;
    // The double click wrote its decision straight to the item, so it outlasts the window in both
    // passes.
    EXPECT_TRUE(rows.Row(0).Item().TryGetAttributeDiffAction(u"EstimationShortNameEx"_s, decision));
    EXPECT_EQ(decision, daUseImported);
    // The mark was not handed over, not even in the pass that changed it; that is what the message
    // tells the user.
    EXPECT_EQ(rows.Row(0).Item().GetDiffAction(), daNone);
    delete cards;
  }
  EXPECT_EQ(Count(u"FunctionCard"_s), 1);
}

OVL_INSTANTIATE_DB_SUITE(ImportCardReviewTest);

}  // namespace
