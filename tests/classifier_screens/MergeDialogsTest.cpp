// The generic and factory-name merge dialogs over small in-memory books: what "Объединить" refuses and
// with which text, what "<->" and the pickers hold, which captions the dialogs show; and, over a seeded
// database, that the merger merges only after OK.

#include "ClassifierScreens/OVLObjectsMergeFormU.h"

#include "Classifiers/OVLExecutionClassifierU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLOrganizationTypeClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLPanelNameClassifierU.h"
#include "Classifiers/OVLRegistrationGroupClassifierU.h"
#include "Classifiers/OVLSecondEquipmentNameClassifierU.h"
#include "MergeDialogsFixture.h"
#include "ModelServices/OVLObjectsMergerU.h"
#include "Shell/Popup/OVLPopupGridFormU.h"
#include "platform/widgets/OVLGridView.h"
#include "platform/widgets/OVLPopupEdit.h"
#include "support/OVLViewRows.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Runs AnAction on the merge dialog that the code about to run opens modally.
void WhenMergeDialogShown(std::function<void(TOVLObjectsMergeFrm*)> AnAction) {
  // The zero timer fires only when an event loop runs, which here is the loop of the modal dialog,
  // so this must be called before the code that opens it. The action is captured by value because
  // the timer outlives this call. It has to close the dialog, or the modal call would not return.
  QTimer::singleShot(0, [AnAction] {
    auto* dialog = qobject_cast<TOVLObjectsMergeFrm*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    AnAction(dialog);
  });
}

// The books live in memory only, with IDs given by hand. A test either builds a dialog itself and
// shows it without blocking, or lets the merger open one modally and answers through
// WhenMergeDialogShown.
class MergeDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The controller is shared by the whole process, so books from an earlier test are dropped
    // before these are registered and filled.
    ClassifiersController()->Clear();
    TBaseClassifier::Register<TOVLOrganizationTypes>();
    TBaseClassifier::Register<TOVLOrganizations>();
    TBaseClassifier::Register<TOVLExecutions>();
    TBaseClassifier::Register<TOVLPanelNames>();
    TBaseClassifier::Register<TOVLRegistrationGroups>();
    TBaseClassifier::Register<TOVLSecondEquipmentNames>();
    RegisterClassifierScreensClasses();
    Dispatcher = Named(ClassifiersController()->Get<TOVLOrganizationTypes>()->Add(), u"Д"_s);
    Owner = Named(ClassifiersController()->Get<TOVLOrganizationTypes>()->Add(), u"В"_s);
    // ОДУ > РДУ, and ЦДУ beside them; Сетевая is of the other type.
    auto* organizations = ClassifiersController()->Get<TOVLOrganizations>();
    // ОДУ has to exist before РДУ, which is created as its child. The parent checks depend on this
    // pair, and the accepted pair depends on ОДУ and ЦДУ both being roots of one type.
    ODU = Organization(organizations->AddRootItem(), u"ОДУ"_s, Dispatcher);
    RDU = Organization(ODU->AddChild(), u"РДУ"_s, Dispatcher);
    CDU = Organization(organizations->AddRootItem(), u"ЦДУ"_s, Dispatcher);
    Network = Organization(organizations->AddRootItem(), u"Сетевая"_s, Owner);
    Cabinet = Named(ClassifiersController()->Get<TOVLExecutions>()->Add(), u"Шкаф"_s);
    Protection = Named(ClassifiersController()->Get<TOVLRegistrationGroups>()->Add(), u"РЗ"_s);
  }
  void TearDown() override {
    // The reference-book pages it registered would serve the next suites' books.
    UnregisterClassifierScreensClasses();
    // Undoes the global dialog setting, so no later test gets dialogs from this one.
    OVLSetObjectsMergeDialogs(nullptr);
    ClassifiersController()->Clear();
  }

  template <class T>
  T* Named(T* AnItem, const QString& AName) {
    AnItem->SetShortName(AName);
    AnItem->SetID(++FLastID);
    return AnItem;
  }
  // For items known only by their base type. The cast matters for overload choice: with the
  // derived pointer the template is an exact match and is called, while without the cast this
  // function would call itself endlessly.
  TBaseClassifierItem* Named(TBaseClassifierItem* AnItem, const QString& AName) {
    return Named(static_cast<TBaseNameClassifierItem*>(AnItem), AName);
  }
  // Takes the base item that AddRootItem and AddChild are used through here, so roots and children
  // are filled in the same way. It draws its ID from the same counter as Named.
  TOVLOrganization* Organization(TBaseHierarchyClassifierItem* AnItem, const QString& AName,
                                 TBaseClassifierItem* AType) {
    auto* organization = static_cast<TOVLOrganization*>(AnItem);
    organization->SetShortName(AName);
    organization->SetID(++FLastID);
    organization->SetOrganizationType(static_cast<TOVLOrganizationType*>(AType));
    return organization;
  }
  TOVLPanelName* PanelName(const QString& AName, bool AFilled) {
    auto* name =
        static_cast<TOVLPanelName*>(Named(ClassifiersController()->Get<TOVLPanelNames>()->Add(), AName));
    // The execution is the required field of a factory name in these tests; leaving it unset makes
    // the name one that the dialog must refuse.
    if (AFilled) name->SetExecution(static_cast<TOVLExecution*>(Cabinet));
    return name;
  }
  TOVLSecondEquipmentName* StandardFunction(const QString& AName, bool AFilled) {
    auto* function = static_cast<TOVLSecondEquipmentName*>(
        Named(ClassifiersController()->Get<TOVLSecondEquipmentNames>()->Add(), AName));
    // The registration group decides whether a standard function is offered in the picker at all,
    // unlike a factory name, which is offered and refused later.
    if (AFilled) function->SetRegistrationGroup(static_cast<TOVLRegistrationGroup*>(Protection));
    return function;
  }
  // Keeps the order of the grid's rows, so a comparison checks the sorting too. The cast holds
  // only for pickers that are grid popups.
  static QStringList PickerRows(TOVLPopup* APopup) {
    return OVLModelRows(static_cast<TOVLPopupGrid*>(APopup)->Grid()->model(), 0);
  }

  // The fixture borrows these items from the books and does not delete them; they must not be used
  // after TearDown has cleared the controller.
  TBaseClassifierItem *Dispatcher = nullptr, *Owner = nullptr, *Cabinet = nullptr, *Protection = nullptr;
  TOVLOrganization *ODU = nullptr, *RDU = nullptr, *CDU = nullptr, *Network = nullptr;
  TScopedMessageSink FMessages;
  int FLastID = 0;
};

