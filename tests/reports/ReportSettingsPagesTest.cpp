// The settings pages by kind over the registered books: the period and text pages with their checks and
// the user settings they keep, the book pages' offers and the parameters each page writes.

#include "reports/ReportSettingsPagesFixture.h"

#include "Common/OVLSettingsFileU.h"
#include "Common/DateTimeU.h"
#include "platform/widgets/OVLEditors.h"
#include "platform/widgets/OVLGridView.h"

#include <QLineEdit>
#include <QTemporaryDir>

namespace {

// A grid page that names no book.
class TBooklessGridPage final : public TSimpleCheckGridReportSettingsPage {
  OVL_CLASS(TBooklessGridPage)
 public:
  static TOVLReportSettingsPageType SettingsPageType() { return rspEstimation; }
  // Declares a caption, so a missing caption cannot be the reason for the failure, but no book to
  // fill the grid from.
  static TReportSettingsAttributes Attributes() {
    return {ReportSettingsCaptionAttribute{u"Без справочника"_s}};
  }
  explicit TBooklessGridPage(QWidget* AOwner)
      : TSimpleCheckGridReportSettingsPage(AOwner, ClassOf<TBooklessGridPage>()) {}
  void FillReportData(TOVLBaseReportData*) override {}
};
OVL_DEFINE_CLASS(TBooklessGridPage, TSimpleCheckGridReportSettingsPage)

class ReportSettingsPagesTest : public ReportSettingsPagesFixture {
 protected:
  void TearDown() override {
    // The clock is static and would keep the fixed time for later tests, so it is reset even when
    // the test has failed.
    TClock::SetTestClock({});
    ReportSettingsPagesFixture::TearDown();
  }
};

TEST_F(ReportSettingsPagesTest, PeriodStartsOnTheFirstOfJanuaryAndRefusesAnEndBeforeTheStart) {
  const QDateTime now(QDate(2026, 5, 14), QTime(9, 30));
  // The defaults of the period depend on the current day; a fixed clock makes them 1 January and
  // 14 May 2026 whenever the test runs.
  TClock::SetTestClock([now] { return now; });
  MakeForm({rspDate});
  auto* page = Page<TDateReportSettingsPage>();
  EXPECT_EQ(page->StartDateEdit()->Date(), QDate(2026, 1, 1));
  EXPECT_EQ(page->EndDateEdit()->Date(), QDate(2026, 5, 14));

  struct TCase {
    const char* Name;
    QDate Start;
    QDate End;
    QString Message;
  };
  const QString head = u"Неправильно указанные параметры:\r\n"_s;
  // A period of a single day is valid. When a date is missing the message names the empty field,
  // and the order of the two dates is not reported: with both empty there are two lines, start
  // first.
  const TCase cases[] = {
      {"equal days", QDate(2026, 3, 1), QDate(2026, 3, 1), {}},
      {"end before start", QDate(2026, 3, 2), QDate(2026, 3, 1),
       head + u"Начальная дата позже конечной даты\r\n"_s},
      {"no start", {}, QDate(2026, 3, 1), head + u"Начальная дата\r\n"_s},
      {"neither", {}, {}, head + u"Начальная дата\r\nКонечная дата\r\n"_s},
  };
  for (const TCase& c : cases) {
    // An invalid QDate in the table stands for an empty field. Both fields are set in every round,
    // since the page keeps the values of the previous case.
    c.Start.isValid() ? page->StartDateEdit()->SetDate(c.Start) : page->StartDateEdit()->Clear();
    c.End.isValid() ? page->EndDateEdit()->SetDate(c.End) : page->EndDateEdit()->Clear();
    QString message;
    // The result and the message have to agree: the page passes exactly when no text is expected.
    EXPECT_EQ(page->Validate(message), c.Message.isEmpty()) << c.Name;
    EXPECT_EQ(message, c.Message) << c.Name;
  }
  page->StartDateEdit()->SetDate(QDate(2026, 2, 1));
  page->EndDateEdit()->SetDate(QDate(2026, 2, 28));
  TOVLBaseReportData data;
  page->FillReportData(&data);
  EXPECT_EQ(data.GetStartDate().ToQDate(), QDate(2026, 2, 1));
  EXPECT_EQ(data.GetEndDate().ToQDate(), QDate(2026, 2, 28));
}

TEST_F(ReportSettingsPagesTest, ABookPageWithoutItsBookFailsOnCreation) {
  // The failure comes from the constructor, so a page class without its book is noticed before it
  // can be shown. The page is created directly and needs no registration.
  EXPECT_THROW(TBooklessGridPage page(&Host), EAssertionFailed);
}

TEST_F(ReportSettingsPagesTest, RecipientAndExecutorKeepTheirLengths) {
  MakeForm({rspDestinationName, rspExecutorName});
  struct TCase {
    TTextReportSettingsPage* Page;
    int First;
    int Second;
    QString Message;
  };
  const QString recipient = u"Получатель - слишком длинная строка"_s;
  const QString executor = u"Исполнитель - слишком длинная строка"_s;
  // The cases of a page differ by one character in the second field. For the recipient 100 and 25
  // characters pass and 100 and 26 fail; for the executor 20 and 11 pass and 20 and 12 fail.
  const TCase cases[] = {
      {Page<TDestinationNameReportSettingsPage>(), 100, 25, {}},
      {Page<TDestinationNameReportSettingsPage>(), 100, 26, recipient},
      {Page<TExecutorNameReportSettingsPage>(), 20, 11, {}},
      {Page<TExecutorNameReportSettingsPage>(), 20, 12, executor},
  };
  for (const TCase& c : cases) {
    // QString with a count and a character repeats that character, so the numbers of the case are
    // the text lengths.
    c.Page->Edit(0)->setText(QString(c.First, u'а'));
    c.Page->Edit(1)->setText(QString(c.Second, u'б'));
    QString message;
    EXPECT_EQ(c.Page->Validate(message), c.Message.isEmpty()) << c.First << "+" << c.Second;
    EXPECT_EQ(message, c.Message) << c.First << "+" << c.Second;
  }
}

// The texts a user typed go to the report settings when a report is filled and come back at the next start.
class ReportSettingsTextsTest : public ReportSettingsPagesTest {
 protected:
  void SetUp() override {
    ReportSettingsPagesTest::SetUp();
    // The settings are opened on the temporary file before a test creates its pages, so the user
    // settings of the machine stay out of it.
    Reopen();
  }
  void TearDown() override {
    // The settings object goes first, then the file it was opened on, and the pages and books
    // last.
    TOVLUserSettings::ReleaseInstance();
    OVLCloseConfigIniFile();
    ReportSettingsPagesTest::TearDown();
  }
  // Stands for a restart of the program: the settings object is dropped, the same file is opened
  // again, and a new object is created from it.
  void Reopen() {
    TOVLUserSettings::ReleaseInstance();
    OVLConfig(FDir.filePath(u"OVLClient.ini"_s));
    OVLUserSettings();
  }
  // Lives as long as the fixture, so the file survives Reopen; the directory is deleted after
  // TearDown has closed the file.
  QTemporaryDir FDir;
};

TEST_F(ReportSettingsTextsTest, FormsKeepTheirTextsAndStatisticsOnlyTheExecutor) {
  MakeForm({rspOrganizationName, rspDestinationName, rspExecutorName, rspManagerName});
  // One text for each edit in page order: three for the organization, two for the recipient, two
  // for the executor and one for the manager.
  const QStringList typed{u"ПАО Сетевая"_s, u"Минэнерго"_s, u"Екатеринбург"_s, u"ОДУ Урала"_s,
                          u"Челябинск"_s,   u"Иванов"_s,    u"123-45"_s,       u"Петров"_s};
  auto type = [&] {
    int i = 0;
    for (TBaseReportSettingsPage* page : Pages) {
      // The cast holds because the four kinds of this form are all text pages. The running index
      // continues from page to page, so the edits have to come in the order of the list, eight in
      // total.
      auto* texts = static_cast<TTextReportSettingsPage*>(page);
      for (QLineEdit* edit : texts->findChildren<QLineEdit*>()) edit->setText(typed.at(i++));
    }
  };

  // A statistical report takes only the executor.
  type();
  TOVLBaseReportData statistics;
  // All four pages are filled, yet with this parameter class only the executor page may leave a
  // trace, both in the report data and in the user settings.
  for (TBaseReportSettingsPage* page : Pages) page->FillReportData(&statistics);
  EXPECT_EQ(statistics.GetExecutorName(), u"Иванов"_s);
  EXPECT_EQ(statistics.GetExecutorPhone(), u"123-45"_s);
  // The recipient and manager fields do hold text on the pages; empty settings show that filling
  // statistics did not save it.
  EXPECT_EQ(OVLUserSettings()->ReportRecipient(), QString());
  EXPECT_EQ(OVLUserSettings()->ReportManager(), QString());
  EXPECT_EQ(OVLUserSettings()->ReportExecutor(), u"Иванов"_s);

  // A form takes every text; the form writes the report settings right after filling.
  TOVLEnergoReportData form;
  for (TBaseReportSettingsPage* page : Pages) page->FillReportData(&form);
  EXPECT_EQ(QStringList({form.GetOrganizationName(), form.GetDepartment(), form.GetOrganizationAddress(),
                         form.GetDestination(), form.GetDestinationAddress(), form.GetExecutorName(),
                         form.GetExecutorPhone(), form.GetManagerName()}),
            typed);
  // Reopen discards the settings object, so the texts have to be in the file before that.
  OVLUserSettings()->WriteReportSettings();

  Reopen();
  for (TBaseReportSettingsPage* page : Pages) page->ResetControls();
  QStringList shown;
  for (TBaseReportSettingsPage* page : Pages)
    for (QLineEdit* edit : page->findChildren<QLineEdit*>()) shown.append(edit->text());
  EXPECT_EQ(shown, typed);
}

TEST_F(ReportSettingsPagesTest, OnlyPagesThatFollowTheSwitchHideRetiredItems) {
  auto* retiredGroup =
      OVLNamedItem<TOVLRegistrationGroup>(Book<TOVLRegistrationGroups>()->Add(), u"РЗА"_s, NextID());
  // Both retired items are marked as not actual, one in a book whose page follows the switch and
  // one in a book whose page does not.
  retiredGroup->SetActual(false);
  auto* retiredName = OVLNamedItem<TOVLPanelName>(Book<TOVLPanelNames>()->Add(), u"БЭ2704"_s, NextID());
  retiredName->SetExecution(Cabinet);
  retiredName->SetActual(false);
  MakeForm({rspRegistrationGroup, rspPanelNameOVL});
  auto* groups = Page<TRegistrationGroupReportSettingsPage>();
  auto* names = Page<TPanelNameOVLReportSettingsPage>();
  // Retired items are offered by default; the new group comes last, as it was added last.
  EXPECT_EQ(OVLTexts(groups->GetSelectedItems()), (QStringList{u"РЗ"_s, u"РА"_s, u"РЗА"_s}));
  for (TBaseReportSettingsPage* page : Pages) page->SetAllowNotActual(false);
  EXPECT_EQ(OVLTexts(groups->GetSelectedItems()), (QStringList{u"РЗ"_s, u"РА"_s}));
  // The names page received the same call but keeps its value, so the retired factory name stays
  // in its list.
  EXPECT_TRUE(names->AllowNotActual());
  EXPECT_EQ(OVLTexts(names->GetSelectedItems()), (QStringList{u"ШЭ2607"_s, u"БЭ2704"_s}));
}

TEST_F(ReportSettingsPagesTest, BookPagesFollowTheChoicesOfTheirForm) {
  // Without a registration-group page every standard function is offered.
  MakeForm({rspSecondEquipmentNames, rspRegistrationGroupRA});
  EXPECT_EQ(OVLTexts(Page<TSecondEquipmentNamesReportSettingsPage>()->GetSelectedItems()),
            (QStringList{u"ДЗ"_s, u"АЧР"_s}));
  EXPECT_EQ(OVLTexts(Page<TRegistrationGroupRAReportSettingsPage>()->GetSelectedItems()),
            QStringList{u"РА"_s});
  // Without this the second form would be added to the first, and Page would return the old pages,
  // since the first match wins.
  qDeleteAll(Pages);
  Pages.clear();

  MakeForm({rspRegistrationGroup, rspSecondEquipmentNames});
  auto* groups = Page<TRegistrationGroupReportSettingsPage>();
  auto* names = Page<TSecondEquipmentNamesReportSettingsPage>();
  // Unticks the group in the data source behind the popup, which notifies the dependent page.
  groups->Popup()->DataSource()->CheckItem(Automation, false);
  EXPECT_TRUE(names->IsNeedUpdate());
  // The page was only marked as stale so far, and asking for its items brings it up to date. АЧР
  // belongs to the unticked group and disappears.
  EXPECT_EQ(OVLTexts(names->GetSelectedItems()), QStringList{u"ДЗ"_s});
  TOVLBaseReportData data;
  names->FillReportData(&data);
  EXPECT_EQ(OVLTexts(data.GetSecondEquipmentNames()), QStringList{u"ДЗ"_s});
  EXPECT_EQ(data.GetSecondEquipmentNamesDisplayText(), u"ДЗ"_s);
}

TEST_F(ReportSettingsPagesTest, FactoryNamesAndDevicesFollowProducersExecutionsAndNames) {
  auto* other = OVLNamedItem<TOVLPanelName>(Book<TOVLPanelNames>()->Add(), u"РЗЛ"_s, NextID());
  // This factory name has the other execution and no producer, so it can be told from ШЭ2607 by
  // either property.
  other->SetExecution(Relay);
  auto* otherDevice = OVLNewDevice(*Book<TOVLSecondEquipmentPanels>(), u"Р-1"_s, other, First, NextID());
  (void)otherDevice;
  MakeForm({rspExecution, rspOrganizationsOVL, rspPanelNameOVL, rspSE});
  auto* names = Page<TPanelNameOVLReportSettingsPage>();
  auto* devices = Page<TSEReportSettingsPage>();
  // Only producers are offered; with every node ticked a factory name without producer passes.
  EXPECT_EQ(OVLTexts(Page<TOrganizationsOVLReportSettingsPage>()->GetSelectedItems()),
            QStringList{u"ЭКРА"_s});
  EXPECT_EQ(OVLTexts(names->GetSelectedItems()), (QStringList{u"ШЭ2607"_s, u"РЗЛ"_s}));
  // A device is shown with its own name followed by the factory name in brackets.
  EXPECT_EQ(OVLTexts(devices->GetSelectedItems()),
            (QStringList{u"ШЭ-1 (ШЭ2607)"_s, u"ШЭ-2 (ШЭ2607)"_s, u"Р-1 (РЗЛ)"_s}));

  // The choice travels in two steps: without the cabinet execution ШЭ2607 is no longer offered,
  // and without that name neither are its devices ШЭ-1 and ШЭ-2. Only the relay and its device
  // remain.
  Page<TExecutionReportSettingsPage>()->Popup()->DataSource()->CheckItem(Cabinet, false);
  EXPECT_EQ(OVLTexts(names->GetSelectedItems()), QStringList{u"РЗЛ"_s});
  EXPECT_EQ(OVLTexts(devices->GetSelectedItems()), QStringList{u"Р-1 (РЗЛ)"_s});

  TOVLEnergoReportData form;
  names->FillReportData(&form);
  devices->FillReportData(&form);
  EXPECT_EQ(OVLTexts(form.GetPanelNames()), QStringList{u"РЗЛ"_s});
  // The qualified call reads the list of the base class, so the page is shown to write the names
  // to both levels of the form data.
  EXPECT_EQ(OVLTexts(form.TOVLBaseReportData::GetPanelNames()), QStringList{u"РЗЛ"_s});
  EXPECT_EQ(form.GetPanelNameDisplayText(), u"РЗЛ"_s);
  EXPECT_EQ(OVLTexts(form.GetSEs()), QStringList{u"Р-1 (РЗЛ)"_s});
}

TEST_F(ReportSettingsPagesTest, BookPagesWriteTheirListsAndTexts) {
  MakeForm({rspVoltage, rspEstimation, rspEnergyObjectType, rspEquipmentGroups, rspSecondEquipmentName,
            rspOrganizationsOVL});
  // Added after the form was made, so the estimation page has not seen this item yet.
  OVLNamedItem<TOVLEstimation>(Book<TOVLEstimations>()->Add(), u"П"_s, NextID())->SetName(u"Правильно"_s);
  // Marks the pages as stale by hand, because adding an item to a book sends no change through the
  // form; filling then works on fresh lists.
  for (TBaseReportSettingsPage* page : Pages) page->SetIsNeedUpdate(true);
  TOVLBaseReportData data;
  for (TBaseReportSettingsPage* page : Pages) page->FillReportData(&data);
  EXPECT_EQ(OVLTexts(data.GetVoltages()), (QStringList{u"110 кВ"_s, u"220 кВ"_s}));
  EXPECT_EQ(OVLTexts(data.GetEstimations()), QStringList{u"П"_s});
  // The grid shows the short text together with the name, while the list written to the report is
  // compared by the short text alone.
  EXPECT_EQ(Page<TEstimationReportSettingsPage>()->Popup()->Grid()->model()->index(0, 1).data(),
            u"П (Правильно)"_s);
  // Several items are joined by a semicolon, with no space and none at the end.
  EXPECT_EQ(data.GetEnergyObjectTypesDisplayText(), u"ПС;ГЭС"_s);
  EXPECT_EQ(OVLTexts(data.GetEquipmentGroups()), (QStringList{u"ЛЭП"_s, u"СШ"_s}));
  EXPECT_EQ(OVLTexts(data.GetSecondEquipmentNames()), (QStringList{u"ДЗ"_s, u"АЧР"_s}));
  // No organization was unticked, and the page reports this as a flag of its own.
  EXPECT_TRUE(data.GetIsAllOrganizationOVL());

  // A custom report keeps the standard functions in its form part only.
  TOVLCustomReportData custom;
  Page<TSecondEquipmentNameReportSettingsPage>()->FillReportData(&custom);
  EXPECT_EQ(OVLTexts(custom.GetEnergoData()->GetSENames()), (QStringList{u"ДЗ"_s, u"АЧР"_s}));
  // The pointer itself is compared, because OVLTexts would give the same result for a null list
  // and an empty one.
  EXPECT_EQ(custom.GetSecondEquipmentNames(), nullptr);
}

}  // namespace
