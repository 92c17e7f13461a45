// The import page over small exchange files: the class list with counts, conflicts and status, the file
// whose items all exist, the refusal to import while conflicts remain, a refused file resetting the page,
// the import of everything with its errors, the import file saved back, the dependencies dialog and the
// parent choice.

#include "ClassifierScreens/OVLClassifierScreensRegistrationU.h"
#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "ExchangeScreens/OVLImportDependenciesU.h"
#include "ExchangeScreens/OVLImportFormU.h"
#include "ExchangeScreens/OVLImportParentChoiceU.h"
#include "Import/OVLExchangeRegistrationU.h"
#include "Shell/OVLShellRegistrationU.h"
#include "Shell/Popup/OVLPopupGridFormU.h"
#include "Import/OVLImportHelperU.h"
#include "platform/messages/OVLFileDialogService.h"
#include "platform/messages/OVLMessageService.h"
#include "support/OVLTestInstallation.h"

#include <QAction>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Pads the number with zeros to twelve decimal digits: G(10) gives
// {00000000-0000-0000-0000-000000000010}. The digits are decimal, so G(1) and G(2) are exactly the
// GUID texts that the seed stores for its two energy objects.
QString G(int ANumber) { return u"{00000000-0000-0000-0000-%1}"_s.arg(ANumber, 12, 10, QLatin1Char('0')); }

// Items built with G(1) or G(2) meet a stored energy object, while other numbers are new to the
// database. The organisations form a chain 1, 2, 3 from the top down, with 4 as a second top entry
// and the only one that has a type; the parent choice test relies on these IDs. Rows that others
// refer to are inserted first.
const char16_t* const KSeed =
    uR"(
  INSERT INTO "EnergyObject" ("ID", "Name", "Identifier", "GUID") VALUES (1, 'ПС 1', 'ПС-1', '{00000000-0000-0000-0000-000000000001}');
  INSERT INTO "OrganizationType" ("ID", "Name", "Identifier") VALUES (1, 'Тип 1', 'Тип1');
  INSERT INTO "Organization" ("ID", "Name", "Identifier", "SortOrder") VALUES (1, 'Корень', 'Корень', 1);
  INSERT INTO "Organization" ("ID", "Name", "Identifier", "ParentID", "SortOrder") VALUES (2, 'Дочерняя', 'Дочь', 1, 1);
  INSERT INTO "Organization" ("ID", "Name", "Identifier", "ParentID", "SortOrder") VALUES (3, 'Внучка', 'Внучка', 2, 1);
  INSERT INTO "Organization" ("ID", "Name", "Identifier", "SortOrder", "OrganizationTypeID") VALUES (4, 'Другая', 'Другая', 2, 1);
  INSERT INTO "EnergyObject" ("ID", "Name", "Identifier", "GUID") VALUES (2, 'ПС 2', 'ПС-2', '{00000000-0000-0000-0000-000000000002}');
)";

// The texts go into the XML unescaped, so they must not contain markup characters. With the GUID
// and identifier of a seeded row and another name the item becomes a conflict; with the same name
// it needs no import.
QString EnergyObject(int AGuid, const QString& AName, const QString& AShortName) {
  return u"<Item ClassName=\"TOVLEnergyObject\"><GUID>"_s + G(AGuid) + u"</GUID><Name>"_s + AName +
         u"</Name><Identifier>"_s + AShortName + u"</Identifier></Item>"_s;
}

// A new energy object and a new line on it.
const QString KNewEnergyObject = EnergyObject(10, u"ПС 10"_s, u"ПС-10"_s);
// The line names G(10) as its energy object, which the seed does not have. A file with this line
// therefore has to bring KNewEnergyObject too, unless that object was stored before.
const QString KNewLine =
    u"<Item ClassName=\"TOVLPrimaryEquipment\"><GUID>"_s + G(11) +
    u"</GUID><Name>Линия 10</Name><Identifier>Л-10</Identifier><EnergyObjects><Item>"_s + G(10) +
    u"</Item></EnergyObjects><DispatchersAuthorityItems/><TechnologicalAuthorityItems/></Item>"_s;

