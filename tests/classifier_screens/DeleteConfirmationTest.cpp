// The delete confirmation dialog, the services that refuse deleting or changing a used item, and the
// linked-records panel, over books in memory.
#include "ClassifierScreens/ClassifierItemDeleteDialogU.h"

#include "Classifiers/OVLEstimationClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "support/OVLTestInstallation.h"
#include "DeleteDialogScript.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Opens each kind of dialog three times, once per answer, so nine dialogs run in all. It calls the
// static functions directly and needs neither the books nor a database. Cancel and Escape must
// both give false, so closing the dialog by keyboard never counts as consent.
TEST(DeleteDialogTest, EachKindShowsItsTextsAndOnlyTheActionButtonAnswersTrue) {
  const struct {
    TClassifierItemDeleteDialogKind Kind;
    QString Caption, Message, Action, Cancel;
  } kinds[] = {
      {ciddkConfirmation, u"Удаление элемента справочника"_s, u"Удалить выбранную запись?"_s, u"Да"_s,
       u"Нет"_s},
      {ciddkShowLinked, u"Удаление элемента справочника"_s,
       u"Удаление записи невозможно: имеются связанные записи."_s, u"Показать"_s, u"Отменить"_s},
      {ciddkShowLinkedCards, u"Изменение элемента справочника"_s,
       u"Изменение устройства VOR невозможна: имеются связанные карточки событий."_s, u"Показать"_s,
       u"Отменить"_s},
  };
  // Maps a kind to the function that opens it. The return after the switch serves a value that
  // matches no case.
  const auto show = [](TClassifierItemDeleteDialogKind AKind) {
    switch (AKind) {
      case ciddkConfirmation:
        return TClassifierItemDeleteDialog::ShowConfirmationDialog();
      case ciddkShowLinked:
        return TClassifierItemDeleteDialog::ShowLinkedItemsDialog();
      case ciddkShowLinkedCards:
        return TClassifierItemDeleteDialog::ShowLinkedCardsDialog();
    }
    return false;
  };
  for (const auto& k : kinds) {
    for (auto how : {TDialogAnswer::Action, TDialogAnswer::Cancel, TDialogAnswer::Escape}) {
      // A fresh answer for each dialog, so the texts compared below cannot be left over from the
      // one before.
      TDialogAnswer answer;
      answer.How = how;
      // Queue the answer before opening the dialog. The dialog keeps the caller waiting in its own
      // event loop, and the zero timer set here fires inside that loop.
      AnswerDialogs(answer);
      EXPECT_EQ(show(k.Kind), how == TDialogAnswer::Action) << k.Message.toStdString() << " " << how;
      EXPECT_EQ(answer.Caption, k.Caption);
      EXPECT_EQ(answer.Message, k.Message);
      EXPECT_EQ(answer.ActionText, k.Action);
      EXPECT_EQ(answer.CancelText, k.Cancel);
    }
  }
}

// Two estimations, so that one can be put to use in SetUp while the other stays free, and one
// voltage for the test of linked cards.
const char16_t KSeed[] =
    uR"(
  INSERT INTO "Estimation" ("ID", "Name", "Identifier") VALUES (1, 'Неправильное', 'Н');
  INSERT INTO "Estimation" ("ID", "Name", "Identifier") VALUES (2, 'Правильное', 'П');
  INSERT INTO "Voltage" ("ID", "Unit", "Value") VALUES (1, 'кВ', 500);
)";

