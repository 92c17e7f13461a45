// The filter panels of the events page over a small installation, hosted by the page-form controller as
// the main window hosts them: the user's defaults at activation, the delayed apply, the date checks, the
// word modes of the description, the memo of many lines, Clear, the remembered selections, and the
// navigation to a function card.

#include "event_screens/EventsPageFixture.h"

#include "Classifiers/OVLEstimationClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Common/OVLCoreU.h"
#include "Common/OVLUserSettingsU.h"
#include "EventCards/OVLEventCardDataProviderU.h"
#include "EventScreens/OVLEventCardClassifierExtendedFilterFormU.h"
#include "EventScreens/OVLEventCardClassifierFilterFormU.h"
#include "EventScreens/OVLEventCardClassifierPageFormU.h"
#include "EventScreens/OVLEventScreensRegistrationU.h"
#include "OVLUndoControllerU.h"
#include "Shell/FilterStateServiceU.h"
#include "Shell/OVLClassifierChangesCheckerU.h"
#include "Shell/OVLMenuServiceU.h"
#include "Shell/OVLPageFormControllerU.h"
#include "Shell/Popup/OVLPopupCheckTreeListFormU.h"
#include "Shell/Popup/PopupCheckGridForm2.h"

#include "platform/messages/OVLMessageService.h"
#include "platform/widgets/OVLGridView.h"
#include "platform/widgets/OVLLayoutStorage.h"
#include "platform/widgets/OVLPostedMessages.h"
#include "support/OVLTestInstallation.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Milliseconds between a change in a panel and the moment it is applied, handed to the timers in
// SetUp. The tests wait 3 or 4 intervals (120 or 160 ms), so a pending apply has time to fire
// before the list is checked.
constexpr int KInterval = 40;