// Only the constant part of the message. The refused-file test adds the line number to it and
// matches the position with a pattern.
const QString KParseError =
    u"Ошибка при разборе импортируемого файла. Возможно, файл повреждён или имеет неверный формат"_s;

// Each test gets its own page over a database filled from KSeed. The import helper behind the page
// is reached through a global function and outlives the page, so the fixture has to empty it
// between tests.
class ImportPageTest : public TOVLInstallationTest {
 protected:
  ImportPageTest()
      : TOVLInstallationTest(QString::fromUtf16(KSeed),
                             {u"OrganizationType"_s, u"Organization"_s, u"EnergyObject"_s}) {}
  // The base setup runs on every call, but the class registrations run once per process. The
  // static flag matters when the suite is set up again in the same process, for instance with
  // gtest's repeat option.
  static void SetUpTestSuite() {
    TOVLInstallationTest::SetUpTestSuite();
    // The class list names the pages of the books, as in the client.
    static bool registered = false;
    if (registered) return;
    registered = true;
    RegisterShellClasses();
    RegisterClassifierScreensClasses();
  }
  // Without an installation this returns before the page exists, which is why the tests begin with
  // their own IsInstalled() check: Page() would otherwise dereference an empty optional. The page
  // is built last, after the exchange classes are registered and the installation restarted.
  void SetUp() override {
    TOVLInstallationTest::SetUp();
    if (!IsInstalled()) return;
    // A processor for energy objects is taken as the sign that the exchange classes are registered
    // already. The fixtures of the review grid tests ask the same question, so whichever runs
    // first in a process registers them and the others skip it.
    if (!OVLImportHelper()->GetImportProcessor(TOVLEnergyObject::ClassInfo())) RegisterExchangeClasses();
    Restart();
    // A fatal failure here makes gtest skip the test body but still call TearDown, with FPage left
    // empty.
    ASSERT_TRUE(FDir.isValid());
    FPage.emplace();
  }
  // The page goes first, then the items it showed, then the installation. Resetting an empty
  // optional does nothing, so this also works after SetUp stopped early.
  void TearDown() override {
    FPage.reset();
    OVLImportHelper()->Clear();
    TOVLInstallationTest::TearDown();
  }

  // A file of energy objects.
  QString Write(const QString& AName, const QString& AnItems) {
    // Items keep the order in which they are passed, and tests pick them by position through
    // Item(). The Format value matters: a file with Format 1 is refused, as
    // ARefusedFileLeavesAnEmptyPage shows.
    return WriteText(AName,
                     u"<?xml version=\"1.0\"?><OVLImport Version=\"1.0\" Format=\"2\"><TOVLEnergyObjects>"_s +
                         AnItems + u"</TOVLEnergyObjects></OVLImport>"_s);
  }
  // A file of the given book elements, each "Book" -> its items.
  QString WriteBooks(const QString& AName, const QList<QPair<QString, QString>>& ABooks) {
    // The books are written in the order of the list, and the same name opens and closes each
    // element, so it must be a valid XML element name.
    QString text = u"<?xml version=\"1.0\"?><OVLImport Version=\"1.0\" Format=\"2\">"_s;
    for (const auto& [book, items] : ABooks) text += u"<"_s + book + u">"_s + items + u"</"_s + book + u">"_s;
    return WriteText(AName, text + u"</OVLImport>"_s);
  }
  // The file is flushed and closed when the QFile goes out of scope, so the returned path can be
  // opened by the page at once. Opening for writing truncates an existing file, which lets a loop
  // reuse the same name. A failed open is reported but does not stop the test.
  QString WriteText(const QString& AName, const QString& AText) {
    const QString path = FDir.filePath(AName);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(AText.toUtf8());
    return path;
  }
  // Counts in the database, not in the helper. The seed gives 2, so 2 after an action means that
  // no object was added and 3 means one was.
  int EnergyObjectRows() { return Count(u"EnergyObject"_s); }
  // An index past the end, or a class without items, gives nullptr because QList::value returns a
  // default value then. One test uses this to show that the helper is empty.
  static TOVLImportItem* Item(TClass AClass, int AnIndex = 0) {
    return OVLImportHelper()->GetImportItems(AClass).value(AnIndex);
  }
  TOVLImportForm& Page() { return *FPage; }
  // The action is looked up by its object name among the page's children. One that is not found
  // counts as disabled, so a check for false relies on the name being spelled correctly.
  bool Enabled(const char* AnAction) {
    auto* action = Page().findChild<QAction*>(QString::fromLatin1(AnAction));
    return action && action->isEnabled();
  }
  // The messages in the order they were shown. Comparing the whole list checks their number as
  // well as their text.
  QStringList Texts() {
    QStringList texts;
    for (const TMessage& message : FMessages->Messages()) texts.append(message.Text);
    return texts;
  }

