// The import page over small exchange files: the class list with counts, conflicts and status, the file
// whose items all exist, the refusal to import while conflicts remain, a refused file resetting the page,
// the import of everything and the import file saved back.

#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "ExchangeScreens/OVLImportParentChoiceU.h"
#include "Shell/Popup/OVLPopupGridFormU.h"
#include "ExchangeScreens/OVLImportFormU.h"
#include "Import/OVLExchangeRegistrationU.h"
#include "Import/OVLImportHelperU.h"
#include "platform/messages/OVLFileDialogService.h"
#include "platform/messages/OVLMessageService.h"
#include "support/OVLTestInstallation.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

QString G(int ANumber) { return u"{00000000-0000-0000-0000-%1}"_s.arg(ANumber, 12, 10, QLatin1Char('0')); }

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

QString EnergyObject(int AGuid, const QString& AName, const QString& AShortName) {
  return u"<Item ClassName=\"TOVLEnergyObject\"><GUID>"_s + G(AGuid) + u"</GUID><Name>"_s + AName +
         u"</Name><Identifier>"_s + AShortName + u"</Identifier></Item>"_s;
}

const QString KParseError =
    u"Ошибка при разборе импортируемого файла. Возможно, файл повреждён или имеет неверный формат"_s;

class ImportPageTest : public TOVLInstallationTest {
 protected:
  ImportPageTest()
      : TOVLInstallationTest(QString::fromUtf16(KSeed),
                             {u"OrganizationType"_s, u"Organization"_s, u"EnergyObject"_s}) {}
  void SetUp() override {
    TOVLInstallationTest::SetUp();
    if (!IsInstalled()) return;
    if (!OVLImportHelper()->GetImportProcessor(TOVLEnergyObject::ClassInfo())) RegisterExchangeClasses();
    Restart();
    ASSERT_TRUE(FDir.isValid());
    FPage.emplace();
  }
  void TearDown() override {
    FPage.reset();
    OVLImportHelper()->Clear();
    TOVLInstallationTest::TearDown();
  }

  // A file of energy objects.
  QString Write(const QString& AName, const QString& AnItems) {
    return WriteText(AName,
                     u"<?xml version=\"1.0\"?><OVLImport Version=\"1.0\" Format=\"2\"><TOVLEnergyObjects>"_s +
                         AnItems + u"</TOVLEnergyObjects></OVLImport>"_s);
  }
  QString WriteText(const QString& AName, const QString& AText) {
    const QString path = FDir.filePath(AName);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(AText.toUtf8());
    return path;
  }
  int EnergyObjectRows() {
    QSqlQuery rows = Connection().Exec(u"SELECT COUNT(*) FROM \"EnergyObject\""_s);
    return rows.next() ? rows.value(0).toInt() : -1;
  }
  TOVLImportForm& Page() { return *FPage; }
  bool Enabled(const char* AnAction) {
    auto* action = Page().findChild<QAction*>(QString::fromLatin1(AnAction));
    return action && action->isEnabled();
  }
  QStringList Texts() {
    QStringList texts;
    for (const TMessage& message : FMessages->Messages()) texts.append(message.Text);
    return texts;
  }

  TScopedMessageSink FMessages;
  TScopedFileDialogSink FDialogs;
  QTemporaryDir FDir;
  std::optional<TOVLImportForm> FPage;
};