// Cards 1, 3 and 4 are on the line Л-1 (energy object ПС-1, owner "Владелец"), card 2 on Л-2 (ПС-2,
// owner "Другой"); card 3 needs correction; card 4 has no sub-cards.
const char16_t KSeed[] =
    uR"(
  INSERT INTO "OrganizationType" ("ID", "Name", "Identifier") VALUES (1, 'Владельцы', 'Владелец или эксплуатирующая организация');
  INSERT INTO "OrganizationType" ("ID", "Name", "Identifier") VALUES (2, 'Диспетчеры', 'Субъект оперативно-диспетчерского управления');
  INSERT INTO "Organization" ("ID", "Name", "Identifier", "SortOrder", "OrganizationTypeID") VALUES (1, 'ПАО Владелец', 'Владелец', 1, 1);
  INSERT INTO "Organization" ("ID", "Name", "Identifier", "SortOrder", "OrganizationTypeID") VALUES (2, 'АО Другой', 'Другой', 2, 1);
  INSERT INTO "Organization" ("ID", "Name", "Identifier", "SortOrder", "OrganizationTypeID") VALUES (3, 'ОДУ Урала', 'ОДУ', 3, 2);
  INSERT INTO "TESNEnterprise" ("ID", "Name", "Identifier", "SortOrder", "IsEnterprise") VALUES (1, 'ОЭС Урала', 'ОЭС', 1, FALSE);
  INSERT INTO "TESNEnterprise" ("ID", "Name", "Identifier", "ParentID", "SortOrder", "IsEnterprise") VALUES (2, 'Свердловская', 'Свердл', 1, 1, TRUE);
  INSERT INTO "EnergyObjectType" ("ID", "Name", "Identifier") VALUES (1, 'Подстанция', 'ПС');
  INSERT INTO "Voltage" ("ID", "Unit", "Value") VALUES (1, 'кВ', 110);
  INSERT INTO "EquipmentGroup" ("ID", "Name", "Identifier") VALUES (1, 'Линии', 'ВЛ');
  INSERT INTO "EnergyObject" ("ID", "Name", "Identifier", "EnergyObjectTypeID", "TESNEnterpriseID", "ManagingOrganizationID", "DispatchingOrganizationID", "VoltageID")
    VALUES (1, 'ПС-1 полное', 'ПС-1', 1, 2, 1, 3, 1);
  INSERT INTO "EnergyObject" ("ID", "Name", "Identifier", "EnergyObjectTypeID", "TESNEnterpriseID", "ManagingOrganizationID", "DispatchingOrganizationID", "VoltageID")
    VALUES (2, 'ПС-2 полное', 'ПС-2', 1, 2, 2, 3, 1);
  INSERT INTO "PrimaryEquipment" ("ID", "Name", "Identifier", "EquipmentGroupID", "VoltageID") VALUES (1, 'Линия 1', 'Л-1', 1, 1);
  INSERT INTO "PrimaryEquipment" ("ID", "Name", "Identifier", "EquipmentGroupID", "VoltageID") VALUES (2, 'Линия 2', 'Л-2', 1, 1);
  INSERT INTO "PrimaryEquipment_EnergyObject" ("PrimaryEquipmentID", "EnergyObjectID") VALUES (1, 1);
  INSERT INTO "PrimaryEquipment_EnergyObject" ("PrimaryEquipmentID", "EnergyObjectID") VALUES (2, 2);
  INSERT INTO "Estimation" ("ID", "Name", "Identifier") VALUES (1, 'Правильная', 'П');
  INSERT INTO "SecondEquipmentPanel" ("ID", "Name", "Identifier") VALUES (1, 'ШЭ-1', 'ШЭ-1');
  INSERT INTO "SecondEquipment" ("ID", "Name", "Identifier", "SecondEquipmentPanelID") VALUES (1, 'ДЗ', 'ДЗ', 1);
  INSERT INTO "EventCard" ("ID", "Description", "PrimaryEquipmentID", "NeedCorrect") VALUES (1, 'Отключение линии, АПВ успешное', 1, FALSE);
  INSERT INTO "EventCard" ("ID", "Description", "PrimaryEquipmentID", "NeedCorrect") VALUES (2, 'Ложное действие защиты', 2, FALSE);
  INSERT INTO "EventCard" ("ID", "Description", "PrimaryEquipmentID", "NeedCorrect") VALUES (3, 'Отказ выключателя; отключение', 1, TRUE);
  INSERT INTO "EventCard" ("ID", "Description", "PrimaryEquipmentID", "NeedCorrect") VALUES (4, 'Отключение без карточек', 1, FALSE);
  INSERT INTO "FunctionCard" ("ID", "EventCardID", "Number", "SecondEquipmentID", "RepeatedAction", "EstimationID") VALUES (1, 1, 1, 1, FALSE, 1);
  INSERT INTO "FunctionCard" ("ID", "EventCardID", "Number", "SecondEquipmentID", "RepeatedAction", "EstimationID") VALUES (2, 2, 2, 1, FALSE, 1);
  INSERT INTO "FunctionCard" ("ID", "EventCardID", "Number", "SecondEquipmentID", "RepeatedAction", "EstimationID") VALUES (3, 3, 1, 1, FALSE, 1);
)";

// Runs the event loop for about AMilliseconds.
void Wait(int AMilliseconds) {
  // A plain sleep would not do: the delayed apply needs a running event loop. Each pass handles
  // events for at most about 5 ms, so the elapsed time is looked at often.
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < AMilliseconds) QApplication::processEvents(QEventLoop::AllEvents, 5);
  // One more pass delivers what the last slice may have left in the queue, and guarantees at least
  // one pass when AMilliseconds is 0.
  QApplication::processEvents();
}

// The main view as the controller sees it: a page, a filter and an extended filter host, no toolbar.
class THost final : public IPageFormHosting, public IUIToolbarBuilder, public IUIMenuNavigation {
 public:
  // Must stay the first member: the four widgets below take its address as their parent while the
  // members are being initialised. As the parent it also deletes them, so the raw pointers need no
  // cleanup.
  QWidget Window;
  QWidget* Filter = new QWidget(&Window);
  QWidget* ExtendedFilter = new QWidget(&Window);
  QWidget* Page = new QWidget(&Window);
  QWidget* Editor = new QWidget(&Window);