  TScopedMessageSink FMessages;
  // A name given with SetNextFileName answers one dialog. Without a name the dialog counts as
  // cancelled, and the tests use this for the cancelled cases; the requests are recorded either
  // way.
  TScopedFileDialogSink FDialogs;
  QTemporaryDir FDir;
  // Optional so that the page can be created in SetUp, after the registrations, and destroyed in
  // TearDown before the helper is cleared. It is declared last, so it would also be destroyed
  // before the sinks and the directory.
  std::optional<TOVLImportForm> FPage;
};

// Both items repeat the seeded rows field by field, so there is nothing to import. With existing
// items hidden the list would be blank; the page therefore turns the hiding off by itself and
// shows the class with its two items.
TEST_P(ImportPageTest, AFileWhoseItemsAllExistSaysSoAndListsThemAll) {
  if (!IsInstalled()) return;
  const QString path =
      Write(u"same.xml"_s, EnergyObject(1, u"ПС 1"_s, u"ПС-1"_s) + EnergyObject(2, u"ПС 2"_s, u"ПС-2"_s));
  // Checked before opening, so that the later check for false proves a change made by OpenFile.
  ASSERT_TRUE(Page().HideExisting());
  ASSERT_TRUE(Page().OpenFile(path));
  EXPECT_EQ(Texts(),
            QStringList{u"В импортируемом файле нет данных, которые нужно импортировать. Все данные из "
                        u"файла уже присутствуют в базе"_s});
  EXPECT_FALSE(Page().HideExisting());
  ASSERT_EQ(Page().Collections().Rows().size(), 1u);
  // This refers into the page's own list, which SetHideExisting empties further down; do not read
  // it after that call.
  const TOVLImportCollectionInfo& row = Page().Collections().Rows().front();
  EXPECT_EQ(row.Class, TOVLEnergyObject::ClassInfo());
  EXPECT_EQ(row.FOrder, 1);
  EXPECT_EQ(row.FItemsCount, 2);
  EXPECT_EQ(row.FConflictStatus, isNoNeedImport);
  EXPECT_FALSE(Enabled("actImportAll"));
  EXPECT_FALSE(Enabled("actSaveImportFile"));

  // Ticked again, the class disappears.
  Page().SetHideExisting(true);
  EXPECT_TRUE(Page().Collections().Rows().empty());
}