TEST_F(MergeDialogsTest, OrganisationsTakeTheMergersCaptionsAndKeepTheWindowCaption) {
  QString window, group, first, second, preselected;
  // The texts are copied out while the dialog is open, because it belongs to the merger and cannot
  // be asked after the call returns. Capturing the locals by reference works since the modal call
  // keeps this scope alive.
  WhenMergeDialogShown([&](TOVLObjectsMergeFrm* ADialog) {
    window = ADialog->windowTitle();
    group = ADialog->GroupBox()->title();
    first = ADialog->FirstCaption()->text();
    second = ADialog->SecondCaption()->text();
    preselected = ADialog->FirstPopupEdit()->Text();
    ADialog->CancelButton()->click();
  });
  // Cancel must come back as false. The organisation passed in is also the one expected in the
  // first edit, shown by its short name.
  EXPECT_FALSE(OVLObjectsMerger()->MergeOrganizations(CDU));
  EXPECT_EQ(window, u"Объединение"_s);
  EXPECT_EQ(group, u"Организации"_s);
  EXPECT_EQ(first, u"Основная организация"_s);
  EXPECT_EQ(second, u"Объединяемая организация"_s);
  EXPECT_EQ(preselected, u"ЦДУ"_s);
}

TEST_F(MergeDialogsTest, OrganisationPairsAreRefusedWithTheTextOfTheFirstFailingCheck) {
  const QString tail = u". Приведите объекты на одинаковый уровень и попробуйте снова"_s;
  // Both parent cases expect the same sentence, with ОДУ named as the parent of РДУ whichever side
  // it stands on. ЦДУ and Сетевая are both roots, so only their types can be the reason for the
  // refusal.
  struct TCase {
    const char* Name;
    TOVLOrganization* Main;
    TOVLOrganization* Merged;
    QString Message;  // empty: accepted
  } cases[] = {
      {"merged is the parent", RDU, ODU,
       u"Объединение невозможно, так как объект \"ОДУ\" является родительским для \"РДУ\""_s + tail},
      {"main is the parent", ODU, RDU,
       u"Объединение невозможно, так как объект \"ОДУ\" является родительским для \"РДУ\""_s + tail},
      {"no merged item", CDU, nullptr, u"Должны быть выбраны обе организации"_s},
      {"the same item", CDU, CDU, u"Должны быть выбраны две разные организации"_s},
      {"types differ", CDU, Network, u"Объединяемые организации должны быть одного типа"_s},
      {"siblings of one type", CDU, ODU, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The sink keeps its messages from one case to the next, and each refusal is compared with a
    // list of exactly one text.
    FMessages->Clear();
    // A new dialog for each case, because an accepted one is closed and keeps its result.
    TOVLObjectsMergeFrm dialog(TOVLOrganizations::ClassInfo(), OrganizationFilter);
    // Shown, not executed: the test goes on at once, the click below is handled before it returns,
    // and visibility then tells whether the dialog closed.
    dialog.show();
    dialog.SetFirstObject(c.Main);
    dialog.SecondPopup()->SetSelectedItem(c.Merged);
    dialog.MergeButton()->click();
    TBaseClassifierItem* first = nullptr;
    TBaseClassifierItem* second = nullptr;
    // Read after the click, so it also shows that neither a refusal nor an acceptance changes the
    // chosen pair.
    dialog.GetObjects(first, second);
    EXPECT_EQ(first, c.Main);
    EXPECT_EQ(second, c.Merged);
    if (c.Message.isEmpty()) {
      EXPECT_TRUE(Texts(*FMessages).isEmpty());
      EXPECT_EQ(dialog.result(), QDialog::Accepted);
      EXPECT_FALSE(dialog.isVisible());
    } else {
      EXPECT_EQ(Texts(*FMessages), QStringList{c.Message});
      EXPECT_EQ(FMessages->Messages().value(0).Icon, TMessageIcon::Error);
      EXPECT_TRUE(dialog.isVisible());
      // A refusal leaves the dialog open for another choice, so it must not have an accepted
      // result either.
      EXPECT_NE(dialog.result(), QDialog::Accepted);
    }
  }
}

TEST_F(MergeDialogsTest, SwapExchangesTheSidesAndAnEmptySideTravels) {
  TOVLObjectsMergeFrm dialog(TOVLOrganizations::ClassInfo(), OrganizationFilter);
  dialog.show();
  dialog.SetFirstObject(CDU);
  dialog.SecondPopup()->SetSelectedItem(ODU);
  using TPair = std::pair<TBaseClassifierItem*, TBaseClassifierItem*>;
  // Asks the dialog anew on each call, so one lambda serves before and after each swap.
  const auto pair = [&] {
    TPair chosen;
    dialog.GetObjects(chosen.first, chosen.second);
    return chosen;
  };
  // The pair (ЦДУ, ОДУ) becomes (ОДУ, ЦДУ), and the edits must show the new sides. The second swap
  // brings the first pair back.
  dialog.SwapButton()->click();
  EXPECT_EQ(pair(), TPair(ODU, CDU));
  EXPECT_EQ(dialog.FirstPopupEdit()->Text(), u"ОДУ"_s);
  EXPECT_EQ(dialog.SecondPopupEdit()->Text(), u"ЦДУ"_s);
  dialog.SwapButton()->click();
  EXPECT_EQ(pair(), TPair(CDU, ODU));

  // With the second side empty, the swap gives (nullptr, ЦДУ): the empty side moves over and the
  // first edit loses its text, instead of the old item staying in both places.
  dialog.SecondPopup()->ClearSelection();
  dialog.SwapButton()->click();
  EXPECT_EQ(pair(), TPair(nullptr, CDU));
  EXPECT_EQ(dialog.FirstPopupEdit()->Text(), QString());
  // An empty main side is refused just like an empty merged side in the test before.
  dialog.MergeButton()->click();
  EXPECT_EQ(Texts(*FMessages), QStringList{u"Должны быть выбраны обе организации"_s});
  EXPECT_TRUE(dialog.isVisible());
}

TEST_F(MergeDialogsTest, BookTextsComeFirstAndTheFilterIsNotAskedAboutAMissingItem) {
  TOVLSecondEquipmentName* distance = StandardFunction(u"ДЗ"_s, true);
  StandardFunction(u"АПВ"_s, true);
  StandardFunction(u"ТЗНП"_s, false);
  // Declared before the dialog because the filter holds a reference to it.
  int filterCalls = 0;
  TOVLObjectsMergeFrm dialog(TOVLSecondEquipmentNames::ClassInfo(),
                             [&](TBaseClassifierItem*, TBaseClassifierItem*, QString&) {
                               ++filterCalls;
                               return true;
                             });
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), u"Объединение стандартных функций VOR"_s);
  EXPECT_EQ(dialog.GroupBox()->title(), u"Стандартные функций VOR"_s);
  EXPECT_EQ(dialog.FirstCaption()->text(), u"Основная стандартная функция VOR"_s);
  // Sorted by short name; the function without its registration group is not offered.
  EXPECT_EQ(PickerRows(dialog.SecondPopup()), (QStringList{u"АПВ"_s, u"ДЗ"_s}));
  // Only the main side is set, so the merge is refused for the missing item. The filter would have
  // agreed, and a count of 0 shows that the dialog did not get as far as asking it.
  dialog.SetFirstObject(distance);
  dialog.MergeButton()->click();
  // The book's own wording is placed into the sentence as it is, so the text is expected with
  // exactly these word endings.
  EXPECT_EQ(Texts(*FMessages), QStringList{u"Должны быть выбраны обе стандартных функций VOR"_s});
  EXPECT_EQ(filterCalls, 0);
}