  // Stacks the four hosts in one column, each with a margin-free layout of its own to receive a
  // form.
  THost() {
    auto* column = new QVBoxLayout(&Window);
    for (QWidget* host : {Filter, ExtendedFilter, Page, Editor}) {
      auto* layout = new QVBoxLayout(host);
      layout->setContentsMargins(0, 0, 0, 0);
      column->addWidget(host);
    }
    // Index 2 is Page in the list above, which gets the spare height while the panels keep theirs.
    // Reordering the list means changing this index too.
    column->setStretch(2, 1);
    Window.resize(1300, 800);
  }
  IUIToolbarBuilder* GetToolbarBuilder() override { return this; }
  QWidget* GetMainFormViewContainer() override { return Page; }
  QWidget* GetMainEditViewContainer() override { return Editor; }
  // The braces fill the structure by position, so the order here has to follow the order of its
  // fields: editor, filter, extended filter, page, window.
  void GetInfo(TPageFormHostInfo& AInfo) override { AInfo = {Editor, Filter, ExtendedFilter, Page, &Window}; }
  void RefreshCommands() override {}
  // Keeps the forms for UpdateUI, which may find either panel null and then skips it.
  void SetHostFormInfo(const THostFormsInfo& AInfo) override { Forms = AInfo; }
  // As the main view does: the side panels are shown once the page is filled.
  void UpdateUI() override {
    if (Forms.FilterForm) Forms.FilterForm->show();
    if (Forms.ExtendedFilterForm) Forms.ExtendedFilterForm->show();
  }
  THostFormsInfo Forms;
  // The click handler is dropped, so triggering the action does nothing. A real action is still
  // returned, owned by Window, so callers get a usable pointer instead of null.
  QAction* AddItem(const QString& ACaption, const QString&, const QString&, QAction*, TClick,
                   const QKeySequence&) override {
    return new QAction(ACaption, &Window);
  }
  QAction* AddGroup(const QString& ACaption, const QString&) override {
    return new QAction(ACaption, &Window);
  }
  void ClearItems() override {}
  void SetToolbarVisible(bool) override {}
  // SetUp registers this host as the menu navigation, so a request to go to a page ends in the
  // same ActivatePage call that Activate makes.
  void NavigateByItemObject(TCustomPageForm* APage) override { OVLPageFormController()->ActivatePage(APage); }
};

// Opens a page hosting over the seeded installation for each test and unwinds it afterwards. A
// test sets the user settings it needs, calls Activate to get the page and both panels, changes
// fields, waits for the delayed apply and compares the listed card IDs. Tests return at once when
// the installation is not there, because SetUp has then prepared nothing.
class EventPanelsTest : public TOVLInstallationTest {
 protected:
  // The table names are those of the seeded tables with an ID column, in the order in which the
  // seed fills them, referenced tables before the ones that refer to them. The link table
  // PrimaryEquipment_EnergyObject has no ID and is not among them.
  EventPanelsTest()
      : TOVLInstallationTest(
            QString::fromUtf16(KSeed),
            {u"OrganizationType"_s, u"Organization"_s, u"TESNEnterprise"_s, u"EnergyObjectType"_s,
             u"Voltage"_s, u"EquipmentGroup"_s, u"EnergyObject"_s, u"PrimaryEquipment"_s, u"Estimation"_s,
             u"SecondEquipmentPanel"_s, u"SecondEquipment"_s, u"EventCard"_s, u"FunctionCard"_s}) {}
  // Hides the static method of the base, so that one has to be called explicitly. The screen
  // classes are registered here, once and before any test, since Activate looks the page up by the
  // class it serves.
  static void SetUpTestSuite() {
    TOVLInstallationTest::SetUpTestSuite();
    RegisterEventScreensClasses();
  }
  // The interval, the settings file and the empty filter state are in place before the hosting
  // begins, so the page and panels created later start from them. The settings file lies in a
  // temporary directory, which keeps the layouts of a real user out of the tests.
  void SetUp() override {
    TOVLInstallationTest::SetUp();
    if (!IsInstalled()) return;
    ReadBooks();
    TOVLTimerIntervals::SetFilterApply(KInterval);
    TDisplaySettingStoreService::SetClientSettingsFileName(FDir.filePath(u"ClientSettings.ini"_s));
    // The service is shared by the whole process, so selections remembered by an earlier test
    // would otherwise fill the panels of this one.
    FilterStateService()->Clear();
    OVLPageFormController()->BeginPageHosting(&FHost, true);
    OVLUIMenuServiceRegistrator()->RegisterUIMenuNavigation(&FHost);
    FHost.Window.show();
  }
  void TearDown() override {
    if (IsInstalled()) {
      // FHost is destroyed soon after TearDown, so neither the registrator nor the controller may
      // keep a pointer to it. The loop ends every open context, however many a test has left.
      OVLUIMenuServiceRegistrator()->RegisterUIMenuNavigation(nullptr);
      while (OVLPageFormController()->GetContextCount() > 0) OVLPageFormController()->EndPageHosting();
    }
    // From here on the shared settings go back to neutral values even when nothing was installed,
    // so that a test which sets an organisation or turns on the saving of selections does not
    // influence the next one.
    TDisplaySettingStoreService::SetClientSettingsFileName({});
    TOVLTimerIntervals::Reset();
    OVLUserSettings()->SetSaveFilterState(false);
    OVLUserSettings()->SetUserOrganizationID(0);
    OVLUserSettings()->SetUserTESNEnterpriseID(0);
    TOVLClassifierChangesChecker::ReleaseInstance();
    TOVLEventCardDataProvider::ReleaseInstance();
    TOVLInstallationTest::TearDown();
  }