// Item 1 has the stored GUID with another name and is a conflict, item 10 is new, item 2 is
// unchanged. Of the three, two are counted and one of these is in conflict.
TEST_P(ImportPageTest, ImportingEverythingIsRefusedWhileAConflictRemains) {
  if (!IsInstalled()) return;
  const QString path = Write(u"conflict.xml"_s, EnergyObject(1, u"ПС один"_s, u"ПС-1"_s) +
                                                    EnergyObject(10, u"ПС 10"_s, u"ПС-10"_s) +
                                                    EnergyObject(2, u"ПС 2"_s, u"ПС-2"_s));
  ASSERT_TRUE(Page().OpenFile(path));
  EXPECT_TRUE(Texts().isEmpty()) << Texts().join(u'|').toStdString();
  ASSERT_EQ(Page().Collections().Rows().size(), 1u);
  {
    // The block ends the life of this reference before ImportAll and UpdateDataFromHelper change
    // the list it points into.
    const TOVLImportCollectionInfo& row = Page().Collections().Rows().front();
    EXPECT_EQ(row.FItemsCount, 2);  // the unchanged one is hidden
    EXPECT_EQ(row.FConflictCount, 1);
    EXPECT_EQ(row.FConflictStatus, isConflict);
  }
  EXPECT_TRUE(Page().HasConflicts());
  // The action stays enabled in spite of the conflict; the refusal comes from ImportAll itself,
  // with a message.
  EXPECT_TRUE(Enabled("actImportAll"));

  Page().ImportAll();
  EXPECT_EQ(Texts(), QStringList{u"В импортируемом файле есть записи, которые конфликтуют с существующими "
                                 u"записями в базе"_s});
  // The new object is not stored either: one open conflict holds back the whole import.
  EXPECT_EQ(EnergyObjectRows(), 2);

  // Resolved, everything goes in; the class then counts as imported.
  TOVLImportItem* conflict = nullptr;
  for (TOVLImportItem* item : OVLImportHelper()->GetImportItems(TOVLEnergyObject::ClassInfo()))
    if (item->GetVisualStatus() == isConflict) conflict = item;
  ASSERT_NE(conflict, nullptr);
  // The flag is set on the item directly, without the page knowing. UpdateDataFromHelper has to
  // follow, so that the page reads the statuses again before HasConflicts is asked.
  conflict->IncludeParam(iopConflictsResolved);
  Page().UpdateDataFromHelper(true);
  EXPECT_FALSE(Page().HasConflicts());
  FMessages->Clear();
  Page().ImportAll();
  EXPECT_EQ(Texts(), QStringList{u"Импорт успешно завершён"_s});
  // Two seeded rows plus the new object 10. The resolved conflict belongs to a row that is already
  // stored, so it adds none.
  EXPECT_EQ(EnergyObjectRows(), 3);
  ASSERT_EQ(Page().Collections().Rows().size(), 1u);
  EXPECT_EQ(Page().Collections().Rows().front().FConflictStatus, isImportComplete);
}

// Each pass first loads a good file and selects its row, so that the refused file has a list, a
// selection, enabled actions and helper items to clear away.
TEST_P(ImportPageTest, ARefusedFileLeavesAnEmptyPage) {
  if (!IsInstalled()) return;
  struct TCase {
    const char* Name;
    QString Text;
    QString Message;  // the start of the error shown
  };
  const QList<TCase> cases{
      {"broken XML",
       u"<?xml version=\"1.0\"?><OVLImport Format=\"2\">\n<TOVLEnergyObjects><Item></TOVLEnergyObjects>"_s,
       KParseError + u" (строка 2, позиция "_s},
      {"old format", u"<?xml version=\"1.0\"?><OVLImport Format=\"1\"></OVLImport>"_s, QString()},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_TRUE(Page().OpenFile(Write(u"good.xml"_s, EnergyObject(10, u"ПС 10"_s, u"ПС-10"_s))));
    ASSERT_EQ(Page().Collections().Rows().size(), 1u);
    Page().SelectRow(0);
    ASSERT_TRUE(Enabled("actImportAll"));
    FMessages->Clear();

    EXPECT_FALSE(Page().OpenFile(WriteText(u"bad.xml"_s, c.Text)));
    ASSERT_EQ(FMessages->Messages().size(), 1);
    const TMessage& shown = FMessages->Messages().front();
    EXPECT_EQ(shown.Icon, TMessageIcon::Error);
    // The expected text contains full stops and an opening bracket, so it is escaped before it
    // becomes part of the pattern. The anchored pattern has to cover the whole message: the fixed
    // text, then digits, then the closing bracket.
    if (!c.Message.isEmpty()) {
      // The place follows the text, and nothing else: the XML reader's reason is not in the user's words.
      EXPECT_TRUE(QRegularExpression(QRegularExpression::anchoredPattern(
                                         QRegularExpression::escape(c.Message) + u"\\d+\\)"_s))
                      .match(shown.Text)
                      .hasMatch())
          << shown.Text.toStdString();
    }
    EXPECT_FALSE(shown.Text.contains(u"Ошибка в файле обмена"_s)) << shown.Text.toStdString();
    EXPECT_TRUE(Page().Collections().Rows().empty());
    EXPECT_EQ(Page().SelectedClass(), nullptr);
    EXPECT_FALSE(Enabled("actImportAll"));
    EXPECT_FALSE(Enabled("actSaveImportFile"));
    EXPECT_TRUE(OVLImportHelper()->GetImportItems(TOVLEnergyObject::ClassInfo()).isEmpty());
  }
  EXPECT_EQ(EnergyObjectRows(), 2);
}