TEST_P(ImportPageTest, AFileWhoseItemsAllExistSaysSoAndListsThemAll) {
  if (!IsInstalled()) return;
  const QString path =
      Write(u"same.xml"_s, EnergyObject(1, u"ПС 1"_s, u"ПС-1"_s) + EnergyObject(2, u"ПС 2"_s, u"ПС-2"_s));
  ASSERT_TRUE(Page().HideExisting());
  ASSERT_TRUE(Page().OpenFile(path));
  EXPECT_EQ(Texts(),
            QStringList{u"В импортируемом файле нет данных, которые нужно импортировать. Все данные из "
                        u"файла уже присутствуют в базе"_s});
  EXPECT_FALSE(Page().HideExisting());
  ASSERT_EQ(Page().Collections().Rows().size(), 1u);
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

TEST_P(ImportPageTest, ImportingEverythingIsRefusedWhileAConflictRemains) {
  if (!IsInstalled()) return;
  const QString path = Write(u"conflict.xml"_s, EnergyObject(1, u"ПС один"_s, u"ПС-1"_s) +
                                                    EnergyObject(10, u"ПС 10"_s, u"ПС-10"_s) +
                                                    EnergyObject(2, u"ПС 2"_s, u"ПС-2"_s));
  ASSERT_TRUE(Page().OpenFile(path));
  EXPECT_TRUE(Texts().isEmpty()) << Texts().join(u'|').toStdString();
  ASSERT_EQ(Page().Collections().Rows().size(), 1u);
  {
    const TOVLImportCollectionInfo& row = Page().Collections().Rows().front();
    EXPECT_EQ(row.FItemsCount, 2);  // the unchanged one is hidden
    EXPECT_EQ(row.FConflictCount, 1);
    EXPECT_EQ(row.FConflictStatus, isConflict);
  }
  EXPECT_TRUE(Page().HasConflicts());
  EXPECT_TRUE(Enabled("actImportAll"));

  Page().ImportAll();
  EXPECT_EQ(Texts(), QStringList{u"В импортируемом файле есть записи, которые конфликтуют с существующими "
                                 u"записями в базе"_s});
  EXPECT_EQ(EnergyObjectRows(), 2);

  // Resolved, everything goes in; the class then counts as imported.
  TOVLImportItem* conflict = nullptr;
  for (TOVLImportItem* item : OVLImportHelper()->GetImportItems(TOVLEnergyObject::ClassInfo()))
    if (item->GetVisualStatus() == isConflict) conflict = item;
  ASSERT_NE(conflict, nullptr);
  conflict->IncludeParam(iopConflictsResolved);
  Page().UpdateDataFromHelper(true);
  EXPECT_FALSE(Page().HasConflicts());
  FMessages->Clear();
  Page().ImportAll();
  EXPECT_EQ(Texts(), QStringList{u"Импорт успешно завершён"_s});
  EXPECT_EQ(EnergyObjectRows(), 3);
  ASSERT_EQ(Page().Collections().Rows().size(), 1u);
  EXPECT_EQ(Page().Collections().Rows().front().FConflictStatus, isImportComplete);
}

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
    if (!c.Message.isEmpty()) {
      EXPECT_TRUE(shown.Text.startsWith(c.Message)) << shown.Text.toStdString();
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
  ASSERT_TRUE(Page().OpenFile(path));
  // Cancelled: nothing asked further, nothing written.
  Page().SaveImportFile();
  ASSERT_EQ(FDialogs->Requests().size(), 1);
  EXPECT_EQ(FDialogs->Requests().front().ProposedName, path);
  EXPECT_TRUE(Texts().isEmpty());

  const QString saved = FDir.filePath(u"saved.xml"_s);
  FDialogs->SetNextFileName(saved);
  Page().SaveImportFile();
  EXPECT_EQ(Texts(), QStringList{u"Файл импорта успешно сохранен."_s});
  EXPECT_EQ(EnergyObjectRows(), 2);
  FMessages->Clear();
  ASSERT_TRUE(Page().OpenFile(saved));
  ASSERT_EQ(Page().Collections().Rows().size(), 1u);
  EXPECT_EQ(Page().Collections().Rows().front().FItemsCount, 2);
  EXPECT_EQ(Page().Collections().Rows().front().FConflictCount, 1);
}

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
  struct TCase {
    const char* Name;
    TBaseClassifierItem* Parent;
    QString Error;
  };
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
  dialog.Tree()->SetSelectedItem(stored(3));
  EXPECT_FALSE(dialog.Apply());
  ASSERT_EQ(FMessages->Messages().size(), 1);
  EXPECT_EQ(FMessages->Messages().front().Caption, u"Импорт"_s);
  EXPECT_FALSE(item->HasParam(iopConflictsResolved));
  dialog.Tree()->SetSelectedItem(stored(1));
  EXPECT_TRUE(dialog.Apply());
  EXPECT_TRUE(item->HasParam(iopConflictsResolved));
  EXPECT_EQ(static_cast<TOVLOrganization*>(item->GetImportObject())->GetParent(), stored(1));
}

OVL_INSTANTIATE_DB_SUITE(ImportPageTest);

}  // namespace