TEST_F(MergeDialogsTest, FactoryNamesOfferEveryNameAndRefuseOneWithoutItsRequiredFields) {
  TOVLPanelName* main = PanelName(u"ШЭ2607"_s, true);
  // This name lacks its execution and still has to appear in the picker; the refusal comes only on
  // the merge click.
  TOVLPanelName* unfilled = PanelName(u"БЭ2704"_s, false);
  TOVLPanelNamesMergeFrm dialog(TOVLPanelNames::ClassInfo(), {});
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), u"Объединение заводских наименований устройств VOR"_s);
  EXPECT_EQ(dialog.FirstCaption()->text(), u"Основное заводское наименование устройства VOR"_s);
  EXPECT_EQ(dialog.SecondCaption()->text(), u"Объединяемое заводское наименование устройства VOR"_s);
  EXPECT_EQ(PickerRows(dialog.SecondPopup()), (QStringList{u"БЭ2704"_s, u"ШЭ2607"_s}));
  // The main name has its execution, so in the last two cases the message depends on which side
  // the unfilled one stands on. No filter is given, which leaves the refusals to the dialog's own
  // checks.
  struct TCase {
    TOVLPanelName* Main;
    TOVLPanelName* Merged;
    QString Message;
  } cases[] = {
      {main, nullptr, u"Должны быть выбраны оба заводских наименований устройств VOR"_s},
      {main, main, u"Должны быть выбраны два разных заводских наименований устройств VOR"_s},
      {unfilled, main, u"Должны быть заполнены обязательные поля в первом выбранном элементе"_s},
      {main, unfilled, u"Должны быть заполнены обязательные поля во втором выбранном элементе"_s},
  };
  // One dialog serves all the cases, since each refusal leaves it open. Both sides are set again
  // every time, so nothing carries over from the case before.
  for (const TCase& c : cases) {
    FMessages->Clear();
    dialog.SetFirstObject(c.Main);
    dialog.SecondPopup()->SetSelectedItem(c.Merged);
    dialog.MergeButton()->click();
    EXPECT_EQ(Texts(*FMessages), QStringList{c.Message});
    EXPECT_TRUE(dialog.isVisible());
  }
}