  // Shows the events page with its panels, as choosing it in the navigation bar does.
  void Activate() {
    // The three pointers are fetched anew on each call, because closing the page or starting
    // another hosting can replace the forms. Pointers kept from before such a step must not be
    // used. The function returns void because the ASSERT macros require it.
    TCustomPageForm* page = OVLPageFormController()->GetPageByServicedClass(TOVLEventCards::ClassInfo());
    OVLPageFormController()->ActivatePage(page);
    // Lets events posted by the activation run before the panels are looked up.
    QApplication::processEvents();
    Page = dynamic_cast<TOVLEventCardClassifierForm*>(page);
    Filter = dynamic_cast<TOVLEventCardFilterForm*>(OVLPageFormController()->GetActiveFilterPage());
    Extended = dynamic_cast<TOVLEventCardExtendedFilterForm*>(
        OVLPageFormController()->GetActiveExtendedFilterPage());
    ASSERT_NE(Page, nullptr);
    ASSERT_NE(Filter, nullptr);
    ASSERT_NE(Extended, nullptr);
  }
  QList<int> Listed() const { return OVLListedCards(*Page); }
  // Returns the object held by the shared controller, so a change made through it is seen by the
  // page as well; the Clear test relies on that.
  static TBaseClassifierItem* Item(TClass ABook, int AnID) {
    return ClassifiersController()->Get(ABook)->GetItemByID(AnID);
  }
  // A null entry becomes 0, an ID that no seeded row has, so it shows up as a mismatch instead of
  // a crash.
  static QList<int> IDs(const TOVLSelectedItems* AList) {
    QList<int> ids;
    for (TBaseClassifierItem* item : *AList) ids << (item ? item->GetID() : 0);
    return ids;
  }
  // AMode is the index in the combo box. Mode and text change without the event loop running in
  // between, so both fall into one apply, which the wait then covers.
  void SetDescription(int AMode, const QString& AText) {
    Extended->cbDescriptionConditions->setCurrentIndex(AMode);
    Extended->mDescriptionSearchText->setPlainText(AText);
    Wait(3 * KInterval);
  }

  QTemporaryDir FDir;
  THost FHost;
  TScopedMessageSink FMessages;
  // Not owned: null until Activate fills them, and valid only as long as the hosting keeps the
  // forms.
  TOVLEventCardClassifierForm* Page = nullptr;
  TOVLEventCardFilterForm* Filter = nullptr;
  TOVLEventCardExtendedFilterForm* Extended = nullptr;
};