TEST_P(ImportPageTest, TheImportFileIsSavedWithEveryItemAndNothingStoredChanges) {
  if (!IsInstalled()) return;
  const QString path =
      Write(u"in.xml"_s, EnergyObject(1, u"ПС один"_s, u"ПС-1"_s) + EnergyObject(10, u"ПС 10"_s, u"ПС-10"_s));
  // One conflict and one new object, so that the saved file can be checked for both kinds.
  ASSERT_TRUE(Page().OpenFile(path));
  // Cancelled: nothing asked further, nothing written.
  Page().SaveImportFile();
  ASSERT_EQ(FDialogs->Requests().size(), 1);
  // The dialog proposes the path of the file that was opened.
  EXPECT_EQ(FDialogs->Requests().front().ProposedName, path);
  EXPECT_TRUE(Texts().isEmpty());

  const QString saved = FDir.filePath(u"saved.xml"_s);
  FDialogs->SetNextFileName(saved);
  Page().SaveImportFile();
  EXPECT_EQ(Texts(), QStringList{u"Файл импорта успешно сохранен."_s});
  EXPECT_EQ(EnergyObjectRows(), 2);
  FMessages->Clear();
  // Reading the saved file back gives two items with one conflict again, so both were written with
  // their values and saving did not settle the conflict.
  ASSERT_TRUE(Page().OpenFile(saved));
  ASSERT_EQ(Page().Collections().Rows().size(), 1u);
  EXPECT_EQ(Page().Collections().Rows().front().FItemsCount, 2);
  EXPECT_EQ(Page().Collections().Rows().front().FConflictCount, 1);
}

// The file item repeats the name and identifier of stored organisation 2 but has no parent, while
// the stored one lies under 1. That difference alone makes it istExistDifferent. CheckParent is
// tried first without a dialog, then the dialog is used with a refused and an accepted parent.
TEST_P(ImportPageTest, TheParentChoiceRefusesTheItemItselfAndEverythingBelowIt) {
  if (!IsInstalled()) return;
  // The stored "Дочь" moved to the top by the file.
  const QString path = WriteText(
      u"org.xml"_s,
      u"<?xml version=\"1.0\"?><OVLImport Version=\"1.0\" Format=\"2\"><TOVLOrganizations>"
      u"<Item ClassName=\"TOVLOrganization\"><Name>Дочерняя</Name><Identifier>Дочь</Identifier></Item>"
      u"</TOVLOrganizations></OVLImport>"_s);
  ASSERT_TRUE(Page().OpenFile(path));
  TOVLImportItem* item = OVLImportHelper()->GetImportItems(TOVLOrganization::ClassInfo()).value(0);
  ASSERT_NE(item, nullptr);
  ASSERT_EQ(item->GetStatus(), istExistDifferent);
  auto* book = ClassifiersController()->Get<TOVLOrganizations>();
  const auto stored = [book](int AnID) { return book->GetItemByID(AnID); };
  // An empty Error means that the parent is accepted.
  struct TCase {
    const char* Name;
    TBaseClassifierItem* Parent;
    QString Error;
  };
  // Seen from item 2: organisation 3 has it as parent and so lies below it; 4 is outside its
  // branch but has type 1 while the item has none; 1 has no type either and is not below it, so it
  // passes.
  const QList<TCase> cases{
      {"nothing", nullptr, u"Необходимо выбрать родительскую запись"_s},
      {"itself", stored(2), u"Нельзя выбрать самого себя в качестве родителя"_s},
      {"its child", stored(3), u"Нельзя выбрать подчинённую запись в качестве родителя"_s},
      {"another type", stored(4), u"У импортируемой и родительской организации должен совпадать тип"_s},
      {"its old parent", stored(1), QString()},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(TOVLParentChoice::CheckParent(*item, c.Parent), c.Error);
  }

  TOVLParentChoice dialog(*item);
  EXPECT_EQ(dialog.LabelText(), u"Выберите родительскую запись для объекта:\nДочь (тип \"\")"_s);
  FMessages->Clear();
  // The refused choice shows a message, Apply returns false, and the item stays unresolved, so the
  // same dialog can be tried again with another entry.
  dialog.Tree()->SetSelectedItem(stored(3));
  EXPECT_FALSE(dialog.Apply());
  ASSERT_EQ(FMessages->Messages().size(), 1);
  EXPECT_EQ(FMessages->Messages().front().Caption, u"Импорт"_s);
  EXPECT_FALSE(item->HasParam(iopConflictsResolved));
  dialog.Tree()->SetSelectedItem(stored(1));
  EXPECT_TRUE(dialog.Apply());
  EXPECT_TRUE(item->HasParam(iopConflictsResolved));
  // The import object is given the stored organisation itself as parent: the same pointer, not an
  // equal copy.
  EXPECT_EQ(static_cast<TOVLOrganization*>(item->GetImportObject())->GetParent(), stored(1));
}