// Executions stand for a book that brings no texts of its own. The window caption and the refusal
// fall back to general wording, while the side caption is still the one for factory names.
TEST_F(MergeDialogsTest, FactoryNameDialogWithoutBookTextsWantsBothItems) {
  TOVLPanelNamesMergeFrm dialog(TOVLExecutions::ClassInfo(), {});
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), u"Объединение"_s);
  EXPECT_EQ(dialog.FirstCaption()->text(), u"Основное заводское наименование устройства VOR"_s);
  dialog.SetFirstObject(Cabinet);
  dialog.MergeButton()->click();
  EXPECT_EQ(Texts(*FMessages), QStringList{u"Должны быть заданы оба элемента."_s});
}

TEST_F(MergeDialogsTest, AClickOnARowOfTheOpenPickerChoosesTheMergedItem) {
  TOVLObjectsMergeFrm dialog(TOVLExecutions::ClassInfo(), {});
  // The item joins the book after the dialog is built and must still be in the list when the
  // picker opens.
  TBaseClassifierItem* relay = Named(ClassifiersController()->Get<TOVLExecutions>()->Add(), u"Блок"_s);
  dialog.show();
  dialog.SecondPopup()->UpdateControl();
  dialog.SecondPopupEdit()->DropDown();
  TOVLGridView* grid = static_cast<TOVLPopupGrid*>(dialog.SecondPopup())->Grid();
  // The row's rectangle is used for the click, so the popup window has to be on screen first.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(grid->window()));
  ASSERT_EQ(PickerRows(dialog.SecondPopup()), (QStringList{u"Блок"_s, u"Шкаф"_s}));
  // Row 0 is Блок, which sorts before Шкаф. The rectangle is in viewport coordinates, so the press
  // goes to the viewport, and there is no release: the press alone has to choose the row and close
  // the popup.
  QTest::mousePress(grid->viewport(), Qt::LeftButton, {},
                    grid->visualRect(grid->model()->index(0, 1)).center());
  TBaseClassifierItem* first = nullptr;
  TBaseClassifierItem* second = nullptr;
  dialog.GetObjects(first, second);
  EXPECT_EQ(second, relay);
  EXPECT_FALSE(dialog.SecondPopupEdit()->IsDroppedDown());
  EXPECT_EQ(dialog.SecondPopupEdit()->Text(), u"Блок"_s);
}