// Organisation 1 manages ПС-1, which is linked to the line Л-1, so cards 1, 3 and 4 pass and card
// 2, whose object belongs to organisation 2, does not. The choice appears in the managing popup
// only; the dispatching one stays empty.
TEST_P(EventPanelsTest, ActivationPreselectsTheUsersOrganisationAndFiltersByIt) {
  if (!IsInstalled()) return;
  OVLUserSettings()->SetUserOrganizationID(1);
  Activate();
  EXPECT_EQ(IDs(Filter->FManagingOrganizationPopup->GetSelectedItems()), QList<int>{1});
  EXPECT_TRUE(Filter->FDispatchingOrganizationPopup->GetSelectedItems()->GetCount() == 0);
  // Already filtered, cards that need correction included.
  EXPECT_EQ(Listed(), (QList<int>{1, 3, 4}));
  // The check box off hides the card that needs correction, one interval later.
  Filter->chkNeedCorrect->setChecked(false);
  // No events have been processed since the click, so the timer cannot have fired and the old list
  // must still be there.
  EXPECT_EQ(Listed(), (QList<int>{1, 3, 4}));
  Wait(3 * KInterval);
  EXPECT_EQ(Listed(), (QList<int>{1, 4}));
  EXPECT_TRUE(Filter->btnOK->isChecked());
  EXPECT_EQ(Filter->btnOK->toolTip(), u"Отменить фильтр"_s);
}

TEST_P(EventPanelsTest, SeveralChangesApplyOnceAndHalfTypedDatesNotAtAll) {
  if (!IsInstalled()) return;
  Activate();
  // Counts the refills of the card list: one apply shows as one model reset, which tells a single
  // apply from several with the same result.
  QSignalSpy resets(Page->dsEventCard, &QAbstractItemModel::modelReset);
  // Three edits within one interval. The first two cancel out and only the final state, ID 2, may
  // reach the list.
  Filter->edExternalNumber->setText(u"1"_s);
  Filter->edExternalNumber->setText(u""_s);
  Filter->edID->setText(u"2"_s);
  Wait(3 * KInterval);
  EXPECT_EQ(resets.count(), 1);
  EXPECT_EQ(Listed(), QList<int>{2});

  // A two-digit year: nothing applies until the date is whole.
  Filter->edID->clear();
  // The full list has to be back before the counter is cleared; otherwise the reset caused by
  // emptying the ID would be counted against the date.
  Wait(3 * KInterval);
  ASSERT_EQ(Listed(), (QList<int>{1, 2, 3, 4}));
  resets.clear();
  Filter->dtStartDate->setText(u"10.03.26"_s);
  Wait(3 * KInterval);
  EXPECT_EQ(resets.count(), 0);
  Filter->dtStartDate->setText(u"10.03.2026"_s);
  Wait(3 * KInterval);
  EXPECT_EQ(resets.count(), 1);
  EXPECT_EQ(Listed(), QList<int>());  // the seeded cards bear no date
  struct TCase {
    const char16_t* Text;
    bool Valid;
  };
  // Dots and blanks alone count as no date and are valid, like an empty text. Invalid are a day
  // that does not exist (31 February), a year of two digits padded with blanks, and a date without
  // its month.
  for (const TCase& c :
       {TCase{u"  .  .    ", true}, TCase{u"", true}, TCase{u"10.03.2026", true}, TCase{u"31.02.2026", false},
        TCase{u"10.03.26  ", false}, TCase{u"10.  .2026", false}})
    EXPECT_EQ(TOVLEventCardFilterForm::IsDateTextValid(QString::fromUtf16(c.Text)), c.Valid)
        << QString::fromUtf16(c.Text).toStdString();
}

// Clear puts the fields back and, one interval later, lists exactly the cards they let pass, as when the
// page opens: a card without primary equipment stays hidden.
TEST_P(EventPanelsTest, ClearLeavesTheButtonUpAndListsWhatTheResetFieldsAllow) {
  if (!IsInstalled()) return;
  // Done before Activate, so card 4 is already without equipment when the page first fills and the
  // expected list at opening is 1, 2, 3.
  static_cast<TOVLEventCard*>(Item(TOVLEventCards::ClassInfo(), 4))->SetPrimaryEquipment(nullptr);
  Activate();
  ASSERT_EQ(Listed(), (QList<int>{1, 2, 3}));
  Filter->edID->setText(u"2"_s);
  Wait(3 * KInterval);
  ASSERT_EQ(Listed(), QList<int>{2});
  Filter->btnClear->click();
  Wait(3 * KInterval);
  EXPECT_FALSE(Filter->btnOK->isChecked());
  EXPECT_EQ(Filter->btnOK->toolTip(), u"Применить фильтр"_s);
  // The filter counts as off, yet card 4 is still missing from the list below: the reset fields
  // keep hiding a card without equipment.
  EXPECT_FALSE(Filter->IsTurnedOn());
  EXPECT_TRUE(Filter->edID->text().isEmpty());
  EXPECT_TRUE(Filter->chkNeedCorrect->isChecked());
  EXPECT_EQ(Listed(), (QList<int>{1, 2, 3}));
}