// A panel that records what the broadcaster told it.
class DeleteConfirmationTest : public TOVLInstallationTest {
 protected:
  DeleteConfirmationTest()
      : TOVLInstallationTest(QString::fromUtf16(KSeed), {u"Estimation"_s, u"Voltage"_s}) {}
  void SetUp() override {
    TOVLInstallationTest::SetUp();
    // When the base class reports no installation, FPanel and FService stay null. That is why each
    // parameterised test below makes the same check before it touches them.
    if (!IsInstalled()) return;
    ReadBooks();
    FPanel = new TClassifierItemLinkedItemsForm(nullptr,
                                                [this](TBaseClassifierItem* AnItem) { FNavigated = AnItem; });
    // FPanelWidget owns the panel. FPanel and the pointer inside TForward are plain copies, valid
    // only until this one is reset.
    FPanelWidget.reset(FPanel);
    // Keeps the history of show and hide reports, so a test can tell one change from a hide
    // followed by a show.
    FPanel->FOnShowedChanged = [this](bool AShown) { FShowedChanges << AShown; };
    FService = std::make_shared<TForward>(FPanel);
    ClassifierItemLinksDisplayController()->RegisterDisplayService(FService);
    // Estimation 1 is used by one function card; estimation 2 by none.
    auto* card = static_cast<TOVLFunctionCard*>(ClassifiersController()->Get<TOVLFunctionCards>()->Add());
    // This link is what makes estimation 1 count as used in the tests below.
    card->SetEstimation(Estimation(1));
  }
  void TearDown() override {
    // Unregister before the panel is destroyed, because the service forwards to it through a plain
    // pointer. FService is null when SetUp returned early.
    if (FService) ClassifierItemLinksDisplayController()->UnRegisterDisplayService(FService);
    ClassifierItemDeleteDialogService()->DeleteClassifierLinkFormClosed();
    FPanelWidget.reset();
    TOVLInstallationTest::TearDown();
  }
  static TOVLEstimation* Estimation(int AnID) {
    return static_cast<TOVLEstimation*>(ClassifiersController()->Get<TOVLEstimations>()->GetItemByID(AnID));
  }

  // Passes the calls of the display service on to the panel under test, without owning it. The
  // delete and linked cards services thus reach the panel through the display controller.
  class TForward final : public IClassifierItemLinksDisplayServiceImpl {
   public:
    explicit TForward(TClassifierItemLinkedItemsForm* APanel) : FPanel(APanel) {}
    void DoShowItems(TBaseClassifierItem* AnItem, const QList<TBaseClassifierItem*>& ALinked) override {
      FPanel->DoShowItems(AnItem, ALinked);
    }
    void DoHideItems() override { FPanel->DoHideItems(); }
    TClassifierItemLinkedItemsForm* FPanel;
  };

  TClassifierItemLinkedItemsForm* FPanel = nullptr;
  std::unique_ptr<QWidget> FPanelWidget;
  std::shared_ptr<TForward> FService;
  TBaseClassifierItem* FNavigated = nullptr;
  QList<bool> FShowedChanges;
};

TEST_P(DeleteConfirmationTest, AnUnusedItemAsksForConfirmation) {
  if (!IsInstalled()) return;
  TDialogAnswer answer;
  // The same answer object serves both dialogs, first declining and then confirming, so Shown adds
  // up to 2 by the end.
  answer.How = TDialogAnswer::Escape;
  AnswerDialogs(answer);
  EXPECT_FALSE(ClassifierItemDeleteDialogService()->ShowDeleteClassifierItemConfirmDialog(Estimation(2)));
  EXPECT_EQ(answer.Message, u"Удалить выбранную запись?"_s);
  answer.How = TDialogAnswer::Action;
  AnswerDialogs(answer);
  EXPECT_TRUE(ClassifierItemDeleteDialogService()->ShowDeleteClassifierItemConfirmDialog(Estimation(2)));
  EXPECT_EQ(answer.Shown, 2);
  EXPECT_FALSE(FPanel->IsShowed());
}

TEST_P(DeleteConfirmationTest, AUsedItemIsRefusedAndShowsItsUsersGroupedByBook) {
  if (!IsInstalled()) return;
  TDialogAnswer answer;
  // Two timers are queued though one dialog is expected. A timer that finds no delete dialog
  // active returns without counting, so Shown stays 1.
  AnswerDialogs(answer, 2);
  EXPECT_FALSE(ClassifierItemDeleteDialogService()->ShowDeleteClassifierItemConfirmDialog(Estimation(1)));
  EXPECT_EQ(answer.Shown, 1) << "no confirmation after the refusal";
  EXPECT_EQ(answer.ActionText, u"Показать"_s);
  ASSERT_TRUE(FPanel->IsShowed());
  // Exactly one report: the panel went from hidden to shown without flickering in between.
  EXPECT_EQ(FShowedChanges, QList<bool>{true});
  EXPECT_EQ(FPanel->GetRecordCount(), 1);
  // Each group pairs a book's name with its records. The single function card from SetUp gives one
  // group under the name of the function cards book.
  const auto groups = FPanel->GetGroups();
  ASSERT_EQ(groups.size(), 1);
  EXPECT_EQ(groups.first().first, ClassifiersController()->Get<TOVLFunctionCards>()->GetClassifierName());
  EXPECT_EQ(ClassifierItemDeleteDialogService()->GetClassifierItem(), Estimation(1));

  // Collapse, hide, then a new refusal with "Показать": the panel is back with its list open.
  FPanel->ToggleMinimized();
  EXPECT_TRUE(FPanel->IsMinimized());
  FPanel->DoHideItems();
  EXPECT_FALSE(FPanel->IsShowed());
  EXPECT_EQ(ClassifierItemDeleteDialogService()->GetClassifierItem(), nullptr) << "hiding forgets the item";
  AnswerDialogs(answer);
  EXPECT_FALSE(ClassifierItemDeleteDialogService()->ShowDeleteClassifierItemConfirmDialog(Estimation(1)));
  EXPECT_TRUE(FPanel->IsShowed());
  EXPECT_FALSE(FPanel->IsMinimized());
}