// ---- the merge after the dialog, over a database ----------------------------------------------------

const char16_t KSeed[] =
    uR"(
  INSERT INTO "OrganizationType" ("ID", "Name", "Identifier") VALUES (1, 'Диспетчер', 'Д');
  INSERT INTO "Organization" ("ID", "Name", "Identifier", "SortOrder", "OrganizationTypeID") VALUES (1, 'ОДУ Юга', 'ОДУ', 0, 1);
  INSERT INTO "Organization" ("ID", "Name", "Identifier", "SortOrder", "OrganizationTypeID") VALUES (2, 'ОДУ Юга дубль', 'ОДУ-2', 1, 1);
)";

// Both seeded organisations are of type 1 and neither is given a parent, so the pair passes the
// dialog's checks and the answer alone decides whether a merge happens.
class MergeDialogsDatabaseTest : public TMergeDialogsInstallationTest {
 protected:
  MergeDialogsDatabaseTest()
      : TMergeDialogsInstallationTest(QString::fromUtf16(KSeed), {u"OrganizationType"_s, u"Organization"_s}) {
  }
  // Static, so the dialog action below can call it while capturing nothing but the answer. It
  // returns nullptr after the organisation has been merged away.
  static TBaseClassifierItem* Organization(int AnID) {
    return ClassifiersController()->Get<TOVLOrganizations>()->GetItemByID(AnID);
  }
};

TEST_P(MergeDialogsDatabaseTest, TheMergeRunsOnlyAfterOk) {
  if (!IsInstalled()) return;
  enum TAnswer { Cancel, Escape, Ok };
  // Ok has to come last: it removes organisation 2, which the two passes before it still need to
  // select and count.
  for (TAnswer answer : {Cancel, Escape, Ok}) {
    SCOPED_TRACE(answer);
    // Queued before MergeOrganizations opens the dialog. The main side is already filled with
    // organisation 1 from that call, so only the merged side is chosen here.
    WhenMergeDialogShown([answer](TOVLObjectsMergeFrm* ADialog) {
      ADialog->SecondPopup()->SetSelectedItem(Organization(2));
      switch (answer) {
        case Cancel:
          ADialog->CancelButton()->click();
          break;
        case Escape:
          QTest::keyClick(ADialog, Qt::Key_Escape);
          break;
        case Ok:
          ADialog->MergeButton()->click();
          break;
      }
    });
    EXPECT_EQ(OVLObjectsMerger()->MergeOrganizations(Organization(1)), answer == Ok);
    // The table holds 2, 2 and then 1 rows over the three passes. The check of the book after it
    // makes sure that memory and database agree.
    EXPECT_EQ(Rows(u"Organization"_s), answer == Ok ? 1 : 2);
    EXPECT_EQ(Organization(2) == nullptr, answer == Ok);
  }
  // The messages are not cleared between passes, so this covers all three answers: neither giving
  // up nor a successful merge shows a message box.
  EXPECT_TRUE(FMessages->Messages().isEmpty());
}

// The TEST_P body above runs only through this instantiation.
OVL_INSTANTIATE_DB_SUITE(MergeDialogsDatabaseTest);

}  // namespace