TEST_P(ImportPageTest, AClassWhoseItemsAllExistDropsOutAndTheNextTakesItsPlace) {
  if (!IsInstalled()) return;
  // The organisations all exist unchanged; the energy objects are new.
  const QString path = WriteBooks(
      u"mixed.xml"_s,
      {{u"TOVLOrganizations"_s,
        u"<Item ClassName=\"TOVLOrganization\"><Name>Корень</Name><Identifier>Корень</Identifier></Item>"_s},
       {u"TOVLEnergyObjects"_s, KNewEnergyObject + EnergyObject(20, u"ПС 20"_s, u"ПС-20"_s)}});
  ASSERT_EQ(Page().OpenFile(path), true);
  ASSERT_EQ(Item(TOVLOrganization::ClassInfo())->GetVisualStatus(), isNoNeedImport);
  using TRow = std::tuple<int, QString, int, TOVLImportStatus>;
  // Reads the rows anew on each call, so one lambda serves before and after the page changes. As
  // tuples they can be compared, and printed on failure, as one list.
  const auto rows = [this] {
    QList<TRow> result;
    for (const TOVLImportCollectionInfo& row : Page().Collections().Rows())
      result.append({row.FOrder, row.FName, row.FItemsCount, row.FConflictStatus});
    return result;
  };
  // The order number counts the listed classes. With the organisations hidden the energy objects
  // are number 1; once the organisations are shown they take 1 and the energy objects become 2.
  EXPECT_EQ(rows(), (QList<TRow>{{1, u"Энергообъекты"_s, 2, isReadyToImport}}));
  Page().SetHideExisting(false);
  EXPECT_EQ(rows(), (QList<TRow>{{1, u"Организации"_s, 1, isNoNeedImport},
                                 {2, u"Энергообъекты"_s, 2, isReadyToImport}}));
  // The list's own texts.
  const TImportCollectionsDataSource& list = Page().Collections();
  QStringList captions;
  for (int column = 0; column < list.columnCount(); ++column)
    captions.append(list.headerData(column, Qt::Horizontal).toString());
  EXPECT_EQ(captions, (QStringList{u"Рекомендуемый порядок импорта"_s, u"Элементы"_s, u"Количество"_s,
                                   u"Конфликты"_s}));
  // A class without conflicts has an empty cell here, not a zero.
  EXPECT_EQ(list.data(list.index(1, TImportCollectionsDataSource::colConflicts)), QVariant());

  // One of the two imported: the class counts as imported.
  ASSERT_TRUE(OVLImportHelper()->ImportOneItem(*Item(TOVLEnergyObject::ClassInfo()), true));
  Page().UpdateDataFromHelper(false);
  // Only one of the two objects has been imported, yet the class already counts as complete. The
  // third tuple index is the status; value(1) would give a default row if the list were shorter.
  EXPECT_EQ(std::get<3>(rows().value(1)), isImportComplete);
  EXPECT_EQ(EnergyObjectRows(), 3);
}