TEST_P(EventPanelsTest, TheDescriptionWordsFilterInEachMode) {
  if (!IsInstalled()) return;
  Activate();
  struct TCase {
    int Mode;
    QString Words;
    QList<int> IDs;
  };
  // The expected IDs show what the modes mean. Mode 2 wants all the words: only card 1 has both,
  // while card 3 has just the first. Mode 0 wants at least one: card 2 has one word, card 3 the
  // other. Mode 1 wants none of them: cards 1, 3 and 4 contain the word, so card 2 remains.
  const TCase cases[] = {
      // Punctuation separates words; case is ignored. Card 4 has no sub-cards: a real criterion hides it.
      {2, u"отключение,успешное"_s, {1}},
      {0, u"ложное; ОТКАЗ"_s, {2, 3}},
      {1, u"отключение"_s, {2}},
      // No words: the description filters nothing, and an extended filter without criteria is no filter.
      {1, u"  "_s, {1, 2, 3, 4}},
  };
  // The cases run on the same panel, each starting from the list the previous one left. The last
  // therefore also proves that removing the words brings back all four cards after only card 2 was
  // listed.
  for (const TCase& c : cases) {
    SetDescription(c.Mode, c.Words);
    EXPECT_EQ(Listed(), c.IDs) << c.Mode << " " << c.Words.toStdString();
  }
}

TEST_P(EventPanelsTest, ExtendedClearCancelsThePendingApplyAndShowsEveryCard) {
  if (!IsInstalled()) return;
  Activate();
  // Function card 2 is the only one with Number 2 and belongs to event card 2; the other two have
  // Number 1.
  Extended->edFuncCardNumber->setText(u"2"_s);
  Wait(3 * KInterval);
  ASSERT_EQ(Listed(), QList<int>{2});
  ASSERT_TRUE(Extended->IsTurnedOn());
  Extended->btnClear->click();
  // Checked straight after the click, before any event is processed: Clear switches the extended
  // filter off at once instead of waiting for the interval.
  EXPECT_FALSE(Page->FExtendedFilterData->GetEnabled());
  // Nothing waiting switches the cleared filter on again.
  Wait(4 * KInterval);
  EXPECT_FALSE(Page->FExtendedFilterData->GetEnabled());
  EXPECT_FALSE(Extended->btnOK->isChecked());
  EXPECT_FALSE(Extended->IsTurnedOn());
  EXPECT_EQ(Extended->btnOK->toolTip(), u"Применить фильтр"_s);
  // Card 4 is back too. It has no function cards, so it can be listed only while no extended
  // criterion is active.
  EXPECT_EQ(Listed(), (QList<int>{1, 2, 3, 4}));
  // A number that no function card has empties the list.
  Extended->edFuncCardNumber->setText(u"7"_s);
  Wait(3 * KInterval);
  EXPECT_EQ(Listed(), QList<int>());
}