TEST_P(DeleteConfirmationTest, AListIsRefusedWhenAnyOfItsItemsIsUsed) {
  if (!IsInstalled()) return;
  TDialogAnswer answer;
  answer.How = TDialogAnswer::Cancel;
  AnswerDialogs(answer, 2);
  // The free item stands first and the used one second, so a check that stopped at the first item
  // would wrongly ask for confirmation.
  EXPECT_FALSE(ClassifierItemDeleteDialogService()->ShowDeleteClassifierItemConfirmDialog(
      QList<TBaseClassifierItem*>{Estimation(2), Estimation(1)}));
  EXPECT_EQ(answer.Shown, 1);
  EXPECT_EQ(answer.Message, u"Удаление записи невозможно: имеются связанные записи."_s);
  // An empty list must not come back as a confirmed delete.
  EXPECT_FALSE(ClassifierItemDeleteDialogService()->ShowDeleteClassifierItemConfirmDialog(
      QList<TBaseClassifierItem*>{}));
}

TEST_P(DeleteConfirmationTest, ConfirmingAnotherItemOfTheSameBookHidesThePanel) {
  if (!IsInstalled()) return;
  TDialogAnswer answer;
  AnswerDialogs(answer);
  // The default answer presses the action button, which on a refusal means "Показать". This call
  // only brings the panel up; its result is covered by the tests above.
  ClassifierItemDeleteDialogService()->ShowDeleteClassifierItemConfirmDialog(Estimation(1));
  ASSERT_TRUE(FPanel->IsShowed());
  AnswerDialogs(answer);
  // Estimation 2 is free, so the service asks and gets a yes. The links of estimation 1 no longer
  // concern the user, so the panel closes and the remembered item is dropped.
  EXPECT_TRUE(ClassifierItemDeleteDialogService()->ShowDeleteClassifierItemConfirmDialog(Estimation(2)));
  EXPECT_FALSE(FPanel->IsShowed());
  EXPECT_EQ(ClassifierItemDeleteDialogService()->GetClassifierItem(), nullptr);
}

TEST_P(DeleteConfirmationTest, LinkedCardsRefuseOnlyWhenACardIsLinked) {
  if (!IsInstalled()) return;
  // A voltage that only an energy object uses: no card, no refusal, no dialog.
  auto* voltage = ClassifiersController()->Get<TOVLVoltageClassifier>()->GetItemByID(1);
  auto* energyObject =
      static_cast<TOVLEnergyObject*>(ClassifiersController()->Get<TOVLEnergyObjects>()->Add());
  energyObject->SetVoltage(static_cast<TOVLVoltageClassifierItem*>(voltage));
  TDialogAnswer answer;
  // One answer for three calls. The first two must open no dialog, which leaves the timer to fire
  // inside the dialog of the third.
  AnswerDialogs(answer);
  EXPECT_FALSE(ClassifierItemLinkedCardsDialogService()->ShowLinkedCards(voltage));
  EXPECT_FALSE(ClassifierItemLinkedCardsDialogService()->ShowLinkedCards(Estimation(2)));
  // Here true means refused, the reverse of the delete service, where true means go ahead.
  EXPECT_TRUE(ClassifierItemLinkedCardsDialogService()->ShowLinkedCards(Estimation(1)));
  EXPECT_EQ(answer.Shown, 1);
  EXPECT_EQ(answer.Caption, u"Изменение элемента справочника"_s);
  EXPECT_TRUE(FPanel->IsShowed());
  EXPECT_EQ(FPanel->GetRecordCount(), 1);
  // The delete service's remembered item is not touched.
  EXPECT_EQ(ClassifierItemDeleteDialogService()->GetClassifierItem(), nullptr);
}

// A TEST_P runs only through an instantiation such as this one.
OVL_INSTANTIATE_DB_SUITE(DeleteConfirmationTest);

}  // namespace