// The sink answers the first dialog with the path and the second with nothing, so the same call is
// tried once as a choice and once as a cancel.
TEST_P(ImportPageTest, ChoosingAFileLoadsItAndACancelledChoiceKeepsThePage) {
  if (!IsInstalled()) return;
  const QString path = Write(u"new.xml"_s, KNewEnergyObject);
  FDialogs->SetNextFileName(path);
  Page().ChooseFile();
  ASSERT_EQ(FDialogs->Requests().size(), 1);
  EXPECT_EQ(FDialogs->Requests().front().Filter, u"Файл экспорта (*.xml);;Все файлы (*.*)"_s);
  EXPECT_EQ(FDialogs->Requests().front().DefaultSuffix, u"xml"_s);
  EXPECT_EQ(Page().FileName(), path);
  ASSERT_EQ(Page().Collections().Rows().size(), 1u);
  EXPECT_TRUE(Enabled("actImportAll"));
  EXPECT_TRUE(Enabled("actSaveImportFile"));
  EXPECT_FALSE(Enabled("actView"));

  // Cancelled: the file and the list stay.
  Page().ChooseFile();
  EXPECT_EQ(Page().FileName(), path);
  EXPECT_EQ(Page().Collections().Rows().size(), 1u);
  EXPECT_TRUE(Enabled("actImportAll"));

  // Shown again, the page starts empty and the helper holds nothing.
  Page().UpdateUI();
  EXPECT_TRUE(Page().FileName().isEmpty());
  EXPECT_TRUE(Page().Collections().Rows().empty());
  EXPECT_FALSE(Enabled("actImportAll"));
  EXPECT_EQ(Item(TOVLEnergyObject::ClassInfo()), nullptr);
  EXPECT_TRUE(Texts().isEmpty());
  EXPECT_EQ(EnergyObjectRows(), 2);
}

TEST_P(ImportPageTest, ImportErrorsAreGatheredAndATextRepeatedByItemsIsShownOnce) {
  if (!IsInstalled()) return;
  // The line needs the energy object, whose insert fails: both report the same failure.
  ASSERT_TRUE(Page().OpenFile(WriteBooks(
      u"lines.xml"_s, {{u"TOVLEnergyObjects"_s, KNewEnergyObject}, {u"TOVLPrimaryEquipments"_s, KNewLine}})));
  // From here inserts of energy objects fail with a text that contains "refused". The file is
  // loaded before, so that only the import is affected.
  FailInsertsInto(u"EnergyObject"_s);
  Page().ImportAll();
  ASSERT_EQ(FMessages->Messages().size(), 1);
  const TMessage& shown = FMessages->Messages().front();
  EXPECT_EQ(shown.Icon, TMessageIcon::Error);
  const QString header = u"При импорте возникли следующие ошибки:\r\n\r\n"_s;
  ASSERT_TRUE(shown.Text.startsWith(header)) << shown.Text.toStdString();
  ASSERT_TRUE(shown.Text.endsWith(u"\r\n\r\n"_s)) << shown.Text.toStdString();
  // After the header each error ends with an empty line. Errors A and B give "A", "B" and a last
  // empty piece, which is removed before counting. Comparing the set's size with the list's shows
  // that no text is repeated.
  QStringList errors = shown.Text.mid(header.size()).split(u"\r\n\r\n"_s);
  errors.removeLast();
  ASSERT_FALSE(errors.isEmpty());
  EXPECT_EQ(QSet<QString>(errors.begin(), errors.end()).size(), errors.size()) << shown.Text.toStdString();
  EXPECT_EQ(shown.Text.count(u"refused"_s), 1) << shown.Text.toStdString();
  // Both items carry the failure in their own messages although the box shows it once, so the
  // repetition is dropped when the errors are gathered and not on the items.
  for (TClass itemClass : {TOVLEnergyObject::ClassInfo(), TOVLPrimaryEquipment::ClassInfo()}) {
    bool reported = false;
    for (const QString& text : *Item(itemClass)->GetMessages()) reported |= text.contains(u"refused"_s);
    EXPECT_TRUE(reported) << itemClass->Name().toStdString();
  }
  EXPECT_EQ(EnergyObjectRows(), 2);
  EXPECT_EQ(Count(u"PrimaryEquipment"_s), 0);
  // The list is rebuilt: nothing counts as imported.
  ASSERT_EQ(Page().Collections().Rows().size(), 2u);
  for (const TOVLImportCollectionInfo& row : Page().Collections().Rows())
    EXPECT_EQ(row.FConflictStatus, isReadyToImport);
}