TEST_P(EventPanelsTest, ALongWordListScrollsAndShowsFiveLinesWhenLeft) {
  if (!IsInstalled()) return;
  Activate();
  QPlainTextEdit* memo = Extended->mDescriptionSearchText;
  // The memo needs the focus first, so that moving to the number field further down is a real
  // departure from it.
  memo->setFocus();
  memo->setPlainText(u"один\nдва\nтри"_s);
  EXPECT_EQ(Extended->DescriptionVisibleLines(), 3);
  EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  // Six lines exceed the limit of five: the height stops at five and the scroll bar appears, where
  // three lines needed none.
  memo->setPlainText(u"один\nдва\nтри\nчетыре\nпятёрка\nшесть"_s);
  EXPECT_EQ(Extended->DescriptionVisibleLines(), 5);
  EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  // This tooltip has a line break after the last line as well, unlike the text that was set.
  EXPECT_EQ(memo->toolTip(), u"один\nдва\nтри\nчетыре\nпятёрка\nшесть\n"_s);
  // Leaving: the read-only memo stands in, its fifth line shortened.
  Extended->edFuncCardNumber->setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(memo->isHidden());
  EXPECT_FALSE(Extended->mDescriptionSearchTextLabel->isHidden());
  // Four lines are kept whole, the fifth, пятёрка, is cut to three letters and dots, and the sixth
  // is left out. The full text remains available in the tooltip.
  EXPECT_EQ(Extended->mDescriptionSearchTextLabel->toPlainText(), u"один\nдва\nтри\nчетыре\nпят..."_s);
  EXPECT_EQ(Extended->mDescriptionSearchTextLabel->toolTip(), memo->toPlainText());
  // Entering it shows the real memo again.
  Extended->mDescriptionSearchTextLabel->setFocus();
  QApplication::processEvents();
  EXPECT_FALSE(memo->isHidden());
  EXPECT_TRUE(Extended->mDescriptionSearchTextLabel->isHidden());
}

TEST_P(EventPanelsTest, SelectionsAreRememberedForTheNextActivation) {
  if (!IsInstalled()) return;
  OVLUserSettings()->SetSaveFilterState(true);
  Activate();
  TOVLSelectedItems owner;
  owner.AddItem(Item(TOVLOrganizations::ClassInfo(), 2));
  // Setting the items is followed by an explicit RaiseOnChange, which plays the part of the user
  // making the choice; the wait below then covers the apply.
  Filter->FManagingOrganizationPopup->SetSelectedItems(&owner);
  Filter->FManagingOrganizationPopup->RaiseOnChange();
  TOVLSelectedItems estimation;
  estimation.AddItem(Item(TOVLEstimations::ClassInfo(), 1));
  Extended->FEstimationPopup->SetSelectedItems(&estimation);
  Extended->FEstimationPopup->RaiseOnChange();
  Wait(3 * KInterval);
  // The estimation alone would pass cards 1, 2 and 3, as each has a function card with it. Owner 2
  // narrows that to card 2.
  EXPECT_EQ(Listed(), QList<int>{2});
  EXPECT_EQ(IDs(&FilterStateService()->GetManagingOrganizations()), QList<int>{2});
  EXPECT_EQ(IDs(&FilterStateService()->GetEstimations()), QList<int>{1});

  // Closing the page before the second activation makes the panels take their selections from the
  // filter state service, whose content was checked just above.
  OVLPageFormController()->CloseActivePage();
  Activate();
  Wait(3 * KInterval);
  EXPECT_EQ(IDs(Filter->FManagingOrganizationPopup->GetSelectedItems()), QList<int>{2});
  EXPECT_EQ(IDs(Extended->FEstimationPopup->GetSelectedItems()), QList<int>{1});
  EXPECT_EQ(Listed(), QList<int>{2});
}