// The first dialog holds a conflict and a new object and shows the refusal and the import of a
// single row. The second imports the line, whose energy object has been stored through the first
// by then.
TEST_P(ImportPageTest, TheDependenciesDialogRefusesConflictsAndImportsWhatItLists) {
  if (!IsInstalled()) return;
  ASSERT_TRUE(Page().OpenFile(WriteBooks(
      u"deps.xml"_s, {{u"TOVLEnergyObjects"_s, EnergyObject(1, u"ПС один"_s, u"ПС-1"_s) + KNewEnergyObject},
                      {u"TOVLPrimaryEquipments"_s, KNewLine}})));
  // Positions follow the file: the changed object 1 comes first, the new object 10 second.
  TOVLImportItem* conflict = Item(TOVLEnergyObject::ClassInfo(), 0);
  TOVLImportItem* energyObject = Item(TOVLEnergyObject::ClassInfo(), 1);
  TOVLImportItem* line = Item(TOVLPrimaryEquipment::ClassInfo());
  ASSERT_EQ(conflict->GetVisualStatus(), isConflict);
  ASSERT_EQ(energyObject->GetStatus(), istNotExist);
  FMessages->Clear();
  {
    TOVLImportDependenciesViewFrm dialog({conflict, energyObject});
    EXPECT_EQ(dialog.windowTitle(), u"Зависимости импортируемого объекта"_s);
    const TOVLImportDependenciesDataSource& list = dialog.DataSource();
    EXPECT_EQ(list.data(list.index(1, TOVLImportDependenciesDataSource::colElement)).toString(),
              u"Энергообъекты"_s);
    // No row is selected yet, so the row command is off; SelectRow(1) turns it on.
    EXPECT_FALSE(dialog.FirstContextAction()->isEnabled());

    EXPECT_FALSE(dialog.ImportAll());
    ASSERT_EQ(FMessages->Messages().size(), 1);
    EXPECT_EQ(FMessages->Messages().front().Icon, TMessageIcon::Warning);
    EXPECT_EQ(FMessages->Messages().front().Caption, u"VOR"_s);
    EXPECT_EQ(FMessages->Messages().front().Text, u"Среди зависимостей есть неисправленные конфликты"_s);
    EXPECT_EQ(EnergyObjectRows(), 2);

    // The new one alone goes in and leaves the list.
    dialog.SelectRow(1);
    EXPECT_TRUE(dialog.FirstContextAction()->isEnabled());
    dialog.ImportSelected();
    EXPECT_EQ(EnergyObjectRows(), 3);
    EXPECT_EQ(dialog.DataSource().Items(), QList<TOVLImportItem*>{conflict});
  }
  {
    TOVLImportDependenciesViewFrm dialog({line});
    EXPECT_TRUE(dialog.ImportAll());
    EXPECT_EQ(Count(u"PrimaryEquipment"_s), 1);
    EXPECT_EQ(line->GetStatus(), istImportComplete);
  }
  // Still only the warning from the refused import: neither successful import showed a message.
  EXPECT_EQ(FMessages->Messages().size(), 1);
}

TEST_P(ImportPageTest, TheStatusOfADependencyJoinsItsMessagesQuotingThoseWithBlanks) {
  if (!IsInstalled()) return;
  ASSERT_TRUE(Page().OpenFile(Write(u"new.xml"_s, KNewEnergyObject)));
  TOVLImportItem* item = Item(TOVLEnergyObject::ClassInfo());
  // Removes what loading the file may have noted, so that only the two texts below are joined.
  item->GetMessages()->Clear();
  item->AddMessage(u"Нет"_s);
  item->AddMessage(u"Запись \"ПС\" изменена"_s);
  // The text with blanks is put in quotes and its own quotes are doubled; the single word stays
  // bare. The expected order is alphabetical, not the order in which the messages were added.
  EXPECT_EQ(TOVLImportDependenciesDataSource::StatusText(*item), u"\"Запись \"\"ПС\"\" изменена\";Нет"_s);
}

OVL_INSTANTIATE_DB_SUITE(ImportPageTest);

}  // namespace