// The page shown at start lists, focuses and fills its panels exactly as a later activation does, with
// and without remembered selections; each activation in a fresh hosting, so the panels are new.
TEST_P(EventPanelsTest, TheStartShowsThePageAndItsPanelsAsAnyActivationDoes) {
  if (!IsInstalled()) return;
  // What one activation shows. The defaulted comparison covers all the fields, so a field added
  // here is compared between the two kinds of activation without further code.
  struct TShown {
    QList<int> Listed;
    int FocusedRow = -1;
    QStringList EditTexts;
    bool ExtendedOn = false;
    bool operator==(const TShown&) const = default;
  };
  const auto activate = [this](bool AtStart) {
    while (OVLPageFormController()->GetContextCount() > 0) OVLPageFormController()->EndPageHosting();
    OVLPageFormController()->BeginPageHosting(&FHost, true);
    // The loading flag is raised only around the activation and lowered before the wait, so the
    // delayed work runs as it does once the program has started.
    OVLCore()->SetIsProgramLoading(AtStart);
    Activate();
    OVLCore()->SetIsProgramLoading(false);
    Wait(3 * KInterval);
    TShown shown{
        Listed(), Page->grdViewEventCard->FocusedRowIndex(), {}, Page->FExtendedFilterData->GetEnabled()};
    // The edits are collected as name=text, first from the filter panel and then from the extended
    // one. The comparison is sensitive to order, so ChosenTexts has to list them the same way.
    for (QWidget* panel : {static_cast<QWidget*>(Filter), static_cast<QWidget*>(Extended)})
      for (const TOVLPopupEdit* edit : panel->findChildren<TOVLPopupEdit*>())
        shown.EditTexts << edit->objectName() + u'=' + edit->Text();
    return shown;
  };
  // The user chooses an owner and an estimation, remembered for the next activations.
  const auto choose = [this] {
    TOVLSelectedItems owner, estimation;
    owner.AddItem(Item(TOVLOrganizations::ClassInfo(), 2));
    estimation.AddItem(Item(TOVLEstimations::ClassInfo(), 1));
    Filter->FManagingOrganizationPopup->SetSelectedItems(&owner);
    Filter->FManagingOrganizationPopup->RaiseOnChange();
    Extended->FEstimationPopup->SetSelectedItems(&estimation);
    Extended->FEstimationPopup->RaiseOnChange();
    Wait(3 * KInterval);
  };
  struct TCase {
    bool Remembered;
    QList<int> Listed;
    QStringList ChosenTexts;  // the edits that show a choice
  };
  const TCase cases[] = {{false, {1, 2, 3, 4}, {}},
                         {true, {2}, {u"pedManagingOrganization=Другой"_s, u"pedEstimation=П"_s}}};
  for (const TCase& c : cases) {
    FilterStateService()->Clear();
    OVLUserSettings()->SetSaveFilterState(c.Remembered);
    if (c.Remembered) {
      // The choice needs live panels, hence an extra activation first. What is chosen outlives the
      // hosting in the filter state service and is picked up by the two activations below.
      activate(false);
      choose();
    }
    const TShown later = activate(false);
    const TShown atStart = activate(true);
    EXPECT_EQ(atStart, later) << c.Remembered;
    EXPECT_EQ(atStart.Listed, c.Listed) << c.Remembered;
    EXPECT_EQ(atStart.FocusedRow, 0) << c.Remembered;
    // The only remembered choice in the extended panel is the estimation, so that filter is on
    // exactly in the remembered case.
    EXPECT_EQ(atStart.ExtendedOn, c.Remembered) << c.Remembered;
    QStringList chosen;
    // An edit without a choice has an empty text, so its entry ends with the equals sign and is
    // left out.
    for (const QString& text : atStart.EditTexts)
      if (!text.endsWith(u'=')) chosen << text;
    EXPECT_EQ(chosen, c.ChosenTexts) << chosen.join(u", "_s).toStdString();
  }
}

TEST_P(EventPanelsTest, NavigationToAFunctionCardSelectsExactlyItsCard) {
  if (!IsInstalled()) return;
  Activate();
  // Starts with all the rows selected, so the checks below fail if navigation only adds its card
  // to the selection or moves the focus.
  Page->grdViewEventCard->selectAll();
  auto* functionCard = static_cast<TOVLFunctionCard*>(Item(TOVLFunctionCards::ClassInfo(), 3));
  ASSERT_NE(functionCard, nullptr);
  // Function card 3 belongs to event card 3, which is the row that must end up selected.
  OVLNavigationService()->NavigateTo(functionCard);
  EXPECT_EQ(OVLPageFormController()->GetActivePage(), Page);
  EXPECT_EQ(Page->GetSelection()->GetItem(), functionCard->GetEventCard());
  EXPECT_EQ(Page->grdViewEventCard->selectionModel()->selectedRows().size(), 1);
  EXPECT_EQ(Page->GetMultiSelection()->GetCount(), 1);
  // Event card 3 has a single function card, so one row shows that the lower list follows the card
  // navigated to.
  EXPECT_EQ(Page->dsFunctionCard->rowCount(), 1);
}

// The TEST_P bodies above run only through an instantiation such as this one.
OVL_INSTANTIATE_DB_SUITE(EventPanelsTest);

}  // namespace
